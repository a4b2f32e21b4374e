/*
 * Exposes a two-item docking layout to QML through properties for the type, the two items and
 * their sizes. Writing the type, or supplying the item that completes the pair, triggers the
 * private steps that build the split view and fill it. The size properties can be written at any
 * time and hold their values until there is a view to apply them to.
 */
#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace vtl::gui {

// Lays a main item and a side item out in a split view with a draggable
// handle, the side item docked at one edge.
class DockItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DockType type READ type WRITE setType NOTIFY dockTypeChanged)
    Q_PROPERTY(int sideSize READ sideSize WRITE setSideSize NOTIFY sideSizeChanged)
    Q_PROPERTY(int sideMinSize READ sideMinSize WRITE setSideMinSize NOTIFY sideMinSizeChanged)
    Q_PROPERTY(int mainMinSize READ mainMinSize WRITE setMainMinSize NOTIFY mainMinSizeChanged)
    Q_PROPERTY(QQuickItem* mainItem READ mainItem WRITE setMainItem NOTIFY mainItemChanged)
    Q_PROPERTY(QQuickItem* sideItem READ sideItem WRITE setSideItem NOTIFY sideItemChanged)

public:
    // Names the edge the side item takes; the main item fills the rest. None leaves the items
    // undocked.
    enum class DockType { None = 0, Left = 1, Right = 2, Top = 3, Bottom = 4 };
    Q_ENUM(DockType)

    explicit DockItem(QQuickItem* parent = nullptr);
    ~DockItem() override;

    DockType type() const { return m_type; }
    void setType(DockType type);
    int sideSize() const { return m_sideSize; }
    void setSideSize(int size);
    int sideMinSize() const { return m_sideMinSize; }
    void setSideMinSize(int size);
    int mainMinSize() const { return m_mainMinSize; }
    void setMainMinSize(int size);
    QQuickItem* mainItem() const { return m_mainItem; }
    void setMainItem(QQuickItem* item);
    QQuickItem* sideItem() const { return m_sideItem; }
    void setSideItem(QQuickItem* item);

    // The split view last built; null before the first docking.
    QQuickItem* splitView() const { return m_splitView; }

signals:
    void dockTypeChanged(vtl::gui::DockItem::DockType type);
    void sideSizeChanged(int s);
    void sideMinSizeChanged(int s);
    void mainMinSizeChanged(int s);
    void mainItemChanged(QQuickItem* s);
    void sideItemChanged(QQuickItem* s);

private:
    // Replaces the view with an empty hidden one; does nothing until both items are there. layOut
    // has to follow to dock them.
    void rebuildSplitView();
    void layOut();
    // Stores the item in the slot and makes this item both its owner and its visual parent.
    void adopt(QPointer<QQuickItem>& slot, QQuickItem* item);
    // Takes the name in its attached form, such as "SplitView.fillWidth"; a failed write only logs
    // a warning.
    void write(QQuickItem* item, const char* name, const QVariant& value);

    DockType m_type = DockType::None;
    int m_sideSize = 100;
    int m_sideMinSize = 100;
    int m_mainMinSize = 100;
    // Guarded pointers: each turns null by itself when its object is deleted elsewhere, which the
    // null checks in the code rely on.
    QPointer<QQuickItem> m_splitView;
    QPointer<QQuickItem> m_mainItem;
    QPointer<QQuickItem> m_sideItem;
};

} // namespace vtl::gui
