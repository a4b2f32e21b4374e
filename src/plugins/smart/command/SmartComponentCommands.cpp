/*
 * Creates or deletes a smart component as an undo step, keeping the document, the component, its
 * visual, its simulation object and its editor in line. Creating fixes the id and name in the
 * constructor, so each redo builds the same component. Deleting first gathers the elements of the
 * contents and wires and the bytes of the station's mesh files, all while the component is still
 * in place. Its redo then removes these, and its undo rebuilds from what was gathered, files first
 * and wires last.
 */
#include "plugins/smart/command/SmartComponentCommands.h"

#include "plugins/smart/model/EditSmartComponentModel.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "common/AtomicFile.h"
#include "layout/Assembly.h"
#include "layout/LayoutApi.h"
#include "layout/Link.h"
#include "layout/Part.h"
#include "layout/Tool.h"
#include "qmlgui/model/NameManager.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "simulation/Manager.h"
#include "simulation/SimulationObject.h"
#include "smartcomp/Aggregation.h"
#include "smartcomp/Connection.h"
#include "smartcomp/SmartComponent.h"
#include "smartcomp/SmartComponentApi.h"
#include "station/StationData.h"
#include "station/Uri.h"
#include "visual/Scene.h"


#include <fstream>
#include <mutex>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace plugin::smart {

namespace {


// The next free "<type>_<n>" among the station's objects.
std::string nextName(const std::string& type)
{
    // Without a name manager, only the names of smart components are searched for the highest
    // number.
    if (auto* names = vtl::gui::NameManager::Get())
        return names->nextLayoutObjName(QString::fromStdString(type)).toStdString();
    unsigned highest = 0;
    const std::string prefix = type + "_";
    for (const vtl::smartcomp::SmartComponent* component : vtl::smartcomp::GetAllSmartComponents()) {
        const std::string& name = component->getName();
        if (name.rfind(prefix, 0) != 0)
            continue;
        try {
            std::size_t used = 0;
            const unsigned long index = std::stoul(name.substr(prefix.size()), &used);
            // The number must fill the rest of the name: "Sensor_2", "Sensor_7" and "Sensor_9b"
            // give "Sensor_8", as "9b" is not read to its end. A rest without digits or too large
            // makes stoul throw, and that name is passed over.
            if (used + prefix.size() == name.size())
                highest = std::max(highest, unsigned(index));
        } catch (const std::exception&) {
        }
    }
    return prefix + std::to_string(highest + 1);
}

std::string readWholeFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Only a real read error counts. An empty file merely sets the fail bit of the output stream
    // and yields an empty string.
    if (in.bad())
        throw std::runtime_error("cannot read " + file.string());
    return bytes.str();
}

} // namespace

CreateSmartComponentCommand::CreateSmartComponentCommand(const QVariantList& args) : vtl::ActionCommand(args)
{
    // The parameter hides the base's args(), hence the this->.
    m_parentId = this->args(0).toUInt();
    m_typeName = this->args(1).toString().toStdString();
    if (!sdf::SdfManager::Get<vtl::smartcomp::Aggregation>(m_parentId))
        throw std::invalid_argument("object " + std::to_string(m_parentId) + " cannot hold smart components");
    // Taken once here and not in redo, so that later steps which refer to the component by id
    // still find it after undo and redo.
    m_componentId = sdf::SdfManager::GenerateNextId();
    m_componentName = nextName(m_typeName);
    if (m_typeName != "UserComponent")
        EditSmartComponentModel::inst()->addRecent(QString::fromStdString(m_typeName));
    setText(QObject::tr("Create %1").arg(QString::fromStdString(m_componentName)));
}

CreateSmartComponentCommand::~CreateSmartComponentCommand() = default;

// The component comes first, since the visual, the simulation object and the listeners of the
// signal all refer to it.
void CreateSmartComponentCommand::redo()
{
    vtl::smartcomp::SmartComponent* component = vtl::smartcomp::Build(m_typeName, m_componentId, m_componentName, m_parentId);
    if (auto* scene = vtl::visual::Scene::Get())
        scene->buildVisual(component);
    vtl::simulation::SmartComponent::Build(m_componentId);
    vtl::broker::SignalBroker::smartComponentAdded(m_componentId, m_parentId);
    // A component nested in another one, or of a built-in type, opens no editor.
    if (component->isTopLevel() && component->isUser())
        EditSmartComponentModel::inst()->openEditor(m_componentId);
    // Sent once in the command's life: a redo after an undo reports only the addition.
    if (m_firstCreation) {
        vtl::broker::SignalBroker::scFirstCreated(m_componentId, m_parentId);
        m_firstCreation = false;
    }
}

// Editor, simulation object and visual go while the component still exists. The two signals
// enclose the removal itself, so listeners to the first can still look the component up.
void CreateSmartComponentCommand::undo()
{
    auto* component = sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(m_componentId);
    EditSmartComponentModel::inst()->closeEditor(m_componentId);
    vtl::simulation::RemoveSmartComponent(m_componentId);
    if (auto* scene = vtl::visual::Scene::Get(); scene && component->hasVisual())
        scene->removeVisual(m_componentId);
    vtl::broker::SignalBroker::preRemoveSC(m_componentId, m_parentId);
    vtl::smartcomp::RemoveSmartComponent(m_componentId);
    vtl::broker::SignalBroker::postRemoveSC(m_componentId, m_parentId);
}

// Changes nothing in the station, so an exception from here, such as for an unreadable mesh file,
// leaves it as it was.
DeleteSmartComponentCommand::DeleteSmartComponentCommand(unsigned componentId) : m_componentId(componentId)
{
    auto* component = sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(componentId);
    if (!component)
        throw std::invalid_argument("object " + std::to_string(componentId) + " is no smart component");
    m_element = component->getElement();
    m_parentId = component->getObjParentId();
    auto* parent = sdf::SdfManager::Get<vtl::smartcomp::Aggregation>(m_parentId);
    m_position = parent->getChildXY(componentId);
    if (component->isUser())
        collectContents(componentId);
    // The wires belong to the parent, so they are picked out there by either end. The shared
    // elements outlive their removal from the document.
    for (const auto* connection : parent->connections())
        if (connection->matchSrc(componentId) || connection->matchDst(componentId))
            m_connections.emplace(connection->getId(), connection->getElement());
    for (const auto* binding : parent->bindings())
        if (binding->matchSrc(componentId) || binding->matchDst(componentId))
            m_bindings.emplace(binding->getId(), binding->getElement());
    setText(QObject::tr("Delete %1").arg(QString::fromStdString(component->getName())));
}

DeleteSmartComponentCommand::~DeleteSmartComponentCommand() = default;

// Sorts the contents by kind into the member lists, descending into tools, assemblies and nested
// user components. Redo and undo work through these flat lists and need no recursion of their own.
void DeleteSmartComponentCommand::collectContents(unsigned componentId)
{
    auto* component = sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(componentId);
    for (const unsigned childId : component->getObjChildren()) {
        sdf::SdfObject* child = sdf::SdfManager::Get(childId);
        if (child->isType(sdf::ObjectType::Part)) {
            collectPart(childId);
        } else if (auto* tool = dynamic_cast<vtl::layout::Tool*>(child)) {
            m_tools.push_back(tool->getElement());
            // Parts and assemblies held by a tool's links are children of the link, not of the
            // component, so they have to be looked for here.
            for (const vtl::layout::Link* link : tool->links)
                for (const unsigned held : link->getObjChildren()) {
                    sdf::SdfObject* object = sdf::SdfManager::Get(held);
                    if (object->isType(sdf::ObjectType::Part))
                        collectPart(held);
                    else if (object->isType(sdf::ObjectType::Assembly))
                        collectAssembly(held);
                }
        } else if (child->isType(sdf::ObjectType::Assembly)) {
            collectAssembly(childId);
        } else if (auto* inner = dynamic_cast<vtl::smartcomp::SmartComponent*>(child)) {
            m_subComponents.push_back(inner->getElement());
            // A nested user component's contents go and come back with it.
            if (inner->isUser())
                collectContents(childId);
        }
    }
}

// Adds an assembly after its children, so the list has inner ones first: if A holds B, it reads B,
// A, and redo removes B before A. A child that is not a part is taken to be an assembly.
void DeleteSmartComponentCommand::collectAssembly(unsigned id)
{
    auto* assembly = sdf::SdfManager::Get<vtl::layout::Assembly>(id);
    for (const unsigned childId : assembly->getObjChildren()) {
        if (sdf::SdfManager::Get(childId)->isType(sdf::ObjectType::Part))
            collectPart(childId);
        else
            collectAssembly(childId);
    }
    m_assemblies.push_back(assembly->getElement());
}

// Keeps the part's element and, for STL bodies stored with the station, the file bytes, because
// redo deletes those files from disk.
void DeleteSmartComponentCommand::collectPart(unsigned id)
{
    const auto element = sdf::SdfManager::Get(id)->getElement();
    for (const auto& body : element->children("body")) {
        const auto geometry = body->touch("geometry");
        if (geometry->get("file_type", "") != "stl")
            continue;
        const std::string uri = geometry->get("uri", "");
        const auto scheme = uri.find("://");
        if (scheme == std::string::npos)
            throw std::runtime_error("body " + std::to_string(body->getId()) +
                                     " names its mesh without a scheme: " + uri);
        if (uri.substr(0, scheme) != "station")
            continue;
        keepFile(uri);
        if (body->exists("visual/color_uri"))
            keepFile(body->get("visual/color_uri", ""));
    }
    m_parts.push_back(element);
}

// Paths and bytes are matched by index, so both lists must grow together. The read comes first: if
// it throws, neither has changed.
void DeleteSmartComponentCommand::keepFile(const std::string& uri)
{
    const auto path = vtl::UriToFilePath(uri);
    m_contents.push_back(readWholeFile(path));
    m_files.push_back(path);
}

void DeleteSmartComponentCommand::redo()
{
    auto* component = sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(m_componentId);
    auto* parent = sdf::SdfManager::Get<vtl::smartcomp::Aggregation>(m_parentId);
    auto* model = EditSmartComponentModel::inst();
    // Wires go before the component, while both of their ends still exist. The element and the
    // runtime connection are removed separately.
    for (const auto& [id, element] : m_connections) {
        element->removeFromParent();
        parent->deleteConnection(id);
        emit model->signalConnectionDeleted(id, m_parentId);
    }
    for (const auto& [id, element] : m_bindings) {
        element->removeFromParent();
        parent->deleteBinding(id);
        emit model->propertyConnectionDeleted(id, m_parentId);
    }
    EditSmartComponentModel::inst()->closeEditor(m_componentId);
    for (const auto& element : m_subComponents)
        EditSmartComponentModel::inst()->closeEditor(element->getId(true));
    vtl::simulation::RemoveSmartComponent(m_componentId);
    auto* scene = vtl::visual::Scene::Get();
    // The component is asked for its visual here because the pointer is no longer valid after the
    // removal below.
    if (scene && component->hasVisual())
        scene->removeVisual(m_componentId);
    vtl::broker::SignalBroker::preRemoveSC(m_componentId, m_parentId);
    // The render thread builds the component's visual from these objects:
    // they go only while it runs no task.
    std::unique_lock<std::recursive_mutex> drawing;
    if (scene)
        drawing = std::unique_lock(scene->mutex());
    // Parts go before the assemblies and tools that may hold them, and the component itself goes
    // last.
    for (const auto& element : m_parts)
        vtl::layout::RemoveAsChild(element->getId(true));
    for (const auto& element : m_assemblies)
        vtl::layout::RemoveAsChild(element->getId(true));
    for (const auto& element : m_subComponents)
        vtl::smartcomp::RemoveSubSmartComponent(element->getId(true));
    for (const auto& element : m_tools)
        vtl::layout::RemoveAsChild(element->getId(true));
    vtl::smartcomp::RemoveSmartComponent(m_componentId);
    // Without a scene the lock is empty, and unlocking it would throw. With one, it is released
    // before the slower file work and the final signal; an exception on the way releases it too.
    if (drawing)
        drawing.unlock();
    // The files go last and at best effort: the station no longer needs
    // them, and undo writes them back from memory.
    for (const auto& file : m_files) {
        // With an error code, remove does not throw. A file that is already gone is no error
        // either, so a mesh listed twice by two bodies causes no warning.
        std::error_code error;
        std::filesystem::remove(file, error);
        if (error)
            vtl::AppLogger::inst().warn("Cannot remove " + file.string() + ": " + error.message());
    }
    vtl::broker::SignalBroker::postRemoveSC(m_componentId, m_parentId);
}

void DeleteSmartComponentCommand::undo()
{
    // The files come first, so the parts find their meshes when rebuilt.
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        // A file that cannot be written is logged and the rest goes on, so one lost mesh does not
        // stop the component from coming back.
        try {
            vtl::common::writeFileAtomically(m_files[i], m_contents[i]);
        } catch (const std::exception& error) {
            vtl::AppLogger::inst().error("Cannot restore " + m_files[i].string() + ": " + error.what());
        }
    }
    // Brings back the component and its nested ones at the old position. The visual is built only
    // after the assemblies, parts and tools exist again.
    vtl::smartcomp::SmartComponent* component = vtl::smartcomp::Recover(m_element, m_subComponents, m_position);
    const auto station = vtl::GetStationElem();
    for (const auto& element : m_assemblies) {
        // Each element must be back in the station document as well as turned into an object, or
        // the next save would leave it out.
        station->append(element);
        vtl::layout::Assembly::Create(element);
    }
    for (const auto& element : m_parts) {
        station->append(element);
        vtl::layout::Part::Create(element);
    }
    for (const auto& element : m_tools) {
        station->append(element);
        vtl::layout::Tool::Create(element);
    }
    vtl::broker::SignalBroker::smartComponentAdded(m_componentId, m_parentId);
    if (auto* scene = vtl::visual::Scene::Get())
        scene->buildVisual(component);
    vtl::simulation::SmartComponent::Build(m_componentId);
    auto* parent = sdf::SdfManager::Get<vtl::smartcomp::Aggregation>(m_parentId);
    auto* model = EditSmartComponentModel::inst();
    // Wires come last, as the component at their end has to exist again. They keep their old ids,
    // which the signals to the editor pass on.
    for (const auto& [id, element] : m_connections) {
        parent->getElement()->append(element);
        vtl::smartcomp::Connection::Create(parent, element);
        emit model->signalConnectionCreated(id, m_parentId);
    }
    for (const auto& [id, element] : m_bindings) {
        parent->getElement()->append(element);
        vtl::smartcomp::Connection::Create(parent, element);
        emit model->propertyConnectionCreated(id, m_parentId);
    }
}

} // namespace plugin::smart
