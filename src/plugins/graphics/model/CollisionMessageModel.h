#pragma once

#include <QAbstractItemModel>
#include <QVariantList>

#include <utility>
#include <memory>
#include <vector>

namespace plugin::graphics {

// One node of the message tree: the root holds the header texts, every
// other node the names of a colliding pair.
class CollisionMessageItem {
public:
    explicit CollisionMessageItem(QVariantList values, CollisionMessageItem* parent = nullptr);

    void appendChild(std::unique_ptr<CollisionMessageItem> child);
    void clearChildren() { m_children.clear(); }
    CollisionMessageItem* child(int row) const;
    int childCount() const { return static_cast<int>(m_children.size()); }
    int columnCount() const { return static_cast<int>(m_values.size()); }
    QVariant data(int column) const;
    int row() const;
    CollisionMessageItem* parentItem() const { return m_parent; }

private:
    std::vector<std::unique_ptr<CollisionMessageItem>> m_children;
    QVariantList m_values;
    CollisionMessageItem* m_parent;
};

// The pairs that the run's collision checks report, one row per pair new
// within a check, and the 3D view's collision highlight kept in step once
// per check.
class CollisionMessageModel : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit CollisionMessageModel(QObject* parent = nullptr);
    ~CollisionMessageModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    Q_INVOKABLE void clear();

private slots:
    void addMessage(int frameCount, bool isCollision, uint a, uint b);

private:
    void updateHighlight();
    void forgetStation();

    std::unique_ptr<CollisionMessageItem> m_root;
    int m_check = -1;
    // The pairs listed for the current check: a few, kept without allocating.
    std::vector<std::pair<uint, uint>> m_listed;
    std::vector<uint> m_highlighted;
    std::vector<uint> m_current;
};

} // namespace plugin::graphics
