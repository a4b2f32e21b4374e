// The environment's file checks, screens, settings and the queued clearing of
// the trees when a station is closed.
#include "SettingsStore.h"

#include "qmlgui/Environment.h"
#include "qmlgui/VantrelSettings.h"
#include "qmlgui/model/LayoutModel.h"
#include "qmlgui/model/StationDataModel.h"

#include "common/AtomicFile.h"
#include "station/Manager.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>

#include <xcb/xcb.h>

namespace {

using vtl::gui::Environment;
using InputError = Environment::InputError;

TEST(Environment, CheckInputTestsNameThenPathThenFolderThenFile)
{
    // Each row changes one thing against its neighbours, so the expected error shows which test
    // ran first. An empty name with a missing path still reports EmptyStation, so the name is
    // judged before the path. "cell" in the missing folder reports Invalid rather than
    // DuplicateStation, so the folder is judged before the file.
    QTemporaryDir dir;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file, so cell.vtlib is on disk before checkInput looks for it.
    std::ofstream((dir.path() + "/cell.vtlib").toStdString()) << "x";
    Environment environment;
    const QString missing = dir.path() + "/missing";
    const std::tuple<QString, QString, InputError> cases[] = {
        {"", "", InputError::EmptyStation},
        {"", missing, InputError::EmptyStation},
        {"cell", "", InputError::EmptyPath},
        {"cell", missing, InputError::Invalid},
        {"cell", dir.path(), InputError::DuplicateStation},
        {"cell2", dir.path(), InputError::None},
    };
    // With name "cell" and extension ".vtlib" the file looked for is cell.vtlib, which exists and
    // gives DuplicateStation; "cell2" leads to cell2.vtlib, which does not, and gives None.
    for (const auto& [name, path, expected] : cases) {
        SCOPED_TRACE((name + " in " + path).toStdString());
        EXPECT_EQ(environment.checkInput(name, ".vtlib", path), expected);
    }
    // The extension is appended as given.
    EXPECT_EQ(environment.checkInput("cell", "vtlib", dir.path()), InputError::None);
}

TEST(Environment, FoldersNotifyOnlyWhenTheyChange)
{
    Environment environment;
    QSignalSpy changed(&environment, &Environment::lastSavedCodeFolderChanged);
    // setProperty returns true only for a property the class declares. An undeclared name would
    // become a dynamic property and return false, so the assertion also guards the property's
    // name.
    ASSERT_TRUE(environment.setProperty("lastSavedCodeFolder", "/tmp/code"));
    // The same value is written again on purpose: the write succeeds but must not emit, which
    // keeps the count below at 1.
    ASSERT_TRUE(environment.setProperty("lastSavedCodeFolder", "/tmp/code"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(environment.property("lastSavedCodeFolder").toString(), "/tmp/code");
}

TEST(Environment, AConstructedEnvironmentIsCreatableFromTheWidgetModule)
{
    // One Environment is constructed before the component is compiled, because the test is about
    // the import resolving once such an object exists.
    Environment environment;
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import vantrel.widget 1.0\nEnvironment {}\n", QUrl());
    // create() hands the object to the caller, so the unique_ptr owns it. It is declared after the
    // engine and the component and is therefore destroyed before both.
    std::unique_ptr<QObject> created(component.create());
    ASSERT_TRUE(created) << component.errorString().toStdString();
    EXPECT_TRUE(qobject_cast<Environment*>(created.get()));
    // The markup must yield an instance of its own, not the one constructed above.
    EXPECT_NE(created.get(), &environment);
}

TEST(Environment, UrlsAndPaths)
{
    Environment environment;
    // Percent escapes are decoded on the way to a path: %20 becomes a space. The opposite call is
    // expected to give a URL written with a plain space.
    EXPECT_EQ(environment.urlToLocalPath(QUrl("file:///tmp/a%20b.txt")), "/tmp/a b.txt");
    EXPECT_EQ(environment.urlFromLocalPath("/tmp/a b.txt"), "file:///tmp/a b.txt");
    EXPECT_EQ(environment.getFileName(QUrl("file:///tmp/cell%20one.vtlib")), "cell one.vtlib");
    EXPECT_TRUE(environment.exists(QDir::tempPath()));
    EXPECT_FALSE(environment.exists(QDir::tempPath() + "/no-such-thing-here"));
}

TEST(Environment, ScreenQueriesOverOneTwoAndThreeScreens)
{
    using Area = Environment::ScreenArea;
    struct Case
    {
        std::vector<Area> screens;
        QPoint cursor;
        // The two available values belong to the screen under the cursor, maxHeight is the largest
        // height over the whole list, and secondary is 0 when there is no second screen.
        int available, availableHeight, maxHeight, primary, secondary;
    };
    // In the two-screen row the cursor at x = 2000 lies in the screen that starts at 1920, so the
    // available size is 1280 by 1400, while the primary width stays 1920. In the three-screen row
    // the secondary width is 1024, not the 800 of the earlier non-primary screen.
    const Case cases[] = {
        {{{QRect(0, 0, 1920, 1040), true}}, QPoint(10, 10), 1920, 1040, 1040, 1920, 0},
        {{{QRect(0, 0, 1920, 1040), true}, {QRect(1920, 0, 1280, 1400), false}},
         QPoint(2000, 10), 1280, 1400, 1400, 1920, 1280},
        // The last non-primary screen in the list; the cursor off every screen
        // gives the primary one.
        {{{QRect(-800, 0, 800, 600), false}, {QRect(0, 0, 1920, 1040), true}, {QRect(1920, 0, 1024, 700), false}},
         QPoint(-5000, -5000), 1920, 1040, 1040, 1920, 1024},
    };
    Environment environment;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screens.size());
        // The sources refer to the current case instead of copying it, so they are installed anew
        // in every round and replaced once more after the loop.
        environment.setScreenSource([&] { return c.screens; }, [&] { return c.cursor; });
        EXPECT_EQ(environment.getScreenSize(), int(c.screens.size()));
        EXPECT_EQ(environment.getAvailableWidth(), c.available);
        EXPECT_EQ(environment.getAvailableHeight(), c.availableHeight);
        EXPECT_EQ(environment.getMaxAvailableHeight(), c.maxHeight);
        EXPECT_EQ(environment.getPrimaryAvailableWidth(), c.primary);
        EXPECT_EQ(environment.getSecondaryAvailableWidth(), c.secondary);
    }
    // With an empty list there is no primary screen to fall back on, and the sizes must come out
    // as 0.
    environment.setScreenSource([] { return std::vector<Area>(); }, [] { return QPoint(); });
    EXPECT_EQ(environment.getMaxAvailableHeight(), 0);
    EXPECT_EQ(environment.getAvailableWidth(), 0);
    EXPECT_EQ(environment.getSecondaryAvailableWidth(), 0);
}

using EnvironmentSettings = SettingsStore;

TEST_F(EnvironmentSettings, TextRenderingFollowsTheStoredSetting)
{
    QQuickWindow window;
    // The order of the rows matters: the first needs a store without the setting, and what a later
    // row writes stays there. "Native" with a capital is not recognised and gives Qt rendering, so
    // the comparison is case-sensitive.
    const std::pair<QVariant, QQuickWindow::TextRenderType> cases[] = {
        {QVariant(), QQuickWindow::QtTextRendering},
        {"native", QQuickWindow::NativeTextRendering},
        {"Native", QQuickWindow::QtTextRendering},
    };
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored.toString().toStdString());
        // An invalid variant stands for a setting that was never stored, so nothing is written for
        // it.
        if (stored.isValid())
            VantrelSettings().setValue("gl_text_render_type", stored);
        // A new Environment per row makes init() read the setting afresh; init() also has to
        // announce the pixel ratio exactly once.
        Environment environment;
        QSignalSpy ratio(&environment, &Environment::devicePixelRatioChanged);
        environment.init(&window);
        EXPECT_EQ(QQuickWindow::textRenderType(), expected);
        EXPECT_EQ(ratio.count(), 1);
    }
    // An unrecognised value is treated as Qt rendering but left in the store as it was.
    EXPECT_EQ(VantrelSettings().value("gl_text_render_type").toString(), "Native");
    // The render type is a static of QQuickWindow shared by the whole process, so it is put back
    // for the tests that follow.
    QQuickWindow::setTextRenderType(QQuickWindow::QtTextRendering);
}

TEST_F(EnvironmentSettings, AMissingRenderSettingIsStoredAndTheLanguageIsOnlyRead)
{
    QQuickWindow window;
    Environment environment;
    environment.init(&window);
    EXPECT_EQ(VantrelSettings().value("gl_text_render_type").toString(), "qt");
    // Reading comes before the contains() check on purpose: a getter that stored a default would
    // be caught by the next line.
    EXPECT_EQ(environment.getLanguageString(), "");
    EXPECT_FALSE(VantrelSettings().contains("language"));
    // The value is stored after the environment was constructed and initialised, so
    // getLanguageString() has to look it up at the time of the call.
    VantrelSettings().setValue("language", "zh_CN");
    EXPECT_EQ(environment.getLanguageString(), "zh_CN");
    EXPECT_EQ(environment.property("lastSavedCodeFolder").toString(),
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Vantrel/snippets");
    EXPECT_FALSE(environment.property("lastOpenedLibraryFolder").toString().isEmpty());
}

// The process-wide trees, replaced by fresh ones for one test.
struct Trees
{
    // std::exchange installs the new tree and returns the old pointer in one step, so the previous
    // value is kept for the destructor.
    Trees()
        : previousLayout(std::exchange(vtl::gui::gLayoutModel, &layout))
        , previousData(std::exchange(vtl::gui::gStationDataModel, &data))
    {
    }
    // The destructor body runs before the members are destroyed, so the globals stop pointing at
    // layout and data while both still exist.
    ~Trees()
    {
        vtl::gui::gLayoutModel = previousLayout;
        vtl::gui::gStationDataModel = previousData;
    }
    void fill(vtl::gui::TreeModel& tree, unsigned id)
    {
        // An invalid index stands for the root, so the row lands at the top level, where
        // rowCount() without arguments counts it.
        tree.appendItem(tree.itemFromIndex({}), "row", vtl::gui::TreeItemType::Part, id);
    }
    // The trees are declared before the saved pointers because members are initialised in
    // declaration order: both trees are built before the globals are pointed at them.
    vtl::gui::LayoutModel layout;
    vtl::gui::StationDataModel data;
    vtl::gui::LayoutModel* previousLayout;
    vtl::gui::StationDataModel* previousData;
};

TEST(Environment, CloseStationClearsTheTreesFromTheEventLoop)
{
    // Trees comes before the environment, so it is destroyed after it and the globals stay valid
    // for the environment's whole life.
    Trees trees;
    trees.fill(trees.layout, 910001);
    trees.fill(trees.data, 910002);
    QQuickWindow window;
    Environment environment;
    environment.init(&window);
    emit environment.closeStation();
    EXPECT_EQ(trees.layout.rowCount(), 1) << "not while the emitting code runs";
    // Clearing is queued by closeStation, so it happens here and not inside the emit; the row
    // count of 1 just above proves the difference.
    QCoreApplication::processEvents();
    EXPECT_EQ(trees.layout.rowCount(), 0);
    EXPECT_EQ(trees.data.rowCount(), 0);
}

TEST(Environment, AStationOpenedRightAfterTheCloseKeepsItsTrees)
{
    Trees trees;
    trees.fill(trees.layout, 910011);
    trees.fill(trees.data, 910012);
    QQuickWindow window;
    Environment environment;
    environment.init(&window);
    emit environment.closeStation();
    // The next station loads into the layout tree before the queue runs.
    trees.layout.clearModel();
    // The layout tree now holds row 910013 of the next station, while the data tree still holds
    // 910012 of the closed one. The queued clearing must tell the two apart, although both trees
    // have one row.
    trees.fill(trees.layout, 910013);
    QCoreApplication::processEvents();
    EXPECT_EQ(trees.layout.rowCount(), 1) << "the new station's tree stays";
    EXPECT_EQ(trees.data.rowCount(), 0) << "the tree not loaded again is cleared";
}

TEST(Environment, TryDeleteRemovesOnlyRegularFilesOfTheOpenStationsFolder)
{
    namespace fs = std::filesystem;
    QTemporaryDir outsideDir;
    const fs::path outside = outsideDir.path().toStdString() + "/outside.txt";
    std::ofstream(outside) << "keep";
    Environment environment;
    EXPECT_FALSE(environment.tryDelete(QString::fromStdString(outside.string()))) << "no station is open";

    // mkdtemp replaces the trailing X characters in the buffer itself, so it needs a writable
    // string, and afterwards pattern holds the real folder name.
    std::string pattern = (vtl::common::GetPrivateTempDir() / "environment-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    // Creating the station also opens it. From here dir counts as the open station's folder, and
    // Cell/data exists for the file written below.
    vtl::station::Create(dir / "Cell.x");
    const auto path = [](const fs::path& p) { return QString::fromStdString(p.string()); };
    const fs::path inside = dir / "old.vtlib";
    const fs::path deeper = dir / "Cell" / "data" / "old.pcd";
    std::ofstream(inside) << "x";
    std::ofstream(deeper) << "x";
    // The link lies inside the folder but leads to the file outside. Deleting through it must be
    // refused, and the outside file must still be there afterwards.
    fs::create_symlink(outside, dir / "link.txt");
    fs::create_directory(dir / "folder");

    EXPECT_FALSE(environment.tryDelete(path(outside)));
    EXPECT_FALSE(environment.tryDelete(path(dir / "Cell" / ".." / ".." / fs::path(outside).filename())));
    EXPECT_FALSE(environment.tryDelete(path(dir / "link.txt")));
    EXPECT_FALSE(environment.tryDelete(path(dir / "folder")));
    EXPECT_FALSE(environment.tryDelete(path(dir / "missing.txt")));
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_TRUE(environment.tryDelete(path(inside)));
    EXPECT_TRUE(environment.tryDelete(path(deeper)));
    EXPECT_FALSE(fs::exists(inside));
    EXPECT_FALSE(fs::exists(deeper));

    vtl::station::Close();
    // The overload with an error code does not throw, so a failed clean-up cannot fail the test.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// A compositing manager announces itself by owning the screen's selection;
// this test plays one on a connection of its own.
TEST(Environment, DisplayCompositesWhileTheSelectionHasAnOwner)
{
    // The offscreen platform offers the X11 interface too, without a connection.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        GTEST_SKIP() << "not an X11 display";
    int screenNumber = 0;
    // A null display name means the one from the DISPLAY variable; the call also stores that
    // display's default screen number.
    xcb_connection_t* compositor = xcb_connect(nullptr, &screenNumber);
    ASSERT_EQ(xcb_connection_has_error(compositor), 0);
    // The selection name ends in the screen number: screen 0 gives _NET_WM_CM_S0.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screenNumber);
    // The 0 passed for only_if_exists makes the server create the atom when nobody has used the
    // name yet. The reply is allocated by xcb and has to be freed here.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(compositor, xcb_intern_atom(compositor, 0, name.size(), name.constData()), nullptr);
    ASSERT_NE(atom, nullptr);
    const xcb_atom_t selection = atom->atom;
    free(atom);
    // Waiting for the reply flushes the requests buffered before it and lets the server handle
    // them first, so calling owner() also confirms an earlier change of the selection.
    const auto owner = [&] {
        xcb_get_selection_owner_reply_t* reply =
            xcb_get_selection_owner_reply(compositor, xcb_get_selection_owner(compositor, selection), nullptr);
        const xcb_window_t window = reply ? reply->owner : XCB_WINDOW_NONE;
        free(reply);
        return window;
    };
    // With a real manager running, the test would take the selection away from it and its first
    // expectation would not hold, so it stops here.
    if (owner() != XCB_WINDOW_NONE) {
        xcb_disconnect(compositor);
        GTEST_SKIP() << "a compositing manager runs on this display";
    }
    Environment environment;
    EXPECT_FALSE(environment.displayComposites());

    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(compositor));
    // The iterator starts at screen 0 and is moved on to the default screen, whose root becomes
    // the parent of the window.
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t window = xcb_generate_id(compositor);
    // A selection is owned by a window, so a one-pixel input-only window is created for that and
    // never mapped.
    xcb_create_window(compositor, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_set_selection_owner(compositor, window, selection, XCB_CURRENT_TIME);
    ASSERT_EQ(owner(), window); // the round trip: the server took it
    EXPECT_TRUE(environment.displayComposites());

    // Naming no window gives the selection up. The same environment must then change its answer
    // back, so it cannot keep the earlier one.
    xcb_set_selection_owner(compositor, XCB_WINDOW_NONE, selection, XCB_CURRENT_TIME);
    ASSERT_EQ(owner(), XCB_WINDOW_NONE);
    EXPECT_FALSE(environment.displayComposites());
    xcb_disconnect(compositor);
}

} // namespace
