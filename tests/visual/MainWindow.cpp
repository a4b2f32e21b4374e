/*
 * Brings up the application's main window once per process and lets tests drive it, by clicking
 * items found by their text, by running work on the render thread and by grabbing frames.
 * MainWindow() comes first, since the other helpers reach the view, the scene and the engine that
 * it sets up. Work for the scene is queued as render tasks, and the waiting loops keep asking the
 * view for frames because the tasks run only as frames are drawn. Waits poll with a time limit and
 * keep the event loop running. The engine is shared through an application property, which is how
 * the File menu helper finds the station object.
 */
#include "MainWindow.h"

#include "FixtureStation.h"

#include "visual/Camera.h"
#include "visual/Scene.h"

#include "esys/ActionManager.h"
#include "esys/CommandLineParser.h"
#include "esys/PluginManager.h"

#include <gtest/gtest.h>

#include <OgreSceneNode.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <exception>
#include <memory>
#include <stdexcept>

namespace visualtest {

namespace {

// Depth-first search through the visual children, hidden ones included. A null item comes straight
// back as null, so callers need not check first.
QQuickItem* findItem(QQuickItem* item, const QString& name)
{
    if (!item || item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findItem(child, name))
            return found;
    return nullptr;
}

QQuickItem* findShown(QQuickItem* item, const QString& text)
{
    // A hidden item ends the search of its whole branch, so text in a closed menu or dialog is not
    // matched.
    if (!item || !item->isVisible())
        return nullptr;
    // An item without width has no area to click, so it is passed over, though its children are
    // still searched.
    if (item->property("text").toString() == text && item->width() > 0)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findShown(child, text))
            return found;
    return nullptr;
}

QQuickWindow* openMainWindow()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* engine = new QQmlApplicationEngine();
    // Set before the plug-in loads, so the engine can be found from then on; OpenThroughFileMenu
    // reads the same property.
    qApp->setProperty("qmlengine", QVariant::fromValue(engine));
    vtl::CommandLineParser::Parse({QStringLiteral("korvelle")});
    // Static, so the folder is removed only at process exit; the plug-in loaded from it and the
    // linked module stay in use until then.
    static QTemporaryDir pluginDir;
    const QString plugins = QDir(pluginDir.path()).filePath(QStringLiteral("plugins"));
    QDir().mkpath(plugins);
    QFile::copy(QStringLiteral(CORE_PLUGIN_FILE),
                plugins + QLatin1Char('/') + QFileInfo(QStringLiteral(CORE_PLUGIN_FILE)).fileName());
    // The widget module and the controls' style beside the plug-in folder, as installed.
    QFile::link(QDir::cleanPath(QFileInfo(QStringLiteral(CORE_PLUGIN_FILE)).absoluteDir().filePath(QStringLiteral("../qml"))),
                QDir(pluginDir.path()).filePath(QStringLiteral("qml")));
    vtl::PluginManager::SetIID(QStringLiteral("io.stavrin.KorvellePlugin"));
    vtl::PluginManager::SetPluginPaths({plugins});
    // A successful load is not enough: the engine must also hold a root object, because last()
    // below needs a list that is not empty.
    if (!vtl::PluginManager::LoadPlugin(QStringLiteral("Core")) || engine->rootObjects().isEmpty())
        return nullptr;
    auto* window = qobject_cast<QQuickWindow*>(engine->rootObjects().last());
    if (!window)
        return nullptr;
    // A fixed size keeps pixel counts comparable between runs.
    window->resize(1200, 760);
    window->show();
    // This records a test failure but still hands out the window, so callers get a non-null
    // pointer in that case.
    if (!QTest::qWaitForWindowExposed(window))
        ADD_FAILURE() << "the main window was never exposed";
    return window;
}

} // namespace

QQuickWindow* MainWindow()
{
    // The static is initialised on the first call only. A null result is kept too, so a failed
    // start is not tried again by later tests.
    static QQuickWindow* const window = openMainWindow();
    return window;
}

QQuickItem* ViewItem()
{
    QQuickWindow* window = MainWindow();
    return window ? findItem(window->contentItem(), QStringLiteral("ogreItem")) : nullptr;
}

bool WaitForScene()
{
    return QTest::qWaitFor(
        [] {
            QQuickItem* view = ViewItem();
            // Asking for a redraw on each poll keeps frames coming, since an idle view might
            // otherwise draw none and never start its scene.
            if (view)
                view->update();
            return view && view->property("sceneReady").toBool();
        },
        10000);
}

void OnRenderThread(const std::function<void()>& work)
{
    std::atomic<bool> done{false};
    std::exception_ptr error;
    vtl::visual::Scene::Get()->addRenderTask([&] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        // Set last, after any exception has been stored: once the waiting thread reads true from
        // the atomic, it can read the error without a lock.
        done = true;
    });
    const bool ran = QTest::qWaitFor(
        [&] {
            if (QQuickItem* view = ViewItem())
                view->update();
            return done.load();
        },
        10000);
    if (!ran)
        throw std::runtime_error("the render thread did not run the task");
    if (error)
        std::rethrow_exception(error);
}

QImage Settle()
{
    // A task may post more (a station's visuals their markers, a change its
    // highlight), run in the next frame: frames until one that ran a marker
    // posted last leaves nothing behind it. At most six, as many as the
    // scene's longest chain needs.
    if (vtl::visual::Scene* scene = vtl::visual::Scene::Get())
        for (int frame = 0; frame < 6; ++frame) {
            // -1 means the marker has not run yet; any other value is the number of tasks still
            // queued when it ran. The counter is shared with the task, so it stays valid even if
            // the wait below gives up first.
            auto left = std::make_shared<std::atomic<int>>(-1);
            scene->addRenderTask([scene, left] { *left = int(scene->pendingRenderTasks()); });
            if (!QTest::qWaitFor(
                    [&] {
                        if (QQuickItem* view = ViewItem())
                            view->update();
                        return *left >= 0;
                    },
                    10000)) {
                ADD_FAILURE() << "the view ran no frame within 10 s";
                break;
            }
            // If the marker saw 2 tasks left, another round follows with a new marker; at 0
            // nothing was queued behind it and the picture is final.
            if (*left == 0)
                break;
        }
    return MainWindow()->grabWindow();
}

void PutCameraAtStart()
{
    if (!vtl::visual::Camera::Get())
        return;
    // The scene node is changed inside a render task, so it does not move while a frame is being
    // drawn.
    OnRenderThread([] {
        vtl::visual::Camera* camera = vtl::visual::Camera::Get();
        const vtl::visual::SceneSettings& settings = camera->getScene()->getSettings();
        const float* from = settings.cameraFromPos;
        const float* target = settings.cameraTargetPos;
        // As the camera places itself when the scene starts.
        const auto start =
            vtl::visual::Camera::StartPosition({from[0], from[1], from[2]}, int(settings.gridNormalDir));
        Ogre::SceneNode* node = camera->getSceneNode();
        node->setPosition(start[0], start[1], start[2]);
        // The target is given in world space, and the node is turned so that its local negative Z
        // axis, the viewing direction, points at it.
        node->lookAt(Ogre::Vector3(target[0], target[1], target[2]), Ogre::Node::TS_WORLD,
                     Ogre::Vector3::NEGATIVE_UNIT_Z);
        // The node was moved directly, so the pose it now gives is passed through the camera's own
        // setter as well.
        camera->setWorldPose(camera->getWorldPose());
    });
    // Draws with the new pose before returning; the image itself is not needed.
    Settle();
}

bool ClickText(const QString& text, bool twice)
{
    QQuickWindow* window = MainWindow();
    QQuickItem* item = nullptr;
    // The lambda stores the item as it tests it, and polling allows for menus and dialogs that are
    // still being created.
    if (!QTest::qWaitFor([&] { return (item = findShown(window->contentItem(), text)) != nullptr; }, 10000))
        return false;
    // Popups finish opening, and views may make their delegates again
    // meanwhile: the item is looked up once more.
    QTest::qWait(150);
    item = findShown(window->contentItem(), text);
    if (!item)
        return false;
    // The centre is converted from the item's own coordinates to the window's: an unscaled item 80
    // by 20 at (100, 40) is clicked at (140, 50).
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    if (twice)
        QTest::mouseDClick(window, Qt::LeftButton, {}, centre);
    else
        QTest::mouseClick(window, Qt::LeftButton, {}, centre);
    return true;
}

bool OpenFixtureStation(const QString& folder)
{
    const auto file = std::filesystem::path(folder.toStdString()) / "Cell.msln";
    WriteFixtureStation(file);
    // Opens the file through the action directly, without the menu. Only a result equal to true
    // counts as opened.
    return vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.openStation"),
                                                    {QString::fromStdString(file.string())})
        == QVariant(true);
}

bool OpenThroughFileMenu(const QString& file)
{
    auto* engine = qvariant_cast<QQmlApplicationEngine*>(qApp->property("qmlengine"));
    QObject* station = engine->rootContext()->contextProperty(QStringLiteral("vtlstation")).value<QObject*>();
    const QFileInfo info(file);
    // Must be set before the dialog appears: the file is then clicked by its bare name, so the
    // dialog has to be showing its folder. For /tmp/a/Library.msln the folder is /tmp/a and the
    // text clicked is Library.msln.
    station->setProperty("workspaceFolder", info.absolutePath());
    // The clicks depend on each other, and the first that finds nothing stops the rest.
    if (!ClickText(QStringLiteral("File")) || !ClickText(QStringLiteral("Open station"))
        || !ClickText(info.fileName(), true))
        return false;
    auto opened = [&] { return station->property("stationOpen").toBool(); };
    if (QTest::qWaitFor(opened, 5000))
        return true;
    // A slow machine may take the double click for two clicks, which only
    // select the file: the dialog's button opens it then.
    return ClickText(QStringLiteral("Open")) && QTest::qWaitFor(opened, 10000);
}

} // namespace visualtest
