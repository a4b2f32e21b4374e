/*
 * Builds a frame pose from three points by cross products, and hands picked points to the preview
 * helper as markers. The pose is computed in double and needs no instance; the marker methods log
 * exceptions and do nothing without a helper.
 */
#include "qmlgui/FrameUtil.h"

#include "visual/PreviewVisualsHelper.h"

#include "common/AppLogger.h"

#include <exception>
#include <string>

namespace vtl::gui {

namespace {

rob::Vec3Template<double> toVec(const QVector3D& p)
{
    return {double(p.x()), double(p.y()), double(p.z())};
}

} // namespace

rob::PoseTemplate<double> FrameUtil::GetFramePose(Mode mode, const QVector3D& p1, const QVector3D& p2,
                                                  const QVector3D& p3)
{
    using Vec = rob::Vec3Template<double>;
    using Dir = rob::DirTemplate<double>;
    if (mode != Mode::Position && mode != Mode::ThreePoints)
        return {};

    // Crossing twice makes the axes perpendicular whatever the angle between a and b. For p1
    // (0,0,0), p2 (2,0,0), p3 (1,3,0), a × b is (0,0,6), so z is (0,0,1), y is (0,1,0) and x is
    // (1,0,0).
    const Vec a = toVec(p2) - toVec(p1);
    const Vec b = toVec(p3) - toVec(p1);
    const Dir z(a.cross(b));
    const Dir y(z.cross(a));
    const Dir x(y.cross(z));
    const rob::OrientTemplate<double> orient(rob::RotationTemplate<double>::FromAxes(x, y, z));

    Vec origin = toVec(p1);
    if (mode == Mode::ThreePoints) {
        // Foot of the perpendicular from p3 onto the line through p1 and p2.
        const double length = a.length();
        // With the points above, a.dot(b) / length is 2 / 2 = 1, so the origin moves to (1,0,0)
        // and Y runs through p3.
        origin = origin + Vec(Dir(a)) * (a.dot(b) / length);
    }
    return {rob::PosTemplate<double>(origin), orient};
}

void FrameUtil::setPointVisual(float x, float y, float z, Point point)
{
    // Called from QML: nothing may escape into the event loop.
    try {
        auto* helper = visual::PreviewVisualsHelper::Get();
        if (!helper)
            return;
        const rob::PosTemplate<float> pos(x, y, z);
        switch (point) {
        case Point::Point1:
            helper->addSelectFramePoint1(pos);
            break;
        case Point::Point2:
            helper->addSelectFramePoint2(pos);
            break;
        case Point::Point3:
            helper->addSelectFramePoint3(pos);
            break;
        }
    } catch (const std::exception& e) {
        AppLogger::inst().error(std::string("frame points: ") + e.what());
    }
}

void FrameUtil::removeAllVisual()
{
    try {
        if (auto* helper = visual::PreviewVisualsHelper::Get())
            helper->removeAllVisuals();
    } catch (const std::exception& e) {
        AppLogger::inst().error(std::string("frame points: ") + e.what());
    }
}

} // namespace vtl::gui

#include "moc_FrameUtil.cpp"
