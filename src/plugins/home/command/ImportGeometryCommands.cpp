/*
 * Brings geometry into the station as undoable steps: a single STL file as a part with one mesh
 * body, or the results of CAD loaders as parts and assemblies. The STL command reads and tests its
 * file and prepares the element in the constructor, leaving the station unchanged until redo. The
 * CAD command takes over loaders that already hold elements, shapes and colours. In both, redo
 * writes the files and appends the elements, and undo removes the objects before the files.
 */
#include "plugins/home/command/ImportGeometryCommands.h"

#include "plugins/home/command/GeometryFiles.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "esys/PathText.h"
#include "geometry/BodyColorTool.h"
#include "geometry/CADLoader.h"
#include "layout/Assembly.h"
#include "layout/LayoutApi.h"
#include "layout/Part.h"
#include "qmlgui/model/LayoutModel.h"
#include "qmlgui/model/NameManager.h"
#include "rob/Pose.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "station/StationData.h"
#include "station/Uri.h"
#include "visual/Mesh.h"
#include "visual/STLLoader.h"
#include "visual/Scene.h"

#include <QFileInfo>

#include <stdexcept>

namespace plugin::home {

using ImportPose = vtl::rob::PoseTemplate<double>;
using ImportSignalBroker = vtl::broker::SignalBroker;

namespace {

// Without a name manager the numbering starts at 1.
unsigned nextIndex(const QString& base)
{
    auto* names = vtl::gui::NameManager::Get();
    return names ? names->getNextLayoutObjIndex(base) : 1;
}

void removeImportedVisual(unsigned id)
{
    if (auto* scene = vtl::visual::Scene::Get())
        scene->removeVisual(id);
}

// The 3D view reads the mesh later, where a failure reaches only the log: a
// file it cannot draw is refused here, in words, before anything is added.
void checkDrawableStl(const std::filesystem::path& file, const std::string& bytes)
{
    if (bytes.empty())
        throw std::runtime_error("the file is empty");
    // The mesh serves only this test and is thrown away; the import goes on with the raw bytes.
    vtl::visual::Mesh mesh;
    try {
        vtl::visual::parseStl(bytes.data(), bytes.size(), mesh);
    } catch (const std::exception& failure) {
        // The parser's own words go to the log, while the caller gets a text that can be shown to
        // a user.
        vtl::AppLogger::inst().error("Reading the STL file " + file.string() + ": " + failure.what());
        throw std::runtime_error("the file is no readable STL: every facet needs one normal and three vertices");
    }
    if (mesh.getVertexCount() == 0)
        throw std::runtime_error("the file holds no triangles");
}

} // namespace

// --- ImportSTLCommand ---

QString ImportSTLCommand::BaseName(const QString& file)
{
    // baseName stops at the first dot, so gear.v2.stl gives gear.
    return QFileInfo(file).baseName();
}

ImportSTLCommand::ImportSTLCommand(QObject* sender, const QString& file, const QVector3D& pos, const QQuaternion& rot)
    : vtl::ActionCommand(sender ? vtl::MethodAction::GetArgs(sender) : QVariantList())
{
    m_source = vtl::ToPath(file);
    std::error_code error;
    // The overload with an error code makes a missing or unreachable path come back as false
    // instead of throwing a filesystem error.
    if (!std::filesystem::is_regular_file(m_source, error))
        throw std::runtime_error(file.toStdString());
    try {
        // The bytes are kept for the command's lifetime, so redo works even if the source file has
        // since been changed or deleted.
        m_bytes = ReadWholeFile(m_source);
    } catch (const std::exception& failure) {
        vtl::AppLogger::inst().error(failure.what());
        throw std::runtime_error("the file cannot be read");
    }
    checkDrawableStl(m_source, m_bytes);
    const ImportPose placement(vtl::rob::PosTemplate<double>(pos.x(), pos.y(), pos.z()),
                         vtl::rob::OrientTemplate<double>(rot.scalar(), rot.x(), rot.y(), rot.z()));
    const QString base = BaseName(file);
    // The file gear.stl with next index 3 becomes part gear_3.
    const std::string name = (base + QLatin1Char('_') + QString::number(nextIndex(base))).toStdString();

    const auto station = vtl::GetStationElem();
    m_part = station->appendObject("part", sdf::SdfManager::GenerateNextId(), name);
    // Appending gave the element its id and name; it is taken off again at once, because only redo
    // may change the station.
    m_part->removeFromParent();
    m_part->Set("pose", placement);

    const unsigned bodyId = sdf::SdfManager::GenerateNextId();
    const auto body = m_part->appendObject("body", bodyId, "Body");
    const std::string colorUri = "station://data/Body_" + std::to_string(bodyId) + ".xml";
    const std::string meshUri = colorUri.substr(0, colorUri.size() - 3) + "stl";
    auto visual = body->append("visual");
    visual->append("material")->Set("name", std::string("MeshBody"));
    visual->Set("color_uri", colorUri);
    auto geometry = body->append("geometry");
    geometry->Set("file_type", std::string("stl"));
    geometry->Set("uri", meshUri);
    m_meshFile = vtl::UriToFilePath(meshUri);
    m_colorFile = vtl::UriToFilePath(colorUri);
}

ImportSTLCommand::~ImportSTLCommand() = default;

unsigned ImportSTLCommand::partId() const
{
    return m_part->getId(true);
}

void ImportSTLCommand::redo()
{
    // Stands outside the try block: if this write throws, the station element has not been touched
    // and there is nothing to take back.
    WriteStationFile(m_meshFile, m_bytes);
    const auto station = vtl::GetStationElem();
    try {
        vtl::geometry::BodyColorTool::SetBodyColorInColorFile(m_colorFile, "#76AD97");
        station->append(m_part);
        auto* part = vtl::layout::Part::Create(m_part);
        if (auto* scene = vtl::visual::Scene::Get())
            scene->addPart(part);
    } catch (...) {
        // Takes the element and both files back, then passes the failure on, so a failed import
        // leaves none of them behind.
        m_part->removeFromParent();
        RemoveStationFile(m_meshFile);
        RemoveStationFile(m_colorFile);
        throw;
    }
    // Sent after the try block, so an exception from a listener does not delete the files of a
    // part that exists.
    ImportSignalBroker::layoutObjectAdded(partId(), 0);
}

void ImportSTLCommand::undo()
{
    // m_part and m_bytes stay in the command, so a later redo restores the same part under the
    // same id and both files can go.
    const unsigned id = partId();
    removeImportedVisual(id);
    vtl::layout::Remove(id);
    RemoveStationFile(m_meshFile);
    RemoveStationFile(m_colorFile);
    ImportSignalBroker::layoutObjectRemoved(id, 0);
}

// --- ImportGeometryCommand ---

ImportGeometryCommand::ImportGeometryCommand(vtl::geometry::CadLoaderList& loaders) : m_loaders(std::move(loaders))
{
    // The caller's list is emptied on purpose: the command now owns the loaders, and a move alone
    // need not leave the source empty.
    loaders.clear();
}

ImportGeometryCommand::~ImportGeometryCommand() = default;

void ImportGeometryCommand::redo()
{
    const auto station = vtl::GetStationElem();
    // Filled afresh on each redo, so it lists only the roots that came through this time.
    m_rootIds.clear();
    for (const auto& loader : m_loaders) {
        if (!loader)
            continue;
        try {
            // Shape and colour files are written before the elements that refer to them become
            // objects.
            for (const auto& [shape, files] : loader->shapeFiles) {
                for (const auto& file : files)
                    WriteShapeFile(vtl::UriToFilePath(file.uri), file.shape);
            }
            for (const auto& [body, color] : loader->colorInfos)
                vtl::geometry::BodyColorTool::SetBodyColorAndFaceColorInColorFile(body, color);
            // Nested assemblies come first, then parts, and the root last.
            for (const auto& element : loader->assemblyEls) {
                station->append(element);
                vtl::layout::Assembly::Create(element);
            }
            for (const auto& element : loader->partEls) {
                station->append(element);
                vtl::layout::Part::Create(element);
            }
            const auto& root = loader->topLevelEl;
            station->append(root);
            if (root->label() == "assembly")
                vtl::layout::Assembly::Create(root);
            else
                vtl::layout::Part::Create(root);
            // Recorded as the last step, so a loader that fails earlier leaves no id here.
            m_rootIds.push_back(root->getId(true));
        } catch (const vtl::geometry::CADReadError& failure) {
            // A read error is reported and the loop goes on: if the second of three loaders fails
            // this way, the first and third are still imported.
            ImportSignalBroker::reportEvent("10009", failure.detail.empty() ? failure.what() : failure.detail, "", "");
        }
    }
    if (m_rootIds.empty())
        return;
    // The model receives the ids of all roots in one call after the loop, not one call per loader.
    if (auto* layout = vtl::gui::LayoutModel::Get())
        layout->importGeometries(m_rootIds);
}

void ImportGeometryCommand::undo()
{
    for (const auto& loader : m_loaders) {
        if (!loader)
            continue;
        const auto& root = loader->topLevelEl;
        const unsigned rootId = root->getId(true);
        if (!sdf::SdfManager::ExistsAs(rootId))
            continue; // its redo failed and added nothing
        removeImportedVisual(rootId);
        // Only an assembly root has nested objects to release; parts go before the assemblies that
        // hold them, and the root follows below.
        if (root->label() == "assembly") {
            for (const auto& element : loader->partEls)
                vtl::layout::RemoveAsChild(element->getId(true));
            for (const auto& element : loader->assemblyEls)
                vtl::layout::RemoveAsChild(element->getId(true));
        }
        vtl::layout::Remove(rootId);
        ImportSignalBroker::layoutObjectRemoved(rootId, 0);
        for (const auto& [shape, files] : loader->shapeFiles) {
            for (const auto& file : files)
                RemoveStationFile(vtl::UriToFilePath(file.uri));
        }
        for (const auto& [body, color] : loader->colorInfos)
            RemoveStationFile(vtl::UriToFilePath("station://data/Body_" + std::to_string(body->getId(true)) + ".xml"));
    }
    m_rootIds.clear();
}

} // namespace plugin::home
