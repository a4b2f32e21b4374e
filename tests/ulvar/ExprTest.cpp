#include "TestSupport.h"

#include "ulvar/lib/AST/private/Decl.h"
#include "ulvar/lib/AST/private/Expr.h"
#include "ulvar/lib/AST/private/Stmt.h"
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/FunctionPrivate.h"
#include "ulvar/lib/basic/private/VarPrivate.h"
#include "ulvar/lib/frontend/private/ParseContext.h"
#include "ulvar/lib/frontend/ulvar/UlvarParser.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace ulvar;
using namespace ulvar::test;

namespace {

// One module read from a source text.
class Source {
public:
    explicit Source(const std::string& text) : task(std::make_unique<Task>(&arena))
    {
        module = task->addModule("m", "/src/m");
        auto context = std::make_unique<ParseContext>(nullptr, module);
        ctx = context.get();
        module->d()->installParseContext(std::move(context));
        parser = std::make_unique<UlvarParser>(task.get(), module, CompilerInput{});
        std::istringstream input(text);
        parser->parseFile(module->d()->stringTable().intern("main.u"), input);
    }

    VarDecl* var(std::string_view name) const
    {
        for (Decl* d : ctx->decls) {
            if (d->kind == VarDeclKind && d->name == name)
                return static_cast<VarDecl*>(d);
        }
        return nullptr;
    }

    FuncDecl* function(std::string_view name) const
    {
        for (Decl* d : ctx->decls) {
            if (d->kind == FuncDeclKind && d->name == name)
                return static_cast<FuncDecl*>(d);
        }
        return nullptr;
    }

    void resolveAll() const
    {
        const std::vector<Decl*> decls = ctx->decls;
        for (Decl* d : decls) {
            if (d->kind == VarDeclKind)
                static_cast<VarDecl*>(d)->resolve();
        }
    }

    // generates the expression as a value into the function and lists its code
    std::vector<std::string> generate(Expr* e, std::string_view functionName = "f") const
    {
        FuncDecl* fd = function(functionName);
        ctx->currentFunc = fd;
        EXPECT_TRUE(e->check());
        Operand* result = e->generateValue(fd, 4);
        EXPECT_TRUE(result->isRegOperand());
        fd->function->d()->resolveJumps();
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < fd->function->insns().size(); ++i)
            lines.push_back(fd->function->insnToString(i));
        lines.push_back("result %" + std::to_string(result->id()));
        return lines;
    }

    Arena arena;
    std::unique_ptr<Task> task;
    Module* module = nullptr;
    ParseContext* ctx = nullptr;
    std::unique_ptr<UlvarParser> parser;
};

// The tree of an expression in prefix form.
std::string shape(const Expr* e)
{
    switch (e->kind) {
    case LiteralExprKind: {
        const auto* literal = static_cast<const LiteralExpr*>(e);
        if (literal->value.isVoid())
            return "VOID";
        return literal->value.toString(true);
    }
    case EntireVarExprKind:
        return std::string(static_cast<const EntireVarExpr*>(e)->var->name());
    case ComponentExprKind: {
        const auto* c = static_cast<const ComponentExpr*>(e);
        return "." + std::string(c->fieldName) + "(" + shape(c->base) + ")";
    }
    case ElementExprKind: {
        const auto* el = static_cast<const ElementExpr*>(e);
        return "[](" + shape(el->base) + "," + shape(el->index) + ")";
    }
    case CallExprKind: {
        const auto* call = static_cast<const CallExpr*>(e);
        std::string text = "call " + std::string(call->name) + "(";
        for (const ArgExpr* arg : call->args)
            text += shape(arg->expr) + ";";
        for (const ArgExpr* arg : call->namedArgs)
            text += std::string(arg->name) + ":=" + shape(arg->expr) + ";";
        return text + ")";
    }
    case BinaryOpExprKind:
    case UnaryOpExprKind: {
        const auto* op = static_cast<const OpExpr*>(e);
        std::string text = std::string(OpKindText(op->op));
        if (op->op == OpPostInc || op->op == OpPostDec)
            text = "post" + text;
        text += "(";
        if (op->lhs)
            text += shape(op->lhs) + ",";
        return text + shape(op->operand) + ")";
    }
    case AggregateExprKind:
        return "{" + std::to_string(static_cast<const AggregateExpr*>(e)->items.size()) + "}";
    default:
        return "?";
    }
}

} // namespace

TEST(ExpressionGrammar, PrecedenceAndGrouping)
{
    struct Case {
        const char* expr;
        const char* shape;
    };
    const Case cases[] = {
        {"a XOR b", "!=(a,b)"},
        {"a OR b XOR c", "!=(OR(a,b),c)"},
        {"a AND b OR c", "OR(AND(a,b),c)"},
        {"a OR b AND c", "OR(a,AND(b,c))"},
        {"a R_AND b < c", "&(a,<(b,c))"},
        {"a R_OR b R_XOR c", "|(a,XOR(b,c))"},
        {"NOT a == b", "==(NOT(a),b)"},
        {"- - x", "-(-(x))"},
        {"1 + 2 * 3 - 4", "-(+(1,*(2,3)),4)"},
        {"x DIV 2 MOD 3", "MOD(DIV(x,2),3)"},
        {"(1 + 2) * 3", "*(+(1,2),3)"},
        {"x[1][i + 1]", "[]([](x,1),+(i,1))"},
        {"v.a.b", ".b(.a(v))"},
        {"x++", "post++(x)"},
        {"--x", "--(x)"},
        {"v.m(1, 2)", "call m(v;1;2;)"},
        {"g(1, n := 2)", "call g(1;n:=2;)"},
        {"m::g (1 2)", "call m::g(1;2;)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        RecordingClient client;
        Source s(std::string("NUM probe := ") + c.expr + ";\n");
        ASSERT_NE(s.var("probe"), nullptr);
        ASSERT_NE(s.var("probe")->init, nullptr);
        EXPECT_EQ(shape(s.var("probe")->init), c.shape);
        EXPECT_EQ(client.messages(), std::vector<std::string>{});
    }
}

TEST(ExpressionGrammar, ErrorsAndRecovery)
{
    struct Case {
        const char* source;
        const char* shape; // of probe's initialiser
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        // comparisons do not chain: the second "==" is left to the declaration
        {"BOOL probe := a == b == c;", "==(a,b)", {"unexpected \"==\", expected ';'"}},
        {"BOOL probe := a < b < c;", "<(a,b)", {"unexpected '<', expected ';'"}},
        {"NUM probe := x +;", "VOID", {"expect an expression"}},
        {"NUM probe := -;", "VOID", {"expect an expression"}},
                // the declaration then meets what the expression left
        {"NUM probe := x[];", "VOID", {"expect an expression", "unexpected ']', expected ';'"}},
        {"NUM probe := x[1, 2];", "VOID",
         {"unexpected ',', expected ']'", "unexpected ',', expected ';'"}},
        {"NUM probe := g(1 2);", "VOID", {"unexpected number literal, expected ','"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        RecordingClient client;
        Source s(c.source);
        ASSERT_NE(s.var("probe"), nullptr);
        ASSERT_NE(s.var("probe")->init, nullptr);
        EXPECT_EQ(shape(s.var("probe")->init), c.shape);
        EXPECT_EQ(client.messages(), c.messages);
    }
}

TEST(ExpressionGrammar, LazyArgumentsBecomeNumberedFunctions)
{
    RecordingClient client;
    Source s("NUM p1 := g(a < b, x + 1, a R_AND b);\n"
             "NUM p2 := g(NOT a);\n"
             "NUM p3 := m::g (a < b);\n");
    const auto* first = static_cast<const CallExpr*>(s.var("p1")->init);
    ASSERT_EQ(first->kind, CallExprKind);
    ASSERT_EQ(first->args.size(), 3u);
    // the comparison is passed as a generated function returning it
    const ArgExpr* lazy = first->args[0];
    ASSERT_NE(lazy->lazyExpr, nullptr);
    EXPECT_EQ(shape(lazy->lazyExpr), "<(a,b)");
    EXPECT_EQ(shape(lazy->expr), "lambda_0");
    FuncDecl* lambda = s.function("lambda_0");
    ASSERT_NE(lambda, nullptr);
    EXPECT_EQ(lambda->function->type(), boolType());
    ASSERT_EQ(lambda->body->items.size(), 1u);
    EXPECT_EQ(lambda->body->items[0]->kind, ReturnStmtKind);
    EXPECT_EQ(first->args[1]->lazyExpr, nullptr);
    EXPECT_EQ(first->args[2]->lazyExpr, nullptr);

    const auto* second = static_cast<const CallExpr*>(s.var("p2")->init);
    EXPECT_EQ(shape(second->args[0]->expr), "lambda_1");
    // qualified calls with a space before "(" pass arguments as they are
    const auto* third = static_cast<const CallExpr*>(s.var("p3")->init);
    EXPECT_EQ(third->args[0]->lazyExpr, nullptr);
    EXPECT_EQ(shape(third->args[0]->expr), "<(a,b)");
    EXPECT_EQ(client.messages(), std::vector<std::string>{});
}

TEST(OperatorExpressions, ConstantsFoldOrReport)
{
    RecordingClient client;
    Source s("CONST NUM sum := 1 + 2;\n"
             "CONST NUM quotient := 1 / 0;\n"
             "CONST BOOL both := true AND 2 > 1;\n"
             "ENUM col { red, green }\n"
             "CONST BOOL same := col::red == col::green;\n"
             "CONST BOOL differ := col::green != col::red;\n"
             "VOID f() END\n");
    s.resolveAll();
    // members of an enumeration fold as operands of their own type
    EXPECT_FALSE(s.var("same")->var->value()->getBool());
    EXPECT_TRUE(s.var("differ")->var->value()->getBool());
    EXPECT_EQ(s.var("sum")->var->value()->getNum(), 3.0);
    EXPECT_TRUE(s.var("sum")->isResolved());
    // the division is reported once at the operator and stays unfolded
    EXPECT_FALSE(s.var("quotient")->isResolved());
    ASSERT_EQ(client.messages(), std::vector<std::string>{"divide by zero"});
    EXPECT_EQ(client.reported[0].location.line, 2);
    EXPECT_EQ(client.reported[0].location.column, 25);

    // a folded sum generates no "add": its value is a literal moved into a register
    EXPECT_EQ(s.generate(s.var("sum")->init),
              (std::vector<std::string>{"move\t%1, 3", "result %1"}));
}

TEST(ExpressionNodes, DiagnosticsOfChecks)
{
    // each probe's initialiser is checked as an initialiser is, without the
    // demand for a constant
    struct Case {
        int number;
        const char* source;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {41, "NUM probe := 1 + {1, 2};", {"aggregate expression is not allowed"}},
        {44, "NUM x[3]; NUM probe := x[-1];", {"invalid array index"}},
        {44, "NUM x[3]; NUM probe := x[true];", {"invalid array index"}},
        {46, "RECORD r { NUM a; } r v; NUM probe := v + 1;",
         {"illegal operator '+' for 'r' and 'NUM'"}},
        {47, "NUM probe := NOT 1;", {"illegal operator 'NOT' for 'NUM'"}},
        {47, "CONST NUM k := 1; NUM probe := ++k;", {"illegal operator '++' for 'const data'"}},
        {47, "NUM n; NUM probe := n[0];",
         {"illegal operator '[]' for 'n'", "previous symbol is here"}},
        // an element of a call result has no storage to point into
        {47, "NUM g() END NUM probe := g()[1];", {"illegal operator '[]' for 'NUM'"}},
        {64, "NUM n; NUM probe := n.a;", {"expect a record"}},
        {97, "RECORD r { NUM a; } r v; NUM probe := v.b;",
         {"record 'r' does not have data field 'b'"}},
        {101, "NUM probe[1] := {1, 2};", {"aggregate expression is incompatible with NUM[1] type"}},
        {112, "NUM probe := ++1;", {"expect a var expression"}},
        {112, "NUM probe := (1 + 2)--;", {"expect a var expression"}},
        // a call checks its result type itself: an opaque result fits its type
        {0, "OPAQUE handle; handle make() END handle probe := make();", {}},
        {0, "ENUM col { red, green } col v; BOOL probe := col::red == v;", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        RecordingClient client;
        Source s(c.source);
        ASSERT_EQ(client.messages(), std::vector<std::string>{});
        s.resolveAll();
        VarDecl* probe = s.var("probe");
        ASSERT_NE(probe, nullptr);
        if (probe->init->checkWith(true))
            probe->init->checkType(probe->var->type());
        EXPECT_EQ(client.messages(), c.messages) << "diagnostic " << c.number;
    }
}

TEST(ExpressionNodes, GoldenInstructionSequences)
{
    struct Case {
        const char* what;
        const char* expr;
        std::vector<std::string> code;
    };
    const Case cases[] = {
        {"element read: index loaded, address built, value loaded",
         "x[i]",
         {"load\t%1, @i", "move\t%2, %1", "getptr\t%2, @x", "load\t%1, %2", "result %1"}},
        {"num operands are loaded, arrays are moved",
         "n + n",
         {"load\t%1, @n", "load\t%2, @n", "add\t%3, %1, %2", "result %3"}},
        {"a whole array is moved, never loaded", "x", {"move\t%1, @x", "result %1"}},
        {"AND jumps over its right side",
         "a AND b",
         {"load\t%1, @a", "jmp\t2, L1, %1", "load\t%1, @b", "jmp\t0, L2, %0",
          "move\t%1, false", "result %1"}},
        {"OR",
         "a OR b",
         {"load\t%1, @a", "jmp\t2, L1, %1", "move\t%1, true", "jmp\t0, L2, %0", "load\t%2, @b",
          "move\t%1, %2", "result %1"}},
        {"field address", "v.q", {"move\t%1, 1", "getptr\t%1, @v", "load\t%2, %1", "result %2"}},
        {"increment through the address", "++n", {"preinc\t%1, @n", "result %1"}},
        {"unary minus of a value", "-n", {"load\t%2, @n", "uminus\t%1, %2", "result %1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingClient client;
        Source s(std::string("NUM x[3]; NUM i; NUM n; BOOL a; BOOL b;\n"
                             "RECORD r { NUM p; NUM q; } r v;\n"
                             "VOID f() END\n"
                             "ANYTYPE probe := ")
                 + c.expr + ";\n");
        s.resolveAll();
        ASSERT_NE(s.var("probe"), nullptr);
        EXPECT_EQ(s.generate(s.var("probe")->init), c.code);
        EXPECT_EQ(client.messages(), std::vector<std::string>{});
    }
}
