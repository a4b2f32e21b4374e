/*
 * Checks what a function reports about its own instructions, code blocks, variables and prototype.
 * The look-up tests build bare functions from a list of line numbers and a list of blocks, then
 * ask for a block by pc or for an instruction by source line. The other tests create functions and
 * variables through a module and read them back. Functions, variables and instructions are
 * numbered from 0 in the order they are added, so the expected numbers depend on the order of the
 * calls.
 */
#include "TestSupport.h"

#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/FunctionPrivate.h"
#include "ulvar/lib/vmcore/Insn.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace ulvar;
using namespace ulvar::test;

namespace {

constexpr std::int32_t StatementKind = 7;
constexpr std::int32_t WhileKind = 12;

class FunctionFixture : public ::testing::Test {
protected:
    // Builds a function whose instruction i is a nop on line lines[i], so an index into lines is
    // also a pc. Block bounds are pcs, with last included.
    FunctionPrivate* function(const std::vector<std::uint32_t>& lines,
                              const std::vector<CodeBlock>& blocks)
    {
        Function* f = Function::Create(module, "f" + std::to_string(++count), voidType(), 0,
                                       ModuleScope, fixture.at(1));
        for (std::uint32_t line : lines)
            f->d()->addInsn(EncodeOpcode(OpcodeNop), line);
        for (const CodeBlock& block : blocks)
            f->d()->addBlock(block.kind, block.first, block.last);
        return f->d();
    }

    // Has to stay above module, whose initializer already calls it: members are initialized in the
    // order of declaration.
    TaskFixture fixture;
    Module* module = fixture.module("m");
    int count = 0;
};

} // namespace

TEST_F(FunctionFixture, FindBlock)
{
    struct Case {
        const char* what;
        std::vector<CodeBlock> blocks;
        std::uint32_t pc;
        int expected; // index into blocks
    };
    // In the second row pc 1 lies in 0..5, 1..3 and 1..1, and the smallest wins. In the third row
    // pc 3 lies in both blocks, but 0..3 begins before 2..4 and so is not nested in it. The FOR
    // rows turn on where the inner block starts: at 6, the FOR's own start, the FOR stays; at 7
    // the inner block is chosen.
    const Case cases[] = {
        {"an IF found first is returned at once",
         {{IfBlockKind, 0, 5}, {StatementKind, 1, 2}}, 1, 0},
        {"the innermost of nested blocks",
         {{WhileKind, 0, 5}, {StatementKind, 1, 3}, {StatementKind, 1, 1}}, 1, 2},
        {"a block that is not inside the first one does not replace it",
         {{WhileKind, 2, 4}, {StatementKind, 0, 3}}, 3, 0},
        {"a FOR keeps a block that starts with it",
         {{ForBlockKind, 6, 9}, {StatementKind, 6, 7}}, 6, 0},
        {"a FOR gives way to a block inside it",
         {{ForBlockKind, 6, 9}, {StatementKind, 7, 8}}, 7, 1},
        {"an empty statement", {{ReturnBlockKind, 4, 4}, {StatementKind, 0, 3}}, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FunctionPrivate* f = function(std::vector<std::uint32_t>(10, 1), c.blocks);
        EXPECT_EQ(f->findBlock(c.pc), f->blocks[static_cast<std::size_t>(c.expected)]);
    }
    // pc 1 holds an instruction but lies in no block, which is an error and not a null result.
    FunctionPrivate* f = function({1, 2}, {{StatementKind, 0, 0}});
    EXPECT_THROW(f->findBlock(1), BaseError);
}

TEST_F(FunctionFixture, FindInsnForLine)
{
    using Hit = std::optional<std::pair<std::uint32_t, std::uint32_t>>;
    struct Case {
        const char* what;
        std::vector<std::uint32_t> lines;
        std::vector<CodeBlock> blocks;
        std::uint32_t line;
        // The pc of the instruction found and its line, which can be later than the line asked
        // for.
        Hit expected;
    };
    const std::vector<std::uint32_t> plain{3, 5, 5, 8};
    const std::vector<CodeBlock> plainBlocks{{StatementKind, 1, 2}, {ReturnBlockKind, 3, 3}};
    // an IF whose then-branch code (line 7) follows code of a later line (9)
    const std::vector<std::uint32_t> withIf{5, 9, 7, 10};
    const std::vector<CodeBlock> ifBlocks{{StatementKind, 0, 0}, {IfBlockKind, 1, 2},
                                          {StatementKind, 3, 3}};
    const Case cases[] = {
        {"a line with code", plain, plainBlocks, 5, Hit{{1, 5}}},
        {"a line without code: the next line with code", plain, plainBlocks, 6, Hit{{3, 8}}},
        {"before the line of instruction 0", plain, plainBlocks, 2, std::nullopt},
        {"between instruction 0 and the first block: from the first block's line", plain,
         plainBlocks, 4, Hit{{1, 5}}},
        {"after the last line", plain, plainBlocks, 9, std::nullopt},
        {"inside an IF", withIf, ifBlocks, 7, Hit{{2, 7}}},
        {"past an IF's code", withIf, ifBlocks, 8, Hit{{3, 10}}},
        {"no code at all", {}, {}, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FunctionPrivate* f = function(c.lines, c.blocks);
        EXPECT_EQ(f->findInsnForLine(c.line), c.expected);
    }
}

TEST_F(FunctionFixture, LineQueries)
{
    FunctionPrivate* f = function({3, 5, 5, 8}, {{StatementKind, 1, 1}, {StatementKind, 2, 2},
                                                 {ReturnBlockKind, 3, 3}});
    EXPECT_EQ(f->getLine(2), 5u);
    EXPECT_EQ(f->getLine(4), 0u);
    EXPECT_EQ(f->getFirstLine(), 5u);
    EXPECT_FALSE(f->hasNoInsnOnLine(5));
    EXPECT_TRUE(f->hasNoInsnOnLine(4));
    EXPECT_TRUE(f->hasNoInsnOnLine(9));
    EXPECT_FALSE(f->isNotBlockStartLine(5)) << "two blocks start on line 5";
    EXPECT_TRUE(f->isNotBlockStartLine(8));
    EXPECT_EQ(function({4}, {})->getFirstLine(), 4u);
    EXPECT_THROW(function({4}, {})->isNotBlockStartLine(4), BaseError);

    CodeBlock* open = f->openBlock(StatementKind);
    EXPECT_EQ(open->first, 4u) << "an empty statement starts and ends at the count";
}

TEST_F(FunctionFixture, VariablesLabelsAndHandle)
{
    Var* global = module->createVar("speed", CommonVar, numType(), ModuleScope, fixture.at(1));
    TypeList params{numType()};
    Type* proto = module->createProtoType("void(num)", voidType(), &params, ModuleScope, Location());
    Function* f = module->createFunction("move", proto, ModuleScope, fixture.at(2));
    FunctionPrivate* d = f->d();
    // Parameters and locals share one numbering, so b follows a with index 1.
    Var* a = d->createVar(ParamVar, "a", numType(), fixture.at(2));
    Var* b = d->createVar(CommonVar, "b", stringType(), fixture.at(3));
    EXPECT_EQ(a->index(), 0);
    EXPECT_EQ(b->index(), 1);
    EXPECT_EQ(b->scope(), FunctionScope);
    EXPECT_EQ(b->type(), stringType());
    EXPECT_EQ(d->findVarIndex("b"), 1u);
    EXPECT_EQ(d->findVarIndex("speed"), std::nullopt);
    EXPECT_EQ(d->findVar("speed", false), nullptr);
    EXPECT_EQ(d->findVar("speed", true), global);
    EXPECT_EQ(f->getVar(1), b);
    EXPECT_THROW(f->getVar(2), std::out_of_range);

    EXPECT_EQ(f->type(), voidType());
    EXPECT_EQ(f->proto(), proto);
    EXPECT_EQ(f->getSymbolTypeName(), "FUNCTION");
    EXPECT_FALSE(f->hasProperty("interruptible"));
    // The prototype keeps its num parameter while this count goes from 1 to 0, so isTrap follows
    // the count and not the parameter list.
    d->requiredParams = 1;
    EXPECT_FALSE(f->isTrap()) << "VOID with one parameter";
    d->requiredParams = 0;
    EXPECT_TRUE(f->isTrap());
    EXPECT_EQ(f->realFunction(), f);
    EXPECT_EQ(f->getPath(), "/src/m") << "a module path that is no folder";

    f->addInsn(0xF8000000);
    EXPECT_EQ(f->getInsn(0), 0xF8000000u);
    // Replaces the word in place; the function still has one instruction, so index 1 is out of
    // range for reading and writing.
    f->setInsn(0, 0xF4000000);
    EXPECT_EQ(f->getInsn(0), 0xF4000000u);
    EXPECT_THROW(f->getInsn(1), std::out_of_range);
    EXPECT_THROW(f->setInsn(1, 0), std::out_of_range);
}

TEST_F(FunctionFixture, Creation)
{
    RecordingClient client;
    Type* trap = module->createProtoType("void()", voidType(), module->d()->newTypeList({}),
                                         ModuleScope, Location());
    Function* first = module->createFunction("main", trap, ModuleScope, fixture.at(1));
    Function* second = module->createFunction("other", trap, ModuleScope, fixture.at(2));
    EXPECT_EQ(first->index(), 0);
    EXPECT_EQ(second->index(), 1);
    EXPECT_EQ(first->d()->handlerStart, -1);
    createFunctionVar(module, first, "main", nullptr, ModuleScope, fixture.at(1));

    // a redefinition is reported; the result is the function already there
    EXPECT_EQ(module->createFunction("main", trap, ModuleScope, fixture.at(3)), first);
    EXPECT_EQ(client.messages(),
              (std::vector<std::string>{"'main' is redefined", "previous symbol is here"}));
    // The redefinition added no entry, which is why the undefined function below gets index 2.
    EXPECT_EQ(module->functions().size(), 2u);

    Function* undefined = Function::CreateUndefined(module, "later", fixture.at(4));
    EXPECT_TRUE(undefined->isUndefined());
    EXPECT_EQ(undefined->proto(), nullptr);
    EXPECT_EQ(undefined->index(), 2);

    // an extern declaration takes the real function's prototype
    Module* user = fixture.module("user");
    TypeList params{numType(), stringType()};
    Type* proto = module->createProtoType("num(num, string)", numType(), &params, ModuleScope,
                                          Location());
    Function* global = module->createFunction("scale", proto, TaskScope, fixture.at(5));
    user->d()->inputFlag = true;
    module->d()->inputFlag = true;
    createFunctionVar(module, global, "scale", nullptr, TaskScope, fixture.at(5));
    Function* declared = Function::CreateExtern(user, "scale", fixture.at(6));
    EXPECT_TRUE(declared->isExtern());
    EXPECT_FALSE(declared->isUndefined());
    EXPECT_EQ(declared->realFunction(), global);
    EXPECT_EQ(declared->module(), user);
    ASSERT_TRUE(declared->proto()->isProto());
    // The prototype is a separate type with user as its module, so it is compared with
    // isEquivalent and not by pointer.
    EXPECT_EQ(declared->proto()->module(), user);
    EXPECT_EQ(declared->proto()->name(), "num(num, string)");
    EXPECT_EQ(declared->type(), numType());
    EXPECT_TRUE(declared->proto()->isEquivalent(proto));

    // With no function of that name to be found, the result is an undefined function that stands
    // for itself. Its prototype is the plain void type, where CreateUndefined above leaves null.
    Function* missing = Function::CreateExtern(user, "nowhere", fixture.at(7));
    EXPECT_TRUE(missing->isUndefined());
    EXPECT_EQ(missing->proto(), voidType());
    EXPECT_EQ(missing->realFunction(), missing);
}
