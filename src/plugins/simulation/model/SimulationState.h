#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

namespace vtl::simulation {
class State;
}

namespace plugin::simulation {

// One saved state as QML lists it. It copies what it shows when it is made,
// so a wrapper that QML still holds never reads a state the engine has
// dropped; the values do not change while it lives.
class SimulationState : public QObject {
    Q_OBJECT
    Q_PROPERTY(uint stateId READ stateId NOTIFY stateIdChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(QString desc READ desc NOTIFY descChanged)
    Q_PROPERTY(QDateTime timestamp READ timestamp NOTIFY timestampChanged)

public:
    explicit SimulationState(const vtl::simulation::State& state, QObject* parent = nullptr);
    ~SimulationState() override;

    uint stateId() const { return m_id; }
    QString name() const { return m_name; }
    QString desc() const { return m_desc; }
    QDateTime timestamp() const { return m_timestamp; }

signals:
    void stateIdChanged();
    void nameChanged();
    void descChanged();
    void timestampChanged();

private:
    uint m_id;
    QString m_name;
    QString m_desc;
    QDateTime m_timestamp;
};

} // namespace plugin::simulation
