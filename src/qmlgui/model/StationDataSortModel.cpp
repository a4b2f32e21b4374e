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

const sdf::SdfObject* lookupSorted(unsigned id)
{
    return id != 0 && sdf::SdfManager::Exists(id) ? sdf::SdfManager::Get(id) : nullptr;
}

} // namespace

void StationDataSortModel::Init()
{
    // Deleted with the engine, as the other GUI singletons are.
    gStationDataSortModel = new StationDataSortModel(gQmlEngine);
    QObject::connect(gStationDataSortModel, &QObject::destroyed, [] { gStationDataSortModel = nullptr; });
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
        const auto forget = [this] { places.clear(); };
        forgetting = {connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, forget),
                      connect(source, &QAbstractItemModel::rowsAboutToBeMoved, this, forget),
                      connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, forget),
                      connect(source, &QAbstractItemModel::modelAboutToBeReset, this, forget)};
    }
    places.clear();
    QSortFilterProxyModel::setSourceModel(source);
}

void StationDataSortModel::onObjectIndexChanged(uint objectId)
{
    const auto* tree = qobject_cast<const TreeModel*>(sourceModel());
    if (tree && tree->storage().contains(objectId)) {
        places.clear();
        invalidate();
    }
}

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
        for (unsigned i = 0; i < ids.size(); ++i)
            known.at.insert(ids[i], i);
    }
    return known.at.value(id, 0);
}

bool StationDataSortModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const QAbstractItemModel* source = sourceModel();
    const int leftId = source->data(left, TreeModel::IDRole).toInt();
    const auto leftType = source->data(left, TreeModel::TypeRole).value<TreeItemType>();
    const auto rightType = source->data(right, TreeModel::TypeRole).value<TreeItemType>();
    if (leftId == 0)
        return leftType < rightType;
    const int rightId = source->data(right, TreeModel::IDRole).toInt();
    try {
        // A row whose object is gone sorts by kind.
        const sdf::SdfObject* object = lookupSorted(unsigned(leftId));
        if (!object)
            return leftType < rightType;
        if (!object->isObjParentSet() || object->getObjParentId() == 0)
            return leftId < rightId;
        if (object->asType(sdf::ObjectType::Instruction) || object->asType(sdf::ObjectType::Operation)) {
            const sdf::SdfObject* right = lookupSorted(unsigned(rightId));
            const unsigned rightParent = right && right->isObjParentSet() ? right->getObjParentId() : 0;
            return placeOf(unsigned(leftId), object->getObjParentId()) < placeOf(unsigned(rightId), rightParent);
        }
    } catch (const std::exception&) {
        // Sorting is asked for inside Qt: a failed lookup sorts by kind.
    }
    return leftType < rightType;
}

} // namespace vtl::gui

#include "moc_StationDataSortModel.cpp"
