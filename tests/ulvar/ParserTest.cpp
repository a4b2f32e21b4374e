/*
 * Feeds small source texts to the parser, from memory or from a temporary folder, and checks the
 * declarations, diagnostics, constant values and instructions that come out. A Compilation holds
 * one module with its parse context; parse comes first, then passes, then generateFunctions, and a
 * test stops at the stage it needs. Diagnostics reach a RecordingClient that is never handed to
 * the Compilation, so a test creates it before parsing and keeps it alive through the stages. The
 * code generation tests also drive a function's register, operand and label calls by hand, after
 * making it the current function.
 */
#include "TestSupport.h"

#include "ulvar/lib/AST/private/Decl.h"
#include "ulvar/lib/AST/private/Expr.h"
#include "ulvar/lib/AST/private/Stmt.h"
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/FunctionPrivate.h"
#include "ulvar/lib/basic/private/TypePrivate.h"
#include "ulvar/lib/basic/private/VarPrivate.h"
#include "ulvar/lib/frontend/private/ParseContext.h"
#include "ulvar/lib/frontend/ulvar/UlvarParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// One module under compilation, with its parse context and parser.
class Compilation {
public:
    explicit Compilation(CompilerInput input = {}) : task(std::make_unique<Task>(&arena))
    {
        module = task->addModule("m", "/src/m");
        auto context = std::make_unique<ParseContext>(nullptr, module);
        // The plain pointer is taken before the context moves into the module, which owns it from
        // then on. It stays valid as long as the module does.
        ctx = context.get();
        module->d()->installParseContext(std::move(context));
        parser = std::make_unique<UlvarParser>(task.get(), module, input);
    }

    // The file name is interned in the module's string table, so it does not depend on the
    // caller's string. True does not mean a source without errors: several tests expect true
    // together with diagnostics.
    bool parse(const std::string& text, const std::string& file = "main.u")
    {
        std::istringstream input(text);
        return parser->parseFile(module->d()->stringTable().intern(file), input);
    }

    // the four declaration passes, in the driver's order
    void passes()
    {
        // Every declaration goes through one pass before the next pass starts, so a step can rely
        // on the earlier steps of declarations that come later in the source. Variables have
        // nothing to do in pass 3, where functions are resolved.
        for (int pass = 1; pass <= 4; ++pass) {
            // A copy of the list is walked, so a step that adds declarations cannot invalidate the
            // loop. Such additions are taken up by the next pass.
            const std::vector<Decl*> decls = ctx->decls;
            for (Decl* d : decls) {
                if (d->kind == VarDeclKind) {
                    auto* vd = static_cast<VarDecl*>(d);
                    if (pass == 1)
                        vd->resolve();
                    else if (pass == 2)
                        vd->checkInitializer();
                    else if (pass == 4)
                        vd->checkType();
                } else if (d->kind == FuncDeclKind) {
                    auto* fd = static_cast<FuncDecl*>(d);
                    if (pass == 1)
                        fd->resolveVars();
                    else if (pass == 2)
                        fd->checkVarInitializers();
                    else if (pass == 3)
                        fd->resolve();
                    else
                        fd->check();
                }
            }
        }
    }

    // Returns the first match in source order, or null. Methods are found under the record's name
    // and their own, as in point.len.
    FuncDecl* function(std::string_view name) const
    {
        for (Decl* d : ctx->decls) {
            if (d->kind == FuncDeclKind && d->name == name)
                return static_cast<FuncDecl*>(d);
        }
        return nullptr;
    }

    // Declared before the task that is built on it: members are destroyed in reverse order, so the
    // arena outlives the task.
    Arena arena;
    std::unique_ptr<Task> task;
    Module* module = nullptr;
    ParseContext* ctx = nullptr;
    std::unique_ptr<UlvarParser> parser;
};

std::vector<std::string> messagesOf(const RecordingClient& client)
{
    return client.messages();
}

// A private folder of source files.
class SourceFolder {
public:
    SourceFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ulvar-src-XXXXXX").string();
        // mkdtemp writes the generated name over the X characters, which is why it gets the
        // string's own writable buffer and the path is read from it afterwards.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        path = pattern;
    }
    ~SourceFolder()
    {
        // The overload with an error code is used so that a failed removal does not throw out of
        // the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    void write(const std::string& name, const std::string& text)
    {
        // Binary mode keeps line ends exactly as given, and the temporary stream has closed the
        // file by the end of the statement.
        std::ofstream(path / name, std::ios::binary) << text;
    }

    std::filesystem::path path;
};

} // namespace

// The ending is compared with its case, and only the last one counts, so x.u.bak is not a source.
// A file called just u has no ending.
TEST(Parser, SourceFileNames)
{
    Compilation c;
    EXPECT_TRUE(c.parser->isSourceFile("a/main.upgm"));
    EXPECT_TRUE(c.parser->isSourceFile("a/data.uvar"));
    EXPECT_TRUE(c.parser->isSourceFile("a/x.u"));
    EXPECT_FALSE(c.parser->isSourceFile("a/x.U"));
    EXPECT_FALSE(c.parser->isSourceFile("a/x.u.bak"));
    EXPECT_FALSE(c.parser->isSourceFile("a/u"));
}

TEST(Parser, RecoveryReportsTokensByTheirDisplayNames)
{
    struct Case {
        std::string source;
        std::vector<std::string> messages;
    };
    // Each source breaks off at some token and then often goes on with correct text. One message
    // where more tokens were skipped shows that the parser does not report again while it
    // recovers. The SHARED RECORD case gives two, as the closing brace is left over after the
    // skip.
    const std::vector<Case> cases = {
        {"", {}},
        {";;;", {}},
        {"FOR i NUM x; ENDFOR NUM y;", {"unexpected FOR"}},
        {"} NUM y;", {"unexpected '}'"}},
        {"$ NUM y;", {"unexpected '$'"}},
        {"RECORD 5 { NUM a; }", {"unexpected number literal, expected identifier"}},
        {"NUM x NUM y;", {"unexpected NUM, expected ';'"}},
        {"BACKWARD;", {"unexpected BACKWARD"}},
        {"SHARED RECORD r { NUM a; }", {"unexpected RECORD", "unexpected '}'"}},
        {"NUM a[1 < 2];", {"unexpected '<', expected ']'"}},
        {"NUM a := ;", {"expect an expression"}},
        {"@property(\"opaque\" \"opaque\", \"motion\") VOID f(NUM x);",
         {"duplicate property opaque"}},
        {"@property(\"opaque\") OPAQUE VOID f(NUM x);", {"duplicate property opaque"}},
        {"@property(\"interruptible\") VOID f() END",
         {"'f' must be opaque, the premise of the interruptible is opaque"}},
        {"ALIAS NUM () fn;", {"unexpected ')'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        RecordingClient client;
        Compilation compilation;
        // Syntax errors are reported and recovered from, so parsing still counts as completed.
        EXPECT_TRUE(compilation.parse(c.source));
        EXPECT_EQ(messagesOf(client), c.messages);
    }
}

// Recovery skips a whole FOR block, so x inside it is not declared, while y and z behind the two
// errors are.
TEST(Parser, RecoveryKeepsWhatFollows)
{
    RecordingClient client;
    Compilation c;
    c.parse("FOR i NUM x; ENDFOR NUM y; } NUM z;");
    EXPECT_EQ(c.module->findVar("x", false), nullptr);
    EXPECT_NE(c.module->findVar("y", false), nullptr);
    EXPECT_NE(c.module->findVar("z", false), nullptr);
    ASSERT_EQ(client.reported.size(), 2u);
    // Columns start at 1. FOR stands at the first character and the stray brace at the 28th.
    EXPECT_EQ(client.reported[0].location.column, 1);
    EXPECT_EQ(client.reported[1].location.column, 28);
}

// Properties may follow one another with or without a comma. The repeated one is reported, yet the
// ones after it still take effect.
TEST(Parser, PropertiesMarkTheFunction)
{
    RecordingClient client;
    Compilation c;
    c.parse("@property(\"opaque\" \"opaque\" \"motion\", \"no_stepin\") VOID f(NUM x);\n"
            "@property() VOID g() END\n"
            "OPAQUE VOID h();\n");
    Function* f = c.function("f")->function;
    EXPECT_TRUE(f->isOpaque());
    EXPECT_TRUE(f->canMotion());
    EXPECT_TRUE(f->noStepIn());
    EXPECT_FALSE(c.function("g")->function->isOpaque());
    // The keyword OPAQUE sets the same mark as the property of that name.
    EXPECT_TRUE(c.function("h")->function->isOpaque());
    EXPECT_EQ(messagesOf(client), (std::vector<std::string>{"duplicate property opaque"}));
}

// The file rules are switched on through the compiler input. Breaking one stops the reading of the
// folder, unlike a syntax error, which the parser recovers from.
TEST(Parser, FileRulesStopTheFolder)
{
    {
        RecordingClient client;
        SourceFolder folder;
        folder.write("a.u", "VOID f() END\nVOID g() END\nVOID h() END\n");
        folder.write("b.u", "NUM fromB;\n");
        Compilation c({"", false, false, true});
        EXPECT_FALSE(c.parser->parseDirectory(folder.path));
        ASSERT_EQ(client.reported.size(), 1u);
        EXPECT_EQ(client.reported[0].message,
                  "unxepected func decl, only one function is allowed in subprogram");
        EXPECT_EQ(client.reported[0].location.line, 2);
        EXPECT_EQ(c.module->findVar("fromB", false), nullptr);
    }
    struct Case {
        std::string source;
        int line;
    };
    for (const Case& mixed : {Case{"NUM x;\nVOID f() END\n", 2}, Case{"VOID f() END\nNUM x;\n", 2}}) {
        SCOPED_TRACE(mixed.source);
        RecordingClient client;
        SourceFolder folder;
        folder.write("a.u", mixed.source);
        Compilation c({"", false, true, false});
        EXPECT_FALSE(c.parser->parseDirectory(folder.path));
        ASSERT_EQ(client.reported.size(), 1u);
        EXPECT_EQ(client.reported[0].message, "func decl and other decl can not be in the same file");
        EXPECT_EQ(client.reported[0].location.line, mixed.line);
    }
}

TEST(Parser, FolderIsReadInNameOrder)
{
    RecordingClient client;
    SourceFolder folder;
    // The files are written in another order than their names sort in, so the expected sequence
    // cannot come from the order of creation.
    folder.write("c.uvar", "NUM third;");
    folder.write("a.upgm", "NUM first;");
    folder.write("b.u", "NUM second;");
    folder.write("skip.txt", "NUM never;");
    // A folder whose name looks like a source file must be passed over and not opened.
    std::filesystem::create_directory(folder.path / "sub.u");
    Compilation c;
    EXPECT_TRUE(c.parser->parseDirectory(folder.path));
    std::vector<std::string> names;
    for (Decl* d : c.ctx->decls)
        names.emplace_back(d->name);
    EXPECT_EQ(names, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_TRUE(client.reported.empty());
}

TEST(Declarations, DiagnosticsOfSmallSources)
{
    // One parameter more than the 127 allowed. The parameters are separated by blanks alone, which
    // the parser accepts.
    std::string params128 = "OPAQUE VOID many(";
    for (int i = 0; i < 128; ++i)
        params128 += "NUM p" + std::to_string(i) + " ";
    params128 += ");";

    struct Case {
        std::string source;
        std::vector<std::string> messages;
    };
    // An empty list means that the source is accepted. Several entries come in pairs that differ
    // in one detail, such as a reference parameter with the default 1 and one with VOID, to fix
    // where the rule begins. Where one mistake causes others, the order counts: two constants that
    // need each other give the cycle first, then a message for each initializer.
    const std::vector<Case> cases = {
        {"RECORD r { }", {"record 'r' must have at least one var decl"}},
        {"RECORD r { VOID f() END NUM a; NUM b; }",
         {"record field 'a' should be declared before function",
          "record field 'b' should be declared before function"}},
        {"OPAQUE h; RECORD r { h x; NUM y; }", {"can not declare opaque data field 'x' in record"}},
        {"RECORD r { ANYTYPE x; NUM y; }", {"can not declare ANYTYPE data field 'x' in record"}},
        {"RECORD r { NUM x := 1; NUM y; }", {"record var decl 'x' must not have initializer"}},
        {"RECORD r { OPAQUE NUM x; NUM y; }", {"opaque decl 'x' should be a function"}},
        {"OPAQUE NUM x;", {"opaque decl 'x' should be a function"}},
        {"VOID f(NUM a := 1, NUM b) END", {"required param 'b' must be front of optional param"}},
        {"VOID f(ANYTYPE a) END", {"ANYTYPE param can only be used in opaque functions"}},
        {"OPAQUE VOID f(ANYTYPE a);", {}},
        {params128, {"opaque functions can have at most 127 params"}},
        {"VOID f(NUM &a := 1) END", {"default value of ref param must be VOID"}},
        {"VOID f(NUM &a := VOID) END", {}},
        {"VOID f(NUM a, ...) END", {"variable length args can only be used in opaque functions"}},
        {"OPAQUE VOID f(NUM a := 1, ...);",
         {"function cannot have optional args and variable length args at the same time"}},
        {"VOID f(NUM g()) END", {"declaring function 'g' inside another function is not allowed"}},
        {"SHARED CONST NUM a[2];",
         {"shared decl 'a' must not be const", "shared decl 'a' must not be array",
          "const decl 'a' must have initial value"}},
        {"ALIAS NUM INTNUM; VOID f(INTNUM x) END",
         {"INTNUM/SIGNALXX variable should be declared as module variable"}},
        {"ALIAS NUM INTNUM; VOID f(INTNUM &x) END", {}},
        {"ALIAS NUM INTNUM; CONST INTNUM i := 1;",
         {"INTNUM/SIGNALXX variable should not be declared as const"}},
        {"ALIAS NUM INTNUM; PERS INTNUM i;",
         {"INTNUM/SIGNALXX variable should not be declared as pers"}},
        {"VOID v;", {"var 'v' not expected to be VOID type"}},
        {"ANYTYPE v;", {"var 'v' not expected to be ANYTYPE"}},
        {"VOID f(VOID x) END", {"var 'x' not expected to be VOID type"}},
        {"LOCAL RECORD r { NUM a; } r v;",
         {"global var 'v' cannot be declared with local type 'r'"}},
        {"LOCAL RECORD r { NUM a; } LOCAL r v;", {}},
        {"CONST NUM a := b; CONST NUM b := a;",
         {"cycle reference", "expect a constant expr", "expect a constant expr"}},
        {"NUM n; NUM a := n;", {"expect a constant expr"}},
        {"CONST NUM n := 2; NUM a[n * 2]; NUM b := n + 1;", {}},
        {"NUM f() END", {"expect a return statement in function 'f'"}},
        {"CONST NUM c;", {"const decl 'c' must have initial value"}},
        {"@property(\"overloadable\", \"opaque\") VOID f(ANYTYPE a);",
         {"var 'a' not expected to be ANYTYPE in overload"}},
        {"ENUM e { A, B, A }", {"'A' is redefined", "previous symbol is here"}},
        {"ENUM e { A := C }", {"enum type 'e' does not have member 'C'"}},
        {"NUM x; NUM x;", {"'x' is redefined", "previous symbol is here"}},
        {"VOID f() END VOID f() END", {"'f' is redefined", "previous symbol is here"}},
        // a field named where no method body runs is no value
        {"RECORD r { NUM n; NUM a[n]; }", {"expect a var expression"}},
        // the default is then missing as well
        {"RECORD r { NUM n; VOID get(NUM x := n) END }", {"expect a var expression", "expect an expression"}},
        {"RECORD r { NUM n; VOID get(NUM x := 1) END }", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        RecordingClient client;
        Compilation compilation;
        EXPECT_TRUE(compilation.parse(c.source));
        // The passes also run on declarations that parsing has already complained about, so they
        // have to cope with incomplete ones. Messages of both stages end up in one list.
        EXPECT_NO_THROW(compilation.passes());
        EXPECT_EQ(messagesOf(client), c.messages);
    }
}

TEST(Declarations, EnumValuesAndRedefinition)
{
    RecordingClient client;
    Compilation c;
    // A member without a value is one above the member before it, and the first is 0. So A is 0, C
    // follows the explicit 5 with 6, D takes over the 5 of B, and E is -5. A comma after the last
    // member and an empty enum are both accepted.
    c.parse("ENUM e { A, B := 5, C, D := B, E := -B, }\nENUM empty { }\nENUM again { X,\n X }");
    Type* e = c.module->d()->findType("e", Location());
    ASSERT_TRUE(e && e->isEnum());
    std::vector<std::pair<std::string, int>> members;
    for (const EnumMember& m : e->d()->asEnum()->members)
        members.emplace_back(m.name, m.value);
    EXPECT_EQ(members, (std::vector<std::pair<std::string, int>>{
                           {"A", 0}, {"B", 5}, {"C", 6}, {"D", 5}, {"E", -5}}));
    ASSERT_EQ(client.reported.size(), 2u);
    EXPECT_EQ(client.reported[0].message, "'X' is redefined");
    EXPECT_EQ(client.reported[0].location.line, 4);
    EXPECT_EQ(client.reported[1].message, "previous symbol is here");
    EXPECT_EQ(client.reported[1].location.line, 3);
}

// Initial values are worked out by the passes, not by parse. a is 2 * 3 + 1 = 7, b is -7, and so a
// > b holds for t.
TEST(Declarations, ConstantsGetTheirValues)
{
    RecordingClient client;
    Compilation c;
    c.parse("CONST NUM a := 2 * 3 + 1; CONST NUM b := -a; CONST STRING s := \"txt\";"
            "CONST BOOL t := a > b; NUM grid[2][3];");
    c.passes();
    EXPECT_EQ(messagesOf(client), std::vector<std::string>{});
    EXPECT_EQ(c.module->findVar("a", false)->value()->getNum(), 7.0);
    EXPECT_EQ(c.module->findVar("b", false)->value()->getNum(), -7.0);
    EXPECT_STREQ(c.module->findVar("s", false)->value()->getString(), "txt");
    EXPECT_TRUE(c.module->findVar("t", false)->value()->getBool());
    Type* grid = c.module->findVar("grid", false)->type();
    ASSERT_TRUE(grid->isArray());
    // Two dimensions, and storage for 2 * 3 = 6 numbers of 8 bytes each, so 48 bytes.
    EXPECT_EQ(grid->d()->asArray()->dimension, 2);
    EXPECT_EQ(grid->size(), 6 * 8);
}

// Type names are put together from the parameter types, and an overloadable function is entered
// under its name plus that list, so two functions named h can exist side by side.
TEST(Declarations, PrototypeAndOverloadNames)
{
    RecordingClient client;
    Compilation d;
    d.parse("NUM f(NUM a, STRING b) END\n"
            "VOID g() END\n"
            "@property(\"overloadable\") VOID h(NUM a[*], STRING b := \"x\") END\n"
            "@property(\"overloadable\") VOID h(NUM a[2][3]) END\n"
            "ALIAS VOID (VOID) callback;\n"
            "ALIAS NUM (NUM, STRING) mapper;\n");
    EXPECT_EQ(d.function("f")->function->proto()->name(), "NUM(NUM, STRING)");
    EXPECT_EQ(d.function("g")->function->proto()->name(), "VOID(void)");
    // The star marks the open array and the equals sign a parameter with a default value. Fixed
    // dimensions are part of the name, so the second h differs. f is not overloadable and keeps
    // its plain name.
    EXPECT_NE(d.module->findVar("h(NUM[*], STRING=)", false), nullptr);
    EXPECT_NE(d.module->findVar("h(NUM[2][3])", false), nullptr);
    EXPECT_NE(d.module->findVar("f", false), nullptr);

    Type* callback = d.module->d()->findType("callback", Location());
    ASSERT_TRUE(callback && callback->isProto());
    // VOID as the only entry of the parameter list means no parameters, so the name is the same as
    // that of a function declared with empty parentheses.
    EXPECT_EQ(callback->realType()->name(), "VOID(void)");
    EXPECT_EQ(d.module->d()->findType("mapper", Location())->realType()->name(),
              "NUM(NUM, STRING)");
}

TEST(Declarations, AliasesOfTypesAndVariables)
{
    RecordingClient client;
    Compilation c;
    // The target comes first and the new name second. What the alias becomes depends on the
    // target: a type gives a type, a variable gives a variable that leads to the original.
    c.parse("ALIAS NUM length; NUM speed; ALIAS speed velocity; ALIAS missing later;");
    Type* length = c.module->d()->findType("length", Location());
    ASSERT_NE(length, nullptr);
    EXPECT_TRUE(length->realType()->isNum());
    Var* velocity = c.module->findVar("velocity", false);
    ASSERT_NE(velocity, nullptr);
    EXPECT_EQ(velocity->realVar(), c.module->findVar("speed", false));
    // An unknown target is no error at this point. The alias waits in the context and nothing is
    // reported.
    ASSERT_EQ(c.ctx->pendingAliases.size(), 1u);
    EXPECT_EQ(c.ctx->pendingAliases[0]->target, "missing");
    EXPECT_EQ(c.ctx->stillPendingAliases().size(), 1u);
    EXPECT_TRUE(client.reported.empty());

    // a target defined later completes the alias
    Compilation later;
    // The alias comes before its record, so it can be completed only after the record has been
    // read.
    later.parse("ALIAS shape outline; RECORD shape { NUM a; }");
    EXPECT_TRUE(later.ctx->stillPendingAliases().empty());
    Type* outline = later.module->d()->findType("outline", Location());
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(outline->isRecord());
    EXPECT_TRUE(client.reported.empty());

    // so does a variable: the alias becomes an alias variable of it; every
    // alias that waits for the name is completed
    Compilation laterVar;
    // Two aliases wait for one name. Completing just the first that matches would leave pace
    // without its variable.
    laterVar.parse("ALIAS later speed; ALIAS later pace; NUM later := 3;");
    EXPECT_TRUE(laterVar.ctx->stillPendingAliases().empty());
    for (const char* name : {"speed", "pace"}) {
        Var* alias = laterVar.module->findVar(name, false);
        ASSERT_NE(alias, nullptr) << name;
        EXPECT_TRUE(alias->isAlias());
        EXPECT_EQ(alias->realVar(), laterVar.module->findVar("later", false));
    }
    EXPECT_TRUE(client.reported.empty());
}

TEST(Declarations, FunctionHeadingsAndParameters)
{
    RecordingClient client;
    Compilation c;
    c.parse("VOID move(NUM a, NUM b := 2, STRING &out := VOID) END\n"
            "OPAQUE NUM native(ANYTYPE x, ...);\n"
            "RECORD point { NUM x; NUM len(NUM scale := 1) END }\n");
    Function* move = c.function("move")->function;
    // Only a has no default. The reference out counts as optional because of its VOID default.
    EXPECT_EQ(move->requiredParamsCount(), 1u);
    EXPECT_EQ(move->optionalParamsCount(), 2u);
    EXPECT_TRUE(move->getVar(2)->isByRef());
    Function* native = c.function("native")->function;
    EXPECT_TRUE(native->isOpaque());
    EXPECT_TRUE(native->hasVargs());
    Function* len = c.function("point.len")->function;
    // One parameter is declared, but a method gets the record as an additional first parameter
    // named this. It is passed by reference, so the method can work on the caller's record, and
    // the prototype lists point first.
    ASSERT_EQ(len->vars().size(), 2u);
    EXPECT_EQ(len->getVar(0)->name(), "this");
    EXPECT_TRUE(len->getVar(0)->isByRef());
    EXPECT_EQ(len->proto()->name(), "NUM(point, NUM)");
    EXPECT_TRUE(client.reported.empty());
}

TEST(CodeGeneration, EmptyFunctionIsOneReturn)
{
    RecordingClient client;
    Compilation c;
    c.parse("VOID f()\nEND\n");
    c.passes();
    ASSERT_TRUE(client.reported.empty());
    c.ctx->generateFunctions();
    Function* f = c.function("f")->function;
    ASSERT_EQ(f->insns().size(), 1u);
    EXPECT_EQ(DecodeOpcode(f->insns()[0]), OpcodeReturn);
    // Room for all fields an instruction may decode to; they are zeroed so that no field is read
    // uninitialized.
    std::uint32_t fields[9] = {};
    DecodeOperands(f->insns()[0], fields);
    EXPECT_EQ(fields[1], 0u);
    ASSERT_EQ(f->d()->blocks.size(), 1u);
    EXPECT_EQ(f->d()->blocks[0]->kind, ReturnStmtKind);
    EXPECT_EQ(f->d()->blocks[0]->first, 0u);
    EXPECT_EQ(f->d()->blocks[0]->last, 0u);
    // The handler start is an instruction index. 1 lies just behind the only instruction, index 0,
    // so no instruction belongs to a handler.
    EXPECT_EQ(f->d()->handlerStart, 1);
    EXPECT_EQ(f->d()->getLine(0), 2u);
}

TEST(CodeGeneration, RegistersAndSlots)
{
    RecordingClient client;
    Compilation c;
    c.parse("VOID f() END\n");
    FuncDecl* fd = c.function("f");
    // These calls are made outside generateFunctions, so the current function has to be set by
    // hand.
    c.ctx->currentFunc = fd;

    Operand* r1 = fd->allocRegister(false);
    Operand* r2 = fd->allocRegister(true);
    EXPECT_EQ(r1->id(), 1);
    EXPECT_EQ(r2->id(), 2);
    EXPECT_TRUE(r2->isAddr());
    fd->releaseOperand(r1);
    Operand* again = fd->allocRegister(false);
    // The lowest free register is given out again: 1 was released while 2 is still taken. The
    // register count is the highest number in use so far, so it stays at 2.
    EXPECT_EQ(again->id(), 1);
    EXPECT_EQ(fd->function->regSize(), 2u);
    fd->releaseOperand(again);
    fd->releaseOperand(r2);

    // The two requests get separate operand objects, so each can be released on its own, but the
    // same code, so the literal is stored once. The objects are taken from the end of the array:
    // 31, then 30.
    Operand* one = fd->literalOperand(Value(1.0));
    Operand* same = fd->literalOperand(Value(1.0));
    EXPECT_NE(one, same);
    EXPECT_EQ(one->toCode(), same->toCode());
    EXPECT_EQ(one, &c.ctx->operands[31]);
    EXPECT_EQ(same, &c.ctx->operands[30]);
    fd->releaseOperand(one);
    fd->releaseOperand(same);
    EXPECT_TRUE(client.reported.empty());

    // exhausting them is reported once, never an internal error
    std::vector<Operand*> taken;
    // One request more than the 15 registers, then one more than the 16 operand slots. Neither
    // throws; each limit gives one message and the register count stays at 15.
    for (int i = 0; i < 16; ++i)
        taken.push_back(fd->allocRegister(false));
    for (int i = 0; i < 17; ++i)
        taken.push_back(fd->literalOperand(Value(static_cast<double>(i))));
    EXPECT_EQ(fd->function->regSize(), 15u);
    EXPECT_EQ(messagesOf(client),
              (std::vector<std::string>{
                  "invalid expression, more than 15 registers in use at once",
                  "invalid expression, more than 16 literals and variables in use at once"}));
    // The list includes what was returned for the requests past the limits, so the caller can
    // release everything in the same way.
    for (Operand* operand : taken)
        EXPECT_NO_THROW(fd->releaseOperand(operand));

    // a field value that an instruction cannot hold is reported, not encoded wrongly
    client.reported.clear();
    // The index is larger than the instruction's field can hold. Instead of cutting it to another
    // valid index, emit writes a no-operation instruction and reports the error.
    const Operand farLiteral(40000u);
    Operand* reg = fd->allocRegister(false);
    const std::uint32_t index = fd->emit(Location(), OpcodeMove, reg, &farLiteral);
    EXPECT_EQ(DecodeOpcode(fd->function->getInsn(index)), OpcodeNop);
    ASSERT_EQ(client.reported.size(), 1u);
    // Finding the text at position 0 is a test for the beginning of the message; the rest of it is
    // left open.
    EXPECT_EQ(client.reported[0].message.rfind("invalid expression, ", 0), 0u);
}

TEST(CodeGeneration, JumpsResolveToDisplacements)
{
    RecordingClient client;
    Compilation c;
    c.parse("VOID f() END\n");
    FuncDecl* fd = c.function("f");
    c.ctx->currentFunc = fd;
    FunctionPrivate* f = fd->function->d();
    LabelNode* self = f->createLabel("", Location(), false);
    LabelNode* after = f->createLabel("", Location(), false);
    const Operand always(static_cast<unsigned char>(0));
    // The first label is placed before anything is emitted, so it stands for instruction 0; the
    // second is placed behind both jumps and stands for 2.
    fd->placeLabel(self);
    const Operand toSelf(self);
    const Operand toAfter(after);
    fd->emit(Location(), OpcodeJmp, &always, &toSelf, fd->noOperand());
    fd->emit(Location(), OpcodeJmp, &always, &toAfter, fd->noOperand());
    fd->placeLabel(after);
    // The second jump was emitted before its label had a place, so displacements can be filled in
    // only now, when both labels are placed.
    fd->resolveJumps();
    std::uint32_t fields[9] = {};
    DecodeOperands(f->insns[0], fields);
    // Displacements count from the instruction behind the jump. A jump at 0 to itself is 0 - 1 =
    // -1, and the one at 1 to label 2 is 2 - 2 = 0.
    EXPECT_EQ(JumpDisplacement(fields[2]), -1);
    EXPECT_EQ(f->insns[0], 0x4FFFFF00u);
    DecodeOperands(f->insns[1], fields);
    EXPECT_EQ(JumpDisplacement(fields[2]), 0);
    EXPECT_EQ(self->id, 0);
    EXPECT_EQ(after->id, 1);
}

TEST(Parser, TokenSoupNeverThrowsOrHangs)
{
    // deterministic mixtures of the tokens declarations are made of
    const std::vector<std::string> words = {
        "NUM", "STRING", "BOOL", "VOID", "ANYTYPE", "CONST", "PERS", "LOCAL", "SHARED", "RECORD",
        "ENUM", "ALIAS", "OPAQUE", "END", "CATCH", "FOR", "ENDFOR", "@", "property", "(", ")",
        "{", "}", "[", "]", "*", ",", ";", ":=", "&", "...", "-", "+", "1", "2.5", "\"s\"",
        "\"opaque\"", "\"overloadable\"", "true", "a", "b", "r", "e", "f", "x", "$"};
    // The fixed seed makes every run produce the same sources, so a failure can be repeated.
    // Unsigned arithmetic wraps without undefined behaviour, and the low bits are shifted out
    // because they repeat after short periods in such a generator.
    std::uint32_t seed = 12345;
    auto random = [&seed](std::uint32_t bound) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % bound;
    };
    for (int round = 0; round < 400; ++round) {
        std::string source;
        const std::uint32_t length = 1 + random(40);
        for (std::uint32_t i = 0; i < length; ++i)
            source += words[random(static_cast<std::uint32_t>(words.size()))] + " ";
        SCOPED_TRACE(source);
        RecordingClient client;
        Compilation c;
        bool parsed = true;
        // The later stages run even when parsing failed, because they must accept whatever
        // declarations are left.
        EXPECT_NO_THROW({
            parsed = c.parse(source);
            c.passes();
            c.ctx->generateFunctions();
        });
        // garbage is rejected with a diagnostic, never silently
        const bool reported = std::any_of(client.reported.begin(), client.reported.end(), [](const Reported& r) {
            return r.level == DiagnosticLevel::Error || r.level == DiagnosticLevel::Fatal;
        });
        // No token of the language contains $, so a source with it needs an error, as does one
        // that parse rejects. Other mixtures may happen to be correct, so nothing is required of
        // them.
        if (!parsed || source.find('$') != std::string::npos)
            EXPECT_TRUE(reported);
    }
}

TEST(Parser, ClashingDeclarationsNeverThrow)
{
    // every kind of declaration under the same few names, in every order
    const std::vector<std::string> fragments = {
        "RECORD # { NUM a; }", "VOID #(NUM x) END", "NUM #() END", "ALIAS r #;",
        "ENUM # { A, B }", "OPAQUE #;", "NUM #;", "CONST NUM # := M;", "ALIAS NUM (#) #;",
        "@property(\"overloadable\") VOID #(NUM x) END", "ALIAS NUM #;", "RECORD # { # a; }",
        "RECORD # { NUM a; VOID #() END }", "SHARED NUM #;", "LOCAL RECORD # { M a; }",
        "# #;", "# M := #;", "OPAQUE VOID #(# x, ...);", "ALIAS # #;", "ALIAS VOID (#, NUM) #;",
        "RECORD # { # a[2]; NUM b; }", "CONST # # := 1;", "ALIAS # M;", "SHARED # #;",
        "RECORD # { NUM a; NUM #(NUM x := a) END }", "NUM #[#];", "ENUM # { A := #, B := -A }"};
    const std::vector<std::string> names = {"r", "f", "M"};
    std::uint32_t seed = 777;
    auto random = [&seed](std::uint32_t bound) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % bound;
    };
    for (int round = 0; round < 3000; ++round) {
        std::string source;
        // Two to four fragments, enough for a name to be declared twice or used before it is
        // declared.
        const std::uint32_t count = 2 + random(3);
        for (std::uint32_t i = 0; i < count; ++i) {
            std::string fragment = fragments[random(static_cast<std::uint32_t>(fragments.size()))];
            for (char& ch : fragment) {
                if (ch == '#')
                    ch = names[random(3)][0];
            }
            source += fragment + "\n";
        }
        SCOPED_TRACE(source);
        RecordingClient client;
        Compilation c;
        // Nothing is asked of the diagnostics, since a mixture may be right or wrong; the stages
        // just have to finish without an exception.
        EXPECT_NO_THROW({
            c.parse(source);
            c.passes();
            c.ctx->generateFunctions();
        });
    }
}

TEST(Parser, AFailedDeclarationLeavesNoScopeOpen)
{
    RecordingClient client;
    Compilation c;
    // The $ breaks off the parameter list after p has been declared in the function's scope. If
    // that scope stayed open, the p used for k would be the parameter and not the constant 3.
    c.parse("VOID f(NUM p $) }\nCONST NUM p := 3; CONST NUM k := p;");
    c.passes();
    EXPECT_EQ(messagesOf(client), (std::vector<std::string>{"unexpected '$'"}));
    EXPECT_EQ(c.module->findVar("k", false)->value()->getNum(), 3.0);
    // A function scope left behind would show as a third entry here.
    EXPECT_EQ(c.ctx->scopes.size(), 2u);
}

// Parser, passes and generation all follow nested constructs by recursion, so unlimited depth
// would use up the stack. The sources go far beyond the limit to show that it takes effect early
// enough.
TEST(Parser, DeepNestingIsReportedOnItsLineInsteadOfExhaustingTheStack)
{
    const auto repeat = [](const std::string& text, int times) {
        std::string out;
        out.reserve(text.size() * static_cast<std::size_t>(times));
        for (int i = 0; i < times; ++i)
            out += text;
        return out;
    };
    const auto parens = [&](int depth) {
        return "VOID f(BOOL a)\nNUM x;\nx := " + repeat("(", depth) + "1" + repeat(")", depth) +
               ";\nx := -x;\nEND\nNUM after;\n";
    };
    const auto unary = [&](int depth) { return "VOID f(BOOL a)\nNUM x;\nx := " + repeat("- ", depth) + "1;\nEND\nNUM after;\n"; };
    // Operator chains nest no parser call but build one tree level per
    // operator; parentheses around chains add their heights up.
    const auto chain = [&](int length) {
        return "VOID f(BOOL a)\nNUM x;\nx := 1" + repeat("+1", length) + ";\nx := -x;\nEND\nNUM after;\n";
    };
    // Wraps a chain of multiplications in parentheses again and again: depth 2 and length 1 give
    // ((1*1)*1). Neither 100 parentheses nor 20 operators reach the limit alone, but together they
    // build a tree about 2000 levels high.
    const auto chains = [&](int depth, int length) {
        return "VOID f(BOOL a)\nNUM x;\nx := " + repeat("(", depth) + "1" + repeat(repeat("*1", length) + ")", depth) +
               ";\nEND\nNUM after;\n";
    };
    const auto ifs = [&](int depth) {
        return "VOID f(BOOL a)\nNUM x;\n" + repeat("IF (a)\n", depth) + "x := 1;\n" + repeat("ENDIF\n", depth) +
               "x := 2;\nEND\nNUM after;\n";
    };
    const std::string limit = "statements or expressions are nested deeper than 256 levels";
    struct Case {
        std::string label;
        std::string source;
        std::vector<std::string> messages;
        int line;
    };
    const std::vector<Case> cases = {
        {"200 parentheses", parens(200), {}, 0},
        {"50000 parentheses", parens(50000), {limit}, 3},
        {"50000 signs", unary(50000), {limit}, 3},
        {"200 additions", chain(200), {}, 0},
        {"50000 additions", chain(50000), {limit}, 3},
        {"100 parentheses around chains of 20", chains(100, 20), {limit}, 3},
        {"200 IFs", ifs(200), {}, 0},
        // the first IF is on line 3, so the 257th is on line 259
        {"20000 IFs", ifs(20000), {limit}, 259},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingClient client;
        Compilation compilation;
        // The whole sequence runs, since a tree that parsing let through would be walked again by
        // the later stages.
        EXPECT_NO_THROW({
            compilation.parse(c.source);
            compilation.passes();
            compilation.ctx->generateFunctions();
        });
        // Once, first and on the line where the limit is crossed; what the
        // skipped construct leaves behind may be reported after it.
        const auto messages = messagesOf(client);
        if (c.messages.empty()) {
            EXPECT_EQ(messages, c.messages);
        } else {
            ASSERT_FALSE(messages.empty());
            EXPECT_EQ(messages.front(), limit);
            // Crossing the limit is reported once, not again for each of the thousands of levels
            // above it.
            EXPECT_EQ(std::count(messages.begin(), messages.end(), limit), 1);
            EXPECT_EQ(client.reported[0].location.line, c.line);
        }
        // After giving up the deep construct, the parser must still find the end of the function;
        // otherwise this declaration would be lost.
        EXPECT_NE(compilation.module->findVar("after", false), nullptr) << "what follows is still read";
    }
}
