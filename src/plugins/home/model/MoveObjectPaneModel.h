#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QVariantList>

namespace plugin::home {

// The move pane: the source object, its current parent and the new parent
// the user picks in the tree, with whether the move is allowed.
class MoveObjectPaneModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(uint sourceId READ sourceId WRITE setSourceId NOTIFY sourceIdChanged)
    Q_PROPERTY(QString sourceName READ sourceName NOTIFY sourceNameChanged)
    Q_PROPERTY(uint parentId READ parentId NOTIFY parentIdChanged)
    Q_PROPERTY(uint targetId READ targetId NOTIFY targetIdChanged)
    Q_PROPERTY(QString targetName READ targetName NOTIFY targetNameChanged)
    Q_PROPERTY(bool sourceMovable READ sourceMovable NOTIFY sourceMovableChanged)
    Q_PROPERTY(bool targetAddable READ targetAddable NOTIFY targetAddableChanged)
public:
    explicit MoveObjectPaneModel(QObject* parent = nullptr);
    ~MoveObjectPaneModel() override;

    uint sourceId() const { return m_sourceId; }
    void setSourceId(uint id);
    QString sourceName() const;
    uint parentId() const { return m_parentId; }
    uint targetId() const { return m_targetId; }
    QString targetName() const;
    bool sourceMovable() const;
    bool targetAddable() const;

    Q_INVOKABLE void setInputChecked(bool checked);
    // False when the move is refused (nothing pushed).
    Q_INVOKABLE bool move(bool keepPos) const;

public slots:
    void onOpenPane(const QVariantList& args);

signals:
    void sourceIdChanged();
    void sourceNameChanged();
    void parentIdChanged();
    void targetIdChanged();
    void targetNameChanged();
    void sourceMovableChanged();
    void targetAddableChanged();
    void paneShouldClose();

private:
    void recomputeParent();
    void onSelectionChanged();

    uint m_sourceId = 0;
    uint m_parentId = 0;
    uint m_targetId = 0;
    QMetaObject::Connection m_selection;
};

} // namespace plugin::home
