#pragma once

#include "plugins/smart/model/ListModels.h"

#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QVariantList>

namespace vtl {
class SignalInterface;
}

namespace plugin::smart {

// One signal of a component or a controller, live: name, value, auto-reset.
class SignalBaseModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint componentId MEMBER m_componentId NOTIFY componentIdChanged)
    Q_PROPERTY(uint signalId READ signalId WRITE setSignalId NOTIFY signalChanged)
    Q_PROPERTY(QString name READ name NOTIFY signalChanged)
    Q_PROPERTY(int value READ value NOTIFY valueChanged)
    Q_PROPERTY(bool autoReset READ autoReset NOTIFY signalChanged)
public:
    explicit SignalBaseModel(QObject* parent = nullptr);

    uint componentId() const { return m_componentId; }
    uint signalId() const { return m_signalId; }
    // Resolves the signal when both ids are set; announces even an unchanged id.
    void setSignalId(uint id);
    QString name() const;
    int value() const;
    bool autoReset() const;

signals:
    void componentIdChanged();
    void signalChanged();
    void valueChanged();

protected:
    uint m_componentId = 0;
    uint m_signalId = 0;
    vtl::SignalInterface* m_signal = nullptr;
};

// A smart component's own signal, with its description, visibility and kind.
class ComponentSignalModel : public SignalBaseModel
{
    Q_OBJECT
    Q_PROPERTY(QString description READ description NOTIFY signalChanged)
    Q_PROPERTY(bool visible READ isVisible NOTIFY signalChanged)
    Q_PROPERTY(int displayValue READ value NOTIFY valueChanged)
    Q_PROPERTY(QString type READ type NOTIFY valueChanged)
public:
    explicit ComponentSignalModel(QObject* parent = nullptr);
    QString description() const;
    bool isVisible() const;
    QString type() const;
};

// The choices of the property-binding dialog: the component and its child
// objects, the source's properties, and the target's properties that may be
// bound to the chosen source property.
class CreateBindingPaneModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint componentId MEMBER m_componentId NOTIFY componentIdChanged)
    Q_PROPERTY(uint bindingId MEMBER m_bindingId NOTIFY bindingIdChanged)
    Q_PROPERTY(uint sourceObjectId MEMBER m_sourceObjectId NOTIFY sourceObjectIdChanged)
    Q_PROPERTY(uint sourcePropertyId MEMBER m_sourcePropertyId NOTIFY sourcePropertyIdChanged)
    Q_PROPERTY(uint targetObjectId MEMBER m_targetObjectId NOTIFY targetObjectIdChanged)
    Q_PROPERTY(uint targetPropertyId MEMBER m_targetPropertyId NOTIFY targetPropertyIdChanged)
    Q_PROPERTY(QQmlListProperty<plugin::smart::NameValue> candidateObjects READ candidateObjects NOTIFY
                   candidateObjectsChanged)
    Q_PROPERTY(QQmlListProperty<plugin::smart::NameValue> sourceProperties READ sourceProperties NOTIFY
                   sourcePropertiesChanged)
    Q_PROPERTY(QQmlListProperty<plugin::smart::NameValue> targetProperties READ targetProperties NOTIFY
                   targetPropertiesChanged)
public:
    explicit CreateBindingPaneModel(QObject* parent = nullptr);
    ~CreateBindingPaneModel() override;

    QQmlListProperty<NameValue> candidateObjects();
    QQmlListProperty<NameValue> sourceProperties();
    QQmlListProperty<NameValue> targetProperties();
    const QList<NameValue*>& candidateList() const { return m_candidates; }
    const QList<NameValue*>& sourceList() const { return m_sources; }
    const QList<NameValue*>& targetList() const { return m_targets; }
    // The dialog's first selections when it edits a binding: the positions
    // of the source object, source property, target object and target
    // property in their lists (0 where absent, all 0 for a new binding).
    Q_INVOKABLE QList<uint> indexes() const;

signals:
    void componentIdChanged();
    void bindingIdChanged();
    void sourceObjectIdChanged();
    void sourcePropertyIdChanged();
    void targetObjectIdChanged();
    void targetPropertyIdChanged();
    void candidateObjectsChanged();
    void sourcePropertiesChanged();
    void targetPropertiesChanged();

private:
    void rebuildCandidates();
    void rebuildSources();
    void rebuildTargets();
    void loadBinding();

    uint m_componentId = 0;
    uint m_bindingId = 0;
    uint m_sourceObjectId = 0;
    uint m_sourcePropertyId = 0;
    uint m_targetObjectId = 0;
    uint m_targetPropertyId = 0;
    QList<NameValue*> m_candidates;
    QList<NameValue*> m_sources;
    QList<NameValue*> m_targets;
};

// The four ends of a signal connection, for the dialog that edits it.
class SignalConnData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint srcObjectId MEMBER m_srcObjectId CONSTANT)
    Q_PROPERTY(uint srcSignalId MEMBER m_srcSignalId CONSTANT)
    Q_PROPERTY(uint dstObjectId MEMBER m_dstObjectId CONSTANT)
    Q_PROPERTY(uint dstSignalId MEMBER m_dstSignalId CONSTANT)
public:
    SignalConnData(uint srcObjectId, uint srcSignalId, uint dstObjectId, uint dstSignalId)
        : m_srcObjectId(srcObjectId), m_srcSignalId(srcSignalId), m_dstObjectId(dstObjectId),
          m_dstSignalId(dstSignalId)
    {
    }

private:
    uint m_srcObjectId, m_srcSignalId, m_dstObjectId, m_dstSignalId;
};

// One wire as the diagram draws it; the attribute is a signal id for a
// signal connection and a property id for a binding.
class ConnectionData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint id MEMBER m_id CONSTANT)
    Q_PROPERTY(uint srcComponentId MEMBER m_srcComponentId CONSTANT)
    Q_PROPERTY(uint srcAttributeId MEMBER m_srcAttributeId CONSTANT)
    Q_PROPERTY(uint dstComponentId MEMBER m_dstComponentId CONSTANT)
    Q_PROPERTY(uint dstAttributeId MEMBER m_dstAttributeId CONSTANT)
public:
    ConnectionData(uint id, uint srcComponentId, uint srcAttributeId, uint dstComponentId, uint dstAttributeId)
        : m_id(id), m_srcComponentId(srcComponentId), m_srcAttributeId(srcAttributeId),
          m_dstComponentId(dstComponentId), m_dstAttributeId(dstAttributeId)
    {
    }

private:
    uint m_id, m_srcComponentId, m_srcAttributeId, m_dstComponentId, m_dstAttributeId;
};

// The choices of the signal-connection dialog, and its create and modify.
// Configured by the first opening of the action dialog after it is made:
// (component) creates, (component, connection) edits.
class CreateSignalConnectionModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint componentId READ componentId WRITE setComponentId NOTIFY componentIdChanged)
    Q_PROPERTY(QString componentName READ componentName NOTIFY componentNameChanged)
    Q_PROPERTY(uint connectionId READ connectionId WRITE setConnectionId NOTIFY connectionChanged)
    Q_PROPERTY(QQmlListProperty<plugin::smart::NameValue> candidateObjects READ candidateObjects NOTIFY
                   candidateObjectsChanged)
    Q_PROPERTY(QQmlListProperty<plugin::smart::NameValue> sourceSignals READ sourceSignals NOTIFY
                   sourceSignalsChanged)
    Q_PROPERTY(QQmlListProperty<plugin::smart::NameValue> targetSignals READ targetSignals NOTIFY
                   targetSignalsChanged)
    Q_PROPERTY(QObject* connData READ connData NOTIFY connectionChanged)
    Q_PROPERTY(bool isCreateMode MEMBER m_createMode NOTIFY isCreateModeChanged)
public:
    explicit CreateSignalConnectionModel(QObject* parent = nullptr);
    ~CreateSignalConnectionModel() override;

    uint componentId() const { return m_componentId; }
    void setComponentId(uint id);
    QString componentName() const;
    uint connectionId() const { return m_connectionId; }
    QQmlListProperty<NameValue> candidateObjects();
    QQmlListProperty<NameValue> sourceSignals();
    QQmlListProperty<NameValue> targetSignals();
    QObject* connData() const { return m_connData; }
    bool isCreateMode() const { return m_createMode; }
    const QList<NameValue*>& candidateList() const { return m_candidates; }
    const QList<NameValue*>& sourceList() const { return m_sources; }
    const QList<NameValue*>& targetList() const { return m_targets; }

    Q_INVOKABLE void setConnectionId(uint connId);
    Q_INVOKABLE void setSourceObject(uint id);
    Q_INVOKABLE void setSourceSignal(uint sigId);
    Q_INVOKABLE void setTargetObject(uint id);
    Q_INVOKABLE void setTargetSignal(uint sigId);
    Q_INVOKABLE void create() const;
    Q_INVOKABLE void modify() const;

signals:
    void componentIdChanged();
    void componentNameChanged();
    void candidateObjectsChanged();
    void sourceSignalsChanged();
    void targetSignalsChanged();
    void connectionChanged();
    void isCreateModeChanged();

private slots:
    void onOpenPane(QVariantList args);

private:
    void rebuildCandidates();
    void rebuildSources();
    void rebuildTargets();
    void loadConnection();

    uint m_componentId = 0;
    uint m_connectionId = 0;
    uint m_sourceObject = 0;
    uint m_sourceSignal = 0;
    uint m_targetObject = 0;
    uint m_targetSignal = 0;
    QList<NameValue*> m_sources;
    QList<NameValue*> m_targets;
    QList<NameValue*> m_candidates;
    SignalConnData* m_connData = nullptr;
    bool m_createMode = false;
};

} // namespace plugin::smart
