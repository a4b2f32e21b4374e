/*
 * Orders the rows of the station tree for display: by id for top-level objects, by position in the
 * parent's child list for instructions and operations, and by row kind otherwise. The comparison
 * reads two caches, one of sort keys per object and one of child positions per parent, so that a
 * sort need not search a child list for each comparison. Both hold only while tree and object
 * order stand still, so source signals and the broker's index event clear them.
 */
#include "qmlgui/model/StationDataSortModel.h"

#include "qmlgui/Init.h"
#include "qmlgui/model/StationDataModel.h"
#include "qmlgui/model/TreeStorage.h"

#include "broker/SignalBrokerPrivate.h"
#include "sdformat/SdfContainer.h"
#include "sdformat/SdfManager.h"
#include "sdformat/SdfObject.h"

#include <QQmlContext>
#include <QQmlEngine>

namespace vtl::gui {

namespace {

StationDataSortModel* gStationDataSortModel = nullptr;

// Gives null for id 0 and for ids the manager does not know, so Get is reached only for existing
// objects.
const sdf::SdfObject* lookupSorted(unsigned id)
{
    return id != 0 && sdf::SdfManager::Exists(id) ? sdf::SdfManager::Get(id) : nullptr;
}

} // namespace

void StationDataSortModel::Init()
{
    gStationDataSortModel = new StationDataSortModel(nullptr);
    gStationDataSortModel->sort(0, Qt::AscendingOrder);
    gStationDataSortModel->setSourceModel(gStationDataModel);
    if (gQmlEngine)
        gQmlEngine->rootContext()->setContextProperty(QStringLiteral("stationDataSortModel"), gStationDataSortModel);
}

StationDataSortModel* StationDataSortModel::Get()
{
    return gStationDataSortModel;
}

StationDataSortModel::StationDataSortModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    using Broker = broker::SignalBrokerPrivate;
    // Passing this as context ends the connection with the proxy's life.
    connect(Broker::inst(), &Broker::objectIndexChanged, this,
            [this](uint objectId, uint, uint) { onObjectIndexChanged(objectId); });
}

void StationDataSortModel::setSourceModel(QAbstractItemModel* source)
{
    for (const auto& connection : forgetting)
        disconnect(connection);
    forgetting.clear();
    // Connected before the proxy's own handlers, so they run first.
    if (source) {
        const auto forget = [this] {
            places.clear();
            keys.clear();
        };
        // Inserted rows may shift places held in the keys, but the position maps can stay: placeOf
        // rebuilds one once the child count differs, say 3 against 4.
        const auto forgetKeys = [this] { keys.clear(); };
        forgetting = {connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, forget),
                      connect(source, &QAbstractItemModel::rowsAboutToBeMoved, this, forget),
                      connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, forget),
                      connect(source, &QAbstractItemModel::modelAboutToBeReset, this, forget),
                      connect(source, &QAbstractItemModel::rowsInserted, this, forgetKeys),
                      connect(source, &QAbstractItemModel::dataChanged, this, forgetKeys)};
    }
    places.clear();
    keys.clear();
    // Null for a source of another class; idOf and typeOf then read through the model roles. Set
    // before the base call, since sorting the new source needs it.
    tree = qobject_cast<const TreeModel*>(source);
    QSortFilterProxyModel::setSourceModel(source);
}

void StationDataSortModel::onObjectIndexChanged(uint objectId)
{
    const auto* tree = qobject_cast<const TreeModel*>(sourceModel());
    // A reorder keeps the child count, which placeOf would not notice, so both caches go before
    // invalidate sorts again.
    if (tree && tree->storage().contains(objectId)) {
        places.clear();
        keys.clear();
        invalidate();
    }
}

// Position of a child in its parent's list: with children 40, 12, 31, id 31 gives 2. A missing or
// non-container parent gives 0, as does an id not in the list.
unsigned StationDataSortModel::placeOf(unsigned id, unsigned parentId) const
{
    const auto* parent = dynamic_cast<const sdf::SdfContainer*>(lookupSorted(parentId));
    if (!parent)
        return 0;
    const auto& ids = parent->getObjChildren();
    Places& known = places[parentId];
    if (known.count != ids.size() || known.at.isEmpty()) {
        known.count = ids.size();
        known.at.clear();
        known.at.reserve(qsizetype(ids.size()));
        for (unsigned i = 0; i < ids.size(); ++i)
            known.at.insert(ids[i], i);
    }
    return known.at.value(id, 0);
}

StationDataSortModel::SortKey StationDataSortModel::keyOf(unsigned id) const
{
    const auto known = keys.constFind(id);
    if (known != keys.constEnd())
        return *known;
    SortKey key;
    try {
        if (const sdf::SdfObject* object = lookupSorted(id)) {
            key.found = true;
            const bool parentSet = object->isObjParentSet();
            key.topLevel = !parentSet || object->getObjParentId() == 0;
            key.placed =
                object->asType(sdf::ObjectType::Instruction) || object->asType(sdf::ObjectType::Operation);
            if (parentSet)
                key.place = placeOf(id, object->getObjParentId());
        }
    } catch (const std::exception&) {
        // The failure is cached like any other key, so the lookup is not retried until the keys
        // are cleared.
        key.failed = true;
    }
    return *keys.insert(id, key);
}

int StationDataSortModel::idOf(const QModelIndex& index) const
{
    // As the role's value reads as int: transient ids above 2^31 sort as
    // negative numbers.
    if (tree)
        return int(tree->itemFromIndex(index)->getId());
    return sourceModel()->data(index, TreeModel::IDRole).toInt();
}

TreeItemType StationDataSortModel::typeOf(const QModelIndex& index) const
{
    if (tree)
        return static_cast<TreeItemType>(tree->itemFromIndex(index)->getItemType());
    return sourceModel()->data(index, TreeModel::TypeRole).value<TreeItemType>();
}

bool StationDataSortModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // Rows of equal kind compare as not less either way, which leaves them in source order.
    const auto byKind = [&] { return typeOf(left) < typeOf(right); };
    const int leftId = idOf(left);
    if (leftId == 0)
        return byKind();
    const int rightId = idOf(right);
    // Sorting is asked for inside Qt: a row whose object is gone, or whose
    // lookup failed, sorts by kind.
    const SortKey leftKey = keyOf(unsigned(leftId));
    if (leftKey.failed || !leftKey.found)
        return byKind();
    // Signed comparison: id 2147483649 reads as -2147483647 and sorts before 5.
    if (leftKey.topLevel)
        return leftId < rightId;
    if (leftKey.placed) {
        const SortKey rightKey = keyOf(unsigned(rightId));
        if (rightKey.failed)
            return byKind();
        return leftKey.place < rightKey.place;
    }
    return byKind();
}

} // namespace vtl::gui

#include "moc_StationDataSortModel.cpp"
