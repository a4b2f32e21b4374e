#pragma once

#include "qmlgui/model/TreeModel.h"

#include "rob/RobJointA.h"
#include "rob/RobTarget.h"
#include "rob/ToolData.h"
#include "rob/WObjData.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vtl::task {
class Instruction;
class MoveInst;
class Operation;
class Task;
} // namespace vtl::task

namespace vtl::gui {
class TreeItem;
}

namespace plugin::exporter {

// Joint values of targets: the task's controller and robot in the program, a
// fake in tests and benchmarks.
class JointSolver {
public:
    virtual ~JointSolver() = default;
    // The nominal joint values that reach `target` with this work object and
    // tool; empty when the robot cannot reach it.
    virtual std::optional<vtl::rob::RobJointA> nominalJoints(vtl::task::Task& task, const vtl::rob::RobTarget& target,
                                                              const vtl::rob::WObjData& wobj,
                                                              const vtl::rob::ToolData& tool) = 0;
    // Stored joint values in the nominal convention of the task's robot.
    virtual vtl::rob::RobJointA toNominal(vtl::task::Task& task, const vtl::rob::RobJointA& joints) = 0;
    // `pose`, relative to a work object that a mechanical unit moves, in the
    // frame of the task's robot base for these external axis values.
    virtual vtl::rob::PoseTemplate<double> inRobotBase(vtl::task::Task& task, const vtl::rob::WObjData& wobj,
                                                       const vtl::rob::ExtJoint& axes,
                                                       const vtl::rob::PoseTemplate<double>& pose) = 0;
};

// Asks the task's controller and converts through the task's robot.
class ControllerJointSolver : public JointSolver {
public:
    std::optional<vtl::rob::RobJointA> nominalJoints(vtl::task::Task& task, const vtl::rob::RobTarget& target,
                                                      const vtl::rob::WObjData& wobj,
                                                      const vtl::rob::ToolData& tool) override;
    vtl::rob::RobJointA toNominal(vtl::task::Task& task, const vtl::rob::RobJointA& joints) override;
    vtl::rob::PoseTemplate<double> inRobotBase(vtl::task::Task& task, const vtl::rob::WObjData& wobj,
                                               const vtl::rob::ExtJoint& axes,
                                               const vtl::rob::PoseTemplate<double>& pose) override;
};

// The common base of the program writers: a tree of one task's work
// objects, tools, speeds and operations with their moves, where the user
// ticks what goes into the program and which targets become named data, and
// the machinery every writer uses to walk that choice and save the program.
class ExporterModel : public vtl::gui::TreeModel {
    Q_OBJECT
    Q_PROPERTY(unsigned taskId READ getTaskId WRITE setTaskId NOTIFY taskIdChanged)
    Q_PROPERTY(QString baseFileName READ getBaseFileName WRITE setBaseFileName NOTIFY fileNameChanged)

public:
    // Writes one instruction, a whole line, to the text.
    using InstructionWriter = std::function<void(std::string&, vtl::task::Instruction&)>;

    explicit ExporterModel(QObject* parent = nullptr);
    ~ExporterModel() override;

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Builds the program and saves it in folder `path` (and opens it in the
    // text editor), or, without `genNew`, prints it. Does nothing without a
    // task or outside the exporter plug-in. Every target must be reachable
    // first. A failure leaves every file as it was; it is logged and
    // announced by exportFailed. The station's robot stays where it was.
    Q_INVOKABLE void exportCode(bool genNew, const QString& path);
    Q_INVOKABLE QString getExtension() const { return extension; }

    unsigned getTaskId() const { return taskId; }
    void setTaskId(unsigned id);
    QString getBaseFileName() const { return baseFileName; }
    void setBaseFileName(const QString& name);

    // The whole program text with line feeds. std::logic_error "cannot
    // generate code for inst: <name>" for an instruction the language cannot
    // express; std::runtime_error for a name the language cannot take.
    virtual std::string generateCode() = 0;

    // Saves the text (line feeds become carriage return and line feed) as
    // <directory>/<base file name><extension>, made if missing, through a
    // temporary file; then starts the text editor on it. Returns the file.
    // std::runtime_error when the folder or the file cannot be written.
    QString writeAndOpen(const std::string& text, const QString& directory);

    // The program that opens saved programs: the setting "text_editor",
    // "xdg-open" by default; empty starts nothing. `program` replaces it for
    // this model (tests).
    void setEditorOverride(std::optional<QString> program) { editorOverride = std::move(program); }
    void setJointSolver(std::shared_ptr<JointSolver> solver) { jointSolver = std::move(solver); }
    // The clock that dates programs: the local time, a fixed one in tests.
    void setClock(std::function<QDateTime()> clock) { clockOverride = std::move(clock); }

    vtl::gui::TreeItem* toolDataGroup() const { return toolGroup; }
    vtl::gui::TreeItem* speedDataGroup() const { return speedGroup; }
    vtl::gui::TreeItem* workObjectGroup() const { return wobjGroup; }
    vtl::gui::TreeItem* operationsGroup() const { return operationGroup; }
    vtl::task::Task* getTask() const { return task; }

signals:
    void exporterLayoutChanged();
    void taskIdChanged();
    void fileNameChanged();
    // An export that failed, with the reason.
    void exportFailed(const QString& message);
    // A program saved, with the file's full path.
    void exported(const QString& file);

protected:
    // Whether the row goes into the program (checked or partly checked).
    static bool isChecked(const vtl::gui::TreeItem* item);
    // Whether the move's row marks its target as named data.
    static bool isTargetVar(const vtl::gui::TreeItem* item);
    // The operation a row stands for; null when its id names none.
    static vtl::task::Operation* operationOf(const vtl::gui::TreeItem* item);
    // A compound operation, or a process operation without its own path.
    static bool isContainer(const vtl::task::Operation* operation);
    // A path operation with a path.
    static bool hasOwnPath(const vtl::task::Operation* operation);
    // Each instruction of the operation's path with the row made for it
    // (null for instructions that get no row).
    static void forEachInstruction(const vtl::gui::TreeItem* item,
                                   const std::function<void(vtl::task::Instruction&, const vtl::gui::TreeItem*)>& fn);

    // Each checked operation with a path of its own, in tree order: checked
    // top-level rows, and the checked rows below a container.
    void forEachCheckedPath(const std::function<void(const vtl::gui::TreeItem*, vtl::task::Operation&)>& fn) const;

    // Appends the marked moves under an operation row; containers give
    // those of every row below them, checked or not.
    void collectTargetInstructions(const vtl::gui::TreeItem* item, std::vector<vtl::task::MoveInst*>& list) const;
    // std::logic_error "cannot generate code for inst: <name>" when no
    // writer is registered for the instruction's name.
    void writeInstruction(std::string& out, vtl::task::Instruction& instruction) const;
    std::optional<vtl::rob::RobJointA> computeNominalJoint(vtl::task::MoveInst& move, bool useCirclePoint);
    vtl::rob::RobJointA toNominalJoint(const vtl::rob::RobJointA& joints);
    vtl::rob::PoseTemplate<double> poseInRobotBase(const vtl::rob::WObjData& wobj, const vtl::rob::ExtJoint& axes,
                                                   const vtl::rob::PoseTemplate<double>& pose);
    QDateTime now() const { return clockOverride ? clockOverride() : QDateTime::currentDateTime(); }

    QString baseFileName;
    QString extension;
    std::unordered_map<std::string, InstructionWriter> instructionWriters;

private:
    void buildTree();
    vtl::gui::TreeItem* addItem(vtl::gui::TreeItem* parent, const std::string& name, vtl::gui::TreeItemType type,
                                unsigned id);
    struct DataSeen {
        std::unordered_set<unsigned> wobjs, tools, speeds;
    };
    void addSubtree(vtl::gui::TreeItem* parent, vtl::task::Operation* operation, DataSeen& seen);
    void addPathOperation(vtl::gui::TreeItem* parent, vtl::task::Operation* operation, DataSeen& seen);
    void addDataRow(vtl::gui::TreeItem* group, std::unordered_set<unsigned>& seen, unsigned id, const std::string& name);
    void watch(vtl::gui::TreeItem* item);
    void notifyRow(vtl::gui::TreeItem* item, int role);
    QString editorProgram() const;

    unsigned taskId = 0;
    vtl::task::Task* task = nullptr;
    vtl::gui::TreeItem* taskItem = nullptr;
    vtl::gui::TreeItem* toolGroup = nullptr;
    vtl::gui::TreeItem* speedGroup = nullptr;
    vtl::gui::TreeItem* wobjGroup = nullptr;
    vtl::gui::TreeItem* operationGroup = nullptr;
    std::shared_ptr<JointSolver> jointSolver;
    std::optional<QString> editorOverride;
    std::function<QDateTime()> clockOverride;
};

} // namespace plugin::exporter
