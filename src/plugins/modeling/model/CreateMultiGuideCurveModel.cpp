/*
 * Builds curves that run across a set of guide curves: points are taken along each usable guide,
 * and the k-th points of the guides are interpolated into the k-th cross curve. Points come either
 * from even sampling by arc length or from fixed steps to both sides of the place where a spine
 * edge crosses the guide. Both ways walk a guide by arc length through one helper and hand their
 * point lists to the same interpolation step. The model first brings the shapes into the first
 * guide's body coordinates, so a preview or a created part is placed with that body's world pose.
 * Preview and creation each recompute from the current settings, and a failed computation leaves
 * no points or wires behind.
 */
#include "plugins/modeling/model/CreateMultiGuideCurveModel.h"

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
#include "qmlgui/model/GeometryScene.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "sdformat/SdfManager.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Surface.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace plugin::modeling {

namespace {

// Arc-length tolerance at edge ends. A position this close to an end takes the end point itself
// instead of asking the kernel for a parameter at almost zero distance.
constexpr double kOnEnd = 1e-5;

// Accepts a wire as it is and wraps a single edge into one. Anything else, including a null shape,
// gives a null wire, which the callers take as a guide to skip.
TopoDS_Wire GuideWire(const TopoDS_Shape& shape)
{
    // Must come first: asking a null shape for its type raises a kernel failure.
    if (shape.IsNull())
        return {};
    if (shape.ShapeType() == TopAbs_WIRE)
        return TopoDS::Wire(shape);
    if (shape.ShapeType() == TopAbs_EDGE) {
        BRepBuilderAPI_MakeWire make(TopoDS::Edge(shape));
        if (make.IsDone())
            return make.Wire();
    }
    return {};
}

// The guide's edges in travel order with their lengths, for arc-length walks.
struct Travel {
    std::vector<TopoDS_Edge> edges;
    std::vector<double> lengths;
    double total = 0;
    bool closed = false;

    // The explorer follows the connection between edges, not their storage order, so the running
    // sum of lengths is a true distance along the wire. The three edge fields stay in step:
    // lengths[i] belongs to edges[i], and total is their sum.
    explicit Travel(const TopoDS_Wire& wire)
    {
        for (BRepTools_WireExplorer it(wire); it.More(); it.Next()) {
            edges.push_back(it.Current());
            BRepAdaptor_Curve curve(it.Current());
            lengths.push_back(std::abs(GCPnts_AbscissaPoint::Length(curve)));
            total += lengths.back();
        }
        closed = wire.Closed() || BRep_Tool::IsClosed(wire);
    }

    // A reversed edge is travelled from its last curve parameter to its first, so orientation
    // decides which parameter counts as the start.
    static bool Forward(const TopoDS_Edge& edge) { return edge.Orientation() != TopAbs_REVERSED; }

    // The point at arc length s from the start, s within [0, total].
    gp_Pnt at(double s) const
    {
        if (edges.empty())
            throw std::runtime_error("the guide curve has no edges");
        // Distances outside the guide stop at its ends. The walk along an open guide in
        // SpineGuides relies on this.
        s = std::clamp(s, 0.0, total);
        std::size_t i = 0;
        // Spends whole edges until the rest falls on one. With lengths 10 and 20, s = 15 leaves 5
        // on the second edge, while s = 10 stays on the first and returns its end. The last edge
        // is never left, so rounding in the sum cannot run past the array.
        while (i + 1 < edges.size() && s > lengths[i] + kOnEnd) {
            s -= lengths[i];
            ++i;
        }
        BRepAdaptor_Curve curve(edges[i]);
        const bool forward = Forward(edges[i]);
        const double start = forward ? curve.FirstParameter() : curve.LastParameter();
        const double end = forward ? curve.LastParameter() : curve.FirstParameter();
        if (s < kOnEnd)
            return curve.Value(start);
        if (lengths[i] - s < kOnEnd)
            return curve.Value(end);
        // The kernel measures a signed length along increasing parameter, so on a reversed edge
        // the distance is negated to walk down from its last parameter.
        GCPnts_AbscissaPoint abscissa(curve, forward ? s : -s, start);
        if (!abscissa.IsDone())
            throw std::runtime_error("abscissa failed");
        return curve.Value(abscissa.Parameter());
    }

    // The arc length from the start to `param` on edge `index`.
    double position(std::size_t index, double param) const
    {
        double s = 0;
        for (std::size_t i = 0; i < index; ++i)
            s += lengths[i];
        BRepAdaptor_Curve curve(edges[index]);
        const double start = Forward(edges[index]) ? curve.FirstParameter() : curve.LastParameter();
        // On a reversed edge the parameter lies below the start, so the bounds are sorted before
        // measuring.
        return s + std::abs(GCPnts_AbscissaPoint::Length(curve, std::min(start, param), std::max(start, param)));
    }
};

// Surfaces are stored without the location of the edge that refers to them. Applying it puts the
// guide's and the spine's surfaces in common coordinates, without which comparing them would mean
// nothing.
opencascade::handle<Geom_Surface> Placed(const opencascade::handle<Geom_Surface>& surface, const TopLoc_Location& loc)
{
    if (loc.IsIdentity())
        return surface;
    return opencascade::handle<Geom_Surface>::DownCast(surface->Transformed(loc.Transformation()));
}

// The guide edge index and its parameter where the spine crosses it on a
// surface both carry a curve on.
std::pair<std::size_t, double> Crossing(const std::vector<TopoDS_Edge>& guide, const TopoDS_Edge& spine)
{
    // The first hit in travel order wins, so a guide that the spine crosses several times still
    // gets one origin.
    for (std::size_t i = 0; i < guide.size(); ++i) {
        // An edge can carry one curve for each surface it borders. They are numbered from 1, and a
        // null curve marks the end of the list.
        for (int g = 1;; ++g) {
            opencascade::handle<Geom2d_Curve> gc;
            opencascade::handle<Geom_Surface> gs;
            TopLoc_Location gl;
            double gf = 0, gt = 0;
            BRep_Tool::CurveOnSurface(guide[i], gc, gs, gl, gf, gt, g);
            if (gc.IsNull())
                break;
            for (int s = 1;; ++s) {
                opencascade::handle<Geom2d_Curve> sc;
                opencascade::handle<Geom_Surface> ss;
                TopLoc_Location sl;
                double sf = 0, st = 0;
                BRep_Tool::CurveOnSurface(spine, sc, ss, sl, sf, st, s);
                if (sc.IsNull())
                    break;
                // Two curves in a surface's parameter plane can be intersected meaningfully only
                // when both belong to the same surface.
                if (!vtl::geometry::SurfaceGeometricallyEquivalent(Placed(gs, gl), Placed(ss, sl)))
                    continue;
                // Both curves are trimmed to their edges' ranges, so a crossing beyond an edge's
                // end does not count. The guide goes in first, which is why ParamOnFirst is the
                // parameter on the guide.
                Geom2dAPI_InterCurveCurve inter(new Geom2d_TrimmedCurve(gc, gf, gt),
                                                new Geom2d_TrimmedCurve(sc, sf, st), 1e-6);
                if (inter.NbPoints() > 0)
                    return {i, inter.Intersector().Point(1).ParamOnFirst()};
            }
        }
    }
    // No shared surface and no crossing on a shared one end the same way. SpineGuides catches this
    // and drops just that guide.
    throw CurveNoIntersection();
}

}  // namespace

std::vector<std::vector<gp_Pnt>> SampleGuides(const std::vector<GuideCurve>& guides, double count)
{
    std::vector<std::vector<gp_Pnt>> lists;
    // The count is rounded to the nearest whole number, so 4.6 gives 5 points. A non-finite count
    // becomes 0, since lround has no defined result for it.
    const long n = std::isfinite(count) ? std::lround(count) : 0;
    if (n < 1)
        return lists;
    for (const GuideCurve& guide : guides) {
        TopoDS_Wire wire = GuideWire(guide.shape);
        if (wire.IsNull())
            continue;
        // The direction is turned on the wire itself, before its edges are listed. SpineGuides
        // instead keeps the wire and changes the sign of the distance.
        if (guide.reversed)
            wire = TopoDS::Wire(wire.Reversed());
        const Travel travel(wire);
        if (travel.edges.empty())
            continue;
        // Each point is placed by its own distance from the start, so an
        // edge's end is taken once and every guide gets exactly n points.
        std::vector<gp_Pnt> list;
        // A guide of length 100 with n = 5 is sampled at 0, 25, 50, 75 and 100. The case n = 1 is
        // apart because n - 1 would divide by zero; it takes the start.
        for (long k = 0; k < n; ++k)
            list.push_back(travel.at(n == 1 ? 0.0 : travel.total * double(k) / double(n - 1)));
        lists.push_back(std::move(list));
    }
    return lists;
}

// Gives left + 1 + right points for each guide that the spine crosses. A spine that is null or not
// an edge gives no lists, without an error.
std::vector<std::vector<gp_Pnt>> SpineGuides(const std::vector<GuideCurve>& guides, const TopoDS_Shape& spine,
                                             unsigned left, unsigned right, double spacing)
{
    std::vector<std::vector<gp_Pnt>> lists;
    if (spine.IsNull() || spine.ShapeType() != TopAbs_EDGE)
        return lists;
    const TopoDS_Edge spineEdge = TopoDS::Edge(spine);
    for (const GuideCurve& guide : guides) {
        const TopoDS_Wire wire = GuideWire(guide.shape);
        if (wire.IsNull())
            continue;
        // A guide without curves on surfaces aborts the whole computation, as the throw lies
        // outside the try below. A guide that merely misses the spine is skipped.
        if (!vtl::geometry::WireHasCurveOnSurfaceRepr(wire))
            throw std::runtime_error("The wire has no pcurve representation");
        const Travel travel(wire);
        try {
            const auto [edge, param] = Crossing(travel.edges, spineEdge);
            const double origin = travel.position(edge, param);
            // Toward the guide's end, or its start when the guide is reversed.
            const double sense = guide.reversed ? -1.0 : 1.0;
            auto along = [&](double distance) {
                double s = origin + sense * distance;
                // Only a closed guide wraps: on an open one, continuing at the
                // other end would put the point far from the spine, at the
                // guide's opposite side; it stops at the guide's end instead.
                if (travel.closed && travel.total > 0) {
                    // fmod keeps the sign of s, so a negative rest needs one more turn. On a
                    // closed guide of length 100 with the crossing at 10, a distance of -30 gives
                    // -20 and then 80; an open guide would stop at 0.
                    s = std::fmod(s, travel.total);
                    if (s < 0)
                        s += travel.total;
                }
                return travel.at(s);
            };
            std::vector<gp_Pnt> list;
            // Runs from the farthest left point inward so the list is ordered across the spine.
            // With left 2, right 1 and spacing 10 the distances are -20, -10, 0 and 10. Each guide
            // must use this order, as CrossCurves joins points by index.
            for (unsigned k = left; k >= 1; --k)
                list.push_back(along(-double(k) * spacing));
            list.push_back(along(0));
            for (unsigned k = 1; k <= right; ++k)
                list.push_back(along(double(k) * spacing));
            lists.push_back(std::move(list));
        } catch (const CurveNoIntersection&) {
            continue;
        }
    }
    return lists;
}

// Swaps rows and columns: three guides with five points each give five wires through three points
// each. The points are joined in guide order, so reordering the guides changes the curves. No
// lists give no wires, while a single list is an error.
std::vector<TopoDS_Wire> CrossCurves(const std::vector<std::vector<gp_Pnt>>& points)
{
    std::vector<TopoDS_Wire> wires;
    if (points.empty())
        return wires;
    if (points.size() < 2)
        throw std::runtime_error("fewer than two guide curves gave points");
    const std::size_t n = points.front().size();
    // These failures reach the user in a message box: each says in words what
    // went wrong, never a placeholder or an empty text.
    for (const auto& list : points)
        if (list.size() != n)
            throw std::runtime_error("the guide curves gave different numbers of points");
    for (std::size_t k = 0; k < n; ++k) {
        // The kernel array counts from 1, hence the shift when it is filled.
        opencascade::handle<TColgp_HArray1OfPnt> through = new TColgp_HArray1OfPnt(1, int(points.size()));
        for (std::size_t i = 0; i < points.size(); ++i)
            through->SetValue(int(i) + 1, points[i][k]);
        // The false asks for a curve that is not periodic, so it ends at the last guide instead of
        // closing back to the first.
        GeomAPI_Interpolate interpolate(through, false, 1e-5);
        interpolate.Perform();
        if (!interpolate.IsDone())
            throw std::runtime_error("no curve passes through the points (two guides meet at one point)");
        BRepBuilderAPI_MakeEdge edge(interpolate.Curve());
        if (!edge.IsDone())
            throw std::runtime_error("the interpolated curve gave no edge");
        BRepBuilderAPI_MakeWire wire(edge.Edge());
        if (!wire.IsDone())
            throw std::runtime_error("the interpolated curve gave no wire");
        vtl::geometry::GenerateMesh(wire.Wire(), 0, 0);
        wires.push_back(wire.Wire());
    }
    return wires;
}

namespace {

// Shared body of the setters: stores and signals on a real change only, so a two-way binding that
// writes the same value back does not set off another round.
template <typename T, typename Signal>
void assignGuideSetting(QObject* owner, T& member, const T& value, Signal signal)
{
    if (member == value)
        return;
    member = value;
    (static_cast<CreateMultiGuideCurveModel*>(owner)->*signal)();
}

// Moves a shape by changing its location, leaving the underlying geometry shared. This is why
// Crossing has to take locations into account.
TopoDS_Shape InFrameOf(const TopoDS_Shape& shape, const gp_Trsf& toFirst)
{
    return toFirst.Form() == gp_Identity ? shape : shape.Moved(TopLoc_Location(toFirst));
}

}  // namespace

CreateMultiGuideCurveModel::CreateMultiGuideCurveModel(QObject* parent) : QObject(parent), curveList(true)
{
    // The connection ends after its first signal, so panes opened later do not reset the name or
    // the select mode of this model.
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &CreateMultiGuideCurveModel::onOpenPane,
                Qt::SingleShotConnection);
}

// The previews belong to the scene, not to this object, and would stay visible after it is gone.
CreateMultiGuideCurveModel::~CreateMultiGuideCurveModel()
{
    WithScene([](vtl::visual::Scene& scene) {
        scene.removePreviewCurves();
        scene.removePreviewedPoints();
    });
}

void CreateMultiGuideCurveModel::setPattern(Pattern v) { assignGuideSetting(this, pattern, v, &CreateMultiGuideCurveModel::patternChanged); }
void CreateMultiGuideCurveModel::setStepoverType(StepoverType v)
{
    assignGuideSetting(this, stepoverType, v, &CreateMultiGuideCurveModel::stepoverTypeChanged);
}
void CreateMultiGuideCurveModel::setStepover(double v) { assignGuideSetting(this, stepover, v, &CreateMultiGuideCurveModel::stepoverChanged); }
void CreateMultiGuideCurveModel::setSpacing(double v) { assignGuideSetting(this, spacing, v, &CreateMultiGuideCurveModel::spacingChanged); }
void CreateMultiGuideCurveModel::setLeftCount(unsigned v) { assignGuideSetting(this, leftCount, v, &CreateMultiGuideCurveModel::leftCountChanged); }
void CreateMultiGuideCurveModel::setRightCount(unsigned v)
{
    assignGuideSetting(this, rightCount, v, &CreateMultiGuideCurveModel::rightCountChanged);
}
void CreateMultiGuideCurveModel::setSpineCurveName(const QString& v)
{
    assignGuideSetting(this, spineCurveName, v, &CreateMultiGuideCurveModel::spineCurveNameChanged);
}
void CreateMultiGuideCurveModel::setCurveName(const QString& v)
{
    assignGuideSetting(this, curveName, v, &CreateMultiGuideCurveModel::curveNameChanged);
}

void CreateMultiGuideCurveModel::onOpenPane(QVariantList)
{
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        emit assistant->setActionDialogTitle(tr("Create Multi-Guide Spine Curve"));
    if (auto* tools = vtl::gui::GeometryToolsModel::Get())
        tools->setSelectMode(vtl::gui::GeometryToolsModel::SelectMode::Body);
    curveName = ProposedLayoutName(QStringLiteral("Multi-guide spine curves"));
    emit curveNameChanged();
}

// A body without a curve shape leaves the previous spine in place. Body, shape and name change
// together, so compute() pairs the shape with the pose of its own body.
void CreateMultiGuideCurveModel::setSpineCurve(std::uint32_t bodyId)
{
    TopoDS_Shape shape;
    if (!vtl::gui::GeometryScene::Get().curveShape(bodyId, shape))
        return;
    spineBody = bodyId;
    spineShape = shape;
    auto* body = sdf::SdfManager::ExistsAs<vtl::layout::Body>(bodyId) ? sdf::SdfManager::Get<vtl::layout::Body>(bodyId)
                                                                        : nullptr;
    // The id stands in as the name when it does not refer to a layout body.
    spineCurveName = body ? QString::fromStdString(body->getFullName()) : QString::number(bodyId);
    emit spineCurveNameChanged();
}

void CreateMultiGuideCurveModel::selectSpineCurve()
{
    const auto* tree = vtl::gui::TreeSelectionModel::Get();
    if (!tree || !tree->hasSingleSelection())
        return;
    setSpineCurve(tree->getSelectedId());
}

// Fills points and wires from the current settings. Returns false with both empty on failure, but
// true with no wires when no guide gave points, so callers check the wires as well. An empty guide
// list fails without a message.
bool CreateMultiGuideCurveModel::compute()
{
    points.clear();
    wires.clear();
    const auto& listed = curveList.getCurves();
    if (listed.empty())
        return false;
    try {
        // Every guide and the spine in the first guide's body coordinates.
        const gp_Trsf fromWorld = vtl::geometry::PoseToTrsf(vtl::physics::GetWorldPose(listed.front().bodyId)).Inverted();
        std::vector<GuideCurve> guides = listed;
        for (std::size_t i = 1; i < guides.size(); ++i)
            guides[i].shape = InFrameOf(
                guides[i].shape, fromWorld * vtl::geometry::PoseToTrsf(vtl::physics::GetWorldPose(guides[i].bodyId)));
        if (pattern == Sample) {
            // In this pattern the stepover is a number of points, rounded as in SampleGuides: 0.4
            // is refused and 0.5 counts as 1. Checking here gives the user a reason instead of an
            // empty result.
            if (!std::isfinite(stepover) || std::lround(stepover) < 1)
                throw std::invalid_argument(tr("the number of points per guide curve must be at least 1").toStdString());
            points = SampleGuides(guides, stepover);
        } else {
            // With body id 0 there is no pose to look up, and the spine shape is used as already
            // being in the first guide's coordinates.
            const TopoDS_Shape spine =
                spineBody == 0 ? spineShape
                               : InFrameOf(spineShape, fromWorld * vtl::geometry::PoseToTrsf(vtl::physics::GetWorldPose(spineBody)));
            // With both side counts at 0 the spacing has no effect, so any value is accepted and
            // the one curve through the crossings is made.
            if (leftCount + rightCount > 0 && !(std::isfinite(spacing) && spacing > 0))
                throw std::invalid_argument(tr("the spacing must be positive when curves beside the spine are asked for").toStdString());
            points = SpineGuides(guides, spine, leftCount, rightCount, spacing);
        }
        wires = CrossCurves(points);
        return true;
    } catch (const Standard_Failure& failure) {
        // The kernel's text may be missing, so it is checked before printing. It goes to the log
        // with the failure's type, while the user gets a general message.
        const char* message = failure.GetMessageString();
        qWarning() << "multi-guide curves:" << failure.DynamicType()->Name() << (message ? message : "");
        ShowMessage(tr("Cannot compute the multi-guide curves: the geometry kernel failed on the guide curves"));
    } catch (const std::exception& error) {
        qWarning() << "multi-guide curves:" << error.what();
        ShowMessage(tr("Cannot compute the multi-guide curves: %1").arg(QString::fromUtf8(error.what())));
    }
    // A failure can strike after points were filled or some wires built. Clearing both keeps a
    // partial result from being shown or created.
    points.clear();
    wires.clear();
    return false;
}

void CreateMultiGuideCurveModel::preview()
{
    const bool computed = compute();
    WithScene([&](vtl::visual::Scene& scene) {
        // Reading the front of the guide list further down relies on this check: wires exist only
        // if the list was not empty. An earlier preview is removed, so it cannot pass for the
        // current settings.
        if (!computed || wires.empty()) {
            scene.removePreviewCurves();
            return;
        }
        // A copy, as later edits of the list must not reach the render task.
        const std::vector<TopoDS_Wire> shown = wires;
        scene.previewCurves(shown, vtl::rob::PoseTemplate<float>(vtl::physics::GetWorldPose(curveList.getCurves().front().bodyId)));
    });
}

// Returns 0 when nothing was made. Computing anew means the part follows the present settings and
// body poses, even if the last preview is older or there was none.
unsigned CreateMultiGuideCurveModel::create(const QString& name)
{
    if (!compute())
        return 0;
    // With every guide skipped (none crosses the spine), a part without
    // bodies would look like success: say that nothing was made instead.
    if (wires.empty()) {
        ShowMessage(tr("No multi-guide curve was created: the guide curves gave no points"));
        return 0;
    }
    // The wires are in the first guide's body coordinates, so that body's world pose puts the new
    // part where the guides are.
    return PushPartOfShapes(name, {wires.begin(), wires.end()}, vtl::physics::GetWorldPose(curveList.getCurves().front().bodyId));
}

}  // namespace plugin::modeling

#include "moc_CreateMultiGuideCurveModel.cpp"
