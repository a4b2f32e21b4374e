// Command-line front of the compiler, used by the build to compile the
// builtin library:  ulvarc [-i] [-L dir]... -o output module-folder...
// "-i" marks the following module folders as input modules (their routines
// are known to the task by their plain names).
#include "ulvar/lib/common/Diagnostic.h"
#include "ulvar/lib/frontend/Compiler.h"

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

namespace {

const char* const Usage = "usage: ulvarc [-i] [-L dir]... -o output module-folder...\n";

} // namespace

int main(int argc, char** argv)
{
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
        return compiler.execute();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ulvarc: %s\n", error.what());
        return 1;
    }
}
