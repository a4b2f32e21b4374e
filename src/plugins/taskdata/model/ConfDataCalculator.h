#pragma once

#include "rob/ConfData.h"
#include "rob/RobJointA.h"
#include "rob/RobTarget.h"
#include "rob/TargetConfigurationA.h"
#include "rob/ToolData.h"
#include "rob/WObjData.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vtl {
class ControllerInterface;
}
namespace vtl::task {
class DataItem;
class RobTargetDataItem;
class Task;
}  // namespace vtl::task

namespace plugin::taskdata {

enum TargetConfStatus : int { Reachable = 0, Unreachable = 1, NoSameCfx = 2, AxisJump = 3, Singular = 4 };

// One target of a path result. Joints are nominal; joints and configuration
// are all zero unless the target is reachable.
struct TargetConfResult {
    vtl::task::DataItem* target = nullptr;
    vtl::rob::RobJointA robJoint = ZeroJoints();
    vtl::rob::ConfData confData;
    int status = Reachable;

    static vtl::rob::RobJointA ZeroJoints();
};

using TargetConfResults = std::vector<TargetConfResult>;

// Exactly these kinds: a target list may hold other items, which are skipped.
bool isRobTargetItem(const vtl::task::DataItem* item);
bool isJointTargetItem(const vtl::task::DataItem* item);

// Chooses for every target of a path the inverse-kinematics solution that
// keeps the arm configuration (cfx) and turns axes 1, 4 and 6 least. One
// result list per usable solution of the first target.
class ConfDataCalculator {
public:
    // Converts controller joint values to the robot's nominal ones in place.
    using NominalConversion = std::function<void(vtl::rob::RobJointA&)>;

    // std::invalid_argument for an id that names no task.
    void setTask(unsigned taskId);
    vtl::task::Task* getTask() const { return task; }
    vtl::ControllerInterface* getController() const { return controller; }

    vtl::rob::TargetConfigurationA getItemConfigurations(vtl::task::RobTargetDataItem* item) const;
    bool isItemConfSingular(const vtl::rob::RobJointA& joints, vtl::task::RobTargetDataItem* item) const;

    void calculate(int refCfx, const std::vector<vtl::task::DataItem*>& targets);

    // The solutions of a target of the last calculation; null when unknown.
    const vtl::rob::TargetConfigurationA* findConfigurations(std::uint32_t targetId) const;
    // Keeps an existing entry.
    void insertConfigurations(std::uint32_t targetId, vtl::rob::TargetConfigurationA solutions);
    // Ordered by key, so tables and choices are the same on every run.
    const std::map<int, TargetConfResults>& getFeasibleConfsMap() const { return feasibleConfsMap; }

    // Not empty and its last entry reachable.
    static bool isComplete(const TargetConfResults& results);

    // The number of threads of the inverse-kinematics stage; 0 uses all.
    void setThreadCount(int count) { threadCount = count; }
    // Replaces the robot's own conversion (robots without a model in tests).
    void setNominalConversion(NominalConversion conversion) { nominalConversion = std::move(conversion); }

private:
    void calculatePath(vtl::task::DataItem* first, int key, const vtl::rob::ConfData& firstConf,
                       const vtl::rob::RobJointA& firstRobJoint, const std::vector<vtl::task::DataItem*>& targets);
    vtl::rob::RobJointA nominal(vtl::rob::RobJointA joints) const;
    // isItemConfSingular with the inputs read in the last calculation.
    bool singularAt(const vtl::rob::RobJointA& joints, vtl::task::RobTargetDataItem* item) const;

    struct ItemInputs {
        vtl::rob::RobTarget target;
        vtl::rob::WObjData wobj;
        vtl::rob::ToolData tool;
    };
    vtl::ControllerInterface& requireController() const;

    vtl::task::Task* task = nullptr;
    vtl::ControllerInterface* controller = nullptr;
    std::map<std::uint32_t, vtl::rob::TargetConfigurationA> configurationMap;
    std::map<int, TargetConfResults> feasibleConfsMap;
    std::unordered_map<std::uint32_t, ItemInputs> itemInputs;
    NominalConversion nominalConversion;
    int threadCount = 0;
};

}  // namespace plugin::taskdata
