/*
 * Drives the interface patterns against small QML windows and checks the status they return, what
 * the window recorded of the clicks, and what was logged or left on disk. WindowFixture loads the
 * windows; derived fixtures add item models for the click tests, or a temporary workspace and a
 * debug message collector for the station tests. Where a pattern looks for the focus window, the
 * test loads the window and focuses it first. Many station tests expect a failed status, so the
 * passed steps and the remaining files tell how far the pattern got.
 */
#include "assist/PatternBase.h"
#include "assist/SceneManager.h"
#include "Fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>

#include <fstream>

#include <unistd.h>

namespace {

using assist::test::WindowFixture;
using namespace vtl::assist;

class PatternTest : public WindowFixture {
protected:
    void SetUp() override
    {
        // Grid rows: the display text differs from the user role a sort proxy is matched on.
        for (int i = 0; i < 12; ++i) {
            auto* row = new QStandardItem(QStringLiteral("Shown %1").arg(i));
            row->setData(QStringLiteral("family %1").arg(i), Qt::UserRole);
            gridSource.appendRow(row);
        }
        // No sort order or filter is set, so the proxy passes the rows on in source order and
        // proxy row 10 is still source row 10.
        proxy.setSourceModel(&gridSource);
        // Tree: Alpha > Beta, and Gamma; "Beta" is not at the top.
        auto* alpha = new QStandardItem(QStringLiteral("Alpha"));
        alpha->appendRow(new QStandardItem(QStringLiteral("Beta")));
        treeModel.appendRow(alpha);
        treeModel.appendRow(new QStandardItem(QStringLiteral("Gamma")));
    }

    QQuickWindow* loadPatterns(QObject* gridModel)
    {
        // The tree model is stored as a plain QObject pointer, the same form in which the grid
        // model arrives, so one function can pass either a proxy or a source model as the grid.
        return load("Patterns.qml", {{"gridModel", QVariant::fromValue(gridModel)},
                                     {"treeModel", QVariant::fromValue<QObject*>(&treeModel)}});
    }

    // Reads a property of the window, so it may be called only after loadPatterns has succeeded.
    QObject* topMenu() const { return window->property("topMenu").value<QObject*>(); }

    // The window's items refer to these models. TearDown drops the window before the fixture's
    // members are destroyed, so the models outlive their views.
    QStandardItemModel gridSource;
    QSortFilterProxyModel proxy;
    QStandardItemModel treeModel;
};

TEST_F(PatternTest, MenuAndTreePatterns_NeedAFocusWindowBeforeLookingAnythingUp)
{
    // No window is loaded here. A focus window left over from an earlier test would change the
    // expected status, so the test stops at once if there is one.
    ASSERT_EQ(QGuiApplication::focusWindow(), nullptr);
    EXPECT_EQ(ClickMenuItem("topMenu", {"First"}), StatusCode::NoWindow);
    EXPECT_EQ(ClickTreeItem(true, "tree", {"Alpha"}), StatusCode::NoWindow);
    EXPECT_EQ(ClickItem(true, "noSuchItem"), StatusCode::Failed) << "clicks need no focus window, only a target";
}

TEST_F(PatternTest, ClickItem_RefusesWhatAUserCouldNotClick)
{
    ASSERT_TRUE(loadPatterns(&proxy));
    EXPECT_EQ(ClickItem(true, "hiddenButton"), StatusCode::Failed);
    EXPECT_EQ(ClickItem(true, "disabledButton"), StatusCode::Failed);
    // A target that can be clicked succeeds in the same window, so the two failures above come
    // from the hidden and disabled items and not from the window.
    EXPECT_EQ(ClickItem(true, "recorder", "ByText"), StatusCode::OK);
}

TEST_F(PatternTest, ClickAndEnterText_WaitForATargetThatIsMadeAfterTheyStart)
{
    ASSERT_TRUE(loadPatterns(&proxy));
    auto* loader = child<QObject>("lateLoader");
    ASSERT_TRUE(loader);
    // Fires while ClickItem is already waiting, so the pattern has to keep the event loop running
    // and look again; a single lookup at the start would find nothing. The loader is the timer's
    // context, so the call is dropped if the loader goes first.
    QTimer::singleShot(400, loader, [loader] { loader->setProperty("active", true); });
    EXPECT_EQ(ClickItem(true, "lateButton"), StatusCode::OK);
    EXPECT_EQ(window->property("lateClicked").toInt(), 1);
    EXPECT_EQ(EnterText("typed", "lateInput"), StatusCode::OK);
    // Looked up anew because the input did not exist when the test began. A missing input gives an
    // empty string and a failed comparison, not a null access.
    QQuickItem* input = SceneManager::inst()->findItem("lateInput", QString());
    EXPECT_EQ(input ? input->property("text").toString() : QString(), "typed");
}

TEST_F(PatternTest, EnterText_FailsWhenTheInputTakesNoText)
{
    ASSERT_TRUE(loadPatterns(&proxy));
    EXPECT_EQ(EnterText("hello", "textInput"), StatusCode::OK);
    EXPECT_EQ(SceneManager::inst()->findItem("textInput", QString())->property("text").toString(), "hello");
    EXPECT_EQ(EnterText("again", "textInput"), StatusCode::OK);
    EXPECT_EQ(SceneManager::inst()->findItem("textInput", QString())->property("text").toString(), "again")
        << "the old text is cleared first";
    EXPECT_EQ(EnterText("hello", "notAnInput"), StatusCode::Failed);
    EXPECT_EQ(EnterText("hello", "noSuchInput"), StatusCode::Failed);
}

TEST_F(PatternTest, ClickGridItem_MatchesASortProxyOnTheUserRole)
{
    ASSERT_TRUE(loadPatterns(&proxy));
    // Row 10 shows "Shown 10" but carries "family 10" in the user role. Asking for the shown text
    // must fail and leave gridClicked at -1, its value before a click.
    EXPECT_EQ(ClickGridItem("sortGrid", "Shown 10"), StatusCode::Failed) << "the display text does not count";
    EXPECT_EQ(window->property("gridClicked").toInt(), -1);
    EXPECT_EQ(ClickGridItem("sortGrid", "family 10"), StatusCode::OK);
    EXPECT_EQ(window->property("gridClicked").toInt(), 10) << "a row scrolled into view first";
    EXPECT_EQ(ClickGridItem("plainList", "family 1"), StatusCode::Failed) << "a list view is not a grid";
}

TEST_F(PatternTest, ClickGridItem_MatchesAPlainModelOnTheDisplayText)
{
    // The same grid gets the source model directly, which turns the rule around: "Shown 4" is now
    // the text that matches, and row 4 reports the click.
    ASSERT_TRUE(loadPatterns(&gridSource));
    EXPECT_EQ(ClickGridItem("sortGrid", "Shown 4"), StatusCode::OK);
    EXPECT_EQ(window->property("gridClicked").toInt(), 4);
}

TEST_F(PatternTest, ClickMenuItem_LogsTheTopMenuWhenASubMenuEntryIsMissing)
{
    ASSERT_TRUE(loadPatterns(&proxy));
    ASSERT_TRUE(focus());
    // The menu is opened by the test itself, since ClickMenuItem is given a path inside a menu
    // that is already open.
    QMetaObject::invokeMethod(topMenu(), "open");
    settle();
    EXPECT_EQ(ClickMenuItem("topMenu", {}), StatusCode::Failed) << "an empty path clicks nothing";
    EXPECT_EQ(window->property("firstTriggered").toInt(), 0);

    // The path is taken step by step, so "First" is really triggered before "Deeper" is found
    // missing. A failed status therefore does not mean that nothing was clicked.
    EXPECT_EQ(ClickMenuItem("topMenu", {"First", "Deeper"}), StatusCode::Failed);
    EXPECT_EQ(window->property("firstTriggered").toInt(), 1) << "the first entry was clicked";
    // The new log text starts at the size the file had when the fixture was made, so messages of
    // earlier tests cannot satisfy this check.
    EXPECT_TRUE(newLogText().contains("Did not find menu item Deeper of menu topMenu")) << newLogText().toStdString();
}

// A menu popped up at the pointer is still being laid out when the pattern
// starts: the asked entry is clicked once it is where a click reaches it,
// every time.
TEST_F(PatternTest, ClickMenuItem_OnAJustOpenedMenuPicksTheAskedEntry)
{
    ASSERT_TRUE(loadPatterns(&proxy));
    ASSERT_TRUE(focus());
    QObject* menu = window->property("rowMenu").value<QObject*>();
    ASSERT_TRUE(menu);
    // The outcome depends on timing, so one good run proves little. The popup position moves along
    // too, from x 101 in the first run to x 150 in the last.
    for (int run = 1; run <= 50; ++run) {
        SCOPED_TRACE(run);
        QMetaObject::invokeMethod(window.get(), "popupRowMenu", Q_ARG(QVariant, 100 + run), Q_ARG(QVariant, 300));
        ASSERT_EQ(ClickMenuItem("rowMenu", {"Teach Instruction"}), StatusCode::OK);
        // The counter is not reset between runs, so run 3 expects exactly 3: a missed click and a
        // double click both show. The delete counter below stays at 0 unless a click lands on the
        // wrong entry.
        ASSERT_EQ(window->property("teachTriggered").toInt(), run);
        ASSERT_EQ(window->property("deleteTriggered").toInt(), 0);
        // The next run must start from a closed menu; otherwise it would meet one that is already
        // laid out and no longer test a fresh popup.
        ASSERT_TRUE(QTest::qWaitFor([menu] { return !menu->property("visible").toBool(); }, 2000));
    }
}

// The main window closes as its Close button closes it, also while a modal
// dialog of its own lies over the button and would take the click.
TEST_F(WindowFixture, CloseMainWindow_ClosesTheWindowAlsoUnderAModalDialog)
{
    for (const bool withDialog : {false, true}) {
        SCOPED_TRACE(withDialog ? "a dialog is open" : "nothing over the button");
        ASSERT_TRUE(load("Closing.qml"));
        if (withDialog) {
            QObject* dialog = window->property("dialog").value<QObject*>();
            QMetaObject::invokeMethod(dialog, "open");
            // Waits for opened and not just for the call, because the dialog has to lie over the
            // button before the close is tried.
            ASSERT_TRUE(QTest::qWaitFor([dialog] { return dialog->property("opened").toBool(); }, 2000));
        }
        EXPECT_EQ(CloseMainWindow(), StatusCode::OK);
        // The window may disappear only after the pattern has returned, so its visibility is
        // waited for.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !window->isVisible(); }, 2000));
        EXPECT_EQ(window->property("closings").toInt(), 1);
        // Tells the two ways of closing apart: the free button gets one click, while under the
        // dialog the window closes without a click on the button. In both cases it closes exactly
        // once.
        EXPECT_EQ(window->property("closeClicks").toInt(), withDialog ? 0 : 1);
        // load creates the new window before it releases the old one, so without this the closed
        // window would still exist while the next one is made.
        window.reset();
        settle();
    }
}

TEST_F(PatternTest, ClickTreeItem_WalksThePathLevelByLevel)
{
    ASSERT_TRUE(loadPatterns(&proxy));
    ASSERT_TRUE(focus());
    EXPECT_EQ(ClickTreeItem(true, "tree", {"Beta"}), StatusCode::Failed) << "Beta is not a top-level row";
    EXPECT_EQ(ClickTreeItem(true, "tree", {}), StatusCode::Failed);
    // Neither the misplaced name nor the empty path may click a row on its way to failing.
    EXPECT_EQ(window->property("treeClicked").toString(), "");
    // The first name is matched among the top rows and the second among the children of Alpha, so
    // Beta is reached only through its parent.
    EXPECT_EQ(ClickTreeItem(false, "tree", {"Alpha", "Beta"}), StatusCode::OK);
    EXPECT_EQ(window->property("treeClicked").toString(), "Beta") << "expanded and clicked";
    EXPECT_EQ(ClickTreeItem(true, "sortGrid", {"Alpha"}), StatusCode::Failed) << "a grid is not a tree";
}

TEST(TestGetPathTest, MapsWellKnownNamesOntoTheInstallFolder)
{
    QTemporaryDir dir;
    // Only the path is needed, and the folder is not made here. The test_output and case results
    // lie beside it, inside the same temporary folder.
    const QString install = dir.filePath("install");
    qputenv("VANTREL_INSTALL_PATH", "");
    EXPECT_EQ(TestGetPath("/somewhere/temp"), "/somewhere/temp") << "unchanged without the variable";

    qputenv("VANTREL_INSTALL_PATH", install.toUtf8());
    // The last part of a name decides, whatever folder precedes it: x/vantrel.rsc loses its x, and
    // /home/user/temp becomes test_output/temp. A .dll is placed under bin but a .so under lib,
    // and an unknown name gives an empty path.
    const struct {
        const char* name;
        QString expected;
    } cases[] = {
        {"korvelle", install + "/bin/korvelle"},
        {"x/vantrel.rsc", install + "/bin/vantrel.rsc"},
        {"/home/user/temp", dir.filePath("test_output/temp")},
        {"case", dir.filePath("case")},
        {"libgammaray.dll", install + "/bin/libgammaray.dll"},
        {"libgammaray.so", install + "/lib/libgammaray.so"},
        {"other", QString()},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TestGetPath(row.name), row.expected);
    }
    EXPECT_TRUE(QFileInfo(dir.filePath("test_output/temp")).isDir()) << "the temp folder is made";
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("case"))) << "the case folder is not";
    // The environment belongs to the whole process, so the variable would otherwise reach later
    // tests. The checks above do not end the test when they fail, so this line still runs.
    qunsetenv("VANTREL_INSTALL_PATH");
}

// The station pattern's checks, each step logged when it passed.
class StationPatternTest : public WindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("VANTREL_INSTALL_PATH", dir.filePath("install").toUtf8());
        // This is the folder that the install path set above leads to: test_output/temp beside
        // install.
        workspace = QDir(dir.filePath("test_output/temp"));
        ASSERT_TRUE(workspace.mkpath("."));
        messages.clear();
        previous = qInstallMessageHandler(&StationPatternTest::collect);
    }
    void TearDown() override
    {
        // Restored before the window is torn down, so messages from that step go to the earlier
        // handler. The base TearDown has to be called by name, since this override replaces it.
        qInstallMessageHandler(previous);
        qunsetenv("VANTREL_INSTALL_PATH");
        WindowFixture::TearDown();
    }

    // Qt takes a plain function as its handler, so this is static and the list it fills is static
    // as well. Messages of other types are dropped while it is installed.
    static void collect(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtDebugMsg)
            messages << message;
    }

    // A station folder as the system makes it: with its marker.
    void makeStation(const QString& name)
    {
        // Makes parent folders as well, so a name such as a/b works. The archive is written beside
        // the station folder, not inside it: a/b.msln next to a/b.
        ASSERT_TRUE(workspace.mkpath(name));
        std::ofstream(workspace.filePath(name + "/.korvelle-station").toStdString()) << "";
        std::ofstream(workspace.filePath(name + "/station.sdf").toStdString()) << "<sdf/>";
        std::ofstream(workspace.filePath(name + ".msln").toStdString()) << "zip";
    }

    // "Line ", the number and " passed.", with the debug stream's spaces between them.
    int passedLines() const { return messages.filter(QRegularExpression("^Line  \\d+  passed\\.$")).size(); }

    QTemporaryDir dir;
    QDir workspace;
    // Stays null if SetUp stops early; installing null then gives Qt its default handler back.
    QtMessageHandler previous = nullptr;
    static inline QStringList messages;
};

TEST_F(StationPatternTest, CreateStation_StopsAtTheFirstStepThatFails)
{
    ASSERT_TRUE(load("Station.qml"));
    EXPECT_EQ(CreateStation("smoke"), StatusCode::Failed) << "this window has no file menu";
    EXPECT_EQ(passedLines(), 1) << messages.join('\n').toStdString();
    EXPECT_TRUE(messages.first().startsWith("Line ")) << "selecting the window passed, nothing after";
    // The log quotes the failed check as it is written in the pattern, so rewording that call
    // changes the text expected here.
    EXPECT_TRUE(newLogText().contains(
        R"(failed: StatusCode::OK == ClickItem(true, "fileMenuPane_MenuItem", "Create new station"))"))
        << newLogText().toStdString();
}

TEST_F(StationPatternTest, CreateStation_InvalidNamesTouchNothing)
{
    ASSERT_TRUE(load("Station.qml"));
    // Gives the refused names something to destroy: a/b is a complete station, and keep.txt lies
    // in the folder that ".." would reach from the workspace.
    makeStation("a/b");
    std::ofstream(dir.filePath("test_output/keep.txt").toStdString()) << "kept";
    for (const char* name : {"", ".", "..", "a/b", "/abs", "a\\b"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CreateStation(name), StatusCode::Failed);
    }
    // A name whose files the folder cannot hold is refused before a click.
    EXPECT_EQ(CreateStation(QString(300, QLatin1Char('n'))), StatusCode::Failed);
    EXPECT_TRUE(newLogText().contains("the name is too long")) << newLogText().toStdString();
    // With a valid name the window selection passes and counts 1, so 0 shows that the names were
    // refused before the first step.
    EXPECT_EQ(passedLines(), 0) << "no step ran";
    EXPECT_TRUE(QFileInfo::exists(workspace.filePath("a/b/station.sdf")));
    EXPECT_TRUE(QFileInfo::exists(workspace.filePath("a/b.msln")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("test_output/keep.txt")));
}

// A workspace folder still to be made is the interface's to make: the steps
// run without it.
TEST_F(StationPatternTest, CreateStation_LeavesAFolderStillToBeMadeToTheInterface)
{
    ASSERT_TRUE(load("Station.qml"));
    // Without the install variable the default folder itself is the workspace.
    qunsetenv("VANTREL_INSTALL_PATH");
    const QString ws = DefaultWorkspaceFolder();
    // Removing a folder that does not exist also succeeds, so the test may start with or without
    // one.
    ASSERT_TRUE(QDir(ws).removeRecursively());
    EXPECT_EQ(CreateStation("fresh"), StatusCode::Failed) << "this window has no file menu";
    EXPECT_EQ(passedLines(), 1) << messages.join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(ws)) << "the pattern does not make the folder";

    // One that could not be made is refused before any step: a file stands in its way.
    const QString parent = QFileInfo(ws).absolutePath();
    ASSERT_TRUE(QDir(parent).removeRecursively());
    // A file stream creates no folders, so the level above must exist before the blocking file can
    // be written under the parent's name.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(parent).absolutePath()));
    std::ofstream(parent.toStdString()) << "in the way";
    // The first half left one passed line, which would be counted again below.
    messages.clear();
    EXPECT_EQ(CreateStation("fresh"), StatusCode::Failed);
    EXPECT_EQ(passedLines(), 0);
    EXPECT_TRUE(newLogText().contains("cannot be made")) << newLogText().toStdString();
    // The file is taken away again so that later tests can have a folder at this place.
    ASSERT_TRUE(QFile::remove(parent));
}

TEST_F(StationPatternTest, CreateStation_RemovesOnlyAStationFolderOfItsOwn)
{
    makeStation("old");
    // The user's own folder of that name, without the marker.
    ASSERT_TRUE(workspace.mkpath("plain"));
    std::ofstream(workspace.filePath("plain/notes.txt").toStdString()) << "mine";
    std::ofstream(workspace.filePath("plain.msln").toStdString()) << "zip";
    // An archive name taken by a folder.
    makeStation("odd");
    // The archive file must go first, because a folder cannot be made under a name that a file
    // holds.
    ASSERT_TRUE(QFile::remove(workspace.filePath("odd.msln")));
    ASSERT_TRUE(workspace.mkpath("odd.msln"));

    EXPECT_EQ(CreateStation("plain"), StatusCode::Failed);
    EXPECT_TRUE(QFileInfo::exists(workspace.filePath("plain/notes.txt")));
    EXPECT_TRUE(QFileInfo::exists(workspace.filePath("plain.msln")));
    EXPECT_EQ(CreateStation("odd"), StatusCode::Failed);
    EXPECT_TRUE(QFileInfo::exists(workspace.filePath("odd/station.sdf"))) << "nothing removed when either is refused";
    EXPECT_EQ(passedLines(), 0);

    // Without a main window the steps fail, after the old station went.
    EXPECT_EQ(CreateStation("old"), StatusCode::Failed);
    // The status is the same for the refused names and for this one, so only the missing folder
    // and archive show that the checks were passed and the removal ran.
    EXPECT_FALSE(QFileInfo::exists(workspace.filePath("old")));
    EXPECT_FALSE(QFileInfo::exists(workspace.filePath("old.msln")));
}

TEST_F(StationPatternTest, CreateStation_KeepsAStationOpenHereButTakesOverAStaleOne)
{
    char host[256] = {};
    // One byte is held back because a shortened host name need not end in a zero; the array is
    // zeroed, so the last byte always ends the string.
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    const auto lock = [&](const QString& name, long pid) {
        std::ofstream(workspace.filePath(name + "/.korvelle-lock").toStdString())
            << "host=" << host << "\npid=" << pid << "\n";
    };
    makeStation("openHere");
    // The test's own process number on this host stands for a station in use, since that process
    // is certainly running.
    lock("openHere", ::getpid());
    makeStation("stale");
    // A process that has ended: its number is above any the system hands out here.
    lock("stale", 0x7ffffffe);

    EXPECT_EQ(CreateStation("openHere"), StatusCode::Failed);
    EXPECT_TRUE(QFileInfo::exists(workspace.filePath("openHere/station.sdf")));
    EXPECT_TRUE(QFileInfo::exists(workspace.filePath("openHere.msln")));
    EXPECT_TRUE(newLogText().contains("is open; close it first"));

    EXPECT_EQ(CreateStation("stale"), StatusCode::Failed) << "no main window for the steps";
    EXPECT_FALSE(QFileInfo::exists(workspace.filePath("stale"))) << "the lock of an ended process does not hold";
}

// Without a name the pane keeps the name it proposes; the name step is
// then no step at all.
TEST_F(StationPatternTest, CreateAssembly_EntersOnlyAGivenName)
{
    // The steps column counts passed lines: five when the name is left alone, and six when
    // entering Fixtures adds one.
    const struct {
        const char* name;
        const char* created;
        int steps;
    } cases[] = {{"", "Assembly_1", 5}, {"Fixtures", "Fixtures", 6}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(load("Assembly.qml"));
        // The list is shared by both rows; without clearing it the second would count 5 and 6
        // together, 11 in all.
        messages.clear();
        EXPECT_EQ(CreateAssembly(row.name), StatusCode::OK) << newLogText().toStdString();
        EXPECT_EQ(window->property("created").toStringList(), QStringList{row.created});
        EXPECT_EQ(passedLines(), row.steps) << messages.join('\n').toStdString();
        window.reset();
        settle();
    }
}

class GrabTest : public WindowFixture {};

TEST_F(GrabTest, GrabCurrentWindow_MakesTheFolderAndKeepsEveryPicture)
{
    const QString folder = QDir::homePath() + "/Pictures/Screenshots";
    // Pictures from an earlier run would spoil the count of two at the end.
    QDir(folder).removeRecursively();
    ASSERT_TRUE(load("Station.qml"));
    ASSERT_TRUE(focus());
    QString first;
    QString second;
    // Both grabs follow each other at once, so a file name made only from the time in seconds
    // would let the second overwrite the first.
    ASSERT_EQ(GrabCurrentWindow(first), StatusCode::OK);
    ASSERT_EQ(GrabCurrentWindow(second), StatusCode::OK);
    EXPECT_NE(first, second) << "two pictures within a second keep both";
    for (const QString& file : {first, second}) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_TRUE(file.startsWith(folder));
        EXPECT_FALSE(QImage(file).isNull());
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2) << "no temporary file left";

    // A hidden window cannot be the focus window, so the grab is refused and the file name passed
    // in stays empty.
    window->hide();
    QString none;
    EXPECT_EQ(GrabCurrentWindow(none), StatusCode::NoWindow);
    EXPECT_TRUE(none.isEmpty());
}

} // namespace
