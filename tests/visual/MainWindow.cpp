#include "MainWindow.h"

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

namespace visualtest {

namespace {

QQuickItem* findItem(QQuickItem* item, const QString& name)
{
    if (!item || item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findItem(child, name))
            return found;
    return nullptr;
}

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
    return window ? findItem(window->contentItem(), QStringLiteral("ogreItem")) : nullptr;
}

} // namespace visualtest
