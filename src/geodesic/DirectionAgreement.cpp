/*
 * Decides by a vote whether two curves run the same way, and turns guide curves by that vote.
 * VoteDirections takes sample points on curve B, projects them onto curve A and compares the
 * tangents; the functions above it supply samples and tangents, those below reduce the vote to a
 * yes or no. AlignGuideCurvesWithReferences pairs guides with their closest reference, then
 * reverses and reorders them. The two curves play different roles, so swapping them can change the
 * result.
 */
#include "geodesic/DirectionAgreement.h"

#include "cadcam/Tolerances.h"
#include "misc/FastTrig.h"

#include <algorithm>
#include <map>
#include <numbers>

namespace geodesic {

namespace {

cadcam::Point3d AgreementDirection(const cadcam::G3dLine<double>& line)
{
    return line.GetEndPoint() - line.GetStartPoint();
}

bool IsClosedCurve(const cadcam::DistCalcPolyLineOpt& d)
{
    const std::uint64_t count = d.GetLineCount();
    return count >= 2 && cadcam::IsEqual(d.GetLine(0).GetStartPoint(), d.GetLine(count - 1).GetEndPoint(), 1e-16);
}

// The unit tangent of D where S projects onto it, and that projection.
bool NearestTangent(cadcam::DistCalcPolyLineOpt& d, const cadcam::Point3d& s, cadcam::Point3d& tangent, cadcam::Point3d& nearest)
{
    if (d.GetLineCount() == 0)
        return false; // a curve of one point has no direction
    double parameter = 0;
    std::uint64_t segment = 0;
    d.CalcMinDistance(s, nearest, parameter, segment);
    bool ok = false;
    TangentAtSegmentParameter(d, segment, parameter, ok, tangent);
    if (ok)
        tangent.Normalize();
    return ok;
}

} // namespace

// segment must be a valid index, so the curve needs at least one line. Inside a segment the
// tangent is its raw vector; at a segment end it is the sum of two unit vectors, so both weigh the
// same whatever their lengths: (1, 0, 0) and (0, 1, 0) give (1, 1, 0). Where the curve doubles
// back the units cancel and ok becomes false.
void TangentAtSegmentParameter(const cadcam::DistCalcPolyLineOpt& d, std::uint64_t segment, double parameter,
                               bool& ok, cadcam::Point3d& tangent)
{
    const std::uint64_t count = d.GetLineCount();
    std::uint64_t j = segment;
    const cadcam::Point3d along = AgreementDirection(d.GetLine(segment));
    if (cadcam::IsZeroValue(parameter)) {
        if (segment > 0)
            j = segment - 1;
        else if (IsClosedCurve(d))
            j = count - 1;
        else if (count >= 2)
            j = 1;
    } else if (cadcam::AreValuesEqual(parameter, 1.0)) {
        if (segment + 1 < count)
            j = segment + 1;
        else if (IsClosedCurve(d))
            j = 0;
        else if (segment > 0)
            j = segment - 1;
    }
    tangent = j == segment ? along : AgreementDirection(d.GetLine(j)).NormalizedOrZero() + along.NormalizedOrZero();
    ok = tangent.Length2() > 1e-16;
}

std::vector<DirectionSample> DirectionSamples(const cadcam::DistCalcPolyLineOpt& b)
{
    std::vector<DirectionSample> samples;
    const std::uint64_t count = b.GetLineCount();
    if (count >= 20) {
        // Integer division leaves between 12 and 23 samples: 20 segments give step 1 and 20
        // samples, 24 give step 2 and 12.
        const std::uint64_t step = std::max<std::uint64_t>(1, count / 12);
        for (std::uint64_t i = 0; i < count; i += step) {
            const auto& line = b.GetLine(i);
            samples.push_back({(line.GetStartPoint() + line.GetEndPoint()) * 0.5, i});
        }
        return samples;
    }
    if (count == 0)
        return samples;
    double total = 0;
    for (std::uint64_t i = 0; i < count; ++i)
        total += AgreementDirection(b.GetLine(i)).GetLength();
    // At most ten interior samples result: a length of 22 gives points at 2, 4 and so on up to 20.
    // The tolerant comparison below ends the loop at the eleventh step even if rounding leaves it
    // just under the total, and ends it at once when the length is 0.
    const double step = total / 11;
    std::uint64_t segment = 0;
    double segmentStart = 0;
    for (int k = 1;; ++k) {
        const double a = step * k;
        if (!cadcam::IsValueLess(a, total))
            break;
        // segment and segmentStart carry over between samples because a grows. A sample on a joint
        // goes to the following segment: with lengths 5 and 6, a = 5 lies at t = 0 of the second
        // and a = 7 at t = 1/3.
        while (segment + 1 < count && segmentStart + AgreementDirection(b.GetLine(segment)).GetLength() <= a) {
            segmentStart += AgreementDirection(b.GetLine(segment)).GetLength();
            ++segment;
        }
        const auto& line = b.GetLine(segment);
        const double length = AgreementDirection(line).GetLength();
        const double t = length > 0 ? (a - segmentStart) / length : 0;
        samples.push_back({line.GetStartPoint() + AgreementDirection(line) * t, segment});
    }
    return samples;
}

DirectionVote VoteDirections(bool refine, double angleLimit, cadcam::DistCalcPolyLineOpt& a,
                             cadcam::DistCalcPolyLineOpt& b)
{
    DirectionVote vote;
    for (const DirectionSample& sample : DirectionSamples(b)) {
        cadcam::Point3d tangentA, nearestOnA;
        const bool okA = NearestTangent(a, sample.point, tangentA, nearestOnA);
        cadcam::Point3d tangentB;
        bool okB = false;
        // With refine, B's tangent is taken where A's nearest point projects back onto B, not at
        // the sample itself. Without it, parameter 0.5 stays clear of the segment's ends and gives
        // the plain segment direction.
        if (refine) {
            cadcam::Point3d back;
            okB = NearestTangent(b, nearestOnA, tangentB, back);
        } else {
            TangentAtSegmentParameter(b, sample.segment, 0.5, okB, tangentB);
        }
        // Samples lacking a tangent on either curve drop out of n as well, so they weigh for
        // neither side.
        if (!okA || !okB)
            continue;
        ++vote.n;
        const double angle = misc::SafeAcos(Dot(tangentA.Normalized(), tangentB.Normalized()), 1e-10);
        if (cadcam::IsValueGreater(angle, angleLimit))
            ++vote.m;
    }
    return vote;
}

bool DirectionsDisagree(bool refine, double angleLimit, cadcam::DistCalcPolyLineOpt& a,
                        cadcam::DistCalcPolyLineOpt& b)
{
    return VoteDirections(refine, angleLimit, a, b).Disagrees();
}

bool PolylineDirectionsDisagree(bool refine, double angleLimit, cadcam::DistCalcPolyLineOpt& a,
                                const std::shared_ptr<cadcam::G3dPolyLine<double>>& g)
{
    if (!g || g->GetPointCount() <= 1)
        return false;
    cadcam::DistCalcPolyLineOpt calculator(*g);
    return DirectionsDisagree(refine, angleLimit, a, calculator);
}

void AlignGuideCurvesWithReferences(bool follow, const std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>>& references,
                                    std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>>& guides)
{
    if (references.empty() || guides.empty())
        return;
    std::vector<std::unique_ptr<cadcam::DistCalcPolyLineOpt>> calculators;
    for (const auto& reference : references)
        if (reference && reference->GetPointCount() > 1)
            calculators.push_back(std::make_unique<cadcam::DistCalcPolyLineOpt>(*reference));
    // No reference to follow: the guides stay as they are.
    if (calculators.empty())
        return;

    std::multimap<std::size_t, std::size_t> nearest;
    for (std::size_t i = 0; i < guides.size(); ++i) {
        // The single closest point of the guide decides its reference, and the earlier reference
        // wins a tie. Without points the key stays one past the last calculator, which sorts the
        // guide to the end.
        double best = 1e308;
        std::size_t key = calculators.size();
        if (guides[i])
            for (const cadcam::Point3d& p : guides[i]->GetPoints())
                for (std::size_t c = 0; c < calculators.size(); ++c) {
                    const double d = calculators[c]->GetDistance(p);
                    if (d < best) {
                        best = d;
                        key = c;
                    }
                }
        nearest.emplace(key, i);
    }

    std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>> ordered;
    ordered.reserve(guides.size());
    // A multimap keeps insertion order among equal keys: three guides with the keys 1, 0, 1 come
    // out in the order 1, 0, 2.
    for (const auto& [c, i] : nearest) {
        // A guide without points is near no reference and has no direction.
        const bool disagree =
            c < calculators.size() && PolylineDirectionsDisagree(true, std::numbers::pi / 3, *calculators[c], guides[i]);
        const bool reverse = follow ? disagree : !disagree;
        // Reverses the shared polyline itself, so other holders of the pointer see the new
        // direction.
        if (reverse && guides[i])
            std::reverse(guides[i]->begin(), guides[i]->end());
        ordered.push_back(guides[i]);
    }
    guides = std::move(ordered);
}

} // namespace geodesic
