/*
 * Keeps the two packed keys and the firing index of a wire in memory in step with its document
 * entry. A new wire goes through Build, which writes an entry and passes it to Create; an entry
 * that already exists can go straight to Create. Create constructs the object, gives it to the
 * owner's table and then has a signal connection placed in the firing order.
 */
#include "smartcomp/Connection.h"

#include "smartcomp/Aggregation.h"

#include "sdformat/Element.h"

#include <limits>
#include <stdexcept>

namespace vtl::smartcomp {

namespace {

std::uint64_t readKey(sdf::Element& element, std::string_view name)
{
    const auto entry = element.get(name);
    if (!entry)
        throw std::runtime_error("connection " + std::to_string(element.getId()) + " has no " + std::string(name));
    return entry->Get<std::uint64_t>();
}

} // namespace

Connection::Connection(std::shared_ptr<sdf::Element> element)
    : SdfObject(std::move(element), sdf::ObjectType::None)
{
    // The parameter hides the member and has been moved from, so the member must be named through
    // this.
    source = readKey(*this->element, "source");
    destination = readKey(*this->element, "destination");
    if (const auto entry = this->element->get("index")) {
        const unsigned stored = entry->Get<unsigned int>();
        // A value above the int maximum could turn negative in the cast below, and isBinding would
        // then take a signal connection for a binding.
        if (stored > static_cast<unsigned>(std::numeric_limits<int>::max()))
            throw std::runtime_error("connection " + std::to_string(getId()) + " has the index "
                                     + std::to_string(stored));
        index = static_cast<int>(stored);
    }
}

Connection::~Connection() = default;

Connection* Connection::Build(Aggregation* owner, unsigned id, unsigned sourceComponent, unsigned sourceId,
                              unsigned destinationComponent, unsigned destinationId, int index)
{
    const auto entry = owner->getElement()->append("connection");
    try {
        entry->setId(id);
        entry->Set("source", Key(sourceComponent, sourceId));
        entry->Set("destination", Key(destinationComponent, destinationId));
        // A negative index writes no entry; the constructor then leaves index at -1, the mark of a
        // binding.
        if (index >= 0)
            entry->Set("index", static_cast<unsigned int>(index));
        return Create(owner, entry);
    } catch (...) {
        // Takes the appended entry out again, so a failed build leaves no half-written connection
        // in the document.
        entry->removeFromParent();
        throw;
    }
}

Connection* Connection::Create(Aggregation* owner, std::shared_ptr<sdf::Element> element)
{
    auto* connection = owner->enterConnection(std::unique_ptr<Connection>(new Connection(std::move(element))));
    if (!connection->isBinding())
        owner->placeSignalConnection(connection);
    return connection;
}

unsigned Connection::getIndex() const
{
    if (isBinding())
        throw std::logic_error("binding " + std::to_string(getId()) + " has no index");
    return static_cast<unsigned>(index);
}

void Connection::setIndex(unsigned newIndex)
{
    if (isBinding())
        throw std::logic_error("binding " + std::to_string(getId()) + " has no index");
    if (static_cast<unsigned>(index) == newIndex)
        return;
    index = static_cast<int>(newIndex);
    element->Set("index", newIndex);
}

void Connection::modify(unsigned sourceComponent, unsigned sourceId, unsigned destinationComponent,
                        unsigned destinationId)
{
    const std::uint64_t newSource = Key(sourceComponent, sourceId);
    const std::uint64_t newDestination = Key(destinationComponent, destinationId);
    // The entry is written before the member, so if Set throws, the member still holds the old
    // key.
    if (newSource != source) {
        element->Set("source", newSource);
        source = newSource;
    }
    if (newDestination != destination) {
        element->Set("destination", newDestination);
        destination = newDestination;
    }
}

unsigned Connection::GetComponentId(std::shared_ptr<sdf::Element> keyEntry)
{
    return static_cast<unsigned>(keyEntry->Get<std::uint64_t>() >> 32);
}

void Connection::SetComponentId(std::shared_ptr<sdf::Element> keyEntry, unsigned componentId)
{
    const std::uint64_t key = keyEntry->Get<std::uint64_t>();
    // The cast keeps the low half: an entry holding Key(5, 12) and given component 9 becomes
    // Key(9, 12). A Connection already constructed from the entry keeps its old key.
    keyEntry->Set(Key(componentId, static_cast<unsigned>(key)));
}

} // namespace vtl::smartcomp
