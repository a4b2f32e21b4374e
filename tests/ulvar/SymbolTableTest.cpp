/*
 * Checks symbol tables that may be linked to an enclosing one: adding symbols under a key, looking
 * them up, listing overloads and binding undefined symbols to definitions from other modules. The
 * symbols are mostly locals of the test, entered by pointer, so results are compared by address.
 * Diagnostics land in a RecordingClient, and tests that need some set-up clear it first, so that
 * only the step under examination is judged.
 */
#include "TestSupport.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/common/private/SymbolTable.h"

#include <gtest/gtest.h>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// The views own no characters, so whatever holds the names must outlive the result. The order of
// the symbols is kept, which lets a test compare a merge by name.
std::vector<std::string_view> names(const std::vector<Symbol*>& symbols)
{
    std::vector<std::string_view> result;
    for (Symbol* symbol : symbols)
        result.push_back(symbol->name());
    return result;
}

} // namespace

TEST(SymbolTable, Redefinition_Reports111AndNoteAtFirst_BothStay)
{
    RecordingClient client;
    TaskFixture fx;
    Module* m = fx.module("main");
    SymbolTable* scope = m->d()->symbolTable();
    TestSymbol first("count", m, ModuleScope, fx.at(3, 5));
    TestSymbol second("count", m, ModuleScope, fx.at(7, 9));

    scope->addSymbol("count", &first);
    scope->addSymbol("count", &second);

    ASSERT_EQ(client.reported.size(), 2u);
    EXPECT_EQ(client.reported[0].message, "'count' is redefined");
    EXPECT_EQ(client.reported[0].level, DiagnosticLevel::Error);
    EXPECT_EQ(client.reported[0].location.line, 7);
    EXPECT_EQ(client.reported[1].message, "previous symbol is here");
    EXPECT_EQ(client.reported[1].level, DiagnosticLevel::Info);
    EXPECT_EQ(client.reported[1].location.line, 3);
    // Both symbols are held under the one key, yet a lookup must keep giving the first, so a
    // redefinition does not change what earlier uses of the name mean.
    EXPECT_EQ(scope->find("count", false), &first);
    EXPECT_EQ(scope->entries().count("count"), 2u);
    EXPECT_EQ(ErrorCount(), 1u);
}

TEST(SymbolTable, ClashCases_ReportOnlyWhereTheRulesSay)
{
    // One row describes a symbol that is already known and the module-scope "count" that is then
    // added to "main". An empty list of expected messages means that the addition must pass
    // silently.
    struct Case {
        const char* name;
        Scope existingScope;
        bool existingOtherModule;
        bool existingUndefined;
        SymbolKind existingKind;
        const char* existingCategory;
        // Belongs to the module "main", not to the added symbol, so it also covers the existing
        // symbol when that one lives in "main".
        bool newCompiling;
        bool newExtern;
        std::vector<std::string> expected;
    };
    // The first three rows differ only in the scope of the existing symbol. It sits in the task
    // scope each time, but only the one marked ModuleScope clashes with the new name; TaskScope
    // and SharedScope names may be hidden by a module. The last two rows show that a placeholder
    // gives way to a symbol of its own kind, whatever its category text says, and conflicts with
    // another kind.
    const std::vector<Case> cases = {
        {"module name over another module's global", TaskScope, true, false, DataSymbol, "DATA",
         true, false, {}},
        {"module name over another module's shared", SharedScope, true, false, DataSymbol, "DATA",
         true, false, {}},
        {"global redefined in another module", ModuleScope, true, false, DataSymbol, "DATA", true,
         false, {"'count' is redefined", "previous symbol is here"}},
        {"module not being compiled", ModuleScope, false, false, DataSymbol, "DATA", false, false,
         {}},
        {"extern declaration", ModuleScope, false, false, DataSymbol, "DATA", true, true, {}},
        {"placeholder of the same kind", ModuleScope, false, true, DataSymbol, "FUNCTION", true,
         false, {}},
        {"type placeholder met by data", ModuleScope, false, true, TypeSymbol, "TYPE", true, false,
         {"expected DATA 'count' conflicts with TYPE", "previous symbol is here"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingClient client;
        TaskFixture fx;
        Module* own = fx.module("main", c.newCompiling);
        Module* other = fx.module("other");
        SymbolTable* taskScope = fx.task->d()->scope;
        TestSymbol existing("count", c.existingOtherModule ? other : own, c.existingScope,
                            fx.at(2), c.existingCategory, c.existingKind);
        // Set before the symbol enters a table, because the clash is judged while the second
        // symbol is being added.
        existing.setUndefined(c.existingUndefined);
        // task-wide symbols live in the task scope, the others in the module scope
        if (c.existingOtherModule)
            taskScope->addSymbol("count", &existing);
        else
            own->d()->symbolTable()->addSymbol("count", &existing);
        // Drops whatever placing the existing symbol may have reported, so that the comparison
        // below sees the second addition alone.
        client.reported.clear();

        TestSymbol added("count", own, ModuleScope, fx.at(9));
        added.setExtern(c.newExtern);
        own->d()->symbolTable()->addSymbol("count", &added);
        EXPECT_EQ(client.messages(), c.expected);
        // With the existing symbol in the task scope, the module's own table holds only the new
        // one. Otherwise both share a table and the earlier one stays in front, whether or not a
        // clash was reported.
        EXPECT_EQ(own->d()->symbolTable()->find("count", false), c.existingOtherModule ? &added : &existing);
    }
}

TEST(SymbolTable, NoteIsDroppedWhenTheEarlierSymbolHasNoSource)
{
    RecordingClient client;
    TaskFixture fx;
    Module* m = fx.module("main");
    // A default location names no source, so the note has nowhere to point. The error itself is
    // still reported, at the new symbol.
    TestSymbol builtin("count", m, ModuleScope, Location());
    TestSymbol added("count", m, ModuleScope, fx.at(4));
    m->d()->symbolTable()->addSymbol("count", &builtin);
    m->d()->symbolTable()->addSymbol("count", &added);
    EXPECT_EQ(client.messages(), std::vector<std::string>{"'count' is redefined"});
}

// The keys decide, not the symbols' names. "Run" has no parenthesis, "Runner(num)" goes on with
// another letter and "Ru(num)" ends too early, which leaves "Run(num)" and "Run(string)".
TEST(SymbolTable, FindAll_TakesOnlyKeysWithParenthesisAfterTheName)
{
    SymbolTable table;
    TestSymbol run("Run", nullptr, ModuleScope, Location());
    TestSymbol runNum("Run", nullptr, ModuleScope, Location());
    TestSymbol runString("Run", nullptr, ModuleScope, Location());
    TestSymbol runner("Runner", nullptr, ModuleScope, Location());
    TestSymbol ru("Ru", nullptr, ModuleScope, Location());
    table.addSymbol("Run", &run);
    table.addSymbol("Run(string)", &runString);
    table.addSymbol("Runner(num)", &runner);
    table.addSymbol("Run(num)", &runNum);
    table.addSymbol("Ru(num)", &ru);

    const std::vector<Symbol*> found = table.findAll("Run", true);
    // key order: "Run(num)" sorts before "Run(string)"
    EXPECT_EQ(found, (std::vector<Symbol*>{&runNum, &runString}));
    // An unknown name gives an empty list, also when enclosing tables are asked for and this table
    // has none.
    EXPECT_TRUE(table.findAll("Walk", true).empty());
}

// The merge compares symbol names, not keys: "Go(1)" occurs in both tables and neither symbol
// hides the other. Outer a, b, c and inner b, d give a, outer b, inner b, c, d.
TEST(SymbolTable, FindAll_MergesWithEnclosingByName_EnclosingFirstOnEqualNames)
{
    SymbolTable outer;
    SymbolTable inner(&outer);
    // overload symbols whose names order the merge
    TestSymbol outerA("Go_a", nullptr, TaskScope, Location());
    TestSymbol outerC("Go_c", nullptr, TaskScope, Location());
    TestSymbol outerSame("Go_b", nullptr, TaskScope, Location());
    TestSymbol innerB("Go_b", nullptr, ModuleScope, Location());
    TestSymbol innerD("Go_d", nullptr, ModuleScope, Location());
    // Within each table the keys run in the same order as the names, so both inputs of the merge
    // are already sorted.
    outer.addSymbol("Go(1)", &outerA);
    outer.addSymbol("Go(2)", &outerSame);
    outer.addSymbol("Go(3)", &outerC);
    inner.addSymbol("Go(1)", &innerB);
    inner.addSymbol("Go(2)", &innerD);

    const std::vector<Symbol*> merged = inner.findAll("Go", true);
    EXPECT_EQ(merged, (std::vector<Symbol*>{&outerA, &outerSame, &innerB, &outerC, &innerD}));
    EXPECT_EQ(names(inner.findAll("Go", false)), (std::vector<std::string_view>{"Go_b", "Go_d"}));

    // A table without overloads of its own still hands on the three from outside.
    SymbolTable lonely(&outer);
    EXPECT_EQ(lonely.findAll("Go", true).size(), 3u);
}

TEST(SymbolTable, FindAndFindType_SearchEnclosingOnlyWhenAsked_AndStopAtNonType)
{
    TaskFixture fx;
    Module* m = fx.module("main", false);
    SymbolTable* scope = m->d()->symbolTable();
    SymbolTable* taskScope = fx.task->d()->scope;
    TestSymbol global("speed", nullptr, TaskScope, Location());
    taskScope->addSymbol("speed", &global);
    // Creating the undefined type also enters it in the module's table, as the lookup of "tool"
    // below finds it without an addSymbol call here.
    Type* tool = Type::CreateUndefined(m, "tool", Location());
    TestSymbol data("tooldata", m, ModuleScope, Location());
    scope->addSymbol("tooldata", &data);
    // The same type is placed under "tooldata" one level further out, so a search that wrongly
    // went past the data symbol would find it and fail the test.
    taskScope->addSymbol("tooldata", tool);

    EXPECT_EQ(scope->find("speed", true), &global);
    EXPECT_EQ(scope->find("speed", false), nullptr);
    EXPECT_EQ(scope->findType("tool", false), tool);
    // a non-type found here ends the search
    EXPECT_EQ(scope->findType("tooldata", true), nullptr);
    EXPECT_EQ(taskScope->findType("tooldata", false), tool);
}

// Resolving turns a placeholder into an extern alias: real() then leads to the definition in the
// task scope and the undefined mark goes away. The placeholders keep their own identity, so two
// modules can refer to one definition.
TEST(SymbolTable, ResolveUndefined_AliasesGlobalDefinitionsAndReportsTheRest)
{
    RecordingClient client;
    TaskFixture fx;
    Module* lib = fx.module("lib");
    Module* a = fx.module("a");
    Module* b = fx.module("b");
    SymbolTable* taskScope = fx.task->d()->scope;
    TestSymbol definition("limit", lib, TaskScope, fx.at(1));
    taskScope->addSymbol("limit", &definition);

    TestSymbol useA("limit", a, ModuleScope, fx.at(5));
    TestSymbol useB("limit", b, ModuleScope, fx.at(6));
    useA.setUndefined(true);
    useB.setUndefined(true);
    a->d()->symbolTable()->addSymbol("limit", &useA);
    b->d()->symbolTable()->addSymbol("limit", &useB);
    // Only what resolving reports is of interest from here on.
    client.reported.clear();

    EXPECT_TRUE(a->d()->symbolTable()->resolveUndefined(true));
    EXPECT_TRUE(b->d()->symbolTable()->resolveUndefined(true));
    for (TestSymbol* use : {&useA, &useB}) {
        EXPECT_EQ(use->real(), &definition);
        EXPECT_TRUE(use->isExtern());
        EXPECT_FALSE(use->isUndefined());
    }
    EXPECT_TRUE(client.reported.empty());

    // a name nobody defines: reported only when asked
    TestSymbol missing("ghost", a, ModuleScope, fx.at(8));
    missing.setUndefined(true);
    a->d()->symbolTable()->addSymbol("ghost", &missing);
    // The argument decides about reporting, not about the result. The silent call leaves "ghost"
    // undefined, so the second call can still report it; "limit" was settled before and is not
    // mentioned again.
    EXPECT_FALSE(a->d()->symbolTable()->resolveUndefined(false));
    EXPECT_TRUE(client.reported.empty());
    EXPECT_FALSE(a->d()->symbolTable()->resolveUndefined(true));
    EXPECT_EQ(client.messages(), std::vector<std::string>{"DATA 'ghost' is undefined"});
}

TEST(SymbolTable, ResolveUndefined_KindMismatchReports110_SameModuleThrows)
{
    RecordingClient client;
    TaskFixture fx;
    Module* lib = fx.module("lib");
    Module* a = fx.module("a");
    SymbolTable* taskScope = fx.task->d()->scope;
    TestSymbol typeLike("pose", lib, TaskScope, fx.at(1), "TYPE", TypeSymbol);
    taskScope->addSymbol("pose", &typeLike);
    TestSymbol use("pose", a, ModuleScope, fx.at(5));
    use.setUndefined(true);
    a->d()->symbolTable()->addSymbol("pose", &use);
    client.reported.clear();

    EXPECT_FALSE(a->d()->symbolTable()->resolveUndefined(true));
    EXPECT_EQ(client.messages(), (std::vector<std::string>{
                                     "expected DATA 'pose' conflicts with TYPE",
                                     "previous symbol is here"}));
    // A definition of the wrong kind is not bound: the placeholder stays undefined and the call
    // returns false.
    EXPECT_TRUE(use.isUndefined());

    // Definition and placeholder both belong to module "a" this time. A module that fails to see
    // its own definition is an internal inconsistency, hence an exception in place of a
    // diagnostic, even with reporting turned off.
    TestSymbol own("mine", a, TaskScope, fx.at(2));
    taskScope->addSymbol("mine", &own);
    TestSymbol ownUse("mine", a, ModuleScope, fx.at(3));
    ownUse.setUndefined(true);
    a->d()->symbolTable()->addSymbol("mine", &ownUse);
    EXPECT_THROW(a->d()->symbolTable()->resolveUndefined(false), BaseError);
}
