// Process operations built from generated target poses in each mode.
#include "ProcessFixture.h"

#include "plugins/process/command/CreateCurveOperationCommand.h"
#include "plugins/process/command/OperationCommands.h"

#include "task/ActionInst.h"
#include "task/EdgeMfgShape.h"
#include "task/FeatureOperation.h"
#include "task/FeatureShape.h"

#include <stdexcept>

namespace processtest {
namespace {

using plugin::process::CreateCurveOperationCommand;
using vtl::process::TargetPose;
using vtl::task::Operation;
using Shapes = std::vector<std::shared_ptr<vtl::task::MfgShape>>;
using PoseLists = std::vector<std::vector<TargetPose>>;

// The helpers make matching inputs for a command: shape i goes with pose list i. Tests push the
// command through the undo stack and then look the created objects up by id, so they check the
// stored task and not the command's own memory.
class CurveOperation : public ProcessTest
{
protected:
    // With both flags off, the default, the command makes one operation with a sub-operation for
    // each shape. Speed, zone, tool and work object come from the fixture, so the ids are ones the
    // task knows.
    vtl::process::PathGenParams params(bool merge = false, bool multiple = false) const
    {
        vtl::process::PathGenParams p;
        p.mergePaths = merge;
        p.createMultipleOperations = multiple;
        p.speed = speed;
        p.zone = zone;
        p.tooldata = tool0;
        p.workobject = wobj1;
        return p;
    }

    // Poses stand 10 apart along x from 900: line(3, 20) gives x = 900, 910 and 920 at y = 20.
    // Tests choose different counts so that a path's size tells which list it came from.
    static std::vector<TargetPose> line(int count, double y = 0)
    {
        std::vector<TargetPose> poses;
        for (int i = 0; i < count; ++i)
            poses.emplace_back(0, turned(900 + 10 * i, y, 300, 180, Dir(1, 0, 0)));
        return poses;
    }

    // The shapes are separate objects without geometry or feature, enough for modes that take
    // their moves from the pose lists alone.
    static Shapes shapes(std::size_t count)
    {
        Shapes list;
        for (std::size_t i = 0; i < count; ++i)
            list.push_back(std::make_shared<vtl::task::EdgeMfgShape>());
        return list;
    }

    // An id of 0 leaves the choice of operation id to the command, while an existing id asks for
    // that one to be used again. The raw pointer goes to the command manager and is not deleted
    // here; tests keep reading ids from it, even after an undo.
    CreateCurveOperationCommand* push(Shapes list, PoseLists poses, const vtl::process::PathGenParams& p,
                                      const std::string& name = "", unsigned parentId = 0, unsigned index = 0,
                                      bool feature = false, unsigned id = 0)
    {
        auto* command = new CreateCurveOperationCommand(id, task->getId(), std::move(list), nullptr, std::move(poses),
                                                        p, {}, {}, name, parentId, index, feature);
        vtl::CommandManager::inst()->pushInternal(command);
        return command;
    }

    // The result of the lookup is used unchecked, so the id must belong to a live operation with a
    // path. In default mode that is a sub-operation, since the operation above it has none.
    vtl::task::Path* pathOf(unsigned operationId)
    {
        return sdf::Get<vtl::task::PathOperation>(operationId)->getPath();
    }
};

TEST_F(CurveOperation, DefaultModeMakesOneSubOperationWithItsPathPerShape)
{
    Events events;
    auto* command = push(shapes(3), {line(2), line(3, 20), line(1, 40)}, params());
    auto* operation = sdf::Get<vtl::task::ProcessOperation>(command->operationId());
    ASSERT_NE(operation, nullptr);
    // The empty name passed by push is replaced with a numbered default.
    EXPECT_EQ(operation->getName(), "ProcessOperation_1");
    EXPECT_FALSE(operation->hasPath());
    ASSERT_EQ(operation->getObjChildren().size(), 3u);
    const std::size_t sizes[] = {2, 3, 1};
    for (unsigned j = 0; j < 3; ++j) {
        auto* sub = sdf::Get<Operation>(operation->getObjChildren()[j]);
        EXPECT_TRUE(sub->isType(sdf::ObjectType::ProcessSubOperation));
        // Path ids are listed in shape order, as the children are, so one index serves both. The
        // sizes 2, 3 and 1 all differ, which exposes any swapped pair.
        EXPECT_EQ(pathOf(sub->getId())->getId(), command->pathIds()[j]);
        EXPECT_EQ(pathOf(sub->getId())->size(), sizes[j]);
    }
    // The whole tree is announced once, under the operation's id; the three sub-operations add no
    // events.
    EXPECT_EQ(events.take(), std::vector<std::string>{Events::of("operationAdded", command->operationId())});
}

TEST_F(CurveOperation, MultipleModeMakesNamedOperationsSideBySide)
{
    auto* compound = create(task->getElement(), "Compound");
    // Two existing children make index 1 a place between them. Operations wrongly appended at the
    // end would get indices 2, 3 and 4 instead of the expected 1, 2 and 3.
    for (int i = 0; i < 2; ++i) {
        Operation* child = create(task->getElement(), "Generic", compound->getId());
        compound->addObjChildWithSdf(child->getId());
    }
    // Recording starts after the compound is filled, so nothing from the set-up can enter the
    // expected list.
    Events events;
    auto* command = push(shapes(3), {line(2), line(2, 20), line(2, 40)}, params(false, true), "Cut",
                         compound->getId(), 1);
    const auto ids = command->operationIds();
    ASSERT_EQ(ids.size(), 3u);
    // The given name goes to the first operation alone; the others get default names, numbered
    // from 2.
    const char* names[] = {"Cut", "ProcessOperation_2", "ProcessOperation_3"};
    for (unsigned i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto* operation = sdf::Get<vtl::task::ProcessOperation>(ids[i]);
        EXPECT_EQ(operation->getName(), names[i]);
        EXPECT_EQ(operation->getIndex(), 1 + i);
        EXPECT_EQ(pathOf(ids[i])->size(), 2u);
        EXPECT_TRUE(operation->getObjChildren().empty());
    }
    // Here the three operations are announced one by one. Taking the events also empties the
    // record, which is why the comparison after the undo holds removals only.
    EXPECT_EQ(events.take(), (std::vector<std::string>{Events::of("operationAdded", ids[0]),
                                                       Events::of("operationAdded", ids[1]),
                                                       Events::of("operationAdded", ids[2])}));
    undo();
    // Removals are reported in the order of creation, not in reverse.
    EXPECT_EQ(events.take(), (std::vector<std::string>{Events::of("operationRemoved", ids[0]),
                                                       Events::of("operationRemoved", ids[1]),
                                                       Events::of("operationRemoved", ids[2])}));
    EXPECT_EQ(compound->getObjChildren().size(), 2u);
}

TEST_F(CurveOperation, MergeModeJoinsAllPosesIntoTheOperationsOwnPath)
{
    auto* command = push(shapes(2), {line(4), line(5, 20)}, params(true));
    auto* operation = sdf::Get<vtl::task::ProcessOperation>(command->operationId());
    EXPECT_TRUE(operation->getObjChildren().empty());
    ASSERT_TRUE(operation->hasPath());
    // 4 + 5 poses share one path. It belongs to the operation itself, so there are no
    // sub-operations and a single path id.
    EXPECT_EQ(operation->getPath()->size(), 9u);
    EXPECT_EQ(command->pathIds(), std::vector<unsigned>{operation->getPathId()});
}

TEST_F(CurveOperation, FeatureModeNamesOperationsByTheirShape)
{
    auto hexagon = std::make_shared<vtl::task::EdgeMfgShape>();
    // The side count decides the name: 6 gives Hexagon and 5 gives Pentagon.
    hexagon->setFeatureShape(std::make_shared<vtl::task::RegularPolygon>(6, 10.0));
    auto pentagon = std::make_shared<vtl::task::EdgeMfgShape>();
    pentagon->setFeatureShape(std::make_shared<vtl::task::RegularPolygon>(5, 10.0));
    // Merging is off in feature mode whatever the parameters say; a shape
    // without a feature makes nothing.
    auto* command = push({hexagon, std::make_shared<vtl::task::EdgeMfgShape>(), pentagon},
                         {line(2), line(2, 20), line(3, 40)}, params(true, true), "", 0, 0, true);
    auto* operation = sdf::Get<vtl::task::ProcessOperation>(command->operationId());
    // The flag for multiple operations is set as well, yet both features end up under a single
    // operation.
    ASSERT_EQ(operation->getObjChildren().size(), 2u);
    auto* first = sdf::Get<vtl::task::FeatureOperation>(operation->getObjChildren()[0]);
    auto* second = sdf::Get<vtl::task::FeatureOperation>(operation->getObjChildren()[1]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getName(), "HexagonOperation_1");
    // Numbers are counted for each name separately, so the second feature also ends in 1.
    EXPECT_EQ(second->getName(), "PentagonOperation_1");
    EXPECT_EQ(first->getPath()->size(), 2u);
    // Three poses prove that the skipped middle shape took its own list of two with it; otherwise
    // the pentagon would have received that one.
    EXPECT_EQ(second->getPath()->size(), 3u);
    undo();
    EXPECT_FALSE(sdf::SdfManager::Exists(command->operationId()));
}

TEST_F(CurveOperation, ActionsWrapTheirMoveAndArcsTakeTwoTargets)
{
    const Pose end = turned(950, 0, 300, 180, Dir(1, 0, 0));
    const Pose via = turned(925, 12, 300, 180, Dir(1, 0, 0));
    // The first pose has move type 1 and an action on either side of it; the second has move type
    // 2 and a circle point. Two poses therefore become four instructions: wireon, MoveJ, wireoff,
    // MoveC.
    std::vector<TargetPose> poses{TargetPose(1, turned(900, 0, 300, 180, Dir(1, 0, 0)), 1, 2),
                                  TargetPose(2, end, via)};
    const unsigned slow = task->getSpeedId("v50");
    // A speed set on a pose wins over the one in the parameters for that move alone; the first
    // move keeps the common speed.
    poses[1].speedId = static_cast<std::int32_t>(slow);
    // Merging puts the path on the operation itself, so it can be fetched by the operation's id
    // below.
    auto* command = push(shapes(1), {poses}, params(true));
    vtl::task::Path* path = pathOf(command->operationId());
    ASSERT_EQ(path->size(), 4u);
    EXPECT_EQ(sdf::Get<vtl::task::ActionInst>(path->getObjChildren()[0])->getDisplayString(), "wireon");
    EXPECT_TRUE(path->getInstruction(1)->isType(sdf::ObjectType::MoveJ));
    EXPECT_EQ(sdf::Get<vtl::task::ActionInst>(path->getObjChildren()[2])->getDisplayString(), "wireoff");
    auto* arc = dynamic_cast<vtl::task::MoveC*>(path->getInstruction(3));
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->getSpeedItemId(), slow);
    EXPECT_EQ(dynamic_cast<vtl::task::MoveInst*>(path->getInstruction(1))->getSpeedItemId(), speed);
    // End target named before the circle point; both in the object frame.
    EXPECT_EQ(arc->getTargetName(), "Target_2");
    EXPECT_EQ(arc->getCircleName(), "Target_3");
    // The inverse frame stands on the left because the input pose is given outside the object
    // frame and the stored one relative to it.
    expectPose(arc->getTargetItem()->getPose(), objectFrame().inverse() * end);
    expectPose(arc->getCircleItem()->getPose(), objectFrame().inverse() * via);
    // The source mark is found on the generated move but not on the action.
    EXPECT_FALSE(path->getInstruction(0)->getElement()->exists("source"));
    EXPECT_EQ(path->getInstruction(3)->getElement()->asString("source"), "process");

    const auto ids = path->getObjChildren();
    undo();
    redo();
    // The undo removed the path object, so the pointer has to be fetched again. The ids, copied
    // beforehand, must come back unchanged.
    path = pathOf(command->operationId());
    EXPECT_EQ(path->getObjChildren(), ids);
    // Ids survive a redo but target names do not. The first run used three targets, so the arc's
    // end moves from Target_2 to Target_5.
    EXPECT_EQ(dynamic_cast<vtl::task::MoveC*>(path->getInstruction(3))->getTargetName(), "Target_5");
}

TEST_F(CurveOperation, RegeneratingTakesTheOldIdAndPlaceInOneStep)
{
    auto* compound = create(task->getElement(), "Compound");
    for (int i = 0; i < 2; ++i) {
        Operation* child = create(task->getElement(), "Generic", compound->getId());
        compound->addObjChildWithSdf(child->getId());
    }
    auto* first = push(shapes(1), {line(2)}, params(), "Cut", compound->getId(), 1);
    const unsigned id = first->operationId();
    const unsigned oldPath = first->pathIds().front();
    // Taken with the operation already in the middle, so equality later proves both the same id
    // and the same place.
    const auto children = compound->getObjChildren();
    auto* commands = vtl::CommandManager::inst();
    const int steps = commands->count();

    // The delete comes first so that the id and index 1 are free when the new command claims them.
    // The macro joins both into one undo step, which the count of steps + 1 confirms.
    commands->beginMacro();
    commands->pushInternal(new plugin::process::DeleteOperationCommand(id));
    auto* again = new CreateCurveOperationCommand(id, task->getId(), shapes(2), nullptr, {line(3), line(3, 20)},
                                                  params(), {}, {}, "Cut", compound->getId(), 1, false);
    commands->pushInternal(again);
    commands->endMacro();

    EXPECT_EQ(commands->count(), steps + 1);
    EXPECT_EQ(compound->getObjChildren(), children);
    EXPECT_EQ(sdf::Get<Operation>(id)->getObjChildren().size(), 2u);
    // Only the operation keeps its id; the path below it is a new object. One sub-operation before
    // and two after tell the old content from the new.
    EXPECT_FALSE(sdf::SdfManager::Exists(oldPath));
    undo();
    EXPECT_EQ(compound->getObjChildren(), children);
    ASSERT_EQ(sdf::Get<Operation>(id)->getObjChildren().size(), 1u);
    // Undoing the macro restores the old path under its former id, so references to it hold again.
    EXPECT_EQ(pathOf(sdf::Get<Operation>(id)->getObjChildren()[0])->getId(), oldPath);
    redo();
    EXPECT_EQ(sdf::Get<Operation>(id)->getObjChildren().size(), 2u);
}

TEST_F(CurveOperation, RefusesInconsistentInputBeforeAnyChange)
{
    // Reading the next id does not use it up, so an equal value at the end shows that none of the
    // refused constructors drew an id.
    const auto before = sdf::SdfManager::NextId();
    // Two shapes with one pose list: the counts must agree.
    EXPECT_THROW(CreateCurveOperationCommand(0, task->getId(), shapes(2), nullptr, {line(2)}, params(), {}, {}, "",
                                             0, 0, false),
                 std::logic_error);
    EXPECT_THROW(CreateCurveOperationCommand(0, 0, shapes(1), nullptr, {line(2)}, params(), {}, {}, "", 0, 0, false),
                 std::logic_error);
    auto bad = line(1);
    // The pose is valid apart from its move type, so nothing else can cause the throw. The other
    // tests here pass 0, 1 and 2.
    bad[0].moveType = 7;
    EXPECT_THROW(CreateCurveOperationCommand(0, task->getId(), shapes(1), nullptr, {bad}, params(), {}, {}, "", 0, 0,
                                             false),
                 std::logic_error);
    auto noWobj = params();
    // This id belongs to a tool, so the refusal depends on the kind of object and not just on a
    // nonzero id.
    noWobj.workobject = tool0;
    EXPECT_THROW(CreateCurveOperationCommand(0, task->getId(), shapes(1), nullptr, {line(1)}, noWobj, {}, {}, "", 0,
                                             0, false),
                 std::logic_error);
    EXPECT_EQ(sdf::SdfManager::NextId(), before);
    EXPECT_TRUE(task->getOperations().empty());
}

} // namespace
} // namespace processtest
