/*
 * Checks syntax tree nodes as their constructors leave them, the internal errors raised by nodes
 * in impossible states, and the parse context that turns operator errors into diagnostics. A
 * fixture links arena, task, module and context, and the nodes are built on that context. When
 * folding a constant fails, the node returns no value and the message reaches the RecordingClient.
 */
#include "TestSupport.h"

#include "ulvar/lib/AST/private/Decl.h"
#include "ulvar/lib/AST/private/Expr.h"
#include "ulvar/lib/AST/private/Stmt.h"
#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/frontend/private/ParseContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// Sets up the least a node needs: a module of a task, with a parse context installed. The module
// takes over the context, so ctx is a plain pointer that is good only while the fixture lives.
struct ContextFixture {
    ContextFixture() : task(std::make_unique<Task>(&arena))
    {
        module = task->addModule("m", "/src/m");
        auto context = std::make_unique<ParseContext>(nullptr, module);
        // Taken before the move below, which leaves the local unique_ptr empty.
        ctx = context.get();
        module->d()->installParseContext(std::move(context));
    }

    // Must stay ahead of the task: members are built from top to bottom and destroyed in reverse,
    // so the arena exists before the task that is given it and outlasts it.
    Arena arena;
    std::unique_ptr<Task> task;
    Module* module = nullptr;
    ParseContext* ctx = nullptr;
};

} // namespace

// Each row builds one node through its factory and compares the operator, the arity and the
// operand slots. A new operator class needs a row of its own here.
TEST(SyntaxNodes, OperatorClassesCarryTheirKinds)
{
    ContextFixture f;
    LiteralExpr a(f.ctx, 1.0, Location());
    LiteralExpr b(f.ctx, 2.0, Location());
    using Make = std::function<std::unique_ptr<OpExpr>()>;
    struct Case {
        const char* name;
        Make make;
        OpKind op;
        bool unary;
        // Looked at only for unary rows. It holds for the four increments and decrements, which
        // change their operand.
        bool writes;
    };
    ParseContext* c = f.ctx;
    const Location at;
    const std::vector<Case> cases = {
        {"+", [&] { return std::make_unique<AddOpExpr>(c, &a, &b, at); }, OpAdd, false, false},
        {"-", [&] { return std::make_unique<SubOpExpr>(c, &a, &b, at); }, OpSub, false, false},
        {"*", [&] { return std::make_unique<MulOpExpr>(c, &a, &b, at); }, OpMul, false, false},
        {"/", [&] { return std::make_unique<DivOpExpr>(c, &a, &b, at); }, OpDiv, false, false},
        {"DIV", [&] { return std::make_unique<IDivOpExpr>(c, &a, &b, at); }, OpIDiv, false, false},
        {"MOD", [&] { return std::make_unique<ModOpExpr>(c, &a, &b, at); }, OpMod, false, false},
        {"<=", [&] { return std::make_unique<LeOpExpr>(c, &a, &b, at); }, OpLe, false, false},
        {"<", [&] { return std::make_unique<LtOpExpr>(c, &a, &b, at); }, OpLt, false, false},
        {">=", [&] { return std::make_unique<GeOpExpr>(c, &a, &b, at); }, OpGe, false, false},
        {">", [&] { return std::make_unique<GtOpExpr>(c, &a, &b, at); }, OpGt, false, false},
        {"==", [&] { return std::make_unique<EqOpExpr>(c, &a, &b, at); }, OpEq, false, false},
        {"!= and XOR", [&] { return std::make_unique<NeOpExpr>(c, &a, &b, at); }, OpNe, false, false},
        {"R_AND", [&] { return std::make_unique<BitAndOpExpr>(c, &a, &b, at); }, OpBitAnd, false, false},
        {"R_OR", [&] { return std::make_unique<BitOrOpExpr>(c, &a, &b, at); }, OpBitOr, false, false},
        {"R_XOR", [&] { return std::make_unique<BitXOrOpExpr>(c, &a, &b, at); }, OpBitXor, false, false},
        {"-x", [&] { return std::make_unique<UMinusOpExpr>(c, &a, at); }, OpUMinus, true, false},
        {"NOT", [&] { return std::make_unique<NotOpExpr>(c, &a, at); }, OpNot, true, false},
        {"++x", [&] { return std::make_unique<PreIncOpExpr>(c, &a, at); }, OpPreInc, true, true},
        {"--x", [&] { return std::make_unique<PreDecOpExpr>(c, &a, at); }, OpPreDec, true, true},
        {"x++", [&] { return std::make_unique<PostIncOpExpr>(c, &a, at); }, OpPostInc, true, true},
        {"x--", [&] { return std::make_unique<PostDecOpExpr>(c, &a, at); }, OpPostDec, true, true},
        {"+x", [&] { return std::make_unique<UPlusOpExpr>(c, &a, at); }, OpUPlus, true, false},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Built inside the loop, so each node is gone before the next row starts, while the
        // operands a and b are shared by them all.
        const std::unique_ptr<OpExpr> node = entry.make();
        EXPECT_EQ(node->op, entry.op);
        EXPECT_NE(node->op, OpCompl);
        // The kind tells only one operand from two; which operator it is must be read from op.
        EXPECT_EQ(node->kind, entry.unary ? UnaryOpExprKind : BinaryOpExprKind);
        // A new node has no real type and no jump labels yet, so code that runs later cannot take
        // either for granted.
        EXPECT_EQ(node->type, voidType());
        EXPECT_EQ(node->falseLabel, nullptr);
        EXPECT_EQ(node->endLabel, nullptr);
        if (entry.unary) {
            // A unary node keeps its single operand in the slot that holds the right-hand side of
            // a binary one. For "-x" that means lhs is null and operand is x.
            EXPECT_EQ(node->lhs, nullptr);
            EXPECT_EQ(node->operand, &a);
            // isIncDec is reached through the unary class, so the cast is valid only within this
            // branch.
            EXPECT_EQ(static_cast<UnaryOpExpr*>(node.get())->isIncDec, entry.writes);
        } else {
            EXPECT_EQ(node->lhs, &a);
            EXPECT_EQ(node->operand, &b);
        }
    }
}

// Nodes in states that only an inconsistent compiler makes raise the internal
// error with their source unit and the line that names the case.
TEST(SyntaxNodes, InternalErrorsNameTheirSourceAndLine)
{
    ContextFixture f;
    const Location at;
    LiteralExpr one(f.ctx, 1.0, at);
    // The null operand is the broken state here; the other nodes lack a field, wrap an aggregate
    // or have no callee.
    UMinusOpExpr negation(f.ctx, nullptr, at);
    ComponentExpr component(f.ctx, &one, "x", at);
    ExprList list(f.ctx, &one, at);
    AggregateExpr aggregate(f.ctx, &list);
    ArgExpr argument(f.ctx, "", &aggregate, at);
    CallExpr call(f.ctx, nullptr, "f", nullptr, nullptr, at);
    struct Case {
        const char* name;
        std::function<void()> run;
        const char* file;
        int line;
    };
    const std::vector<Case> cases = {
        {"an operator without operand", [&] { negation.evaluate(nullptr); }, "src/ulvar/lib/AST/private/Expr", 499},
        {"a component without field", [&] { component.generate(nullptr); }, "src/ulvar/lib/AST/private/Expr", 254},
        {"an aggregate argument generated", [&] { argument.generate(nullptr); }, "src/ulvar/lib/AST/private/Expr",
         687},
        {"a call without callee", [&] { call.generate(nullptr); }, "src/ulvar/lib/AST/private/CallExpr", 758},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.run();
            // Reached only if the call returns normally, which counts as a failure. Another
            // exception type would not be caught below and would fail the test too.
            ADD_FAILURE() << "no error";
        } catch (const BaseError& error) {
            // The text is the same for every row, so only the source unit and the line tell one
            // internal error from another.
            EXPECT_STREQ(error.what(), "unexpected");
            EXPECT_EQ(error.file(), c.file);
            EXPECT_EQ(error.line(), c.line);
        }
    }
}

TEST(SyntaxNodes, StatementsAndAliases)
{
    ContextFixture f;
    // The line is the third argument, here 2, as the check on the bare return shows.
    const Location at(nullptr, 4, 2, 3, 2, 9);
    LiteralExpr value(f.ctx, 1.0, at);
    // A plain Expr with the kind of a call is enough, since ExprStmt picks its own kind from that
    // of its expression: CallStmtKind for this one, ExprStmtKind for the literal.
    Expr call(CallExprKind, f.ctx, voidType(), at);

    EXPECT_EQ(BreakStmt(at).kind, BreakStmtKind);
    EXPECT_EQ(ContinueStmt(at).kind, ContinueStmtKind);
    EXPECT_EQ(ExprStmt(&call, at).kind, CallStmtKind);
    EXPECT_EQ(ExprStmt(&value, at).kind, ExprStmtKind);
    // A null value stands for a return without an expression.
    ReturnStmt bare(nullptr, at);
    EXPECT_EQ(bare.kind, ReturnStmtKind);
    EXPECT_EQ(bare.value, nullptr);
    EXPECT_EQ(bare.location.line, 2);

    ElementExpr element(f.ctx, &value, &value, at);
    EXPECT_EQ(element.kind, ElementExprKind);
    EXPECT_EQ(element.type, voidType());

    std::string target = "speed";
    AliasDecl alias("velocity", at, TaskScope, target, Location(nullptr, 0, 3, 1, 3, 5), f.ctx);
    // Changing the string afterwards proves that the alias holds its own copy of the target name.
    target = "changed";
    EXPECT_EQ(alias.kind, AliasDeclKind);
    EXPECT_EQ(alias.target, "speed");
    EXPECT_EQ(alias.targetLocation.line, 3);
    EXPECT_EQ(alias.name, "velocity");
}

TEST(ParseContext, FreshStateAndOperatorReports)
{
    ContextFixture f;
    ParseContext* ctx = f.ctx;
    EXPECT_EQ(ctx->loopDepth, 0);
    EXPECT_TRUE(ctx->allowAggregate);
    EXPECT_TRUE(ctx->scopes.empty());
    EXPECT_EQ(ctx->currentFunc, nullptr);
    EXPECT_EQ(ctx->currentRecordType, nullptr);
    // The fixture passes null as the first constructor argument, and the context then answers with
    // the default arena.
    EXPECT_EQ(ctx->arena(), DefaultArena());
    EXPECT_EQ(ctx->module, f.module);
    EXPECT_EQ(ctx->name, "m");
    EXPECT_EQ(ctx->scope, TaskScope);
    // The context serves as the declaration of its module too, which is why it has a name and a
    // scope.
    EXPECT_EQ(f.module->decl(), ctx);
    for (const Operand& operand : ctx->operands)
        EXPECT_FALSE(operand.isValid());
    ctx->setScope(SharedScope);
    EXPECT_EQ(ctx->scope, SharedScope);

    // The location takes the address of this string, so it has to live as long as the locations
    // built on it.
    const std::string file = "m.u";
    const Location where(&file, 0, 7, 2, 7, 4);
    struct Case {
        OpError error;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {OpDivideByZero, {"divide by zero"}},
        {OpNotInteger, {"expecte an integer"}},
        {OpOutOfBounds, {"invalid index, index value violate the declared dimension"}},
        {OpIllegalOperand, {}},
        {OpDeclarationNote, {"previous symbol is here"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        RecordingClient client;
        ctx->reportOpError(OpAdd, c.error, where);
        EXPECT_EQ(client.messages(), c.messages);
        // One row expects no message at all, and reading the first element of an empty list would
        // be undefined.
        if (!client.reported.empty())
            EXPECT_EQ(client.reported[0].location.line, 7);
    }
    {
        RecordingClient client;
        ctx->reportOpError(OpAdd, OpDeclarationNote, Location());
        EXPECT_TRUE(client.reported.empty()); // a note without a file is dropped
    }
    // The value 9 matches none of the errors handled, and such a value raises the internal error
    // where a silent return would hide it.
    EXPECT_THROW(ctx->reportOpError(OpAdd, static_cast<OpError>(9), where), BaseError);
}

// 7 / 0 fails on the divisor and 2.5 DIV 7 on the fraction of its left side. Both evaluations give
// an empty result, and the one client collects their messages in the order of the calls.
TEST(ParseContext, FoldingFailuresAreReportedThroughIt)
{
    ContextFixture f;
    RecordingClient client;
    const std::string file = "m.u";
    const Location at(&file, 0, 1, 5, 1, 9);
    LiteralExpr seven(f.ctx, 7.0, at);
    LiteralExpr zero(f.ctx, 0.0, at);
    DivOpExpr division(f.ctx, &seven, &zero, at);
    EXPECT_FALSE(division.evaluate(numType()).has_value());
    LiteralExpr half(f.ctx, 2.5, at);
    IDivOpExpr fraction(f.ctx, &half, &seven, at);
    EXPECT_FALSE(fraction.evaluate(numType()).has_value());
    EXPECT_EQ(client.messages(), (std::vector<std::string>{"divide by zero", "expecte an integer"}));
}
