/*
 * Feeds the editor's panes with flat lists drawn from the layout tree and from registered
 * components and mechanisms. ChildrenListModel mirrors the rows under one tree item and relays the
 * tree's changes; ChildComponentListModel and ChildObjectListModel each own one and filter it, the
 * first keeping smart components, the second other objects. Setting a component id changes the
 * mirror's root, and the reset makes the filter run again. The property and pose lists pick their
 * rows when their id is set and do not follow the tree. IndexPropertyValueListModel waits for its
 * three inputs before it places a pose list behind itself.
 */
#include "plugins/smart/model/ListModels.h"

#include "plugins/smart/model/EditSmartComponentModel.h"

#include "common/AppLogger.h"
#include "layout/Mechanism.h"
#include "qmlgui/model/LayoutModel.h"
#include "qmlgui/model/TreeItemType.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "smartcomp/Aggregation.h"
#include "smartcomp/Manager.h"
#include "smartcomp/Property.h"
#include "smartcomp/SmartComponent.h"
#include "smartcomp/StationLogic.h"

#include <stdexcept>

namespace plugin::smart {

namespace {

// The first two roles are put to the layout tree. The 456 to 458 roles are answered by the proxies
// below, so their numbers must not clash with roles the tree answers itself.
constexpr int kIdRole = 256;
constexpr int kTypeRole = 257;
constexpr int kNameRole = 456;
constexpr int kImageRole = 457;
constexpr int kDescriptionRole = 458;

// Throws when there is no layout model, so a ChildrenListModel, and each filter model that owns
// one, can only be constructed after the tree exists.
vtl::gui::LayoutModel* layoutModel()
{
    auto* model = vtl::gui::LayoutModel::Get();
    if (!model)
        throw std::logic_error("vtl::gui::gLayoutModel");
    return model;
}

// 0 while no station is open: the layout tree resets its views while a
// station closes, and a view's question must not throw into Qt.
unsigned listStationLogicId()
{
    try {
        return vtl::smartcomp::StationLogic::inst()->getId();
    } catch (const std::logic_error&) {
        // 0 also means "no root" in the lists, and rootUsable() rules it out before comparing ids,
        // so a closed station is never taken for a match.
        return 0;
    }
}

bool isSmartComponentRow(const QModelIndex& index)
{
    return index.data(kTypeRole).value<vtl::gui::TreeItemType>() == vtl::gui::TreeItemType::SmartComponent;
}

// Gives an empty text both for a type the manager does not know, where the lookup throws, and for
// a type registered without a description function.
QString typeDescription(const std::string& type)
{
    try {
        const auto& describe = vtl::smartcomp::Manager::inst()->getDescFunc(type);
        return describe ? describe() : QString();
    } catch (const std::out_of_range&) {
        return {};
    }
}

} // namespace

// ---- ChildrenListModel ----

ChildrenListModel::ChildrenListModel(QObject* parent) : QAbstractProxyModel(parent)
{
    auto* layout = layoutModel();
    QAbstractProxyModel::setSourceModel(layout);
    // For changes that cannot be expressed as one row range: views drop their indexes and read the
    // rows anew.
    const auto reset = [this] {
        beginResetModel();
        endResetModel();
    };
    connect(layout, &QAbstractItemModel::modelReset, this, reset);
    connect(layout, &QAbstractItemModel::layoutChanged, this, reset);
    connect(layout, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex& parent, int first, int last) {
                // Qt allows no overlapping insertions, so a second announcement before the first
                // has finished is logged and dropped.
                if (m_inserting) {
                    vtl::AppLogger::inst().error("children list: !insertingRows");
                    return;
                }
                // Only direct children count; an insertion deeper in the tree or under another
                // item leaves this list as it is.
                if (rootUsable() && parent == rootIndex()) {
                    beginInsertRows({}, first, last);
                    m_inserting = true;
                }
            });
    // The flag, not the parent, decides here, so that endInsertRows() runs exactly when
    // beginInsertRows() did.
    connect(layout, &QAbstractItemModel::rowsInserted, this, [this] {
        if (m_inserting) {
            m_inserting = false;
            endInsertRows();
        }
    });
    connect(layout, &QAbstractItemModel::rowsAboutToBeRemoved, this, &ChildrenListModel::onAboutToBeRemoved);
    connect(layout, &QAbstractItemModel::rowsRemoved, this, &ChildrenListModel::onRemoved);
    // A move into, out of or within the root's rows is passed on as a full reset, not as a row
    // move.
    connect(layout, &QAbstractItemModel::rowsMoved, this,
            [this, reset](const QModelIndex& sourceParent, int, int, const QModelIndex& destinationParent, int) {
                if (rootUsable() && (sourceParent == rootIndex() || destinationParent == rootIndex()))
                    reset();
            });
    // Row numbers here equal those under the root, so the changed range carries over without
    // translation, for instance rows 2 to 4 to rows 2 to 4.
    connect(layout, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                if (rootUsable() && topLeft.parent() == rootIndex() && bottomRight.parent() == rootIndex())
                    emit dataChanged(index(topLeft.row(), topLeft.column()),
                                     index(bottomRight.row(), bottomRight.column()), roles);
            });
}

void ChildrenListModel::onAboutToBeRemoved(const QModelIndex& parent, int first, int last)
{
    // The root itself, or an item above it, going away empties the list.
    for (QModelIndex walked = rootIndex(); walked.isValid(); walked = walked.parent()) {
        // Climbs from the root towards the top. If the root is row 2 of its parent and rows 1 to 3
        // of that parent go, 2 lies in the range and the list loses its root. The same test one
        // level up catches the removal of an enclosing item.
        if (walked.parent() == parent && walked.row() >= first && walked.row() <= last) {
            // Only noted here, because the tree still holds the rows at this point; a reset now
            // would let views read the children that are about to go.
            m_resetPending = true;
            return;
        }
    }
    if (rootUsable() && parent == rootIndex()) {
        beginRemoveRows({}, first, last);
        m_removing = true;
    }
}

// Finishes what onAboutToBeRemoved() decided. The decision has to be remembered in flags, since
// the removed items can no longer be looked up in the tree.
void ChildrenListModel::onRemoved()
{
    if (m_removing) {
        m_removing = false;
        endRemoveRows();
    } else if (m_resetPending) {
        m_resetPending = false;
        beginResetModel();
        endResetModel();
    }
}

// Setting the same id again does nothing, so views keep their selection and scroll position. The
// new id is stored between begin and end of the reset, so whatever reads the rows afterwards, the
// filters included, sees the new root.
void ChildrenListModel::setRootId(uint id)
{
    if (id == m_rootId)
        return;
    beginResetModel();
    m_rootId = id;
    endResetModel();
}

// Looked up at each call and never cached, because indexes into the tree go stale when it changes.
// The cast is unchecked: the source must stay the tree model set in the constructor.
QModelIndex ChildrenListModel::rootIndex() const
{
    if (m_rootId == 0)
        return {};
    return static_cast<vtl::gui::TreeModel*>(sourceModel())->indexFromVisualId(m_rootId);
}

// An invalid rootIndex() has two meanings: the top level for the station logic, and "not in the
// tree" for any other id. This test tells them apart; without it a component that has left the
// tree would list the station's top-level items. Call it before using rootIndex() as a parent.
bool ChildrenListModel::rootUsable() const
{
    return m_rootId != 0 && (m_rootId == listStationLogicId() || rootIndex().isValid());
}

QModelIndex ChildrenListModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || !hasIndex(row, column, parent))
        return {};
    // The row alone identifies an entry of a flat list, so the index carries no internal pointer.
    return createIndex(row, column);
}

QModelIndex ChildrenListModel::parent(const QModelIndex&) const
{
    return {};
}

int ChildrenListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !rootUsable())
        return 0;
    return sourceModel()->rowCount(rootIndex());
}

int ChildrenListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

// The base class would put the question to the source with the mapped index. An invalid index maps
// to an invalid one, so the answer would be about the tree's top level and not about the root.
bool ChildrenListModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

QModelIndex ChildrenListModel::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || !rootUsable())
        return {};
    return sourceModel()->index(proxyIndex.row(), proxyIndex.column(), rootIndex());
}

// Items that are not direct children of the root have no counterpart here and map to an invalid
// index.
QModelIndex ChildrenListModel::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid() || !rootUsable() || sourceIndex.parent() != rootIndex())
        return {};
    return index(sourceIndex.row(), sourceIndex.column());
}

QVariant ChildrenListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    return sourceModel()->data(mapToSource(index), role);
}

QHash<int, QByteArray> ChildrenListModel::roleNames() const
{
    return sourceModel()->roleNames();
}

// ---- ChildComponentListModel ----

// The "name" role is the display text under another number: a view bound to
// it hears of a rename only when the change is announced for it too.
static void AnnounceNameWithDisplay(QSortFilterProxyModel* model)
{
    QObject::connect(model, &QAbstractItemModel::dataChanged, model,
                     [model](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                         // The repeat carries only the name role, so it does not pass this test
                         // when it arrives here again and the signal cannot loop. An empty role
                         // list means that everything may have changed and already covers the
                         // name.
                         if (roles.contains(Qt::DisplayRole) && !roles.contains(kNameRole))
                             emit model->dataChanged(topLeft, bottomRight, {kNameRole});
                     });
}

ChildComponentListModel::ChildComponentListModel(QObject* parent)
    : QSortFilterProxyModel(parent), m_children(new ChildrenListModel(this))
{
    setDynamicSortFilter(true);
    setSourceModel(m_children);
    AnnounceNameWithDisplay(this);
}

void ChildComponentListModel::setComponentId(uint id)
{
    m_children->setRootId(id);
}

bool ChildComponentListModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    // Lists of the mirror have one column, so column 0 stands for the whole row.
    const QModelIndex source = sourceModel()->index(sourceRow, 0, sourceParent);
    return source.isValid() && isSmartComponentRow(source);
}

QHash<int, QByteArray> ChildComponentListModel::roleNames() const
{
    auto names = sourceModel()->roleNames();
    names.insert(kNameRole, "name");
    names.insert(kImageRole, "imgsource");
    names.insert(kDescriptionRole, "description");
    return names;
}

QVariant ChildComponentListModel::data(const QModelIndex& index, int role) const
{
    if (role == kNameRole)
        return QSortFilterProxyModel::data(index, Qt::DisplayRole);
    if (role == kImageRole || role == kDescriptionRole) {
        const uint id = QSortFilterProxyModel::data(index, kIdRole).toUInt();
        // The type stays empty when the id is 0 or no longer registered; the roles below then
        // still answer without touching the object.
        std::string type;
        if (id != 0 && sdf::SdfManager::ExistsAs(id))
            type = vtl::smartcomp::SmartComponent::GetTypeName(id);
        if (role == kDescriptionRole)
            return typeDescription(type);
        // The picture follows from the lower-cased type name: a type "Abc" gives
        // qrc:/images/abc_compose.svg.
        return QStringLiteral("qrc:/images/%1_compose.svg").arg(QString::fromStdString(type).toLower());
    }
    return QSortFilterProxyModel::data(index, role);
}

// ---- ChildObjectListModel ----

ChildObjectListModel::ChildObjectListModel(QObject* parent)
    : QSortFilterProxyModel(parent), m_children(new ChildrenListModel(this))
{
    setDynamicSortFilter(true);
    setSourceModel(m_children);
    AnnounceNameWithDisplay(this);
    // A change of the role object alters no row of the tree, so the dynamic filter would not
    // notice it. The filter is run again only when the component shown here is the one concerned.
    connect(EditSmartComponentModel::inst(), &EditSmartComponentModel::componentRoleChanged, this,
            [this](uint scId, uint) {
                if (scId == m_children->rootId())
                    invalidateFilter();
            });
}

void ChildObjectListModel::setComponentId(uint id)
{
    m_children->setRootId(id);
}

bool ChildObjectListModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QModelIndex source = sourceModel()->index(sourceRow, 0, sourceParent);
    const uint root = m_children->rootId();
    // Under the station logic this list stays empty, whatever top-level objects there are.
    if (!source.isValid() || root == listStationLogicId() || isSmartComponentRow(source))
        return false;
    const uint id = source.data(kIdRole).toUInt();
    if (id == 0)
        return false;
    // Stays 0 when the root is no aggregation. Since id 0 was turned away above, the comparison
    // then excludes nothing; with a role object of 12, child 12 is hidden and child 13 listed.
    unsigned role = 0;
    if (root != 0 && sdf::SdfManager::ExistsAs<vtl::smartcomp::Aggregation>(root))
        role = sdf::SdfManager::Get<vtl::smartcomp::Aggregation>(root)->getRoleObject();
    return id != role;
}

QHash<int, QByteArray> ChildObjectListModel::roleNames() const
{
    auto names = sourceModel()->roleNames();
    names.insert(kNameRole, "name");
    names.insert(kImageRole, "imgsource");
    return names;
}

QVariant ChildObjectListModel::data(const QModelIndex& index, int role) const
{
    if (role == kNameRole)
        return QSortFilterProxyModel::data(index, Qt::DisplayRole);
    if (role == kImageRole) {
        const uint id = QSortFilterProxyModel::data(index, kIdRole).toUInt();
        if (id == 0 || !sdf::SdfManager::ExistsAs(id))
            return QString();
        // The picture is named after the object's element tag, where the component list uses the
        // type name.
        const std::string& tag = sdf::SdfManager::Get(id)->getElement()->label();
        return QStringLiteral("qrc:/images/%1_compose.svg").arg(QString::fromStdString(tag).toLower());
    }
    return QSortFilterProxyModel::data(index, role);
}

// ---- PropertyListModel ----

PropertyListModel::PropertyListModel(QObject* parent) : QAbstractListModel(parent) {}

// There is no shortcut for an unchanged id, so calling it again with the same one rebuilds the
// rows, which is how added properties or changed visibility get in. The rows are borrowed pointers
// that belong to the component. An unknown id gives an empty list.
void PropertyListModel::setComponentId(uint id)
{
    if (id == 0) {
        m_component = nullptr;
        return;
    }
    beginResetModel();
    m_rows.clear();
    m_component = sdf::SdfManager::ExistsAs(id) ? sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(id) : nullptr;
    if (m_component) {
        for (auto* property : SortedById(m_component->getProperties()))
            if (property->isVisible())
                m_rows.push_back(property);
    }
    endResetModel();
}

int PropertyListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant PropertyListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    // The property is asked at each call, so values are current even though the set of rows is
    // fixed.
    const vtl::smartcomp::Property* p = m_rows[std::size_t(index.row())];
    const auto text = [](const std::string& value) { return QString::fromStdString(value); };
    switch (role) {
    case IndexRole:
        return uint(index.row());
    case IdRole:
        return uint(p->getId());
    case NameRole:
        return text(p->getName());
    case TypeRole:
        return text(p->type());
    // Being read-only outranks the type: such a property gets the one shared display, while an
    // editable one of type "Index" gets qrc:/smart/property/IndexProperty.qml.
    case SourceRole:
        return p->isReadOnly() ? QStringLiteral("qrc:/smart/property/ReadOnlyProperty.qml")
                               : QStringLiteral("qrc:/smart/property/%1Property.qml").arg(text(p->type()));
    case DescriptionRole:
        return text(p->description());
    case ReadOnlyRole:
        return p->isReadOnly();
    case VisibleRole:
        return p->isVisible();
    case ValueRole:
        return text(p->value());
    case DisplayValueRole:
        return text(p->getDisplayValue());
    case UnitRole:
        return text(p->unit());
    case DependentRole:
        // 0 stands for "depends on nothing known" once the component has been forgotten.
        return m_component ? uint(m_component->getDependentPropId(p->getId())) : 0u;
    case IsDynamicRole:
        return true;
    default:
        return {};
    }
}

QHash<int, QByteArray> PropertyListModel::roleNames() const
{
    return {{IndexRole, "index"},     {IdRole, "id"},
            {NameRole, "name"},       {TypeRole, "type"},
            {SourceRole, "source"},   {DescriptionRole, "description"},
            {ReadOnlyRole, "readonly"}, {VisibleRole, "visible"},
            {ValueRole, "value"},     {DisplayValueRole, "displayValue"},
            {UnitRole, "unit"},       {DependentRole, "dependent"},
            {IsDynamicRole, "isDynamic"}};
}

QVariantMap PropertyListModel::getPropertyModel(uint idx) const
{
    QVariantMap entries;
    // index() checks the range. With 3 rows, idx 3 gives an invalid index, and the map still has
    // every role name as a key, each with an invalid value.
    const QModelIndex row = index(int(idx), 0);
    const auto names = roleNames();
    for (auto it = names.begin(); it != names.end(); ++it)
        entries.insert(QString::fromLatin1(it.value()), row.isValid() ? data(row, it.key()) : QVariant());
    return entries;
}

// ---- MechanismPoseListModel ----

MechanismPoseListModel::MechanismPoseListModel(QObject* parent) : QAbstractListModel(parent) {}

// Takes the names as they are now; poses stored later appear after the next call. An id that is
// not a mechanism leaves the list empty.
void MechanismPoseListModel::setMechanismId(uint id)
{
    beginResetModel();
    m_names.clear();
    if (sdf::SdfManager::ExistsAs<vtl::layout::Mechanism>(id))
        m_names = sdf::SdfManager::Get<vtl::layout::Mechanism>(id)->getMechanismPoseNameList();
    endResetModel();
}

int MechanismPoseListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_names.size());
}

QVariant MechanismPoseListModel::data(const QModelIndex& index, int role) const
{
    // Only the "value" role is answered; the display role gives nothing, so a view has to bind to
    // "value".
    if (!index.isValid() || index.row() >= int(m_names.size()) || role != Qt::UserRole + 1)
        return {};
    return QString::fromStdString(m_names[std::size_t(index.row())]);
}

QHash<int, QByteArray> MechanismPoseListModel::roleNames() const
{
    return {{Qt::UserRole + 1, "value"}};
}

// ---- IndexPropertyValueListModel ----

IndexPropertyValueListModel::IndexPropertyValueListModel(QObject* parent) : QIdentityProxyModel(parent)
{
    // The inputs may be set in any order, as each change tries again. With the component and
    // property set first, the first two calls return early and the third, for the dependent value,
    // fills the list.
    connect(this, &IndexPropertyValueListModel::componentIdChanged, this, &IndexPropertyValueListModel::refresh);
    connect(this, &IndexPropertyValueListModel::propertyIdChanged, this, &IndexPropertyValueListModel::refresh);
    connect(this, &IndexPropertyValueListModel::dependentValueChanged, this,
            &IndexPropertyValueListModel::refresh);
}

void IndexPropertyValueListModel::refresh()
{
    if (m_componentId == 0 || m_propertyId == 0 || !m_dependentValue.isValid())
        return;
    try {
        auto* component = sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(m_componentId);
        // For a property of another type the current choices stay in place; they are not cleared.
        if (!component || component->getProperty(m_propertyId)->type() != "Index")
            return;
        auto* poses = new MechanismPoseListModel(this);
        setSourceModel(poses);
        // The dependent value is read as a mechanism id. A value that is no number converts to 0.
        poses->setMechanismId(m_dependentValue.toUInt());
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().warn(std::string("index choices: ") + error.what());
    }
}

} // namespace plugin::smart

#include "moc_ListModels.cpp"
