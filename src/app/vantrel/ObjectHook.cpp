#include "app/vantrel/ObjectHook.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRecursiveMutex>
#include <QtCore/private/qhooks_p.h>

namespace vtl {

namespace {

// Serialises the hooks of all threads; recursive because creating or
// destroying an object may happen inside a hook or one of its emissions.
QRecursiveMutex& hookMutex()
{
    static QRecursiveMutex mutex;
    return mutex;
}

ObjectHook* installedHook = nullptr;

QString qmlIdOf(QObject* obj)
{
    QQmlContext* context = QQmlEngine::contextForObject(obj);
    if (context && context->engine())
        return context->nameForObject(obj);
    return {};
}

} // namespace

ObjectHook* ObjectHook::inst(QGuiApplication* application)
{
    static ObjectHook hook(application);
    return &hook;
}

ObjectHook::ObjectHook(QGuiApplication* application)
    : QObject(nullptr)
{
    // Made before the hooks go in, so it outlives them at process exit.
    hookMutex();

    const bool tableUsable = qtHookData[QHooks::HookDataVersion] >= 1
                             && qtHookData[QHooks::HookDataSize] >= 6;
    const bool entriesFree = tableUsable && !qtHookData[QHooks::AddQObject]
                             && !qtHookData[QHooks::RemoveQObject] && !qtHookData[QHooks::Startup];
    Q_ASSERT_X(entriesFree, "ObjectHook", "Qt's object hooks are taken by another installer");
    if (entriesFree) {
        installedHook = this;
        qtHookData[QHooks::AddQObject] = reinterpret_cast<quintptr>(&ObjectHook::addHook);
        qtHookData[QHooks::RemoveQObject] = reinterpret_cast<quintptr>(&ObjectHook::removeHook);
    } else {
        qCritical("ObjectHook: Qt's object hooks are taken by another installer; automation finds nothing");
    }

    if (application)
        connect(application, &QCoreApplication::aboutToQuit, this, &ObjectHook::unhook);
    connect(this, &ObjectHook::objectAdded, this, &ObjectHook::onObjectAdded);
    connect(this, &ObjectHook::objectRemoved, this, &ObjectHook::onObjectRemoved);
}

ObjectHook::~ObjectHook()
{
    // Nothing may call into a hook that is going away.
    unhook();
    QMutexLocker lock(&hookMutex());
    installedHook = nullptr;
}

void ObjectHook::unhook()
{
    QMutexLocker lock(&hookMutex());
    if (installedHook) {
        qtHookData[QHooks::AddQObject] = 0;
        qtHookData[QHooks::RemoveQObject] = 0;
    }
}

void ObjectHook::addHook(QObject* obj)
{
    QMutexLocker lock(&hookMutex());
    ObjectHook* hook = installedHook;
    if (!hook || hook->liveObjects.contains(obj))
        return;
    hook->liveObjects.insert(obj);
    // The object is still being constructed: look at it once the hook's
    // thread is back in its event loop. Posting creates no QObject.
    QMetaObject::invokeMethod(
        hook,
        [hook, obj] {
            QMutexLocker lock(&hookMutex());
            if (hook->liveObjects.contains(obj))
                emit hook->objectAdded(obj);
        },
        Qt::QueuedConnection);
}

void ObjectHook::removeHook(QObject* obj)
{
    QMutexLocker lock(&hookMutex());
    ObjectHook* hook = installedHook;
    if (hook && hook->liveObjects.remove(obj))
        emit hook->objectRemoved(obj);
}

void ObjectHook::onObjectAdded(QObject* obj)
{
    if (qobject_cast<QQuickWindow*>(obj)) {
        // A reused address may be announced twice.
        if (!windows.contains(obj))
            windows.append(obj);
        return;
    }
    QMultiMap<QString, QObject*>* registry = nullptr;
    if (qobject_cast<QQuickItem*>(obj))
        registry = &itemsById;
    else if (obj->inherits("QQuickMenu"))
        registry = &menusById;
    if (!registry || idOfObject.contains(obj))
        return;
    const QString id = qmlIdOf(obj);
    if (id.isEmpty())
        return;
    registry->insert(id, obj);
    idOfObject.insert(obj, id);
}

void ObjectHook::onObjectRemoved(QObject* obj)
{
    // Only a key here: the object may be half destroyed or on another thread.
    windows.removeAll(obj);
    const auto it = idOfObject.constFind(obj);
    if (it == idOfObject.constEnd())
        return;
    const QString id = it.value();
    idOfObject.erase(it);
    itemsById.remove(id, obj);
    menusById.remove(id, obj);
}

QQuickWindow* ObjectHook::findWindow(QString id)
{
    for (QObject* window : std::as_const(windows)) {
        if (qmlIdOf(window) == id)
            return static_cast<QQuickWindow*>(window);
    }
    return nullptr;
}

QObject* ObjectHook::findMenu(QString id)
{
    // values() lists the most recently recorded first.
    for (QObject* menu : menusById.values(id)) {
        const QVariant visible = menu->property("visible");
        if (visible.isValid() && visible.toBool())
            return menu;
    }
    return nullptr;
}

QQuickItem* ObjectHook::findItem(QString id, QString name)
{
    const QList<QObject*> items = itemsById.values(id);
    if (items.isEmpty())
        return nullptr;
    if (name.isEmpty())
        return static_cast<QQuickItem*>(items.first());
    for (QObject* obj : items) {
        auto* item = static_cast<QQuickItem*>(obj);
        if (!item->isVisible())
            continue;
        const QVariant text = item->property("text");
        if ((text.isValid() ? text.toString() : QString()) == name)
            return item;
        if (item->objectName() == name)
            return item;
    }
    return nullptr;
}

} // namespace vtl

#include "moc_ObjectHook.cpp"
