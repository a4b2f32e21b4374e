#pragma once

#include <QAbstractListModel>
#include <QAbstractProxyModel>
#include <QIdentityProxyModel>
#include <QSortFilterProxyModel>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace vtl::smartcomp {
class Property;
class SmartComponent;
} // namespace vtl::smartcomp

namespace plugin::smart {

// Table entries by id: the core's tables are hashed, the panes want one
// order.
template <typename Table>
std::vector<typename Table::mapped_type::pointer> SortedById(const Table& table)
{
    std::vector<std::pair<unsigned, typename Table::mapped_type::pointer>> entries;
    for (const auto& [id, entry] : table)
        entries.emplace_back(id, entry.get());
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<typename Table::mapped_type::pointer> sorted;
    for (const auto& entry : entries)
        sorted.push_back(entry.second);
    return sorted;
}

// A name and an unsigned value, for the choices of the editor's dialogs.
class NameValue : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER m_name CONSTANT)
    Q_PROPERTY(uint value MEMBER m_value CONSTANT)
public:
    NameValue(const std::string& name, uint value) : m_name(QString::fromStdString(name)), m_value(value) {}
    QString name() const { return m_name; }
    uint value() const { return m_value; }

private:
    QString m_name;
    uint m_value = 0;
};

// The direct children of one item of the station's layout tree as a flat
// list, following every change of the tree. The station logic, which has no
// item of its own, lists the top-level items.
class ChildrenListModel : public QAbstractProxyModel
{
    Q_OBJECT
public:
    explicit ChildrenListModel(QObject* parent = nullptr);

    uint rootId() const { return m_rootId; }
    void setRootId(uint id);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QModelIndex rootIndex() const;
    bool rootUsable() const;
    void onAboutToBeRemoved(const QModelIndex& parent, int first, int last);
    void onRemoved();

    uint m_rootId = 0;
    bool m_inserting = false;
    bool m_removing = false;
    bool m_resetPending = false;
};

// The child smart components of a component, with their name, picture and
// type description.
class ChildComponentListModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit ChildComponentListModel(QObject* parent = nullptr);
    void setComponentId(uint id);
    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    ChildrenListModel* m_children = nullptr;
};

// A component's other child objects (parts, bodies, ...), its role object
// left out.
class ChildObjectListModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit ChildObjectListModel(QObject* parent = nullptr);
    void setComponentId(uint id);
    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    ChildrenListModel* m_children = nullptr;
};

// The visible properties of one component, with the QML editor of each.
class PropertyListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        IndexRole = Qt::UserRole + 1,
        IdRole,
        NameRole,
        TypeRole,
        SourceRole,
        DescriptionRole,
        ReadOnlyRole,
        VisibleRole,
        ValueRole,
        DisplayValueRole,
        UnitRole,
        DependentRole,
        IsDynamicRole,
    };

    explicit PropertyListModel(QObject* parent = nullptr);
    // Id 0 forgets the component and keeps the rows.
    void setComponentId(uint id);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    // Every role of the row, by role name; invalid values past the end.
    Q_INVOKABLE QVariantMap getPropertyModel(uint idx) const;

private:
    vtl::smartcomp::SmartComponent* m_component = nullptr;
    std::vector<vtl::smartcomp::Property*> m_rows;
};

// The stored pose names of a mechanism, home first.
class MechanismPoseListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit MechanismPoseListModel(QObject* parent = nullptr);
    void setMechanismId(uint id);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    std::vector<std::string> m_names;
};

// The choices of an "Index" property: the poses of the mechanism that the
// property it depends on names.
class IndexPropertyValueListModel : public QIdentityProxyModel
{
    Q_OBJECT
    Q_PROPERTY(uint componentId MEMBER m_componentId NOTIFY componentIdChanged)
    Q_PROPERTY(uint propertyId MEMBER m_propertyId NOTIFY propertyIdChanged)
    Q_PROPERTY(QVariant dependentValue MEMBER m_dependentValue NOTIFY dependentValueChanged)
public:
    explicit IndexPropertyValueListModel(QObject* parent = nullptr);

signals:
    void componentIdChanged();
    void propertyIdChanged();
    void dependentValueChanged();

private:
    void refresh();

    uint m_componentId = 0;
    uint m_propertyId = 0;
    QVariant m_dependentValue;
};

} // namespace plugin::smart
