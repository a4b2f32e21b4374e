#pragma once

#include "rob/Pose.h"

#include <QObject>
#include <QVector3D>

namespace vtl::gui {

// Turns three picked points into a frame pose and shows the markers of the
// picked points while a pane edits them.
class FrameUtil : public QObject
{
    Q_OBJECT
public:
    enum class Mode {
        Position = 0,   // p1 is the origin, p2 lies on X, p3 on the XY plane
        ThreePoints = 1 // p1 and p2 lie on X, p3 on Y
    };
    Q_ENUM(Mode)

    enum class Point { Point1 = 0, Point2 = 1, Point3 = 2 };
    Q_ENUM(Point)

    FrameUtil() = default;
    ~FrameUtil() override = default;

    // Throws std::overflow_error when p1 = p2 or the points are collinear.
    static rob::PoseTemplate<double> GetFramePose(Mode mode, const QVector3D& p1, const QVector3D& p2,
                                                  const QVector3D& p3);

    Q_INVOKABLE void setPointVisual(float x, float y, float z, vtl::gui::FrameUtil::Point point);
    Q_INVOKABLE void removeAllVisual();
};

} // namespace vtl::gui
