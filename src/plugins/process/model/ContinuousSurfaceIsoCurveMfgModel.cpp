/*
 * Lays iso-parametric curves on the first of a chain of picked faces, carries them over the shared
 * edges, and turns the resulting rows into preview curves and manufacturing shapes. A full layout
 * goes through updateIso: startCurves places the curves, walk extends them into rows, retrim
 * applies the cuts, toggleZigZag turns every second row, and preview draws the result. Cut,
 * pattern and direction changes skip the layout and edit the shared rows in place, so they depend
 * on the state the last edit left. A piece keeps its full span in first and last and its trimmed
 * span in start and end, both in travel order. Trimming has to happen on rows that are not
 * zig-zagged.
 */
#include "plugins/process/model/ContinuousSurfaceIsoCurveMfgModel.h"

#include "plugins/process/model/CurveSettings.h"
#include "plugins/process/model/PreviewScene.h"

#include "geometry/GeometryUtils.h"
#include "geometry/MfgVectors.h"
#include "geometry/PointList.h"
#include "qmlgui/model/GeometryScene.h"
#include "qmlgui/model/SlotGuard.h"
#include "task/EdgeMfgShape.h"
#include "task/ProcessParams.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_Surface.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace plugin::process {

namespace {

using ContinuousIsoType = vtl::gui::IsoDirectionOrderModel::IsoType;
using ContinuousStepoverType = vtl::gui::DriveSettingsModel::StepoverType;
using ContinuousMotionPattern = vtl::gui::DriveSettingsModel::MotionPattern;

constexpr const char* kContinuousIsoCurveWho = "ContinuousSurfaceIsoCurveMfgModel";

double arcLength(const Adaptor3d_Curve& curve, double a, double b)
{
    // A span of no length is answered here without calling the library. The bounds are sorted
    // below, so a piece that runs down its parameter still gets a positive length.
    if (std::abs(b - a) < 1e-12)
        return 0.0;
    return OccCall([&] { return GCPnts_AbscissaPoint::Length(curve, std::min(a, b), std::max(a, b)); });
}

// retrim marks a piece that is cut away by making start equal end instead of erasing it, so a
// smaller cut can bring it back. The tolerance is in curve parameters, not in length.
bool isEmptyPiece(const vtl::geometry::IsoCurve& piece) { return std::abs(piece.end - piece.start) <= 1e-6; }

TopoDS_Face continuousBodyFace(const vtl::geometry::BodyFace& face)
{
    TopoDS_Face found;
    // Faces are kept as body id and face index and looked up again at each use, so a body that has
    // gone shows up here as an exception rather than as a null face.
    if (!vtl::gui::LookupBodyFace(face.bodyId, face.faceIndex, found, kContinuousIsoCurveWho))
        throw std::runtime_error("face " + std::to_string(face.faceIndex) + " of body " +
                                 std::to_string(face.bodyId) + " is not there");
    return found;
}

opencascade::handle<BRepAdaptor_Surface> surfaceOf(const TopoDS_Face& face)
{
    // The second argument restricts the adaptor to the UV bounds of the face, which gives the iso
    // curves built on it finite first and last parameters even on an unbounded plane or cylinder.
    return OccCall([&] { return opencascade::handle<BRepAdaptor_Surface>(new BRepAdaptor_Surface(face, true)); });
}

// The pieces of `curve` inside the face, appended to the row from `entry`
// on: the exit is the end the travel reaches. False when nothing lies inside.
bool finishOn(const Adaptor3d_IsoCurve& curve, const vtl::geometry::BodyFace& face, const TopoDS_Face& shape, double entry,
              double& exit, std::vector<vtl::geometry::IsoCurve>& row)
{
    std::vector<Adaptor3d_IsoCurve> pieces = vtl::geometry::TrimIsoCurveByFaceBoundary(curve, shape);
    if (pieces.empty())
        return false;
    // The pieces are taken to come in rising parameter order, so a and b are the outer ends of the
    // curve on this face.
    const double a = pieces.front().FirstParameter();
    const double b = pieces.back().LastParameter();
    // The travel starts at the outer end nearer to the entry. With pieces 0 to 4 and 6 to 10 and
    // an entry at 10, the row gets 10 to 6, then 4 to 0, and the exit is 0. A tie runs forward.
    const bool reversed = std::abs(b - entry) < std::abs(a - entry);
    exit = reversed ? a : b;
    if (reversed)
        std::reverse(pieces.begin(), pieces.end());
    for (const Adaptor3d_IsoCurve& piece : pieces)
        row.emplace_back(face, piece, reversed ? piece.LastParameter() : piece.FirstParameter(),
                         reversed ? piece.FirstParameter() : piece.LastParameter());
    return true;
}

gp_Vec unitTangent(const Adaptor3d_Curve& curve, double at)
{
    gp_Pnt point;
    gp_Vec tangent;
    curve.D1(at, point, tangent);
    // Normalizing a zero vector throws in Open CASCADE, so a degenerate tangent is returned as it
    // is. Its cross products then come out near zero.
    if (tangent.Magnitude() > 1e-12)
        tangent.Normalize();
    return tangent;
}

} // namespace

ContinuousSurfaceIsoCurveMfgModel::ContinuousSurfaceIsoCurveMfgModel()
    : faces(true, true)
    , machiningRangeModel(new vtl::gui::MachiningRangeModel(this))
    , driveSettingsModel(new vtl::gui::DriveSettingsModel(this))
{
    // A motion pattern change edits the rows; it never lays them out again.
    driveSettingsModel->autoRegenerate = false;
    using Range = vtl::gui::MachiningRangeModel;
    using Self = ContinuousSurfaceIsoCurveMfgModel;
    // Whatever moves the rows goes to updateIso and discards them. Cut and motion pattern changes
    // have slots of their own below that keep the layout.
    connect(&faces, &vtl::gui::FaceSelectionModel::faceChanged, this, &Self::updateIso);
    connect(machiningRangeModel, &Range::stepRangeChanged, this, &Self::updateIso);
    connect(machiningRangeModel, &Range::usePercentageModeChanged, this, &Self::updateIso);
    connect(driveSettingsModel, &vtl::gui::DriveSettingsModel::regenerateProcessCurve, this, &Self::updateIso);
    connect(machiningRangeModel, &Range::cutRangeChanged, this, &Self::cutRangeChanged);
    connect(driveSettingsModel, &vtl::gui::DriveSettingsModel::motionPatternChanged, this,
            &Self::switchMotionPattern);
}

ContinuousSurfaceIsoCurveMfgModel::~ContinuousSurfaceIsoCurveMfgModel()
{
    // The body of the destructor runs before the members go. A faceChanged sent while they are
    // torn down would otherwise reach updateIso after rows has been destroyed.
    disconnect(&faces, nullptr, this, nullptr);
    PreviewScene::Get().removePreviewCurves();
}

void ContinuousSurfaceIsoCurveMfgModel::setDirection(const QString& value)
{
    if (value == direction)
        return;
    // Only the value changes here; existing rows keep their layout until updateIso runs. Any text
    // other than "V" counts as U.
    direction = value;
    emit directionChanged();
}

void ContinuousSurfaceIsoCurveMfgModel::setMergeConnectedCurves(bool on)
{
    if (on == mergeConnectedCurves)
        return;
    // The rows do not depend on this flag. It is read when shapes are created and when the order
    // is reversed.
    mergeConnectedCurves = on;
    emit mergeConnectedCurvesChanged();
}

void ContinuousSurfaceIsoCurveMfgModel::setMachiningRangeModel(vtl::gui::MachiningRangeModel* model)
{
    if (model == machiningRangeModel)
        return;
    machiningRangeModel = model;
    emit machiningRangeModelChanged();
}

void ContinuousSurfaceIsoCurveMfgModel::setDriveSettingsModel(vtl::gui::DriveSettingsModel* model)
{
    if (model == driveSettingsModel)
        return;
    driveSettingsModel = model;
    emit driveSettingsModelChanged();
}

void ContinuousSurfaceIsoCurveMfgModel::updateIso()
{
    // The rows are dropped and the change is announced first, so a layout that fails or finds
    // nothing leaves Generate off instead of offering the old rows.
    rows.clear();
    emit generateEnabledChanged();
    // A row needs a shared edge to cross, so a single face yields nothing.
    if (faces.getFaceNumber() < 2) {
        PreviewScene::Get().removePreviewCurves();
        return;
    }
    vtl::gui::Guarded(kContinuousIsoCurveWho, "laying out the rows", [&] { regenerate(); });
    // A second signal is needed because the rows may have been filled since the first one.
    emit generateEnabledChanged();
    if (rows.empty()) {
        PreviewScene::Get().removePreviewCurves();
        return;
    }
    vtl::gui::Guarded(kContinuousIsoCurveWho, "trimming the rows", [&] {
        // retrim resets the start and end of all pieces in plain travel order, so the zig-zag can
        // only be put on afterwards.
        retrim();
        if (getIsZigZag())
            toggleZigZag();
    });
    vtl::gui::Guarded(kContinuousIsoCurveWho, "drawing the preview", [&] { preview(); });
}

void ContinuousSurfaceIsoCurveMfgModel::regenerate()
{
    // Rows are collected aside and moved in at the end, so an exception in the middle of a walk
    // leaves no partial layout behind.
    std::vector<Row> made;
    for (const Adaptor3d_IsoCurve& start : startCurves()) {
        Row row = walk(start);
        // A curve that finds no piece inside the faces is left out, so there can be fewer rows
        // than the stepover asks for.
        if (!row.pieces.empty())
            made.push_back(std::move(row));
    }
    rows = std::move(made);
}

std::vector<Adaptor3d_IsoCurve> ContinuousSurfaceIsoCurveMfgModel::startCurves()
{
    std::vector<Adaptor3d_IsoCurve> curves;
    const vtl::geometry::BodyFace firstFace = faces.getFace();
    // An iso type recorded for the first face overrides the chosen direction, and the page is told
    // so that it shows the one in use.
    const auto recorded = faces.faceIsoTypes.find(firstFace);
    const ContinuousIsoType imposed = recorded == faces.faceIsoTypes.end() ? ContinuousIsoType::None : recorded->second;
    if (vtl::gui::IsoDirectionOrderModel::IsU(imposed)) {
        direction = QStringLiteral("U");
        emit directionChanged();
    } else if (vtl::gui::IsoDirectionOrderModel::IsV(imposed)) {
        direction = QStringLiteral("V");
        emit directionChanged();
    }

    const double stepover = driveSettingsModel->getStepover();
    const ContinuousStepoverType type = driveSettingsModel->getStepoverType();
    // A step of zero would keep the loop below at the same spot forever, and NaN would slip past
    // its comparisons.
    if (!std::isfinite(stepover) || stepover < 1e-12)
        return curves;
    // A count below one would step backwards without end.
    if (type == ContinuousStepoverType::Number && stepover < 1.0)
        return curves;

    const TopoDS_Face face = continuousBodyFace(firstFace);
    double umin = 0, umax = 0, vmin = 0, vmax = 0;
    OccCall([&] { BRepTools::UVBounds(face, umin, umax, vmin, vmax); });
    const auto surface = surfaceOf(face);
    const bool u = alongU();
    // Rows along U hold v constant, so they are iso-V curves. The reference they are spaced on
    // runs the other way through the middle of the face: with u from 0 to 10 it is the curve at u
    // = 5.
    const GeomAbs_IsoType startType = u ? GeomAbs_IsoV : GeomAbs_IsoU;
    const Adaptor3d_IsoCurve reference = OccCall([&] {
        return u ? Adaptor3d_IsoCurve(surface, GeomAbs_IsoU, (umin + umax) / 2)
                 : Adaptor3d_IsoCurve(surface, GeomAbs_IsoV, (vmin + vmax) / 2);
    });
    // Offsets and steps are arc lengths on the reference, so the rows are evenly spaced there even
    // where the surface parameter is not.
    const double length = arcLength(reference, reference.FirstParameter(), reference.LastParameter());

    const vtl::geometry::MachiningRange& range = machiningRangeModel->machiningRange;
    double startOffset = range.startStep;
    double endOffset = range.endStep;
    // Both percentages are fractions counted from the start. With a length of 200, a start of 0.1
    // and an end of 0.9, both offsets are 20 and 160 stays usable.
    if (range.usePercentage) {
        startOffset = length * range.startStepPer;
        endOffset = (1.0 - range.endStepPer) * length;
    }
    // The negated form also turns away NaN, besides offsets that leave nothing between them.
    if (!(startOffset + endOffset <= length - 1e-12))
        return curves;
    const double usable = length - endOffset - startOffset;
    // In Number mode the stepover is a count of curves with one on each limit: 5 curves over 160
    // give a step of 40. A count of 1 has no gap to divide by, so the step stays 0 and the loop
    // ends after one curve.
    double step = stepover;
    if (type == ContinuousStepoverType::Number)
        step = stepover != 1.0 ? usable / (stepover - 1.0) : 0.0;

    const double first = reference.FirstParameter();
    const double last = reference.LastParameter();
    double p0 = 0, pEnd = 0;
    // Reversed order begins at the far end and steps back, with the start offset still belonging
    // to the first row. On a reference of 200 with offsets 20 and 30, the first curve lies 180
    // along and the limit is at 30.
    if (reverseOrderOn) {
        p0 = vtl::geometry::GetParameterByOffset(reference, -startOffset, last);
        pEnd = vtl::geometry::GetParameterByOffset(reference, endOffset, first);
        step = -step;
    } else {
        p0 = vtl::geometry::GetParameterByOffset(reference, startOffset, first);
        pEnd = vtl::geometry::GetParameterByOffset(reference, -endOffset, last);
    }
    for (int k = 0;; ++k) {
        // Beyond the usable length the walk would leave the reference curve.
        if (k * std::abs(step) > usable + 1e-6)
            break;
        // Positions are measured from p0 and not from the previous curve, so rounding does not
        // build up. The small slack in both limit tests keeps a last curve that falls exactly on
        // the limit.
        const double p = k == 0 ? p0 : vtl::geometry::GetParameterByOffset(reference, k * step, p0);
        if (reverseOrderOn ? p < pEnd - 1e-6 : p > pEnd + 1e-6)
            break;
        curves.push_back(OccCall([&] { return Adaptor3d_IsoCurve(surface, startType, p); }));
        if (type == ContinuousStepoverType::Number && stepover == 1.0)
            break;
    }
    return curves;
}

ContinuousSurfaceIsoCurveMfgModel::Row ContinuousSurfaceIsoCurveMfgModel::walk(const Adaptor3d_IsoCurve& start) const
{
    Row row;
    const std::vector<vtl::geometry::BodyFace>& chain = faces.getFaces();
    auto imposedOn = [&](const vtl::geometry::BodyFace& face) {
        const auto found = faces.faceIsoTypes.find(face);
        return found == faces.faceIsoTypes.end() ? ContinuousIsoType::None : found->second;
    };
    // At the top of each pass, curve is the iso curve on chain[i]. A break anywhere keeps the
    // pieces gathered so far, so a row may end before the last face.
    Adaptor3d_IsoCurve curve = start;
    double entry = 0.0;
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        const vtl::geometry::BodyFace& here = chain[i];
        const vtl::geometry::BodyFace& next = chain[i + 1];
        if (!faces.containsCommonEdge(next))
            break;
        const vtl::gui::FaceSelectionModel::CommonEdge common = faces.getCommonEdge(next);
        // The crossing needs the edge in three forms: its 2D curve on this face, its 2D curve on
        // the next one, and the curve in space.
        if (common.curve.IsNull() || common.pcurveOnPrevious.IsNull() || common.pcurveOnFace.IsNull())
            break;
        const TopoDS_Face hereFace = continuousBodyFace(here);
        // In the UV plane of the face an iso curve is a straight line, so the way out is found as
        // a 2D intersection with the shared edge.
        const auto line = vtl::geometry::CreateGeom2dLineFromIsoCurve(curve, curve.FirstParameter(),
                                                                      curve.LastParameter());
        const Geom2dAPI_InterCurveCurve crossing =
            OccCall([&] { return Geom2dAPI_InterCurveCurve(line, common.pcurveOnPrevious, 1e-6); });
        // With no crossing, or several, there is no single way on. The row is finished on this
        // face and goes no further.
        if (crossing.NbPoints() != 1) {
            double exit = 0.0;
            finishOn(curve, here, hereFace, entry, exit, row.pieces);
            break;
        }
        const gp_Pnt2d at = crossing.Point(1);
        // The parameter on the edge is kept because it locates the same point on the next face's
        // 2D curve and on the space curve.
        const double onEdge = crossing.Intersector().Point(1).ParamOnSecond();
        // An iso-V curve is parametrized by u. For v = 3 crossing the edge at (7, 3), the exit
        // parameter is 7.
        const double exit = curve.Iso() == GeomAbs_IsoV ? at.X() : at.Y();
        if (exit < curve.FirstParameter() || exit > curve.LastParameter())
            break;

        std::vector<Adaptor3d_IsoCurve> pieces = vtl::geometry::TrimIsoCurveByFaceBoundary(curve, hereFace);
        if (pieces.empty())
            break;
        const double a = pieces.front().FirstParameter();
        const double b = pieces.back().LastParameter();
        const ContinuousIsoType imposed = imposedOn(here);
        // Without an imposed type the travel heads for the outer end nearer to the exit: for a
        // span of 0 to 10 with the exit at 0, the pieces are reversed and the entry becomes 10. An
        // imposed type fixes the sense by its sign instead.
        const bool reversed = imposed == ContinuousIsoType::None
                                  ? std::abs(b - exit) > std::abs(a - exit)
                                  : imposed == ContinuousIsoType::NegativeV || imposed == ContinuousIsoType::NegativeU;
        if (reversed)
            std::reverse(pieces.begin(), pieces.end());
        entry = reversed ? b : a;
        row.length += arcLength(curve, entry, exit);
        for (const Adaptor3d_IsoCurve& piece : pieces)
            row.pieces.emplace_back(here, piece, reversed ? piece.LastParameter() : piece.FirstParameter(),
                                    reversed ? piece.FirstParameter() : piece.LastParameter());

        // On across the edge, onto the iso curve of the next face through the
        // crossing that suits the chain.
        const TopoDS_Face nextFace = continuousBodyFace(next);
        // The same edge parameter gives the crossing in the UV plane of the next face, and both
        // iso curves through that point are candidates.
        const gp_Pnt2d across = common.pcurveOnFace->Value(onEdge);
        const auto surface = surfaceOf(nextFace);
        const Adaptor3d_IsoCurve constantU = OccCall([&] { return Adaptor3d_IsoCurve(surface, GeomAbs_IsoU, across.X()); });
        const Adaptor3d_IsoCurve constantV = OccCall([&] { return Adaptor3d_IsoCurve(surface, GeomAbs_IsoV, across.Y()); });
        bool takeV = false;
        const ContinuousIsoType imposedNext = imposedOn(next);
        if (imposedNext == ContinuousIsoType::None) {
            const gp_Vec tu = unitTangent(constantU, across.Y());
            const gp_Vec tv = unitTangent(constantV, across.X());
            gp_Pnt point;
            gp_Vec te;
            common.curve->D1(onEdge, point, te);
            if (te.Magnitude() > 1e-12)
                te.Normalize();
            // For unit vectors this is the sine of the angle to the edge, and the curve that
            // crosses more squarely wins. At 30 degrees for constant U and 90 for constant V, the
            // values are 0.5 and 1, so constant V is taken.
            const double crossU = te.Crossed(tu).Magnitude();
            const double crossV = te.Crossed(tv).Magnitude();
            // When both cross the edge equally well, the one more nearly parallel to the incoming
            // curve carries the row on with the smaller bend.
            if (std::abs(crossU - crossV) < 1e-6) {
                const gp_Vec tc = unitTangent(curve, exit);
                takeV = tc.Crossed(tv).Magnitude() <= tc.Crossed(tu).Magnitude();
            } else {
                takeV = crossV > crossU;
            }
        } else {
            // Travelling along U means holding v constant, hence the constant V curve for an
            // imposed U type.
            takeV = vtl::gui::IsoDirectionOrderModel::IsU(imposedNext);
        }
        const Adaptor3d_IsoCurve& chosen = takeV ? constantV : constantU;
        const double nextEntry = takeV ? across.X() : across.Y();
        // The last face has no further edge to aim for, so its part runs from the entry to the far
        // end and is added here, not in a pass of its own.
        if (i + 2 == chain.size()) {
            double end = 0.0;
            if (!finishOn(chosen, next, nextFace, nextEntry, end, row.pieces))
                break;
            row.length += arcLength(chosen, nextEntry, end);
        }
        curve = chosen;
        entry = nextEntry;
    }
    return row;
}

void ContinuousSurfaceIsoCurveMfgModel::retrim()
{
    for (Row& row : rows)
        for (vtl::geometry::IsoCurve& piece : row.pieces) {
            // Cuts start from the full span again, so repeated changes do not add up.
            piece.start = piece.first;
            piece.end = piece.last;
        }
    const vtl::geometry::MachiningRange& range = machiningRangeModel->machiningRange;
    const bool none = range.usePercentage ? range.startCutPer <= 0.0 && range.endCutPer >= 1.0
                                          : range.startCut <= 0.0 && range.endCut <= 0.0;
    if (none)
        return;
    for (Row& row : rows) {
        // Percentages refer to the whole row, not to single pieces. For a row of 100 with a start
        // of 0.1 and an end of 0.8, 10 is cut in front and 20 at the back.
        double front = range.usePercentage ? range.startCutPer * row.length : range.startCut;
        double back = range.usePercentage ? (1.0 - range.endCutPer) * row.length : range.endCut;
        for (vtl::geometry::IsoCurve& piece : row.pieces) {
            const double a = arcLength(piece.curve, piece.first, piece.last);
            // A cut can use up whole pieces. With pieces of 30 and 70 and a front cut of 40, the
            // first is emptied and the second starts 10 in. The tolerance empties a piece whose
            // remainder would be negligible.
            if (front > a - 1e-6) {
                front -= a;
                piece.start = piece.end;
                continue;
            }
            // The offset is signed along the curve parameter, so a piece travelled downwards needs
            // a negative one to move inwards.
            piece.start = vtl::geometry::GetParameterByOffset(piece.curve, piece.first > piece.last ? -front : front,
                                                              piece.first);
            break;
        }
        for (auto it = row.pieces.rbegin(); it != row.pieces.rend(); ++it) {
            vtl::geometry::IsoCurve& piece = *it;
            // The length is measured from the already trimmed start, which stops the back cut from
            // passing the front cut. If the cuts exceed the row, all its pieces end up empty and
            // the row stays in the list.
            const double a = arcLength(piece.curve, piece.start, piece.last);
            if (back > a) {
                back -= a;
                piece.end = piece.start;
                continue;
            }
            piece.end = vtl::geometry::GetParameterByOffset(piece.curve, piece.start > piece.last ? back : -back,
                                                            piece.last);
            break;
        }
    }
}

void ContinuousSurfaceIsoCurveMfgModel::toggleZigZag()
{
    // Rows 1, 3, 5 and so on are turned, and a second call turns them back. Only start and end are
    // swapped; first and last keep the plain direction for the next trim.
    for (std::size_t r = 1; r < rows.size(); r += 2) {
        auto& pieces = rows[r].pieces;
        std::reverse(pieces.begin(), pieces.end());
        for (vtl::geometry::IsoCurve& piece : pieces)
            if (!isEmptyPiece(piece))
                std::swap(piece.start, piece.end);
    }
}

void ContinuousSurfaceIsoCurveMfgModel::cutRangeChanged()
{
    vtl::gui::Guarded(kContinuousIsoCurveWho, "trimming the rows", [&] {
        // retrim takes the front cut from the first piece in the list, so turned rows are put back
        // into plain order first and turned again afterwards.
        if (getIsZigZag())
            toggleZigZag();
        retrim();
        if (getIsZigZag())
            toggleZigZag();
        preview();
    });
}

void ContinuousSurfaceIsoCurveMfgModel::switchMotionPattern()
{
    vtl::gui::Guarded(kContinuousIsoCurveWho, "switching the motion pattern", [&] {
        const bool zigZagOn = driveSettingsModel->getMotionPattern() == ContinuousMotionPattern::ZigZag;
        // The comparison matters because toggling twice undoes itself: a repeated signal with the
        // same pattern must not flip the rows back.
        if (zigZagOn != getIsZigZag()) {
            setIsZigZag(zigZagOn);
            toggleZigZag();
        }
        preview();
    });
}

void ContinuousSurfaceIsoCurveMfgModel::reverseDirection()
{
    vtl::gui::Guarded(kContinuousIsoCurveWho, "reversing the rows", [&] {
        faces.reverse();
        for (Row& row : rows) {
            std::reverse(row.pieces.begin(), row.pieces.end());
            for (vtl::geometry::IsoCurve& piece : row.pieces) {
                // Both pairs are swapped together, so start and end still lie between first and
                // last in the new travel order.
                std::swap(piece.first, piece.last);
                std::swap(piece.start, piece.end);
            }
        }
        // The cut settings have to follow the rows, because the front cut is counted from
        // whichever piece now comes first.
        machiningRangeModel->reverseCutParam();
        preview();
    });
}

void ContinuousSurfaceIsoCurveMfgModel::reverseOrder()
{
    // The flag and the step settings change first, since startCurves reads both when the rows are
    // laid out again.
    reverseOrderOn = !reverseOrderOn;
    machiningRangeModel->reverseStepParam();
    if (!mergeConnectedCurves) {
        updateIso();
        return;
    }
    // With merging on, the finished rows are only listed the other way round and no curve is
    // computed anew.
    std::reverse(rows.begin(), rows.end());
    vtl::gui::Guarded(kContinuousIsoCurveWho, "drawing the preview", [&] { preview(); });
}

void ContinuousSurfaceIsoCurveMfgModel::preview()
{
    PreviewScene::Get().removePreviewCurves();
    auto points = std::make_unique<vtl::geometry::PointList>();
    const vtl::geometry::IsoCurve* firstPiece = nullptr;
    std::optional<std::tuple<float, float, float>> previousEnd;
    for (const Row& row : rows) {
        std::optional<std::tuple<float, float, float>> rowStart;
        for (const vtl::geometry::IsoCurve& piece : row.pieces) {
            if (isEmptyPiece(piece))
                continue;
            // The first piece that is not empty supplies the direction shown with the preview.
            if (!firstPiece)
                firstPiece = &piece;
            auto sampled = vtl::geometry::GetParameterCurvePoints(piece.curve, piece.start, piece.end);
            if (sampled.empty())
                continue;
            if (!rowStart)
                rowStart = sampled.front();
            points->push_back(std::move(sampled));
        }
        // The links from each row's end to the next row's start.
        if (getIsZigZag() && rowStart) {
            // A row start exists only if a polyline was added, so the list is not empty here. The
            // end is read before the link is appended, as the link would then be the last entry.
            const auto rowEnd = points->back().back();
            if (previousEnd)
                points->push_back({*previousEnd, *rowStart});
            previousEnd = rowEnd;
        }
    }
    if (points->empty() || !firstPiece)
        return;
    gp_Pnt at;
    gp_Vec tangent;
    // The derivative points towards rising parameters, so it is turned round for a piece that runs
    // downwards.
    firstPiece->curve.D1(firstPiece->start, at, tangent);
    if (firstPiece->start > firstPiece->end)
        tangent.Reverse();
    PreviewScene::Get().addPreviewCurvesWithDirection(
        firstPiece->face.bodyId, std::move(points),
        vtl::rob::Vec3Template<float>(float(tangent.X()), float(tangent.Y()), float(tangent.Z())));
}

std::vector<std::shared_ptr<vtl::task::MfgShape>> ContinuousSurfaceIsoCurveMfgModel::createMfgShapes()
{
    std::vector<std::shared_ptr<vtl::task::MfgShape>> shapes;
    const unsigned anchor = faces.getPartId();
    for (const Row& row : rows) {
        std::vector<vtl::geometry::MfgVectors> chain;
        for (const vtl::geometry::IsoCurve& piece : row.pieces) {
            // Rows that were cut away completely yield no shape, with merging on or off.
            if (isEmptyPiece(piece))
                continue;
            const TopoDS_Face face = continuousBodyFace(piece.face);
            // The edge is built from start and end, so cuts and zig-zag carry over into the shape.
            const TopoDS_Edge edge = vtl::geometry::CreateEdgeFromIsoCurve(
                piece.curve, OccCall([&] { return BRep_Tool::Surface(face); }), piece.start, piece.end);
            vtl::geometry::MfgVectors vectors;
            vectors.generate(edge, face, 4);
            // With merging on, the pieces of a row are gathered into one shape after the loop;
            // otherwise each becomes a shape of its own.
            if (mergeConnectedCurves)
                chain.push_back(std::move(vectors));
            else
                shapes.push_back(std::make_shared<vtl::task::EdgeMfgShape>(vectors, anchor));
        }
        if (mergeConnectedCurves && !chain.empty())
            shapes.push_back(std::make_shared<vtl::task::EdgeMfgShape>(std::move(chain), anchor));
    }
    return shapes;
}

std::unique_ptr<vtl::task::ProcessParams> ContinuousSurfaceIsoCurveMfgModel::createProcessParams()
{
    auto params = std::make_unique<vtl::task::MultipleIsoParams>();
    // What is stored is the input of the layout, not the rows themselves.
    params->faces = faces.getFaces();
    params->direction = alongU() ? "U" : "V";
    StoreCurveSettings(*params, *machiningRangeModel, *driveSettingsModel);
    return params;
}

void ContinuousSurfaceIsoCurveMfgModel::loadOperation()
{
    MfgModel::loadOperation();
    const auto element = processElement("process_multipleiso");
    // A missing element ends the load before faces, direction or settings are touched.
    if (!element)
        throw std::runtime_error("the operation holds no \"process_multipleiso\"");
    const vtl::task::MultipleIsoParams params(element);
    // Every name is checked before anything changes.
    const StoredDrive names = CheckStoredDrive(params);

    faces.addFaces(params.faces);
    // The member is set directly, so directionChanged goes out even when the loaded value equals
    // the current one.
    direction = QString::fromStdString(params.direction);
    emit directionChanged();
    LoadCurveSettings(params, names, *machiningRangeModel, *driveSettingsModel);
}

} // namespace plugin::process

#include "moc_ContinuousSurfaceIsoCurveMfgModel.cpp"
