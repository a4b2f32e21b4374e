#pragma once

#include "plugins/exporter/model/ExporterModel.h"

#include "rob/Pose.h"

#include <variant>
#include <vector>

namespace vtl::task {
class MoveInst;
}

namespace plugin::exporter {

// Writes the chosen operations of a task as one teach-pendant listing: each
// operation loads its tool into tool frame 5 and a zero user frame 5, then
// moves with fixed speeds; every position is recorded in the task frame.
class FanucExporterModel : public ExporterModel {
    Q_OBJECT
public:
    explicit FanucExporterModel(QObject* parent = nullptr);

    std::string generateCode() override;

private:
    void writePath(std::string& out, const vtl::gui::TreeItem* item, const std::string& name);
    void writeToolFrame(std::string& out, vtl::task::MoveInst& move);
    void writeLine(std::string& out, const std::string& statement);
    // A joint move to the robot's joints at the move's target.
    void writeApproach(std::string& out, vtl::task::MoveInst& move, const char* role);
    void writeCartesian(std::string& out, vtl::task::Instruction& instruction, const std::string& motion);
    void writeAbsJoint(std::string& out, vtl::task::Instruction& instruction);
    std::string addPosition(std::variant<vtl::rob::PoseTemplate<double>, vtl::rob::RobJointA> position);

    int lineCounter = 0;
    int positionCounter = 0;
    std::vector<std::variant<vtl::rob::PoseTemplate<double>, vtl::rob::RobJointA>> positions;
    unsigned loadedTool = 0;
};

} // namespace plugin::exporter
