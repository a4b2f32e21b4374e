/*
 * Carries changes of station data from the signal broker to the 3D scene. SceneProxy connects
 * broker signals to small lambdas and handlers that go through withScene, which drops a change
 * while there is no scene. The handlers call the scene at once, except that mechanism poses are
 * posted as a render task. SelectionProxy works apart from this: it follows the simulation's
 * start, pause and end signals and posts the switching of the selection line as a simulation job.
 */
#include "qmlgui/SceneProxy.h"

#include "visual/Scene.h"
#include "visual/Visual.h"

#include "broker/SignalBrokerPrivate.h"
#include "common/AppLogger.h"
#include "physics/Mechanism.h"
#include "physics/World.h"
#include "sdformat/SdfManager.h"
#include "selection/VisualSelection.h"
#include "simulation/Simulation.h"
#include "smartcomp/SmartComponent.h"
#include "smartcomp/StationLogic.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"

#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>

namespace vtl::gui {

namespace {

// Runs fn on the scene when there is one; what it throws is logged, never
// handed back to the emitter of the broker signal.
template <typename Fn>
void withScene(const char* what, Fn&& fn)
{
    // Looked up anew for each change, so the proxies may be made before the scene and keep no
    // pointer to it.
    visual::Scene* scene = visual::Scene::Get();
    if (!scene)
        return;
    try {
        fn(*scene);
    } catch (const std::exception& e) {
        AppLogger::inst().error(std::string("scene update (") + what + "): " + e.what());
    }
}

// 0 when no station with a logic is open.
unsigned stationLogicId()
{
    // A std::logic_error from the lookup counts as no open logic, so callers get the same 0 as for
    // a null one.
    try {
        const auto* logic = smartcomp::StationLogic::inst();
        return logic ? logic->getId() : 0;
    } catch (const std::logic_error&) {
        return 0;
    }
}

} // namespace

SceneProxy::SceneProxy()
{
    auto* broker = broker::SignalBrokerPrivate::inst();
    // Direct connections run the handler inside the emit call, on the emitter's thread, so poses
    // and point lists passed by reference or pointer are used before the emitter goes on.
    const auto direct = Qt::DirectConnection;
    connect(
        broker, &broker::SignalBrokerPrivate::tooldataAdded, this,
        [](uint id) { withScene("tool data", [&](visual::Scene& s) { s.addToolData(id); }); }, direct);
    connect(broker, &broker::SignalBrokerPrivate::tooldataRemoved, this, &SceneProxy::onTooldataRemoved, direct);
    connect(
        broker, &broker::SignalBrokerPrivate::updateToolData, this,
        [](uint id) { withScene("tool data", [&](visual::Scene& s) { s.updateToolData(id); }); }, direct);
    connect(
        broker, &broker::SignalBrokerPrivate::updateWObj, this,
        [](uint id) { withScene("work object", [&](visual::Scene& s) { s.updateWObj(id); }); }, direct);
    connect(
        broker, &broker::SignalBrokerPrivate::updatePath, this,
        [](uint id) { withScene("path", [&](visual::Scene& s) { s.updatePath(id); }); }, direct);
    connect(broker, &broker::SignalBrokerPrivate::updateTarget, this, &SceneProxy::onUpdateTarget, direct);
    connect(broker, &broker::SignalBrokerPrivate::setVisualPose, this, &SceneProxy::onSetVisualPose, direct);
    connect(
        broker, &broker::SignalBrokerPrivate::addAttachment, this,
        [](uint source, uint target, const rob::Pose& pose) {
            withScene("attachment", [&](visual::Scene& s) { s.addAttachment(source, target, pose); });
        },
        direct);
    connect(
        broker, &broker::SignalBrokerPrivate::deleteAttachment, this,
        [](uint source, uint target, uint srcParent, const rob::Pose& srcPose) {
            withScene("attachment", [&](visual::Scene& s) { s.deleteAttachment(source, target, srcParent, srcPose); });
        },
        direct);
    connect(
        broker, &broker::SignalBrokerPrivate::addIsoCurves, this,
        [](uint bodyId, geometry::PointList* points) {
            withScene("iso curves", [&](visual::Scene& s) { s.addPreviewCurves(bodyId, points); });
        },
        direct);
    // Without the direct type, Qt runs this slot and the next one at once only for an emission on
    // the proxy's own thread; from another thread the call is queued to the proxy's event loop.
    connect(broker, &broker::SignalBrokerPrivate::updateMechanismPose, this, &SceneProxy::onUpdateMechanismPose);
    connect(broker, &broker::SignalBrokerPrivate::collisionHighlightChanged, this,
            &SceneProxy::onCollisionHighlightChanged);
    connect(broker, &broker::SignalBrokerPrivate::layoutObjectMoved, this, &SceneProxy::onLayoutObjectMoved, direct);
    connect(
        broker, &broker::SignalBrokerPrivate::visibilityChanged, this,
        [](uint id, bool visible) { withScene("visibility", [&](visual::Scene& s) { s.setVisualVisible(id, visible); }); },
        direct);
}

std::optional<unsigned> SceneProxy::ReparentTarget(unsigned objectId, unsigned newParentId)
{
    // The kind is checked before the typed lookup. With a station logic of id 12, a move below 12
    // gives 0 and a move below 15 gives 15, while a component without a visual gives no target
    // wherever it goes.
    if (sdf::SdfManager::ExistsAs<smartcomp::SmartComponent>(objectId)) {
        auto* component = sdf::SdfManager::Get<smartcomp::SmartComponent>(objectId);
        if (component && !component->hasVisual())
            return std::nullopt;
    }
    return newParentId == stationLogicId() ? 0u : newParentId;
}

void SceneProxy::onTooldataRemoved(uint tooldataId, uint /*parentId*/)
{
    withScene("tool data", [&](visual::Scene& s) { s.removeVisual(tooldataId); });
}

void SceneProxy::onSetVisualPose(uint id, const rob::Pose& pose)
{
    withScene("pose", [&](visual::Scene& s) { s.setVisualPose(id, rob::PoseTemplate<float>(pose)); });
}

void SceneProxy::onCollisionHighlightChanged(const std::vector<uint>& addedIds, const std::vector<uint>& removedIds)
{
    withScene("collision highlight", [&](visual::Scene& s) {
        // Removed ids come last, so an id in both lists has its highlight switched off in the end.
        s.setCollisionHighlights(addedIds, true);
        s.setCollisionHighlights(removedIds, false);
    });
}

void SceneProxy::onLayoutObjectMoved(uint objectId, uint /*oldParentId*/, uint newParentId)
{
    withScene("reparent", [&](visual::Scene& s) {
        // Objects without a visual (data items, hidden components) stay as they are.
        const auto parent = ReparentTarget(objectId, newParentId);
        // An empty parent has to be ruled out before it is dereferenced. Parent 0 is the scene's
        // root and needs no visual; another parent must have one to hang the object from.
        if (parent && s.HasVisual(objectId) && (*parent == 0 || s.HasVisual(*parent)))
            s.reparentVisual(objectId, *parent);
    });
}

void SceneProxy::onUpdateTarget(uint targetId)
{
    withScene("target", [&](visual::Scene& s) {
        unsigned instructionId = 0;
        // A target is either a robot target or a joint target, and both know the instruction that
        // uses them. ExistsAs guards each Get, so an id of another kind falls through to the
        // return.
        if (auto* rob = sdf::SdfManager::ExistsAs<task::RobTargetDataItem>(targetId)
                            ? sdf::SdfManager::Get<task::RobTargetDataItem>(targetId)
                            : nullptr)
            instructionId = rob->getInstructionId();
        else if (auto* joint = sdf::SdfManager::ExistsAs<task::JointTargetDataItem>(targetId)
                                   ? sdf::SdfManager::Get<task::JointTargetDataItem>(targetId)
                                   : nullptr)
            instructionId = joint->getInstructionId();
        else
            return;
        // A target whose instruction is no move has nothing to redraw.
        if (!sdf::SdfManager::ExistsAs<task::MoveInst>(instructionId))
            return;
        auto* move = sdf::SdfManager::Get<task::MoveInst>(instructionId);
        // The result can be absent or hold a null pointer; both give id 0, as for the last move of
        // a path. If instruction 7 uses the target and move 8 follows it, both are updated,
        // because the following move sets out from this target.
        const auto next = move->getNextMoveInstruction();
        const unsigned nextId = next && *next ? (*next)->getId() : 0;
        // Posted with the path's lines taken now: the render thread does not
        // read the path while this thread may change it.
        s.updateInstruction(instructionId);
        if (nextId != 0)
            s.updateInstruction(nextId);
    });
}

void SceneProxy::onUpdateMechanismPose(uint id)
{
    // The poses are read when the task runs, not when the signal arrives. Mechanism 5 gets the key
    // (5 << 32) | 1 = 21474836481, so a burst of signals for it leaves one waiting task and that
    // task shows the newest pose.
    withScene("mechanism pose", [&](visual::Scene& s) {
        // The task looks the mechanism up when it runs: it may be gone by
        // then, and a link or joint may have no visual.
        s.addRenderTask(
            [&s, id] {
                if (!physics::World::HasMechanism(id))
                    return;
                const physics::Mechanism* mechanism = physics::World::GetMechanism(id);
                for (const auto& link : mechanism->links())
                    if (s.HasVisual(link->id()))
                        s.GetVisual(link->id())->setPose(rob::PoseTemplate<float>(mechanism->getLinkPose(link->id())));
                // Joint poses are looked up by the joint's index in the mechanism, link poses by
                // id; the visuals go by id in both loops.
                for (const auto& joint : mechanism->joints())
                    if (s.HasVisual(joint->id()))
                        s.GetVisual(joint->id())->setPose(
                            rob::PoseTemplate<float>(mechanism->getJointPose(joint->index())));
            },
            MechanismPoseKey(id));
    });
}

// Start and resume switch the line off, pause and end switch it on again; the PE simulation has
// only the start and end pair.
SelectionProxy::SelectionProxy()
{
    auto* broker = broker::SignalBrokerPrivate::inst();
    connect(broker, &broker::SignalBrokerPrivate::startSimulation, this, [this] { setSelectionLineEnabled(false); });
    connect(broker, &broker::SignalBrokerPrivate::endSimulation, this, [this] { setSelectionLineEnabled(true); });
    connect(broker, &broker::SignalBrokerPrivate::pauseSimulation, this, [this] { setSelectionLineEnabled(true); });
    connect(broker, &broker::SignalBrokerPrivate::resumeSimulation, this, [this] { setSelectionLineEnabled(false); });
    connect(broker, &broker::SignalBrokerPrivate::startPESimulation, this, [this] { setSelectionLineEnabled(false); });
    connect(broker, &broker::SignalBrokerPrivate::endPESimulation, this, [this] { setSelectionLineEnabled(true); });
}

void SelectionProxy::setSelectionLineEnabled(bool enabled)
{
    // The job captures just the flag, not the proxy, so it does not depend on the proxy still
    // existing when it runs. The selection and the scene are looked up inside it for the same
    // reason.
    simulation::Simulation::inst()->addJob([enabled] {
        auto* selection = selection::VisualSelection::Get();
        if (!selection)
            return;
        // Lines switched on are brought up to date from their visuals, which
        // the scene's lock keeps still, as for the picking rebuild.
        visual::Scene* scene = visual::Scene::Get();
        if (!scene) {
            selection->setLineEnabled(enabled);
            return;
        }
        std::lock_guard lock(scene->mutex());
        selection->setLineEnabled(enabled);
    });
}

} // namespace vtl::gui

#include "moc_SceneProxy.cpp"
