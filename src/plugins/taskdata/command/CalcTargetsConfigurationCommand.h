#pragma once

#include "plugins/taskdata/model/ConfDataCalculator.h"

#include <QString>
#include <QUndoCommand>

namespace plugin::taskdata {

// Writes the configurations of one path result into its robot targets and
// marks a fully configured operation "(Configured) ". Targets whose entry
// failed keep their configuration: the failure computed none for them.
class CalcTargetsConfigurationCommand : public QUndoCommand {
public:
    CalcTargetsConfigurationCommand(const TargetConfResults& results, uint opId);
    ~CalcTargetsConfigurationCommand() override;

    void undo() override;
    void redo() override;

private:
    void setDisplayText(const QString& text) const;

    std::vector<vtl::rob::ConfData> oldConfs;
    // Per entry; 0 for a joint target.
    std::vector<uint> robTargetIds;
    TargetConfResults results;
    uint opId = 0;
    bool allConfigured = false;
    QString opName;
};

}  // namespace plugin::taskdata
