#pragma once

#include "esys/ActionCommand.h"
#include "rob/Pose.h"

#include <functional>
#include <vector>

class QObject;

namespace plugin::home {

using WorldPose = vtl::rob::PoseTemplate<double>;

// Redo sets the new world pose of an object, undo the old one.
template <typename Base>
class WorldPoseCommand : public Base {
public:
    using Base::Base;

    void redo() override;
    void undo() override;

protected:
    unsigned m_id = 0;
    WorldPose m_old;
    WorldPose m_new;
};

// Sets an object's world pose; undo puts the old one back.
class SetPoseCommand : public WorldPoseCommand<vtl::ActionCommand> {
public:
    // Reads the running action's arguments: object id, old pose, new pose.
    explicit SetPoseCommand(QObject* sender);
    SetPoseCommand(unsigned objectId, const WorldPose& oldPose, const WorldPose& newPose);
    ~SetPoseCommand() override;
};

// A robot's base pose; pushed by changeObjectPose, which moves the task frame
// with it in the same macro.
class SetManipulatorPoseCommand : public WorldPoseCommand<QUndoCommand> {
public:
    SetManipulatorPoseCommand(unsigned manipulatorId, const WorldPose& oldPose, const WorldPose& newPose);
    ~SetManipulatorPoseCommand() override;
};

// Jogs a robot's wrist linearly to a pose through its controller; the jog's
// outcome is reported by the motion layer.
class SetWristPoseCommand : public vtl::ActionCommand {
public:
    // Reads the running action's arguments: robot id, old pose, new pose.
    explicit SetWristPoseCommand(QObject* sender);
    SetWristPoseCommand(unsigned manipulatorId, const WorldPose& oldPose, const WorldPose& newPose);
    ~SetWristPoseCommand() override;

    void redo() override;
    void undo() override;

private:
    void jog(const WorldPose& pose) const;

    unsigned m_id = 0;
    WorldPose m_old;
    WorldPose m_new;
};

// Shows or hides an object. Undo brings back the visibility the object had
// when the command was made, whatever the requested one.
class SetObjectVisibleCommand : public vtl::ActionCommand {
public:
    // Reads the running action's arguments: object id, visible.
    explicit SetObjectVisibleCommand(QObject* sender);
    SetObjectVisibleCommand(unsigned objectId, bool visible);
    ~SetObjectVisibleCommand() override;

    void redo() override;
    void undo() override;

private:
    void apply(bool visible) const;

    unsigned m_id = 0;
    bool m_visible = true;
    bool m_wasVisible = true;
};

// Moves several robot targets (or objects) as one step; undo restores them in
// the same order.
class MoveMultiTargetsCommand : public QUndoCommand {
public:
    // std::invalid_argument when the three lists differ in length.
    MoveMultiTargetsCommand(std::vector<unsigned> ids, std::vector<WorldPose> oldPoses,
                            std::vector<WorldPose> newPoses);
    ~MoveMultiTargetsCommand() override;

    void redo() override;
    void undo() override;

private:
    std::vector<unsigned> m_ids;
    std::vector<WorldPose> m_old;
    std::vector<WorldPose> m_new;
};

// Gives an object the world orientation another object has now, keeping its
// own position.
class ApplyCopiedOrientCommand : public WorldPoseCommand<QUndoCommand> {
public:
    ApplyCopiedOrientCommand(unsigned objectId, unsigned sourceId, QUndoCommand* parent = nullptr);
    ~ApplyCopiedOrientCommand() override;
};

// std::out_of_range with a clear text for an id that names no object.
void RequireObject(unsigned objectId);

// std::invalid_argument for a pose with a NaN or infinite part, a position
// beyond ±1e9 mm or a quaternion without length: no pane or command ever
// stores one, since it would be saved with the station.
void RequireFinitePose(const WorldPose& pose);

// The one way the home plug-in's panes move an object: the command fits its
// kind, and a robot, or the robots a device carries, get their task frame
// moved along in the same macro ("vtl.modifyTaskFrame").
void changeObjectPose(unsigned objectId, const WorldPose& oldPose, const WorldPose& newPose, bool moveDataFollowing);
// The same for a list, as one macro. std::invalid_argument when the lists
// differ in length or a new pose is not finite, before anything moves.
void changeObjectPoses(const std::vector<unsigned>& ids, const std::vector<WorldPose>& oldPoses,
                       const std::vector<WorldPose>& newPoses, bool moveDataFollowing);

// The body of "vtl.setPose", "vtl.setWristPose", "vtl.setObjectVisible" or
// "vtl.copyOrientToSelection" on that receiver; empty for another name.
std::function<void()> PoseActionBody(QObject* receiver, const QString& name);

// Opens a macro on the command manager and closes it when it goes, so that
// an exception never leaves one open.
class MacroScope {
public:
    MacroScope();
    ~MacroScope();
    MacroScope(const MacroScope&) = delete;
    MacroScope& operator=(const MacroScope&) = delete;
};

} // namespace plugin::home
