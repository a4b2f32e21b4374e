#pragma once

#include <QObject>

namespace vtl::gui {

// Gives QML the names of what a hover or click in the 3D view picks and of
// the zone gestures ("GeometrySelect.Face"); it has no state of its own.
class GeometrySelectModel : public QObject
{
    Q_OBJECT
public:
    enum GeometrySelectMode {
        None = 0,
        Edge = 1,
        Face = 2,
        Body = 3,
        Part = 4,
        Assembly = 5,
        Link = 6,
        Mechanism = 7,
        Data = 8,
        Point = 9,
    };
    Q_ENUM(GeometrySelectMode)

    enum ZoneSelectMode { BoxSelection = 0, ConvexSelection = 1, LassoSelection = 2 };
    Q_ENUM(ZoneSelectMode)

    explicit GeometrySelectModel(QObject* parent = nullptr) : QObject(parent) {}
};

} // namespace vtl::gui
