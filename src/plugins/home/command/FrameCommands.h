#pragma once

#include "rob/Pose.h"

#include <QString>
#include <QUndoCommand>

#include <memory>

namespace sdf {
class Element;
}

namespace plugin::home {

// Adds a frame to the station. The id is drawn once, here, so redo after undo
// brings the frame back under the same id.
class CreateFrameCommand : public QUndoCommand {
public:
    // pose is relative to the anchor when anchorId is not 0, else a world pose.
    CreateFrameCommand(QString name, const vtl::rob::PoseTemplate<double>& pose, unsigned anchorId);
    ~CreateFrameCommand() override;

    void redo() override;
    void undo() override;

    unsigned frameId() const { return m_frameId; }

private:
    unsigned m_frameId = 0;
    unsigned m_anchorId = 0;
    QString m_name;
    vtl::rob::PoseTemplate<double> m_pose;
};

// Takes a frame out of the station; undo builds it again from its kept
// element, under the same id with the same name, pose and anchor.
class DeleteFrameCommand : public QUndoCommand {
public:
    // std::logic_error when the id names no frame.
    explicit DeleteFrameCommand(unsigned frameId);
    ~DeleteFrameCommand() override;

    void redo() override;
    void undo() override;

private:
    unsigned m_frameId = 0;
    std::shared_ptr<sdf::Element> m_element;
};

// Builds a frame and announces it: the redo of a creation, the undo of a delete.
void BuildFrame(unsigned id, const QString& name, const vtl::rob::PoseTemplate<double>& pose, unsigned anchorId);
// Removes a frame and announces it.
void RemoveFrame(unsigned id);

} // namespace plugin::home
