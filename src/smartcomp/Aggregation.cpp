/*
 * Keeps the connections of a component that is made of child components, and passes signal values
 * along them. One table owns signal connections and property bindings alike, keyed by a shared id.
 * A separate list, order, holds the ids of the signal connections alone, and each one's stored
 * index must equal its place there. The constructor builds both from the element, and every method
 * that inserts, deletes or moves a signal connection updates list and indices together. An
 * incoming signal is then fired along its matching connections in that order. Diagram positions of
 * children are held in memory and mirrored in "xy" entries.
 */
#include "smartcomp/Aggregation.h"

#include "smartcomp/Connection.h"
#include "smartcomp/Property.h"
#include "smartcomp/SCSignal.h"

#include "rob/Vec3.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace vtl::smartcomp {

namespace {

int pixel(double value, const char* what)
{
    // The limits are one wider than int because the cast drops the fraction: -2147483648.5 still
    // becomes -2147483648. Casting anything beyond them, or a NaN, would be undefined behaviour,
    // so those throw instead.
    if (!std::isfinite(value) || value <= std::numeric_limits<int>::min() - 1.0
        || value >= std::numeric_limits<int>::max() + 1.0)
        throw std::runtime_error(std::string("diagram ") + what + " " + std::to_string(value) + " is out of range");
    return static_cast<int>(value); // truncates toward zero
}

// The child id of an "xy" entry, truncated toward zero like the coordinates;
// none for a number that no id truncates from.
std::optional<unsigned> objectIdOf(double value)
{
    // Written as a negated range so that NaN, which fails both comparisons, also gives none. -0.5
    // passes and becomes id 0, while -1 does not.
    if (!(value > -1.0 && value < std::numeric_limits<unsigned>::max() + 1.0))
        return std::nullopt;
    return static_cast<unsigned>(value);
}

} // namespace

Aggregation::Aggregation(std::shared_ptr<sdf::Element> element, sdf::ObjectType type)
    : SmartComponent(std::move(element), type)
{
    // The parameter of the same name was moved from in the initializer list, so the member has to
    // be named through this.
    sdf::Element& own = *this->element;
    roleObject = own.touch("role_object")->Get<unsigned int>();
    for (const auto& entry : own.children("connection"))
        enterConnection(std::unique_ptr<Connection>(new Connection(entry)));
    // Needs the table filled first, since it looks up each connection element by id.
    renumberSignalConnections();
    for (const auto& entry : own.children("child"))
        addObjChild(entry);
    // The three numbers are child id, x and y: (7, 120.9, -3.5) puts child 7 at (120, -3). For a
    // repeated child the first entry counts, which is also the one writeXY later updates.
    for (const auto& entry : own.children("xy")) {
        const auto xy = entry->Get<vtl::rob::Vec3Template<double>>();
        const auto childId = objectIdOf(xy.x);
        if (!childId)
            throw std::runtime_error("diagram position of the child " + std::to_string(xy.x));
        positions.try_emplace(*childId, pixel(xy.y, "x"), pixel(xy.z, "y"));
    }
}

Aggregation::~Aggregation()
{
    // Destroys the connections while the other members and the base class still exist.
    table.clear();
}

vtl::rob::PoseTemplate<double> Aggregation::getPose() const
{
    return sdf::SdfNode::getPose();
}

void Aggregation::setPose(const vtl::rob::PoseTemplate<double>& newPose)
{
    sdf::SdfNode::setPose(newPose);
}

bool Aggregation::canAttachTo(const sdf::SdfNode* target) const
{
    return AttachableNode::canAttachTo(target);
}

// A fixed answer; the children are not asked.
bool Aggregation::hasVisual() const
{
    return true;
}

bool Aggregation::isMovable() const
{
    return true;
}

bool Aggregation::isObjectUsed(unsigned objectId) const
{
    return std::any_of(getProperties().begin(), getProperties().end(),
                       [objectId](const auto& entry) { return entry.second->getObjectId() == objectId; });
}

void Aggregation::readPropertyValues() {}

// Accepts any object for any property, a null one included.
bool Aggregation::checkPropertyObjectType(unsigned, sdf::SdfObject*) const
{
    return true;
}

// A position already held for this id wins over the one passed in, and the winner is what gets
// written to the element. Without a position nothing is stored or written.
void Aggregation::addChildComponent(unsigned id, const std::optional<Position>& position)
{
    addObjChildWithSdf(id);
    if (position) {
        const auto [kept, inserted] = positions.try_emplace(id, *position);
        (void)inserted;
        writeXY(id, kept->second);
    }
}

void Aggregation::removeChildComponent(unsigned id)
{
    removeObjChildWithSdf(id);
    positions.erase(id);
}

void Aggregation::setChildXY(unsigned id, int x, int y)
{
    positions[id] = Position(x, y);
    writeXY(id, positions[id]);
}

std::optional<Aggregation::Position> Aggregation::getChildXY(unsigned id) const
{
    const auto found = positions.find(id);
    if (found == positions.end())
        return std::nullopt;
    return found->second;
}

void Aggregation::writeXY(unsigned id, const Position& position)
{
    const vtl::rob::Vec3Template<double> value(id, position.first, position.second);
    for (const auto& entry : element->children("xy")) {
        // Compares truncated ids, as the constructor does, so an entry stored as 7.4 is found
        // again for child 7 rather than gaining a second entry.
        if (objectIdOf(entry->Get<vtl::rob::Vec3Template<double>>().x) == id) {
            entry->Set(value);
            return;
        }
    }
    element->append("xy")->Set(value);
}

void Aggregation::setRoleObject(unsigned id)
{
    element->Set("role_object", id);
    roleObject = id;
}

namespace {

// One above the largest key, or above the floor if no key exceeds it. With floor 10, an empty
// table gives 11 and the keys 3 and 12 give 13.
template <typename Table>
unsigned nextId(const Table& table, unsigned floor)
{
    unsigned largest = floor;
    for (const auto& entry : table)
        largest = std::max(largest, entry.first);
    return largest + 1;
}

} // namespace

unsigned Aggregation::getNextPropertyId() const
{
    return nextId(getProperties(), 10);
}

unsigned Aggregation::getNextSignalId() const
{
    return nextId(getSignals(), 0);
}

// Bindings count too, because they share the table and its ids with signal connections.
unsigned Aggregation::getNextSgConnId() const
{
    return nextId(table, 0);
}

std::vector<Connection*> Aggregation::connections() const
{
    std::vector<Connection*> found;
    for (const auto& [id, connection] : table) {
        if (!connection->isBinding())
            found.push_back(connection.get());
    }
    return found;
}

std::vector<Connection*> Aggregation::bindings() const
{
    std::vector<Connection*> found;
    for (const auto& [id, connection] : table) {
        if (connection->isBinding())
            found.push_back(connection.get());
    }
    return found;
}

// An unknown id throws std::out_of_range, whereas the id of a binding gives null, so callers must
// handle both.
Connection* Aggregation::getConnection(unsigned id) const
{
    Connection* connection = table.at(id).get();
    return connection->isBinding() ? nullptr : connection;
}

Connection* Aggregation::getBinding(unsigned id) const
{
    Connection* connection = table.at(id).get();
    return connection->isBinding() ? connection : nullptr;
}

// Takes ownership. A duplicate id leaves the table unchanged, and the rejected connection is freed
// as the exception leaves. This does not touch order; a signal connection gets its place there
// from placeSignalConnection.
Connection* Aggregation::enterConnection(std::unique_ptr<Connection> connection)
{
    Connection* entered = connection.get();
    if (!table.try_emplace(entered->getId(), std::move(connection)).second)
        throw std::logic_error("object exists");
    return entered;
}

void Aggregation::placeSignalConnection(Connection* connection)
{
    const std::size_t count = order.size();
    const unsigned index = connection->getIndex();
    // Makes room by moving the later ones up. With order 5, 7, 9 and a new connection 8 at index
    // 1, 7 gets index 2, 9 gets 3, and the order becomes 5, 8, 7, 9.
    if (index < count) {
        for (std::size_t i = index; i < count; ++i)
            table.at(order[i])->setIndex(static_cast<unsigned>(i + 1));
        order.insert(order.begin() + index, connection->getId());
    } else {
        // A stored index past the end would leave a gap in the order, and
        // deleting by index would then take out the wrong connection.
        connection->setIndex(static_cast<unsigned>(count));
        order.push_back(connection->getId());
    }
}

void Aggregation::renumberSignalConnections()
{
    std::vector<Connection*> signalConnections;
    for (const auto& entry : element->children("connection")) {
        Connection* connection = table.at(entry->getId()).get();
        if (!connection->isBinding())
            signalConnections.push_back(connection);
    }
    // Stable, so connections with equal stored indices keep their element order. Indices 4, 0, 4
    // become 1, 0, 2, closing gaps and removing duplicates.
    std::stable_sort(signalConnections.begin(), signalConnections.end(),
                     [](const Connection* a, const Connection* b) { return a->getIndex() < b->getIndex(); });
    order.clear();
    for (Connection* connection : signalConnections) {
        connection->setIndex(static_cast<unsigned>(order.size()));
        order.push_back(connection->getId());
    }
}

// Throws std::out_of_range for an unknown id. A binding has no place in order, so it is done once
// it leaves the table.
void Aggregation::deleteConnection(unsigned id)
{
    const auto found = table.find(id);
    if (found == table.end())
        throw std::out_of_range("no connection " + std::to_string(id));
    // Held locally so that its index can still be read after the table entry is gone; it is freed
    // on return.
    std::unique_ptr<Connection> connection = std::move(found->second);
    table.erase(found);
    if (connection->isBinding())
        return;
    const std::size_t index = connection->getIndex();
    // Closes the gap: deleting 8 from 5, 8, 7, 9 gives 7 index 1 and 9 index 2.
    for (std::size_t i = index + 1; i < order.size(); ++i)
        table.at(order[i])->setIndex(static_cast<unsigned>(i - 1));
    order.erase(order.begin() + static_cast<std::ptrdiff_t>(index));
}

void Aggregation::swapOrder(std::size_t first, std::size_t second)
{
    // Both places are checked by at() before anything changes, so a bad one throws with order and
    // indices still in step.
    Connection* a = table.at(order.at(first)).get();
    Connection* b = table.at(order.at(second)).get();
    a->setIndex(static_cast<unsigned>(second));
    b->setIndex(static_cast<unsigned>(first));
    std::swap(order[first], order[second]);
}

void Aggregation::moveSgConnOrderForward(unsigned id)
{
    const std::size_t index = table.at(id)->getIndex();
    // Without this check the unsigned subtraction below would wrap around.
    if (index == 0)
        throw std::out_of_range("the first connection cannot move forward");
    swapOrder(index, index - 1);
}

void Aggregation::moveSgConnOrderBackward(unsigned id)
{
    const std::size_t index = table.at(id)->getIndex();
    if (index + 1 >= order.size())
        throw std::out_of_range("the last connection cannot move backward");
    swapOrder(index, index + 1);
}

std::vector<Connection*> Aggregation::connectionsFrom(unsigned componentId, unsigned signalId) const
{
    std::vector<Connection*> found;
    // Walks order rather than the table, because the sequence returned here is the sequence in
    // which destinations are set.
    for (const unsigned id : order) {
        Connection* connection = table.at(id).get();
        if (connection->matchSrc(componentId, signalId))
            found.push_back(connection);
    }
    return found;
}

// Results come in the table's own sequence, as bindings carry no place in order.
std::vector<Connection*> Aggregation::bindingsFrom(unsigned componentId, unsigned propertyId) const
{
    std::vector<Connection*> found;
    for (const auto& [id, connection] : table) {
        if (connection->isBinding() && connection->matchSrc(componentId, propertyId))
            found.push_back(connection.get());
    }
    return found;
}

// ---- propagation ----

void Aggregation::setPropertyValue(unsigned id, const std::string& text)
{
    if (!shouldSetProperty(id, text))
        return;
    SmartComponent::setPropertyValue(id, text);
    const SetRecordGuard record(propertiesBeingSet, id);
}

void Aggregation::setStaticInputSignal(unsigned id, SignalValue value)
{
    if (checkSignalIsSet(id, value))
        return;
    SmartComponent::setStaticInputSignal(id, value);
    // A local object, so the record lasts through the propagation below and ends when this method
    // returns or throws.
    const SetRecordGuard record(signalsBeingSet, id);
    propagateStaticInputSignal(id, value);
}

void Aggregation::propagateStaticInputSignal(unsigned id, const SignalValue& value)
{
    // The component's own id is the source here: seen from inside, its input signal is where
    // connections to the children start.
    fireStatic(getId(), id, value, getComponentSignal(id)->isAutoReset());
}

void Aggregation::fireStatic(unsigned componentId, unsigned signalId, SignalValue value, bool autoReset) const
{
    for (Connection* connection : connectionsFrom(componentId, signalId)) {
        setDstSignalValue(connection->getDstComponentId(), connection->getDstSignalId(), value);
        // The reset follows at once, so one destination gets the value and then 0 before the next
        // connection fires.
        if (autoReset)
            setDstSignalValue(connection->getDstComponentId(), connection->getDstSignalId(), 0);
    }
}

void Aggregation::fireDynamic(unsigned componentId, unsigned signalId, int value, bool autoReset,
                              std::int64_t time) const
{
    for (Connection* connection : connectionsFrom(componentId, signalId)) {
        handleDstSignalValue(connection->getDstComponentId(), connection->getDstSignalId(), value, time);
        // Value and reset carry the same time; only the order of the two calls tells them apart.
        if (autoReset)
            handleDstSignalValue(connection->getDstComponentId(), connection->getDstSignalId(), 0, time);
    }
}

void Aggregation::handleInputSignal(unsigned id, int value, std::int64_t time)
{
    SCSignal* signal = getComponentSignal(id);
    signal->setValue(value);
    // An auto-reset signal is back at 0 before the notification goes out. Propagation therefore
    // uses the value passed in: an incoming 1 leaves 0 stored, yet destinations still receive 1
    // and then 0.
    if (signal->isAutoReset())
        signal->setValue(0);
    notifySignalValueChanged(id);
    propagateDynamicInputSignal(id, value, time);
}

void Aggregation::propagateDynamicInputSignal(unsigned id, int value, std::int64_t time)
{
    fireDynamic(getId(), id, value, getComponentSignal(id)->isAutoReset(), time);
}

} // namespace vtl::smartcomp
