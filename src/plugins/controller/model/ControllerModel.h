#pragma once

#include "qmlgui/model/NameManager.h"
#include "qmlgui/model/TreeModel.h"

#include <QList>
#include <QQmlListProperty>
#include <QString>
#include <QVariantList>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace vtl::controller {
class Controller;
class GuiDebugger;
}
namespace vtl::common {
class TaskQueue;
}
namespace vtl::gui {
class IdNameModel;
}

namespace plugin::controller {

// The controller pane's tree: one subtree per virtual controller (its robot
// tasks, mechanical unit groups and units, the signal folder and its Ulvar
// sources), the list of controllers and the selected one. One per process,
// GUI thread only.
class ControllerModel : public vtl::gui::TreeModel, public vtl::gui::NameDuplicateChecker {
    Q_OBJECT
    Q_PROPERTY(QQmlListProperty<vtl::gui::IdNameModel> controllers READ controllers NOTIFY controllersChanged)
    Q_PROPERTY(qsizetype controllerCount READ controllerCount NOTIFY controllersChanged)
    Q_PROPERTY(uint selectedControllerId READ selectedControllerId WRITE setSelectedControllerId NOTIFY
                   selectedControllerIdChanged)
    Q_PROPERTY(bool allTasksCompiled READ allTasksCompiled NOTIFY allTasksCompiledChanged)
    Q_PROPERTY(DebugStatus debugStatus READ debugStatus NOTIFY debugStatusChanged)
    // The task the debugger commands run; 0: the first task of the selected controller.
    Q_PROPERTY(uint debugTaskId READ debugTaskId WRITE setDebugTaskId NOTIFY debugTaskIdChanged)

public:
    // Int-sized, so a value from QML or a document outside the six stays a
    // value of the type until it is mapped to a group output.
    enum SignalType : int { AnalogInput = 0, AnalogOutput, DigitalInput, DigitalOutput, GroupInput, GroupOutput };
    Q_ENUM(SignalType)
    enum DebugStatus { Stopped = 0, Paused, Running, BreakHit };
    Q_ENUM(DebugStatus)

    // The children of every controller item, in this order.
    enum Folder { TaskFolder = 0, GroupFolder = 1, UnitFolder = 2, SignalFolder = 3, SourceFolder = 4 };

    static ControllerModel* inst();
    ~ControllerModel() override;

    QQmlListProperty<vtl::gui::IdNameModel> controllers();
    qsizetype controllerCount() const { return list.size(); }
    uint selectedControllerId() const { return selectedId; }
    void setSelectedControllerId(uint id);
    bool allTasksCompiled() const;
    DebugStatus debugStatus() const { return status; }
    uint debugTaskId() const { return debugTask; }
    void setDebugTaskId(uint id);

    Q_INVOKABLE void addUserTask(uint ctlId, const QString& name);
    // Pushes the creation of a signal; a name the controller's signals hold
    // already creates nothing, emits createSignalWarning and returns false.
    Q_INVOKABLE bool createSignal(uint ctlId, const QString& name, SignalType type, const QString& value);
    // Whether another signal of the controller than `exceptSignalId` has exactly that name.
    Q_INVOKABLE bool isSignalNameInUse(uint ctlId, const QString& name, uint exceptSignalId = 0);
    Q_INVOKABLE void createUlvarModule(uint ctlId, uint taskId, const QString& name);
    Q_INVOKABLE QVariantList getBreakpoints(uint ctlId);
    Q_INVOKABLE void addBreakpoint(uint taskId, const QString& path, int line, bool enabled, uint hitCount = 0,
                                   const QString& msg = {}, const QString& expr = {});
    Q_INVOKABLE void removeBreakpoint(uint taskId, const QString& path, int line);
    Q_INVOKABLE void removeBreakpoints(uint taskId);
    Q_INVOKABLE void clearBreakpoints(uint ctlId);
    Q_INVOKABLE void addWatchpoint(uint ctlTaskId, const QString& path, int line, const QString& var);
    Q_INVOKABLE void removeWatchpoint(uint ctlTaskId, const QString& path, int line, const QString& var);
    Q_INVOKABLE void clearWatchpoints(uint ctlId);
    Q_INVOKABLE QString getControllerName(uint id);
    Q_INVOKABLE QString nextControllerObjName(const QString& base, uint controllerId);
    // Debugging through the task's controller. Commands run on a worker of
    // their own and report back with the debug status, the program pointer
    // in the open editors and, when one fails, debugFailed.
    Q_INVOKABLE void debugRun();
    Q_INVOKABLE void debugContinue();
    Q_INVOKABLE void debugStop();
    Q_INVOKABLE void debugStepOver();
    Q_INVOKABLE void debugStepIn();
    Q_INVOKABLE void debugStepOut();
    Q_INVOKABLE void debugBackward();
    Q_INVOKABLE void debugForward();
    // Runs (or continues) until the task reaches that line.
    Q_INVOKABLE void debugRunToCursor(const QString& path, int line);
    // Moves the halted task's next statement to that line.
    Q_INVOKABLE bool setProgramPointerTo(const QString& path, int line);
    // The file's breakpoints become exactly these lines.
    Q_INVOKABLE void setFileBreakpoints(uint taskId, const QString& path, const QVariantList& lines);
    Q_INVOKABLE QVariantList breakpointLines(uint taskId, const QString& path);
    // Stops whatever the debugger runs and waits until it has ended.
    void endDebugging();
    Q_INVOKABLE void testSetVarValue() {}
    Q_INVOKABLE void testDebugPause() {}
    Q_INVOKABLE void setControllerSelected(uint manipId);
    Q_INVOKABLE bool isMechanicalUnitInUse(uint ctlId, uint muId);
    Q_INVOKABLE bool isDeviceInUse(uint deviceId);
    // Whether the object is a device with a mounting frame.
    Q_INVOKABLE bool hasMountingFrame(uint deviceId);

    // The module names of a task (the second id); the controller id is not used.
    bool isNameDuplicate(const QString& name, uint32_t ctlId, uint32_t taskId) override;

    // For the rest of the plug-in.
    void addController(vtl::controller::Controller* controller);
    void removeController(uint controllerId);
    // Empties tree and list, for a station that closes.
    void clearControllers();
    bool compileTask(uint controllerId, uint taskId);
    void addMechanicalUnitItem(uint controllerId, uint unitId);
    void removeItem(uint id);
    void addModuleItem(uint controllerId, uint taskId, const std::filesystem::path& folder);
    void removeModuleItem(uint controllerId, uint taskId, const QString& folderPath);
    void addFileItem(uint controllerId, uint taskId, const std::filesystem::path& file);
    void removeFileItem(uint controllerId, uint taskId, const QString& filePath);
    // The broker's stationLoaded: every loaded controller's subtree, the last selected.
    void loadControllers();

signals:
    void breakpointsChanged(uint ctlId);
    void controllersChanged();
    void createSignalWarning();
    void allTasksCompiledChanged();
    void debugStatusChanged();
    void debugTaskIdChanged();
    void debugFailed(QString reason);
    void variablesChanged();
    void toSetProgramPointer(std::filesystem::path file, uint line);
    void toSetMotionPointer(std::filesystem::path file, uint line);
    void ulvarSourceFileDeleted(uint controllerId, QString filepath);
    void selectedControllerIdChanged();
    void controllerTasksChanged(uint controllerId);
    void signalsUpdated(uint controllerId);
    void signalValueChanged(uint controllerId, uint signalId);

private:
    ControllerModel();
    vtl::gui::TreeItem* languageTask(uint controllerId, uint taskId) const;
    void appendModule(vtl::gui::TreeItem* taskItem, uint controllerId, uint taskId,
                      const std::filesystem::path& folder);
    void appendFile(vtl::gui::TreeItem* moduleItem, uint controllerId, uint taskId, const std::filesystem::path& file);
    void removeRow(vtl::gui::TreeItem* parent, int row);
    void setDigitalValue(uint controllerId, uint signalId, int value);

    uint resolveDebugTask() const;
    vtl::controller::GuiDebugger* debuggerOf(uint taskId) const;
    // Queues one debugger command; the status and pointers follow when it returns.
    void postDebug(const char* what, uint taskId, std::function<void(vtl::controller::GuiDebugger&)> command);
    void reportHalt(uint taskId, vtl::controller::GuiDebugger& debugger);
    void showProgramPointer(uint taskId, const QString& file, int line);
    void showMotionPointer(uint taskId, const QString& file, int line);

    uint selectedId = 0;
    DebugStatus status = Stopped;
    uint debugTask = 0;
    // The task whose run the worker holds, and the configurations it added.
    uint debuggedTask = 0;
    bool ownConfigs = false;
    std::optional<std::pair<QString, int>> runToCursor;
    std::unique_ptr<vtl::common::TaskQueue> debugQueue;
    QList<vtl::gui::IdNameModel*> list;
};

} // namespace plugin::controller
