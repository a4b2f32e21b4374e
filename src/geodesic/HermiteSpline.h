#pragma once

#include "cadcam/TPoint3d.h"

#include <cstddef>
#include <vector>

namespace geodesic {

// A key of a cubic Hermite spline. cubic and quadratic describe the segment
// from the key before up to this one, anchored here: with u = x - time,
// P(u) = position + tangent u + quadratic u^2 + cubic u^3.
struct HermiteKey
{
    using Vector = cadcam::TPoint3d<double>;

    double time = 0;
    Vector position;
    Vector tangent;
    Vector cubic;
    Vector quadratic;
};

// The keys of a spline by ascending time, the range of keys whose
// coefficients are stale, and the direct lookup for equally spaced keys.
struct HermiteSpline
{
    std::vector<HermiteKey> keys;
    bool staleRange = false;
    std::size_t staleLower = 0;
    std::size_t staleUpper = 0;
    bool uniform = false;
    double uniformFactor = 0;

    // The value at u from the segment ending at the first key not before u;
    // beyond the last key the last segment's cubic goes on. No keys: zero.
    void Evaluate(double u, cadcam::TPoint3d<double>& out) const;
};

// Fills k0's cubic and quadratic for the cubic through k0 and k1, anchored
// at k0; k1 is not changed. Equal times divide by zero.
void ComputeHermiteCoefficients(HermiteKey& k0, const HermiteKey& k1);

// Sets the key at time t (overwriting a key with exactly that time,
// otherwise inserting one in time order) and, unless deferred, recomputes
// the coefficients of it and of its successor. Returns the key's index.
std::size_t SetHermiteKey(HermiteSpline& spline, double t, const HermiteKey::Vector& position,
                          const HermiteKey::Vector& tangent, bool defer);

} // namespace geodesic
