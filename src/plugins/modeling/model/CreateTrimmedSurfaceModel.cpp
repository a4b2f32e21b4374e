/*
 * Cuts a polygon out of a picked face and stores the cut face as a new part. A pick goes through
 * setFace, which keeps the face and gives its ids to the point picker; each change of the points
 * redraws the outline through previewPolygon. create then passes the points to BuildTrimmedFace,
 * meshes the result and pushes it at the body's world pose, so points and face are both in body
 * coordinates. Trim does the geometry and reports trouble by throwing; BuildTrimmedFace turns that
 * into an event code and false.
 */
#include "plugins/modeling/model/CreateTrimmedSurfaceModel.h"

#include "plugins/modeling/Messages.h"
#include "plugins/modeling/command/BodyCommands.h"
#include "plugins/modeling/command/SceneAccess.h"
#include "plugins/modeling/model/StationObjectModels.h"

#include "broker/SignalBroker.h"
#include "geometry/Mesh.h"
#include "layout/Body.h"
#include "physics/World.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "sdformat/SdfManager.h"

#include <BRepAdaptor_Curve2d.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepLib.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Wire.hxx>

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace plugin::modeling {

namespace {

// Thrown by Fail and caught in BuildTrimmedFace. Both pointers refer to string literals, so they
// stay valid after the exception object is gone; `why` goes to the log, `code` to the event.
struct TrimFailure {
    const char* code;
    const char* why;
};

[[noreturn]] void Fail(const char* why, const char* code = "60004")
{
    throw TrimFailure{code, why};
}

// Works in the surface's parameter plane: each corner becomes a (u, v) pair, straight 2D lines
// join the pairs, and the closed wire bounds a new face on the same surface. Holes are then added
// one by one. Every failure leaves by exception, so a returned face has passed the validity check.
TopoDS_Face Trim(const TopoDS_Face& face, const std::vector<gp_Pnt>& points, bool ignoreFeatures, double tol)
{
    TopLoc_Location location;
    const opencascade::handle<Geom_Surface> surface = BRep_Tool::Surface(face, location);
    if (surface.IsNull())
        Fail("the face has no surface");
    std::vector<gp_Pnt2d> uv;
    // The loop takes a copy because the point is moved. The surface is stored without the face's
    // location, so a placed face needs its points brought back by the inverse placement before
    // they are projected.
    for (gp_Pnt p : points) {
        if (!location.IsIdentity())
            p.Transform(location.Transformation().Inverted());
        GeomAPI_ProjectPointOnSurf projection(p, surface, tol, Extrema_ExtAlgo_Grad);
        if (projection.NbPoints() == 0)
            Fail("a point does not project onto the surface");
        double u = 0, v = 0;
        // A curved surface can give several projections of one point; the nearest one is taken.
        projection.LowerDistanceParameters(u, v);
        uv.emplace_back(u, v);
    }
    BRepBuilderAPI_MakeWire wire;
    int sides = 0;
    for (std::size_t i = 0; i < uv.size(); ++i) {
        const gp_Pnt2d& a = uv[i];
        // The modulo closes the polygon: four points give the sides 0-1, 1-2, 2-3 and 3-0.
        const gp_Pnt2d& b = uv[(i + 1) % uv.size()];
        // Measured in parameter units, not as a length in space. A side of zero length has no
        // direction and gp_Dir2d would throw, so it is skipped: corners A, A, B, C still give
        // three sides.
        const double distance = a.Distance(b);
        if (distance < tol)
            continue;  // a point picked twice
        const opencascade::handle<Geom2d_Line> line = new Geom2d_Line(a, gp_Dir2d(gp_Vec2d(a, b)));
        // A 2D line is parametrised by distance from its origin, so the range 0 to `distance` runs
        // exactly from `a` to `b`.
        BRepBuilderAPI_MakeEdge edge(new Geom2d_TrimmedCurve(line, 0, distance, true, true), surface);
        if (!edge.IsDone())
            Fail("a side of the polygon gives no edge");
        wire.Add(edge.Edge());
        ++sides;
    }
    // The order matters: Wire() throws on a wire that is not done, so IsDone() is asked first.
    if (sides < 3 || !wire.IsDone() || !wire.Wire().Closed())
        Fail("the points do not form a closed polygon of three or more sides");
    // The last argument orients the face so that it covers the finite region within the wire,
    // whichever way round the corners were picked.
    BRepBuilderAPI_MakeFace make(surface, wire.Wire(), true);
    if (!make.IsDone())
        Fail("the polygon gives no face");
    TopoDS_Face result = make.Face();
    // The sides exist so far only as curves in the parameter plane. The validity check, the
    // distance measurement and the meshing need their 3D curves as well.
    if (!BRepLib::BuildCurves3d(result, tol, GeomAbs_C1, 14, 0))
        Fail("the polygon's curves cannot be built");
    // The new face was made on the bare surface, so it takes over the side and the placement of
    // the picked face.
    result.Orientation(face.Orientation());
    result.Location(face.Location());

    auto valid = [](const TopoDS_Shape& shape) { return BRepCheck_Analyzer(shape, true, false).IsValid(); };
    // This path ends before the boundary test below, so with `ignoreFeatures` the polygon may
    // reach past the face's edge or over its holes.
    if (ignoreFeatures) {
        if (!valid(result))
            Fail("the trimmed face is not valid");
        return result;
    }
    for (std::size_t i = 0; i < uv.size(); ++i) {
        const gp_Pnt2d& a = uv[i];
        const gp_Pnt2d& b = uv[(i + 1) % uv.size()];
        // Five samples per side: a side from u = 0 to u = 8 is tested at 0, 2, 4, 6 and 8. A
        // sample on the boundary passes. The inside of a hole counts as outside the face, so a
        // side across a hole can already end here with "60004".
        for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            const gp_Pnt2d sample(a.X() + t * (b.X() - a.X()), a.Y() + t * (b.Y() - a.Y()));
            if (BRepClass_FaceClassifier(face, sample, tol, false, 0.1).State() == TopAbs_OUT)
                Fail("the polygon leaves the picked face");
        }
    }
    const TopoDS_Wire newOuter = BRepTools::OuterWire(result);
    const TopoDS_Wire oldOuter = BRepTools::OuterWire(face);
    if (newOuter.IsNull() || oldOuter.IsNull())
        Fail("a face has no outer boundary");
    // The box starts inverted, minimum at plus infinity and maximum at minus infinity, so the
    // first corner sets all four bounds.
    double umin = Precision::Infinite(), umax = -Precision::Infinite(), vmin = umin, vmax = umax;
    for (const gp_Pnt2d& p : uv) {
        umin = std::min(umin, p.X());
        umax = std::max(umax, p.X());
        vmin = std::min(vmin, p.Y());
        vmax = std::max(vmax, p.Y());
    }
    // Holes go into the face without its location, which it gets back after:
    // the face maker takes a placed face's wires with that placement already
    // in them and places them once more, so the face would come out invalid.
    const TopLoc_Location placed = result.Location();
    result.Location(TopLoc_Location());
    for (TopoDS_Iterator it(face); it.More(); it.Next()) {
        if (it.Value().ShapeType() != TopAbs_WIRE || it.Value().IsSame(oldOuter))
            continue;
        const TopoDS_Wire inner = TopoDS::Wire(it.Value());
        double wu0 = 0, wu1 = 0, wv0 = 0, wv1 = 0;
        BRepTools::UVBounds(face, inner, wu0, wu1, wv0, wv1);
        const bool finite = !Precision::IsInfinite(wu0) && !Precision::IsInfinite(wu1) && !Precision::IsInfinite(wv0) &&
                            !Precision::IsInfinite(wv1);
        // Cheap rejection by parameter boxes: with a polygon from u = 0 to 10, a hole from u = 12
        // to 14 is skipped without the costly distance measurement. Infinite bounds prove nothing,
        // so such a wire goes on to the full test.
        if (finite && (umin - tol > wu1 || wu0 > umax + tol || vmin - tol > wv1 || wv0 > vmax + tol))
            continue;
        BRepExtrema_DistShapeShape distance(newOuter, inner, Extrema_ExtFlag_MINMAX, Extrema_ExtAlgo_Grad);
        if (!distance.IsDone())
            Fail("the distance to an inner boundary cannot be measured");
        // Crossing or touching wires have distance zero. Past this line the inner boundary lies
        // wholly inside or wholly outside the polygon, so a single point of it is enough to tell
        // which.
        if (distance.Value() <= tol)
            Fail("the polygon touches a hole or boss of the face", "60005");
        // The test point is the middle of the first usable edge, e.g. parameter 3 on an edge from
        // 0 to 6. Degenerated edges and edges of infinite range are passed over.
        std::optional<gp_Pnt2d> middle;
        for (TopExp_Explorer e(inner, TopAbs_EDGE); e.More() && !middle; e.Next()) {
            const TopoDS_Edge edge = TopoDS::Edge(e.Current());
            if (BRep_Tool::Degenerated(edge))
                continue;
            BRepAdaptor_Curve2d curve(edge, face);
            if (Precision::IsInfinite(curve.FirstParameter()) || Precision::IsInfinite(curve.LastParameter()))
                continue;
            middle = curve.Value((curve.FirstParameter() + curve.LastParameter()) / 2);
        }
        if (!middle)
            Fail("an inner boundary has no edge on the face");
        // The classification happens in the parameter plane, so it doesn't matter that `result`
        // has no location at this point. A boundary outside the polygon is dropped, one inside
        // becomes a hole.
        const TopAbs_State state = BRepClass_FaceClassifier(result, *middle, tol, false, 0.1).State();
        if (state == TopAbs_OUT)
            continue;
        if (state != TopAbs_IN)
            Fail("an inner boundary cannot be placed against the polygon");
        TopoDS_Wire hole = inner;
        // The iterator returned the wire with the face's placement included. The inverse takes
        // that out: for a face shifted by 100 in x, the wire goes back by 100.
        hole.Location(placed.Inverted() * inner.Location());
        BRepBuilderAPI_MakeFace withHole(result, hole);
        if (!withHole.IsDone())
            Fail("a hole cannot be added to the trimmed face");
        result = withHole.Face();
    }
    result.Location(placed);
    // Runs again because wires were added and the face was placed since the first call.
    if (!BRepLib::BuildCurves3d(result, tol, GeomAbs_C1, 14, 0))
        Fail("the trimmed face's curves cannot be built");
    if (!valid(result))
        Fail("the trimmed face is not valid");
    return result;
}

}  // namespace

// `result` is assigned after Trim has returned, so a failure leaves its former content alone.
// Trim's own failures carry their code; an exception of the geometry kernel is reported as
// "60004".
bool BuildTrimmedFace(const TopoDS_Face& face, const std::vector<gp_Pnt>& points, std::vector<TopoDS_Shape>& result,
                      bool ignoreFeatures, double tol, std::string* failure)
{
    const char* code = nullptr;
    try {
        result = {Trim(face, points, ignoreFeatures, tol)};
        return true;
    } catch (const TrimFailure& trim) {
        qWarning() << "trimmed surface:" << trim.why;
        code = trim.code;
    } catch (const Standard_Failure& kernel) {
        const char* message = kernel.GetMessageString();
        qWarning() << "trimmed surface:" << kernel.DynamicType()->Name() << (message ? message : "");
        code = "60004";
    }
    if (failure)
        *failure = code;
    vtl::broker::SignalBroker::reportEvent(code, "", "", "");
    return false;
}

// The pane-opened connection is single-shot: it serves the first opening after construction and
// then drops itself.
CreateTrimmedSurfaceModel::CreateTrimmedSurfaceModel(QObject* parent) : QObject(parent)
{
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &CreateTrimmedSurfaceModel::onOpenPane,
                Qt::SingleShotConnection);
    connect(&points, &vtl::gui::PointSelectionModel::pointsChanged, this, &CreateTrimmedSurfaceModel::previewPolygon);
    connect(&points, &vtl::gui::PointSelectionModel::pointsChanged, this, &CreateTrimmedSurfaceModel::pointCountChanged);
}

// The outline and the face highlight live in the scene, not in this object, so they are removed
// here or they would stay after the pane is gone.
CreateTrimmedSurfaceModel::~CreateTrimmedSurfaceModel()
{
    WithScene([&](vtl::visual::Scene& scene) {
        scene.removePolylines();
        if (bodyId != 0 && faceIndex != 0)
            scene.clearSelectedFace(bodyId, faceIndex);
    });
}

void CreateTrimmedSurfaceModel::onOpenPane(QVariantList)
{
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        emit assistant->setActionDialogTitle(tr("Create Trimmed Surface"));
    if (auto* tools = vtl::gui::GeometryToolsModel::Get())
        tools->setSelectMode(vtl::gui::GeometryToolsModel::SelectMode::Face);
}

// A pick that gives no face leaves the former selection and its points as they were, and picking
// the same face again keeps the points. Index 0 stands for no face.
void CreateTrimmedSurfaceModel::setFace(uint body, uint index)
{
    if (body == bodyId && index == faceIndex)
        return;
    auto* object = sdf::SdfManager::ExistsAs<vtl::layout::Body>(body) ? sdf::SdfManager::Get<vtl::layout::Body>(body) : nullptr;
    TopoDS_Face picked = object && index != 0 ? vtl::layout::Body::GetBodyFace(body, index) : TopoDS_Face();
    if (picked.IsNull()) {
        qWarning() << "trimmed surface: no face" << index << "of body" << body;
        return;
    }
    WithScene([&](vtl::visual::Scene& scene) {
        if (bodyId != 0 && faceIndex != 0)
            scene.clearSelectedFace(bodyId, faceIndex);
    });
    // The points belong to the old face, so they go while the ids still name it.
    points.clearPoints();
    bodyId = body;
    faceIndex = index;
    face = picked;
    const unsigned parent = object->getObjParentId();
    faceText = QStringLiteral("%1 - Face(%2)")
                   .arg(sdf::SdfManager::Exists(parent) ? QString::fromStdString(sdf::SdfManager::Get(parent)->getName())
                                                        : QString())
                   .arg(index);
    emit faceTextChanged();
    WithScene([&](vtl::visual::Scene& scene) { scene.selectSideFace(bodyId, faceIndex); });
    // The picker gets the same body and face as this model, so that the points it collects fit the
    // face to be trimmed.
    points.singleFaceOnly = true;
    points.bodyId = bodyId;
    points.faceIndex = faceIndex;
    emit isFaceSelectedChanged();
    emit faceIndexChanged();
}

// The old outline is removed before the count is looked at, so it also disappears when fewer than
// three points remain. The return leaves the lambda only.
void CreateTrimmedSurfaceModel::previewPolygon()
{
    WithScene([&](vtl::visual::Scene& scene) {
        scene.removePolylines();
        const auto& picked = points.getPoints();
        if (bodyId == 0 || picked.size() <= 2)
            return;
        std::vector<vtl::rob::PosTemplate<float>> polygon(picked.begin(), picked.end());
        // Repeating the first point closes the outline: three picked points are drawn as four
        // vertices.
        polygon.push_back(polygon.front());
        scene.drawPolyline(polygon, bodyId, false);
    });
}

// On any failure the points stay, so the user can correct them and try again; they are cleared
// once the part has been pushed.
bool CreateTrimmedSurfaceModel::create()
{
    if (!getIsFaceSelected())
        return false;
    std::vector<gp_Pnt> corners;
    for (const auto& p : points.getPoints())
        corners.emplace_back(p.x, p.y, p.z);
    std::vector<TopoDS_Shape> shapes;
    if (!BuildTrimmedFace(face, corners, shapes, ignoreFeatures, 1e-6))
        return false;
    for (const TopoDS_Shape& shape : shapes) {
        // Faces and edges are meshed separately, and both before the shapes are handed to the new
        // part.
        vtl::geometry::GenerateMesh(shape, 0, 0);
        vtl::geometry::GenerateMeshForShapeEdges(shape, 0, 0);
    }
    if (PushPartOfShapes(ProposedLayoutName(QStringLiteral("Trimmed surface")), shapes,
                      vtl::physics::GetWorldPose(bodyId)) == 0)
        return false;
    points.clearPoints();
    return true;
}

}  // namespace plugin::modeling

#include "moc_CreateTrimmedSurfaceModel.cpp"
