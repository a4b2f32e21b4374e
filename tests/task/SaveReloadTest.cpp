#include "TaskTestSupport.h"

#include "task/WObjDataItem.h"

#include "sdformat/SDF.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <typeindex>

namespace tasktest {
namespace {

using vtl::rob::PoseTemplate;
using vtl::rob::PosTemplate;
using vtl::task::DataItem;

TEST(SaveReload, EveryItemComesBackAsItsKind)
{
    Station s;
    vtl::task::Task* task = s.buildTask();
    const unsigned taskId = task->getId();
    const auto next = [] { return sdf::SdfManager::GenerateNextId(); };

    vtl::rob::ToolData tool;
    tool.robhold = false;
    vtl::task::ToolDataItem::Build(task, next(), tool, "gun");
    vtl::task::SpeedDataItem::Build(task, next(), vtl::rob::SpeedData(123, 45, 6, 7), "myspeed");
    const PoseTemplate<double> at(PosTemplate<double>(1, 2, 3));
    vtl::task::RobTargetDataItem::Build(task, next(), vtl::rob::RobTarget(at), "p10");
    vtl::task::JointTargetDataItem::Build(task, next(), vtl::rob::JointTargetA(), "j10", {});
    auto* anchored = vtl::task::WObjDataItem::Build(
        task, next(), vtl::rob::WObjData(false, true, "", PoseTemplate<double>(PosTemplate<double>(5, 0, 0)), {}),
        "table", 31);
    const unsigned anchoredFrame = anchored->getOframeId();
    const unsigned wobj0Frame = dynamic_cast<vtl::task::WObjDataItem*>(task->getWobj0())->getOframeId();
    DataItem::Create(DataItem::BuildElement(task->getElement(), next(), "offset",
                                            PoseTemplate<double>(PosTemplate<double>(0, 0, 9)), false),
                     nullptr);

    std::map<std::string, std::type_index> kinds;
    std::map<std::string, unsigned> ids;
    for (const DataItem* item : task->getDataItems()) {
        kinds.emplace(item->getName(), typeid(*item));
        ids.emplace(item->getName(), item->getId());
    }
    ASSERT_EQ(kinds.size(), 48u);
    EXPECT_EQ(kinds.at("offset"), std::type_index(typeid(DataItem)));

    const std::string text = s.root->toXMLString();
    vtl::task::Remove(taskId);
    s.wrist->setTask(nullptr);

    const auto document = sdf::SDF::ReadSdfFromString(text);
    Station::use(document->Root()->get("station"));
    vtl::task::Load();

    auto* loaded = sdf::Get<vtl::task::Task>(taskId);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(s.wrist->getTask(), loaded);
    ASSERT_EQ(loaded->getDataItems().size(), kinds.size());
    for (const DataItem* item : loaded->getDataItems()) {
        SCOPED_TRACE(item->getName());
        EXPECT_EQ(std::type_index(typeid(*item)), kinds.at(item->getName()));
        EXPECT_EQ(item->getId(), ids.at(item->getName()));
        EXPECT_EQ(item->isBuiltin(), item->getName() == "tool0" || item->getName() == "wobj0"
                                         || item->getType() == sdf::ObjectType::ZoneDataItem
                                         || (item->getType() == sdf::ObjectType::SpeedDataItem
                                             && item->getName() != "myspeed"));
    }
    EXPECT_EQ(itemNamed<DataItem>(*loaded, "offset")->getType(), sdf::ObjectType::DataItem);
    EXPECT_EQ(itemNamed<DataItem>(*loaded, "offset")->getValue<PoseTemplate<double>>(),
              PoseTemplate<double>(PosTemplate<double>(0, 0, 9)));
    EXPECT_EQ(itemNamed<DataItem>(*loaded, "myspeed")->getValue<vtl::rob::SpeedData>().v_tcp, 123);
    EXPECT_EQ(loaded->getTool0(), itemNamed<DataItem>(*loaded, "tool0"));
    EXPECT_EQ(itemNamed<DataItem>(*loaded, "gun")->getVisParentId(), s.controllerId);

    // The object frames come back under their stored ids.
    auto* table = itemNamed<vtl::task::WObjDataItem>(*loaded, "table");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getOframeId(), anchoredFrame);
    EXPECT_EQ(sdf::Get(anchoredFrame), table->oframe());
    EXPECT_EQ(table->getParentPartId(), 31u);
    EXPECT_EQ(table->getVisParentId(), 31u);
    auto* wobj0 = dynamic_cast<vtl::task::WObjDataItem*>(loaded->getWobj0());
    ASSERT_NE(wobj0, nullptr);
    EXPECT_EQ(wobj0->getOframeId(), wobj0Frame);
    EXPECT_EQ(sdf::Get(wobj0Frame), wobj0->oframe());
}

TEST(SaveReload, AWorkObjectWithoutAnObjectFrameIdGetsAFreshOne)
{
    Station s;
    vtl::task::Task* task = s.buildTask();
    auto element = DataItem::BuildElement(task->getElement(), sdf::SdfManager::GenerateNextId(), "old",
                                          vtl::rob::WObjData(), false);
    auto* item = dynamic_cast<vtl::task::WObjDataItem*>(DataItem::Create(element, nullptr));
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item->getOframeId(), 0u);
    EXPECT_EQ(element->asUInt("oframeid"), item->getOframeId());
    EXPECT_EQ(sdf::Get(item->getOframeId()), item->oframe());
    EXPECT_FALSE(sdf::Contains(0));
}

} // namespace
} // namespace tasktest
