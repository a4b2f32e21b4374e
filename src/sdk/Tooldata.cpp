#include "sdk/Tooldata.h"

#include "sdk/Conversions.h"
#include "sdk/TaskDataItems.h"

#include "physics/World.h"
#include "rob/ToolData.h"

namespace vtl {

VTL_SDK_PIN_VIEW_LAYOUT(Tooldata);

namespace {

constexpr const char* name = "Tooldata";

task::ToolDataItem* item(std::uintptr_t ref) { return sdk::Resolve<task::ToolDataItem>(ref, name); }

} // namespace

unsigned Tooldata::getId() const { return item(ref)->getId(); }
std::string Tooldata::getName() { return item(ref)->getName(); }
bool Tooldata::isRobhold() const { return item(ref)->getValue<rob::ToolData>().robhold; }
Pose Tooldata::getTFrame() { return sdk::FromRob(item(ref)->getPose()); }
Pose Tooldata::getWorldPose() { return sdk::FromRob(physics::GetWorldPose(item(ref)->getId())); }
std::string Tooldata::toString() { return item(ref)->getValue<rob::ToolData>().toString(); }

} // namespace vtl
