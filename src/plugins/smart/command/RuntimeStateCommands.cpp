/*
 * Undo steps that change a queue's objects, a counter's count or the saved station states. The
 * queue and counter steps keep ids and no pointers, so a lookup that fails shows as an exception
 * from redo or undo. Whatever undo has to return to is read in the constructors, so a command must
 * be made while that state still holds. The state step shares ownership of the state's document
 * element, which lets undo insert it again and rebuild the state from it.
 */
#include "plugins/smart/command/RuntimeStateCommands.h"

#include "plugins/smart/component/Counter.h"
#include "plugins/smart/component/Queue.h"

#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "simulation/Manager.h"
#include "simulation/State.h"
#include "station/StationData.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace plugin::smart {

namespace {

// An id of another kind, or of nothing, ends in an exception that names it, so callers use the
// result without a null test.
template <typename Component>
Component* runtimeComponentOf(unsigned id, const char* kind)
{
    if (!sdf::SdfManager::ExistsAs<Component>(id))
        throw std::runtime_error("object " + std::to_string(id) + " is no " + kind);
    return sdf::SdfManager::Get<Component>(id);
}

Queue* queueOf(unsigned id)
{
    return runtimeComponentOf<Queue>(id, "queue");
}

Counter* counterOf(unsigned id)
{
    return runtimeComponentOf<Counter>(id, "counter");
}

} // namespace

EnqueueObjectCommand::EnqueueObjectCommand(unsigned objectId, unsigned queueId)
    : m_objectId(objectId), m_queueId(queueId)
{
}

EnqueueObjectCommand::~EnqueueObjectCommand() = default;

void EnqueueObjectCommand::redo()
{
    queueOf(m_queueId)->enqueueObject(m_objectId);
}

void EnqueueObjectCommand::undo()
{
    // Counts on the undo order: later edits of the queue are already undone, so the object added
    // by redo is the last one again.
    queueOf(m_queueId)->removeLastObject(m_objectId);
}

DequeueObjectCommand::DequeueObjectCommand(unsigned objectId, unsigned queueId)
    : m_objectId(objectId), m_queueId(queueId)
{
}

DequeueObjectCommand::~DequeueObjectCommand() = default;

void DequeueObjectCommand::redo()
{
    queueOf(m_queueId)->dequeueObject(m_objectId);
}

void DequeueObjectCommand::undo()
{
    // Putting the object at the front restores the order when redo took it from the head.
    queueOf(m_queueId)->pushFrontObject(m_objectId);
}

ClearQueueCommand::ClearQueueCommand(unsigned queueId) : m_queueText(queueOf(queueId)->getQueueText()), m_queueId(queueId)
{
}

ClearQueueCommand::~ClearQueueCommand() = default;

void ClearQueueCommand::redo()
{
    queueOf(m_queueId)->clearQueue();
}

void ClearQueueCommand::undo()
{
    queueOf(m_queueId)->setPropertyValue(3, m_queueText);
}

IncreaseCounterCommand::IncreaseCounterCommand(unsigned counterId)
    : m_counterId(counterId), m_previousCount(counterOf(counterId)->count())
{
}

IncreaseCounterCommand::~IncreaseCounterCommand() = default;

void IncreaseCounterCommand::redo()
{
    // Starts from the saved count and not the current one: with 4 saved, each redo sets 5 and each
    // undo 4.
    counterOf(m_counterId)->setCount(m_previousCount + 1);
}

void IncreaseCounterCommand::undo()
{
    counterOf(m_counterId)->setCount(m_previousCount);
}

RemoveStateCommand::RemoveStateCommand(const QVariantList& args) : vtl::ActionCommand(args)
{
    if (argList().size() < 1)
        throw std::invalid_argument("removing a saved state needs its id");
    m_stateId = this->args(0).toUInt();
    // Tested before the lookup below, whose result is dereferenced at once.
    if (!vtl::simulation::GetStates().contains(m_stateId))
        throw std::invalid_argument("there is no saved state " + std::to_string(m_stateId));
    m_stateElement = vtl::simulation::GetState(m_stateId)->getElement();
    m_parent = m_stateElement->parent();
    // The index has a meaning only under a parent and must be read before redo detaches the
    // element.
    if (m_parent.lock())
        m_position = m_stateElement->index();
}

RemoveStateCommand::~RemoveStateCommand() = default;

void RemoveStateCommand::redo()
{
    vtl::simulation::RemoveState(m_stateId);
}

void RemoveStateCommand::undo()
{
    // The removal detached the element; without it back in the document the
    // next save would lose the state again.
    auto parent = m_parent.lock();
    // With the old parent gone, the station's "simulation" element takes its place and the state
    // goes to its end. Both are stored for the next undo.
    if (!parent) {
        parent = vtl::GetStationElem()->touch("simulation");
        m_parent = parent;
        m_position = int(parent->count());
    }
    // The parent may have lost children since: a saved position of 5 with 3 children left becomes
    // 3, just behind the last.
    parent->insert(unsigned(std::min<std::uint64_t>(std::uint64_t(m_position), parent->count())), m_stateElement);
    try {
        vtl::simulation::State::Create(m_stateElement);
    } catch (...) {
        // If the state cannot be built, its element leaves the document again, so that both agree,
        // and the caller gets the exception.
        m_stateElement->removeFromParent();
        throw;
    }
}

} // namespace plugin::smart
