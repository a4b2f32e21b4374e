/*
 * Collision reports of a run become rows here, and the set of colliding objects becomes changes to
 * the highlight. Reports arrive one pair at a time with a frame count; a different count closes
 * the previous check, whose ids are then compared with the highlighted ones and announced as a
 * difference. Rows pile up over the checks until they are cleared, while the list of pairs and the
 * list of ids cover one check. Clearing the rows keeps the highlight's bookkeeping, and a change
 * of station drops that too.
 */
#include "plugins/graphics/model/CollisionMessageModel.h"

#include "broker/SignalBroker.h"
#include "broker/SignalBrokerPrivate.h"
#include "qmlgui/Environment.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfObject.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace plugin::graphics {

CollisionMessageItem::CollisionMessageItem(QVariantList values, CollisionMessageItem* parent)
    : m_values(std::move(values)), m_parent(parent)
{
}

void CollisionMessageItem::appendChild(std::unique_ptr<CollisionMessageItem> child)
{
    m_children.push_back(std::move(child));
}

CollisionMessageItem* CollisionMessageItem::child(int row) const
{
    if (row < 0 || row >= childCount())
        return nullptr;
    return m_children[static_cast<std::size_t>(row)].get();
}

QVariant CollisionMessageItem::data(int column) const
{
    if (column < 0 || column >= columnCount())
        return {};
    return m_values[column];
}

// A node doesn't store its row, so the parent's children are searched for it. The root has no
// parent and answers 0.
int CollisionMessageItem::row() const
{
    if (!m_parent)
        return 0;
    const auto& siblings = m_parent->m_children;
    const auto found = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    if (found == siblings.end())
        throw std::logic_error("a collision message is not among its parent's rows");
    return static_cast<int>(found - siblings.begin());
}

namespace {

QString nameOf(uint id)
{
    // An object removed before its report was handled still gets a row.
    if (!sdf::SdfManager::ExistsAs(id))
        return QString::number(id);
    return QString::fromStdString(sdf::SdfManager::Get(id)->getName());
}

// Keeps the ids ascending and free of repeats, as the set differences in updateHighlight need.
// With {3, 7}, adding 5 finds the place of 7 and gives {3, 5, 7}; adding 7 again finds it there
// and changes nothing.
void insertSorted(std::vector<uint>& ids, uint id)
{
    const auto at = std::lower_bound(ids.begin(), ids.end(), id);
    if (at == ids.end() || *at != id)
        ids.insert(at, id);
}

} // namespace

// The root's two texts serve as the header and also fix the column count of the top level at two.
CollisionMessageModel::CollisionMessageModel(QObject* parent)
    : QAbstractItemModel(parent)
    , m_root(std::make_unique<CollisionMessageItem>(QVariantList{tr("Part"), tr(" with Part")}))
{
    auto* broker = vtl::broker::SignalBrokerPrivate::inst();
    connect(broker, &vtl::broker::SignalBrokerPrivate::detectCollision, this, &CollisionMessageModel::addMessage);
    connect(broker, &vtl::broker::SignalBrokerPrivate::restoreSimulation, this, &CollisionMessageModel::clear);
    connect(broker, &vtl::broker::SignalBrokerPrivate::jumpToPathBeginning, this, &CollisionMessageModel::clear);
    // The messages and the highlight name the objects of one station: the
    // next station, opened or new, starts without them.
    connect(broker, &vtl::broker::SignalBrokerPrivate::stationLoaded, this, &CollisionMessageModel::forgetStation);
    if (auto* environment = vtl::gui::Environment::Get())
        connect(environment, &vtl::gui::Environment::closeStation, this, &CollisionMessageModel::forgetStation);
    // A run paused on a collision checks no further frame, which is when the
    // pairs of a check are announced: the paused pair is announced at once,
    // after the check's messages queued before the pause.
    connect(broker, &vtl::broker::SignalBrokerPrivate::pauseSimulationOnCollision, this,
            &CollisionMessageModel::updateHighlight, Qt::QueuedConnection);
}

CollisionMessageModel::~CollisionMessageModel() = default;

// The index carries a plain pointer to the item, which the tree owns: it must not be used after
// clear has destroyed the rows.
QModelIndex CollisionMessageModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    const auto* item = parent.isValid() ? static_cast<CollisionMessageItem*>(parent.internalPointer()) : m_root.get();
    CollisionMessageItem* child = item->child(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex CollisionMessageModel::parent(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    CollisionMessageItem* parentItem = static_cast<CollisionMessageItem*>(index.internalPointer())->parentItem();
    // The root has no index of its own, so its children report an invalid parent, which is how Qt
    // marks top-level rows.
    if (!parentItem || parentItem == m_root.get())
        return {};
    return createIndex(parentItem->row(), 0, parentItem);
}

int CollisionMessageModel::rowCount(const QModelIndex& parent) const
{
    // By Qt's convention children hang below column 0, so the other columns report none.
    if (parent.column() > 0)
        return 0;
    const auto* item = parent.isValid() ? static_cast<CollisionMessageItem*>(parent.internalPointer()) : m_root.get();
    return item->childCount();
}

int CollisionMessageModel::columnCount(const QModelIndex& parent) const
{
    const auto* item = parent.isValid() ? static_cast<CollisionMessageItem*>(parent.internalPointer()) : m_root.get();
    return item->columnCount();
}

QVariant CollisionMessageModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return static_cast<CollisionMessageItem*>(index.internalPointer())->data(index.column());
}

QVariant CollisionMessageModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_root->data(section);
    return {};
}

Qt::ItemFlags CollisionMessageModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return QAbstractItemModel::flags(index);
}

// If frame 12 reports (4, 9), (4, 9) and (4, 7), two rows are added and m_current becomes {4, 7,
// 9}. The first report of frame 13 hands those ids to the highlight and starts new lists, so (4,
// 9) gets another row if it is reported again.
void CollisionMessageModel::addMessage(int frameCount, bool isCollision, uint a, uint b)
{
    if (frameCount != m_check) {
        updateHighlight();
        m_current.clear();
        m_check = frameCount;
        m_listed.clear();
    }
    // This test comes after the change of check on purpose: a report without a collision or with
    // an id of 0 adds nothing, yet it still closes the previous check and lets its highlight be
    // updated.
    if (!isCollision || a == 0 || b == 0)
        return;
    insertSorted(m_current, a);
    insertSorted(m_current, b);
    const std::pair<uint, uint> pair(a, b);
    if (std::find(m_listed.begin(), m_listed.end(), pair) != m_listed.end())
        return;
    m_listed.push_back(pair);
    // The new row's number is the count before the append, and it must be announced before the
    // item joins the tree.
    const int n = m_root->childCount();
    beginInsertRows(QModelIndex(), n, n);
    m_root->appendChild(std::make_unique<CollisionMessageItem>(QVariantList{nameOf(a), nameOf(b)}, m_root.get()));
    endInsertRows();
}

// Sends the difference between the collected and the highlighted ids. With {4, 7, 9} highlighted
// and {4, 9, 12} collected, 12 is added and 7 is removed.
void CollisionMessageModel::updateHighlight()
{
    // m_current is kept sorted and without repeats as ids join it.
    if (m_current == m_highlighted)
        return;
    std::vector<uint> added;
    std::vector<uint> removed;
    std::set_difference(m_current.begin(), m_current.end(), m_highlighted.begin(), m_highlighted.end(),
                        std::back_inserter(added));
    std::set_difference(m_highlighted.begin(), m_highlighted.end(), m_current.begin(), m_current.end(),
                        std::back_inserter(removed));
    if (!added.empty() || !removed.empty())
        vtl::broker::SignalBroker::collisionHighlightChanged(added, removed);
    // Remembered after the announcement, so that the next difference starts from what was last
    // sent.
    m_highlighted = m_current;
}

// The highlighted ids are dropped without announcing their removal, since they belong to the
// station being left. Without this, the next station's first difference would list them as
// removed.
void CollisionMessageModel::forgetStation()
{
    clear();
    m_highlighted.clear();
    m_current.clear();
}

void CollisionMessageModel::clear()
{
    // Setting -1 makes the next report start a new check even if the run restarts at the frame
    // count it had before. The ids in m_current and m_highlighted stay, so later differences still
    // build on what was announced.
    m_check = -1;
    m_listed.clear();
    // An empty list is skipped because its last row would be -1, which is no valid range. The
    // range includes its end: three rows are removed as 0 to 2.
    if (m_root->childCount() > 0) {
        beginRemoveRows(QModelIndex(), 0, m_root->childCount() - 1);
        m_root->clearChildren();
        endRemoveRows();
    }
}

} // namespace plugin::graphics

#include "moc_CollisionMessageModel.cpp"
