/*
 * Resets a small part of the parameters and guards the stepover, while the other fields start from
 * the initialisers in the class.
 */
#include "camcore/OffsetBasedParams.h"

#include "misc/Exception.h"

#include <cmath>

namespace camcore {

OffsetBasedParams::OffsetBasedParams()
{
    setDefaults();
}

void OffsetBasedParams::setDefaults()
{
    // Emptied first so that a repeated reset still leaves a single direction.
    machiningDirectionsForMesh.clear();
    machiningDirectionsForMesh.emplace_back(0, 0, 1);
    geodesicType = 0;
    geodesicOffsetDir = 0;
    geodesicDriveInputType = 0;
    geodesicContainmentType = 0;
    auxFlag3 = false;
    auxValue2 = 0;
}

void OffsetBasedParams::setMaxStepoverDistance(double value)
{
    // Checked before storing, so a refused value leaves the old stepover in place.
    validateMaxStepoverDistance(value);
    maxStepoverDistance = value;
}

void OffsetBasedParams::validateMaxStepoverDistance(const double& value) const
{
    // The stepover sizes the cut loops, so infinity and NaN are refused too.
    if (!(value > 0 + 1e-12) || !std::isfinite(value))
        throw misc::ParamsEx("Max step over distance must be greater 0.");
}

} // namespace camcore
