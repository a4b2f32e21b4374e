/*
 * Runs the station commands of the loaded core plug-in, first as named actions and later as real
 * mouse and key events in its window. Three fixtures build on one another: the base one loads the
 * plug-in and finds the station object, the next finds and clicks visible items, and the last
 * shows and activates the window and handles its dialogs. A test acts through invoke() or a click,
 * then reads the outcome from properties, signal spies and files in a temporary folder. The
 * plug-in, action and command managers are shared by the whole process, so the fixture closes the
 * station and shuts the plug-ins down after a test.
 */
#include "TestSupport.h"

#include "broker/SignalBroker.h"
#include "broker/SignalBrokerPrivate.h"
#include "support/QuickItems.h"
#include "esys/ActionCommand.h"
#include "esys/ActionManager.h"
#include "esys/CommandLineParser.h"
#include "esys/CommandManager.h"
#include "esys/IPlugin.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "station/Manager.h"
#include "station/StationData.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QUndoCommand>
#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

using vtl::PluginManager;

namespace {

using testsupport::FindItem;

// The core and station pointers are borrowed from the loaded plug-in and its QML context. SetUp
// fetches them anew for each test, because the TearDown before it has shut down the plug-in they
// came from; do not use them after shutdown().
class StationCommandsTest : public ::testing::Test {
protected:
    // The order matters: the command line, interface identifier and search folder must be in place
    // before LoadPlugin(), which works from them. A failed ASSERT ends SetUp and skips the test
    // body, but GoogleTest still runs TearDown.
    void SetUp() override
    {
        vtl::CommandLineParser::Parse({QStringLiteral("korvelle")});
        PluginManager::SetIID(QStringLiteral(VTL_PLUGIN_IID));
        PluginManager::SetPluginPaths({esystest::folders().coreOnly});
        ASSERT_TRUE(PluginManager::LoadPlugin(QStringLiteral("Core")));
        core = PluginManager::Spec(QStringLiteral("Core"))->plugin();
        ASSERT_NE(core, nullptr);
        // The station object is reached as QML reaches it, through a context property of the root
        // context. A missing property or one of another type gives a null pointer here, which the
        // next line catches.
        station = qvariant_cast<QObject*>(esystest::engine().rootContext()->contextProperty(QStringLiteral("vtlstation")));
        ASSERT_NE(station, nullptr);
    }

    void TearDown() override
    {
        // Closing comes first, while the actions still have their plug-in. A shutdown with unsaved
        // changes would take the other path and leave an autosave backup behind, as
        // EndingWithUnsavedChanges shows.
        invoke("vtl.closeStation");
        PluginManager::inst()->shutdown();
    }

    // The station commands used here answer with a bool in the QVariant: true for done, false for
    // refused or failed. The reason for a failure is not in the result; it comes through the
    // commandFailed signal and the message property.
    QVariant invoke(const QString& name, const QVariantList& args = {})
    {
        return vtl::ActionManager::inst()->invokeAction(name, args);
    }

    QString path(const QString& relative) const { return QDir(dir.path()).filePath(relative); }

    // The last root object counts as the main window. The result is null when nothing is loaded or
    // when that object is not a QQuickWindow, so tests check it before they use it.
    QQuickWindow* window() const
    {
        const auto roots = esystest::engine().rootObjects();
        return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.last());
    }

    QQuickItem* item(const QString& name) const
    {
        // Pending events run first, so that items whose creation was put off to the event loop are
        // there to be found.
        QCoreApplication::processEvents();
        return FindItem(window() ? window()->contentItem() : nullptr, name);
    }

    // A fresh folder for each test. The fixture object is destroyed after TearDown, so the station
    // is closed before its files are removed.
    QTemporaryDir dir;
    vtl::IPlugin* core = nullptr;
    QObject* station = nullptr;
};

// An archive such as work/Cell.msln has a working folder work/Cell beside it while the station is
// open. This test follows that pair through create, save, save as, close and open, along with the
// title and the enabled state of the save action.
TEST_F(StationCommandsTest, NewSaveAsCloseOpen_RunLoadActionsInOrderThenAnnounceTheStation)
{
    // What the plug-ins see of an opened station, in order.
    QStringList seen;
    // Declared after the list the slots write to, so it is destroyed before that list. The signal
    // connection below ends with it, and a station event during TearDown cannot write into a list
    // that is gone.
    QObject receiver;
    // The slots are registered with the tasks first, while the expected sequence has the
    // controllers first. The test therefore shows that the order comes from opening a station and
    // not from registration.
    for (const char* name : {"vtl.loadTasks", "vtl.loadControllers"}) {
        const QString action = QString::fromLatin1(name);
        vtl::ActionManager::inst()->registerSlot(action, &receiver, [&seen, action] { seen << action; });
    }
    QObject::connect(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::stationLoaded,
                     &receiver, [&seen] { seen << QStringLiteral("stationLoaded"); });
    const QStringList openSequence = {QStringLiteral("vtl.loadControllers"), QStringLiteral("vtl.loadTasks"),
                                      QStringLiteral("stationLoaded")};

    EXPECT_FALSE(vtl::ActionManager::inst()->isEnabled(QStringLiteral("vtl.saveStation")));
    // The folder "work" does not exist yet: creating a station makes its workspace folder as well.
    ASSERT_EQ(invoke("vtl.newStation", {QStringLiteral("Cell"), path(QStringLiteral("work"))}), QVariant(true));
    EXPECT_EQ(seen, openSequence);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("work/Cell.msln"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("work/Cell/station.sdf"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("work/Cell.log"))));
    EXPECT_TRUE(station->property("stationOpen").toBool());
    EXPECT_EQ(station->property("stationName").toString(), QStringLiteral("Cell"));
    EXPECT_TRUE(vtl::ActionManager::inst()->isEnabled(QStringLiteral("vtl.saveStation")));
    ASSERT_NE(window(), nullptr);
    // The mark for unsaved changes is appended as " *", so a title that ends with the plain name
    // also proves that the mark is absent.
    EXPECT_TRUE(window()->title().endsWith(QStringLiteral("Cell")));

    // The title marks changes not saved yet; a save takes the mark away.
    vtl::CommandManager::inst()->pushInternal(new vtl::ActionCommand(QStringLiteral("edit"), {}));
    EXPECT_TRUE(station->property("modified").toBool());
    EXPECT_TRUE(window()->title().endsWith(QStringLiteral("Cell *"))) << window()->title().toStdString();

    // Other parts of the program request a save through the broker.
    QSignalSpy saved(station, SIGNAL(stationSaved(QString)));
    vtl::broker::SignalBroker::saveStation();
    // The broker's request is carried out before the call returns, with no wait for the event
    // loop. The spy keeps counting through the test: 1 after this request, 2 after the action
    // below.
    EXPECT_EQ(saved.count(), 1);
    EXPECT_FALSE(station->property("modified").toBool());
    EXPECT_TRUE(window()->title().endsWith(QStringLiteral("Cell"))) << window()->title().toStdString();
    ASSERT_EQ(invoke("vtl.saveStation"), QVariant(true));
    EXPECT_EQ(saved.count(), 2);

    // A change no undo step shows (a run, a program file written) is
    // announced through the broker: the mark follows it until the next save.
    vtl::broker::SignalBroker::cleanChanged(false);
    // The argument false means "no longer clean", so the modified property turns true although the
    // undo stack has not moved.
    EXPECT_TRUE(station->property("modified").toBool());
    EXPECT_TRUE(window()->title().endsWith(QStringLiteral("Cell *"))) << window()->title().toStdString();
    ASSERT_EQ(invoke("vtl.saveStation"), QVariant(true));
    EXPECT_FALSE(station->property("modified").toBool());
    EXPECT_TRUE(window()->title().endsWith(QStringLiteral("Cell"))) << window()->title().toStdString();

    // Save As takes the file URL a dialog gives.
    const QUrl other = QUrl::fromLocalFile(path(QStringLiteral("other/Other.msln")));
    QDir().mkpath(path(QStringLiteral("other")));
    ASSERT_EQ(invoke("vtl.saveStationAs", {other}), QVariant(true));
    EXPECT_EQ(station->property("stationFile").toString(), path(QStringLiteral("other/Other.msln")));
    // Save As moves the open station: its old working folder goes, while the old archive stays as
    // it was last saved.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("work/Cell"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("work/Cell.msln"))));

    ASSERT_EQ(invoke("vtl.closeStation"), QVariant(true));
    EXPECT_FALSE(station->property("stationOpen").toBool());
    // Closing removes the working folder; the archive holds the content from then on, and the open
    // below unpacks it again.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("other/Other"))));
    EXPECT_FALSE(vtl::ActionManager::inst()->isEnabled(QStringLiteral("vtl.saveStation")));
    EXPECT_EQ(window()->title(), core->property("productName").toString());

    // The list still holds the three entries from creating the station. Without the clear, the
    // comparison below would see them ahead of those from opening it.
    seen.clear();
    // Here the file URL goes in as a string, while Save As above took a QUrl. Other tests pass a
    // plain path, and the command has to accept these forms alike.
    ASSERT_EQ(invoke("vtl.openStation", {other.toString()}), QVariant(true));
    EXPECT_EQ(seen, openSequence);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("other/Other/station.sdf"))));
}

// The spy's count grows with each failing command: three bad requests give 3, and the broken
// archive makes it 4. A command that failed silently, or reported twice, would break the count.
TEST_F(StationCommandsTest, Failures_AreReportedAndLeaveNoStationHalfOpen)
{
    QSignalSpy failed(station, SIGNAL(commandFailed(QString, QString)));
    EXPECT_EQ(invoke("vtl.openStation", {path(QStringLiteral("missing.msln"))}), QVariant(false));
    // Joined to the folder, this name would lead out of it: work/../escape.msln is escape.msln in
    // the temporary folder. The check further down looks for exactly that file.
    EXPECT_EQ(invoke("vtl.newStation", {QStringLiteral("../escape"), path(QStringLiteral("work"))}), QVariant(false));
    EXPECT_EQ(invoke("vtl.newStation", {QStringLiteral(""), path(QStringLiteral("work"))}), QVariant(false));
    EXPECT_EQ(failed.count(), 3);
    EXPECT_FALSE(station->property("stationOpen").toBool());
    EXPECT_TRUE(core->property("message").toString().contains(QStringLiteral("failed")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("escape.msln"))));

    // What the unpack (on its worker) finds wrong reaches the user as well.
    QFile broken(path(QStringLiteral("broken.msln")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not an archive");
    broken.close();
    // The call returns after the worker's verdict is in, so the result and the signal can be
    // checked straight away.
    EXPECT_EQ(invoke("vtl.openStation", {broken.fileName()}), QVariant(false));
    ASSERT_EQ(failed.count(), 4);
    // The second argument of commandFailed holds the reason. It must name the file as well as the
    // problem.
    const QString why = failed.last().at(1).toString();
    EXPECT_TRUE(why.contains(QStringLiteral("broken.msln")) && why.contains(QStringLiteral("not a zip archive")))
        << why.toStdString();
    EXPECT_FALSE(station->property("stationOpen").toBool());
    // The failure path has to reset this flag too; OpeningALargeStation checks the same after a
    // success.
    EXPECT_FALSE(station->property("opening").toBool());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("broken"))));

    // A folder of the user's where the working folder would go is refused.
    QDir().mkpath(path(QStringLiteral("work/Cell")));
    EXPECT_EQ(invoke("vtl.newStation", {QStringLiteral("Cell"), path(QStringLiteral("work"))}), QVariant(false));
    EXPECT_TRUE(failed.last().at(1).toString().contains(QStringLiteral("not made by Korvelle")));
    // The refusal must leave the user's folder in place, not clear it away to make room.
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("work/Cell"))).isDir());
}

TEST_F(StationCommandsTest, Autosave_WritesTheBackupOnItsTimerOnlyWhenModifiedAndCloseRemovesIt)
{
    ASSERT_EQ(invoke("vtl.newStation", {QStringLiteral("Cell"), path(QStringLiteral("work"))}), QVariant(true));
    QSignalSpy autosaved(station, SIGNAL(autosaved(QString)));
    station->setProperty("autosaveInterval", 1);
    // A false result means that 300 ms passed without an autosaved signal. The wait below succeeds
    // once an undo command is pushed, so the timer was running and the unsaved change made the
    // difference.
    EXPECT_FALSE(autosaved.wait(300)) << "an unchanged station was backed up";
    vtl::CommandManager::inst()->pushInternal(new QUndoCommand(QStringLiteral("edit")));
    ASSERT_TRUE(autosaved.wait());
    station->setProperty("autosaveInterval", 0);
    // The backup stands beside the archive, under its full name with a further suffix: Cell.msln
    // gives Cell.msln.autosave.
    const QString backup = path(QStringLiteral("work/Cell.msln.autosave"));
    EXPECT_EQ(autosaved.first().at(0).toString(), backup);
    EXPECT_TRUE(QFile::exists(backup));

    // The action closes a modified station without asking and discards its changes, so the backup
    // has no further use. The question whether to save belongs to the window's own closeStation
    // function.
    ASSERT_EQ(invoke("vtl.closeStation"), QVariant(true));
    EXPECT_FALSE(QFile::exists(backup));
}

// The program ending with changes not saved backs the station up and keeps
// the backup for the next start, and still frees the station's objects.
TEST_F(StationCommandsTest, EndingWithUnsavedChanges_KeepsTheBackupAndFreesTheObjects)
{
    // Counts the registered objects whose id lies below the one NextId() returns at that moment.
    // It is called twice, to compare the registry before and after the shutdown.
    const auto registered = [] {
        int count = 0;
        const unsigned next = sdf::SdfManager::NextId();
        sdf::SdfManager::ForEach([&](unsigned id, sdf::SdfObject*) { count += id < next ? 1 : 0; });
        return count;
    };
    ASSERT_EQ(invoke("vtl.newStation", {QStringLiteral("Cell"), path(QStringLiteral("work"))}), QVariant(true));
    // Without this check, the zero expected after the shutdown would prove nothing, as the count
    // might have been zero from the start.
    ASSERT_GT(registered(), 0);
    vtl::CommandManager::inst()->pushInternal(new QUndoCommand(QStringLiteral("edit")));

    // The shutdown comes with the station still open and modified, and no autosave has run before.
    // The backup found below was therefore written by the shutdown itself.
    PluginManager::inst()->shutdown();
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("work/Cell.msln.autosave"))));
    EXPECT_EQ(registered(), 0);
    // This close goes straight to the station code and not through an action, as the core plug-in
    // has been shut down by now. TearDown then runs its own close and shutdown a second time.
    vtl::station::Close();
}

// Three requests arrive while the station is held: the save action, a direct autosave and a save
// through the broker. After the release there must be one save for them together and no autosave.
TEST_F(StationCommandsTest, HoldSaved_SavesAndAutosavesWaitUntilReleased)
{
    ASSERT_EQ(invoke("vtl.newStation", {QStringLiteral("Cell"), path(QStringLiteral("work"))}), QVariant(true));
    QObject* titleBar =
        qvariant_cast<QObject*>(esystest::engine().rootContext()->contextProperty(QStringLiteral("titleBarModel")));
    ASSERT_NE(titleBar, nullptr);
    QSignalSpy saved(station, SIGNAL(stationSaved(QString)));
    QSignalSpy autosaved(station, SIGNAL(autosaved(QString)));

    // setProperty() returns true just for a declared property that took the value. With a misspelt
    // name QObject would add a dynamic property and return false, and the hold would have no
    // effect.
    ASSERT_TRUE(titleBar->setProperty("holdSaved", true));
    vtl::CommandManager::inst()->pushInternal(new QUndoCommand(QStringLiteral("edit")));
    EXPECT_NE(invoke("vtl.saveStation"), QVariant(true)) << "a held station is not saved";
    // Starts as true, so that an autoSave method that could not be called leaves it true and fails
    // the check, and is not taken for a refusal.
    bool done = true;
    QMetaObject::invokeMethod(station, "autoSave", Q_RETURN_ARG(bool, done));
    EXPECT_FALSE(done);
    vtl::broker::SignalBroker::saveStation();
    EXPECT_EQ(saved.count(), 0);
    EXPECT_EQ(autosaved.count(), 0);

    // Releasing runs the save that waited, once.
    ASSERT_TRUE(titleBar->setProperty("holdSaved", false));
    // Two saves were asked for during the hold, yet the count goes from 0 to 1, not to 2.
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(autosaved.count(), 0);
    // An empty hold and release shows that the waiting request was cleared when it ran; otherwise
    // the count would go to 2 here.
    ASSERT_TRUE(titleBar->setProperty("holdSaved", true));
    ASSERT_TRUE(titleBar->setProperty("holdSaved", false));
    EXPECT_EQ(saved.count(), 1) << "nothing waited the second time";
}

// Fills the dialog by setting properties and raises the button's clicked signal directly. No mouse
// event is involved, so the window need not be shown; the tests by clicks below cover that way.
TEST_F(StationCommandsTest, NewStationDialog_CreatesTheStationFromItsInputs)
{
    ASSERT_NE(window(), nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(window(), "newStation"));
    QQuickItem* name = item(QStringLiteral("stationNameInput"));
    QQuickItem* folder = item(QStringLiteral("workspacePathInput"));
    QQuickItem* create = item(QStringLiteral("createButton"));
    ASSERT_TRUE(name && folder && create);
    name->setProperty("text", QStringLiteral("Line1"));
    folder->setProperty("text", path(QStringLiteral("ws")));
    ASSERT_TRUE(QMetaObject::invokeMethod(create, "clicked"));

    EXPECT_TRUE(station->property("stationOpen").toBool());
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("ws/Line1/station.sdf"))));
    // The folder typed into the dialog also becomes the workspace folder, although "ws" did not
    // exist before.
    EXPECT_EQ(station->property("workspaceFolder").toString(), path(QStringLiteral("ws")));
}

}  // namespace

namespace {

// Walks the item tree depth first and appends matches in that order, a parent ahead of its
// children. Callers rely on it: visibleItem() takes the first match, clickButton() the last.
void collectItems(QQuickItem* item, const QString& name, QList<QQuickItem*>& found)
{
    if (!item)
        return;
    // The name must match exactly. An empty name therefore collects the items that have no object
    // name, not the whole tree; a named button is not found that way.
    if (item->objectName() == name)
        found << item;
    for (QQuickItem* child : item->childItems())
        collectItems(child, name, found);
}

// Adds finding and clicking what is on screen. Mouse events need a window that is shown and
// exposed, which this fixture does not see to: a test does it itself, or uses StationWindowTest,
// whose SetUp does.
class StationByClicksTest : public StationCommandsTest {
protected:
    // The visible item of that object name (and text, when given); with no
    // name, the visible button of that text.
    QQuickItem* visibleItem(const QString& name, const QString& text = {})
    {
        QCoreApplication::processEvents();
        QList<QQuickItem*> found;
        collectItems(window()->contentItem(), name, found);
        for (QQuickItem* candidate : found) {
            // With an empty name the candidate must also be a button, so that a plain label with
            // the same words is passed over. An empty text matches whatever the item shows.
            if (candidate->isVisible() && (!name.isEmpty() || candidate->inherits("QQuickAbstractButton"))
                && (text.isEmpty() || candidate->property("text").toString() == text))
                return candidate;
        }
        return nullptr;
    }

    // Any visible item showing exactly that text.
    QQuickItem* visibleText(const QString& text)
    {
        QCoreApplication::processEvents();
        // A std::function, because the lambda has to call itself for the children.
        std::function<QQuickItem*(QQuickItem*)> find = [&](QQuickItem* item) -> QQuickItem* {
            // An invisible item ends the search of its branch, since in Qt Quick the children of
            // an invisible item are not visible either.
            if (!item || !item->isVisible())
                return nullptr;
            if (item->property("text").toString() == text)
                return item;
            for (QQuickItem* child : item->childItems())
                if (QQuickItem* found = find(child))
                    return found;
            return nullptr;
        };
        return find(window()->contentItem());
    }

    // Sends a real mouse click to the window at the item's centre, so the usual hit testing
    // decides who receives it. False means that nothing was clicked, because the item is absent,
    // hidden or disabled.
    bool click(const QString& name, const QString& text = {})
    {
        QQuickItem* target = visibleItem(name, text);
        if (!target || !target->isEnabled())
            return false;
        // The centre is worked out in the item's own coordinates and then mapped to the scene. An
        // unscaled button of 100 by 40 at scene position (20, 10) has its centre (50, 20) mapped
        // to (70, 30).
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        QCoreApplication::processEvents();
        return true;
    }

    // A failed ASSERT leaves just this helper and the test goes on, so what follows in the test
    // may fail as a result of it.
    void typeInto(const QString& name, const QString& text)
    {
        QQuickItem* input = visibleItem(name);
        ASSERT_NE(input, nullptr) << name.toStdString();
        ASSERT_TRUE(click(name));
        // Ctrl+A selects what the field already holds, so the first typed character replaces it.
        // Without it, a suggested name would be mixed with the new text.
        QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
        // Characters are sent one by one as Latin-1, so the text must stay within that range;
        // toLatin1() gives 0 for a character outside it.
        for (const QChar c : text)
            QTest::keyClick(window(), c.toLatin1());
        EXPECT_EQ(input->property("text").toString(), text);
    }
};

// As a user works: the File menu, the new-station dialog, the save button,
// closing with the question whether to save, and opening again.
TEST_F(StationByClicksTest, UserCreatesSavesClosesAndReopensAStation)
{
    ASSERT_NE(window(), nullptr);
    window()->show();
    // Clicks are sent to the window from here on, so it has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    const QString file = QStringLiteral("Line1.msln");

    ASSERT_TRUE(click(QStringLiteral("fileMenuButton")));
    // The entries of the File menu share one object name, and the text picks the one meant.
    ASSERT_TRUE(click(QStringLiteral("fileMenuPane_MenuItem"), QStringLiteral("Create new station")));
    ASSERT_NE(visibleItem(QStringLiteral("stationNameInput")), nullptr);
    typeInto(QStringLiteral("stationNameInput"), QStringLiteral("Line1"));
    typeInto(QStringLiteral("workspacePathInput"), path(QStringLiteral("ws")));
    ASSERT_TRUE(click(QStringLiteral("createButton")));
    ASSERT_TRUE(station->property("stationOpen").toBool());
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("ws/Line1/station.sdf"))));
    EXPECT_EQ(visibleItem(QStringLiteral("stationNameInput")), nullptr) << "the dialog stays open";

    // A change: closing asks whether to save it.
    vtl::GetStationElem()->Set("name", std::string("Renamed"));
    // The rename above went straight to the station's element without an undo command. Closing
    // must notice such a change as well as one on the undo stack.
    ASSERT_TRUE(click(QStringLiteral("fileMenuButton")));
    ASSERT_TRUE(click(QStringLiteral("fileMenuPane_MenuItem"), QStringLiteral("Close station")));
    ASSERT_NE(visibleItem(QStringLiteral("closeStationSaveButton")), nullptr);
    QSignalSpy saved(station, SIGNAL(stationSaved(QString)));
    ASSERT_TRUE(click(QStringLiteral("closeStationSaveButton")));
    // One click does two things: the station is saved, seen by the spy, and then closed.
    EXPECT_EQ(saved.count(), 1);
    EXPECT_FALSE(station->property("stationOpen").toBool());
    ASSERT_EQ(invoke("vtl.openStation", {path(QStringLiteral("ws/") + file)}), QVariant(true));

    // Saved and unchanged: closing asks nothing.
    ASSERT_TRUE(click(QStringLiteral("saveStationButton")));
    EXPECT_EQ(saved.count(), 2);
    ASSERT_TRUE(click(QStringLiteral("fileMenuButton")));
    ASSERT_TRUE(click(QStringLiteral("fileMenuPane_MenuItem"), QStringLiteral("Close station")));
    // No question appears, and the station is already closed once the menu click has been handled.
    EXPECT_EQ(visibleItem(QStringLiteral("closeStationDiscardButton")), nullptr);
    EXPECT_FALSE(station->property("stationOpen").toBool());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("ws/Line1"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("ws/") + file)));

    // Qt's file dialogs, and their module, come with the first that opens,
    // not with the window.
    const auto dialogModuleLoaded = [] {
        // On Linux this file lists what is mapped into the process, including its shared
        // libraries. The first check below expects the module to be absent, which holds as long as
        // nothing run earlier in this process has loaded it.
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6QuickDialogs2");
    };
    EXPECT_EQ(window()->findChild<QObject*>(QStringLiteral("openStationDialog")), nullptr);
    EXPECT_FALSE(dialogModuleLoaded());

    // The file dialog's own views belong to Qt; its answer is what counts.
    ASSERT_TRUE(click(QStringLiteral("fileMenuButton")));
    ASSERT_TRUE(click(QStringLiteral("fileMenuPane_MenuItem"), QStringLiteral("Open station")));
    EXPECT_TRUE(dialogModuleLoaded());
    // The dialog has been created by this click: the same lookup gave null a few steps above.
    QObject* dialog = window()->findChild<QObject*>(QStringLiteral("openStationDialog"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->property("visible").toBool());
    // It lists the workspace folder; the user picks the station and opens it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return visibleText(file) != nullptr; }));
    QQuickItem* entry = visibleText(file);
    ASSERT_NE(entry, nullptr);
    const QPointF centre = entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2));
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    // The dialog's button has no object name of its own, so it is found by its text among the
    // unnamed buttons.
    ASSERT_TRUE(click(QString(), QStringLiteral("Open")));
    EXPECT_TRUE(station->property("stationOpen").toBool());
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("ws/Line1/station.sdf"))));
    EXPECT_TRUE(window()->title().endsWith(QStringLiteral("Line1")));
}

}  // namespace

namespace {

// Screenshots for a person to look at, when KORVELLE_SCREENSHOT_DIR names a folder.
void screenshot(QQuickWindow* window, const QString& name)
{
    // An unset variable reads as an empty string and turns the function into a no-op, so the tests
    // call it freely. With the variable set, the name "error-dialog" becomes error-dialog.png in
    // that folder, which is created when missing.
    const QString folder = qEnvironmentVariable("KORVELLE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    window->grabWindow().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Puts the window on screen and makes it active before the test body, so that shortcuts work as
// well as clicks. The helpers below wait for dialogs, which open, close and lay out their items
// over several frames.
class StationWindowTest : public StationByClicksTest {
protected:
    void SetUp() override
    {
        // A failed ASSERT in the base SetUp returns from that function alone, and this one carries
        // on. The window check that follows stops it when the plug-in gave no window.
        StationByClicksTest::SetUp();
        ASSERT_NE(window(), nullptr);
        window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
        // Shortcuts reach only the active window.
        window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    }

    // Dialogs are looked up as QObject children, since a Qt Quick popup is not itself an item in
    // the visual tree. The result is null for a dialog that has not been created yet.
    QObject* dialog(const QString& name) const { return window()->findChild<QObject*>(name); }
    // Visible and done opening, so that it takes clicks.
    bool waitClosed(const QString& name) const
    {
        // The dialog must exist and be hidden. Waiting for one that was never created runs into
        // the timeout and gives false, so a wrong name does not pass for a closed dialog.
        return QTest::qWaitFor([&] {
            QObject* found = dialog(name);
            return found && !found->property("visible").toBool();
        });
    }

    // Visible alone is not enough to click: a Qt Quick popup is visible from the start of its
    // opening transition, and its opened property turns true when that ends. The function first
    // rules out a hidden dialog at once, then waits for the opening to finish.
    bool dialogVisible(const QString& name) const
    {
        QCoreApplication::processEvents();
        QObject* found = dialog(name);
        if (!found || !found->property("visible").toBool())
            return false;
        // Reading a property that an object does not have gives an invalid QVariant, which tells
        // the two kinds of dialog apart.
        if (!found->property("opened").isValid())
            return true; // Qt's own dialogs
        if (!QTest::qWaitFor([found] { return found->property("opened").toBool(); }))
            return false;
        QTest::qWait(50); // its buttons are laid out on the next frame
        return true;
    }
    QString message() const { return core->property("message").toString(); }
    QString stationFile() const { return station->property("stationFile").toString(); }

    // The Save As dialog opened by its shortcut, with the name field ready.
    void openSaveAs()
    {
        QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogVisible(QStringLiteral("saveStationAsDialog")); }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return visibleItem(QStringLiteral("fileNameTextField")) != nullptr; }));
        QTest::qWait(100); // the dialog's items are mended once shown
    }

    // The last visible button showing text: the one of the dialog on top.
    bool clickButton(const QString& text)
    {
        // Searches the unnamed items, so it suits the buttons of Qt's own dialogs. Buttons with an
        // object name, such as replaceButton, are reached through click().
        QCoreApplication::processEvents();
        QList<QQuickItem*> found;
        collectItems(window()->contentItem(), QString(), found);
        // Going backwards through the tree order reaches the buttons added last first, so a "Save"
        // or "Open" further down in the window does not take the click.
        for (auto it = found.crbegin(); it != found.crend(); ++it) {
            QQuickItem* button = *it;
            if (button->isVisible() && button->inherits("QQuickAbstractButton")
                && button->property("text").toString() == text) {
                // A disabled match ends the search. Going on to the next one would click a button
                // of something beneath the dialog.
                if (!button->isEnabled())
                    return false;
                const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
                QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
                QCoreApplication::processEvents();
                return true;
            }
        }
        return false;
    }

    void clickText(const QString& text)
    {
        QQuickItem* entry = nullptr;
        // The predicate stores the item it finds, so after a successful wait entry points to the
        // visible row. Rows of a file list appear some time after the dialog itself.
        ASSERT_TRUE(QTest::qWaitFor([&] { return (entry = visibleText(text)) != nullptr; })) << text.toStdString();
        const QPointF centre = entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        QCoreApplication::processEvents();
    }
    // A row of a list longer than its view may stand outside it, where a
    // click would land on something else: the list is scrolled to it first,
    // as a user scrolls to see it.
    void scrollIntoView(const QString& text)
    {
        QQuickItem* entry = nullptr;
        // A row that does not turn up is not reported here; the clickText() call that follows in
        // pickFile() fails with its name.
        if (!QTest::qWaitFor([&] { return (entry = visibleText(text)) != nullptr; }))
            return;
        // The list is recognised by its contentY property, which Qt Quick's scrolling views have.
        // The walk goes up from the text item until it meets one.
        QQuickItem* list = entry->parentItem();
        while (list && !list->property("contentY").isValid())
            list = list->parentItem();
        if (!list)
            return;
        const QRectF row = entry->mapRectToItem(list, QRectF(0, 0, entry->width(), entry->height()));
        // The row's top is measured from the top of the view, so adding it to contentY brings the
        // row to the upper edge. In a view 300 high at contentY 0, a row from 420 to 450 sets it
        // to 420; at contentY 200, a row at -60 sets it to 140.
        if (row.top() < 0 || row.bottom() > list->height())
            list->setProperty("contentY", list->property("contentY").toDouble() + row.top());
        QTest::qWait(100);
    }
    // A file picked in the dialog's list, as a user does: the list of a
    // folder just entered may still be laid out, and a click that landed
    // while its rows moved is made again once they stand.
    void pickFile(const QString& name)
    {
        // Up to ten tries, each with a second for the name field to show the picked file. The
        // field is the proof that the right row took the click, since a click on a moving list may
        // select another one.
        for (int attempt = 0; attempt < 10; ++attempt) {
            scrollIntoView(name);
            clickText(name);
            if (QTest::qWaitFor([&] {
                    QQuickItem* field = visibleItem(QStringLiteral("fileNameTextField"));
                    return field && field->property("text").toString() == name;
                }, 1000))
                return;
        }
        QQuickItem* field = visibleItem(QStringLiteral("fileNameTextField"));
        // Records a failure without leaving the test and says what the field held at the end,
        // which tells a wrong pick from a missing field.
        ADD_FAILURE() << "the dialog did not take the pick of " << name.toStdString() << ": its name field holds '"
                      << (field ? field->property("text").toString().toStdString() : std::string("(none)")) << "'";
    }
};

// Qt's own save dialog, driven as a user does: a typed name with Enter or the
// button, a full path, and an existing file with the question to replace it.
TEST_F(StationWindowTest, SaveAsDialog_SavesTypedNamesPathsAndPickedFiles)
{
    ASSERT_EQ(invoke("vtl.newStation", {QStringLiteral("Cell"), path(QStringLiteral("ws"))}), QVariant(true));
    // This copy is the existing file that the last part of the test picks. Its size is noted here,
    // before the answer to keep it is tried.
    ASSERT_TRUE(QFile::copy(path(QStringLiteral("ws/Cell.msln")), path(QStringLiteral("ws/Other.msln"))));
    const QString otherBefore = QString::number(QFileInfo(path(QStringLiteral("ws/Other.msln"))).size());

    openSaveAs();
    QObject* saveAs = dialog(QStringLiteral("saveStationAsDialog"));
    EXPECT_EQ(saveAs->property("currentFolder").toUrl().toLocalFile(), path(QStringLiteral("ws")));
    // The button has to read "Save": the same kind of dialog serves for opening, where it reads
    // "Open".
    EXPECT_NE(visibleItem(QString(), QStringLiteral("Save")), nullptr);
    EXPECT_EQ(visibleItem(QString(), QStringLiteral("Open")), nullptr);
    screenshot(window(), QStringLiteral("save-as-dialog"));
    // Its path bar is drawn dark, so its light folder names read.
    QList<QQuickItem*> items;
    collectItems(window()->contentItem(), QString(), items);
    // Found by class name, as the bar is a part of Qt's dialog. Just the beginning is compared,
    // because Qt adds a suffix of its own to the class names of types written in QML.
    const auto bar = std::find_if(items.cbegin(), items.cend(), [](QQuickItem* item) {
        return item->isVisible() && QString::fromLatin1(item->metaObject()->className()).startsWith("FolderBreadcrumbBar");
    });
    ASSERT_NE(bar, items.cend());
    // Lightness runs from 0 for black to 255 for white, so below 100 counts as dark.
    EXPECT_LT((*bar)->property("background").value<QQuickItem*>()->property("color").value<QColor>().lightness(), 100);
    typeInto(QStringLiteral("fileNameTextField"), QStringLiteral("Copy"));
    QTest::keyClick(window(), Qt::Key_Return);
    // The typed "Copy" has no suffix and no folder: the dialog's folder and the .msln ending are
    // added, which gives ws/Copy.msln.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stationFile() == path(QStringLiteral("ws/Copy.msln")); })) << message().toStdString();
    EXPECT_FALSE(dialogVisible(QStringLiteral("saveStationAsDialog")));
    EXPECT_TRUE(message().startsWith(QStringLiteral("Station saved as"))) << message().toStdString();

    openSaveAs();
    typeInto(QStringLiteral("fileNameTextField"), QStringLiteral("Copy2.msln"));
    ASSERT_TRUE(clickButton(QStringLiteral("Save")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return stationFile() == path(QStringLiteral("ws/Copy2.msln")); }))
        << message().toStdString();

    QDir().mkpath(path(QStringLiteral("elsewhere")));
    openSaveAs();
    // A full path without a suffix: the folder is taken as typed and the ending is still added,
    // giving elsewhere/Full.msln.
    typeInto(QStringLiteral("fileNameTextField"), path(QStringLiteral("elsewhere/Full")));
    QTest::keyClick(window(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return stationFile() == path(QStringLiteral("elsewhere/Full.msln")); }))
        << message().toStdString();
    // A full path is that path with the button too, not one inside the
    // folder shown; a relative one lies inside the folder shown.
    openSaveAs();
    typeInto(QStringLiteral("fileNameTextField"), path(QStringLiteral("new/folder/Cell3b.msln")));
    QTest::keyClick(window(), Qt::Key_Return);
    QTest::qWait(500);
    // The folders "new" and "new/folder" have not been made before, so saving there has to create
    // them.
    EXPECT_EQ(stationFile(), path(QStringLiteral("new/folder/Cell3b.msln"))) << message().toStdString();
    openSaveAs();
    // The dialog opens in the station's folder, now new/folder, so a full path wrongly joined to
    // the folder shown would not give ws/Back.msln.
    typeInto(QStringLiteral("fileNameTextField"), path(QStringLiteral("ws/Back.msln")));
    ASSERT_TRUE(clickButton(QStringLiteral("Save")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return stationFile() == path(QStringLiteral("ws/Back.msln")); }))
        << stationFile().toStdString() << ": " << message().toStdString();
    QDir().mkpath(path(QStringLiteral("ws/sub")));
    openSaveAs();
    // With the station in "ws", the typed sub/Inner.msln has to become ws/sub/Inner.msln.
    typeInto(QStringLiteral("fileNameTextField"), QStringLiteral("sub/Inner.msln"));
    ASSERT_TRUE(clickButton(QStringLiteral("Save")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return stationFile() == path(QStringLiteral("ws/sub/Inner.msln")); }))
        << stationFile().toStdString() << ": " << message().toStdString();
    // Full.msln exists from a step above, so the command is told through its second argument that
    // it may replace it. The station now lies in "elsewhere", which the next dialog has to show.
    ASSERT_EQ(invoke("vtl.saveStationAs", {path(QStringLiteral("elsewhere/Full.msln")), true}), QVariant(true));

    // After a failure the dialog still opens in the station's folder.
    EXPECT_EQ(invoke("vtl.saveStationAs", {QStringLiteral(".msln")}), QVariant(false));
    // Escape dismisses the error dialog that the failed command brought up, so that the Save As
    // shortcut works again.
    QTest::keyClick(window(), Qt::Key_Escape);
    openSaveAs();
    EXPECT_EQ(dialog(QStringLiteral("saveStationAsDialog"))->property("currentFolder").toUrl().toLocalFile(),
              path(QStringLiteral("elsewhere")));
    QTest::keyClick(window(), Qt::Key_Escape);

    // Picking an existing file asks first; the default answer keeps it.
    ASSERT_EQ(invoke("vtl.saveStationAs", {path(QStringLiteral("ws/Copy2.msln")), true}), QVariant(true));
    openSaveAs();
    pickFile(QStringLiteral("Other.msln"));
    ASSERT_TRUE(clickButton(QStringLiteral("Save")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogVisible(QStringLiteral("replaceDialog")); }));
    // The focus decides what Enter does, so it has to rest on the harmless answer.
    EXPECT_TRUE(visibleItem(QStringLiteral("keepButton"))->hasActiveFocus());
    ASSERT_TRUE(click(QStringLiteral("keepButton")));
    ASSERT_TRUE(waitClosed(QStringLiteral("replaceDialog")));
    // Keeping the file leaves the station where it was, at Copy2.msln, and the other archive at
    // its earlier size.
    EXPECT_EQ(stationFile(), path(QStringLiteral("ws/Copy2.msln")));
    EXPECT_EQ(QString::number(QFileInfo(path(QStringLiteral("ws/Other.msln"))).size()), otherBefore);

    openSaveAs();
    pickFile(QStringLiteral("Other.msln"));
    ASSERT_TRUE(clickButton(QStringLiteral("Save")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogVisible(QStringLiteral("replaceDialog")); }));
    ASSERT_TRUE(click(QStringLiteral("replaceButton")));
    EXPECT_EQ(stationFile(), path(QStringLiteral("ws/Other.msln"))) << message().toStdString();
}

// Every command replaces the status with its own outcome.
TEST_F(StationWindowTest, StatusLine_ShowsTheOutcomeOfTheLastCommand)
{
    ASSERT_EQ(invoke("vtl.newStation", {QStringLiteral("Cell"), path(QStringLiteral("ws"))}), QVariant(true));
    EXPECT_EQ(message(), QStringLiteral("Station Cell created"));
    EXPECT_EQ(invoke("vtl.saveStationAs", {QString()}), QVariant(false));
    QTest::keyClick(window(), Qt::Key_Escape);
    EXPECT_TRUE(message().contains(QStringLiteral("failed")));
    ASSERT_EQ(invoke("vtl.saveStation"), QVariant(true));
    EXPECT_TRUE(message().startsWith(QStringLiteral("Station saved at "))) << message().toStdString();

    // Autosave leaves the status alone and shows a quiet note.
    const QString before = message();
    // Called directly, autoSave() runs although the station has just been saved; the timer in the
    // Autosave test holds back for an unchanged one. The ASSERT shows that the method was called,
    // and the note below that it did its work.
    ASSERT_TRUE(QMetaObject::invokeMethod(station, "autoSave"));
    EXPECT_EQ(message(), before);
    EXPECT_TRUE(station->property("note").toString().startsWith(QStringLiteral("Autosaved at ")));
    EXPECT_NE(visibleItem(QStringLiteral("statusNote")), nullptr);
}

// A station whose autosave is newer than its archive is offered for recovery.
TEST_F(StationWindowTest, OpeningAStationWithANewerAutosave_OffersToRecoverIt)
{
    ASSERT_EQ(invoke("vtl.newStation", {QStringLiteral("Cell"), path(QStringLiteral("ws"))}), QVariant(true));
    // The archive was written when the station was created, before this part was added. The part
    // is thus in the autosave alone, and finding it after the recovery proves which file was read.
    vtl::GetStationElem()->appendObject("part", 40, "Unsaved");
    ASSERT_TRUE(QMetaObject::invokeMethod(station, "autoSave"));
    // What a crash leaves behind.
    QDir().mkpath(path(QStringLiteral("crash")));
    const QString crashed = path(QStringLiteral("crash/Cell.msln"));
    // Both files are copied while the station is open, because closing it removes its autosave.
    ASSERT_TRUE(QFile::copy(path(QStringLiteral("ws/Cell.msln")), crashed));
    ASSERT_TRUE(QFile::copy(path(QStringLiteral("ws/Cell.msln.autosave")), crashed + QStringLiteral(".autosave")));
    QFile autosave(crashed + QStringLiteral(".autosave"));
    ASSERT_TRUE(autosave.open(QIODevice::ReadWrite));
    // Five seconds ahead of now makes the backup newer by a clear margin, however close together
    // the two copies were written. setFileTime() needs the file to be open, hence the open above.
    ASSERT_TRUE(autosave.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    autosave.close();
    ASSERT_EQ(invoke("vtl.closeStation"), QVariant(true));

    ASSERT_TRUE(QMetaObject::invokeMethod(window(), "openStationFile", Q_ARG(QVariant, QVariant(crashed))));
    ASSERT_TRUE(dialogVisible(QStringLiteral("recoverDialog")));
    // The question comes before anything is opened, so that the answer can still choose between
    // the archive and the backup.
    EXPECT_FALSE(station->property("stationOpen").toBool());
    screenshot(window(), QStringLiteral("recover-dialog"));
    ASSERT_TRUE(click(QStringLiteral("recoverButton")));
    ASSERT_TRUE(station->property("stationOpen").toBool()) << message().toStdString();
    EXPECT_TRUE(vtl::GetStationElem()->get("part") != nullptr);
    bool modified = false;
    QMetaObject::invokeMethod(station, "isModified", Q_RETURN_ARG(bool, modified));
    // The recovered content is not in the archive yet, so the station starts out modified even
    // though nobody has edited it since.
    EXPECT_TRUE(modified);
    EXPECT_TRUE(message().contains(QStringLiteral("recovered")));

    // Closing asks, since the recovered changes are not saved yet.
    ASSERT_TRUE(QMetaObject::invokeMethod(window(), "closeStation"));
    EXPECT_TRUE(dialogVisible(QStringLiteral("closeStationDialog")));
    ASSERT_TRUE(click(QStringLiteral("closeStationDiscardButton")));
    // Discarding leaves this backup in place, unlike the plain close in the Autosave test, so the
    // recovery can be offered again.
    EXPECT_TRUE(QFile::exists(crashed + QStringLiteral(".autosave")));
}

// A large station takes a while to unpack: meanwhile the window keeps
// painting and answering its timers, shows how far the unpack has come and
// refuses other station commands; the open ends with the station open.
TEST_F(StationWindowTest, OpeningALargeStation_ShowsProgressWhileTheWindowAnswers)
{
    ASSERT_EQ(invoke("vtl.newStation", {QStringLiteral("Big"), path(QStringLiteral("ws"))}), QVariant(true));
    const std::filesystem::path bulk = vtl::GetSystemDir() / "bulk";
    std::filesystem::create_directories(bulk);
    // The unpack has to last long enough for the checks below: ten ticks of 20 ms, about 200 ms,
    // with the popup shown for at least three of them. A smaller number may finish too soon on a
    // fast machine.
    constexpr int files = 19000;
    for (int i = 0; i < files; ++i)
        std::ofstream(bulk / std::to_string(i)) << i;
    ASSERT_EQ(invoke("vtl.saveStation"), QVariant(true));
    ASSERT_EQ(invoke("vtl.closeStation"), QVariant(true));
    // The open dialog lists the workspace folder, so this puts Big.msln among its rows.
    station->setProperty("workspaceFolder", path(QStringLiteral("ws")));

    ASSERT_TRUE(click(QStringLiteral("fileMenuButton")));
    ASSERT_TRUE(click(QStringLiteral("fileMenuPane_MenuItem"), QStringLiteral("Open station")));
    ASSERT_TRUE(dialogVisible(QStringLiteral("openStationDialog")));
    clickText(QStringLiteral("Big.msln"));

    int ticks = 0;
    int shownTicks = 0;
    int lastDone = -1;
    bool progressed = false;
    QVariant refused;
    QTimer clock;
    clock.setInterval(20);
    // This runs from the event loop while the open is under way, which is what the test is about:
    // a blocked window would give no ticks. Ticks before the popup has opened count towards the
    // total but take no reading.
    QObject::connect(&clock, &QTimer::timeout, [&] {
        ++ticks;
        QObject* popup = dialog(QStringLiteral("openingStationPopup"));
        if (!popup || !popup->property("opened").toBool())
            return;
        const int done = station->property("openDone").toInt();
        const int total = station->property("openTotal").toInt();
        // Progress needs two readings with a rise between them: a first one of 500 just replaces
        // the -1, and a second of 1400 sets the flag. The total must exceed 19000, because the
        // station's own files are unpacked as well.
        progressed = progressed || (lastDone >= 0 && done > lastDone && total > files);
        lastDone = done;
        // Equal to 3 just once, so the other command is tried a single time, from inside the
        // running open.
        if (++shownTicks == 3) {
            screenshot(window(), QStringLiteral("opening-large-station"));
            refused = invoke("vtl.newStation", {QStringLiteral("Other"), path(QStringLiteral("ws"))});
        }
    });
    clock.start();
    ASSERT_TRUE(clickButton(QStringLiteral("Open")));
    // The click comes back when the open has ended, so the ticks counted by then fell within it.
    const int ticksWhileOpening = ticks;
    clock.stop();

    EXPECT_TRUE(station->property("stationOpen").toBool()) << message().toStdString();
    EXPECT_EQ(station->property("stationName").toString(), QStringLiteral("Big"));
    EXPECT_TRUE(std::filesystem::is_regular_file(vtl::GetSystemDir() / "bulk" / std::to_string(files - 1)));
    EXPECT_GE(ticksWhileOpening, 10);
    EXPECT_GE(shownTicks, 3);
    EXPECT_TRUE(progressed);
    EXPECT_EQ(refused, QVariant(false));
    // The refused command must not have left files behind either.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("ws/Other.msln"))));
    EXPECT_FALSE(dialog(QStringLiteral("openingStationPopup"))->property("visible").toBool());
    EXPECT_FALSE(station->property("opening").toBool());
}

// Creating a station over an existing one asks first (default: no).
TEST_F(StationWindowTest, NewStationOverAnExistingOne_AsksBeforeReplacingIt)
{
    ASSERT_EQ(invoke("vtl.newStation", {QStringLiteral("Cell"), path(QStringLiteral("ws"))}), QVariant(true));
    // The saved part tells the old station from a new one: it has to survive the answer "keep" in
    // the archive and be gone after "replace".
    vtl::GetStationElem()->appendObject("part", 40, "Work");
    ASSERT_EQ(invoke("vtl.saveStation"), QVariant(true));
    ASSERT_EQ(invoke("vtl.closeStation"), QVariant(true));
    QFile archive(path(QStringLiteral("ws/Cell.msln")));
    ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
    const QByteArray saved = archive.readAll();
    archive.close();

    // Without being told to replace, the command refuses.
    EXPECT_EQ(invoke("vtl.newStation", {QStringLiteral("Cell"), path(QStringLiteral("ws"))}), QVariant(false));
    EXPECT_TRUE(message().contains(QStringLiteral("already exists")));

    // Keeping is tried first, since replacing overwrites the archive whose bytes that round
    // compares.
    for (const bool replace : {false, true}) {
        ASSERT_TRUE(QMetaObject::invokeMethod(window(), "newStation"));
        typeInto(QStringLiteral("stationNameInput"), QStringLiteral("Cell"));
        typeInto(QStringLiteral("workspacePathInput"), path(QStringLiteral("ws")));
        // The dialog already warns while the name is being typed, before the create button asks.
        EXPECT_TRUE(visibleItem(QStringLiteral("newStationTarget"))->property("text").toString().contains(
            QStringLiteral("already exists")));
        ASSERT_TRUE(click(QStringLiteral("createButton")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogVisible(QStringLiteral("replaceDialog")); }));
        if (!replace)
            screenshot(window(), QStringLiteral("replace-station"));
        ASSERT_TRUE(click(replace ? QStringLiteral("replaceButton") : QStringLiteral("keepButton")));
        ASSERT_TRUE(waitClosed(QStringLiteral("replaceDialog")));
        if (!replace) {
            EXPECT_FALSE(station->property("stationOpen").toBool());
            ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
            EXPECT_EQ(archive.readAll(), saved);
            archive.close();
            // The new-station dialog stays open after the answer to keep. It is closed here so
            // that the second round starts from a fresh one.
            QTest::keyClick(window(), Qt::Key_Escape);
            ASSERT_TRUE(waitClosed(QStringLiteral("newStationDialog")));
        }
    }
    ASSERT_TRUE(station->property("stationOpen").toBool()) << message().toStdString();
    EXPECT_EQ(vtl::GetStationElem()->get("part"), nullptr);
    // The log of the replaced station is kept under a numbered name, and Cell.log belongs to the
    // new one.
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("ws/Cell.log.1"))));
}

// A name whose files no folder can hold is refused before the open station
// is closed.
TEST_F(StationWindowTest, NewStationWithATooLongName_LeavesTheOpenStationOpen)
{
    ASSERT_EQ(invoke("vtl.newStation", {QStringLiteral("Cell"), path(QStringLiteral("ws"))}), QVariant(true));
    const QString before = stationFile();
    // With its .msln ending the file name would have 305 characters, while the usual Linux file
    // systems take 255 bytes.
    EXPECT_EQ(invoke("vtl.newStation", {QString(300, QLatin1Char('n')), path(QStringLiteral("ws"))}), QVariant(false));
    QTest::keyClick(window(), Qt::Key_Escape);
    EXPECT_TRUE(station->property("stationOpen").toBool());
    EXPECT_EQ(stationFile(), before);
    EXPECT_TRUE(message().contains(QStringLiteral("too long"))) << message().toStdString();
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("ws/Cell/station.sdf"))));
}

// A relative folder is taken inside the folder the dialog shows.
TEST_F(StationWindowTest, NewStationInARelativeFolder_GoesInsideTheShownFolder)
{
    station->setProperty("workspaceFolder", path(QStringLiteral("ws")));
    // If the program's current folder were "ws", a relative folder resolved against either would
    // give the same path and the test would show nothing.
    ASSERT_NE(QDir::currentPath(), path(QStringLiteral("ws")));
    ASSERT_EQ(invoke("vtl.newStation", {QStringLiteral("Rel"), QStringLiteral("sub")}), QVariant(true));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("ws/sub/Rel.msln"))));
    // The folder the station really went to becomes the new workspace folder, here ws/sub.
    EXPECT_EQ(station->property("workspaceFolder").toString(), path(QStringLiteral("ws/sub")));
}

// Changes made through the undo stack count as unsaved changes too.
TEST_F(StationWindowTest, UndoStackChanges_MakeTheStationModifiedUntilSaved)
{
    ASSERT_EQ(invoke("vtl.newStation", {QStringLiteral("Cell"), path(QStringLiteral("ws"))}), QVariant(true));
    // Asks the station through its method, where other tests read the modified property. The false
    // it starts from is no proof by itself, but the true expected after the push shows that the
    // method is reached.
    const auto modified = [this] {
        bool value = false;
        QMetaObject::invokeMethod(station, "isModified", Q_RETURN_ARG(bool, value));
        return value;
    };
    EXPECT_FALSE(modified());
    vtl::CommandManager::inst()->pushInternal(new QUndoCommand(QStringLiteral("edit")));
    EXPECT_TRUE(modified());
    ASSERT_EQ(invoke("vtl.saveStation"), QVariant(true));
    EXPECT_FALSE(modified());
}

// Disabled items look disabled, placeholders and the top bar read well, long
// names wrap, and a dialog shows its own error instead of being covered.
TEST_F(StationWindowTest, Look_DisabledItemsPlaceholdersTopBarAndErrors)
{
    QQuickItem* save = visibleItem(QStringLiteral("saveStationButton"));
    QQuickItem* file = visibleItem(QStringLiteral("fileMenuButton"));
    ASSERT_TRUE(save && file);
    // No station is open in this test, so the save button is disabled and the File button enabled,
    // which gives the pair to compare.
    EXPECT_FALSE(save->isEnabled());
    // What the user sees: the brightest pixel of each button is its text.
    const QImage shot = window()->grabWindow();
    // Item coordinates are logical and the picture has physical pixels, hence the ratio. At a
    // ratio of 2, an item at y 10 with height 30 covers the picture rows 20 to 79.
    const auto brightest = [&shot, this](QQuickItem* item) {
        const qreal ratio = window()->effectiveDevicePixelRatio();
        const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        int best = 0;
        for (int y = int(area.top() * ratio); y < int(area.bottom() * ratio); ++y)
            for (int x = int(area.left() * ratio); x < int(area.right() * ratio); ++x)
                best = std::max(best, shot.pixelColor(x, y).lightness());
        return best;
    };
    EXPECT_LT(brightest(save), brightest(file) - 60) << "disabled looks like enabled";

    // The top bar's buttons stay inside it.
    const qreal barBottom = visibleItem(QStringLiteral("toolGroupBar"))->mapToScene(QPointF(0, 0)).y();
    // The tool group bar begins where the top bar ends, so its upper edge serves as the limit.
    // Half a pixel is allowed for rounding.
    for (QQuickItem* button : {save, file})
        EXPECT_LE(button->mapToScene(QPointF(0, button->height())).y(), barBottom + 0.5);

    ASSERT_TRUE(click(QStringLiteral("fileMenuButton")));
    screenshot(window(), QStringLiteral("file-menu-no-station"));
    QTest::keyClick(window(), Qt::Key_Escape);

    ASSERT_TRUE(QMetaObject::invokeMethod(window(), "newStation"));
    QQuickItem* name = visibleItem(QStringLiteral("stationNameInput"));
    ASSERT_NE(name, nullptr);
    const QColor placeholder = name->property("placeholderTextColor").value<QColor>();
    const QColor field = name->property("background").value<QQuickItem*>()->property("color").value<QColor>();
    EXPECT_GT(std::abs(placeholder.lightness() - field.lightness()), 80) << "placeholder hardly visible";
    screenshot(window(), QStringLiteral("new-station-dialog"));

    // An error while the dialog is open shows in it, not in a dialog on top.
    const QString longName = QString(QLatin1Char('x')).repeated(300);
    typeInto(QStringLiteral("stationNameInput"), longName);
    typeInto(QStringLiteral("workspacePathInput"), path(QStringLiteral("plainfile")));
    QFile plain(path(QStringLiteral("plainfile")));
    // The folder typed above is really a plain file, and the name has 300 characters, so creating
    // the station has to fail.
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(click(QStringLiteral("createButton")));
    EXPECT_FALSE(dialogVisible(QStringLiteral("stationErrorDialog")));
    QQuickItem* error = visibleItem(QStringLiteral("newStationError"));
    ASSERT_NE(error, nullptr);
    // contentWidth is the width the text needs as laid out. Wider than the item means that it did
    // not wrap.
    EXPECT_LE(error->property("contentWidth").toReal(), error->width() + 0.5) << "the error runs out of its dialog";
    screenshot(window(), QStringLiteral("new-station-error"));
    QTest::keyClick(window(), Qt::Key_Escape);

    // Alone, an error gets its dialog, and a long name wraps inside it.
    EXPECT_EQ(invoke("vtl.openStation", {path(longName + QStringLiteral(".msln"))}), QVariant(false));
    // The new-station dialog has been closed by Escape, so there is no dialog to carry the message
    // and the error opens its own.
    ASSERT_TRUE(dialogVisible(QStringLiteral("stationErrorDialog")));
    screenshot(window(), QStringLiteral("error-dialog"));
    QQuickItem* dialogItem = qobject_cast<QQuickItem*>(
        dialog(QStringLiteral("stationErrorDialog"))->property("contentItem").value<QObject*>());
    ASSERT_NE(dialogItem, nullptr);
    const auto labels = dialogItem->childItems();
    ASSERT_FALSE(labels.isEmpty());
    // The first child of the dialog's content is the label checked here. A file name of 300
    // letters without a space wraps only if breaks inside a word are allowed.
    EXPECT_LE(labels.first()->property("contentWidth").toReal(), labels.first()->width() + 0.5);
    QTest::keyClick(window(), Qt::Key_Escape);
}

}  // namespace
