#pragma once

#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QObject>
#include <QSet>
#include <QString>

class QGuiApplication;
class QQuickItem;
class QQuickWindow;

namespace vtl {

// Lets an automation client find the QML user interface's windows, and its
// items and menus by QML id. Hooks into the construction and destruction of
// every QObject, so it exists only when automation was asked for. The find
// operations are called by name on the GUI thread.
class ObjectHook : public QObject
{
    Q_OBJECT

public:
    static ObjectHook* inst(QGuiApplication* application);
    ~ObjectHook() override;

    Q_INVOKABLE QQuickWindow* findWindow(QString id);
    Q_INVOKABLE QObject* findMenu(QString id);
    Q_INVOKABLE QQuickItem* findItem(QString id, QString name);

signals:
    void objectAdded(QObject* obj);
    void objectRemoved(QObject* obj);

private:
    explicit ObjectHook(QGuiApplication* application);

    static void addHook(QObject* obj);
    static void removeHook(QObject* obj);
    static void unhook();

    void onObjectAdded(QObject* obj);
    void onObjectRemoved(QObject* obj);

    QSet<QObject*> liveObjects;
    QList<QObject*> windows;
    QMultiMap<QString, QObject*> itemsById;
    QMultiMap<QString, QObject*> menusById;
    QMap<QObject*, QString> idOfObject;
};

} // namespace vtl
