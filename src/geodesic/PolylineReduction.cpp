/*
 * Thins a curve in two stages: a marking pass flags the points that the shape needs, then a
 * copying pass keeps those and adds points whose normal has turned too far. The marking pass grows
 * a run from its start point and tests the tip points in between against the chord to each new
 * point.
 */
#include "geodesic/PolylineReduction.h"

#include "misc/FastTrig.h"

#include <cmath>
#include <stdexcept>

namespace geodesic {

namespace {

constexpr double turnLimit = 10 * 0.017453292519943295;

// Distance of p from the line through a and b; 1e308 when they coincide.
double ReductionDistanceToLine(const cadcam::Point3d& p, const cadcam::Point3d& a, const cadcam::Point3d& b)
{
    const cadcam::Point3d direction = a - b;
    const double length = direction.GetLength();
    // The huge value exceeds any practical tolerance, so a run that comes back to its start is
    // broken at the previous point instead of collapsing onto a chord without length.
    if (length <= 1e-16)
        return 1e308;
    return Cross(p - b, direction).GetLength() / length;
}

} // namespace

std::vector<bool> MarkNeededPoints(double tolerance, const ExtendedPolyLine& polyline)
{
    const std::size_t n = polyline.GetPointCount();
    std::vector<bool> needed(n, true);
    auto at = [&](std::size_t k) -> const cadcam::Point3d& { return polyline[k].GetTipPoint(); };

    // The direction of the first segment of some length; the scan starts
    // after it.
    std::size_t first = 1;
    cadcam::Point3d lastDirection;
    for (; first < n; ++first) {
        const cadcam::Point3d d = at(first) - at(first - 1);
        if (d.GetLength() > 1e-16) {
            lastDirection = d.Normalized();
            break;
        }
    }
    std::size_t runStart = 0;
    for (std::size_t k = first + 1; k < n; ++k) {
        cadcam::Point3d d = at(k) - at(k - 1);
        if (d.GetLength() <= 1e-16) {
            needed[k] = false;
            continue;
        }
        d.Normalize();
        const bool skipped = polyline[k].IsSkipped();
        if (skipped || misc::SafeAcos(Dot(d, lastDirection), 0) > turnLimit) {
            needed[k] = true;
            // At a turn the corner is k - 1, which no chord test has cleared yet, so the next run
            // starts there. A skipped point starts its own run and thus can't be cleared by later
            // chords.
            runStart = skipped ? k : k - 1;
        } else {
            // With runStart 0 and k = 3, points 1 and 2 are tested against chord 0-3. If point 2
            // is too far off, it stays and starts the next run, while point 1 stays cleared
            // because it already passed against chord 0-2.
            for (std::size_t j = runStart + 1; j < k; ++j) {
                if (ReductionDistanceToLine(at(j), at(runStart), at(k)) > tolerance) {
                    needed[k - 1] = true;
                    runStart = k - 1;
                    break;
                }
                needed[j] = false;
            }
        }
        lastDirection = d;
    }
    if (n > 0)
        needed.front() = needed.back() = true;
    return needed;
}

void ReducePolyline(double tolerance, double, double normalAngle, double reserved, ExtendedPolyLine& polyline)
{
    const std::vector<bool> needed = MarkNeededPoints(tolerance, polyline);
    if (std::fabs(reserved) > 1e-16)
        throw std::runtime_error("todo");

    ExtendedPolyLine::Points kept;
    for (std::size_t i = 0; i < polyline.GetPointCount(); ++i) {
        const ExtendedPoint& p = polyline[i];
        if (needed[i]) {
            kept.push_back(p);
            continue;
        }
        if (kept.empty())
            continue;
        const cadcam::Point3d& normal = p.GetNormal();
        const cadcam::Point3d& lastNormal = kept.back().GetNormal();
        // Comparing with the last kept point lets slow turns add up: with a limit of 0.1 and
        // normals turning 0.04 per point, the third point reaches 0.12 and is kept.
        const double lengths = normal.GetLength() * lastNormal.GetLength();
        if (lengths > 1e-16 && misc::SafeAcos(Dot(normal, lastNormal) / lengths, 0) >= normalAngle)
            kept.push_back(p);
    }
    polyline.SetPoints(std::move(kept));
}

} // namespace geodesic
