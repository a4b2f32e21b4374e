#pragma once

#include "plugins/smart/model/ListModels.h"
#include "plugins/smart/model/PaneModels.h"

#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QVariant>

namespace vtl::gui {
class IdNameModel;
}

namespace plugin::smart {

// Where a card sits in its parent's diagram; exist is false when the parent
// keeps no place for it.
class CardPosition : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int x MEMBER m_x CONSTANT)
    Q_PROPERTY(int y MEMBER m_y CONSTANT)
    Q_PROPERTY(bool exist MEMBER m_exist CONSTANT)
public:
    CardPosition(int x, int y, bool exist) : m_x(x), m_y(y), m_exist(exist) {}
    int x() const { return m_x; }
    int y() const { return m_y; }
    bool exist() const { return m_exist; }

private:
    int m_x = 0;
    int m_y = 0;
    bool m_exist = false;
};

// What the editor's panes show of one smart component: name, card place,
// properties, children, signals, role object and, for an aggregation, its
// wires and controllers. Reads the station on demand and follows the
// editor's change feed. Objects returned from a read are the model's and
// valid until the next read of that property.
class SmartComponentModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint componentId READ componentId WRITE setComponentId NOTIFY componentIdChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(bool onlyVisible READ onlyVisible WRITE setOnlyVisible NOTIFY onlyVisibleChanged)
    Q_PROPERTY(QObject* cardPosition READ cardPosition NOTIFY cardMoved)
    Q_PROPERTY(plugin::smart::PropertyListModel* properties READ properties NOTIFY propertiesChanged)
    Q_PROPERTY(plugin::smart::ChildComponentListModel* childComponents READ childComponents CONSTANT)
    Q_PROPERTY(plugin::smart::ChildObjectListModel* childObjects READ childObjects CONSTANT)
    Q_PROPERTY(QList<uint> inputSignals READ inputSignals NOTIFY signalsChanged)
    Q_PROPERTY(QList<uint> outputSignals READ outputSignals NOTIFY signalsChanged)
    Q_PROPERTY(QObject* roleObject READ roleObject NOTIFY roleObjectChanged)
    Q_PROPERTY(QQmlListProperty<plugin::smart::ConnectionData> signalConnections READ signalConnections NOTIFY
                   signalConnectionsChanged)
    Q_PROPERTY(QQmlListProperty<plugin::smart::ConnectionData> propertyConnections READ propertyConnections NOTIFY
                   propertyConnectionsChanged)
    Q_PROPERTY(QList<uint> childControllers READ childControllers NOTIFY childControllersChanged)
public:
    explicit SmartComponentModel(QObject* parent = nullptr);
    ~SmartComponentModel() override;

    uint componentId() const { return m_componentId; }
    // Re-points the lists and announces name, place, properties and signals,
    // also for the same id.
    void setComponentId(uint id);
    QString name() const;
    bool onlyVisible() const { return m_onlyVisible; }
    void setOnlyVisible(bool onlyVisible);
    QObject* cardPosition();
    PropertyListModel* properties() const;
    ChildComponentListModel* childComponents() const;
    ChildObjectListModel* childObjects() const;
    QList<uint> inputSignals() const { return signalIds(true); }
    QList<uint> outputSignals() const { return signalIds(false); }
    QObject* roleObject();
    QQmlListProperty<ConnectionData> signalConnections();
    QQmlListProperty<ConnectionData> propertyConnections();
    QList<uint> childControllers() const;

    // Stored at once, no undo step; every model of the component hears it.
    Q_INVOKABLE void setCardPosition(int x, int y);
    Q_INVOKABLE bool isValueValid(uint propId, const QString& value) const;
    // Through the named actions, when the wiring rules allow it.
    Q_INVOKABLE void createConnection(uint srcObjectId, uint srcSignalId, uint dstObjectId, uint dstSignalId) const;
    Q_INVOKABLE void createBinding(uint srcObjectId, uint srcPropId, uint dstObjectId, uint dstPropId) const;
    // The rich-text tooltip of any component: its type's description, then
    // its properties, inputs and outputs, texts escaped.
    Q_INVOKABLE QString getDetail(uint scId) const;
    // {"id", "name"} of the component's parent.
    Q_INVOKABLE QVariant getComponentParent(uint scId) const;

signals:
    void componentIdChanged();
    void onlyVisibleChanged();
    void nameChanged();
    void cardMoved();
    void propertiesChanged();
    void signalsChanged();
    void roleObjectChanged();
    void signalConnectionsChanged();
    void propertyConnectionsChanged();
    void childControllersChanged();

private:
    QList<uint> signalIds(bool inputs) const;

    uint m_componentId = 0;
    bool m_onlyVisible = false;
    PropertyListModel* m_properties;
    ChildComponentListModel* m_childComponents;
    ChildObjectListModel* m_childObjects;
    CardPosition* m_cardPosition = nullptr;
    vtl::gui::IdNameModel* m_roleObject = nullptr;
    QList<ConnectionData*> m_signalConnections;
    QList<ConnectionData*> m_propertyConnections;
};

} // namespace plugin::smart
