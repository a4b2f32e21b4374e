#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QProperty>
#include <QString>
#include <QVariantList>

namespace plugin::controller {

// The program files open in the "Controller" editor, one tab each. The first
// opened document opens the editor and closing the last one closes it.
class OpenedDocsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int currentIndex READ getCurrentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, PathRole, ObjRole, ControllerRole, TaskRole };

    // `core` opens and closes the editor (the core plug-in); without one
    // the documents are only listed.
    explicit OpenedDocsModel(QObject* core, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

    int getCurrentIndex() const { return currentIndex; }
    void setCurrentIndex(int value);

    Q_INVOKABLE void openDoc(uint ctlId, uint taskId, const QString& name, const QString& path);
    Q_INVOKABLE void remove(uint idx);
    Q_INVOKABLE void clear();

    // A row's editor holds edits that are not in its file.
    Q_INVOKABLE bool isModified(int row) const;
    // The rows whose editors hold unsaved edits, in tab order.
    Q_INVOKABLE QVariantList modifiedRows() const;
    // Writes a row's editor to its file; false when there is no editor or
    // the write failed (the editor then tells why).
    Q_INVOKABLE bool save(int row);
    Q_INVOKABLE bool saveCurrent() { return save(currentIndex); }
    // True while a document is open: what "Save File" needs.
    const QProperty<bool>& hasDocs() const { return open; }

signals:
    void currentIndexChanged();

private:
    struct Doc {
        QString name;
        QString path;
        QPointer<QObject> obj;
        uint controller = 0;
        uint task = 0;
    };
    QList<Doc> docs;
    int currentIndex = -1;
    QProperty<bool> open{false};
    QPointer<QObject> core;
};

} // namespace plugin::controller
