/*
 * These tests drive the ulvar compiler end to end: short source texts are written to temporary
 * folders, compiled, and checked by comparing instruction text, diagnostics or assembler listings
 * with expected ones. The shared path runs through compileModules, which collects messages in a
 * Client and hands back the finished Task, whose instructions Compiled::code turns into lines. The
 * grammar tests take a shorter path: Parsed runs the parser alone and exposes the statement nodes.
 * Further tests load a compiled binary back, feed random token sequences to the compiler and query
 * the builtin library. A diagnostic client has to be in place before compiling or parsing starts,
 * because messages are read from it afterwards.
 */
#include "CompiledFileSupport.h"
#include "TestSupport.h"

#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/basic/private/FunctionPrivate.h"
#include "ulvar/lib/common/AsmFileWriter.h"
#include "ulvar/lib/common/BinaryFileLoader.h"
#include "ulvar/lib/common/Diagnostic.h"
#include "ulvar/lib/AST/private/Decl.h"
#include "ulvar/lib/AST/private/Expr.h"
#include "ulvar/lib/AST/private/Stmt.h"
#include "ulvar/lib/frontend/Compiler.h"
#include "ulvar/lib/frontend/private/ParseContext.h"
#include "ulvar/lib/frontend/ulvar/UlvarParser.h"
#include "ulvar/lib/frontend/private/CompilerPrivate.h"
#include "ulvar/lib/vmcore/Insn.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/private/ModulePrivate.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Collects diagnostics while it is alive. The destructor installs no client at all instead of
// restoring an earlier one, so two of these must not overlap: once the inner one is gone, the
// outer one would hear nothing more.
class Client : public DiagnosticClient {
public:
    Client() { SetDiagnosticClient(this); }
    ~Client() override { SetDiagnosticClient(nullptr); }

    // Level and location go to the base class but are not kept, so tests built on this client
    // compare the message texts and their order, not where a message was reported.
    void handle(DiagnosticLevel level, const Location& location, std::string_view message) override
    {
        DiagnosticClient::handle(level, location, message);
        // The text arrives as a view, so it is copied into a string that outlives the call.
        messages.emplace_back(message);
    }

    std::vector<std::string> messages;
};

void writeText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary and is flushed and closed at the end of this statement, so the
    // file is complete before the compiler opens it.
    std::ofstream(path) << text;
}

// A file that cannot be opened gives an empty string and no error. Comparisons with a non-empty
// expected text then fail as they should.
std::string readText(const std::filesystem::path& path)
{
    // Binary mode keeps line ends as they were written; the listings are compared byte for byte.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct TaskDeleter {
    void operator()(Task* task) const
    {
        // the task's memory belongs to the process-wide arena
        if (task)
            std::destroy_at(task);
    }
};
using TaskPtr = std::unique_ptr<Task, TaskDeleter>;

// One module "m" compiled from a source text.
struct Compiled {
    // What Compiler::execute returned. The tests expect 0 for a compilation that succeeds and 1
    // for one that reports errors.
    int result = 0;
    std::vector<std::string> messages;
    // May be empty, which is why code() tests it. Tests that use it directly first assert that no
    // message was reported.
    TaskPtr task;

    // the instructions of a routine as text
    std::vector<std::string> code(std::string_view function) const
    {
        std::vector<std::string> lines;
        Function* f = task ? task->getModule("m")->findFunction(function, false) : nullptr;
        // The lookup failure is returned as a line of text, so a comparison fails with a readable
        // message instead of a crash on a null routine.
        if (!f)
            return {"no routine " + std::string(function)};
        for (std::size_t i = 0; i < f->insns().size(); ++i)
            lines.push_back(f->insnToString(i));
        return lines;
    }
};

// The name serves twice: as the folder the source is written to and as the name the module is
// looked up by in the task.
struct ModuleSource {
    std::string name;
    std::string text;
};

// Compiles the modules in order; "m" is the one Compiled::code reads.
Compiled compileModules(const std::vector<ModuleSource>& modules,
                        const std::filesystem::path& output = {}, bool debugInfo = true)
{
    TempDir dir;
    // The client is installed before the compiler exists and, as locals are destroyed in reverse
    // order, removed after it. Whatever is reported in between ends up in its list.
    Client client;
    Compiler compiler;
    // Has to be set before execute, which does the compiling. The listing test uses it to get
    // output with and without source positions.
    compiler.d()->debugInfo = debugInfo;
    for (const ModuleSource& module : modules) {
        // A module is given to the compiler as a folder, not as a file: module "m" becomes the
        // folder m holding main.u.
        writeText(dir / module.name / "main.u", module.text);
        compiler.addInput(dir / module.name, true);
    }
    // With the default empty path the tests look at the task in memory; a test that wants a file
    // passes a path in a folder of its own, so that the file is still there after this function
    // returns.
    compiler.setOutput(output);
    Compiled result;
    result.result = compiler.execute();
    // The client dies with this function, so the messages have to be copied out.
    result.messages = client.messages;
    // Takes the task over before the compiler is destroyed at the end of the function. From here
    // on the result owns it and ends it through TaskDeleter.
    result.task.reset(compiler.transferTask());
    return result;
}

Compiled compile(const std::string& source, const std::filesystem::path& output = {})
{
    return compileModules({{"m", source}}, output);
}

} // namespace

// The instruction sequences the statements and calls are defined by.
TEST(Statements, GoldenSequences)
{
    // The routine is "f" unless a case names another. Methods are found under the record's name
    // and their own, as in "p.f".
    struct Case {
        const char* what;
        const char* source;
        std::vector<std::string> code;
        const char* routine = "f";
    };
    // In these texts the first operand of jmp is the kind: 0 jumps regardless, 1 when the register
    // is true, 2 when it is false. push 0 passes a value and push 1 a reference, as for a &
    // parameter or a receiver, and the number after call counts the pushes, receiver included. %0
    // stands for no register. Each routine ends in "return %0", even after a RETURN. In the first
    // case, a true a jumps to L3 and x becomes 1; a false a falls through to the test of b.
    const std::vector<Case> cases = {
        {"IF, ELSEIF and ELSE: the then-branch comes after the else-branch",
         "VOID f(BOOL a, BOOL b) NUM x; IF (a) x := 1; ELSEIF (b) x := 2; ELSE x := 3; ENDIF END",
         // the ELSEIF clause's labels (body L1, next L2) are made before the IF's (then L3, end L4)
         {"load\t%1, %a", "jmp\t1, L3, %1", "load\t%1, %b", "jmp\t1, L1, %1", "jmp\t0, L2, %0",
          "move\t%1, 2", "store\t%x, %1", "jmp\t0, L4, %0", "move\t%1, 3", "store\t%x, %1",
          "jmp\t0, L4, %0", "move\t%1, 1", "store\t%x, %1", "return\t%0"}},
        {"WHILE: test, leave, body, back to the head",
         "VOID f() NUM x; WHILE (x < 3) x++; ENDWHILE END",
         {"load\t%1, %x", "move\t%2, 3", "lt\t%3, %1, %2", "jmp\t2, L2, %3", "postinc\t%1, %x",
          "jmp\t0, L1, %0", "return\t%0"}},
        {"a FOR without condition, step and body is one jump to itself",
         "VOID f() FOR (;;) ENDFOR END", {"jmp\t0, L1, %0", "return\t%0"}},
        {"FOR with a declared counter: the condition register stays taken over the body",
         "VOID f() NUM s; FOR (NUM i := 1; i < 3; i++) s := i; ENDFOR END",
         {"move\t%1, 1", "store\t%i, %1", "load\t%1, %i", "move\t%2, 3", "lt\t%3, %1, %2",
          "jmp\t2, L3, %3", "load\t%1, %i", "store\t%s, %1", "postinc\t%1, %i", "jmp\t0, L1, %0",
          "return\t%0"}},
        {"a call pushes positional arguments, then every optional one with its default",
         "NUM r(NUM a, NUM &b, NUM c := 0) RETURN a; END VOID f() NUM v; v := r(1, v); END",
         {"push\t0, 1", "push\t1, %v", "push\t0, 0", "call\t@r, 3", "pop\t%1", "store\t%v, %1",
          "return\t%0"}},
        {"optional arguments are pushed in declaration order whatever the written order",
         "VOID r(NUM a := 1, NUM b := 2) END VOID f() r(b := 5, a := 6); END",
         {"push\t0, 6", "push\t0, 5", "call\t@r, 2", "return\t%0"}},
        {"a callback parameter is called through the variable",
         "ALIAS NUM(NUM) fn; NUM f(fn c) RETURN c(2); END",
         {"push\t0, 2", "call\t%c, 1", "pop\t%1", "return\t%1", "return\t%0"}},
        {"a routine without result leaves no pop",
         "VOID r() END VOID f() r(); END", {"call\t@r, 0", "return\t%0"}},
        {"RETURN of a value delivers it, then leaves",
         "NUM f(NUM x) RETURN x; END", {"load\t%1, %x", "return\t%1", "return\t%0"}},
        {"an aggregate assigned to a record is stored element by element",
         "RECORD r { NUM a; NUM b; } VOID f() r x; NUM a; x := {a, 5}; END",
         {"move\t%1, 0", "getptr\t%1, %x", "load\t%2, %a", "store\t%1, %2", "move\t%1, 1",
          "getptr\t%1, %x", "move\t%2, 5", "store\t%1, %2", "return\t%0"}},
        {"an aggregate argument goes through a hidden variable",
         "RECORD r { NUM a; NUM b; } VOID g(r p) END VOID f() g({1, 2}); END",
         {"move\t%1, 0", "getptr\t%1, %__var_f_0__", "move\t%2, 1", "store\t%1, %2",
          "move\t%1, 1", "getptr\t%1, %__var_f_0__", "move\t%2, 2", "store\t%1, %2",
          "push\t0, %__var_f_0__", "call\t@g, 1", "return\t%0"}},
        {"a call result as argument goes through a hidden variable",
         "NUM g() RETURN 1; END VOID h(NUM x) END VOID f() h(g()); END",
         {"call\t@g, 0", "pop\t%1", "store\t%__var_f_0, %1", "push\t0, %__var_f_0", "call\t@h, 1",
          "return\t%0"}},
        {"GOTO, LABEL, EXIT and CONTINUE are plain jumps",
         "VOID f() NUM i; WHILE (true) i++; IF (i > 3) EXIT; ENDIF GOTO again; LABEL again; "
         "CONTINUE; ENDWHILE END",
         // labels: IF then L1 and end L2, "again", WHILE head L4 and end L5
         {"move\t%1, true", "jmp\t2, L5, %1", "postinc\t%1, %i", "load\t%1, %i", "move\t%2, 3",
          "gt\t%3, %1, %2", "jmp\t1, L1, %3", "jmp\t0, L2, %0", "jmp\t0, L5, %0",
          "jmp\t0, Lagain, %0", "nop\t", "jmp\t0, L4, %0", "jmp\t0, L4, %0", "return\t%0"}},
        {"AND in a routine: its false label is made before its end label",
         "VOID f() BOOL a; BOOL b; BOOL c; c := a AND b; END",
         {"load\t%1, %a", "jmp\t2, L1, %1", "load\t%1, %b", "jmp\t0, L2, %0", "move\t%1, false",
          "store\t%c, %1", "return\t%0"}},
        {"a sibling method is called with the caller's own receiver",
         "RECORD p { NUM a; NUM one() RETURN 1; END NUM f() RETURN one(); END }",
         {"push\t1, %this", "call\t@p.one, 1", "pop\t%1", "return\t%1", "return\t%0"}, "p.f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Compiled compiled = compile(c.source);
        // The messages are compared first, so an unexpected diagnostic shows up as text and not
        // merely as a wrong result. ASSERT ends the whole test here, while the EXPECT on the
        // sequence lets later cases run.
        ASSERT_EQ(compiled.messages, std::vector<std::string>{});
        ASSERT_EQ(compiled.result, 0);
        EXPECT_EQ(compiled.code(c.routine), c.code);
    }

    // the jump of an empty endless FOR goes to itself
    const Compiled loop = compile("VOID f() FOR (;;) ENDFOR END");
    Function* f = loop.task->getModule("m")->findFunction("f", false);
    ASSERT_NE(f, nullptr);
    // Receives the decoded parts of one instruction word. The test reads two: the opcode at 0 and
    // the packed jump distance at 2.
    std::uint32_t fields[9];
    DecodeOperands(f->insns()[0], fields);
    EXPECT_EQ(fields[0], static_cast<std::uint32_t>(OpcodeJmp));
    // Distances count from the instruction after the jump. The jump sits at index 0, so 1 + (-1) =
    // 0 leads back to itself.
    EXPECT_EQ(JumpDisplacement(fields[2]), -1);
}


// The constant 2 stands in both clauses. With n = 2 the first one must win, so x becomes 1. The
// second clause is still compiled and remains reachable through 3.
TEST(Statements, SwitchSendsARepeatedConstantToItsFirstClause)
{
    const Compiled compiled = compile("VOID f(NUM n) NUM x; SWITCH (n) CASE 1, 2: x := 1; "
                                      "CASE 2, 3: x := 2; DEFAULT: x := 3; ENDSWITCH END");
    ASSERT_EQ(compiled.messages, std::vector<std::string>{});
    // Register 1 holds the tested value and stays taken inside the clauses, which therefore work
    // in %2. The default comes after them and uses %1 again. Each clause ends with a jump over the
    // rest to L5, the final return.
    const std::vector<std::string> expected = {
        // labels: clauses L1 to L4 (body, next), end L5, default L6; a jump
        // names the first label at its target, here the last clause's next one
        "load\t%1, %n", "jmp\t3, L4, %1",                        // dispatch to the default
        "move\t%2, 1", "store\t%x, %2", "jmp\t0, L5, %0",      // first clause at 2
        "move\t%2, 2", "store\t%x, %2", "jmp\t0, L5, %0",      // second clause at 5
        "move\t%1, 3", "store\t%x, %1", "return\t%0"};
    EXPECT_EQ(compiled.code("f"), expected);

    Module* module = compiled.task->getModule("m");
    FunctionPrivate* f = module->findFunction("f", false)->d();
    ASSERT_EQ(f->caseTables.size(), 1u);
    // Index 0 loads n and index 1 is the jump of kind 3 that consults the table.
    EXPECT_EQ(f->caseTables.begin()->first, 1u); // keyed by the dispatching jump
    // The table maps literal indexes to instruction indexes. Literal indexes depend on the order
    // in which constants were met, so they are replaced by their numbers before comparing.
    std::map<double, std::uint32_t> targets;
    for (const auto& [literal, target] : f->caseTables.begin()->second)
        targets[module->d()->literals[literal]->getNum()] = target;
    // The clauses start at instructions 2 and 5. The default at 8 has no entry, because the
    // dispatching jump names it as its own target.
    EXPECT_EQ(targets, (std::map<double, std::uint32_t>{{1, 2}, {2, 2}, {3, 5}}));
}

// The handler's code follows the body's return, so a run without an error does not fall into it.
// Where the handler runs through to its end, a call of SysErr follows the written statements.
TEST(Statements, CatchSwitchesOverTheErrorNumber)
{
    // with a list: errno selects the handler, anything else is raised on
    const Compiled listed = compile("VOID f() NUM x; x := 1; CATCH (err_divzero, 7) x := 2; ENDCATCH END");
    ASSERT_EQ(listed.messages, std::vector<std::string>{});
    const std::vector<std::string> withList = {
        "move\t%1, 1", "store\t%x, %1", "return\t%0",            // body, implicit return
        "load\t%1, @errno", "jmp\t3, L2, %1",                    // the handler starts at 3
        "move\t%2, 2", "store\t%x, %2", "call\t@SysErr, 0", "jmp\t0, L3, %0",
        "push\t0, 0", "call\t@Raise, 1",                          // the default passes it on
        "return\t%0"};
    EXPECT_EQ(listed.code("f"), withList);
    FunctionPrivate* f = listed.task->getModule("m")->findFunction("f", false)->d();
    // Instructions 0 to 2 are the body and its return, so the handler begins at 3 with the load of
    // errno and dispatches at 4.
    EXPECT_EQ(f->handlerStart, 3);
    // Asserted before the next line because operator[] would insert an empty table for a missing
    // key and hide that none was made.
    ASSERT_EQ(f->caseTables.count(4), 1u);
    // Both entries of the list, err_divzero and 7, get a table entry. Another number goes to L2 at
    // instruction 9, where Raise is called.
    EXPECT_EQ(f->caseTables[4].size(), 2u);

    // without: the handler runs for every error
    const Compiled plain = compile("VOID f() NUM x; CATCH x := 2; ENDCATCH END");
    // The body is empty, so instruction 0 is its return and the handler follows at 1, with neither
    // a load of errno nor a dispatch.
    ASSERT_EQ(plain.messages, std::vector<std::string>{});
    EXPECT_EQ(plain.code("f"), (std::vector<std::string>{"return\t%0", "move\t%1, 2", "store\t%x, %1",
                                                         "call\t@SysErr, 0", "return\t%0"}));
}

TEST(Statements, Diagnostics)
{
    // The number is printed when a case fails but is not compared. An empty message list means the
    // program must compile.
    struct Case {
        int number;
        const char* source;
        std::vector<std::string> messages;
    };
    // Messages are listed in full and in order, including the notes that follow an error, such as
    // "previous symbol is here". The missing-return check does not ask that every path returns: an
    // IF without ELSE passes although b may be false, while a SWITCH whose DEFAULT has no RETURN
    // is refused. Labels belong either to the body or to the handler, so a GOTO in CATCH cannot
    // reach a label of the body.
    const std::vector<Case> cases = {
        {30, "NUM f() NUM x; x := 1; END", {"expect a return statement in function 'f'"}},
        {30, "NUM f(BOOL b) IF (b) RETURN 1; ENDIF END", {}},
        {30, "NUM f(BOOL b) IF (b) RETURN 1; ELSE RETURN 2; ENDIF END", {}},
        {30, "NUM f(NUM n) SWITCH (n) CASE 1: RETURN 1; DEFAULT: NUM x; ENDSWITCH END",
         {"expect a return statement in function 'f'"}},
        {122, "VOID f() GOTO nowhere; END", {"label 'nowhere' does not exist"}},
        {122, "VOID f() LABEL here; CATCH GOTO here; ENDCATCH END", {"label 'here' does not exist"}},
        {111, "VOID f() LABEL a; LABEL a; END", {"'a' is redefined", "previous symbol is here"}},
        {48, "VOID r(NUM a) END VOID f() r(); END",
         {"num of required arguments mismatch", "previous symbol is here"}},
        {54, "VOID r(NUM a := 1) END VOID f() r(b := 2); END", {"unknown optional_args"}},
        {36, "ALIAS VOID(NUM) cb; VOID f(cb c) c(x := 1); END",
         {"optional arg unexpected name in callback param"}},
        {124, "ALIAS VOID(VOID) cb; VOID f() c(); cb c; END",
         {"callback should be after its declaration"}},
        {112, "VOID r(NUM &a) END VOID f() r(1); END",
         {"expect a var expression", "previous symbol is here"}},
        {112, "VOID f() 1 := 2; END", {"expect a var expression"}},
        {89, "VOID f() CONST NUM k := 1; k := 2; END", {"const data can not be written"}},
        {90, "VOID f() Raise(); END", {"raise statement not in error handler must have an error number"}},
        {91, "VOID f() CATCH Raise(n := 1); ENDCATCH END",
         {"raise statement in error handler must not have an error number"}},
        {52, "VOID f() Print(\"{} and {}\", 1); END",
         {"number of print placeholders does not match the number of arguments"}},
        {53, "VOID f() Print(); END",
         {"A print call expression should contain a formatted string and a corresponding "
          "parameter list"}},
        {39, "VOID f() nothing(1); END", {"the function 'nothing' has not been declared"}},
        {51, "VOID r(NUM a) END VOID f() r({1, 2}); END",
         {"type mismatch, expected NUM", "previous symbol is here"}},
        {51, "NUM f() RETURN {1}; END", {"type mismatch, expected NUM", "previous symbol is here"}},
        // the assignment a RETURN of an aggregate puts before it is checked as well
        {117, "RECORD p { NUM a; NUM b; } p f() RETURN {1, \"x\"}; END",
         {"invalid expression, expect NUM type"}},
        {96, "VOID f() WHILE (1) ENDWHILE END", {"expect a BOOL type"}},
        {109, "RECORD r { NUM a; } VOID f() r v; SWITCH (v) DEFAULT: ENDSWITCH END",
         {"expression in switch statement should be of the bool, num, string, or enum type"}},
        // the case values are still compared with the refused expression
        {109, "RECORD r { NUM a; } VOID f() r v; SWITCH (v) CASE 1: ENDSWITCH END",
         {"expression in switch statement should be of the bool, num, string, or enum type",
          "mismatched expression type 'NUM' in case statement",
          "expression in switch statement has type 'r'"}},
        {107, "VOID f(NUM n) SWITCH (n) CASE \"x\": ENDSWITCH END",
         {"mismatched expression type 'STRING' in case statement",
          "expression in switch statement has type 'NUM'"}},
        {42, "VOID f(NUM n) NUM k; SWITCH (n) CASE k: ENDSWITCH END", {"expect a constant expr"}},
        {71, "NUM v; VOID f() v(); END", {"var 'v' expected protoType"}},
        {71, "VOID f() NUM v; v(); END", {"var 'v' expected protoType"}},
        {71, "NUM v; VOID f() NUM x; x := v(); END", {"var 'v' expected protoType"}},
        {50, "VOID f() Print(\"{}\", {1, 2}); END",
         {"variadic arguments cannot contain aggregate expressions"}},
        {26, "VOID f() NUM n; IConnect(n, 5); END", {"expect a trap function"}},
        {37, "@property(\"motion\") OPAQUE NUM mv(); VOID g(NUM a) END VOID f() g(mv()); END",
         {"motion call expr is not expected for param"}},
        {64, "VOID f() NUM n; n.g(); END", {"expect a record"}},
        // a call in a module-level initialiser has no statement to put a variable before
        {118, "RECORD r { NUM a; } NUM g(r x) RETURN 1; END NUM probe := g({1});",
         {"invalid expression, aggregate argument outside a routine"}},
        // the variable is still declared: its uses are not reported again
        {16, "OPAQUE NUM x; VOID f() x := 1; END", {"opaque decl 'x' should be a function"}},
        {4, "VOID f() EXIT; END", {"unexpected EXIT"}},
        // CONTINUE needs a loop; a case branch outside every loop is none
        {4, "VOID f(NUM n) SWITCH (n) CASE 1: CONTINUE; ENDSWITCH END", {"unexpected CONTINUE"}},
        {4, "VOID f(NUM n) SWITCH (n) CASE 1: EXIT; ENDSWITCH END", {}},
        {4, "VOID f(NUM n) WHILE (true) SWITCH (n) CASE 1: CONTINUE; ENDSWITCH ENDWHILE END", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const Compiled compiled = compile(c.source);
        EXPECT_EQ(compiled.messages, c.messages) << "diagnostic " << c.number;
        // One expected message is enough for result 1; none of the listed cases reports something
        // and still succeeds.
        EXPECT_EQ(compiled.result, c.messages.empty() ? 0 : 1);
    }
}

// Which routine a call reaches: the "call" instruction names the callee variable.
TEST(Statements, OverloadResolution)
{
    struct Case {
        const char* what;
        std::vector<ModuleSource> modules; // the last one is "m" and calls from f
        // The complete instruction text: the callee's name, with its signature if it is
        // overloadable, and the number of arguments pushed.
        std::string call;
    };
    // Routines with this property are named together with their parameter types, such as
    // g(STRING), so several can share the name g. Without it the plain name g is used.
    const std::string ovl = "@property(\"overloadable\") ";
    // Candidates are told apart by the text of their signature. In "BOOL=" the sign marks an
    // argument given by name, and "[*]" an open dimension. In the case with the shorter candidate,
    // "g(NUM)" sorts before "g(NUM[*], NUM)" because ')' precedes '['; with two arguments it
    // cannot fit, and the search has to go on to the second. In the cases with two modules, "lib"
    // comes first so that it is known when "m" calls into it.
    const std::vector<Case> cases = {
        {"a plain name is found directly",
         {{"m", "VOID g(NUM a) END VOID f() g(1); END"}}, "call\t@g, 1"},
        {"the signature of the argument types names the overload",
         {{"m", ovl + "VOID g(NUM a) END " + ovl + "VOID g(STRING a) END VOID f() g(\"x\"); END"}},
         "call\t@g(STRING), 1"},
        {"a named argument is marked in the signature",
         {{"m", ovl + "VOID g(NUM a, STRING b, BOOL c := false) END "
                      "VOID f() g(1, \"x\", c := true); END"}},
         "call\t@g(NUM, STRING, BOOL=), 3"},
        {"an open dimension accepts any size",
         {{"m", ovl + "VOID g(NUM a[*]) END VOID f() NUM v[3]; g(v); END"}}, "call\t@g(NUM[*]), 1"},
        // a candidate with fewer parameters than arguments is skipped, not the end of the search
        {"a shorter candidate sorting first does not hide a fitting one",
         {{"m", ovl + "VOID g(NUM a) END " + ovl + "VOID g(NUM a[*], NUM b) END "
                      "VOID f() NUM v[3]; g(v, 1); END"}},
         "call\t@g(NUM[*], NUM), 2"},
        {"an aggregate matches a record parameter field by field",
         {{"m", "RECORD pt { NUM x; NUM y; } " + ovl + "VOID g(pt p) END " + ovl +
                    "VOID g(NUM a) END VOID f() g({1, 2}); END"}},
         "call\t@g(pt), 1"},
        {"a candidate of another module is declared under its module-qualified name",
         {{"lib", ovl + "VOID g(NUM a[*]) END"}, {"m", "VOID f() NUM v[2]; g(v); END"}},
         "call\t@lib::g(NUM[*]), 1"},
        {"a routine of another module found by name is declared as an extern of that name",
         {{"lib", "NUM g(NUM a) RETURN a; END"}, {"m", "VOID f() NUM x; x := g(1); END"}},
         "call\t@g, 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Compiled compiled = compileModules(c.modules);
        ASSERT_EQ(compiled.messages, std::vector<std::string>{});
        const std::vector<std::string> code = compiled.code("f");
        // The call is searched for anywhere in the routine, since pushes, loads or element stores
        // come before it. The text must match exactly, so a call of another overload does not
        // count.
        EXPECT_NE(std::find(code.begin(), code.end(), c.call), code.end()) << ::testing::PrintToString(code);
    }

    // a sibling call checked twice (signature, then argument) gets its
    // receiver once
    const Compiled twice = compile(
        "RECORD p { NUM a; NUM one() RETURN 1; END NUM f() RETURN h(one()); END }\n"
        "@property(\"overloadable\") NUM h(NUM x) RETURN x; END\n");
    ASSERT_EQ(twice.messages, std::vector<std::string>{});
    const std::vector<std::string> code = twice.code("p.f");
    // The following lines index the vector, which would be undefined for a shorter sequence.
    ASSERT_GE(code.size(), 2u);
    EXPECT_EQ(code[0], "push\t1, %this");
    // A receiver added twice would put a second push here and raise the count to 2.
    EXPECT_EQ(code[1], "call\t@p.one, 1");

    // the other module's routine is reached through extern declarations
    const Compiled cross = compileModules(
        {{"lib", "NUM g(NUM a) RETURN a; END"}, {"m", "VOID f() NUM x; x := g(1); x := g(2); END"}});
    ASSERT_EQ(cross.messages, std::vector<std::string>{});
    // The lookups below go through the calling module, because it holds its own declarations for
    // routines defined elsewhere.
    Module* m = cross.task->getModule("m");
    Var* g = m->findVar("g", false);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->isExtern());
    // The variable belongs to "m" and not to "lib": the caller has an extern of its own that
    // stands for the other module's routine.
    EXPECT_EQ(g->module(), m);
    // Counts the extern routines named g in "m". The calls g(1) and g(2) must share one
    // declaration instead of adding one each.
    int externs = 0;
    for (Function* function : m->functions())
        externs += function->name() == "g" && function->isExtern() ? 1 : 0;
    EXPECT_EQ(externs, 1); // declared once for both calls
}

namespace {

// Writes the modules one after another into a single file and returns its text. A failed write is
// recorded as a test failure but does not stop the function, so the caller still compares whatever
// could be read.
std::string listing(const std::vector<Module*>& modules, bool debugInfo)
{
    TempDir dir;
    const std::filesystem::path file = dir / "listing.asm";
    {
        AsmFileWriter writer(file);
        for (Module* module : modules)
            EXPECT_TRUE(writer.writeModule(module, debugInfo));
        // Closing is what completes the file. A writer destroyed without close leaves the target
        // untouched, and the read below would find no listing. The inner block also ends the
        // writer before the file is read.
        EXPECT_TRUE(writer.close());
    }
    return readText(file);
}

// The sample modules are folders below this path, and the corpus test adds them by name.
const std::filesystem::path corpus = std::filesystem::path(KORVELLE_TEST_DATA_DIR) / "ulvar" / "corpus";

} // namespace

// The sample programs use every statement form; what is compiled is what the
// loader reads back.
TEST(Statements, CorpusCompilesAndLoadsBack)
{
    TempDir dir;
    Client client;
    Compiler compiler;
    compiler.addInput(corpus / "util", true);
    compiler.addInput(corpus / "cell", true);
    // The output lies in the test's own temporary folder, which lives until the end of the test,
    // so the loader can open it after compiling.
    const std::filesystem::path output = dir / "cell.ubin";
    compiler.setOutput(output);
    ASSERT_EQ(compiler.execute(), 0);
    EXPECT_EQ(client.messages, std::vector<std::string>{});
    TaskPtr compiled(compiler.transferTask());
    ASSERT_NE(compiled, nullptr);

    // The loaded task gets an arena of its own. The arena is declared first and so destroyed last,
    // after the task that was given its address.
    Arena arena;
    Task loaded(&arena);
    BinaryFileLoader loader;
    ASSERT_TRUE(loader.load(&loaded, output)) << loader.errorText();
    // Both modules went into one output file, so both must come back from it.
    for (const char* name : {"util", "cell"}) {
        SCOPED_TRACE(name);
        Module* before = compiled->getModule(name);
        Module* after = loaded.getModule(name);
        ASSERT_NE(before, nullptr);
        ASSERT_NE(after, nullptr);
        // labels are the compiler's own: the file keeps the resolved jumps only
        for (Function* function : before->functions())
            function->d()->labels.clear();
        // Comparing listings covers types, literals, variables and code in one go and shows a
        // difference as text. With debug information included, source positions and case tables
        // are compared too.
        EXPECT_EQ(listing({after}, true), listing({before}, true));
    }
}

namespace {

const char* const listingSource =
    "RECORD pt { NUM x; NUM y; }\n"
    "ENUM mode { SLOW, FAST }\n"
    "PERS STRING greeting := \"hi\";\n"
    "LOCAL NUM big := 10000000000;\n"
    "pt origin := {2.5, 3};\n"
    "NUM pick(mode m)\n"
    "    SWITCH (m)\n"
    "    CASE mode::SLOW: RETURN 1;\n"
    "    DEFAULT: RETURN 2;\n"
    "    ENDSWITCH\n"
    "CATCH\n"
    "    RETURN 0;\n"
    "ENDCATCH\n"
    "END\n";

} // namespace

// The listing of a routine with a case table and an error handler, with and
// without debug information (no .file, .loc, .casetable or .caseitem lines).
TEST(AsmListing, GoldenListings)
{
    const std::string withDebug = R"(	.file "@FOLDER@"
	.module @m
	.titem @pt
	.titem @mode
	.titem @NUM(mode)
	.titem @VOID(void)
	.vitem @greeting
	.vitem @big
	.vitem @origin
	.vitem @pick
	.vitem @SysErr
	.fitem @pick
	.fitem @SysErr
	.record @pt, 16, 8
	.field @x, NUM, 0
	.field @y, NUM, 8
	.enum @mode
	.member SLOW, 0
	.member FAST, 1
	.literal mode::SLOW
	.literal 1
	.literal 2
	.literal 0
	.pers STRING @greeting
	.STRING "hi"
	.var NUM @big, local
	.NUM 10000000000
	.var pt @origin
	.align 8
	.NUM 2.5
	.NUM 3
	.var NUM(mode) @pick
	.var extern @SysErr

	.func @pick, m
	.type NUM(mode)
	.regsize 2
	.param mode %m
	.label L1, 2
	.label L2, 6
	.label L4, 6
	.label L3, 9
	.label L6, 10
	.label L5, 14
	.stmt switch, 0, 8
	.loc 7
	load	%1, %m
	.casetable
	.caseitem mode::SLOW 2
	jmp	3, L2, %1
	.stmt return, 2, 4
L1:
	.loc 8
	move	%2, 1
	return	%2
	return	%0
	jmp	0, L3, %0
	.stmt return, 6, 8
L2:
L4:
	.loc 9
	move	%1, 2
	return	%1
	return	%0
	.stmt return, 9, 9
L3:
	.loc 14
	return	%0
	.error
	.stmt return, 10, 12
L6:
	.loc 12
	move	%1, 0
	return	%1
	return	%0
	.stmt call, 13, 13
	.loc 11
	call	@SysErr, 0
L5:
	return	%0

	.func extern @SysErr, m

)";
    // Labels and .stmt lines stay in this form, and the jump of kind 3 is still listed although
    // its table is not. The text is written out in full instead of being derived from the other
    // one, so a change in the common part has to be made in both.
    const std::string withoutDebug = R"(	.module @m
	.titem @pt
	.titem @mode
	.titem @NUM(mode)
	.titem @VOID(void)
	.vitem @greeting
	.vitem @big
	.vitem @origin
	.vitem @pick
	.vitem @SysErr
	.fitem @pick
	.fitem @SysErr
	.record @pt, 16, 8
	.field @x, NUM, 0
	.field @y, NUM, 8
	.enum @mode
	.member SLOW, 0
	.member FAST, 1
	.literal mode::SLOW
	.literal 1
	.literal 2
	.literal 0
	.pers STRING @greeting
	.STRING "hi"
	.var NUM @big, local
	.NUM 10000000000
	.var pt @origin
	.align 8
	.NUM 2.5
	.NUM 3
	.var NUM(mode) @pick
	.var extern @SysErr

	.func @pick, m
	.type NUM(mode)
	.regsize 2
	.param mode %m
	.label L1, 2
	.label L2, 6
	.label L4, 6
	.label L3, 9
	.label L6, 10
	.label L5, 14
	.stmt switch, 0, 8
	load	%1, %m
	jmp	3, L2, %1
	.stmt return, 2, 4
L1:
	move	%2, 1
	return	%2
	return	%0
	jmp	0, L3, %0
	.stmt return, 6, 8
L2:
L4:
	move	%1, 2
	return	%1
	return	%0
	.stmt return, 9, 9
L3:
	return	%0
	.error
	.stmt return, 10, 12
L6:
	move	%1, 0
	return	%1
	return	%0
	.stmt call, 13, 13
	call	@SysErr, 0
L5:
	return	%0

	.func extern @SysErr, m

)";
    for (bool debug : {true, false}) {
        SCOPED_TRACE(debug ? "with debug information" : "without");
        TempDir dir;
        // The path ends in .asm and the file holds a listing, whereas the .ubin output of the
        // corpus test is read by the binary loader: the format follows from the path alone.
        const Compiled compiled = compileModules({{"m", listingSource}}, dir / "task.asm", debug);
        ASSERT_EQ(compiled.messages, std::vector<std::string>{});
        std::string expected = debug ? withDebug : withoutDebug;
        // The module's folder differs from run to run, so the expected text holds a mark of 8
        // characters that is replaced by the real path. The text without debug information has no
        // such mark and stays as it is.
        if (const auto at = expected.find("@FOLDER@"); at != std::string::npos)
            expected.replace(at, 8, (compiled.task->getModule("m")->path()));
        EXPECT_EQ(readText(dir / "task.asm"), expected);
    }
}

TEST(AsmListing, ValuesAndTexts)
{
    // printable bytes stand as they are, quotes and the like get a backslash
    EXPECT_EQ(AsmFileWriter::quote("a\tb\x01\"?\\'"), "\"a\\tb\\x01\\\"\\?\\\\\\'\"");
    // A null pointer is accepted and written like an empty string, as two quotes.
    EXPECT_EQ(AsmFileWriter::quote(nullptr), "\"\"");
    // A byte outside ASCII becomes a hexadecimal escape, while a line feed has a short form of its
    // own.
    EXPECT_EQ(AsmFileWriter::quote("\x80\n"), "\"\\x80\\n\"");

    // two modules by one writer land in one file, each closed by an empty line
    const Compiled compiled = compileModules({{"a", "NUM one := 3;"}, {"m", "NUM two := 2.5;"}});
    ASSERT_EQ(compiled.messages, std::vector<std::string>{});
    // Without debug information no .file line appears, so the temporary folder does not enter the
    // text and it can be compared with a constant. The order in the file is that of the vector.
    const std::string text = listing({compiled.task->getModule("a"), compiled.task->getModule("m")}, false);
    // Modules without routines have neither .fitem lines nor a function part. The empty line that
    // closes each module is there all the same.
    EXPECT_EQ(text, "\t.module @a\n\t.vitem @one\n\t.var NUM @one\n\t.NUM 3\n\n"
                    "\t.module @m\n\t.vitem @two\n\t.var NUM @two\n\t.NUM 2.5\n\n");
}

TEST(AsmListing, AFailedWriteLeavesTheOldFile)
{
    TempDir dir;
    const std::filesystem::path file = dir / "task.asm";
    // Puts a recognisable content in place first, so that a truncated or replaced file would be
    // noticed.
    writeText(file, "old");
    {
        AsmFileWriter writer(file);
        // destroyed without close: the listing was never finished
    }
    EXPECT_EQ(readText(file), "old");
    // The parent folders do not exist. The constructor does not throw; the failure shows in the
    // false results of the calls that follow.
    AsmFileWriter missing(dir / "no" / "such" / "folder" / "task.asm");
    // The null module must lead to false as well and not be dereferenced.
    EXPECT_FALSE(missing.writeModule(nullptr, false));
    EXPECT_FALSE(missing.close());
}

namespace {

// A module parsed without the later passes, to look at its statement nodes.
class Parsed {
public:
    // The nodes stay reachable through ctx for as long as this object lives. The text is read from
    // a stream, so neither the module's folder nor main.u has to exist on disk.
    explicit Parsed(const std::string& text) : task(std::make_unique<Task>(&arena))
    {
        module = task->addModule("m", "/src/m");
        auto context = std::make_unique<ParseContext>(nullptr, module);
        // The raw pointer is taken before the context is moved into the module. Moving a
        // unique_ptr does not move the object it owns, so ctx stays valid while the module holds
        // it.
        ctx = context.get();
        // The context is installed before the parser is created and run, as the declarations are
        // read from it afterwards.
        module->d()->installParseContext(std::move(context));
        parser = std::make_unique<UlvarParser>(task.get(), module, CompilerInput{});
        std::istringstream input(text);
        parser->parseFile(module->d()->stringTable().intern("main.u"), input);
    }

    // Returns the first routine declared under that name, or null. The kind is tested together
    // with the name because the cast below does not check it.
    FuncDecl* function(std::string_view name) const
    {
        for (Decl* d : ctx->decls) {
            if (d->kind == FuncDeclKind && d->name == name)
                return static_cast<FuncDecl*>(d);
        }
        return nullptr;
    }

    // the statements of f's body
    std::vector<Stmt*> body() const
    {
        // Without f, or with an f that has no body, the result is an empty list, so a comparison
        // of kinds fails instead of crashing. An f written with an empty body differs from this:
        // it still has one VoidStmt.
        FuncDecl* f = function("f");
        if (!f || !f->body)
            return {};
        return {f->body->items.begin(), f->body->items.end()};
    }

    // Has to stay ahead of the task: members are initialised in order of declaration and destroyed
    // in reverse, and the task is built with this arena's address.
    Arena arena;
    std::unique_ptr<Task> task;
    Module* module = nullptr;
    // Not owned here: it points into the context held by the module.
    ParseContext* ctx = nullptr;
    std::unique_ptr<UlvarParser> parser;
};

// Reduces statements to their kinds, so a mismatch prints as two short lists of numbers. Nested
// statements are not followed.
std::vector<std::int32_t> kinds(const std::vector<Stmt*>& statements)
{
    std::vector<std::int32_t> result;
    for (Stmt* s : statements)
        result.push_back(s->kind);
    return result;
}

} // namespace

TEST(StatementGrammar, NodesOfEachForm)
{
    struct Case {
        const char* source;
        std::vector<std::int32_t> body;
    };
    // Each list holds the statements directly in the body. WHILE with EXIT and CONTINUE inside is
    // therefore one entry, and so is a block with several statements. A plain declaration adds no
    // node, while a body with nothing in it is given a VoidStmt.
    const std::vector<Case> cases = {
        {"VOID f() END", {VoidStmtKind}},
        {"VOID f() ; END", {VoidStmtKind}},
        {"VOID f() g(); END VOID g() END", {CallStmtKind}},
        {"VOID f() NUM x; x++; END", {ExprStmtKind}},
        // a local constant keeps its value; an initialised variable gets an assignment
        {"VOID f() CONST NUM k := 1; NUM v := 2; NUM w; END", {AssignStmtKind}},
        {"VOID f() RETURN; END", {ReturnStmtKind}},
        {"VOID f() WHILE (true) EXIT; CONTINUE; ENDWHILE END", {WhileStmtKind}},
        {"VOID f() GOTO a; LABEL a; END", {GotoStmtKind, LabelStmtKind}},
        {"VOID f() { NUM y; y := 1; } END", {StmtListKind}},
        {"VOID f(NUM n) SWITCH (n) CASE 1: DEFAULT: ENDSWITCH END", {SwitchStmtKind}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // A new client for each case starts with an empty list, and it is created before Parsed,
        // whose constructor already does the parsing.
        RecordingClient client;
        const Parsed parsed(c.source);
        EXPECT_EQ(client.messages(), std::vector<std::string>{});
        EXPECT_EQ(kinds(parsed.body()), c.body);
    }

    // Serves the remaining parses of this test; its list is checked once at the very end.
    RecordingClient client;
    // an IF chain: two ELSEIF clauses, an empty ELSE part of one VoidStmt
    const Parsed chain("VOID f(BOOL a) IF (a) ELSEIF (a) ELSEIF (a) ELSE ENDIF END");
    // Checked before the cast, since static_cast would accept a node of another kind without
    // complaint. The casts further down rely on similar checks.
    ASSERT_EQ(kinds(chain.body()), std::vector<std::int32_t>{IfStmtKind});
    auto* ifStmt = static_cast<IfStmt*>(chain.body()[0]);
    ASSERT_NE(ifStmt->elseIfs, nullptr);
    ASSERT_EQ(ifStmt->elseIfs->items.size(), 2u);
    // An ELSEIF is stored in the same node type as a CASE clause of a switch; the flag tells them
    // apart.
    for (Stmt* clause : ifStmt->elseIfs->items) {
        ASSERT_EQ(clause->kind, CaseStmtKind);
        EXPECT_TRUE(static_cast<CaseStmt*>(clause)->elseIf);
    }
    ASSERT_NE(ifStmt->otherwise, nullptr);
    EXPECT_EQ(kinds({static_cast<StmtList*>(ifStmt->otherwise)->items.begin(),
                     static_cast<StmtList*>(ifStmt->otherwise)->items.end()}),
              std::vector<std::int32_t>{VoidStmtKind});

    // FOR: a declared counter becomes an assignment; ":=" in the step an
    // assignment, "++" an expression; an empty head has none of them
    const Parsed loops("VOID f() FOR (NUM i := 1; i < 3; i := i + 1) ENDFOR "
                       "FOR (NUM j := 1; j < 3; j++) ENDFOR FOR (;;) ENDFOR END");
    const std::vector<Stmt*> body = loops.body();
    ASSERT_EQ(kinds(body), (std::vector<std::int32_t>{ForStmtKind, ForStmtKind, ForStmtKind}));
    auto* first = static_cast<ForStmt*>(body[0]);
    ASSERT_NE(first->init, nullptr);
    EXPECT_EQ(first->init->kind, AssignStmtKind);
    ASSERT_NE(first->stepStmt, nullptr);
    EXPECT_EQ(first->stepStmt->kind, AssignStmtKind);
    // A step is kept in one of two fields and the other stays null: "i := i + 1" is a statement,
    // "j++" an expression.
    EXPECT_EQ(first->stepExpr, nullptr);
    auto* second = static_cast<ForStmt*>(body[1]);
    EXPECT_EQ(second->stepStmt, nullptr);
    EXPECT_NE(second->stepExpr, nullptr);
    auto* bare = static_cast<ForStmt*>(body[2]);
    EXPECT_EQ(bare->init, nullptr);
    EXPECT_EQ(bare->cond, nullptr);
    EXPECT_EQ(bare->stepExpr, nullptr);
    EXPECT_EQ(bare->stepStmt, nullptr);

    // CATCH with a list: a switch over errno, the handler and SysErr as its
    // one clause, Raise as the default
    const Parsed handler("VOID f() CATCH (1, 2) Retry(); ENDCATCH END");
    FuncDecl* f = handler.function("f");
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->errorHandler, nullptr);
    ASSERT_EQ(f->errorHandler->kind, ErrorStmtKind);
    auto* error = static_cast<ErrorStmt*>(f->errorHandler);
    ASSERT_NE(error->tested, nullptr);
    ASSERT_TRUE(error->tested->isEntireVar());
    EXPECT_EQ(static_cast<EntireVarExpr*>(error->tested)->var->name(), "errno");
    ASSERT_NE(error->cases, nullptr);
    ASSERT_EQ(error->cases->items.size(), 1u);
    auto* clause = static_cast<CaseStmt*>(error->cases->items[0]);
    // Both numbers of "(1, 2)" belong to the same clause, so one handler body serves them.
    EXPECT_EQ(static_cast<ExprList*>(clause->values)->items.size(), 2u);
    // The body holds the written call of Retry followed by a SysErr call that is not in the
    // source.
    auto* handlerBody = static_cast<StmtList*>(clause->body);
    ASSERT_EQ(handlerBody->items.size(), 2u);
    // Gives the name of the called routine. For another kind of statement it returns a fixed text,
    // which avoids a wrong cast and makes the comparison fail readably.
    auto callee = [](Stmt* s) {
        return s->kind == CallStmtKind
                   ? std::string(static_cast<CallExpr*>(static_cast<ExprStmt*>(s)->expr)->name)
                   : std::string("not a call");
    };
    EXPECT_EQ(callee(handlerBody->items[0]), "Retry");
    EXPECT_EQ(callee(handlerBody->items[1]), "SysErr");
    ASSERT_NE(error->defaultStmt, nullptr);
    // The default is the call itself and not a list around it, so it can go straight to callee.
    EXPECT_EQ(callee(error->defaultStmt), "Raise");

    // without a list the handler is the default of a switch without test
    const Parsed any("VOID f() CATCH Retry(); ENDCATCH END");
    auto* plain = static_cast<ErrorStmt*>(any.function("f")->errorHandler);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->tested, nullptr);
    EXPECT_EQ(plain->cases, nullptr);
    // Here the default is a list: the written Retry and the appended SysErr. With an error list,
    // that pair sits in the clause and the default holds Raise alone.
    auto* all = static_cast<StmtList*>(plain->defaultStmt);
    ASSERT_EQ(all->items.size(), 2u);
    EXPECT_EQ(callee(all->items[1]), "SysErr");
    EXPECT_EQ(client.messages(), std::vector<std::string>{});
}

TEST(StatementGrammar, SyntaxErrors)
{
    struct Case {
        const char* source;
        std::vector<std::string> messages;
    };
    // Several cases check that one mistake does not set off a flood. A missing semicolon before
    // ENDWHILE gives a single message, because parsing carries on from there. An undefined name
    // gives two: one for the name and one for the assignment built on it. The parenthesised XOR is
    // the counterpart to the first case and must pass.
    const std::vector<Case> cases = {
        // a top-level XOR ends the value; the rest is read as a new statement
        {"VOID f() BOOL x; BOOL a; x := a XOR a; END", {"unexpected XOR, expected ';'", "unexpected XOR"}},
        {"VOID f() BOOL x; BOOL a; x := (a XOR a); END", {}},
        {"VOID f() NUM x; x := ; END", {"unexpected ';'"}},
        // a type name gives no value: the assignment is left without one
        {"RECORD t { NUM a; } VOID f() NUM x; x := t; END", {"expect a var expression", "unexpected ';'"}},
        {"VOID f() SWITCH () CASE : ENDSWITCH END", {"expect an expression", "expect an expression"}},
        {"VOID f() WHILE (true) NUM x; x := 1 ENDWHILE END", {"unexpected ENDWHILE, expected ';'"}},
        // names declared in a block, a loop head or a branch end with it
        {"VOID f() FOR (NUM i := 1; i < 2; i++) ENDFOR i := 3; END",
         {"DATA 'i' is undefined", "invalid expression, expect VOID type"}},
        {"VOID f() { NUM y; } y := 1; END",
         {"DATA 'y' is undefined", "invalid expression, expect VOID type"}},
        {"VOID f(BOOL b) IF (b) NUM z; ENDIF z := 1; END",
         {"DATA 'z' is undefined", "invalid expression, expect VOID type"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const Compiled compiled = compile(c.source);
        EXPECT_EQ(compiled.messages, c.messages);
    }
}

// Code generation reports what the instruction words cannot hold, and then
// nothing is written.
TEST(Statements, GenerationErrorsStopTheCompilation)
{
    // Builds "a + (a + (... + (a)))" with 16 additions. The left operand of each addition is
    // loaded and kept while its right side is evaluated, so the innermost a would need a 17th
    // register, two more than the 15 available.
    std::string nested = "a";
    for (int i = 0; i < 16; ++i)
        nested = "a + (" + nested + ")";
    TempDir dir;
    const Compiled compiled =
        compile("VOID f() NUM a; NUM x; x := " + nested + "; END", dir / "task.ubin");
    EXPECT_EQ(compiled.result, 1);
    EXPECT_EQ(compiled.messages,
              std::vector<std::string>{"invalid expression, more than 15 registers in use at once"});
    // The error arises while code is generated, after parsing has succeeded, and it must still
    // keep the output file from appearing.
    EXPECT_FALSE(std::filesystem::exists(dir / "task.ubin"));
}

// A token sequence that makes the compiler loop forever shows as a test that does not end; no time
// limit is set here.
TEST(StatementGrammar, StatementSoupNeverThrowsOrHangs)
{
    // The list is part of the sequence: adding or moving a word changes the programs of the
    // rounds. Braces appear twice and are therefore drawn twice as often as the others.
    const std::vector<std::string> words = {
        "IF", "ELSEIF", "ELSE", "ENDIF", "FOR", "ENDFOR", "WHILE", "ENDWHILE", "SWITCH", "CASE",
        "DEFAULT", "ENDSWITCH", "EXIT", "CONTINUE", "GOTO", "LABEL", "RETURN", "CATCH",
        "ENDCATCH", "(", ")", "{", "}", ";", ":", ":=", ",", "NUM", "BOOL", "x", "y", "g", "1",
        "true", "+", "<", "AND", "XOR", "++", "[", "]", "\"s\"", "{", "}"};
    // A fixed seed makes each run produce the same programs, so a failing one can be repeated.
    std::uint32_t seed = 4711;
    // A linear congruential generator whose unsigned arithmetic wraps at 32 bits by definition.
    // The low 8 bits are dropped because they repeat after a short period. The result lies between
    // 0 and bound - 1, and bound must not be 0.
    auto random = [&seed](std::uint32_t bound) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % bound;
    };
    // Every fifth round, starting with round 0, begins with a character that cannot compile. The
    // other rounds may succeed or fail.
    for (int round = 0; round < 300; ++round) {
        std::string body;
        const std::uint32_t length = 1 + random(30);
        for (std::uint32_t i = 0; i < length; ++i)
            body += words[random(static_cast<std::uint32_t>(words.size()))] + " ";
        // now and then a character that begins no token: certainly garbage
        if (round % 5 == 0)
            body.insert(0, "$ ");
        // Declares x, y and g, the names in the word list, so that some of the random statements
        // get past name lookup.
        const std::string source = "NUM y; VOID g() END VOID f(NUM x) " + body + " END\n";
        SCOPED_TRACE(source);
        // Declared outside the macro so that the result can still be examined after it.
        Compiled compiled;
        EXPECT_NO_THROW(compiled = compile(source));
        // a failed compilation says why; garbage never compiles
        if (compiled.result != 0)
            EXPECT_FALSE(compiled.messages.empty());
        if (round % 5 == 0)
            EXPECT_NE(compiled.result, 0);
    }
}

// The build compiles the builtin library beside the programs; every task
// imports it.
TEST(BuiltinLibrary, DeclaresWhatTheMachineNeeds)
{
    // Declared before the task that uses it, so it is destroyed after it.
    Arena arena;
    Task task(&arena, {}, ImportBuiltin);
    // Nothing is compiled in this test: the flag given to the constructor is what brings the
    // builtin modules into the task.
    Module* builtin = task.getModule("__builtin__");
    ASSERT_NE(builtin, nullptr) << "builtin.ubin is built into <build>/ulvarlib";
    ASSERT_NE(task.getModule("__builtin_types__"), nullptr);
    ASSERT_NE(task.getErrnoVar(), nullptr);

    const char* errors[] = {"err_argnotptr", "err_argvalerr", "err_alrdycnt", "err_call",
                            "err_callstack_depth_exceeded", "err_divzero",
                            "err_ext_function_not_implemented", "err_fileacc", "err_illraise",
                            "err_lib_syscall", "err_nomem", "err_notintval",
                            "err_orient_unnormalized", "err_outofbnd", "err_sock_addr_inuse",
                            "err_sock_already_bound", "err_sock_closed", "err_sock_net_unreach",
                            "err_sock_timeout", "err_type_invalid", "err_unkino",
                            "err_wait_maxtime", "err_motion", "err_aliasio_def", "err_arrsize"};
    // Collects the numbers to find duplicates: if two names shared a number, the set would end up
    // smaller than the list of names.
    std::set<int> numbers;
    for (const char* name : errors) {
        SCOPED_TRACE(name);
        const int number = task.getErrno(name);
        EXPECT_GT(number, 90); // clear of the numbers Raise takes from programs
        numbers.insert(number);
    }
    EXPECT_EQ(numbers.size(), std::size(errors));
    // An unknown name yields 0, which therefore cannot serve as the number of a real error.
    EXPECT_EQ(task.getErrno("err_no_such_error"), 0);

    // one opaque routine per native of the builtin module
    const char* routines[] = {
        "ABS", "ACOS", "ASIN", "ATAN", "ATAN2", "CEIL", "COS", "DEG2RAD", "EXP", "FLOOR", "FMOD",
        "FREXP", "LDEXP", "LOG", "LOG10", "MAX", "MIN", "MODF", "POW", "RAD2DEG", "SIN", "SQRT",
        "TAN", "LoadTask", "store_pers", "load_pers", "UnloadTask", "waitsynctask", "IDelete",
        "IDisable", "IEnable", "IPers", "IError", "ISleep", "ITimer", "IWatch", "IConnect", "Dim",
        "Exit", "SysErr", "IsVoid", "Print", "Raise", "Retry", "StrLen", "Timestamp", "MemUsed",
        "TryNext", "TypeOf", "SizeOf", "WaitTime", "WaitUntil", "SOCKET", "CONNECT", "SEND",
        "RECV", "CLOSE", "BIND", "LISTEN", "ACCEPT", "SENDTO", "RECVFROM", "GETSOCKSTATUS", "PEEK",
        "SETSOCKOPT", "GETSOCKOPT"};
    // Guards the list itself: a name dropped by accident would otherwise just go unchecked.
    EXPECT_EQ(std::size(routines), 66u);
    for (const char* name : routines) {
        SCOPED_TRACE(name);
        Function* function = builtin->findFunction(name, false);
        // Ends the test at the first missing routine, because the next line dereferences the
        // pointer; the trace names the routine.
        ASSERT_NE(function, nullptr);
        EXPECT_TRUE(function->isOpaque());
    }
    for (const char* type : {"SINGLEMODE", "sockdev", "sockstatus", "sockoptlevel", "sockoptname",
                             "ERRNUM"}) {
        // The types are searched one by one by name. The list may hold null entries, which the
        // loop skips.
        bool found = false;
        for (Type* t : builtin->types())
            found = found || (t && t->name() == type);
        EXPECT_TRUE(found) << type;
    }
}

// Programs written against the library compile: named errors in handlers,
// optional arguments of natives, callbacks and the pose types.
TEST(BuiltinLibrary, ProgramsUseIt)
{
    // The source imports nothing explicitly. IConnect is given the routine tick by name, timedOut
    // is an optional argument passed by name, and Raise stands without a number, which is allowed
    // because it is inside CATCH. WaitUntil tests level, a variable of the module and not of f.
    const Compiled compiled = compile(
        "VOID tick() END\n"
        "NUM level;\n"
        "VOID f() NUM n; NUM e; pos p; pose frame; BOOL late;\n"
        "  n := FREXP(8, e); n := SQRT(ABS(n)); WaitTime(0.5);\n"
        "  WaitUntil(level > 1, 0.1, 5, timedOut := late); IConnect(n, tick);\n"
        "  p := {1, 2, 3}; n := p.length(); frame.trans := p; n := distance(p, frame.trans);\n"
        "  Print(\"{} {}\", n, TypeOf(p));\n"
        "CATCH (err_divzero, err_outofbnd) Raise(); ENDCATCH END\n");
    EXPECT_EQ(compiled.messages, std::vector<std::string>{});
    EXPECT_EQ(compiled.result, 0);

    // a condition evaluated later may only read what outlives the routine
    const Compiled local = compile("VOID f() NUM n; WaitUntil(n > 1, 0.1, 5); END");
    // The same call as above with a variable of the routine in its condition, which is refused
    // with a single message.
    EXPECT_EQ(local.messages, std::vector<std::string>{"var 'n' expected to be a global var"});
}
