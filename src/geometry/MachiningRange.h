#pragma once

namespace vtl::geometry {

// Limits of generated machining curves. With usePercentage the four fractions
// count (positions from 0 at the start to 1 at the far end), otherwise the four
// lengths (cut away from the respective end). The cut values trim every curve
// along itself, the step values the range over which the curves are placed.
struct MachiningRange
{
    bool usePercentage = false;
    double startCut = 0.0;
    double endCut = 0.0;
    double startStep = 0.0;
    double endStep = 0.0;
    double startCutPer = 0.0;
    double endCutPer = 1.0;
    double startStepPer = 0.0;
    double endStepPer = 1.0;
};

} // namespace vtl::geometry
