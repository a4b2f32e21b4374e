// Every tool-group button and every context-menu entry of the layout and
// task-data trees, clicked in the real main window with every plug-in
// loaded, on a station with a robot, a tool, a part and a task. A control
// that is enabled must do what it says: no unknown action, no pane that
// fails to load, no QML error. After each click the window is put back
// (menus and dialogs closed, editors removed, the station's changes undone).
#include "support/EveryPluginWindow.h"
#include "support/MainWindowDriver.h"
#include "support/ProcessLog.h"
#include "support/RunFixtureStation.h"
#include "support/WindowFixtureStation.h"

#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "esys/IPlugin.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"
#include "qmlgui/VantrelSettings.h"
#include "rob/WObjData.h"
#include "sdformat/SdfManager.h"
#include "visual/Scene.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>

Q_DECLARE_METATYPE(vtl::rob::WObjData)

namespace {

namespace fs = std::filesystem;
using korvelle::test::ClickItem;
using korvelle::test::ClickWhenEnabled;
using korvelle::test::FindByObjectName;
using korvelle::test::Screenshot;
using korvelle::test::Settle;
using Ids = korvelle::test::WindowFixtureIds;

const std::string kProgram = "VOID main()\nEND\n";

QObject* core()
{
    return vtl::PluginManager::Spec(QStringLiteral("Core"))->plugin();
}

// A row of one of the trees: an item of the widget module's tree delegate
// or of a type built on it.
bool isTreeRow(const QQuickItem* item)
{
    for (const QMetaObject* type = item->metaObject(); type; type = type->superClass())
        if (QString::fromLatin1(type->className()).startsWith(QStringLiteral("TTreeViewDelegate")))
            return true;
    return false;
}

// The shown items under `root` that pass `test`, in tree order.
void collect(QQuickItem* root, const std::function<bool(QQuickItem*)>& test, QList<QQuickItem*>& found)
{
    if (!root || !root->isVisible() || root->opacity() == 0.0)
        return;
    if (test(root))
        found << root;
    for (QQuickItem* child : root->childItems())
        collect(child, test, found);
}

QList<QQuickWindow*> shownWindows()
{
    QList<QQuickWindow*> windows;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (auto* quick = qobject_cast<QQuickWindow*>(window); quick && quick->isVisible())
            windows << quick;
    return windows;
}

QList<QQuickItem*> shownItems(const std::function<bool(QQuickItem*)>& test)
{
    QList<QQuickItem*> found;
    for (QQuickWindow* window : shownWindows())
        collect(window->contentItem()->parentItem() ? window->contentItem()->parentItem() : window->contentItem(), test,
                found);
    return found;
}

// The rows of the open menu (the popup's menu items), sub-menus' included
// only while they are open. A menu item placed in a bar of its own (the
// title bar's "Create new station") belongs to no menu and is not a row.
QList<QQuickItem*> shownMenuItems()
{
    return shownItems([](QQuickItem* item) {
        return item->inherits("QQuickMenuItem") && item->property("menu").value<QObject*>() != nullptr;
    });
}

int undoIndex()
{
    return vtl::CommandManager::inst()->undoStack()->index();
}

class ControlWalkWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static QTemporaryDir library;
        static QTemporaryDir work;
        stationFile = fs::path(work.path().toStdString()) / "Walk.msln";
        compiled = korvelle::test::WriteRunFixtureStation(stationFile, kProgram);
        window = korvelle::test::OpenMainWindowWithEveryPlugin(library);
    }

    void SetUp() override
    {
        if (!window)
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(compiled);
        window->requestActivate();
        EXPECT_TRUE(QTest::qWaitFor([] { return window->isActive(); }, 3000));
    }
    // The walk opens the station; the suite's other tests start without one.
    void TearDown() override
    {
        if (window)
            EXPECT_TRUE(korvelle::test::ResetWindow());
    }

    // Opens the walk's station and brings in the tool from the gallery.
    void openStation()
    {
        ASSERT_EQ(vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.openStation"),
                                                           {QString::fromStdString(stationFile.string())}),
                  QVariant(true));
        ASSERT_TRUE(QTest::qWaitFor([] { return vtl::visual::Scene::Get() && vtl::visual::Scene::Get()->HasVisual(Ids::robot); },
                                    10000));
        ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("Home")));
        ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("importTool")));
        // The gallery lays its tiles out as it opens: the tile is clicked at rest.
        ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("galleryTile_Torch-W22")));
        ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("importToolButton")));
        ASSERT_TRUE(QTest::qWaitFor([] { return !sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Tool).empty(); },
                                    5000));
        // A work object of the user's own: a built-in one has its pose menu disabled.
        const QVariant wobj = vtl::ActionManager::inst()->invokeAction(
            QStringLiteral("vtl.createWobjdata"),
            {uint(Ids::task), 0u, QStringLiteral("wobj_Walk"), QVariant::fromValue(vtl::rob::WObjData{})});
        ASSERT_GT(wobj.toUInt(), 0u);
        putBack();
        baseline = undoIndex();
        korvelle::test::TakeQmlWarnings();
    }

    // Menus, dialogs, editors and the right pane closed; the station's
    // changes since the walk began undone.
    void putBack()
    {
        // Closing one may bring up another (a dialog's question, say): again
        // until a look finds nothing open.
        for (int round = 0; round < 3; ++round) {
            bool closed = false;
            for (QObject* object : window->findChildren<QObject*>()) {
                if ((object->inherits("QQuickPopup") || object->inherits("QQuickAbstractDialog"))
                    && object->property("visible").toBool()) {
                    QMetaObject::invokeMethod(object, object->inherits("QQuickAbstractDialog") ? "reject" : "close");
                    closed = true;
                }
            }
            for (QQuickWindow* shown : shownWindows())
                if (shown != window) {
                    shown->close();
                    closed = true;
                }
            if (!closed)
                break;
            Settle(1);
        }
        auto* editors = core()->property("editors").value<QAbstractItemModel*>();
        while (editors && editors->rowCount() > 0) {
            const QString title = editors->data(editors->index(editors->rowCount() - 1, 0), Qt::UserRole + 2).toString();
            const int before = editors->rowCount();
            QMetaObject::invokeMethod(core(), "removeEditor", Q_ARG(QString, title));
            if (editors->rowCount() == before)
                break;
        }
        QMetaObject::invokeMethod(core(), "closeRightPane");
        if (baseline >= 0)
            while (undoIndex() > baseline && vtl::CommandManager::inst()->canUndo())
                vtl::CommandManager::inst()->undo();
        // The undone objects are shown again before the next click.
        Settle(1);
    }

    // Clicks what `press` finds and checks what follows; a problem is added
    // to `problems`, named by `where`.
    void check(const QString& where, const std::function<bool()>& press)
    {
        const qint64 from = korvelle::test::LogSize();
        clicked << where;
        korvelle::test::TakeQmlWarnings();
        if (!press()) {
            problems << where + QStringLiteral(": could not be clicked");
            putBack();
            return;
        }
        // What the click set off (an action, a pane with its dialog, a
        // message) has happened once its events are handled and it is drawn.
        Settle(2);
        QStringList found;
        const QString log = korvelle::test::LogSince(from);
        for (const QString& line : log.split(QLatin1Char('\n')))
            if (line.contains(QStringLiteral("Unknown action")) || line.contains(QStringLiteral("failed:")))
                found << line.section(QStringLiteral("] "), -1);
        for (QQuickWindow* shown : shownWindows()) {
            const QString name = shown->objectName();
            if ((name == QLatin1String("actionDialog") || name == QLatin1String("childActionDialog"))
                && shown->property("pane").value<QObject*>() == nullptr)
                found << QStringLiteral("its pane did not load");
        }
        for (const QString& warning : korvelle::test::TakeQmlWarnings())
            found << warning;
        putBack();
        // Undoing must bring every object of the station back.
        for (unsigned id : {unsigned(Ids::robot), unsigned(Ids::task), unsigned(Ids::block)})
            if (!sdf::SdfManager::Exists(id) && lost.insert(id).second)
                found << QStringLiteral("the object %1 is gone after the walk put the window back").arg(id);
        if (!found.isEmpty()) {
            problems << where + QStringLiteral(": ") + found.join(QStringLiteral("; "));
            std::cerr << problems.last().toStdString() << "\n";
        }
    }

    // Opens the menu with `open`, then follows `path` (an entry's index in
    // each menu level) through the sub-menus; the last entry of the path, or
    // the menu itself when the path is empty, is returned as its rows.
    static QList<QQuickItem*> follow(const std::function<bool()>& open, const QList<int>& path)
    {
        if (!open())
            return {};
        // A menu opens with the click; its rows are laid out for the next frame.
        Settle(2);
        QList<QQuickItem*> rows = shownMenuItems();
        if (rows.isEmpty())
            return {};
        rows = rowsOf(rows.first()->property("menu").value<QObject*>());
        for (int index : path) {
            if (index >= rows.size())
                return {};
            auto* sub = rows[index]->property("subMenu").value<QObject*>();
            if (!sub || !ClickItem(rows[index])
                || !QTest::qWaitFor([sub] { return sub->property("opened").toBool(); }, 2000))
                return {};
            Settle(1);
            rows = rowsOf(sub);
        }
        return rows;
    }

    static QList<QQuickItem*> rowsOf(QObject* menu)
    {
        QList<QQuickItem*> rows;
        for (QQuickItem* item : shownMenuItems())
            if (item->property("menu").value<QObject*>() == menu)
                rows << item;
        return rows;
    }

    // Clicks every enabled entry of the menu `open` shows at `path`, and of
    // each sub-menu in it, putting the window back between clicks.
    void walkMenu(const QString& where, const std::function<bool()>& open, const QList<int>& path)
    {
        QStringList texts;
        QList<bool> enabled;
        QList<bool> nested;
        for (QQuickItem* item : follow(open, path)) {
            texts << item->property("text").toString();
            enabled << item->isEnabled();
            nested << (item->property("subMenu").value<QObject*>() != nullptr);
        }
        putBack();
        for (int e = 0; e < texts.size(); ++e) {
            if (!enabled[e])
                continue;
            const QString entry = where + QStringLiteral(" / ") + texts[e];
            const QList<int> next = QList<int>(path) << e;
            if (nested[e]) {
                walkMenu(entry, open, next);
                continue;
            }
            check(entry, [&] {
                const QList<QQuickItem*> rows = follow(open, path);
                return e < rows.size() && rows[e]->property("text").toString() == texts[e] && ClickItem(rows[e]);
            });
        }
    }

    static inline QQuickWindow* window = nullptr;
    static inline fs::path stationFile;
    static inline bool compiled = false;
    int baseline = -1;
    QStringList problems;
    QStringList clicked;
    std::set<unsigned> lost;
};

QString keyOf(QQuickItem* button)
{
    return button->objectName();
}

// The enabled tool buttons of the shown tool group.
QList<QQuickItem*> groupButtons()
{
    QQuickItem* area = FindByObjectName(QStringLiteral("toolGroupArea"));
    QList<QQuickItem*> found;
    collect(area, [](QQuickItem* item) { return item->inherits("QQuickAbstractButton") && !item->objectName().isEmpty(); },
            found);
    return found;
}

QQuickItem* buttonOf(const QString& key)
{
    for (QQuickItem* button : groupButtons())
        if (keyOf(button) == key)
            return button;
    return nullptr;
}

// Expands every collapsed row of the shown trees, as they are when the
// station opens.
void expandAll(const std::function<QList<QQuickItem*>()>& rows)
{
    for (int round = 0; round < 8; ++round) {
        bool expanded = false;
        for (QQuickItem* row : rows())
            if (row->property("hasChildren").toBool() && !row->property("expanded").toBool())
                if (auto* view = row->property("treeView").value<QObject*>())
                    expanded |= QMetaObject::invokeMethod(view, "expand", Q_ARG(int, row->property("row").toInt()));
        if (!expanded)
            return;
        Settle(1);
    }
}

// Brings up the side pane of the activity of that id.
bool showActivity(const QString& id)
{
    QQuickWindow* window = korvelle::test::MainWindow();
    if (window->property("activeActivity").toString() == id)
        return true;
    QQuickItem* button = FindByObjectName(QStringLiteral("activityButton_") + id);
    return button && ClickItem(button)
           && QTest::qWaitFor([&] { return window->property("activeActivity").toString() == id; }, 3000);
}

} // namespace

// The shown tool group's tools, by key, in the bar's order.
QStringList shownKeys()
{
    QStringList keys;
    for (QQuickItem* button : groupButtons())
        keys << keyOf(button);
    return keys;
}

QStringList storedList(const QString& key)
{
    return VantrelSettings().value(key).toStringList();
}

TEST_F(ControlWalkWindowTest, SwitchToToolGroup_ByIdOrPosition)
{
    vtl::PluginSpec* spec = vtl::PluginManager::Spec(QStringLiteral("Core"));
    QObject* core = spec ? spec->plugin() : nullptr;
    ASSERT_NE(core, nullptr);
    const auto* groups = core->property("toolGroups").value<QAbstractItemModel*>();
    ASSERT_NE(groups, nullptr);
    const int idRole = groups->roleNames().key("id");
    int modeling = -1;
    for (int row = 0; row < groups->rowCount(); ++row)
        if (groups->index(row, 0).data(idRole).toString() == QStringLiteral("Modeling"))
            modeling = row;
    ASSERT_GT(modeling, 0);
    const auto invoke = [](const QString& id, int position) {
        return vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.switchToToolGroup"), {id, position});
    };
    EXPECT_EQ(invoke(QStringLiteral("Modeling"), 0), QVariant(true));
    EXPECT_EQ(core->property("currentToolGroup").toInt(), modeling);
    // The home plug-in registers Home first: position 1 is the Home page.
    EXPECT_EQ(invoke(QString(), 1), QVariant(true));
    EXPECT_EQ(groups->index(core->property("currentToolGroup").toInt(), 0).data(idRole).toString(),
              QStringLiteral("Home"));
    const int current = core->property("currentToolGroup").toInt();
    for (const auto& [id, position] : {std::pair{QStringLiteral("nope"), 1}, std::pair{QString(), 0},
                                       std::pair{QString(), groups->rowCount() + 1}})
        EXPECT_EQ(invoke(id, position), QVariant(false)) << id.toStdString() << " " << position;
    EXPECT_EQ(core->property("currentToolGroup").toInt(), current) << "a failed switch keeps the shown group";
}

TEST_F(ControlWalkWindowTest, UserToolGroup_MadeFilledOrderedAndDeletedFromTheTabsMenu)
{
    // A name the built-in groups hold is refused in words.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("toolGroupTab_Home")), Qt::RightButton));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("toolGroupMenu_new")));
    QQuickItem* name = FindByObjectName(QStringLiteral("toolGroupNameInput"));
    ASSERT_NE(name, nullptr);
    name->forceActiveFocus();
    name->setProperty("text", QStringLiteral("Home"));
    QTest::keyClick(window, Qt::Key_Return);
    QQuickItem* error = FindByObjectName(QStringLiteral("newToolGroupError"));
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->property("text").toString().contains(QStringLiteral("Home")));
    name->setProperty("text", QStringLiteral("Mine"));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("createToolGroupButton")));
    ASSERT_NE(FindByObjectName(QStringLiteral("toolGroupTab_Mine")), nullptr);
    EXPECT_EQ(storedList(QStringLiteral("Application/UserToolGroups")), QStringList{QStringLiteral("Mine")});
    EXPECT_TRUE(shownKeys().isEmpty());

    // Three tools from the table, then the first moved down and the last removed.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("toolGroupTab_Mine")), Qt::RightButton));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("toolGroupMenu_customise")));
    QQuickItem* table = FindByObjectName(QStringLiteral("toolTableBox"));
    ASSERT_NE(table, nullptr);
    for (int row : {0, 4, 59}) {   // Import Robot, Import Geometry, Start simulation
        table->setProperty("currentIndex", row);
        ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("addToolButton")));
    }
    const QStringList added{QStringLiteral("importRobot"), QStringLiteral("importGeometry"),
                            QStringLiteral("startSimulation")};
    EXPECT_EQ(storedList(QStringLiteral("Application/ToolGroupDesc/Mine")), added);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("customiseTool_0"))));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("moveToolDownButton")));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("customiseTool_2"))));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("removeToolButton")));
    const QStringList arranged{QStringLiteral("importGeometry"), QStringLiteral("importRobot")};
    EXPECT_EQ(storedList(QStringLiteral("Application/ToolGroupDesc/Mine")), arranged);
    Screenshot(QStringLiteral("toolgroup_customise"));
    putBack();
    Settle(2);
    EXPECT_EQ(shownKeys(), arranged);
    // Without a station its tools are disabled, and say so when hovered.
    QQuickItem* robotTool = buttonOf(QStringLiteral("importRobot"));
    ASSERT_NE(robotTool, nullptr);
    EXPECT_FALSE(robotTool->isEnabled());
    QTest::mouseMove(window, korvelle::test::Centre(robotTool));
    EXPECT_TRUE(QTest::qWaitFor([] {
        return !shownItems([](QQuickItem* item) {
                    return item->property("text").toString().endsWith(QStringLiteral("Open or create a station first."));
                }).isEmpty();
    }, 3000));
    Screenshot(QStringLiteral("toolgroup_user_bar"));
    QTest::mouseMove(window, QPoint(640, 400));

    // A built-in group cannot be deleted; the user's goes with its lists.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("toolGroupTab_Home")), Qt::RightButton));
    QQuickItem* remove = FindByObjectName(QStringLiteral("toolGroupMenu_delete"));
    ASSERT_NE(remove, nullptr);
    EXPECT_FALSE(remove->property("available").toBool());
    ASSERT_TRUE(ClickItem(remove));
    EXPECT_NE(FindByObjectName(QStringLiteral("toolGroupTab_Home")), nullptr);
    putBack();
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("toolGroupTab_Mine")), Qt::RightButton));
    ASSERT_TRUE(ClickWhenEnabled(QStringLiteral("toolGroupMenu_delete")));
    EXPECT_TRUE(QTest::qWaitFor([] {
        auto* groups = core()->property("toolGroups").value<QAbstractItemModel*>();
        return groups->match(groups->index(0, 0), Qt::UserRole + 1, QStringLiteral("Mine")).isEmpty();
    }, 3000));
    EXPECT_FALSE(VantrelSettings().contains(QStringLiteral("Application/UserToolGroups")));
    EXPECT_FALSE(VantrelSettings().contains(QStringLiteral("Application/ToolGroupDesc/Mine")));
    EXPECT_TRUE(korvelle::test::TakeQmlWarnings().isEmpty());
}

TEST_F(ControlWalkWindowTest, EveryEnabledToolAndTreeMenuEntryDoesWhatItSays)
{
    ASSERT_NO_FATAL_FAILURE(openStation());
    auto* groups = core()->property("toolGroups").value<QAbstractItemModel*>();
    ASSERT_NE(groups, nullptr);
    int walked = 0;
    for (int g = 0; g < groups->rowCount(); ++g) {
        const QString id = groups->data(groups->index(g, 0), Qt::UserRole + 1).toString();
        QQuickItem* tab = FindByObjectName(QStringLiteral("toolGroupTab_") + id);
        ASSERT_NE(tab, nullptr) << id.toStdString();
        ASSERT_TRUE(ClickItem(tab));
        Screenshot(QStringLiteral("walk_group_") + id);
        QStringList keys;
        for (QQuickItem* button : groupButtons()) {
            if (button->isEnabled() && button->opacity() > 0.5)
                keys << keyOf(button);
            else if (button->parentItem()->property("why").toString().isEmpty())
                problems << id + QStringLiteral(" / ") + keyOf(button) + QStringLiteral(": disabled without saying why");
        }
        for (const QString& key : keys) {
            const QString where = id + QStringLiteral(" / ") + key;
            check(where, [&] {
                QQuickItem* button = buttonOf(key);
                return button && ClickItem(button);
            });
            ++walked;
            // A tool that answers with a menu: each of its entries too.
            walkMenu(where, [&] {
                QQuickItem* button = buttonOf(key);
                return button && ClickItem(button);
            }, {});
        }
    }
    EXPECT_GT(walked, 20) << "the walk found too few enabled tools to be a walk";

    // The trees' rows, each row's menu entry by entry.
    for (const QString& activity : {QStringLiteral("core.layout"), QStringLiteral("TaskData")}) {
        ASSERT_TRUE(showActivity(activity));
        Settle(2);
        auto rows = [] { return shownItems(isTreeRow); };
        QStringList names;
        for (QQuickItem* row : rows())
            names << row->property("text").toString();
        Screenshot(QStringLiteral("walk_tree_") + activity);
        EXPECT_FALSE(names.isEmpty()) << activity.toStdString();
        for (int r = 0; r < names.size(); ++r) {
            // Found by its name, not its place: an entry may put its object
            // back at the tree's end, collapsed (a modified mechanism is).
            const int occurrence = int(std::count(names.begin(), names.begin() + r, names[r]));
            auto rowAt = [&]() -> QQuickItem* {
                expandAll(rows);
                int seen = 0;
                for (QQuickItem* row : rows())
                    if (row->property("text").toString() == names[r] && seen++ == occurrence)
                        return row;
                return nullptr;
            };
            // An entry may bring up another activity: the tree comes back first.
            walkMenu(activity + QStringLiteral(" / ") + names[r], [&] {
                QQuickItem* row = showActivity(activity) ? rowAt() : nullptr;
                return row && ClickItem(row, Qt::RightButton);
            }, {});
        }
    }
    // The walk goes into the menus a tool or a row answers with.
    for (const QString& entry : {QStringLiteral("Modeling / createSolid / Box"), QStringLiteral("core.layout / Robot / Rename")})
        EXPECT_TRUE(clicked.contains(entry)) << entry.toStdString() << " was not walked";
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}
