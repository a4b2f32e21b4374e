/*
 * Creates a curve lying on a picked face, either an isoparametric curve through the start point or
 * a line that is straight in the face's parameter plane between two points. setFace selects the
 * face and discards older points; the setPoint overloads store points in body coordinates through
 * storePoint. Each change of an input redraws the preview, and create builds the edge anew from
 * the same inputs. Both use buildEdge, which throws on failure: the preview logs this, while
 * create also tells the user.
 */
#include "plugins/modeling/model/CurveOnSurfaceModel.h"

#include "plugins/modeling/Messages.h"
#include "plugins/modeling/command/BodyCommands.h"
#include "plugins/modeling/command/SceneAccess.h"
#include "plugins/modeling/model/StationObjectModels.h"

#include "geometry/FaceTools.h"
#include "geometry/GeometryUtils.h"
#include "geometry/Mesh.h"
#include "layout/Body.h"
#include "physics/World.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "sdformat/SdfManager.h"

#include <Adaptor3d_IsoCurve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepLib.hxx>
#include <BRep_Tool.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>

#include <QDebug>

#include <algorithm>
#include <iterator>
#include <tuple>
#include <stdexcept>
#include <vector>

namespace plugin::modeling {

namespace {

// Shared by the text setters. An equal value returns without a signal, so writing back an
// unchanged text causes no further notifications.
void storeCurveText(CurveOnSurfaceModel* model, QString& member, const QString& value, void (CurveOnSurfaceModel::*signal)())
{
    if (member == value)
        return;
    member = value;
    (model->*signal)();
}

}  // namespace

CurveOnSurfaceModel::CurveOnSurfaceModel(QObject* parent) : QObject(parent)
{
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &CurveOnSurfaceModel::onOpenPane,
                Qt::SingleShotConnection);
}

CurveOnSurfaceModel::~CurveOnSurfaceModel()
{
    clearPreview();
}

// Changes the shown text and nothing else. The face that the curve is built on comes from setFace.
void CurveOnSurfaceModel::setFaceText(const QString& t) { storeCurveText(this, faceText, t, &CurveOnSurfaceModel::faceTextChanged); }
void CurveOnSurfaceModel::setStartPointText(const QString& t)
{
    // The text is not parsed back into coordinates; the stored point changes through storePoint
    // and unsetPoints.
    storeCurveText(this, startPointText, t, &CurveOnSurfaceModel::startPointTextChanged);
}
void CurveOnSurfaceModel::setEndPointText(const QString& t)
{
    storeCurveText(this, endPointText, t, &CurveOnSurfaceModel::endPointTextChanged);
}
void CurveOnSurfaceModel::setCurveName(const QString& t) { storeCurveText(this, curveName, t, &CurveOnSurfaceModel::curveNameChanged); }

void CurveOnSurfaceModel::onOpenPane(QVariantList)
{
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        emit assistant->setActionDialogTitle(tr("Create Curve on Surface"));
    if (auto* tools = vtl::gui::GeometryToolsModel::Get())
        tools->setSelectMode(vtl::gui::GeometryToolsModel::SelectMode::Face);
    // Assigned directly rather than through setCurveName, so the signal goes out even when the
    // proposed name equals the current one.
    curveName = ProposedLayoutName(QStringLiteral("Curve on surface"));
    emit curveNameChanged();
}

// Everything that can fail is gathered in locals first. A bad pick therefore shows a message and
// leaves the current face, points and preview untouched.
void CurveOnSurfaceModel::setFace(uint body, uint index)
{
    TopoDS_Face picked;
    QString parentName;
    try {
        auto* object = sdf::SdfManager::ExistsAs<vtl::layout::Body>(body) ? sdf::SdfManager::Get<vtl::layout::Body>(body)
                                                                           : nullptr;
        if (!object || index == 0)
            throw std::invalid_argument("no face of a body was picked");
        picked = vtl::layout::Body::GetBodyFace(body, index);
        if (picked.IsNull())
            throw std::invalid_argument("the body has no such face");
        const unsigned parent = object->getObjParentId();
        parentName = sdf::SdfManager::Exists(parent) ? QString::fromStdString(sdf::SdfManager::Get(parent)->getName())
                                                     : QString();
    } catch (const std::exception& error) {
        qWarning() << "curve on surface: face" << body << index << error.what();
        ShowMessage(tr("Cannot use the face: %1").arg(QString::fromUtf8(error.what())));
        return;
    }
    WithScene([&](vtl::visual::Scene& scene) {
        // Must run before the ids are overwritten, since they are what identifies the old
        // highlight.
        if (bodyId != 0 && faceIndex != 0)
            scene.clearSelectedFace(bodyId, faceIndex);
    });
    bodyId = body;
    faceIndex = index;
    face = picked;
    faceText = QStringLiteral("%1 - Face(%2)").arg(parentName).arg(index);
    emit faceTextChanged();
    WithScene([&](vtl::visual::Scene& scene) { scene.selectSideFace(bodyId, faceIndex); });
    // The stored coordinates lie on the former face and would give a wrong curve on this one.
    // Picking the same face again also discards them.
    unsetPoints();
}

void CurveOnSurfaceModel::unsetPoints()
{
    // The tuples hold addresses, so the loop changes the members themselves although each tuple is
    // copied. A point that isn't set causes no signal, and with neither set there is no preview to
    // remove, because complete() requires the start.
    for (auto [point, text, signal] : {std::tuple{&start, &startPointText, &CurveOnSurfaceModel::startPointTextChanged},
                                       std::tuple{&end, &endPointText, &CurveOnSurfaceModel::endPointTextChanged}}) {
        if (!point->set)
            continue;
        point->set = false;
        text->clear();
        (this->*signal)();
        WithScene([](vtl::visual::Scene& scene) { scene.removePreviewCurves(); });
    }
}

// Takes coordinates in the body's frame. A point on another body or face is ignored silently, as
// it could not lie on the curve's face.
void CurveOnSurfaceModel::setPoint(uint body, uint index, double x, double y, double z, bool isStart)
{
    if (body != bodyId || index != faceIndex || bodyId == 0)
        return;
    storePoint(x, y, z, isStart);
}

void CurveOnSurfaceModel::setPoint(uint pointId, bool isStart)
{
    if (bodyId == 0 || faceIndex == 0)
        return;
    // Turns the object's world pose into the body's frame: with an unrotated body at x = 100 and
    // the object at x = 130, the stored x is 30. The point need not lie on the face, since
    // buildEdge projects it.
    const auto inBody = vtl::physics::GetWorldPose(bodyId).inverse() * vtl::physics::GetWorldPose(pointId);
    storePoint(inBody.pos.x, inBody.pos.y, inBody.pos.z, isStart);
    WithScene([&](vtl::visual::Scene& scene) { scene.selectSideFace(bodyId, faceIndex); });
}

// The point is stored before the signal and the preview, so both see the new state. One point may
// be replaced at any time without touching the other.
void CurveOnSurfaceModel::storePoint(double x, double y, double z, bool isStart)
{
    Point& point = isStart ? start : end;
    point = {x, y, z, true};
    const QString text = QStringLiteral("(%1, %2, %3)").arg(x).arg(y).arg(z);
    if (isStart) {
        startPointText = text;
        emit startPointTextChanged();
    } else {
        endPointText = text;
        emit endPointTextChanged();
    }
    updatePreview();
}

// The end point is kept when switching to an isoparametric curve, so switching back can use it
// again.
void CurveOnSurfaceModel::setCurveType(CurveType type)
{
    if (type == curveType)
        return;
    curveType = type;
    updatePreview();
}

void CurveOnSurfaceModel::setExtendCurveToBoundary(bool isExtend)
{
    extend = isExtend;
    updatePreview();
}

// buildEdge compares with "U" exactly; any other text, a lower-case "u" included, selects the V
// direction.
void CurveOnSurfaceModel::setIsoDirection(const QString& dir)
{
    if (dir == isoDirection)
        return;
    isoDirection = dir;
    updatePreview();
}

// An isoparametric curve is fixed by its start point and direction, so it needs no end point.
bool CurveOnSurfaceModel::complete() const
{
    return !face.IsNull() && start.set && (curveType == IsoCurve || end.set);
}

// Returns a meshed edge in body coordinates. Throws std::runtime_error for unusable input and lets
// the kernel's Standard_Failure through, so callers have to handle both.
TopoDS_Edge CurveOnSurfaceModel::buildEdge() const
{
    if (!complete())
        throw std::runtime_error(tr("pick a face and the curve's points first").toStdString());
    const auto [us, vs] = vtl::geometry::ProjectPoint(start.x, start.y, start.z, face);
    const opencascade::handle<Geom_Surface> surface = BRep_Tool::Surface(face);
    TopoDS_Edge edge;
    if (curveType == IsoCurve) {
        // The second argument restricts the adaptor to the face's parameter bounds, which gives
        // the curve below its finite ends even on an unbounded surface such as a plane.
        const opencascade::handle<BRepAdaptor_Surface> adaptor = new BRepAdaptor_Surface(face, true);
        const bool alongU = isoDirection == QLatin1String("U");
        // A curve running along U holds v constant, hence the apparent swap: for a start at (2,
        // 5), direction "U" gives the curve v = 5 and any other gives u = 2.
        const Adaptor3d_IsoCurve iso(adaptor, alongU ? GeomAbs_IsoV : GeomAbs_IsoU, alongU ? vs : us);
        edge = vtl::geometry::CreateEdgeFromIsoCurve(iso, surface, iso.FirstParameter(), iso.LastParameter());
    } else {
        const auto [ue, ve] = vtl::geometry::ProjectPoint(end.x, end.y, end.z, face);
        const gp_Vec2d along(ue - us, ve - vs);
        const double length = along.Magnitude();
        // Two different points in space can project to one place. Without this test gp_Dir2d would
        // throw on the zero vector, and the user would get a less helpful message.
        if (length < 1e-9)
            throw std::runtime_error(tr("the start and end points lie at one place on the face").toStdString());
        const opencascade::handle<Geom2d_Line> line = new Geom2d_Line(gp_Pnt2d(us, vs), gp_Dir2d(along));
        // The line starts at the start point and has a unit direction, so parameter 0 is the start
        // and `length` is the end.
        double first = 0, last = length;
        if (extend) {
            std::vector<double> crossings;
            // Visits the edges of holes as well as the outer boundary, so an extension ends at the
            // first of either that it meets.
            for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next()) {
                double f = 0, l = 0;
                const auto boundary = BRep_Tool::CurveOnSurface(TopoDS::Edge(it.Current()), face, f, l);
                if (boundary.IsNull())
                    continue;
                Geom2dAPI_InterCurveCurve inter(line, new Geom2d_TrimmedCurve(boundary, f, l), 1e-7);
                // The dot product with the unit direction gives the signed position along the
                // line. For a start at (2, 0), an end at (6, 0) and boundaries at u = 0 and u =
                // 10, the crossings are -2 and 8.
                for (int i = 1; i <= inter.NbPoints(); ++i)
                    crossings.push_back(gp_Vec2d(line->Location(), inter.Point(i)).Dot(gp_Vec2d(line->Direction())));
            }
            // Both binary searches below need sorted values. In the example, with `length` 4, they
            // choose 8 for `last` and -2 for `first`. Crossings between start and end don't
            // shorten the curve, and a side without a crossing keeps its picked point.
            std::sort(crossings.begin(), crossings.end());
            // The nearest boundary at or before the start and at or after the end.
            const auto after = std::lower_bound(crossings.begin(), crossings.end(), length);
            if (after != crossings.end())
                last = *after;
            const auto upTo = std::upper_bound(crossings.begin(), crossings.end(), 0.0);
            if (upTo != crossings.begin())
                first = *std::prev(upTo);
        }
        BRepBuilderAPI_MakeEdge make(line, surface, first, last);
        if (!make.IsDone())
            throw std::runtime_error(tr("the line gives no edge on the face").toStdString());
        edge = make.Edge();
        // The edge was made from a 2D line on the surface; this derives the 3D curve that meshing
        // relies on.
        BRepLib::BuildCurves3d(edge);
    }
    vtl::geometry::GenerateMesh(edge, 0, 0);
    return edge;
}

// The old curve goes first, so incomplete input or a failed build leaves no outdated preview.
// Failures are only logged, since this runs on every change and a message each time would
// interrupt the picking.
void CurveOnSurfaceModel::updatePreview()
{
    WithScene([](vtl::visual::Scene& scene) { scene.removePreviewCurves(); });
    if (!complete())
        return;
    try {
        const TopoDS_Edge edge = buildEdge();
        // The edge is in body coordinates, so the preview needs the body's world pose to appear on
        // the face.
        const auto pose = vtl::rob::PoseTemplate<float>(vtl::physics::GetWorldPose(bodyId));
        WithScene([&](vtl::visual::Scene& scene) { scene.previewEdge(edge, pose); });
    } catch (const Standard_Failure& failure) {
        const char* message = failure.GetMessageString();
        qWarning() << "curve on surface preview:" << failure.DynamicType()->Name() << (message ? message : "");
    } catch (const std::exception& error) {
        qWarning() << "curve on surface preview:" << error.what();
    }
}

// Removes the highlight too but keeps the ids and points, so the model's inputs survive the call.
void CurveOnSurfaceModel::clearPreview()
{
    WithScene([&](vtl::visual::Scene& scene) {
        scene.removePreviewCurves();
        if (bodyId != 0 && faceIndex != 0)
            scene.clearSelectedFace(bodyId, faceIndex);
    });
}

// Returns 0 on failure, after a message to the user. The kernel's exception has its own handler
// because its type name is logged and its text may be null; the user gets a general sentence
// instead.
unsigned CurveOnSurfaceModel::create(const QString& name)
{
    TopoDS_Edge edge;
    try {
        edge = buildEdge();
    } catch (const Standard_Failure& failure) {
        const char* message = failure.GetMessageString();
        qWarning() << "curve on surface:" << failure.DynamicType()->Name() << (message ? message : "");
        ShowMessage(tr("Cannot create %1: the geometry kernel cannot build the curve on the face").arg(name));
        return 0;
    } catch (const std::exception& error) {
        qWarning() << "curve on surface:" << error.what();
        ShowMessage(tr("Cannot create %1: %2").arg(name, QString::fromUtf8(error.what())));
        return 0;
    }
    // The part is placed at the body's world pose, which puts the curve exactly where the preview
    // showed it.
    return PushPartOfShapes(name, {edge}, vtl::physics::GetWorldPose(bodyId));
}

}  // namespace plugin::modeling

#include "moc_CurveOnSurfaceModel.cpp"
