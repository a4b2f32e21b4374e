/*
 * Exercises Path as an ordered list of instructions whose order is mirrored by the instruction
 * elements under the path element. Paths are built empty or loaded from elements, then changed,
 * searched, removed, or written to XML and loaded again. After a change the child list is compared
 * with the element order, and ids are looked up in the sdf registry to see what is still
 * registered. The reload tests remove the task before loading, because the saved text carries the
 * same ids.
 */
#include "PathTestSupport.h"

#include "broker/SignalBrokerPrivate.h"
#include "sdformat/SDF.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace tasktest {
namespace {

using vtl::task::Instruction;
using vtl::task::MoveInst;
using vtl::task::Path;

class Paths : public ::testing::Test, public TaskWithItems
{
public:
    // A path loaded from an element holding MoveL A, MoveL B, MoveL C.
    Path* loadAbc()
    {
        auto element = task->getElement()->appendObject("path", next(), "Loaded");
        element->set("parent", 0u);
        for (const char* name : {"A", "B", "C"}) {
            ids[name] = next();
            appendInstruction(element, ids[name], "MoveL", moveArgs("MoveL", robTarget(name)));
        }
        // Create runs only when the element already holds its three instructions, so the path is
        // filled by loading and not by createInstruction.
        return Path::Create(element);
    }

    // Each character is one name, so "CAB" gives the ids of C, A and B in that order. Names in ids
    // must therefore be one character long. An unknown name makes map::at throw, where operator[]
    // would quietly add an id of 0.
    std::vector<unsigned> idsOf(const std::string& names)
    {
        std::vector<unsigned> result;
        for (const char name : names)
            result.push_back(ids.at(std::string(1, name)));
        return result;
    }

    Instruction* at(const char* name) { return sdf::Get<Instruction>(ids.at(name)); }

    std::map<std::string, unsigned> ids;
};

TEST_F(Paths, ANewPathIsNamedPathIsEmptyAndListedInItsTask)
{
    // The id is only drawn, no operation is created for it: Build stores the owner's id without
    // needing the operation to exist.
    const unsigned operationId = next();
    Path* path = Path::Build(task, next(), operationId);
    EXPECT_EQ(path->getName(), "Path");
    EXPECT_EQ(path->getElement()->asString("name"), "Path");
    EXPECT_EQ(path->getElement()->parent(), task->getElement());
    EXPECT_EQ(path->size(), 0u);
    EXPECT_EQ(path->getTaskId(), task->getId());
    EXPECT_EQ(path->getTask(), task);
    EXPECT_EQ(path->getOperationId(), operationId);
    EXPECT_EQ(sdf::Get(path->getId()), path);
    EXPECT_EQ(task->getPaths(), std::vector<Path*>{path});
    EXPECT_EQ(task->getPathIds(), std::vector<unsigned>{path->getId()});

    // A taken id fails and leaves no element behind.
    const auto before = task->getElement()->elements().size();
    EXPECT_THROW(Path::Build(task, path->getId(), 0), std::logic_error);
    EXPECT_EQ(task->getElement()->elements().size(), before);
    EXPECT_EQ(task->getPaths().size(), 1u);
}

// Each case starts from a newly loaded ABC, so the cases do not depend on their order in the
// table.
TEST_F(Paths, ReorderingKeepsListAndElementOrderEqual)
{
    struct Case
    {
        const char* what;
        std::function<void(Paths&, Path*)> change;
        const char* expected;
    };
    // Returns a change that inserts a new MoveJ named X. X enters ids only when the change runs,
    // which is after ids.clear() and before idsOf needs it. The index is captured by value because
    // the returned closure outlives this call.
    const auto insert = [](unsigned index) {
        return [index](Paths& f, Path* path) {
            f.ids["X"] = f.next();
            path->createInstruction(index, detached(appendInstruction(path->getElement(), f.ids["X"], "MoveJ",
                                                                      f.moveArgs("MoveJ", f.robTarget("X")))));
        };
    };
    // moveChild takes the index the child has afterwards: A to 2 gives BCA, and an index past the
    // end, such as 9, also puts it last. moveInstruction places the first instruction directly
    // behind the second, so (C, A) gives ACB, and an instruction moved behind itself stays where
    // it is.
    const std::vector<Case> cases{
        {"loaded", [](Paths&, Path*) {}, "ABC"},
        {"moveChild(C, 0)", [](Paths& f, Path* path) { path->moveChild(f.ids["C"], 0); }, "CAB"},
        {"moveChild(A, 2)", [](Paths& f, Path* path) { path->moveChild(f.ids["A"], 2); }, "BCA"},
        {"moveChild(A, 9)", [](Paths& f, Path* path) { path->moveChild(f.ids["A"], 9); }, "BCA"},
        {"createInstruction(1)", insert(1), "AXBC"},
        {"createInstruction(0)", insert(0), "XABC"},
        {"createInstruction(size)", insert(3), "ABCX"},
        {"moveInstruction(A, C)", [](Paths& f, Path* path) { path->moveInstruction(f.at("A"), f.at("C")); }, "BCA"},
        {"moveInstruction(C, A)", [](Paths& f, Path* path) { path->moveInstruction(f.at("C"), f.at("A")); }, "ACB"},
        {"moveInstruction(B, B)", [](Paths& f, Path* path) { path->moveInstruction(f.at("B"), f.at("B")); }, "ABC"},
        {"removeInstruction(B)", [](Paths& f, Path* path) { EXPECT_EQ(path->removeInstruction(f.at("B")), 1u); },
         "AC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Forgets the X of the previous case. The earlier paths stay in the task, but the names
        // now lead to the instructions of the new path.
        ids.clear();
        Path* path = loadAbc();
        // Elements of other kinds between the instructions do not count.
        path->getElement()->insert(2, path->getElement()->clone()->get("name"));
        c.change(*this, path);
        // List and elements are held to the same expected order, so a change that reaches only one
        // of them fails here.
        EXPECT_EQ(path->getObjChildren(), idsOf(c.expected));
        EXPECT_EQ(elementOrder(*path), idsOf(c.expected));
        // Looking up an index and then asking for the index of that instruction must lead back to
        // the start, which fails if positions are stale after a change.
        for (unsigned i = 0; i < path->size(); ++i)
            EXPECT_EQ(path->instructionIndex(path->getInstruction(i)->getId()), i);
    }
}

TEST_F(Paths, RemovingAnInstructionUnregistersItAndItsArgumentsButKeepsItsTarget)
{
    Path* path = loadAbc();
    Instruction* b = at("B");
    const unsigned targetId = dynamic_cast<MoveInst*>(b)->getTargetItemId();
    // The ids are gathered before the removal and looked up after it, so nothing is read through b
    // once it has been removed.
    std::vector<unsigned> argumentIds;
    for (const auto* argument : b->getArgs())
        argumentIds.push_back(argument->getId());

    EXPECT_EQ(path->removeInstruction(b), 1u);
    EXPECT_FALSE(sdf::Contains(ids["B"]));
    for (const unsigned argumentId : argumentIds)
        EXPECT_FALSE(sdf::Contains(argumentId));
    // Removing a single instruction leaves its target among the task's items, unlike Path::Remove,
    // which takes the targets along.
    EXPECT_TRUE(sdf::Contains(targetId));
    EXPECT_EQ(path->size(), 2u);

    // Moving needs children of this path.
    Path* other = newPath();
    MoveInst* stranger = addMove(other, "MoveL", "s");
    EXPECT_THROW(path->moveInstruction(stranger, at("A")), std::logic_error);
    EXPECT_THROW(path->moveChild(stranger->getId(), 0), std::logic_error);
    EXPECT_EQ(elementOrder(*path), idsOf("AC"));
}

TEST_F(Paths, AFailingInstructionLeavesNoTrace)
{
    Path* path = loadAbc();
    ArgList broken = moveArgs("MoveL", robTarget("Y"));
    // With one argument missing the move cannot be built, so the failure comes from the content
    // and not from the id or the index.
    broken.pop_back();
    const unsigned id = next();
    const auto element = detached(appendInstruction(path->getElement(), id, "MoveL", broken));
    EXPECT_THROW(path->createInstruction(1, element), std::runtime_error);
    EXPECT_EQ(element->parent(), nullptr);
    EXPECT_FALSE(sdf::Contains(id));
    EXPECT_EQ(path->getObjChildren(), idsOf("ABC"));
    EXPECT_EQ(elementOrder(*path), idsOf("ABC"));

    // A taken id is refused before the move adopts its target.
    const unsigned freshTarget = robTarget("Z");
    const auto clash =
        detached(appendInstruction(path->getElement(), ids["A"], "MoveL", moveArgs("MoveL", freshTarget)));
    // The exception type tells the causes apart: runtime_error for an instruction that cannot be
    // built, logic_error for an id already in use.
    EXPECT_THROW(path->createInstruction(0, clash), std::logic_error);
    // A target holds the id of the move that adopted it, so 0 shows that Z is still unclaimed.
    EXPECT_EQ(itemNamed<vtl::task::RobTargetDataItem>(*task, "Z")->getInstructionId(), 0u);
    EXPECT_EQ(elementOrder(*path), idsOf("ABC"));
}

TEST_F(Paths, NavigationSkipsActions)
{
    Path* path = newPath();
    MoveInst* a = addMove(path, "MoveL", "a");
    addAction(path, "b");
    MoveInst* c = addMove(path, "MoveJ", "c");
    addAction(path, "d");
    MoveInst* e = addMove(path, "MoveAbsJ", "e");

    EXPECT_EQ(a->getNextMoveInstruction(), c);
    EXPECT_EQ(c->getPrevMoveInstruction(), a);
    // The queries return an optional, so "no such move" is nullopt and not a null pointer.
    EXPECT_EQ(a->getPrevMoveInstruction(), std::nullopt);
    EXPECT_EQ(e->getNextMoveInstruction(), std::nullopt);

    // The positions are a 0, b 1, c 2, d 3, e 4. The search leaves out the given index itself:
    // next from 0 and from 1 both give c, and previous from 2 gives a. Previous from 5, the size
    // of the path, starts behind the last instruction and so finds e.
    EXPECT_EQ(path->getNextMoveInstruction(0), c);
    EXPECT_EQ(path->getNextMoveInstruction(1), c);
    EXPECT_EQ(path->getNextMoveInstruction(4), std::nullopt);
    // Far beyond the size, and too large for a 32-bit int: converted to one it would become
    // -294967296 and pass a check for being below the size.
    EXPECT_EQ(path->getNextMoveInstruction(4000000000u), std::nullopt);
    EXPECT_EQ(path->getPrevMoveInstruction(0), std::nullopt);
    EXPECT_EQ(path->getPrevMoveInstruction(2), a);
    EXPECT_EQ(path->getPrevMoveInstruction(5), e);
    EXPECT_EQ(path->getFirstMoveInstruction(), a);
    EXPECT_EQ(path->getLastMoveInstruction(), e);
    // A MoveAbsJ goes to a joint target, so these queries pass over e: nothing follows c, and the
    // last match is c.
    EXPECT_EQ(path->getNextMoveToRobTargetInst(2), std::nullopt);
    EXPECT_EQ(path->getPrevMoveToRobTargetInst(5), c);
    EXPECT_EQ(path->getFirstMoveToRobTargetInst(), a);
    EXPECT_EQ(path->getLastMoveToRobTargetInst(), c);
    EXPECT_EQ(path->moveInstructionCount(), 3u);
    EXPECT_TRUE(path->hasMoveInstruction());
    EXPECT_EQ(path->getMoveInstructions(), (std::vector<MoveInst*>{a, c, e}));
}

TEST_F(Paths, APathOfOnlyActionsHasNoMoves)
{
    Path* path = newPath();
    addAction(path, "one");
    addAction(path, "two");
    ASSERT_EQ(path->size(), 2u);
    // 0 and 1 are the two actions themselves; 2 is the size, from which a backward search passes
    // over the whole path.
    for (const unsigned index : {0u, 1u, 2u}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(path->getNextMoveInstruction(index), std::nullopt);
        EXPECT_EQ(path->getPrevMoveInstruction(index), std::nullopt);
        EXPECT_EQ(path->getNextMoveToRobTargetInst(index), std::nullopt);
        EXPECT_EQ(path->getPrevMoveToRobTargetInst(index), std::nullopt);
    }
    EXPECT_EQ(path->getFirstMoveInstruction(), std::nullopt);
    EXPECT_EQ(path->getLastMoveInstruction(), std::nullopt);
    EXPECT_EQ(path->getFirstMoveToRobTargetInst(), std::nullopt);
    EXPECT_EQ(path->getLastMoveToRobTargetInst(), std::nullopt);
    EXPECT_FALSE(path->hasMoveInstruction());
    EXPECT_EQ(path->moveInstructionCount(), 0u);
    EXPECT_TRUE(path->getMoveInstructions().empty());
    EXPECT_FALSE(path->useWobjdata(wobj0));
}

TEST_F(Paths, WorkObjectQueries)
{
    const unsigned table = vtl::task::WObjDataItem::Build(task, next(), vtl::rob::WObjData(), "table", 0)->getId();
    Path* path = newPath();
    addMove(path, "MoveAbsJ", "home");
    EXPECT_TRUE(path->useWobjdataAndHasMoveAbsj(wobj0));
    EXPECT_FALSE(path->useWobjdataAndHasMoveAbsj(table));
    addMove(path, "MoveL", "p1", table);
    EXPECT_TRUE(path->useWobjdata(table));
    // The two conditions are checked for the path as a whole, not for one move: the MoveL uses
    // table, while the MoveAbsJ was added with wobj0.
    EXPECT_TRUE(path->useWobjdataAndHasMoveAbsj(table));
    EXPECT_TRUE(task->isWobjdataInUse(table));
    EXPECT_TRUE(task->isTooldataInUse(tool0));
    EXPECT_TRUE(task->isSpeeddataInUse(speed));
    // The moves do use this id, but as their zone; the query asks for the role of an item, not for
    // its id in just any argument.
    EXPECT_FALSE(task->isSpeeddataInUse(zone));
    EXPECT_FALSE(task->isWobjdataInUse(next()));

    Path* noAbsJ = newPath();
    addMove(noAbsJ, "MoveL", "p2", table);
    EXPECT_FALSE(noAbsJ->useWobjdataAndHasMoveAbsj(table));

    EXPECT_NO_THROW(Path::checkWObjInconsistent(5, 5));
    std::vector<std::string> events;
    const auto connection = QObject::connect(vtl::broker::SignalBrokerPrivate::inst(),
                                             &vtl::broker::SignalBrokerPrivate::reportEvent,
                                             [&](std::string code, std::string, std::string, std::string) {
                                                 events.push_back(code);
                                             });
    // The message is checked too, so the exception is caught by hand; ADD_FAILURE covers the case
    // where nothing is thrown.
    try {
        Path::checkWObjInconsistent(5, 6);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "MovecWobjInconsistent");
    }
    // The lambda refers to the local events, so the connection must end before this test returns.
    QObject::disconnect(connection);
    // A mismatch is reported through the broker exactly once, in addition to being thrown.
    EXPECT_EQ(events, std::vector<std::string>{"50016"});
}

TEST_F(Paths, RemovingAPathTakesItsTargetsAndLeavesItsTask)
{
    Path* keep = newPath();
    Path* path = newPath();
    MoveInst* moveC = addMove(path, "MoveC", "p1");
    addAction(path, "a");
    const unsigned targetId = moveC->getTargetItemId();
    const unsigned circleId = moveC->getCircleItemId();
    const unsigned moveId = moveC->getId();
    const unsigned pathId = path->getId();
    const auto itemCount = task->getDataItems().size();

    path->getElement()->removeFromParent();
    Path::Remove(path);
    EXPECT_FALSE(sdf::Contains(pathId));
    EXPECT_FALSE(sdf::Contains(moveId));
    EXPECT_FALSE(sdf::Contains(targetId));
    EXPECT_FALSE(sdf::Contains(circleId));
    // The MoveC brought two targets, its end point and its circle point. Only these go; the speed,
    // zone, tool and work object items stay.
    EXPECT_EQ(task->getDataItems().size(), itemCount - 2);
    EXPECT_EQ(task->getPaths(), std::vector<Path*>{keep});

    // removePath drops every occurrence and ignores strangers.
    task->addPath(keep);
    task->removePath(nullptr);
    // addPath does not look for duplicates, so keep is now listed twice, and removing a null path
    // changed nothing.
    EXPECT_EQ(task->getPaths().size(), 2u);
    // Takes the path off the list without deleting it, which is why it can be added again below.
    task->removePath(keep);
    EXPECT_TRUE(task->getPaths().empty());
    task->addPath(keep); // the task deletes it at the end
}

TEST_F(Paths, ATaskLoadsItsPathsAfterItsDataItems)
{
    Path* path = newPath();
    MoveInst* moveL = addMove(path, "MoveL", "p1");
    addAction(path, "grip");
    addMove(path, "MoveC", "p2");
    moveL->setComment("first");
    const std::vector<std::string> displays{"movel p1", "grip", "movec p2_via p2"};
    const std::vector<unsigned> order = path->getObjChildren();
    const unsigned taskId = task->getId();
    const unsigned pathId = path->getId();

    // The text has to be taken while the task still exists; the removal that follows frees its ids
    // for loading.
    const std::string text = s.root->toXMLString();
    vtl::task::Remove(taskId);
    for (const unsigned id : order)
        EXPECT_FALSE(sdf::Contains(id));
    s.wrist->setTask(nullptr);

    const auto document = sdf::SDF::ReadSdfFromString(text);
    // Load takes no argument and works on the station set here, so this call must come first.
    Station::use(document->Root()->get("station"));
    vtl::task::Load();

    // The ids are the same as before but the objects are new, so the earlier path and moveL
    // pointers must not be used from here on.
    auto* loaded = sdf::Get<vtl::task::Task>(taskId);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->getPathIds(), std::vector<unsigned>{pathId});
    Path* reloaded = loaded->getPaths().front();
    EXPECT_EQ(reloaded->getObjChildren(), order);
    std::vector<std::string> shown;
    for (Instruction* instruction : reloaded->getInstructions())
        shown.push_back(instruction->getDisplayString());
    EXPECT_EQ(shown, displays);
    EXPECT_EQ(reloaded->getInstruction(0)->getComment(), "first");
    auto* target = itemNamed<vtl::task::RobTargetDataItem>(*loaded, "p1");
    // The link from a target back to its move is in place again after loading.
    EXPECT_EQ(target->getInstructionId(), order[0]);
    EXPECT_TRUE(loaded->isWobjdataInUse(loaded->getWobj0()->getId()));
}

TEST_F(Paths, ATaskWithABrokenPathIsNotLoaded)
{
    Path* path = newPath();
    addMove(path, "MoveL", "p1");
    // The file names a zone where the speed belongs.
    bool changed = false;
    for (const auto& argument : path->getElement()->get("instruction")->children("argument")) {
        if (argument->asString("name") == "speed") {
            // The id belongs to an existing item, but one of the wrong kind, so a check for
            // existence alone would not notice it.
            argument->set("value", zone);
            changed = true;
        }
    }
    // Without a changed argument the text would load normally and the missing exception below
    // would point to the wrong cause.
    ASSERT_TRUE(changed);
    const unsigned taskId = task->getId();
    const unsigned moveId = path->getObjChildren().front();
    const std::string text = s.root->toXMLString();
    vtl::task::Remove(taskId);
    s.wrist->setTask(nullptr);

    const auto document = sdf::SDF::ReadSdfFromString(text);
    Station::use(document->Root()->get("station"));
    EXPECT_THROW(vtl::task::Load(), std::runtime_error);
    EXPECT_FALSE(sdf::Contains(taskId));
    EXPECT_FALSE(sdf::Contains(moveId));
    // Data items load before paths, so the speed item had its turn before the path failed. Its
    // absence shows that a failing path undoes the whole task, not just itself.
    EXPECT_FALSE(sdf::Contains(speed));
    EXPECT_TRUE(vtl::task::GetAllTasks().empty());
}

} // namespace
} // namespace tasktest
