// Command-line front of the compiler, used by the build to compile the
// builtin library:  ulvarc [-i] [-L dir]... -o output module-folder...
// "-i" marks the following module folders as input modules (their routines
// are known to the task by their plain names).
#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/common/Diagnostic.h"
#include "ulvar/lib/frontend/Compiler.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// A compilation builds one large syntax tree and task and walks it again and
// again; where small pages make those walks dear (virtual machines above
// all), huge pages cut the time severalfold. The heap is reserved in one
// stretch up front and offered them; the arenas offer their own.
void offerHugePagesToTheHeap()
{
    constexpr std::size_t hugePage = std::size_t(2) << 20;
    constexpr int reserve = 256 << 20;
    // blocks of up to 32 MiB come from the heap, which grows by the reserve
    // at a time and is never trimmed back
    ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 2 * reserve);
    ::mallopt(M_TOP_PAD, reserve);
    const auto before = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    // larger than what the heap has free, so that it grows by the reserve
    // now (volatile: the pair must not be optimised away)
    void* volatile probe = std::malloc(hugePage);
    std::free(probe);
    const auto after = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    const std::uintptr_t start = (before + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t end = after & ~(hugePage - 1);
    // only advice: without huge pages the heap works the same
    if (before != std::uintptr_t(-1) && end > start)
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

const char* const Usage = "usage: ulvarc [-i] [-L dir]... -o output module-folder...\n";

} // namespace

int main(int argc, char** argv)
{
    offerHugePagesToTheHeap();
    try {
        ulvar::StdoutDiagnosticClient client;
        ulvar::Compiler compiler;
        compiler.setDiagnosticClient(&client);
        bool inputFlag = false;
        bool haveOutput = false;
        bool haveInput = false;
        for (int i = 1; i < argc; ++i) {
            const std::string_view arg = argv[i];
            if (arg == "-h" || arg == "--help") {
                std::fputs(Usage, stdout);
                std::fputs("  -i          the module folders after it are input modules\n"
                           "  -L dir      search dir for imported libraries (builtin.ubin, ...)\n"
                           "  -o output   the compiled task file (.ubin) or listing (.asm)\n"
                           "  -h, --help  print this help\n",
                           stdout);
                return 0;
            }
            if (arg == "-i") {
                inputFlag = true;
            } else if ((arg == "-o" || arg == "-L") && i + 1 < argc) {
                if (arg == "-o") {
                    compiler.setOutput(argv[++i]);
                    haveOutput = true;
                } else {
                    compiler.addLibDir(argv[++i]);
                }
            } else if (!arg.empty() && arg.front() == '-') {
                std::fprintf(stderr, "ulvarc: unknown option %s (see ulvarc --help)\n", argv[i]);
                return 2;
            } else {
                compiler.addInput(argv[i], inputFlag);
                haveInput = true;
            }
        }
        if (!haveOutput || !haveInput) {
            std::fputs(Usage, stderr);
            return 2;
        }
        // diagnostics go to the default client, which prints them
        const int result = compiler.execute();
        // The output is written and closed: leave without taking the syntax
        // tree and the task apart piece by piece, as compilers commonly do.
        std::cout.flush();
        std::fflush(nullptr);
        std::_Exit(result);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ulvarc: %s\n", ulvar::DescribeError(error).c_str());
        return 1;
    }
}
