#pragma once

#include <QFileSystemWatcher>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace vtl::gui {

// Shows the item a QML file on disk creates and builds it again at every save
// of the file, so a pane can be edited while the program runs.
class THotLoader : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QObject* item READ item NOTIFY itemChanged)

public:
    explicit THotLoader(QQuickItem* parent = nullptr);
    ~THotLoader() override;

    QString source() const { return m_source; }
    void setSource(const QString& source);
    QObject* item() const { return m_item; }

signals:
    void sourceChanged();
    void loaded();
    void itemChanged();

private:
    // A source written from QML may come from the shown item's own code, so
    // that item is deleted later; a reload deletes it at once.
    enum class Disposal { Later, Now };
    void unload(Disposal disposal = Disposal::Later);
    void load();
    void complete();
    void reload();
    void forgetWatchedPaths();
    void trimCacheLater();

    QString m_source;
    QFileSystemWatcher m_watcher;
    QPointer<QQuickItem> m_item;
    QPointer<QQmlComponent> m_component;
    // Bumped at every load: a fresh URL makes the engine compile the file
    // again without clearing the cache that live items still need.
    int m_generation = 0;
};

} // namespace vtl::gui
