#pragma once

#include <QObject>

namespace vtl::gui {

// Only gives QML the names of the machining operation kinds; QML may not
// create one.
class OperationType : public QObject
{
    Q_OBJECT
public:
    enum Type {
        None = 0,
        Edge = 1,
        Curve = 2,
        SingleIso = 3,
        MultiIso = 4,
        RadialCoverage = 5,
        MultiFaceSection = 6,
        CurveOffset = 7,
        FaceContouring = 8,
        ContourOffset = 9,
        LayeredAdditive = 10,
        AdditiveShell = 11,
        AdditiveThinWall = 12,
    };
    Q_ENUM(Type)

    OperationType() = default;
};

} // namespace vtl::gui
