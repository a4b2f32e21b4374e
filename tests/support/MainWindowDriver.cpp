#include "support/MainWindowDriver.h"

#include "support/ActionDialog.h"
#include "esys/CommandLineParser.h"
#include "esys/PluginManager.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfObject.h"
#include "station/Manager.h"
#include "visual/Scene.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <QtGui/private/qwindow_p.h>
#include <QtQuick/private/qquickwindow_p.h>
#include <QtQuick/private/qsgrenderloop_p.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace korvelle::test {

// The suites whose tests ctest runs each in a process of its own, ':'
// between them; defined (cmake/Korvelle.cmake) in the programs that name any.
extern const char* const kSuitesByTest __attribute__((weak));

namespace {

QQuickWindow* gWindow = nullptr;
// The main window's 3D view.
QPointer<QQuickItem> gView;
QQmlApplicationEngine* gEngine = nullptr;
QStringList gQmlWarnings;

template <typename Test>
QQuickItem* findShownItem(QQuickItem* item, const Test& test)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (test(item) && item->width() > 0)
        return item;
    // Later siblings are drawn on top: popups and dialogs come last.
    const auto children = item->childItems();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (QQuickItem* found = findShownItem(*it, test))
            return found;
    return nullptr;
}

constexpr int kWaitMs = 8000;

QQuickItem* waitFor(const std::function<QQuickItem*()>& find)
{
    QQuickItem* item = nullptr;
    return QTest::qWaitFor([&] { return (item = find()) != nullptr; }, kWaitMs) ? item : nullptr;
}

// The Quick windows of the process that draw now: the dialogs and the main window.
QList<QQuickWindow*> drawingWindows()
{
    QList<QQuickWindow*> windows;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (auto* quick = qobject_cast<QQuickWindow*>(window); quick && quick->isVisible() && quick->isExposed())
            windows << quick;
    return windows;
}

// Whether the window has something it has not drawn yet: items to polish or
// to sync, a frame asked for, jobs for its next frame, a change of the 3D
// view's scene waiting for its paced frame, or, when `animating` counts, an
// animation running (a popup opening: it moves on with each frame; some
// animation runs in most frames of a window test, so Settle leaves them to
// the conditions a test waits for). A frame of a window with none of these
// would draw the same picture again (and in software, under a parallel test
// run, cost as much as any other).
bool framePending(QQuickWindow* window, bool animating)
{
    if (const QAnimationDriver* animations = QSGRenderLoop::instance()->animationDriver();
        animating && animations && animations->isRunning())
        return true;
    QQuickWindowPrivate* quick = QQuickWindowPrivate::get(window);
    if (quick->dirtyItemList || !quick->itemsToPolish.isEmpty() || QWindowPrivate::get(window)->updateRequestPending)
        return true;
    {
        QMutexLocker lock(&quick->renderJobMutex);
        if (!quick->beforeSynchronizingJobs.isEmpty() || !quick->afterSynchronizingJobs.isEmpty() ||
            !quick->beforeRenderingJobs.isEmpty() || !quick->afterRenderingJobs.isEmpty() ||
            !quick->afterSwapJobs.isEmpty())
            return true;
    }
    if (gView && gView->window() == window) {
        bool waiting = false;
        if (QMetaObject::invokeMethod(gView, "frameWaiting", Q_RETURN_ARG(bool, waiting)) && waiting)
            return true;
    }
    return false;
}

// Has every drawing window with something pending (see framePending) render
// one frame more and waits until each has swapped it to the screen; a window
// that is hidden meanwhile is done. False when one did not within `timeoutMs`.
bool drawOneFrame(int timeoutMs, bool animating)
{
    // What a test did (a click, keys, a queued signal) reaches the windows first.
    QCoreApplication::sendPostedEvents();
    struct Waiting
    {
        QPointer<QQuickWindow> window;
        // Set on this thread (the connection is queued), read after the wait.
        std::shared_ptr<bool> swapped = std::make_shared<bool>(false);
        QMetaObject::Connection connection;
    };
    std::vector<Waiting> waiting;
    for (QQuickWindow* window : drawingWindows()) {
        if (!framePending(window, animating))
            continue;
        Waiting entry{window};
        entry.connection = QObject::connect(
            window, &QQuickWindow::frameSwapped, window, [swapped = entry.swapped] { *swapped = true; },
            Qt::QueuedConnection);
        // At once, not paced as the view's own frames are.
        window->update();
        waiting.push_back(std::move(entry));
    }
    const bool drawn = QTest::qWaitFor(
        [&] {
            return std::all_of(waiting.begin(), waiting.end(), [](const Waiting& entry) {
                return *entry.swapped || !entry.window || !entry.window->isVisible() || !entry.window->isExposed();
            });
        },
        timeoutMs);
    for (const Waiting& entry : waiting)
        QObject::disconnect(entry.connection);
    return drawn;
}

QRectF sceneBox(QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// The item `find` gives once it is the same item at the same place before
// and after a drawn frame: a popup has laid out its entries, a view has
// made its delegates again. Null when none shows or it never comes to rest.
QQuickItem* waitSteady(const std::function<QQuickItem*()>& find)
{
    const QDeadlineTimer deadline(kWaitMs);
    while (!deadline.hasExpired()) {
        QQuickItem* item = nullptr;
        if (!QTest::qWaitFor([&] { return (item = find()) != nullptr; }, int(deadline.remainingTime())))
            return nullptr;
        const QPointer<QQuickItem> seen(item);
        const QRectF place = sceneBox(item);
        if (!drawOneFrame(int(std::max<qint64>(deadline.remainingTime(), 1)), true))
            return nullptr;
        QQuickItem* again = find();
        if (again && again == seen && sceneBox(again) == place)
            return again;
    }
    return nullptr;
}

// Marks the running test, when there is one, as skipped here.
void ranElsewhere(const char* suite)
{
    if (::testing::UnitTest::GetInstance()->current_test_info())
        GTEST_SKIP() << "run in the process of its own that " << suite << " had";
}

// A fatal failure, so that nothing of the calling test (or of the suite,
// from its set-up) runs here.
void failedElsewhere(const char* suite, int exitCode)
{
    FAIL() << suite << " failed in a process of its own (exit code " << exitCode << ")";
}

// What the process holds that a suite may leave to the next.
struct Held
{
    bool window = false;
    bool scene = false;
    bool station = false;
    std::string objects;

    static Held now()
    {
        Held held{gWindow != nullptr, vtl::visual::Scene::Get() != nullptr, vtl::station::IsOpen(), {}};
        int count = 0;
        sdf::SdfManager::ForEach([&](unsigned id, sdf::SdfObject* object) {
            if (++count <= 8)
                held.objects += (count > 1 ? ", " : "") + std::to_string(id) + " \"" + object->getName() + "\"";
        });
        if (count > 8)
            held.objects += " and " + std::to_string(count - 8) + " more";
        return held;
    }

    // What `after` holds that this did not.
    std::string gained(const Held& after) const
    {
        std::string text;
        if (after.window && !window)
            text += "the main window; ";
        if (after.scene && !scene)
            text += "a 3D view's scene; ";
        if (after.station && !station)
            text += "an open station; ";
        if (!after.objects.empty() && objects.empty())
            text += "registered objects (" + after.objects + "); ";
        return text;
    }
};

// Checks, after each suite of a process that runs more than one, that it
// left nothing behind that the next would meet, and notes which suite's
// tests run in a process of their own.
class SuitesLeaveNothing : public ::testing::EmptyTestEventListener {
public:
    void OnTestIterationStart(const ::testing::UnitTest&, int) override { suitesStarted = 0; }

    void OnTestSuiteStart(const ::testing::TestSuite&) override
    {
        ++suitesStarted;
        before = Held::now();
    }

    // The tests of a suite that ran in a process of its own say so first.
    void OnTestStart(const ::testing::TestInfo& test) override
    {
        if (delegated && test.test_suite_name() == std::string(delegated->name()))
            ranElsewhere(delegated->name());
    }

    void OnTestSuiteEnd(const ::testing::TestSuite& suite) override
    {
        delegated = nullptr;
        // The last suite leaves what it holds to the program's end.
        if (suitesStarted >= ::testing::UnitTest::GetInstance()->test_suite_to_run_count())
            return;
        if (const std::string left = before.gained(Held::now()); !left.empty())
            ADD_FAILURE() << suite.name() << " left behind " << left << "the suites after it would meet them";
    }

    // The suite whose tests were run in a process of their own.
    const ::testing::TestSuite* delegated = nullptr;

private:
    int suitesStarted = 0;
    Held before;
};

SuitesLeaveNothing* suitesLeaveNothing()
{
    // Owned by GoogleTest once appended.
    static SuitesLeaveNothing* listener = [] {
        auto* made = new SuitesLeaveNothing;
        ::testing::UnitTest::GetInstance()->listeners().Append(made);
        return made;
    }();
    return listener;
}

// Appended before the tests run, as the program starts.
[[maybe_unused]] SuitesLeaveNothing* const gListening = suitesLeaveNothing();

} // namespace

bool SuiteRunsAlone()
{
    const ::testing::UnitTest* unit = ::testing::UnitTest::GetInstance();
    const ::testing::TestSuite* suite = unit->current_test_suite();
    if (!suite || unit->test_to_run_count() == suite->test_to_run_count())
        return true;
    SuitesLeaveNothing* listener = suitesLeaveNothing();
    // Its further tests were marked as they started.
    if (listener->delegated == suite)
        return false;
    listener->delegated = suite;
    // Its tests that this process was to run, in one process or, for a suite
    // that ctest runs a process a test, in one each.
    const QString name = QString::fromLatin1(suite->name());
    const bool byTest = &kSuitesByTest && QString::fromLatin1(kSuitesByTest).split(QLatin1Char(':')).contains(name);
    QStringList filters;
    for (int i = 0; i < suite->total_test_count(); ++i) {
        const ::testing::TestInfo* test = suite->GetTestInfo(i);
        if (!test->should_run())
            continue;
        const QString full = name + QLatin1Char('.') + QString::fromLatin1(test->name());
        if (byTest || filters.isEmpty())
            filters << full;
        else
            filters.back() += QLatin1Char(':') + full;
    }
    int failure = 0;
    for (const QString& filter : filters) {
        QStringList arguments{QStringLiteral("--gtest_filter=") + filter};
        if (GTEST_FLAG_GET(shuffle))
            arguments << QStringLiteral("--gtest_shuffle")
                      << QStringLiteral("--gtest_random_seed=%1").arg(unit->random_seed());
        if (GTEST_FLAG_GET(also_run_disabled_tests))
            arguments << QStringLiteral("--gtest_also_run_disabled_tests");
        QProcess alone;
        alone.setProcessChannelMode(QProcess::MergedChannels);
        alone.start(QCoreApplication::applicationFilePath(), arguments);
        // The tests' own time limit (ctest's) guards against a hang.
        const bool ended = alone.waitForStarted() && alone.waitForFinished(-1);
        std::cout << "--- " << filter.toStdString() << " in a process of its own:\n"
                  << alone.readAll().toStdString() << "--- end of " << filter.toStdString() << std::endl;
        if (!ended || alone.exitStatus() != QProcess::NormalExit || alone.exitCode() != 0)
            failure = alone.exitCode() != 0 ? alone.exitCode() : -1;
    }
    if (failure != 0)
        failedElsewhere(suite->name(), failure);
    else
        ranElsewhere(suite->name());
    return false;
}

QQuickWindow* OpenMainWindow(const QString& corePlugin, const QStringList& plugins)
{
    if (gWindow)
        return gWindow;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    if (!SuiteRunsAlone())
        return nullptr;
    auto* engine = new QQmlApplicationEngine();
    gEngine = engine;
    QObject::connect(engine, &QQmlEngine::warnings, engine, [](const QList<QQmlError>& warnings) {
        for (const QQmlError& warning : warnings)
            gQmlWarnings << warning.toString();
    });
    qApp->setProperty("qmlengine", QVariant::fromValue(engine));
    vtl::CommandLineParser::Parse({QStringLiteral("korvelle")});
    static QTemporaryDir folder;
    const QString pluginDir = QDir(folder.path()).filePath(QStringLiteral("plugins"));
    QDir().mkpath(pluginDir);
    for (const QString& file : QStringList{corePlugin} + plugins)
        QFile::copy(file, QDir(pluginDir).filePath(QFileInfo(file).fileName()));
    // The widget module and the controls' style beside the plug-in folder, as installed.
    QFile::link(QDir::cleanPath(QFileInfo(corePlugin).absoluteDir().filePath(QStringLiteral("../qml"))),
                QDir(folder.path()).filePath(QStringLiteral("qml")));
    vtl::PluginManager::SetIID(QStringLiteral("io.stavrin.KorvellePlugin"));
    vtl::PluginManager::SetPluginPaths({pluginDir});
    if (!vtl::PluginManager::LoadPlugin(QStringLiteral("Core")) || engine->rootObjects().isEmpty())
        return nullptr;
    gWindow = qobject_cast<QQuickWindow*>(engine->rootObjects().last());
    if (!gWindow)
        return nullptr;
    gWindow->resize(1280, 800);
    gWindow->show();
    if (!QTest::qWaitForWindowExposed(gWindow))
        ADD_FAILURE() << "the main window was never exposed";
    // The view starts its scene in the frame after the window's first: the
    // tests begin with the window as it is once drawn whole.
    if (QQuickItem* view = FindByObjectNameNow(QStringLiteral("ogreItem"))) {
        gView = view;
        if (!QTest::qWaitFor([view] {
                return view->property("sceneReady").toBool() || !view->property("startError").toString().isEmpty();
            }, 10000))
            ADD_FAILURE() << "the 3D view never started its scene";
    }
    return gWindow;
}

void CloseMainWindow()
{
    if (vtl::PluginManager::inst())
        vtl::PluginManager::inst()->shutdown();
    gWindow = nullptr;
    delete std::exchange(gEngine, nullptr);
    qApp->setProperty("qmlengine", QVariant());
    // What the engine's objects posted on their way out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList TakeQmlWarnings()
{
    QCoreApplication::processEvents();
    return std::exchange(gQmlWarnings, {});
}

QQuickWindow* MainWindow()
{
    return gWindow;
}

QQuickWindow* ActionDialog(const char* name)
{
    return testsupport::ActionDialogOf(gWindow, name);
}

namespace {

// Searches the shown windows, the dialogs (their own windows) first.
template <typename Test>
QQuickItem* findInWindows(const Test& test)
{
    QList<QQuickWindow*> windows;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (auto* quick = qobject_cast<QQuickWindow*>(window); quick && quick->isVisible() && quick != gWindow)
            windows << quick;
    if (gWindow)
        windows << gWindow;
    for (QQuickWindow* window : windows) {
        QQuickItem* root = window->contentItem()->parentItem() ? window->contentItem()->parentItem()
                                                               : window->contentItem();
        if (QQuickItem* found = findShownItem(root, test))
            return found;
    }
    return nullptr;
}

} // namespace

QQuickItem* FindShownNow(const QString& text, const QString& objectName)
{
    return findInWindows([&](QQuickItem* item) {
        return item->property("text").toString() == text &&
               (objectName.isEmpty() || item->objectName() == objectName);
    });
}

QQuickItem* FindByObjectNameNow(const QString& objectName)
{
    return findInWindows([&](QQuickItem* item) { return item->objectName() == objectName; });
}

QQuickItem* FindShown(const QString& text, const QString& objectName)
{
    return waitFor([&] { return FindShownNow(text, objectName); });
}

QQuickItem* FindShownStartingWithNow(const QString& text)
{
    return findInWindows([&](QQuickItem* item) { return item->property("text").toString().startsWith(text); });
}

QQuickItem* FindShownStartingWith(const QString& text)
{
    return waitFor([&] { return FindShownStartingWithNow(text); });
}

QQuickItem* FindShownOutside(const QString& text, const QString& outside)
{
    return waitFor([&] {
        return findInWindows([&](QQuickItem* item) {
            if (item->property("text").toString() != text)
                return false;
            for (QQuickItem* above = item; above; above = above->parentItem())
                if (above->objectName() == outside)
                    return false;
            return true;
        });
    });
}

QQuickItem* FindShownTip(const QString& text)
{
    return waitFor([&] {
        return findInWindows([&](QQuickItem* item) {
            if (item->property("text").toString() != text)
                return false;
            for (QQuickItem* above = item; above; above = above->parentItem())
                if (above->parent() && above->parent()->inherits("QQuickToolTip"))
                    return true;
            return false;
        });
    });
}

QQuickItem* FindByObjectName(const QString& objectName)
{
    return waitFor([&] { return FindByObjectNameNow(objectName); });
}

namespace {

// What a user does before clicking into a pane taller than the screen: the
// pane is scrolled until the item shows.
void ScrollIntoView(QQuickItem* item)
{
    for (QQuickItem* scroller = item->parentItem(); scroller; scroller = scroller->parentItem()) {
        if (scroller->objectName() != QStringLiteral("paneScroller") || !scroller->property("interactive").toBool())
            continue;
        const QRectF shown = item->mapRectToItem(scroller, QRectF(0, 0, item->width(), item->height()));
        const double top = scroller->property("contentY").toDouble();
        double wanted = top;
        if (shown.bottom() > scroller->height())
            wanted += shown.bottom() - scroller->height() + 8;
        else if (shown.top() < 0)
            wanted += shown.top() - 8;
        const double last = std::max(0.0, scroller->property("contentHeight").toDouble() - scroller->height());
        wanted = std::clamp(wanted, 0.0, last);
        if (wanted != top) {
            scroller->setProperty("contentY", wanted);
            // The pane's items are placed anew in the next frame's polish.
            Settle(1);
        }
        return;
    }
}

} // namespace

QPoint Centre(QQuickItem* item)
{
    ScrollIntoView(item);
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

void HoverAt(QWindow* window, const QPoint& point)
{
    QTest::mouseMove(window, point - QPoint(30, 30));
    QTest::qWait(50);
    QTest::mouseMove(window, point);
    QTest::mouseMove(window, point + QPoint(1, 0));
}

double ColumnWidth(QQuickItem* view, int column)
{
    if (!view)
        return -1;
    if (auto* inner = view->property("table").value<QQuickItem*>())
        view = inner;
    qreal width = -1;
    QMetaObject::invokeMethod(view, "columnWidth", Q_RETURN_ARG(qreal, width), Q_ARG(int, column));
    return width;
}

testing::AssertionResult HeaderDragWidensColumn(QQuickItem* header, QQuickItem* view, int column, int dx)
{
    if (!header || !view)
        return testing::AssertionFailure() << "no header or no view";
    QQuickItem* handle = nullptr;
    std::function<void(QQuickItem*)> find = [&](QQuickItem* item) {
        for (QQuickItem* child : item->childItems()) {
            if (child->objectName() == QLatin1String("resizeHandle") && child->parentItem()
                && child->parentItem()->property("column").toInt() == column && child->isVisible())
                handle = child;
            else
                find(child);
        }
    };
    find(header);
    if (!handle || !handle->isEnabled())
        return testing::AssertionFailure() << "column " << column << " shows no working edge";
    const double before = ColumnWidth(header, column);
    if (!(before > 0) || std::abs(ColumnWidth(view, column) - before) > 0.5)
        return testing::AssertionFailure() << "the view's column is " << ColumnWidth(view, column)
                                           << " wide, the header's " << before;
    QQuickWindow* window = header->window();
    const QPoint start = Centre(handle);
    QTest::mouseMove(window, start);
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(window, start + QPoint(dx * step / 10, 0));
    QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(dx, 0));
    const auto widened = [&](QQuickItem* item) { return std::abs(ColumnWidth(item, column) - before - dx) < 0.5; };
    if (!QTest::qWaitFor([&] { return widened(header) && widened(view); }, 3000))
        return testing::AssertionFailure() << "column " << column << " was " << before << " wide; after the drag by "
                                           << dx << " the header gives " << ColumnWidth(header, column)
                                           << ", the view " << ColumnWidth(view, column);
    return testing::AssertionSuccess();
}

QColor ThemeColour(const QString& name)
{
    auto* engine = qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(qApp->property("qmlengine")));
    QObject* theme = engine ? qvariant_cast<QObject*>(engine->rootContext()->contextProperty(QStringLiteral("ui"))) : nullptr;
    return theme ? QColor(theme->property(name.toLatin1().constData()).toString()) : QColor();
}

QColor TreeRowColour(const QString& text)
{
    for (QQuickItem* item = FindShown(text); item; item = item->parentItem()) {
        if (item->property("treeView").isValid() && item->property("background").isValid()) {
            auto* background = item->property("background").value<QQuickItem*>();
            return background ? background->property("color").value<QColor>() : QColor();
        }
    }
    return {};
}

bool ClickItem(QQuickItem* item, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (!item || !item->window())
        return false;
    QTest::mouseClick(item->window(), button, modifiers, Centre(item));
    return true;
}

QStringList ShownMenuEntries(const QString& entry)
{
    QQuickItem* item = FindShown(entry);
    while (item && !item->inherits("QQuickMenuItem"))
        item = item->parentItem();
    if (!item || !item->parentItem())
        return {};
    QList<QQuickItem*> entries;
    for (QQuickItem* sibling : item->parentItem()->childItems()) {
        if (sibling->inherits("QQuickMenuItem") && sibling->isVisible() && sibling->height() > 0)
            entries << sibling;
    }
    std::sort(entries.begin(), entries.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
    QStringList texts;
    for (QQuickItem* shown : entries)
        texts << shown->property("text").toString();
    return texts;
}

bool ClickText(const QString& text, Qt::MouseButton button, bool twice)
{
    // Popups finish opening, and views may make their delegates again
    // meanwhile: the item is clicked once it has come to rest.
    QQuickItem* item = waitSteady([&] { return FindShownNow(text); });
    if (!item)
        return false;
    if (twice)
        QTest::mouseDClick(item->window(), button, {}, Centre(item));
    else
        QTest::mouseClick(item->window(), button, {}, Centre(item));
    return true;
}

namespace {

// A shown item under `root` with that text: the side pane's title, not the
// same word elsewhere in the window (an event's category, say).
bool showsText(QQuickItem* root, const QString& text)
{
    if (!root || !root->isVisible())
        return false;
    if (root->property("text").toString() == text && root->width() > 0)
        return true;
    for (QQuickItem* child : root->childItems())
        if (showsText(child, text))
            return true;
    return false;
}

} // namespace

bool ShowActivity(const QString& title)
{
    // The side pane is closed until an activity opens it.
    if (showsText(FindByObjectNameNow(QStringLiteral("sidePane")), title))
        return true;
    QQuickItem* button = FindByObjectName(QStringLiteral("activityButton_") + title);
    return ClickItem(button) && QTest::qWaitFor([&] { return showsText(FindByObjectNameNow(QStringLiteral("sidePane")), title); }, 3000);
}

bool CloseEditors()
{
    QObject* core = gEngine ? gEngine->rootContext()->contextProperty(QStringLiteral("vtlcore")).value<QObject*>()
                            : nullptr;
    auto* editors = core ? core->property("editors").value<QAbstractItemModel*>() : nullptr;
    if (!editors)
        return false;
    while (editors->rowCount() > 0) {
        const int open = editors->rowCount();
        // The tabs stand above the editor area; each one's close mark is "×".
        QQuickItem* close = findShownItem(FindByObjectNameNow(QStringLiteral("editorArea")), [](QQuickItem* item) {
            return item->property("text").toString() == QStringLiteral("\u00d7");
        });
        if (!ClickItem(close) || !QTest::qWaitFor([&] { return editors->rowCount() < open; }, kWaitMs))
            return false;
    }
    return true;
}

bool ShowLayoutTree()
{
    if (FindByObjectNameNow(QStringLiteral("layoutTree")))
        return true;
    return ClickItem(FindByObjectName(QStringLiteral("activityButton_core.layout")));
}

bool ExpandTreeRow(const QString& text)
{
    QQuickItem* row = FindShown(text, QStringLiteral("nodeText"));
    while (row && !row->property("expanded").isValid())
        row = row->parentItem();
    if (!row)
        return false;
    if (!row->property("expanded").toBool() &&
        !ClickItem(row->findChild<QQuickItem*>(QStringLiteral("expander"))))
        return false;
    Settle(6);
    return true;
}

void Settle(int frames)
{
    // The first frame shows what was pending (polish, the scene's sync, the
    // render thread's tasks), the second what the first set off; further
    // frames would only add time, which a test waits for by its condition.
    frames = std::min(frames, 2);
    for (int i = 0; i < frames; ++i)
        if (!drawOneFrame(kWaitMs, false)) {
            ADD_FAILURE() << "A shown window drew no frame within " << kWaitMs << " ms";
            return;
        }
}

bool FocusWindow(QWindow* window)
{
    if (!window)
        return false;
    if (QGuiApplication::focusWindow() != window)
        window->requestActivate();
    return QTest::qWaitFor([window] { return QGuiApplication::focusWindow() == window; }, kWaitMs);
}

bool TypeInto(QQuickItem* field, const QString& text, bool enter)
{
    QQuickWindow* window = field ? field->window() : nullptr;
    if (!window || !FocusWindow(window) || !ClickItem(field))
        return false;
    const auto focusedInside = [&] {
        QQuickItem* focus = window->activeFocusItem();
        return focus && (focus == field || field->isAncestorOf(focus));
    };
    // The click gives a text field the focus; a field that does not take it
    // on a press is given it (a wrapper around a text field is not: its
    // field took it already).
    if (!focusedInside())
        field->forceActiveFocus();
    if (!QTest::qWaitFor(focusedInside, kWaitMs)) {
        ADD_FAILURE() << "The field " << field->objectName().toStdString() << " did not take the keyboard's focus";
        return false;
    }
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
    // Read before Return, which may show the value in the field's own format.
    const QVariant shown = field->property("text");
    const bool typed = !shown.isValid() || shown.toString() == text;
    if (!typed)
        ADD_FAILURE() << "The field " << field->objectName().toStdString() << " holds \""
                      << shown.toString().toStdString() << "\" after \"" << text.toStdString() << "\" was typed";
    if (enter)
        QTest::keyClick(window, Qt::Key_Return);
    return typed;
}

bool PaneAreaIsDark(QQuickWindow* dialog)
{
    if (!dialog)
        return false;
    Settle();
    // The frame is inset by 10 and its title bar is 30 high.
    const QImage image = dialog->grabWindow();
    const qreal ratio = image.devicePixelRatio();
    return qGray(image.pixel(QPoint(14, 44) * ratio)) < 128;
}

namespace {

std::mutex gQrcMutex;
QStringList gQrcLines;
QtMessageHandler gQrcPassedOn = nullptr;

void catchQrcLine(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.startsWith(QLatin1String("qrc:/"))) {
        const std::lock_guard lock(gQrcMutex);
        gQrcLines << text;
    }
    if (gQrcPassedOn)
        gQrcPassedOn(type, context, text);
}

} // namespace

QrcLines::QrcLines()
{
    gQrcPassedOn = qInstallMessageHandler(catchQrcLine);
}

QrcLines::~QrcLines()
{
    qInstallMessageHandler(gQrcPassedOn);
    gQrcPassedOn = nullptr;
}

QStringList QrcLines::take()
{
    QCoreApplication::processEvents();
    const std::lock_guard lock(gQrcMutex);
    return std::exchange(gQrcLines, {});
}

QStringList EventTitles()
{
    auto* engine = qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(qApp->property("qmlengine")));
    auto* log = engine ? qobject_cast<QAbstractItemModel*>(
                             qvariant_cast<QObject*>(engine->rootContext()->contextProperty(QStringLiteral("logPaneModel"))))
                       : nullptr;
    QStringList titles;
    for (int row = 0; log && row < log->rowCount(); ++row)
        titles << log->index(row, 0).data(Qt::UserRole + 5).toString();
    return titles;
}

QQuickWindow* WaitForMessageBox(int timeoutMs)
{
    QQuickWindow* box = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        for (QWindow* each : QGuiApplication::topLevelWindows())
            if (each->objectName() == QLatin1String("messageBox") && each->isVisible())
                box = qobject_cast<QQuickWindow*>(each);
        return box != nullptr;
    }, timeoutMs);
    return shown ? box : nullptr;
}

QString Screenshot(const QString& name, QQuickWindow* window)
{
    if (!window)
        window = gWindow;
    if (!window)
        return {};
    Settle();
    const QString folder = QStringLiteral(KORVELLE_BIN_DIR "/../screenshots");
    QDir().mkpath(folder);
    const QString file = QDir::cleanPath(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    // Quality 80 is zlib's fastest level: the files are looked at, not kept,
    // and the default level spent a twentieth of a window test's CPU.
    return window->grabWindow().save(file, "PNG", 80) ? file : QString();
}

bool ClickWhenEnabled(const QString& objectName)
{
    QQuickItem* item = FindByObjectName(objectName);
    if (!item || !QTest::qWaitFor([item] { return item->isEnabled(); }, 5000))
        return false;
    // Enabled with what it acts on, it may still be placed anew.
    return ClickItem(waitSteady([&] { return FindByObjectNameNow(objectName); }));
}

bool NewStation(const QString& name, const QString& folder)
{
    if (!gWindow || !ClickItem(FindByObjectName(QStringLiteral("fileMenuButton"))) ||
        !ClickText(QStringLiteral("Create new station")))
        return false;
    return FillNewStationForm(name, folder);
}

bool FillNewStationForm(const QString& name, const QString& folder)
{
    QQuickItem* nameInput = FindByObjectName(QStringLiteral("stationNameInput"));
    QQuickItem* folderInput = FindByObjectName(QStringLiteral("workspacePathInput"));
    if (!nameInput || !folderInput)
        return false;
    folderInput->setProperty("text", folder);
    return TypeInto(nameInput, name) && ClickWhenEnabled(QStringLiteral("createButton"));
}

QString FreshFolder(const QString& root)
{
    static int made = 0;
    const QString folder = QDir(root).filePath(QString::number(++made));
    return QDir().mkpath(folder) ? folder : QString();
}

bool CloseStationUnsaved()
{
    QObject* station = gEngine ? gEngine->rootContext()->contextProperty(QStringLiteral("vtlstation")).value<QObject*>()
                               : nullptr;
    if (!station)
        return false;
    const auto open = [station] { return station->property("stationOpen").toBool(); };
    if (!open())
        return true;
    if (!ClickItem(FindByObjectName(QStringLiteral("fileMenuButton"))) || !ClickText(QStringLiteral("Close station")))
        return false;
    // Each question (an editor's unsaved file, then the station's) is
    // answered as it shows; the station is closed after the last.
    const QDeadlineTimer deadline(2 * kWaitMs);
    while (open()) {
        if (deadline.hasExpired())
            return false;
        if (QQuickItem* discard = FindShownNow(QStringLiteral("Don't save"))) {
            if (!ClickItem(discard))
                return false;
            QTest::qWait(100);
        } else {
            QTest::qWait(50);
        }
    }
    return true;
}

namespace {

// Closes the side pane's activity, when one shows, as a click on its shown
// button does; false when it stays.
bool CloseActivity()
{
    QQuickItem* bar = FindByObjectNameNow(QStringLiteral("activityBar"));
    if (!bar)
        return false;
    QQuickItem* shown = findShownItem(bar, [](QQuickItem* item) {
        return item->objectName().startsWith(QLatin1String("activityButton_")) && item->property("current").toBool();
    });
    return !shown ||
           (ClickItem(shown) && QTest::qWaitFor([shown] { return !shown->property("current").toBool(); }, 3000));
}

} // namespace

bool ResetWindow()
{
    if (!gWindow)
        return false;
    // A dialog not made yet stands in as an object that is no window.
    for (const char* name : {"childActionDialog", "actionDialog"}) {
        auto* dialog = qobject_cast<QQuickWindow*>(gWindow->property(name).value<QObject*>());
        if (!dialog || !dialog->isVisible())
            continue;
        QMetaObject::invokeMethod(dialog, "close");
        if (!QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, kWaitMs))
            return false;
    }
    return CloseActivity() && CloseStationUnsaved();
}

// Turns the wheel over the tool bar until the tool lies wholly inside the
// window; false when it never does.
bool ScrollToolIntoView(const QString& tool)
{
    QQuickItem* item = FindByObjectName(tool);
    QQuickItem* strip = FindByObjectName(QStringLiteral("toolGroupStrip"));
    if (!item || !strip)
        return false;
    QQuickWindow* window = item->window();
    const auto inside = [&] {
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return box.left() >= 0 && box.right() <= window->width();
    };
    static quint64 stamp = 0;
    for (int turn = 0; turn < 40 && !inside(); ++turn) {
        const QPointF over = strip->mapToScene(QPointF(strip->width() / 2, strip->height() / 2));
        // A tool left of the window is brought back by turning the other way.
        const bool left = item->mapToScene(QPointF(0, 0)).x() < 0;
        QWheelEvent wheel(over, window->mapToGlobal(over), QPoint(), QPoint(0, left ? 120 : -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // Views take no turn without time since the last one, as a real
        // wheel's events carry.
        wheel.setTimestamp(stamp += 100);
        QGuiApplication::sendEvent(window, &wheel);
        Settle(1);
    }
    return inside();
}

} // namespace korvelle::test
