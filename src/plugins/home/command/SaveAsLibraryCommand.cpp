#include "plugins/home/command/SaveAsLibraryCommand.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "common/AtomicFile.h"
#include "common/ZipManager.h"
#include "esys/PathText.h"
#include "layout/Mechanism.h"
#include "qmlgui/model/LayoutModel.h"
#include "rob/Pose.h"
#include "sdformat/Element.h"
#include "sdformat/SDF.h"
#include "sdformat/SdfContainer.h"
#include "sdformat/SdfManager.h"
#include "smartcomp/SmartComponent.h"
#include "station/Uri.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace plugin::home {

using LibraryElementPtr = std::shared_ptr<sdf::Element>;

namespace {

std::string readBinary(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("Cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool hasColour(const LibraryElementPtr& body)
{
    return body->exists("visual/color_uri") && !body->get("visual/color_uri")->getStringFromValue().empty();
}

std::string genericUri(const std::filesystem::path& file)
{
    std::string text = file.generic_string();
    for (char& c : text)
        if (c == '\\')
            c = '/';
    return "file://" + text;
}

// A private folder for the entries that are written before they are packed;
// removed with its content at the end.
class StagingFolder {
public:
    StagingFolder()
    {
        std::string pattern = (vtl::common::GetPrivateTempDir() / "library-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("Cannot create a temporary folder in " +
                                     vtl::common::GetPrivateTempDir().string());
        m_path = pattern;
    }
    ~StagingFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Staged entries are inputs of the archive only, in a private folder: a plain
// checked write does; the archive itself is committed atomically.
void writeStaged(const std::filesystem::path& file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out)
        throw std::runtime_error("Cannot write " + file.string());
}

void applyHomePose(const LibraryElementPtr& copy, const vtl::layout::Mechanism& mechanism)
{
    const auto home = mechanism.getHomePose();
    for (const auto& joint : copy->children("joint")) {
        const unsigned index = joint->asUInt("index");
        for (const auto& [jointIndex, value] : home)
            if (jointIndex == index)
                joint->Set("value", value);
    }
}

sdf::ObjectType kindOf(unsigned id)
{
    return sdf::SdfManager::Exists(id) ? sdf::SdfManager::Get(id)->getType() : sdf::ObjectType::None;
}

} // namespace

std::string SaveAsLibraryCommand::EntryName(const std::string& uri)
{
    std::string name = uri.substr(uri.rfind('/') + 1);
    if (uri.starts_with("vtlib://"))
        name = name.substr(name.rfind(':') + 1);
    return name;
}

std::string SaveAsLibraryCommand::LibraryForm(unsigned objectId, const std::string& uri)
{
    return "vtlib://" + std::to_string(objectId) + ":" + EntryName(uri);
}

SaveAsLibraryCommand::SaveAsLibraryCommand(QObject* sender) : vtl::ActionCommand(sender)
{
    m_objectId = args(0).toUInt();
    m_libraryName = args(1).toString().toStdString();
    m_file = vtl::ToPath(args(2).toString());
    collect();
}

SaveAsLibraryCommand::SaveAsLibraryCommand(unsigned objectId, const QString& libraryName, const std::filesystem::path& file)
    : m_objectId(objectId), m_libraryName(libraryName.toStdString()), m_file(file)
{
    collect();
}

SaveAsLibraryCommand::~SaveAsLibraryCommand() = default;

void SaveAsLibraryCommand::collect()
{
    sdf::SdfObject* object = sdf::SdfManager::Get(m_objectId);
    if (!object)
        throw std::logic_error("no object " + std::to_string(m_objectId));
    const bool smart = dynamic_cast<vtl::smartcomp::SmartComponent*>(object) != nullptr;
    if (object->isType(sdf::ObjectType::Manipulator)) {
        m_typeText = "Manipulator";
        m_documentName = "manipulator.sdf";
    } else if (object->isType(sdf::ObjectType::Tool)) {
        m_typeText = "Tool";
        m_documentName = "tool.sdf";
    } else if (object->isType(sdf::ObjectType::Device)) {
        m_typeText = "Device";
        m_documentName = "device.sdf";
    } else if (smart) {
        m_typeText = "SmartComponent";
        m_documentName = "smart_component.sdf";
    } else {
        throw std::logic_error("Only robots, tools, devices and smart components can be saved as libraries.");
    }
    if (m_file.filename().empty())
        throw std::runtime_error("The library file has no name: " + m_file.string());

    m_config = std::make_unique<pugi::xml_document>();
    pugi::xml_node model = m_config->append_child("model");
    model.append_child("name").text().set(m_libraryName.c_str());
    model.append_child("type").text().set(m_typeText.c_str());
    model.append_child("sdf").text().set(m_documentName.c_str());

    m_document = sdf::SDF::SpawnFromRootTemplate();
    m_document->Root()->append("station")->Set("name", std::string("user model"));

    const LibraryElementPtr& element = object->getElement();
    m_oldDocumentType = element->get("document_type", "Station");
    if (element->exists("uri"))
        m_oldUri = element->asString("uri");

    if (smart)
        collectSmartComponent(m_objectId);
    else
        collectMechanism(m_objectId);
    if (smart)
        m_copy->Set("parent", 0u);
    m_copy->Set("pose", vtl::rob::PoseTemplate<double>());
    m_copy->Set("document_type", std::string("UserLibrary"));
    if (m_copy->exists("uri"))
        m_copy->remove(m_copy->get("uri"));
}

LibraryElementPtr SaveAsLibraryCommand::appendCopy(unsigned id)
{
    LibraryElementPtr copy = sdf::SdfManager::Get(id)->getElement()->clone();
    m_document->Root()->get("station")->append(copy);
    if (!m_copy)
        m_copy = copy;
    return copy;
}

void SaveAsLibraryCommand::collectMechanism(unsigned id)
{
    auto* mechanism = sdf::SdfManager::Get<vtl::layout::Mechanism>(id);
    if (!mechanism)
        throw std::logic_error("object " + std::to_string(id) + " is no mechanism");
    const LibraryElementPtr copy = appendCopy(id);
    for (const auto& link : copy->children("link"))
        for (const auto& child : link->children("child")) {
            const unsigned childId = child->asUInt();
            if (kindOf(childId) == sdf::ObjectType::Part)
                collectPart(childId);
            else if (kindOf(childId) == sdf::ObjectType::Assembly)
                collectAssembly(childId);
        }
    applyHomePose(copy, *mechanism);
}

void SaveAsLibraryCommand::collectAssembly(unsigned id)
{
    appendCopy(id);
    auto* container = sdf::SdfManager::Get<sdf::SdfContainer>(id);
    if (!container)
        return;
    for (const unsigned child : container->getObjChildren()) {
        if (kindOf(child) == sdf::ObjectType::Part)
            collectPart(child);
        else
            collectAssembly(child);
    }
}

void SaveAsLibraryCommand::collectSmartComponent(unsigned id)
{
    appendCopy(id);
    auto* component = sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(id);
    if (!component->isUser())
        return;
    for (const unsigned child : component->getObjChildren()) {
        sdf::SdfObject* object = sdf::SdfManager::Get(child);
        if (object->isType(sdf::ObjectType::Part))
            collectPart(child);
        else if (object->isType(sdf::ObjectType::Assembly))
            collectAssembly(child);
        else if (object->isType(sdf::ObjectType::Tool))
            collectMechanism(child);
        else if (dynamic_cast<vtl::smartcomp::SmartComponent*>(object))
            collectSmartComponent(child);
    }
}

void SaveAsLibraryCommand::addFile(std::vector<ArchiveFile>& list, const std::string& uri, bool keepBytes)
{
    ArchiveFile file{EntryName(uri), {}, {}};
    if (file.name.empty())
        throw std::runtime_error("A body names no file: " + uri);
    // Two bodies may share a file (a colour, say): the archive holds it once.
    for (const auto* other : {&m_brepFiles, &m_stlFiles, &m_colourFiles})
        for (const ArchiveFile& entry : *other)
            if (entry.name == file.name)
                return;
    if (uri.starts_with("vtlib://")) {
        // Already in the library the object was connected to: the bytes move over.
        const auto buffer = vtl::ReadFileFromURI(uri);
        if (!buffer)
            throw std::runtime_error("Cannot read " + uri);
        file.bytes = buffer->str();
    } else {
        file.path = vtl::UriToFilePath(uri);
        if (keepBytes)
            m_stlContents.emplace_back(file.path, readBinary(file.path));
    }
    list.push_back(std::move(file));
}

void SaveAsLibraryCommand::collectPart(unsigned id)
{
    const LibraryElementPtr station = sdf::SdfManager::Get(id)->getElement();
    const LibraryElementPtr copy = station->clone();
    m_partIds.push_back(id);
    for (const auto& body : copy->children("body")) {
        const std::string uri = body->get("geometry/uri", "");
        const std::string type = body->get("geometry/file_type", "step");
        if (type == "stl")
            addFile(m_stlFiles, uri, !uri.starts_with("vtlib://"));
        else if (type == "brep")
            addFile(m_brepFiles, uri, false);
        body->Set("geometry/uri", LibraryForm(m_objectId, uri));
        if (hasColour(body)) {
            const std::string colour = body->asString("visual/color_uri");
            addFile(m_colourFiles, colour, false);
            body->Set("visual/color_uri", LibraryForm(m_objectId, colour));
        }
    }
    for (const auto& body : station->children("body")) {
        BodyUris old{body, body->get("geometry/uri", ""), {}};
        if (hasColour(body))
            old.colour = body->asString("visual/color_uri");
        m_oldBodies.push_back(std::move(old));
    }
    m_document->Root()->get("station")->append(copy);
}

void SaveAsLibraryCommand::writeLibrary() const
{
    StagingFolder staging;
    const std::filesystem::path config = staging.path() / "model.config";
    if (!m_config->save_file(config.c_str(), "\t", pugi::format_indent, pugi::encoding_auto))
        throw std::runtime_error("Save config file failed");
    const std::filesystem::path documentFile = staging.path() / m_documentName;
    writeStaged(documentFile, m_document->Root()->toXMLString(""));

    auto handle = vtl::common::ZipManager::CreateZip(m_file);
    vtl::common::ZipManager::MoveFileToZip(config, handle);
    vtl::common::ZipManager::MoveFileToZip(documentFile, handle);
    for (const auto* list : {&m_brepFiles, &m_stlFiles, &m_colourFiles})
        for (const ArchiveFile& file : *list) {
            if (!file.bytes) {
                vtl::common::ZipManager::CopyFileToZip(file.path, handle);
                continue;
            }
            const std::filesystem::path staged = staging.path() / file.name;
            writeStaged(staged, *file.bytes);
            vtl::common::ZipManager::MoveFileToZip(staged, handle);
        }
    // The archive replaces an older file only here, once it is complete.
    vtl::common::ZipManager::CloseZip(handle);
}

void SaveAsLibraryCommand::connect()
{
    const LibraryElementPtr element = sdf::SdfManager::Get(m_objectId)->getElement();
    element->Set("document_type", std::string("UserLibrary"));
    element->Set("uri", genericUri(m_file));
    for (BodyUris& old : m_oldBodies) {
        old.body->Set("geometry/uri", LibraryForm(m_objectId, old.geometry));
        if (old.colour)
            old.body->Set("visual/color_uri", LibraryForm(m_objectId, *old.colour));
    }
}

void SaveAsLibraryCommand::disconnect()
{
    const LibraryElementPtr element = sdf::SdfManager::Get(m_objectId)->getElement();
    element->Set("document_type", m_oldDocumentType);
    if (m_oldUri)
        element->Set("uri", *m_oldUri);
    else if (element->exists("uri"))
        element->remove(element->get("uri"));
    for (const BodyUris& old : m_oldBodies) {
        old.body->Set("geometry/uri", old.geometry);
        if (old.colour)
            old.body->Set("visual/color_uri", *old.colour);
    }
}

void SaveAsLibraryCommand::redo()
{
    const bool first = m_firstRedo;
    m_firstRedo = false;
    try {
        std::error_code error;
        m_replaced.reset();
        if (std::filesystem::is_regular_file(m_file, error))
            m_replaced = readBinary(m_file);
        writeLibrary();
    } catch (const std::exception& failure) {
        const std::string text = "The library " + m_file.filename().string() + " was not saved: " + failure.what();
        vtl::AppLogger::inst().error(text);
        vtl::broker::SignalBroker::messageBox(text);
        if (first)
            throw std::runtime_error(text);
        return;
    }
    connect();
    m_applied = true;
    // The archive holds the meshes now; the station's own copies go.
    std::vector<std::filesystem::path> meshes;
    for (const auto& [path, bytes] : m_stlContents)
        meshes.push_back(path);
    RemoveArchivedMeshes(meshes);
    if (auto* layout = vtl::gui::LayoutModel::Get())
        layout->updateItemDocumentType(m_objectId);
    vtl::broker::SignalBroker::librarySaved(m_objectId);
}

void SaveAsLibraryCommand::RemoveArchivedMeshes(const std::vector<std::filesystem::path>& meshes)
{
    for (const std::filesystem::path& mesh : meshes) {
        try {
            std::filesystem::remove(mesh);
        } catch (const std::filesystem::filesystem_error& failure) {
            vtl::AppLogger::inst().error(failure.what());
            vtl::broker::SignalBroker::messageBox(failure.what());
        }
    }
}

void SaveAsLibraryCommand::restoreReplacedFile()
{
    try {
        if (m_replaced) {
            vtl::common::writeFileAtomically(m_file, *m_replaced);
            return;
        }
        std::error_code error;
        if (!std::filesystem::remove(m_file, error) && error)
            throw std::runtime_error(m_file.filename().string() + ": " + error.message());
    } catch (const std::exception& failure) {
        vtl::AppLogger::inst().error(failure.what());
        vtl::broker::SignalBroker::messageBox(failure.what());
    }
}

void SaveAsLibraryCommand::undo()
{
    if (!m_applied)
        return;
    m_applied = false;
    restoreReplacedFile();
    for (const auto& [path, bytes] : m_stlContents) {
        try {
            vtl::common::writeFileAtomically(path, bytes);
        } catch (const std::exception& failure) {
            const std::string text = "The mesh " + path.string() + " could not be written back: " + failure.what();
            vtl::AppLogger::inst().error(text);
            vtl::broker::SignalBroker::messageBox(text);
        }
    }
    disconnect();
    if (auto* layout = vtl::gui::LayoutModel::Get())
        layout->updateItemDocumentType(m_objectId);
    vtl::broker::SignalBroker::libraryDisconnected(m_objectId);
}

} // namespace plugin::home
