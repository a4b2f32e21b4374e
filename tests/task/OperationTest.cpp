/*
 * Checks the tree of operations that a task or the station holds: creation, nesting, moving,
 * removal and loading. Operation::Create turns an existing element into an object, while the Build
 * functions can also enter the new operation in its parent's child list. The same facts are kept
 * in several places, namely the id registry, the task's list, the parent's child ids and the
 * elements, and the tests compare them after a change. Children are stored as ids and looked up
 * when used, so they may be created after their parent. Many tests copy ids before removing
 * something, because the pointers are no longer valid afterwards.
 */
#include "OperationTestSupport.h"

#include "task/Manager.h"
#include "task/Task.h"

#include "sdformat/SDF.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace tasktest {
namespace {

using sdf::ObjectType;
using vtl::task::CompoundOperation;
using vtl::task::Operation;
using vtl::task::Path;
using vtl::task::PathOperation;
using vtl::task::ProcessOperation;
using vtl::task::ProcessSubOperation;

class Operations : public ::testing::Test, public OperationFixture
{
public:
    // Compares pointers only and does not look into the operations.
    bool listed(const Operation* operation) const
    {
        const auto& operations = task->getOperations();
        return std::find(operations.begin(), operations.end(), operation) != operations.end();
    }
};

// The element's place decides who holds the operation: under the task element it gets the task's
// id and is listed, under the station element its task id is 0 and it is not.
TEST_F(Operations, CreateMakesTheClassOfTheTypeAndListsTaskLevelOnes)
{
    struct Case
    {
        const char* type;
        ObjectType kind;
    };
    for (const Case& c : {Case{"Generic", ObjectType::GenericOperation},
                          Case{"ProcessSub", ObjectType::ProcessSubOperation},
                          Case{"FeatureOperation", ObjectType::FeatureOperation},
                          Case{"Process", ObjectType::ProcessOperation},
                          Case{"Compound", ObjectType::CompoundOperation}}) {
        SCOPED_TRACE(c.type);
        Operation* inTask = create(task->getElement(), c.type);
        EXPECT_TRUE(inTask->isType(c.kind));
        EXPECT_TRUE(inTask->asType(ObjectType::Operation));
        // Compound is the one type of the five that is not a path operation.
        EXPECT_EQ(inTask->asType(ObjectType::PathOperation), c.kind != ObjectType::CompoundOperation);
        EXPECT_EQ(sdf::Get(inTask->getId()), inTask);
        EXPECT_EQ(inTask->taskId(), task->getId());
        EXPECT_EQ(inTask->task(), task);
        EXPECT_TRUE(listed(inTask));
        EXPECT_TRUE(inTask->isTopLevel());

        Operation* inStation = create(s.station, c.type);
        EXPECT_TRUE(inStation->isType(c.kind));
        EXPECT_EQ(inStation->taskId(), 0u);
        EXPECT_FALSE(listed(inStation));
    }
    // Ten operations were created, but the five in the station must not appear here.
    EXPECT_EQ(task->getOperations().size(), 5u);
}

// Type names are matched exactly, so "generic" is as unknown as "Macro". Instruction kinds, by
// contrast, are found in any letter case.
TEST_F(Operations, AnUnknownTypeIsAnErrorAndRegistersNothing)
{
    for (const char* type : {"Macro", "generic", ""}) {
        SCOPED_TRACE(type);
        auto element = operationElement(task->getElement(), type);
        EXPECT_THROW(Operation::Create(element), std::runtime_error);
        EXPECT_FALSE(sdf::Contains(element->getId()));
    }
    EXPECT_TRUE(task->getOperations().empty());

    // A taken id leaves nothing listed either.
    Operation* first = create(task->getElement(), "Generic");
    // The twin is given the id of the first operation, which makes registering it fail after its
    // type has been accepted as valid.
    auto twin = operationElement(task->getElement(), "Generic", 0, first->getId());
    EXPECT_THROW(Operation::Create(twin), std::logic_error);
    EXPECT_EQ(task->getOperations(), std::vector<Operation*>{first});
    // The id must still lead to the first operation; the failed twin may neither replace nor
    // unregister it.
    EXPECT_EQ(sdf::Get(first->getId()), first);
}

TEST_F(Operations, ChildrenLoadFromChildElementsAndResolveOnUse)
{
    // The children are created after their parent, in any order.
    auto compound = operationElement(task->getElement(), "Compound");
    // The elements are made in the opposite order to the child references below. The list must
    // follow the references, so a result in element order would show up as swapped.
    auto second = operationElement(task->getElement(), "Generic", compound->getId());
    auto first = operationElement(task->getElement(), "Process", compound->getId());
    compound->append("child")->Set(first->getId());
    compound->append("child")->Set(second->getId());
    // Neither child is registered yet at this point, so creation may only store their ids and not
    // look them up.
    auto* parent = dynamic_cast<CompoundOperation*>(Operation::Create(compound));
    ASSERT_NE(parent, nullptr);
    Operation* generic = Operation::Create(second);
    Operation* process = Operation::Create(first);

    EXPECT_EQ(parent->getObjChildren(), (std::vector<unsigned>{first->getId(), second->getId()}));
    EXPECT_EQ(parent->getChildOperation(0), process);
    EXPECT_EQ(parent->getChildOperation(1), generic);
    EXPECT_THROW(parent->getChildOperation(2), std::out_of_range);
    EXPECT_EQ(generic->parentId(), parent->getId());
    // The index is the position in the parent's child list. The generic operation was created
    // first but is referenced second, hence 1.
    EXPECT_EQ(generic->getIndex(), 1u);
    EXPECT_EQ(process->getIndex(), 0u);
    // An operation without a parent has no position, which is an error and not index 0.
    EXPECT_THROW(parent->getIndex(), std::logic_error);

    // Only compound and process operations hold children.
    auto orphanElement = operationElement(task->getElement(), "Generic", generic->getId());
    Operation* orphan = Operation::Create(orphanElement);
    // Written as try and catch because the message is checked as well as the type.
    try {
        orphan->getIndex();
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "parent is not compound operation");
    }
}

// Inserting at an index shifts the later children: A and B stand at 0 and 1, then C goes in at 0
// and the order becomes C, A, B.
TEST_F(Operations, ANewProcessOperationAtIndexZeroComesFirstInListAndElements)
{
    Operation* parent = create(task->getElement(), "Compound");
    ProcessOperation* a = buildProcess(task->getId(), parent->getId(), 0, "A");
    ProcessOperation* b = buildProcess(task->getId(), parent->getId(), 1, "B");
    ASSERT_EQ(parent->getObjChildren(), (std::vector<unsigned>{a->getId(), b->getId()}));

    ProcessOperation* c = buildProcess(task->getId(), parent->getId(), 0, "C");
    const std::vector<unsigned> expected{c->getId(), a->getId(), b->getId()};
    EXPECT_EQ(parent->getObjChildren(), expected);
    // The child elements must have the same order as the list, since the list is filled from them
    // when an operation is created from its element.
    EXPECT_EQ(childElementIds(*parent), expected);
    EXPECT_EQ(c->getIndex(), 0u);
    EXPECT_EQ(c->getName(), "C");
    EXPECT_EQ(c->parentId(), parent->getId());
    EXPECT_EQ(c->getElement()->asUInt("parent"), parent->getId());

    // Written into the task's element: type, then the three parameter
    // elements in their order.
    const auto element = c->getElement();
    EXPECT_EQ(element->parent(), task->getElement());
    EXPECT_EQ(element->asString("type"), "Process");
    // Picks the three parameter labels out of the element's children, so their relative order is
    // tested whatever else stands between them.
    std::vector<std::string> groups;
    for (const auto& label : childLabels(element)) {
        if (label == "path_gen" || label == "entry_exit" || label == "approach_retract")
            groups.push_back(label);
    }
    EXPECT_EQ(groups, (std::vector<std::string>{"path_gen", "entry_exit", "approach_retract"}));
    // The compound operation plus A, B and C.
    EXPECT_EQ(task->getOperations().size(), 4u);

    // A station-level one stays in the station element.
    ProcessOperation* top = buildProcess(0);
    // With task id 0 there is no task element to write into, and the station element takes its
    // place.
    EXPECT_EQ(top->getElement()->parent(), s.station);
    EXPECT_EQ(top->taskId(), 0u);
    EXPECT_TRUE(top->isTopLevel());
}

// Build has to check its arguments before it writes, or undo what it wrote. The element count, the
// registry and the operation list are all compared, because a half-finished build could show in
// just one of them.
TEST_F(Operations, AFailedProcessBuildLeavesNothingBehind)
{
    const auto before = task->getElement()->count();
    // A parameter object of type None is refused, whereas the later calls pass null for the same
    // argument and fail for other reasons.
    vtl::task::ProcessParams none(vtl::task::ParamsType::None);
    const unsigned id = next();
    EXPECT_THROW(ProcessOperation::Build(id, task->getId(), "P", 0, 0, &none, {}, {}, {}), std::logic_error);
    // A parent that is not registered.
    EXPECT_THROW(ProcessOperation::Build(next(), task->getId(), "P", next(), 0, nullptr, {}, {}, {}),
                 std::out_of_range);
    EXPECT_FALSE(sdf::Contains(id));
    EXPECT_EQ(task->getElement()->count(), before);
    EXPECT_TRUE(task->getOperations().empty());

    // A place beyond the parent's last child is refused, not taken as "last".
    Operation* parent = create(task->getElement(), "Compound");
    // With one child, place 0 means before it and place 1 after it. The call below asks for 2, the
    // first place that does not exist.
    const unsigned first = buildProcess(task->getId(), parent->getId(), 0, "A")->getId();
    const auto withParent = task->getElement()->count();
    const unsigned late = next();
    EXPECT_THROW(ProcessOperation::Build(late, task->getId(), "P", parent->getId(), 2, nullptr, {}, {}, {}),
                 std::logic_error);
    EXPECT_FALSE(sdf::Contains(late));
    EXPECT_EQ(parent->getObjChildren(), std::vector<unsigned>{first});
    EXPECT_EQ(childElementIds(*parent), std::vector<unsigned>{first});
    EXPECT_EQ(task->getElement()->count(), withParent);
    // The compound operation and A; the refused one is not counted.
    EXPECT_EQ(task->getOperations().size(), 2u);
}

// Passing id 0 asks Build to choose an id. Unlike a process operation, a sub-operation is given no
// index and goes to the end of its parent's list.
TEST_F(Operations, ASubOperationTakesAFreshIdAndBecomesTheLastChild)
{
    ProcessOperation* process = buildProcess(task->getId());
    ProcessSubOperation* first = ProcessSubOperation::Build(0, task->getId(), process->getId());
    // NextId() tells the coming id without using it up. Nothing that takes an id may stand between
    // this line and the Build call, or the expectation no longer holds.
    const unsigned expectedId = sdf::SdfManager::NextId();
    ProcessSubOperation* second = ProcessSubOperation::Build(0, task->getId(), process->getId());

    EXPECT_EQ(second->getId(), expectedId);
    EXPECT_EQ(second->getName(), "SubOperation_" + std::to_string(expectedId));
    EXPECT_EQ(second->getElement()->asString("type"), "ProcessSub");
    EXPECT_EQ(second->getElement()->asUInt("pathid"), 0u);
    // A path id of 0 means that there is no path yet.
    EXPECT_FALSE(second->hasPath());
    EXPECT_EQ(second->getElement()->parent(), task->getElement());
    EXPECT_EQ(process->getObjChildren(), (std::vector<unsigned>{first->getId(), second->getId()}));
    EXPECT_EQ(childElementIds(*process), process->getObjChildren());
    // Index 1 is the second sub-operation, found through the same child list that was compared
    // above.
    EXPECT_EQ(process->getPathOperation(1), second);

    // A sub-operation cannot stand at the top level, so parent id 0 is refused, although a process
    // operation accepts it.
    EXPECT_THROW(ProcessSubOperation::Build(0, task->getId(), 0), std::logic_error);
}

TEST_F(Operations, ProcessBuildFromAnElementJoinsItsParent)
{
    Operation* parent = create(task->getElement(), "Compound");
    // Create records the parent in the child only. The parent's list has to be extended by hand,
    // as the next line does.
    Operation* existing = create(task->getElement(), "Generic", parent->getId());
    dynamic_cast<CompoundOperation*>(parent)->addChildOperation(existing);
    auto element = operationElement(task->getElement(), "Process", parent->getId());
    // Build reads the parent id from the element and adds the operation to that parent's list and
    // child elements, so no addChildOperation call is needed. It lands behind the existing child.
    ProcessOperation* process = ProcessOperation::Build(element);
    EXPECT_EQ(parent->getObjChildren(), (std::vector<unsigned>{existing->getId(), process->getId()}));
    EXPECT_EQ(childElementIds(*parent), parent->getObjChildren());
}

// The walk goes down from the compound operation. A process operation with a path of its own
// contributes that path alone; without one, the paths of its sub-operations are collected.
TEST_F(Operations, CollectPathsPrefersAProcessOperationsOwnPath)
{
    Operation* compound = create(task->getElement(), "Compound");
    ProcessOperation* process = buildProcess(task->getId(), compound->getId());
    ProcessSubOperation* subA = ProcessSubOperation::Build(0, task->getId(), process->getId());
    ProcessSubOperation* subB = ProcessSubOperation::Build(0, task->getId(), process->getId());
    // B gets its path before A, so a result in order of path creation would be B, A. The expected
    // A, B follows the child list.
    Path* pathB = givePath(subB);
    Path* pathA = givePath(subA);

    std::vector<Path*> paths;
    compound->collectPaths(paths);
    EXPECT_EQ(paths, (std::vector<Path*>{pathA, pathB}));

    Path* own = givePath(process);
    EXPECT_EQ(process->getElement()->asUInt("pathid"), own->getId());
    // Emptied so that the comparison sees only what the second walk adds.
    paths.clear();
    compound->collectPaths(paths);
    EXPECT_EQ(paths, std::vector<Path*>{own});
}

// The tree is a compound operation, a process operation and two sub-operations with a path each.
// Removing the root has to take the whole tree, its paths and the target used by the move, while
// an unrelated operation stays.
TEST_F(Operations, RemovingATreeOfFourRemovesOperationsReferencesAndPaths)
{
    Operation* compound = create(task->getElement(), "Compound");
    ProcessOperation* process = buildProcess(task->getId(), compound->getId());
    ProcessSubOperation* subA = ProcessSubOperation::Build(0, task->getId(), process->getId());
    ProcessSubOperation* subB = ProcessSubOperation::Build(0, task->getId(), process->getId());
    Path* pathA = givePath(subA);
    addMove(pathA, "MoveL", "T1");
    Path* pathB = givePath(subB);
    const unsigned targetId = pathA->getMoveInstructions().front()->getTargetItemId();
    const unsigned kept = create(task->getElement(), "Generic")->getId();

    // Gathered before the removal, since reading an id from one of these objects afterwards would
    // use a deleted object.
    const std::vector<unsigned> ids{compound->getId(), process->getId(), subA->getId(), subB->getId(),
                                    pathA->getId(), pathB->getId(), targetId};
    // Three "child" references: the compound's one and the process's two.
    EXPECT_EQ(childElementIds(*compound).size() + childElementIds(*process).size(), 3u);
    // Taken after everything is built. The move and the child references sit inside elements that
    // are removed themselves, so they do not add to the difference of seven below.
    const auto elementsBefore = task->getElement()->count();

    const unsigned compoundId = compound->getId();
    vtl::task::RemoveOperation(compoundId);

    for (const unsigned id : ids)
        EXPECT_FALSE(sdf::Contains(id)) << id;
    EXPECT_TRUE(task->getPaths().empty());
    ASSERT_EQ(task->getOperations().size(), 1u);
    EXPECT_EQ(task->getOperations().front()->getId(), kept);
    // Four operation elements, two path elements, one target item.
    EXPECT_EQ(task->getElement()->count(), elementsBefore - 7);
    EXPECT_THROW(vtl::task::RemoveOperation(compoundId), std::out_of_range);
}

// The parent survives here, so both its id list and its child elements must lose the removed id
// while the other child keeps its place.
TEST_F(Operations, RemovingAChildTakesItsReferenceOutOfTheParent)
{
    ProcessOperation* process = buildProcess(task->getId());
    ProcessSubOperation* a = ProcessSubOperation::Build(0, task->getId(), process->getId());
    ProcessSubOperation* b = ProcessSubOperation::Build(0, task->getId(), process->getId());
    vtl::task::RemoveOperation(a->getId());
    EXPECT_EQ(process->getObjChildren(), std::vector<unsigned>{b->getId()});
    EXPECT_EQ(childElementIds(*process), std::vector<unsigned>{b->getId()});
}

TEST_F(Operations, MoveToTheTopLevelAndUnderAnotherParent)
{
    Operation* first = create(task->getElement(), "Compound");
    Operation* second = create(task->getElement(), "Compound");
    ProcessOperation* process = buildProcess(task->getId(), first->getId());

    // New parent 0 makes the operation top-level. The old parent must drop it from its list and
    // elements, and the operation's own parent entry becomes 0.
    vtl::task::MoveOperation(process->getId(), 0);
    EXPECT_TRUE(process->isTopLevel());
    EXPECT_EQ(process->getElement()->asUInt("parent"), 0u);
    EXPECT_TRUE(first->getObjChildren().empty());
    EXPECT_TRUE(childElementIds(*first).empty());

    // The second move starts from the top level, so there is no old parent to clean up; only the
    // new parent gains a reference.
    vtl::task::MoveOperation(process->getId(), second->getId());
    EXPECT_EQ(process->parentId(), second->getId());
    EXPECT_EQ(process->getElement()->asUInt("parent"), second->getId());
    EXPECT_EQ(childElementIds(*second), std::vector<unsigned>{process->getId()});
    EXPECT_EQ(process->getIndex(), 0u);
}

// The tree is root, process, sub, with a separate generic operation. Moving the root under sub
// would close a ring: sub's chain of parents would lead to the root and back to sub, and a walk
// along it would not end.
TEST_F(Operations, MovesThatWouldBreakTheTreeAreRefusedAndChangeNothing)
{
    Operation* root = create(task->getElement(), "Compound");
    ProcessOperation* process = buildProcess(task->getId(), root->getId());
    ProcessSubOperation* sub = ProcessSubOperation::Build(0, task->getId(), process->getId());
    Operation* generic = create(task->getElement(), "Generic");

    struct Case
    {
        const char* what;
        unsigned id;
        unsigned newParent;
    };
    // A move to the current parent is an error and not a silent success. The last case fails
    // because a generic operation cannot hold children.
    for (const Case& c : {Case{"under itself", root->getId(), root->getId()},
                          Case{"under its child", root->getId(), process->getId()},
                          Case{"under its grandchild", root->getId(), sub->getId()},
                          Case{"to the current parent", process->getId(), root->getId()},
                          Case{"under a generic operation", process->getId(), generic->getId()}}) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(vtl::task::MoveOperation(c.id, c.newParent), std::logic_error);
        // The cases share one tree, so each must leave it intact for the next. Parent ids and
        // child elements are checked because a partial move could change one side only.
        EXPECT_TRUE(root->isTopLevel());
        EXPECT_EQ(root->getElement()->asUInt("parent"), 0u);
        EXPECT_EQ(childElementIds(*root), std::vector<unsigned>{process->getId()});
        EXPECT_EQ(process->parentId(), root->getId());
        EXPECT_EQ(childElementIds(*process), std::vector<unsigned>{sub->getId()});
    }
}

TEST_F(Operations, SetTaskIdReachesTheSubtreeAndIgnoresZeroAndTheCurrentId)
{
    Operation* root = create(s.station, "Compound");
    Operation* child = create(s.station, "Generic", root->getId());
    // setTaskId reaches the child through the parent's child list, so the child has to be entered
    // there and not merely name its parent.
    dynamic_cast<CompoundOperation*>(root)->addChildOperation(child);

    // Zero is ignored, both here where no task is set and at the end where one is. An operation
    // therefore cannot be released from its task this way.
    root->setTaskId(0);
    EXPECT_EQ(root->taskId(), 0u);
    // One call on the root also changes the child.
    root->setTaskId(task->getId());
    EXPECT_EQ(root->taskId(), task->getId());
    EXPECT_EQ(child->taskId(), task->getId());
    // The element stays where it is and no list changes.
    EXPECT_EQ(root->getElement()->parent(), s.station);
    EXPECT_TRUE(task->getOperations().empty());
    root->setTaskId(task->getId());
    EXPECT_EQ(child->taskId(), task->getId());
    root->setTaskId(0);
    EXPECT_EQ(root->taskId(), task->getId());
}

TEST_F(Operations, CommentIsReadWrittenAndRemoved)
{
    Operation* operation = create(task->getElement(), "Generic");
    EXPECT_EQ(operation->getComment(), "");
    EXPECT_FALSE(operation->getElement()->exists("comment"));
    operation->setComment("");
    EXPECT_TRUE(operation->getElement()->exists("comment"));
    EXPECT_EQ(operation->getComment(), "");
    operation->setComment("deburr first");
    EXPECT_EQ(operation->getComment(), "deburr first");
    // The text is kept in the operation's element, so the getter and the element must give the
    // same answer.
    EXPECT_EQ(operation->getElement()->asString("comment"), "deburr first");
    operation->setComment("");
    EXPECT_FALSE(operation->getElement()->exists("comment"));
}

TEST_F(Operations, PathOperationsOwnAndDropTheirPath)
{
    auto* generic = dynamic_cast<PathOperation*>(create(task->getElement(), "Generic"));
    // Asking for a path that is not there throws, while removing it on the next line is allowed
    // and does nothing. Cleaning up therefore needs no hasPath() check first.
    EXPECT_THROW(generic->getPath(), std::logic_error);
    generic->removePath();
    Path* path = givePath(generic);
    addMove(path, "MoveL", "T1");
    const unsigned pathId = path->getId();
    const unsigned targetId = path->getMoveInstructions().front()->getTargetItemId();
    EXPECT_EQ(generic->getPath(), path);

    // Removing the path also removes the target its move used, and the operation's stored path id
    // goes back to 0.
    generic->removePath();
    EXPECT_FALSE(generic->hasPath());
    EXPECT_EQ(generic->getElement()->asUInt("pathid"), 0u);
    EXPECT_FALSE(sdf::Contains(pathId));
    EXPECT_FALSE(sdf::Contains(targetId));
    EXPECT_TRUE(task->getPaths().empty());
    // Looks for the path's element under the task as well, since an element left there would bring
    // the path back on the next load.
    for (const auto& child : task->getElement()->children("path"))
        EXPECT_NE(child->getId(), pathId);

    // A stored path id is read back without creating anything.
    auto element = operationElement(task->getElement(), "Generic");
    // No path with this id is created in the test. The operation must accept the number and hand
    // it back without looking the path up.
    element->set("pathid", 77u);
    auto* loaded = dynamic_cast<PathOperation*>(Operation::Create(element));
    EXPECT_EQ(loaded->getPathId(), 77u);
    loaded->addPath(0);
}

// Deleting the task takes its operations along, nested ones included.
TEST_F(Operations, ATaskDeletesItsOperations)
{
    const unsigned compound = create(task->getElement(), "Compound")->getId();
    const unsigned process = buildProcess(task->getId(), compound)->getId();
    // Copied because the task pointer is not usable after the call below.
    const unsigned taskId = task->getId();
    vtl::task::Remove(taskId);
    EXPECT_FALSE(sdf::Contains(compound));
    EXPECT_FALSE(sdf::Contains(process));
}

// Runs without the fixture, so it sets up the type registry and a station itself. It writes a
// document by hand, loads it and checks that the operations find their task and each other.
TEST(OperationLoad, StationAndTaskOperationsAreCreatedAfterTheTasks)
{
    vtl::task::Init();
    Station s;
    auto* built = s.buildTask();
    const unsigned taskId = built->getId();
    // Holds on to the element so that it can be put back into the station after the task object is
    // gone.
    auto taskElement = built->getElement();
    const unsigned stationOp = sdf::SdfManager::GenerateNextId();
    const unsigned parent = sdf::SdfManager::GenerateNextId();
    const unsigned sub = sdf::SdfManager::GenerateNextId();
    // The sub-operation comes before its parent in the document.
    auto subElement = taskElement->appendObject("operation", sub, "Sub");
    // The two elements refer to each other by id: the sub-operation names its parent and the
    // parent lists its child. Load must cope with meeting the sub-operation while the parent is
    // still unknown.
    subElement->set("type", "ProcessSub");
    subElement->set("parent", parent);
    auto parentElement = taskElement->appendObject("operation", parent, "Process");
    parentElement->set("type", "Process");
    parentElement->append("child")->Set(sub);
    s.station->appendObject("operation", stationOp, "Station")->set("type", "Generic");
    // Take the built task out again, leaving its element for the load.
    vtl::task::Remove(taskId);
    s.station->append(taskElement);
    s.own(taskId);

    vtl::task::Load();

    auto* loaded = sdf::Get<vtl::task::Task>(taskId);
    ASSERT_NE(loaded, nullptr);
    // Two and not three: the station's operation is not in the task's list. The entries follow the
    // document, so the sub-operation comes before its parent.
    ASSERT_EQ(loaded->getOperations().size(), 2u);
    EXPECT_EQ(loaded->getOperations()[0]->getId(), sub);
    EXPECT_EQ(loaded->getOperations()[1]->getId(), parent);
    auto* process = sdf::Get<ProcessOperation>(parent);
    ASSERT_NE(process, nullptr);
    // The child is found by its id on use, which works now that both operations are registered.
    EXPECT_EQ(process->getChildOperation(0)->getId(), sub);
    EXPECT_EQ(sdf::Get<Operation>(sub)->getIndex(), 0u);
    auto* top = sdf::Get<Operation>(stationOp);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->taskId(), 0u);
    // This operation belongs to no task, so removing the task would not take it along and the test
    // removes it itself.
    vtl::task::RemoveOperation(stationOp);
}

} // namespace
} // namespace tasktest
