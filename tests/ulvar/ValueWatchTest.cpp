// Value watching of tasks that run without the debugger: which variables are
// reported, when, and with what.
#include "HaltSupport.h"

#include "ulvar/lib/UlvarNative.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/debug/Inspection.h"
#include "ulvar/lib/debug/VarView.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>

namespace ulvar::test {
namespace {

const char* const Program = R"(NUM g;
NUM arr[3];
NUM bump(NUM n)
  NUM local := n;
  local := local + 1;
  RETURN local;
END
VOID inc(NUM &v)
  v := v + 1;
END
VOID main()
  g := bump(1);
  inc(g);
  g := g + 10;
  arr[1] := 7;
END
)";

// Reports of the program's own variables, as "name=text@routine" or
// "name left@routine"; compiler-made temporaries would show up here too.
class Recorder {
public:
    std::function<void(VarView&&)> callback()
    {
        return [this](VarView&& view) {
            std::lock_guard<std::mutex> lock(mutex);
            views.push_back(std::move(view));
        };
    }

    std::vector<std::string> lines(const std::set<std::string>& names = {"g", "arr", "n", "local", "v"})
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::string> result;
        for (const VarView& view : views) {
            if (!names.count(view.name))
                continue;
            std::string line = view.name;
            if (view.flag == 0)
                line += " left";
            else if (view.name != "arr")
                line += "=" + view.text;
            if (!view.extra3.empty())
                line += "@" + view.extra3;
            result.push_back(line);
        }
        return result;
    }

    std::mutex mutex;
    std::vector<VarView> views;
};

class ValueWatchTest : public HaltedTaskTest {
protected:
    // runs the program on the task's own thread with the value-watch callback
    void run(bool inputFlag)
    {
        const std::filesystem::path bin = dir.path / "w.ubin";
        std::filesystem::create_directories(dir.path / "w" / "m");
        std::ofstream(dir.path / "w" / "m" / "main.u") << Program;
        Compiler compiler;
        compiler.addInput(dir.path / "w" / "m", inputFlag);
        compiler.setOutput(bin);
        ASSERT_EQ(compiler.execute(), 0);
        task = addTask("t", bin);
        Executor::inst()->setWpCallbackInNonDebug(task, recorder.callback());
        Executor::inst()->execute(task);
        Executor::inst()->waitTasks();
        ASSERT_EQ(contextOf(task)->status(), Finished);
    }

    Recorder recorder;
};

TEST_F(ValueWatchTest, ReportsStartValuesChangesAndScopeExits)
{
    run(false);
    const std::vector<std::string> expected = {
        "g=0",          "arr",          // linked
        "n=1@bump",     "local=0@bump", // entered
        "local=1@bump", "local=2@bump", "n left@bump", "local left@bump",
        "g=2",
        "g=2",          "v=2@inc", // entering inc: v shares g's storage
        "g=3",          "v=3@inc", // one store, two names
        "g=3",          "v left@inc",   // the caller's variable stays watched
        "g=13",
        "arr", // a store into an element reports the whole variable
    };
    EXPECT_EQ(recorder.lines(), expected);
    const VarView& last = recorder.views.back();
    EXPECT_EQ(last.stringify(), R"({"name": "arr", "type": "NUM[3]", "elements": [{"name": "", "type": "NUM", )"
                                R"("value": 0}, {"name": "", "type": "NUM", "value": 7}, )"
                                R"({"name": "", "type": "NUM", "value": 0}]})");
    for (const VarView& view : recorder.views) {
        EXPECT_EQ(view.extra1, "t");
        EXPECT_EQ(view.extra2, "m");
        EXPECT_NE(view.name.rfind("__var_", 0), 0u) << view.name;
    }
    // a report of a leaving variable still names its type
    for (const VarView& view : recorder.views) {
        if (view.name == "n" && view.flag == 0)
            EXPECT_EQ(view.typeName, "NUM");
    }
    // nothing is left watched once the task has ended
    EXPECT_EQ(contextOf(task)->watchPoints().size(), 2u); // the module's g and arr
}

// Modules given with the input flag have their variables unwatched; the
// routines' variables are still reported.
TEST_F(ValueWatchTest, InputFlagModulesKeepTheirVariablesUnwatched)
{
    run(true);
    EXPECT_EQ(recorder.lines({"g", "arr"}), std::vector<std::string>{});
    EXPECT_EQ(recorder.lines({"n"}), (std::vector<std::string>{"n=1@bump", "n left@bump"}));
}

TEST_F(ValueWatchTest, NothingIsWatchedWithoutCallback)
{
    ExecuteContext* context = haltAt(Program, "bump", 5, false);
    EXPECT_TRUE(context->watchPoints().empty());
}

// Keys are ordered by storage: a value inside a watched variable finds it.
TEST_F(ValueWatchTest, ComponentsFindTheirVariable)
{
    wpCallback = recorder.callback();
    ExecuteContext* context = haltAt(Program, "main", 15, false);
    const std::optional<Value> element = inspect::evalExpr(context, "arr[2]");
    ASSERT_TRUE(element.has_value());
    Value probe = *element;
    const auto [first, last] = context->watchPoints().equal_range(&probe);
    ASSERT_EQ(std::distance(first, last), 1);
    EXPECT_EQ(first->second.var->name(), "arr");

    recorder.views.clear();
    ASSERT_TRUE(inspect::setValue(Executor::inst(), context, "", "arr[2]", "5"));
    ASSERT_EQ(recorder.views.size(), 1u);
    EXPECT_EQ(recorder.views[0].name, "arr");
    EXPECT_NE(recorder.views[0].stringify().find("\"value\": 5"), std::string::npos);
}

TEST_F(ValueWatchTest, UpdatesAndNativeChangesAreReported)
{
    wpCallback = recorder.callback();
    ExecuteContext* context = haltAt(Program, "main", 15, false);
    Value* g = task->getModule("m")->findVar("g", false)->value();
    recorder.views.clear();

    EXPECT_FALSE(context->updateValue(g, [](Value*) { return false; }));
    EXPECT_TRUE(recorder.views.empty());
    EXPECT_TRUE(context->updateValue(g, [](Value* value) {
        value->set(21.0);
        return true;
    }));
    EXPECT_TRUE(ulvar_destringify_data(context, g, "22"));
    EXPECT_FALSE(ulvar_destringify_data(context, g, "x"));
    g->set(23.0);
    ulvar_notify_value_changed(context, g);
    EXPECT_EQ(recorder.lines(), (std::vector<std::string>{"g=21", "g=22", "g=23"}));
}

// After a reload the debugger has the frames' variables watched again.
TEST_F(ValueWatchTest, RewatchLocalsRestoresTheFramesVariables)
{
    wpCallback = recorder.callback();
    ExecuteContext* context = haltAt(Program, "bump", 5, false);
    const std::size_t watched = context->watchPoints().size();
    ASSERT_EQ(watched, 4u); // g, arr, n, local
    context->clearWatchPoints();
    context->rewatchLocals();
    EXPECT_EQ(context->watchPoints().size(), 2u);
    context->rewatchLocals();
    EXPECT_EQ(context->watchPoints().size(), 2u);
    EXPECT_EQ(context->status(), Running);
}

} // namespace
} // namespace ulvar::test
