/*
 * The station's view points are created, moved to, updated and deleted here as undoable commands,
 * each holding an id plus whatever camera poses its undo and redo need. Two helpers build and
 * remove a view point in the layout and in the tree of GraphicsModel together, so the two stay in
 * step. The camera is reached through two replaceable function objects, one that reads its pose
 * and one that sends it somewhere.
 */
#include "plugins/graphics/command/ViewPointCommands.h"

#include "plugins/graphics/model/GraphicsModel.h"

#include "common/AppLogger.h"
#include "layout/LayoutApi.h"
#include "layout/ViewPoint.h"
#include "qmlgui/model/StationDataModel.h"
#include "qmlgui/model/TreeController.h"
#include "sdformat/SdfManager.h"
#include "station/StationData.h"
#include "visual/Camera.h"

#include <stdexcept>
#include <string>

namespace plugin::graphics {

namespace {

// The object is looked up by id at each use instead of being kept as a pointer, because deleting
// and undoing builds another object under the same id. An id that is no view point throws, which
// in a constructor means the command never comes into being.
vtl::layout::ViewPoint& viewPointById(uint id)
{
    auto* found = sdf::SdfManager::Get<vtl::layout::ViewPoint>(id);
    if (!found)
        throw std::invalid_argument("The object " + std::to_string(id) + " is no view point");
    return *found;
}

std::string defaultName(uint id)
{
    return "Viewpoint_" + std::to_string(id);
}

void buildViewPoint(uint id, const CameraPose& pose)
{
    auto* made = vtl::layout::ViewPoint::Build(vtl::GetStationElem(), id, defaultName(id), pose);
    GraphicsModel::inst()->appendViewPoint(*made);
}

void removeViewPoint(uint id)
{
    vtl::layout::Remove(id);
    GraphicsModel::inst()->controller().removeItem(*GraphicsModel::inst(), id);
}

} // namespace

// The result refers to a function-local static, so assigning to it replaces the source for later
// calls. The default throws while no camera exists, and with it any command that reads the pose.
std::function<CameraPose()>& ViewPointCamera::pose()
{
    static std::function<CameraPose()> source = [] {
        const vtl::visual::Camera* camera = vtl::visual::Camera::Get();
        if (!camera)
            throw std::runtime_error("The 3D view has not shown its first frame yet");
        return camera->getWorldPose();
    };
    return source;
}

std::function<void(const CameraPose&)>& ViewPointCamera::animateTo()
{
    static std::function<void(const CameraPose&)> sink = [](const CameraPose& pose) {
        if (auto* view = vtl::gui::StationDataModel::Get())
            view->animateCameraTo(pose);
        else
            vtl::AppLogger::inst().info("The 3D view is not ready: the camera stays where it is");
    };
    return sink;
}

CreateViewPointCommand::CreateViewPointCommand(const QVariantList& args)
    : vtl::ActionCommand(args), m_id(sdf::SdfManager::GenerateNextId())
{
}

CreateViewPointCommand::~CreateViewPointCommand() = default;

void CreateViewPointCommand::undo()
{
    removeViewPoint(m_id);
}

void CreateViewPointCommand::redo()
{
    // The first pair of parentheses fetches the function, the second calls it.
    buildViewPoint(m_id, ViewPointCamera::pose()());
}

// The pose to return to is read at construction, before redo starts the animation away from it.
MoveToViewPointCommand::MoveToViewPointCommand(const QVariantList& args)
    : vtl::ActionCommand(args), m_id(this->args(0).toUInt()), m_before(ViewPointCamera::pose()())
{
}

MoveToViewPointCommand::~MoveToViewPointCommand() = default;

void MoveToViewPointCommand::undo()
{
    ViewPointCamera::animateTo()(m_before);
}

void MoveToViewPointCommand::redo()
{
    ViewPointCamera::animateTo()(viewPointById(m_id).getPose());
}

// The members are initialised in their declared order: m_id must stay ahead of m_old, whose lookup
// uses it.
UpdateViewPointCommand::UpdateViewPointCommand(const QVariantList& args)
    : vtl::ActionCommand(args)
    , m_id(this->args(0).toUInt())
    , m_old(viewPointById(m_id).getPose())
    , m_new(ViewPointCamera::pose()())
{
}

UpdateViewPointCommand::~UpdateViewPointCommand() = default;

void UpdateViewPointCommand::undo()
{
    viewPointById(m_id).setPose(m_old);
}

void UpdateViewPointCommand::redo()
{
    viewPointById(m_id).setPose(m_new);
}

// The pose is copied now because redo removes the object that holds it.
DeleteViewPointCommand::DeleteViewPointCommand(uint id) : m_id(id), m_pose(viewPointById(id).getPose()) {}

DeleteViewPointCommand::~DeleteViewPointCommand() = default;

void DeleteViewPointCommand::undo()
{
    buildViewPoint(m_id, m_pose);
}

void DeleteViewPointCommand::redo()
{
    removeViewPoint(m_id);
}

} // namespace plugin::graphics
