/*
 * Turns a saved simulation state, picked by id, into object lists that QML can show, and backs the
 * card of one controller in the station logic's diagram. Writing the state id copies names and
 * values out of the state, so later reads and the rich-text details work from that copy. The
 * controller model instead keeps just an id and looks the controller up on each read. It hears
 * card moves through the same editor signal as the smart component cards, and signal changes from
 * the broker.
 */
#include "plugins/smart/model/StateModel.h"

#include "plugins/smart/model/EditSmartComponentModel.h"
#include "plugins/smart/model/SmartComponentModel.h"

#include "broker/SignalBrokerPrivate.h"
#include "common/AppLogger.h"
#include "controller/ControllerInterface.h"
#include "sdformat/SdfManager.h"
#include "simulation/Manager.h"
#include "simulation/State.h"
#include "smartcomp/StationLogic.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace plugin::smart {

namespace {

QString stateText(const std::string& value)
{
    return QString::fromStdString(value);
}

// Wraps the list by pointer, so QML sees the member's current content. The list must therefore be
// a member of the owner or live at least as long.
template <typename Item>
QQmlListProperty<Item> listOf(QObject* owner, QList<Item*>* list)
{
    return QQmlListProperty<Item>(owner, list);
}

} // namespace

AttributeState::AttributeState(const std::string& name, const std::string& value)
    : m_name(stateText(name)), m_value(stateText(value))
{
}

PoseState::PoseState(const std::string& name, const std::string& pose) : m_name(stateText(name)), m_pose(stateText(pose)) {}

// Takes over the items of both lists: they are created without a Qt parent, and the destructor
// deletes them.
ComponentState::ComponentState(const std::string& name, QList<AttributeState*> properties,
                               QList<AttributeState*> signalStates)
    : m_name(stateText(name)), m_properties(std::move(properties)), m_signals(std::move(signalStates))
{
}

ComponentState::~ComponentState()
{
    qDeleteAll(m_properties);
    qDeleteAll(m_signals);
}

QQmlListProperty<AttributeState> ComponentState::properties()
{
    return listOf(this, &m_properties);
}

QQmlListProperty<AttributeState> ComponentState::signalStates()
{
    return listOf(this, &m_signals);
}

StateModel::StateModel(QObject* parent) : QObject(parent) {}

StateModel::~StateModel()
{
    clearLists();
}

// qDeleteAll frees the items but leaves their pointers in the list, so each list is cleared right
// after. Deleting a component state also frees its attribute states.
void StateModel::clearLists()
{
    qDeleteAll(m_poseStates);
    m_poseStates.clear();
    qDeleteAll(m_componentStates);
    m_componentStates.clear();
}

// The old lists go first, so a failed lookup cannot leave another state's items on show under the
// new id.
void StateModel::setStateId(uint id)
{
    clearLists();
    m_stateId = id;
    if (id != 0) {
        const vtl::simulation::State* state = nullptr;
        try {
            state = vtl::simulation::GetState(id);
        } catch (const std::out_of_range& error) {
            // The pane writes the id from the event loop, which an exception
            // must not reach; the lists are already empty.
            vtl::AppLogger::inst().error("state " + std::to_string(id) + " is not saved: " + error.what());
            return;
        }
        // From here on everything is copied into strings and new items, so the model holds no
        // reference to the saved state once this method returns.
        m_name = stateText(state->getName());
        m_description = stateText(state->getDescription());
        // The timestamp counts seconds since the Unix epoch: 86400 is the start of 2 January 1970
        // in UTC.
        m_time = QDateTime::fromSecsSinceEpoch(qint64(state->timestamp));
        for (const auto& object : state->objects)
            m_poseStates.append(new PoseState(object.name, object.pose.toString()));
        for (const auto& component : state->smartComponents) {
            QList<AttributeState*> properties;
            for (const auto& property : component.properties)
                properties.append(new AttributeState(property.name, property.value));
            QList<AttributeState*> signalStates;
            for (const auto& signal : component.savedSignals)
                signalStates.append(new AttributeState(signal.name, signal.value));
            m_componentStates.append(new ComponentState(component.name, std::move(properties), std::move(signalStates)));
        }
    }
    // Sent once, after both lists are complete, because it is the notify signal for all properties
    // of this model. Id 0 reaches it too, so views drop the old items.
    emit stateChanged();
}

QQmlListProperty<PoseState> StateModel::poseStates()
{
    return listOf(this, &m_poseStates);
}

QQmlListProperty<ComponentState> StateModel::scStates()
{
    return listOf(this, &m_componentStates);
}

// Works from the lists filled by setStateId, and a section without items loses its heading too.
// The date is taken as ready text from the caller; m_time is not used.
QString StateModel::detailsText(const QString& dateText) const
{
    // The two-argument arg() replaces both markers in one pass, so a percent marker inside a label
    // or value stays literal. Chained calls would substitute into text that was already inserted.
    const auto line = [](const QString& label, const QString& value) {
        return QStringLiteral("<b>%1</b>%2<br>").arg(label.toHtmlEscaped(), value.toHtmlEscaped());
    };
    QString html = line(tr("State Name: "), m_name) + line(tr("Description: "), m_description) +
                   line(tr("Date: "), dateText);
    if (!m_componentStates.isEmpty()) {
        html += QStringLiteral("<h3>%1</h3>").arg(tr("SmartComponent States").toHtmlEscaped());
        for (const ComponentState* component : m_componentStates) {
            html += QStringLiteral("<b>%1:</b><br>").arg(component->name().toHtmlEscaped());
            html += QStringLiteral("&nbsp;&nbsp;%1<br>").arg(tr("Dynamic Property values:").toHtmlEscaped());
            for (const AttributeState* property : component->propertyList())
                html += QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;%1 = %2<br>")
                            .arg(property->name().toHtmlEscaped(), property->value().toHtmlEscaped());
            html += QStringLiteral("&nbsp;&nbsp;%1<br>").arg(tr("I/O Signal values:").toHtmlEscaped());
            for (const AttributeState* signal : component->signalList())
                html += QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;%1 = %2<br>")
                            .arg(signal->name().toHtmlEscaped(), signal->value().toHtmlEscaped());
        }
    }
    if (!m_poseStates.isEmpty()) {
        html += QStringLiteral("<h3>%1</h3>").arg(tr("Pose States").toHtmlEscaped());
        for (const PoseState* pose : m_poseStates)
            html += QStringLiteral("%1: %2<br>").arg(pose->name().toHtmlEscaped(), pose->pose().toHtmlEscaped());
    }
    return html;
}

// Both subscriptions compare the id when the signal arrives, so changing the controller needs no
// reconnecting. Smart component cards share the move signal, and the comparison filters them out.
ControllerSystemModel::ControllerSystemModel(QObject* parent) : QObject(parent)
{
    connect(EditSmartComponentModel::inst(), &EditSmartComponentModel::cardPositionChanged, this,
            [this](uint cardId, int, int) {
                if (cardId == m_controllerId)
                    emit cardMoved();
            });
    auto* broker = vtl::broker::SignalBrokerPrivate::inst();
    const auto signalsOf = [this](uint controllerId, uint) {
        if (controllerId == m_controllerId)
            emit signalsChanged();
    };
    connect(broker, &vtl::broker::SignalBrokerPrivate::signalCreated, this, signalsOf);
    connect(broker, &vtl::broker::SignalBrokerPrivate::signalRemoved, this, signalsOf);
}

// Deleting the card needs the full CardPosition type, which the header only forward-declares; it
// comes from SmartComponentModel.h.
ControllerSystemModel::~ControllerSystemModel()
{
    delete m_cardPosition;
}

// The id is stored before any signal goes out, so handlers that read back get the new controller's
// data.
void ControllerSystemModel::setControllerId(uint id)
{
    m_controllerId = id;
    emit controllerIdChanged();
    emit nameChanged();
    emit cardMoved();
    emit signalsChanged();
}

namespace {

// Id 0 means no controller is chosen and gives null without a lookup; name and signalIds answer
// null with an empty result.
vtl::ControllerInterface* controllerOf(uint id)
{
    if (id == 0)
        return nullptr;
    return sdf::SdfManager::Get<vtl::ControllerInterface>(id);
}

} // namespace

QString ControllerSystemModel::name() const
{
    const vtl::ControllerInterface* controller = controllerOf(m_controllerId);
    return controller ? stateText(controller->getName()) : QString();
}

QObject* ControllerSystemModel::cardPosition()
{
    delete m_cardPosition;
    m_cardPosition = nullptr;
    if (m_controllerId == 0)
        return nullptr;
    // A controller's place is kept by the station logic itself, so no parent lookup is needed.
    // Without a stored place the card reads 0, 0 with exist false.
    const auto position = vtl::smartcomp::StationLogic::inst()->getChildXY(m_controllerId);
    m_cardPosition = position ? new CardPosition(position->first, position->second, true)
                              : new CardPosition(0, 0, false);
    return m_cardPosition;
}

// Stores first and announces second, since listeners read the place back. This model's own
// cardMoved also arrives by way of that announcement.
void ControllerSystemModel::setCardPosition(int x, int y)
{
    vtl::smartcomp::StationLogic::inst()->setChildXY(m_controllerId, x, y);
    emit EditSmartComponentModel::inst()->cardPositionChanged(m_controllerId, x, y);
}

QList<uint> ControllerSystemModel::signalIds(bool inputs) const
{
    QList<uint> ids;
    if (const vtl::ControllerInterface* controller = controllerOf(m_controllerId)) {
        for (const auto& [id, signal] : controller->getSignals()) {
            // An entry may hold a null signal, which counts as neither input nor output. With an
            // input at 1, null at 2 and an output at 4, inputs give 1 and outputs give 4.
            if (signal && signal->isInput() == inputs)
                ids.append(id);
        }
    }
    return ids;
}

} // namespace plugin::smart

#include "moc_StateModel.cpp"
