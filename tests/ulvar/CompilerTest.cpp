/*
 * Tests the compiler both as a class within this process and as the ulvarc command. Most tests
 * write a module folder into a temporary folder, run execute() on it, and compare the result, the
 * diagnostics and the files left behind. Diagnostics arrive through one client registered for the
 * whole process, which has to be in place before execute() and outlive the compiler's use of it.
 * The finished task is then taken with transferTask() and ended with destroy(). The command tests
 * start the program through a shell and look at its exit code and text.
 */
#include "CompiledFileSupport.h"

#include "ulvar/lib/AST/private/Decl.h"
#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/common/BinaryFileLoader.h"
#include "ulvar/lib/common/Diagnostic.h"
#include "ulvar/lib/common/FileWriterInterface.h"
#include "ulvar/lib/frontend/Compiler.h"
#include "ulvar/lib/frontend/private/CompilerPrivate.h"
#include "ulvar/lib/frontend/private/ParseContext.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <memory>
#include <string>

#include <sys/wait.h>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Records diagnostics without holding the engine: the compiler starts its
// own session.
class DriverClient : public DiagnosticClient {
public:
    // The client registers itself, and its destructor sets the registration back to null, so two
    // of these must not overlap. Tests declare it before the compiler, which is therefore
    // destroyed first.
    DriverClient() { SetDiagnosticClient(this); }
    ~DriverClient() override { SetDiagnosticClient(nullptr); }

    // The base class handles the diagnostic as well, so its own processing still takes place. The
    // text is copied because a string_view does not keep it alive. The three vectors grow
    // together: one index stands for one diagnostic.
    void handle(DiagnosticLevel level, const Location& location, std::string_view message) override
    {
        DiagnosticClient::handle(level, location, message);
        messages.emplace_back(message);
        lines.push_back(location.line);
        columns.push_back(location.column);
    }

    std::vector<std::string> messages;
    std::vector<int> lines;
    std::vector<int> columns;
};

void writeText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary and is closed at the end of the statement, so the text is in the
    // file before a compiler opens it.
    std::ofstream(path) << text;
}

// a module folder with one source file
std::filesystem::path moduleFolder(const TempDir& dir, const std::string& relative,
                                   const std::string& source = "NUM speed := 1;\n")
{
    // The last part of the relative path becomes the module's name, as the tests that look up
    // "motion" or "m" rely on. The default source compiles without errors.
    const std::filesystem::path folder = dir / relative;
    writeText(folder / "main.u", source);
    return folder;
}

// A folder that was never made gives an empty list, so "nothing was written" can be expected as
// {}. The names are sorted because directory iteration has no fixed order.
std::vector<std::string> listFolder(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    if (!std::filesystem::exists(folder))
        return names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(std::filesystem::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs the destructor without freeing the memory; delete would hand a block of the arena to the
// heap. Null is accepted, so the result of transferTask() can be passed straight in.
void destroy(Task* task)
{
    // the task's memory belongs to the process-wide arena
    if (task)
        std::destroy_at(task);
}

} // namespace

TEST(CompilerDriver, ResultsAndDiagnostics)
{
    struct Case {
        const char* what;
        // Runs after the default output has been set, so a case can replace that output or clear
        // it.
        std::function<void(Compiler&, const TempDir&)> setup;
        int result;
        std::vector<std::string> messages; // "%d" stands for the folder
        std::vector<std::string> outputFiles;
    };
    const Case cases[] = {
        {"no input fails without a report", [](Compiler&, const TempDir&) {}, 1, {}, {}},
        {"a folder named my-mod is refused",
         [](Compiler& c, const TempDir& d) { c.addInput(moduleFolder(d, "src/my-mod")); }, 1,
         {"path %d/src/my-mod is not supported"}, {}},
        {"two folders of one name",
         [](Compiler& c, const TempDir& d) {
             // The sources differ and only the folder names agree, so the refusal must come from
             // the name.
             c.addInput(moduleFolder(d, "a/mod"));
             c.addInput(moduleFolder(d, "b/mod", "NUM other := 2;\n"));
         },
         1, {"module 'mod' exists"}, {}},
        {"names with digits and underscores",
         [](Compiler& c, const TempDir& d) {
             // One name ends in a digit and the other begins with one; both are accepted, unlike
             // the hyphen in my-mod.
             c.addInput(moduleFolder(d, "src/mod_1"));
             c.addInput(moduleFolder(d, "src/1mod", "NUM other := 2;\n"));
         },
         0, {}, {"task.ubin"}},
        {"a missing path and a file are not inputs",
         [](Compiler& c, const TempDir& d) {
             c.addInput(d / "missing");
             writeText(d / "plain.u", "NUM n;\n");
             c.addInput(d / "plain.u");
         },
         1,
         {"path %d/missing does not exist", "path %d/plain.u is not supported"}, {}},
        {"parse-only stops before linking and writes nothing",
         [](Compiler& c, const TempDir& d) {
             // The name is looked up only when linking, so this source passes here and fails in
             // the next case, which links it.
             c.addInput(moduleFolder(d, "src/m", "NUM n := undefined_name;\n"));
             c.setParseOnly(true);
         },
         0, {}, {}},
        {"undefined names fail after linking",
         [](Compiler& c, const TempDir& d) {
             c.addInput(moduleFolder(d, "src/m", "NUM n := undefined_name;\n"));
         },
         1,
         {"DATA 'undefined_name' is undefined", "invalid expression, expect NUM type",
          "expect a constant expr"},
         {}},
        {"an empty output writes nothing",
         [](Compiler& c, const TempDir& d) {
             c.addInput(moduleFolder(d, "src/m"));
             c.setOutput({});
         },
         0, {}, {}},
        {"an .asm output writes the listing",
         [](Compiler& c, const TempDir& d) {
             // The suffix picks the format and is compared with case: "task.asm" becomes a
             // listing, whereas "task.ASM" below is written as a task file.
             c.addInput(moduleFolder(d, "src/m"));
             c.setOutput(d / "out" / "task.asm");
         },
         0, {}, {"task.asm"}},
        {"an upper-case ASM suffix writes a task file",
         [](Compiler& c, const TempDir& d) {
             c.addInput(moduleFolder(d, "src/m"));
             c.setOutput(d / "out" / "task.ASM");
         },
         0, {}, {"task.ASM"}},
        {"a source file above 64 MiB is refused with its size",
         [](Compiler& c, const TempDir& d) {
             // 64u << 20 is 67108864, the largest size accepted. One byte more gives the 67108865
             // in the expected message and tests the limit exactly.
             const auto folder = moduleFolder(d, "src/big");
             // sparse: the size is what counts, nothing is read
             std::filesystem::resize_file(folder / "main.u", (64u << 20) + 1);
             c.addInput(folder);
         },
         1,
         {"path %d/src/big/main.u is not supported",
          "the source file holds 67108865 bytes, more than the 67108864 a source file may hold"},
         {}},
        {"a pending alias is reported",
         [](Compiler& c, const TempDir& d) {
             c.addInput(moduleFolder(d, "src/m", "ALIAS nowhere speed;\n"));
         },
         1, {"cannot create alias upon unknown symbol 'nowhere'"}, {}},
        {"an alias of a variable declared after it compiles",
         [](Compiler& c, const TempDir& d) {
             // The alias comes before its target, so it has to stay pending until the whole module
             // is read. Only a target that is still unknown then is an error, as in the case
             // above.
             c.addInput(moduleFolder(d, "src/m", "ALIAS later speed;\nNUM later := 3;\n"
                                                 "VOID main() speed := 5; END\n"));
         },
         0, {}, {"task.ubin"}},
        {"a variable's name used as a type is refused",
         [](Compiler& c, const TempDir& d) {
             // One mistake leads to several messages, and the notes about the previous symbol
             // count as messages too. Their order is part of the expectation.
             c.addInput(moduleFolder(d, "src/m", "NUM foo;\nfoo x;\nVOID main() END\n"));
         },
         1,
         {"'foo' is redefined", "previous symbol is here", "expected TYPE 'foo' conflicts with DATA",
          "previous symbol is here", "var 'x' not expected to be VOID type",
          "global var 'x' cannot be declared with local type 'foo'"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Destruction runs in reverse order: the compiler goes first, then the client, and the
        // folder last, once nothing uses its files.
        TempDir dir;
        DriverClient client;
        Compiler compiler;
        // The folder "out" does not exist yet. It appears only if the compiler writes something,
        // which the listing below checks.
        compiler.setOutput(dir / "out" / "task.ubin");
        c.setup(compiler, dir);
        EXPECT_EQ(compiler.execute(), c.result);
        std::vector<std::string> expected;
        for (std::string text : c.messages) {
            // The folder's name is known only at run time, so it is put in here. Only the first
            // "%d" of a message is replaced.
            if (const auto at = text.find("%d"); at != std::string::npos)
                text.replace(at, 2, dir.path.string());
            expected.push_back(text);
        }
        EXPECT_EQ(client.messages, expected);
        EXPECT_EQ(listFolder(dir / "out"), c.outputFiles);
        // A failed compilation can leave a task as well, so it is released whatever the result
        // was.
        destroy(compiler.transferTask());
    }
}

TEST(CompilerDriver, CompilesAFolderIntoATaskFile)
{
    TempDir dir;
    DriverClient client;
    Compiler compiler;
    // The first dimension has to be computed from a constant: limit is 2 * 3 = 6 and 6 - 4 = 2,
    // which gives the type NUM[2][3].
    compiler.addInput(moduleFolder(dir, "src/motion",
                                   "CONST NUM limit := 2 * 3;\n"
                                   "RECORD pair { NUM v[limit - 4][3]; }\n"
                                   "VOID run() END\n"));
    // Neither "new" nor "folder" exists, so the compiler has to make both levels itself.
    const std::filesystem::path output = dir / "new" / "folder" / "task.ubin";
    compiler.setOutput(output);
    compiler.setDllName("motion_ext");
    ASSERT_EQ(compiler.execute(), 0);
    EXPECT_EQ(client.messages, std::vector<std::string>{});

    const Entries entries = readZip(output);
    std::vector<std::string> names;
    for (const auto& entry : entries)
        names.push_back(entry.first);
    // the build puts the builtin library beside the programs, so the task
    // imports it and the archive's manifest names it
    EXPECT_EQ(names, (std::vector<std::string>{"manifest.txt", "motion.ubc"}));

    // The task has to be taken over before its modules are used further, and from here on it is up
    // to the test to end it.
    Task* task = compiler.transferTask();
    ASSERT_NE(task, nullptr);
    Module* module = task->getModule("motion");
    ASSERT_NE(module, nullptr);
    // the record field got its array type: 2 arrays of 3
    Type* pair = nullptr;
    for (Type* type : module->types()) {
        if (type->name() == "pair")
            pair = type;
    }
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(static_cast<RecordType*>(pair->d())->fields[0]->type->name(), "NUM[2][3]");
    // The syntax tree is gone once the task has been handed over; before that, decl() still
    // returns it.
    EXPECT_EQ(module->decl(), nullptr);
    EXPECT_EQ(compiler.transferTask(), nullptr);

    // The arena is declared before the task that is built on it, so it is destroyed after it.
    Arena arena;
    Task loaded(&arena);
    BinaryFileLoader loader;
    ASSERT_TRUE(loader.load(&loaded, output)) << loader.errorText();
    ASSERT_NE(loaded.getModule("motion"), nullptr);
    // Compares the file read back with the task in memory, which is why the first task is
    // destroyed only after this line.
    EXPECT_EQ(loaded.getModule("motion")->functions().size(), module->functions().size());
    destroy(task);
}

TEST(CompilerDriver, RecordFieldDimensionsAreChecked)
{
    struct Case {
        const char* source;
        std::string message;
    };
    // The first case has four dimensions, one more than the limit. The second uses a plain
    // variable, which is not a constant although its type is NUM.
    const Case cases[] = {
        {"RECORD r { NUM v[1][2][3][4]; }\n", "dims of array should be 1, 2 or 3"},
        {"NUM n;\nRECORD r { NUM v[n]; }\n", "expect a constant integer expr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        TempDir dir;
        DriverClient client;
        Compiler compiler;
        compiler.addInput(moduleFolder(dir, "m", c.source));
        compiler.setOutput({});
        EXPECT_EQ(compiler.execute(), 1);
        // The whole list is compared, so a follow-up message for the same field would fail the
        // test too.
        EXPECT_EQ(client.messages, std::vector<std::string>{c.message});
        Task* task = compiler.transferTask();
        for (Type* type : task->getModule("m")->types()) {
            // The refused dimensions are dropped and the field remains a plain NUM, so later steps
            // still find a valid type.
            if (type->name() == "r") // the field keeps its element type
                EXPECT_EQ(static_cast<RecordType*>(type->d())->fields[0]->type, numType());
        }
        destroy(task);
    }
}

TEST(CompilerDriver, BuiltinLibrariesAreNotCompiledAgainstThemselves)
{
    TempDir dir;
    DriverClient client;
    const std::filesystem::path libs = dir / "libs";
    // Compiles one module with libs as the library folder and returns the names of the modules in
    // the task, imported ones first. The output's file name decides what is imported, so the calls
    // below vary it as well as the module name. They build on each other's files and must keep
    // their order.
    const auto compile = [&](const std::string& module, const std::filesystem::path& output) {
        Compiler compiler({libs.string()});
        compiler.addInput(moduleFolder(dir, "src/" + module, "NUM " + module + "_n := 1;\n"));
        compiler.setOutput(output);
        EXPECT_EQ(compiler.execute(), 0);
        std::vector<std::string> names;
        Task* task = compiler.transferTask();
        // The names are copied into strings because the modules end with the task.
        for (Module* m : task->modules())
            names.emplace_back(m->name());
        destroy(task);
        return names;
    };
    // Each library is compiled with the others already in place: only the
    // imports the name allows are loaded.
    EXPECT_EQ(compile("base", libs / "builtin.ubin"), std::vector<std::string>{"base"});
    EXPECT_EQ(compile("vendor", libs / "vendor_builtin.ubin"),
              (std::vector<std::string>{"base", "vendor"}));
    // builtin.ubin exists at this point and is still not loaded, since it is the file being made.
    // The new one replaces it, so the app below imports "again" and no longer "base".
    EXPECT_EQ(compile("again", libs / "builtin.ubin"), std::vector<std::string>{"again"});
    EXPECT_EQ(compile("app", dir / "app.ubin"),
              (std::vector<std::string>{"again", "vendor", "app"}));
    EXPECT_EQ(client.messages, std::vector<std::string>{});
}

TEST(CompilerDriver, TransferTaskHandsTheTaskOverOnce)
{
    TempDir dir;
    DriverClient client;
    Compiler compiler;
    // Before the first run there is no task to hand over, and the result is null.
    EXPECT_EQ(compiler.transferTask(), nullptr);
    compiler.addInput(moduleFolder(dir, "m", "NUM n := missing;\n"));
    compiler.setOutput({});
    EXPECT_EQ(compiler.execute(), 1);
    Task* task = compiler.transferTask(); // also after a failed run
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->getModule("m")->decl(), nullptr);
    EXPECT_EQ(compiler.transferTask(), nullptr);
    destroy(task);
}

// The syntax tree's arena is laid out like every other: each node follows
// the 8-byte word holding its size.
TEST(CompilerDriver, TheSyntaxTreeArenaKeepsASizeWordBeforeEachAllocation)
{
    TempDir dir;
    DriverClient client;
    Compiler compiler;
    compiler.addInput(moduleFolder(dir, "m", "NUM n := 1;\n"));
    compiler.setOutput({});
    ASSERT_EQ(compiler.execute(), 0);
    // The tree has to be fetched before transferTask() is called, because decl() is null
    // afterwards.
    ParseContext* context = compiler.d()->task->getModule("m")->decl();
    ASSERT_NE(context, nullptr);
    Arena* tree = context->arena();
    const std::uint64_t before = tree->memUsed();
    // A request for 16 bytes takes at least 24 from the arena: the size word of 8 bytes and then
    // the block itself.
    auto* node = static_cast<const char*>(tree->allocate(16, 8));
    std::uint64_t sizeWord = 0;
    // memcpy reads the word without treating the character data as an integer object.
    std::memcpy(&sizeWord, node - 8, 8);
    EXPECT_EQ(sizeWord, 16u);
    EXPECT_GE(tree->memUsed() - before, 24u);
}

TEST(CompilerDriver, ErrorsCountPerCompilationWithoutAClient)
{
    TempDir dir;
    // No client is registered, so the errors have to be counted without one.
    SetDiagnosticClient(nullptr);
    {
        Compiler failing;
        failing.addInput(moduleFolder(dir, "bad", "NUM n := missing;\n"));
        failing.setOutput(dir / "bad.ubin");
        // Without a client the diagnostics go to standard output; capturing keeps them out of the
        // test's own report. The capture ends only when the text is fetched, which is why the
        // result of that call is dropped.
        testing::internal::CaptureStdout();
        EXPECT_EQ(failing.execute(), 1);
        testing::internal::GetCapturedStdout();
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.ubin"));
    // the next compilation starts from no errors
    Compiler good;
    good.addInput(moduleFolder(dir, "good"));
    good.setOutput(dir / "good.ubin");
    // A zero here shows that the error of the first compilation was not carried over into this
    // one.
    EXPECT_EQ(good.execute(), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "good.ubin"));
}

TEST(CompilerDriver, WriterFailureFailsTheCompilation)
{
    // The manifest succeeds and the modules fail, so the failure must be noticed from
    // writeModule() alone.
    class FailingWriter : public FileWriterInterface {
    public:
        bool writeModule(Module*, bool) override { return false; }
        bool writeManifest(Task*, std::uint32_t version, std::string_view) override
        {
            seenVersion = version;
            return true;
        }
        std::uint32_t seenVersion = 0;
    };
    TempDir dir;
    DriverClient client;
    Compiler compiler;
    compiler.addInput(moduleFolder(dir, "m"));
    compiler.setOutput(dir / "task.ubin");
    // Kept only to show that the factory was called. The object belongs to the OutputWriter and
    // may be gone after execute(), so the pointer is compared with null and not followed.
    FailingWriter* writer = nullptr;
    compiler.d()->writerFactory = [&](const std::filesystem::path&) {
        auto made = std::make_unique<FailingWriter>();
        writer = made.get();
        OutputWriter out;
        out.writer = std::move(made);
        // Finishing reports success, which leaves the module write as the single cause of the
        // failure.
        out.finish = [] { return true; };
        return out;
    };
    EXPECT_EQ(compiler.execute(), 1);
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(client.messages, std::vector<std::string>{"cannot write " + (dir / "task.ubin").string()});
    destroy(compiler.transferTask());
}

TEST(CompilerDriver, MalformedSourcesFailWithDiagnostics)
{
    struct Case {
        const char* what;
        std::string source;
        std::vector<std::string> messages;
        std::vector<int> columns; // empty: not compared
    };
    // Columns count from 1. In the first source the plus sign is in column 25, and the initialiser
    // is reported in column 17, at the 1 after the brace. In the second both reports fall on the
    // plus sign in column 15.
    const Case cases[] = {
        // the element (at its operator) is reported, then the initialiser
        {"an aggregate element of another type", "NUM grid[2] := {1, \"ab\" + \"cd\"};\n",
         {"invalid expression, expect NUM type", "expect a constant expr"}, {25, 17}},
        {"a module variable of another type", "NUM n := \"ab\" + \"cd\";\n",
         {"invalid expression, expect NUM type", "expect a constant expr"}, {15, 15}},
        {"a record aggregate with a text for a number",
         "RECORD pair { NUM a; NUM b; }\npair p := {1, \"x\"};\n",
         {"invalid expression, expect NUM type", "expect a constant expr"}, {}},
        // the scopes the cut-off declarations leave open are closed at the end
        {"a parameter list cut off by the end of the file",
         "NUM total;\nNUM f(NUM a, STRINN a;\nEND\n",
         {"'a' is redefined", "previous symbol is here", "unexpected ';'",
          "TYPE 'STRINN' is undefined", "var 'a' not expected to be VOID type",
          "expect a return statement in function 'f'"},
         {}},
        // the second body is read into a function the module does not list
        {"a function defined twice", "VOID f()\n    NUM i := 1;\nEND\nVOID f()\n    NUM j := 2;\nEND\n",
         {"'f' is redefined", "previous symbol is here"}, {}},
        {"a function with locals cut off by the end of the file",
         "VOID run(NUM a)\n    NUM i := 1;\n    IF (a > 0)\n",
         {"unexpected end of file, expected ENDIF", "unexpected end of file, expected END"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        DriverClient client;
        Compiler compiler;
        compiler.addInput(moduleFolder(dir, "m", c.source));
        compiler.setOutput({});
        EXPECT_EQ(compiler.execute(), 1);
        EXPECT_EQ(client.messages, c.messages);
        // Cases without columns leave the vector empty and compare the messages only.
        if (!c.columns.empty())
            EXPECT_EQ(client.columns, c.columns);
        destroy(compiler.transferTask());
    }
}

TEST(CompilerDriver, InternalAndFileSystemErrorsReachTheCaller)
{
    TempDir dir;
    DriverClient client;
    {
        Compiler compiler;
        compiler.addInput(moduleFolder(dir, "m"));
        compiler.setOutput(dir / "task.ubin");
        // Throws at the point where the output is to be opened, after the sources have compiled,
        // so the error comes from within execute().
        compiler.d()->writerFactory = [](const std::filesystem::path&) -> OutputWriter {
            ThrowUnexpected("src/ulvar/lib/common/Writer", 7);
        };
        try {
            compiler.execute();
            // Reached only if execute() returns normally; without it a missing exception would
            // pass unnoticed.
            ADD_FAILURE() << "no error reached the caller";
        } catch (const BaseError& error) {
            EXPECT_STREQ(error.what(), "unexpected");
            EXPECT_EQ(error.file(), "src/ulvar/lib/common/Writer");
            EXPECT_EQ(error.line(), 7);
        }
        // The compiler can still be asked for its task after an exception, and null would be
        // accepted too.
        destroy(compiler.transferTask());
    }
    {
        // the output folder cannot be made under a plain file
        writeText(dir / "plain", "not a folder\n");
        Compiler compiler;
        compiler.addInput(moduleFolder(dir, "n"));
        compiler.setOutput(dir / "plain" / "out" / "task.ubin");
        EXPECT_THROW(compiler.execute(), std::filesystem::filesystem_error);
        destroy(compiler.transferTask());
    }
    // Both errors reach the caller as exceptions and must not show up as diagnostics as well.
    EXPECT_EQ(client.messages, std::vector<std::string>{});

    // the engine is free again and counts the next compilation afresh
    Compiler next;
    next.addInput(moduleFolder(dir, "k"));
    next.setOutput({});
    EXPECT_EQ(next.execute(), 0);
    destroy(next.transferTask());
}

TEST(CompilerDriver, AConstantIndexOutOfRangeIsReportedOnceAtTheIndex)
{
    TempDir dir;
    DriverClient client;
    Compiler compiler;
    compiler.addInput(moduleFolder(dir, "m",
                                   "CONST NUM grid[3] := {1, 2, 3};\n"
                                   "CONST NUM past := grid[7];\n"
                                   "CONST NUM sum := grid[5] + 1;\n"));
    compiler.setOutput({});
    // The array has the indices 0 to 2, so 7 and 5 are both outside it. Each gives one error and
    // one note, with no further message about the initialiser, even where the element is part of a
    // sum.
    EXPECT_EQ(compiler.execute(), 1);
    const std::string index = "invalid index, index value violate the declared dimension";
    const std::string note = "previous symbol is here";
    EXPECT_EQ(client.messages, (std::vector<std::string>{index, note, index, note}));
    // at the index, then at the declaration of grid
    EXPECT_EQ(client.lines, (std::vector<int>{2, 1, 3, 1}));
    // In the second source line "grid[" ends in column 23, so the 7 is in column 24. The name sum
    // is one letter shorter than past, which puts the 5 in column 23. The name grid itself begins
    // in column 11.
    EXPECT_EQ(client.columns, (std::vector<int>{24, 11, 23, 11}));
    destroy(compiler.transferTask());
}

TEST(CompilerDriver, CompilationsOnTwoThreadsDoNotMixTheirErrors)
{
    // counts only; the engine calls it from either thread
    class QuietClient : public DiagnosticClient {
    public:
        // Drops the text, so the many expected errors do not fill the test's output.
        void print(std::string_view) override {}
    };
    TempDir dir;
    QuietClient quiet;
    SetDiagnosticClient(&quiet);
    // Both folders are made before the second thread starts, so the threads only read them.
    const std::filesystem::path good = moduleFolder(dir, "good");
    const std::filesystem::path bad = moduleFolder(dir, "bad", "NUM n := missing;\n");
    // Uses a new compiler in each of the 20 rounds. The results go into a vector that belongs to
    // one thread, so no lock is needed.
    const auto run = [](const std::filesystem::path& folder, std::vector<int>& results) {
        for (int i = 0; i < 20; ++i) {
            Compiler compiler;
            compiler.addInput(folder);
            compiler.setOutput({});
            results.push_back(compiler.execute());
            destroy(compiler.transferTask());
        }
    };
    std::vector<int> goodResults;
    std::vector<int> badResults;
    std::thread other([&] { run(bad, badResults); });
    run(good, goodResults);
    // The join must come before the results are read and before the client is taken away, since
    // the other thread may still report to it.
    other.join();
    SetDiagnosticClient(nullptr);
    // An error counted for the wrong compilation would turn a 0 of the good module into a 1.
    EXPECT_EQ(goodResults, std::vector<int>(20, 0));
    EXPECT_EQ(badResults, std::vector<int>(20, 1));
}

TEST(CompilerDriver, ConstantsOutliveTheCompiler)
{
    TempDir dir;
    DriverClient client;
    Task* task = nullptr;
    {
        // The block ends the compiler before the values are looked at, so they must not refer to
        // memory that goes with it.
        Compiler compiler;
        compiler.addInput(moduleFolder(dir, "m",
                                       "CONST STRING joined := \"ab\" + \"cd\";\n"
                                       "CONST NUM grid[2] := {1, 2 + 3};\n"));
        compiler.setOutput({});
        ASSERT_EQ(compiler.execute(), 0);
        task = compiler.transferTask();
    }
    EXPECT_EQ(client.messages, std::vector<std::string>{});
    Module* module = task->getModule("m");
    ASSERT_NE(module, nullptr);
    // Both initialisers are expressions, so their results were computed during compilation: "ab" +
    // "cd" is stored as "abcd" and {1, 2 + 3} as {1, 5}.
    EXPECT_STREQ(module->findVar("joined", false)->value()->getString(), "abcd");
    EXPECT_EQ(module->findVar("grid", false)->value()->toString(true), "{1, 5}");
    destroy(task);
}

namespace {

struct CommandResult {
    // Stays -1 if the command could not be started, and is also -1 if a signal ended it, so it
    // cannot be mistaken for a real exit code.
    int exitCode = -1;
    std::string output; // standard output and standard error
};

// The arguments go through the shell as one string, so callers have to quote paths themselves.
// Standard error is joined to standard output because popen returns only the latter.
CommandResult runUlvarc(const std::string& arguments)
{
    CommandResult result;
    const std::string command = std::string("'") + ULVARC + "' " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[512];
    // fread returns 0 at the end of the output, which ends the loop; a shorter last block is
    // appended with its real length.
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        result.output.append(buffer, n);
    // pclose waits for the command and returns a wait status, from which the exit code still has
    // to be extracted.
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace

TEST(CompilerCommand, HelpPrintsTheUsageAndSucceeds)
{
    struct Case {
        const char* arguments;
        int exitCode;
        const char* output; // the output begins with it
    };
    // Help wins even when other options are given and the module folder is missing. Wrong usage
    // ends with 2, which keeps it apart from a failed compilation with 1.
    const Case cases[] = {
        {"--help", 0, "usage: ulvarc [-i] [-L dir]... -o output module-folder...\n"},
        {"-h", 0, "usage: ulvarc [-i] [-L dir]... -o output module-folder...\n"},
        {"-o out.ubin --help", 0, "usage: ulvarc"},
        {"--bogus", 2, "ulvarc: unknown option --bogus"},
        {"", 2, "usage: ulvarc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CommandResult result = runUlvarc(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        // rfind with position 0 tries only the beginning of the text, so this checks a prefix; a
        // failure prints the whole output.
        EXPECT_EQ(result.output.rfind(c.output, 0), 0u) << result.output;
    }
}

TEST(CompilerCommand, AFailureOutsideTheSourcesIsSaidInWords)
{
    TempDir dir;
    const std::filesystem::path module = moduleFolder(dir, "m");
    // A plain file stands where a folder is needed, so making "plain/out" must fail although the
    // module itself is valid.
    writeText(dir / "plain", "not a folder\n");
    const CommandResult result =
        runUlvarc("-o '" + (dir / "plain" / "out" / "task.ubin").string() + "' '" + module.string() + "'");
    // The exception that execute() passes on has to end as a message and exit code 1, not as an
    // abort, which would give -1 or another code here.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output.rfind("ulvarc: filesystem error: cannot create directories", 0), 0u)
        << result.output;
}
