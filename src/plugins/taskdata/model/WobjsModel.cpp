/*
 * Keeps a list of work object ids in step with one task and serves it to a Qt view. Choosing a
 * task refills the list in a model reset, and the broker's signals then add or remove single rows.
 * Only ids are stored, so names are looked up when a view asks for them.
 */
#include "plugins/taskdata/model/WobjsModel.h"

#include "broker/SignalBrokerPrivate.h"
#include "qmlgui/model/SlotGuard.h"
#include "task/Task.h"
#include "task/WObjDataItem.h"

namespace plugin::taskdata {

WobjsModel::WobjsModel(QObject* parent) : QAbstractListModel(parent)
{
    using Broker = vtl::broker::SignalBrokerPrivate;
    // With this as context object, Qt drops the connection when the model is destroyed, so the
    // lambda never runs on a dead model.
    connect(Broker::inst(), &Broker::wobjAdded, this, [this](uint wobjId, uint taskId) {
        if (taskId != m_taskId || m_taskId == 0)
            return;
        // A new id goes to the end: with 3 ids held, first and last new row are both 3.
        beginInsertRows({}, int(m_ids.size()), int(m_ids.size()));
        m_ids.append(wobjId);
        endInsertRows();
    });
    connect(Broker::inst(), &Broker::wobjRemoved, this, [this](uint wobjId, uint taskId) {
        if (taskId != m_taskId)
            return;
        // An id the list does not hold changes nothing.
        const int row = indexOf(wobjId);
        if (row < 0)
            return;
        beginRemoveRows({}, row, row);
        m_ids.removeAt(row);
        endRemoveRows();
    });
}

WobjsModel::~WobjsModel() = default;

void WobjsModel::setTaskId(uint taskId)
{
    m_taskId = taskId;
    beginResetModel();
    m_ids.clear();
    // An id that finds no task leaves the list empty, yet later additions for that id are still
    // accepted.
    if (const auto* task = vtl::gui::LookupObject<vtl::task::Task>(taskId)) {
        for (const vtl::task::DataItem* item : task->getDataItems())
            if (dynamic_cast<const vtl::task::WObjDataItem*>(item))
                m_ids.append(item->getId());
    }
    endResetModel();
    emit taskIdChanged();
}

int WobjsModel::indexOf(uint wobjId) const
{
    return int(m_ids.indexOf(wobjId));
}

int WobjsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_ids.size());
}

QVariant WobjsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_ids.size() || m_taskId == 0)
        return {};
    const uint id = m_ids.at(index.row());
    if (role == Qt::DisplayRole) {
        const auto* object = vtl::gui::LookupObject(id);
        return object ? QString::fromStdString(object->getName()) : QString();
    }
    if (role == IdRole)
        return id;
    return {};
}

QHash<int, QByteArray> WobjsModel::roleNames() const
{
    // Starting from the base class's names keeps "display" available beside "id".
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(IdRole, "id");
    return names;
}

}  // namespace plugin::taskdata

#include "moc_WobjsModel.cpp"
