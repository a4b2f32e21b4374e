/*
 * Backs the QML panes that show one signal's live value and that pick the ends of a property
 * binding or a signal connection. Ids come in from QML, are looked up in the SDF manager on each
 * rebuild, and go out as lists of name and id pairs owned by the models. Setting an id refills the
 * lists that depend on it, and broker and editor signals refill them when the station changes. The
 * component id has to be set before a signal, binding or connection id, because those are looked
 * up inside the component.
 */
#include "plugins/smart/model/PaneModels.h"

#include "plugins/smart/model/EditSmartComponentModel.h"

#include "broker/SignalBrokerPrivate.h"
#include "controller/ControllerInterface.h"
#include "common/AppLogger.h"
#include "esys/ActionManager.h"
#include "qmlgui/SignalAssistant.h"
#include "sdformat/SdfManager.h"
#include "smartcomp/Aggregation.h"
#include "smartcomp/Connection.h"
#include "smartcomp/Property.h"
#include "smartcomp/SCSignal.h"
#include "smartcomp/SmartComponent.h"

#include <algorithm>
#include <stdexcept>

namespace plugin::smart {

namespace {


// Gives null for id 0, for an id that no longer exists and for an object of another type. Callers
// use it both to test what an id refers to and to fetch it.
vtl::smartcomp::SmartComponent* paneComponentOf(uint id)
{
    return id != 0 && sdf::SdfManager::ExistsAs<vtl::smartcomp::SmartComponent>(id) ? sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(id)
                                                                     : nullptr;
}

// Same contract as paneComponentOf. Connections and bindings are looked up through an aggregation,
// so a null here means there are none to offer or load.
vtl::smartcomp::Aggregation* paneAggregationOf(uint id)
{
    return id != 0 && sdf::SdfManager::ExistsAs<vtl::smartcomp::Aggregation>(id) ? sdf::SdfManager::Get<vtl::smartcomp::Aggregation>(id) : nullptr;
}

vtl::ControllerInterface* paneControllerOf(uint id)
{
    return id != 0 && sdf::SdfManager::ExistsAs<vtl::ControllerInterface>(id)
               ? sdf::SdfManager::Get<vtl::ControllerInterface>(id)
               : nullptr;
}

// The lists hold raw pointers and own them, so the entries are deleted before the pointers are
// dropped. Each rebuild starts here, which makes pointers taken from the list earlier invalid.
void clearNameValues(QList<NameValue*>& list)
{
    qDeleteAll(list);
    list.clear();
}

// The component itself, then its object children in its order.
bool fillCandidates(QList<NameValue*>& list, uint componentId)
{
    // Clearing comes before the checks, so the list is empty on both early returns. The result
    // only tells the caller whether to announce the change: false for id 0, true for an object
    // that is gone.
    clearNameValues(list);
    if (componentId == 0)
        return false;
    if (!sdf::SdfManager::ExistsAs(componentId))
        return true;
    const auto* component = sdf::SdfManager::Get(componentId);
    list.append(new NameValue(component->getName(), componentId));
    // An object that is not a container has no children, and the list then holds just the object
    // itself. For component 10 with children 11 and 12, where 12 no longer exists, the list is 10,
    // 11.
    if (const auto* container = dynamic_cast<const sdf::SdfContainer*>(component)) {
        for (const unsigned child : container->getObjChildren())
            if (sdf::SdfManager::ExistsAs(child))
                list.append(new NameValue(sdf::SdfManager::Get(child)->getName(), child));
    }
    return true;
}

// The property refers to the list by address and copies nothing, so the list has to be a member
// that lives as long as its owner. QML sees refilled contents only after the matching changed
// signal.
QQmlListProperty<NameValue> listProperty(QObject* owner, QList<NameValue*>& list)
{
    return QQmlListProperty<NameValue>(owner, &list);
}

// Gives 0 both for a match in first place and for no match. With ids 10, 11, 12 in the list, value
// 12 gives 2, and value 99 gives 0, the same as value 10.
uint positionOf(const QList<NameValue*>& list, uint value)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i]->value() == value)
            return uint(i);
    return 0;
}

// Runs a lookup that may throw and turns a std::exception into a logged warning, so it does not
// escape into Qt's signal delivery. What the function did before the throw stays done, for example
// entries already appended to a list.
template <typename Function>
void guarded(const char* what, Function&& function)
{
    try {
        function();
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().warn(std::string(what) + ": " + error.what());
    }
}

} // namespace

// ---- SignalBaseModel ----

SignalBaseModel::SignalBaseModel(QObject* parent) : QObject(parent)
{
    auto* editor = EditSmartComponentModel::inst();
    // Both ids have to match, because the editor model reports changes for every component.
    // Passing this as context ends the connection when the model is destroyed.
    connect(editor, &EditSmartComponentModel::scSignalValueChanged, this, [this](uint signalId, uint scId) {
        if (scId == m_componentId && signalId == m_signalId)
            emit valueChanged();
    });
    // A modified signal may have a new name or setting as well as a new value, so both
    // notifications go out and every property is read again.
    connect(editor, &EditSmartComponentModel::componentSignalModified, this, [this](uint signalId, uint scId) {
        if (scId == m_componentId && signalId == m_signalId) {
            emit signalChanged();
            emit valueChanged();
        }
    });
}

// The component id is a plain member property whose write does not resolve anything, so it has to
// be set before this is called. Calling again with the same id repeats the lookup.
void SignalBaseModel::setSignalId(uint id)
{
    m_signalId = id;
    if (m_componentId != 0 && m_signalId != 0) {
        // Reset first, so that a lookup that throws leaves null and the getters fall back to their
        // empty values rather than showing the previous signal.
        m_signal = nullptr;
        guarded("signal", [this] {
            // The id may belong to a smart component or to a controller, so the component is tried
            // first and the controller is the fallback.
            if (auto* component = paneComponentOf(m_componentId))
                m_signal = component->getSignal(m_signalId);
            else if (auto* controller = sdf::SdfManager::Get<vtl::ControllerInterface>(m_componentId))
                m_signal = controller->getSignal(m_signalId);
        });
    }
    emit signalChanged();
    emit valueChanged();
}

QString SignalBaseModel::name() const
{
    return m_signal ? QString::fromStdString(m_signal->getName()) : QString();
}

int SignalBaseModel::value() const
{
    return m_signal ? m_signal->getDigitalValue() : 0;
}

// Only component signals carry the auto-reset setting. The cast gives null for a missing signal
// and for one of another class, and both read as false.
bool SignalBaseModel::autoReset() const
{
    const auto* signal = dynamic_cast<const vtl::smartcomp::SCSignal*>(m_signal);
    return signal && signal->isAutoReset();
}

// ---- ComponentSignalModel ----

namespace {

// Looks the signal up afresh on each call rather than using the pointer kept in the base class.
// Testing hasSignal before fetching makes an unknown id give null.
const vtl::smartcomp::SCSignal* componentSignal(uint componentId, uint signalId)
{
    if (componentId == 0 || signalId == 0)
        return nullptr;
    const vtl::smartcomp::SmartComponent* component = paneComponentOf(componentId);
    return component && component->hasSignal(signalId) ? component->getComponentSignal(signalId) : nullptr;
}

} // namespace

ComponentSignalModel::ComponentSignalModel(QObject* parent) : SignalBaseModel(parent) {}

QString ComponentSignalModel::description() const
{
    const auto* signal = componentSignal(m_componentId, m_signalId);
    return signal ? QString::fromStdString(signal->description()) : QString();
}

bool ComponentSignalModel::isVisible() const
{
    const auto* signal = componentSignal(m_componentId, m_signalId);
    return signal && signal->isVisible();
}

// Empty when the signal cannot be found. A signal that is neither digital nor analog is reported
// as a group.
QString ComponentSignalModel::type() const
{
    const auto* signal = componentSignal(m_componentId, m_signalId);
    if (!signal)
        return {};
    if (signal->isDigital())
        return QStringLiteral("Digital");
    return signal->isAnalog() ? QStringLiteral("Analog") : QStringLiteral("Group");
}

// ---- CreateBindingPaneModel ----

CreateBindingPaneModel::CreateBindingPaneModel(QObject* parent) : QObject(parent)
{
    // The id properties are written by QML straight into members with no setter, so their change
    // signals are the place to refill the lists. Qt emits these only when the value really
    // differs. The target property id has no handler because no list depends on it.
    connect(this, &CreateBindingPaneModel::componentIdChanged, this, &CreateBindingPaneModel::rebuildCandidates);
    connect(this, &CreateBindingPaneModel::bindingIdChanged, this, &CreateBindingPaneModel::loadBinding);
    // The targets depend on the source object as well, since the binding rule is asked about the
    // pair, so both lists are refilled.
    connect(this, &CreateBindingPaneModel::sourceObjectIdChanged, this, [this] {
        rebuildSources();
        rebuildTargets();
    });
    connect(this, &CreateBindingPaneModel::sourcePropertyIdChanged, this, &CreateBindingPaneModel::rebuildTargets);
    connect(this, &CreateBindingPaneModel::targetObjectIdChanged, this, &CreateBindingPaneModel::rebuildTargets);
}

CreateBindingPaneModel::~CreateBindingPaneModel()
{
    clearNameValues(m_candidates);
    clearNameValues(m_sources);
    clearNameValues(m_targets);
}

QQmlListProperty<NameValue> CreateBindingPaneModel::candidateObjects()
{
    return listProperty(this, m_candidates);
}

QQmlListProperty<NameValue> CreateBindingPaneModel::sourceProperties()
{
    return listProperty(this, m_sources);
}

QQmlListProperty<NameValue> CreateBindingPaneModel::targetProperties()
{
    return listProperty(this, m_targets);
}

// The positions refer to the lists as they are at the time of the call. With candidates 10, 11, 12
// and a binding from object 11 to object 12, the first number is 1 and the third is 2.
QList<uint> CreateBindingPaneModel::indexes() const
{
    if (m_bindingId == 0)
        return {0, 0, 0, 0};
    return {positionOf(m_candidates, m_sourceObjectId), positionOf(m_sources, m_sourcePropertyId),
            positionOf(m_candidates, m_targetObjectId), positionOf(m_targets, m_targetPropertyId)};
}

void CreateBindingPaneModel::rebuildCandidates()
{
    if (fillCandidates(m_candidates, m_componentId))
        emit candidateObjectsChanged();
}

void CreateBindingPaneModel::rebuildSources()
{
    clearNameValues(m_sources);
    if (m_sourceObjectId == 0)
        return;
    if (const vtl::smartcomp::SmartComponent* source = paneComponentOf(m_sourceObjectId))
        for (const auto* property : SortedById(source->getProperties()))
            m_sources.append(new NameValue(property->getName(), property->getId()));
    emit sourcePropertiesChanged();
}

void CreateBindingPaneModel::rebuildTargets()
{
    clearNameValues(m_targets);
    // An emptied list is announced too: the pane would go on showing
    // entries whose objects are gone.
    if (m_componentId != 0 && m_sourceObjectId != 0 && m_targetObjectId != 0 && m_sourcePropertyId != 0) {
        // A return inside the function leaves only the function, so the list is still announced
        // below even when an object is missing or a lookup throws.
        guarded("binding targets", [this] {
            const vtl::smartcomp::SmartComponent* target = paneComponentOf(m_targetObjectId);
            if (!target || !paneComponentOf(m_sourceObjectId) || !paneAggregationOf(m_componentId))
                return;
            // Each property is put to the same rule check the editor model exposes, so the pane
            // keeps no rule of its own.
            for (const auto* property : SortedById(target->getProperties()))
                if (EditSmartComponentModel::canCreateBinding(m_sourceObjectId, m_sourcePropertyId, m_targetObjectId,
                                                              property->getId(), m_componentId))
                    m_targets.append(new NameValue(property->getName(), property->getId()));
            // The edited binding's own target stays selectable.
            if (m_bindingId != 0) {
                const auto* aggregation = paneAggregationOf(m_componentId);
                const auto found = aggregation->connectionTable().find(m_bindingId);
                // The table holds signal connections as well as bindings, so the kind is checked
                // before property ids are read from the entry.
                if (found != aggregation->connectionTable().end() && found->second->isBinding()) {
                    const auto& binding = *found->second;
                    // The extra entry applies only while the pane still shows the binding's own
                    // source and target object. After the user picks another end, only what the
                    // rule allows is listed.
                    if (binding.matchSrc(m_sourceObjectId, m_sourcePropertyId) && binding.matchDst(m_targetObjectId)) {
                        const unsigned id = binding.getDstPropertyId();
                        // The property may have been removed from the target since the binding was
                        // made, so it is looked for before its name is read.
                        if (target->hasProperty(id))
                            m_targets.append(new NameValue(target->getProperty(id)->getName(), id));
                    }
                }
            }
        });
    }
    emit targetPropertiesChanged();
}

// Runs when the binding id changes and looks the binding up in the current component. If the
// component is not an aggregation or the binding is not found, the four ends keep their earlier
// values.
void CreateBindingPaneModel::loadBinding()
{
    rebuildSources();
    rebuildTargets();
    guarded("binding", [this] {
        const auto* aggregation = paneAggregationOf(m_componentId);
        const auto* binding = aggregation ? aggregation->getBinding(m_bindingId) : nullptr;
        if (!binding)
            return;
        m_sourceObjectId = binding->getSrcComponentId();
        m_sourcePropertyId = binding->getSrcPropertyId();
        m_targetObjectId = binding->getDstComponentId();
        m_targetPropertyId = binding->getDstPropertyId();
    });
}

// ---- CreateSignalConnectionModel ----

CreateSignalConnectionModel::CreateSignalConnectionModel(QObject* parent) : QObject(parent)
{
    if (auto* assistant = vtl::gui::SignalAssistant::Get())
        connect(assistant, &vtl::gui::SignalAssistant::paneOpened, this, &CreateSignalConnectionModel::onOpenPane,
                Qt::SingleShotConnection);
    using Broker = vtl::broker::SignalBrokerPrivate;
    auto* broker = Broker::inst();
    // The broker reports changes under every parent, so only those directly under the shown
    // component refill the candidates.
    const auto childrenChanged = [this](uint, uint parentId) {
        if (parentId == m_componentId)
            rebuildCandidates();
    };
    connect(broker, &Broker::postRemoveSC, this, childrenChanged);
    connect(broker, &Broker::smartComponentAdded, this, childrenChanged);
    // A move changes the list both when a child leaves this component and when one arrives, so the
    // old and the new parent are both compared.
    connect(broker, &Broker::smartComponentMoved, this, [this](uint, uint oldParentId, uint newParentId) {
        if (oldParentId == m_componentId || newParentId == m_componentId)
            rebuildCandidates();
    });
    connect(broker, &Broker::itemRenamed, this, [this](uint objectId, const QString&) {
        // The component's own name appears in the componentName property and as the first
        // candidate. A child's name appears only among the candidates, so the other branch needs
        // just the refill.
        if (objectId == m_componentId) {
            emit componentNameChanged();
            rebuildCandidates();
        } else if (const auto* aggregation = paneAggregationOf(m_componentId);
                   aggregation && aggregation->hasObjChild(objectId)) {
            rebuildCandidates();
        }
    });
    auto* editor = EditSmartComponentModel::inst();
    const auto signalsChanged = [this](uint, uint scId) {
        if (scId == m_sourceObject)
            rebuildSources();
        else if (scId == m_targetObject)
            rebuildTargets();
    };
    connect(editor, &EditSmartComponentModel::componentSignalCreated, this, signalsChanged);
    connect(editor, &EditSmartComponentModel::componentSignalDeleted, this, signalsChanged);
    connect(editor, &EditSmartComponentModel::componentSignalModified, this, signalsChanged);
    // A wire made or removed in this component can change which targets the rule allows, so the
    // targets are checked again.
    const auto wiresChanged = [this](uint, uint parentId) {
        if (parentId == m_componentId)
            rebuildTargets();
    };
    connect(editor, &EditSmartComponentModel::signalConnectionCreated, this, wiresChanged);
    connect(editor, &EditSmartComponentModel::signalConnectionDeleted, this, wiresChanged);
    connect(editor, &EditSmartComponentModel::signalConnectionModified, this, [this](uint connId, uint scId) {
        if (scId != m_componentId)
            return;
        rebuildTargets();
        // The ends are held as a copy, so they are read again when the edited connection itself
        // changes. Changes to other connections affect only the targets.
        if (connId == m_connectionId)
            loadConnection();
    });
}

CreateSignalConnectionModel::~CreateSignalConnectionModel()
{
    clearNameValues(m_sources);
    clearNameValues(m_targets);
    clearNameValues(m_candidates);
    // The object is created without a parent, so the model has to delete it. Deleting null is fine
    // when no connection was loaded.
    delete m_connData;
}

// The name is derived from the id, so both are announced, even when the id is unchanged.
void CreateSignalConnectionModel::setComponentId(uint id)
{
    m_componentId = id;
    emit componentIdChanged();
    emit componentNameChanged();
    rebuildCandidates();
}

QString CreateSignalConnectionModel::componentName() const
{
    const vtl::smartcomp::SmartComponent* component = paneComponentOf(m_componentId);
    return component ? QString::fromStdString(component->getName()) : QString();
}

QQmlListProperty<NameValue> CreateSignalConnectionModel::candidateObjects()
{
    return listProperty(this, m_candidates);
}

QQmlListProperty<NameValue> CreateSignalConnectionModel::sourceSignals()
{
    return listProperty(this, m_sources);
}

QQmlListProperty<NameValue> CreateSignalConnectionModel::targetSignals()
{
    return listProperty(this, m_targets);
}

void CreateSignalConnectionModel::setConnectionId(uint connId)
{
    m_connectionId = connId;
    loadConnection();
}

// The ends are exposed as constant properties, which QML does not watch, so a change is shown by
// making a new object and announcing it. The lookup goes through the current component, which has
// to be set first.
void CreateSignalConnectionModel::loadConnection()
{
    delete m_connData;
    // Nulled at once, so that a failed or empty lookup leaves null and not a pointer to the
    // deleted object.
    m_connData = nullptr;
    if (m_connectionId == 0)
        return;
    guarded("connection", [this] {
        const auto* aggregation = paneAggregationOf(m_componentId);
        const auto* connection = aggregation ? aggregation->getConnection(m_connectionId) : nullptr;
        if (connection)
            m_connData = new SignalConnData(connection->getSrcComponentId(), connection->getSrcSignalId(),
                                            connection->getDstComponentId(), connection->getDstSignalId());
    });
    emit connectionChanged();
}

// The allowed targets depend on the source as well as on the target, so both lists are refilled,
// sources first.
void CreateSignalConnectionModel::setSourceObject(uint id)
{
    m_sourceObject = id;
    rebuildSources();
    rebuildTargets();
}

void CreateSignalConnectionModel::setSourceSignal(uint sigId)
{
    m_sourceSignal = sigId;
    rebuildTargets();
}

void CreateSignalConnectionModel::setTargetObject(uint id)
{
    m_targetObject = id;
    rebuildTargets();
}

// Nothing is refilled because no list depends on the target signal. The id is only kept for create
// and modify.
void CreateSignalConnectionModel::setTargetSignal(uint sigId)
{
    m_targetSignal = sigId;
}

// The change goes through a named action that takes its arguments by position: source object and
// signal, target object and signal, then the component.
void CreateSignalConnectionModel::create() const
{
    vtl::ActionManager::inst()->invokeAction(
        QStringLiteral("vtl.createConnection"),
        {m_sourceObject, m_sourceSignal, m_targetObject, m_targetSignal, m_componentId});
}

// Takes the same four ends as create, but the connection id comes before the component id, so the
// two argument lists are not interchangeable.
void CreateSignalConnectionModel::modify() const
{
    vtl::ActionManager::inst()->invokeAction(
        QStringLiteral("vtl.modifySignalConnection"),
        {m_sourceObject, m_sourceSignal, m_targetObject, m_targetSignal, m_connectionId, m_componentId});
}

// The number of arguments selects the mode: one id, such as 10, adds a connection in component 10,
// while 10 and 5 edit connection 5 of component 10. Any other count leaves the ids and the mode as
// they are.
void CreateSignalConnectionModel::onOpenPane(QVariantList args)
{
    const auto setTitle = [this](const QString& prefix) {
        // The title includes the component's name, so this has to run after setComponentId.
        // Without an assistant the title is skipped and the rest still takes effect.
        if (auto* assistant = vtl::gui::SignalAssistant::Get())
            emit assistant->setActionDialogTitle(prefix + componentName());
    };
    if (args.size() == 1) {
        m_createMode = true;
        setComponentId(args[0].toUInt());
        setTitle(tr("Add I/O Connection: "));
    } else if (args.size() == 2) {
        m_createMode = false;
        setComponentId(args[0].toUInt());
        // Has to follow setComponentId, because the connection is looked up in the component that
        // is current at that moment.
        setConnectionId(args[1].toUInt());
        setTitle(tr("Edit I/O Connection: "));
    }
    emit isCreateModeChanged();
}

void CreateSignalConnectionModel::rebuildCandidates()
{
    if (fillCandidates(m_candidates, m_componentId))
        emit candidateObjectsChanged();
}

void CreateSignalConnectionModel::rebuildSources()
{
    clearNameValues(m_sources);
    // The component's own inputs feed its inside; a child's outputs feed
    // its siblings and the component's outputs.
    if (m_sourceObject == 0) {
        // Nothing to offer, but the emptied list is still announced.
    } else if (const vtl::smartcomp::SmartComponent* source = paneComponentOf(m_sourceObject)) {
        const bool own = m_sourceObject == m_componentId;
        // The test excludes the wrong direction rather than requiring the right one, so a signal
        // that is neither input nor output is offered in both cases.
        for (const auto* signal : SortedById(source->getSignals()))
            if (own ? !signal->isOutput() : !signal->isInput())
                m_sources.append(new NameValue(signal->getName(), signal->getId()));
    } else if (const vtl::ControllerInterface* controller = paneControllerOf(m_sourceObject)) {
        // A controller in the station logic feeds the components from its outputs.
        for (const auto& [id, signal] : controller->getSignals())
            if (signal->isOutput())
                m_sources.append(new NameValue(signal->getName(), id));
    }
    emit sourceSignalsChanged();
}

void CreateSignalConnectionModel::rebuildTargets()
{
    clearNameValues(m_targets);
    // An emptied list is announced too (see the binding pane's targets).
    if (m_targetObject != 0 && m_sourceSignal != 0) {
        guarded("connection targets", [this] {
            const vtl::smartcomp::SmartComponent* target = paneComponentOf(m_targetObject);
            // A controller is looked for only when the target is not a component, so at most one
            // of the two pointers is set and the branches below can rely on that.
            const vtl::ControllerInterface* controller = target ? nullptr : paneControllerOf(m_targetObject);
            const vtl::smartcomp::Aggregation* aggregation = paneAggregationOf(m_componentId);
            // Without an aggregation there is nothing to hold the connection, so no target is
            // offered and the emptied list is announced.
            if ((!target && !controller) || !aggregation)
                return;
            // A signal hidden from the values pane is still one the rule may
            // allow: the list leaves nothing out that the rule allows.
            const auto offer = [this](unsigned id, const std::string& name) {
                // The rule check gets both ends and the component, and its answer alone decides
                // whether the signal is listed. Components and controllers share this step.
                if (EditSmartComponentModel::canCreateConnection(m_sourceObject, m_sourceSignal, m_targetObject, id,
                                                                 m_componentId))
                    m_targets.append(new NameValue(name, id));
            };
            if (controller) {
                for (const auto& [id, signal] : controller->getSignals())
                    offer(id, signal->getName());
            } else {
                for (const auto* signal : SortedById(target->getSignals()))
                    offer(signal->getId(), signal->getName());
            }
            // The edited connection's own target stays selectable, a
            // controller's signal as well as a component's.
            if (m_connectionId != 0) {
                const auto found = aggregation->connectionTable().find(m_connectionId);
                // Bindings share the table with signal connections and are skipped here, since
                // their ends are properties and not signals.
                if (found != aggregation->connectionTable().end() && !found->second->isBinding()) {
                    const auto& connection = *found->second;
                    // As in the binding pane, the connection's own target is added only while the
                    // chosen source signal and target object are still those of the connection.
                    if (connection.matchSrc(m_sourceObject, m_sourceSignal) && connection.matchDst(m_targetObject)) {
                        const unsigned id = connection.getDstSignalId();
                        // A component is asked whether it has the signal before it is fetched,
                        // while a controller's result is tested for null afterwards. Either way a
                        // signal that is gone adds no entry.
                        const vtl::SignalInterface* present =
                            target ? (target->hasSignal(id) ? target->getSignal(id) : nullptr)
                                   : controller->getSignal(id);
                        if (present)
                            m_targets.append(new NameValue(present->getName(), id));
                    }
                }
            }
        });
    }
    emit targetSignalsChanged();
}

} // namespace plugin::smart

#include "moc_PaneModels.cpp"
