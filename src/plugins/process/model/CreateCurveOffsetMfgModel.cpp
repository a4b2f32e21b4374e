/*
 * Builds rows of offset curves on one face of a body and turns them into edge shapes for an
 * operation. Clicks and page writes fill the shared inputs: the face with its parameter box, the
 * two points, the picked edge, the spacing and the counts. A base curve comes either from the
 * picked edge or from a line between the two points, and buildFamily then steps outwards from it
 * on both sides through offsetCurve. Preview and generation both go through buildFamily and read
 * its result from allCurves. A face has to be taken before its points, because a point is accepted
 * only if it names the current face.
 */
#include "plugins/process/model/CreateCurveOffsetMfgModel.h"

#include "plugins/process/ReportFailure.h"
#include "plugins/process/model/CurveSettings.h"
#include "plugins/process/model/EnumNames.h"
#include "plugins/process/model/FaceLabel.h"
#include "plugins/process/model/PaneSignals.h"
#include "plugins/process/model/PreviewScene.h"

#include "geometry/EdgeTools.h"
#include "geometry/FaceTools.h"
#include "geometry/Mesh.h"
#include "geometry/MfgVectors.h"
#include "layout/Body.h"
#include "physics/World.h"
#include "qmlgui/MouseHandler.h"
#include "qmlgui/model/GeometryScene.h"
#include "qmlgui/model/SlotGuard.h"
#include "sdformat/SdfManager.h"
#include "task/EdgeMfgShape.h"
#include "task/ProcessParams.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepLib.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <CSLib.hxx>
#include <ElCLib.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2dAPI_Interpolate.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_Surface.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <gp_Dir2d.hxx>

#include <cmath>
#include <deque>
#include <iostream>
#include <limits>
#include <string>

namespace plugin::process {

namespace {

constexpr const char* kCurveOffsetWho = "CreateCurveOffsetMfgModel";
using BaseCurveType = CreateCurveOffsetMfgModel::BaseCurveType;

// The edge's parameter curve on the face when the face stores one; edges
// this model builds on the face's surface are found through the surface.
opencascade::handle<Geom2d_Curve> StoredCurveOnFace(const TopoDS_Edge& edge, const TopoDS_Face& face, double& first, double& last)
{
    // On a planar face the library can compute a parameter curve that the edge does not hold, and
    // then clears the flag. Testing the pointer alone would take such a curve for a stored one.
    Standard_Boolean stored = Standard_False;
    Handle(Geom2d_Curve) curve = BRep_Tool::CurveOnSurface(edge, face, first, last, &stored);
    if (!curve.IsNull() && stored)
        return curve;
    // Second attempt, by surface and location instead of by face. The result can still be null, so
    // callers have to test it.
    TopLoc_Location location;
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
    curve = BRep_Tool::CurveOnSurface(edge, surface, location, first, last);
    return curve;
}

// A write from QML: stored and announced only when it differs (doubles
// compared exactly); whether it did.
template <typename T, typename Signal>
bool Assign(T& field, const T& value, CreateCurveOffsetMfgModel* model, Signal signal)
{
    if (field == value)
        return false;
    field = value;
    // The field already holds the new value here, so a slot that reads the property back during
    // the signal sees the new state.
    emit(model->*signal)();
    return true;
}

// Edges made on the surface hold only their parameter curve; meshing,
// distances and the manufacturing vectors want the curve in space too.
void WithCurve3d(const TopoDS_Edge& edge)
{
    // A const reference is enough: a TopoDS_Edge is a light handle, and the space curve is added
    // to the underlying shape that the caller's handle shares.
    if (!BRepLib::BuildCurve3d(edge))
        throw std::runtime_error("the curve on the face could not be built in space");
}

// Formats a point for display with six significant digits, so 1234.5678 reads 1234.57. The
// construction works from the unrounded coordinates in start and end, not from this text.
QString PointText(double x, double y, double z)
{
    return QStringLiteral("(%1, %2, %3)").arg(QString::number(x, 'g')).arg(QString::number(y, 'g')).arg(
        QString::number(z, 'g'));
}

// First derivatives of the surface and the coefficients of its first fundamental form: a small
// parameter step (du, dv) has the squared length e du² + 2f du dv + g dv². On a cylinder of radius
// 5 with the angle as u and the height as v, e = 25, f = 0 and g = 1, so du = 0.1 covers a length
// of 0.5.
struct Metric
{
    gp_Vec su, sv;
    double e, f, g;
};

Metric MetricAt(const Geom_Surface& surface, double u, double v)
{
    gp_Pnt p;
    Metric m;
    surface.D1(u, v, p, m.su, m.sv);
    m.e = m.su.Dot(m.su);
    m.f = m.su.Dot(m.sv);
    m.g = m.sv.Dot(m.sv);
    return m;
}

} // namespace

// The principal directions solve a du² + b du dv + c dv² = 0, with a, b and c made from the first
// and second fundamental forms. The equation is solved for du / dv or for dv / du, whichever has a
// usable leading coefficient, and the flatter of the two directions is scaled by h.
std::pair<double, double> PrincipalDirectionStep(const TopoDS_Face& face, double u, double v, double h)
{
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    gp_Pnt p;
    gp_Vec su, sv, suu, svv, suv;
    surface->D2(u, v, p, su, sv, suu, svv, suv);
    CSLib_DerivativeStatus status;
    gp_Dir normal;
    // The normal is undefined where a tangent vanishes or the two tangents are parallel within a
    // sine of 1e-5, as at the tip of a cone.
    CSLib::Normal(su, sv, 1e-5, status, normal);
    // The walk is a developer's probe: its steps are traced on the
    // standard error stream.
    if (status != CSLib_Done) {
        std::cerr << "normal failed" << std::endl;
        throw NormalFail();
    }
    const gp_Vec n(normal);
    const double e = su.Dot(su), f = su.Dot(sv), g = sv.Dot(sv);
    // Second fundamental form. A normal pointing the other way flips the sign of all three values,
    // which changes neither the directions found nor the absolute curvatures compared below.
    const double l = n.Dot(suu), m = n.Dot(suv), nv = n.Dot(svv);
    double a = e * m - f * l, b = e * nv - g * l, c = f * nv - g * m;
    // All three coefficients vanish where the curvature is the same in every direction, as on a
    // plane or a sphere, and no direction can be singled out. Dividing by the largest afterwards
    // makes the later 1e-7 tests relative to the size of the coefficients.
    const double largest = std::max({std::abs(a), std::abs(b), std::abs(c)});
    if (largest < 1e-7) {
        std::cerr << "this is a umbilic point" << std::endl;
        throw UmbilicPoint(u, v);
    }
    a /= largest;
    b /= largest;
    c /= largest;
    // The root of p t^2 + b t + q = 0 whose direction has the smaller
    // absolute normal curvature k; on a tie the second root.
    const auto flatterRoot = [&](double p, double q, auto&& k, const char* trace) {
        // The division by 2p needs p to be non-zero. Both callers make sure of it by passing a
        // coefficient they have just found to be above 1e-7 in size.
        const double d = b * b - 4 * p * q;
        if (d < 0)
            throw std::logic_error("Discriminant < 0");
        const double t1 = (std::sqrt(d) - b) / (2 * p), t2 = (-b - std::sqrt(d)) / (2 * p);
        std::cerr << trace << k(t1) << ' ' << k(t2) << std::endl;
        return std::abs(k(t2)) > std::abs(k(t1)) ? t1 : t2;
    };
    // t = du / dv, else t = dv / du.
    const auto alongV = [&](double t) { return (l * t * t + 2 * m * t + nv) / (e * t * t + 2 * f * t + g); };
    // Normal curvature is the second form divided by the first. This is the same quotient as
    // alongV with the roles of u and v exchanged, matching t = dv / du.
    const auto alongU = [&](double t) { return (nv * t * t + 2 * m * t + l) / (g * t * t + 2 * f * t + e); };
    if (std::abs(a) > 1e-7)
        return {h * flatterRoot(a, c, alongV, "case1: "), h};
    // With a near zero, du / dv would have no finite value for one of the directions, so the
    // equation is solved for dv / du with c leading and the step is h in u.
    if (std::abs(c) > 1e-7)
        return {h, h * flatterRoot(c, a, alongU, "case2: ")};
    // The parameter lines are the principal directions.
    const double kv = nv / g, ku = l / e;
    std::cerr << "case3: " << kv << ' ' << ku << std::endl;
    // On a cylinder of radius 5 with the angle as u, l = -5 and e = 25 give ku = -0.2, while kv =
    // 0. The step is then {0, h}, straight along the axis.
    if (std::abs(ku) > std::abs(kv))
        return {0, h};
    return {h, 0};
}

TemporaryPointMarker::TemporaryPointMarker(std::uint32_t parentId, const vtl::rob::PosTemplate<float>& position)
    : id(sdf::SdfManager::GenerateTransientId())
{
    // The id generated in the initializer is what the destructor uses to take the point away
    // again. Copying is deleted, so one marker removes one point.
    PreviewScene::Get().addTempPoint(id, parentId, position);
}

TemporaryPointMarker::~TemporaryPointMarker()
{
    if (id != 0)
        PreviewScene::Get().removeTempVisual(id);
}

CreateCurveOffsetMfgModel::CreateCurveOffsetMfgModel() : machiningRangeModel(new vtl::gui::MachiningRangeModel())
{
    SetActionDialogTitle(tr("Create Curve Offset Operation"));
}

CreateCurveOffsetMfgModel::~CreateCurveOffsetMfgModel()
{
    delete machiningRangeModel;
    // Clears what the page left in the view. The two edge markers follow after this body, when
    // their unique_ptr members are destroyed and each takes its own point away.
    PreviewScene::Get().removePreviewCurves();
    PreviewScene::Get().clearSelections();
}

void CreateCurveOffsetMfgModel::setBaseCurveType(BaseCurveType type)
{
    // isGenerateEnabled asks for different inputs per base curve type, so a change of type has to
    // announce that state as well.
    if (Assign(baseCurveType, type, this, &CreateCurveOffsetMfgModel::baseCurveTypeChanged))
        emit generateEnabledChanged();
}

void CreateCurveOffsetMfgModel::setSpacing(double value)
{
    // NaN compares unequal to itself, so writing NaN over NaN is announced again.
    // isGenerateEnabled turns such a value down.
    if (Assign(spacing, value, this, &CreateCurveOffsetMfgModel::spacingChanged))
        emit generateEnabledChanged();
}

void CreateCurveOffsetMfgModel::setPositiveCurves(unsigned count)
{
    // The counts play no part in isGenerateEnabled, so no second signal is needed: with both at
    // zero the family is still the base curve alone.
    Assign(positiveCount, count, this, &CreateCurveOffsetMfgModel::positiveCurvesChanged);
}

void CreateCurveOffsetMfgModel::setNegativeCurves(unsigned count)
{
    Assign(negativeCount, count, this, &CreateCurveOffsetMfgModel::negativeCurvesChanged);
}

void CreateCurveOffsetMfgModel::setMachiningRangeModel(vtl::gui::MachiningRangeModel* model)
{
    Assign(machiningRangeModel, model, this, &CreateCurveOffsetMfgModel::machiningRangeModelChanged);
}

void CreateCurveOffsetMfgModel::setFaceName(const QString& name)
{
    // Changes the label only. The face itself is set through takeFace.
    Assign(faceName, name, this, &CreateCurveOffsetMfgModel::faceNameChanged);
}

void CreateCurveOffsetMfgModel::setEdgeName(const QString& name)
{
    Assign(edgeName, name, this, &CreateCurveOffsetMfgModel::edgeNameChanged);
}

void CreateCurveOffsetMfgModel::setPoint1Text(const QString& text)
{
    // The text is not parsed back into coordinates; those come in through takePoint, which writes
    // this text along with them.
    Assign(point1Text, text, this, &CreateCurveOffsetMfgModel::point1TextChanged);
}

void CreateCurveOffsetMfgModel::setPoint2Text(const QString& text)
{
    Assign(point2Text, text, this, &CreateCurveOffsetMfgModel::point2TextChanged);
}

void CreateCurveOffsetMfgModel::setExtendToBoundary(bool on)
{
    // Nothing is rebuilt here. The flag is read the next time a base curve or an offset is
    // constructed.
    Assign(extendToBoundary, on, this, &CreateCurveOffsetMfgModel::extendToBoundaryChanged);
}

// Makes a face current for the whole model. The ids are recorded even when the lookup fails, so
// hasFace() can be true while face is null, and the construction paths that need a face test both.
void CreateCurveOffsetMfgModel::takeFace(std::uint32_t body, std::uint32_t index)
{
    bodyId = body;
    faceIndex = index;
    TopoDS_Face picked;
    if (!vtl::gui::LookupBodyFace(body, index, picked, kCurveOffsetWho)) {
        face.Nullify();
        return;
    }
    face = picked;
    // This box in u and v is what offsetPoint and previewCurvature test against, so it has to
    // change together with the face.
    BRepTools::UVBounds(face, uMin, uMax, vMin, vMax);
}

void CreateCurveOffsetMfgModel::selectFace(uint body, uint index)
{
    // The ids come first: from here on takePoint accepts points on this face and ignores those on
    // the previous one.
    takeFace(body, index);
    vtl::gui::GeometryScene::Get().selectBaseFace(body, index);
    faceName = FaceLabel(body, index);
    emit faceNameChanged();
    emit generateEnabledChanged();
}

void CreateCurveOffsetMfgModel::setPoint1(uint body, uint index, double x, double y, double z)
{
    takePoint(body, index, {x, y, z}, true);
}

void CreateCurveOffsetMfgModel::setPoint2(uint body, uint index, double x, double y, double z)
{
    takePoint(body, index, {x, y, z}, false);
}

// Shared by setPoint1 and setPoint2. The coordinates and their text are written together, so after
// a point has been accepted its text is not empty, which is what isGenerateEnabled looks for.
void CreateCurveOffsetMfgModel::takePoint(std::uint32_t body, std::uint32_t index, const std::array<double, 3>& at,
                                          bool isStart)
{
    // A point on another face than the current one is ignored.
    if (body != bodyId || index != faceIndex)
        return;
    (isStart ? start : end) = at;
    (isStart ? point1Text : point2Text) = PointText(at[0], at[1], at[2]);
    const auto changed =
        isStart ? &CreateCurveOffsetMfgModel::point1TextChanged : &CreateCurveOffsetMfgModel::point2TextChanged;
    emit(this->*changed)();
    emit generateEnabledChanged();
}

void CreateCurveOffsetMfgModel::onFaceEdgeClicked(uint body, uint index)
{
    vtl::gui::Guarded(kCurveOffsetWho, "taking the clicked edge", [&] {
        auto* mouse = vtl::gui::MouseHandler::Get();
        if (!mouse)
            return;
        pickedEdge = mouse->getClickedEdge();
        const unsigned edgeIndex = mouse->getClickedEdgeIndex();
        // The offsets of the picked edge are computed in this face's parameters and limited by its
        // box, so the clicked face becomes current along with the edge.
        takeFace(body, index);
        // The lookup can come back null; the label then starts with an empty name, and the edge is
        // still taken.
        const auto* owner = vtl::gui::LookupObject<vtl::layout::Body>(body);
        edgeName = QStringLiteral("%1 - face %2 - edge %3")
                       .arg(owner ? QString::fromStdString(owner->getFullName()) : QString())
                       .arg(index)
                       .arg(edgeIndex);
        emit edgeNameChanged();
        emit generateEnabledChanged();
        if (pickedEdge.IsNull())
            return;
        const gp_Pnt first = vtl::geometry::GetEdgeStartPoint(pickedEdge);
        const gp_Pnt last = vtl::geometry::GetEdgeEndPoint(pickedEdge);
        // The new marker is created before the assignment destroys the old one. Each has its own
        // transient id, so removing the old point leaves the new one in place.
        edgeStartMarker = std::make_unique<TemporaryPointMarker>(
            body, vtl::rob::PosTemplate<float>(float(first.X()), float(first.Y()), float(first.Z())));
        edgeEndMarker = std::make_unique<TemporaryPointMarker>(
            body, vtl::rob::PosTemplate<float>(float(last.X()), float(last.Y()), float(last.Z())));
    });
}

// Makes an edge along the line through p0 and p1 in the face's parameters, optionally running on
// to the nearest boundary crossing. The direction is a unit vector, so line parameters are
// distances from p0. From (2, 5) to (4, 5) on a face spanning 0 to 10 in u and v, the crossings
// are at -2 and 8, and extending both ends gives u from 0 to 10. The two points must differ, or
// gp_Dir2d throws.
TopoDS_Edge CreateCurveOffsetMfgModel::boundaryLineEdge(const gp_Pnt2d& p0, const gp_Pnt2d& p1, bool extendStart,
                                                        bool extendEnd, bool forwardRange) const
{
    const Handle(Geom2d_Line) line = new Geom2d_Line(p0, gp_Dir2d(p1.XY() - p0.XY()));
    const double length = p0.Distance(p1);
    double ahead = std::numeric_limits<double>::max();
    double behind = -ahead;
    bool foundAhead = false, foundBehind = false;
    for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next()) {
        double first = 0, last = 0;
        Standard_Boolean stored = Standard_False;
        const Handle(Geom2d_Curve) boundary =
            BRep_Tool::CurveOnSurface(TopoDS::Edge(it.Current()), face, first, last, &stored);
        if (boundary.IsNull() || !stored)
            continue;
        // The line is endless, but the boundary curve is trimmed to the edge's own range;
        // otherwise crossings on its continuation beyond the edge would count too.
        const Geom2dAPI_InterCurveCurve crossing(line, new Geom2d_TrimmedCurve(boundary, first, last), 1e-6);
        // An edge crossed more than once cannot tell which crossing bounds
        // the line; one met at the start point lies on neither side.
        if (crossing.NbPoints() != 1)
            continue;
        // A crossing within the intersection tolerance of the start point
        // is the start point itself, whichever side rounding puts it on.
        const double p = ElCLib::Parameter(line->Lin2d(), crossing.Point(1));
        if (p > 1e-6 && p < ahead) {
            ahead = p;
            foundAhead = true;
        } else if (p < -1e-6 && p > behind) {
            behind = p;
            foundBehind = true;
        }
    }
    // Without forwardRange an end extension covers only the gap up to the boundary. With a length
    // of 2 and crossings at -2 and 8, extending the start gives -2 to 0 and extending the end
    // gives 2 to 8. With forwardRange the stretch between the points is included, and an end that
    // is not extended stays at its point.
    double from = forwardRange ? 0 : length;
    double to = forwardRange ? length : 0;
    if (extendStart) {
        if (!foundBehind)
            throw std::logic_error("no intersection found for start extension");
        from = behind;
    }
    if (extendEnd) {
        if (!foundAhead)
            throw std::logic_error("no intersection found for end extension");
        to = ahead;
    }
    // The edge holds only its parameter curve at this point. baseCurveOnSurface adds the curve in
    // space, while offsetCurve merely reads points off the parameter curve.
    return BRepBuilderAPI_MakeEdge(line, BRep_Tool::Surface(face), from, to).Edge();
}

// Moves a curve point sideways by distance, perpendicular to the curve within the tangent plane.
// The step is exact on a plane and a first-order approximation on a curved surface. On a plane
// with e = g = 1 and f = 0, a curve running along +u at (3, 5) with distance 2 gives (3, 3), so
// positive distances lie towards -v there.
std::optional<gp_Pnt2d> CreateCurveOffsetMfgModel::offsetPoint(const Geom2d_Curve& curve, double t,
                                                               double distance) const
{
    gp_Pnt2d uv;
    gp_Vec2d d1;
    curve.D1(t, uv, d1);
    const Metric m = MetricAt(*BRep_Tool::Surface(face), uv.X(), uv.Y());
    const double w = std::sqrt(m.e * m.g - m.f * m.f);
    // Scales the sideways vector to unit length in space: on a cylinder of radius 5, a line along
    // the axis moved by 2 turns by 0.4 radians, an arc of length 2. Where the tangents or the
    // curve's derivative degenerate, d is zero and the result is not finite. The negated range
    // test below rejects that, along with points exactly on the box.
    const double d = w * std::sqrt(m.e * d1.X() * d1.X() + 2 * m.f * d1.X() * d1.Y() + m.g * d1.Y() * d1.Y());
    const double u = uv.X() + distance * (m.f * d1.X() + m.g * d1.Y()) / d;
    const double v = uv.Y() - distance * (m.e * d1.X() + m.f * d1.Y()) / d;
    // The parameter box, not the trimmed outline.
    if (!(u > uMin && u < uMax && v > vMin && v < vMax))
        return std::nullopt;
    return gp_Pnt2d(u, v);
}

// Samples the edge's parameter curve, moves each sample with offsetPoint, and interpolates a new
// curve through the ones that stay in the box. The result lies on the same surface and can itself
// be passed in as the next edge.
TopoDS_Edge CreateCurveOffsetMfgModel::offsetCurve(const TopoDS_Edge& edge, double distance) const
{
    double first = 0, last = 0;
    const Handle(Geom2d_Curve) curve = StoredCurveOnFace(edge, face, first, last);
    if (curve.IsNull())
        throw std::logic_error("handle this outside this function");
    const BRepAdaptor_Curve adaptor(edge);
    // The range is the edge's own and is applied to the parameter curve, so both need the same
    // parametrisation. A range of 0 to 8 is sampled every 0.2, which makes 41 points.
    const double t0 = adaptor.FirstParameter(), t1 = adaptor.LastParameter();
    std::deque<gp_Pnt2d> points;
    for (int i = 0; i <= 40; ++i)
        if (const auto p = offsetPoint(*curve, t0 + i * (t1 - t0) / 40, distance))
            points.push_back(*p);
    if (points.size() <= 3)
        return {};
    if (extendToBoundary) {
        // Five points from each end out to the face's boundary.
        const auto extension = [&](const gp_Pnt2d& from, const gp_Pnt2d& towards, bool atStart) {
            // Passing !atStart for the end and false for the range yields just the gap between the
            // outermost point and the boundary. If no usable crossing is found, the call throws
            // and the whole offset is given up.
            const TopoDS_Edge line = boundaryLineEdge(from, towards, atStart, !atStart, false);
            if (line.IsNull())
                return;
            double a = 0, b = 0;
            const Handle(Geom2d_Curve) c = StoredCurveOnFace(line, face, a, b);
            if (c.IsNull())
                return;
            const gp_Pnt2d anchor = atStart ? points.front() : points.back();
            // The walk has to begin at the existing point and go outwards. At the start the gap
            // runs from the boundary to that point, so its ends are exchanged: -2 to 0 becomes 0
            // to -2, sampled at -0.4, -0.8 and on to -2.
            if (c->Value(b).Distance(anchor) <= 1e-6)
                std::swap(a, b);
            // Counting from 1 leaves out the point already in the list, since the interpolation
            // refuses coinciding neighbours. The fifth point lies on the boundary.
            for (int j = 1; j <= 5; ++j) {
                const gp_Pnt2d p = c->Value(a + j * (b - a) / 5);
                if (atStart)
                    points.push_front(p);
                else
                    points.push_back(p);
            }
        };
        extension(points[0], points[1], true);
        // The last two points are looked up through size() because the start extension may have
        // added points at the front.
        extension(points[points.size() - 2], points.back(), false);
    }
    const Handle(TColgp_HArray1OfPnt2d) poles = new TColgp_HArray1OfPnt2d(1, int(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i)
        poles->SetValue(int(i) + 1, points[i]);
    Geom2dAPI_Interpolate interpolation(poles, Standard_False, 1e-5);
    interpolation.Perform();
    if (!interpolation.IsDone())
        throw std::logic_error("Interpolation failed");
    // The curve in space must exist before the mesh is made, and the next offset in the family
    // starts from this edge.
    TopoDS_Edge result = BRepBuilderAPI_MakeEdge(interpolation.Curve(), BRep_Tool::Surface(face)).Edge();
    WithCurve3d(result);
    vtl::geometry::GenerateMesh(result, 0, 0);
    return result;
}

// Each curve is offset from its neighbour rather than from the base, so a side ends at its first
// null curve. The base must not refer to an element of allCurves, which is cleared before the base
// is read.
void CreateCurveOffsetMfgModel::buildFamily(const TopoDS_Edge& base)
{
    allCurves.clear();
    positiveCurves.clear();
    negativeCurves.clear();
    const auto side = [&](double distance, unsigned count, std::vector<TopoDS_Edge>& into) {
        TopoDS_Edge current = base;
        for (unsigned i = 0; i < count; ++i) {
            TopoDS_Edge next = offsetCurve(current, distance);
            if (next.IsNull())
                break;
            into.push_back(next);
            current = next;
        }
    };
    side(spacing, positiveCount, positiveCurves);
    // The other side is the same walk with the sign reversed, so a negative spacing exchanges the
    // two sides.
    side(-spacing, negativeCount, negativeCurves);
    // positiveCurves is filled from the base outwards and is therefore reversed here. Two positive
    // curves and one negative give p2, p1, base, n1, which runs across the face in one direction.
    allCurves.assign(positiveCurves.rbegin(), positiveCurves.rend());
    allCurves.push_back(base);
    allCurves.insert(allCurves.end(), negativeCurves.begin(), negativeCurves.end());
}

TopoDS_Edge CreateCurveOffsetMfgModel::baseCurveOnSurface() const
{
    // The points are projected to face parameters and joined there. The base is straight in u and
    // v, which on a curved face is generally not a straight line in space.
    const auto [ua, va] = vtl::geometry::ProjectPoint(start[0], start[1], start[2], face);
    const auto [ub, vb] = vtl::geometry::ProjectPoint(end[0], end[1], end[2], face);
    const gp_Pnt2d a(ua, va), b(ub, vb);
    // Checked before a direction is made from the two points, so that the error names the cause.
    if (a.Distance(b) <= gp::Resolution())
        throw std::invalid_argument("the start and end points lie on the same point of the face");
    TopoDS_Edge base;
    // Both ends are replaced by boundary crossings, so the line passes through the two points and
    // does not stop at them.
    if (extendToBoundary)
        base = boundaryLineEdge(a, b, true, true, true);
    else
        base = BRepBuilderAPI_MakeEdge(new Geom2d_Line(a, gp_Dir2d(b.XY() - a.XY())), BRep_Tool::Surface(face), 0,
                                       a.Distance(b))
                   .Edge();
    if (!base.IsNull()) {
        WithCurve3d(base);
        vtl::geometry::GenerateMesh(base, 0, 0);
    }
    return base;
}

void CreateCurveOffsetMfgModel::showFamily(bool fromPickedEdge)
{
    try {
        OccCall([&] {
            if (fromPickedEdge) {
                if (pickedEdge.IsNull())
                    return;
                buildFamily(pickedEdge);
            } else {
                if (!hasFace() || face.IsNull())
                    return;
                const TopoDS_Edge base = baseCurveOnSurface();
                if (base.IsNull())
                    return;
                buildFamily(base);
            }
            // The pose is read at the time of the preview, so the curves appear where the body
            // stands now.
            PreviewScene::Get().previewEdges(allCurves,
                                             vtl::rob::PoseTemplate<float>(vtl::physics::GetWorldPose(bodyId)));
        });
    } catch (const std::exception& error) {
        ReportFailure(tr("The curve offsets could not be previewed: %1").arg(QString::fromUtf8(error.what())));
    }
}

void CreateCurveOffsetMfgModel::previewEdgeOffset() { showFamily(true); }

void CreateCurveOffsetMfgModel::previewCurveOnSurface() { showFamily(false); }

void CreateCurveOffsetMfgModel::previewCurvature()
{
    vtl::gui::Guarded(kCurveOffsetWho, "walking a line of principal curvature", [&] {
        if (!hasFace() || face.IsNull())
            return;
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
        const auto [us, vs] = vtl::geometry::ProjectPoint(start[0], start[1], start[2], face);
        // Two walks leave the start point, one for each sign of h. Only UmbilicPoint is caught
        // inside the loop; another exception leaves the lambda and ends both walks.
        for (const double h : {0.01, -0.01}) {
            double u = us, v = vs;
            // A bound on the steps: a walk that stalls must still end.
            for (int steps = 0; steps < 100000 && u > uMin && u < uMax && v > vMin && v < vMax; ++steps) {
                try {
                    const auto [du, dv] = PrincipalDirectionStep(face, u, v, h);
                    u += du;
                    v += dv;
                } catch (const UmbilicPoint&) {
                    std::cerr << "umbilic" << std::endl;
                    // A small diagonal step leaves the point where no direction stands out. On a
                    // plane each point is like that, so the walk consists of these steps alone.
                    u += 0.01;
                    v += 0.01;
                }
                const gp_Pnt p = surface->Value(u, v);
                // The walk's points are not kept: they stay in the view.
                PreviewScene::Get().addTempPoint(sdf::SdfManager::GenerateTransientId(), bodyId,
                                                 vtl::rob::PosTemplate<float>(float(p.X()), float(p.Y()), float(p.Z())));
            }
        }
    });
}

// Only inputs that give curves enable Generate, so that it never runs to
// nothing.
bool CreateCurveOffsetMfgModel::isGenerateEnabled() const
{
    // Zero spacing would lay the offsets on top of the base. NaN is not equal to zero, so it needs
    // the separate finite test.
    if (spacing == 0 || !std::isfinite(spacing))
        return false;
    if (baseCurveType == BaseCurveType::Edge)
        return !pickedEdge.IsNull();
    return hasFace() && !point1Text.isEmpty() && !point2Text.isEmpty();
}

std::vector<std::shared_ptr<vtl::task::MfgShape>> CreateCurveOffsetMfgModel::createMfgShapes()
{
    // The family is built anew and not taken from an earlier preview, so inputs changed since then
    // are included. Missing inputs return an empty list, whereas a spacing that is not finite
    // throws.
    std::vector<std::shared_ptr<vtl::task::MfgShape>> shapes;
    if (spacing == 0)
        return shapes;
    if (!std::isfinite(spacing))
        throw std::invalid_argument("the spacing between the curves must be a finite number");
    OccCall([&] {
        if (baseCurveType == BaseCurveType::CurveOnSurface) {
            if (!hasFace() || face.IsNull())
                return;
            const TopoDS_Edge base = baseCurveOnSurface();
            if (base.IsNull())
                return;
            buildFamily(base);
        } else {
            if (pickedEdge.IsNull())
                return;
            buildFamily(pickedEdge);
        }
        // The shapes keep the order of allCurves, from one side of the base across to the other.
        for (const TopoDS_Edge& edge : allCurves) {
            vtl::geometry::MfgVectors vectors;
            vectors.generate(edge, face, 4);
            shapes.push_back(std::make_shared<vtl::task::EdgeMfgShape>(vectors, bodyId));
        }
    });
    return shapes;
}

std::unique_ptr<vtl::task::ProcessParams> CreateCurveOffsetMfgModel::createProcessParams()
{
    auto params = std::make_unique<vtl::task::CurveOffsetParams>();
    // The type is stored by name, and loadOperation turns the name back with ValueNamed. The
    // parameters hold the inputs of the construction, not the curves built from them.
    params->baseCurveType = NameOf(baseCurveType);
    params->face = vtl::geometry::BodyFace(bodyId, faceIndex);
    params->startPoint = vtl::rob::PosTemplate<double>(start[0], start[1], start[2]);
    params->endPoint = vtl::rob::PosTemplate<double>(end[0], end[1], end[2]);
    params->extend = extendToBoundary;
    params->spacing = spacing;
    params->positiveCurves = positiveCount;
    params->negativeCurves = negativeCount;
    return params;
}

void CreateCurveOffsetMfgModel::loadOperation()
{
    MfgModel::loadOperation();
    const auto element = processElement("process_curveoffset");
    if (!element)
        throw std::runtime_error("the operation holds no \"process_curveoffset\"");
    const vtl::task::CurveOffsetParams params(element);
    baseCurveType = ValueNamed<BaseCurveType>(params.baseCurveType, "base_curve_type");
    emit baseCurveTypeChanged();
    // The face goes before the points: takePoint drops a point whose ids differ from the current
    // ones, and the two calls below pass the ids just set here.
    selectFace(params.face.bodyId, params.face.faceIndex);
    setPoint1(bodyId, faceIndex, params.startPoint.x, params.startPoint.y, params.startPoint.z);
    setPoint2(bodyId, faceIndex, params.endPoint.x, params.endPoint.y, params.endPoint.z);
    extendToBoundary = params.extend;
    emit extendToBoundaryChanged();
    spacing = params.spacing;
    emit spacingChanged();
    positiveCount = params.positiveCurves;
    emit positiveCurvesChanged();
    negativeCount = params.negativeCurves;
    emit negativeCurvesChanged();
    // The fields above are assigned directly, without their setters, so the Generate state is
    // announced once more now that the type, the points and the spacing are all in place.
    emit generateEnabledChanged();
}

} // namespace plugin::process

#include "moc_CreateCurveOffsetMfgModel.cpp"
