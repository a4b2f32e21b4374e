/*
 * Runs compiled programs that call native routines and checks what those routines receive, return
 * and raise. Tests that need the extension library hand a program body to runWith, which compiles
 * it behind a fixed block of opaque declarations, executes it on the process-wide executor and
 * returns status, output and errors. Others link a task without executing it and call the ulvar_
 * functions directly on its context. One test binds a table from this process instead; its routine
 * reports through a global vector, which has to be cleared before the run and read after
 * waitTasks.
 */
#include "NativeSupport.h"

#include "ulvar/lib/UlvarNative.h"
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/TaskPrivate.h"
#include "ulvar/lib/frontend/Compiler.h"
#include "ulvar/lib/vmcore/OpaqueFunction.h"
#include "ulvar/lib/vmcore/UlvarError.h"

#include <gtest/gtest.h>

#include <fstream>

namespace ulvar::test {
namespace {

// What the routine's callers were told their source file is.
std::vector<const char*> g_sourceFiles;
// The context arrives as an integer and is cast back to the pointer that the query takes. The
// returned pointer itself is kept, not a copy of its characters, because the test compares
// addresses later.
void nativeKeepFile(std::uint64_t ctx)
{
    g_sourceFiles.push_back(ulvar_get_curr_source_file(reinterpret_cast<void*>(ctx)));
}
// The table is registered without a count, so the row of nulls has to stay last to mark its end.
// The routine takes the context as its only argument, which fits the null in the third field.
const ulvar_opaque_function KeepFileTable[] = {
    {"keepFile", reinterpret_cast<void*>(&nativeKeepFile), nullptr},
    {nullptr, nullptr, nullptr},
};

// Programs that call the routines of the test extension library.
class NativeExtension : public ProgramTest {
protected:
    // Goes in front of every body given to runWith, so a program can call these routines without
    // declaring them. Declaring a routine that has no native entry does not stop a program from
    // starting: the error comes when it is called, as the unbound case shows.
    static constexpr const char* Declarations =
        "OPAQUE NUM twice(NUM x); OPAQUE NUM plusBase(NUM x); OPAQUE VOID setRef(NUM &r, STRING &s);\n"
        "OPAQUE VOID wrongType(NUM x); OPAQUE VOID needsRef(ANYTYPE x); OPAQUE VOID unbound();\n"
        "OPAQUE NUM countArgs(NUM first, ...); OPAQUE NUM countWithData(NUM first, ...);\n"
        "OPAQUE VOID fails(); OPAQUE VOID percent();\n"
        "RECORD pt { NUM x; NUM y; } OPAQUE pt makePt(); OPAQUE pt wrongPt();\n"
        "@property(\"overloadable\", \"opaque\") NUM ov(NUM x);\n"
        "@property(\"overloadable\", \"opaque\") NUM ov(STRING s);\n";

    // compiles the program as "ext.ubin", naming the extension library
    Run runWith(const std::string& body, const std::string& library = "nativeext")
    {
        // Repeated calls within one test reuse this folder and the same binary name. That works
        // because create_directories accepts an existing folder and the stream below truncates
        // main.u.
        const std::filesystem::path folder = dir.path / "src";
        std::filesystem::create_directories(folder / "m");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the compiler reads it.
        std::ofstream(folder / "m" / "main.u") << Declarations << body;
        const std::filesystem::path bin = dir.path / "ext.ubin";
        Compiler compiler;
        compiler.addInput(folder / "m", true);
        compiler.setOutput(bin);
        compiler.setDllName(library);
        // An ASSERT macro returns without a value and so cannot stand in a function that returns
        // Run. A failed compilation is therefore recorded together with the body, and the steps
        // below still execute.
        EXPECT_EQ(compiler.execute(), 0) << body;

        // The task prints into this local object through a pointer, so the task has to be finished
        // and removed before the function returns.
        OutputClient out;
        Task* task = Executor::inst()->addTask("ext");
        // The compiler was given just a library name; the folder in which to look for it is
        // supplied here, on the task.
        task->addLibDir(std::filesystem::path(ULVAR_NATIVE_EXTENSION).parent_path());
        task->setBin(bin);
        Executor::inst()->setPrintClient(task, &out);
        Executor::inst()->execute(task);
        Executor::inst()->waitTasks();
        // Status and texts are copied after the wait, when they are final, and before removeTask,
        // after which the task pointer is not used again.
        Run result{Executor::inst()->getTaskStatus(task), out.output(), out.errors()};
        Executor::inst()->removeTask(task);
        return result;
    }
};

// Covers the ways data crosses the call: numbers in and out, writes through references, variable
// arguments, plain text and a record result.
TEST_F(NativeExtension, RoutinesReadArgumentsAndReturnResults)
{
    // setRef changes both variables, so n goes from 1 to 7 and s becomes "from native". countArgs
    // leaves its first parameter out: one argument gives 0 and three give 2, while countWithData
    // gives 3 for the same three. The text of percent holds %s and %d, which must come out
    // literally instead of being taken as a format.
    Run r = runWith("VOID main() NUM n := 1; STRING s;\n"
                    "Print(\"{} {} \", twice(21), plusBase(2)); setRef(n, s); Print(\"{} {} \", n, s);\n"
                    "Print(\"{} {} {} \", countArgs(1), countArgs(1, 2, 3), countWithData(1, 2, 3));\n"
                    "percent(); pt p; p := makePt(); Print(\" {} {}\", p.x, p.y); END\n");
    EXPECT_EQ(r.status, Finished) << r.errors;
    EXPECT_EQ(r.output, "42 42 7 from native 0 2 3 100%s %d 1.5 -2");
}

// The two overloads differ in parameter type but share the name ov. Both calls print 5, so the
// native entry is chosen by the name alone and not by the signature.
TEST_F(NativeExtension, EveryOverloadCallsTheEntryOfItsName)
{
    Run r = runWith("VOID main() Print(\"{} {}\", ov(1), ov(\"a\")); END\n");
    EXPECT_EQ(r.status, Finished) << r.errors;
    EXPECT_EQ(r.output, "5 5");
}

// These errors are raised inside the running program, where its own CATCH can handle them. The
// handler prints errno, so the whole output is the error number.
TEST_F(NativeExtension, MisuseRaisesLanguageErrors)
{
    const struct {
        const char* call;
        int errnum;
    } cases[] = {
        {"wrongType(1)", 110}, // err_type_invalid
        {"needsRef(true)", 110},
        {"unbound()", 107},    // err_ext_function_not_implemented
        {"pt p; p := wrongPt()", 110},
    };
    // Each case is compiled and run as a program of its own, since an error moves control to the
    // handler and nothing after the failing call would be tried. The record case brings its own
    // variable declaration in front of the statement.
    for (const auto& c : cases) {
        Run r = runWith(std::string("VOID main() ") + c.call +
                        "; CATCH Print(\"{}\", errno); ENDCATCH END\n");
        EXPECT_EQ(r.output, std::to_string(c.errnum)) << c.call << r.errors;
    }
}

// Arguments that the call instruction never produces, tried directly.
TEST_F(NativeExtension, ReferenceAndTypeTestsOnBareValues)
{
    // The empty program is there to obtain a linked context. It is never executed; the routines
    // are called from the test itself.
    compileTask(dir.path / "bare", "VOID main() END", dir.path / "bare.ubin");
    Task* task = Executor::inst()->addTask("bare");
    task->setBin(dir.path / "bare.ubin");
    ExecuteContext* ctx = contextOf(task);
    ctx->link(false);
    ASSERT_EQ(ctx->status(), Linked);
    Value held(2.5); // data held in the value itself: no storage to refer to
    Value omitted;   // an optional argument the caller left out
    // The status decides how a failed argument test reports. Under Running it throws UlvarError,
    // which is what the two try blocks rely on, so it is set by hand here.
    ctx->setStatus(Running);
    EXPECT_EQ(ulvar_get_num_value(ctx, &held), 2.5);
    // An omitted argument gives null without an error even under Running. A native routine can
    // thus tell it from a value of the wrong sort, which raises.
    EXPECT_EQ(ulvar_get_num_ref(ctx, &omitted), nullptr);
    try {
        ulvar_get_num_ref(ctx, &held);
        // Reached when the call returns normally. ADD_FAILURE records the failure without
        // throwing, so the handler below does not catch it.
        ADD_FAILURE() << "no error raised";
    } catch (const UlvarError& error) {
        EXPECT_EQ(error.number(), task->getErrno("err_argnotptr"));
    }
    try {
        // The value holds a number, so the failing part is the type and not the missing storage.
        // That is why the expected error differs from the one above.
        ulvar_get_bool_value(ctx, &held);
        ADD_FAILURE() << "no error raised";
    } catch (const UlvarError& error) {
        EXPECT_EQ(error.number(), task->getErrno("err_type_invalid"));
    }
    // outside a run the test fails quietly and the task goes to Error
    ctx->setStatus(Paused);
    ctx->setStatus(Linked);
    EXPECT_EQ(ulvar_get_num_ref(ctx, &held), nullptr);
    EXPECT_EQ(ctx->status(), Error);
}

// A host that asks for interrupts before the run: a refusal puts the task in
// Error, and the record is appended all the same.
TEST_F(NativeExtension, RefusedInterruptRequestsOutsideARunAreAppendedAllTheSame)
{
    // Two variables are declared so that the last request can use one that no earlier request has
    // touched.
    compileTask(dir.path / "irq", "NUM a; NUM b; VOID main() END", dir.path / "irq.ubin");
    Task* task = Executor::inst()->addTask("irq");
    task->setBin(dir.path / "irq.ubin");
    // Registers kind 0, with null for all its handlers, and no other kind. This makes kind 3 an
    // unregistered one in the table of cases.
    task->d()->setKindHandlers(0, nullptr, nullptr, nullptr, nullptr);
    ExecuteContext* ctx = contextOf(task);
    ctx->link(false);
    ASSERT_EQ(ctx->status(), Linked);
    // A request names its variable by the address of its storage, so the addresses are taken from
    // the module's own variables after linking.
    double* a = static_cast<double*>(task->getModule("m")->findVar("a", false)->value()->ptr());
    double* b = static_cast<double*>(task->getModule("m")->findVar("b", false)->value()->ptr());

    // The order matters. Kind 3 is refused because it is not registered, yet its record for a is
    // appended. That record is what makes the following request for a the second one on the
    // variable, even though kind 0 is registered.
    const struct {
        int kind;
        double* var;
        const char* why;
    } refused[] = {
        {3, a, "a kind that is not registered"},
        {0, a, "a second request on the same variable"},
    };
    std::vector<InterruptHandler*> records;
    for (const auto& r : refused) {
        // The arguments after the context are kind, mode, variable and data; the checks below find
        // each of them again in the record that comes back.
        auto* record = static_cast<InterruptHandler*>(ulvar_add_irq_handler(ctx, r.kind, 1, r.var, 7));
        ASSERT_NE(record, nullptr) << r.why;
        EXPECT_EQ(record->kind, r.kind) << r.why;
        EXPECT_EQ(record->var, r.var) << r.why;
        EXPECT_EQ(record->mode, 1) << r.why;
        EXPECT_EQ(record->data, 7u) << r.why;
        EXPECT_EQ(record->context, ctx) << r.why;
        EXPECT_EQ(ctx->status(), Error) << r.why;
        records.push_back(record);
    }
    // Distinct pointers show that the second request got a record of its own and did not return or
    // overwrite the first.
    EXPECT_NE(records[0], records[1]);
    // the list keeps them in their order: the first on the variable is found
    EXPECT_EQ(ctx->findInterruptHandler(a), records[0]);
    // A request with a registered kind on the unused variable still returns a record, although the
    // task is in Error by now.
    EXPECT_NE(ulvar_add_irq_handler(ctx, 0, 0, b, 0), nullptr);
}

// A caller may keep the text: it is the program model's, not a copy that
// the next call changes.
TEST_F(NativeExtension, TheSourceFileIsTheProgramModelsOwnText)
{
    // The vector is global and keeps its entries when the tests are repeated in one process, which
    // would break the count and the indexes below.
    g_sourceFiles.clear();
    const std::filesystem::path folder = dir.path / "files" / "m";
    std::filesystem::create_directories(folder);
    // Each function calls keepFile from its own source file. main calls it before it calls side,
    // so entry 0 belongs to main.u and entry 1 to other.u.
    std::ofstream(folder / "main.u") << "OPAQUE VOID keepFile();\nVOID main() keepFile(); side(); END\n";
    std::ofstream(folder / "other.u") << "VOID side() keepFile(); END\n";
    Compiler compiler;
    compiler.addInput(folder, true);
    compiler.setOutput(dir.path / "files.ubin");
    ASSERT_EQ(compiler.execute(), 0);
    OutputClient out;
    Task* task = Executor::inst()->addTask("files");
    task->setBin(dir.path / "files.ubin");
    // Binds the routine to module m from this process, before execution starts. The compiler was
    // given no library name here.
    task->d()->addNativeTable("m", KeepFileTable);
    Executor::inst()->setPrintClient(task, &out);
    Executor::inst()->execute(task);
    Executor::inst()->waitTasks();
    ASSERT_EQ(Executor::inst()->getTaskStatus(task), Finished) << out.errors();
    // Asserted, since the lines below index both entries and would read past the end if a call had
    // been missed.
    ASSERT_EQ(g_sourceFiles.size(), 2u);
    Module* module = task->getModule("m");
    // Both sides are character pointers, so the comparison is of addresses and not of text. Equal
    // text in another buffer would fail here.
    EXPECT_EQ(g_sourceFiles[0], module->findFunction("main", false)->getPath().data());
    EXPECT_EQ(g_sourceFiles[1], module->findFunction("side", false)->getPath().data());
    // Now the text is read through the kept pointers. The task has not been removed, so the
    // program model that owns the characters still exists.
    EXPECT_EQ(std::filesystem::path(g_sourceFiles[0]).filename(), "main.u");
    EXPECT_EQ(std::filesystem::path(g_sourceFiles[1]).filename(), "other.u");
}

// A C++ exception leaving a routine stops the program at that call: the Print after it leaves no
// output, and the exception's message is found among the diagnostics.
TEST_F(NativeExtension, ExceptionsFromNativeCodeEndTheTaskInError)
{
    Run r = runWith("VOID main() fails(); Print(\"not reached\"); END\n");
    EXPECT_EQ(r.status, Error);
    EXPECT_EQ(r.output, "");
    EXPECT_NE(r.errors.find("device gone"), std::string::npos) << r.errors;
}

TEST_F(NativeExtension, MoreThan128SlotsFailsTheCall)
{
    // user data, the context and 126 arguments make 128 slots; one more is refused
    std::string fits = "countWithData(0";
    // The call starts with the argument 0 and the loop adds 1 to 125, which makes 126 arguments.
    // With the two fixed slots that is exactly 128.
    for (int i = 1; i < 126; ++i)
        fits += ", " + std::to_string(i);
    // Has to be built before fits gets its closing parenthesis. It carries 127 arguments, so 129
    // slots. runWith expects it to compile: the limit applies when the call is made.
    const std::string tooMany = fits + ", 126)";
    fits += ")";
    Run ok = runWith("VOID main() Print(\"{}\", " + fits + "); END\n");
    EXPECT_EQ(ok.status, Finished) << ok.errors;
    EXPECT_EQ(ok.output, "126");
    Run refused = runWith("VOID main() Print(\"{}\", " + tooMany + "); END\n");
    EXPECT_EQ(refused.status, Error);
    EXPECT_EQ(refused.output, "");
}

// A library that cannot be found and a name that is not allowed fail at different moments, and the
// program's own CATCH tells them apart.
TEST_F(NativeExtension, LibrariesAreFoundOnlyByPlainNameInTheLibraryFolders)
{
    const std::string body =
        "VOID main() Print(\"{}\", twice(1)); CATCH Print(\"{}\", errno); ENDCATCH END\n";
    // no such library: the task runs, its routines stay unbound
    Run missing = runWith(body, "missing");
    EXPECT_EQ(missing.output, "107");
    // names that would leave the library folders are refused with the task file
    const std::string folder = std::filesystem::path(ULVAR_NATIVE_EXTENSION).parent_path().string();
    // The second name is an absolute path to the library in the very folder that is searched, and
    // it is refused too: what counts is the form of the name, not where it leads.
    for (const std::string& name : {std::string("../ulvarext/nativeext"), folder + "/nativeext",
                                    std::string("..")}) {
        Run r = runWith(body, name);
        // Error with empty output means that not even the CATCH ran, so the refusal came before
        // main. The missing library, by contrast, let main start and raised 107 at the call.
        EXPECT_EQ(r.status, Error) << name;
        EXPECT_EQ(r.output, "") << name;
    }
}

} // namespace
} // namespace ulvar::test
