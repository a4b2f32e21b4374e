/*
 * Builds the tree from which the user chooses what to export, and turns that choice into a saved
 * program. Setting the task id rebuilds the tree from the task's operations, and check marks and
 * target marks are then kept in the rows themselves. A derived writer supplies generateCode() and
 * uses the walking functions here, which pair tree rows with the live instructions. exportCode()
 * runs the generator to its end before writing a file, and reports an exception through the log
 * and a signal. Rows hold ids, which are looked up again at each use, so an object removed since
 * the build is found missing.
 */
#include "plugins/exporter/model/ExporterModel.h"

#include "plugins/exporter/ExporterAddon.h"

#include "common/AppLogger.h"
#include "controller/ControllerInterface.h"
#include "layout/Manipulator.h"
#include "physics/World.h"
#include "qmlgui/VantrelSettings.h"
#include "qmlgui/model/TreeController.h"
#include "qmlgui/model/TreeItem.h"
#include "qmlgui/model/TreeStorage.h"
#include "sdformat/AtomicFile.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/Instruction.h"
#include "task/MoveInst.h"
#include "task/Operation.h"
#include "task/Path.h"
#include "task/Task.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <stdexcept>

namespace plugin::exporter {

using ExportTreeItem = vtl::gui::TreeItem;
using ExportTreeItemType = vtl::gui::TreeItemType;
using ExportInstruction = vtl::task::Instruction;
using ExportMoveInst = vtl::task::MoveInst;
using ExportOperation = vtl::task::Operation;

namespace {

constexpr int kCheckState = vtl::gui::TreeModel::CheckStateRole;
constexpr int kTargetVar = vtl::gui::TreeModel::TargetVarRole;

// Views may ask with Qt's own role or with the model's role; both mean the check box of the
// column.
bool isCheckRole(int role) { return role == kCheckState || role == Qt::CheckStateRole; }

bool isMoveRow(const ExportTreeItem* item)
{
    const auto type = static_cast<ExportTreeItemType>(item->getItemType());
    return type == ExportTreeItemType::MoveL || type == ExportTreeItemType::MoveC || type == ExportTreeItemType::MoveJ
        || type == ExportTreeItemType::MoveAbsJ;
}

template <typename T>
T* object(unsigned id)
{
    // Zero, an unknown id and an object of another type all give null, so callers need one test
    // only.
    return id != 0 && sdf::SdfManager::ExistsAs<T>(id) ? sdf::SdfManager::Get<T>(id) : nullptr;
}

} // namespace

std::optional<vtl::rob::RobJointA> ControllerJointSolver::nominalJoints(vtl::task::Task& task,
                                                                         const vtl::rob::RobTarget& target,
                                                                         const vtl::rob::WObjData& wobj,
                                                                         const vtl::rob::ToolData& tool)
{
    vtl::ControllerInterface* controller = nullptr;
    // An out_of_range from the lookup is treated like a null controller, so both cases end in the
    // same message naming the task.
    try {
        controller = task.getController();
    } catch (const std::out_of_range&) {
    }
    if (!controller)
        throw std::runtime_error("the task " + task.getName() + " has no controller to compute joint values");
    return controller->computeNominalRobJoint(task.getId(), target, wobj, tool);
}

vtl::rob::RobJointA ControllerJointSolver::toNominal(vtl::task::Task& task, const vtl::rob::RobJointA& joints)
{
    vtl::rob::RobJointA nominal = joints;
    // By id: the task's own pointer outlives a robot removed from the station.
    if (auto* robot = object<vtl::layout::Manipulator>(task.getManipulatorId()))
        robot->convertToNominalJoint(nominal);
    // Without a robot the joint values come back unchanged.
    return nominal;
}

vtl::rob::PoseTemplate<double> ControllerJointSolver::inRobotBase(vtl::task::Task& task, const vtl::rob::WObjData& wobj,
                                                                  const vtl::rob::ExtJoint& axes,
                                                                  const vtl::rob::PoseTemplate<double>& pose)
{
    vtl::ControllerInterface* controller = task.getController();
    if (!controller)
        throw std::runtime_error("the task " + task.getName() + " has no controller to place its work objects");
    const auto base = vtl::physics::GetWorldPose(task.getManipulatorId());
    // Read from right to left: the pose goes from the work object to the world, then into the
    // robot base. With no rotations, a base at x = 1000, a work object at x = 1500 and a pose at x
    // = 20 give -1000 + 1500 + 20 = 520.
    return base.inverse() * controller->getWobjWorldPose(task.getId(), wobj, axes) * pose;
}

ExporterModel::ExporterModel(QObject* parent)
    : vtl::gui::TreeModel(parent), jointSolver(std::make_shared<ControllerJointSolver>())
{
}

ExporterModel::~ExporterModel() = default;

int ExporterModel::columnCount(const QModelIndex&) const { return 3; }

QVariant ExporterModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const ExportTreeItem* item = itemFromIndex(index);
    // Column 1 shows whether the row is exported and column 2 whether a move's target becomes
    // named data. Other rows return an empty value in column 2, which gives them no check box
    // there. Column 0 is left to the base class.
    if (isCheckRole(role) && index.column() == 1)
        return QVariant::fromValue(item->getCheckState());
    if (isCheckRole(role) && index.column() == 2)
        return isMoveRow(item) ? item->data(kTargetVar) : QVariant();
    return vtl::gui::TreeModel::data(index, role);
}

bool ExporterModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    if (isCheckRole(role) && index.column() == 2) {
        // The mark is stored as a number, and isTargetVar() takes any value but 0 as set, so true
        // (1) and Qt::Checked (2) both work.
        itemFromIndex(index)->setData(value.toInt(), kTargetVar);
        emit dataChanged(index, index, {role});
        return true;
    }
    // The base class is given the model's own role whichever of the two the view used.
    if (role == Qt::CheckStateRole)
        role = kCheckState;
    return vtl::gui::TreeModel::setData(index, value, role);
}

void ExporterModel::setTaskId(unsigned id)
{
    // Setting the same id again keeps the tree and the user's marks; it does not pick up changes
    // made to the task since the build.
    if (id == taskId)
        return;
    taskId = id;
    buildTree();
    emit taskIdChanged();
}

void ExporterModel::setBaseFileName(const QString& name)
{
    if (name == baseFileName)
        return;
    baseFileName = name;
    emit fileNameChanged();
}

// The whole tree in one reset: a task of many thousand moves would
// otherwise announce every row on its own.
void ExporterModel::buildTree()
{
    beginResetModel();
    storage().clear();
    // Clearing the storage leaves these pointers without rows to point at, so they are reset
    // before anything can fail. With an id that names no task they stay null and the tree stays
    // empty.
    task = nullptr;
    taskItem = toolGroup = speedGroup = wobjGroup = operationGroup = nullptr;
    try {
        task = object<vtl::task::Task>(taskId);
        if (task) {
            taskItem = addItem(rootItem(), task->getName(), ExportTreeItemType::Task, taskId);
            taskItem->setData(taskId, TaskIdRole);
            // The three data groups must exist before the operations are walked, because
            // addPathOperation() fills them as it meets each move.
            wobjGroup = addItem(taskItem, "Workobject", ExportTreeItemType::WObjGroup, 0);
            toolGroup = addItem(taskItem, "Tooldata", ExportTreeItemType::ToolDataGroup, 0);
            speedGroup = addItem(taskItem, "Speeddata", ExportTreeItemType::SpeedDataGroup, 0);
            operationGroup = addItem(taskItem, "Operations", ExportTreeItemType::OperationGroup, 0);
            // One set of seen ids serves the whole task, so a tool used in several operations gets
            // a single row.
            DataSeen seen;
            for (ExportOperation* operation : task->getOperations()) {
                // Nested operations are left out here because addSubtree() reaches them through
                // their parents.
                if (!operation || !operation->isTopLevel())
                    continue;
                if (isContainer(operation))
                    addSubtree(operationGroup, operation, seen);
                else if (hasOwnPath(operation))
                    addPathOperation(operationGroup, operation, seen);
            }
        }
    } catch (const std::exception& error) {
        // A half-built tree is dropped, so exportCode() finds no task row and does nothing. The
        // exception must not leave this function, or endResetModel() would be skipped and the
        // views would stay in the middle of a reset.
        vtl::AppLogger::inst().error(std::string("The export tree of the task could not be built: ") + error.what());
        storage().clear();
        task = nullptr;
        taskItem = toolGroup = speedGroup = wobjGroup = operationGroup = nullptr;
    }
    if (taskItem)
        watch(taskItem);
    endResetModel();
    emit exporterLayoutChanged();
}

ExportTreeItem* ExporterModel::addItem(ExportTreeItem* parent, const std::string& name, ExportTreeItemType type, unsigned id)
{
    ExportTreeItem* item = controller().appendItem(parent, QString::fromStdString(name), type, id, {});
    // Everything starts ticked, so an untouched tree exports the whole task.
    item->setCheckState(Qt::Checked);
    return item;
}

// After the build: changes the user makes reach the views.
void ExporterModel::watch(ExportTreeItem* item)
{
    // The sum maps a UI state change to a role, which needs the model's roles from CheckStateRole
    // on to keep the same order as the UIStateChange values.
    item->setUIStateCallback(
        [this](ExportTreeItem* changed, ExportTreeItem::UIStateChange change) { notifyRow(changed, CheckStateRole + change); });
    item->setDataChangeCallback([this](ExportTreeItem* changed, int role) { notifyRow(changed, role); });
    for (int row = 0; row < item->childCount(); ++row)
        watch(item->child(row));
}

void ExporterModel::notifyRow(ExportTreeItem* item, int role)
{
    const QModelIndex index = indexFromItem(item);
    // The columns of a row share one item, so a change is announced for all three of them.
    if (index.isValid())
        emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(2), {role});
}

void ExporterModel::addSubtree(ExportTreeItem* parent, ExportOperation* operation, DataSeen& seen)
{
    const auto type = operation->getType() == sdf::ObjectType::CompoundOperation ? ExportTreeItemType::CompoundOperation
                                                                                  : ExportTreeItemType::ProcessOperation;
    ExportTreeItem* item = addItem(parent, operation->getName(), type, operation->getId());
    for (const unsigned childId : operation->getObjChildren()) {
        ExportOperation* child = object<ExportOperation>(childId);
        // Child ids that name no operation are skipped, as are children that are neither a
        // container nor have a path.
        if (!child)
            continue;
        if (isContainer(child))
            addSubtree(item, child, seen);
        else if (hasOwnPath(child))
            addPathOperation(item, child, seen);
    }
}

void ExporterModel::addPathOperation(ExportTreeItem* parent, ExportOperation* operation, DataSeen& seen)
{
    const sdf::ObjectType kind = operation->getType();
    const auto type = kind == sdf::ObjectType::GenericOperation      ? ExportTreeItemType::GenericOperation
                      : kind == sdf::ObjectType::ProcessSubOperation ? ExportTreeItemType::ProcessSubOperation
                                                                     : ExportTreeItemType::ProcessOperation;
    ExportTreeItem* item = addItem(parent, operation->getName(), type, operation->getId());
    // The cast and the use of getPath() rely on the caller having tested hasOwnPath().
    auto* pathOperation = static_cast<vtl::task::PathOperation*>(operation);
    for (ExportInstruction* instruction : pathOperation->getPath()->getInstructions()) {
        // The cast gives null for a null entry as well as for an instruction that is not a move,
        // so neither gets a row. forEachInstruction() depends on this rule.
        auto* move = dynamic_cast<ExportMoveInst*>(instruction);
        if (!move)
            continue;
        // Data rows appear in the order in which the moves first use them.
        addDataRow(wobjGroup, seen.wobjs, move->getWObjItemId(), move->getWObjName());
        addDataRow(toolGroup, seen.tools, move->getToolItemId(), move->getToolDataName());
        addDataRow(speedGroup, seen.speeds, move->getSpeedItemId(), move->getSpeedName());
        ExportTreeItem* row = addItem(item, move->getDisplayString(), vtl::gui::instructionTypeToItemType(move->getType()),
                                move->getId());
        // Targets taught by the user start out marked as named data, the others unmarked; the user
        // can change either in column 2.
        row->setData(move->isUserTaught() ? Qt::Checked : Qt::Unchecked, kTargetVar);
        row->setStatus(move->isUserTaught() ? QStringLiteral("user") : QStringLiteral("process"));
    }
}

void ExporterModel::addDataRow(ExportTreeItem* group, std::unordered_set<unsigned>& seen, unsigned id,
                               const std::string& name)
{
    // The row type is the group's type plus one, so each data item type must directly follow its
    // group type in TreeItemType. insert() reports true for a new id only, which keeps out
    // duplicates.
    if (seen.insert(id).second)
        addItem(group, name, static_cast<ExportTreeItemType>(group->getItemType() + 1), id);
}

// A partly checked container must count, or the ticked rows below it would be lost.
bool ExporterModel::isChecked(const ExportTreeItem* item) { return item->getCheckState() != Qt::Unchecked; }

// Accepts null because forEachInstruction() passes a null row for instructions without one.
bool ExporterModel::isTargetVar(const ExportTreeItem* item) { return item && item->data(kTargetVar).toInt() != 0; }

ExportOperation* ExporterModel::operationOf(const ExportTreeItem* item) { return object<ExportOperation>(item->getId()); }

bool ExporterModel::isContainer(const ExportOperation* operation)
{
    const sdf::ObjectType type = operation->getType();
    // The type is tested before the cast, since only path operations have hasPath(). A process
    // operation is therefore either a container or a path operation, depending on whether it has a
    // path.
    return type == sdf::ObjectType::CompoundOperation
        || (type == sdf::ObjectType::ProcessOperation
            && !static_cast<const vtl::task::PathOperation*>(operation)->hasPath());
}

bool ExporterModel::hasOwnPath(const ExportOperation* operation)
{
    const sdf::ObjectType type = operation->getType();
    return (type == sdf::ObjectType::GenericOperation || type == sdf::ObjectType::ProcessSubOperation
            || type == sdf::ObjectType::ProcessOperation)
        && static_cast<const vtl::task::PathOperation*>(operation)->hasPath();
}

void ExporterModel::forEachInstruction(const ExportTreeItem* item,
                                       const std::function<void(ExportInstruction&, const ExportTreeItem*)>& fn)
{
    ExportOperation* operation = operationOf(item);
    if (!operation || !hasOwnPath(operation))
        return;
    // Rows are matched to moves by position, so the counter advances on moves only. For a path of
    // MoveL, a non-move and MoveJ the callback gets row 0, null and row 1. This holds while the
    // path keeps the order of moves it had when the tree was built; moves beyond the last row get
    // null.
    int row = 0;
    for (ExportInstruction* instruction : static_cast<vtl::task::PathOperation*>(operation)->getPath()->getInstructions()) {
        if (!instruction)
            continue;
        const ExportTreeItem* child = nullptr;
        if (dynamic_cast<ExportMoveInst*>(instruction) && row < item->childCount())
            child = const_cast<ExportTreeItem*>(item)->child(row++);
        fn(*instruction, child);
    }
}

void ExporterModel::forEachCheckedPath(const std::function<void(const ExportTreeItem*, ExportOperation&)>& fn) const
{
    // A named std::function lets the lambda call itself. An unchecked container ends the descent,
    // so checked rows below it are not visited.
    const std::function<void(const ExportTreeItem*)> visit = [&](const ExportTreeItem* item) {
        ExportOperation* operation = operationOf(item);
        if (!operation || !isChecked(item))
            return;
        if (isContainer(operation)) {
            for (int row = 0; row < item->childCount(); ++row)
                visit(const_cast<ExportTreeItem*>(item)->child(row));
        } else if (hasOwnPath(operation)) {
            fn(item, *operation);
        }
    };
    for (int row = 0; operationGroup && row < operationGroup->childCount(); ++row)
        visit(operationGroup->child(row));
}

void ExporterModel::collectTargetInstructions(const ExportTreeItem* item, std::vector<ExportMoveInst*>& list) const
{
    ExportOperation* operation = operationOf(item);
    if (!operation)
        return;
    // Unlike forEachCheckedPath(), this looks at the target marks alone and ignores the check
    // state of the operations and of the moves.
    if (isContainer(operation)) {
        for (int row = 0; row < item->childCount(); ++row)
            collectTargetInstructions(const_cast<ExportTreeItem*>(item)->child(row), list);
        return;
    }
    forEachInstruction(item, [&list](ExportInstruction& instruction, const ExportTreeItem* row) {
        // The static_cast is valid because a marked row is never null, and forEachInstruction()
        // passes a row only with a move.
        if (isTargetVar(row))
            list.push_back(static_cast<ExportMoveInst*>(&instruction));
    });
}

void ExporterModel::writeInstruction(std::string& out, ExportInstruction& instruction) const
{
    // Writers are found by the instruction's name, so a derived class must register one under each
    // name it supports. Throwing on a missing one keeps an instruction from silently dropping out
    // of the program.
    const auto writer = instructionWriters.find(instruction.getName());
    if (writer == instructionWriters.end())
        throw std::logic_error("cannot generate code for inst: " + instruction.getName());
    writer->second(out, instruction);
}

std::optional<vtl::rob::RobJointA> ExporterModel::computeNominalJoint(ExportMoveInst& move, bool useCirclePoint)
{
    // The circle point is read from its own data item but solved with the same work object and
    // tool as the end point. The task pointer is used unchecked here and in the next two
    // functions, so they may be called only while a task is loaded.
    const vtl::rob::RobTarget target = useCirclePoint
                                           ? move.getCircleItem()->getValue<vtl::rob::RobTarget>()
                                           : move.getRobTarget();
    return jointSolver->nominalJoints(*task, target, move.getWObjData(), move.getToolData());
}

vtl::rob::RobJointA ExporterModel::toNominalJoint(const vtl::rob::RobJointA& joints)
{
    return jointSolver->toNominal(*task, joints);
}

vtl::rob::PoseTemplate<double> ExporterModel::poseInRobotBase(const vtl::rob::WObjData& wobj,
                                                              const vtl::rob::ExtJoint& axes,
                                                              const vtl::rob::PoseTemplate<double>& pose)
{
    return jointSolver->inRobotBase(*task, wobj, axes, pose);
}

void ExporterModel::exportCode(bool genNew, const QString& path)
{
    if (!taskItem || !qobject_cast<ExporterAddon*>(QObject::parent()))
        return;
    try {
        // The text is complete before a folder or file is touched, so an instruction that cannot
        // be written leaves the disk as it was.
        const std::string text = generateCode();
        if (genNew) {
            emit exported(writeAndOpen(text, path));
        } else {
            // Printed text keeps its line feeds, and no exported signal follows.
            std::fwrite(text.data(), 1, text.size(), stdout);
            std::fflush(stdout);
        }
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error(std::string("Export failed: ") + error.what());
        // The signal carries the bare reason; ExporterAddon adds its own prefix for the user.
        emit exportFailed(QString::fromStdString(error.what()));
    }
}

QString ExporterModel::writeAndOpen(const std::string& text, const QString& directory)
{
    // mkpath() also succeeds when the folder already exists.
    if (!QDir().mkpath(directory))
        throw std::runtime_error("cannot create the folder " + directory.toStdString());
    // Name and extension are joined as they are, so the extension must bring its own dot.
    const QString file = QFileInfo(QDir(directory).filePath(baseFileName + extension)).absoluteFilePath();
    std::string bytes;
    // Leaves room for one added byte per 16 characters, such as 1700 bytes for 1600 characters.
    // This only saves reallocations; the string still grows when lines are shorter.
    bytes.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A line feed that already follows a carriage return is left alone: "a\nb\r\n" becomes
        // "a\r\nb\r\n", not "a\r\nb\r\r\n". The test looks at the source text, and i == 0 guards
        // the access to the character before it.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            bytes += '\r';
        bytes += text[i];
    }
    try {
        sdf::writeFileAtomically(file.toStdString(), bytes);
    } catch (const std::exception& error) {
        // Rethrown with the file's path, since this message is what the user gets to see.
        throw std::runtime_error("cannot write " + file.toStdString() + ": " + error.what());
    }
    const QString program = editorProgram();
    // The program is already saved at this point, so an editor that does not start is only a
    // warning and the export still counts as done. A detached editor keeps running after the
    // application closes.
    if (!program.isEmpty() && !QProcess::startDetached(program, {file}, QString()))
        vtl::AppLogger::inst().warn("The text editor \"" + program.toStdString() + "\" did not start");
    return file;
}

QString ExporterModel::editorProgram() const
{
    // A set override wins even when it is empty, which is how a caller turns the editor off
    // without touching the user's setting.
    if (editorOverride)
        return *editorOverride;
    return vtl::gui::ReadSettingWithDefault<QString>(QStringLiteral("text_editor"), QStringLiteral("xdg-open"));
}

} // namespace plugin::exporter

#include "moc_ExporterModel.cpp"
