#include "sdk/Wobjdata.h"

#include "sdk/Conversions.h"
#include "sdk/TaskDataItems.h"

#include "rob/WObjData.h"
#include "task/WObjDataItem.h"

namespace vtl {

VTL_SDK_PIN_VIEW_LAYOUT(Wobjdata);

namespace {

constexpr const char* name = "Wobjdata";

task::WObjDataItem* item(std::uintptr_t ref) { return sdk::Resolve<task::WObjDataItem>(ref, name); }
rob::WObjData stored(std::uintptr_t ref) { return item(ref)->getWobjDataAsIs(); }

enum class Frame { World, Task };

Pose actual(std::uintptr_t ref, const rob::ExtJoint& axes, Frame frame)
{
    task::WObjDataItem* wobj = item(ref);
    ControllerInterface* controller = sdk::ControllerOf(wobj->getTaskId());
    const rob::WObjData resolved = wobj->getWobjData();
    return sdk::FromRob(frame == Frame::World ? controller->getWobjWorldPose(wobj->getTaskId(), resolved, axes)
                                              : controller->getWobjTaskPose(wobj->getTaskId(), resolved, axes));
}

} // namespace

unsigned Wobjdata::getId() const { return item(ref)->getId(); }
std::string Wobjdata::getName() { return item(ref)->getName(); }
bool Wobjdata::isRobhold() const { return stored(ref).robhold; }
bool Wobjdata::isUfprog() const { return stored(ref).ufprog; }
std::string Wobjdata::getUfmec() { return stored(ref).ufmec; }
Pose Wobjdata::getUframe() { return sdk::FromRob(stored(ref).uframe); }
Pose Wobjdata::getOframe() { return sdk::FromRob(stored(ref).oframe); }
Pose Wobjdata::getActualWorldPose() { return actual(ref, {}, Frame::World); }
Pose Wobjdata::getActualWorldPose(const ExtJoint& ext) { return actual(ref, sdk::ToRob(ext), Frame::World); }
Pose Wobjdata::getActualTaskPose() { return actual(ref, {}, Frame::Task); }
Pose Wobjdata::getActualTaskPose(const ExtJoint& ext) { return actual(ref, sdk::ToRob(ext), Frame::Task); }
std::string Wobjdata::toString() { return stored(ref).toString(); }

} // namespace vtl
