// Prints 1 when plug-in libraries would look their own symbols up first, else
// 0. Built a second time with an allocator of its own in front of the C
// library's, as a memory profiler or a replacement allocator would be.
#include "esys/PluginManager_p.h"

#include <cstddef>
#include <cstdio>

#ifdef BINDING_PROBE_OWN_ALLOCATOR
extern "C" {
void* __libc_malloc(std::size_t);

void* malloc(std::size_t size)
{
    return __libc_malloc(size);
}
}
#endif

int main()
{
    std::printf("%d\n", vtl::detail::PluginLibrariesBindOwnSymbolsFirst() ? 1 : 0);
    return 0;
}
