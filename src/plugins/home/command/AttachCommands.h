#pragma once

#include "esys/ActionCommand.h"
#include "rob/Pose.h"
#include "rob/ToolData.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QObject;

namespace plugin::home {

// Fastens one object (the source) to another (the target) as one undo step.
class AttachCommand : public vtl::ActionCommand {
public:
    // Reads the running action's arguments: source id, target id, keep
    // position, (unused), offset pose.
    explicit AttachCommand(QObject* sender);
    AttachCommand(unsigned sourceId, unsigned targetId, bool keepPos,
                  const vtl::rob::PoseTemplate<double>& offset = {});

    void redo() override;
    void undo() override;

private:
    unsigned m_sourceId = 0;
    unsigned m_targetId = 0;
    bool m_keepPos = false;
    vtl::rob::PoseTemplate<double> m_offset;
};

// Releases an attached object as one undo step; undo fastens it again with the
// offset it had.
class DetachCommand : public vtl::ActionCommand {
public:
    // Reads the running action's arguments: source id, keep position and,
    // optionally, the pose to leave a kept source at (taken when a run asked
    // for the detach, before the command could be made).
    explicit DetachCommand(QObject* sender);
    DetachCommand(unsigned sourceId, bool keepPos);

    void redo() override;
    void undo() override;

private:
    void capture();

    bool m_keepPos = false;
    unsigned m_sourceId = 0;
    unsigned m_targetId = 0;
    vtl::rob::PoseTemplate<double> m_offset;
    std::optional<vtl::rob::PoseTemplate<double>> m_keptPose;
};

// Puts a tool (or a user component whose role object is a tool) on a robot's
// wrist and gives the wrist's task one tool data item per tool frame, all as
// one undo step. The item ids are drawn here, so redo after undo brings the
// same items back.
class AttachWithTooldataCommand : public QUndoCommand {
public:
    // std::logic_error when the target is no wrist with a task or the source
    // is no tool and holds none.
    AttachWithTooldataCommand(unsigned sourceId, unsigned targetId, bool keepPos);

    void redo() override;
    void undo() override;

    struct Entry {
        unsigned id = 0;
        std::string name;
        vtl::rob::ToolData data;
    };
    const std::vector<Entry>& entries() const { return m_entries; }
    unsigned taskId() const { return m_taskId; }

private:
    unsigned m_sourceId = 0;
    unsigned m_targetId = 0;
    unsigned m_taskId = 0;
    bool m_keepPos = false;
    std::vector<Entry> m_entries;
};

// The attach and detach actions refuse, before anything is pushed, a source
// that the layout would not take: std::logic_error with a clear text.
void RequireAttachable(unsigned sourceId, unsigned targetId);
void RequireDetachable(unsigned sourceId);

// Pushes the command at once on the thread of `context` (the GUI thread);
// from any other thread (smart components during a run) the push is queued
// to it, and `check` runs again there first: a command that no longer
// applies is dropped and logged. The caller has checked already.
void PushOnGuiThread(QObject* context, std::function<void()> check, QUndoCommand* command);

} // namespace plugin::home
