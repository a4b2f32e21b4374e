// Installs the crash handler and crashes the way its argument names. While
// the handler reports, any allocation ends the program with exit code 42: a
// crash inside malloc would hang in a handler that allocates.
#include "app/vantrel/CrashHandler.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t crashing = 0;

[[gnu::noinline]] int recurse(int depth)
{
    volatile char frame[4096];
    frame[0] = char(depth);
    return recurse(depth + 1) + frame[0];
}

} // namespace

// The probe is built without the sanitizers, so glibc's allocator is the one
// to watch.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);

void* malloc(std::size_t size)
{
    if (crashing)
        _exit(42);
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    if (crashing)
        _exit(42);
    return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size)
{
    if (crashing)
        _exit(42);
    return __libc_realloc(block, size);
}
}

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const vtl::CrashHandler handler;
    crashing = 1;
    if (std::strcmp(argv[1], "segv") == 0)
        *static_cast<volatile int*>(nullptr) = 1;
    else if (std::strcmp(argv[1], "abort") == 0)
        std::abort();
    else if (std::strcmp(argv[1], "overflow") == 0)
        return recurse(0);
    crashing = 0;
    return 3;
}
