/*
 * Two undo commands that put a new part into the station, one from a given shape and one from
 * placeholder solids built around tool frames. The constructors do what may happen just once: they
 * build the part element with its body ids and file paths and leave it detached. Redo writes the
 * files, appends the element and creates the layout part from it, taking these steps back if the
 * creation throws. Undo removes the layout part and deletes the files, while the command keeps
 * shapes and element for the next redo.
 */
#include "plugins/modeling/command/CreatePartCommand.h"

#include "plugins/modeling/command/BodyFiles.h"

#include "broker/SignalBroker.h"
#include "common/Format.h"
#include "geometry/BodyColorTool.h"
#include "geometry/Mesh.h"
#include "geometry/ShapeAlgorithms.h"
#include "layout/LayoutApi.h"
#include "layout/Part.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "station/StationData.h"
#include "station/Uri.h"
#include "visual/Scene.h"

#include <Standard_Failure.hxx>
#include <TopoDS_Shape.hxx>
#include <gp.hxx>
#include <gp_Ax2.hxx>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace plugin::modeling {

namespace {

const char* kNewBodyColor = "#30DFF3";

// A part element built under the station and detached again: redo appends it.
std::shared_ptr<sdf::Element> detachedPart(unsigned id, const std::string& name)
{
    auto element = vtl::GetStationElem()->appendObject("part", id, name);
    element->removeFromParent();
    return element;
}

void addToScene(vtl::layout::Part* part)
{
    // Without a scene the part still joins the layout and just gets no visual.
    if (auto* scene = vtl::visual::Scene::Get())
        scene->addPart(part);
}

void removeFromScene(unsigned id)
{
    if (auto* scene = vtl::visual::Scene::Get())
        scene->removeVisual(id);
}

}  // namespace

// --- CreatePartCommand ---

CreatePartCommand::CreatePartCommand(const QString& name, const QVector3D& position, const QQuaternion& orientation,
                                     const TopoDS_Shape& body)
    : partName(name), shape(std::make_unique<TopoDS_Shape>(body))
{
    partId = sdf::SdfManager::GenerateNextId();
    bodyId = sdf::SdfManager::GenerateNextId();
    const vtl::rob::PoseTemplate<double> pose(
        vtl::rob::PosTemplate<double>(position.x(), position.y(), position.z()),
        vtl::rob::OrientTemplate<double>(orientation.scalar(), orientation.x(), orientation.y(), orientation.z()));

    partElement = detachedPart(partId, partName.toStdString());
    partElement->Set("pose", pose);
    auto bodyElement = partElement->appendObject("body", bodyId, "Body");
    // Edges and wires get the curve material. A vertex counts as an ordinary body here, although
    // it gets no colour file below.
    const TopAbs_ShapeEnum type = shape->ShapeType();
    const bool curve = type == TopAbs_EDGE || type == TopAbs_WIRE;
    bodyElement->Set("visual/material/name", std::string(curve ? "BodyCurve" : "Body"));
    const std::string geometryUri = vtl::common::format("station://data/Body_{}.brep", bodyId);
    auto geometry = bodyElement->touch("geometry");
    geometry->Set("file_type", std::string("brep"));
    geometry->Set("uri", geometryUri);
    geometryPath = vtl::UriToFilePath(geometryUri);
    // For a vertex colorPath stays empty: redo tests for that, and RemoveBodyFile takes an empty
    // path as nothing to delete.
    if (type != TopAbs_VERTEX) {
        const std::string colorUri = vtl::common::format("station://data/Body_{}.xml", bodyId);
        bodyElement->Set("visual/color_uri", colorUri);
        colorPath = vtl::UriToFilePath(colorUri);
    }
}

CreatePartCommand::~CreatePartCommand() = default;

void CreatePartCommand::redo()
{
    // The files come before the append, so a failed write leaves the station document as it was.
    WriteBrepFile(geometryPath, *shape);
    if (!colorPath.empty())
        vtl::geometry::BodyColorTool::SetBodyColorInColorFile(colorPath, kNewBodyColor);
    vtl::GetStationElem()->append(partElement);
    vtl::layout::Part* part = nullptr;
    try {
        part = vtl::layout::Part::Create(partElement);
    } catch (...) {
        // The append and both files are taken back before the exception goes on to the caller.
        partElement->removeFromParent();
        RemoveBodyFile(geometryPath);
        RemoveBodyFile(colorPath);
        throw;
    }
    // Scene and listeners hear of the part after its creation has succeeded, so they are not told
    // of one that was taken back.
    addToScene(part);
    vtl::broker::SignalBroker::layoutObjectAdded(partId, 0);
}

void CreatePartCommand::undo()
{
    // Undo works by id because each redo creates a new Part object; a pointer kept from an earlier
    // redo would be stale.
    vtl::layout::Remove(partId);
    removeFromScene(partId);
    RemoveBodyFile(geometryPath);
    RemoveBodyFile(colorPath);
    vtl::broker::SignalBroker::layoutObjectRemoved(partId, 0);
}

// --- CreateDummyCommand ---

struct CreateDummyCommand::Shapes
{
    // One flat list over all frames; entry i belongs to bodyIds[i] and geometryPaths[i].
    std::vector<TopoDS_Shape> list;
};

// The stick is half as high as the highest frame. Frames at z 100 and 300 with radius 20 give
// height 150 and radius 20; a single frame at z 30 gives height 15, and the radius shrinks to 7.5.
CreateDummyCommand::Size CreateDummyCommand::DummySize(double radius,
                                                       const std::vector<vtl::rob::PoseTemplate<double>>& framePoses)
{
    double height = 0;
    for (const auto& frame : framePoses)
        height = std::max(height, frame.pos.z / 2);
    // With no frame above the base the height comes from the ball: radius 20 gives height 40.
    if (height < 1e-6)
        height = 2 * radius;
    // The ball sits on the stick's top, so this limit keeps it from reaching below half the
    // stick's height.
    if (2 * radius > height)
        radius = height / 2;
    return {height, radius};
}

CreateDummyCommand::CreateDummyCommand(unsigned id, double radius,
                                       std::vector<vtl::rob::PoseTemplate<double>> framePoses)
    : partId(id), frameCount(framePoses.size()), shapes(std::make_unique<Shapes>())
{
    const Size size = DummySize(radius, framePoses);
    const double h = size.height;
    const double r = size.radius;
    const gp_Pnt ball(0, 0, h);
    const vtl::geometry::ShapeAlgorithms& algorithms = vtl::geometry::GetShapeAlgorithms();
    try {
        for (const auto& frame : framePoses) {
            // Stick and ball are the same for each frame; just the cone depends on it.
            shapes->list.push_back(algorithms.cylinder(gp::XOY(), r, h));
            shapes->list.push_back(algorithms.sphere(ball, r));
            // A frame at or inside the ball has no tangent cone: it keeps only
            // the stick and the ball.
            const gp_Pnt apex(frame.pos.x, frame.pos.y, frame.pos.z);
            const double a = ball.Distance(apex);
            // This also keeps out a distance of 0, for which neither the division nor the
            // direction below is defined.
            if (a <= r + 1e-9)
                continue;
            // The cone touches the ball along a circle that lies r*r/a from the ball's centre
            // towards the frame. For r = 30 and a = 50 that is b = 18, with a base radius of
            // sqrt(900 - 324) = 24 and a cone height of 32.
            const double b = r * r / a;
            const gp_Dir u(gp_Vec(ball, apex));
            const gp_Pnt baseCentre = ball.Translated(gp_Vec(u) * b);
            shapes->list.push_back(algorithms.cone(gp_Ax2(baseCentre, u), std::sqrt(r * r - b * b), 0, a - b));
        }
    } catch (const Standard_Failure& failure) {
        const char* message = failure.GetMessageString();
        throw std::runtime_error(std::string("cannot build the tool's placeholder: ") +
                                 (message ? message : "kernel failure"));
    }
    // Meshing has to come before the first redo, since WriteBrepFile stores the triangulation
    // along with the shape.
    for (const TopoDS_Shape& shape : shapes->list)
        vtl::geometry::GenerateMesh(shape, 0, 0);

    partElement = detachedPart(partId, vtl::common::format("dummy_{}", partId));
    for (std::size_t i = 0; i < shapes->list.size(); ++i) {
        const unsigned bodyId = sdf::SdfManager::GenerateNextId();
        bodyIds.push_back(bodyId);
        const std::string name = vtl::common::format("Body_{}", bodyId);
        const std::string uri = vtl::common::format("station://data/{}.brep", name);
        auto body = partElement->appendObject("body", bodyId, name);
        body->append("visual")->append("material")->Set("name", std::string("Mechanism"));
        auto geometry = body->touch("geometry");
        geometry->Set("file_type", std::string("brep"));
        geometry->Set("uri", uri);
        geometryPaths.push_back(vtl::UriToFilePath(uri));
    }
}

CreateDummyCommand::~CreateDummyCommand() = default;

const std::vector<TopoDS_Shape>& CreateDummyCommand::getShapes() const
{
    return shapes->list;
}

void CreateDummyCommand::redo()
{
    for (std::size_t i = 0; i < shapes->list.size(); ++i)
        WriteBrepFile(geometryPaths[i], shapes->list[i]);
    vtl::GetStationElem()->append(partElement);
    try {
        vtl::layout::Part::Create(partElement);
    } catch (...) {
        partElement->removeFromParent();
        for (const auto& path : geometryPaths)
            RemoveBodyFile(path);
        throw;
    }
}

void CreateDummyCommand::undo()
{
    // Redo made no scene entry and sent no signal here, so there is none to take back.
    vtl::layout::Remove(partId);
    for (const auto& path : geometryPaths)
        RemoveBodyFile(path);
}

}  // namespace plugin::modeling
