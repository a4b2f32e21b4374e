#include "plugins/modeling/command/BodyCommands.h"

#include "plugins/modeling/Messages.h"
#include "plugins/modeling/command/BodyFiles.h"
#include "plugins/modeling/command/SceneAccess.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "common/AtomicFile.h"
#include "common/Format.h"
#include "esys/CommandManager.h"
#include "geometry/BodyColorTool.h"
#include "layout/Body.h"
#include "layout/LayoutApi.h"
#include "layout/Part.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "station/StationData.h"
#include "station/Uri.h"

#include <TopoDS_Shape.hxx>

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace plugin::modeling {

namespace {

// The bytes of a body file inside the station folder; nothing for a file
// elsewhere or one that cannot be read (logged): it is then not restored.
bool readStationFile(const std::string& uri, std::filesystem::path& path, std::string& contents)
{
    try {
        path = vtl::station::requireInStationFolder(vtl::UriToFilePath(uri));
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error("Deleting a body: " + uri + " is left alone: " + error.what());
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        vtl::AppLogger::inst().warn("Deleting a body: cannot read " + path.string() + "; it is not restored on undo");
        return false;
    }
    contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

// --- DeleteBodyCommand ---

DeleteBodyCommand::DeleteBodyCommand(unsigned id) : bodyId(id)
{
    auto* body = sdf::SdfManager::Get<vtl::layout::Body>(bodyId);
    if (!body)
        throw std::invalid_argument(vtl::common::format("object {} is not a body", bodyId));
    bodyElement = body->getElement();
    partId = body->getObjParentId();

    const auto geometry = bodyElement->get("geometry");
    if (!geometry || geometry->get("file_type", "") != "stl")
        return;
    const std::string uri = geometry->get("uri", "");
    if (uri.rfind("station://", 0) != 0)
        return;
    std::vector<std::string> uris{uri};
    if (bodyElement->exists("visual/color_uri"))
        uris.push_back(bodyElement->get("visual/color_uri", ""));
    for (const std::string& file : uris) {
        std::filesystem::path path;
        std::string contents;
        if (!file.empty() && readStationFile(file, path, contents)) {
            savedPaths.push_back(path);
            savedContents.push_back(std::move(contents));
        }
    }
}

DeleteBodyCommand::~DeleteBodyCommand() = default;

void DeleteBodyCommand::redo()
{
    if (!sdf::SdfManager::Exists<vtl::layout::Part>(partId))
        return;
    auto* part = sdf::SdfManager::Get<vtl::layout::Part>(partId);
    part->removeObjChild(bodyId);
    vtl::layout::RemoveAsChild(bodyId);
    WithScene([&](vtl::visual::Scene& scene) { scene.removeVisual(bodyId); });
    vtl::broker::SignalBroker::layoutObjectRemoved(bodyId, partId);
    for (const auto& path : savedPaths)
        RemoveBodyFile(path);
}

void DeleteBodyCommand::undo()
{
    if (!sdf::SdfManager::Exists<vtl::layout::Part>(partId))
        return;
    for (std::size_t i = 0; i < savedPaths.size(); ++i)
        vtl::common::writeFileAtomically(savedPaths[i], savedContents[i]);
    auto* part = sdf::SdfManager::Get<vtl::layout::Part>(partId);
    auto* body = vtl::layout::Body::Create(bodyElement, partId);
    part->addBody(body);
    WithScene([&](vtl::visual::Scene& scene) { scene.addBody(part, body); });
    vtl::broker::SignalBroker::layoutObjectAdded(bodyId, partId);
}

// --- ModifyBodyCommand ---

struct ModifyBodyCommand::Shapes
{
    TopoDS_Shape next;
    TopoDS_Shape previous;
};

ModifyBodyCommand::ModifyBodyCommand(unsigned id, const TopoDS_Shape& newShape, const TopoDS_Shape& oldShape,
                                     vtl::ColorInfo colorInfo)
    : bodyId(id), shapes(std::make_unique<Shapes>(Shapes{newShape, oldShape})), colors(std::move(colorInfo))
{
    auto* body = sdf::SdfManager::Get<vtl::layout::Body>(bodyId);
    if (!body)
        throw std::invalid_argument(vtl::common::format("object {} is not a body", bodyId));
    oldGeometryUri = body->getGeometryUri();
    oldColorUri = body->getColorUri();
    // The new names come from the body's id, never from the document's URI:
    // the files written are always the station's own.
    const unsigned n = sdf::SdfManager::GenerateNextId();
    const std::string stem = vtl::common::format("station://data/Body_{}_new_{}", bodyId, n);
    newGeometryUri = stem + ".brep";
    newColorUri = stem + ".xml";
    newGeometryPath = vtl::UriToFilePath(newGeometryUri);
    newColorPath = vtl::UriToFilePath(newColorUri);
}

ModifyBodyCommand::~ModifyBodyCommand() = default;

void ModifyBodyCommand::show(const TopoDS_Shape& shape)
{
    auto* body = sdf::SdfManager::Get<vtl::layout::Body>(bodyId);
    body->setShape(shape);
    WithScene([&](vtl::visual::Scene& scene) { scene.updateSolidVisual(body, shape); });
}

void ModifyBodyCommand::redo()
{
    auto* body = sdf::SdfManager::Get<vtl::layout::Body>(bodyId);
    if (!body)
        throw std::logic_error(vtl::common::format("object {} is not a body", bodyId));
    WriteBrepFile(newGeometryPath, shapes->next);
    try {
        vtl::geometry::BodyColorTool::SetBodyColorAndFaceColorInColorFile(newColorPath, colors);
    } catch (...) {
        RemoveBodyFile(newGeometryPath);
        throw;
    }
    body->setGeometryUri(newGeometryUri);
    body->setColorUri(newColorUri);
    show(shapes->next);
}

void ModifyBodyCommand::undo()
{
    RemoveBodyFile(newGeometryPath);
    RemoveBodyFile(newColorPath);
    auto* body = sdf::SdfManager::Get<vtl::layout::Body>(bodyId);
    if (!body)
        throw std::logic_error(vtl::common::format("object {} is not a body", bodyId));
    body->setGeometryUri(oldGeometryUri);
    body->setColorUri(oldColorUri);
    show(shapes->previous);
}

// --- CreatePartMultiBodyCommand ---

struct CreatePartMultiBodyCommand::Shapes
{
    std::vector<TopoDS_Shape> list;
};

unsigned PushPartOfShapes(const QString& partName, std::vector<TopoDS_Shape> shapes,
                       const vtl::rob::PoseTemplate<double>& pose)
{
    try {
        auto* command = new CreatePartMultiBodyCommand(partName, std::move(shapes), pose);
        const unsigned id = command->getPartId();
        vtl::CommandManager::inst()->pushInternal(command);
        return id;
    } catch (const std::exception& error) {
        ShowMessage(QObject::tr("Cannot create %1: %2").arg(partName, QString::fromUtf8(error.what())));
        return 0;
    }
}

CreatePartMultiBodyCommand::CreatePartMultiBodyCommand(const QString& name, std::vector<TopoDS_Shape> shapeList,
                                                       const vtl::rob::PoseTemplate<double>& partPose,
                                                       std::string color)
    : partName(name), shapes(std::make_unique<Shapes>(Shapes{std::move(shapeList)})), pose(partPose),
      bodyColor(std::move(color))
{
    partId = sdf::SdfManager::GenerateNextId();
    for (std::size_t i = 0; i < shapes->list.size(); ++i)
        bodyIds.push_back(sdf::SdfManager::GenerateNextId());
}

CreatePartMultiBodyCommand::~CreatePartMultiBodyCommand() = default;

void CreatePartMultiBodyCommand::removeFiles()
{
    for (std::size_t i = 0; i < geometryPaths.size(); ++i) {
        RemoveBodyFile(geometryPaths[i]);
        RemoveBodyFile(colorPaths[i]);
    }
}

void CreatePartMultiBodyCommand::redo()
{
    const auto station = vtl::GetStationElem();
    partElement = station->appendObject("part", partId, partName.toStdString());
    partElement->Set("pose", pose);
    partElement->removeFromParent();
    geometryPaths.clear();
    colorPaths.clear();
    for (std::size_t i = 0; i < shapes->list.size(); ++i) {
        const unsigned id = bodyIds[i];
        auto body = partElement->appendObject("body", id, vtl::common::format("Body_{}", i + 1));
        const TopAbs_ShapeEnum type = shapes->list[i].ShapeType();
        const bool curve = type == TopAbs_EDGE || type == TopAbs_WIRE;
        const std::string colorUri = vtl::common::format("station://data/Body_{}.xml", id);
        const std::string geometryUri = vtl::common::format("station://data/Body_{}.brep", id);
        body->Set("visual/color_uri", colorUri);
        body->Set("visual/material/name", std::string(curve ? "BodyCurve" : "Body"));
        auto geometry = body->touch("geometry");
        geometry->Set("file_type", std::string("brep"));
        geometry->Set("uri", geometryUri);
        colorPaths.push_back(vtl::UriToFilePath(colorUri));
        geometryPaths.push_back(vtl::UriToFilePath(geometryUri));
    }
    vtl::layout::Part* part = nullptr;
    try {
        for (std::size_t i = 0; i < shapes->list.size(); ++i) {
            WriteBrepFile(geometryPaths[i], shapes->list[i]);
            vtl::geometry::BodyColorTool::SetBodyColorInColorFile(colorPaths[i], bodyColor);
        }
        station->append(partElement);
        part = vtl::layout::Part::Create(partElement);
    } catch (...) {
        partElement->removeFromParent();
        removeFiles();
        throw;
    }
    WithScene([&](vtl::visual::Scene& scene) { scene.addPart(part); });
    vtl::broker::SignalBroker::layoutObjectAdded(partId, 0);
}

void CreatePartMultiBodyCommand::undo()
{
    removeFiles();
    vtl::layout::Remove(partId);
    WithScene([&](vtl::visual::Scene& scene) { scene.removeVisual(partId); });
    vtl::broker::SignalBroker::layoutObjectRemoved(partId, 0);
}

}  // namespace plugin::modeling
