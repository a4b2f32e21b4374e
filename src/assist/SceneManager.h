#pragma once

#include <QJsonArray>
#include <QObject>
#include <QPointer>
#include <QString>

class QQuickItem;
class QQuickWindow;
class QWindow;

namespace vtl::assist {

// The automation library's view of the running Qt Quick interface: which
// window is current (the last Qt Quick window that took the focus), windows,
// menus and items found by QML id through the program's automation hook
// (the application property "vtlhook"), and the item list of the current
// window. GUI thread only.
class SceneManager : public QObject {
    Q_OBJECT

public:
    static SceneManager* inst();

    // Takes the present focus window as the current window; nothing without a hook.
    void start();
    QQuickWindow* currentWindow() const;
    // The operable controls of the current window as a flat JSON array; empty
    // without a current window.
    QJsonArray dumpCurrentWindow() const;

    QQuickWindow* findWindow(const QString& name) const;
    QObject* findMenu(const QString& name) const;
    QQuickItem* findItem(const QString& name, const QString& text) const;

private:
    SceneManager();
    ~SceneManager() override;

    void onFocusWindowChanged(QWindow* window);
    static void item2Json(const QQuickItem* item, QJsonArray& items);
    static void dumpWindow(const QQuickItem* item);
    static QString getId(const QObject* object);

    // Guarded: the hook and a window may go away before this singleton does.
    QPointer<QObject> hook;
    QPointer<QQuickWindow> window;
};

} // namespace vtl::assist
