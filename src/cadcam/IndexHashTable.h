#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace cadcam {

// An open-addressing hash set of 32-bit indices into a container the caller
// owns: the caller hashes its key and says whether a stored index holds an
// equal key. No allocation per entry, which matters at millions of points
// and edges.
class IndexHashTable
{
public:
    static constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();

    void Reserve(std::size_t count)
    {
        std::size_t capacity = 16;
        while (capacity < 2 * count)
            capacity *= 2;
        if (capacity > slots.size())
            Rehash(capacity);
    }

    // The stored index whose key equals the caller's, or newIndex after
    // storing it; second tells whether it was stored.
    template <typename IsSame>
    std::pair<std::uint32_t, bool> FindOrInsert(std::size_t hash, IsSame&& isSame, std::uint32_t newIndex)
    {
        if (2 * (count + 1) > slots.size())
            Rehash(slots.empty() ? 16 : 2 * slots.size());
        const auto h = static_cast<std::uint32_t>(Mix(hash));
        const std::size_t mask = slots.size() - 1;
        for (std::size_t at = h & mask;; at = (at + 1) & mask) {
            Slot& slot = slots[at];
            if (slot.index == none) {
                slot = {newIndex, h};
                ++count;
                return {newIndex, true};
            }
            if (slot.hash == h && isSame(slot.index))
                return {slot.index, false};
        }
    }

    // The stored index that isSame accepts, or none.
    template <typename IsSame>
    std::uint32_t Find(std::size_t hash, IsSame&& isSame) const
    {
        if (slots.empty())
            return none;
        const auto h = static_cast<std::uint32_t>(Mix(hash));
        const std::size_t mask = slots.size() - 1;
        for (std::size_t at = h & mask;; at = (at + 1) & mask) {
            const Slot& slot = slots[at];
            if (slot.index == none)
                return none;
            if (slot.hash == h && isSame(slot.index))
                return slot.index;
        }
    }

private:
    struct Slot
    {
        std::uint32_t index = none;
        std::uint32_t hash = 0;
    };

    static std::uint64_t Mix(std::uint64_t x)
    {
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        return x;
    }

    void Rehash(std::size_t capacity)
    {
        std::vector<Slot> old(capacity);
        old.swap(slots);
        const std::size_t mask = capacity - 1;
        for (const Slot& slot : old) {
            if (slot.index == none)
                continue;
            std::size_t at = slot.hash & mask;
            while (slots[at].index != none)
                at = (at + 1) & mask;
            slots[at] = slot;
        }
    }

    std::vector<Slot> slots;
    std::size_t count = 0;
};

} // namespace cadcam
