/*
 * Passes program-wide events from the code that raises them to whoever is connected, so that the
 * two sides need not know each other. Each method emits the signal of the same name on the one
 * SignalBrokerPrivate instance, with its arguments in the same order, and keeps, checks and
 * filters nothing itself. By Qt's rules a directly connected receiver runs before the method
 * returns, while a queued one runs later on copies of the arguments. Arguments taken by value are
 * moved onward, and pointers and references stay the caller's concern. No method returns a result,
 * so an answer has to come back as another event.
 */
#include "broker/SignalBroker.h"

#include "broker/SignalBrokerPrivate.h"

#include <utility>

namespace vtl::broker {

void SignalBroker::stationLoaded()
{
    emit SignalBrokerPrivate::inst()->stationLoaded();
}

void SignalBroker::visibilityChanged(uint id, bool visible)
{
    emit SignalBrokerPrivate::inst()->visibilityChanged(id, visible);
}

void SignalBroker::layoutObjectAdded(uint objectId, uint parentId)
{
    emit SignalBrokerPrivate::inst()->layoutObjectAdded(objectId, parentId);
}

void SignalBroker::loadFireStarted(uint idx)
{
    emit SignalBrokerPrivate::inst()->loadFireStarted(idx);
}

void SignalBroker::loadFireFailed(uint idx)
{
    emit SignalBrokerPrivate::inst()->loadFireFailed(idx);
}

void SignalBroker::loadFireSucceeded(uint idx)
{
    emit SignalBrokerPrivate::inst()->loadFireSucceeded(idx);
}

// The loaders sit in unique_ptrs, so the list itself cannot be copied; the shared pointer lets
// several receivers hold the same list. The move gives up this method's own share, and a receiver
// that needs the loaders after its slot ends must keep a copy of the pointer.
void SignalBroker::loadFireFinished(vtl::geometry::CadLoaderListPtr loaders)
{
    emit SignalBrokerPrivate::inst()->loadFireFinished(std::move(loaders));
}

void SignalBroker::geometryImported()
{
    emit SignalBrokerPrivate::inst()->geometryImported();
}

void SignalBroker::layoutObjectRemoved(uint objectId, uint parentId)
{
    emit SignalBrokerPrivate::inst()->layoutObjectRemoved(objectId, parentId);
}

// The old parent comes before the new one: object 12 going from parent 3 to parent 5 is (12, 3,
// 5). All three are plain uints, so swapped arguments still compile.
void SignalBroker::layoutObjectMoved(uint objectId, uint oldParentId, uint newParentId)
{
    emit SignalBrokerPrivate::inst()->layoutObjectMoved(objectId, oldParentId, newParentId);
}

// Carries the id without the pose, so a receiver has to look the pose up itself. Through a queued
// connection it then sees the pose of that later moment, which may be newer than the one that
// raised the event.
void SignalBroker::worldPoseChanged(uint id)
{
    emit SignalBrokerPrivate::inst()->worldPoseChanged(id);
}

void SignalBroker::jointValueChanged(uint mechaId)
{
    emit SignalBrokerPrivate::inst()->jointValueChanged(mechaId);
}

void SignalBroker::collisionLoaded()
{
    emit SignalBrokerPrivate::inst()->collisionLoaded();
}

// The body ids are passed on whatever isCollision says, so a receiver must test the flag before it
// treats the pair as colliding.
void SignalBroker::detectCollision(int frameCount, bool isCollision, uint bodyId0, uint bodyId1)
{
    emit SignalBrokerPrivate::inst()->detectCollision(frameCount, isCollision, bodyId0, bodyId1);
}

// Both lists have the same type, so their order is the one thing that tells added from removed. An
// empty list is passed on like any other, and a change with ids on one side alone is still a
// single event.
void SignalBroker::collisionHighlightChanged(std::vector<uint> addedIds, std::vector<uint> removedIds)
{
    emit SignalBrokerPrivate::inst()->collisionHighlightChanged(std::move(addedIds), std::move(removedIds));
}

void SignalBroker::pauseSimulationOnCollision()
{
    emit SignalBrokerPrivate::inst()->pauseSimulationOnCollision();
}

void SignalBroker::simulationTimeChanged(double second)
{
    emit SignalBrokerPrivate::inst()->simulationTimeChanged(second);
}

void SignalBroker::smartComponentAdded(uint scId, uint parentId)
{
    emit SignalBrokerPrivate::inst()->smartComponentAdded(scId, parentId);
}

// Announces and removes nothing itself. The caller has to place this call and postRemoveSC around
// the removal, as nothing here pairs them up. A receiver that must still read the component needs
// a direct connection, since a queued slot may run after the removal.
void SignalBroker::preRemoveSC(uint scId, uint parentId)
{
    emit SignalBrokerPrivate::inst()->preRemoveSC(scId, parentId);
}

void SignalBroker::postRemoveSC(uint scId, uint parentId)
{
    emit SignalBrokerPrivate::inst()->postRemoveSC(scId, parentId);
}

void SignalBroker::smartComponentMoved(uint scId, uint oldParentId, uint newParentId)
{
    emit SignalBrokerPrivate::inst()->smartComponentMoved(scId, oldParentId, newParentId);
}

// The old index comes before the new one: moving object 9 from place 4 to place 1 is (9, 4, 1).
void SignalBroker::objectIndexChanged(uint objectId, uint oldIndex, uint dstIndex)
{
    emit SignalBrokerPrivate::inst()->objectIndexChanged(objectId, oldIndex, dstIndex);
}

void SignalBroker::attachmentAdded(uint srcId, uint targetId)
{
    emit SignalBrokerPrivate::inst()->attachmentAdded(srcId, targetId);
}

// Names the source alone, unlike attachmentAdded, so a receiver that needs the former target must
// have remembered it.
void SignalBroker::attachmentDeleted(uint srcId)
{
    emit SignalBrokerPrivate::inst()->attachmentDeleted(srcId);
}

void SignalBroker::librarySaved(uint objectId)
{
    emit SignalBrokerPrivate::inst()->librarySaved(objectId);
}

void SignalBroker::libraryDisconnected(uint objectId)
{
    emit SignalBrokerPrivate::inst()->libraryDisconnected(objectId);
}

void SignalBroker::dataObjectRemoved(uint objectId, uint parentId)
{
    emit SignalBrokerPrivate::inst()->dataObjectRemoved(objectId, parentId);
}

void SignalBroker::taskAdded(uint taskId, uint parentId)
{
    emit SignalBrokerPrivate::inst()->taskAdded(taskId, parentId);
}

void SignalBroker::taskRemoved(uint taskId, uint parentId)
{
    emit SignalBrokerPrivate::inst()->taskRemoved(taskId, parentId);
}

void SignalBroker::wobjAdded(uint wobjId, uint parentId)
{
    emit SignalBrokerPrivate::inst()->wobjAdded(wobjId, parentId);
}

void SignalBroker::wobjRemoved(uint wobjId, uint parentId)
{
    emit SignalBrokerPrivate::inst()->wobjRemoved(wobjId, parentId);
}

// Gives no parent id, although tooldataRemoved does; a receiver that files tool data under a
// parent has to find that parent from tdId.
void SignalBroker::tooldataAdded(uint tdId)
{
    emit SignalBrokerPrivate::inst()->tooldataAdded(tdId);
}

void SignalBroker::tooldataRemoved(uint tooldataId, uint parentId)
{
    emit SignalBrokerPrivate::inst()->tooldataRemoved(tooldataId, parentId);
}

void SignalBroker::speeddataAdded(uint id, uint taskId)
{
    emit SignalBrokerPrivate::inst()->speeddataAdded(id, taskId);
}

void SignalBroker::speeddataRemoved(uint speeddataId, uint parentId)
{
    emit SignalBrokerPrivate::inst()->speeddataRemoved(speeddataId, parentId);
}

void SignalBroker::updateSpeedData(uint sdId, uint taskId)
{
    emit SignalBrokerPrivate::inst()->updateSpeedData(sdId, taskId);
}

// Passes bare pointers, and a queued connection copies the pointer and not the object. Both
// objects must therefore outlive the last receiver's slot. instructionRemoved works with ids
// instead, so a receiver that wants to match the two events should note the instruction's id here.
void SignalBroker::instructionAdded(const vtl::task::Instruction *inst, const vtl::task::Path *path, uint index)
{
    emit SignalBrokerPrivate::inst()->instructionAdded(inst, path, index);
}

void SignalBroker::instructionRemoved(uint instructionId, uint parentId)
{
    emit SignalBrokerPrivate::inst()->instructionRemoved(instructionId, parentId);
}

void SignalBroker::instructionChanged(uint instId, uint pathId)
{
    emit SignalBrokerPrivate::inst()->instructionChanged(instId, pathId);
}

void SignalBroker::jumpToPathBeginning()
{
    emit SignalBrokerPrivate::inst()->jumpToPathBeginning();
}

// The pointer is not const, so a receiver can change the operation, and receivers called after it
// see that change.
void SignalBroker::operationAdded(vtl::task::Operation *operation)
{
    emit SignalBrokerPrivate::inst()->operationAdded(operation);
}

void SignalBroker::operationRemoved(uint operationId)
{
    emit SignalBrokerPrivate::inst()->operationRemoved(operationId);
}

void SignalBroker::genericOperationMoved(uint operationId, uint currentParentId)
{
    emit SignalBrokerPrivate::inst()->genericOperationMoved(operationId, currentParentId);
}

void SignalBroker::controllerAdded(uint id)
{
    emit SignalBrokerPrivate::inst()->controllerAdded(id);
}

// The name travels with the id, so a receiver can still show it without looking up a controller
// that may be gone by then.
void SignalBroker::controllerDeleted(uint id, std::string name)
{
    emit SignalBrokerPrivate::inst()->controllerDeleted(id, std::move(name));
}

void SignalBroker::signalCreated(uint controllerId, uint signalId)
{
    emit SignalBrokerPrivate::inst()->signalCreated(controllerId, signalId);
}

void SignalBroker::signalRemoved(uint controllerId, uint signalId)
{
    emit SignalBrokerPrivate::inst()->signalRemoved(controllerId, signalId);
}

void SignalBroker::signalModified(uint controllerId, uint signalId)
{
    emit SignalBrokerPrivate::inst()->signalModified(controllerId, signalId);
}

// A request with no reply: the caller gets no controller or id back from this call. The
// manipulator must stay alive until the receivers have run.
void SignalBroker::createController(vtl::layout::Manipulator *manip)
{
    emit SignalBrokerPrivate::inst()->createController(manip);
}

void SignalBroker::setDSignalValue(uint ctrlId, uint signalId, int value)
{
    emit SignalBrokerPrivate::inst()->setDSignalValue(ctrlId, signalId, value);
}

void SignalBroker::pathEndReached()
{
    emit SignalBrokerPrivate::inst()->pathEndReached();
}

void SignalBroker::pathBeginningReached()
{
    emit SignalBrokerPrivate::inst()->pathBeginningReached();
}

void SignalBroker::targetReached()
{
    emit SignalBrokerPrivate::inst()->targetReached();
}

void SignalBroker::pathError()
{
    emit SignalBrokerPrivate::inst()->pathError();
}

// The status is a bare int passed on unchecked, so emitter and receivers must agree on the meaning
// of its values.
void SignalBroker::taskStatusChanged(uint id, int s)
{
    emit SignalBrokerPrivate::inst()->taskStatusChanged(id, s);
}

// The pose goes by reference, which needs no more than the type's declaration. A direct receiver
// reads the caller's own object and must copy it to keep it; a queued connection makes a copy and
// needs the type known to Qt's meta-type system.
void SignalBroker::updateExternalAxisBaseFrames(uint deviceId, const rob::Pose &pose)
{
    emit SignalBrokerPrivate::inst()->updateExternalAxisBaseFrames(deviceId, pose);
}

// Says that a value changed but not what it is; propagateSignal is the event that carries the
// value along.
void SignalBroker::signalValueChanged(uint controllerId, uint signalId)
{
    emit SignalBrokerPrivate::inst()->signalValueChanged(controllerId, signalId);
}

void SignalBroker::propagateSignal(uint ctrlId, uint sigId, vtl::signal_value_t v, bool inSim)
{
    emit SignalBrokerPrivate::inst()->propagateSignal(ctrlId, sigId, std::move(v), inSim);
}

void SignalBroker::ulvarSourceFileChanged(std::filesystem::path filepath)
{
    emit SignalBrokerPrivate::inst()->ulvarSourceFileChanged(std::move(filepath));
}

void SignalBroker::motionPointerChanged(uint controller, uint taskId, std::filesystem::path file, uint pp)
{
    emit SignalBrokerPrivate::inst()->motionPointerChanged(controller, taskId, std::move(file), pp);
}

void SignalBroker::reportBreakpointInvalid(uint controller, std::filesystem::path file, uint line)
{
    emit SignalBrokerPrivate::inst()->reportBreakpointInvalid(controller, std::move(file), line);
}

// The two moves take from different parameters, so the unspecified order in which arguments are
// evaluated does no harm. Neither file nor var may be read after this statement.
void SignalBroker::reportWatchpointInvalid(uint controller, std::filesystem::path file, uint line, std::string var)
{
    emit SignalBrokerPrivate::inst()->reportWatchpointInvalid(controller, std::move(file), line, std::move(var));
}

void SignalBroker::debugStatusChanged(uint status)
{
    emit SignalBrokerPrivate::inst()->debugStatusChanged(status);
}

void SignalBroker::taskNeedCompile(uint controller, uint task)
{
    emit SignalBrokerPrivate::inst()->taskNeedCompile(controller, task);
}

void SignalBroker::mechanicalUnitGroupChanged(uint mugId)
{
    emit SignalBrokerPrivate::inst()->mechanicalUnitGroupChanged(mugId);
}

void SignalBroker::mechanicalUnitRemoved(uint controllerId, uint muId)
{
    emit SignalBrokerPrivate::inst()->mechanicalUnitRemoved(controllerId, muId);
}

void SignalBroker::mechanicalUnitAdded(uint controllerId, uint muId)
{
    emit SignalBrokerPrivate::inst()->mechanicalUnitAdded(controllerId, muId);
}

// The segment time is a 64-bit integer here, while simulationTimeChanged carries a double, so the
// two should not be mixed without a conversion.
void SignalBroker::motionTimeChanged(uint curSegIdx, qint64 segTime)
{
    emit SignalBrokerPrivate::inst()->motionTimeChanged(curSegIdx, segTime);
}

void SignalBroker::appendOutputContent(std::string str)
{
    emit SignalBrokerPrivate::inst()->appendOutputContent(std::move(str));
}

void SignalBroker::saveStation()
{
    emit SignalBrokerPrivate::inst()->saveStation();
}

void SignalBroker::cleanChanged(bool clean)
{
    emit SignalBrokerPrivate::inst()->cleanChanged(clean);
}

void SignalBroker::snapResultInvalidated()
{
    emit SignalBrokerPrivate::inst()->snapResultInvalidated();
}

// The name is passed by reference, without a copy for direct receivers. One that keeps it must
// copy the string, since the caller's may be gone after the call.
void SignalBroker::addScenario(uint id, const std::string &name)
{
    emit SignalBrokerPrivate::inst()->addScenario(id, name);
}

void SignalBroker::removeScenario(uint id)
{
    emit SignalBrokerPrivate::inst()->removeScenario(id);
}

void SignalBroker::setActiveScenario(uint id)
{
    emit SignalBrokerPrivate::inst()->setActiveScenario(id);
}

// Adding hands over a pointer and removeController an id. A receiver that stores the pointer must
// drop it when that id is removed, because holding it does not keep the controller alive.
void SignalBroker::addController(const vtl::simulation::Controller *c)
{
    emit SignalBrokerPrivate::inst()->addController(c);
}

void SignalBroker::removeController(uint id)
{
    emit SignalBrokerPrivate::inst()->removeController(id);
}

void SignalBroker::addSmartComponent(const vtl::simulation::SmartComponent *sc)
{
    emit SignalBrokerPrivate::inst()->addSmartComponent(sc);
}

void SignalBroker::removeSmartComponent(uint scId)
{
    emit SignalBrokerPrivate::inst()->removeSmartComponent(scId);
}

void SignalBroker::savedStatesChanged()
{
    emit SignalBrokerPrivate::inst()->savedStatesChanged();
}

void SignalBroker::setMotionFinished()
{
    emit SignalBrokerPrivate::inst()->setMotionFinished();
}

void SignalBroker::setMotionPaused()
{
    emit SignalBrokerPrivate::inst()->setMotionPaused();
}

void SignalBroker::setMotionError()
{
    emit SignalBrokerPrivate::inst()->setMotionError();
}

// A separate event from simulationTimeChanged: emitting one does not emit the other here, so a
// receiver of both must be connected to both.
void SignalBroker::setSimulationTime(double time)
{
    emit SignalBrokerPrivate::inst()->setSimulationTime(time);
}

void SignalBroker::setRestorable(bool b)
{
    emit SignalBrokerPrivate::inst()->setRestorable(b);
}

void SignalBroker::reportSimulationEvent(std::string name, uint instructionId)
{
    emit SignalBrokerPrivate::inst()->reportSimulationEvent(std::move(name), instructionId);
}

void SignalBroker::restoreSimulation()
{
    emit SignalBrokerPrivate::inst()->restoreSimulation();
}

void SignalBroker::planInstructionsChanged()
{
    emit SignalBrokerPrivate::inst()->planInstructionsChanged();
}

// One event covers a whole batch of paths, which spares receivers a refresh for each path. An
// empty batch is emitted too.
void SignalBroker::pathTargetPosesChanged(std::vector<uint> pathIds)
{
    emit SignalBrokerPrivate::inst()->pathTargetPosesChanged(std::move(pathIds));
}

void SignalBroker::renderStatusChanged()
{
    emit SignalBrokerPrivate::inst()->renderStatusChanged();
}

void SignalBroker::updateToolData(uint tdId)
{
    emit SignalBrokerPrivate::inst()->updateToolData(tdId);
}

void SignalBroker::updateWObj(uint wobjId)
{
    emit SignalBrokerPrivate::inst()->updateWObj(wobjId);
}

void SignalBroker::updatePath(uint pathId)
{
    emit SignalBrokerPrivate::inst()->updatePath(pathId);
}

void SignalBroker::updateTarget(uint targetId)
{
    emit SignalBrokerPrivate::inst()->updateTarget(targetId);
}

void SignalBroker::setVisualPose(uint id, const rob::Pose &pose)
{
    emit SignalBrokerPrivate::inst()->setVisualPose(id, pose);
}

// Nothing is copied or freed here, and every receiver gets the same pointer. The signature does
// not say who owns the list, so settle that between emitter and receiver before changing either.
void SignalBroker::addIsoCurves(uint bodyId, vtl::geometry::PointList *plist)
{
    emit SignalBrokerPrivate::inst()->addIsoCurves(bodyId, plist);
}

void SignalBroker::frameTicked(double frameTime)
{
    emit SignalBrokerPrivate::inst()->frameTicked(frameTime);
}

void SignalBroker::updateMechanismPose(uint id)
{
    emit SignalBrokerPrivate::inst()->updateMechanismPose(id);
}

// Points to the caller's map, which must live until the receivers are done. Points 0 and 4 of
// cloud 7 arrive as the entry 7 -> {0, 4}.
void SignalBroker::pointCloudSelected(const vtl::PointCloudResults *results)
{
    emit SignalBrokerPrivate::inst()->pointCloudSelected(results);
}

void SignalBroker::edgeClicked(uint bodyId, const TopoDS_Edge &edge, int btn, int modifiers)
{
    emit SignalBrokerPrivate::inst()->edgeClicked(bodyId, edge, btn, modifiers);
}

// The body id comes before the face index, both as uints. Button and modifiers are bare ints, so a
// receiver must convert them back to the enumerations the emitter used.
void SignalBroker::faceClicked(uint bodyId, uint faceIndex, const TopoDS_Face &face, int btn, int modifiers)
{
    emit SignalBrokerPrivate::inst()->faceClicked(bodyId, faceIndex, face, btn, modifiers);
}

void SignalBroker::nothingClicked(int btn, int modifiers)
{
    emit SignalBrokerPrivate::inst()->nothingClicked(btn, modifiers);
}

void SignalBroker::snapPositionChanged(const rob::Pos &pointWorldPos)
{
    emit SignalBrokerPrivate::inst()->snapPositionChanged(pointWorldPos);
}

// Returns no answer, so a caller cannot learn from this call whether or how the user responded.
void SignalBroker::messageBox(const std::string &msg)
{
    emit SignalBrokerPrivate::inst()->messageBox(msg);
}

void SignalBroker::updateScene()
{
    emit SignalBrokerPrivate::inst()->updateScene();
}

void SignalBroker::notifyScene()
{
    emit SignalBrokerPrivate::inst()->notifyScene();
}

void SignalBroker::progressUpdated(uint idx, int status)
{
    emit SignalBrokerPrivate::inst()->progressUpdated(idx, status);
}

void SignalBroker::cameraMoved()
{
    emit SignalBrokerPrivate::inst()->cameraMoved();
}

void SignalBroker::smartComponentUpdated(uint scId)
{
    emit SignalBrokerPrivate::inst()->smartComponentUpdated(scId);
}

// Here the property id comes first and its owner second, and the smart component signal event
// below does the same. The controller events, such as signalValueChanged, put the owner first.
// Mixing up the two orders still compiles.
void SignalBroker::scPropertyValueChanged(uint propertyId, uint scId)
{
    emit SignalBrokerPrivate::inst()->scPropertyValueChanged(propertyId, scId);
}

void SignalBroker::scSignalValueChanged(uint signalId, uint scId)
{
    emit SignalBrokerPrivate::inst()->scSignalValueChanged(signalId, scId);
}

void SignalBroker::signalConnectionDeleted(uint id, uint oldId)
{
    emit SignalBrokerPrivate::inst()->signalConnectionDeleted(id, oldId);
}

void SignalBroker::propertyConnectionDeleted(uint id, uint oldId)
{
    emit SignalBrokerPrivate::inst()->propertyConnectionDeleted(id, oldId);
}

void SignalBroker::signalConnectionCreated(uint id, uint oldId)
{
    emit SignalBrokerPrivate::inst()->signalConnectionCreated(id, oldId);
}

void SignalBroker::propertyConnectionCreated(uint id, uint oldId)
{
    emit SignalBrokerPrivate::inst()->propertyConnectionCreated(id, oldId);
}

void SignalBroker::scFirstCreated(uint id, uint parentId)
{
    emit SignalBrokerPrivate::inst()->scFirstCreated(id, parentId);
}

// The parent id comes first here, unlike scFirstCreated, which puts it last.
void SignalBroker::componentRoleChanged(uint parentId, uint toolId)
{
    emit SignalBrokerPrivate::inst()->componentRoleChanged(parentId, toolId);
}

void SignalBroker::componentPropertyCreated(uint propertyId, uint scId)
{
    emit SignalBrokerPrivate::inst()->componentPropertyCreated(propertyId, scId);
}

void SignalBroker::componentPropertyDeleted(uint propertyId, uint scId)
{
    emit SignalBrokerPrivate::inst()->componentPropertyDeleted(propertyId, scId);
}

void SignalBroker::smartSetDSignalValue(uint selectedId, uint signalId, int value)
{
    emit SignalBrokerPrivate::inst()->smartSetDSignalValue(selectedId, signalId, value);
}

void SignalBroker::addAttachment(uint source, uint target, const rob::Pose &pose)
{
    emit SignalBrokerPrivate::inst()->addAttachment(source, target, pose);
}

// Carries more than addAttachment does: the parent and pose of the source come along, so a
// receiver can use them without looking them up.
void SignalBroker::deleteAttachment(uint source, uint target, uint srcParent, const rob::Pose &srcPose)
{
    emit SignalBrokerPrivate::inst()->deleteAttachment(source, target, srcParent, srcPose);
}

// Takes floats, so a double coordinate is rounded at the call to about seven significant digits;
// 1234.56789 arrives as roughly 1234.5679.
void SignalBroker::setInfoBoxPos(float x, float y, float z)
{
    emit SignalBrokerPrivate::inst()->setInfoBoxPos(x, y, z);
}

void SignalBroker::setInfoBoxText(const std::string &text)
{
    emit SignalBrokerPrivate::inst()->setInfoBoxText(text);
}

void SignalBroker::setInfoBoxVisible(bool v)
{
    emit SignalBrokerPrivate::inst()->setInfoBoxVisible(v);
}

void SignalBroker::startPESimulation()
{
    emit SignalBrokerPrivate::inst()->startPESimulation();
}

void SignalBroker::endPESimulation()
{
    emit SignalBrokerPrivate::inst()->endPESimulation();
}

void SignalBroker::startSimulation()
{
    emit SignalBrokerPrivate::inst()->startSimulation();
}

void SignalBroker::endSimulation()
{
    emit SignalBrokerPrivate::inst()->endSimulation();
}

void SignalBroker::pauseSimulation()
{
    emit SignalBrokerPrivate::inst()->pauseSimulation();
}

void SignalBroker::resumeSimulation()
{
    emit SignalBrokerPrivate::inst()->resumeSimulation();
}

void SignalBroker::setUndoStackCurrentIndex(int index)
{
    emit SignalBrokerPrivate::inst()->setUndoStackCurrentIndex(index);
}

void SignalBroker::jogLinearSucceeded(const rob::Pose &wristPoseTF)
{
    emit SignalBrokerPrivate::inst()->jogLinearSucceeded(wristPoseTF);
}

// The pose is sent on failure as well as on success, so a receiver gets one for either outcome;
// the error id is what this event adds.
void SignalBroker::jogLinearFailed(int errorId, const rob::Pose &wristPoseTF)
{
    emit SignalBrokerPrivate::inst()->jogLinearFailed(errorId, wristPoseTF);
}

void SignalBroker::jumpToTargetSucceeded()
{
    emit SignalBrokerPrivate::inst()->jumpToTargetSucceeded();
}

void SignalBroker::jumpToTargetFailed()
{
    emit SignalBrokerPrivate::inst()->jumpToTargetFailed();
}

void SignalBroker::reachabilityChanged(uint targetId, std::string reachability)
{
    emit SignalBrokerPrivate::inst()->reachabilityChanged(targetId, std::move(reachability));
}

void SignalBroker::configurationCalculated()
{
    emit SignalBrokerPrivate::inst()->configurationCalculated();
}

void SignalBroker::customOperationMenuClicked(uint menuIndex, uint opId)
{
    emit SignalBrokerPrivate::inst()->customOperationMenuClicked(menuIndex, opId);
}

// Four strings in a row share one type, so the order alone tells the event id from the
// supplements. An unused supplement is passed as an empty string and reaches the receivers as
// such.
void SignalBroker::reportEvent(std::string eventId, std::string supplement1, std::string supplement2, std::string supplement3)
{
    emit SignalBrokerPrivate::inst()->reportEvent(std::move(eventId), std::move(supplement1), std::move(supplement2), std::move(supplement3));
}

// The instruction id sits between the two strings, unlike reportSimulationEvent, where it comes
// last.
void SignalBroker::reportMotionEvent(std::string eventId, uint instructionId, std::string supplement1)
{
    emit SignalBrokerPrivate::inst()->reportMotionEvent(std::move(eventId), instructionId, std::move(supplement1));
}

} // namespace vtl::broker
