// Name checks, default names and robot-target numbers.
#include "task/PathTestSupport.h"

#include "qmlgui/model/LayoutModel.h"
#include "qmlgui/model/NameManager.h"

#include <QObject>

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <utility>

namespace {

using vtl::gui::NameManager;
using Error = NameManager::ErrorType;

// A QML model holding a fixed set of names.
class Names : public QObject, public vtl::gui::NameDuplicateChecker
{
public:
    explicit Names(std::set<QString> held) : held(std::move(held)) {}
    // Ignores both ids, so the answer depends on the exact spelling alone.
    bool isNameDuplicate(const QString& name, uint32_t, uint32_t) override { return held.count(name) > 0; }
    std::set<QString> held;
};

// The layout tree as the name manager reads it.
class Layout : public vtl::gui::LayoutModel
{
public:
    // Installs itself as the global layout model and keeps the earlier one, which the destructor
    // puts back. Lifetimes must therefore nest.
    Layout() : previous(std::exchange(vtl::gui::gLayoutModel, this)) {}
    ~Layout() override { vtl::gui::gLayoutModel = previous; }
    void add(const QString& name, unsigned id) { appendItem(rootItem(), name, vtl::gui::TreeItemType::Part, id); }
    vtl::gui::LayoutModel* previous;
};

TEST(NameManager, NameValidity)
{
    // "if!" gives IllegalIdentifier and not Keyword, as it is no whole keyword. Case matters
    // unevenly: "if" and "IF" are keywords, while "If" and "TRUE" pass.
    const std::pair<QString, Error> cases[] = {
        {"", Error::Empty},
        {"my frame", Error::IllegalIdentifier},
        {"tool-1", Error::IllegalIdentifier},
        {QString::fromUtf8("f\xc3\xbc\x6e\x66"), Error::IllegalIdentifier},
        {"if!", Error::IllegalIdentifier},
        {"if", Error::Keyword},
        {"true", Error::Keyword},
        {"waituntil", Error::Keyword},
        {"If", Error::None},
        {"TRUE", Error::None},
        {"if_1", Error::None},
        {"_a1", Error::None},
        {QString(300, 'x'), Error::None},
        // The language's scanner knows its keywords in upper case.
        {"WHILE", Error::Keyword},
        {"IF", Error::Keyword},
        // Generated modules cannot declare a name that starts with a digit.
        {"2nd", Error::IllegalIdentifier},
    };
    NameManager names;
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(names.isNameValid(name), expected);
    }
}

TEST(NameManager, ModelNamesAndTheirNextName)
{
    NameManager names;
    Names none({});
    Names holding({"Point_1", "Point_2", "Point_5"});
    EXPECT_EQ(names.nextName(&none, "Point"), "Point_1");
    // The lowest free index is taken, so the gap at 3 is filled although Point_5 exists.
    EXPECT_EQ(names.nextName(&holding, "Point"), "Point_3");
    // Given 5, the gap at 3 is passed over, and since Point_5 is held the result is 6.
    EXPECT_EQ(names.nextName(&holding, "Point", 5), "Point_6");
    EXPECT_EQ(names.isNameInUse(&holding, "Point_2"), Error::NameExists);
    EXPECT_EQ(names.isNameValidAndInUse(&holding, "Point_2"), Error::NameExists);
    EXPECT_EQ(names.isNameValidAndInUse(&holding, "if"), Error::Keyword);
    EXPECT_EQ(names.isNameValidAndInUse(&holding, "Point_9"), Error::None);
    // An object that holds no names, or none at all, makes every name free.
    QObject plain;
    EXPECT_EQ(names.nextName(&plain, "Point"), "Point_1");
    EXPECT_EQ(names.isNameInUse(nullptr, "Point_1"), Error::None);
}

TEST(NameManager, LayoutNamesContinueAfterTheHighestIndex)
{
    NameManager names;
    {
        // Lives only in this block, so the last expectation runs after the previous global is
        // back.
        Layout layout;
        EXPECT_EQ(names.nextLayoutObjName("Part"), "Part_1");
        unsigned id = 900001;
        // Only Part_1, Part_3 and Part_007 carry a usable index, the last read as 7.
        // Part_99999999999 does not fit an unsigned index, and Parts_9 has another base.
        for (const char* name : {"Part_1", "Part_3", "Part_x", "Part_", "Part_007", "Part_99999999999", "Parts_9"})
            layout.add(name, id++);
        // One more than the highest index, 7. Unlike nextName, the free Part_2 is not used.
        EXPECT_EQ(names.nextLayoutObjName("Part"), "Part_8");
        EXPECT_EQ(names.isLayoutObjNameInUse("Part_3"), Error::NameExists);
        EXPECT_EQ(names.isLayoutObjNameInUse("part_3"), Error::None);
    }
    // Without a layout tree nothing is in use.
    EXPECT_EQ(names.nextLayoutObjName("Part"), "Part_1");
}

TEST(NameManager, UpdateMaxIndexReadsOnlyDecimalSuffixesOfTheBase)
{
    // Starting at 4 shows that the lower Part_3 does not pull the maximum down. Part_4294967296 is
    // one above the largest 32-bit value and is skipped, while 4294967295 below still fits.
    unsigned maxIndex = 4;
    for (const char* name : {"Part_3", "Part_x1", "Part_", "Part", "Other_9", "Part_4294967296"})
        NameManager::updateMaxIndex("Part", name, maxIndex);
    EXPECT_EQ(maxIndex, 4u);
    NameManager::updateMaxIndex("Part", "Part_4294967295", maxIndex);
    EXPECT_EQ(maxIndex, 4294967295u);
}

struct TaskNames : tasktest::TaskWithItems
{
    // Gives the task one name for each rule under test: a work object without an underscore, a
    // path and a move with an index, and targets of which only Target_10 ends in a plain number.
    TaskNames()
    {
        vtl::task::WObjDataItem::Build(task, next(), vtl::rob::WObjData(), "wobj1", 0);
        path = newPath();
        path->setName("Path_2");
        addMove(path, "MoveL", "Target_10")->setName("Move_3");
        robTarget("Target_");
        robTarget("p_3x");
    }
    vtl::task::Path* path = nullptr;
};

TEST(NameManager, TaskDataNames)
{
    TaskNames f;
    NameManager names;
    const unsigned taskId = f.task->getId();
    // An id of 0 finds no task, so numbering starts at 1.
    EXPECT_EQ(names.nextTaskDataName("wobj", 0), "wobj_1");
    EXPECT_EQ(names.nextTaskDataName("Path", taskId), "Path_3");
    // Instructions count for the next index but are not names in use.
    EXPECT_EQ(names.nextTaskDataName("Move", taskId), "Move_4");
    EXPECT_EQ(names.isTaskDataNameValidAndInUse("Move_3", taskId), Error::None);
    EXPECT_EQ(names.isTaskDataNameValidAndInUse("wobj1", taskId), Error::NameExists);
    // The fixture gives no item this name, yet it counts as taken alongside wobj1.
    EXPECT_EQ(names.isTaskDataNameValidAndInUse("wobj1_of", taskId), Error::NameExists);
    EXPECT_EQ(names.isTaskDataNameValidAndInUse("Path_2", taskId), Error::NameExists);
    EXPECT_EQ(names.isTaskDataNameValidAndInUse(QString::fromStdString(f.task->getName()), taskId), Error::NameExists);
    // Robot targets are not task data names.
    EXPECT_EQ(names.isTaskDataNameValidAndInUse("Target_10", taskId), Error::None);
    EXPECT_EQ(names.isTaskDataNameValidAndInUse("while", taskId), Error::Keyword);
    // Unknown ids answer without a lookup failing.
    EXPECT_EQ(names.isTaskDataNameValidAndInUse("wobj1", 0), Error::None);
    EXPECT_EQ(names.isTaskDataNameValidAndInUse("wobj1", 987654321), Error::None);
    EXPECT_EQ(names.nextTaskDataName("wobj", 987654321), "wobj_1");
    // The id of a path exists but is not a task's, and is treated like an unknown one.
    EXPECT_EQ(names.nextTaskDataName("wobj", f.path->getId()), "wobj_1");
    // The highest index leaves no next one: no name is made up.
    f.path->setName("Path_4294967295");
    // Adding 1 to 4294967295 would wrap an unsigned index to 0. The text returned contains a
    // space, so it could not pass as a valid name either.
    EXPECT_EQ(names.nextTaskDataName("Path", taskId), "Invalid name");
}

TEST(NameManager, ControllerNames)
{
    TaskNames f;
    NameManager names;
    const unsigned controllerId = f.s.controllerId;
    EXPECT_EQ(names.isControllerObjNameValidAndInUse(QString::fromStdString(f.task->getName()), controllerId), Error::NameExists);
    EXPECT_EQ(names.isControllerObjNameValidAndInUse("R2", controllerId), Error::None);
    EXPECT_EQ(names.isControllerObjNameValidAndInUse(QString::fromStdString(f.task->getName()), 987654321), Error::None);
    // A task id in place of a controller id matches nothing, so even the task's own name is
    // reported free.
    EXPECT_EQ(names.isControllerObjNameValidAndInUse(QString::fromStdString(f.task->getName()), f.task->getId()), Error::None);
    EXPECT_EQ(names.isControllerObjNameValidAndInUse("2R", controllerId), Error::IllegalIdentifier);
}

TEST(NameManager, TargetNumbersRiseAndAreNeverLowered)
{
    TaskNames f;
    NameManager names;
    const unsigned taskId = f.task->getId();
    EXPECT_EQ(names.getNextTargetId(taskId), 1u);
    EXPECT_EQ(names.getNextTargetId(taskId), 2u);
    // Target_10 lifts the counter from 2 to 10, so the next number is 11. The names Target_ and
    // p_3x add nothing.
    names.updateMaxTargetId(taskId);
    EXPECT_EQ(names.getNextTargetId(taskId), 11u);
    for (int i = 0; i < 5; ++i)
        names.getNextTargetId(taskId);
    // The loop has handed out 12 to 16. The highest target is still 10, so the counter stays at 16
    // and 17 follows; lowering it would repeat numbers.
    names.updateMaxTargetId(taskId);
    EXPECT_EQ(names.getNextTargetId(taskId), 17u);
    // A fresh manager starts from the targets; an unknown task is left alone.
    NameManager fresh;
    fresh.updateMaxTargetId(taskId);
    EXPECT_EQ(fresh.getNextTargetId(taskId), 11u);
    fresh.updateMaxTargetId(987654321);
    // Numbers are handed out even for an id without a task, starting at 1.
    EXPECT_EQ(fresh.getNextTargetId(987654321), 1u);
}

TEST(NameManager, TargetNumbersFromTwoThreadsAreDistinct)
{
    NameManager names;
    constexpr int count = 10000;
    // Sized before the threads start. Each thread writes only its own vector, so the manager is
    // the one object both of them change.
    std::vector<unsigned> first(count), second(count);
    std::thread a([&] {
        for (auto& n : first)
            n = names.getNextTargetId(7);
    });
    std::thread b([&] {
        for (auto& n : second)
            n = names.getNextTargetId(7);
    });
    // Both threads must finish before their vectors are read.
    a.join();
    b.join();
    std::set<unsigned> all(first.begin(), first.end());
    all.insert(second.begin(), second.end());
    EXPECT_EQ(all.size(), 2u * count);
    // Numbering starts at 1, so 20000 distinct values with a maximum of 20000 also mean that no
    // number was skipped.
    EXPECT_EQ(*all.rbegin(), 2u * count);
}

} // namespace
