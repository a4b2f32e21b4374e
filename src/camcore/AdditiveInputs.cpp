/*
 * Two guards that throw on an unusable number or on a geometry set without a first containment
 * mesh.
 */
#include "camcore/AdditiveInputs.h"

#include "camcore/GeoSet.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace camcore {

void RequirePositive(double value, const char* what)
{
    // Written as a negation so that NaN, for which value > 0 is false, is refused too.
    if (!(value > 0) || !std::isfinite(value))
        throw std::logic_error(std::string(what) + " must be positive and finite, not " + std::to_string(value));
}

const cadcam::TMesh<double>& RequireBuildBody(const GeoSet& geoSet)
{
    if (geoSet.containmentMeshes.empty() || !geoSet.containmentMeshes.front())
        throw std::logic_error("no build body: the geometry set has no containment mesh");
    return *geoSet.containmentMeshes.front();
}

} // namespace camcore
