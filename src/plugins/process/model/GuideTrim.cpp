/*
 * Cuts straight drive curves to a closed polygon in the plane of the guide face. The curve becomes
 * a 2D segment in the face's parameters, the segment is tested against each polygon side, and the
 * sorted crossing distances are mapped back onto the curve's own parameter. That mapping holds
 * only where a parameter step equals a length.
 */
#include "plugins/process/model/GuideTrim.h"

#include <GeomAbs_IsoType.hxx>

#include <algorithm>
#include <cmath>

namespace plugin::process {

namespace {

constexpr double Tolerance = 1e-9;

double trimCross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

} // namespace

std::vector<std::pair<double, double>> PiecesInsidePolygon(const gp_Pnt2d& a, const gp_Pnt2d& b,
                                                           const std::vector<gp_Pnt2d>& polygon)
{
    std::vector<std::pair<double, double>> pieces;
    const double length = a.Distance(b);
    if (polygon.size() < 3 || length <= Tolerance)
        return pieces;
    const double dx = b.X() - a.X(), dy = b.Y() - a.Y();
    std::vector<double> crossings;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const gp_Pnt2d& p = polygon[i];
        const gp_Pnt2d& q = polygon[(i + 1) % polygon.size()];
        const double ex = q.X() - p.X(), ey = q.Y() - p.Y();
        const double denom = trimCross(dx, dy, ex, ey);
        if (std::abs(denom) <= Tolerance)
            continue;  // parallel sides are not crossed
        const double wx = p.X() - a.X(), wy = p.Y() - a.Y();
        // For a = (0,0), b = (10,0) and the side (2,-1) to (2,1), denom is 20, t is 4/20 = 0.2 and
        // s is 10/20 = 0.5, so the crossing lies 2 from a.
        const double t = trimCross(wx, wy, ex, ey) / denom;  // along a -> b, 0..1
        const double s = trimCross(wx, wy, dx, dy) / denom;  // along the side, 0..1
        if (t > 0 && t < 1 && s > 0 && s < 1)
            crossings.push_back(t * length);
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
        pieces.emplace_back(crossings[i], crossings[i + 1]);
    return pieces;
}

std::vector<vtl::geometry::IsoCurve> TrimIsoCurve(const vtl::geometry::IsoCurve& curve,
                                                  const std::vector<gp_Pnt2d>& polygon)
{
    if (polygon.size() < 3)
        return {curve};  // fewer than three points bound nothing
    const bool alongV = curve.curve.Iso() == GeomAbs_IsoU;
    const double fixed = curve.curve.Parameter();
    const auto at = [&](double param) { return alongV ? gp_Pnt2d(fixed, param) : gp_Pnt2d(param, fixed); };
    // Distances from PiecesInsidePolygon grow from first towards last, so a falling curve
    // subtracts them: first 10, last 0 and a piece from 2 to 5 give 8 to 5.
    const double sign = curve.last >= curve.first ? 1.0 : -1.0;
    std::vector<vtl::geometry::IsoCurve> kept;
    for (const auto& [from, to] : PiecesInsidePolygon(at(curve.first), at(curve.last), polygon)) {
        vtl::geometry::IsoCurve piece = curve;
        piece.first = curve.first + sign * from;
        piece.last = curve.first + sign * to;
        piece.start = piece.first;
        piece.end = piece.last;
        kept.push_back(piece);
    }
    return kept;
}

} // namespace plugin::process
