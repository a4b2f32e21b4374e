#pragma once

#include <QAbstractListModel>
#include <QList>

namespace plugin::taskdata {

// The work objects of one task, one row each (role "display": the name,
// "id": the id), following the broker as they are added and removed.
class WobjsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(uint taskId READ taskId WRITE setTaskId NOTIFY taskIdChanged)

public:
    static constexpr int IdRole = Qt::UserRole + 1;

    explicit WobjsModel(QObject* parent = nullptr);
    ~WobjsModel() override;

    uint taskId() const { return m_taskId; }
    void setTaskId(uint taskId);

    Q_INVOKABLE int indexOf(uint wobjId) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void taskIdChanged();

private:
    uint m_taskId = 0;
    QList<uint> m_ids;
};

}  // namespace plugin::taskdata
