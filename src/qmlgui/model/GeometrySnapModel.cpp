/*
 * Turns a pick into the position of the snap marker, using the snap mode of the tools model that
 * owns this object. The function snap chooses one rule and runs it inside a guard against
 * exceptions; most rules search in the shape's own coordinates, convert the winner with the pick's
 * pose and publish it through show. All of them share the marker's position and visible flag. The
 * centre, midpoint, end, edge and gravity rules leave the marker as it was when they find nothing,
 * while the origin and grid rules hide it. The gravity rule also keeps its last result until the
 * broker reports the pick data invalid.
 */
#include "qmlgui/model/GeometrySnapModel.h"

#include "qmlgui/FindParentVisual.h"
#include "qmlgui/MouseHandler.h"
#include "qmlgui/model/GeometrySelectModel.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "qmlgui/model/ScreenProjection.h"

#include "broker/SignalBrokerPrivate.h"
#include "common/AppLogger.h"
#include "selection/Result.h"
#include "visual/Scene.h"
#include "visual/Visual.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Plane.hxx>
#include <Geom_Surface.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace vtl::gui {

namespace {

using SnapPos = GeometrySnapModel::Pos;

// The hit in the shape's own frame. Distances to edges and vertices are measured there, so the
// world point must not be mixed in.
gp_Pnt local(const selection::Result& r) { return gp_Pnt(r.localPoint.x, r.localPoint.y, r.localPoint.z); }

// The counterpart of local: applies the pick's pose to a point found in the shape's frame. The
// kernel's doubles are narrowed to float, the precision the marker is stored in.
SnapPos toWorld(const selection::Result& r, const gp_Pnt& p)
{
    return r.pose * SnapPos(float(p.X()), float(p.Y()), float(p.Z()));
}

// Both the pointer and the shape behind it can be empty, so the rules ask these two helpers before
// dereferencing.
bool hasEdge(const selection::Result& r) { return r.edge && !r.edge->IsNull(); }
bool hasFace(const selection::Result& r) { return r.face && !r.face->IsNull(); }

// The distinct edges of a shape (a seam edge once), in explorer order.
TopTools_IndexedMapOfShape edgesOf(const TopoDS_Shape& shape)
{
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(shape, TopAbs_EDGE, edges);
    return edges;
}

// A rule that fails inside the geometry kernel snaps to nothing: hovering
// must never throw into the view's mouse handling.
template <typename Rule>
void runRule(const char* name, Rule&& rule)
{
    // Two handlers, because a kernel failure need not derive from std::exception. The log level is
    // debug since hovering can repeat the same failure with each mouse move.
    try {
        rule();
    } catch (const Standard_Failure& failure) {
        AppLogger::inst().debug(std::string("Snap to ") + name + " failed: " + failure.GetMessageString());
    } catch (const std::exception& error) {
        AppLogger::inst().debug(std::string("Snap to ") + name + " failed: " + error.what());
    }
}

} // namespace

GeometrySnapModel::GeometrySnapModel(QObject* parent)
    : QObject(parent), edge(std::make_unique<TopoDS_Edge>()), cachedShape(std::make_unique<TopoDS_Shape>())
{
    // Registered under these names so that signals carrying the types can also pass through queued
    // connections.
    qRegisterMetaType<TopoDS_Edge>("TopoDS_Edge");
    qRegisterMetaType<selection::Result>("selection::Result");
    qRegisterMetaType<rob::PosTemplate<float>>("rob::Posf");
    using Broker = broker::SignalBrokerPrivate;
    auto* broker = Broker::inst();
    connect(broker, &Broker::snapResultInvalidated, this, &GeometrySnapModel::clearCache);
    // Re-emitted as the notify signal of screenPos, which makes QML read the projected position
    // again.
    connect(broker, &Broker::snapPositionChanged, this, [this] { emit positionChanged(); });
}

// Defined here, where the kernel types are complete, because the unique_ptr members need that to
// delete them.
GeometrySnapModel::~GeometrySnapModel() = default;

GeometryToolsModel* GeometrySnapModel::tools() const { return GeometryToolsModel::OwnerOf(this); }

GeometrySnapModel::Pos GeometrySnapModel::getSnappedPos() const
{
    if (!visible)
        throw std::logic_error("GeometrySnapModel: no snap point");
    return position;
}

const TopoDS_Edge& GeometrySnapModel::snappedEdge() const { return *edge; }

QPoint GeometrySnapModel::screenPos() const
{
    // A hidden marker and a point that cannot be projected both give (0, 0), so the value alone
    // does not tell whether there is a snap.
    int x = 0;
    int y = 0;
    if (visible && ProjectToScreen(position.x, position.y, position.z, &x, &y))
        return {x, y};
    return {0, 0};
}

void GeometrySnapModel::onCameraMoved()
{
    // The world position stays the same; the signal makes QML project it again for the new camera.
    if (visible)
        emit positionChanged();
}

void GeometrySnapModel::hideMarker()
{
    // The position itself is kept, but getSnappedPos throws until a snap makes the marker visible
    // again.
    visible = false;
    emit visibleChanged();
}

void GeometrySnapModel::clearCache()
{
    // Kind 0 alone makes the next gravity snap compute afresh; resetting the shape also lets go of
    // its geometry. The cached position can stay, as it is read only while the kind is 2.
    cacheKind = 0;
    *cachedShape = TopoDS_Shape();
}

void GeometrySnapModel::show(const SnapPos& p)
{
    // Position and flag are both set before the first signal, so a slot on visibleChanged can
    // already read the new point.
    position = p;
    visible = true;
    emit visibleChanged();
    emit positionChanged();
}

void GeometrySnapModel::snap(const selection::Result& result)
{
    GeometryToolsModel* owner = tools();
    if (!owner)
        return;
    // None, Object and Grid reach the default and do nothing here; grid snapping comes in through
    // locateGrid.
    switch (owner->getSnapMode()) {
    case Center: runRule("a centre", [&] { snapCenter(result); }); break;
    case MidPoint: runRule("a midpoint", [&] { snapMidPoint(result); }); break;
    case End: runRule("an end", [&] { snapEnd(result); }); break;
    case Edge: runRule("an edge", [&] { snapEdge(result); }); break;
    case GravityCenter: runRule("a gravity centre", [&] { snapGravityCenter(result); }); break;
    case Origin: runRule("an origin", [&] { snapOrigin(result); }); break;
    default: break;
    }
}

// Snaps to the centre of the nearest circular edge of the picked face, or to the centroid of a
// flat face without one. A picked edge gives nothing, nor does a curved face without circles.
void GeometrySnapModel::snapCenter(const selection::Result& result)
{
    if (hasEdge(result) || !hasFace(result))
        return;
    const TopoDS_Face& face = *result.face;
    const TopoDS_Vertex hit = BRepBuilderAPI_MakeVertex(local(result));
    double best = std::numeric_limits<double>::max();
    std::optional<gp_Pnt> candidate;
    TopLoc_Location location;
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
    // The centroid is only a first candidate and leaves best at its maximum, so any circular edge
    // with a measured distance replaces it. The two false flags count shared faces too and
    // integrate the exact surface, not its triangles.
    if (!surface.IsNull() && surface->DynamicType() == STANDARD_TYPE(Geom_Plane)) {
        GProp_GProps props;
        BRepGProp::SurfaceProperties(face, props, false, false);
        candidate = props.CentreOfMass();
    }
    const TopTools_IndexedMapOfShape edges = edgesOf(face);
    for (int i = 1; i <= edges.Extent(); ++i) {
        const TopoDS_Edge& e = TopoDS::Edge(edges(i));
        // A degenerated edge, such as the pole of a sphere, is a single point and has no 3D curve
        // to examine.
        if (BRep_Tool::Degenerated(e))
            continue;
        const BRepAdaptor_Curve curve(e);
        if (curve.GetType() != GeomAbs_Circle)
            continue;
        BRepExtrema_DistShapeShape distance(hit, e);
        // With rims 3 and 8 away from the hit, the first sets best to 3 and the second fails 8 <
        // 3, so the first hole's centre wins.
        if (distance.IsDone() && distance.Value() < best) {
            best = distance.Value();
            // This is the centre of the underlying circle, so the arc of a rounded corner leads to
            // its centre as well.
            candidate = curve.Circle().Location();
        }
    }
    if (!candidate)
        return;
    show(toWorld(result, *candidate));
    emit pointSnapped(position);
}

void GeometrySnapModel::snapMidPoint(const selection::Result& result)
{
    TopoDS_Edge chosen;
    // A picked edge is taken as it is; on a face, the edge nearest the hit is searched first.
    if (hasEdge(result)) {
        chosen = *result.edge;
    } else if (hasFace(result)) {
        const TopoDS_Vertex hit = BRepBuilderAPI_MakeVertex(local(result));
        double best = std::numeric_limits<double>::max();
        for (TopExp_Explorer it(*result.face, TopAbs_EDGE); it.More(); it.Next()) {
            BRepExtrema_DistShapeShape distance(hit, it.Current());
            if (distance.IsDone() && distance.Value() < best) {
                best = distance.Value();
                chosen = TopoDS::Edge(it.Current());
            }
        }
    }
    if (chosen.IsNull() || BRep_Tool::Degenerated(chosen))
        return;
    // The adaptor's points already carry the edge's own placement.
    const BRepAdaptor_Curve curve(chosen);
    // The middle of the parameter range: 0 to 10 gives 5. On lines and circular arcs this is also
    // half the length; on other curves the two can differ.
    const gp_Pnt mid = curve.Value((curve.FirstParameter() + curve.LastParameter()) / 2);
    show(toWorld(result, mid));
    emit pointSnapped(position);
}

void GeometrySnapModel::snapEnd(const selection::Result& result)
{
    // A picked edge limits the search to its own vertices; otherwise all vertices of the face
    // compete.
    const TopoDS_Shape* owner = hasEdge(result) ? static_cast<const TopoDS_Shape*>(result.edge.get())
                                                : (hasFace(result) ? result.face.get() : nullptr);
    if (!owner)
        return;
    const gp_Pnt hit = local(result);
    double best = std::numeric_limits<double>::max();
    std::optional<gp_Pnt> winner;
    for (TopExp_Explorer it(*owner, TopAbs_VERTEX); it.More(); it.Next()) {
        const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(it.Current()));
        // Squared distances rank the same as distances and save the root. The comparison is
        // strict, so of two equally near vertices the first visited stays.
        if (const double d = p.SquareDistance(hit); d < best) {
            best = d;
            winner = p;
        }
    }
    if (!winner)
        return;
    show(toWorld(result, *winner));
    emit pointSnapped(position);
}

void GeometrySnapModel::snapEdge(const selection::Result& result)
{
    *edge = TopoDS_Edge();
    if (hasEdge(result)) {
        // A curve's own point: the marker follows the hit, and the click
        // keeps the hit point (the flag stays as it was).
        *edge = *result.edge;
        position = result.point;
        emit visibleChanged();
        emit positionChanged();
        emit curveEdgeSnapped(*edge, result);
        return;
    }
    if (!hasFace(result))
        return;
    const TopoDS_Vertex hit = BRepBuilderAPI_MakeVertex(local(result));
    double best = std::numeric_limits<double>::max();
    TopoDS_Edge winner;
    gp_Pnt foot;
    // One object serves all edges: the hit is loaded once, and each turn swaps the second shape
    // and performs the search again.
    BRepExtrema_DistShapeShape distance;
    distance.LoadS1(hit);
    for (TopExp_Explorer it(*result.face, TopAbs_EDGE); it.More(); it.Next()) {
        const TopoDS_Edge& e = TopoDS::Edge(it.Current());
        if (BRep_Tool::Degenerated(e))
            continue;
        distance.LoadS2(e);
        // Only a foot inside the edge counts: at a corner every edge's
        // nearest point is a vertex, and no edge is meant.
        if (!distance.Perform() || distance.NbSolution() != 1 ||
            distance.SupportTypeShape2(1) != BRepExtrema_IsOnEdge)
            continue;
        // A hit at (1, 4) on a 10 by 10 square has feet at distances 1, 4, 9 and 6, so the edge at
        // distance 1 wins. An edge with several equally near points was skipped above, as its foot
        // would be ambiguous.
        if (distance.Value() < best) {
            best = distance.Value();
            winner = e;
            // The foot is stored along with the edge because the next turn overwrites the
            // solution.
            foot = distance.PointOnShape2(1);
        }
    }
    if (winner.IsNull())
        return;
    *edge = winner;
    // The marker is updated before the edge is announced, so slots of faceEdgeSnapped can already
    // read the snapped position.
    show(toWorld(result, foot));
    emit faceEdgeSnapped(*edge, result);
}

void GeometrySnapModel::snapGravityCenter(const selection::Result& result)
{
    if (!result.shape || result.shape->IsNull())
        return;
    // IsEqual asks for the same geometry, location and orientation. The cached point is already in
    // world coordinates, so it is shown without applying the pose again.
    if (cacheKind == 2 && cachedShape->IsEqual(*result.shape)) {
        show(cachedPosition);
        emit pointSnapped(position);
        return;
    }
    // Parts of manipulators, tools and devices get no gravity centre. The return comes before the
    // cache is written, so the former entry survives.
    if (FindParentVisual(result.visual, VisualType::Manipulator, VisualType::Tool, VisualType::Device))
        return;
    GProp_GProps props;
    // Counted before the integration, so an attempt that throws counts too.
    ++volumeComputations;
    // The flags admit shells that are not closed and integrate the exact surfaces instead of the
    // triangles.
    BRepGProp::VolumeProperties(*result.shape, props, false, false, false);
    show(toWorld(result, props.CentreOfMass()));
    emit pointSnapped(position);
    // Filled only after the integration succeeded, and after show, because the cached position is
    // copied from the one show has just set.
    cacheKind = 2;
    *cachedShape = *result.shape;
    cachedPosition = position;
}

void GeometrySnapModel::snapOrigin(const selection::Result& result)
{
    using Select = GeometrySelectModel;
    const visual::Visual* picked = result.visual;
    const bool body = picked && picked->isType({VisualType::Solid, VisualType::Mesh});
    std::optional<SnapPos> origin;
    // The select mode decides whose origin is meant: the picked body, its parent, or an owning
    // assembly or device further up. The tools model is known to exist here, since snap returns
    // early without one.
    switch (tools()->getSelectMode()) {
    case Select::Body:
        if (body)
            origin = picked->getWorldPose().pos;
        break;
    case Select::Part:
        // A part is taken to be the direct parent of the picked solid or mesh; without a parent
        // there is no origin.
        if (body && picked->getParent())
            origin = picked->getParent()->getWorldPosition();
        break;
    case Select::Assembly:
        if (auto owner = FindParentVisual(picked, VisualType::Assembly))
            origin = (*owner)->getWorldPosition();
        break;
    case Select::Link:
    case Select::Mechanism:
        if (auto owner = FindParentVisual(picked, VisualType::Manipulator, VisualType::Tool, VisualType::Device))
            origin = (*owner)->getWorldPosition();
        break;
    default: break;
    }
    // Without an owner the marker hides instead of staying on the last snap.
    visible = origin.has_value();
    // The old position is left in place when there is no origin; the cleared flag already keeps
    // getSnappedPos from handing it out.
    if (origin)
        position = *origin;
    emit visibleChanged();
    if (visible)
        emit positionChanged();
}

std::optional<GeometrySnapModel::Pos> GeometrySnapModel::GridPoint(float x, float y, float z,
                                                                   std::uint32_t cellLength,
                                                                   std::uint32_t cellCount)
{
    // The rounding below divides by the cell length, so zero has to leave first.
    if (cellLength == 0)
        return std::nullopt;
    // The grid is centred on the origin. With 10 cells of 100 the half width is 500: x = 430 snaps
    // to 400, 460 to 500, and 501 lies outside. Halfway values round away from zero, so -250
    // becomes -300.
    const std::uint32_t half = (cellLength * cellCount) / 2;
    if (std::fabs(x) > float(half) || std::fabs(y) > float(half))
        return std::nullopt;
    const auto cell = float(cellLength);
    return SnapPos(std::roundf(x / cell) * cell, std::roundf(y / cell) * cell, z);
}

// Works from the world point of the pick; the cursor coordinates are not used. Without a scene
// there is no grid, and the marker hides just as it does outside the grid.
void GeometrySnapModel::locateGrid(float, float, const selection::Result& result)
{
    const visual::Scene* scene = visual::Scene::Get();
    const std::optional<SnapPos> crossing =
        scene ? GridPoint(result.point.x, result.point.y, result.point.z, scene->GetGridCellLength(),
                          scene->GetGridCellCount())
              : std::nullopt;
    visible = crossing.has_value();
    if (crossing)
        position = *crossing;
    emit visibleChanged();
    // positionChanged is sent only for a new crossing, since a hidden marker has no position to
    // follow.
    if (visible)
        emit positionChanged();
}

} // namespace vtl::gui

#include "moc_GeometrySnapModel.cpp"
