#pragma once

#include "plugins/exporter/model/ExporterModel.h"

#include <vector>

namespace vtl::task {
class MoveInst;
class ToolDataItem;
class WObjDataItem;
} // namespace vtl::task

namespace plugin::exporter {

// Writes the chosen operations of a task as one GSK job: user frame and tool
// lines, then every move of the chosen paths in the main program, each with
// its joint values and its Cartesian pose.
class GskExporterModel : public ExporterModel {
    Q_OBJECT
public:
    explicit GskExporterModel(QObject* parent = nullptr);

    std::string generateCode() override;

private:
    void writePath(std::string& out, const vtl::gui::TreeItem* item);
    void writeLinearOrJoint(std::string& out, vtl::task::Instruction& instruction);
    void writeCircular(std::string& out, vtl::task::Instruction& instruction);
    void writeAbsJoint(std::string& out, vtl::task::Instruction& instruction);
    void writeAction(std::string& out, vtl::task::Instruction& instruction);
    void writeMoveLine(std::string& out, const std::string& command, vtl::task::MoveInst& move, bool circlePoint);
    std::string frameNumbers(vtl::task::MoveInst& move) const;

    std::vector<const vtl::task::WObjDataItem*> userFrames;
    std::vector<const vtl::task::ToolDataItem*> tools;
    // The last move to a robot target in the path being written: a circular
    // move starts from it.
    vtl::task::MoveInst* previousTargetMove = nullptr;
};

} // namespace plugin::exporter
