/*
 * Supplies do-nothing tilt and finish steps that derived creators may override.
 */
#include "camcore/TPCreatorTriangleMeshBased.h"

namespace camcore {

void TPCreatorTriangleMeshBased::Tilt(TPCuts&, ToolAxisControl&) {}

void TPCreatorTriangleMeshBased::FinishCuts(TPCuts&) {}

} // namespace camcore
