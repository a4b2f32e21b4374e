/*
 * Turns snapped clicks and object selections into distance, angle, diameter and minimum distance
 * measurements, shown as text boxes, crosses and dimension visuals. onMeasureModeChanged connects
 * the input for the current mode. Clicks then gather in points, and selected objects in
 * selectedIds, until there are enough for one measurement. Results go out two ways: signals carry
 * the screen positions of boxes and crosses, and the scene functions draw the dimension. The 3D
 * anchors of boxes and crosses are kept so that updateInfoPositions can project them again when
 * the camera moves. A finished measurement stays visible until the next click or selection change
 * begins another.
 */
#include "qmlgui/model/GeometryMeasureModel.h"

#include "qmlgui/MouseHandler.h"
#include "qmlgui/model/GeometrySnapModel.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "qmlgui/model/MeshShapeDistance.h"
#include "qmlgui/model/ScreenProjection.h"
#include "qmlgui/model/TreeSelectionModel.h"

#include "common/AppLogger.h"
#include "rob/TPCircle.h"
#include "visual/CurveVisuals.h"
#include "visual/Mesh.h"
#include "visual/Scene.h"
#include "visual/TargetVisuals.h"
#include "visual/Visuals.h"

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRep_Builder.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Quaternion.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>

namespace vtl::gui {

namespace {

using MeasurePos = GeometryMeasureModel::Pos;
constexpr double Pi = 3.141592653589793;


// Gives the length followed by the absolute offset along each axis. For a = (0, 0, 0), b = (3, -4,
// 0) and d = 5 the text is "5.00mm, [3.00, 4.00, 0.00]". The length is passed in, not derived from
// the points.
QString distanceText(double d, const MeasurePos& a, const MeasurePos& b)
{
    using M = GeometryMeasureModel;
    return M::Number(d) + QStringLiteral("mm, [") + M::Number(std::fabs(b.x - a.x)) + QStringLiteral(", ") +
           M::Number(std::fabs(b.y - a.y)) + QStringLiteral(", ") + M::Number(std::fabs(b.z - a.z)) +
           QStringLiteral("]");
}

MeasurePos midpoint(const MeasurePos& a, const MeasurePos& b) { return MeasurePos((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2); }

} // namespace

// Builds a compound with one vertex per distinct mesh point, in the mesh's own coordinates. A mesh
// without vertices gives an empty compound, not a null shape.
TopoDS_Shape GeometryMeasureModel::MeshPointShape(const visual::Mesh& mesh)
{
    std::vector<rob::PosTemplate<float>> vertices(mesh.getVertexCount());
    for (std::size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = mesh.getVertex(unsigned(i));
    BRep_Builder builder;
    TopoDS_Compound points;
    builder.MakeCompound(points);
    if (vertices.empty())
        return points;
    // A copy, not a reference: the sort below moves the elements while its comparison still needs
    // this point.
    const auto first = vertices.front();
    // Coincident vertices have the same distance to the first one, so sorting by it brings them
    // together without comparing every pair. Vertices A, B, A become A, A, B, and the loop below
    // adds two points.
    std::stable_sort(vertices.begin(), vertices.end(), [&](const auto& a, const auto& b) {
        return a.squaredDistance(first) < b.squaredDistance(first);
    });
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        if (i > 0 && vertices[i].distance(vertices[i - 1]) <= 1e-6f)
            continue;
        builder.Add(points, BRepBuilderAPI_MakeVertex(gp_Pnt(vertices[i].x, vertices[i].y, vertices[i].z)));
    }
    return points;
}

namespace {

// Adds the shapes of a visual, or of its children down the tree, to the compound in world
// coordinates. It reads the live scene tree, so the caller must hold the scene mutex, as
// sceneObjectShape does.
void collectShape(const visual::Visual* v, BRep_Builder& builder, TopoDS_Compound& compound)
{
    TopoDS_Shape shape;
    if (v->isType(VisualType::Solid)) {
        if (const auto* solid = dynamic_cast<const visual::SolidVisual*>(v))
            shape = solid->getShape();
    } else if (v->isType(VisualType::Edge)) {
        if (const auto* edge = dynamic_cast<const visual::EdgeVisual*>(v))
            shape = edge->getEdge();
    } else if (v->isType(VisualType::Mesh)) {
        // Measured by its triangles: its vertices alone would put a robot
        // over the middle of a large face as far away as the face's corners.
        if (const auto* mesh = dynamic_cast<const visual::MeshVisual*>(v); mesh && mesh->getMesh())
            shape = meshdistance::MeshFace(*mesh->getMesh());
    } else {
        for (const visual::Visual* child : v->getChildren())
            collectShape(child, builder, compound);
        return;
    }
    // A failed cast, or a visual that has no geometry yet, adds nothing; the other shapes are
    // still collected.
    if (shape.IsNull())
        return;
    // The world pose already includes the poses of all parents, so the recursion passes no
    // transform down.
    const auto r = v->getWorldRotation();
    const auto t = v->getWorldPosition();
    gp_Trsf place;
    place.SetTransformation(gp_Quaternion(r.x, r.y, r.z, r.w), gp_Vec(t.x, t.y, t.z));
    // A rigid placement moves the shape by its location: no copy of its
    // geometry, and the triangulation the view made for showing it stays
    // with it for measuring against meshes (a mesh face has no surface to
    // transform at all).
    builder.Add(compound, shape.Moved(TopLoc_Location(place)));
}

// Fills out with the object's geometry in world coordinates, and leaves it untouched when the
// result is false: no scene, unknown id, a type that cannot be measured, or a move instruction
// without a target. A group with no shapes below it still returns true, with an empty compound.
bool sceneObjectShape(unsigned id, TopoDS_Shape& out)
{
    visual::Scene* scene = visual::Scene::Get();
    if (!scene)
        return false;
    // Held until the function returns, because the visual pointer and its children are used right
    // up to the end.
    std::lock_guard lock(scene->mutex());
    if (!scene->HasVisual(id))
        return false;
    const visual::Visual* v = scene->GetVisual(id);
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    const auto vertexAt = [&](const rob::PosTemplate<float>& p) {
        builder.Add(compound, BRepBuilderAPI_MakeVertex(gp_Pnt(p.x, p.y, p.z)));
    };
    switch (v->getType()) {
    case VisualType::Manipulator:
    case VisualType::Tool:
    case VisualType::Link:
    case VisualType::Assembly:
    case VisualType::Part:
    case VisualType::Curve:
    case VisualType::Solid:
    case VisualType::Edge:
    case VisualType::Mesh: collectShape(v, builder, compound); break;
    // Frames have no extent to measure, so their origin stands for them as a single vertex. A move
    // instruction is likewise reduced to the position of its target.
    case VisualType::Frame:
    case VisualType::Tcp:
    case VisualType::WObj:
    case VisualType::UFrame:
    case VisualType::OFrame: vertexAt(v->getWorldPosition()); break;
    case VisualType::MoveInstruction: {
        const auto* move = dynamic_cast<const visual::MoveInstructionVisual*>(v);
        if (!move || !move->getTargetVisual())
            return false;
        vertexAt(move->getTargetVisual()->getWorldPosition());
        break;
    }
    default: return false;
    }
    out = compound;
    return true;
}

} // namespace

// Bundles the scene calls this class needs. Each function asks for the scene when it runs, so the
// model can be built before a scene exists and does nothing while there is none. Users of the
// bundle test a function before calling it, so an entry may be left empty.
GeometryMeasureModel::SceneAccess GeometryMeasureModel::DefaultSceneAccess()
{
    SceneAccess access;
    access.distance = [](const MeasurePos& a, const MeasurePos& b) {
        if (auto* scene = visual::Scene::Get())
            scene->createDistanceVisual(a, b);
    };
    access.angle = [](const MeasurePos& v, const MeasurePos& a, const MeasurePos& b, double angle) {
        if (auto* scene = visual::Scene::Get())
            scene->createAngleVisual(v, a, b, angle);
    };
    access.diameter = [](const rob::TPCircle& circle) {
        if (auto* scene = visual::Scene::Get())
            scene->createDiameterVisual(circle);
    };
    access.removeDimensions = [] {
        if (auto* scene = visual::Scene::Get())
            scene->removeDimensionVisual();
    };
    access.hasVisual = [](unsigned id) {
        auto* scene = visual::Scene::Get();
        return scene && scene->HasVisual(id);
    };
    access.objectShape = sceneObjectShape;
    return access;
}

GeometryMeasureModel::GeometryMeasureModel(QObject* parent) : QObject(parent), scene(DefaultSceneAccess()) {}

GeometryMeasureModel::~GeometryMeasureModel() = default;

GeometryToolsModel* GeometryMeasureModel::tools() const { return GeometryToolsModel::OwnerOf(this); }

// Without an owning tools model the mode reads as None, and clicks then complete no measurement.
GeometryMeasureModel::GeometryMeasureMode GeometryMeasureModel::mode() const
{
    const GeometryToolsModel* owner = tools();
    return owner ? owner->getMeasureMode() : None;
}

// Fixed notation with two decimals and a point as separator whatever the locale, so 0.004 shows as
// "0.00".
QString GeometryMeasureModel::Number(double value) { return QString::number(value, 'f', 2); }

// Tells whether the points are too close to one line to define a circle; points that coincide
// count as collinear.
bool GeometryMeasureModel::Collinear(const MeasurePos& p0, const MeasurePos& p1, const MeasurePos& p2)
{
    const auto unit = [](const MeasurePos& from, const MeasurePos& to, rob::Vec3Template<double>& u) {
        u = to - from;
        const double n = u.length();
        if (n <= 1e-12)
            return false;
        u = u * (1.0 / n);
        return true;
    };
    rob::Vec3Template<double> u, v, w;
    if (!unit(p0, p1, u) || !unit(p0, p2, v) || !unit(p1, p2, w))
        return true;
    const auto squared = [](const rob::Vec3Template<double>& c) { return c.x * c.x + c.y * c.y + c.z * c.z; };
    // With unit vectors the cross product's length is the sine of the angle between them, so 1e-4
    // on its square means a sine below 0.01, about 0.57 degrees. For (0, 0, 0), (10, 0, 0) and
    // (20, 0.1, 0) the sine at p0 is about 0.005, its square 2.5e-5, and the points count as
    // collinear.
    return squared(u.cross(v)) < 1e-4 || squared(u.cross(w)) < 1e-4;
}

void GeometryMeasureModel::addInfo(const QString& text, const MeasurePos& p)
{
    int x = 0;
    int y = 0;
    if (!ProjectToScreen(float(p.x), float(p.y), float(p.z), &x, &y))
        return;
    // The anchor is stored only when the signal is sent too, so the n-th anchor belongs to the
    // n-th box announced. updateInfoPositions relies on this order; crosses work the same way.
    infoAnchors.push_back(p);
    emit measurementInfoAdded(text, QPoint(x, y));
}

void GeometryMeasureModel::addCross(const MeasurePos& p)
{
    int x = 0;
    int y = 0;
    if (!ProjectToScreen(float(p.x), float(p.y), float(p.z), &x, &y))
        return;
    crossAnchors.push_back(p);
    emit measurementCrossAdded(QPoint(x, y));
}

void GeometryMeasureModel::clearMeasurements()
{
    // With measurements kept, the anchors stay as well, so old boxes and crosses go on following
    // the camera.
    if (const GeometryToolsModel* owner = tools(); owner && owner->getKeepMeasurements())
        return;
    if (scene.removeDimensions)
        scene.removeDimensions();
    infoAnchors.clear();
    crossAnchors.clear();
    emit measurementInfoCleared();
}

void GeometryMeasureModel::setSnapClickConnected(bool on)
{
    // A second connect would deliver each click twice, so repeated calls with the same state do
    // nothing.
    if (on == snapClickConnected)
        return;
    if (on) {
        snapClick = connect(MouseHandler::Get(), &MouseHandler::snappedPositionClicked, this,
                            [this](float x, float y, float z, int) { onSnappedPositionClicked(x, y, z); });
    } else {
        disconnect(snapClick);
    }
    snapClickConnected = on;
}

void GeometryMeasureModel::setSelectionConnected(bool on)
{
    if (on == selectionConnected)
        return;
    if (on && gTreeSelectionModel) {
        selection = connect(gTreeSelectionModel, &TreeSelectionModel::selectionChanged, this,
                            &GeometryMeasureModel::onSelectionChanged);
    } else {
        disconnect(selection);
    }
    // Stays false when there is no selection model, so a later call tries to connect again.
    selectionConnected = on && gTreeSelectionModel;
}

void GeometryMeasureModel::onMeasureModeChanged()
{
    const GeometryMeasureMode now = mode();
    // A new mode drops the points of an unfinished measurement; the objects
    // selected for a minimum distance stay.
    points.clear();
    clearMeasurements();
    // The camera connection is made once, on leaving None, and lasts through changes between
    // measuring modes. It is queued, so the labels are projected again from the event loop, not
    // inside the handler that moves the camera.
    if (!snapClickConnected && !selectionConnected && !camera)
        camera = connect(MouseHandler::Get(), &MouseHandler::cameraMoved, this,
                         &GeometryMeasureModel::updateInfoPositions, Qt::QueuedConnection);
    // The three clicks must lie on the rim of a circle, so snapping switches to edges; other modes
    // leave the snap mode as it is.
    if (now == Diameter) {
        if (GeometryToolsModel* owner = tools())
            owner->setSnapMode(GeometrySnapModel::Edge);
    }
    switch (now) {
    case None:
        setSnapClickConnected(false);
        setSelectionConnected(false);
        disconnect(camera);
        camera = {};
        break;
    case Distance:
    case Angle:
    case Diameter:
        setSelectionConnected(false);
        setSnapClickConnected(true);
        break;
    case MinDistance: setSelectionConnected(true); break;
    }
}

void GeometryMeasureModel::onSnappedPositionClicked(float x, float y, float z)
{
    try {
        // Crosses without pending points belong to a finished measurement, which this click
        // replaces. In Distance mode clicks 1 and 2 measure, and click 3 clears their result and
        // becomes the first point of the next pair.
        if (points.empty() && !crossAnchors.empty())
            clearMeasurements();
        const MeasurePos p(x, y, z);
        addCross(p);
        const GeometryMeasureMode now = mode();
        const std::size_t needed = now == Distance ? 2 : (now == Angle || now == Diameter) ? 3 : 0;
        if (needed == 0)
            return;
        points.push_back(p);
        if (points.size() < needed)
            return;
        // Emptied before measuring, so a measurement that throws or gives no result still lets the
        // next click start afresh.
        const std::vector<MeasurePos> done = std::exchange(points, {});
        if (now == Distance)
            measureDistance(done[0], done[1]);
        else if (now == Angle)
            measureAngle(done[0], done[1], done[2]);
        else
            measureDiameter(done[0], done[1], done[2]);
    } catch (const std::exception& error) {
        AppLogger::inst().error(std::string("Measuring failed: ") + error.what());
    }
}

void GeometryMeasureModel::measureDistance(const MeasurePos& p0, const MeasurePos& p1)
{
    const double d = p0.distance(p1);
    if (d < 1e-6)
        return;
    addInfo(distanceText(d, p0, p1), midpoint(p0, p1));
    if (scene.distance)
        scene.distance(p0, p1);
}

// The first point clicked is the vertex and the other two end its arms. With p0 at the origin, p1
// = (1, 0, 0) and p2 = (0, 1, 0) the text is "90.00deg, 1.57rad".
void GeometryMeasureModel::measureAngle(const MeasurePos& p0, const MeasurePos& p1, const MeasurePos& p2)
{
    const auto a = p1 - p0;
    const auto b = p2 - p0;
    const double la = a.length();
    const double lb = b.length();
    double angle = 0;
    // An arm of almost no length would divide by zero, so the angle stays 0. The clamp catches
    // rounding: a cosine slightly above 1 would make acos return NaN.
    if (la > 1e-7 && lb > 1e-7)
        angle = std::acos(std::clamp(a.dot(b) / (la * lb), -1.0, 1.0));
    addInfo(Number(180 * angle / Pi) + QStringLiteral("deg, ") + Number(angle) + QStringLiteral("rad"), p0);
    if (scene.angle)
        scene.angle(p0, p1, p2, angle);
}

void GeometryMeasureModel::measureDiameter(const MeasurePos& p0, const MeasurePos& p1, const MeasurePos& p2)
{
    if (Collinear(p0, p1, p2))
        return;
    rob::TPCircle circle(p0, p1, p2);
    const MeasurePos centre(circle.R.x, circle.R.y, circle.R.z);
    addInfo(Number(2 * circle.r) + QStringLiteral("mm"), centre);
    addCross(centre);
    // The text and centre need only the fitted circle; the arc is set to a full turn for the scene
    // to draw all of it.
    circle.arcRad = 2 * Pi;
    if (scene.diameter)
        scene.diameter(circle);
}

void GeometryMeasureModel::onSelectionChanged()
{
    try {
        // As with clicks, crosses with no id waiting mark a finished measurement, so any change of
        // selection clears it, even one that selects nothing.
        if (selectedIds.empty() && !crossAnchors.empty())
            clearMeasurements();
        const TreeSelectionModel* hub = gTreeSelectionModel;
        if (hub && hub->hasSelection()) {
            const unsigned id = hub->getSelectedId();
            // An object already waiting is not added again, so the pair always names two different
            // objects; ids the scene does not know are ignored.
            if (scene.hasVisual && scene.hasVisual(id) &&
                std::find(selectedIds.begin(), selectedIds.end(), id) == selectedIds.end())
                selectedIds.push_back(id);
        }
        if (selectedIds.size() == 2)
            measureMinDistance();
    } catch (const std::exception& error) {
        AppLogger::inst().error(std::string("Measuring the minimum distance failed: ") + error.what());
    }
}

void GeometryMeasureModel::measureMinDistance()
{
    // Needs exactly two ids in selectedIds. They are taken out first, so the next selection starts
    // a new pair even when no distance is found.
    const std::vector<unsigned> ids = std::exchange(selectedIds, {});
    try {
        TopoDS_Shape first;
        TopoDS_Shape second;
        if (!scene.objectShape || !scene.objectShape(ids[0], first) || !scene.objectShape(ids[1], second))
            return;
        const std::optional<Closest> closest = MinimumDistance(first, second);
        if (!closest)
            return;
        const MeasurePos& p1 = closest->onFirst;
        const MeasurePos& p2 = closest->onSecond;
        addInfo(distanceText(closest->distance, p1, p2), midpoint(p1, p2));
        if (scene.distance)
            scene.distance(p1, p2);
        addCross(p1);
        addCross(p2);
    } catch (const Standard_Failure& failure) {
        AppLogger::inst().error(std::string("Measuring the minimum distance failed: ") + failure.GetMessageString());
    }
}

std::optional<GeometryMeasureModel::Closest> GeometryMeasureModel::MinimumDistance(const TopoDS_Shape& first,
                                                                                  const TopoDS_Shape& second)
{
    const auto closest = meshdistance::MinimumDistance(first, second);
    if (!closest)
        return std::nullopt;
    const auto pos = [](const meshdistance::Point& p) { return MeasurePos(p[0], p[1], p[2]); };
    return Closest{pos(closest->onFirst), pos(closest->onSecond), closest->distance};
}

// Sends new screen positions for all boxes and crosses, in the order in which they were added.
void GeometryMeasureModel::updateInfoPositions()
{
    // An anchor that cannot be projected repeats the last position found, so the lists keep their
    // length and each entry still matches its box or cross. If A lands on (10, 20), B fails and C
    // lands on (30, 40), the list is (10, 20), (10, 20), (30, 40). The value carries over from
    // boxes to crosses.
    QPoint last(0, 0);
    const auto project = [&last](const std::vector<MeasurePos>& anchors) {
        QList<QPoint> out;
        for (const MeasurePos& p : anchors) {
            int x = 0;
            int y = 0;
            if (ProjectToScreen(float(p.x), float(p.y), float(p.z), &x, &y))
                last = QPoint(x, y);
            out.append(last);
        }
        return out;
    };
    const QList<QPoint> boxes = project(infoAnchors);
    const QList<QPoint> crosses = project(crossAnchors);
    emit measurementInfoPosChanged(boxes, crosses);
}

} // namespace vtl::gui

#include "moc_GeometryMeasureModel.cpp"
