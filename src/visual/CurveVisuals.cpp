/*
 * Draws points, edges, wires and the wire frames of B-rep shapes as OGRE lines and points. Edge
 * geometry comes from the polylines that meshing stored in the shape, with curve sampling as the
 * fallback for generated edges. A curve visual makes one edge visual per drawable edge and passes
 * state changes and arrows on to them, while points are tinted through a shader parameter. Curves
 * and body points are handed to VisualSelection when built. The Scene methods at the end take a
 * visual's id and work through render tasks.
 */
#include "visual/CurveVisuals.h"

#include "visual/Detectable.h"
#include "visual/Scene.h"

#include "geometry/Mesh.h"

#include "layout/Body.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfNode.h"
#include "selection/VisualSelection.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <Standard_Failure.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Polygon3D.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pnt.hxx>
#include <gp_Quaternion.hxx>
#include <gp_Vec.hxx>

#include <Ogre.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <stdexcept>

namespace vtl::visual {

namespace {

Ogre::SceneManager* curveSceneManager() { return Scene::Get()->GetSceneManager(); }

bool finite(float x, float y, float z) { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

Ogre::MaterialPtr curveMaterial(const std::string& name)
{
    return Ogre::MaterialManager::getSingleton().getByName(name, Ogre::RGN_AUTODETECT);
}

// Detaches before destroying, so the scene node keeps no pointer to a dead object. The reference
// lets the caller's pointer be nulled, which makes a second call do nothing. The scene must still
// exist at this point.
void destroyCurveObject(Ogre::ManualObject*& object)
{
    if (!object)
        return;
    if (object->getParentSceneNode())
        object->getParentSceneNode()->detachObject(object);
    curveSceneManager()->destroyManualObject(object);
    object = nullptr;
}

// The colour goes into custom parameter 0 of each section rather than into the material, so
// objects that share a material can differ in colour.
void setSectionColours(Ogre::ManualObject* object, const rob::ColorTemplate<float>& color, float alpha)
{
    if (!object)
        return;
    for (auto* section : object->getSections())
        section->setCustomParameter(0, Ogre::Vector4(color[0], color[1], color[2], alpha));
}

rob::PoseTemplate<float> toPose(const gp_Trsf& trsf)
{
    const gp_XYZ t = trsf.TranslationPart();
    const gp_Quaternion q = trsf.GetRotation();
    return {rob::PosTemplate<float>(float(t.X()), float(t.Y()), float(t.Z())),
            rob::OrientTemplate<float>(float(q.W()), float(q.X()), float(q.Y()), float(q.Z()))};
}

} // namespace

// ---------------------------------------------------------------- arrows

namespace {

// make supplies the concrete object, already created under its parent; the steps after it are the
// same for both arrow classes. The rotation takes the local +Z axis onto the given direction.
template <typename Arrow, typename Make>
Arrow* buildArrow(Make&& make, const rob::PosTemplate<float>& position, const rob::Vec3Template<float>& direction,
                  const std::string& color)
{
    // The turn is computed first, so a direction that cannot be used leaves nothing behind.
    const auto rotation =
        rob::RotationTemplate<float>::From2Dirs(rob::DirTemplate<float>(0, 0, 1), rob::DirTemplate<float>(direction));
    Arrow* arrow = make();
    arrow->attachMesh("mfg_arrow")->setRenderQueueGroup(60);
    arrow->setMaterial("Axis", "Axis", "Axis");
    arrow->setColor(color);
    arrow->setPosition(position);
    arrow->setRotation(rotation);
    return arrow;
}

} // namespace

MeshVisual* MeshVisual::BuildArrow(Visual* parent, const rob::PosTemplate<float>& position,
                                   const rob::DirTemplate<float>& direction)
{
    return buildArrow<MeshVisual>([&] { return new MeshVisual("mfg_arrow", parent); }, position,
                                  rob::Vec3Template<float>(direction.x, direction.y, direction.z), "#FFA725");
}

ArrowVisual* ArrowVisual::Build(Visual* parent, const rob::PosTemplate<float>& position,
                                const rob::Vec3Template<float>& direction, const std::string& color)
{
    return buildArrow<ArrowVisual>([&] { return new ArrowVisual(parent, "mfg_arrow"); }, position, direction, color);
}

// The curve adaptor ignores the edge's orientation, so a reversed edge flips the flag first. The
// arrow then sits at the chosen end and points into the edge from there. On a forward edge with
// parameters 0 to 5, false gives parameter 0 and the tangent as it is, true gives parameter 5 and
// the tangent turned round. On a reversed edge, false gives parameter 5 with the turned tangent.
ArrowVisual* ArrowVisual::Build(Visual* parent, const TopoDS_Edge& edge, bool reversed)
{
    const BRepAdaptor_Curve curve(edge);
    if (edge.Orientation() == TopAbs_REVERSED)
        reversed = !reversed;
    gp_Pnt point;
    gp_Vec derivative;
    curve.D1(reversed ? curve.LastParameter() : curve.FirstParameter(), point, derivative);
    if (reversed)
        derivative.Reverse();
    return Build(parent, rob::PosTemplate<float>(float(point.X()), float(point.Y()), float(point.Z())),
                 rob::Vec3Template<float>(float(derivative.X()), float(derivative.Y()), float(derivative.Z())),
                 "#FFA725");
}

// ---------------------------------------------------------------- wire frames

void OwnLookLineVisual::setLook(const std::string& normal, const std::string& selected, const std::string& highlighted)
{
    // The names are kept here as well because a later setMaterial from a visual above does not
    // touch this copy, and the three state methods read nothing else.
    look[0] = normal;
    look[1] = selected;
    look[2] = highlighted;
    setMaterial(normal, selected, highlighted);
}

void OwnLookLineVisual::show(const std::string& name)
{
    if (!name.empty())
        useMaterial(name);
}

void OwnLookLineVisual::resetAppearance() { show(look[0]); }
void OwnLookLineVisual::setSelected() { show(look[1]); }
void OwnLookLineVisual::setHighlighted() { show(look[2]); }

WireFrameVisual::WireFrameVisual(Visual* parent, unsigned frameId, const std::string& name)
    : OwnLookLineVisual(frameId, name, parent)
{
    type = VisualType::WireFrame;
    line = createDynamicLine(RenderOpType::LineList);
}

namespace {

// The polyline the meshing stored on an edge: its 3D polygon, or for an edge
// of a meshed face (which gets no 3D polygon) its polygon on the face's
// triangulation. Empty when the edge carries neither.
std::vector<gp_Pnt> storedPolyline(const TopoDS_Edge& edge, const TopTools_ListOfShape* faces)
{
    std::vector<gp_Pnt> points;
    TopLoc_Location location;
    // The call fills location with the placement that the stored nodes still lack, so it has to be
    // applied to each node.
    if (const Handle(Poly_Polygon3D) polygon = BRep_Tool::Polygon3D(edge, location); !polygon.IsNull()) {
        const gp_Trsf trsf = location.Transformation();
        for (int i = 1; i <= polygon->NbNodes(); ++i)
            points.push_back(location.IsIdentity() ? polygon->Nodes()(i) : polygon->Nodes()(i).Transformed(trsf));
        return points;
    }
    if (!faces)
        return points;
    // An edge shared by several faces can have a polygon on each triangulation. The first face
    // that offers both supplies the points, and the others are not read.
    for (const TopoDS_Shape& face : *faces) {
        const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(TopoDS::Face(face), location);
        if (triangulation.IsNull())
            continue;
        const Handle(Poly_PolygonOnTriangulation) polygon =
            BRep_Tool::PolygonOnTriangulation(edge, triangulation, location);
        if (polygon.IsNull())
            continue;
        const gp_Trsf trsf = location.Transformation();
        // The polygon holds indices into the triangulation's nodes, not points: indices 4, 9, 2
        // give a polyline through nodes 4, 9 and 2 in that order.
        for (int i = 1; i <= polygon->NbNodes(); ++i)
            points.push_back(triangulation->Node(polygon->Node(i)).Transformed(trsf));
        return points;
    }
    return points;
}

// Points along the edge's curve (with the edge's location), about as fine
// as the display meshing; empty for an edge without a 3D curve.
std::vector<gp_Pnt> sampledPolyline(const TopoDS_Edge& edge)
{
    std::vector<gp_Pnt> points;
    if (!BRep_Tool::IsGeometric(edge))
        return points;
    try {
        const BRepAdaptor_Curve curve(edge);
        Bnd_Box box;
        BRepBndLib::Add(edge, box);
        // SquareExtent is the squared diagonal of the box, hence the root. The allowed deviation
        // is 0.002 of the diagonal but at least 0.01: a diagonal of 100 gives 0.2, while 2 would
        // give 0.004 and is raised to 0.01. A void box counts as size 1.
        const double size = box.IsVoid() ? 1.0 : std::sqrt(box.SquareExtent());
        const GCPnts_TangentialDeflection sampler(curve, 0.35, std::max(0.01, size * 0.002));
        for (int i = 1; i <= sampler.NbPoints(); ++i)
            points.push_back(sampler.Value(i));
    } catch (const Standard_Failure&) {
        // Points gathered before the failure are dropped, so the caller sees an edge with nothing
        // to draw instead of part of a curve.
        points.clear();
    }
    return points;
}

} // namespace

WireFrameVisual* WireFrameVisual::Build(Visual* parent, const TopoDS_Shape& shape)
{
    const unsigned frameId = sdf::SdfManager::GenerateTransientId();
    auto* visual = new WireFrameVisual(parent, frameId, std::to_string(frameId));
    visual->setLook("WireFrame", "BodyCurveSelected", "BodyCurveHighlighted");
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
    TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
    TopTools_IndexedMapOfShape seen;
    for (TopExp_Explorer it(shape, TopAbs_EDGE); it.More(); it.Next()) {
        if (seen.Contains(it.Current()))
            continue;  // met before, in either orientation
        seen.Add(it.Current());
        const TopTools_ListOfShape* faces = edgeFaces.Seek(it.Current());
        const std::vector<gp_Pnt> points = storedPolyline(TopoDS::Edge(it.Current()), faces);
        // The line list takes its points in pairs, so a polyline of 4 points becomes 3 segments
        // and 6 entries. Starting at 1 makes an empty or single-point polyline add nothing.
        for (std::size_t i = 1; i < points.size(); ++i)
            visual->addSegment(points[i - 1], points[i]);
    }
    visual->update();
    return visual;
}

void WireFrameVisual::addSegment(const gp_Pnt& a, const gp_Pnt& b)
{
    const float p[6] = {float(a.X()), float(a.Y()), float(a.Z()), float(b.X()), float(b.Y()), float(b.Z())};
    // Both ends are checked before either is added, since a lone point would shift the pairing of
    // the segments after it. The check is on the floats because those are what the line receives.
    if (!finite(p[0], p[1], p[2]) || !finite(p[3], p[4], p[5]))
        return;
    line->addPoint(p[0], p[1], p[2]);
    line->addPoint(p[3], p[4], p[5]);
}

// ---------------------------------------------------------------- edges

EdgeVisual::EdgeVisual(Visual* parent, unsigned edgeId, const std::string& name, const TopoDS_Edge& e,
                       bool generated)
    : OwnLookLineVisual(edgeId, name, parent), edge(std::make_unique<TopoDS_Edge>(e))
{
    type = generated ? VisualType::GeneratedEdge : VisualType::Edge;
    line = createDynamicLine(RenderOpType::LineStrip);
}

EdgeVisual::~EdgeVisual() = default;

const TopoDS_Edge& EdgeVisual::getEdge() const { return *edge; }

void EdgeVisual::addPoint(float x, float y, float z) { line->addPoint(x, y, z); }

void EdgeVisual::setRenderQueueGroup(std::uint8_t group) { line->setRenderQueueGroup(group); }

void EdgeVisual::addArrow(bool atEnd)
{
    // With NDEBUG the assert vanishes and the throw takes over. A second arrow would overwrite the
    // pointer to the first, which clearArrow could then no longer delete.
    assert(arrow == nullptr && "arrow == nullptr");
    if (arrow)
        throw std::logic_error("the edge already shows an arrow");
    arrow = ArrowVisual::Build(this, *edge, atEnd);
}

void EdgeVisual::clearArrow()
{
    if (!arrow)
        return;
    Scene::Get()->deleteVisual(arrow);
    arrow = nullptr;
}

// Returns nullopt, with no visual created, when the edge has no 3D polygon and either generated is
// false or sampling gave fewer than two points. Edges that are not generated must therefore be
// meshed beforehand. The name is the prefix plus a transient id: "a_" and 17 give "a_17".
std::optional<EdgeVisual*> CreateEdgeVisual(Visual* parent, const std::string& namePrefix, const TopoDS_Edge& edge,
                                            const std::string& normal, const std::string& highlighted,
                                            const std::string& selected, bool generated)
{
    TopLoc_Location location;
    const Handle(Poly_Polygon3D) polygon = BRep_Tool::Polygon3D(edge, location);
    // The meshing of a solid gives its face edges no 3D polygon: an overlay
    // picked on a face samples the edge's curve instead.
    const std::vector<gp_Pnt> sampled =
        polygon.IsNull() && generated ? sampledPolyline(edge) : std::vector<gp_Pnt>();
    if (polygon.IsNull() && sampled.size() < 2)
        return std::nullopt;
    const unsigned edgeId = sdf::SdfManager::GenerateTransientId();
    auto* visual = new EdgeVisual(parent, edgeId, namePrefix + std::to_string(edgeId), edge, generated);
    visual->setLook(normal, selected, highlighted);
    // A non-finite point is left out and the strip then joins its neighbours directly: of A, NaN,
    // C the line from A to C remains.
    auto add = [&](const gp_Pnt& p) {
        const float x = float(p.X()), y = float(p.Y()), z = float(p.Z());
        if (finite(x, y, z))
            visual->addPoint(x, y, z);
    };
    if (!polygon.IsNull()) {
        // The polygon's nodes are stored without the edge's location, so the visual's pose
        // supplies it and the nodes are added unchanged.
        if (!location.IsIdentity())
            visual->setPose(toPose(location.Transformation()));
        const TColgp_Array1OfPnt& nodes = polygon->Nodes();
        for (int i = nodes.Lower(); i <= nodes.Upper(); ++i)
            add(nodes(i));
    } else {
        for (const gp_Pnt& p : sampled)
            add(p);  // already placed by the edge's location
    }
    visual->update();
    return visual;
}

// ---------------------------------------------------------------- curves

CurveVisual::CurveVisual(const std::string& name, Visual* parent, const TopoDS_Shape& s)
    : BodyVisual(name, parent), shape(std::make_unique<TopoDS_Shape>(s))
{
    type = VisualType::Curve;
}

CurveVisual::CurveVisual(Visual* parent, sdf::SdfNode* node, const TopoDS_Shape& s)
    : BodyVisual(node, parent), shape(std::make_unique<TopoDS_Shape>(s))
{
    type = VisualType::Curve;
}

CurveVisual::~CurveVisual() = default;

const TopoDS_Shape& CurveVisual::getShape() const { return *shape; }

// Edges for which CreateEdgeVisual returns nothing are skipped silently, so a curve can have fewer
// edge visuals than edges. The wire explorer follows the edges as they connect, and addArrow
// relies on the visuals being made in that order.
void CurveVisual::addEdges(const std::string& prefix)
{
    auto add = [&](const TopoDS_Edge& edge) {
        CreateEdgeVisual(this, prefix, edge, "BodyCurve", "BodyCurveHighlighted", "BodyCurveSelected", false);
    };
    if (shape->ShapeType() == TopAbs_EDGE) {
        add(TopoDS::Edge(*shape));
        return;
    }
    for (BRepTools_WireExplorer it(TopoDS::Wire(*shape)); it.More(); it.Next())
        add(it.Current());
}

void CurveVisual::Build(Visual* parent, sdf::SdfNode* node, const TopoDS_Shape& shape)
{
    // addEdges treats anything but an edge as a wire, so other shape types are turned away before
    // a visual exists.
    if (shape.ShapeType() != TopAbs_WIRE && shape.ShapeType() != TopAbs_EDGE)
        throw std::logic_error("a curve visual needs an edge or a wire");
    // Curves read from files may come without edge polygons.
    for (TopExp_Explorer it(shape, TopAbs_EDGE); it.More(); it.Next()) {
        TopLoc_Location location;
        if (BRep_Tool::Polygon3D(TopoDS::Edge(it.Current()), location).IsNull()) {
            // One call covers the whole shape, so the search stops at the first edge without a
            // polygon. It has to come before addEdges, which would skip such edges.
            geometry::MeshForDisplay(shape);
            break;
        }
    }
    auto* visual = new CurveVisual(parent, node, shape);
    Scene::Get()->registerVisual(visual);
    // Read without creating: the document is not changed on the render thread.
    auto* body = dynamic_cast<layout::Body*>(node);
    visual->addEdges(body ? body->getGeometryUri() : node->getName());
    selection::VisualSelection::Get()->addCurveVisual(visual->getShape(), visual, BodyIsDetectable(node));
}

// Unlike the overload for a body node, this one neither meshes the shape nor registers the visual
// with the scene. Without a stored 3D polygon on the edge, the visual is returned with no edge
// child.
CurveVisual* CurveVisual::Build(Visual* parent, const TopoDS_Shape& shape)
{
    if (shape.ShapeType() != TopAbs_EDGE)
        throw std::logic_error("a curve visual of its own needs an edge");
    auto* visual = new CurveVisual(parent->getName() + "_curve_", parent, shape);
    visual->addEdges(visual->getName());
    selection::VisualSelection::Get()->addCurveVisual(visual->getShape(), visual, false);
    return visual;
}

// The children are filtered anew on each call, so the result is not cached across deletions. The
// static_cast relies on the type Edge being used by EdgeVisual objects only.
std::vector<EdgeVisual*> CurveVisual::edgeVisuals() const
{
    std::vector<EdgeVisual*> edges;
    for (Visual* child : getChildren())
        if (child->isType(VisualType::Edge))
            edges.push_back(static_cast<EdgeVisual*>(child));
    return edges;
}

// In a wire of three drawable edges, false marks the first and true the third; with a single edge
// both use that one. An edge that still has its arrow throws, so call clearArrow before marking it
// again. Without edge visuals nothing happens.
void CurveVisual::addArrow(bool reversed)
{
    const auto edges = edgeVisuals();
    if (edges.empty())
        return;
    if (reversed)
        edges.back()->addArrow(true);
    else
        edges.front()->addArrow(false);
}

// Which end was marked is not recorded, so all the edges are asked; those without an arrow ignore
// the call.
void CurveVisual::clearArrow()
{
    for (EdgeVisual* edge : edgeVisuals())
        edge->clearArrow();
}

// The lines belong to the edge visuals, so the state goes to them and the base version is not
// called. The two methods below work the same way.
void CurveVisual::resetAppearance()
{
    for (EdgeVisual* edge : edgeVisuals())
        edge->resetAppearance();
}

void CurveVisual::setSelected()
{
    for (EdgeVisual* edge : edgeVisuals())
        edge->setSelected();
}

void CurveVisual::setHighlighted()
{
    for (EdgeVisual* edge : edgeVisuals())
        edge->setHighlighted();
}

// ---------------------------------------------------------------- points

PointVisual::PointVisual(Visual* parent, sdf::SdfNode* node, const rob::PosTemplate<float>& p)
    : Visual(node, parent), position(p)
{
    type = VisualType::Point;
}

PointVisual::PointVisual(Visual* parent, const rob::PosTemplate<float>& p) : Visual(parent), position(p)
{
    type = VisualType::Point;
}

PointVisual::~PointVisual() { destroyCurveObject(manualObject); }

// Creates a single section, the index 0 that useMaterial refers to. Call it once per visual, since
// a second call would overwrite the pointer to the first object.
void PointVisual::buildObject(const std::string& materialName)
{
    manualObject = curveSceneManager()->createManualObject();
    manualObject->begin(materialName, Ogre::RenderOperation::OT_POINT_LIST, Ogre::RGN_AUTODETECT);
    manualObject->position(position.x, position.y, position.z);
    manualObject->end();
    manualObject->setRenderQueueGroup(60);
    attachObject(manualObject);
}

Visual* PointVisual::Build(Visual* parent, sdf::SdfNode* node, const rob::PosTemplate<float>& position)
{
    auto* visual = new PointVisual(parent, node, position);
    Scene::Get()->registerVisual(visual);
    // The object has to exist before the materials and the state are set, because useMaterial and
    // setColor return at once while manualObject is null.
    visual->buildObject("Point");
    visual->setMaterial("Point", "PointSelected", "PointHighlighted");
    visual->resetAppearance();
    // Pickable, never sensed.
    selection::VisualSelection::Get()->addPointVisual(visual, false);
    return visual;
}

PointVisual* PointVisual::BuildPreview(Visual* parent, const rob::PosTemplate<float>& position)
{
    auto* visual = new PointVisual(parent, position);
    visual->buildObject("PointPreview");
    visual->setMaterial("PointPreview", "", "");
    visual->setColor({Preview[0], Preview[1], Preview[2]}, 1);
    return visual;
}

Visual* PointVisual::Build(Visual* parent, const rob::PosTemplate<float>& position)
{
    return BuildPreview(parent, position);
}

PointVisual* PointVisual::Build(unsigned parentId, double x, double y, double z)
{
    return BuildPreview(Scene::Get()->GetVisual(parentId), rob::PosTemplate<float>(float(x), float(y), float(z)));
}

// The colour is stored only when there is an object to tint, so getColor is unchanged by a call
// that had no effect. The alpha is not kept.
void PointVisual::setColor(const rob::ColorTemplate<float>& c, float alpha)
{
    if (!manualObject)
        return;
    color = c;
    setSectionColours(manualObject, c, alpha);
}

// The state's own tint with alpha 1 is applied after the base call, so a colour or alpha set
// earlier through setColor is replaced. The same holds for the selected and highlighted states.
void PointVisual::resetAppearance()
{
    Visual::resetAppearance();
    setColor({Normal[0], Normal[1], Normal[2]}, 1);
}

void PointVisual::setSelected()
{
    Visual::setSelected();
    setColor({Selected[0], Selected[1], Selected[2]}, 1);
}

void PointVisual::setHighlighted()
{
    Visual::setHighlighted();
    setColor({Highlighted[0], Highlighted[1], Highlighted[2]}, 1);
}

// rfind with position 0 tests the prefix only: "PointSelected" passes, "BodyCurve" and an empty
// name do not. A name under which no material is found is ignored too, and the present material
// stays.
void PointVisual::useMaterial(const std::string& name)
{
    // Only the point materials draw a point; names passed down from a part
    // or robot above are body materials.
    if (!manualObject || name.rfind("Point", 0) != 0 || !curveMaterial(name))
        return;
    manualObject->setMaterialName(0, name, Ogre::RGN_AUTODETECT);
}

// All the points go into one section, so they share one colour. Parameter 0 is not set here; that
// takes a call to setColor after construction. The vector is only read.
PointsVisual::PointsVisual(Visual* parent, std::vector<rob::PosTemplate<float>>& points) : Visual(parent)
{
    manualObject = curveSceneManager()->createManualObject();
    manualObject->begin("PointBase", Ogre::RenderOperation::OT_POINT_LIST, Ogre::RGN_AUTODETECT);
    for (const auto& p : points)
        manualObject->position(p.x, p.y, p.z);
    manualObject->end();
    manualObject->setRenderQueueGroup(60);
    count = points.size();
    attachObject(manualObject);
}

PointsVisual::~PointsVisual() { destroyCurveObject(manualObject); }

void PointsVisual::setColor(const rob::ColorTemplate<float>& color, float alpha)
{
    setSectionColours(manualObject, color, alpha);
}

} // namespace vtl::visual

namespace vtl::visual {

namespace {
// An id without a visual, or one whose visual is not a curve, is skipped silently. HasVisual is
// asked first so that GetVisual is called only for a known id.
template <typename F>
void withCurve(const Scene* scene, std::uint32_t id, F&& f)
{
    if (!scene->HasVisual(id))
        return;
    if (auto* curve = dynamic_cast<CurveVisual*>(scene->GetVisual(id)))
        f(curve);
}
} // namespace

// The id is looked up when the task runs, so a curve deleted since the call is skipped instead of
// being reached through a stale pointer. The task holds this, so the scene must outlive it.
void Scene::addCurveArrow(std::uint32_t id, bool reversed)
{
    addRenderTask([this, id, reversed] { withCurve(this, id, [&](CurveVisual* c) { c->addArrow(reversed); }); });
}

// To mark the same edge again, this task has to run before the next addCurveArrow task, which
// throws on an edge that still has its arrow.
void Scene::clearCurveArrow(std::uint32_t id)
{
    addRenderTask([this, id] { withCurve(this, id, [](CurveVisual* c) { c->clearArrow(); }); });
}

} // namespace vtl::visual
