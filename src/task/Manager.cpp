/*
 * Sets up the task model and removes objects from it. Init registers the instruction kinds and has
 * to run before any instruction is built, since an unknown kind is refused. Load then makes the
 * tasks from the station element and, once all of them exist, the operations. The single Manager
 * only lists tasks, while Remove deletes any one registered object.
 */
#include "task/Manager.h"

#include "task/ActionInst.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/Task.h"
#include "task/StationElement.h"
#include "task/WObjDataItem.h"

#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "sdformat/WristInterface.h"

#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace vtl::task {

Manager* Manager::inst()
{
    static Manager manager;
    return &manager;
}

Manager::Manager()
    : tasks(std::make_unique<std::list<Task*>>())
{
}

Manager::~Manager() = default;

void Manager::add(Task* task)
{
    tasks->push_back(task);
}

// Does nothing when the task is not listed.
void Manager::remove(Task* task)
{
    tasks->remove(task);
}

const std::list<Task*>& GetAllTasks()
{
    return Manager::inst()->getTasks();
}

void Init()
{
    // A second registration of the same class would throw in Register, so repeated calls have to
    // be stopped here.
    static std::once_flag registered;
    std::call_once(registered, [] {
        Instruction::RegisterType<MoveC>("MoveC");
        Instruction::RegisterType<MoveAbsJ>("MoveAbsJ");
        Instruction::RegisterType<MoveJ>("MoveJ");
        Instruction::RegisterType<MoveL>("MoveL");
        Instruction::RegisterType<ActionInst>("ActionInst");
    });
}

void Load()
{
    const auto station = StationElement();
    // Collected first, so the creating loop does not walk the live child list; the operations pass
    // below uses the same vector.
    std::vector<std::shared_ptr<sdf::Element>> taskElements;
    for (const auto& child : station->children("task"))
        taskElements.push_back(child);

    for (const auto& element : taskElements) {
        const unsigned wristId = element->asUInt("wrist_id");
        // An unregistered id already throws here; the test below catches objects of another kind.
        sdf::SdfObject* object = sdf::SdfManager::Get(wristId);
        auto* wrist = dynamic_cast<sdf::WristInterface*>(object);
        if (!wrist || !object->isType(sdf::ObjectType::Wrist))
            throw std::runtime_error("task " + std::to_string(element->getId()) + ": object "
                                     + std::to_string(wristId) + " is no wrist");
        Task* task = Task::Create(element, wrist->getManipulator(), wrist);
        wrist->setTask(task);
    }

    // Children are kept by id and resolved on use, so their order in the
    // document does not matter.
    std::vector<std::shared_ptr<sdf::Element>> operationElements;
    for (const auto& child : station->children("operation"))
        operationElements.push_back(child);
    for (const auto& taskElement : taskElements) {
        for (const auto& child : taskElement->children("operation"))
            operationElements.push_back(child);
    }
    for (const auto& element : operationElements)
        Operation::Create(element);
}

void Remove(unsigned id)
{
    sdf::SdfObject* object = sdf::SdfManager::Get(id);
    if (dynamic_cast<WObjOFramePositionalProxy*>(object))
        throw std::logic_error("object frame " + std::to_string(id) + " goes with its work object");
    // The element is reached through the object, so deleting the object comes last.
    sdf::SdfManager::Remove(id);
    if (const auto& element = object->getElement())
        element->removeFromParent();
    delete object;
}

} // namespace vtl::task
