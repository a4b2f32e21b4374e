#pragma once

#include "esys/ActionCommand.h"
#include "rob/Pose.h"

#include <QUndoCommand>

#include <functional>

namespace plugin::graphics {

using CameraPose = vtl::rob::PoseTemplate<float>;

// Where the view-point commands read the camera and send it. By default the
// scene's camera and the 3D view's animation; before the view's first frame
// a move is skipped with a log line.
struct ViewPointCamera {
    static std::function<CameraPose()>& pose();
    static std::function<void(const CameraPose&)>& animateTo();
};

// Saves the camera pose as a new view point "Viewpoint_<id>". The id is
// taken once; a redo takes the camera pose of that moment.
class CreateViewPointCommand : public vtl::ActionCommand {
public:
    explicit CreateViewPointCommand(const QVariantList& args = {});
    ~CreateViewPointCommand() override;
    void undo() override;
    void redo() override;

    uint viewPointId() const { return m_id; }

private:
    uint m_id;
};

// Animates the camera to a view point; undo animates it back. Argument: id.
class MoveToViewPointCommand : public vtl::ActionCommand {
public:
    explicit MoveToViewPointCommand(const QVariantList& args);
    ~MoveToViewPointCommand() override;
    void undo() override;
    void redo() override;

private:
    uint m_id;
    CameraPose m_before;
};

// Gives a view point the camera's pose. Argument: id.
class UpdateViewPointCommand : public vtl::ActionCommand {
public:
    explicit UpdateViewPointCommand(const QVariantList& args);
    ~UpdateViewPointCommand() override;
    void undo() override;
    void redo() override;

private:
    uint m_id;
    CameraPose m_old;
    CameraPose m_new;
};

// Deletes a view point; undo builds it again under its id and pose, named
// "Viewpoint_<id>".
class DeleteViewPointCommand : public QUndoCommand {
public:
    explicit DeleteViewPointCommand(uint id);
    ~DeleteViewPointCommand() override;
    void undo() override;
    void redo() override;

private:
    uint m_id;
    CameraPose m_pose;
};

} // namespace plugin::graphics
