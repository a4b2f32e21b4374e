#pragma once

#include "plugins/exporter/model/ExporterModel.h"

#include <cstdint>

namespace vtl::task {
class MoveInst;
}

namespace plugin::exporter {

// Writes the chosen operations of a task as one KRL source: a fixed header
// and set-up, then one folded block of motions per path operation, with
// speed, zone, tool and base written only where they change.
class KukaExporterModel : public ExporterModel {
    Q_OBJECT
public:
    explicit KukaExporterModel(QObject* parent = nullptr);

    std::string generateCode() override;

private:
    void writeOperation(std::string& out, const vtl::gui::TreeItem* item);
    void writeMotionBlock(std::string& out, const vtl::gui::TreeItem* item, const std::string& name);
    void writeModalSettings(std::string& out, vtl::task::MoveInst& move);
    void writeLin(std::string& out, vtl::task::Instruction& instruction);
    void writePtp(std::string& out, vtl::task::Instruction& instruction);
    void writeCirc(std::string& out, vtl::task::Instruction& instruction);
    void writeAxisPtp(std::string& out, vtl::task::Instruction& instruction);
    std::string turnText(vtl::task::MoveInst& move);

    // Modal state of one program; every export starts from the same state.
    std::string indent = "    ";
    bool firstCartesianDone = false;
    bool lastRobhold = true;
    std::uint32_t lastSpeedId = 0;
    std::uint32_t lastZoneId = 0;
    std::uint32_t lastToolId = 0;
    std::uint32_t lastWobjId = 0;
};

} // namespace plugin::exporter
