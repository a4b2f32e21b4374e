#include "sdk/RobTarget.h"

#include "sdk/Conversions.h"
#include "sdk/TaskDataItems.h"

#include "rob/RobTarget.h"

namespace vtl {

VTL_SDK_PIN_VIEW_LAYOUT(RobTarget);

namespace {

constexpr const char* name = "RobTarget";

rob::RobTarget stored(std::uintptr_t ref)
{
    return sdk::Resolve<task::RobTargetDataItem>(ref, name)->getValue<rob::RobTarget>();
}

} // namespace

unsigned RobTarget::getId() const { return sdk::Resolve<task::RobTargetDataItem>(ref, name)->getId(); }
std::string RobTarget::getName() { return sdk::Resolve<task::RobTargetDataItem>(ref, name)->getName(); }
Pose RobTarget::getPose() { return sdk::FromRob(stored(ref).getPose()); }
ConfData RobTarget::getConfData() { return sdk::FromRob(stored(ref).confData); }
ExtJoint RobTarget::getExtJoint() { return sdk::FromRob(stored(ref).extJoint); }
bool RobTarget::hasExtJoint() const { return stored(ref).hasExtJoint(); }
std::string RobTarget::toString() { return stored(ref).toString(); }

} // namespace vtl
