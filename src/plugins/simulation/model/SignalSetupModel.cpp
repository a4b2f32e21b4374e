/*
 * Offers the recordable signals of each robot task as a check-box tree and turns checked leaves
 * into setup entries, each with a table row. Broker signals fill and prune the tree, while a
 * check-box change walks down from the changed node to its leaves. The id of a leaf ties its tree
 * item, its entry and its table row together, so adding and removing must keep all three in step.
 * A loaded or closed station empties the setup, because its leaf ids mean nothing afterwards.
 */
#include "plugins/simulation/model/SignalSetupModel.h"

#include "plugins/simulation/model/Guarded.h"

#include "broker/SignalBrokerPrivate.h"
#include "layout/Joint.h"
#include "layout/Manipulator.h"
#include "qmlgui/model/TTableModel.h"
#include "qmlgui/model/TreeController.h"
#include "qmlgui/model/TreeItem.h"
#include "qmlgui/model/TreeStorage.h"
#include "sdformat/SdfManager.h"
#include "simulation/SimulationObject.h"
#include "task/Task.h"

#include <QList>
#include <QStandardItem>

#include <array>
#include <vector>

namespace plugin::simulation {

namespace {

using SignalSetupTreeItem = vtl::gui::TreeItem;
using SignalSetupItemType = vtl::gui::TreeItemType;
using SignalSetupTreeModel = vtl::gui::TreeModel;
using SignalSetupTableModel = vtl::gui::TTableModel;

// One fixed leaf below the TCP node. The name serves as label and as last part of the full name,
// and is read as Latin-1, so it must stay within that character set.
struct Leaf {
    const char* name;
    SignalType kind;
};

constexpr std::array<Leaf, 4> kOrientation{{{"Q1 In Current Wobj", OrientQ1},
                                            {"Q2 In Current Wobj", OrientQ2},
                                            {"Q3 In Current Wobj", OrientQ3},
                                            {"Q4 In Current Wobj", OrientQ4}}};
constexpr std::array<Leaf, 3> kPosition{
    {{"X In Current Wobj", PositionX}, {"Y In Current Wobj", PositionY}, {"Z In Current Wobj", PositionZ}}};
constexpr std::array<Leaf, 4> kConfiguration{{{"cf1", ConfCf1}, {"cf4", ConfCf4}, {"cf6", ConfCf6}, {"cfx", ConfCfx}}};

} // namespace

// ---- SourceTreeModel ----

SourceTreeModel::SourceTreeModel(QObject* parent) : SignalSetupTreeModel(parent)
{
    // Registers the enum under its qualified name, so that Qt can also find the type by that
    // string.
    qRegisterMetaType<SignalType>("plugin::simulation::SignalType");
    using B = vtl::broker::SignalBrokerPrivate;
    auto* broker = B::inst();
    connect(broker, &B::stationLoaded, this, [this] { Guarded("listing the signal sources", [this] { rebuild(); }); });
    connect(broker, &B::addController, this, [this](const vtl::simulation::Controller* controller) {
        Guarded("listing a controller's signal sources", [&] {
            if (!controller)
                return;
            // A task is listed only if the registry holds its id as a vtl::task::Task; other tasks
            // of the controller are passed over.
            for (const vtl::simulation::Task* task : controller->tasks())
                if (task && sdf::SdfManager::ExistsAs<vtl::task::Task>(task->getId()))
                    addTask(*sdf::SdfManager::Get<vtl::task::Task>(task->getId()));
        });
    });
    connect(broker, &B::removeController, this, [this](uint id) { removeController(id); });
}

SourceTreeModel::~SourceTreeModel() = default;

int SourceTreeModel::columnCount(const QModelIndex&) const
{
    // The source, and whether it is recorded.
    return 2;
}

QVariant SourceTreeModel::data(const QModelIndex& index, int role) const
{
    // Views ask for Qt::CheckStateRole, but the tree keeps the state under its own CheckStateRole.
    // The request is translated for column 1 only, so the box appears there and not beside the
    // name.
    if (index.isValid() && index.column() == 1 && role == Qt::CheckStateRole)
        return SignalSetupTreeModel::data(index, CheckStateRole);
    return SignalSetupTreeModel::data(index, role);
}

void SourceTreeModel::clearTree()
{
    // The index holds bare pointers to tree items, so it must be emptied together with the tree or
    // findItem could return an item that is gone.
    items.clear();
    clearModel();
}

void SourceTreeModel::rebuild()
{
    // A second station must not keep the first one's tasks.
    clearTree();
    // The map sorts by id, whatever order the registry visits: tasks met as 12, 7, 9 are added as
    // 7, 9, 12.
    std::map<unsigned, vtl::task::Task*> tasks;
    sdf::SdfManager::ForEach<vtl::task::Task>([&](unsigned id, vtl::task::Task* task) {
        tasks.emplace(id, task);
        return true;
    });
    // Guarded wraps one task at a time rather than the loop, so each task is a step of its own.
    for (const auto& [id, task] : tasks)
        Guarded("listing a task's signal sources", [&] { addTask(*task); });
}

// Appends one recordable signal and stores on it, under three roles, what addEntry later reads
// back: kind, sampled object and full name.
SignalSetupTreeItem* SourceTreeModel::leaf(SignalSetupTreeItem* parent, const QString& name, SignalType kind, unsigned objectId,
                                const QString& fullName)
{
    // The object's own id could not serve as key: the eleven TCP leaves of a robot (4 + 3 + 4) all
    // carry the same robot id.
    const unsigned id = sdf::SdfManager::GenerateNextId();
    SignalSetupTreeItem* item = appendItem(parent, name, SignalSetupItemType::AnalogSignal, id);
    item->setData(QVariant::fromValue(kind), SignalTypeRole);
    item->setData(objectId, ObjectIdRole);
    item->setData(fullName, FullNameRole);
    items.emplace(id, item);
    return item;
}

void SourceTreeModel::addTask(const vtl::task::Task& task)
{
    // The same task can be reported by a station load and by an added controller; the second call
    // must not list it twice.
    if (storage().contains(task.getId()))
        return;
    vtl::layout::Manipulator* robot = task.getManipulator();
    const QString taskName = QString::fromStdString(task.getName());
    // A task without a robot still gets its full set of groups, with an empty robot name, no
    // joints and object id 0 on the TCP leaves.
    const QString robotName = robot ? QString::fromStdString(robot->getName()) : QString();
    SignalSetupTreeItem* taskItem = appendItem(rootItem(), taskName, SignalSetupItemType::Task, task.getId());
    // removeController finds its tasks by this value.
    taskItem->setData(task.getControllerId(), ControllerIdRole);
    items.emplace(task.getId(), taskItem);
    SignalSetupTreeItem* robotItem = appendItem(taskItem, robotName, SignalSetupItemType::Manipulator, std::nullopt);
    SignalSetupTreeItem* joints = appendItem(robotItem, QStringLiteral("Joint"), SignalSetupItemType::Joint, std::nullopt);
    SignalSetupTreeItem* tcp = appendItem(robotItem, QStringLiteral("TCP"), SignalSetupItemType::TCP, std::nullopt);
    // Full names are paths. Task T1 with robot R1 gives "T1\R1\J1" for joint J1 and
    // "T1\R1\TCP\Position\X In Current Wobj" for a position leaf.
    const QString prefix = taskName + "\\" + robotName + "\\";
    if (robot)
        for (const vtl::layout::Joint* joint : robot->joints) {
            const QString name = QString::fromStdString(joint->getName());
            leaf(joints, name, JointSignal, joint->getId(), prefix + name);
        }
    const unsigned robotId = robot ? robot->getId() : 0;
    // The leaves parameter is generic because the arrays differ in size, and std::array carries
    // its size in its type.
    auto group = [&](const char* name, SignalSetupItemType type, const auto& leaves) {
        SignalSetupTreeItem* groupItem = appendItem(tcp, QString::fromLatin1(name), type, std::nullopt);
        const QString path = prefix + "TCP\\" + QString::fromLatin1(name) + "\\";
        for (const Leaf& entry : leaves)
            leaf(groupItem, QString::fromLatin1(entry.name), entry.kind, robotId, path + QString::fromLatin1(entry.name));
    };
    group("Orientation", SignalSetupItemType::TCPOrientation, kOrientation);
    group("Position", SignalSetupItemType::TCPPosition, kPosition);
    group("Robot Configuration", SignalSetupItemType::RobotConfiguration, kConfiguration);
    // Comes last, when the whole subtree of the task stands.
    controller().updateParentSyncCheck(*this, taskItem, 0);
}

void SourceTreeModel::removeController(unsigned controllerId)
{
    // Ids are collected first, because removing items inside this loop would shift the rows still
    // to be visited.
    std::vector<unsigned> taskIds;
    for (int row = 0; row < rootItem()->childCount(); ++row) {
        const SignalSetupTreeItem* item = rootItem()->child(row);
        if (item->getItemType() == int(SignalSetupItemType::Task) && item->data(ControllerIdRole).toUInt() == controllerId)
            taskIds.push_back(item->getId());
    }
    // Every task of the controller goes, not only its first.
    for (const unsigned taskId : taskIds) {
        SignalSetupTreeItem* item = findItem(taskId);
        if (!item)
            continue;
        // Walks the subtree with an explicit stack and takes every node out of the index. This
        // must precede removeItem, as the walk needs the items and the index must not keep
        // pointers to them.
        std::vector<const SignalSetupTreeItem*> pending{item};
        while (!pending.empty()) {
            const SignalSetupTreeItem* next = pending.back();
            pending.pop_back();
            // Erasing an id that is not indexed does nothing, so group nodes need no test of their
            // own.
            items.erase(next->getId());
            for (int row = 0; row < next->childCount(); ++row)
                pending.push_back(next->child(row));
        }
        controller().removeItem(*this, taskId);
    }
}

SignalSetupTreeItem* SourceTreeModel::findItem(unsigned id) const
{
    const auto found = items.find(id);
    return found == items.end() ? nullptr : found->second;
}

// Changes the check state in the tree only; the setup entry and the table row are taken out by
// SignalSetupModel::removeSignal.
void SourceTreeModel::uncheck(unsigned id)
{
    if (SignalSetupTreeItem* item = findItem(id))
        controller().setCheckStateRecursively(*this, indexFromItem(item), Qt::Unchecked);
}

// ---- SignalSetupModel ----

SignalSetupModel::SignalSetupModel(QObject* parent)
    : QObject(parent), tree(new SourceTreeModel(this)), table(new SignalSetupTableModel(this))
{
    // The tree rebuilds with fresh leaf ids: entries of the station before
    // could be neither unchecked nor sampled.
    using B = vtl::broker::SignalBrokerPrivate;
    // The tree is left alone here, since it rebuilds through its own connection to the same
    // signal.
    connect(B::inst(), &B::stationLoaded, this, [this] {
        entries.clear();
        table->clearData();
    });
}

SignalSetupModel::~SignalSetupModel() = default;

void SignalSetupModel::setSourceTreeModel(SourceTreeModel* model)
{
    // Null is refused because the other methods use the tree without testing it. The same holds
    // for the table in setCurrentSetupTable.
    if (!model || model == tree)
        return;
    tree = model;
    emit sourceTreeModelChanged();
}

void SignalSetupModel::setCurrentSetupTable(SignalSetupTableModel* model)
{
    if (!model || model == table)
        return;
    table = model;
    emit currentSetupTableChanged();
}

QString SignalSetupModel::FormatLimit(double value)
{
    // Trailing zeros are dropped and large values switch to an exponent: -10000 stays "-10000",
    // 123.456789 gives "123.457" and 1234567 gives "1.23457e+06".
    return QString::number(value, 'g', 6);
}

void SignalSetupModel::updateSetupTable(const QModelIndex& index, Qt::CheckState s)
{
    Guarded("changing the signal setup", [&] {
        SignalSetupTreeItem* item = tree->itemAt(index);
        if (!item || !index.isValid())
            return;
        apply(item, s);
        // The change may come from the check-box column, while the state is set through the node's
        // index in column 0.
        const QModelIndex row = index.siblingAtColumn(0);
        // A partial state is not spread over the subtree, though apply has already treated it like
        // unchecked.
        if (s == Qt::Checked || s == Qt::Unchecked)
            tree->controller().setCheckStateRecursively(*tree, row, s);
    });
}

// Recurses until it reaches nodes without children and adds or removes those. Any state other than
// Checked counts as removal.
void SignalSetupModel::apply(SignalSetupTreeItem* item, Qt::CheckState s)
{
    if (item->childCount() > 0) {
        for (int row = 0; row < item->childCount(); ++row)
            apply(item->child(row), s);
        return;
    }
    const unsigned id = item->getId();
    if (s == Qt::Checked) {
        // A childless group names no source: nothing to record.
        if (id != 0 && item->getItemType() == int(SignalSetupItemType::AnalogSignal) && !entries.count(id))
            addEntry(id, *item);
    } else if (id != 0) {
        removeSignal(id);
    } else {
        // Without an id there is no entry to remove, so only the check box is cleared.
        tree->controller().setCheckStateRecursively(*tree, tree->indexFromItem(item), Qt::Unchecked);
    }
}

void SignalSetupModel::addEntry(unsigned leafId, const SignalSetupTreeItem& leaf)
{
    SetupEntry entry;
    entry.name = leaf.getText();
    entry.fullName = leaf.data(SignalSetupTreeModel::FullNameRole).toString();
    entry.kind = leaf.data(SignalSetupTreeModel::SignalTypeRole).value<SignalType>();
    entry.sourceId = leaf.data(SignalSetupTreeModel::ObjectIdRole).toUInt();
    QString typeText = QStringLiteral("MotioinSignal");
    if (entry.kind == JointSignal) {
        // The joint may have left the registry since the tree was built. Returning before any cell
        // is made keeps table and entries matched.
        if (!sdf::SdfManager::ExistsAs<vtl::layout::Joint>(entry.sourceId))
            return;
        const auto [lower, upper] = sdf::SdfManager::Get<vtl::layout::Joint>(entry.sourceId)->getNominalLimits();
        entry.min = lower;
        entry.max = upper;
        entry.unit = QStringLiteral("deg");
        typeText = QStringLiteral("JointSignal");
    } else if (entry.kind >= PositionX && entry.kind <= PositionZ) {
        // The range tests rely on the order of the SignalType values. PositionY is 6, between
        // PositionX (5) and PositionZ (7), and so gets -10000 to 10000 mm; a new value placed
        // inside a range would take over its limits.
        entry.min = -10000.0;
        entry.max = 10000.0;
        entry.unit = QStringLiteral("mm");
    } else if (entry.kind >= ConfCf1 && entry.kind <= ConfCfx) {
        entry.min = -10.0;
        entry.max = 10.0;
        entry.unit = QStringLiteral("none");
    } else {
        // What remains are the four orientation values; the components of a unit quaternion lie
        // between -1 and 1.
        entry.min = -1.0;
        entry.max = 1.0;
        entry.unit = QStringLiteral("none");
    }
    // The cells are made in column order: name, full name, type, value type, minimum, maximum,
    // unit.
    QList<QStandardItem*> row;
    QStandardItem* first = SignalSetupTableModel::createItem(row, entry.name, SignalSetupTableModel::ItemType::Display);
    first->setData(leafId, SignalSetupTableModel::IDRole);
    SignalSetupTableModel::createItem(row, entry.fullName, SignalSetupTableModel::ItemType::Display);
    SignalSetupTableModel::createItem(row, typeText, SignalSetupTableModel::ItemType::Display);
    SignalSetupTableModel::createItem(row, QStringLiteral("Number"), SignalSetupTableModel::ItemType::Display);
    SignalSetupTableModel::createItem(row, FormatLimit(entry.min), SignalSetupTableModel::ItemType::Display);
    SignalSetupTableModel::createItem(row, FormatLimit(entry.max), SignalSetupTableModel::ItemType::Display);
    SignalSetupTableModel::createItem(row, entry.unit, SignalSetupTableModel::ItemType::Display);
    table->addRow(row);
    table->addFirstColumnItem(leafId, first);
    // Stored under the id that the table row and the tree leaf carry, which is how removeSignal
    // reaches all three.
    entries.emplace(leafId, entry);
}

void SignalSetupModel::removeSignal(uint id)
{
    Guarded("removing a recorded signal", [&] {
        // An unknown id ends here, so unchecking a leaf that was never chosen, or removing one
        // twice, does nothing.
        if (id == 0 || !entries.count(id))
            return;
        table->removeItem(id);
        // A removal can start from the table as well as from the tree, so the leaf's check box is
        // cleared here too.
        tree->uncheck(id);
        entries.erase(id);
    });
}

void SignalSetupModel::onStationClosed()
{
    entries.clear();
    table->clearData();
    tree->clearTree();
}

} // namespace plugin::simulation

#include "moc_SignalSetupModel.cpp"
