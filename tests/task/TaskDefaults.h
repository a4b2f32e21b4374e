#pragma once

#include "TaskTestSupport.h"

#include "task/WObjDataItem.h"

#include "rob/SpeedData.h"
#include "rob/ZoneData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tasktest {

struct NamedZone
{
    std::string name;
    vtl::rob::ZoneData value;
};

inline std::vector<std::pair<std::string, vtl::rob::SpeedData>> defaultSpeeds()
{
    using S = vtl::rob::SpeedData;
    return {{"v5", S::v5},       {"v10", S::v10},     {"v20", S::v20},     {"v30", S::v30},     {"v40", S::v40},
            {"v50", S::v50},     {"v60", S::v60},     {"v80", S::v80},     {"v100", S::v100},   {"v150", S::v150},
            {"v200", S::v200},   {"v300", S::v300},   {"v400", S::v400},   {"v500", S::v500},   {"v600", S::v600},
            {"v800", S::v800},   {"v1000", S::v1000}, {"v1500", S::v1500}, {"v2000", S::v2000}, {"v2500", S::v2500},
            {"v3000", S::v3000}, {"v4000", S::v4000}, {"v5000", S::v5000}, {"v6000", S::v6000}, {"v7000", S::v7000}};
}

// The whole default data of a built task: names, kinds, values, the built-in
// flag and the order in which the ids were drawn (from firstItemId on:
// tool0, wobj0, wobj0's object frame, the speeds, the zones).
inline void expectDefaultData(const vtl::task::Task& task, const std::vector<NamedZone>& zones, unsigned firstItemId)
{
    using vtl::task::DataItem;
    const auto speeds = defaultSpeeds();
    const auto& items = task.getDataItems();
    ASSERT_EQ(items.size(), 2 + speeds.size() + zones.size());

    ASSERT_EQ(items[0]->getName(), "tool0");
    EXPECT_EQ(items[0]->getType(), sdf::ObjectType::ToolDataItem);
    EXPECT_EQ(items[0]->getId(), firstItemId);
    EXPECT_EQ(task.getTool0(), items[0]);
    const auto tool = items[0]->getValue<vtl::rob::ToolData>();
    EXPECT_TRUE(tool.robhold);
    EXPECT_TRUE(tool.tframe.isIdentity());

    ASSERT_EQ(items[1]->getName(), "wobj0");
    EXPECT_EQ(items[1]->getType(), sdf::ObjectType::WObjDataItem);
    EXPECT_EQ(items[1]->getId(), firstItemId + 1);
    EXPECT_EQ(task.getWobj0(), items[1]);
    auto* wobj0 = dynamic_cast<vtl::task::WObjDataItem*>(items[1]);
    ASSERT_NE(wobj0, nullptr);
    EXPECT_EQ(wobj0->getOframeId(), firstItemId + 2);
    EXPECT_EQ(items[1]->getElement()->valueOr<unsigned int>("oframeid", 0u), firstItemId + 2);
    EXPECT_EQ(sdf::Get(firstItemId + 2), wobj0->oframe());
    const auto wobj = wobj0->getWobjDataAsIs();
    EXPECT_FALSE(wobj.robhold);
    EXPECT_TRUE(wobj.ufprog);
    EXPECT_TRUE(wobj.ufmec.empty());
    EXPECT_TRUE(wobj.uframe.isIdentity() && wobj.oframe.isIdentity());

    unsigned nextId = firstItemId + 3;
    std::size_t index = 2;
    for (const auto& [name, speed] : speeds) {
        SCOPED_TRACE(name);
        const DataItem* item = items[index++];
        EXPECT_EQ(item->getName(), name);
        EXPECT_EQ(item->getType(), sdf::ObjectType::SpeedDataItem);
        EXPECT_EQ(item->getId(), nextId++);
        const auto value = item->getValue<vtl::rob::SpeedData>();
        EXPECT_EQ(value.v_tcp, speed.v_tcp);
        EXPECT_EQ(value.v_ori, 500);
        EXPECT_EQ(value.v_leax, 5000);
        EXPECT_EQ(value.v_reax, 1000);
    }
    for (const NamedZone& zone : zones) {
        SCOPED_TRACE(zone.name);
        const DataItem* item = items[index++];
        EXPECT_EQ(item->getName(), zone.name);
        EXPECT_EQ(item->getType(), sdf::ObjectType::ZoneDataItem);
        EXPECT_EQ(item->getId(), nextId++);
        const auto value = item->getValue<vtl::rob::ZoneData>();
        EXPECT_EQ(value, zone.value);
        EXPECT_EQ(value.cnt, zone.value.cnt);
    }
    for (const DataItem* item : items) {
        SCOPED_TRACE(item->getName());
        EXPECT_TRUE(item->isBuiltin());
        EXPECT_TRUE(item->getElement()->valueOr<bool>("is_builtin", false));
        EXPECT_EQ(item->getTaskId(), task.getId());
        EXPECT_EQ(sdf::Get(item->getId()), item);
        EXPECT_EQ(item->getElement()->parent(), task.getElement());
    }
    EXPECT_EQ(sdf::SdfManager::NextId(), nextId);
}

} // namespace tasktest
