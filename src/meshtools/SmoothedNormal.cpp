#include "meshtools/SmoothedNormal.h"

#include <cmath>

namespace meshtools {

using Point = cadcam::TPoint3d<double>;

void GetSamplePointsAround(double d, const Point& dir, const Point& centre, const Point& normal,
                           std::vector<Point>& out)
{
    out.clear();
    const Point u = dir.Normalized();
    out.push_back(centre + u * d);
    out.push_back(centre - u * d);
    Point w = cadcam::Cross(normal, u);
    if (w.Length2() <= 1e-16)
        return;
    w.Normalize();
    out.push_back(centre - w * d);
    out.push_back(centre + w * d);
    const Point r = u - w;
    if (r.Length2() <= 1e-16)
        return;
    // The diagonals are not normalised: they lie at d * sqrt(2).
    const Point s = u + w;
    out.push_back(centre + r * d);
    out.push_back(centre - r * d);
    out.push_back(centre + s * d);
    out.push_back(centre - s * d);
}

void GetNearestPointAndSmoothedNormal(double d, const Point& p, const Point& dir,
                                      const std::shared_ptr<distcalc::G3dIDistCalcMesh<double>>& calc,
                                      Point& nearest, Point& normal)
{
    calc->CalcDistance(p, nearest, normal);
    if (dir.Length2() <= 1e-16)
        return;
    std::vector<Point> samples;
    GetSamplePointsAround(d, dir, p, normal, samples);
    for (const Point& s : samples) {
        Point scratch, n;
        calc->CalcDistance(s, scratch, n);
        const double root = std::sqrt(n.GetLength());
        // A sample without a normal (nothing found, degenerate face) says
        // nothing about the direction; dividing by its zero length would
        // make the whole sum NaN.
        if (root == 0 || !std::isfinite(root))
            continue;
        normal += n / root;
    }
}

} // namespace meshtools
