#pragma once

#include "rob/Pose.h"

#include <QUndoCommand>

#include <memory>
#include <vector>

namespace sdf {
class Element;
}

namespace plugin::modeling {

// Adds a tool built by the tool pane. With a dummy, the placeholder part made
// just before in the same macro hangs on the tool's link; otherwise the
// chosen part or assembly moves into the link keeping its world pose.
class CreateToolCommand : public QUndoCommand {
public:
    CreateToolCommand(std::shared_ptr<sdf::Element> toolElement, bool isDummy, unsigned componentId);
    ~CreateToolCommand() override;

    void undo() override;
    void redo() override;

    unsigned getToolId() const { return toolId; }

private:
    std::shared_ptr<sdf::Element> toolElement;
    bool isDummy = false;
    unsigned componentId = 0;
    unsigned toolId = 0;
    unsigned linkId = 0;
};

// Replaces a tool by an edited copy of its element (same tool and link ids).
// The component on the link keeps its world pose while the base frame moves;
// undo puts back its old pose relative to the link.
class ModifyToolCommand : public QUndoCommand {
public:
    ModifyToolCommand(std::shared_ptr<sdf::Element> oldElement, std::shared_ptr<sdf::Element> newElement);
    ~ModifyToolCommand() override;

    void undo() override;
    void redo() override;

private:
    void replace(const std::shared_ptr<sdf::Element>& element, const vtl::rob::PoseTemplate<double>& childPose);

    std::shared_ptr<sdf::Element> oldElement;
    std::shared_ptr<sdf::Element> newElement;
    unsigned toolId = 0;
    unsigned childId = 0;
    vtl::rob::PoseTemplate<double> childOldPose;
    vtl::rob::PoseTemplate<double> childNewPose;
};

// Takes a tool or a device out of the station with the parts and assemblies
// on its links; undo brings back the parts, then the assemblies (outer
// before inner), then the mechanism, under the same ids. A tool that is the
// role object of a smart component gives the role up first (announced as 0)
// and gets it back after undo.
class DeleteMechanismGeometryCommand : public QUndoCommand {
public:
    ~DeleteMechanismGeometryCommand() override;

    void undo() override;
    void redo() override;

protected:
    enum class Kind { Tool, Device };
    DeleteMechanismGeometryCommand(unsigned id, Kind kind);

private:
    Kind kind;
    unsigned objectId = 0;
    unsigned parentId = 0;
    bool isRoleObject = false;
    std::shared_ptr<sdf::Element> element;
    std::vector<std::shared_ptr<sdf::Element>> partElements;
    std::vector<std::shared_ptr<sdf::Element>> assemblyElements;
};

class DeleteToolCommand : public DeleteMechanismGeometryCommand {
public:
    explicit DeleteToolCommand(unsigned toolId) : DeleteMechanismGeometryCommand(toolId, Kind::Tool) {}
};

class DeleteDeviceCommand : public DeleteMechanismGeometryCommand {
public:
    explicit DeleteDeviceCommand(unsigned deviceId) : DeleteMechanismGeometryCommand(deviceId, Kind::Device) {}
};

}  // namespace plugin::modeling
