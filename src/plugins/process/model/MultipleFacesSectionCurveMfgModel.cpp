/*
 * Cuts the picked faces with parallel planes across X, Y or Z, joins the section edges of a plane
 * into one wire and makes a manufacturing shape of each wire. preview() and createMfgShapes() both
 * go through generate(), which reruns generateCurves() from the current picks and settings and
 * turns failures into a logged and shown warning. Curves are aligned, trimmed and, for zigzag,
 * reversed, in that order. The faces and wires of the last run stay in members, and
 * createMfgShapes() relies on both. The curves stay in the part's frame; only the preview applies
 * the part's pose.
 */
#include "plugins/process/model/MultipleFacesSectionCurveMfgModel.h"

#include "plugins/process/model/CurveSettings.h"
#include "plugins/process/model/PreviewScene.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "geometry/EdgeTools.h"
#include "geometry/GeometryUtils.h"
#include "geometry/Mesh.h"
#include "geometry/MfgVectors.h"
#include "physics/World.h"
#include "qmlgui/model/GeometryScene.h"
#include "qmlgui/model/SlotGuard.h"
#include "task/EdgeMfgShape.h"
#include "task/ProcessParams.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <Bnd_Box.hxx>
#include <ElSLib.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GC_MakePlane.hxx>
#include <Geom_Plane.hxx>
#include <ShapeExtend_Status.hxx>
#include <ShapeFix_Wire.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>

#include <algorithm>
#include <cmath>
#include <list>
#include <numbers>
#include <stdexcept>

namespace plugin::process {

namespace {

using SectionStepoverType = vtl::gui::DriveSettingsModel::StepoverType;
using SectionMotionPattern = vtl::gui::DriveSettingsModel::MotionPattern;
using SectionCurveDirection = MultipleFacesSectionCurveMfgModel::SectionDirection;

constexpr const char* kFacesSectionWho = "MultipleFacesSectionCurveMfgModel";

// A failure the user is told about in the page; the log keeps `detail`.
struct SectionRefusal
{
    // Shown to the user in the page. The struct does not derive from std::exception, so generate()
    // needs a catch of its own for it.
    QString text;
    std::string detail;
};

double edgeLength(const TopoDS_Edge& edge)
{
    return OccCall([&] {
        const BRepAdaptor_Curve curve(edge);
        return GCPnts_AbscissaPoint::Length(curve);
    });
}

std::vector<TopoDS_Edge> wireEdges(const TopoDS_Wire& wire)
{
    // The wire explorer follows the edges as they connect, so front and back are the ends of an
    // open curve and trimming can walk along it.
    std::vector<TopoDS_Edge> edges;
    for (BRepTools_WireExplorer it(wire); it.More(); it.Next())
        edges.push_back(it.Current());
    return edges;
}

// The rectangle of the plane at `position` across the stepping axis.
TopoDS_Face sectionPlane(int axis, double position, const double lo[3], const double hi[3])
{
    // Origin and far get the same stepping coordinate, so both lie in the plane and span the
    // rectangle as opposite corners. For axis 2, position 5, lo (-10,-10,0) and hi (30,20,8) they
    // are (-10,-10,5) and (30,20,5), a rectangle of 40 by 30. SetCoord counts from 1, hence axis +
    // 1.
    gp_Pnt origin(lo[0], lo[1], lo[2]);
    origin.SetCoord(axis + 1, position);
    gp_XYZ normal(0, 0, 0);
    normal.SetCoord(axis + 1, -1.0);
    const GC_MakePlane made(origin, gp_Dir(normal));
    if (!made.IsDone())
        throw std::runtime_error("no section plane");
    const gp_Pln plane = made.Value()->Pln();
    gp_Pnt far(hi[0], hi[1], hi[2]);
    far.SetCoord(axis + 1, position);
    double u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    ElSLib::Parameters(plane, origin, u0, v0);
    ElSLib::Parameters(plane, far, u1, v1);
    // The plane's own u and v directions may run against the box axes, so the bounds are sorted.
    BRepBuilderAPI_MakeFace face(made.Value(), std::min(u0, u1), std::max(u0, u1), std::min(v0, v1),
                                 std::max(v0, v1), 1e-6);
    if (!face.IsDone())
        throw std::runtime_error("no section face");
    return face.Face();
}

} // namespace

MultipleFacesSectionCurveMfgModel::MultipleFacesSectionCurveMfgModel()
    : facesModel(new vtl::gui::FaceSelectionModel(false, false, this))
    , machiningRangeModel(new vtl::gui::MachiningRangeModel(this))
    , driveSettingsModel(new vtl::gui::DriveSettingsModel(this))
{
    connect(facesModel, &vtl::gui::FaceSelectionModel::faceChanged, this, &MfgModel::generateEnabledChanged);
    auto* drive = driveSettingsModel;
    // The base's zigzag flag is what generateCurves() reads, so it has to follow the motion
    // pattern.
    connect(drive, &vtl::gui::DriveSettingsModel::motionPatternChanged, this,
            [this, drive] { setIsZigZag(drive->getMotionPattern() == SectionMotionPattern::ZigZag); });
}

MultipleFacesSectionCurveMfgModel::~MultipleFacesSectionCurveMfgModel()
{
    // The preview scene is not owned by this model, so curves left in it would stay drawn.
    PreviewScene::Get().removePreviewCurves();
}

void MultipleFacesSectionCurveMfgModel::setFacesModel(vtl::gui::FaceSelectionModel* model)
{
    if (model == facesModel)
        return;
    facesModel = model;
    emit facesModelChanged();
}

void MultipleFacesSectionCurveMfgModel::setMachiningRangeModel(vtl::gui::MachiningRangeModel* model)
{
    if (model == machiningRangeModel)
        return;
    machiningRangeModel = model;
    emit machiningRangeModelChanged();
}

void MultipleFacesSectionCurveMfgModel::setDriveSettingsModel(vtl::gui::DriveSettingsModel* model)
{
    if (model == driveSettingsModel)
        return;
    driveSettingsModel = model;
    emit driveSettingsModelChanged();
}

void MultipleFacesSectionCurveMfgModel::setSectionDirection(SectionCurveDirection value)
{
    if (value == sectionDirection)
        return;
    sectionDirection = value;
    emit sectionDirectionChanged();
}

void MultipleFacesSectionCurveMfgModel::setWarning(const QString& text)
{
    if (text == warningText)
        return;
    warningText = text;
    emit warningTextChanged();
}

bool MultipleFacesSectionCurveMfgModel::generate()
{
    // Stays false on a refusal or exception and when a sub-model is missing; the curves are then
    // cleared, so callers never see a half-built list. The warning is cleared only by a run that
    // succeeds.
    bool made = false;
    try {
        made = generateCurves();
        if (made)
            setWarning({});
    } catch (const SectionRefusal& refusal) {
        vtl::AppLogger::inst().error(std::string(kFacesSectionWho) + ": " + refusal.detail);
        setWarning(refusal.text);
    } catch (const std::exception& e) {
        vtl::AppLogger::inst().error(std::string(kFacesSectionWho) + ": generating the section curves failed: " + e.what());
        setWarning(tr("The section curves could not be made: %1").arg(QString::fromStdString(e.what())));
    } catch (const Standard_Failure& failure) {
        vtl::AppLogger::inst().error(std::string(kFacesSectionWho) + ": generating the section curves failed: " +
                                     (failure.GetMessageString() ? failure.GetMessageString() : ""));
        setWarning(tr("The section curves could not be made."));
    }
    if (!made)
        sectionCurves.clear();
    return made;
}

bool MultipleFacesSectionCurveMfgModel::generateCurves()
{
    faces.clear();
    sectionCurves.clear();
    positions.clear();
    if (!facesModel || !machiningRangeModel || !driveSettingsModel)
        return false;
    for (const vtl::geometry::BodyFace& picked : facesModel->getFaces()) {
        TopoDS_Face face;
        if (!vtl::gui::LookupBodyFace(picked.bodyId, picked.faceIndex, face, kFacesSectionWho))
            throw SectionRefusal{tr("A picked face is no longer in its body."),
                          "face " + std::to_string(picked.faceIndex) + " of body " + std::to_string(picked.bodyId) +
                              " is not there"};
        faces.push_back(face);
    }
    // Nothing picked is no failure: the run succeeds with no curves.
    if (faces.empty())
        return true;

    Bnd_Box box;
    for (const TopoDS_Face& face : faces)
        OccCall([&] { BRepBndLib::Add(face, box, true); });
    double lo[3], hi[3];
    box.Get(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
    const int axis = int(sectionDirection);
    if (axis < 0 || axis > 2)
        throw SectionRefusal{tr("The section axis is not X, Y or Z."), "section direction " + std::to_string(axis)};
    // Planes reach 10 beyond the faces in their own two directions so that sections are not
    // clipped at the rim. The stepping axis keeps its true extent.
    double wideLo[3] = {lo[0] - 10, lo[1] - 10, lo[2] - 10};
    double wideHi[3] = {hi[0] + 10, hi[1] + 10, hi[2] + 10};
    wideLo[axis] = lo[axis];
    wideHi[axis] = hi[axis];

    const vtl::geometry::MachiningRange& range = machiningRangeModel->machiningRange;
    const double span = hi[axis] - lo[axis];
    // Percentages are fractions of the span, both measured from the low side; lengths are measured
    // inwards from each side. With lo 20 and hi 120, fractions 0.1 and 0.9 or lengths 10 and 10
    // both give 30 to 110.
    const double start = range.usePercentage ? lo[axis] + span * range.startStepPer : lo[axis] + range.startStep;
    const double end = range.usePercentage ? lo[axis] + span * range.endStepPer : hi[axis] - range.endStep;
    const double stepover = driveSettingsModel->getStepover();
    const SectionStepoverType type = driveSettingsModel->getStepoverType();
    // The stepover sizes the loop of planes: it must advance.
    if (!std::isfinite(stepover) || stepover <= 0.0)
        throw SectionRefusal{tr("The stepover must be a number greater than 0."),
                      "stepover " + std::to_string(stepover) + " refused"};
    if (!std::isfinite(start) || !std::isfinite(end))
        throw SectionRefusal{tr("The step range must be given in numbers."), "step range not finite"};
    // Here the stepover is a count of planes, with both ends included: 5 over 0 to 100 gives 0,
    // 25, 50, 75 and 100. A count of 1 is handled apart because the divisor would be 0.
    if (type == SectionStepoverType::Number) {
        if (stepover == 1.0)
            positions.push_back(start);
        else
            for (int k = 0; k <= stepover - 1.0; ++k)
                positions.push_back(start + k * (end - start) / (stepover - 1.0));
    } else {
        // Here the stepover is a distance: 30 over 0 to 100 gives 0, 30, 60 and 90, with no extra
        // plane at the end. Multiplying by k keeps rounding errors from adding up, and an end
        // below the start gives no planes.
        for (int k = 0; start + k * stepover <= end; ++k)
            positions.push_back(start + k * stepover);
    }

    // A face whose (geometric, so never too small) box lies wholly on one
    // side of a plane cannot meet it: its section is not computed.
    std::vector<std::pair<double, double>> spans;
    for (const TopoDS_Face& face : faces) {
        Bnd_Box faceBox;
        OccCall([&] { BRepBndLib::Add(face, faceBox, false); });
        double fl[3], fh[3];
        faceBox.Get(fl[0], fl[1], fl[2], fh[0], fh[1], fh[2]);
        // Widened by 1e-6 so that a plane lying right on a side of the box is still tried.
        // spans[f] belongs to faces[f].
        spans.emplace_back(fl[axis] - 1e-6, fh[axis] + 1e-6);
    }

    for (const double position : positions) {
        const TopoDS_Face plane = sectionPlane(axis, position, wideLo, wideHi);
        vtl::geometry::GenerateMesh(plane, 0, 0);
        std::vector<TopoDS_Edge> edges;
        for (std::size_t f = 0; f < faces.size(); ++f) {
            const TopoDS_Face& face = faces[f];
            if (position < spans[f].first || position > spans[f].second)
                continue;
            try {
                const auto cut = vtl::geometry::GetIntersectionEdges(plane, face, false, true);
                edges.insert(edges.end(), cut.begin(), cut.end());
            } catch (const std::exception& e) {
                throw SectionRefusal{tr("A section plane could not be cut through the faces."),
                              "the section at " + std::to_string(position) + " failed: " + e.what()};
            }
        }
        // A plane that meets no face adds no curve, so the index of a curve need not match that of
        // its position.
        if (edges.empty())
            continue;

        BRepBuilderAPI_MakeWire builder;
        std::list<TopoDS_Edge> pending;
        OccCall([&] {
            for (const TopoDS_Edge& edge : edges) {
                builder.Add(edge);
                // The builder refuses an edge that touches nothing added so far, although it may
                // fit later. With edges A, C, B where B links the other two, C waits in pending
                // until B is in.
                if (builder.Error() == BRepBuilderAPI_DisconnectedWire)
                    pending.push_back(edge);
            }
            for (bool accepted = true; accepted && !pending.empty();) {
                accepted = false;
                for (auto it = pending.begin(); it != pending.end();) {
                    builder.Add(*it);
                    if (builder.Error() == BRepBuilderAPI_DisconnectedWire) {
                        ++it;
                        continue;
                    }
                    it = pending.erase(it);
                    accepted = true;
                }
            }
        });
        if (!pending.empty()) {
            vtl::broker::SignalBroker::reportEvent("60001", "", "", "");
            throw SectionRefusal{tr("The section edges of one plane cannot be joined into one wire."),
                          "the section edges at " + std::to_string(position) + " form no single wire"};
        }
        if (!builder.IsDone())
            continue;
        const TopoDS_Wire wire = builder.Wire();
        ShapeFix_Wire fix;
        fix.Load(wire);
        OccCall([&] { fix.FixReorder(); });
        // DONE means the edges were put in a new order, so the repaired wire is taken; OK means
        // they were in order already. On any other status the plane gives no curve.
        if (fix.StatusReorder(ShapeExtend_DONE))
            sectionCurves.push_back(fix.Wire());
        else if (fix.StatusReorder(ShapeExtend_OK))
            sectionCurves.push_back(wire);
    }

    // Alignment comes before trimming because front and back cuts depend on which way a curve
    // runs. Reversing for zigzag comes last, or front and back would swap on every second curve.
    AlignDirections(sectionCurves);

    const bool cut = range.usePercentage ? range.startCutPer > 0.0 || range.endCutPer < 1.0
                                         : range.startCut > 0.0 || range.endCut > 0.0;
    for (TopoDS_Wire& curve : sectionCurves) {
        if (cut) {
            const TopoDS_Wire kept = trimmed(curve);
            // A null wire means the cuts would use up the whole curve; it then stays untrimmed.
            if (!kept.IsNull())
                curve = kept;
        }
        vtl::geometry::GenerateMesh(curve, 0, 0);
    }
    if (getIsZigZag())
        for (std::size_t i = 1; i < sectionCurves.size(); i += 2)
            sectionCurves[i].Reverse();
    return true;
}

// Makes each curve run the way of the one before it, which has itself been settled by then; the
// first curve sets the direction.
void MultipleFacesSectionCurveMfgModel::AlignDirections(std::vector<TopoDS_Wire>& curves)
{
    for (std::size_t i = 1; i < curves.size(); ++i) {
        const std::vector<TopoDS_Edge> before = wireEdges(curves[i - 1]);
        const std::vector<TopoDS_Edge> current = wireEdges(curves[i]);
        if (before.empty() || current.empty())
            continue;
        const TopoDS_Edge& a = before.front();
        TopoDS_Edge b = current.front();
        // A curve running the other way may have its matching edge at the far end, so the last
        // edge is tried too. With no common surface the curve is left as it is.
        if (!vtl::geometry::EdgeOnSameSurface(a, b)) {
            b = current.back();
            if (!vtl::geometry::EdgeOnSameSurface(a, b))
                continue;
        }
        const gp_Dir ta = vtl::geometry::GetEdgeTangent(a);
        const gp_Dir tb = vtl::geometry::GetEdgeTangent(b);
        // More than a right angle apart counts as opposed: tangents along +X and -X differ by pi,
        // so the curve is turned.
        if (ta.Angle(tb) > std::numbers::pi / 2)
            curves[i].Reverse();
    }
}

TopoDS_Wire MultipleFacesSectionCurveMfgModel::trimmed(const TopoDS_Wire& curve) const
{
    const vtl::geometry::MachiningRange& range = machiningRangeModel->machiningRange;
    const std::vector<TopoDS_Edge> edges = wireEdges(curve);
    std::vector<double> lengths;
    double total = 0.0;
    for (const TopoDS_Edge& edge : edges) {
        lengths.push_back(edgeLength(edge));
        total += lengths.back();
    }
    const double front = range.usePercentage ? total * range.startCutPer : range.startCut;
    // The end fraction is a position from the start, so the cut is what lies after it: a total of
    // 200 with 0.1 and 0.9 loses 20 at both ends.
    const double back = range.usePercentage ? total * (1.0 - range.endCutPer) : range.endCut;
    if (total <= front + back)
        return {};
    // keep is the length still to be taken, skip the length still to be dropped. Edges of 50, 100
    // and 50 with cuts of 60 and 30 start at keep 110, skip 60: the first edge is dropped, the
    // second loses its first 10 and gives 90, the third gives its first 20.
    double keep = total - front - back;
    double skip = front;
    std::vector<TopoDS_Edge> kept;
    for (std::size_t i = 0; i < edges.size() && keep > 1e-9; ++i) {
        const double a = lengths[i];
        if (a <= skip) {
            skip -= a;
        } else if (skip > 0.0) {
            // Both cuts fall into this one edge: length 100, front 10 and back 20 keep 70, which
            // is less than the 90 left after the front cut.
            if (keep < a - skip) {
                kept.push_back(vtl::geometry::CutEdgeFrontBack(edges[i], skip, keep));
                break;
            }
            kept.push_back(vtl::geometry::CutEdgeFront(edges[i], skip));
            keep -= a - skip;
            skip = 0.0;
        } else if (a > keep) {
            kept.push_back(vtl::geometry::CutEdgeBack(edges[i], keep));
            break;
        } else {
            kept.push_back(edges[i]);
            keep -= a;
        }
    }
    BRepBuilderAPI_MakeWire builder;
    OccCall([&] {
        for (const TopoDS_Edge& edge : kept)
            builder.Add(edge);
    });
    if (!builder.IsDone())
        throw SectionRefusal{tr("A trimmed section curve does not form a wire."), "the trimmed edges form no wire"};
    return builder.Wire();
}

void MultipleFacesSectionCurveMfgModel::preview()
{
    // Removed before anything can fail, so an outdated preview does not stay beside new settings.
    PreviewScene::Get().removePreviewCurves();
    if (!facesModel || !facesModel->hasFace() || !generate())
        return;
    vtl::gui::Guarded(kFacesSectionWho, "drawing the preview", [&] {
        const vtl::rob::PoseTemplate<double> pose = vtl::physics::GetWorldPose(facesModel->getPartId());
        PreviewScene::Get().previewCurves(sectionCurves, vtl::rob::PoseTemplate<float>(pose));
    });
}

std::vector<std::shared_ptr<vtl::task::MfgShape>> MultipleFacesSectionCurveMfgModel::createMfgShapes()
{
    std::vector<std::shared_ptr<vtl::task::MfgShape>> shapes;
    if (!generate())
        return shapes;
    try {
        // Runs after generate(), which filled faces; the vectors of each edge are made from them.
        // One failing edge discards all shapes, so no partial set is returned.
        for (const TopoDS_Wire& curve : sectionCurves) {
            std::vector<vtl::geometry::MfgVectors> chain;
            for (const TopoDS_Edge& edge : wireEdges(curve))
                chain.emplace_back(edge, faces);
            shapes.push_back(std::make_shared<vtl::task::EdgeMfgShape>(std::move(chain), facesModel->getPartId()));
        }
    } catch (const std::exception& e) {
        vtl::AppLogger::inst().error(std::string(kFacesSectionWho) + ": the vectors of a section curve failed: " + e.what());
        setWarning(tr("The faces give no normal along a section curve."));
        shapes.clear();
    }
    return shapes;
}

std::unique_ptr<vtl::task::ProcessParams> MultipleFacesSectionCurveMfgModel::createProcessParams()
{
    auto params = std::make_unique<vtl::task::MultiFacesSectionParams>();
    if (facesModel)
        params->faces = facesModel->getFaces();
    params->sectionDirection = NameOf(sectionDirection);
    StoreCurveSettings(*params, *machiningRangeModel, *driveSettingsModel);
    return params;
}

void MultipleFacesSectionCurveMfgModel::loadOperation()
{
    MfgModel::loadOperation();
    const auto element = processElement("process_multifacessection");
    if (!element)
        throw std::runtime_error("the operation holds no \"process_multifacessection\"");
    const vtl::task::MultiFacesSectionParams params(element);
    // Every name is checked before anything changes.
    const auto direction = ValueNamed<SectionCurveDirection>(params.sectionDirection, "section_direction");
    const StoredDrive names = CheckStoredDrive(params);

    facesModel->addFaces(params.faces);
    // Set directly, without the setter, so the signal goes out even when the value is unchanged.
    sectionDirection = direction;
    emit sectionDirectionChanged();
    LoadCurveSettings(params, names, *machiningRangeModel, *driveSettingsModel);
}

} // namespace plugin::process

#include "moc_MultipleFacesSectionCurveMfgModel.cpp"
