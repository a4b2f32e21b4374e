#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace ulvar {

class ExecuteContext;
struct Frame;

// The value stack of a task: one zero-filled byte buffer, allocated from the
// top downwards; restoring a frame's saved offset releases what came after.
class VirtualMachine {
public:
    explicit VirtualMachine(std::uint32_t size);
    VirtualMachine(const VirtualMachine&) = delete;
    VirtualMachine& operator=(const VirtualMachine&) = delete;

    // size zero-filled bytes aligned to align (1, 4 or 8); null after raising
    // "err_nomem" through the context when the stack is exhausted
    void* alloc(ExecuteContext& context, std::uint32_t size, std::uint32_t align);
    // size bytes (1, 4 or 8, aligned to their size) that the caller fills at
    // once; null, with nothing raised, when they do not fit
    [[gnu::always_inline]] void* allocScalar(std::uint32_t size)
    {
        const std::int64_t wanted = (std::int64_t(m_offset) - std::int64_t(size)) & -std::int64_t(size);
        if (wanted < 0)
            return nullptr;
        m_offset = static_cast<std::int32_t>(wanted);
        return m_buffer.get() + wanted;
    }
    void saveTo(Frame& frame) const;
    // the frame's saved offset, or an empty stack without a frame
    void restoreFrom(const Frame* frame);

    std::byte* base() const { return m_buffer.get(); }
    std::int32_t offset() const { return m_offset; }
    void setOffset(std::int32_t offset) { m_offset = offset; }
    std::uint32_t size() const { return m_size; }

private:
    struct Free {
        void operator()(std::byte* p) const { std::free(p); }
    };
    // from calloc: a large buffer comes as fresh zero pages, touched only where used
    std::unique_ptr<std::byte[], Free> m_buffer;
    std::uint32_t m_size = 0;
    std::int32_t m_offset = 0;
};

} // namespace ulvar
