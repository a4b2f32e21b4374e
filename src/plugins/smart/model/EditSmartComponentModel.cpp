/*
 * Answers the component editor's questions about components, signals, properties and wiring, and
 * carries out its value changes. Objects are looked up by id on each call; most queries run inside
 * answer, which turns an exception into an empty result. Value changes go to the simulation while
 * it runs, otherwise to the component or through a command. The single instance also passes broker
 * signals on as its own and keeps a list of recent component types, mirrored in a text file.
 */
#include "plugins/smart/model/EditSmartComponentModel.h"

#include "plugins/smart/command/SetSmartComponentPropertiesCommand.h"

#include "broker/SignalBrokerPrivate.h"
#include "common/AppLogger.h"
#include "common/AtomicFile.h"
#include "common/Paths.h"
#include "esys/CommandManager.h"
#include "esys/IPlugin.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"
#include "layout/Mechanism.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "sdformat/SdfManager.h"
#include "sdformat/Element.h"
#include "simulation/Simulation.h"
#include "smartcomp/Aggregation.h"
#include "smartcomp/Connection.h"
#include "smartcomp/Manager.h"
#include "smartcomp/Property.h"
#include "smartcomp/SmartComponent.h"
#include "smartcomp/StationLogic.h"

#include <QSettings>

#include <charconv>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace plugin::smart {

namespace {

constexpr const char* kMaxRecordsKey = "max_smartcomponent_records";
// Shared by loadRecent and saveRecent; the prefix each adds tells which of them failed.
constexpr const char* kOpenError = "Error: cannot open recent components file.";

// Writes the default of 3 on first use, so that the key appears in the settings. Text that is no
// number reads as 0, which loadRecent and addRecent raise to 1.
int storedMaxRecords()
{
    QSettings settings;
    if (!settings.contains(kMaxRecordsKey))
        settings.setValue(kMaxRecordsKey, 3);
    return settings.value(kMaxRecordsKey, 3).toInt();
}


bool isController(unsigned id)
{
    return sdf::SdfManager::ExistsAs<vtl::ControllerInterface>(id);
}

bool isAggregation(unsigned id)
{
    return sdf::SdfManager::ExistsAs<vtl::smartcomp::Aggregation>(id);
}

// A component is tried first, then a controller. When both lookups give null the result is null,
// which getSignalName shows as an empty name and canCreateConnection takes as a refusal.
vtl::SignalInterface* editedSignalOf(unsigned componentId, unsigned signalId)
{
    if (auto* component = sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(componentId))
        return component->getSignal(signalId);
    if (auto* controller = sdf::SdfManager::Get<vtl::ControllerInterface>(componentId))
        return controller->getSignal(signalId);
    return nullptr;
}

bool isStationLogic(unsigned id)
{
    auto* component = sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(id);
    return component && component->isStationLogic();
}

bool isTopLevelComponent(unsigned id)
{
    auto* component = sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(id);
    return component && component->isTopLevel();
}

bool isDirectChildOf(unsigned childId, unsigned parentId)
{
    auto* child = sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(childId);
    return child && child->isChildOf(parentId);
}

// Both ids must yield smart components, otherwise the answer is false; canCreateConnection has
// dealt with controllers before it asks this.
bool sameParent(unsigned firstId, unsigned secondId)
{
    auto* first = sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(firstId);
    auto* second = sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(secondId);
    return first && second && first->getObjParentId() == second->getObjParentId();
}

// A pane query never lets an exception into the event loop: an id of the
// wrong kind or none at all gives the empty answer, and the cause is logged.
template <typename Result, typename Function>
Result answer(const char* query, Function&& function)
{
    try {
        return function();
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().warn(std::string(query) + ": " + error.what());
    }
    // The fallback is value-initialised: false, 0, an empty string or list, or a zero vector.
    // Exceptions that do not derive from std::exception are not stopped here.
    return Result{};
}

// Existence is checked before the typed lookup, so a missing id and an object of another kind end
// in the same exception, with the id in its text. It is meant to be called inside answer, which
// logs that text. The caller gets a reference and needs no null check.
vtl::smartcomp::SmartComponent& editedComponentOf(unsigned id)
{
    auto* component = sdf::SdfManager::ExistsAs(id) ? sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(id) : nullptr;
    if (!component)
        throw std::invalid_argument("object " + std::to_string(id) + " is no smart component");
    return *component;
}

// The counterpart for objects that hold connections and bindings; a smart component that is no
// Aggregation is refused too.
vtl::smartcomp::Aggregation& editedAggregationOf(unsigned id)
{
    auto* aggregation = sdf::SdfManager::ExistsAs(id) ? sdf::SdfManager::Get<vtl::smartcomp::Aggregation>(id) : nullptr;
    if (!aggregation)
        throw std::invalid_argument("object " + std::to_string(id) + " holds no components");
    return *aggregation;
}

QString editText(const std::string& value)
{
    return QString::fromStdString(value);
}

} // namespace

QString EditSmartComponentModel::getSignalName(uint componentId, uint signalId) const
{
    return answer<QString>("getSignalName", [&] {
        const vtl::SignalInterface* signal = editedSignalOf(componentId, signalId);
        return signal ? editText(signal->getName()) : QString();
    });
}

QString EditSmartComponentModel::getPropertyName(uint componentId, uint propertyId) const
{
    return answer<QString>("getPropertyName",
                           [&] { return editText(editedComponentOf(componentId).getProperty(propertyId)->getName()); });
}

QString EditSmartComponentModel::getComponentName(uint componentId) const
{
    return answer<QString>("getComponentName", [&] { return editText(editedComponentOf(componentId).getName()); });
}

int EditSmartComponentModel::getComponentSignalValue(uint signalId, uint scId) const
{
    return answer<int>("getComponentSignalValue",
                       [&] { return editedComponentOf(scId).getSignal(signalId)->getDigitalValue(); });
}

bool EditSmartComponentModel::isUserComponent(uint scId) const
{
    // Panes ask before anything is chosen (id 0): no component, no warning.
    if (scId == 0)
        return false;
    return answer<bool>("isUserComponent", [&] { return editedComponentOf(scId).isUser(); });
}

namespace {

// The core plug-in and the component's name, or nothing when either is missing.
std::optional<std::pair<QObject*, QString>> editorHost(uint componentId)
{
    vtl::PluginSpec* spec = vtl::PluginManager::Spec(QStringLiteral("Core"));
    QObject* core = spec ? spec->plugin() : nullptr;
    if (!core || !sdf::SdfManager::ExistsAs<vtl::smartcomp::SmartComponent>(componentId))
        return std::nullopt;
    return std::pair{core, QString::fromStdString(sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(componentId)->getName())};
}

} // namespace

void EditSmartComponentModel::openEditor(uint componentId) const
{
    const auto host = editorHost(componentId);
    if (!host)
        return;
    const auto& [core, name] = *host;
    const QVariantMap properties{{QStringLiteral("name"), name}, {QStringLiteral("componentId"), componentId}};
    // The call goes by method name through the meta-object, so this plug-in needs no header of the
    // core one. The name and argument types must match an invokable method there, since a mismatch
    // shows only at run time.
    QMetaObject::invokeMethod(core, "addEditor", Q_ARG(QString, name),
                              Q_ARG(QString, QStringLiteral("qrc:/smart/EditSmartComponentPane.qml")),
                              Q_ARG(QVariantMap, properties));
}

// The editor is addressed by the component's current name, which must equal the one openEditor
// passed. The component must also still exist at this point: once it is gone, editorHost returns
// nothing and no call is made.
void EditSmartComponentModel::closeEditor(uint componentId) const
{
    if (const auto host = editorHost(componentId))
        QMetaObject::invokeMethod(host->first, "removeEditor", Q_ARG(QString, host->second));
}

QVector3D EditSmartComponentModel::getDisplayVec3(float x, float y, float z, uint scId, uint propertyId,
                                                  const QVariantMap& properties) const
{
    return answer<QVector3D>("getDisplayVec3", [&] {
        // Keys are property ids written as text, since a QVariantMap has string keys: "7" becomes
        // id 7, while a key that is no number is skipped. The values are only passed along; this
        // loop stores nothing in the component.
        std::unordered_map<unsigned, std::string> values;
        for (auto it = properties.begin(); it != properties.end(); ++it) {
            bool ok = false;
            const unsigned id = it.key().toUInt(&ok);
            if (ok)
                values.emplace(id, it.value().toString().toStdString());
        }
        const auto shown = editedComponentOf(scId).getDisplayVec3(propertyId, values, x, y, z);
        return QVector3D(float(shown.x), float(shown.y), float(shown.z));
    });
}

QStringList EditSmartComponentModel::getMechanismPose(uint mechanismId) const
{
    return answer<QStringList>("getMechanismPose", [&] {
        QStringList names;
        if (!sdf::SdfManager::ExistsAs<vtl::layout::Mechanism>(mechanismId))
            return names;
        const auto poses = sdf::SdfManager::Get(mechanismId)->getElement()->touch("mechanism_poses");
        // The home pose is put in front, so it has index 0 and the common poses start at 1. An id
        // that is no mechanism has already returned an empty list, without the home entry.
        names.append(tr("home_pose"));
        for (const auto& pose : poses->children("common_pose"))
            names.append(editText(pose->asString("name")));
        return names;
    });
}

QStringList EditSmartComponentModel::getEnumPropertyList(uint scId, uint propId,
                                                         const QString& dependentPropPaneVal) const
{
    return answer<QStringList>("getEnumPropertyList", [&] {
        QStringList entries;
        for (const std::string& entry :
             editedComponentOf(scId).getEnumPropertyList(propId, dependentPropPaneVal.toStdString()))
            entries.append(editText(entry));
        return entries;
    });
}

uint EditSmartComponentModel::getMechanismId(uint poseMoverId) const
{
    return answer<uint>("getMechanismId", [&]() -> uint {
        vtl::smartcomp::SmartComponent& mover = editedComponentOf(poseMoverId);
        if (!mover.isType(sdf::ObjectType::PoseMover))
            throw std::invalid_argument("object " + std::to_string(poseMoverId) + " is no pose mover");
        const std::string& value = mover.getProperty(1)->value();
        unsigned id = 0;
        // The whole text has to be a number that fits: "12" gives 12, while "12a", an empty text
        // or an overflowing number gives 0. from_chars skips no leading blanks, so " 12" gives 0
        // as well.
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), id);
        return error == std::errc() && end == value.data() + value.size() ? id : 0;
    });
}

int EditSmartComponentModel::selectObject(uint componentId, uint propertyId) const
{
    // Returns -1 when the selection cannot be used, 0 when the station itself is selected, and
    // otherwise the selected object's id. The station is settled before the id is looked up. A
    // propertyId of 0 skips the check of the object's type, but canReferenceObject still has the
    // last word.
    return answer<int>("selectObject", [&]() -> int {
        const auto* tree = vtl::gui::TreeSelectionModel::Get();
        if (!tree || !tree->hasSingleSelection())
            return -1;
        if (tree->getSelectedType() == vtl::gui::TreeItemType::Station)
            return 0;
        const unsigned selected = tree->getSelectedId();
        if (!sdf::SdfManager::ExistsAs(selected))
            return -1;
        vtl::smartcomp::SmartComponent& component = editedComponentOf(componentId);
        if (propertyId != 0 && !component.checkPropertyObjectType(propertyId, sdf::SdfManager::Get(selected)))
            return -1;
        return canReferenceObject(selected, componentId) ? int(selected) : -1;
    });
}

QString EditSmartComponentModel::getTypeString(uint scId) const
{
    return answer<QString>("getTypeString", [&] { return editText(vtl::smartcomp::SmartComponent::GetTypeName(scId)); });
}

bool EditSmartComponentModel::isSmartComponent(uint objId) const
{
    return sdf::SdfManager::ExistsAs<vtl::smartcomp::SmartComponent>(objId);
}

uint EditSmartComponentModel::getDependentPropId(uint scId, uint propId) const
{
    return answer<uint>("getDependentPropId", [&] { return editedComponentOf(scId).getDependentPropId(propId); });
}

QString EditSmartComponentModel::getInternalCompDesc(const QString& type) const
{
    return answer<QString>("getInternalCompDesc", [&] {
        // The function is tested before it is called, so a type that has none gives an empty
        // description.
        const auto& describe = vtl::smartcomp::Manager::inst()->getDescFunc(type.toStdString());
        return describe ? describe() : QString();
    });
}

// Goes by object type: only user components and sprays say yes, and an unknown id says no without
// a warning.
bool EditSmartComponentModel::canSetPose(uint scId) const
{
    if (!sdf::SdfManager::ExistsAs(scId))
        return false;
    const auto* object = sdf::SdfManager::Get(scId);
    return object->isType(sdf::ObjectType::UserComponent) || object->isType(sdf::ObjectType::Spray);
}

bool EditSmartComponentModel::canCreateConnection(uint srcComponentId, uint srcSignalId, uint dstComponentId,
                                                  uint dstSignalId, uint aggregationId)
{
    return answer<bool>("canCreateConnection", [&] {
        // Only a connection with the same source and the same destination is a duplicate, so one
        // signal may still feed several others.
        for (const auto* connection : editedAggregationOf(aggregationId).connections())
            if (connection->matchSrc(srcComponentId, srcSignalId) &&
                connection->matchDst(dstComponentId, dstSignalId))
                return false;
        const vtl::SignalInterface* source = editedSignalOf(srcComponentId, srcSignalId);
        const vtl::SignalInterface* destination = editedSignalOf(dstComponentId, dstSignalId);
        if (!source || !destination || !source->isDigital() || !destination->isDigital())
            return false;
        // An input as source means passing a signal inward, from an aggregation's own input to an
        // input of something it holds. If 10 holds 11, an input of 10 may feed an input of 11 but
        // not an output of it. For the station logic, controllers count as held.
        if (source->isInput())
            return isAggregation(srcComponentId) && destination->isInput() &&
                   ((isController(dstComponentId) && isStationLogic(srcComponentId)) ||
                    isDirectChildOf(dstComponentId, srcComponentId));
        // The mirror case, passing a signal outward: the output of something held feeds an output
        // of the aggregation around it. The source is known not to be an input by now.
        if (destination->isOutput())
            return isAggregation(dstComponentId) &&
                   ((isController(srcComponentId) && isStationLogic(dstComponentId)) ||
                    isDirectChildOf(srcComponentId, dstComponentId));
        // What remains is a signal from one object to another beside it. A controller can be wired
        // only to another controller or to a top-level component, whichever end it is on.
        if (isController(srcComponentId))
            return isController(dstComponentId) || isTopLevelComponent(dstComponentId);
        if (isController(dstComponentId))
            return isTopLevelComponent(srcComponentId);
        // Two components must share a parent. A member therefore reaches something outside its
        // aggregation only through the aggregation's own signals, by the two cases above.
        return sameParent(srcComponentId, dstComponentId);
    });
}

bool EditSmartComponentModel::canCreateBinding(uint srcComponentId, uint srcPropertyId, uint dstComponentId,
                                               uint dstPropertyId, uint aggregationId)
{
    // A property cannot be bound to itself; two different properties of one component pass this
    // test.
    if (srcComponentId == dstComponentId && srcPropertyId == dstPropertyId)
        return false;
    return answer<bool>("canCreateBinding", [&] {
        // Only the same pair in the same direction counts as already bound.
        for (const auto* binding : editedAggregationOf(aggregationId).bindings())
            if (binding->matchSrc(srcComponentId, srcPropertyId) && binding->matchDst(dstComponentId, dstPropertyId))
                return false;
        const auto* source = editedComponentOf(srcComponentId).getProperty(srcPropertyId);
        const auto* destination = editedComponentOf(dstComponentId).getProperty(dstPropertyId);
        // The types must be equal, as no conversion between property types is considered.
        return source && destination && source->type() == destination->type();
    });
}

QString EditSmartComponentModel::getObjectPropertyDisplayName(uint objId) const
{
    // Id 0 means that no object is set, which is told apart from an id whose object is not there:
    // 42 then reads "Non-existent: id=42".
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
    // Each turn climbs to the parent and puts its name in front, so the object's own name is not
    // part of the path. A part in assembly A inside component C gives "C/A/", with the trailing
    // slash.
    while (current) {
        unsigned parentId = 0;
        // A link's parent comes from the object tree, that of the other listed kinds from their
        // element's "parent" value. Any other kind leaves parentId at 0, which ends the path
        // there.
        if (current->isType(sdf::ObjectType::Link)) {
            parentId = current->getObjParentId();
        } else if (current->isType(sdf::ObjectType::Assembly) || current->isType(sdf::ObjectType::Part) ||
                   current->isType(sdf::ObjectType::Tool) || current->asType(sdf::ObjectType::SmartComponent)) {
            parentId = current->getElement()->asUInt("parent");
            // The station logic counts as the root, so its name does not appear in a path.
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
    if (!sdf::SdfManager::ExistsAs<vtl::smartcomp::SmartComponent>(scId))
        return {};
    const QString type =
        QString::fromStdString(sdf::SdfManager::Get(scId)->getElement()->asString("type")).toLower();
    // Any non-empty status selects the library image: type "Spray" gives spray.svg under the image
    // prefix without a status and spray_library.svg with one.
    return QStringLiteral("qrc:/images/") + type + (status.isEmpty() ? QString() : QStringLiteral("_library")) +
           QStringLiteral(".svg");
}

// An object may be referenced if a user component holds it itself, if an aggregation around the
// component holds it, or if it stands at the top of the station. Something inside an unrelated
// aggregation is refused, as is the component itself.
bool EditSmartComponentModel::canReferenceObject(uint objId, uint scId) const
{
    if (objId == scId || !sdf::SdfManager::ExistsAs<vtl::smartcomp::SmartComponent>(scId))
        return false;
    auto* component = sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(scId);
    const auto holds = [objId](unsigned aggregationId) {
        auto* aggregation = sdf::SdfManager::Get<vtl::smartcomp::Aggregation>(aggregationId);
        return aggregation && sdf::SdfManager::ExistsAs(objId) &&
               sdf::SdfManager::Get(objId)->isChildOf(aggregationId);
    };
    if (component->isUser() && holds(scId))
        return true;
    const unsigned logic = vtl::smartcomp::StationLogic::inst()->getId();
    // Climbs from the component's parent outwards and stops at the station logic or at 0. For
    // component 12 in 11 in 10, first 11 and then 10 is asked whether it holds the object.
    for (unsigned current = component->getObjParentId(); current != logic && current != 0;
         current = sdf::SdfManager::Get(current)->getObjParentId()) {
        if (holds(current))
            return true;
    }
    if (!sdf::SdfManager::ExistsAs(objId))
        return false;
    // Reached when no enclosing aggregation holds the object; only a top-level one is left to
    // accept.
    const unsigned parent = sdf::SdfManager::Get(objId)->getObjParentId();
    return parent == 0 || parent == logic;
}

EditSmartComponentModel* EditSmartComponentModel::inst()
{
    // Created on the first call and never deleted, so it stays valid until the process ends.
    static EditSmartComponentModel* model = new EditSmartComponentModel();
    return model;
}

EditSmartComponentModel::EditSmartComponentModel() : QObject(nullptr)
{
    // Queued, so whoever emits notifyScPropertyValueChanged continues before the receivers of
    // scPropertyValueChanged run, even on the same thread.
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
    // Signals are joined to signals here, so the broker's are emitted again as this model's. The
    // relayed property creations and deletions also trigger the lambdas connected above, and
    // smartComponentUpdated follows from them.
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
    // Unlike the relays above, this one makes the model act: the broker's request sets the signal
    // value.
    connect(broker, &Broker::smartSetDSignalValue, this, &EditSmartComponentModel::setDSignalValue);

    // The path and the cap must both be set before loadRecent, which reads them.
    m_recentFilePath = vtl::common::GetHomeDir() / ".config" / "Stavrin" / "recent_smartcomponents.txt";
    m_maxRecentRecords = storedMaxRecords();
    loadRecent();
}

// Switches to another file and cap. The list has to be emptied first because loadRecent appends to
// what is there and would count the old entries against the cap.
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
    // The error code keeps a failure here from throwing; a directory that could not be made shows
    // up when the file is opened below.
    std::error_code error;
    std::filesystem::create_directories(m_recentFilePath.parent_path(), error);
    // Creates an empty file on first use, so that opening it for reading does not count as an
    // error. Append mode never truncates existing content.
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
        // getline removes only the newline, so a file with Windows line ends would otherwise give
        // types ending in a carriage return.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Reaching this with a full list means the file holds at least one line too many. With a
        // cap of 3 and five distinct lines, the fourth marks the list dirty and the file is
        // rewritten with three. A file of exactly three ends the loop by itself and is not
        // rewritten.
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
    // Closed before saveRecent may replace the same file.
    in.close();
    emit recentListChanged();
    if (dirty)
        saveRecent();
}

void EditSmartComponentModel::addRecent(const QString& type)
{
    const int cap = std::max(1, m_maxRecentRecords);
    // Removing the type first moves a known one to the front without costing another its place.
    // With a cap of 3 and the list A, B, C, adding B gives B, A, C, while adding D cuts the list
    // to A, B and gives D, A, B.
    m_recentList.removeAll(type);
    if (m_recentList.size() >= cap)
        m_recentList = m_recentList.mid(0, cap - 1);
    m_recentList.prepend(type);
    emit recentListChanged();
    saveRecent();
}

void EditSmartComponentModel::saveRecent()
{
    // One type a line, the newest first, which is the order loadRecent reads back. A failed write
    // is only logged, and the list in memory stays as it is.
    std::string editText;
    for (const QString& type : m_recentList)
        editText += type.toStdString() + '\n';
    try {
        vtl::common::writeFileAtomically(m_recentFilePath, editText);
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error(std::string("saveRecent: ") + kOpenError + " " + error.what());
    }
}

void EditSmartComponentModel::setDSignalValue(uint componentId, uint signalId, int value)
{
    // The bool is dropped; answer is used for its catching and logging, so that a bad id from the
    // broker or a pane does not throw into the event loop.
    answer<bool>("setDSignalValue", [&] {
        auto* simulation = vtl::simulation::Simulation::inst();
        if (simulation->isInSimulation()) {
            simulation->signalChange(componentId, signalId, value);
            return true;
        }
        editedComponentOf(componentId).setStaticSignalValue(signalId, value);
        return true;
    });
}

void EditSmartComponentModel::setPropertyValue(uint scId, const QVariantMap& properties)
{
    answer<bool>("setPropertyValue", [&] {
        auto* simulation = vtl::simulation::Simulation::inst();
        if (simulation->isInSimulation()) {
            // Called only for its exception: an id that is no component is logged now and queues
            // no job.
            editedComponentOf(scId);
            // The job may run after this method has returned, so it copies the id and the values.
            // It checks the component again because that may have been removed in the meantime. No
            // command is pushed on this path.
            simulation->addJob([scId, properties] {
                if (sdf::SdfManager::ExistsAs<vtl::smartcomp::SmartComponent>(scId))
                    SetSmartComponentPropertiesCommand::Apply(scId, properties);
            });
            return true;
        }
        // Built first: a component that is not there pushes nothing.
        auto command = std::make_unique<SetSmartComponentPropertiesCommand>(scId, properties);
        // release() gives up ownership, so the unique_ptr does not delete the command after it has
        // been handed over.
        vtl::CommandManager::inst()->pushInternal(command.release());
        return true;
    });
}

} // namespace plugin::smart

#include "moc_EditSmartComponentModel.cpp"
