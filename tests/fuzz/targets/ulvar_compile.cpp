// A module folder holding the input as its one source file, compiled the way
// the workstation compiles a task (without writing the task file).
#include "FuzzSupport.h"
#include "UlvarQuiet.h"

#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/frontend/Compiler.h"

#include <exception>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path folder = fuzz::scratch() / "src" / "fuzzmod";
    std::filesystem::create_directories(folder);
    fuzz::writeFile(folder / "main.u", data, size);
    fuzz::QuietClient client;
    {
        ulvar::Compiler compiler;
        compiler.addInput(folder);
        compiler.setOutput({});
        compiler.execute();
        if (ulvar::Task* task = compiler.transferTask())
            std::destroy_at(task);
    }
    // Syntax trees and the task stay in the process-wide arena, as they do in
    // the workstation: resetting it here would free objects whose destructors
    // never ran (their heap members then show up as leaks on every input).
    return 0;
}
