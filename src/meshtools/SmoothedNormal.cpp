#include "meshtools/SmoothedNormal.h"

#include <cmath>

namespace meshtools {


void GetSamplePointsAround(double d, const cadcam::Point3d& dir, const cadcam::Point3d& centre, const cadcam::Point3d& normal,
                           std::vector<cadcam::Point3d>& out)
{
    out.clear();
    const cadcam::Point3d u = dir.Normalized();
    out.push_back(centre + u * d);
    out.push_back(centre - u * d);
    cadcam::Point3d w = cadcam::Cross(normal, u);
    if (w.Length2() <= 1e-16)
        return;
    w.Normalize();
    out.push_back(centre - w * d);
    out.push_back(centre + w * d);
    const cadcam::Point3d r = u - w;
    if (r.Length2() <= 1e-16)
        return;
    // The diagonals are not normalised: they lie at d * sqrt(2).
    const cadcam::Point3d s = u + w;
    out.push_back(centre + r * d);
    out.push_back(centre - r * d);
    out.push_back(centre + s * d);
    out.push_back(centre - s * d);
}

void GetNearestPointAndSmoothedNormal(double d, const cadcam::Point3d& p, const cadcam::Point3d& dir,
                                      const std::shared_ptr<distcalc::G3dIDistCalcMesh<double>>& calc,
                                      cadcam::Point3d& nearest, cadcam::Point3d& normal)
{
    calc->CalcDistance(p, nearest, normal);
    if (dir.Length2() <= 1e-16)
        return;
    std::vector<cadcam::Point3d> samples;
    GetSamplePointsAround(d, dir, p, normal, samples);
    for (const cadcam::Point3d& s : samples) {
        cadcam::Point3d scratch, n;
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
