/*
 * Forwards each call on a compound operation's view to the task object that its stored id names,
 * except that a new comment is written through the TaskData plug-in.
 */
#include "sdk/CompoundOperation.h"

#include "sdk/Roads.h"
#include "sdk/SdkMetaTypes.h"

#include "task/Operation.h"

namespace vtl {

VTL_SDK_PIN_VIEW_LAYOUT(CompoundOperation);

namespace {

task::CompoundOperation* compoundOperation(std::uintptr_t ref)
{
    return sdk::Resolve<task::CompoundOperation>(ref, "CompoundOperation");
}

} // namespace

unsigned CompoundOperation::getId() const { return compoundOperation(ref)->getId(); }
const std::string& CompoundOperation::getName() const { return compoundOperation(ref)->getName(); }
bool CompoundOperation::hasChildOperation() const { return compoundOperation(ref)->hasObjChildren(); }
std::vector<unsigned> CompoundOperation::getChildOperationIds() { return compoundOperation(ref)->getObjChildren(); }
std::string CompoundOperation::getComment() { return compoundOperation(ref)->getComment(); }

void CompoundOperation::setComment(const std::string& text)
{
    // The id is read from the resolved object, so the lookup runs before the plug-in is called
    // with it.
    const unsigned id = compoundOperation(ref)->getId();
    sdk::CallPlugin("TaskData", "setOperationComment", Q_ARG(uint, id), Q_ARG(std::string, text));
}

} // namespace vtl
