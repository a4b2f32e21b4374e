/*
 * Hands out stack memory by moving one signed offset down from the buffer's size towards 0, so a
 * release is just a larger offset.
 */
#include "ulvar/lib/vmcore/private/VirtualMachine.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/vmcore/private/ExecuteContext.h"

#include <cstdlib>
#include <cstring>

namespace ulvar {

namespace {
constexpr std::string_view kVirtualMachineSource = "src/ulvar/lib/vmcore/private/VirtualMachine";
}

VirtualMachine::VirtualMachine(std::uint32_t size)
    : m_buffer(static_cast<std::byte*>(std::calloc(size == 0 ? 1 : size, 1))), m_size(size),
      m_offset(static_cast<std::int32_t>(size))
{
    // Offsets are signed 32-bit, so a larger size could not be represented.
    if (size > 0x7FFFFFFFu || !m_buffer)
        ThrowUnexpected(kVirtualMachineSource, __LINE__);
}

void* VirtualMachine::alloc(ExecuteContext& context, std::uint32_t size, std::uint32_t align)
{
    if (align != 1 && align != 4 && align != 8)
        ThrowUnexpected(kVirtualMachineSource, __LINE__);
    // in 64 bits: a huge size must not wrap around into a valid offset
    const std::int64_t wanted = (std::int64_t(m_offset) - std::int64_t(size)) & -std::int64_t(align);
    // From offset 100, 10 bytes aligned to 8 give 90, rounded down to 88. On failure the offset
    // becomes -1, so later allocations fail too until it is set again.
    if (wanted < 0) {
        m_offset = -1;
        context.raiseError("err_nomem");
        return nullptr;
    }
    m_offset = static_cast<std::int32_t>(wanted);
    // Space released earlier still holds old bytes.
    std::memset(m_buffer.get() + m_offset, 0, size);
    return m_buffer.get() + m_offset;
}

void VirtualMachine::saveTo(Frame& frame) const { frame.savedStack = m_offset; }


} // namespace ulvar
