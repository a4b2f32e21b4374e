#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace ulvar {

// Calls a native function with a fixed number of 64-bit integer arguments.
class ExtCallWrapperInterface {
public:
    virtual ~ExtCallWrapperInterface() = default;
    virtual void call(void* function, const std::vector<std::uint64_t>& slots) { (void)function, (void)slots; }
};

// The slots are read from the caller's vector, never kept in the wrapper:
// two threads of one task may call through the same wrapper at once.
template <std::size_t N>
class ExtCallWrapper : public ExtCallWrapperInterface {
public:
    void call(void* function, const std::vector<std::uint64_t>& slots) override
    {
        invoke(function, slots, std::make_index_sequence<N>{});
    }

private:
    template <std::size_t I>
    using Slot = std::uint64_t;

    template <std::size_t... I>
    static void invoke(void* function, const std::vector<std::uint64_t>& slots, std::index_sequence<I...>)
    {
        using Native = void (*)(Slot<I>...);
        reinterpret_cast<Native>(function)(slots[I]...);
    }
};

inline constexpr std::size_t MaxNativeSlots = 128;

template <std::size_t... I>
std::array<std::unique_ptr<ExtCallWrapperInterface>, sizeof...(I)> makeExtCallWrappers(std::index_sequence<I...>)
{
    return {std::unique_ptr<ExtCallWrapperInterface>(new ExtCallWrapper<I + 1>())...};
}

} // namespace ulvar
