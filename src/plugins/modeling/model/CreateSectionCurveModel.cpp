/*
 * Cuts the picked faces with parallel planes and turns each plane's cut into one wire. Both
 * preview() and create() go through compute(), which wraps computeOrThrow() and turns its
 * exceptions into messages and a false result. The computation takes plane positions from
 * PlanePositions(), joins the section edges per plane, gives neighbouring wires a common direction
 * with AlignToPrevious(), then shortens them with TrimWire(). The result stays in the shared wire
 * list, in the body's coordinates. The pose of poseBody, set during the computation, places it in
 * the world, so that pose is read after compute().
 */
#include "plugins/modeling/model/CreateSectionCurveModel.h"

#include "plugins/modeling/Messages.h"
#include "plugins/modeling/command/BodyCommands.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "esys/CommandManager.h"
#include "geometry/EdgeTools.h"
#include "geometry/GeometryUtils.h"
#include "geometry/Mesh.h"
#include "layout/Body.h"
#include "physics/World.h"
#include "qmlgui/SignalAssistant.h"
#include "visual/Scene.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GC_MakePlane.hxx>
#include <Geom_Plane.hxx>
#include <ElSLib.hxx>
#include <ShapeExtend_Status.hxx>
#include <ShapeFix_Wire.hxx>
#include <Standard_Failure.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>

#include <cmath>
#include <exception>
#include <numbers>
#include <stdexcept>

namespace plugin::modeling {

namespace {

using SectionStepover = vtl::gui::DriveSettingsModel::StepoverType;

// The code a failed section reports; the event database holds its text.
struct SectionFailed : std::runtime_error {
    // This text goes to the log only; compute() catches the type apart from other errors and
    // reports an event to the user instead.
    SectionFailed() : std::runtime_error("the section edges of a plane do not form one wire") {}
};

// The explorer walks from edge to edge through shared vertices, so the result is in the order
// along the wire, not in storage order. TrimWire() relies on this to measure from the wire's
// start.
std::vector<TopoDS_Edge> edgesOf(const TopoDS_Wire& wire)
{
    std::vector<TopoDS_Edge> edges;
    for (BRepTools_WireExplorer it(wire); it.More(); it.Next())
        edges.push_back(it.Current());
    return edges;
}

// True length along the curve between the edge's ends, not the parameter range, which for many
// curves is no distance.
double lengthOf(const TopoDS_Edge& edge)
{
    return GCPnts_AbscissaPoint::Length(BRepAdaptor_Curve(edge));
}

}  // namespace

// Defined here so that the header needs only a forward declaration of TopoDS_Wire. The unique_ptr
// to it needs the complete type when destroyed, which is why the destructor must stay in this file
// too.
struct CreateSectionCurveModel::Wires
{
    std::vector<TopoDS_Wire> list;
};

CreateSectionCurveModel::CreateSectionCurveModel(QObject* parent)
    : CurveSettingsModel(parent),
      facesModel(true, false),
      wires(std::make_unique<Wires>())
{
    // Single shot: the model answers the first paneOpened after its construction, taken as its own
    // pane, and ignores those of panes opened later.
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &CreateSectionCurveModel::onOpenPane,
                Qt::SingleShotConnection);
}

CreateSectionCurveModel::~CreateSectionCurveModel()
{
    // The previews belong to the scene and would stay visible after the pane closes if they were
    // not removed here.
    if (auto* scene = vtl::visual::Scene::Get()) {
        scene->removePreviewCurves();
        scene->removePreviewFaces();
    }
}

void CreateSectionCurveModel::onOpenPane(QVariantList)
{
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        emit assistant->setActionDialogTitle(tr("Create Section Curves"));
}

void CreateSectionCurveModel::setSectionDirection(SectionDirection direction)
{
    // Changing the direction does not recompute; the stored wires stay those of the last
    // compute().
    if (sectionDirection == direction)
        return;
    sectionDirection = direction;
    emit sectionDirectionChanged();
}

const std::vector<TopoDS_Wire>& CreateSectionCurveModel::getSectionWires() const
{
    return wires->list;
}

// In percentage mode both steps are fractions measured from min, otherwise they are distances
// inward from either end. For 0 to 100, fractions 0.1 and 0.9 give the range 10 to 90, and so do
// distances 10 and 10.
std::vector<double> CreateSectionCurveModel::PlanePositions(double min, double max,
                                                            const vtl::gui::MachiningRangeModel& range,
                                                            const vtl::gui::DriveSettingsModel& drive)
{
    const bool percent = range.usePercentageMode();
    const double start = percent ? min + (max - min) * range.startStepPer() : min + range.startStep();
    const double end = percent ? min + (max - min) * range.endStepPer() : max - range.endStep();
    const double stepover = drive.getStepover();
    std::vector<double> positions;
    if (drive.getStepoverType() == SectionStepover::Number) {
        // In this mode the stepover field holds a number of planes, so it is rounded: 2.6 gives 3
        // planes, 0.4 gives none.
        const long count = std::lround(stepover);
        if (count < 1)
            return positions;
        // A single plane sits at the start; the formula below would divide by zero for it.
        if (count == 1)
            return {start};
        // Both ends get a plane, so count planes leave count - 1 gaps: 5 planes from 10 to 90 lie
        // at 10, 30, 50, 70 and 90.
        for (long k = 0; k < count; ++k)
            positions.push_back(start + double(k) * (end - start) / double(count - 1));
        return positions;
    }
    // A spacing that is not positive would never reach the end.
    if (!(stepover > 0) || !std::isfinite(stepover))
        return positions;
    // Each position is computed from the start rather than by adding to the last one, so rounding
    // errors do not pile up. From 10 to 90 with spacing 30 the planes lie at 10, 40 and 70; the
    // remainder stays at the end.
    for (long k = 0;; ++k) {
        const double p = start + double(k) * stepover;
        // The tolerance keeps a plane that should fall exactly on the end but lands slightly past
        // it by rounding. An end before the start gives no planes here.
        if (p > end + 1e-9)
            break;
        positions.push_back(p);
    }
    return positions;
}

// Walks the edges with two counters: skip is the length still to drop, keep the length still to
// take. Edges of 10, 20 and 10 with start 5 and end 12 give keep = 23: the first edge loses its
// front 5, leaving keep = 18, the second is cut to 18, and the third is not reached.
std::optional<TopoDS_Wire> CreateSectionCurveModel::TrimWire(const TopoDS_Wire& wire, double start, double end)
{
    const auto edges = edgesOf(wire);
    std::vector<double> lengths;
    double total = 0;
    for (const TopoDS_Edge& edge : edges) {
        lengths.push_back(lengthOf(edge));
        total += lengths.back();
    }
    // Cuts that use up the exact length count as leaving nothing, so a wire of zero length is not
    // built.
    if (total <= start + end)
        return std::nullopt;
    double skip = start;
    double keep = total - start - end;
    BRepBuilderAPI_MakeWire trimmed;
    // The small threshold stops a rounding remainder in keep from adding a sliver of the next
    // edge.
    for (std::size_t i = 0; i < edges.size() && keep > 1e-12; ++i) {
        const double length = lengths[i];
        if (skip > 0) {
            // The edge lies wholly in the dropped start. With length equal to skip, the next edge
            // begins uncut.
            if (length <= skip) {
                skip -= length;
                continue;
            }
            if (keep >= length - skip) {
                trimmed.Add(vtl::geometry::CutEdgeFront(edges[i], skip));
                keep -= length - skip;
                skip = 0;
                continue;
            }
            // Both cuts fall in this one edge: a single edge of 40 with start 5 and end 12 arrives
            // here with skip 5 and keep 23.
            trimmed.Add(vtl::geometry::CutEdgeFrontBack(edges[i], skip, keep));
            keep = 0;
            break;
        }
        if (length <= keep) {
            trimmed.Add(edges[i]);
            keep -= length;
        } else {
            trimmed.Add(vtl::geometry::CutEdgeBack(edges[i], keep));
            keep = 0;
        }
    }
    // The builder is not done when an added edge does not connect to the ones before it, or when
    // no edge was added.
    if (!trimmed.IsDone())
        throw std::runtime_error("the trimmed section edges do not form a wire");
    return trimmed.Wire();
}

// The later wire runs the way the earlier one does, where their first (or
// else the later one's last) edges lie on one surface.
void CreateSectionCurveModel::AlignToPrevious(const TopoDS_Wire& previous, TopoDS_Wire& wire)
{
    const auto before = edgesOf(previous);
    const auto edges = edgesOf(wire);
    if (before.empty() || edges.empty())
        return;
    TopoDS_Edge compared = edges.front();
    // Tangents are compared only between edges on one surface. If neither end of the later wire
    // qualifies, the wire keeps its direction.
    if (!vtl::geometry::EdgeOnSameSurface(before.front(), compared)) {
        compared = edges.back();
        if (!vtl::geometry::EdgeOnSameSurface(before.front(), compared))
            return;
    }
    const gp_Dir a = vtl::geometry::GetEdgeTangent(before.front());
    const gp_Dir b = vtl::geometry::GetEdgeTangent(compared);
    // An angle of exactly 90 degrees leaves the wire alone. Reversing flips the orientation flag
    // and leaves the curves as they are.
    if (a.Angle(b) > std::numbers::pi / 2)
        wire.Reverse();
}

// Fills the wire list from the current selection and settings. With no faces picked it succeeds
// with an empty list. A throw can leave the list partly filled, so compute() is the one to call.
bool CreateSectionCurveModel::computeOrThrow()
{
    wires->list.clear();
    Bnd_Box box;
    std::vector<TopoDS_Face> faces;
    for (const auto& picked : facesModel.getFaces()) {
        faces.push_back(vtl::layout::Body::GetBodyFace(picked.bodyId, picked.faceIndex));
        BRepBndLib::Add(faces.back(), box, true);
        // Ends as the body of the last picked face; preview() and create() place all the wires by
        // its pose.
        poseBody = picked.bodyId;
    }
    if (faces.empty())
        return true;
    double lo[3];
    double hi[3];
    box.Get(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
    // The enum value doubles as the index into the coordinate arrays below, hence the range check.
    const int axis = int(sectionDirection);
    if (axis < 0 || axis > 2)
        throw std::invalid_argument("unknown section direction");
    // PlanePositions() would answer such a spacing with an empty list, and the user would see no
    // result and no reason. The negated test also catches NaN.
    if (driveSettingsModel->getStepoverType() != SectionStepover::Number && !(driveSettingsModel->getStepover() > 0))
        throw std::invalid_argument(tr("the distance between sections must be positive").toStdString());
    // Widens the cutting rectangle by 10 on each side so that it reaches past the faces. The
    // section axis is left alone, since the plane positions are measured from its bounds.
    for (int i = 0; i < 3; ++i) {
        if (i != axis) {
            lo[i] -= 10;
            hi[i] += 10;
        }
    }
    std::vector<TopoDS_Face> planes;
    std::vector<TopoDS_Wire> found;
    for (const double p : PlanePositions(lo[axis], hi[axis], *machiningRangeModel, *driveSettingsModel)) {
        // at and far are opposite corners of the rectangle, both with the plane's position on the
        // section axis.
        double at[3] = {lo[0], lo[1], lo[2]};
        at[axis] = p;
        double normal[3] = {0, 0, 0};
        normal[axis] = -1;
        const Handle(Geom_Plane) plane =
            GC_MakePlane(gp_Pnt(at[0], at[1], at[2]), gp_Dir(normal[0], normal[1], normal[2])).Value();
        // The plane's own parameters: project the widened corners.
        double u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        double far[3] = {hi[0], hi[1], hi[2]};
        far[axis] = p;
        ElSLib::Parameters(plane->Pln(), gp_Pnt(at[0], at[1], at[2]), u0, v0);
        ElSLib::Parameters(plane->Pln(), gp_Pnt(far[0], far[1], far[2]), u1, v1);
        // The plane's own axes may run against the body's, so either corner can have the smaller
        // parameter; min and max put the bounds in order.
        const TopoDS_Face face =
            BRepBuilderAPI_MakeFace(plane, std::min(u0, u1), std::max(u0, u1), std::min(v0, v1), std::max(v0, v1), 1e-6)
                .Face();
        vtl::geometry::GenerateMesh(face, 0, 0);
        // Kept even if the plane turns out to miss the faces, so the preview shows each position.
        planes.push_back(face);
        // The section comes in pieces in no particular order: the list form of
        // the wire builder connects them whatever their order.
        TopTools_ListOfShape pieces;
        for (const TopoDS_Face& picked : faces) {
            for (const TopoDS_Edge& edge : vtl::geometry::GetIntersectionEdges(face, picked, false, true))
                pieces.Append(edge);
        }
        // A plane that misses the faces is no error; found may therefore be shorter than planes.
        if (pieces.IsEmpty())
            continue;
        BRepBuilderAPI_MakeWire maker;
        maker.Add(pieces);
        // Pieces with a gap between them end the whole computation, not just this plane.
        if (!maker.IsDone())
            throw SectionFailed();
        ShapeFix_Wire fix;
        fix.Load(maker.Wire());
        // 7.6 has no mode argument; its default orders by the edges alone.
        fix.FixReorder();
        // DONE means that the edges were reordered, so the fixed wire is taken; OK means that they
        // were in order already. Later steps need this order to find a wire's first edge and to
        // measure along it.
        if (fix.StatusReorder(ShapeExtend_DONE))
            found.push_back(fix.Wire());
        else if (fix.StatusReorder(ShapeExtend_OK))
            found.push_back(maker.Wire());
    }
    if (auto* scene = vtl::visual::Scene::Get())
        scene->previewFaces(planes, poseBody);
    // Each wire is compared with its already aligned predecessor, so the first wire's direction
    // passes down the row. This must come before trimming, as the direction decides which end the
    // start cut shortens.
    for (std::size_t i = 1; i < found.size(); ++i)
        AlignToPrevious(found[i - 1], found[i]);
    const bool percent = machiningRangeModel->usePercentageMode();
    // The percentage end cut is a position along the wire, so 1 means no cut, while the plain one
    // is a length, where 0 means none.
    const bool trims = percent ? machiningRangeModel->startCutPer() > 0 || machiningRangeModel->endCutPer() < 1
                               : machiningRangeModel->startCut() > 0 || machiningRangeModel->endCut() > 0;
    for (const TopoDS_Wire& wire : found) {
        TopoDS_Wire stored = wire;
        if (trims) {
            double total = 0;
            for (const TopoDS_Edge& edge : edgesOf(wire))
                total += lengthOf(edge);
            const double s = percent ? total * machiningRangeModel->startCutPer() : machiningRangeModel->startCut();
            // For a wire of 200 with percentages 0.1 and 0.9, s is 20 and e is 200 * (1 - 0.9) =
            // 20, leaving the middle 160.
            const double e = percent ? total * (1 - machiningRangeModel->endCutPer()) : machiningRangeModel->endCut();
            // A wire no longer than its two cuts together is stored whole.
            if (auto cut = TrimWire(wire, s, e))
                stored = *cut;
        }
        vtl::geometry::GenerateMesh(stored, 0, 0);
        wires->list.push_back(stored);
    }
    return true;
}

bool CreateSectionCurveModel::compute()
{
    // SectionFailed is itself a std::exception, so its handler must stand before the general one.
    try {
        return computeOrThrow();
    } catch (const SectionFailed& failure) {
        vtl::AppLogger::inst().warn(std::string("Section curves: ") + failure.what());
        vtl::broker::SignalBroker::reportEvent("60001", "", "", "");
    } catch (const Standard_Failure& failure) {
        // The kernel's message pointer can be null, which must not reach the string conversion.
        const char* message = failure.GetMessageString();
        ShowMessage(tr("Cannot compute the section curves: %1").arg(QString::fromUtf8(message ? message : "kernel failure")));
    } catch (const std::exception& error) {
        ShowMessage(tr("Cannot compute the section curves: %1")
                        .arg(*error.what() ? QString::fromUtf8(error.what()) : tr("the kernel gave no reason")));
    }
    // Drops the wires stored before the throw, so that after a failure the list is empty rather
    // than partial.
    wires->list.clear();
    return false;
}

void CreateSectionCurveModel::preview()
{
    auto* scene = vtl::visual::Scene::Get();
    // The old curves go first, so an empty selection or a failure leaves no outdated curves on
    // screen.
    if (scene)
        scene->removePreviewCurves();
    if (facesModel.getFaceNumber() == 0 || !compute())
        return;
    if (scene) {
        // The scene keeps a copy of the wires: the list here may change before
        // the render thread draws them.
        scene->previewCurves(wires->list, vtl::rob::PoseTemplate<float>(vtl::physics::GetWorldPose(poseBody)));
    }
}

unsigned CreateSectionCurveModel::create(const QString& name)
{
    // Computes again instead of reusing the preview's wires, so settings changed since the last
    // preview count.
    if (!compute())
        return 0;
    return PushPartOfShapes(name, {wires->list.begin(), wires->list.end()}, vtl::physics::GetWorldPose(poseBody));
}

}  // namespace plugin::modeling

#include "moc_CreateSectionCurveModel.cpp"
