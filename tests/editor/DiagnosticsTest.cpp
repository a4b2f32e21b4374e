// What the compiler prints when it compiles through the editors' client: each
// compile counts its own errors towards the stop after the tenth.
#include "support/Files.h"

#include "editor/EditorDiagnostics.h"
#include "ulvar/lib/frontend/Compiler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

namespace {

using korvelle::test::TempDir;
using korvelle::test::writeFile;

std::size_t count(const std::string& text, const std::string& piece)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++n;
    return n;
}

// What one compile of the module folder prints on standard output.
std::string printedByCompile(const std::filesystem::path& folder)
{
    std::ostringstream printed;
    std::streambuf* was = std::cout.rdbuf(printed.rdbuf());
    vtl::editor::CompileIntoEditors([&] {
        ulvar::Compiler compiler;
        compiler.setParseOnly(true);
        compiler.addInput(folder);
        return compiler.execute() == 0;
    });
    std::cout.rdbuf(was);
    return printed.str();
}

TEST(EditorDiagnostics, EachCompileCountsItsOwnErrorsTowardsTheStop)
{
    TempDir dir;
    const auto folder = dir.path() / "module1";
    std::filesystem::create_directories(folder);
    writeFile(folder / "program.u", "VOID main()\n    n := := 3;\nEND\n");
    const std::string first = printedByCompile(folder);
    const std::size_t errors = count(first, "error: ");
    ASSERT_GT(errors, 0u) << first;
    ASSERT_LT(errors, 10u) << first;
    // However often it compiles, the same module prints the same errors.
    for (int compile = 2; compile <= 12; ++compile) {
        const std::string printed = printedByCompile(folder);
        EXPECT_EQ(count(printed, "error: "), errors) << "compile " << compile << ":\n" << printed;
        EXPECT_EQ(count(printed, "too many errors"), 0u) << "compile " << compile << ":\n" << printed;
    }

    // Twelve errors in one compile: nine printed, then the stop.
    std::string many = "VOID main()\n";
    for (int i = 0; i < 12; ++i)
        many += "    n := := 3;\n";
    writeFile(folder / "program.u", many + "END\n");
    const std::string stopped = printedByCompile(folder);
    EXPECT_EQ(count(stopped, "fatal error: too many errors emitted, stopping now"), 1u) << stopped;
    EXPECT_LE(count(stopped, "error: "), 10u) << stopped;
}

} // namespace
