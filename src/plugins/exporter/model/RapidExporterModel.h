#pragma once

#include "plugins/exporter/model/ExporterModel.h"

namespace plugin::exporter {

// Writes the chosen part of a task as one RAPID program module: persistent
// data, one procedure per operation and "main" calling the top-level ones.
class RapidExporterModel : public ExporterModel {
    Q_OBJECT
public:
    explicit RapidExporterModel(QObject* parent = nullptr);

    std::string generateCode() override;

private:
    void writeProcedure(std::string& out, const vtl::gui::TreeItem* item);
    void writeMove(std::string& out, vtl::task::Instruction& instruction);

    bool byName = false;
};

} // namespace plugin::exporter
