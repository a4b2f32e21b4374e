#pragma once

#include "plugins/exporter/model/ExporterModel.h"

namespace plugin::exporter {

// Writes the chosen part of a task as a module of the system's own robot
// language: data declarations, then one procedure per operation.
class UlvarExporterModel : public ExporterModel {
    Q_OBJECT
public:
    explicit UlvarExporterModel(QObject* parent = nullptr);

    std::string generateCode() override;

private:
    void writeProcedures(std::string& out, const vtl::gui::TreeItem* item);

    bool byName = false;
    std::string indent = "    ";
};

} // namespace plugin::exporter
