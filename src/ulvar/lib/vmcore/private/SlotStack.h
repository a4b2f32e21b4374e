#pragma once

#include "ulvar/lib/basic/Value.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace ulvar {

// The value slots of a task's frames (registers or locals), one stack.
// Slots live in fixed blocks of a power-of-two size, so a slot keeps its
// address while others are added and removed (pointers into it stay valid
// for the life of the slot) and finding slot i is a shift and a mask.
class SlotStack {
public:
    static constexpr std::size_t BlockBits = 8;
    static constexpr std::size_t BlockSize = std::size_t(1) << BlockBits;

    SlotStack() = default;
    SlotStack(const SlotStack&) = delete;
    SlotStack& operator=(const SlotStack&) = delete;

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    [[gnu::always_inline]] Value& operator[](std::size_t i) { return m_blocks[i >> BlockBits][i & (BlockSize - 1)]; }
    [[gnu::always_inline]] const Value& operator[](std::size_t i) const
    {
        return m_blocks[i >> BlockBits][i & (BlockSize - 1)];
    }
    Value& back() { return (*this)[m_size - 1]; }

    [[gnu::always_inline]] void push_back(const Value& value) { grow() = value; }
    // one more slot, holding whatever it held last (the caller sets it)
    [[gnu::always_inline]] Value& pushSlot() { return grow(); }
    template <typename... Args>
    Value& emplace_back(Args&&... args)
    {
        Value& slot = grow();
        slot = Value(std::forward<Args>(args)...);
        return slot;
    }
    // new slots hold empty values, as a fresh stack's would
    void resize(std::size_t size)
    {
        if (size > m_capacity)
            reserveBlocks(size);
        if (size > m_size) {
            for (std::size_t i = m_size; i < size; ++i)
                (*this)[i] = m_empty;
        }
        m_size = size;
    }
    // count more slots holding empty values (resize to size() + count)
    void pushEmpty(std::size_t count)
    {
        const std::size_t used = m_size & (BlockSize - 1);
        if (count == 0 || used + count > BlockSize || m_size + count > m_capacity) {
            resize(m_size + count);
            return;
        }
        // a copy of its own: the stores below cannot change it
        const Value empty = m_empty;
        Value* slot = &(*this)[m_size];
        for (std::size_t i = 0; i < count; ++i)
            slot[i] = empty;
        m_size += count;
    }
    // drops the slots from size on (none when there are fewer)
    void shrink(std::size_t size)
    {
        if (size < m_size)
            m_size = size;
    }
    void clear() { m_size = 0; }
    // Pads the stack with empty slots when count more would cross into the
    // next block; the size after that, where count slots in one block begin.
    std::size_t blockStart(std::size_t count)
    {
        const std::size_t used = m_size & (BlockSize - 1);
        if (count > 0 && count <= BlockSize && used + count > BlockSize)
            resize((m_size | (BlockSize - 1)) + 1);
        return m_size;
    }
    // count (1 to BlockSize) more slots holding empty values, all in one
    // block (padded as blockStart pads); the first of them
    [[gnu::always_inline]] Value* pushBlock(std::size_t count)
    {
        const std::size_t used = m_size & (BlockSize - 1);
        if (used + count > BlockSize || m_size + count > m_capacity) [[unlikely]]
            return pushBlockPadded(count);
        const Value empty = m_empty;
        Value* slot = &m_blocks[m_size >> BlockBits][used];
        // a routine has few registers: their stores in a row
        switch (count) {
        default:
            for (std::size_t i = 4; i < count; ++i)
                slot[i] = empty;
            [[fallthrough]];
        case 4:
            slot[3] = empty;
            [[fallthrough]];
        case 3:
            slot[2] = empty;
            [[fallthrough]];
        case 2:
            slot[1] = empty;
            [[fallthrough]];
        case 1:
            slot[0] = empty;
        }
        m_size += count;
        return slot;
    }
    // pushBlock without emptying the slots, which hold whatever they held
    // last: for a frame whose code writes each before reading it
    [[gnu::always_inline]] Value* pushBlockAsIs(std::size_t count)
    {
        const std::size_t used = m_size & (BlockSize - 1);
        if (used + count > BlockSize || m_size + count > m_capacity) [[unlikely]]
            return pushBlockPadded(count);
        Value* slot = &m_blocks[m_size >> BlockBits][used];
        m_size += count;
        return slot;
    }
    // an empty value, made once: new frames and slots start from it
    const Value& emptyValue() const { return m_empty; }

private:
    [[gnu::noinline]] Value* pushBlockPadded(std::size_t count)
    {
        const std::size_t start = blockStart(count);
        resize(start + count);
        return &(*this)[start];
    }
    [[gnu::always_inline]] Value& grow()
    {
        if (m_size == m_capacity) [[unlikely]]
            reserveBlocks(m_size + 1);
        return (*this)[m_size++];
    }
    [[gnu::noinline]] void reserveBlocks(std::size_t size)
    {
        while (m_capacity < size) {
            m_blocks.push_back(std::make_unique<Value[]>(BlockSize));
            m_capacity += BlockSize;
        }
    }

    std::vector<std::unique_ptr<Value[]>> m_blocks;
    // the slots the blocks hold (BlockSize each)
    std::size_t m_capacity = 0;
    std::size_t m_size = 0;
    const Value m_empty;
};

} // namespace ulvar
