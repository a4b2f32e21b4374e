#include "plugins/taskdata/command/CalcTargetsConfigurationCommand.h"

#include "plugins/taskdata/Lookup.h"

#include "broker/SignalBroker.h"
#include "qmlgui/model/StationDataModel.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"

#include <algorithm>

namespace plugin::taskdata {

CalcTargetsConfigurationCommand::CalcTargetsConfigurationCommand(const TargetConfResults& results_, uint opId_)
    : results(results_), opId(opId_)
{
    allConfigured = std::all_of(results.begin(), results.end(),
                                [](const TargetConfResult& entry) { return entry.status == Reachable; });
    // Targets are looked up by id each time they are written: the list's
    // pointers go stale once a target is deleted and recreated.
    for (const auto& entry : results) {
        const bool robTarget = entry.target && entry.target->isType(sdf::ObjectType::RobTargetDataItem);
        robTargetIds.push_back(robTarget ? entry.target->getId() : 0);
        if (robTarget)
            oldConfs.push_back(static_cast<vtl::task::RobTargetDataItem*>(entry.target)->getConfData());
    }
    if (opId != 0)
        opName = QString::fromStdString(Require<sdf::SdfObject>(opId, "operation")->getName());
}

CalcTargetsConfigurationCommand::~CalcTargetsConfigurationCommand() = default;

void CalcTargetsConfigurationCommand::setDisplayText(const QString& text) const
{
    if (opId == 0)
        return;
    if (auto* model = vtl::gui::StationDataModel::Get())
        model->updateOperationDisplayText(opId, text);
}

void CalcTargetsConfigurationCommand::redo()
{
    if (results.empty())
        return;
    setDisplayText(allConfigured ? QStringLiteral("(Configured) ") + opName : opName);
    for (std::size_t i = 0; i < results.size(); ++i) {
        // A failed entry holds the empty configuration: its target is written too.
        if (robTargetIds[i] != 0)
            Require<vtl::task::RobTargetDataItem>(robTargetIds[i], "robot target")->setConfData(results[i].confData);
    }
    if (allConfigured)
        vtl::broker::SignalBroker::reportEvent("10017");
}

void CalcTargetsConfigurationCommand::undo()
{
    if (results.empty())
        return;
    std::size_t k = 0;
    for (const uint id : robTargetIds) {
        if (id != 0)
            Require<vtl::task::RobTargetDataItem>(id, "robot target")->setConfData(oldConfs.at(k++));
    }
    setDisplayText(opName);
}

}  // namespace plugin::taskdata
