#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace ulvar {

// An open-addressing index from texts to values, for the string and symbol
// tables. A lookup reads one run of adjacent slots, not a chain of nodes
// spread over the heap, and the table's lookups of a name in one scope
// after another hash it once. The texts are not copied: each key views text
// that its owner keeps in place for the index's lifetime. Entries are never
// removed.
template <typename Value>
class NameIndex {
public:
    static std::uint32_t hashOf(std::string_view text)
    {
        return static_cast<std::uint32_t>(std::hash<std::string_view>{}(text));
    }

    bool empty() const { return m_count == 0; }
    std::size_t size() const { return m_count; }

    // the value under the text, or null
    const Value* find(std::string_view text, std::uint32_t hash) const
    {
        if (m_count == 0)
            return nullptr;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = m_slots[i];
            if (!slot.data)
                return nullptr;
            if (slot.hash == hash && slot.size == text.size()
                && std::string_view(slot.data, slot.size) == text)
                return &slot.value;
        }
    }

    // adds the text when it is not held yet; the value under it either way
    // and whether it was added
    std::pair<Value*, bool> insert(std::string_view text, std::uint32_t hash, Value value)
    {
        if ((m_count + 1) * 4 > m_slots.size() * 3)
            grow();
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = m_slots[i];
            if (!slot.data) {
                slot.data = text.data();
                slot.size = static_cast<std::uint32_t>(text.size());
                slot.hash = hash;
                slot.value = std::move(value);
                ++m_count;
                return {&slot.value, true};
            }
            if (slot.hash == hash && slot.size == text.size()
                && std::string_view(slot.data, slot.size) == text)
                return {&slot.value, false};
        }
    }

private:
    struct Slot {
        // null marks a free slot; the owners' texts are never null
        const char* data = nullptr;
        std::uint32_t size = 0;
        std::uint32_t hash = 0;
        Value value{};
    };

    void grow()
    {
        std::vector<Slot> old;
        old.swap(m_slots);
        m_slots.resize(old.empty() ? 4 : old.size() * 2);
        const std::size_t mask = m_slots.size() - 1;
        for (Slot& slot : old) {
            if (!slot.data)
                continue;
            std::size_t i = slot.hash & mask;
            while (m_slots[i].data)
                i = (i + 1) & mask;
            m_slots[i] = std::move(slot);
        }
    }

    std::vector<Slot> m_slots; // a power of two of them, at most three quarters in use
    std::size_t m_count = 0;
};

} // namespace ulvar
