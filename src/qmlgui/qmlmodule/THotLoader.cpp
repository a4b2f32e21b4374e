#include "qmlgui/qmlmodule/THotLoader.h"

#include <QFileInfo>
#include <QQmlContext>
#include <QQmlEngine>
#include <QUrl>
#include <QUrlQuery>

namespace vtl::gui {

THotLoader::THotLoader(QQuickItem* parent)
    : QQuickItem(parent)
{
    setClip(true);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &THotLoader::reload);
}

THotLoader::~THotLoader()
{
    // The item has no QObject parent: it goes with the loader.
    delete m_item.data();
}

void THotLoader::setSource(const QString& source)
{
    if (source == m_source)
        return;
    forgetWatchedPaths();
    m_source = source;
    emit sourceChanged();
    unload();
    if (!QFileInfo::exists(m_source)) {
        qWarning().noquote() << "THotLoader: File does not exist: " + m_source;
        return;
    }
    m_watcher.addPath(m_source);
    load();
}

void THotLoader::unload(Disposal disposal)
{
    if (m_component) {
        QQmlComponent* component = m_component;
        m_component = nullptr;
        if (disposal == Disposal::Now)
            delete component;
        else
            component->deleteLater();
    }
    if (m_item) {
        QQuickItem* old = m_item;
        m_item = nullptr;
        if (disposal == Disposal::Now) {
            delete old;
        } else {
            // Clearing the whole component cache would stop every live binding
            // of the program; the old file's entries are trimmed once its item
            // is gone.
            connect(old, &QObject::destroyed, this, &THotLoader::trimCacheLater);
            old->setVisible(false);
            old->deleteLater();
        }
    }
    // Only what no live object uses goes: the documents of the old item are
    // compiled afresh at the next load, the rest of the program keeps its own.
    if (disposal == Disposal::Now)
        if (QQmlEngine* engine = qmlEngine(this))
            engine->trimComponentCache();
}

void THotLoader::trimCacheLater()
{
    if (QQmlEngine* engine = qmlEngine(this))
        QMetaObject::invokeMethod(engine, &QQmlEngine::trimComponentCache, Qt::QueuedConnection);
}

void THotLoader::load()
{
    QQmlEngine* engine = qmlEngine(this);
    if (!engine) {
        qWarning("THotLoader: Error creating object");
        return;
    }
    QUrl url = QUrl::fromLocalFile(QFileInfo(m_source).absoluteFilePath());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("hotload"), QString::number(++m_generation));
    url.setQuery(query);
    m_component = new QQmlComponent(engine, url, QQmlComponent::PreferSynchronous, this);
    if (m_component->isLoading())
        connect(m_component, &QQmlComponent::statusChanged, this, &THotLoader::complete);
    else
        complete();
}

void THotLoader::complete()
{
    QQmlComponent* component = m_component;
    if (!component)
        return;
    if (component->status() == QQmlComponent::Error) {
        qWarning().nospace() << "THotLoader: Error loading component:" << component->errors();
        return;
    }
    if (component->status() != QQmlComponent::Ready)
        return;
    QQmlContext* context = component->creationContext();
    if (!context)
        context = qmlContext(this);
    QObject* object = component->create(context);
    if (!object) {
        qWarning("THotLoader: Error creating object");
        m_item = nullptr;
        emit itemChanged();
        return;
    }
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) {
        qWarning("THotLoader: Loaded object is not a QQuickItem!");
        object->deleteLater();
        m_item = nullptr;
        emit itemChanged();
        return;
    }
    m_item = item;
    item->setParentItem(this);
    emit loaded();
    emit itemChanged();
}

void THotLoader::forgetWatchedPaths()
{
    // A folder given as the source is watched as a folder.
    const QStringList paths = m_watcher.files() + m_watcher.directories();
    if (!paths.isEmpty())
        m_watcher.removePaths(paths);
}

void THotLoader::reload()
{
    // The watcher's report comes from the event loop, never from the item's
    // own code, so the old item can go at once and its documents with it.
    unload(Disposal::Now);
    load();
    forgetWatchedPaths();
    // Editors that save by replacing the file drop it from the watcher.
    if (QFileInfo::exists(m_source))
        m_watcher.addPath(m_source);
}

} // namespace vtl::gui

#include "moc_THotLoader.cpp"
