#pragma once

#include "sdformat/SdfObject.h"

#include <cstdint>
#include <memory>

namespace vtl::smartcomp {

class Aggregation;

// One wire inside a composite component, over a "connection" child of its
// element: a signal connection (with its firing index) or a property binding
// (no index). Each end is a packed key: component or controller id in the
// high 32 bits, signal or property id in the low 32 bits.
class Connection : public sdf::SdfObject
{
public:
    static constexpr std::uint64_t Key(unsigned componentId, unsigned id)
    {
        return (static_cast<std::uint64_t>(componentId) << 32) | id;
    }

    // A new entry in the owner's element; a negative index makes a binding.
    static Connection* Build(Aggregation* owner, unsigned id, unsigned sourceComponent, unsigned sourceId,
                             unsigned destinationComponent, unsigned destinationId, int index);
    // Enters the connection in the owner's table; a signal connection takes
    // its place in the firing order, later ones moving up by one. An index
    // beyond the end is placed, and stored, at the end.
    static Connection* Create(Aggregation* owner, std::shared_ptr<sdf::Element> element);

    ~Connection() override;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    std::uint64_t sourceKey() const { return source; }
    std::uint64_t destinationKey() const { return destination; }
    unsigned getSrcComponentId() const { return static_cast<unsigned>(source >> 32); }
    unsigned getDstComponentId() const { return static_cast<unsigned>(destination >> 32); }
    unsigned getSrcSignalId() const { return static_cast<unsigned>(source); }
    unsigned getSrcPropertyId() const { return static_cast<unsigned>(source); }
    unsigned getDstSignalId() const { return static_cast<unsigned>(destination); }
    unsigned getDstPropertyId() const { return static_cast<unsigned>(destination); }
    bool matchSrc(unsigned componentId) const { return getSrcComponentId() == componentId; }
    bool matchDst(unsigned componentId) const { return getDstComponentId() == componentId; }
    bool matchSrc(unsigned componentId, unsigned id) const { return source == Key(componentId, id); }
    bool matchDst(unsigned componentId, unsigned id) const { return destination == Key(componentId, id); }
    bool isBinding() const { return index < 0; }

    // std::logic_error for a binding.
    unsigned getIndex() const;
    void setIndex(unsigned newIndex);
    // Writes only the keys that change.
    void modify(unsigned sourceComponent, unsigned sourceId, unsigned destinationComponent, unsigned destinationId);

    // The component half of a "source" or "destination" entry.
    static unsigned GetComponentId(std::shared_ptr<sdf::Element> keyEntry);
    static void SetComponentId(std::shared_ptr<sdf::Element> keyEntry, unsigned componentId);

private:
    friend class Aggregation;

    explicit Connection(std::shared_ptr<sdf::Element> element);

    std::uint64_t source = 0;
    std::uint64_t destination = 0;
    int index = -1;
};

} // namespace vtl::smartcomp
