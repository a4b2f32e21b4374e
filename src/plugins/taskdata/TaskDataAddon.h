#pragma once

#include "esys/IPlugin.h"
#include "rob/ConfData.h"
#include "rob/Pose.h"
#include "rob/WObjData.h"

#include <QMetaType>
#include <QPointer>
#include <QString>

#include <string>
#include <vector>

Q_DECLARE_METATYPE(vtl::rob::WObjData)
Q_DECLARE_METATYPE(vtl::rob::ConfData)

namespace plugin::taskdata {

// The task-data plug-in: builds the tasks of a loaded station, adds the
// task-data pane, and registers the work-object, tool-data and speed-data
// commands as named actions and delete handlers.
class TaskDataAddon : public vtl::IPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VTL_PLUGIN_IID FILE "taskdata.json")
    Q_INTERFACES(vtl::IPlugin)

public:
    TaskDataAddon();
    ~TaskDataAddon() override;

    bool initialize() override;
    void extensionsInitialized() override;

    // "vtl.loadTasks": the tasks of the open station, the poses of their
    // joint targets and the numbering of new targets.
    void loadTasks();
    // "vtl.createWobjdata": task id, anchor id, name, work-object value.
    void createWobjdata();

    // "vtl.modifyInstType": instruction id, new kind.
    void modifyInstType();

    // Called by name by the process plug-in's path table and the programming
    // interface; each makes one undo step. A refused call is logged and shown.
    Q_INVOKABLE void setInstructionArgumentValue(uint instrId, std::string argName, QString argValue);
    Q_INVOKABLE void setInstructionComment(uint instructionId, std::string comment);
    Q_INVOKABLE void setOperationComment(uint operationId, std::string comment);
    Q_INVOKABLE void setTargetsPose(std::vector<uint> targetIds, std::vector<vtl::rob::Pose> poses);

    // Registers the QML types under "plugin.taskdata" 1.0.
    static void RegisterQmlTypes();

    // The messages the delete handlers and the pane's menus show.
    static QString WObjInUseMessage();
    static QString ToolInUseMessage();
    static QString SpeedInUseMessage();

private:
    void registerDeleteHandlers();
    void registerInstructionActions();
    // Pushes the command the factory makes; an error is logged and shown.
    template <typename Make>
    void pushOrReport(const char* what, Make make);

    QPointer<QObject> m_core;
};

// Refuses a user frame moved by a unit that the task's group lacks
// (std::invalid_argument with the reason).
void CheckWObjUnit(uint taskId, const vtl::rob::WObjData& value);

// The value as "vtl.createWobjdata" stores it: a fixed user frame names no
// unit; a moved one is neither robot-held nor offset. std::logic_error for a
// moved frame without a unit.
vtl::rob::WObjData NormalisedWObj(vtl::rob::WObjData value);

}  // namespace plugin::taskdata
