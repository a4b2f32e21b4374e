// Debugger expressions computed in a halted task's frame.
#include "HaltSupport.h"

#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/common/Arena.h"
#include "ulvar/lib/debug/Inspection.h"
#include "ulvar/lib/frontend/ulvar/ExprEvaluator.h"

#include <gtest/gtest.h>

#include <sstream>
#include <variant>

namespace ulvar::test {
namespace {

const char* const Program = R"(RECORD leaf { NUM c; STRING s; }
RECORD mid { leaf b; NUM n; }
mid a;
NUM arr[3];
BOOL flag;
SHARED NUM common;
VOID main()
  NUM counter := 4;
  a.b.c := 7;
  a.b.s := "in";
  a.n := 2;
  arr[0] := 10;
  arr[1] := 11;
  arr[2] := 12;
  flag := true;
  counter := counter;
END
)";
constexpr unsigned HaltLine = 16;

class ExprEvaluatorTest : public HaltedTaskTest {
protected:
    void SetUp() override { context = haltAt(Program, "main", HaltLine); }

    std::optional<Value> eval(std::string_view text) { return inspect::evalExpr(context, text); }

    ExecuteContext* context = nullptr;
};

using Expected = std::variant<std::monostate, double, bool, std::string>;

TEST_F(ExprEvaluatorTest, ComputesOrFailsWithoutReport)
{
    struct Case {
        const char* text;
        Expected expected; // monostate: empty result
    };
    const std::string deep = std::string(5000, '(') + "1" + std::string(5000, ')');
    const std::vector<Case> cases = {
        {"counter + 1", 5.0},
        {"a.b.c", 7.0},
        {"a.n + 1", 3.0},
        {"a.b.s", std::string("in")},
        {"a[0].c", 7.0},
        {"7 / 2", 3.5},
        {"(counter + 1) * 2 - -1", 11.0},
        {".5 + 1", 1.5},
        {"1 2", 1.0},
        {"counter = 1", 4.0},
        {"counter < 5", true},
        {"counter >= 5", false},
        {"counter == 4 AND flag", true},
        {"flag AND true", true},
        {"flag && false", false},
        {"false OR flag", true},
        {"2 == 2", true},
        {"\"ab\" != 1", true},
        {"\"ab\" == \"ab\"", true},
        {"+\"s\"", std::string("s")},
        {"\"a\\x41b\\q\\\"\"", std::string("aAb\"")},
        {"\"caf\xc3\xa9\"", std::string("caf\xc3\xa9")},
        {"arr[0]", 10.0},
        {"arr[2]", 12.0},
        {"arr[1 + 1] - arr[0]", 2.0},
        {"1 / 0", {}},
        {"NOT flag", {}},
        {"flag AND TRUE", {}},
        {"flag OR 1", {}},
        {"\"ab\" + \"c\"", {}},
        {"-\"s\"", {}},
        {"arr[1.5]", {}},
        {"arr[3]", {}},
        {"arr[-1]", {}},
        {"arr[flag]", {}},
        {"counter[0]", {}},
        {"a.nosuch", {}},
        {"counter.c", {}},
        {"a.", {}},
        {"(1 + 2", {}},
        {"counter +", {}},
        {"", {}},
        {"nosuch", {}},
        {"common", {}},
        {"\xc3\xa9 + 1", {}},
        {"1 @ 2", 1.0},
        {deep.c_str(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Value> result = eval(c.text);
        if (std::holds_alternative<std::monostate>(c.expected)) {
            EXPECT_FALSE(result.has_value());
            continue;
        }
        ASSERT_TRUE(result.has_value());
        Type* type = result->realType();
        if (const double* number = std::get_if<double>(&c.expected)) {
            ASSERT_TRUE(type->isNum());
            EXPECT_EQ(result->getNum(), *number);
        } else if (const bool* truth = std::get_if<bool>(&c.expected)) {
            ASSERT_TRUE(type->isBool());
            EXPECT_EQ(result->getBool(), *truth);
        } else {
            ASSERT_TRUE(type->isString());
            EXPECT_STREQ(result->getString(), std::get<std::string>(c.expected).c_str());
        }
    }
}

// A name stands for the variable itself: the debugger assigns through it.
TEST_F(ExprEvaluatorTest, NamesReferToTheVariablesData)
{
    const std::optional<Value> counter = eval("counter");
    ASSERT_TRUE(counter.has_value());
    const Frame* frame = context->currentFrame();
    EXPECT_EQ(counter->storageData(), context->locals()[frame->localBase].storageData());

    const std::optional<Value> element = eval("arr[1]");
    Var* arr = task->getModule("m")->findVar("arr", false);
    ASSERT_TRUE(element.has_value());
    EXPECT_EQ(element->storageData(), static_cast<const char*>(arr->value()->ptr()) + 8);
}

// Evaluations (each pass of a conditional breakpoint among them) leave
// nothing behind: neither the process-wide arena nor the task's grows, and a
// string result stays valid after the evaluation's own memory is gone.
TEST_F(ExprEvaluatorTest, RepeatedEvaluationsDoNotGrowMemory)
{
    ASSERT_TRUE(eval("counter + 1 > 2 AND flag").has_value());
    const std::optional<Value> first = eval("\"watch me\"");
    ASSERT_TRUE(first.has_value());
    const std::uint64_t global = DefaultArena()->memUsed();
    const std::uint64_t own = context->arena()->memUsed();
    for (int i = 0; i < 10000; ++i) {
        ASSERT_TRUE(eval("counter + 1 > 2 AND flag")->getBool());
        ASSERT_STREQ(eval("\"watch me\"")->getString(), "watch me");
    }
    EXPECT_EQ(DefaultArena()->memUsed(), global);
    EXPECT_EQ(context->arena()->memUsed(), own);
    EXPECT_STREQ(first->getString(), "watch me");
}

// Evaluating must not change the module: its input flag decides whether
// linking watches its variables.
TEST_F(ExprEvaluatorTest, EvaluationLeavesTheModuleAlone)
{
    Module* module = task->getModule("m");
    ASSERT_TRUE(module->d()->inputFlag);
    ASSERT_TRUE(eval("counter").has_value());
    EXPECT_TRUE(module->d()->inputFlag);
}

// Without a frame only literals can be computed; no variable is visible.
TEST(ExprScannerTest, LiteralsWithoutFrame)
{
    auto evaluate = [](const std::string& text) {
        std::istringstream input(text);
        std::pmr::monotonic_buffer_resource scratch;
        ExprScanner scanner(nullptr, &input, &scratch);
        ExprEvaluator evaluator(scanner, nullptr, nullptr);
        return evaluator.evaluate();
    };
    ASSERT_TRUE(evaluate("2 * (3 + 4)").has_value());
    EXPECT_EQ(evaluate("2 * (3 + 4)")->getNum(), 14.0);
    EXPECT_EQ(evaluate("1e3 / 4")->getNum(), 250.0);
    EXPECT_FALSE(evaluate("x + 1").has_value());
    EXPECT_FALSE(evaluate(std::string(200, 'n')).has_value());
}

TEST(ExprScannerTest, TokenKinds)
{
    std::istringstream input("a && & = == != : :: OR AND NOT true 1.5 \"t\" ... @ !");
    std::pmr::monotonic_buffer_resource scratch;
    ExprScanner scanner(nullptr, &input, &scratch);
    const std::vector<TokenKind> expected = {
        TK_Identifier, TK_AND,       TK_Ampersand,     TK_Assign,       TK_EqualEqual,
        TK_NotEqual,   TK_Colon,     TK_ColonColon,    TK_OR,           TK_AND,
        TK_Identifier, TK_BoolLiteral, TK_NumberLiteral, TK_StringLiteral, TK_Ellipsis,
        TK_LexUndefined, TK_LexUndefined, TK_EOF,       TK_EOF,
    };
    for (TokenKind kind : expected)
        EXPECT_EQ(scanner.next()->kind, kind);
}

} // namespace
} // namespace ulvar::test
