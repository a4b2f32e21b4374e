/*
 * Loads the real core plug-in into the test engine and checks what it puts there: the main window,
 * the context properties, the models behind the panes, and the tool-group bars. Much of the
 * plug-in is driven through its meta-object, with methods and properties looked up by name, as
 * another plug-in without its header would do. Results are read back both from its properties and
 * from the items in the window. The engine, the action and command managers, the parsed arguments
 * and the settings outlive a single test, so the tests put them into a known state before or after
 * use. A restart is played by shutting the plug-ins down and loading them again.
 */
#include "TestSupport.h"

#include "support/QuickItems.h"
#include "esys/ActionCommand.h"
#include "esys/ActionManager.h"
#include "esys/CommandLineParser.h"
#include "esys/CommandManager.h"
#include "esys/IPlugin.h"
#include "esys/MethodAction.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"
#include "plugins/core/CorePlugin.h"
#include "qmlgui/VantrelSettings.h"
#include "qmlgui/model/ToolGroupDesc.h"
#include "qmlgui/model/ToolGroupDescModel.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <functional>

#include <memory>
#include <optional>
#include <stdexcept>

using vtl::PluginManager;

namespace {

using testsupport::FindItem;

// Nothing is loaded in advance: each test calls load() when its settings and options are ready,
// and TearDown() unloads whatever is there.
class CorePluginTest : public ::testing::Test {
protected:
    // The assertions in here leave only load() itself when they fail, not the calling test, which
    // is why tests check window() again before they use it.
    void load(const QString& size = {})
    {
        QStringList arguments{QStringLiteral("korvelle")};
        // A null string means no option at all, whereas an empty but non-null one would still be
        // passed on as a value.
        if (!size.isNull())
            arguments << QStringLiteral("--size") << size;
        // The arguments, the interface id and the search path all have to be in place before
        // LoadPlugin(), because the window takes its size while loading and the plug-in is found
        // by name alone.
        vtl::CommandLineParser::Parse(arguments);
        PluginManager::SetIID(QStringLiteral(VTL_PLUGIN_IID));
        PluginManager::SetPluginPaths({esystest::folders().coreOnly});
        ASSERT_TRUE(PluginManager::LoadPlugin(QStringLiteral("Core")));
        core = PluginManager::Spec(QStringLiteral("Core"))->plugin();
        ASSERT_NE(core, nullptr);
    }

    // Also runs after tests that have already shut down themselves, so a shutdown with nothing
    // loaded has to be harmless.
    void TearDown() override
    {
        PluginManager::inst()->shutdown();
        EXPECT_TRUE(esystest::engine().rootObjects().isEmpty()) << "the window outlived the core plug-in";
        // Parses the bare program name so that a --size from this test does not reach the next
        // one.
        vtl::CommandLineParser::Parse({QStringLiteral("korvelle")});
    }

    // Null when there is no root object or the last one is not a window.
    QQuickWindow* window() const
    {
        const auto roots = esystest::engine().rootObjects();
        return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.last());
    }

    QQuickItem* item(const QString& name) const
    {
        // Pending events run first, so that items whose creation or layout was queued can be
        // found.
        QCoreApplication::processEvents();
        return FindItem(window() ? window()->contentItem() : nullptr, name);
    }

    // Gives -1 for a property that is missing or holds no model, which keeps that case apart from
    // an empty model with 0 rows.
    int rows(const char* model) const
    {
        auto* m = core->property(model).value<QAbstractItemModel*>();
        return m ? m->rowCount() : -1;
    }

    // A QML file whose root item carries `name`.
    QString qmlFile(const QString& name)
    {
        const QString path = dir.filePath(name + QStringLiteral(".qml"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The object name is what item() later searches for; the greeting property is there to
        // receive the values that addEditor passes.
        file.write(QStringLiteral("import QtQuick\nRectangle { objectName: \"%1\"; property string greeting }\n")
                       .arg(name)
                       .toUtf8());
        return QUrl::fromLocalFile(path).toString();
    }

    // Members are destroyed after TearDown(), so the QML files exist for as long as the window may
    // load them.
    QTemporaryDir dir;
    // Owned by the plug-in manager and valid only until shutdown(); each load() fetches it anew.
    vtl::IPlugin* core = nullptr;
};

TEST_F(CorePluginTest, AfterLoad_EngineHasMainWindow_AndRootContextWithThemeAndActions)
{
    load();
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->isVisible());

    QQmlContext* context = nullptr;
    ASSERT_TRUE(QMetaObject::invokeMethod(core, "getRootContext", Q_RETURN_ARG(QQmlContext*, context)));
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context, esystest::engine().rootContext());
    // The cast gives null both for a name that is not set and for a value that is no object, so
    // one check covers both.
    for (const char* name : {"ui", "vtl", "signalBridge", "optionsModel"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(qvariant_cast<QObject*>(context->contextProperty(QString::fromLatin1(name))), nullptr);
    }
    // The GUI library, which the plug-in links, carries the widget module's catalogue.
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/i18n/vantrel_zh_CN.qm")));
}

TEST_F(CorePluginTest, MethodsCalledByName_ShowTheirContentInTheWindow)
{
    load();
    // Unused arguments stay empty and are not passed on. Names and argument types are matched at
    // run time, so a changed signature shows up as a failed call here, not as a compile error.
    auto call = [this](const char* method, QGenericArgument a = {}, QGenericArgument b = {},
                       QGenericArgument c = {}, QGenericArgument d = {}) {
        EXPECT_TRUE(QMetaObject::invokeMethod(core, method, a, b, c, d)) << method;
    };
    const QString group = qmlFile(QStringLiteral("testToolGroup"));
    const QString panel = qmlFile(QStringLiteral("testPanel"));
    const QString activity = qmlFile(QStringLiteral("testActivity"));
    const QString status = qmlFile(QStringLiteral("testStatus"));
    const QString editor = qmlFile(QStringLiteral("testEditor"));
    const QString right = qmlFile(QStringLiteral("testRightPane"));
    const QString other = qmlFile(QStringLiteral("testOther"));

    call("addToolGroup", Q_ARG(QString, "test.group"), Q_ARG(QString, "Test group"), Q_ARG(QString, group),
         Q_ARG(bool, false));
    EXPECT_EQ(rows("toolGroups"), 1);
    EXPECT_EQ(core->property("currentToolGroup").toInt(), 0);
    EXPECT_NE(item(QStringLiteral("testToolGroup")), nullptr);
    // Leaves out the fourth argument, so the call also needs a three-argument form of the method.
    call("addToolGroup", Q_ARG(QString, "test.second"), Q_ARG(QString, "Second"), Q_ARG(QString, other));
    EXPECT_EQ(rows("toolGroups"), 2);
    // A further group must not take the selection away from the first one.
    EXPECT_EQ(core->property("currentToolGroup").toInt(), 0);

    call("addPanel", Q_ARG(QString, "test.panel"), Q_ARG(QString, "Output"), Q_ARG(QString, panel));
    call("addActivityControl", Q_ARG(QString, "test.activity"), Q_ARG(QString, "Tree"), Q_ARG(QString, ""),
         Q_ARG(QString, activity));
    call("addStatusControl", Q_ARG(QString, status));
    call("addOptionPage", Q_ARG(QString, "General"), Q_ARG(QString, other));
    call("openRightPane", Q_ARG(QString, "Properties"), Q_ARG(QString, right));
    QVariantMap properties{{QStringLiteral("greeting"), QStringLiteral("hello")}};
    call("addEditor", Q_ARG(QString, "Program"), Q_ARG(QString, editor), Q_ARG(QVariantMap, properties));
    call("addEditor", Q_ARG(QString, "Second"), Q_ARG(QString, other));
    EXPECT_EQ(rows("panels"), 1);
    EXPECT_EQ(rows("activities"), 2) << "the core's own layout pane and the new one";
    EXPECT_EQ(rows("statusControls"), 1);
    EXPECT_EQ(rows("optionPages"), 1);
    EXPECT_EQ(rows("editors"), 2);
    // Given again under new titles (another language): the same rows, and
    // the chosen tool group stays chosen.
    call("addToolGroup", Q_ARG(QString, "test.second"), Q_ARG(QString, "Zweite"), Q_ARG(QString, other));
    // Only the title differs from the first call, so the page must be recognised by its URL for
    // the count to stay at 1.
    call("addOptionPage", Q_ARG(QString, "Allgemein"), Q_ARG(QString, other));
    EXPECT_EQ(rows("toolGroups"), 2);
    EXPECT_EQ(core->property("currentToolGroup").toInt(), 0);
    EXPECT_EQ(rows("optionPages"), 1);
    auto* pages = qvariant_cast<QAbstractItemModel*>(core->property("optionPages"));
    ASSERT_NE(pages, nullptr);
    // The role number is looked up by its name, so the test does not depend on the order of the
    // model's roles.
    EXPECT_EQ(pages->index(0, 0).data(pages->roleNames().key("title")).toString(), QStringLiteral("Allgemein"));
    // An activity's pane is built when its button first opens it.
    EXPECT_EQ(item(QStringLiteral("testActivity")), nullptr);
    QQuickItem* activityButton = item(QStringLiteral("activityButton_test.activity"));
    ASSERT_NE(activityButton, nullptr);
    // A mouse event needs window coordinates, so the button's centre is mapped to the scene and
    // rounded to whole pixels.
    QTest::mouseClick(window(), Qt::LeftButton, {},
                      activityButton->mapToScene(QPointF(activityButton->width() / 2, activityButton->height() / 2)).toPoint());
    for (const char* name : {"testPanel", "testActivity", "testStatus", "testRightPane"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(item(QString::fromLatin1(name)), nullptr);
    }
    QQuickItem* editorItem = item(QStringLiteral("testEditor"));
    ASSERT_NE(editorItem, nullptr);
    EXPECT_EQ(editorItem->property("greeting").toString(), QStringLiteral("hello"));
    // The same title for another object rebuilds the editor with its properties.
    QVariantMap others{{QStringLiteral("greeting"), QStringLiteral("again")}};
    call("addEditor", Q_ARG(QString, "Program"), Q_ARG(QString, editor), Q_ARG(QVariantMap, others));
    // Deferred deletions are not carried out by a plain processEvents() here, so they are sent
    // explicitly. Otherwise the old editor, which has the same object name, could still be found
    // instead of the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(rows("editors"), 2);
    editorItem = item(QStringLiteral("testEditor"));
    ASSERT_NE(editorItem, nullptr);
    EXPECT_EQ(editorItem->property("greeting").toString(), QStringLiteral("again"));

    call("removeEditor", Q_ARG(QString, "Program"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(rows("editors"), 1);
    EXPECT_EQ(item(QStringLiteral("testEditor")), nullptr);

    call("setProductName", Q_ARG(QString, "Korvelle Test"));
    EXPECT_EQ(window()->title(), QStringLiteral("Korvelle Test"));
    call("setEulerFormat", Q_ARG(QString, "ZYX"));
    EXPECT_EQ(core->property("eulerFormat").toString(), QStringLiteral("ZYX"));
    // The text has to arrive unchanged, markup included.
    call("showMessage", Q_ARG(QString, "<b>plain</b>"));
    EXPECT_EQ(core->property("message").toString(), QStringLiteral("<b>plain</b>"));

    // Starts with one entry so that an empty list afterwards shows that the call really wrote its
    // result.
    QList<unsigned> selected{1u};
    EXPECT_TRUE(QMetaObject::invokeMethod(core, "getSelectedIdList", Q_RETURN_ARG(QList<unsigned>, selected)));
    EXPECT_TRUE(selected.isEmpty());
}

TEST_F(CorePluginTest, SizeOption_AppliedWhenWellFormed)
{
    struct Case {
        const char* size;
        int width;
        int height;
    };
    // Without a valid option: 1280x800 shrunk to the screen's available area.
    const QSize fitted = QSize(1280, 800).boundedTo(QGuiApplication::primaryScreen()->availableSize());
    // A valid size is used even where it exceeds the screen. The others fall back: "abc" has no
    // two numbers, "800x" lacks the height and "0x600" has a width of zero.
    const Case cases[] = {{"2000x1500", 2000, 1500},
                          {"abc", fitted.width(), fitted.height()},
                          {"800x", fitted.width(), fitted.height()},
                          {"0x600", fitted.width(), fitted.height()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        load(QString::fromLatin1(c.size));
        ASSERT_NE(window(), nullptr);
        EXPECT_EQ(window()->width(), c.width);
        EXPECT_EQ(window()->height(), c.height);
        // The size is read while loading, so each case needs a fresh load and therefore a shutdown
        // before the next round.
        PluginManager::inst()->shutdown();
    }
}

TEST(CorePlugin, FirstWindowSize_FitsTheScreenUnlessTheOptionSaysOtherwise)
{
    using plugin::core::CorePlugin;
    const QSize preferred(1280, 800);
    struct Case {
        std::optional<QSize> requested;
        QSize available;
        QSize expected;
    };
    // Each side is limited on its own: 1280x800 on 1280x770 keeps its width and loses 30 in
    // height, while 1024x740 cuts both. A default QSize is invalid, with -1 for each side, so it
    // has to be caught before it is used as a limit. A requested size is not limited at all.
    const Case cases[] = {
        {std::nullopt, QSize(1920, 1080), preferred},
        {std::nullopt, QSize(1280, 770), QSize(1280, 770)},  // a panel takes 30 px
        {std::nullopt, QSize(1024, 740), QSize(1024, 740)},
        {std::nullopt, QSize(), preferred},                   // no screen known
        {QSize(1600, 1000), QSize(1280, 770), QSize(1600, 1000)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CorePlugin::FirstWindowSize(c.requested, preferred, c.available), c.expected);
}

TEST_F(CorePluginTest, QmlActionObject_InvokesNamedActions_FailuresReachTheStatusBar)
{
    load();
    // Local to the test, so both actions disappear with it and cannot be met by a later test.
    QObject receiver;
    vtl::ActionManager::inst()->registerSlot(QStringLiteral("vtl.coreTestDouble"), &receiver, [&receiver] {
        vtl::MethodAction::InjectReturn(&receiver, vtl::MethodAction::GetArgs(&receiver, 0).toInt() * 2);
    });
    vtl::ActionManager::inst()->registerSlot(QStringLiteral("vtl.coreTestFail"), &receiver,
                                             [] { throw std::runtime_error("disk full"); });

    // Created in the engine's root context, which is where the names vtl and ui are resolved.
    QQmlComponent component(&esystest::engine());
    component.setData("import QtQuick\n"
                      "QtObject {\n"
                      "  property var doubled: vtl.invoke(\"coreTestDouble\", [21])\n"
                      "  property var prefixed: vtl.invoke(\"vtl.coreTestDouble\", [2])\n"
                      "  property bool enabled: vtl.isEnabled(\"coreTestDouble\")\n"
                      "  property bool unknownEnabled: vtl.isEnabled(\"noSuchAction\")\n"
                      "  property color accent: ui.accentColor\n"
                      "  property var failed: vtl.invoke(\"coreTestFail\")\n"
                      "}\n",
                      QUrl(QStringLiteral("qrc:/test/Actions.qml")));
    // The property initialisers call the actions during create(), so these must be registered by
    // now. The caller owns the object that create() returns.
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_EQ(object->property("doubled").toInt(), 42);
    EXPECT_EQ(object->property("prefixed").toInt(), 4);
    EXPECT_TRUE(object->property("enabled").toBool());
    EXPECT_FALSE(object->property("unknownEnabled").toBool());
    EXPECT_TRUE(object->property("accent").value<QColor>().isValid());
    // The failure came from a call made in QML, and its text still has to reach the plug-in's
    // message.
    EXPECT_TRUE(core->property("message").toString().contains(QStringLiteral("disk full")));
}

}  // namespace

namespace {

// The action names of the tool buttons that a tool-group bar shows, in order.
std::string shownTools(QQuickItem* tools)
{
    // A null bar counts as zero tools and gives an empty string, so a missing bar fails the
    // comparison instead of crashing.
    QStringList actions;
    const int count = tools ? tools->property("count").toInt() : 0;
    for (int i = 0; i < count; ++i) {
        QQuickItem* button = nullptr;
        QMetaObject::invokeMethod(tools, "itemAt", Q_RETURN_ARG(QQuickItem*, button), Q_ARG(int, i));
        // Each tool's button sits in a slot of its own.
        if (button && button->objectName().isEmpty() && !button->childItems().isEmpty())
            button = button->childItems().front();
        // A slot without a button adds an empty name, which keeps the later ones in position and
        // makes the gap visible in the joined text.
        actions << (button ? button->objectName() : QString());
    }
    return actions.join(QLatin1Char(',')).toStdString();
}

// Named, not left to fontconfig's "sans-serif": with more font packages
// installed its pick changes every row height and tool-bar wrap.
TEST_F(CorePluginTest, MainWindowDrawsInTheFontTheInstallScriptInstalls)
{
    load();
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(QGuiApplication::font().family(), QStringLiteral("DejaVu Sans"));
    const QFont font = window()->property("font").value<QFont>();
    EXPECT_EQ(font.family(), QStringLiteral("DejaVu Sans"));
    // QFont only repeats the family that was asked for, while QFontInfo tells which one was
    // matched, so only this check notices a font that is not installed.
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("DejaVu Sans")) << "fonts-dejavu-core is installed";
}

// The status line speaks words: an action's internal name and the library's
// exception texts do not reach the user, and a message goes once the station
// has changed after it.
TEST_F(CorePluginTest, FailuresReadInWordsAndGoStaleOnceTheStationChanges)
{
    load();
    QObject receiver;
    // The technical text is a fragment that must not appear in the message.
    struct Case {
        const char* action;
        std::function<void()> failure;
        const char* words;
        const char* technical;
    };
    // The first words come from the action name: "coreTestJumpTo" splits at its capitals into
    // "Core test jump to", while importManipulator and createWobjdata have wordings of their own.
    // The reason is reworded for the first three exceptions; in the last case "the disk is full"
    // passes through as it is.
    const Case cases[] = {
        {"vtl.coreTestJumpTo", [] { throw std::out_of_range("unordered_map::at"); }, "Core test jump to failed: it refers to something that is no longer in the station", "unordered_map"},
        {"vtl.importManipulator", [] { throw std::runtime_error("object exists"); }, "Import robot failed: an object of the same identity is already in the station", "object exists"},
        {"vtl.createWobjdata", [] { throw std::invalid_argument("stoi"); }, "Create work object failed: a number in it cannot be read", "stoi"},
        {"vtl.coreTestKeep", [] { throw std::runtime_error("the disk is full"); }, "Core test keep failed: the disk is full", "vtl."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        vtl::ActionManager::inst()->registerSlot(QString::fromLatin1(c.action), &receiver, c.failure);
        // The message is read straight after this call, so it has to be set before invokeAction()
        // returns.
        vtl::ActionManager::inst()->invokeAction(QString::fromLatin1(c.action));
        const QString message = core->property("message").toString();
        EXPECT_EQ(message, QString::fromLatin1(c.words));
        EXPECT_FALSE(message.contains(QLatin1String(c.technical))) << message.toStdString();
        EXPECT_FALSE(message.contains(QLatin1String("vtl."))) << message.toStdString();
    }

    // Shown in this turn: the command of the same turn belongs to it.
    auto* commands = vtl::CommandManager::inst();
    commands->pushInternal(new vtl::ActionCommand(QStringLiteral("one"), {}));
    EXPECT_FALSE(core->property("message").toString().isEmpty());
    // Ends the turn in which the message was shown; from here on a new command counts as a later
    // change and clears it.
    QCoreApplication::processEvents();
    commands->pushInternal(new vtl::ActionCommand(QStringLiteral("two"), {}));
    EXPECT_TRUE(core->property("message").toString().isEmpty()) << "a later command makes the failure stale";
    // The command stack is shared with other tests, so the two steps are not left on it.
    commands->clear();
}

}  // namespace

TEST_F(CorePluginTest, ToolGroups_BarsShowTheRegistryAndCustomisationsSurviveARestart)
{
    // Has to come before load(), so that the registry starts from its defaults and not from tool
    // groups saved earlier.
    VantrelSettings().remove(QStringLiteral("Application"));
    load();
    // The QML address is empty, so the bar's tools have to come from the registry. The group is
    // added again after each load, since the core starts anew.
    auto addHome = [this] {
        EXPECT_TRUE(QMetaObject::invokeMethod(core, "addToolGroup", Q_ARG(QString, "Home"), Q_ARG(QString, "Home"),
                                              Q_ARG(QString, ""), Q_ARG(bool, true)));
    };
    addHome();
    vtl::gui::ToolGroupDesc* registry = vtl::gui::ToolGroupDesc::Get();
    ASSERT_NE(registry, nullptr);
    ASSERT_NE(item(QStringLiteral("toolGroupBar_Home")), nullptr);
    // The default tools of Home, in order: eleven entries at positions 0 to 10.
    const QStringList home{"importRobot",      "importTool",     "importDevice",   "importUserLibrary",
                           "importGeometry",   "importPointCloud", "createFrame",  "createWobjdata",
                           "createTooldata",   "createSpeeddata",  "synchronizeTaskData"};
    EXPECT_EQ(shownTools(item(QStringLiteral("toolGroupTools"))), home.join(QLatin1Char(',')).toStdString());

    // The user moves the first tool down, removes the last and makes a group of their own.
    registry->moveDownCommand(QStringLiteral("Home"), 0);
    // Moving the first tool down keeps the count at eleven, so position 10 is still the last one,
    // synchronizeTaskData.
    registry->removeAction(QStringLiteral("Home"), 10);
    registry->newUserToolGroup(QStringLiteral("Mine"));
    // The number selects the action; after the restart this entry reads back as "viewTop".
    registry->addAction(QStringLiteral("Mine"), 36);
    QStringList customised = home;
    // Repeats the two edits on the expected list, which then begins importTool, importRobot and
    // has ten entries.
    customised.swapItemsAt(0, 1);
    customised.removeLast();
    // The bar follows the registry at once, without a reload.
    EXPECT_EQ(shownTools(item(QStringLiteral("toolGroupTools"))), customised.join(QLatin1Char(',')).toStdString());
    // Saves a picture only when the environment variable names a target; otherwise the step is
    // skipped.
    if (const QString shot = qEnvironmentVariable("KORVELLE_TEST_SCREENSHOT"); !shot.isEmpty())
        window()->grabWindow().save(shot);

    // A restart: the registry goes with the process and comes back from the settings.
    PluginManager::inst()->shutdown();
    // The registry survives the shutdown, so it is deleted to make sure that what is seen next was
    // read from the settings. The old pointer is invalid until it is fetched again after load().
    delete vtl::gui::ToolGroupDesc::Get();
    load();
    registry = vtl::gui::ToolGroupDesc::Get();
    ASSERT_NE(registry, nullptr);
    ASSERT_TRUE(registry->hasToolGroup(QStringLiteral("Mine")));
    ASSERT_EQ(registry->getToolGroupDescModel(QStringLiteral("Mine"))->rowCount(), 1);
    EXPECT_EQ(registry->getToolGroupDescModel(QStringLiteral("Mine"))->index(0).data(Qt::UserRole + 2).toString(),
              QStringLiteral("viewTop"));
    addHome();
    EXPECT_EQ(shownTools(item(QStringLiteral("toolGroupTools"))), customised.join(QLatin1Char(',')).toStdString());
    QQmlContext* context = esystest::engine().rootContext();
    // The context must offer the newly made registry, since the earlier one has been deleted.
    EXPECT_EQ(qvariant_cast<QObject*>(context->contextProperty(QStringLiteral("toolGroupDesc"))), registry);
    EXPECT_NE(qvariant_cast<QObject*>(context->contextProperty(QStringLiteral("operationMenuModel"))), nullptr);
}

TEST_F(CorePluginTest, ToolGroups_StandInWorkingOrderAndAFirstStartOpensTheFirst)
{
    const QString key = QStringLiteral("core/currentToolGroup");
    // Home and Simulation are given last, so an order that merely followed the calls would fail
    // the check.
    auto addGroups = [this] {
        for (const char* id : {"Exporter", "Mine", "Simulation", "Home"})
            EXPECT_TRUE(QMetaObject::invokeMethod(core, "addToolGroup", Q_ARG(QString, id), Q_ARG(QString, id),
                                                  Q_ARG(QString, "")));
    };
    auto order = [this] {
        auto* model = core->property("toolGroups").value<QAbstractItemModel*>();
        QStringList ids;
        for (int row = 0; model && row < model->rowCount(); ++row)
            ids << model->index(row, 0).data(Qt::UserRole + 1).toString();
        return ids.join(QLatin1Char(',')).toStdString();
    };

    // Without a remembered group the choice falls to the default, which is what a first start
    // means here.
    QSettings().remove(key);
    load();
    addGroups();
    EXPECT_EQ(order(), "Home,Simulation,Exporter,Mine");
    // Home was added last but stands in row 0, so the selection must end on it and not stay with
    // the group that came first.
    EXPECT_EQ(core->property("currentToolGroup").toInt(), 0) << "a first start opens on Home";

    // A group the user left open comes back, even when groups are put before it.
    PluginManager::inst()->shutdown();
    // Written while the core is unloaded, so that its shutdown cannot replace the value and the
    // next load finds it.
    QSettings().setValue(key, QStringLiteral("Exporter"));
    load();
    addGroups();
    // Exporter is added first, at row 0; Simulation and Home are then put before it, which moves
    // it to row 2, and the selection has to move along.
    EXPECT_EQ(core->property("currentToolGroup").toInt(), 2);
    // Keeps the remembered group from deciding the selection in a later test.
    QSettings().remove(key);
}
