#include "task/PathTestSupport.h"

#include "qmlgui/model/InstTypesModel.h"
#include "qmlgui/model/ModifyMotionTypeModel.h"
#include "qmlgui/model/ModifyMultiMotionTypeModel.h"
#include "qmlgui/model/MotionTypesModel.h"
#include "qmlgui/model/SpeeddataModel.h"
#include "qmlgui/model/TooldataListModel.h"
#include "qmlgui/model/ZonedataModel.h"

#include "broker/SignalBrokerPrivate.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Broker = vtl::broker::SignalBrokerPrivate;
using Kind = sdf::ObjectType;
using vtl::gui::InstTypesModel;

constexpr int IdRole = Qt::UserRole + 1;

std::vector<unsigned> listedIds(const QAbstractItemModel& model)
{
    std::vector<unsigned> ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids.push_back(model.data(model.index(row, 0), IdRole).toUInt());
    return ids;
}

std::vector<std::string> listedNames(const QAbstractItemModel& model)
{
    std::vector<std::string> names;
    for (int row = 0; row < model.rowCount(); ++row)
        names.push_back(model.data(model.index(row, 0)).toString().toStdString());
    return names;
}

template <typename Item>
std::vector<unsigned> itemsOf(const vtl::task::Task& task)
{
    std::vector<unsigned> ids;
    for (const vtl::task::DataItem* item : task.getDataItems()) {
        if (dynamic_cast<const Item*>(item))
            ids.push_back(item->getId());
    }
    return ids;
}

struct Pickers : ::testing::Test
{
    // Drawn before the task so that it is smaller than every id of the task.
    unsigned early = sdf::SdfManager::GenerateNextId();
    tasktest::TaskWithItems f;
    tasktest::TaskWithItems other;
};

TEST_F(Pickers, SpeedModelFollowsItsTaskOnly)
{
    vtl::gui::SpeeddataModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.indexOf(5), -1);

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &vtl::gui::SpeeddataModel::taskIdChanged);
    model.setProperty("taskId", f.task->getId());
    model.setProperty("taskId", f.task->getId());
    EXPECT_EQ(reset.count(), 2);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(model.getTaskId(), f.task->getId());
    const std::vector<unsigned> speeds = itemsOf<vtl::task::SpeedDataItem>(*f.task);
    ASSERT_GE(speeds.size(), 2u);
    EXPECT_EQ(listedIds(model), speeds);
    EXPECT_EQ(model.indexOf(f.speed), int(std::find(speeds.begin(), speeds.end(), f.speed) - speeds.begin()));
    EXPECT_EQ(model.roleNames().value(IdRole), "id");
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::ToolTipRole).isValid());

    // Another task's speed changes nothing; one of this task rebuilds.
    reset.clear();
    const unsigned foreign = sdf::SdfManager::GenerateNextId();
    vtl::task::SpeedDataItem::Build(other.task, foreign, vtl::rob::SpeedData(), "vForeign");
    emit Broker::inst()->speeddataAdded(foreign, other.task->getId());
    EXPECT_EQ(reset.count(), 0);
    const unsigned added = sdf::SdfManager::GenerateNextId();
    vtl::task::SpeedDataItem::Build(f.task, added, vtl::rob::SpeedData(), "vMine");
    emit Broker::inst()->speeddataAdded(added, f.task->getId());
    EXPECT_EQ(model.indexOf(added), int(speeds.size()));
    vtl::task::DataItem::Remove(added);
    emit Broker::inst()->speeddataRemoved(added, f.task->getId());
    EXPECT_EQ(model.indexOf(added), -1);
    EXPECT_EQ(reset.count(), 2);

    // An id that names no task lists nothing instead of throwing into QML.
    model.setProperty("taskId", f.speed);
    EXPECT_EQ(model.rowCount(), 0);
    model.setProperty("taskId", 0u);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(Pickers, SpeedDisplayTableTakesExactlyTwentyFiveTexts)
{
    const QStringList& names = vtl::gui::SpeeddataModel::StandardSpeedNames();
    ASSERT_EQ(names.size(), 25);
    EXPECT_EQ(names.at(8), "v100");
    QStringList texts;
    for (int i = 0; i < 26; ++i)
        texts << QString("speed %1").arg(i);
    vtl::gui::SpeeddataModel::SetSpeedDisplays(texts); // 26: ignored
    vtl::gui::SpeeddataModel::SetSpeedDisplays(texts.mid(0, 24));
    EXPECT_EQ(vtl::gui::SpeeddataModel::GetSpeedDisplay("v100"), "v100");

    vtl::gui::SpeeddataModel::SetSpeedDisplays(texts.mid(0, 25));
    EXPECT_EQ(vtl::gui::SpeeddataModel::GetSpeedDisplay("v100"), "speed 8");
    EXPECT_EQ(vtl::gui::SpeeddataModel::GetSpeedDisplay("V100"), "V100");
    EXPECT_EQ(vtl::gui::SpeeddataModel::GetSpeedDisplay("v1000x"), "v1000x");
    // A listed standard speed shows its display text.
    vtl::gui::SpeeddataModel model;
    model.setTaskId(f.task->getId());
    EXPECT_EQ(model.data(model.index(model.indexOf(f.speed), 0)).toString(), "speed 8");

    vtl::gui::SpeeddataModel::SetSpeedDisplays(names); // back to the names themselves
}

TEST_F(Pickers, ZoneModelReadsItsTaskOnceAndSurvivesAVanishedItem)
{
    vtl::gui::ZonedataModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setProperty("taskId", f.task->getId());
    const std::vector<unsigned> zones = itemsOf<vtl::task::ZoneDataItem>(*f.task);
    EXPECT_EQ(listedIds(model), zones);
    const int row = model.indexOf(f.zone);
    EXPECT_EQ(model.data(model.index(row, 0)).toString(), "z10");

    vtl::task::DataItem::Remove(f.zone);
    EXPECT_EQ(listedIds(model), zones);
    EXPECT_FALSE(model.data(model.index(row, 0)).isValid());
}

TEST_F(Pickers, ToolModelInsertsByIdAndIgnoresOtherTasks)
{
    vtl::gui::TooldataListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.indexOf(f.tool0), -1);
    EXPECT_FALSE(model.data(model.index(0, 0)).isValid());

    // tool0, a work object, tool1 and a speed: the tools in task order.
    const unsigned tool1 = f.next();
    vtl::task::ToolDataItem::Build(f.task, tool1, vtl::rob::ToolData(), "tool1");
    QSignalSpy changed(&model, &vtl::gui::TooldataListModel::taskIdChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setProperty("taskId", f.task->getId());
    model.setProperty("taskId", f.task->getId());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(listedNames(model), (std::vector<std::string>{"tool0", "tool1"}));

    const unsigned skipped = f.next();
    const unsigned last = f.next();
    struct Case
    {
        unsigned id;
        vtl::task::Task* task;
        std::vector<unsigned> listed;
    };
    const Case cases[] = {
        {last, f.task, {f.tool0, tool1, last}},
        {skipped, f.task, {f.tool0, tool1, skipped, last}},
        {early, f.task, {early, f.tool0, tool1, skipped, last}},
    };
    for (const Case& c : cases) {
        vtl::task::ToolDataItem::Build(c.task, c.id, vtl::rob::ToolData(), "t" + std::to_string(c.id));
        emit Broker::inst()->tooldataAdded(c.id);
        EXPECT_EQ(listedIds(model), c.listed) << c.id;
    }
    const unsigned foreign = f.next();
    vtl::task::ToolDataItem::Build(other.task, foreign, vtl::rob::ToolData(), "foreign");
    emit Broker::inst()->tooldataAdded(foreign);
    emit Broker::inst()->tooldataAdded(f.next()); // names nothing
    const std::vector<unsigned> all{early, f.tool0, tool1, skipped, last};
    EXPECT_EQ(listedIds(model), all);

    emit Broker::inst()->tooldataRemoved(skipped, other.task->getId());
    EXPECT_EQ(listedIds(model), all);
    emit Broker::inst()->tooldataRemoved(skipped, f.task->getId());
    EXPECT_EQ(listedIds(model), (std::vector<unsigned>{early, f.tool0, tool1, last}));
    EXPECT_EQ(model.indexOf(tool1), 2);

    model.setProperty("taskId", f.speed); // no task: no rows
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(InstTypes, RowsFollowRegistrationAndNamesCanChange)
{
    vtl::task::Init();
    const InstTypesModel& types = *InstTypesModel::inst();
    EXPECT_EQ(listedNames(types), (std::vector<std::string>{"MoveC", "MoveAbsJ", "MoveJ", "MoveL", "ActionInst"}));
    EXPECT_EQ(types.data(types.index(0, 0), IdRole).toUInt(), unsigned(Kind::MoveC));
    EXPECT_EQ(types.roleNames().value(IdRole), "type");
    EXPECT_THROW(
        {
            try {
                InstTypesModel::GetTypeName(Kind::MoveInst);
            } catch (const std::logic_error& error) {
                EXPECT_STREQ(error.what(), "object type error");
                throw;
            }
        },
        std::logic_error);
    InstTypesModel::SetTypeName(Kind::MoveL, "Linear");
    EXPECT_EQ(InstTypesModel::GetTypeName(Kind::MoveL), "Linear");
    InstTypesModel::SetTypeName(Kind::MoveInst, "ignored");
    InstTypesModel::SetTypeName(Kind::MoveL, "MoveL");
}

TEST(InstTypes, MotionTypesShowMoveKindsNarrowedByTheAllowedList)
{
    vtl::task::Init();
    vtl::gui::MotionTypesModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    struct Case
    {
        QVariantList allowed;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {{}, {"MoveC", "MoveAbsJ", "MoveJ", "MoveL"}},
        {{34, 32}, {"MoveJ", "MoveL"}},
        {{36}, {}},
        {{33u, 35.0}, {"MoveC", "MoveAbsJ"}},
        {{}, {"MoveC", "MoveAbsJ", "MoveJ", "MoveL"}},
    };
    QSignalSpy changed(&model, &vtl::gui::MotionTypesModel::allowedMotionTypesChanged);
    for (const Case& c : cases) {
        model.setProperty("allowedMotionTypes", c.allowed);
        EXPECT_EQ(listedNames(model), c.shown) << c.allowed.size();
    }
    EXPECT_EQ(changed.count(), 5);
    EXPECT_EQ(model.roleNames().value(IdRole), "type");
}

struct MotionKinds : ::testing::Test
{
    MotionKinds()
    {
        vtl::task::Init();
        path = f.newPath();
        moveL = f.addMove(path, "MoveL", "pL")->getId();
        moveJ = f.addMove(path, "MoveJ", "pJ")->getId();
        moveC = f.addMove(path, "MoveC", "pC")->getId();
        moveAbsJ = f.addMove(path, "MoveAbsJ", "pA")->getId();
        action = f.addAction(path, "Set")->getId();
    }

    static std::vector<std::pair<std::string, unsigned>> rows(const QAbstractItemModel& model)
    {
        std::vector<std::pair<std::string, unsigned>> shown;
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row, 0);
            shown.emplace_back(model.data(index).toString().toStdString(),
                               model.data(index, IdRole).toUInt());
        }
        return shown;
    }

    tasktest::TaskWithItems f;
    vtl::task::Path* path = nullptr;
    unsigned moveL = 0, moveJ = 0, moveC = 0, moveAbsJ = 0, action = 0;
};

TEST_F(MotionKinds, ConvertingOneInstructionOffersItsKindAndItsConversions)
{
    vtl::gui::ModifyMotionTypeModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy changed(&model, &vtl::gui::ModifyMotionTypeModel::instChanged);
    struct Case
    {
        unsigned id;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {0, {"MoveC", "MoveAbsJ", "MoveJ", "MoveL"}},
        {moveL, {"MoveJ", "MoveL"}},
        {moveL, {"MoveJ", "MoveL"}},
        {0, {"MoveJ", "MoveL"}},
        {moveC, {"MoveC", "MoveJ", "MoveL"}},
        {moveAbsJ, {"MoveAbsJ"}},
        {f.speed, {"MoveAbsJ"}}, // no instruction: unchanged
        {action, {}},
    };
    for (const Case& c : cases) {
        model.setProperty("instructionId", c.id);
        EXPECT_EQ(listedNames(model), c.shown) << c.id;
    }
    EXPECT_EQ(changed.count(), 6);
}

TEST_F(MotionKinds, ChangingSeveralInstructionsOffersKeepOriginalAndTheFirstKindsChoices)
{
    vtl::gui::ModifyMultiMotionTypeModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    using Rows = std::vector<std::pair<std::string, unsigned>>;
    const Rows forMoveJ{{"Keep Original", 31}, {"MoveJ", 34}, {"MoveL", 32}};
    struct Case
    {
        QList<uint> ids;
        Rows shown;
    };
    const Case cases[] = {
        {{moveJ}, forMoveJ},
        {{moveC, moveL}, {{"Keep Original", 31}, {"MoveC", 33}, {"MoveL", 32}, {"MoveJ", 34}}},
        {{moveC, moveL, action}, {{"Keep Original", 31}, {"MoveC", 33}, {"MoveL", 32}, {"MoveJ", 34}}},
        {{action}, {{"Keep Original", 31}, {"ActionInst", 36}}},
        {{moveAbsJ, moveJ}, {{"Keep Original", 31}, {"MoveAbsJ", 35}}},
        {{}, {}},
        {{moveJ}, forMoveJ},
        {{f.speed}, {}}, // names no instruction
    };
    for (const Case& c : cases) {
        model.setProperty("instructions", QVariant::fromValue(c.ids));
        EXPECT_EQ(rows(model), c.shown) << c.ids.size();
    }
    EXPECT_EQ(model.roleNames().value(IdRole), "type");
}

} // namespace
