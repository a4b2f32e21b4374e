#pragma once

#include "rob/Pos.h"

#include <QObject>
#include <QPoint>

#include <cstdint>
#include <memory>
#include <optional>

class TopoDS_Edge;
class TopoDS_Face;
class TopoDS_Shape;

Q_MOC_INCLUDE(<TopoDS_Edge.hxx>)
Q_MOC_INCLUDE("selection/Result.h")

namespace vtl::selection {
struct Result;
}

namespace vtl::gui {

class GeometryToolsModel;

// Turns the pick under the cursor into a snap point (a hole's centre, an
// edge's midpoint, the nearest corner, the foot on the nearest edge, a body's
// gravity centre, an object's origin or a grid crossing) and drives the snap
// marker that QML draws at `screenPos` while `visible`. Every rule works on
// the one picked face or edge; the gravity centre of the last shape is kept
// until the picking data is rebuilt. GUI thread.
class GeometrySnapModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)
    Q_PROPERTY(QPoint screenPos READ screenPos NOTIFY positionChanged)
public:
    enum GeometrySnapMode {
        None = 0,
        Object = 1,
        Center = 2,
        MidPoint = 3,
        End = 4,
        Edge = 5,
        GravityCenter = 6,
        Origin = 7,
        Grid = 8,
    };
    Q_ENUM(GeometrySnapMode)

    using Pos = rob::PosTemplate<float>;

    explicit GeometrySnapModel(QObject* parent = nullptr);
    ~GeometrySnapModel() override;

    // The pick hit an edge or a face. A rule that fails inside the geometry
    // kernel shows nothing.
    void snap(const selection::Result& result);
    void locateGrid(float x, float y, const selection::Result& result);
    bool hasSnappedPos() const { return visible; }
    // Callers test hasSnappedPos() first; std::logic_error otherwise.
    Pos getSnappedPos() const;

    bool isVisible() const { return visible; }
    QPoint screenPos() const;
    // The edge of the last Edge snap (null otherwise).
    const TopoDS_Edge& snappedEdge() const;
    // How many gravity centres were integrated (the cached one is not).
    int gravityCentreComputations() const { return volumeComputations; }

    // The grid crossing nearest (x, y) for cells of `cellLength` and
    // `cellCount` cells a side, z kept; none outside the grid.
    static std::optional<Pos> GridPoint(float x, float y, float z, std::uint32_t cellLength,
                                        std::uint32_t cellCount);

public slots:
    void onCameraMoved();
    void hideMarker();
    void clearCache();

signals:
    void curveEdgeSnapped(const TopoDS_Edge& edge, const vtl::selection::Result& selRes);
    void faceEdgeSnapped(const TopoDS_Edge& edge, const vtl::selection::Result& selRes);
    void pointSnapped(const vtl::rob::PosTemplate<float>& p);
    void visibleChanged();
    void positionChanged();

private:
    GeometryToolsModel* tools() const;
    void show(const Pos& p);
    void snapCenter(const selection::Result& result);
    void snapMidPoint(const selection::Result& result);
    void snapEnd(const selection::Result& result);
    void snapEdge(const selection::Result& result);
    void snapGravityCenter(const selection::Result& result);
    void snapOrigin(const selection::Result& result);

    std::unique_ptr<TopoDS_Edge> edge;
    bool visible = false;
    Pos position;
    std::unique_ptr<TopoDS_Shape> cachedShape;
    Pos cachedPosition;
    int cacheKind = 0;
    int volumeComputations = 0;
};

} // namespace vtl::gui
