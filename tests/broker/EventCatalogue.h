#pragma once

// The broker's events, once: index in the meta-object, name, how the event is
// announced, and the parameter list as declared. The tests expand it with X.
//   STATIC         a static of SignalBroker announces it; queueable
//   STATIC_DIRECT  as STATIC, but it carries a reference to a type the broker
//                  only declares, so it is delivered directly only
//   SIGNAL_ONLY    no static: announced by calling the signal on inst()
// reportEvent and reportMotionEvent are listed in full; their short forms
// follow them in the meta-object.
#define BROKER_EVENTS(X) \
    X(0, stationLoaded, STATIC, "") \
    X(1, visibilityChanged, STATIC, "uint id, bool visible") \
    X(2, layoutObjectAdded, STATIC, "uint objectId, uint parentId") \
    X(3, loadFireStarted, STATIC, "uint idx") \
    X(4, loadFireFailed, STATIC, "uint idx") \
    X(5, loadFireSucceeded, STATIC, "uint idx") \
    X(6, loadFireFinished, STATIC, "vtl::geometry::CadLoaderListPtr loaders") \
    X(7, geometryImported, STATIC, "") \
    X(8, layoutObjectRemoved, STATIC, "uint objectId, uint parentId") \
    X(9, layoutObjectMoved, STATIC, "uint objectId, uint oldParentId, uint newParentId") \
    X(10, worldPoseChanged, STATIC, "uint id") \
    X(11, jointValueChanged, STATIC, "uint mechaId") \
    X(12, collisionLoaded, STATIC, "") \
    X(13, detectCollision, STATIC, "int frameCount, bool isCollision, uint bodyId0, uint bodyId1") \
    X(14, collisionHighlightChanged, STATIC, "std::vector<uint> addedIds, std::vector<uint> removedIds") \
    X(15, pauseSimulationOnCollision, STATIC, "") \
    X(16, simulationTimeChanged, STATIC, "double second") \
    X(17, smartComponentAdded, STATIC, "uint scId, uint parentId") \
    X(18, preRemoveSC, STATIC, "uint scId, uint parentId") \
    X(19, postRemoveSC, STATIC, "uint scId, uint parentId") \
    X(20, smartComponentMoved, STATIC, "uint scId, uint oldParentId, uint newParentId") \
    X(21, objectIndexChanged, STATIC, "uint objectId, uint oldIndex, uint dstIndex") \
    X(22, attachmentAdded, STATIC, "uint srcId, uint targetId") \
    X(23, attachmentDeleted, STATIC, "uint srcId") \
    X(24, librarySaved, STATIC, "uint objectId") \
    X(25, libraryDisconnected, STATIC, "uint objectId") \
    X(26, dataObjectRemoved, STATIC, "uint objectId, uint parentId") \
    X(27, taskAdded, STATIC, "uint taskId, uint parentId") \
    X(28, taskRemoved, STATIC, "uint taskId, uint parentId") \
    X(29, wobjAdded, STATIC, "uint wobjId, uint parentId") \
    X(30, wobjRemoved, STATIC, "uint wobjId, uint parentId") \
    X(31, tooldataAdded, STATIC, "uint tdId") \
    X(32, tooldataRemoved, STATIC, "uint tooldataId, uint parentId") \
    X(33, speeddataAdded, STATIC, "uint id, uint taskId") \
    X(34, speeddataRemoved, STATIC, "uint speeddataId, uint parentId") \
    X(35, updateSpeedData, STATIC, "uint sdId, uint taskId") \
    X(36, instructionAdded, STATIC, "const vtl::task::Instruction *inst, const vtl::task::Path *path, uint index") \
    X(37, instructionRemoved, STATIC, "uint instructionId, uint parentId") \
    X(38, instructionChanged, STATIC, "uint instId, uint pathId") \
    X(39, jumpToPathBeginning, STATIC, "") \
    X(40, operationAdded, STATIC, "vtl::task::Operation *operation") \
    X(41, operationRemoved, STATIC, "uint operationId") \
    X(42, genericOperationMoved, STATIC, "uint operationId, uint currentParentId") \
    X(43, controllerAdded, STATIC, "uint id") \
    X(44, controllerDeleted, STATIC, "uint id, std::string name") \
    X(45, signalCreated, STATIC, "uint controllerId, uint signalId") \
    X(46, signalRemoved, STATIC, "uint controllerId, uint signalId") \
    X(47, signalModified, STATIC, "uint controllerId, uint signalId") \
    X(48, createController, STATIC, "vtl::layout::Manipulator *manip") \
    X(49, setDSignalValue, STATIC, "uint ctrlId, uint signalId, int value") \
    X(50, pathEndReached, STATIC, "") \
    X(51, pathBeginningReached, STATIC, "") \
    X(52, targetReached, STATIC, "") \
    X(53, pathError, STATIC, "") \
    X(54, taskStatusChanged, STATIC, "uint id, int s") \
    X(55, updateExternalAxisBaseFrames, STATIC_DIRECT, "uint deviceId, const rob::Pose &pose") \
    X(56, signalValueChanged, STATIC, "uint controllerId, uint signalId") \
    X(57, propagateSignal, STATIC, "uint ctrlId, uint sigId, vtl::signal_value_t v, bool inSim") \
    X(58, ulvarSourceFileChanged, STATIC, "std::filesystem::path filepath") \
    X(59, motionPointerChanged, STATIC, "uint controller, uint taskId, std::filesystem::path file, uint pp") \
    X(60, reportBreakpointInvalid, STATIC, "uint controller, std::filesystem::path file, uint line") \
    X(61, reportWatchpointInvalid, STATIC, "uint controller, std::filesystem::path file, uint line, std::string var") \
    X(62, debugStatusChanged, STATIC, "uint status") \
    X(63, taskNeedCompile, STATIC, "uint controller, uint task") \
    X(64, mechanicalUnitGroupChanged, STATIC, "uint mugId") \
    X(65, mechanicalUnitRemoved, STATIC, "uint controllerId, uint muId") \
    X(66, mechanicalUnitAdded, STATIC, "uint controllerId, uint muId") \
    X(67, motionTimeChanged, STATIC, "uint curSegIdx, qint64 segTime") \
    X(68, appendOutputContent, STATIC, "std::string str") \
    X(69, saveStation, STATIC, "") \
    X(70, cleanChanged, STATIC, "bool clean") \
    X(71, snapResultInvalidated, STATIC, "") \
    X(72, addScenario, STATIC, "uint id, const std::string &name") \
    X(73, removeScenario, STATIC, "uint id") \
    X(74, setActiveScenario, STATIC, "uint id") \
    X(75, addController, STATIC, "const vtl::simulation::Controller *c") \
    X(76, removeController, STATIC, "uint id") \
    X(77, addSmartComponent, STATIC, "const vtl::simulation::SmartComponent *sc") \
    X(78, removeSmartComponent, STATIC, "uint scId") \
    X(79, savedStatesChanged, STATIC, "") \
    X(80, setMotionFinished, STATIC, "") \
    X(81, setMotionPaused, STATIC, "") \
    X(82, setMotionError, STATIC, "") \
    X(83, setSimulationTime, STATIC, "double time") \
    X(84, setRestorable, STATIC, "bool b") \
    X(85, reportSimulationEvent, STATIC, "std::string name, uint instructionId") \
    X(86, restoreSimulation, STATIC, "") \
    X(87, planInstructionsChanged, STATIC, "") \
    X(88, pathTargetPosesChanged, STATIC, "std::vector<uint> pathIds") \
    X(89, renderStatusChanged, STATIC, "") \
    X(90, updateToolData, STATIC, "uint tdId") \
    X(91, updateWObj, STATIC, "uint wobjId") \
    X(92, updatePath, STATIC, "uint pathId") \
    X(93, updateTarget, STATIC, "uint targetId") \
    X(94, setVisualPose, STATIC_DIRECT, "uint id, const rob::Pose &pose") \
    X(95, addIsoCurves, STATIC, "uint bodyId, vtl::geometry::PointList *plist") \
    X(96, frameTicked, STATIC, "double frameTime") \
    X(97, updateMechanismPose, STATIC, "uint id") \
    X(98, pointCloudSelected, STATIC, "const vtl::PointCloudResults *results") \
    X(99, edgeClicked, STATIC_DIRECT, "uint bodyId, const TopoDS_Edge &edge, int btn, int modifiers") \
    X(100, faceClicked, STATIC_DIRECT, "uint bodyId, uint faceIndex, const TopoDS_Face &face, int btn, int modifiers") \
    X(101, nothingClicked, STATIC, "int btn, int modifiers") \
    X(102, snapPositionChanged, STATIC_DIRECT, "const rob::Pos &pointWorldPos") \
    X(103, messageBox, STATIC, "const std::string &msg") \
    X(104, updateScene, STATIC, "") \
    X(105, notifyScene, STATIC, "") \
    X(106, progressUpdated, STATIC, "uint idx, int status") \
    X(107, cameraMoved, STATIC, "") \
    X(108, smartComponentUpdated, STATIC, "uint scId") \
    X(109, scPropertyValueChanged, STATIC, "uint propertyId, uint scId") \
    X(110, scSignalValueChanged, STATIC, "uint signalId, uint scId") \
    X(111, signalConnectionDeleted, STATIC, "uint id, uint oldId") \
    X(112, propertyConnectionDeleted, STATIC, "uint id, uint oldId") \
    X(113, signalConnectionCreated, STATIC, "uint id, uint oldId") \
    X(114, propertyConnectionCreated, STATIC, "uint id, uint oldId") \
    X(115, scFirstCreated, STATIC, "uint id, uint parentId") \
    X(116, componentRoleChanged, STATIC, "uint parentId, uint toolId") \
    X(117, componentPropertyCreated, STATIC, "uint propertyId, uint scId") \
    X(118, componentPropertyDeleted, STATIC, "uint propertyId, uint scId") \
    X(119, smartSetDSignalValue, STATIC, "uint selectedId, uint signalId, int value") \
    X(120, addAttachment, STATIC_DIRECT, "uint source, uint target, const rob::Pose &pose") \
    X(121, deleteAttachment, STATIC_DIRECT, "uint source, uint target, uint srcParent, const rob::Pose &srcPose") \
    X(122, setInfoBoxPos, STATIC, "float x, float y, float z") \
    X(123, setInfoBoxText, STATIC, "const std::string &text") \
    X(124, setInfoBoxVisible, STATIC, "bool v") \
    X(125, startPESimulation, STATIC, "") \
    X(126, endPESimulation, STATIC, "") \
    X(127, startSimulation, STATIC, "") \
    X(128, endSimulation, STATIC, "") \
    X(129, pauseSimulation, STATIC, "") \
    X(130, resumeSimulation, STATIC, "") \
    X(131, setUndoStackCurrentIndex, STATIC, "int index") \
    X(132, jogLinearSucceeded, STATIC_DIRECT, "const rob::Pose &wristPoseTF") \
    X(133, jogLinearFailed, STATIC_DIRECT, "int errorId, const rob::Pose &wristPoseTF") \
    X(134, jumpToTargetSucceeded, STATIC, "") \
    X(135, jumpToTargetFailed, STATIC, "") \
    X(136, reachabilityChanged, STATIC, "uint targetId, std::string reachability") \
    X(137, configurationCalculated, STATIC, "") \
    X(138, customOperationMenuClicked, STATIC, "uint menuIndex, uint opId") \
    X(139, mechanismPoseModified, SIGNAL_ONLY, "uint mechanismId, uint poseIndex, const QList<double> &positions, const QString &poseName") \
    X(140, mechanismPoseAdded, SIGNAL_ONLY, "uint mechanismId, uint poseIndex, const QList<double> &positions, const QString &poseName") \
    X(141, mechanismPoseRemoved, SIGNAL_ONLY, "uint mechanismId, uint poseIndex") \
    X(142, itemRenamed, SIGNAL_ONLY, "uint objectId, const QString &name") \
    X(143, seekBarVisibleChanged, SIGNAL_ONLY, "int height") \
    X(144, reportEvent, STATIC, "std::string eventId, std::string supplement1, std::string supplement2, std::string supplement3") \
    X(148, reportMotionEvent, STATIC, "std::string eventId, uint instructionId, std::string supplement1")
