/*
 * Turns "dataitem" elements into registered objects of a task and edits the values stored in them.
 * Build adds a new element and passes it to its kind's Create; DataItem::Create instead picks the
 * kind for an element that already holds a value. Both ways end in Enlist, which puts the object
 * into the task's list and then the registry, and a failure on the way is undone step by step.
 * Setters that change one part read the whole value, alter it and write it back through setValue,
 * which refuses unusable values before the element is touched.
 */
#include "task/DataItem.h"

#include "task/Manager.h"
#include "task/Task.h"
#include "task/WObjDataItem.h"

#include "broker/SignalBroker.h"
#include "sdformat/ValueCheck.h"
#include "sdformat/SdfManager.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>

namespace vtl::task {

namespace {

// Returns its argument so that the test can run in the initialiser list, before the base class
// receives the element.
std::shared_ptr<sdf::Element> checked(std::shared_ptr<sdf::Element> element)
{
    if (!element)
        throw std::logic_error("data item without element");
    return element;
}

// Tested here because buildItem asks the task for its element at once.
Task* checkedTask(Task* task)
{
    if (!task)
        throw std::logic_error("data item without task");
    return task;
}

// Builds the element, then the item on it; a failure takes the element out
// of the document again.
template <typename Item, typename Value>
Item* buildItem(Task* task, unsigned id, const Value& value, std::string_view name)
{
    // The last argument marks the item as not built in. BuildElement checks the value before it
    // appends anything, so a refused value leaves the document alone.
    auto element = DataItem::BuildElement(checkedTask(task)->getElement(), id, name, value, false);
    try {
        return Item::Create(element);
    } catch (...) {
        // Enlist has already deleted a failed item by now; only the element is left to take back.
        element->removeFromParent();
        throw;
    }
}

} // namespace

// --- DataItem ---

DataItem::DataItem(std::shared_ptr<sdf::Element> element_, sdf::ObjectType type_)
    : SdfNode(checked(std::move(element_)), type_)
{
    // This is the member; the parameter element_ has been moved from and is empty.
    if (element->label() != "dataitem")
        throw std::logic_error("element '" + element->label() + "' is no data item");
    // 0 stands for "none" wherever an id is looked up.
    if (id == 0)
        throw std::runtime_error("data item '" + name + "' has no object id");
    const auto taskElement = element->parent();
    if (!taskElement || taskElement->label() != "task")
        throw std::logic_error("data item " + std::to_string(id) + " is not stored in a task");
    taskId = taskElement->getId(true);
    // An element without the flag counts as not built in.
    builtin = element->valueOr<bool>("is_builtin", false);
    setObjParent(taskId);
    // Called only for its check: the task must be registered before its items are constructed, or
    // this throws.
    requireTask();
}

DataItem::~DataItem() = default;

Task* DataItem::requireTask() const
{
    // Null means that the id belongs to an object of another type; an unknown id already throws
    // inside getTask.
    Task* task = getTask();
    if (!task)
        throw std::logic_error("object " + std::to_string(taskId) + " is no task");
    return task;
}

void DataItem::Enlist(DataItem* item)
{
    // Owns the item from the start, so a throw from any step below deletes it.
    std::unique_ptr<DataItem> owned(item);
    Task* task = item->requireTask();
    task->addDataItem(item);
    try {
        sdf::SdfManager::Add(item);
    } catch (...) {
        // Runs before the item is deleted, so the task's list is not left with a dangling pointer.
        task->removeDataItem(item);
        throw;
    }
    // Reached only when the item is both listed and registered; from here on it must outlive this
    // call.
    owned.release();
}

DataItem* DataItem::Create(std::shared_ptr<sdf::Element> element, Task* task)
{
    checked(element);
    if (task) {
        if (element->parent())
            throw std::logic_error("data item element already has a parent");
        // Must come before the construction, because the constructor finds the task through the
        // element's parent.
        task->getElement()->append(element);
    }
    try {
        // The exact type of the stored value decides: a RobTarget gives a RobTargetDataItem, a
        // plain pose falls through to DataItem. A new kind needs its own branch here, or its
        // elements load as plain items. The lookup sits inside the try, so a throw from it also
        // takes back the element appended above.
        const std::type_index type = element->type_index("value");
        if (type == typeid(vtl::rob::WObjData))
            return WObjDataItem::Create(element);
        if (type == typeid(vtl::rob::ToolData))
            return ToolDataItem::Create(element);
        if (type == typeid(vtl::rob::ZoneData))
            return ZoneDataItem::Create(element);
        if (type == typeid(vtl::rob::SpeedData))
            return SpeedDataItem::Create(element);
        if (type == typeid(vtl::rob::JointTargetA))
            return JointTargetDataItem::Create(element);
        if (type == typeid(vtl::rob::RobTarget))
            return RobTargetDataItem::Create(element);
        auto* item = new DataItem(element, sdf::ObjectType::DataItem);
        Enlist(item);
        return item;
    } catch (...) {
        // Only an element appended by this call is taken out; one that was already in the document
        // stays there.
        if (task)
            element->removeFromParent();
        throw;
    }
}

void DataItem::Remove(unsigned id)
{
    auto* item = sdf::SdfManager::Get<DataItem>(id);
    if (!item)
        throw std::logic_error("object " + std::to_string(id) + " is no data item");
    // The list entry goes first, while the item can still be asked for its task.
    item->requireTask()->removeDataItem(item);
    // The qualification matters: a plain Remove(id) would call this method again.
    vtl::task::Remove(id);
}

Task* DataItem::getTask() const
{
    // Looked up on every call instead of keeping a pointer, which could outlive the task.
    return sdf::SdfManager::Get<Task>(taskId);
}

vtl::rob::PoseTemplate<double> DataItem::getPose() const
{
    return {};
}

void DataItem::setPose(const vtl::rob::PoseTemplate<double>&)
{
}

void DataItem::requireStorable(const std::any& value) const
{
    RequireStorable(value, sdf::DescribeElement(*element));
}

void DataItem::RequireStorable(const std::any& value, const std::string& what)
{
    // An empty text means that the value can be stored; any other text becomes part of the
    // message.
    if (const std::string problem = sdf::ValueProblem(value); !problem.empty())
        throw std::invalid_argument(what + ": value " + problem + "; the value was not stored");
}

// --- ToolDataItem ---

ToolDataItem::ToolDataItem(std::shared_ptr<sdf::Element> element_)
    : DataItem(std::move(element_), sdf::ObjectType::ToolDataItem)
{
    // The place follows from the stored value, so a loaded tool gets the same visual parent as one
    // changed through modifyToolData.
    placeFor(getToolDataAsIs());
    setObjParent(taskId);
}

ToolDataItem* ToolDataItem::Build(Task* task, unsigned id, const vtl::rob::ToolData& value, std::string_view name)
{
    return buildItem<ToolDataItem>(task, id, value, name);
}

ToolDataItem* ToolDataItem::Create(std::shared_ptr<sdf::Element> element)
{
    auto* item = new ToolDataItem(std::move(element));
    Enlist(item);
    return item;
}

void ToolDataItem::placeFor(const vtl::rob::ToolData& value)
{
    const Task* task = requireTask();
    setVisualParent(value.robhold ? task->getWristId() : task->getControllerId());
}

bool ToolDataItem::isTool0() const
{
    // Compares the object itself, not its name or value: another tool with equal data is not
    // tool0.
    return getTask()->getTool0() == this;
}

void ToolDataItem::modifyToolData(const vtl::rob::ToolData& value)
{
    // Throws for an unusable value before the item is moved or anything announced. The
    // announcement comes last, so whoever reacts to it finds the new value and parent in place.
    setValue(value);
    placeFor(value);
    vtl::broker::SignalBroker::updateToolData(id);
}

void ToolDataItem::updateTFrame(const vtl::rob::PoseTemplate<double>& frame)
{
    // Only the frame is replaced. robhold keeps its value, so the item need not be placed again.
    auto value = getToolDataAsIs();
    value.tframe = frame;
    setValue(value);
}

vtl::rob::PoseTemplate<double> ToolDataItem::getPose() const
{
    return getToolDataAsIs().tframe;
}

// --- SpeedDataItem ---

SpeedDataItem::SpeedDataItem(std::shared_ptr<sdf::Element> element_)
    : DataItem(std::move(element_), sdf::ObjectType::SpeedDataItem)
{
}

SpeedDataItem* SpeedDataItem::Build(Task* task, unsigned id, const vtl::rob::SpeedData& value, std::string_view name)
{
    return buildItem<SpeedDataItem>(task, id, value, name);
}

SpeedDataItem* SpeedDataItem::Create(std::shared_ptr<sdf::Element> element)
{
    auto* item = new SpeedDataItem(std::move(element));
    Enlist(item);
    return item;
}

void SpeedDataItem::modify(const vtl::rob::SpeedData& value)
{
    // Written before the announcement, so a refused value is not announced and listeners read the
    // new one.
    setValue(value);
    vtl::broker::SignalBroker::updateSpeedData(id, taskId);
}

// --- ZoneDataItem ---

ZoneDataItem::ZoneDataItem(std::shared_ptr<sdf::Element> element_)
    : DataItem(std::move(element_), sdf::ObjectType::ZoneDataItem)
{
}

ZoneDataItem* ZoneDataItem::Create(std::shared_ptr<sdf::Element> element)
{
    auto* item = new ZoneDataItem(std::move(element));
    Enlist(item);
    return item;
}

// --- RobTargetDataItem ---

RobTargetDataItem::RobTargetDataItem(std::shared_ptr<sdf::Element> element_)
    : DataItem(std::move(element_), sdf::ObjectType::RobTargetDataItem)
{
}

RobTargetDataItem* RobTargetDataItem::Build(Task* task, unsigned id, const vtl::rob::RobTarget& value,
                                            std::string_view name)
{
    return buildItem<RobTargetDataItem>(task, id, value, name);
}

RobTargetDataItem* RobTargetDataItem::Create(std::shared_ptr<sdf::Element> element)
{
    auto* item = new RobTargetDataItem(std::move(element));
    Enlist(item);
    return item;
}

vtl::rob::PoseTemplate<double> RobTargetDataItem::getPose() const
{
    return getValue<vtl::rob::RobTarget>().getPose();
}

void RobTargetDataItem::setPose(const vtl::rob::PoseTemplate<double>& newPose)
{
    // The element holds the target as one value, so it is read and written whole; whatever setPose
    // leaves alone goes back unchanged.
    auto value = getValue<vtl::rob::RobTarget>();
    value.setPose(newPose);
    setValue(value);
}

void RobTargetDataItem::setOrient(const vtl::rob::OrientTemplate<double>& orient)
{
    auto value = getValue<vtl::rob::RobTarget>();
    // A quaternion without length makes the setValue below throw, and the stored target stays as
    // it was.
    value.orient = orient;
    setValue(value);
}

vtl::rob::ConfData RobTargetDataItem::getConfData() const
{
    return getValue<vtl::rob::RobTarget>().confData;
}

void RobTargetDataItem::setConfData(const vtl::rob::ConfData& conf)
{
    auto value = getValue<vtl::rob::RobTarget>();
    value.confData = conf;
    setValue(value);
}

vtl::rob::ExtJoint RobTargetDataItem::getExtJoint() const
{
    return getValue<vtl::rob::RobTarget>().extJoint;
}

void RobTargetDataItem::setExtJoint(const vtl::rob::ExtJoint& axes)
{
    auto value = getValue<vtl::rob::RobTarget>();
    value.extJoint = axes;
    setValue(value);
}

bool RobTargetDataItem::hasExtJoint() const
{
    // One axis in use is enough for true.
    return getExtJoint().valid();
}

// --- JointTargetDataItem ---

JointTargetDataItem::JointTargetDataItem(std::shared_ptr<sdf::Element> element_)
    : DataItem(std::move(element_), sdf::ObjectType::JointTargetDataItem)
{
    setObjParent(taskId);
}

JointTargetDataItem* JointTargetDataItem::Build(Task* task, unsigned id, const vtl::rob::JointTargetA& value,
                                                std::string_view name, const vtl::rob::PoseTemplate<double>& pose)
{
    auto* item = buildItem<JointTargetDataItem>(task, id, value, name);
    // The pose is not part of the element, so it is set on the finished object. An item made
    // through Create alone keeps its initial pose until setPose is called.
    item->setPose(pose);
    return item;
}

JointTargetDataItem* JointTargetDataItem::Create(std::shared_ptr<sdf::Element> element)
{
    auto* item = new JointTargetDataItem(std::move(element));
    Enlist(item);
    return item;
}

vtl::rob::RobJointA JointTargetDataItem::getRobJointA() const
{
    return getJointTargetA().robJointA;
}

vtl::rob::ExtJoint JointTargetDataItem::getExtJoint() const
{
    return getJointTargetA().extJoint;
}

void JointTargetDataItem::setExtJoint(const vtl::rob::ExtJoint& axes)
{
    auto value = getJointTargetA();
    // The kept pose is not recalculated from the new axes; a caller that needs them to match must
    // also call setPose.
    value.extJoint = axes;
    setJointTargetA(value);
}

vtl::rob::PoseTemplate<double> JointTargetDataItem::getPose() const
{
    return pose;
}

void JointTargetDataItem::setPose(const vtl::rob::PoseTemplate<double>& newPose)
{
    // Skips setValue and its check, since nothing is stored in the document.
    pose = newPose;
}

} // namespace vtl::task
