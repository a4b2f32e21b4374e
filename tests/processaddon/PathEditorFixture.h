/*
 * Lets tests drive the path editor without a real controller or scene: operations are built in the
 * task, listed in a flat tree and selected through a hub that takes the place of the global one.
 * The fixture also swaps the task's registered controller for one that writes each playback
 * request down as text, so a test compares strings such as "plan:7" with what it expects. Both
 * swaps are made in the constructor and undone in the destructor, so an object that looks up the
 * hub or the controller has to be created after the fixture's constructor has run.
 */
#pragma once

// The path editor's models over a task of the process tests: a selection hub
// over a flat tree of the objects the tests pick, and a recording controller
// in place of the task's stand-in.
#include "ProcessFixture.h"

#include "plugins/process/model/PathEditorModel.h"
#include "plugins/process/model/PathTableModel.h"

#include "controller/ControllerInterface.h"
#include "qmlgui/model/TreeItemType.h"
#include "qmlgui/model/TreeModel.h"
#include "qmlgui/model/TreeStorage.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "rob/Move.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/TaskTestSupport.h"

#include <QItemSelectionModel>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace processtest {

// Records the playback calls the path editor makes.
class RecordingController : public tasktest::FakeController
{
public:
    using tasktest::FakeController::FakeController;

    // Takes over the moves: it keeps their instruction ids in order and deletes each one, so the
    // pointers are dead after the call. Only the latest plan stays in planned, while calls grows
    // until take().
    bool plan(unsigned taskId, std::vector<vtl::rob::Move*>&& moves) override
    {
        calls.push_back("plan:" + std::to_string(taskId));
        planned.clear();
        for (vtl::rob::Move* move : moves) {
            planned.push_back(move->instructionId);
            delete move;
        }
        // The call and the ids are recorded even when a test sets planResult to false to play a
        // failing plan.
        return planResult;
    }
    void initMotion(unsigned taskId, vtl::MotionMode mode) override
    {
        // The mode is written as its number, so mode 1 for task 7 reads "initMotion:7,1".
        calls.push_back("initMotion:" + std::to_string(taskId) + "," + std::to_string(int(mode)));
    }
    void pauseMotion(unsigned taskId) override { calls.push_back("pauseMotion:" + std::to_string(taskId)); }
    void playForward(unsigned taskId) override { calls.push_back("playForward:" + std::to_string(taskId)); }
    void playBackward(unsigned taskId) override { calls.push_back("playBackward:" + std::to_string(taskId)); }
    void playForwardToTarget(unsigned taskId) override
    {
        calls.push_back("playForwardToTarget:" + std::to_string(taskId));
    }
    void stepForward(unsigned taskId) override { calls.push_back("stepForward:" + std::to_string(taskId)); }
    void jumpToSegmentEnd(unsigned taskId, unsigned index) override
    {
        calls.push_back("jumpToSegmentEnd:" + std::to_string(taskId) + "," + std::to_string(index));
    }
    bool jumpTo(unsigned taskId, unsigned index, std::int64_t time) override
    {
        calls.push_back("jumpTo:" + std::to_string(taskId) + "," + std::to_string(index) + "," + std::to_string(time));
        return true;
    }
    bool jumpToPathBegin(unsigned taskId) override
    {
        calls.push_back("jumpToPathBegin:" + std::to_string(taskId));
        return true;
    }
    // Gives the test's own durations, one for each planned move and in nanoseconds; they are not
    // worked out from the moves. A test has to fill plannedTime before it plans.
    std::vector<std::int64_t> getPlannedTime(unsigned) override { return plannedTime; }
    std::int64_t getTimeStep(unsigned) const override { return 20'000'000; }

    // Hands out the record and leaves it empty, so each check sees only the calls made since the
    // last take().
    std::vector<std::string> take() { return std::exchange(calls, {}); }

    bool planResult = true;
    std::vector<unsigned> planned;
    std::vector<std::int64_t> plannedTime;
    std::vector<std::string> calls;
};

class PathEditorTest : public ProcessTest
{
protected:
    PathEditorTest()
    {
        // The members are already built when this body runs, so the address of hub is that of a
        // finished object.
        previousHub = std::exchange(vtl::gui::gTreeSelectionModel, &hub);
        // Selections made by the tests reach no scene: the callback ignores the ids.
        hub.setSceneSelection([](const std::vector<unsigned>&) {});
        selection = std::make_unique<QItemSelectionModel>(&tree);
        hub.addSelectionModelMap(&tree, selection.get());
        hub.setSourceModel(&tree);
        // The task's controller records what the editor asks of it.
        sdf::SdfManager::Remove(s.controllerId);
        // Registered under the same id as the controller it replaces, which is why that one is
        // removed first. The fixture keeps ownership; the manager gets a plain pointer.
        controller = std::make_unique<RecordingController>(s.controllerId);
        sdf::SdfManager::Add(controller.get());
    }
    // Runs before the members are destroyed, so neither the global hub pointer nor the manager is
    // left with an object of this fixture. The task's own controller is registered again before
    // the base class is torn down.
    ~PathEditorTest() override
    {
        hub.removeSelectionModelMap(&tree);
        vtl::gui::gTreeSelectionModel = previousHub;
        sdf::SdfManager::Remove(s.controllerId);
        sdf::SdfManager::Add(s.controller);
    }

    // Shows the object in the tree the hub follows, so a test can select it.
    void showInTree(unsigned id)
    {
        // The id must belong to a registered object, as the result is used without a null check.
        sdf::SdfObject* object = sdf::SdfManager::Get(id);
        // The compound check stands first, so a compound operation gets its own item type whether
        // or not it also passes the more general operation check.
        const auto type = object->isType(sdf::ObjectType::CompoundOperation)
                              ? vtl::gui::TreeItemType::CompoundOperation
                          : object->asType(sdf::ObjectType::Operation)
                              ? vtl::gui::operationTypeToItemType(object->getType())
                              : vtl::gui::instructionTypeToItemType(object->getType());
        tree.appendItem(tree.storage().root(), QString::number(id), type, id);
    }
    void selectInTree(const std::vector<unsigned>& ids)
    {
        for (const unsigned id : ids) {
            // An object gets one tree row, however often it is selected or repeated in ids.
            if (!tree.storage().findById(id))
                showInTree(id);
        }
        hub.clearSelection();
        hub.setSelected(&tree, ids, QItemSelectionModel::ClearAndSelect);
    }

    // A generic operation of the task with a path of moves ("" an action).
    vtl::task::GenericOperation* operationWith(const std::vector<std::string>& kinds, unsigned parentId = 0)
    {
        // For {"MoveL", "", "MoveJ"} the path gets a move, an action and a move, so the moves are
        // its children 0 and 2.
        auto* operation = generic(parentId);
        vtl::task::Path* path = givePath(operation);
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            const std::string name = "T" + std::to_string(next());
            if (kinds[i].empty())
                addAction(path, name);
            else
                addMove(path, kinds[i], name);
        }
        return operation;
    }

    // The selection model refers to the tree, so the tree is declared first and outlives it.
    vtl::gui::TreeModel tree;
    std::unique_ptr<QItemSelectionModel> selection;
    vtl::gui::TreeSelectionModel hub;
    vtl::gui::TreeSelectionModel* previousHub = nullptr;
    std::unique_ptr<RecordingController> controller;
};

} // namespace processtest
