// Stepping through the moves of an operation tree.
#include "InstructionFixture.h"

#include "plugins/taskdata/model/InstructionNavigatorModel.h"

#include "task/Operation.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <map>

namespace taskdatatest {
namespace {

using plugin::taskdata::InstructionNavigatorModel;
using Type = InstructionNavigatorModel::InstType;

// Compound_1 holds the process P (its own path [p1]; sub-operations S1
// [a1, j1 (MoveAbsJ), a2], S2 without a path, S3 [j3 (MoveAbsJ)], S4 [a4])
// and the generic G [g1]. The top-level process Q has its own path [q1] and
// one sub-operation S5 [b1, b2].
class InstructionNavigator : public InstructionTest
{
protected:
    InstructionNavigator()
    {
        auto* compound = dynamic_cast<vtl::task::CompoundOperation*>(operation("Compound"));
        auto* process = vtl::task::ProcessOperation::Build(next(), task->getId(), "P", compound->getId(), 0, nullptr,
                                                           {}, {}, {});
        add("p1", givePath(process), "MoveL");
        auto sub = [&](vtl::task::ProcessOperation* parent) {
            return vtl::task::ProcessSubOperation::Build(0, task->getId(), parent->getId());
        };
        vtl::task::Path* s1 = givePath(sub(process));
        add("a1", s1, "MoveL");
        add("j1", s1, "MoveAbsJ");
        add("a2", s1, "MoveL");
        sub(process);
        add("j3", givePath(sub(process)), "MoveAbsJ");
        add("a4", givePath(sub(process)), "MoveL");
        vtl::task::Operation* generic = operation("Generic", compound->getId());
        compound->addChildOperation(generic);
        add("g1", givePath(generic), "MoveL");

        auto* other = vtl::task::ProcessOperation::Build(next(), task->getId(), "Q", 0, 0, nullptr, {}, {}, {});
        add("q1", givePath(other), "MoveL");
        vtl::task::Path* s5 = givePath(sub(other));
        add("b1", s5, "MoveL");
        add("b2", s5, "MoveL");
    }

    void add(const std::string& name, vtl::task::Path* path, const std::string& kind)
    {
        moves[name] = addMove(path, kind)->getId();
    }
    std::string nameOf(unsigned id) const
    {
        for (const auto& [name, moveId] : moves) {
            if (moveId == id)
                return name;
        }
        return "?";
    }

    std::map<std::string, unsigned> moves;
};

TEST_F(InstructionNavigator, WalksTheTreeAndStaysSilentAtItsEnds)
{
    struct Case
    {
        const char* from;
        const char* step;
        Type type;
        const char* to;  // "" stays where it was, announcing nothing
    };
    const std::vector<Case> cases = {
        {"a1", "next", Type::MoveInst, "j1"},
        {"a1", "next", Type::MoveToRobTarget, "a2"},
        {"a2", "previous", Type::MoveToRobTarget, "a1"},
        // Past S2 (no path) into S3, or past S3 (no robot target) into S4.
        {"a2", "next", Type::MoveInst, "j3"},
        {"a2", "next", Type::MoveToRobTarget, "a4"},
        {"a4", "previous", Type::MoveToRobTarget, "a2"},
        // Out of the process into the compound's next child, and back.
        {"a4", "next", Type::MoveInst, "g1"},
        {"g1", "previous", Type::MoveInst, "a4"},
        {"g1", "next", Type::MoveInst, ""},
        {"a1", "previous", Type::MoveInst, ""},
        // First and Last walk from the root, past the processes' own paths.
        {"g1", "first", Type::MoveInst, "a1"},
        {"a1", "last", Type::MoveInst, "g1"},
        {"b1", "last", Type::MoveInst, "b2"},
        {"b2", "first", Type::MoveInst, "b1"},
        {"b2", "next", Type::MoveInst, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.step);
        InstructionNavigatorModel navigator;
        navigator.setInstruction(get<vtl::task::Instruction>(moves.at(c.from)), c.type);
        QSignalSpy changed(&navigator, &InstructionNavigatorModel::instChanged);
        const std::string step = c.step;
        if (step == "next")
            navigator.navigateToNextInst();
        else if (step == "previous")
            navigator.navigateToPreviousInst();
        else if (step == "first")
            navigator.navigateToFirstInst();
        else
            navigator.navigateToLastInst();
        const std::string expected = *c.to ? c.to : c.from;
        EXPECT_EQ(nameOf(navigator.instruction()->getId()), expected);
        ASSERT_EQ(changed.count(), *c.to ? 1 : 0);
        if (*c.to) {
            EXPECT_EQ(changed.front().front().toUInt(), moves.at(c.to));
        }
    }
}

TEST_F(InstructionNavigator, NamesTheMoveAndNothingWithoutOne)
{
    InstructionNavigatorModel navigator;
    navigator.navigateToNextInst();
    EXPECT_EQ(navigator.instName(), QString());
    auto* move = get<vtl::task::MoveInst>(moves.at("a1"));
    navigator.setInstruction(move, Type::MoveInst);
    EXPECT_EQ(navigator.instName(), QString::fromStdString(move->getDisplayString()));
    QSignalSpy changed(&navigator, &InstructionNavigatorModel::instChanged);
    navigator.clearInstruction();
    EXPECT_EQ(navigator.instName(), QString());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.front().front().toUInt(), 0u);
}

// Without a current move (cleared, or deleted under the navigator) no step
// goes anywhere, First and Last included.
TEST_F(InstructionNavigator, NoStepMovesWithoutACurrentInstruction)
{
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted" : "cleared");
        InstructionNavigatorModel navigator;
        auto* move = get<vtl::task::MoveInst>(moves.at(deleted ? "a4" : "a1"));
        navigator.setInstruction(move, Type::MoveInst);
        if (deleted)
            move->getPath()->removeInstruction(move);
        else
            navigator.clearInstruction();
        QSignalSpy changed(&navigator, &InstructionNavigatorModel::instChanged);
        navigator.navigateToFirstInst();
        navigator.navigateToLastInst();
        navigator.navigateToNextInst();
        navigator.navigateToPreviousInst();
        EXPECT_EQ(navigator.instruction(), nullptr);
        EXPECT_EQ(changed.count(), 0);
    }
}

} // namespace
} // namespace taskdatatest
