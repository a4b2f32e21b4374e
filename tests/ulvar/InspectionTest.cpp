// Reading and changing a halted task: call stack, variable views and their
// text form, look-ups and assignments.
#include "HaltSupport.h"

#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/common/Arena.h"
#include "ulvar/lib/debug/Inspection.h"
#include "ulvar/lib/debug/VarView.h"

#include <gtest/gtest.h>

namespace ulvar::test {
namespace {

const char* const Program = R"(RECORD pt { NUM x; STRING label; }
ENUM colour { red := 3, green := 4 }
LOCAL NUM hidden := 3;
NUM g := 1;
pt p;
colour c := colour::green;
NUM grid[2];
SHARED NUM common;
NUM twice(NUM n)
  NUM x := 5;
  STRING quote := "a\"b\\";
  x := x + n;
  RETURN x;
END
VOID main()
  NUM r;
  p.x := 1;
  p.label := "q\"";
  r := twice(2);
END
)";
// The line x := x + n in twice; the constant after it is the line in main that calls twice. Both
// have to follow a change of Program.
constexpr unsigned HaltLine = 12;
constexpr unsigned CallLine = 19;

class InspectionTest : public HaltedTaskTest {
protected:
    // Stops with two frames: twice, and main waiting in its call. The assignments to p have run,
    // the one on the halt line has not.
    ExecuteContext* halt() { return haltAt(Program, "twice", HaltLine); }

    static std::vector<std::string> names(const std::vector<VarView>& views)
    {
        std::vector<std::string> result;
        for (const VarView& view : views)
            result.push_back(view.name);
        return result;
    }

    // The pointer goes into views and is good only while that vector lives unchanged; null means
    // that no view has the name.
    static const VarView* find(const std::vector<VarView>& views, std::string_view name)
    {
        for (const VarView& view : views) {
            if (view.name == name)
                return &view;
        }
        return nullptr;
    }
};

TEST_F(InspectionTest, CallStackListsCurrentFrameFirst)
{
    ExecuteContext* context = halt();
    const CallStack stack = inspect::callStack(context, 0);
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0].name, "twice");
    EXPECT_EQ(stack[0].index, 0);
    EXPECT_EQ(stack[1].name, "main");
    EXPECT_EQ(stack[1].index, 1);
    EXPECT_EQ(stack[1].line, static_cast<std::int32_t>(CallLine));
    EXPECT_EQ(stack[0].file, std::string(context->currentSourceFile()));
    EXPECT_FALSE(stack[0].file.empty());
    // the current frame has not run an instruction of the halt line yet
    EXPECT_EQ(stack[0].line, static_cast<std::int32_t>(HaltLine - 1));
    // a suspended task's stop record gives the current frame's line
    EXPECT_EQ(inspect::callStack(context, 12)[0].line, 12);
    // The line passed in goes to entry 0 alone; the caller still shows the line of its call.
    EXPECT_EQ(inspect::callStack(context, 12)[1].line, static_cast<std::int32_t>(CallLine));

    // Gives the line of the instruction about to run, 12, where callStack without a stop line gave
    // 11.
    EXPECT_EQ(inspect::currentLineNum(context), HaltLine);
    EXPECT_EQ(inspect::currentModule(context), task->getModule("m"));
    EXPECT_EQ(inspect::currentSourceFile(context), context->currentSourceFile());
    Function* twice = task->getModule("m")->findFunction("twice", false);
    EXPECT_EQ(inspect::firstLine(twice), std::optional<int>(10));
}

TEST_F(InspectionTest, FrameViewsSortVariablesByScope)
{
    ExecuteContext* context = halt();
    const FrameVarView current = inspect::frameVarView(context, 0);
    // The parameter comes first, then the locals in the order they are declared.
    EXPECT_EQ(names(current.locals), (std::vector<std::string>{"n", "x", "quote"}));
    EXPECT_EQ(names(current.localVars), (std::vector<std::string>{"hidden"}));
    EXPECT_EQ(names(current.sharedModuleVars), (std::vector<std::string>{"common"}));
    for (const char* name : {"g", "p", "c", "grid"})
        EXPECT_NE(find(current.globalVars, name), nullptr) << name;
    EXPECT_EQ(find(current.globalVars, "twice"), nullptr); // routines are not variables to show
    EXPECT_EQ(find(current.globalVars, "main"), nullptr);

    struct Case {
        const VarView* view;
        const char* text;
    };
    // A plain variable has a "value", a record has "fields", and an array has "elements" with
    // empty names. Numbers stand bare, strings and enum values in quotes. The escapes in quote
    // were resolved when the program was compiled, so stringify has to put them back.
    const std::vector<Case> cases = {
        {find(current.locals, "x"), R"({"name": "x", "type": "NUM", "value": 5})"},
        {find(current.locals, "quote"), R"({"name": "quote", "type": "STRING", "value": "a\"b\\"})"},
        {find(current.localVars, "hidden"), R"({"name": "hidden", "type": "NUM", "value": 3})"},
        {find(current.globalVars, "c"), R"({"name": "c", "type": "colour", "value": "colour::green"})"},
        {find(current.globalVars, "p"),
         R"({"name": "p", "type": "pt", "fields": [{"name": "x", "type": "NUM", "value": 1}, )"
         R"({"name": "label", "type": "STRING", "value": "q\""}]})"},
        {find(current.globalVars, "grid"),
         R"({"name": "grid", "type": "NUM[2]", "elements": [{"name": "", "type": "NUM", "value": 0}, )"
         R"({"name": "", "type": "NUM", "value": 0}]})"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.view, nullptr) << c.text;
        EXPECT_EQ(c.view->stringify(), c.text);
    }
    // p is declared without a keyword and belongs to the task, while LOCAL gives hidden the scope
    // of its module.
    EXPECT_EQ(find(current.globalVars, "p")->scope, TaskScope);
    EXPECT_EQ(find(current.localVars, "hidden")->scope, ModuleScope);

    const FrameVarView caller = inspect::frameVarView(context, 1);
    EXPECT_EQ(names(caller.locals), (std::vector<std::string>{"r"}));
    // Index 2 lies beyond the two frames and gives an empty view instead of an error.
    EXPECT_TRUE(inspect::frameVarView(context, 2).locals.empty());
}

TEST_F(InspectionTest, ViewsWithoutValueAndMoves)
{
    // A view without a value keeps all three keys, with type and value empty. The name is escaped
    // as well.
    EXPECT_EQ(VarView("x", nullptr, FunctionScope).stringify(), R"({"name": "x", "type": "", "value": ""})");
    EXPECT_EQ(VarView("a\"b", nullptr, FunctionScope).stringify(),
              R"({"name": "a\"b", "type": "", "value": ""})");

    halt();
    auto p = std::make_unique<VarView>("p", task->getModule("m")->findVar("p", false)->value(), TaskScope);
    const std::string text = p->stringify();
    EXPECT_FALSE(p->fullText.empty());
    // A move carries over what stringify needs but not fullText, which is empty in the new view
    // even after its stringify has run. Move assignment leaves the target's own fullText as it
    // was.
    VarView moved(std::move(*p));
    EXPECT_EQ(moved.stringify(), text);
    EXPECT_EQ(moved.scope, TaskScope);
    EXPECT_TRUE(moved.fullText.empty());
    VarView target;
    target.fullText = "kept";
    target = std::move(moved);
    EXPECT_EQ(target.stringify(), text);
    EXPECT_EQ(target.fullText, "kept");
}

TEST_F(InspectionTest, FindVarPrefersTheRoutine)
{
    ExecuteContext* context = halt();
    const Function* twice = context->currentFrame()->fn;
    const std::optional<Var*> x = inspect::findVar(context, "x");
    ASSERT_TRUE(x.has_value());
    // Index 1, because the parameter n is variable 0.
    EXPECT_EQ(*x, twice->vars()[1]);
    const std::optional<Var*> g = inspect::findVar(context, "g");
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(*g, task->getModule("m")->findVar("g", false));
    EXPECT_FALSE(inspect::findVar(context, "r").has_value()); // the caller's
    EXPECT_FALSE(inspect::findVar(context, "twice").has_value());
}

TEST_F(InspectionTest, SetValueEvaluatesThenParses)
{
    ExecuteContext* context = halt();
    const Frame* frame = context->currentFrame();
    // Locals lie in index order from localBase: n at 0, x at 1, quote at 2. The reference shows
    // what setValue writes without a new look-up.
    Value& x = context->locals()[frame->localBase + 1];
    Var* g = task->getModule("m")->findVar("g", false);

    // x is 5 already, so this proves success but no change; x * n below gives 5 * 2 = 10 and
    // proves both.
    EXPECT_TRUE(inspect::setValue(Executor::inst(), context, "", "x", "2 + 3"));
    EXPECT_EQ(x.getNum(), 5);
    EXPECT_TRUE(inspect::setValue(Executor::inst(), context, "", "x", "x * n"));
    EXPECT_EQ(x.getNum(), 10);
    EXPECT_TRUE(inspect::setValue(Executor::inst(), context, "", "p.label", "\"new\""));
    EXPECT_EQ(inspect::evalExpr(context, "p.label == \"new\"")->getBool(), true);
    // This is no valid expression, so the text itself becomes the value of the STRING.
    EXPECT_TRUE(inspect::setValue(Executor::inst(), context, "", "quote", "plain text"));
    EXPECT_STREQ(context->locals()[frame->localBase + 2].getString(), "plain text");
    EXPECT_TRUE(inspect::setValue(Executor::inst(), context, "", "c", "colour::red"));
    EXPECT_EQ(inspect::evalExpr(context, "c")->toString(false), "colour::red");
    // With a module name the variable is looked up in that module; the empty name used above
    // starts from the halted routine.
    EXPECT_TRUE(inspect::setValue(Executor::inst(), context, "m", "g", "41"));
    EXPECT_EQ(g->value()->getNum(), 41);
    EXPECT_TRUE(inspect::setValue(Executor::inst(), context, "", "grid[1]", "g + 1"));
    EXPECT_EQ(inspect::evalExpr(context, "grid[1]")->getNum(), 42);

    // refusals leave the values alone and never end the caller
    EXPECT_FALSE(inspect::setValue(Executor::inst(), context, "", "x", "\"text\""));
    EXPECT_FALSE(inspect::setValue(Executor::inst(), context, "", "x", "not a number"));
    EXPECT_FALSE(inspect::setValue(Executor::inst(), context, "", "p", "1"));
    EXPECT_FALSE(inspect::setValue(Executor::inst(), context, "", "", "1"));
    EXPECT_FALSE(inspect::setValue(Executor::inst(), context, "", "nosuch", "1"));
    EXPECT_FALSE(inspect::setValue(Executor::inst(), context, "", "x + 1", "1"));
    EXPECT_FALSE(inspect::setValue(Executor::inst(), context, "nomodule", "g", "1"));
    EXPECT_FALSE(inspect::setValue(Executor::inst(), context, "m", "nosuch", "1"));
    EXPECT_EQ(x.getNum(), 10);

    // the run goes on with the changed value
    finish(context);
    EXPECT_EQ(context->status(), Finished);
}

// A shared variable is set for every task, and every task that watches
// values hears of it.
TEST_F(InspectionTest, SharedVariableWithoutTask)
{
    std::vector<std::string> reports;
    // Has to be set before haltAt, which installs the callback only if there is one, and does so
    // before it links the task.
    wpCallback = [&reports](VarView&& view) { reports.push_back(view.name + "=" + view.text); };
    ExecuteContext* context = haltAt(Program, "twice", HaltLine, false);
    // The run up to the halt can report values too; clearing leaves only what setValue causes.
    reports.clear();
    // Without a context there is no frame to search, and common is found because it is shared. The
    // halted task then sees 12 in its own view.
    EXPECT_TRUE(inspect::setValue(Executor::inst(), nullptr, "", "common", "12"));
    EXPECT_EQ(inspect::frameVarView(context, 0).sharedModuleVars[0].text, "12");
    EXPECT_EQ(reports, (std::vector<std::string>{"common=12"}));
    EXPECT_FALSE(inspect::setValue(Executor::inst(), nullptr, "", "common", "twelve"));
    EXPECT_FALSE(inspect::setValue(Executor::inst(), nullptr, "", "nosuch", "1"));
}

TEST_F(InspectionTest, TaskWithoutFrames)
{
    // A task added without a program has no frames, so the queries have to give empty results
    // instead of reading one.
    ExecuteContext* context = contextOf(Executor::inst()->addTask("idle"));
    EXPECT_TRUE(inspect::callStack(context, 0).empty());
    EXPECT_TRUE(inspect::frameVarView(context, 0).locals.empty());
    EXPECT_FALSE(inspect::findVar(context, "x").has_value());
    // Even a constant is not evaluated without a frame.
    EXPECT_FALSE(inspect::evalExpr(context, "1").has_value());
    EXPECT_EQ(inspect::currentModule(context), nullptr);
    EXPECT_EQ(inspect::currentLineNum(context), 0u);
    EXPECT_FALSE(inspect::setValue(Executor::inst(), context, "", "x", "1"));
}

} // namespace
} // namespace ulvar::test
