/*
 * Keeps an ordered list of object ids behind a mutex and edits it when input signals 11 to 15 go
 * high. During a run handleInputSignal changes the list directly and hands station deletes to the
 * GUI thread, while setStaticInputSignal works by pushing undo commands. An edit ends in refresh,
 * which derives Front, Number and the Queue text from the list; that text is in turn what
 * readPropertyValues rebuilds the list from. The mutex is not recursive, so it must be released
 * before refresh or another locking method is called.
 */
#include "plugins/smart/component/Queue.h"

#include "plugins/smart/command/RuntimeStateCommands.h"
#include "plugins/smart/component/Declare.h"
#include "plugins/smart/component/GuiQueue.h"

#include "common/AppLogger.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "sdformat/SdfManager.h"
#include "smartcomp/Property.h"
#include "smartcomp/ValueText.h"

#include <QUndoCommand>

#include <algorithm>
#include <stdexcept>

namespace plugin::smart {

namespace {

const char* const kQueueContext = Queue::ClassName;

void push(QUndoCommand* command)
{
    vtl::CommandManager::inst()->pushInternal(command);
}

// Id 0 stands for no object and is refused before the lookup.
bool isQueueRegistered(unsigned id)
{
    return id != 0 && sdf::SdfManager::ExistsAs(id);
}

// Existence is tested at the moment of the delete, because a delete posted to the GUI thread may
// run after the object has gone. Such an id is skipped.
void deleteFromStation(unsigned id)
{
    if (isQueueRegistered(id))
        vtl::ActionManager::inst()->invokeDeleteObjectCommand(int(sdf::SdfManager::Get(id)->getType()), id);
}

} // namespace

Queue::Queue(std::shared_ptr<sdf::Element> element)
    : SmartComponent(std::move(element), sdf::ObjectType::Queue)
{
}

// The switches below test the numbers given here: 1 to 4 are properties, 11 to 15 are input
// signals. A number changed here has to change there too.
void Queue::Declare(vtl::smartcomp::SmartComponent* component)
{
    declareProperty(component, 1, "Back", "ObjectId", 0u, true, false)
        ->setDescription(Translated(kQueueContext, QT_TRANSLATE_NOOP("plugin::smart::Queue", "Object to enqueue")));
    declareProperty(component, 2, "Front", "ObjectId", 0u, true, true)
        ->setDescription(Translated(kQueueContext, QT_TRANSLATE_NOOP("plugin::smart::Queue", "First object in queue")));
    // The word null stands for an empty queue, and both rebuild and getQueueText depend on it.
    declareProperty(component, 3, "Queue", "String", "null", false, true)
        ->setDescription(Translated(kQueueContext, QT_TRANSLATE_NOOP("plugin::smart::Queue", "Queue of ObjectId")));
    declareProperty(component, 4, "Number", "Int32", 0, true, true)
        ->setDescription(
            Translated(kQueueContext, QT_TRANSLATE_NOOP("plugin::smart::Queue", "The number of objects in the queue")));
    declareSignal(component, 11, "Enqueue", "DigitalInput", 0, true, true)
        ->setDescription(
            Translated(kQueueContext, QT_TRANSLATE_NOOP("plugin::smart::Queue", "Adds the Back object to the queue")));
    declareSignal(component, 12, "Dequeue", "DigitalInput", 0, true, true)
        ->setDescription(
            Translated(kQueueContext, QT_TRANSLATE_NOOP("plugin::smart::Queue", "Removes the Front object from the queue")));
    declareSignal(component, 13, "Clear", "DigitalInput", 0, true, true)
        ->setDescription(Translated(kQueueContext, QT_TRANSLATE_NOOP("plugin::smart::Queue", "Clears the queue")));
    declareSignal(component, 14, "Delete", "DigitalInput", 0, true, true)
        ->setDescription(Translated(
            kQueueContext,
            QT_TRANSLATE_NOOP("plugin::smart::Queue", "Removes the Front object from the queue and from the station")));
    declareSignal(component, 15, "DeleteAll", "DigitalInput", 0, true, true)
        ->setDescription(Translated(
            kQueueContext,
            QT_TRANSLATE_NOOP("plugin::smart::Queue", "Clears the queue and removes all objects from the station")));
}

std::any Queue::getPropertyValueImpl(unsigned id)
{
    switch (id) {
    case 1: return back;
    case 2: return front;
    case 4: {
        const std::lock_guard lock(mutex);
        return int(queue.size());
    }
    default: throw std::logic_error("unknown property id");
    }
}

void Queue::setPropertyValue(unsigned id, const std::string& text)
{
    if (!shouldSetProperty(id, text))
        return;
    // The base class stores the text first, and the members are then parsed from the stored value
    // rather than from the argument.
    SmartComponent::setPropertyValue(id, text);
    const vtl::smartcomp::SetRecordGuard record(propertiesBeingSet, id);
    if (id == 1) {
        back = vtl::smartcomp::parseObjectId(getProperty(1)->value());
    } else if (id == 3) {
        // A new Queue text replaces the whole list, then refresh brings Front and Number into line
        // with it. refresh writes through the base class, so it does not come back into this
        // method.
        rebuild(getProperty(3)->value());
        refresh();
    }
}

// Loads the members from the stored texts and writes no property, so Front is taken as stored here
// and not derived from the list.
void Queue::readPropertyValues()
{
    back = vtl::smartcomp::parseObjectId(getProperty(1)->value());
    front = vtl::smartcomp::parseObjectId(getProperty(2)->value());
    rebuild(getProperty(3)->value());
}

// The text "12 7 30 " gives a list with 12 at the front and 30 at the back; "null" gives an empty
// one. The ids are parsed into a local list outside the lock, so if parsing throws, the old queue
// stays as it was.
void Queue::rebuild(const std::string& text)
{
    std::deque<unsigned> ids;
    if (text != "null") {
        auto in = vtl::smartcomp::numberStream(text);
        std::string token;
        while (in >> token)
            ids.push_back(vtl::smartcomp::parseObjectId(token));
    }
    const std::lock_guard lock(mutex);
    queue = std::move(ids);
}

// Produces the form that rebuild reads: ids 12 and 7 become "12 7 ", with a space after the last
// id too, which the stream extraction ignores.
std::string Queue::getQueueText() const
{
    const std::lock_guard lock(mutex);
    if (queue.empty())
        return "null";
    std::string text;
    for (const unsigned id : queue)
        text += std::to_string(id) + " ";
    return text;
}

// Names the base setter to get past this class's own setPropertyValue, which for id 3 would
// rebuild the list and call refresh again.
void Queue::writeDerived(unsigned id, const std::string& text)
{
    SmartComponent::setPropertyValue(id, text);
    endSetPropertyValue(id);
}

void Queue::refresh()
{
    std::size_t count = 0;
    {
        // Front and count are read under one lock so that both describe the same list. The lock
        // ends before the writes because getQueueText takes the same mutex.
        const std::lock_guard lock(mutex);
        front = queue.empty() ? 0 : queue.front();
        count = queue.size();
    }
    writeDerived(2, std::to_string(front));
    writeDerived(4, std::to_string(count));
    writeDerived(3, getQueueText());
}

bool Queue::contains(unsigned id) const
{
    const std::lock_guard lock(mutex);
    return std::find(queue.begin(), queue.end(), id) != queue.end();
}

std::vector<unsigned> Queue::queuedObjects() const
{
    const std::lock_guard lock(mutex);
    return {queue.begin(), queue.end()};
}

// Adds the id without looking for a duplicate. Both signal handlers test contains first, and that
// test is what keeps Enqueue from queuing an object twice.
void Queue::enqueueObject(unsigned id)
{
    {
        const std::lock_guard lock(mutex);
        queue.push_back(id);
    }
    refresh();
}

// The reverse of enqueueObject. The id must be the last one queued; otherwise it throws and the
// list is unchanged, so an edit reversed out of order is noticed.
void Queue::removeLastObject(unsigned id)
{
    {
        const std::lock_guard lock(mutex);
        if (queue.empty() || queue.back() != id)
            throw std::logic_error("object " + std::to_string(id) + " is not the last one queued");
        queue.pop_back();
    }
    refresh();
}

// The caller names the id it expects at the front. With 12 7 queued, 12 leaves 7, while 7 throws
// and changes nothing.
void Queue::dequeueObject(unsigned id)
{
    {
        const std::lock_guard lock(mutex);
        if (queue.empty() || queue.front() != id)
            throw std::logic_error("object " + std::to_string(id) + " is not the front of the queue");
        queue.pop_front();
    }
    refresh();
}

// The reverse of dequeueObject: after 12 was taken from 12 7, putting it back in front restores
// the old order.
void Queue::pushFrontObject(unsigned id)
{
    {
        const std::lock_guard lock(mutex);
        queue.push_front(id);
    }
    refresh();
}

void Queue::clearQueue()
{
    {
        const std::lock_guard lock(mutex);
        queue.clear();
    }
    refresh();
}

// The ids come front first, as queuedObjects returns them, because each one is dequeued from the
// front in turn. Both steps for each object fall inside one macro.
void Queue::deleteAll(const std::vector<unsigned>& ids)
{
    auto* commands = vtl::CommandManager::inst();
    commands->beginMacro();
    try {
        for (const unsigned id : ids) {
            push(new DequeueObjectCommand(id, getId()));
            deleteFromStation(id);
        }
    } catch (...) {
        // The macro has to be closed on failure as well, or later commands would be gathered into
        // it.
        commands->endMacro();
        throw;
    }
    commands->endMacro();
}

void Queue::handleInputSignal(unsigned id, int value, std::int64_t)
{
    if (value == 0)
        return;
    switch (id) {
    case 11:
        if (isQueueRegistered(back) && !contains(back))
            enqueueObject(back);
        break;
    case 12: {
        // The braces of this case end the lock before refresh, which locks the mutex itself.
        const std::lock_guard lock(mutex);
        if (queue.empty())
            return;
        queue.pop_front();
    }
        refresh();
        break;
    case 13:
        if (!queuedObjects().empty())
            clearQueue();
        break;
    case 14:
        if (isQueueRegistered(front)) {
            // Station objects change on the GUI thread only.
            const unsigned object = front;
            PostToGuiThread("Deleting object " + std::to_string(object), [object] { deleteFromStation(object); });
            // dequeueObject ends in refresh, which overwrites front with the next id, so the
            // delete works on the copy taken before.
            dequeueObject(object);
        }
        break;
    case 15: {
        // A snapshot of the ids: objects queued after this signal are not among those deleted. The
        // list itself is emptied by deleteAll when the posted job runs.
        const std::vector<unsigned> ids = queuedObjects();
        if (ids.empty())
            return;
        const unsigned self = getId();
        // The job carries the queue's id instead of a pointer, because the queue may be gone when
        // the job runs.
        PostToGuiThread("Deleting the queued objects", [self, ids] {
            if (sdf::SdfManager::ExistsAs<Queue>(self))
                sdf::SdfManager::Get<Queue>(self)->deleteAll(ids);
        });
        break;
    }
    default: throw std::logic_error("unknown signal id " + std::to_string(id));
    }
}

void Queue::setStaticInputSignal(unsigned id, vtl::smartcomp::SignalValue value)
{
    if (IntOf(value) == 0)
        return;
    switch (id) {
    case 11:
        if (isQueueRegistered(back) && !contains(back))
            push(new EnqueueObjectCommand(back, getId()));
        break;
    case 12:
        // An empty queue pushes no command, so a signal without effect leaves no undo step.
        if (!queuedObjects().empty())
            push(new DequeueObjectCommand(front, getId()));
        break;
    case 13:
        if (!queuedObjects().empty())
            push(new ClearQueueCommand(getId()));
        break;
    case 14:
        if (isQueueRegistered(front))
            deleteAll({front});
        break;
    case 15: {
        const std::vector<unsigned> ids = queuedObjects();
        if (!ids.empty())
            deleteAll(ids);
        break;
    }
    default: throw std::logic_error("unknown signal id " + std::to_string(id));
    }
}

void Queue::execute(std::int64_t)
{
    throw std::logic_error("a queue is never activated");
}

// Front needs no test of its own, since refresh takes it from the list.
bool Queue::isObjectUsed(unsigned objectId) const
{
    return objectId == back || contains(objectId);
}

bool Queue::validatePropertyValue(unsigned id, const std::string& text) const
{
    if (id != 1 && id != 2)
        return true;
    // An id that is 0 or not registered is replaced by 1 for the lookup, so the type check below
    // is then made on object 1.
    const unsigned object = unsigned(std::stoi(text, nullptr, 10));
    return checkPropertyObjectType(id, sdf::SdfManager::Get(isQueueRegistered(object) ? object : 1));
}

vtl::rob::PoseTemplate<double> Queue::getPose() const
{
    vtl::AppLogger::inst().error("Queue '" + getName() + "' has no pose; the identity is given");
    return {};
}

void Queue::setPose(const vtl::rob::PoseTemplate<double>&)
{
    vtl::AppLogger::inst().error("Queue '" + getName() + "' has no pose; it is not set");
}

// Back and Front follow the same rule, so the property id is ignored; a null object is refused.
bool Queue::checkPropertyObjectType(unsigned, sdf::SdfObject* object) const
{
    return object && IsMovableKind(object->getType());
}

} // namespace plugin::smart
