/*
 * Builds, loads, queries and tears down a task: the data items, paths and operations that belong
 * to one wrist. Build writes a new "task" element with its default tool, work object, speeds and
 * zones, then hands it to Create, which turns an element into live objects. Create reads data
 * items before paths, and the destructor deletes in the opposite direction, since moves refer to
 * items. The task holds its parts as raw pointers in three lists that the add and remove methods
 * maintain, and deletes whatever is still listed when it goes.
 */
#include "task/Task.h"

#include "controller/ControllerInterface.h"
#include "task/DataItem.h"
#include "task/Manager.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/Path.h"
#include "task/StationElement.h"
#include "task/WObjDataItem.h"

#include "broker/SignalBroker.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "sdformat/WristInterface.h"

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace vtl::task {

// Build reads this to choose between the two zone tables, so switching it affects tasks built
// afterwards and leaves the stored zones of existing ones alone.
std::atomic<bool> Task::usePercent{false};

namespace {

using vtl::rob::SpeedData;
using vtl::rob::ZoneData;

// Holds a reference, so filling the table does not read the constant. The value is read when Build
// runs, which keeps the table independent of the order in which static objects are initialised.
struct NamedSpeed
{
    const char* name;
    const SpeedData& value;
};

struct NamedZone
{
    const char* name;
    const ZoneData& value;
};

// The order counts: Build draws one id per row from top to bottom, so moving a row changes the ids
// of new tasks.
const std::array<NamedSpeed, 25> defaultSpeeds{{
    {"v5", SpeedData::v5},       {"v10", SpeedData::v10},     {"v20", SpeedData::v20},
    {"v30", SpeedData::v30},     {"v40", SpeedData::v40},     {"v50", SpeedData::v50},
    {"v60", SpeedData::v60},     {"v80", SpeedData::v80},     {"v100", SpeedData::v100},
    {"v150", SpeedData::v150},   {"v200", SpeedData::v200},   {"v300", SpeedData::v300},
    {"v400", SpeedData::v400},   {"v500", SpeedData::v500},   {"v600", SpeedData::v600},
    {"v800", SpeedData::v800},   {"v1000", SpeedData::v1000}, {"v1500", SpeedData::v1500},
    {"v2000", SpeedData::v2000}, {"v2500", SpeedData::v2500}, {"v3000", SpeedData::v3000},
    {"v4000", SpeedData::v4000}, {"v5000", SpeedData::v5000}, {"v6000", SpeedData::v6000},
    {"v7000", SpeedData::v7000},
}};

const std::array<NamedZone, 15> metricZones{{
    {"fine", ZoneData::fine}, {"z0", ZoneData::z0},     {"z1", ZoneData::z1},     {"z5", ZoneData::z5},
    {"z10", ZoneData::z10},   {"z15", ZoneData::z15},   {"z20", ZoneData::z20},   {"z30", ZoneData::z30},
    {"z40", ZoneData::z40},   {"z50", ZoneData::z50},   {"z60", ZoneData::z60},   {"z80", ZoneData::z80},
    {"z100", ZoneData::z100}, {"z150", ZoneData::z150}, {"z200", ZoneData::z200},
}};

const std::array<NamedZone, 13> percentZones{{
    {"FINE", ZoneData::FINE},     {"CNT0", ZoneData::CNT0},   {"CNT1", ZoneData::CNT1},
    {"CNT5", ZoneData::CNT5},     {"CNT10", ZoneData::CNT10}, {"CNT15", ZoneData::CNT15},
    {"CNT20", ZoneData::CNT20},   {"CNT30", ZoneData::CNT30}, {"CNT40", ZoneData::CNT40},
    {"CNT50", ZoneData::CNT50},   {"CNT60", ZoneData::CNT60}, {"CNT80", ZoneData::CNT80},
    {"CNT100", ZoneData::CNT100},
}};

// A template because the two zone tables are arrays of different length, 15 and 13 rows, and
// therefore different types.
template <typename Zones>
void appendZones(const std::shared_ptr<sdf::Element>& taskElement, const Zones& zones)
{
    for (const NamedZone& zone : zones)
        DataItem::BuildElement(taskElement, sdf::SdfManager::GenerateNextId(), zone.name, zone.value, true);
}

} // namespace

Task::Task(std::shared_ptr<sdf::Element> element_, vtl::layout::Manipulator* manipulator_,
           sdf::WristInterface* wrist_)
    : SdfObject(std::move(element_), sdf::ObjectType::Task)
    , manipulator(manipulator_)
    , wrist(wrist_)
{
    // Reads the member element, not the parameter element_, which is empty after the move in the
    // initialiser list.
    controllerId = element->asUInt("controller_id");
    setObjParentAsDefault();
}

Task::~Task()
{
    // Leaves the manager's list first, so the task cannot be found there while its parts are being
    // deleted.
    Manager::inst()->remove(this);
    // The member list is emptied before the loop. A removeOperation call made during a delete then
    // works on the empty member and cannot disturb the vector being walked. Paths and items are
    // handled the same way.
    const std::vector<Operation*> ownOperations = std::exchange(operations, {});
    for (Operation* operation : ownOperations) {
        if (sdf::Contains(operation->id) && sdf::Get(operation->id) == operation)
            sdf::SdfManager::Remove(operation->id);
        delete operation;
    }
    // Paths before items: their moves refer to the data items.
    const std::vector<Path*> ownPaths = std::exchange(paths, {});
    for (Path* path : ownPaths) {
        if (sdf::Contains(path->id) && sdf::Get(path->id) == path)
            sdf::SdfManager::Remove(path->id);
        delete path;
    }
    const std::vector<DataItem*> items = std::exchange(dataItems, {});
    for (DataItem* item : items) {
        // Only this item's own registration: its id may have been taken since.
        if (sdf::Contains(item->id) && sdf::Get(item->id) == item)
            sdf::SdfManager::Remove(item->id);
        delete item;
    }
}

Task* Task::Build(unsigned id, std::string_view name, vtl::layout::Manipulator* manipulator,
                  sdf::WristInterface* wrist, unsigned controllerId)
{
    // Checked before the element is appended, so this refusal leaves the station document
    // unchanged.
    if (!wrist)
        throw std::invalid_argument("a task needs a wrist");
    const auto station = StationElement();
    // The name "R1" gives an element named "R1_Task".
    auto element = station->appendObject("task", id, std::string(name) + "_Task");
    try {
        element->set("controller_id", controllerId);
        element->set("wrist_id", wrist->getId());

        // Ids are drawn in this order: tool0, wobj0, wobj0's object frame,
        // the speeds, the zones.
        DataItem::BuildElement(element, sdf::SdfManager::GenerateNextId(), "tool0", vtl::rob::ToolData(), true);
        auto wobj0 = DataItem::BuildElement(element, sdf::SdfManager::GenerateNextId(), "wobj0",
                                            vtl::rob::WObjData(), true);
        wobj0->set("oframeid", sdf::SdfManager::GenerateNextId());
        for (const NamedSpeed& speed : defaultSpeeds)
            DataItem::BuildElement(element, sdf::SdfManager::GenerateNextId(), speed.name, speed.value, true);
        // With metric zones this block calls GenerateNextId 3 + 25 + 15 = 43 times, with percent
        // zones 3 + 25 + 13 = 41 times.
        if (usePercent)
            appendZones(element, percentZones);
        else
            appendZones(element, metricZones);

        return Create(element, manipulator, wrist);
    } catch (...) {
        // Also covers a failure inside Create, which deletes its task object but leaves the
        // element it was given; the half-filled element is taken out here.
        element->removeFromParent();
        throw;
    }
}

Task* Task::Create(std::shared_ptr<sdf::Element> element, vtl::layout::Manipulator* manipulator,
                   sdf::WristInterface* wrist)
{
    if (!element || element->label() != "task")
        throw std::logic_error("a task needs a \"task\" element");
    if (!wrist)
        throw std::invalid_argument("a task needs a wrist");
    // 0 stands for "none" wherever an id is looked up.
    if (element->getId(false) == 0)
        throw std::runtime_error("task element without object id");

    // The unique_ptr frees the task if registering it throws; ownership is released only once that
    // has succeeded.
    std::unique_ptr<Task> owned(new Task(element, manipulator, wrist));
    sdf::SdfManager::Add(owned.get());
    Task* task = owned.release();
    Manager::inst()->add(task);

    try {
        // Taken first: reading an item may complete its element.
        std::vector<std::shared_ptr<sdf::Element>> items;
        for (const auto& child : element->children("dataitem"))
            items.push_back(child);
        for (const auto& child : items) {
            DataItem* item = DataItem::Create(child, nullptr);
            // Type and name both have to match, as an item of another type may bear the same name.
            // Neither item is required: without a "wobj0" the member is not set here, and
            // updateUlvarObjects tests for that.
            if (item->isType(sdf::ObjectType::WObjDataItem) && item->getName() == "wobj0")
                task->wobj0 = item;
            else if (item->isType(sdf::ObjectType::ToolDataItem) && item->getName() == "tool0")
                task->tool0 = item;
        }
        // After the data items: moves resolve the items their arguments name.
        std::vector<std::shared_ptr<sdf::Element>> pathElements;
        for (const auto& child : element->children("path"))
            pathElements.push_back(child);
        for (const auto& child : pathElements)
            Path::Create(child);
    } catch (...) {
        // Unregisters and deletes the paths and items made so far and leaves
        // the list.
        sdf::SdfManager::Remove(task->id);
        delete task;
        throw;
    }
    return task;
}

vtl::ControllerInterface* Task::getController() const
{
    // Looked up by id at each call and not kept, so no stale pointer remains here when the
    // controller object is replaced.
    return sdf::SdfManager::Get<vtl::ControllerInterface>(controllerId);
}

unsigned Task::getManipulatorId() const
{
    return wrist->getRobotId();
}

unsigned Task::getWristId() const
{
    return wrist->getId();
}

std::vector<unsigned> Task::getPathIds()
{
    std::vector<unsigned> ids;
    ids.reserve(paths.size());
    for (const Path* path : paths)
        ids.push_back(path->getId());
    return ids;
}

// The task deletes the paths still in its list, so a path must be added only once.
void Task::addPath(Path* path)
{
    paths.push_back(path);
}

// Takes the path out without deleting it. A path that is not listed is no error, which the
// destructor relies on after emptying its lists.
void Task::removePath(Path* path)
{
    std::erase(paths, path);
}

// Shared walk behind the three in-use questions. It skips instructions that are not moves and
// stops at the first hit; a task without paths gives false.
template <typename Uses>
static bool anyMoveOf(const std::vector<Path*>& paths, Uses uses)
{
    for (Path* path : paths) {
        for (Instruction* instruction : path->getInstructions()) {
            if (auto* move = dynamic_cast<MoveInst*>(instruction); move && uses(*move))
                return true;
        }
    }
    return false;
}

// Asks the moves themselves instead of keeping a count, so nothing has to be updated when a move's
// arguments change.
bool Task::isSpeeddataInUse(unsigned itemId)
{
    return anyMoveOf(paths, [itemId](const MoveInst& move) { return move.hasSpeeddata(itemId); });
}

bool Task::isTooldataInUse(unsigned itemId)
{
    return anyMoveOf(paths, [itemId](const MoveInst& move) { return move.hasTooldata(itemId); });
}

bool Task::isWobjdataInUse(unsigned itemId)
{
    return anyMoveOf(paths, [itemId](const MoveInst& move) { return move.hasWobjdata(itemId); });
}

void Task::addDataItem(DataItem* item)
{
    dataItems.push_back(item);
}

void Task::removeDataItem(DataItem* item)
{
    std::erase(dataItems, item);
}

void Task::addOperation(Operation* operation)
{
    operations.push_back(operation);
}

void Task::removeOperation(Operation* operation)
{
    std::erase(operations, operation);
}

// Compares the display string exactly and returns the first speed item that matches. Items of
// other types with the same text are passed over, and 0 means there is no such speed.
unsigned Task::getSpeedId(const std::string& name) const
{
    for (const DataItem* item : dataItems) {
        if (dynamic_cast<const SpeedDataItem*>(item) && item->getDisplayString() == name)
            return item->getId();
    }
    return 0;
}

// Applies a move of the task frame in three passes: tools, work objects, then targets. In each the
// delta multiplies from the left, so it acts in the frame the pose is given in: a pure shift of
// 100 along x takes a frame at x = 10 to x = 110.
void Task::updateUlvarObjects(const vtl::rob::PoseTemplate<double>& delta)
{
    for (DataItem* item : dataItems) {
        auto* tool = dynamic_cast<ToolDataItem*>(item);
        if (!tool)
            continue;
        // A tool with robhold set keeps its frame and gets no signal; only one not held by the
        // robot is moved.
        const auto value = tool->getToolDataAsIs();
        if (value.robhold)
            continue;
        tool->updateTFrame(delta * value.tframe);
        vtl::broker::SignalBroker::updateToolData(tool->getId());
    }

    for (DataItem* item : dataItems) {
        auto* wobj = dynamic_cast<WObjDataItem*>(item);
        // wobj0 itself stays put, which is why the targets given in it have to be moved one by one
        // below.
        if (!wobj || item == wobj0)
            continue;
        const auto value = wobj->getWobjDataAsIs();
        // All three conditions are needed for a new pose, but the update signal below goes out for
        // each work object other than wobj0, moved or not.
        if (value.ufprog && !value.robhold && !wobj->hasAnchor())
            wobj->setPose(delta * value.uframe);
        vtl::broker::SignalBroker::updateWObj(wobj->getId());
    }

    // Only targets given in wobj0 move; a task without it has none, and
    // stopping with an error here would leave the task frame's move half done.
    if (!wobj0)
        return;
    for (DataItem* item : dataItems) {
        auto* target = dynamic_cast<RobTargetDataItem*>(item);
        if (!target)
            continue;
        const sdf::SdfObject* object = sdf::SdfManager::Get(target->getInstructionId());
        const auto* move = dynamic_cast<const MoveInst*>(object);
        if (!move)
            throw std::logic_error("target " + std::to_string(target->getId()) + " belongs to object "
                                   + std::to_string(object->getId()) + ", which is no move instruction");
        // A target given in another work object keeps its pose, because that pose is relative to
        // the work object and not to wobj0.
        if (move->getWObjItemId() == wobj0->getId())
            target->setPose(delta * target->getPose());
    }
}

bool Task::GetZoneUsePercent()
{
    return usePercent;
}

void Task::SetZoneUsePercent()
{
    usePercent = true;
}

} // namespace vtl::task
