#pragma once

#include <cstdint>

namespace additive {

// The infill of an additive operation, as the process library names it: lines
// along the layer (U iso), circles about its axis (V iso), the two by turns,
// rings following the outline, or no infill.
enum InfillPattern : std::int32_t { UIso = 0, VIso = 1, Alternating = 2, FollowPeriphery = 3, NoFill = 5 };

} // namespace additive
