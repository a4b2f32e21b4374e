/*
 * Reads a mechanism's stored poses into list rows and turns the pane's edits into undoable
 * commands. loadPoses fills the rows and then connects the broker's announcements; an edit only
 * pushes a command, and the row changes when the matching announcement arrives. Row number and
 * pose index are the same number, with the home pose at 0 and common poses from 1. An announcement
 * whose index does not fit the rows triggers a fresh load. Entry points called by Qt run inside
 * guardedPoseStep, which turns exceptions into a message.
 */
#include "plugins/modeling/model/ManageMechanismPoseModel.h"

#include "plugins/modeling/Messages.h"
#include "plugins/modeling/command/MechanismPoseCommands.h"

#include "broker/SignalBrokerPrivate.h"
#include "common/AppLogger.h"
#include "esys/CommandManager.h"
#include "layout/Joint.h"
#include "layout/Mechanism.h"
#include "qmlgui/SignalAssistant.h"
#include "sdformat/CheckedGet.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"

#include <QCoreApplication>
#include <QStringList>

#include <stdexcept>
#include <string>

namespace plugin::modeling {

namespace {

using PoseModelBroker = vtl::broker::SignalBrokerPrivate;

// The nominal values of a stored pose, in element order. A joint state for
// a joint the mechanism does not have (its index changed since) is skipped
// with a log line rather than failing the whole list.
QList<double> readPose(vtl::layout::Mechanism& mechanism, const std::shared_ptr<sdf::Element>& pose)
{
    // Values are packed without gaps: states for joints 1, 9 and 2, with 9 unknown, give two
    // values.
    QList<double> values;
    for (const auto& state : pose->children("joint_state")) {
        const unsigned index = state->asUInt("joint_index");
        vtl::layout::Joint* joint = nullptr;
        // Only the lookup is covered; an error while converting the value leaves readPose and ends
        // the whole load.
        try {
            joint = mechanism.getJoint(index);
        } catch (const std::runtime_error& error) {
            vtl::AppLogger::inst().warn("pose of mechanism " + std::to_string(mechanism.getId()) +
                                        ": joint state skipped, " + error.what());
            continue;
        }
        values.push_back(joint->convertToNominalValue(state->asDouble("value")));
    }
    return values;
}

// Two fixed decimals per value: 10 and -5.678 give "[10.00, -5.68]", and no values give "[]".
QString valueText(const QList<double>& values)
{
    QStringList texts;
    for (const double value : values)
        texts << QString::number(value, 'f', 2);
    return QLatin1Char('[') + texts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Qt calls the invokables and the broker handlers: nothing escapes into it.
template <typename Step>
void guardedPoseStep(const QString& what, Step step)
{
    try {
        step();
    } catch (const std::exception& error) {
        // Both texts go into one arg() call, so a "%1" inside the error text is not taken for a
        // placeholder.
        ShowMessage(QCoreApplication::translate("plugin::modeling::ManageMechanismPoseModel", "%1 failed: %2")
                        .arg(what, QString::fromUtf8(error.what())));
    }
}

}  // namespace

ManageMechanismPoseModel::ManageMechanismPoseModel(QObject* parent) : QAbstractListModel(parent)
{
    // Single-shot: the first paneOpened after construction loads this model, and panes opened
    // later do not reach it.
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &ManageMechanismPoseModel::onOpenPane,
                Qt::SingleShotConnection);
}

ManageMechanismPoseModel::~ManageMechanismPoseModel()
{
    // Done here because the QObject base drops connections only after poses and the other members
    // are destroyed.
    disconnectBroker();
}

void ManageMechanismPoseModel::disconnectBroker()
{
    for (const auto& connection : brokerConnections)
        disconnect(connection);
    brokerConnections.clear();
}

void ManageMechanismPoseModel::setMechanismId(int id)
{
    guardedPoseStep(tr("Reading the mechanism's poses"), [&] { loadPoses(id); });
}

void ManageMechanismPoseModel::onOpenPane(QVariantList args)
{
    guardedPoseStep(tr("Opening the pose pane"), [&] {
        if (args.size() != 1)
            throw std::invalid_argument("the pose pane takes one argument, the mechanism's id");
        const int id = args.front().toInt();
        loadPoses(id);
        QString name;
        // The id is tested for sign before the cast to unsigned. Id 0 leaves the name empty, and a
        // failed load throws earlier, so the title then stays as it was.
        if (id > 0 && sdf::SdfManager::Exists(unsigned(id)))
            name = QString::fromStdString(sdf::SdfManager::Get(unsigned(id))->getName());
        if (auto* assistant = vtl::gui::SignalAssistant::Get())
            emit assistant->setActionDialogTitle(tr("Manage Mechanism Poses - ") + name);
    });
}

void ManageMechanismPoseModel::loadPoses(int id)
{
    // The reset starts before the first change, and the id goes to 0 at once, so a failure at any
    // later point leaves an empty list with no mechanism. The parameter is a copy, which lets the
    // handlers pass mechanismId itself.
    beginResetModel();
    poses.clear();
    disconnectBroker();
    const int oldId = mechanismId;
    mechanismId = 0;
    try {
        // A negative id must be refused before the cast, where -1 would turn into a huge unsigned
        // number.
        if (id < 0 || (id != 0 && !sdf::SdfManager::Exists(unsigned(id))))
            throw std::invalid_argument("no object has the id " + std::to_string(id));
        if (id != 0) {
            auto* mechanism = sdf::GetAs<vtl::layout::Mechanism>(unsigned(id), "a mechanism");
            const auto stored = mechanism->getElement()->touch("mechanism_poses");
            // Rows are collected apart and assigned only when every pose has been read, so a throw
            // half way leaves no partial list.
            QList<PoseRow> rows{{Home, tr("HomePose"), readPose(*mechanism, stored->touch("home_pose"))}};
            for (const auto& common : stored->children("common_pose"))
                rows.push_back({Common, QString::fromStdString(common->asString("name")), readPose(*mechanism, common)});
            poses = rows;
            mechanismId = id;
        }
    } catch (...) {
        // Views wait for the end of a reset once it has begun, so it is closed on failure too,
        // before the error goes on to the caller.
        endResetModel();
        if (oldId != mechanismId)
            emit mechanismIdChanged();
        throw;
    }
    endResetModel();
    if (mechanismId != 0) {
        // Connected only for a loaded mechanism. The old connections were dropped above, otherwise
        // a reload would handle each announcement twice.
        auto* broker = PoseModelBroker::inst();
        brokerConnections = {
            connect(broker, &PoseModelBroker::mechanismPoseModified, this, &ManageMechanismPoseModel::onPoseModified),
            connect(broker, &PoseModelBroker::mechanismPoseRemoved, this, &ManageMechanismPoseModel::onPoseRemoved),
            connect(broker, &PoseModelBroker::mechanismPoseAdded, this, &ManageMechanismPoseModel::onPoseAdded),
        };
    }
    // Loading the same mechanism again also signals, as its rows may differ; going from 0 to 0
    // does not.
    if (oldId != mechanismId || id != 0)
        emit mechanismIdChanged();
}

int ManageMechanismPoseModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is itself a row and has no children.
    return parent.isValid() ? 0 : int(poses.size());
}

QVariant ManageMechanismPoseModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= poses.size())
        return {};
    const PoseRow& row = poses[index.row()];
    switch (role) {
    case NameRole:
        return row.name;
    case TypeRole:
        return int(row.type);
    case JointValuesRole:
        return QVariant::fromValue(row.jointValues);
    case ValueRole:
        return valueText(row.jointValues);
    default:
        return {};
    }
}

QHash<int, QByteArray> ManageMechanismPoseModel::roleNames() const
{
    return {{Qt::DisplayRole, "display"},
            {NameRole, "name"},
            {TypeRole, "type"},
            {JointValuesRole, "jointValues"},
            {ValueRole, "value"}};
}

bool ManageMechanismPoseModel::isNameDuplicate(const QString& name, uint32_t, uint32_t)
{
    for (const PoseRow& row : poses)
        if (row.name == name)
            return true;
    return false;
}

// The reference points into poses, so it holds only until the rows change. Callers read it while
// building the command, before the push can lead to an announcement.
const ManageMechanismPoseModel::PoseRow& ManageMechanismPoseModel::commonRow(int selectedIndex) const
{
    if (selectedIndex < 1 || selectedIndex >= poses.size())
        throw std::out_of_range("no common pose in row " + std::to_string(selectedIndex));
    return poses[selectedIndex];
}

void ManageMechanismPoseModel::modifyHomePose(QList<double> newJointValues)
{
    guardedPoseStep(tr("Changing the home pose"), [&] {
        // A loaded mechanism has at least its home row, so an empty list means that none is
        // loaded.
        if (poses.isEmpty())
            throw std::logic_error("no mechanism is loaded");
        // The command gets the old values beside the new ones; the row itself is left alone here.
        vtl::CommandManager::inst()->pushInternal(
            new ModifyMechanismHomePoseCommand(unsigned(mechanismId), poses.front().jointValues, newJointValues));
    });
}

void ManageMechanismPoseModel::createCommonPose(QString name, QList<double> jointValues)
{
    guardedPoseStep(tr("Adding the pose"), [&] {
        if (poses.isEmpty())
            throw std::logic_error("no mechanism is loaded");
        vtl::CommandManager::inst()->pushInternal(
            new CreateMechanismCommonPoseCommand(unsigned(mechanismId), name, jointValues));
    });
}

void ManageMechanismPoseModel::modifyCommonPose(int selectedIndex, QString poseName, QList<double> jointValues)
{
    guardedPoseStep(tr("Changing the pose"), [&] {
        // commonRow refuses row 0, so the home pose cannot be renamed this way, nor removed
        // through removeCommonPose.
        const PoseRow& row = commonRow(selectedIndex);
        vtl::CommandManager::inst()->pushInternal(new ModifyMechanismCommonPoseCommand(
            unsigned(mechanismId), unsigned(selectedIndex), row.name, poseName, row.jointValues, jointValues));
    });
}

void ManageMechanismPoseModel::removeCommonPose(int selectedIndex)
{
    guardedPoseStep(tr("Removing the pose"), [&] {
        const PoseRow& row = commonRow(selectedIndex);
        vtl::CommandManager::inst()->pushInternal(
            new RemoveMechanismCommonPoseCommand(unsigned(mechanismId), unsigned(selectedIndex), row.name, row.jointValues));
    });
}

// An announced row the list does not have means the list and the element
// went apart: the list is read again rather than guessed at.

void ManageMechanismPoseModel::onPoseAdded(uint id, uint poseIndex, const QList<double>& positions,
                                           const QString& poseName)
{
    // The broker announces poses of other mechanisms as well; those are ignored.
    if (int(id) != mechanismId)
        return;
    guardedPoseStep(tr("Showing the new pose"), [&] {
        // The index may equal the row count, which appends: with 3 rows, 1 to 3 are accepted and 4
        // reloads. 0 belongs to the home pose.
        if (poseIndex < 1 || poseIndex > uint(poses.size())) {
            vtl::AppLogger::inst().warn("pose list: added row " + std::to_string(poseIndex) + " out of step, read again");
            loadPoses(mechanismId);
            return;
        }
        beginInsertRows(QModelIndex(), int(poseIndex), int(poseIndex));
        poses.insert(qsizetype(poseIndex), PoseRow{Common, poseName, positions});
        endInsertRows();
    });
}

void ManageMechanismPoseModel::onPoseModified(uint id, uint poseIndex, const QList<double>& positions,
                                              const QString& poseName)
{
    if (int(id) != mechanismId)
        return;
    guardedPoseStep(tr("Showing the changed pose"), [&] {
        // Unlike adding and removing, index 0 is valid here, since the home pose can change.
        if (poseIndex >= uint(poses.size())) {
            vtl::AppLogger::inst().warn("pose list: changed row " + std::to_string(poseIndex) + " out of step, read again");
            loadPoses(mechanismId);
            return;
        }
        PoseRow& row = poses[qsizetype(poseIndex)];
        // An empty name means that the name is unchanged.
        if (!poseName.isEmpty())
            row.name = poseName;
        // Whole: a home pose stored empty gets as many values as announced.
        row.jointValues = positions;
        const QModelIndex changed = index(int(poseIndex));
        // No roles are listed, which tells views that all of them changed; the value text is
        // derived from jointValues.
        emit dataChanged(changed, changed);
    });
}

void ManageMechanismPoseModel::onPoseRemoved(uint id, uint poseIndex)
{
    if (int(id) != mechanismId)
        return;
    guardedPoseStep(tr("Showing the removed pose"), [&] {
        // The row has to exist already: with 3 rows only 1 and 2 can go.
        if (poseIndex < 1 || poseIndex >= uint(poses.size())) {
            vtl::AppLogger::inst().warn("pose list: removed row " + std::to_string(poseIndex) + " out of step, read again");
            loadPoses(mechanismId);
            return;
        }
        beginRemoveRows(QModelIndex(), int(poseIndex), int(poseIndex));
        poses.removeAt(qsizetype(poseIndex));
        endRemoveRows();
    });
}

}  // namespace plugin::modeling

#include "moc_ManageMechanismPoseModel.cpp"
