/*
 * Keeps a cubic Hermite spline as time-ordered keys and evaluates it by binary search. Each key
 * carries the polynomial of the segment ending at it, so a changed key affects that segment and
 * the next. SetHermiteKey recomputes both, or just widens the stale range when deferred. Evaluate
 * ignores that range, so deferred coefficients must be recomputed before it is called.
 */
#include "geodesic/HermiteSpline.h"

#include <algorithm>
#include <iterator>

namespace geodesic {

void ComputeHermiteCoefficients(HermiteKey& k0, const HermiteKey& k1)
{
    const double dt = k1.time - k0.time;
    const HermiteKey::Vector dm = k1.tangent - k0.tangent;
    const HermiteKey::Vector dd = (k1.position - k0.position) - k0.tangent * dt;
    // SetHermiteKey passes the key before as k1, so dt is negative. Example: position 4 at time 2
    // and 0 at time 0, both tangents zero, give dt = -2, s = 1/8, dd = -4, cubic = -1 and
    // quadratic = -3; Evaluate at 1 then yields 2.
    const double s = -1.0 / (dt * dt * dt);
    k0.cubic = (dd * 2.0 - dm * dt) * s;
    k0.quadratic = (dd * (-3.0 * dt) + dm * (dt * dt)) * s;
}

std::size_t SetHermiteKey(HermiteSpline& spline, double t, const HermiteKey::Vector& position,
                          const HermiteKey::Vector& tangent, bool defer)
{
    spline.uniform = false;
    auto& keys = spline.keys;
    auto at = std::lower_bound(keys.begin(), keys.end(), t,
                               [](const HermiteKey& key, double time) { return key.time < time; });
    if (at != keys.end() && at->time == t) {
        at->position = position;
        at->tangent = tangent;
    } else {
        HermiteKey key;
        key.time = t;
        key.position = position;
        key.tangent = tangent;
        at = keys.insert(at, key);
    }
    const auto index = static_cast<std::size_t>(std::distance(keys.begin(), at));

    if (defer) {
        if (!spline.staleRange) {
            spline.staleLower = spline.staleUpper = index;
            spline.staleRange = true;
        } else {
            spline.staleLower = std::min(spline.staleLower, index);
            // The keys behind an insertion moved up by one.
            spline.staleUpper = spline.staleUpper >= index ? spline.staleUpper + 1 : index;
        }
        return index;
    }
    // A new first key has no segment before it and keeps zero coefficients, so Evaluate follows
    // its tangent in a straight line for earlier u.
    if (index > 0)
        ComputeHermiteCoefficients(keys[index], keys[index - 1]);
    if (index + 1 < keys.size())
        ComputeHermiteCoefficients(keys[index + 1], keys[index]);
    return index;
}

void HermiteSpline::Evaluate(double u, cadcam::TPoint3d<double>& out) const
{
    if (keys.empty()) {
        out = {0, 0, 0};
        return;
    }
    auto at = std::lower_bound(keys.begin(), keys.end(), u,
                               [](const HermiteKey& key, double time) { return key.time < time; });
    if (at == keys.end())
        --at;
    const double d = u - at->time;
    out = ((at->cubic * d + at->quadratic) * d + at->tangent) * d + at->position;
}

} // namespace geodesic
