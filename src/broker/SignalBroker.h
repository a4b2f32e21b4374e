/*
 * Lets code announce an application event with a static call, without holding the bus object.
 * Control goes from the function to the matching signal and on to the connected slots: direct
 * listeners have finished when the call returns, queued ones run later. Nothing is stored on the
 * way, so a listener that connects afterwards does not learn of earlier events. Some specific
 * events, such as smartComponentAdded and taskRemoved, also set off a general one through links
 * made in the SignalBrokerPrivate constructor, so callers announce just the specific one.
 */
#pragma once

#include "broker/BrokerTypes.h"

#include <QtGlobal>

namespace vtl::broker {

// Announces application events: each function emits the signal of the same
// name on SignalBrokerPrivate::inst(), on the caller's thread, with its
// arguments unchanged. mechanismPoseAdded, mechanismPoseModified,
// mechanismPoseRemoved, itemRenamed and seekBarVisibleChanged have no function
// here; emit them on SignalBrokerPrivate::inst().
class SignalBroker
{
public:
    static void stationLoaded();
    static void visibilityChanged(uint id, bool visible);
    // Meant for objects other than smart components: smartComponentAdded(7, 2) already leads to
    // layoutObjectAdded(7, 2), and a further call would make listeners handle object 7 twice.
    static void layoutObjectAdded(uint objectId, uint parentId);
    static void loadFireStarted(uint idx);
    static void loadFireFailed(uint idx);
    static void loadFireSucceeded(uint idx);
    static void loadFireFinished(vtl::geometry::CadLoaderListPtr loaders);
    static void geometryImported();
    // Also follows from postRemoveSC with the same two ids, but not from preRemoveSC.
    static void layoutObjectRemoved(uint objectId, uint parentId);
    // The old parent comes before the new one, as in smartComponentMoved, whose arguments are
    // forwarded to this event by position. All three are uint, so a swapped pair compiles
    // unnoticed.
    static void layoutObjectMoved(uint objectId, uint oldParentId, uint newParentId);
    static void worldPoseChanged(uint id);
    static void jointValueChanged(uint mechaId);
    static void collisionLoaded();
    static void detectCollision(int frameCount, bool isCollision, uint bodyId0, uint bodyId1);
    // Both lists travel by value: a queued listener gets its own copies, and the caller may change
    // its vectors as soon as the call returns.
    static void collisionHighlightChanged(std::vector<uint> addedIds, std::vector<uint> removedIds);
    static void pauseSimulationOnCollision();
    static void simulationTimeChanged(double second);
    static void smartComponentAdded(uint scId, uint parentId);
    // Has no general counterpart. Until postRemoveSC is announced, listeners of
    // layoutObjectRemoved have not been told that the component is going.
    static void preRemoveSC(uint scId, uint parentId);
    static void postRemoveSC(uint scId, uint parentId);
    static void smartComponentMoved(uint scId, uint oldParentId, uint newParentId);
    static void objectIndexChanged(uint objectId, uint oldIndex, uint dstIndex);
    static void attachmentAdded(uint srcId, uint targetId);
    static void attachmentDeleted(uint srcId);
    static void librarySaved(uint objectId);
    static void libraryDisconnected(uint objectId);
    // Reached through taskRemoved, wobjRemoved, tooldataRemoved, speeddataRemoved and
    // instructionRemoved as well, so those removals need no separate call. For example,
    // taskRemoved(5, 1) produces dataObjectRemoved(5, 1).
    static void dataObjectRemoved(uint objectId, uint parentId);
    // Additions of tasks and other data objects are not forwarded to a general event; the links
    // exist for removals alone.
    static void taskAdded(uint taskId, uint parentId);
    static void taskRemoved(uint taskId, uint parentId);
    static void wobjAdded(uint wobjId, uint parentId);
    static void wobjRemoved(uint wobjId, uint parentId);
    static void tooldataAdded(uint tdId);
    // Takes the parent id, which tooldataAdded does without, because dataObjectRemoved is emitted
    // with the same two arguments.
    static void tooldataRemoved(uint tooldataId, uint parentId);
    static void speeddataAdded(uint id, uint taskId);
    static void speeddataRemoved(uint speeddataId, uint parentId);
    static void updateSpeedData(uint sdId, uint taskId);
    // Passes bare pointers: if a listener is queued, both objects must stay alive until its slot
    // has run, not merely until this call returns.
    static void instructionAdded(const vtl::task::Instruction *inst, const vtl::task::Path *path, uint index);
    // Carries ids instead of pointers, so a listener that runs late is not handed the address of
    // an instruction that may be gone.
    static void instructionRemoved(uint instructionId, uint parentId);
    static void instructionChanged(uint instId, uint pathId);
    static void jumpToPathBeginning();
    static void operationAdded(vtl::task::Operation *operation);
    // Does not lead to dataObjectRemoved, unlike the removal of an instruction, and gives no
    // parent id.
    static void operationRemoved(uint operationId);
    static void genericOperationMoved(uint operationId, uint currentParentId);
    static void controllerAdded(uint id);
    static void controllerDeleted(uint id, std::string name);
    static void signalCreated(uint controllerId, uint signalId);
    static void signalRemoved(uint controllerId, uint signalId);
    static void signalModified(uint controllerId, uint signalId);
    static void createController(vtl::layout::Manipulator *manip);
    static void setDSignalValue(uint ctrlId, uint signalId, int value);
    static void pathEndReached();
    static void pathBeginningReached();
    static void targetReached();
    static void pathError();
    static void taskStatusChanged(uint id, int s);
    // The pose reaches direct listeners by reference, so it need only outlive this call; a
    // listener that wants it later has to copy it.
    static void updateExternalAxisBaseFrames(uint deviceId, const rob::Pose &pose);
    static void signalValueChanged(uint controllerId, uint signalId);
    static void propagateSignal(uint ctrlId, uint sigId, vtl::signal_value_t v, bool inSim);
    static void ulvarSourceFileChanged(std::filesystem::path filepath);
    static void motionPointerChanged(uint controller, uint taskId, std::filesystem::path file, uint pp);
    static void reportBreakpointInvalid(uint controller, std::filesystem::path file, uint line);
    static void reportWatchpointInvalid(uint controller, std::filesystem::path file, uint line, std::string var);
    static void debugStatusChanged(uint status);
    static void taskNeedCompile(uint controller, uint task);
    static void mechanicalUnitGroupChanged(uint mugId);
    static void mechanicalUnitRemoved(uint controllerId, uint muId);
    static void mechanicalUnitAdded(uint controllerId, uint muId);
    static void motionTimeChanged(uint curSegIdx, qint64 segTime);
    static void appendOutputContent(std::string str);
    static void saveStation();
    static void cleanChanged(bool clean);
    static void snapResultInvalidated();
    static void addScenario(uint id, const std::string &name);
    static void removeScenario(uint id);
    // Just an announcement: the broker remembers no active scenario, so the call has no effect
    // unless a listener is connected.
    static void setActiveScenario(uint id);
    static void addController(const vtl::simulation::Controller *c);
    static void removeController(uint id);
    static void addSmartComponent(const vtl::simulation::SmartComponent *sc);
    static void removeSmartComponent(uint scId);
    static void savedStatesChanged();
    static void setMotionFinished();
    static void setMotionPaused();
    static void setMotionError();
    static void setSimulationTime(double time);
    static void setRestorable(bool b);
    static void reportSimulationEvent(std::string name, uint instructionId);
    static void restoreSimulation();
    static void planInstructionsChanged();
    static void pathTargetPosesChanged(std::vector<uint> pathIds);
    static void renderStatusChanged();
    static void updateToolData(uint tdId);
    static void updateWObj(uint wobjId);
    static void updatePath(uint pathId);
    static void updateTarget(uint targetId);
    static void setVisualPose(uint id, const rob::Pose &pose);
    // The broker neither copies nor deletes plist. Who frees it has to be settled between caller
    // and listener, and several listeners would share the one list.
    static void addIsoCurves(uint bodyId, vtl::geometry::PointList *plist);
    static void frameTicked(double frameTime);
    static void updateMechanismPose(uint id);
    static void pointCloudSelected(const vtl::PointCloudResults *results);
    static void edgeClicked(uint bodyId, const TopoDS_Edge &edge, int btn, int modifiers);
    static void faceClicked(uint bodyId, uint faceIndex, const TopoDS_Face &face, int btn, int modifiers);
    static void nothingClicked(int btn, int modifiers);
    static void snapPositionChanged(const rob::Pos &pointWorldPos);
    static void messageBox(const std::string &msg);
    static void updateScene();
    static void notifyScene();
    static void progressUpdated(uint idx, int status);
    static void cameraMoved();
    static void smartComponentUpdated(uint scId);
    static void scPropertyValueChanged(uint propertyId, uint scId);
    static void scSignalValueChanged(uint signalId, uint scId);
    static void signalConnectionDeleted(uint id, uint oldId);
    static void propertyConnectionDeleted(uint id, uint oldId);
    static void signalConnectionCreated(uint id, uint oldId);
    static void propertyConnectionCreated(uint id, uint oldId);
    static void scFirstCreated(uint id, uint parentId);
    static void componentRoleChanged(uint parentId, uint toolId);
    static void componentPropertyCreated(uint propertyId, uint scId);
    static void componentPropertyDeleted(uint propertyId, uint scId);
    static void smartSetDSignalValue(uint selectedId, uint signalId, int value);
    static void addAttachment(uint source, uint target, const rob::Pose &pose);
    static void deleteAttachment(uint source, uint target, uint srcParent, const rob::Pose &srcPose);
    static void setInfoBoxPos(float x, float y, float z);
    static void setInfoBoxText(const std::string &text);
    static void setInfoBoxVisible(bool v);
    static void startPESimulation();
    static void endPESimulation();
    static void startSimulation();
    static void endSimulation();
    static void pauseSimulation();
    static void resumeSimulation();
    static void setUndoStackCurrentIndex(int index);
    static void jogLinearSucceeded(const rob::Pose &wristPoseTF);
    static void jogLinearFailed(int errorId, const rob::Pose &wristPoseTF);
    static void jumpToTargetSucceeded();
    static void jumpToTargetFailed();
    static void reachabilityChanged(uint targetId, std::string reachability);
    static void configurationCalculated();
    static void customOperationMenuClicked(uint menuIndex, uint opId);
    // Omitted supplements arrive as empty strings, so reportEvent(id) still emits four arguments.
    // The defaults are repeated in SignalBrokerPrivate; the two sets have to stay equal, or the
    // same short call would mean different things on the two classes.
    static void reportEvent(std::string eventId, std::string supplement1 = "", std::string supplement2 = "", std::string supplement3 = "");
    static void reportMotionEvent(std::string eventId, uint instructionId, std::string supplement1 = "");

private:
    // Private because the functions are static and there is no state that an instance could hold.
    SignalBroker() = default;
    ~SignalBroker() = default;
};

} // namespace vtl::broker
