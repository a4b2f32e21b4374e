#include "TaskDefaults.h"
#include "TaskTestSupport.h"

#include <gtest/gtest.h>

// The zone naming switch is process-wide and cannot be turned off, so this
// runs in a process of its own.
namespace tasktest {
namespace {

using vtl::task::Task;

TEST(TaskPercentZones, NewTasksGetTheUpperCaseZonesOnceSwitchedOn)
{
    Station s;
    Task* before = s.buildTask("R1");
    EXPECT_EQ(before->getDataItems().size(), 42u);

    ASSERT_FALSE(Task::GetZoneUsePercent());
    Task::SetZoneUsePercent();
    EXPECT_TRUE(Task::GetZoneUsePercent());
    Task::SetZoneUsePercent();
    EXPECT_TRUE(Task::GetZoneUsePercent());

    using Z = vtl::rob::ZoneData;
    const std::vector<NamedZone> zones{
        {"FINE", Z::FINE},   {"CNT0", Z::CNT0},   {"CNT1", Z::CNT1},   {"CNT5", Z::CNT5},    {"CNT10", Z::CNT10},
        {"CNT15", Z::CNT15}, {"CNT20", Z::CNT20}, {"CNT30", Z::CNT30}, {"CNT40", Z::CNT40},  {"CNT50", Z::CNT50},
        {"CNT60", Z::CNT60}, {"CNT80", Z::CNT80}, {"CNT100", Z::CNT100},
    };
    const unsigned taskId = sdf::SdfManager::GenerateNextId();
    Task* task = Task::Build(taskId, "R2", fakeManipulator(), s.wrist, s.controllerId);
    s.own(taskId);
    EXPECT_EQ(task->getName(), "R2_Task");
    expectDefaultData(*task, zones, taskId + 1);
    EXPECT_EQ(task->getDataItems().size(), 40u);

    // Tasks that exist keep their data.
    EXPECT_EQ(before->getDataItems().size(), 42u);
    EXPECT_NE(itemNamed<vtl::task::DataItem>(*before, "z200"), nullptr);
}

} // namespace
} // namespace tasktest
