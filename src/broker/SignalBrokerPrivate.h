/*
 * Carries events between parts of the program that need not know each other. The single object is
 * created by the first inst() call; its constructor registers the argument types, moves the object
 * to the application's thread if it was created elsewhere, and links eight specific events to four
 * general ones. The links use Qt's automatic connection type: on the broker's thread the general
 * event is emitted inside the specific one, while from another thread it is posted and comes
 * later. QCoreApplication has to exist before the first inst() call for the move to happen.
 */
#pragma once

#include "broker/BrokerTypes.h"

#include <QList>
#include <QObject>
#include <QString>

namespace vtl::broker {

// The process-wide event bus: one signal per application event. Obtain the
// object with inst() and connect to its signals, choosing the connection
// type; emit through SignalBroker or by calling a signal on inst().
//
// Events carrying a reference to a type this library only declares (poses,
// positions, OpenCASCADE edges and faces) cannot be queued: listen to them
// with a direct connection, on the emitting thread.
class SignalBrokerPrivate : public QObject
{
    Q_OBJECT

public:
    // Never null. The object lives on the application's main thread, so
    // chained events announced on worker threads are emitted there.
    static SignalBrokerPrivate *inst();

signals:
    // The declaration order fixes the signal indexes that compiled plug-ins
    // rely on: add new events at the end only.
    void stationLoaded();
    void visibilityChanged(uint id, bool visible);
    // Emitted for plain layout objects and also through the link from smartComponentAdded, so a
    // slot connected to both signals runs twice for one component.
    void layoutObjectAdded(uint objectId, uint parentId);
    void loadFireStarted(uint idx);
    void loadFireFailed(uint idx);
    void loadFireSucceeded(uint idx);
    // The type is written with its namespace to match the name given in registerArgumentTypes(). A
    // new argument type needs an entry there too before queued connections can rely on it.
    void loadFireFinished(vtl::geometry::CadLoaderListPtr loaders);
    void geometryImported();
    void layoutObjectRemoved(uint objectId, uint parentId);
    void layoutObjectMoved(uint objectId, uint oldParentId, uint newParentId);
    void worldPoseChanged(uint id);
    void jointValueChanged(uint mechaId);
    void collisionLoaded();
    void detectCollision(int frameCount, bool isCollision, uint bodyId0, uint bodyId1);
    void collisionHighlightChanged(std::vector<uint> addedIds, std::vector<uint> removedIds);
    void pauseSimulationOnCollision();
    void simulationTimeChanged(double second);
    // On the broker's thread, smartComponentAdded(12, 3) first runs the slots of
    // layoutObjectAdded(12, 3), then its own. Emitted on a worker thread, the order can turn
    // round: direct slots of this signal run at once, and layoutObjectAdded waits for the main
    // event loop.
    void smartComponentAdded(uint scId, uint parentId);
    // Not linked to another signal: a listener that must act before the component is reported as
    // removed has to connect here.
    void preRemoveSC(uint scId, uint parentId);
    void postRemoveSC(uint scId, uint parentId);
    void smartComponentMoved(uint scId, uint oldParentId, uint newParentId);
    void objectIndexChanged(uint objectId, uint oldIndex, uint dstIndex);
    void attachmentAdded(uint srcId, uint targetId);
    void attachmentDeleted(uint srcId);
    void librarySaved(uint objectId);
    void libraryDisconnected(uint objectId);
    // Five removal signals feed this one, and the ids alone do not tell what kind of object went.
    // A listener that needs the kind should use the specific signal. The links forward by
    // position, so the object id must stay first and the parent id second in all of them.
    void dataObjectRemoved(uint objectId, uint parentId);
    void taskAdded(uint taskId, uint parentId);
    void taskRemoved(uint taskId, uint parentId);
    void wobjAdded(uint wobjId, uint parentId);
    void wobjRemoved(uint wobjId, uint parentId);
    void tooldataAdded(uint tdId);
    void tooldataRemoved(uint tooldataId, uint parentId);
    void speeddataAdded(uint id, uint taskId);
    void speeddataRemoved(uint speeddataId, uint parentId);
    void updateSpeedData(uint sdId, uint taskId);
    void instructionAdded(const vtl::task::Instruction *inst, const vtl::task::Path *path, uint index);
    void instructionRemoved(uint instructionId, uint parentId);
    void instructionChanged(uint instId, uint pathId);
    void jumpToPathBeginning();
    void operationAdded(vtl::task::Operation *operation);
    void operationRemoved(uint operationId);
    void genericOperationMoved(uint operationId, uint currentParentId);
    void controllerAdded(uint id);
    // The name is sent along with the id, so a slot that runs after the controller is gone need
    // not look it up.
    void controllerDeleted(uint id, std::string name);
    void signalCreated(uint controllerId, uint signalId);
    void signalRemoved(uint controllerId, uint signalId);
    void signalModified(uint controllerId, uint signalId);
    void createController(vtl::layout::Manipulator *manip);
    void setDSignalValue(uint ctrlId, uint signalId, int value);
    void pathEndReached();
    void pathBeginningReached();
    void targetReached();
    void pathError();
    void taskStatusChanged(uint id, int s);
    void updateExternalAxisBaseFrames(uint deviceId, const rob::Pose &pose);
    void signalValueChanged(uint controllerId, uint signalId);
    void propagateSignal(uint ctrlId, uint sigId, vtl::signal_value_t v, bool inSim);
    void ulvarSourceFileChanged(std::filesystem::path filepath);
    void motionPointerChanged(uint controller, uint taskId, std::filesystem::path file, uint pp);
    void reportBreakpointInvalid(uint controller, std::filesystem::path file, uint line);
    void reportWatchpointInvalid(uint controller, std::filesystem::path file, uint line, std::string var);
    void debugStatusChanged(uint status);
    void taskNeedCompile(uint controller, uint task);
    void mechanicalUnitGroupChanged(uint mugId);
    void mechanicalUnitRemoved(uint controllerId, uint muId);
    void mechanicalUnitAdded(uint controllerId, uint muId);
    void motionTimeChanged(uint curSegIdx, qint64 segTime);
    void appendOutputContent(std::string str);
    void saveStation();
    void cleanChanged(bool clean);
    void snapResultInvalidated();
    // Can be queued although it takes a reference: Qt drops const and & when it normalises a
    // signature, which leaves the registered std::string, and the queued slot receives a copy.
    void addScenario(uint id, const std::string &name);
    void removeScenario(uint id);
    void setActiveScenario(uint id);
    void addController(const vtl::simulation::Controller *c);
    void removeController(uint id);
    void addSmartComponent(const vtl::simulation::SmartComponent *sc);
    void removeSmartComponent(uint scId);
    void savedStatesChanged();
    void setMotionFinished();
    void setMotionPaused();
    void setMotionError();
    void setSimulationTime(double time);
    void setRestorable(bool b);
    void reportSimulationEvent(std::string name, uint instructionId);
    void restoreSimulation();
    void planInstructionsChanged();
    void pathTargetPosesChanged(std::vector<uint> pathIds);
    void renderStatusChanged();
    void updateToolData(uint tdId);
    void updateWObj(uint wobjId);
    void updatePath(uint pathId);
    void updateTarget(uint targetId);
    void setVisualPose(uint id, const rob::Pose &pose);
    void addIsoCurves(uint bodyId, vtl::geometry::PointList *plist);
    void frameTicked(double frameTime);
    void updateMechanismPose(uint id);
    void pointCloudSelected(const vtl::PointCloudResults *results);
    void edgeClicked(uint bodyId, const TopoDS_Edge &edge, int btn, int modifiers);
    void faceClicked(uint bodyId, uint faceIndex, const TopoDS_Face &face, int btn, int modifiers);
    void nothingClicked(int btn, int modifiers);
    void snapPositionChanged(const rob::Pos &pointWorldPos);
    void messageBox(const std::string &msg);
    void updateScene();
    void notifyScene();
    void progressUpdated(uint idx, int status);
    void cameraMoved();
    void smartComponentUpdated(uint scId);
    void scPropertyValueChanged(uint propertyId, uint scId);
    void scSignalValueChanged(uint signalId, uint scId);
    void signalConnectionDeleted(uint id, uint oldId);
    void propertyConnectionDeleted(uint id, uint oldId);
    void signalConnectionCreated(uint id, uint oldId);
    void propertyConnectionCreated(uint id, uint oldId);
    void scFirstCreated(uint id, uint parentId);
    void componentRoleChanged(uint parentId, uint toolId);
    void componentPropertyCreated(uint propertyId, uint scId);
    void componentPropertyDeleted(uint propertyId, uint scId);
    void smartSetDSignalValue(uint selectedId, uint signalId, int value);
    void addAttachment(uint source, uint target, const rob::Pose &pose);
    void deleteAttachment(uint source, uint target, uint srcParent, const rob::Pose &srcPose);
    void setInfoBoxPos(float x, float y, float z);
    void setInfoBoxText(const std::string &text);
    void setInfoBoxVisible(bool v);
    void startPESimulation();
    void endPESimulation();
    void startSimulation();
    void endSimulation();
    void pauseSimulation();
    void resumeSimulation();
    void setUndoStackCurrentIndex(int index);
    void jogLinearSucceeded(const rob::Pose &wristPoseTF);
    void jogLinearFailed(int errorId, const rob::Pose &wristPoseTF);
    void jumpToTargetSucceeded();
    void jumpToTargetFailed();
    void reachabilityChanged(uint targetId, std::string reachability);
    void configurationCalculated();
    void customOperationMenuClicked(uint menuIndex, uint opId);
    // Both references can be queued, since QList<double> is registered by the constructor and
    // QString is known to Qt itself. Queued slots work on copies, so the caller may pass
    // temporaries.
    void mechanismPoseModified(uint mechanismId, uint poseIndex, const QList<double> &positions, const QString &poseName);
    // Has the same parameter types as mechanismPoseModified, so a connection to the wrong one of
    // the two still compiles.
    void mechanismPoseAdded(uint mechanismId, uint poseIndex, const QList<double> &positions, const QString &poseName);
    void mechanismPoseRemoved(uint mechanismId, uint poseIndex);
    void itemRenamed(uint objectId, const QString &name);
    // Passes a height, not the true or false that the name suggests. A slot taking bool could
    // still be connected by function pointer and would see each non-zero height as true.
    void seekBarVisibleChanged(int height);
    // Qt's moc adds one more signal index for each default argument, so this event takes four
    // indexes and reportMotionEvent two. Adding or dropping a default therefore shifts the events
    // declared after it, just as inserting a new one would.
    void reportEvent(std::string eventId, std::string supplement1 = "", std::string supplement2 = "", std::string supplement3 = "");
    void reportMotionEvent(std::string eventId, uint instructionId, std::string supplement1 = "");

private:
    // Private, so that inst() alone creates the object. Its local static is initialised once even
    // if two threads make the first call together, and neither gets the pointer before types and
    // links are in place.
    SignalBrokerPrivate();
    // Private, so outside code cannot delete the shared object; the static inside inst() is
    // destroyed at program exit.
    ~SignalBrokerPrivate() override;
};

} // namespace vtl::broker
