// A plug-in that drives the program from the environment, for the program's tests:
//   KORVELLE_TEST_EXIT_CODE       "int:<n>" or "text:<s>": the "_vtl_exit_code" to set
//   KORVELLE_TEST_LOOP_RESULT     the code to leave the event loop with
//   KORVELLE_TEST_WAIT_INTERRUPT  "1": print "ready" and wait for SIGINT instead
//   KORVELLE_TEST_OPEN_PANES      a folder: create a station there, open every
//                                 pane the tool groups and the activity bar offer,
//                                 save, print "closing" and close the main window
//                                 as its close button would
// It prints which application properties it found at initialisation.
#include "esys/ActionManager.h"
#include "esys/IPlugin.h"
#include "esys/PluginManager.h"
#include "esys/PluginSpec.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QVariant>

#include <cstdio>
#include <functional>

namespace {

void say(const char* text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

// Lets the event loop run for a while, as between a user's clicks. Each pass
// sleeps until an event comes (the timer ends the last one): a pass that
// returned at once kept the program polling a processor for the whole walk.
void pause(int milliseconds)
{
    bool over = false;
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    QObject::connect(&wake, &QTimer::timeout, [&over] { over = true; });
    wake.start(milliseconds);
    while (!over)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

QQuickWindow* mainWindow()
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (auto* quick = qobject_cast<QQuickWindow*>(window); quick && quick->objectName() == "mainWindow")
            return quick;
    }
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (auto* quick = qobject_cast<QQuickWindow*>(window); quick && !quick->transientParent() && quick->isVisible())
            return quick;
    }
    return nullptr;
}

// The QML id the item's context gives it.
QString qmlId(QQuickItem* item)
{
    const QQmlContext* context = qmlContext(item);
    return context ? context->nameForObject(item) : QString();
}

// The shown, enabled items of the window whose object name starts with
// prefix, or whose QML id is `id` for a prefix "#id".
void collect(QQuickItem* item, const QString& prefix, QList<QQuickItem*>& found)
{
    if (!item || !item->isVisible())
        return;
    const bool match = prefix.startsWith(QLatin1Char('#')) ? qmlId(item) == prefix.mid(1) : item->objectName().startsWith(prefix);
    if (match && item->isEnabled())
        found << item;
    for (QQuickItem* child : item->childItems())
        collect(child, prefix, found);
}

QList<QQuickItem*> shown(const QString& prefix)
{
    QList<QQuickItem*> found;
    if (QQuickWindow* window = mainWindow())
        collect(window->contentItem(), prefix, found);
    return found;
}

// Every tool of every tool group (the items of a tool's menu each), and every
// activity, as a user's clicks would open them.
void openEveryPane()
{
    QObject* core = nullptr;
    if (vtl::PluginSpec* spec = vtl::PluginManager::Spec(QStringLiteral("Core")))
        core = spec->plugin();
    const int groups = core ? core->property("toolGroups").value<QAbstractItemModel*>()->rowCount() : 0;
    for (int group = 0; group < groups; ++group) {
        core->setProperty("currentToolGroup", group);
        pause(200);
        for (QQuickItem* tool : shown(QStringLiteral("#toolBarBtn"))) {
            // Named before the click, so a walk that stops says where.
            say(("tool " + tool->objectName()).toUtf8().constData());
            QMetaObject::invokeMethod(tool, "clicked");
            pause(150);
            // The tools share one menu, which keeps the last menu's entries
            // while closed: only a menu this click opened is walked.
            QObject* menu = mainWindow()->findChild<QObject*>(QStringLiteral("toolActionMenu"));
            if (!menu || !menu->property("opened").toBool())
                continue;
            // Its entries shown now (the first trigger closes the menu), not
            // items of earlier menus that wait to be deleted.
            QList<QPointer<QQuickItem>> entries;
            for (int i = 0, n = menu->property("count").toInt(); i < n; ++i) {
                QQuickItem* entry = nullptr;
                QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, entry), Q_ARG(int, i));
                if (entry && entry->isVisible())
                    entries << entry;
            }
            for (const QPointer<QQuickItem>& entry : entries) {
                if (entry && entry->isEnabled()) {
                    QMetaObject::invokeMethod(entry, "triggered");
                    pause(150);
                }
            }
        }
    }
    for (QQuickItem* activity : shown(QStringLiteral("activityButton_"))) {
        say(("activity " + activity->objectName()).toUtf8().constData());
        QMetaObject::invokeMethod(activity, "clicked");
        pause(200);
    }
}

} // namespace

class KorvelleTestPlugin : public vtl::IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "io.stavrin.KorvellePlugin" FILE "TestPlugin.json")
    Q_INTERFACES(vtl::IPlugin)

public:
    bool initialize() override
    {
        QCoreApplication* app = QCoreApplication::instance();
        const bool hook = app->property("vtlhook").isValid() && app->property("vtlhook").value<QObject*>();
        const bool engine = app->property("qmlengine").isValid() && app->property("qmlengine").value<QObject*>();
        std::printf("vtlhook=%d qmlengine=%d\n", hook ? 1 : 0, engine ? 1 : 0);
        std::fflush(stdout);
        return true;
    }

    void extensionsInitialized() override
    {
        // Runs once the event loop has started.
        QTimer::singleShot(0, this, [] {
            QCoreApplication* app = QCoreApplication::instance();
            if (qgetenv("KORVELLE_TEST_WAIT_INTERRUPT") == "1") {
                say("ready");
                return;
            }
            const QString folder = qEnvironmentVariable("KORVELLE_TEST_OPEN_PANES");
            if (!folder.isEmpty()) {
                walkThePanes(folder);
                return;
            }
            const QString code = qEnvironmentVariable("KORVELLE_TEST_EXIT_CODE");
            if (code.startsWith("int:"))
                app->setProperty("_vtl_exit_code", code.mid(4).toInt());
            else if (code.startsWith("text:"))
                app->setProperty("_vtl_exit_code", code.mid(5));
            QCoreApplication::exit(qEnvironmentVariableIntValue("KORVELLE_TEST_LOOP_RESULT"));
        });
    }

private:
    static void walkThePanes(const QString& folder)
    {
        pause(500);
        auto* actions = vtl::ActionManager::inst();
        actions->invokeAction(QStringLiteral("vtl.newStation"), {QStringLiteral("Panes"), folder, true});
        pause(300);
        openEveryPane();
        actions->invokeAction(QStringLiteral("vtl.saveStation"));
        pause(300);
        QQuickWindow* window = mainWindow();
        if (!window) {
            say("no main window");
            return;
        }
        say("closing");
        window->close();
        // The question about unsaved changes, answered as a user would.
        pause(300);
        if (window->isVisible()) {
            const QList<QQuickItem*> discard = shown(QStringLiteral("closeStationDiscardButton"));
            if (!discard.isEmpty())
                QMetaObject::invokeMethod(discard.front(), "clicked");
        }
    }
};

#include "TestPlugin.moc"
