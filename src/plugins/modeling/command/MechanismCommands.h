#pragma once

#include "esys/ActionCommand.h"

#include "rob/Pose.h"

#include <QUndoCommand>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sdf {
class Element;
}

namespace vtl::layout {
class Mechanism;
}

namespace plugin::modeling {

// The elements of the parts and assemblies on the mechanism's links, nested
// assemblies included (an outer assembly before its inner ones), each once.
void CollectLinkGeometry(const vtl::layout::Mechanism& mechanism, std::vector<std::shared_ptr<sdf::Element>>& parts,
                         std::vector<std::shared_ptr<sdf::Element>>& assemblies);

// Redo puts a defined mechanism into the station; undo takes it apart.
class CreateMechanismCommand : public QUndoCommand {
public:
    explicit CreateMechanismCommand(std::shared_ptr<sdf::Element> element);
    ~CreateMechanismCommand() override;

    void undo() override;
    void redo() override;

private:
    std::shared_ptr<sdf::Element> element;
};

// Redo takes the mechanism of that id apart; undo puts it back from the same
// element, with the same ids. std::out_of_range for an id that names no
// mechanism.
class DismantleMechanismCommand : public vtl::ActionCommand {
public:
    explicit DismantleMechanismCommand(unsigned mechanismId);
    ~DismantleMechanismCommand() override;

    void undo() override;
    void redo() override;

private:
    std::shared_ptr<sdf::Element> element;
};

// A robot in the station with its link geometry, kept as elements while it is
// out, so that it comes back under the same ids. Its controller and task are
// kept by the controller plug-in while the robot is out, and come back with it.
class ManipulatorInStation {
public:
    // Reads the library's template and renumbers it for the station; the
    // robot is not yet in it. std::runtime_error when the file cannot be read.
    static ManipulatorInStation FromLibrary(const std::string& name, const std::filesystem::path& library,
                                            const vtl::rob::PoseTemplate<double>& pose);
    // The robot of that id as it is in the station. std::invalid_argument for
    // an id that names no robot.
    static ManipulatorInStation Of(unsigned manipulatorId);

    unsigned id() const;
    // Puts the robot into the station, the scene and the kinematic world,
    // asks for its controller, and puts back what was attached to its wrist.
    void add();
    // Takes the robot out again; what is attached to its wrist stays where it
    // is in the world.
    void remove();

private:
    std::shared_ptr<sdf::Element> mechanism;
    std::vector<std::shared_ptr<sdf::Element>> parts;
    std::vector<std::shared_ptr<sdf::Element>> assemblies;
    // Sources attached to the wrist when it was taken out, with their pose
    // relative to the wrist.
    std::vector<std::pair<unsigned, vtl::rob::PoseTemplate<double>>> onWrist;
};

// A robot of the model library put into the station as one undo step.
class ImportManipulatorCommand : public QUndoCommand {
public:
    ImportManipulatorCommand(const std::string& name, const std::filesystem::path& library,
                             const vtl::rob::PoseTemplate<double>& pose);

    unsigned manipulatorId() const { return robot.id(); }
    void redo() override { robot.add(); }
    void undo() override { robot.remove(); }

private:
    ManipulatorInStation robot;
};

// A robot taken out of the station with its link geometry, controller and
// task, as one undo step.
class DeleteManipulatorCommand : public QUndoCommand {
public:
    explicit DeleteManipulatorCommand(unsigned manipulatorId);

    void redo() override { robot.remove(); }
    void undo() override { robot.add(); }

private:
    ManipulatorInStation robot;
};

}  // namespace plugin::modeling
