// Compiles each Ulvar source given on the command line as a one-file module
// and writes the task file <output folder>/<source stem>.ubin.
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/common/Arena.h"
#include "ulvar/lib/common/Diagnostic.h"
#include "ulvar/lib/frontend/Compiler.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER SOURCE.u...\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path output = fs::absolute(argv[1]);
    // mkdtemp writes the folder's real name over the X's, so this must be a writable array; the
    // same array names the folder removed at the end.
    char pattern[] = "/tmp/ubin-seeds-XXXXXX";
    if (!::mkdtemp(pattern))
        return 1;
    ulvar::StdoutDiagnosticClient client;
    ulvar::SetDiagnosticClient(&client);
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        const fs::path source = argv[i];
        const fs::path folder = fs::path(pattern) / source.stem();
        fs::create_directories(folder);
        // Sources with the same stem, such as a/x.u and b/x.u, share a folder; without
        // overwrite_existing the second copy would throw.
        fs::copy_file(source, folder / "main.u", fs::copy_options::overwrite_existing);
        ulvar::Compiler compiler;
        compiler.addInput(folder);
        compiler.setOutput(output / (source.stem().string() + ".ubin"));
        // A failed source is counted and the rest still compile; one failure is enough for exit
        // code 1.
        if (compiler.execute() != 0) {
            std::fprintf(stderr, "%s did not compile\n", argv[i]);
            ++failures;
        }
        // Only the destructor runs here: the task's memory stays with the process-wide arena.
        if (ulvar::Task* task = compiler.transferTask())
            std::destroy_at(task);
    }
    ulvar::SetDiagnosticClient(nullptr);
    fs::remove_all(pattern);
    return failures == 0 ? 0 : 1;
}
