#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QString>

#include <string>

namespace plugin::smart {

class CardPosition;

// One saved property or signal value.
class AttributeState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER m_name CONSTANT)
    Q_PROPERTY(QString value MEMBER m_value CONSTANT)
public:
    AttributeState(const std::string& name, const std::string& value);

    QString name() const { return m_name; }
    QString value() const { return m_value; }

private:
    QString m_name;
    QString m_value;
};

// One saved object pose, as text.
class PoseState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER m_name CONSTANT)
    Q_PROPERTY(QString pose MEMBER m_pose CONSTANT)
public:
    PoseState(const std::string& name, const std::string& pose);

    QString name() const { return m_name; }
    QString pose() const { return m_pose; }

private:
    QString m_name;
    QString m_pose;
};

// The saved values of one smart component; owns its attribute states.
class ComponentState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER m_name CONSTANT)
    Q_PROPERTY(QQmlListProperty<plugin::smart::AttributeState> properties READ properties CONSTANT)
    Q_PROPERTY(QQmlListProperty<plugin::smart::AttributeState> signals READ signalStates CONSTANT)
public:
    ComponentState(const std::string& name, QList<AttributeState*> properties, QList<AttributeState*> signalStates);
    ~ComponentState() override;

    QString name() const { return m_name; }
    QQmlListProperty<AttributeState> properties();
    QQmlListProperty<AttributeState> signalStates();
    const QList<AttributeState*>& propertyList() const { return m_properties; }
    const QList<AttributeState*>& signalList() const { return m_signals; }

private:
    QString m_name;
    QList<AttributeState*> m_properties;
    QList<AttributeState*> m_signals;
};

// One saved station state for the state-details pane. The lists are rebuilt
// on every write of the id, so QML must not keep their items past
// stateChanged.
class StateModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint stateId READ stateId WRITE setStateId NOTIFY stateChanged)
    Q_PROPERTY(QString name READ name NOTIFY stateChanged)
    Q_PROPERTY(QString description READ description NOTIFY stateChanged)
    Q_PROPERTY(QDateTime time READ time NOTIFY stateChanged)
    Q_PROPERTY(QQmlListProperty<plugin::smart::PoseState> poseStates READ poseStates NOTIFY stateChanged)
    Q_PROPERTY(QQmlListProperty<plugin::smart::ComponentState> scStates READ scStates NOTIFY stateChanged)
public:
    explicit StateModel(QObject* parent = nullptr);
    ~StateModel() override;

    uint stateId() const { return m_stateId; }
    // Id 0 empties the lists and keeps name, description and time.
    void setStateId(uint id);
    QString name() const { return m_name; }
    QString description() const { return m_description; }
    QDateTime time() const { return m_time; }
    QQmlListProperty<PoseState> poseStates();
    QQmlListProperty<ComponentState> scStates();
    const QList<PoseState*>& poseList() const { return m_poseStates; }
    const QList<ComponentState*>& componentList() const { return m_componentStates; }

    // The details as rich text; every name, description and value is escaped
    // so that markup from the document shows literally.
    Q_INVOKABLE QString detailsText(const QString& dateText) const;

signals:
    void stateChanged();

private:
    void clearLists();

    uint m_stateId = 0;
    QString m_name;
    QString m_description;
    QDateTime m_time;
    QList<PoseState*> m_poseStates;
    QList<ComponentState*> m_componentStates;
};

// One controller card on the station logic's canvas.
class ControllerSystemModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint controllerId READ controllerId WRITE setControllerId NOTIFY controllerIdChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(QObject* cardPosition READ cardPosition NOTIFY cardMoved)
    Q_PROPERTY(QList<uint> inputSignals READ inputSignals NOTIFY signalsChanged)
    Q_PROPERTY(QList<uint> outputSignals READ outputSignals NOTIFY signalsChanged)
public:
    explicit ControllerSystemModel(QObject* parent = nullptr);
    ~ControllerSystemModel() override;

    uint controllerId() const { return m_controllerId; }
    void setControllerId(uint id);
    QString name() const;
    // A new object on every read; the previous one is deleted.
    QObject* cardPosition();
    QList<uint> inputSignals() const { return signalIds(true); }
    QList<uint> outputSignals() const { return signalIds(false); }

    // Stored at once, without an undo step.
    Q_INVOKABLE void setCardPosition(int x, int y);

signals:
    void controllerIdChanged();
    void nameChanged();
    void cardMoved();
    void signalsChanged();

private:
    QList<uint> signalIds(bool inputs) const;

    uint m_controllerId = 0;
    CardPosition* m_cardPosition = nullptr;
};

} // namespace plugin::smart
