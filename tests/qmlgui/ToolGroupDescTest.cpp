/*
 * Checks the registry of tool groups and its row models against the application settings. The
 * fixture gives each test a new registry; a test registers groups, edits their rows through the
 * registry or through the model, then reads back both the model and the settings. A group's own
 * key decides where its rows come from: without it they come from the built-in table, while a
 * stored list wins even when it is empty. Names of user-made groups live in a separate list, so
 * creating or deleting such a group touches two places that the tests compare.
 */
#include "SettingsStore.h"

#include "qmlgui/VantrelSettings.h"
#include "qmlgui/model/ToolGroupDesc.h"
#include "qmlgui/model/ToolGroupDescModel.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

using vtl::gui::ToolDesc;
using vtl::gui::ToolGroupDesc;
using vtl::gui::ToolGroupDescModel;

// One list for all user-made groups. A name can stand in it twice, and the key itself goes away
// with the last name.
const QString kUserGroups = QStringLiteral("Application/UserToolGroups");

// The name is appended as it is, so a slash inside it would add a level: "A/B" would give
// "Application/ToolGroupDesc/A/B", a key below that of group "A".
QString key(const QString& group)
{
    return QStringLiteral("Application/ToolGroupDesc/") + group;
}

// Tells a key that holds an empty list from a key that is absent, a difference that decides
// whether a group loads from the settings or from the table.
bool stored(const QString& k)
{
    return VantrelSettings().contains(k);
}

QStringList storedList(const QString& k)
{
    // An absent key gives an empty list as well, so a test for emptiness has to ask stored() too.
    return VantrelSettings().value(k).toStringList();
}

// Action names in row order with duplicates kept, so a single comparison covers content, order and
// row count.
QStringList actions(const ToolGroupDescModel* model)
{
    QStringList list;
    for (int row = 0; row < model->rowCount(); ++row)
        list << model->index(row).data(ToolGroupDescModel::ActionRole).toString();
    return list;
}

// GoogleTest builds a new fixture object for each test, so no registry, and no group registered in
// one, carries over to the next test.
class ToolGroups : public SettingsStore
{
protected:
    void SetUp() override
    {
        // The base class's set-up has to run first: swapped, the registry's constructor would run
        // before the settings store is prepared.
        SettingsStore::SetUp();
        registry = std::make_unique<ToolGroupDesc>();
    }

    // Gives null for an id that is not registered, so tests follow the pointer only after
    // initToolGroup or newUserToolGroup. The lookup is made afresh on each call, which matters
    // once a group has been registered a second time.
    ToolGroupDescModel* group(const QString& id) const { return registry->getToolGroupDescModel(id); }

    std::unique_ptr<ToolGroupDesc> registry;
};

// The groups are registered in an order that is not alphabetical, so the sorted ids further down
// cannot be mere insertion order.
TEST_F(ToolGroups, BuiltInGroupsComeFromTheTableInTableOrder)
{
    // Constructing a ToolGroupDesc makes it the instance that Get() returns.
    ASSERT_EQ(ToolGroupDesc::Get(), registry.get());
    EXPECT_EQ(registry->getActionCount(), 74);
    for (const char* id : {"Home", "Process", "Exporter", "Graphics", "Controller", "Modeling", "Simulation"})
        registry->initToolGroup(QString::fromLatin1(id), QStringLiteral("Title ") + id, false);

    EXPECT_EQ(actions(group("Home")),
              (QStringList{"importRobot", "importTool", "importDevice", "importUserLibrary", "importGeometry",
                           "importPointCloud", "createFrame", "createWobjdata", "createTooldata", "createSpeeddata",
                           "synchronizeTaskData"}));
    EXPECT_EQ(actions(group("Controller")), QStringList{"saveFile"});
    // Together with Home's 11 rows and Controller's single one, the counts add up to the whole
    // table: 11 + 1 + 5 + 9 + 18 + 15 + 15 = 74.
    EXPECT_EQ(group("Exporter")->rowCount(), 5);
    EXPECT_EQ(group("Process")->rowCount(), 9);
    EXPECT_EQ(group("Graphics")->rowCount(), 18);
    EXPECT_EQ(group("Modeling")->rowCount(), 15);
    EXPECT_EQ(group("Simulation")->rowCount(), 15);

    // Ids in ascending order, titles at the same places.
    const std::vector<QString> ids = registry->getToolDescGroups();
    EXPECT_EQ(QStringList(ids.begin(), ids.end()),
              (QStringList{"Controller", "Exporter", "Graphics", "Home", "Modeling", "Process", "Simulation"}));
    const QList<QString> titles = registry->getToolGroupDisplayList();
    // The loop uses positions in ids to index titles, so unequal sizes must end the test here.
    ASSERT_EQ(titles.size(), static_cast<qsizetype>(ids.size()));
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(titles[static_cast<qsizetype>(i)], QStringLiteral("Title ") + ids[i]);
    EXPECT_EQ(registry->getToolGroupDisplay("Home"), "Title Home");

    // Roles of a row: title, action, one-line or two-line tip, icon URL.
    const QModelIndex first = group("Home")->index(0);
    EXPECT_EQ(first.data(ToolGroupDescModel::NameRole).toString(), "Import Robot");
    // The tip is the title, a line break and the description. A tool without a description, such
    // as the one in row 5, shows its title alone.
    EXPECT_EQ(first.data(ToolGroupDescModel::TipRole).toString(),
              "Import Robot\nImport robot that exists in the system model library");
    EXPECT_EQ(first.data(ToolGroupDescModel::IconRole).toString(), "qrc:/images/robots_library.svg");
    EXPECT_EQ(group("Home")->index(5).data(ToolGroupDescModel::TipRole).toString(), "Import Point Cloud");
    // The model answers its four own roles only: both the standard display role and the number
    // just after IconRole give an invalid QVariant.
    EXPECT_FALSE(first.data(Qt::DisplayRole).isValid());
    EXPECT_FALSE(first.data(ToolGroupDescModel::IconRole + 1).isValid());
    EXPECT_EQ(group("Home")->roleNames().size(), 4);

    // Registering builds from the table and writes nothing.
    for (const QString& id : ids)
        EXPECT_FALSE(stored(key(id))) << id.toStdString();
}

TEST_F(ToolGroups, EveryIconOfTheTableIsAResourceOfTheLibrary)
{
    for (int row = 0; row < registry->getActionCount(); ++row) {
        const QString icon = registry->getToolDesc(row).icon;
        ASSERT_TRUE(icon.startsWith("qrc:")) << icon.toStdString();
        // QFile knows resources as ":/...", not as URLs, so the first three characters are cut:
        // "qrc:/images/x.svg" becomes ":/images/x.svg".
        EXPECT_TRUE(QFile::exists(icon.mid(3))) << icon.toStdString();
    }
}

TEST_F(ToolGroups, UnknownIdsGiveEmptyGroupsOrNothing)
{
    // An id that the table does not know still registers, with a model that has no rows. That
    // differs from an id never registered, which has no model at all.
    registry->initToolGroup("ext.tools", "Extension", false);
    ASSERT_NE(group("ext.tools"), nullptr);
    EXPECT_EQ(group("ext.tools")->rowCount(), 0);

    // Asking for a group never registers it.
    EXPECT_EQ(group("Nowhere"), nullptr);
    // A lookup that inserted a missing id would make this true and raise the group count to 2.
    EXPECT_FALSE(registry->hasToolGroup("Nowhere"));
    EXPECT_EQ(registry->getToolDescGroups().size(), 1u);
    EXPECT_EQ(registry->getToolGroupDisplay("Nowhere"), QString());
}

TEST_F(ToolGroups, StoredListsWinOverTheTable)
{
    // The list must be stored before the group is registered, because initToolGroup is what reads
    // it. It holds three names, one of them unknown to the table, so two rows result, in stored
    // order.
    VantrelSettings().setValue(key("Graphics"), QStringList{"viewTop", "viewAll", "noSuchTool"});
    registry->initToolGroup("Graphics", "Graphics", false);
    ASSERT_EQ(group("Graphics")->rowCount(), 2);
    EXPECT_EQ(group("Graphics")->index(0).data(ToolGroupDescModel::NameRole).toString(), "View Top");
    EXPECT_EQ(group("Graphics")->index(1).data(ToolGroupDescModel::NameRole).toString(), "View All");
    // Loading leaves the stored list as it was.
    EXPECT_EQ(storedList(key("Graphics")), (QStringList{"viewTop", "viewAll", "noSuchTool"}));

    // An empty or invalid stored value loads as an empty group; the key then holds an empty list.
    VantrelSettings().setValue(key("Home"), QStringList());
    VantrelSettings().setValue(key("Process"), QVariant());
    for (const char* id : {"Home", "Process"}) {
        registry->initToolGroup(QString::fromLatin1(id), QString::fromLatin1(id), false);
        // The table has 11 rows for Home and 9 for Process, so zero rows shows that there is no
        // falling back to it once the key exists.
        EXPECT_EQ(group(QString::fromLatin1(id))->rowCount(), 0) << id;
        EXPECT_TRUE(stored(key(QString::fromLatin1(id)))) << id;
        EXPECT_TRUE(storedList(key(QString::fromLatin1(id))).isEmpty()) << id;
    }
}

TEST_F(ToolGroups, ChangesOfRowsAreStoredAndSurviveANewRegistration)
{
    registry->initToolGroup("Home", "Home", false);
    ToolGroupDescModel* home = group("Home");
    // The tester follows the model's signals from here on and aborts the run on the first breach
    // of the item model rules, for instance a row change that was not announced.
    QAbstractItemModelTester tester(home, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy moved(home, &QAbstractItemModel::rowsMoved);

    registry->moveDownCommand("Home", 0);
    // A swap of neighbours is announced as one row move, so views can keep selection and scroll
    // position.
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(storedList(key("Home")).mid(0, 3), (QStringList{"importTool", "importRobot", "importDevice"}));
    // The two row numbers mean different things: removeAction takes a row of the group, here the
    // last one, "synchronizeTaskData", while addAction takes a row of the table, where 0 is
    // "importRobot", and appends that tool. This leaves 11 - 1 + 2 = 12 rows, and the move up of
    // row 1 then undoes the first swap.
    registry->removeAction("Home", 10);
    registry->addAction("Home", 0);
    registry->addAction("Home", 0); // the same tool twice
    registry->moveUpCommand("Home", 1);
    const QStringList expected{"importRobot", "importTool", "importDevice", "importUserLibrary", "importGeometry",
                               "importPointCloud", "createFrame", "createWobjdata", "createTooldata",
                               "createSpeeddata", "importRobot", "importRobot"};
    EXPECT_EQ(actions(home), expected);
    EXPECT_EQ(storedList(key("Home")), expected);

    // Registered again (as at the next start), the group comes from its stored list.
    registry->initToolGroup("Home", "Home", false);
    // The model is fetched again instead of using home, since a new registration may put another
    // model in its place.
    EXPECT_EQ(actions(group("Home")), expected);

    // Back to the table at once; the stored list waits for the next change.
    group("Home")->resetTools("Home");
    EXPECT_EQ(group("Home")->rowCount(), 11);
    EXPECT_EQ(storedList(key("Home")), expected);
}

TEST_F(ToolGroups, MovesAndRemovesOutOfRangeWriteNothing)
{
    registry->newUserToolGroup("Mine");
    // Table rows 0, 1 and 2 are "importRobot", "importTool" and "importDevice".
    for (int row : {0, 1, 2})
        registry->addAction("Mine", row);
    ToolGroupDescModel* mine = group("Mine");
    QAbstractItemModelTester tester(mine, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Adding the rows wrote the key. It is removed so that a write by any of the calls below would
    // show as the key coming back.
    VantrelSettings().remove(key("Mine"));

    // With three rows, row 0 has nothing above it and row 2 nothing below it, and 3 and -1 are no
    // rows at all.
    mine->moveUpToolDesc(0);
    mine->moveDownToolDesc(2);
    mine->removeToolDesc(3);
    mine->removeToolDesc(-1);
    registry->addAction("Mine", -1); // table rows outside 0..73
    registry->addAction("Mine", 74);
    registry->removeAction("Nowhere", 0);
    EXPECT_FALSE(stored(key("Mine")));
    EXPECT_EQ(actions(mine), (QStringList{"importRobot", "importTool", "importDevice"}));
    EXPECT_FALSE(registry->hasToolGroup("Nowhere"));
    // A table row out of range gives an empty description instead of throwing; 73 is the last
    // valid one of the 74.
    EXPECT_TRUE(registry->getToolDesc(-1).action.isEmpty());
    EXPECT_TRUE(registry->getToolDesc(74).action.isEmpty());
    EXPECT_EQ(registry->getToolDesc(73).action, "tcpTrace");

    // The counter-check: a move that does change something writes the complete list, although the
    // key had been removed.
    mine->moveDownToolDesc(0);
    EXPECT_EQ(storedList(key("Mine")), (QStringList{"importTool", "importRobot", "importDevice"}));

    // Removing the last row stores an empty list, not nothing.
    for (int i = 0; i < 3; ++i)
        mine->removeToolDesc(0);
    EXPECT_TRUE(stored(key("Mine")));
    EXPECT_TRUE(storedList(key("Mine")).isEmpty());
}

TEST_F(ToolGroups, UserGroupsKeepTheirNamesInTheSettings)
{
    registry->newUserToolGroup("Favourites");
    EXPECT_EQ(storedList(kUserGroups), QStringList{"Favourites"});
    ASSERT_NE(group("Favourites"), nullptr);
    EXPECT_EQ(group("Favourites")->rowCount(), 0);
    EXPECT_TRUE(group("Favourites")->isUserDefined());
    EXPECT_EQ(registry->getToolGroupDisplay("Favourites"), "Favourites");
    // Creating a group stores its name only. Its own key appears with the first change of its
    // rows.
    EXPECT_FALSE(stored(key("Favourites")));

    registry->deleteUserToolGroup("Favourites");
    // Unlike the row list of an emptied group, the list of names is not kept as an empty list: its
    // key is removed with the last name.
    EXPECT_FALSE(stored(kUserGroups));
    EXPECT_FALSE(registry->hasToolGroup("Favourites"));

    // The same name twice: one delete leaves one.
    registry->newUserToolGroup("Twice");
    registry->newUserToolGroup("Twice");
    EXPECT_EQ(storedList(kUserGroups), (QStringList{"Twice", "Twice"}));
    registry->addAction("Twice", 3);
    EXPECT_TRUE(stored(key("Twice")));
    // One entry of the name list is dropped, but the group's stored rows and its registration go
    // completely, so the name left in the list has no registered group behind it.
    registry->deleteUserToolGroup("Twice");
    EXPECT_EQ(storedList(kUserGroups), QStringList{"Twice"});
    EXPECT_FALSE(stored(key("Twice")));
    EXPECT_FALSE(registry->hasToolGroup("Twice"));
}

TEST_F(ToolGroups, NamesThatReachAnotherGroupsKeyAreRefused)
{
    // Group "A" has one stored row, which a name such as "A/B" must not disturb.
    registry->newUserToolGroup("A");
    registry->addAction("A", 0);
    // The empty name would point at the parent of all group keys. The backslash is here because
    // QSettings treats it like a slash on Windows.
    for (const QString& name : {QString(), QStringLiteral("A/B"), QStringLiteral("A\\B"), QStringLiteral("/")}) {
        SCOPED_TRACE(name.toStdString());
        registry->newUserToolGroup(name);
        registry->initToolGroup(name, name, true);
        EXPECT_FALSE(registry->hasToolGroup(name));
        // Removing a QSettings key takes the keys below it along, so a delete by the empty name
        // could wipe the rows of all groups. The list of "A" read after the loop shows that
        // deleting is refused as well.
        registry->deleteUserToolGroup(name);
    }
    EXPECT_EQ(storedList(kUserGroups), QStringList{"A"});
    EXPECT_EQ(storedList(key("A")), QStringList{"importRobot"});
    EXPECT_EQ(registry->getToolDescGroups().size(), 1u);
}

TEST(ToolDescValue, CopiesCarryAllFiveTexts)
{
    // The values are given in the order name, action, tip, icon, group, and the loop below would
    // notice two of them changing places.
    const ToolDesc tool{"Title", "action", "Tip", "qrc:/images/x.svg", "Home"};
    ToolDesc copy(tool);
    ToolDesc assigned;
    EXPECT_TRUE(assigned.name.isEmpty() && assigned.action.isEmpty() && assigned.tip.isEmpty() &&
                assigned.icon.isEmpty() && assigned.group.isEmpty());
    assigned = copy;
    for (const ToolDesc* t : {&copy, &assigned}) {
        EXPECT_EQ(t->name, "Title");
        EXPECT_EQ(t->action, "action");
        EXPECT_EQ(t->tip, "Tip");
        EXPECT_EQ(t->icon, "qrc:/images/x.svg");
        EXPECT_EQ(t->group, "Home");
    }
    // The move comes last because copy's texts can no longer be relied on afterwards.
    const ToolDesc moved(std::move(copy));
    EXPECT_EQ(moved.group, "Home");
}

} // namespace
