// Target runs picked in the object tree over a real selection hub: From/To
// placements in one path and across process and compound operations, middle
// targets, and instructions deleted after being picked.
#include "SignalOrder.h"
#include "task/OperationTestSupport.h"

#include "qmlgui/model/TargetRangeSelectionModel.h"
#include "qmlgui/model/TreeItemType.h"
#include "qmlgui/model/TreeModel.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "qmlgui/model/TreeStorage.h"

#include <QItemSelectionModel>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using vtl::gui::TargetRangeSelectionModel;
using vtl::gui::TreeItemType;
using vtl::gui::TreeSelectionModel;
using Names = std::vector<std::string>;
using Keys = std::vector<std::uint64_t>;

const std::string Placeholder = "Select a move instruction";

// Paths of moves named by their targets, shown in a tree whose selection the
// global hub follows:
//   H (alone):  h0 L, h1 L, h2 L, h3 L, h4 C, h5 AbsJ, h6 action, h7 L
//   compound C: process P (sub A: a1 L, a2 L; sub B: b1 L, b2 L), G: g1 L, g2 L
struct TargetRange : tasktest::OperationFixture, ::testing::Test
{
    TargetRange()
    {
        previousHub = vtl::gui::gTreeSelectionModel;
        hub = std::make_unique<TreeSelectionModel>();
        hub->setSceneSelection([](const std::vector<unsigned>&) {});
        vtl::gui::gTreeSelectionModel = hub.get();
        selection = std::make_unique<QItemSelectionModel>(&tree);
        hub->addSelectionModelMap(&tree, selection.get());

        auto* alone = dynamic_cast<vtl::task::PathOperation*>(create(task->getElement(), "Generic"));
        fill(givePath(alone), {{"MoveL", "h0"}, {"MoveL", "h1"}, {"MoveL", "h2"}, {"MoveL", "h3"}, {"MoveC", "h4"},
                               {"MoveAbsJ", "h5"}, {"", "h6"}, {"MoveL", "h7"}});

        auto* compound = dynamic_cast<vtl::task::CompoundOperation*>(create(task->getElement(), "Compound"));
        vtl::task::ProcessOperation* process = buildProcess(task->getId(), compound->getId());
        auto* subA = vtl::task::ProcessSubOperation::Build(0, task->getId(), process->getId());
        auto* subB = vtl::task::ProcessSubOperation::Build(0, task->getId(), process->getId());
        fill(givePath(subA), {{"MoveL", "a1"}, {"MoveL", "a2"}});
        fill(givePath(subB), {{"MoveL", "b1"}, {"MoveL", "b2"}});
        auto* generic = create(task->getElement(), "Generic", compound->getId());
        compound->addChildOperation(generic);
        fill(givePath(dynamic_cast<vtl::task::PathOperation*>(generic)), {{"MoveL", "g1"}, {"MoveL", "g2"}});
    }
    ~TargetRange() override
    {
        hub->removeSelectionModelMap(&tree);
        vtl::gui::gTreeSelectionModel = previousHub;
    }

    void fill(vtl::task::Path* path, const std::vector<std::pair<std::string, std::string>>& moves)
    {
        for (const auto& [kind, name] : moves) {
            vtl::task::Instruction* instruction =
                kind.empty() ? static_cast<vtl::task::Instruction*>(addAction(path, name)) : addMove(path, kind, name);
            inst[name] = instruction->getId();
            tree.appendItem(tree.storage().root(), QString::fromStdString(name), vtl::gui::instructionTypeToItemType(instruction->getType()),
                            instruction->getId());
        }
    }

    void select(const std::vector<std::string>& names)
    {
        std::vector<unsigned> ids;
        for (const auto& name : names)
            ids.push_back(inst.at(name));
        // A row selected again would announce nothing.
        hub->clearSelection();
        hub->setSelected(&tree, ids, QItemSelectionModel::ClearAndSelect);
    }
    // Picks through the tree as the panel does: activate the row, click.
    void pickEnd(TargetRangeSelectionModel& model, bool isFrom, const std::string& name)
    {
        model.setActiveMiddleIndex(-1);
        model.setFromActive(isFrom);
        model.setToActive(!isFrom);
        select({name});
        model.setFromActive(false);
        model.setToActive(false);
    }
    void pickMiddle(TargetRangeSelectionModel& model, int index, const std::string& name)
    {
        model.setActiveMiddleIndex(index);
        select({name});
        model.setActiveMiddleIndex(-1);
    }

    static Names targetNames(const TargetRangeSelectionModel& model)
    {
        Names names;
        for (const vtl::task::DataItem* item : model.getTargets())
            names.push_back(item ? item->getName() : "<gone>");
        return names;
    }

    vtl::gui::TreeModel tree;
    std::unique_ptr<QItemSelectionModel> selection;
    std::unique_ptr<TreeSelectionModel> hub;
    TreeSelectionModel* previousHub = nullptr;
    std::map<std::string, unsigned> inst;
};

TEST_F(TargetRange, PicksRunsFromFromToTo)
{
    struct Case
    {
        const char* what;
        std::string from, to;
        bool excludeMoveAbsJ, includeCirclePoints;
        Names run;
        std::string fromName;
    };
    const Case cases[] = {
        {"three MoveL apart", "h0", "h3", false, true, {"h0", "h1", "h2", "h3"}, "h0"},
        {"MoveC with circle points", "h3", "h7", false, true, {"h3", "h4_via", "h4", "h5", "h7"}, "h3"},
        {"MoveC without circle points", "h3", "h7", false, false, {"h3", "h4", "h5", "h7"}, "h3"},
        {"MoveAbsJ skipped", "h3", "h7", true, true, {"h3", "h4_via", "h4", "h7"}, "h3"},
        {"From a MoveC starts at its via", "h4", "h7", false, true, {"h4_via", "h4", "h5", "h7"}, "h4_via"},
        {"To before From", "h3", "h1", false, true, {}, "h3"},
        {"To equal to From runs to the path's end", "h5", "h5", false, true, {"h5", "h7"}, "h5"},
        {"across a process operation's children", "a1", "b1", false, true, {"a1", "a2", "b1"}, "a1"},
        {"on into the compound's next operation", "a2", "g1", false, true, {"a2", "b1", "b2", "g1"}, "a2"},
        {"To before From across operations", "g1", "a1", false, true, {}, "g1"},
        {"From in an operation without a parent", "h0", "a1", false, true, {}, "h0"},
    };
    for (const Case& c : cases) {
        TargetRangeSelectionModel model(nullptr, c.excludeMoveAbsJ, c.includeCirclePoints);
        pickEnd(model, true, c.from);
        pickEnd(model, false, c.to);
        EXPECT_EQ(targetNames(model), c.run) << c.what;
        EXPECT_EQ(model.getTargetCount(), int(c.run.size())) << c.what;
        const Keys keys = c.run.size() >= 2 ? Keys{0, c.run.size() - 1} : Keys{};
        EXPECT_EQ(model.keyTargetIndices, keys) << c.what;
        EXPECT_EQ(model.getFromTargetName().toStdString(), c.fromName) << c.what;
        EXPECT_EQ(model.getToTargetName().toStdString(), c.to) << c.what;
    }
}

TEST_F(TargetRange, PickingOneEndAnnouncesItAndDropsTheRun)
{
    TargetRangeSelectionModel model;
    EXPECT_EQ(model.getFromTargetName().toStdString(), Placeholder);
    EXPECT_EQ(model.getToTargetName().toStdString(), Placeholder);
    EXPECT_EQ(model.getTargetCount(), 0);
    EXPECT_TRUE(model.getMiddleTargetNames().isEmpty());

    model.setFromActive(true);
    testsupport::SignalOrder order(&model);
    QSignalSpy first(&model, &TargetRangeSelectionModel::firstInstChanged);
    select({"h1"});
    EXPECT_EQ(order.take(),
              (Names{"fromTargetNameChanged", "firstInstChanged", "middleTargetNamesChanged", "targetCountChanged"}));
    ASSERT_EQ(first.count(), 1);
    EXPECT_EQ(first.at(0).at(0).toUInt(), inst.at("h1"));
    EXPECT_EQ(model.getTargetCount(), 0);
}

TEST_F(TargetRange, RefusedPicksChangeNothing)
{
    TargetRangeSelectionModel model(nullptr, true, true);
    pickEnd(model, true, "h0");
    pickEnd(model, false, "h3");
    const Keys keys = model.keyTargetIndices;
    testsupport::SignalOrder order(&model);
    model.setToActive(true);
    order.take();
    for (const Names& picked : {Names{"h1", "h2"}, Names{"h6"}, Names{"h5"}}) {
        select(picked);
        EXPECT_TRUE(order.take().empty()) << picked.front();
        EXPECT_EQ(model.getToTargetName().toStdString(), "h3");
        EXPECT_EQ(model.keyTargetIndices, keys);
    }
}

TEST_F(TargetRange, MiddleTargetsGoBetweenTheEnds)
{
    TargetRangeSelectionModel model;
    model.insertMiddleTarget(0); // no run yet
    EXPECT_TRUE(model.getMiddleTargetNames().isEmpty());
    EXPECT_TRUE(model.keyTargetIndices.empty());

    pickEnd(model, true, "h0");
    pickEnd(model, false, "h3");
    model.insertMiddleTarget(5);
    EXPECT_EQ(model.keyTargetIndices, (Keys{0, 0, 3}));
    pickMiddle(model, 0, "h2");
    EXPECT_EQ(model.keyTargetIndices, (Keys{0, 2, 3}));
    model.insertMiddleTarget(5);
    EXPECT_EQ(model.keyTargetIndices, (Keys{0, 2, 0, 3}));
    EXPECT_EQ(model.getMiddleTargetNames(), (QStringList{"h2", QString::fromStdString(Placeholder)}));

    // A key target already, or outside the run: nothing.
    for (const char* name : {"h2", "h0", "h3", "h7", "g1"})
        pickMiddle(model, 1, name);
    EXPECT_EQ(model.keyTargetIndices, (Keys{0, 2, 0, 3}));
    pickMiddle(model, 1, "h1");
    EXPECT_EQ(model.keyTargetIndices, (Keys{0, 2, 1, 3}));
    EXPECT_EQ(model.getMiddleTargetNames(), (QStringList{"h2", "h1"}));

    model.removeMiddleTarget(-1);
    model.removeMiddleTarget(2);
    EXPECT_EQ(model.keyTargetIndices, (Keys{0, 2, 1, 3}));
    model.removeMiddleTarget(0);
    EXPECT_EQ(model.keyTargetIndices, (Keys{0, 1, 3}));
    EXPECT_EQ(model.getMiddleTargetNames(), QStringList{"h1"});

    // A new end drops every middle target.
    pickEnd(model, false, "h2");
    EXPECT_EQ(model.keyTargetIndices, (Keys{0, 2}));
    EXPECT_TRUE(model.getMiddleTargetNames().isEmpty());
}

TEST_F(TargetRange, APathNoOperationOwnsGivesNoRun)
{
    // Both ends share operation id 0, which names no path operation to scan.
    fill(vtl::task::Path::Build(task, next(), 0), {{"MoveL", "q0"}, {"MoveL", "q1"}, {"MoveL", "q2"}});
    TargetRangeSelectionModel model;
    pickEnd(model, true, "q0");
    pickEnd(model, false, "q2");
    EXPECT_EQ(model.getTargetCount(), 0);
    EXPECT_TRUE(model.keyTargetIndices.empty());
    EXPECT_EQ(model.getFromTargetName().toStdString(), "q0");
    EXPECT_EQ(model.getToTargetName().toStdString(), "q2");
}

TEST_F(TargetRange, InstructionsDeletedElsewhereCountAsUnset)
{
    TargetRangeSelectionModel model;
    pickEnd(model, true, "h0");
    pickEnd(model, false, "h3");
    auto* h2 = sdf::SdfManager::Get<vtl::task::MoveInst>(inst.at("h2"));
    const unsigned h2Target = h2->getTargetItemId();
    auto* to = sdf::SdfManager::Get<vtl::task::Instruction>(inst.at("h3"));
    to->getPath()->removeInstruction(to);
    vtl::task::DataItem::Remove(h2Target);

    EXPECT_EQ(model.getToTargetName().toStdString(), Placeholder);
    EXPECT_EQ(targetNames(model), (Names{"h0", "h1", "<gone>", "h3"}));
    // A new From finds no To: no run, nothing read from the deleted move.
    pickEnd(model, true, "h1");
    EXPECT_EQ(model.getTargetCount(), 0);
    EXPECT_TRUE(model.keyTargetIndices.empty());
    EXPECT_EQ(model.getFromTargetName().toStdString(), "h1");
}

} // namespace
