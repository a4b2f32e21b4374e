// The scene's operations on robot programs: the visuals of a task's work
// objects, tool data, paths and move instructions, and the path display
// switches.
#include "visual/ProgramVisuals.h"
#include "visual/Scene.h"
#include "visual/TargetVisuals.h"
#include "visual/Visual.h"

#include "common/AppLogger.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfNode.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/Path.h"
#include "task/Task.h"
#include "task/WObjDataItem.h"

#include <exception>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>
#include <string>

namespace vtl::visual {

namespace {

// The object of that id as a T; null when it is gone or of another kind.
template <typename T>
T* findObject(std::uint32_t id)
{
    // Id 0 means no object here, as oframeIdOf returns it for a move without a work object.
    // Existence is asked first, so Get only runs for an id the manager knows.
    if (id == 0 || !sdf::SdfManager::Exists(id))
        return nullptr;
    return sdf::SdfManager::Get<T>(id);
}

// The visual registered under that id as a T, or null when there is none or it is of another
// class. Render tasks look visuals up this way because one may be removed between the posting of a
// task and its run.
template <typename T>
T* findVisual(const Scene& scene, std::uint32_t id)
{
    return scene.HasVisual(id) ? dynamic_cast<T*>(scene.GetVisual(id)) : nullptr;
}

// One object's visual; a failure is logged and the others are still built.
template <typename F>
void guarded(const std::string& what, F&& build)
{
    // Only exceptions derived from std::exception stop here; anything else leaves the render task
    // and the rest of the plan is not built.
    try {
        build();
    } catch (const std::exception& error) {
        AppLogger::inst().error("cannot draw " + what + ": " + error.what());
    }
}

// The id of the frame that a move's target is given in, under whose visual the move is drawn. It
// gives 0 for a move without a work object; a work object must have its oframe by the time this is
// called.
std::uint32_t oframeIdOf(const task::MoveInst& move)
{
    const task::WObjDataItem* wobj = move.getWObjItem();
    return wobj ? wobj->oframe()->getId() : 0;
}

// What the render thread needs of a path to draw it again, taken on the
// thread that changes the task model: the render thread runs its tasks while
// that thread goes on (and may delete moves), so it never reads the path.
struct PathSnapshot
{
    std::uint32_t pathId = 0;
    std::vector<MoveMarkerState> markers;
    std::vector<PathLineRun> runs;
};

// Reads the task model, so it must be called before posting, on the thread that changes the model.
// An id that is no path gives an empty optional, while a path without moves gives a snapshot with
// no markers.
std::optional<PathSnapshot> snapshotPath(std::uint32_t pathId)
{
    auto* path = findObject<task::Path>(pathId);
    if (!path)
        return std::nullopt;
    PathSnapshot snapshot;
    snapshot.pathId = pathId;
    // The list is fetched once, so that the markers and the line runs describe the same moves in
    // the same order.
    const std::vector<task::MoveInst*> moves = path->getMoveInstructions();
    for (task::MoveInst* move : moves)
        snapshot.markers.push_back(TakeMoveMarkerState(*move));
    snapshot.runs = BuildPathLineRuns(moves);
    return snapshot;
}

// Render thread: markers and lines from the snapshot alone.
void applyPathSnapshot(const Scene& scene, const PathSnapshot& snapshot)
{
    // A path without moves is left as it is drawn, the same rule that doUpdatePath follows.
    if (snapshot.markers.empty())
        return;
    for (const MoveMarkerState& marker : snapshot.markers)
        if (auto* visual = findVisual<MoveInstructionVisual>(scene, marker.moveId))
            visual->updateFromState(marker);
    if (auto* pathVisual = findVisual<PathVisual>(scene, snapshot.pathId))
        pathVisual->buildPathLines(snapshot.runs);
}

} // namespace

// Walks the whole map of visuals for each call. The result is a list of its own, so a caller's
// loop does not iterate over the map itself.
std::vector<Visual*> Scene::visualsOfType(VisualType kind) const
{
    std::vector<Visual*> found;
    for (const auto& [id, visual] : visuals)
        if (visual->isType(kind))
            found.push_back(visual);
    return found;
}

// The visuals are collected when the task runs, not when it is posted, so the switch reaches those
// that exist at that moment.
void Scene::setVisibleOfType(VisualType kind, bool visible, bool recursive)
{
    addRenderTask([this, kind, visible, recursive] {
        for (Visual* visual : visualsOfType(kind))
            visual->setVisible(visible, recursive);
    });
}

void Scene::addTask(std::uint32_t taskId)
{
    // The plan is made while the argument is evaluated, on the calling thread; only the building
    // goes to the render thread.
    addRenderTask(PrepareTaskVisuals(*this, taskId));
}

void Scene::buildTask(std::uint32_t taskId)
{
    // Plans and builds in one go on the calling thread, past the task queue, so the caller must
    // already be where visuals may be created.
    PrepareTaskVisuals(*this, taskId)();
}

// Works in two steps: it copies what the visuals need out of the task model, then returns a
// function that builds them from that copy. The function keeps a reference to the scene, which
// must outlive it. For an id that is no task it returns a function that does nothing, so the
// result can be called without a check.
std::function<void()> PrepareTaskVisuals(Scene& scene, std::uint32_t taskId)
{
    // What to build, in order, taken now: the render thread runs the work
    // while the thread that changes the task goes on. Each object is looked up
    // again by id when built and skipped if it is gone by then.
    struct Named
    {
        std::uint32_t id = 0;
        // The holder's id for tool data. Work objects and paths carry 0 here and their building
        // never reads it.
        std::uint32_t parentId = 0;
        std::string name;
    };
    struct Move
    {
        // The oframe id of the move's work object, 0 if it has none.
        std::uint32_t parentId = 0;
        std::string name;
        // Carries the move's id as well, which is all that is checked against the model when the
        // move is built.
        MoveVisualData data;
    };
    struct PathPlan
    {
        Named path;
        std::vector<PathLineRun> runs;
        std::vector<Move> moves;
    };
    struct TaskPlan
    {
        std::vector<Named> wobjs;
        std::vector<Named> tools;
        std::vector<PathPlan> paths;
    };
    auto* task = findObject<task::Task>(taskId);
    if (!task)
        return [] {};
    TaskPlan plan;
    // Data items of other types have no visual and are left out of the plan.
    for (task::DataItem* item : task->getDataItems()) {
        if (item->isType(sdf::ObjectType::WObjDataItem))
            plan.wobjs.push_back({item->getId(), 0, item->getName()});
        else if (item->isType(sdf::ObjectType::ToolDataItem))
            plan.tools.push_back({item->getId(), item->getVisParentId(), item->getName()});
    }
    for (task::Path* path : task->getPaths()) {
        const std::vector<task::MoveInst*> moves = path->getMoveInstructions();
        // The reference stays valid through this round of the loop, because the next element is
        // only added to plan.paths in the next round.
        PathPlan& drawn = plan.paths.emplace_back();
        drawn.path = {path->getId(), 0, path->getName()};
        drawn.runs = BuildPathLineRuns(moves);
        // Starts at null for each path, so no move is paired with one of another path. For moves
        // A, B and C the calls get (A, null), (B, A) and (C, B).
        const task::MoveInst* previous = nullptr;
        for (task::MoveInst* move : moves) {
            drawn.moves.push_back({oframeIdOf(*move), move->getName(), TakeMoveVisualData(*move, previous)});
            previous = move;
        }
    }
    // Work objects are built before paths, since the moves hang under the visuals of the oframes.
    // The plan is moved into the function, which can therefore run after this call has returned.
    return [&scene, plan = std::move(plan)] {
        for (const Named& wobj : plan.wobjs)
            guarded(wobj.name, [&] {
                if (auto* item = findObject<sdf::SdfNode>(wobj.id))
                    CreateWObjVisual(scene.buildChildVisual(item), item);
            });
        for (const Named& tool : plan.tools) {
            // A tool on a holder that is not drawn (a robot without wrist
            // visual) has nowhere to show its centre point.
            if (!scene.HasVisual(tool.parentId)) {
                AppLogger::inst().warn("tool data " + tool.name + " is not drawn: its holder "
                                       + std::to_string(tool.parentId) + " has no visual");
                continue;
            }
            // Guarded one by one: tool data that cannot be drawn costs neither the other tools nor
            // the paths that follow.
            guarded(tool.name, [&] {
                if (auto* item = findObject<sdf::SdfNode>(tool.id))
                    CreateTcpVisual(scene.GetVisual(tool.parentId), item);
            });
        }
        for (const PathPlan& drawn : plan.paths) {
            // The path is looked up again only to be sure it is still there and to hand it over;
            // its lines come from the runs in the plan.
            guarded(drawn.path.name, [&] {
                if (auto* path = findObject<task::Path>(drawn.path.id))
                    CreatePathVisual(path, drawn.runs);
            });
            // Each move has a guard of its own, so one whose parent visual cannot be used is
            // logged under its name and the next is still tried.
            for (const Move& step : drawn.moves)
                guarded(step.name, [&] {
                    if (sdf::SdfManager::Exists(step.data.moveId))
                        CreateMoveInstructionVisual(scene.GetVisual(step.parentId), step.data);
                });
        }
    };
}

void Scene::addPath(task::Path* path)
{
    const std::uint32_t pathId = path->getId();
    // The runs are worked out in the capture, on the calling thread. The path pointer itself is
    // not captured, only its id, because the path may be deleted before the task runs.
    addRenderTask([this, pathId, runs = BuildPathLineRuns(path->getMoveInstructions())] {
        if (auto* shown = findObject<task::Path>(pathId))
            CreatePathVisual(shown, runs);
    });
    // One task for each move, posted after the path's own. As in PrepareTaskVisuals, the first
    // move has no predecessor.
    const task::MoveInst* previous = nullptr;
    for (task::MoveInst* move : path->getMoveInstructions()) {
        // Parent id and move data are both read while posting; inside the task the move is known
        // by its id alone.
        addRenderTask([this, parentId = oframeIdOf(*move), data = TakeMoveVisualData(*move, previous)] {
            if (sdf::SdfManager::Exists(data.moveId))
                CreateMoveInstructionVisual(GetVisual(parentId), data);
        });
        previous = move;
    }
}

void Scene::updatePath(std::uint32_t pathId)
{
    // An id that is no path posts nothing.
    if (auto snapshot = snapshotPath(pathId))
        addRenderTask([this, snapshot = std::move(*snapshot)] { applyPathSnapshot(*this, snapshot); });
}

// Redraws several paths in a single render task. Ids that are no path are dropped, and an id given
// twice is drawn twice with the same result.
void Scene::updatePaths(std::vector<std::uint32_t> pathIds)
{
    std::vector<PathSnapshot> snapshots;
    for (const std::uint32_t pathId : pathIds)
        if (auto snapshot = snapshotPath(pathId))
            snapshots.push_back(std::move(*snapshot));
    addRenderTask([this, snapshots = std::move(snapshots)] {
        for (const PathSnapshot& snapshot : snapshots)
            applyPathSnapshot(*this, snapshot);
    });
}

// Updates one move's marker but the lines of its whole path, since the segments on both sides of
// the move depend on it. The markers of the other moves are not touched.
void Scene::updateInstruction(std::uint32_t instructionId)
{
    auto* move = findObject<task::MoveInst>(instructionId);
    if (!move)
        return;
    // Stays empty when the move belongs to no path that can be found; the task then updates the
    // marker only.
    auto snapshot = snapshotPath(move->getPathId());
    addRenderTask([this, marker = TakeMoveMarkerState(*move), snapshot = std::move(snapshot)] {
        // The visual may have gone since posting. Without it the path's lines are left alone too.
        auto* visual = findVisual<MoveInstructionVisual>(*this, marker.moveId);
        if (!visual)
            return;
        visual->updateFromState(marker);
        if (!snapshot)
            return;
        if (auto* pathVisual = findVisual<PathVisual>(*this, snapshot->pathId))
            pathVisual->buildPathLines(snapshot->runs);
    });
}

// The direct form of updatePath: it takes no snapshot and posts no task, but reads the path and
// changes the visuals on the calling thread. The caller must make sure that the path does not
// change meanwhile.
void Scene::doUpdatePath(std::uint32_t pathId)
{
    auto* path = findObject<task::Path>(pathId);
    if (!path || path->moveInstructionCount() == 0)
        return;
    for (task::Instruction* instruction : path->getInstructions()) {
        // The list holds every kind of instruction. One that is no move gives null here, which
        // also makes the visual below null and skips it.
        auto* move = dynamic_cast<task::MoveInst*>(instruction);
        if (auto* visual = move ? findVisual<MoveInstructionVisual>(*this, move->getId()) : nullptr)
            visual->updateFromInstruction(move);
    }
    if (auto* pathVisual = findVisual<PathVisual>(*this, pathId))
        pathVisual->buildPathLines();
}

// The direct form of updateInstruction, with the same demand on the caller as doUpdatePath. It
// does nothing unless both the move and its visual exist.
void Scene::doUpdateInstruction(std::uint32_t instructionId)
{
    auto* visual = findVisual<MoveInstructionVisual>(*this, instructionId);
    auto* move = findObject<task::MoveInst>(instructionId);
    if (!visual || !move)
        return;
    visual->updateFromInstruction(move);
    if (auto* pathVisual = findVisual<PathVisual>(*this, move->getPathId()))
        pathVisual->buildPathLines();
}

void Scene::buildMoveInstruction(task::MoveInst* instruction)
{
    // A move to a robot target hangs under the oframe its target is given in. Other moves have no
    // such frame and hang under the visual of the task's controller.
    const std::uint32_t parentId =
        instruction->isRobTargetInst() ? oframeIdOf(*instruction) : instruction->getTask()->getControllerId();
    // No previous move is passed, so the data is taken as for the first move of a path.
    addRenderTask([this, parentId, data = TakeMoveVisualData(*instruction, nullptr)] {
        if (sdf::SdfManager::Exists(data.moveId))
            CreateMoveInstructionVisual(GetVisual(parentId), data);
    });
}

// Each entry holds the previous move, the move to build and the id of the parent visual, in that
// order. The previous move may be null, as it is for the first move elsewhere.
void Scene::buildMoveInstructions(std::vector<std::tuple<task::MoveInst*, task::MoveInst*, std::uint32_t>>&& list)
{
    std::vector<std::pair<std::uint32_t, MoveVisualData>> moves;
    for (const auto& [previous, move, parentId] : list)
        moves.emplace_back(parentId, TakeMoveVisualData(*move, previous));
    // The lines of the last move's path, as the path is now.
    const std::optional<PathSnapshot> last = list.empty() ? std::nullopt
                                                          : snapshotPath(std::get<1>(list.back())->getPathId());
    // One task builds the moves in list order and draws the path lines last. It holds only ids and
    // data taken beforehand, no pointers from the list.
    addRenderTask([this, moves = std::move(moves), last] {
        for (const auto& [parentId, data] : moves) {
            if (sdf::SdfManager::Exists(data.moveId))
                CreateMoveInstructionVisual(GetVisual(parentId), data);
        }
        if (auto* pathVisual = last ? findVisual<PathVisual>(*this, last->pathId) : nullptr)
            pathVisual->buildPathLines(last->runs);
    });
}

void Scene::upadateInstructionParent(std::uint32_t instructionId, std::uint32_t parentId)
{
    // Both ids are resolved when the task runs, so the visuals of the move and of its new parent
    // must both exist by then.
    addRenderTask([this, instructionId, parentId] { GetVisual(parentId)->attachVisual(GetVisual(instructionId)); });
}

// Call it while the path is still in the model, because its moves are listed from there. With the
// path gone, only the visual of pathId itself is removed.
void Scene::removePathVisual(std::uint32_t pathId)
{
    if (auto* path = findObject<task::Path>(pathId))
        for (task::MoveInst* move : path->getMoveInstructions())
            removeVisual(move->getId());
    removeVisual(pathId);
}

void Scene::setDrawSegVisual(bool on)
{
    // Stored before the snapshots are taken and the task is posted, so that both come after the
    // change.
    settings.drawSegVisual = on;
    std::vector<PathSnapshot> snapshots;
    sdf::SdfManager::ForEach<task::Path>([&](unsigned id, task::Path*) {
        if (auto snapshot = snapshotPath(id))
            snapshots.push_back(std::move(*snapshot));
        return true;
    });
    addRenderTask([this, snapshots = std::move(snapshots)] {
        for (const PathSnapshot& snapshot : snapshots)
            applyPathSnapshot(*this, snapshot);
    });
}

// Differs from setDrawSegVisual in that the task updates the move markers only and leaves the path
// lines as they are.
void Scene::setDrawPathArrow(bool on)
{
    settings.drawPathArrow = on;
    // The arrows from the moves as they are now; the render thread only places them.
    std::vector<PathSnapshot> snapshots;
    sdf::SdfManager::ForEach<task::Path>([&](unsigned id, task::Path*) {
        if (auto snapshot = snapshotPath(id))
            snapshots.push_back(std::move(*snapshot));
        return true;
    });
    addRenderTask([this, snapshots = std::move(snapshots)] {
        for (const PathSnapshot& snapshot : snapshots)
            for (const MoveMarkerState& marker : snapshot.markers)
                if (auto* visual = findVisual<MoveInstructionVisual>(*this, marker.moveId))
                    visual->updateFromState(marker);
    });
    // Runs on the calling thread right after posting, without waiting for the task, and only when
    // the arrows are switched on.
    if (on)
        instanceDirty();
}

void Scene::setDrawTargetVisual(bool on)
{
    settings.drawTargetVisual = on;
    // The static cast relies on every visual of type MoveInstruction being a
    // MoveInstructionVisual; another class reporting that type would break it.
    addRenderTask([this] {
        for (Visual* visual : visualsOfType(VisualType::MoveInstruction))
            static_cast<MoveInstructionVisual*>(visual)->updateTargetMarkers();
    });
}

void Scene::setDrawTargetZAxisOnly(bool on)
{
    settings.drawTargetZAxisOnly = on;
    // With the target markers switched off only the setting is stored, and no marker is touched.
    if (!settings.drawTargetVisual)
        return;
    // The task uses the value passed in this call, not the setting, which may have changed again
    // before the task runs.
    addRenderTask([this, on] {
        for (VisualType kind : {VisualType::RobTarget, VisualType::JointTarget})
            for (Visual* visual : visualsOfType(kind))
                static_cast<InstanceFrameVisual*>(visual)->updateEntity(on);
    });
}

void Scene::setFrameSize(std::uint32_t size, VisualType kind)
{
    addRenderTask([this, size, kind] { doSetFramesSize(size, kind); });
}

// Runs on the render thread, posted by setFrameSize. The type picks the setting, while the class
// of each visual decides how the size is applied. Types without a frame size are ignored.
void Scene::doSetFramesSize(std::uint32_t size, VisualType kind)
{
    std::uint32_t* setting = nullptr;
    switch (kind) {
    case VisualType::Frame:
        setting = &settings.frameSize;
        break;
    case VisualType::Tcp:
        setting = &settings.tcpFrameSize;
        break;
    case VisualType::RobTarget:
        setting = &settings.instanceFrameSize;
        break;
    case VisualType::JointTarget:
        setting = &settings.jointTargetFrameSize;
        break;
    case VisualType::WObj:
        setting = &settings.wobjFrameSize;
        break;
    default:
        return;
    }
    for (Visual* visual : visualsOfType(kind)) {
        *setting = size;
        // The classes are tried in turn. A work object has two frames, so a size of 50 goes to
        // both its uframe and its oframe.
        if (auto* frame = dynamic_cast<FrameVisual*>(visual)) {
            frame->setFrameSize(size);
        } else if (auto* marker = dynamic_cast<InstanceFrameVisual*>(visual)) {
            marker->setFrameSize(size);
        } else if (auto* wobj = dynamic_cast<WObjVisual*>(visual)) {
            wobj->getUFrameVisual()->setFrameSize(size);
            wobj->getOFrameVisual()->setFrameSize(size);
        }
    }
}

void Scene::addToolData(std::uint32_t id)
{
    addRenderTask([this, id] {
        withNode(id, [&](sdf::SdfNode* node) { CreateTcpVisual(GetVisual(node->getVisParentId()), node); });
    });
}

void Scene::updateToolData(std::uint32_t id)
{
    // The parent is read from the node when the task runs, so tool data moved to another holder is
    // drawn under the new one. The old visual goes first, as the new one is made for the same id.
    addRenderTask([this, id] {
        doRemoveVisual(id);
        withNode(id, [&](sdf::SdfNode* node) { CreateTcpVisual(GetVisual(node->getVisParentId()), node); });
    });
}

void Scene::addWObj(sdf::SdfNode* node)
{
    // Only the id goes into the task: the node may be deleted before the task runs, and withNode
    // looks it up again.
    const std::uint32_t id = node->getId();
    addRenderTask([this, id] { withNode(id, [&](sdf::SdfNode* n) { CreateWObjVisual(buildChildVisual(n), n); }); });
}

void Scene::updateWObj(std::uint32_t id)
{
    // The visual must exist when the task runs; there is no check for a missing one.
    addRenderTask([this, id] { GetVisual(id)->update(); });
}

void Scene::setFrameVisualVisible(bool visible) { setVisibleOfType(VisualType::Frame, visible, false); }
void Scene::setTcpVisualVisible(bool visible) { setVisibleOfType(VisualType::Tcp, visible, false); }
// Recursive, unlike the two above, so that the children of a work object's visual are shown and
// hidden with it.
void Scene::setWObjVisualVisible(bool visible) { setVisibleOfType(VisualType::WObj, visible, true); }

void Scene::drawPolyline(const std::vector<rob::PosTemplate<float>>& points, std::uint32_t parentId, bool withArrow)
{
    drawPolylines({points}, parentId, withArrow);
}

void Scene::drawPolylines(const std::vector<std::vector<rob::PosTemplate<float>>>& lists, std::uint32_t parentId,
                          bool withArrow)
{
    // The lists are copied into the task, so the caller's vectors may go away at once. Each new
    // polyline is recorded in polylineVisuals, where removePolylines finds it.
    addRenderTask([this, lists, parentId, withArrow] {
        // Parent id 0 stands for the world, and the points are then in world coordinates.
        Visual* parent = parentId == 0 ? worldVisual : GetVisual(parentId);
        for (const auto& points : lists)
            polylineVisuals.push_back(CreatePolylineVisual(parent, points, withArrow));
    });
}

void Scene::removePolylines()
{
    addRenderTask([this] {
        // Taken out first: deleting a polyline also takes it out of the list.
        const std::vector<Visual*> polylines = std::exchange(polylineVisuals, {});
        for (Visual* polyline : polylines)
            deleteVisual(polyline);
    });
}

void Scene::clearTcpTrace()
{
    addRenderTask([this] {
        // The trace is registered nowhere and has no visual children: its
        // own destructor takes its node away.
        delete tcpTraceVisual;
        // Reset so that a second clear deletes a null pointer, which does nothing.
        tcpTraceVisual = nullptr;
    });
}

} // namespace vtl::visual
