#pragma once

#include "esys/IPlugin.h"
#include "rob/ExtJoint.h"
#include "rob/Pose.h"
#include "task/FeatureShapeBuilder.h"

#include <QPointer>
#include <QProperty>
#include <QString>
#include <QStringList>

#include <vector>

namespace plugin::process {

class PathEditorModel;
class TcpTraceModel;

// The process plug-in: adds the "Process" tool group and the "Path Editor"
// panel, registers the operation and instruction actions and the delete
// handlers of moves, and offers its invokables to QML, other plug-ins and
// scripts as the context object "vtlprocess". It holds no station data;
// every change is an undo command.
class ProcessAddon : public vtl::IPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VTL_PLUGIN_IID FILE "process.json")
    Q_INTERFACES(vtl::IPlugin)

public:
    ProcessAddon();
    ~ProcessAddon() override;

    bool initialize() override;
    void extensionsInitialized() override;

    // motionType: 32 MoveL or 34 MoveJ. An operation without a path gets an
    // empty one first, in the same undo step. Failures are reported to the
    // user, nothing is pushed then.
    Q_INVOKABLE void createInstructions(int motionType, const std::vector<vtl::rob::Pose>& poses, uint opId,
                                        uint speeddataId, uint zonedataId, uint wobjId, uint tooldataId);
    Q_INVOKABLE void createInstructionsWithComment(int motionType, const std::vector<vtl::rob::Pose>& poses,
                                                   const std::vector<vtl::rob::ExtJoint>& extJoints,
                                                   const QStringList& comments, uint opId, uint speeddataId,
                                                   uint zonedataId, uint wobjId, uint tooldataId);
    Q_INVOKABLE void replacePath(const std::vector<vtl::rob::Pose>& poses, const QStringList& comments, uint pathId);
    // Opens the task-data plug-in's optimisation pane on the operation,
    // replacing one opened before.
    Q_INVOKABLE void openOptimizePane(uint operationId);
    // A compound operation last at the task's top level, or last under
    // parentId when that is a compound operation of the same task. The new
    // id; 0 when it failed (the failure is reported).
    Q_INVOKABLE uint createCompoundOperation(uint taskId, const QString& name);
    Q_INVOKABLE uint createCompoundOperation(uint taskId, const QString& name, uint parentId);
    // A centre in the params is given in the frame of the operation's work
    // object. Nothing happens for an object that is no feature operation, one
    // without a shape or values that build no shape.
    Q_INVOKABLE void modifyFeatureShapeParams(uint operationId, const vtl::task::FeatureShapeParams& params);

    PathEditorModel* pathEditor() const { return m_pathEditor; }
    TcpTraceModel* tcpTrace() const { return m_tcpTrace; }

    // Registers the QML types under "plugin.process" 1.0.
    static void RegisterQmlTypes();

private slots:
    void updateStationOpen();

private:
    void registerActions();
    void registerDeleteHandlers();
    // Follows the main window's open station, for the tool actions.
    void followStation();
    // Runs an invokable's work; a failure is logged and shown, never passed
    // on to Qt.
    void reportFailures(const char* what, const std::function<void()>& work);

    QPointer<QObject> m_core;
    PathEditorModel* m_pathEditor = nullptr;
    TcpTraceModel* m_tcpTrace = nullptr;
    QPointer<QObject> m_station;
    QProperty<bool> m_stationOpen{false};
};

}  // namespace plugin::process
