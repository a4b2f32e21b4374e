#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vtl::gui {

// The anchor pane's model: the object whose anchor is shown, received from
// the action dialog's announcement of the pane's opening, and the display
// name of the object it is anchored to, looked up at every read.
class AnchorInfoModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(unsigned int itemId READ itemId WRITE setItemId NOTIFY itemIdChanged)
    Q_PROPERTY(QString anchorName READ anchorName NOTIFY anchorNameChanged)

public:
    // Listens for the first pane opening announced after it was made.
    explicit AnchorInfoModel(QObject* parent = nullptr);

    unsigned int itemId() const { return m_itemId; }
    // Announces both the id and the name on every write, also of the same id.
    void setItemId(unsigned int id);

    // "<part> - <body>" for a body, the object's own name otherwise; empty
    // when there is no anchor or an id the registry does not hold.
    QString anchorName() const;

public slots:
    // Takes the pane's one argument, the object id, and titles the dialog.
    void onOpenPane(const QVariantList& args);

signals:
    void itemIdChanged();
    void anchorNameChanged();

private:
    unsigned int m_itemId = 0;
};

} // namespace vtl::gui
