#include "plugins/smart/model/EditSmartComponentModel.h"

#include "plugins/smart/command/SetSmartComponentPropertiesCommand.h"

#include "broker/SignalBrokerPrivate.h"
#include "common/AppLogger.h"
#include "common/AtomicFile.h"
#include "common/Paths.h"
#include "esys/CommandManager.h"
#include "sdformat/SdfManager.h"
#include "sdformat/Element.h"
#include "simulation/Simulation.h"
#include "smartcomp/Aggregation.h"
#include "smartcomp/Connection.h"
#include "smartcomp/Property.h"
#include "smartcomp/SmartComponent.h"
#include "smartcomp/StationLogic.h"

#include <QSettings>

#include <fstream>
#include <string>

namespace plugin::smart {

namespace {

constexpr const char* kMaxRecordsKey = "max_smartcomponent_records";
constexpr const char* kOpenError = "Error: cannot open recent components file.";

int storedMaxRecords()
{
    QSettings settings;
    if (!settings.contains(kMaxRecordsKey))
        settings.setValue(kMaxRecordsKey, 3);
    return settings.value(kMaxRecordsKey, 3).toInt();
}

using vtl::smartcomp::Aggregation;
using vtl::smartcomp::SmartComponent;

bool isController(unsigned id)
{
    return sdf::SdfManager::ExistsAs<vtl::ControllerInterface>(id);
}

bool isAggregation(unsigned id)
{
    return sdf::SdfManager::ExistsAs<Aggregation>(id);
}

vtl::SignalInterface* signalOf(unsigned componentId, unsigned signalId)
{
    if (auto* component = sdf::SdfManager::Get<SmartComponent>(componentId))
        return component->getSignal(signalId);
    if (auto* controller = sdf::SdfManager::Get<vtl::ControllerInterface>(componentId))
        return controller->getSignal(signalId);
    return nullptr;
}

bool isStationLogic(unsigned id)
{
    auto* component = sdf::SdfManager::Get<SmartComponent>(id);
    return component && component->isStationLogic();
}

bool isTopLevelComponent(unsigned id)
{
    auto* component = sdf::SdfManager::Get<SmartComponent>(id);
    return component && component->isTopLevel();
}

bool isDirectChildOf(unsigned childId, unsigned parentId)
{
    auto* child = sdf::SdfManager::Get<SmartComponent>(childId);
    return child && child->isChildOf(parentId);
}

bool sameParent(unsigned firstId, unsigned secondId)
{
    auto* first = sdf::SdfManager::Get<SmartComponent>(firstId);
    auto* second = sdf::SdfManager::Get<SmartComponent>(secondId);
    return first && second && first->getObjParentId() == second->getObjParentId();
}

} // namespace

bool EditSmartComponentModel::canCreateConnection(uint srcComponentId, uint srcSignalId, uint dstComponentId,
                                                  uint dstSignalId, uint aggregationId)
{
    for (const auto* connection : sdf::SdfManager::Get<Aggregation>(aggregationId)->connections())
        if (connection->matchSrc(srcComponentId, srcSignalId) && connection->matchDst(dstComponentId, dstSignalId))
            return false;
    const vtl::SignalInterface* source = signalOf(srcComponentId, srcSignalId);
    const vtl::SignalInterface* destination = signalOf(dstComponentId, dstSignalId);
    if (!source || !destination || !source->isDigital() || !destination->isDigital())
        return false;
    if (source->isInput())
        return isAggregation(srcComponentId) && destination->isInput() &&
               ((isController(dstComponentId) && isStationLogic(srcComponentId)) ||
                isDirectChildOf(dstComponentId, srcComponentId));
    if (destination->isOutput())
        return isAggregation(dstComponentId) &&
               ((isController(srcComponentId) && isStationLogic(dstComponentId)) ||
                isDirectChildOf(srcComponentId, dstComponentId));
    if (isController(srcComponentId))
        return isController(dstComponentId) || isTopLevelComponent(dstComponentId);
    if (isController(dstComponentId))
        return isTopLevelComponent(srcComponentId);
    return sameParent(srcComponentId, dstComponentId);
}

bool EditSmartComponentModel::canCreateBinding(uint srcComponentId, uint srcPropertyId, uint dstComponentId,
                                               uint dstPropertyId, uint aggregationId)
{
    if (srcComponentId == dstComponentId && srcPropertyId == dstPropertyId)
        return false;
    for (const auto* binding : sdf::SdfManager::Get<Aggregation>(aggregationId)->bindings())
        if (binding->matchSrc(srcComponentId, srcPropertyId) && binding->matchDst(dstComponentId, dstPropertyId))
            return false;
    const auto* source = sdf::SdfManager::Get<SmartComponent>(srcComponentId)->getProperty(srcPropertyId);
    const auto* destination = sdf::SdfManager::Get<SmartComponent>(dstComponentId)->getProperty(dstPropertyId);
    return source->type() == destination->type();
}

QString EditSmartComponentModel::getObjectPropertyDisplayName(uint objId) const
{
    if (objId == 0)
        return QStringLiteral("[Null object]");
    if (sdf::SdfManager::ExistsAs(objId))
        return QString::fromStdString(sdf::SdfManager::Get(objId)->getName());
    return QStringLiteral("Non-existent: id=%1").arg(objId);
}

QString EditSmartComponentModel::getObjectPath(uint objId) const
{
    if (!sdf::SdfManager::ExistsAs(objId))
        return {};
    const unsigned logic = vtl::smartcomp::StationLogic::inst()->getId();
    QString path;
    sdf::SdfObject* current = sdf::SdfManager::Get(objId);
    while (current) {
        unsigned parentId = 0;
        if (current->isType(sdf::ObjectType::Link)) {
            parentId = current->getObjParentId();
        } else if (current->isType(sdf::ObjectType::Assembly) || current->isType(sdf::ObjectType::Part) ||
                   current->isType(sdf::ObjectType::Tool) || current->asType(sdf::ObjectType::SmartComponent)) {
            parentId = current->getElement()->asUInt("parent");
            if (parentId == logic)
                parentId = 0;
        }
        if (parentId == 0 || !sdf::SdfManager::ExistsAs(parentId))
            break;
        current = sdf::SdfManager::Get(parentId);
        path.prepend(QString::fromStdString(current->getName()) + QLatin1Char('/'));
    }
    return path;
}

QString EditSmartComponentModel::getTreeViewDelegateImage(uint scId, const QString& status) const
{
    if (!sdf::SdfManager::ExistsAs<SmartComponent>(scId))
        return {};
    const QString type =
        QString::fromStdString(sdf::SdfManager::Get(scId)->getElement()->asString("type")).toLower();
    return QStringLiteral("qrc:/images/") + type + (status.isEmpty() ? QString() : QStringLiteral("_library")) +
           QStringLiteral(".svg");
}

bool EditSmartComponentModel::canReferenceObject(uint objId, uint scId) const
{
    if (objId == scId)
        return false;
    auto* component = sdf::SdfManager::Get<SmartComponent>(scId);
    const auto holds = [objId](unsigned aggregationId) {
        auto* aggregation = sdf::SdfManager::Get<Aggregation>(aggregationId);
        return aggregation && sdf::SdfManager::ExistsAs(objId) &&
               sdf::SdfManager::Get(objId)->isChildOf(aggregationId);
    };
    if (component->isUser() && holds(scId))
        return true;
    const unsigned logic = vtl::smartcomp::StationLogic::inst()->getId();
    for (unsigned current = component->getObjParentId(); current != logic && current != 0;
         current = sdf::SdfManager::Get(current)->getObjParentId()) {
        if (holds(current))
            return true;
    }
    if (!sdf::SdfManager::ExistsAs(objId))
        return false;
    const unsigned parent = sdf::SdfManager::Get(objId)->getObjParentId();
    return parent == 0 || parent == logic;
}

EditSmartComponentModel* EditSmartComponentModel::inst()
{
    static EditSmartComponentModel* model = new EditSmartComponentModel();
    return model;
}

EditSmartComponentModel::EditSmartComponentModel() : QObject(nullptr)
{
    connect(this, &EditSmartComponentModel::notifyScPropertyValueChanged, this,
            &EditSmartComponentModel::scPropertyValueChanged, Qt::QueuedConnection);
    // Every property or signal change of a component also marks it updated.
    for (auto change : {&EditSmartComponentModel::componentPropertyCreated,
                        &EditSmartComponentModel::componentPropertyDeleted,
                        &EditSmartComponentModel::componentPropertyModified,
                        &EditSmartComponentModel::componentSignalCreated,
                        &EditSmartComponentModel::componentSignalDeleted,
                        &EditSmartComponentModel::componentSignalModified})
        connect(this, change, this, [this](uint, uint scId) { emit smartComponentUpdated(scId); });

    using Broker = vtl::broker::SignalBrokerPrivate;
    auto* broker = Broker::inst();
    connect(broker, &Broker::smartComponentUpdated, this, &EditSmartComponentModel::smartComponentUpdated);
    connect(broker, &Broker::scPropertyValueChanged, this, &EditSmartComponentModel::scPropertyValueChanged,
            Qt::QueuedConnection);
    connect(broker, &Broker::scSignalValueChanged, this, &EditSmartComponentModel::scSignalValueChanged);
    connect(broker, &Broker::signalConnectionDeleted, this, &EditSmartComponentModel::signalConnectionDeleted);
    connect(broker, &Broker::propertyConnectionDeleted, this, &EditSmartComponentModel::propertyConnectionDeleted);
    connect(broker, &Broker::signalConnectionCreated, this, &EditSmartComponentModel::signalConnectionCreated);
    connect(broker, &Broker::propertyConnectionCreated, this, &EditSmartComponentModel::propertyConnectionCreated);
    connect(broker, &Broker::scFirstCreated, this, &EditSmartComponentModel::scFirstCreated, Qt::QueuedConnection);
    connect(broker, &Broker::componentRoleChanged, this, &EditSmartComponentModel::componentRoleChanged);
    connect(broker, &Broker::componentPropertyCreated, this, &EditSmartComponentModel::componentPropertyCreated);
    connect(broker, &Broker::componentPropertyDeleted, this, &EditSmartComponentModel::componentPropertyDeleted);
    connect(broker, &Broker::smartSetDSignalValue, this, &EditSmartComponentModel::setDSignalValue);

    m_recentFilePath = vtl::common::GetHomeDir() / ".config" / "Stavrin" / "recent_smartcomponents.txt";
    m_maxRecentRecords = storedMaxRecords();
    loadRecent();
}

void EditSmartComponentModel::resetRecent(const std::filesystem::path& file, int maxRecords)
{
    m_recentFilePath = file;
    m_maxRecentRecords = maxRecords;
    m_recentList.clear();
    loadRecent();
}

void EditSmartComponentModel::loadRecent()
{
    // A stored cap below 1 still keeps the latest type.
    const int cap = std::max(1, m_maxRecentRecords);
    std::error_code error;
    std::filesystem::create_directories(m_recentFilePath.parent_path(), error);
    if (!std::filesystem::exists(m_recentFilePath))
        std::ofstream(m_recentFilePath, std::ios::app);
    std::ifstream in(m_recentFilePath);
    if (!in) {
        vtl::AppLogger::inst().error(std::string("loadRecent: ") + kOpenError);
        return;
    }
    bool dirty = false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (m_recentList.size() >= cap) {
            dirty = true;
            break;
        }
        const QString type = QString::fromStdString(line);
        if (m_recentList.contains(type))
            dirty = true;
        else
            m_recentList.append(type);
    }
    in.close();
    emit recentListChanged();
    if (dirty)
        saveRecent();
}

void EditSmartComponentModel::addRecent(const QString& type)
{
    const int cap = std::max(1, m_maxRecentRecords);
    m_recentList.removeAll(type);
    if (m_recentList.size() >= cap)
        m_recentList = m_recentList.mid(0, cap - 1);
    m_recentList.prepend(type);
    emit recentListChanged();
    saveRecent();
}

void EditSmartComponentModel::saveRecent()
{
    std::string text;
    for (const QString& type : m_recentList)
        text += type.toStdString() + '\n';
    try {
        vtl::common::writeFileAtomically(m_recentFilePath, text);
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error(std::string("saveRecent: ") + kOpenError + " " + error.what());
    }
}

void EditSmartComponentModel::setDSignalValue(uint componentId, uint signalId, int value)
{
    auto* simulation = vtl::simulation::Simulation::inst();
    if (simulation->isInSimulation()) {
        simulation->signalChange(componentId, signalId, value);
        return;
    }
    sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(componentId)->setStaticSignalValue(signalId, value);
}

void EditSmartComponentModel::setPropertyValue(uint scId, const QVariantMap& properties)
{
    auto* simulation = vtl::simulation::Simulation::inst();
    if (simulation->isInSimulation()) {
        simulation->addJob([scId, properties] {
            if (sdf::SdfManager::ExistsAs<vtl::smartcomp::SmartComponent>(scId))
                SetSmartComponentPropertiesCommand::Apply(scId, properties);
        });
        return;
    }
    vtl::CommandManager::inst()->pushInternal(new SetSmartComponentPropertiesCommand(scId, properties));
}

} // namespace plugin::smart
