#include "camcore/TPCreatorLayeredAdditive.h"
#include "camcore/TPCreatorPlaneLayer.h"
#include "camcore/TPCreatorTriangleMeshBased.h"

#include <stdexcept>

// The concrete creators exist so the factory can hand them out; their runs
// are refused loudly until they are built, never skipped silently.
namespace camcore {

namespace {
[[noreturn]] void NotAvailable()
{
    throw std::logic_error("todo");
}
} // namespace


void TPCreatorLayeredAdditive::create()
{
    NotAvailable();
}

void TPCreatorPlaneLayer::create()
{
    NotAvailable();
}

void TPCreatorTriangleMeshBased::Tilt(TPCuts&, ToolAxisControl&) {}

void TPCreatorTriangleMeshBased::FinishCuts(TPCuts&) {}

} // namespace camcore
