/*
 * Takes a part or an assembly out of the station together with its descendants and station mesh
 * files, and can bring all of it back. The constructor walks the tree once and only reads: it
 * keeps the elements, the parent and the file contents, so a refusal or a failed read leaves the
 * station untouched. Redo then removes the visual, the objects and lastly the files. Undo puts the
 * element and files back first and creates the objects from them.
 */
#include "plugins/home/command/DeleteGeometryCommand.h"

#include "plugins/home/command/GeometryFiles.h"

#include "broker/SignalBroker.h"
#include "layout/Assembly.h"
#include "layout/LayoutApi.h"
#include "layout/Part.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "station/StationData.h"
#include "station/Uri.h"
#include "visual/Scene.h"

#include <stdexcept>

namespace plugin::home {

namespace {

std::string deletedIdText(unsigned id)
{
    return std::to_string(id);
}

} // namespace

DeleteGeometryCommand::DeleteGeometryCommand(unsigned objectId) : m_objectId(objectId)
{
    sdf::SdfObject* object = sdf::SdfManager::Get(objectId);
    m_element = object->getElement();
    m_parentElement = m_element->parent();
    m_parentId = object->getObjParentId();
    // The top object is passed with record false: m_element already holds it, and redo and undo
    // treat it apart from the recorded descendants.
    if (dynamic_cast<vtl::layout::Part*>(object)) {
        m_isPart = true;
        collectPart(objectId, false);
    } else if (dynamic_cast<vtl::layout::Assembly*>(object)) {
        collectAssembly(objectId, false);
    } else {
        throw std::logic_error("object " + deletedIdText(objectId) + " is neither a part nor an assembly");
    }
}

DeleteGeometryCommand::~DeleteGeometryCommand() = default;

// Walks depth first and records an assembly after its children, so inner assemblies come before
// outer ones: if the deleted A holds B and B holds C, the list is C, B. Redo removes them in that
// order.
void DeleteGeometryCommand::collectAssembly(unsigned id, bool record)
{
    auto* assembly = sdf::SdfManager::Get<vtl::layout::Assembly>(id);
    for (const unsigned child : assembly->getObjChildren()) {
        sdf::SdfObject* object = sdf::SdfManager::Get(child);
        if (dynamic_cast<vtl::layout::Part*>(object))
            collectPart(child, true);
        else if (dynamic_cast<vtl::layout::Assembly*>(object))
            collectAssembly(child, true);
        else
            throw std::logic_error("assembly " + deletedIdText(id) + " holds object " + deletedIdText(child) +
                                   ", which is neither a part nor an assembly");
    }
    if (record)
        m_assemblyElements.push_back(assembly->getElement());
}

void DeleteGeometryCommand::collectPart(unsigned id, bool record)
{
    const auto element = sdf::SdfManager::Get(id)->getElement();
    if (record)
        m_partElements.push_back(element);
    for (const auto& body : element->children("body")) {
        if (body->get("geometry/file_type", "") != "stl")
            continue;
        const std::string uri = body->get("geometry/uri", "");
        const auto scheme = uri.find("://");
        if (scheme == std::string::npos)
            throw std::logic_error("body " + deletedIdText(body->getId()) + " names its mesh without a scheme: " + uri);
        if (uri.substr(0, scheme) != "station")
            continue;
        const auto mesh = vtl::UriToFilePath(uri);
        // Contents and paths are pushed in pairs, so entry i of both vectors belongs to the same
        // file; undo relies on that.
        m_savedContents.push_back(ReadWholeFile(mesh));
        m_savedFiles.push_back(mesh);
        const std::string colorUri = body->get("visual/color_uri", "");
        if (colorUri.empty())
            continue;
        const auto color = vtl::UriToFilePath(colorUri);
        m_savedContents.push_back(ReadWholeFile(color));
        m_savedFiles.push_back(color);
    }
}

void DeleteGeometryCommand::redo()
{
    // Looked up again rather than taken from the constructor, so undo appends the element the
    // object has at this deletion.
    m_element = sdf::SdfManager::Get(m_objectId)->getElement();
    if (auto* scene = vtl::visual::Scene::Get())
        scene->removeVisual(m_objectId);
    // Nested parts go before the assemblies that hold them, and the top object follows last.
    if (!m_isPart) {
        for (const auto& element : m_partElements)
            vtl::layout::RemoveAsChild(element->getId(true));
        for (const auto& element : m_assemblyElements)
            vtl::layout::RemoveAsChild(element->getId(true));
    }
    vtl::layout::Remove(m_objectId);
    vtl::broker::SignalBroker::layoutObjectRemoved(m_objectId, m_parentId);
    // A file that cannot be deleted is logged, not thrown, so it does not break off a deletion
    // that is otherwise done.
    for (const auto& file : m_savedFiles)
        RemoveStationFile(file);
}

void DeleteGeometryCommand::undo()
{
    m_parentElement->append(m_element);
    // The files are back on disk before the objects and visuals that refer to them are made.
    for (std::size_t i = 0; i < m_savedFiles.size(); ++i)
        WriteStationFile(m_savedFiles[i], m_savedContents[i]);
    auto* scene = vtl::visual::Scene::Get();
    if (m_isPart) {
        auto* part = vtl::layout::CreatePart(m_element);
        if (scene)
            scene->addPart(part);
    } else {
        auto* assembly = vtl::layout::CreateAssembly(m_element);
        const auto station = vtl::GetStationElem();
        // Nested elements are appended to the station element, not to the assembly's own, and each
        // gets its object through a separate Create call.
        for (const auto& element : m_assemblyElements) {
            station->append(element);
            vtl::layout::Assembly::Create(element);
        }
        for (const auto& element : m_partElements) {
            station->append(element);
            vtl::layout::Part::Create(element);
        }
        // Only the top assembly is handed to the scene, matching redo, which removes only the top
        // visual.
        if (scene)
            scene->addAssembly(assembly);
    }
    vtl::broker::SignalBroker::layoutObjectAdded(m_objectId, m_parentId);
}

} // namespace plugin::home
