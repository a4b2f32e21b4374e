/*
 * Keeps the list of motion events that QML shows during a run. The constructor ties it to the
 * broker: each reported event ends in addEvent, which looks up the tool's position and the
 * target's name, lets EventBuilder make the text and appends a row, while a change of the plan's
 * instructions empties the list through reset. Views read the rows by role, and showEvent passes
 * one row's text and position on to the shared info box.
 */
#include "plugins/simulation/model/SimulationEventPaneModel.h"

#include "plugins/simulation/model/Guarded.h"

#include "broker/SignalBrokerPrivate.h"
#include "common/AppLogger.h"
#include "physics/World.h"
#include "qmlgui/EventBuilder.h"
#include "qmlgui/model/InfoBoxModel.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"

#include <exception>

namespace plugin::simulation {

SimulationEventPaneModel::SimulationEventPaneModel(QObject* parent) : QAbstractListModel(parent)
{
    using B = vtl::broker::SignalBrokerPrivate;
    // Queued delivery brings both signals to this model's thread, so the rows are changed only
    // there and no lock is needed around them.
    auto* broker = B::inst();
    // Motion runners report from their own threads.
    connect(broker, &B::reportSimulationEvent, this,
            [this](std::string code, uint instructionId) {
                Guarded("listing a simulation event", [&] { addEvent(code, instructionId); });
            },
            Qt::QueuedConnection);
    connect(broker, &B::planInstructionsChanged, this, &SimulationEventPaneModel::reset, Qt::QueuedConnection);
}

SimulationEventPaneModel::~SimulationEventPaneModel() = default;

int SimulationEventPaneModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(events.size());
}

QVariant SimulationEventPaneModel::data(const QModelIndex& index, int role) const
{
    // The row is checked against the list as it is now, so an index a view kept from before a
    // reset gives an empty QVariant.
    if (!index.isValid() || index.row() < 0 || index.row() >= events.size())
        return {};
    const Record& event = events[index.row()];
    switch (role) {
    case IdRole: return event.id;
    case TitleRole: return event.title;
    case PositionRole: return event.position;
    case TimeRole: return event.time;
    case InstructionIdRole: return event.instructionId;
    default: return {};
    }
}

QHash<int, QByteArray> SimulationEventPaneModel::roleNames() const
{
    return {{IdRole, "id"}, {TitleRole, "title"}, {PositionRole, "position"}, {TimeRole, "time"},
            {InstructionIdRole, "instructionId"}};
}

void SimulationEventPaneModel::addEvent(const std::string& code, unsigned instructionId)
{
    // The origin stands as the position when the event names no instruction, the instruction is
    // not found or it has no tool.
    QVector3D position(0, 0, 0);
    std::string target;
    if (instructionId != 0) {
        // An instruction deleted since the report still gets its row.
        try {
            if (sdf::SdfManager::ExistsAs<vtl::task::MoveInst>(instructionId)) {
                const auto* move = sdf::SdfManager::Get<vtl::task::MoveInst>(instructionId);
                if (const vtl::task::ToolDataItem* tool = move->getToolItem()) {
                    const auto pose = vtl::physics::GetWorldPose(tool->getId());
                    position = QVector3D(float(pose.pos.x), float(pose.pos.y), float(pose.pos.z));
                }
                if (const vtl::task::DataItem* item = move->getTargetItem())
                    target = item->getName();
            }
        } catch (const std::exception& error) {
            vtl::AppLogger::inst().warn("locating a simulation event: " + std::string(error.what()));
        }
    }
    const vtl::Event event = vtl::EventBuilder::inst()->build(code, target, {}, {});
    // The new row's number is the size before the append: with three events listed, it is row 3.
    // The append must stay between the begin and end calls, as Qt's views rely on that pair.
    const int row = int(events.size());
    beginInsertRows({}, row, row);
    events.append({event.code, event.summary, position, event.timestamp, instructionId});
    endInsertRows();
}

void SimulationEventPaneModel::reset()
{
    beginResetModel();
    events.clear();
    if (auto* box = vtl::gui::InfoBoxModel::Get())
        box->setBoxVisible(false);
    endResetModel();
}

void SimulationEventPaneModel::showEvent(int index)
{
    if (index < 0 || index >= events.size())
        return;
    auto* box = vtl::gui::InfoBoxModel::Get();
    if (!box)
        return;
    const Record& event = events[index];
    // An event without an instruction has no place in the 3D view, so the box is hidden instead of
    // being left with the text of the row chosen before.
    if (event.instructionId == 0) {
        box->setBoxVisible(false);
        return;
    }
    box->setText(event.title);
    box->setPos(event.position.x(), event.position.y(), event.position.z());
}

} // namespace plugin::simulation

#include "moc_SimulationEventPaneModel.cpp"
