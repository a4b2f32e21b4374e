#include "sdk/JointTarget.h"

#include "sdk/Conversions.h"
#include "sdk/TaskDataItems.h"

namespace vtl {

VTL_SDK_PIN_VIEW_LAYOUT(JointTarget);

namespace {

constexpr const char* name = "JointTarget";

task::JointTargetDataItem* item(std::uintptr_t ref) { return sdk::Resolve<task::JointTargetDataItem>(ref, name); }

} // namespace

unsigned JointTarget::getId() const { return item(ref)->getId(); }
std::string JointTarget::getName() { return item(ref)->getName(); }
RobJoint JointTarget::getRobJoint() { return sdk::FromRob(item(ref)->getRobJointA()); }
ExtJoint JointTarget::getExtJoint() { return sdk::FromRob(item(ref)->getExtJoint()); }
std::string JointTarget::toString() { return item(ref)->getJointTargetA().toString(); }

} // namespace vtl
