/*
 * Places iso-parametric lines on a face by walking a guide curve that crosses them. generate
 * measures the guide, turns the step range into a start and end parameter, and builds one line at
 * each arc-length step between them. TrimIsoCurveByFaceBoundary cuts each line into pieces, and
 * computeCurveParametersByOffset shortens each piece by the cut range and records it. Reversal is
 * expressed twice, in the order of the records and in their first and last parameters, and the two
 * must stay in agreement.
 */
#include "geometry/IsoparametricCurvesGenerator.h"

#include "geometry/GeometryUtils.h"
#include "geometry/OccGuard.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_Surface.hxx>
#include <GCPnts_AbscissaPoint.hxx>

#include <algorithm>
#include <cmath>

namespace vtl::geometry {

namespace {

double arcLength(const Adaptor3d_Curve& curve)
{
    return detail::occGuard([&] { return GCPnts_AbscissaPoint::Length(curve); });
}

} // namespace

IsoparametricCurvesGenerator::IsoparametricCurvesGenerator(const BodyFace& bodyFace, const TopoDS_Face& face,
                                                           bool isoV, bool reverseCut, bool reverseStep,
                                                           const MachiningRange& range, bool stepoverIsCount,
                                                           double stepover, bool zigzag)
    : bodyFace(bodyFace)
    , face(face)
    , isoV(isoV)
    , reverseCut(reverseCut)
    , reverseStep(reverseStep)
    , range(range)
    , stepoverIsCount(stepoverIsCount)
    , stepover(stepover)
    , zigzag(zigzag)
{
}

// Leaves the curve alone unless its parameter range is shorter than 0.01 and the surface is
// periodic in the direction the curve runs. A line of constant V runs along U, so it is the U
// period that counts there. With a period of 2*pi and a range starting at 1, the curve is reloaded
// from 1 to 1 + 2*pi.
void IsoparametricCurvesGenerator::ReloadIsoCurve(Adaptor3d_IsoCurve& curve, const Handle(BRepAdaptor_Surface)& surface)
{
    const double first = curve.FirstParameter();
    if (curve.LastParameter() - first >= 0.01)
        return;
    const GeomAbs_IsoType iso = curve.Iso();
    const bool alongU = iso == GeomAbs_IsoV;
    if (alongU ? !surface->IsUPeriodic() : !surface->IsVPeriodic())
        return;
    const double period = alongU ? surface->UPeriod() : surface->VPeriod();
    // The face's adaptor clamps iso-curves to the face's own range, so the
    // full period needs the surface bounded to that period instead.
    double u1 = surface->FirstUParameter(), u2 = surface->LastUParameter();
    double v1 = surface->FirstVParameter(), v2 = surface->LastVParameter();
    (alongU ? u1 : v1) = first;
    (alongU ? u2 : v2) = first + period;
    const double parameter = curve.Parameter();
    // The surface has to be loaded first, because the second Load sets the iso line and its range
    // on the surface already held.
    curve.Load(new GeomAdaptor_Surface(BRep_Tool::Surface(surface->Face()), u1, u2, v1, v2));
    curve.Load(iso, parameter, first, first + period);
}

void IsoparametricCurvesGenerator::generate(std::vector<std::vector<IsoCurve>>& lines) const
{
    // Written as a negated comparison so that a NaN stepover is rejected too.
    if (!(stepover >= 1e-12))
        return;
    if (range.usePercentage &&
        (range.startCutPer > range.endCutPer - 1e-12 || range.startStepPer > range.endStepPer - 1e-12))
        return;

    double umin = 0.0, umax = 0.0, vmin = 0.0, vmax = 0.0;
    const Handle(BRepAdaptor_Surface) surface = detail::occGuard([&] {
        BRepTools::UVBounds(face, umin, umax, vmin, vmax);
        return Handle(BRepAdaptor_Surface)(new BRepAdaptor_Surface(face, true));
    });
    const GeomAbs_IsoType guideType = isoV ? GeomAbs_IsoU : GeomAbs_IsoV;
    const GeomAbs_IsoType lineType = isoV ? GeomAbs_IsoV : GeomAbs_IsoU;
    Adaptor3d_IsoCurve guide = detail::occGuard([&] {
        return Adaptor3d_IsoCurve(surface, guideType, isoV ? (umin + umax) / 2 : (vmin + vmax) / 2);
    });
    // Must come before the length is measured: a collapsed guide would come out near zero and end
    // the run at the check below.
    detail::occGuard([&] { ReloadIsoCurve(guide, surface); });
    const double length = arcLength(guide);
    if (length < 1e-6)
        return;

    // Both offsets are lengths cut away from an end of the guide. On a guide of length 200, step
    // fractions 0.1 and 0.75 give offsets 20 and 50 and leave 130 usable.
    double startOffset = 0.0, endOffset = 0.0;
    if (range.usePercentage) {
        startOffset = range.startStepPer * length;
        endOffset = (1.0 - range.endStepPer) * length;
    } else {
        if (range.startStep + range.endStep > length - 1e-12)
            return;
        startOffset = range.startStep;
        endOffset = range.endStep;
    }
    const double usable = length - startOffset - endOffset;

    double spacing = 0.0;
    double count = 0.0;
    // As a count, the lines include both ends: 5 lines over a usable 100 are 25 apart, at 0, 25,
    // 50, 75 and 100. A count of 1 would divide by zero, so it is handled separately and its line
    // lies at the start. As a distance, 30 over 100 gives trunc(3.33) + 1 = 4 lines, at 0, 30, 60
    // and 90.
    if (stepoverIsCount) {
        count = std::trunc(stepover);
        spacing = stepover == 1.0 ? usable : usable / (stepover - 1.0);
    } else {
        spacing = stepover;
        count = std::trunc(usable / stepover) + 1.0;
    }

    const double first = guide.FirstParameter();
    const double last = guide.LastParameter();
    double startParam = 0.0, endParam = 0.0;
    // The start offset belongs to the end where stepping begins, so with reverseStep it is taken
    // from the guide's last parameter and the spacing turns negative.
    if (reverseStep) {
        startParam = GetParameterByOffset(guide, -startOffset, last);
        endParam = GetParameterByOffset(guide, endOffset, first);
        spacing = -spacing;
    } else {
        startParam = GetParameterByOffset(guide, startOffset, first);
        endParam = GetParameterByOffset(guide, -endOffset, last);
    }

    int lineCount = 0;
    for (double i = 0.0; i < count; i += 1.0) {
        const double at = GetParameterByOffset(guide, i * spacing, startParam);
        // The 1e-6 margin keeps a final line that lands on the end parameter apart from rounding.
        if (reverseStep ? at < endParam - 1e-6 : at > endParam + 1e-6)
            break;
        Adaptor3d_IsoCurve line = detail::occGuard([&] { return Adaptor3d_IsoCurve(surface, lineType, at); });
        detail::occGuard([&] { ReloadIsoCurve(line, surface); });
        if (arcLength(line) < 1e-6)
            continue;
        std::vector<Adaptor3d_IsoCurve> pieces = TrimIsoCurveByFaceBoundary(line, face);
        if (pieces.empty())
            continue;

        std::vector<IsoCurve> records;
        // Only lines with a piece inside the face advance lineCount, so a line that misses the
        // face does not upset the alternation.
        const bool backwards = zigzag && lineCount % 2 == 1;
        ++lineCount;
        if (backwards)
            std::reverse(pieces.begin(), pieces.end());
        for (const Adaptor3d_IsoCurve& piece : pieces)
            computeCurveParametersByOffset(piece, backwards, records);
        if (records.empty())
            continue;
        // Pieces arrive in ascending order. A line that is both backwards and reverseCut is
        // reversed twice and ends up ascending again, which matches its parameters: they are
        // swapped twice as well.
        if (reverseCut)
            std::reverse(records.begin(), records.end());
        lines.push_back(std::move(records));
        if (stepoverIsCount && stepover == 1.0)
            break;
    }
}

// The cut range applies to every piece separately, not to the line as a whole. For a piece of
// length 10 with fractions 0.2 and 0.7 the offsets are 2 and 3, which keeps 2 to 7; with
// reverseCut the start offset counts from the far end, giving 8 down to 3. A piece with nothing
// left between the offsets adds no record.
void IsoparametricCurvesGenerator::computeCurveParametersByOffset(const Adaptor3d_IsoCurve& piece, bool reversed,
                                                                  std::vector<IsoCurve>& records) const
{
    const double f = piece.FirstParameter();
    const double l = piece.LastParameter();
    const double length = arcLength(piece);
    double startOffset = range.startCut, endOffset = range.endCut;
    if (range.usePercentage) {
        startOffset = range.startCutPer * length;
        endOffset = length - range.endCutPer * length;
    }
    if (startOffset + endOffset > length - 1e-6)
        return;
    double first = 0.0, last = 0.0;
    if (reverseCut) {
        first = GetParameterByOffset(piece, -startOffset, l);
        last = GetParameterByOffset(piece, endOffset, f);
    } else {
        first = GetParameterByOffset(piece, startOffset, f);
        last = GetParameterByOffset(piece, -endOffset, l);
    }
    if (std::abs(first - last) < 1e-6)
        return;
    if (reversed)
        std::swap(first, last);
    records.emplace_back(bodyFace, piece, first, last);
}

} // namespace vtl::geometry
