#pragma once

#include <QAbstractTableModel>
#include <QList>

#include <cstdint>

namespace vtl::collision {
struct CollisionSet;
}

namespace plugin::graphics {

// The collision sets as a table (column 0 the active flag, column 1 the
// name), in the collision service's order. The one place that changes the
// service's sets and their station elements together; it also holds the
// run's two collision switches.
class CollisionSetModel : public QAbstractTableModel {
    Q_OBJECT
    Q_PROPERTY(bool isCollisionActive READ isCollisionActive WRITE setCollisionActive NOTIFY collisionActiveChanged)
    Q_PROPERTY(bool collisionStopSimulation READ collisionStopSimulation WRITE setCollisionStopSimulation NOTIFY
                   collisionStopSimulationChanged)

public:
    static CollisionSetModel* inst();

    // A new last row, the set's element in the station and the set in the service.
    void addCollisionSet(const vtl::collision::CollisionSet& set);
    // Nothing when no set has the id.
    void removeCollisionSet(std::uint32_t id);
    // The set at a row as the service holds it; std::out_of_range past the last row.
    vtl::collision::CollisionSet setAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    Q_INVOKABLE QList<uint> getCollisionSetObjs(uint row, int groupId) const;
    Q_INVOKABLE void emphasizeCollisionSet(uint row);
    Q_INVOKABLE void cancelEmphasizeCollisionSet(uint row);

    bool isCollisionActive() const { return m_collisionActive; }
    void setCollisionActive(bool active);
    bool collisionStopSimulation() const { return m_stopSimulation; }
    void setCollisionStopSimulation(bool stop);

signals:
    void collisionActiveChanged();
    void collisionStopSimulationChanged();

private:
    CollisionSetModel();
    void onCollisionDetected(int frameCount, bool isCollision, uint a, uint b);
    void emphasize(uint row, int state);

    bool m_collisionActive = true;
    bool m_stopSimulation = false;
    QMetaObject::Connection m_stopConnection;
};

} // namespace plugin::graphics
