#include "MainWindow.h"

#include "visual/Scene.h"

#include "esys/CommandLineParser.h"
#include "esys/PluginManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>

namespace visualtest {

QQuickItem* FindItem(QQuickItem* item, const QString& name)
{
    if (!item || item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = FindItem(child, name))
            return found;
    return nullptr;
}

namespace {

QQuickWindow* openMainWindow()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* engine = new QQmlApplicationEngine();
    qApp->setProperty("qmlengine", QVariant::fromValue(engine));
    vtl::CommandLineParser::Parse({QStringLiteral("korvelle")});
    static QTemporaryDir pluginDir;
    const QString plugins = QDir(pluginDir.path()).filePath(QStringLiteral("plugins"));
    QDir().mkpath(plugins);
    QFile::copy(QStringLiteral(CORE_PLUGIN_FILE),
                plugins + QLatin1Char('/') + QFileInfo(QStringLiteral(CORE_PLUGIN_FILE)).fileName());
    vtl::PluginManager::SetIID(QStringLiteral("io.stavrin.KorvellePlugin"));
    vtl::PluginManager::SetPluginPaths({plugins});
    if (!vtl::PluginManager::LoadPlugin(QStringLiteral("Core")) || engine->rootObjects().isEmpty())
        return nullptr;
    auto* window = qobject_cast<QQuickWindow*>(engine->rootObjects().last());
    if (!window)
        return nullptr;
    window->resize(1200, 760);
    window->show();
    (void)QTest::qWaitForWindowExposed(window);
    return window;
}

} // namespace

QQuickWindow* MainWindow()
{
    static QQuickWindow* const window = openMainWindow();
    return window;
}

QQuickItem* ViewItem()
{
    QQuickWindow* window = MainWindow();
    return window ? FindItem(window->contentItem(), QStringLiteral("ogreItem")) : nullptr;
}

QQuickItem* ReadyView(QQuickWindow* window)
{
    QQuickItem* view = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            view = FindItem(window->contentItem(), QStringLiteral("ogreItem"));
            return view && view->property("sceneReady").toBool();
        },
        10000);
    return view && view->property("sceneReady").toBool() ? view : nullptr;
}

QImage Settle(QQuickWindow* window)
{
    QImage image;
    for (int i = 0; i < 6; ++i) {
        if (QQuickItem* item = FindItem(window->contentItem(), QStringLiteral("ogreItem")))
            item->update();
        image = window->grabWindow();
        QTest::qWait(30);
    }
    return image;
}

bool RunOnRenderThread(QQuickWindow* window, const std::function<void()>& task)
{
    auto done = std::make_shared<std::atomic<bool>>(false);
    vtl::visual::Scene::Get()->addRenderTask([task, done] {
        task();
        *done = true;
    });
    return QTest::qWaitFor(
        [&] {
            if (QQuickItem* item = FindItem(window->contentItem(), QStringLiteral("ogreItem")))
                item->update();
            return done->load();
        },
        10000);
}

} // namespace visualtest
