// Exporting from the real main window: the core and exporter plug-ins loaded
// from a program's plug-in folder, a station open, the worked example's task
// in it, and the user's clicks on the tool button, the settings and OK.
#include "ExportFixture.h"

#include "esys/ActionManager.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"
#include "qmlgui/VantrelSettings.h"
#include "support/MainWindowDriver.h"
#include "support/QuickItems.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace exportertest {
namespace {

using testsupport::FindItem;

// Hidden windows are passed over, so a dialog that is closed but still alive does not count as
// open. The result is null when no window matches, and also when the match is not a QQuickWindow,
// since qobject_cast then gives null.
QQuickWindow* topWindow(const QString& name)
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->objectName() == name && window->isVisible())
            return qobject_cast<QQuickWindow*>(window);
    return nullptr;
}

// Mouse events are sent to the window in its own coordinates, so the item's local centre is mapped
// to the scene first: an 80 by 30 item with its corner at (100, 50) is clicked at (140, 65). The
// assertion returns from this helper only; the calling test records the failure and goes on.
void click(QQuickItem* item)
{
    ASSERT_NE(item, nullptr);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

void shot(QQuickWindow* window, const QString& name)
{
    // mkpath() makes the folder with its parents and also succeeds when it exists already, so each
    // picture can ask for it.
    const QDir folder(QStringLiteral(KORVELLE_SCREENSHOT_DIR));
    folder.mkpath(QStringLiteral("."));
    window->grabWindow().save(folder.filePath(name + QStringLiteral(".png")));
}

// The tick boxes a column of the export tree shows: per row with a box,
// whether it takes clicks, and the tip it gives while it does not.
struct Tick {
    bool move = false;
    bool enabled = true;
    // Read from the cell whether or not the box is enabled; the tests only print it when an
    // expectation fails.
    QString tip;
};

// Cells are found by object name, the column's prefix followed by the row number, as in
// targetVar_3. Rows without a cell or with no visible box are skipped, so a position in the result
// is not a tree row. A missing tree gives an empty list, over which a loop of expectations would
// pass unseen; the callers therefore check the size first.
std::vector<Tick> ticks(QQuickItem* pane, const QString& column)
{
    std::vector<Tick> found;
    QQuickItem* tree = FindItem(pane, QStringLiteral("exportTree"));
    const int rows = tree ? tree->property("rows").toInt() : 0;
    for (int row = 0; row < rows; ++row) {
        QQuickItem* cell = FindItem(pane, column + QString::number(row));
        QQuickItem* box = cell ? FindItem(cell, QStringLiteral("cellCheckBox")) : nullptr;
        if (!box || !box->isVisible())
            continue;
        found.push_back({cell->property("isMove").toBool(), box->isEnabled(), cell->property("disabledTip").toString()});
    }
    return found;
}

// Fixture that rebuilds a program folder in a temporary directory, loads the plug-ins from it and
// finds the main window. Each test gets a fresh set, and TearDown() shuts the plug-in manager down
// again.
class ExportWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The skip comes before anything is changed, so `loaded` is still false and TearDown() has
        // nothing to undo.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "the window test runs under a display (xvfb-run)";
        // Each test loads the plug-ins and shuts them down: their window and
        // scene would outlast the suite in a process shared with others.
        loaded = korvelle::test::SuiteRunsAlone();
        if (!loaded)
            return;
        // The 3D view's materials.
        qputenv("KORVELLE_RESOURCES", RESOURCE_ZIP);
        // The temporary directory takes the layout of an installed program: the plug-in libraries
        // copied into plugins, with qml beside it as a link to the QML folder instead of a copy.
        QDir(folder.path()).mkdir(QStringLiteral("plugins"));
        for (const QString& plugin : {QStringLiteral(CORE_PLUGIN_FILE), QStringLiteral(EXPORTER_PLUGIN_FILE)})
            ASSERT_TRUE(QFile::copy(plugin, folder.filePath("plugins/" + QFileInfo(plugin).fileName())));
        QFile::link(QStringLiteral(KORVELLE_QML_DIR), folder.filePath(QStringLiteral("qml")));
        // The plug-in identifier and the search path have to be set before LoadPlugin() is called
        // below.
        vtl::PluginManager::SetIID(QStringLiteral(VTL_PLUGIN_IID));
        vtl::PluginManager::SetPluginPaths({folder.filePath(QStringLiteral("plugins"))});
        // The text editor: a program that records the file it was given.
        editor = folder.filePath(QStringLiteral("editor.sh"));
        record = folder.filePath(QStringLiteral("opened.txt"));
        QFile script(editor);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Each argument is appended to the record on a line of its own, so a second file or a
        // second start of the editor would show as an extra line. arg() replaces only %1; the %s
        // is left for the shell's printf. The quotes keep a record path with blanks in one piece.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '%1'\n").arg(record).toUtf8());
        script.close();
        // Without the owner's execute bit the script could not be started as a program.
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Written before the plug-ins load, and removed again in TearDown() so that the entry does
        // not outlive the test.
        VantrelSettings().setValue(QStringLiteral("text_editor"), editor);

        // Only Core is loaded by name. The next two checks require that this brought Exporter in
        // as well and made its plug-in object; the spec is checked first because the second check
        // dereferences it.
        ASSERT_TRUE(vtl::PluginManager::LoadPlugin(QStringLiteral("Core")));
        ASSERT_NE(vtl::PluginManager::Spec(QStringLiteral("Exporter")), nullptr);
        ASSERT_NE(vtl::PluginManager::Spec(QStringLiteral("Exporter"))->plugin(), nullptr);
        window = topWindow(QStringLiteral("mainWindow"));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown() after a skip or a failed assertion in SetUp() too. `loaded`
        // tells a test that never touched the plug-ins from one that stopped halfway, which still
        // has to be shut down.
        if (!loaded)
            return;
        VantrelSettings().remove(QStringLiteral("text_editor"));
        vtl::PluginManager::inst()->shutdown();
    }

    // Searches the main window only. Items of the action dialog and the message box are sought
    // from the content item of those windows.
    QQuickItem* item(const QString& name) { return FindItem(window->contentItem(), name); }

    // The export settings in the action dialog after a click on the tool.
    QQuickItem* openSettings(const QString& tool)
    {
        // Each step that fails, the button, the dialog or the pane, gives null, so callers assert
        // on the result before using it. `dialog` is set on the way and serves for pictures and
        // hovering afterwards.
        QQuickItem* button = item(tool);
        if (!button)
            return nullptr;
        click(button);
        if (!QTest::qWaitFor([] { return topWindow(QStringLiteral("actionDialog")) != nullptr; }, 5000))
            return nullptr;
        dialog = topWindow(QStringLiteral("actionDialog"));
        QQuickItem* pane = nullptr;
        // The assignment is also the condition: the search is repeated while events are processed,
        // and the first pane found ends the wait and stays in `pane`. The window can be visible
        // before its content is there, hence a wait of its own.
        if (!QTest::qWaitFor([&] { return (pane = FindItem(dialog->contentItem(), QStringLiteral("exporterConfig"))); }, 5000))
            return nullptr;
        return pane;
    }

    // Deleted with its content when the fixture object is destroyed, which is after TearDown() has
    // shut the plug-ins down.
    QTemporaryDir folder;
    QString editor;
    QString record;
    QQuickWindow* window = nullptr;
    // Null until openSettings() has found the dialog for the first time.
    QQuickWindow* dialog = nullptr;
    bool loaded = false;
};

// The first export goes into an empty folder, the second meets a file that is already there.
// Before the second one the program is swapped for an empty file, so its size shows whether the
// writer waited for the answer: 0 while the question is open, above 0 after Yes.
TEST_F(ExportWindow, ExportToRapidWritesTheModuleAsksBeforeReplacingAndOpensTheEditor)
{
    // The Exporter tool group, as a click on its tab chooses it.
    QObject* core = vtl::PluginManager::Spec(QStringLiteral("Core"))->plugin();
    // The test knows Core only as a QObject, so the list of tool groups and the current group are
    // reached through its properties.
    const QAbstractItemModel* groups = core->property("toolGroups").value<QAbstractItemModel*>();
    // Stays -1 when no group has the name, and the assertion after the loop then stops the test
    // before -1 could be set as the current group.
    int exporterRow = -1;
    for (int row = 0; row < groups->rowCount(); ++row)
        if (groups->index(row, 0).data(Qt::UserRole + 1).toString() == QLatin1String("Exporter"))
            exporterRow = row;
    ASSERT_GE(exporterRow, 0);
    core->setProperty("currentToolGroup", exporterRow);
    // The tool is there but does nothing without a station.
    ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("exportToRAPID")); }, 5000));
    EXPECT_FALSE(vtl::ActionManager::inst()->isEnabled(QStringLiteral("vtl.exportToRAPID")));

    // Holds the station and the exported programs, apart from the fixture's folder with the
    // plug-ins.
    QTemporaryDir work;
    ASSERT_EQ(vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.newStation"),
                                                        {QStringLiteral("Cell"), work.filePath("stations")}),
              QVariant(true));
    EXPECT_TRUE(vtl::ActionManager::inst()->isEnabled(QStringLiteral("vtl.exportToRAPID")));
    // Joint moves only: this station has no robot to reach targets with.
    ExportTask task;
    ExportTask::Move a{"moveabsj", "jt3"}, b{"moveabsj", "jt4"};
    a.joints.robJointA = joints(0, 0, 0, 0, 90, 0);
    b.joints.robJointA = joints(10, 0, 0, 0, 90, 0);
    task.generic("Path_1", {a, b});

    QQuickItem* pane = openSettings(QStringLiteral("exportToRAPID"));
    ASSERT_NE(pane, nullptr);
    // The writer is recognised by its meta-object's class name, without a cast to the exporter's
    // type.
    QObject* writer = pane->property("writer").value<QObject*>();
    ASSERT_NE(writer, nullptr);
    EXPECT_STREQ(writer->metaObject()->className(), "plugin::exporter::RapidExporterModel");
    // The pane passes the task to its writer by itself, at a moment the test does not control. The
    // tree and the export below only mean something once the writer has this task's id.
    ASSERT_TRUE(QTest::qWaitFor([&] { return writer->property("taskId").toUInt() == task.task->getId(); }, 5000));
    QQuickItem* path = FindItem(pane, QStringLiteral("exportSavePath"));
    ASSERT_NE(path, nullptr);
    const QString out = work.filePath(QStringLiteral("programs"));
    QDir().mkpath(out);
    path->setProperty("text", out);
    // Gives the interface 300 ms to lay out and draw before the pictures are taken and the cells
    // looked up.
    QTest::qWait(300);
    shot(dialog, QStringLiteral("exporter_settings"));
    shot(window, QStringLiteral("exporter_main_window"));
    // The check tree shows the task's data and the path with its moves.
    QQuickItem* tree = FindItem(pane, QStringLiteral("exportTree"));
    ASSERT_NE(tree, nullptr);
    // The task, its four groups, one work object, one tool, one speed, Path_1 and its two moves: 1
    // + 4 + 3 + 1 + 2 = 11.
    EXPECT_GE(tree->property("rows").toInt(), 11);
    EXPECT_EQ(testsupport::HeaderFault(pane, {QStringLiteral("Name"), QStringLiteral("Synchronize"),
                                              QStringLiteral("Target Var")})
                  .toStdString(),
              "");
    // Every Synchronize and Target Var tick takes clicks, a move's too.
    const std::vector<Tick> named = ticks(pane, QStringLiteral("targetVar_"));
    // One box for each of the two moves; rows that are not moves show none in this column.
    EXPECT_EQ(named.size(), 2u);
    for (const Tick& tick : named)
        EXPECT_TRUE(tick.enabled);
    const std::vector<Tick> synchronized = ticks(pane, QStringLiteral("synchronize_"));
    EXPECT_GE(synchronized.size(), 4u);
    for (const Tick& tick : synchronized)
        EXPECT_TRUE(tick.enabled) << tick.tip.toStdString();
    // A pressed row is the current one: grey, not a selection's colour; the
    // columns stand 1 pixel apart.
    EXPECT_EQ(tree->property("columnSpacing").toDouble(), 1.0);
    QQuickItem* name = FindItem(tree, QStringLiteral("nodeText"));
    ASSERT_NE(name, nullptr);
    // The row's state is not on the text but on an item around it. The loop climbs to the nearest
    // one with a treeView property, which is then asked for `current` and `background`. Climbing
    // past the root leaves null, which the assertion catches.
    QQuickItem* node = name;
    while (node && !node->property("treeView").isValid())
        node = node->parentItem();
    ASSERT_NE(node, nullptr);
    click(name);
    ASSERT_TRUE(QTest::qWaitFor([&] { return node->property("current").toBool(); }, 3000));
    auto* background = node->property("background").value<QQuickItem*>();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->property("color").value<QColor>(), QColor(QStringLiteral("#6B6B6B")));

    click(FindItem(pane, QStringLiteral("exportOk")));
    const QString file = out + QStringLiteral("/rapid.mod");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(file); }, 5000));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_TRUE(bytes.startsWith("MODULE module_1\r\n"));
    // Equal counts mean that no line feed stands without its carriage return.
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    // The editor runs as a process of its own, so its record can appear later than the program
    // file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(record); }, 5000));
    QFile opened(record);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    // trimmed() takes off the line feed the script writes after the path. A second recorded line
    // would stay and fail the comparison.
    EXPECT_EQ(opened.readAll().trimmed(), file.toUtf8());
    opened.close();

    // The second time the user is asked first.
    pane = openSettings(QStringLiteral("exportToRAPID"));
    ASSERT_NE(pane, nullptr);
    FindItem(pane, QStringLiteral("exportSavePath"))->setProperty("text", out);
    // The temporary QFile creates the empty file and closes it at the end of the statement, so
    // nothing holds it open during the export.
    QFile::remove(file);
    QFile(file).open(QIODevice::WriteOnly);
    click(FindItem(pane, QStringLiteral("exportOk")));
    QQuickWindow* box = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (box = topWindow(QStringLiteral("messageBox"))); }, 5000));
    QTest::qWait(300);
    EXPECT_NE(box->contentItem()->property("visible"), QVariant(false));
    shot(box, QStringLiteral("exporter_replace_question"));
    EXPECT_EQ(box->property("text").toString(),
              QLatin1String("The file already exists. Are you sure you want to replace it?"));
    // Still empty while the question is open: nothing is written before the answer.
    EXPECT_EQ(QFileInfo(file).size(), 0);
    click(FindItem(box->contentItem(), QStringLiteral("messageBoxButton_Yes")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(file).size() > 0; }, 5000));
    QFile again(file);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // The task has not changed, so the replaced file must equal the first export byte for byte.
    EXPECT_EQ(again.readAll(), bytes);
}


// The GSK and FANUC tools write their programs with the task's moves.
TEST_F(ExportWindow, ExportToGskAndFanucWriteTheirPrograms)
{
    QObject* core = vtl::PluginManager::Spec(QStringLiteral("Core"))->plugin();
    const QAbstractItemModel* groups = core->property("toolGroups").value<QAbstractItemModel*>();
    // A missing group would show in the first round below, where the tool's button is awaited in
    // vain.
    for (int row = 0; row < groups->rowCount(); ++row)
        if (groups->index(row, 0).data(Qt::UserRole + 1).toString() == QLatin1String("Exporter"))
            core->setProperty("currentToolGroup", row);
    QTemporaryDir work;
    ASSERT_EQ(vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.newStation"),
                                                        {QStringLiteral("Cell"), work.filePath("stations")}),
              QVariant(true));
    // Joint moves only: this station has no robot to find joints for targets.
    ExportTask task;
    ExportTask::Move a{"moveabsj", "jt3"}, b{"moveabsj", "jt4"};
    a.joints.robJointA = joints(0, 0, 0, 0, 90, 0);
    b.joints.robJointA = joints(10, 0, 0, 0, 90, 0);
    task.generic("Path_1", {a, b});

    // `file` is the name each writer gives its program by itself, and `start` is what the saved
    // bytes must begin with.
    struct Row { const char* tool; const char* className; const char* file; const char* start; };
    const Row rows[] = {
        {"exportToGSK", "plugin::exporter::GskExporterModel", "op_1.PRL", "#Modification Date:"},
        {"exportToFanuc", "plugin::exporter::FanucExporterModel", "PROG01.LS", "/PROG PROG01\r\n/ATTR\r\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tool);
        ASSERT_TRUE(QTest::qWaitFor([&] { return item(QString(r.tool)); }, 5000));
        EXPECT_TRUE(vtl::ActionManager::inst()->isEnabled(QStringLiteral("vtl.") + r.tool));
        QQuickItem* pane = openSettings(QString::fromLatin1(r.tool));
        ASSERT_NE(pane, nullptr);
        QObject* writer = pane->property("writer").value<QObject*>();
        ASSERT_NE(writer, nullptr);
        EXPECT_STREQ(writer->metaObject()->className(), r.className);
        ASSERT_TRUE(QTest::qWaitFor([&] { return writer->property("taskId").toUInt() == task.task->getId(); }, 5000));
        // A folder for each tool, so that no earlier file is in the way and no replace question
        // comes up.
        const QString out = work.filePath(QString::fromLatin1(r.tool));
        QDir().mkpath(out);
        FindItem(pane, QStringLiteral("exportSavePath"))->setProperty("text", out);
        QTest::qWait(300);
        // Target Var takes clicks in every language.
        const std::vector<Tick> named = ticks(pane, QStringLiteral("targetVar_"));
        EXPECT_EQ(named.size(), 2u);
        for (const Tick& tick : named)
            EXPECT_TRUE(tick.enabled) << tick.tip.toStdString();
        shot(dialog, QStringLiteral("exporter_settings_") + r.tool);
        // Done in the GSK round only; `r` is a reference into `rows`, so its address tells the
        // round. The second click turns the option on again, otherwise the export below would
        // print the program and the wait for the file would fail.
        if (&r == &rows[0]) {
            // Without new files the name, the folder and Browse are off, saying why.
            click(FindItem(pane, QStringLiteral("generateNewFiles")));
            QQuickItem* browse = FindItem(pane, QStringLiteral("exportBrowse"));
            ASSERT_NE(browse, nullptr);
            EXPECT_FALSE(browse->isEnabled());
            // The button is disabled at this point, and its tip must show all the same when the
            // pointer rests on it.
            korvelle::test::HoverAt(dialog, browse->mapToScene(QPointF(browse->width() / 2, browse->height() / 2)).toPoint());
            EXPECT_NE(korvelle::test::FindShownTip(QStringLiteral(
                          "Generate New Files is off: the program is printed to the standard output, no file is written")),
                      nullptr);
            shot(dialog, QStringLiteral("exporter_settings_no_new_files"));
            click(FindItem(pane, QStringLiteral("generateNewFiles")));
            EXPECT_TRUE(browse->isEnabled());
        }
        click(FindItem(pane, QStringLiteral("exportOk")));
        const QString file = out + "/" + r.file;
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(file); }, 5000));
        QFile saved(file);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        EXPECT_TRUE(bytes.startsWith(r.start)) << bytes.left(80).toStdString();
        // Either text proves that the second move was written: point 2 in the FANUC listing, or in
        // the GSK job a MOVJ line that begins with the 10 degrees of move `b`.
        EXPECT_TRUE(bytes.contains("J P[ 2] 10% FINE;") || bytes.contains("MOVJ P*(10.0000, ")) << bytes.toStdString();
    }
}

} // namespace
} // namespace exportertest
