/*
 * Answers the editor panes' reads by looking one smart component up in the station by id; no
 * pointer to it is kept, so a vanished component reads as an empty name and empty lists. The
 * constructor subscribes to the editor's and the broker's signals, filters them by the current id
 * and turns them into this object's notify signals, on which views read again. Reads that hand out
 * cards, role objects or wires rebuild them and delete the previous ones. A card move is written
 * straight into the parent aggregation, while new wires are checked first and then passed to named
 * actions.
 */
#include "plugins/smart/model/SmartComponentModel.h"

#include "plugins/smart/model/EditSmartComponentModel.h"

#include "broker/SignalBrokerPrivate.h"
#include "common/AppLogger.h"
#include "esys/ActionManager.h"
#include "qmlgui/model/IdNameModel.h"
#include "sdformat/ObjectType.h"
#include "sdformat/SdfContainer.h"
#include "sdformat/SdfManager.h"
#include "smartcomp/Aggregation.h"
#include "smartcomp/Connection.h"
#include "smartcomp/Manager.h"
#include "smartcomp/Property.h"
#include "smartcomp/SCSignal.h"
#include "smartcomp/SmartComponent.h"
#include "smartcomp/StationLogic.h"

#include <QVariantMap>

#include <algorithm>
#include <stdexcept>

namespace plugin::smart {

namespace {


// Null is the ordinary answer for id 0, an unknown id or an object that is no aggregation, and the
// callers treat it as nothing to show. The && binds tighter than the ?:, so Get runs only once
// both tests have passed.
vtl::smartcomp::Aggregation* modelAggregationOf(uint id)
{
    return id != 0 && sdf::SdfManager::ExistsAs<vtl::smartcomp::Aggregation>(id) ? sdf::SdfManager::Get<vtl::smartcomp::Aggregation>(id) : nullptr;
}

// Throws instead of returning null, so callers must sit inside a try block; isValueValid and
// getDetail both turn the exception into a logged warning.
vtl::smartcomp::SmartComponent& modelComponentOf(uint id)
{
    auto* component = sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(id);
    if (!component)
        throw std::invalid_argument("object " + std::to_string(id) + " is no smart component");
    return *component;
}

// Station texts never carry markup into the tooltip.
QString plain(const std::string& text)
{
    return QString::fromStdString(text).toHtmlEscaped();
}

// Name Speed, type double and description Axis speed give the line Speed (double) — Axis speed.
// The parts are concatenated rather than filled in with arg(), so a percent marker inside a
// station text stays literal.
QString tooltipLine(const std::string& name, const std::string& type, const std::string& description)
{
    return QStringLiteral("<p style='margin: 0; line-height: 1.22;'>") + plain(name) + QStringLiteral(" (") +
           plain(type) + QStringLiteral(") \u2014 ") + plain(description) + QStringLiteral("</p>");
}

} // namespace

SmartComponentModel::SmartComponentModel(QObject* parent)
    : QObject(parent), m_properties(new PropertyListModel(this)),
      m_childComponents(new ChildComponentListModel(this)), m_childObjects(new ChildObjectListModel(this))
{
    auto* editor = EditSmartComponentModel::inst();
    // Builds a slot for signals whose second argument is the component id. The slot copies the
    // member pointer, because the parameter is gone by the time it runs, and it compares with
    // m_componentId at that moment, so setComponentId needs no reconnecting.
    const auto when = [this](void (SmartComponentModel::*notify)()) {
        return [this, notify](uint, uint scId) {
            if (scId == m_componentId)
                emit(this->*notify)();
        };
    };
    // Here the id is the first argument, so the helper above does not fit. This connection also
    // brings back the model's own moves, since setCardPosition announces them through the editor.
    connect(editor, &EditSmartComponentModel::cardPositionChanged, this, [this](uint cardId, int, int) {
        if (cardId == m_componentId)
            emit cardMoved();
    });
    // The property list is filled only when told to: refill it before the
    // views read it again, or they keep showing the old properties.
    const auto refill = [this](uint, uint scId) {
        if (scId != m_componentId)
            return;
        m_properties->setComponentId(m_componentId);
        emit propertiesChanged();
    };
    connect(editor, &EditSmartComponentModel::componentPropertyCreated, this, refill);
    connect(editor, &EditSmartComponentModel::componentPropertyDeleted, this, refill);
    connect(editor, &EditSmartComponentModel::componentPropertyModified, this, refill);
    connect(editor, &EditSmartComponentModel::componentSignalCreated, this,
            when(&SmartComponentModel::signalsChanged));
    connect(editor, &EditSmartComponentModel::componentSignalDeleted, this,
            when(&SmartComponentModel::signalsChanged));
    // The component id comes first in this signal as well; passing it to the helper would compare
    // the wrong argument.
    connect(editor, &EditSmartComponentModel::componentRoleChanged, this, [this](uint scId, uint) {
        if (scId == m_componentId)
            emit roleObjectChanged();
    });
    using Broker = vtl::broker::SignalBrokerPrivate;
    const auto controllersChanged = [this] {
        try {
            // Only the model that shows the station logic reports controller changes. Testing for
            // 0 first keeps a model without a component from asking for the station logic at all.
            if (m_componentId != 0 && m_componentId == vtl::smartcomp::StationLogic::inst()->getId())
                emit childControllersChanged();
        } catch (const std::logic_error&) {
            // Controllers go with a closing station: nothing to show then.
        }
    };
    connect(Broker::inst(), &Broker::controllerAdded, this, controllersChanged);
    connect(Broker::inst(), &Broker::controllerDeleted, this, controllersChanged);
    connect(editor, &EditSmartComponentModel::signalConnectionCreated, this,
            when(&SmartComponentModel::signalConnectionsChanged));
    connect(editor, &EditSmartComponentModel::signalConnectionDeleted, this,
            when(&SmartComponentModel::signalConnectionsChanged));
    connect(editor, &EditSmartComponentModel::signalConnectionModified, this,
            when(&SmartComponentModel::signalConnectionsChanged));
    connect(editor, &EditSmartComponentModel::propertyConnectionCreated, this,
            when(&SmartComponentModel::propertyConnectionsChanged));
    connect(editor, &EditSmartComponentModel::propertyConnectionDeleted, this,
            when(&SmartComponentModel::propertyConnectionsChanged));
    connect(editor, &EditSmartComponentModel::propertyConnectionModified, this,
            when(&SmartComponentModel::propertyConnectionsChanged));
}

// The three list models are Qt children of this object and go with it. The card position, the role
// object and the wires are created without a parent, so they have to be deleted here.
SmartComponentModel::~SmartComponentModel()
{
    delete m_cardPosition;
    delete m_roleObject;
    qDeleteAll(m_signalConnections);
    qDeleteAll(m_propertyConnections);
}

// The id is stored and the three lists are re-pointed before the first signal goes out, so a
// handler that reads back during an emit already finds the new component. Id 0 is allowed and
// detaches the model: the name becomes empty and the list getters return null.
void SmartComponentModel::setComponentId(uint id)
{
    m_componentId = id;
    m_properties->setComponentId(id);
    m_childComponents->setComponentId(id);
    m_childObjects->setComponentId(id);
    emit componentIdChanged();
    emit nameChanged();
    emit cardMoved();
    emit propertiesChanged();
    emit signalsChanged();
}

QString SmartComponentModel::name() const
{
    if (m_componentId == 0 || !sdf::SdfManager::ExistsAs(m_componentId))
        return {};
    return QString::fromStdString(sdf::SdfManager::Get(m_componentId)->getName());
}

// signalIds consults the flag on each call, so nothing is recomputed here; signalsChanged makes
// the views ask again.
void SmartComponentModel::setOnlyVisible(bool onlyVisible)
{
    m_onlyVisible = onlyVisible;
    emit propertiesChanged();
    emit signalsChanged();
}

// Null means there is no component to place. A component without a stored place still gets an
// object, with exist set to false, so callers can tell the two cases apart.
QObject* SmartComponentModel::cardPosition()
{
    delete m_cardPosition;
    // Cleared at once because the early return below would otherwise leave a deleted pointer
    // behind for the next read or the destructor to delete again.
    m_cardPosition = nullptr;
    if (m_componentId == 0 || !sdf::SdfManager::ExistsAs(m_componentId))
        return nullptr;
    // The place is kept by the parent aggregation, not by the component. If the parent is no
    // aggregation, this stays empty and the result is 0, 0 with exist false, which differs from a
    // card really stored at the origin, where exist is true.
    std::optional<vtl::smartcomp::Aggregation::Position> stored;
    if (const vtl::smartcomp::Aggregation* parent = modelAggregationOf(sdf::SdfManager::Get(m_componentId)->getObjParentId()))
        stored = parent->getChildXY(m_componentId);
    m_cardPosition = stored ? new CardPosition(stored->first, stored->second, true) : new CardPosition(0, 0, false);
    return m_cardPosition;
}

// The list model lives as long as this object; null only tells the views that no component is
// selected. The two getters below work the same way.
PropertyListModel* SmartComponentModel::properties() const
{
    return m_componentId == 0 ? nullptr : m_properties;
}

ChildComponentListModel* SmartComponentModel::childComponents() const
{
    return m_componentId == 0 ? nullptr : m_childComponents;
}

ChildObjectListModel* SmartComponentModel::childObjects() const
{
    return m_componentId == 0 ? nullptr : m_childObjects;
}

// With a visible input 3, a hidden input 5 and a visible output 8, asking for inputs gives 3 and
// 5, or just 3 while onlyVisible is set. An id that is no smart component gives an empty list.
QList<uint> SmartComponentModel::signalIds(bool inputs) const
{
    QList<uint> ids;
    if (m_componentId == 0 || !sdf::SdfManager::ExistsAs<vtl::smartcomp::SmartComponent>(m_componentId))
        return ids;
    for (const auto* signal : SortedById(sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(m_componentId)->getSignals()))
        if (signal->isInput() == inputs && (!m_onlyVisible || signal->isVisible()))
            ids.append(signal->getId());
    return ids;
}

// Null means the component is no aggregation. An aggregation always gets an object: with no role
// set it carries id 0 and an empty name, and if role object 7 no longer exists it carries id 7 and
// an empty name.
QObject* SmartComponentModel::roleObject()
{
    delete m_roleObject;
    m_roleObject = nullptr;
    const vtl::smartcomp::Aggregation* aggregation = modelAggregationOf(m_componentId);
    if (!aggregation)
        return nullptr;
    const unsigned role = aggregation->getRoleObject();
    std::string roleName;
    if (role != 0 && sdf::SdfManager::ExistsAs(role))
        roleName = sdf::SdfManager::Get(role)->getName();
    m_roleObject = new vtl::gui::IdNameModel(role, roleName);
    return m_roleObject;
}

// The returned property holds a pointer to the member list, not a copy, so the list must outlive
// the call and cannot be a local. The wires keep the order given by signalConnectionOrder, and a
// component that is no aggregation yields an empty list.
QQmlListProperty<ConnectionData> SmartComponentModel::signalConnections()
{
    qDeleteAll(m_signalConnections);
    m_signalConnections.clear();
    if (const vtl::smartcomp::Aggregation* aggregation = modelAggregationOf(m_componentId)) {
        for (const unsigned id : aggregation->signalConnectionOrder()) {
            const auto* wire = aggregation->getConnection(id);
            m_signalConnections.append(new ConnectionData(id, wire->getSrcComponentId(), wire->getSrcSignalId(),
                                                          wire->getDstComponentId(), wire->getDstSignalId()));
        }
    }
    return QQmlListProperty<ConnectionData>(this, &m_signalConnections);
}

// Unlike the signal wires, these are put in ascending id order, whatever order bindings() yields
// them in, so the views get a stable sequence.
QQmlListProperty<ConnectionData> SmartComponentModel::propertyConnections()
{
    qDeleteAll(m_propertyConnections);
    m_propertyConnections.clear();
    if (const vtl::smartcomp::Aggregation* aggregation = modelAggregationOf(m_componentId)) {
        for (const auto* wire : aggregation->bindings())
            m_propertyConnections.append(new ConnectionData(wire->getId(), wire->getSrcComponentId(),
                                                            wire->getSrcPropertyId(), wire->getDstComponentId(),
                                                            wire->getDstPropertyId()));
        std::sort(m_propertyConnections.begin(), m_propertyConnections.end(),
                  [](const ConnectionData* a, const ConnectionData* b) {
                      // Reads the id through Qt's property system by name. An unknown name would
                      // yield 0 for both sides and make all wires compare equal, so ConnectionData
                      // must keep a property called id.
                      return a->property("id").toUInt() < b->property("id").toUInt();
                  });
    }
    return QQmlListProperty<ConnectionData>(this, &m_propertyConnections);
}

QList<uint> SmartComponentModel::childControllers() const
{
    QList<uint> ids;
    if (const vtl::smartcomp::Aggregation* aggregation = modelAggregationOf(m_componentId))
        for (const unsigned id : aggregation->getObjChildren(sdf::ObjectType::Controller))
            ids.append(id);
    return ids;
}

// Storing comes before announcing, because listeners read the place back. For component 12, a move
// to 40, 25 is stored in its parent and then sent as 12, 40, 25; each model showing 12 emits
// cardMoved, this one included. On failure a warning is logged and nothing is announced.
void SmartComponentModel::setCardPosition(int x, int y)
{
    try {
        vtl::smartcomp::Aggregation* parent = modelAggregationOf(sdf::SdfManager::Get(m_componentId)->getObjParentId());
        if (!parent)
            throw std::invalid_argument("component " + std::to_string(m_componentId) + " has no diagram to sit in");
        parent->setChildXY(m_componentId, x, y);
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().warn(std::string("setCardPosition: ") + error.what());
        return;
    }
    emit EditSmartComponentModel::inst()->cardPositionChanged(m_componentId, x, y);
}

bool SmartComponentModel::isValueValid(uint propId, const QString& value) const
{
    // Property id 0 accepts any text, and does so before the component is looked up, so it holds
    // even when no component is set.
    if (propId == 0)
        return true;
    try {
        return modelComponentOf(m_componentId).validatePropertyValue(propId, value.toStdString());
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().warn(std::string("isValueValid: ") + error.what());
        return false;
    }
}

// A refusal by the wiring rules ends quietly, whereas an exception during the check is logged.
// Nothing is changed here directly: the action receives the four endpoint ids followed by the id
// of the component whose diagram the wire belongs to.
void SmartComponentModel::createConnection(uint srcObjectId, uint srcSignalId, uint dstObjectId,
                                           uint dstSignalId) const
{
    try {
        if (!EditSmartComponentModel::canCreateConnection(srcObjectId, srcSignalId, dstObjectId, dstSignalId,
                                                          m_componentId))
            return;
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().warn(std::string("createConnection: ") + error.what());
        return;
    }
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.createConnection"),
                                             {srcObjectId, srcSignalId, dstObjectId, dstSignalId, m_componentId});
}

// Follows the same steps as createConnection, with property ids in place of signal ids and its own
// rule check and action.
void SmartComponentModel::createBinding(uint srcObjectId, uint srcPropId, uint dstObjectId, uint dstPropId) const
{
    try {
        if (!EditSmartComponentModel::canCreateBinding(srcObjectId, srcPropId, dstObjectId, dstPropId,
                                                       m_componentId))
            return;
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().warn(std::string("createBinding: ") + error.what());
        return;
    }
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.createPropertyBinding"),
                                             {srcObjectId, srcPropId, dstObjectId, dstPropId, m_componentId});
}

// Works on the id passed in, not on m_componentId, so one model can describe any component. An id
// that is no smart component logs a warning and gives an empty string.
QString SmartComponentModel::getDetail(uint scId) const
{
    try {
        const vtl::smartcomp::SmartComponent& component = modelComponentOf(scId);
        QString detail = QStringLiteral("<p style='margin-bottom: 7px;'>");
        const std::string type = vtl::smartcomp::SmartComponent::GetTypeName(scId);
        // A type without a registered description, or with an empty function, must not cost the
        // whole tooltip; its first paragraph just stays empty.
        try {
            const auto& describe = vtl::smartcomp::Manager::inst()->getDescFunc(type);
            if (describe)
                detail += describe().toHtmlEscaped();
        } catch (const std::out_of_range&) {
        }
        detail += QStringLiteral("</p>");
        if (!component.getProperties().empty())
            detail += QStringLiteral("<p style='margin-bottom: 7px;'>") + tr("Properties:") + QStringLiteral("</p>");
        for (const auto* property : SortedById(component.getProperties()))
            detail += tooltipLine(property->getName(), property->type(), property->description());
        QString inputs, outputs;
        // One pass fills both texts: the conditional picks the string that the line is appended
        // to. They are collected first so that each heading appears only when it has entries.
        for (const auto* signal : SortedById(component.getSignals()))
            (signal->isInput() ? inputs : outputs) += tooltipLine(signal->getName(), signal->type(), signal->description());
        const QString heading = QStringLiteral("<p style='margin-bottom: 7px; margin-top: 14px'>");
        if (!inputs.isEmpty())
            detail += heading + tr("Input:") + QStringLiteral("</p>") + inputs;
        if (!outputs.isEmpty())
            detail += heading + tr("Output:") + QStringLiteral("</p>") + outputs;
        return detail;
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().warn(std::string("getDetail: ") + error.what());
        return {};
    }
}

// A missing parent is thrown and caught within the method, so it ends like any other failure: a
// logged warning and an invalid QVariant, which QML sees as undefined.
QVariant SmartComponentModel::getComponentParent(uint scId) const
{
    try {
        const sdf::SdfContainer* parent = sdf::SdfManager::Get(scId)->objectParent();
        if (!parent)
            throw std::logic_error("parent");
        return QVariantMap{{QStringLiteral("id"), parent->getId()},
                           {QStringLiteral("name"), QString::fromStdString(parent->getName())}};
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().warn(std::string("getComponentParent: ") + error.what());
        return {};
    }
}

} // namespace plugin::smart

#include "moc_SmartComponentModel.cpp"
