/*
 * The table shows the collision service's own list and keeps no copy of it, so a row number is an
 * index into that list. Adding, removing and editing change the service and the matching station
 * element together, with row signals around additions and removals. Adding, removing and reading a
 * set throw to their C++ caller, whereas cell edits and the emphasis in the 3D view catch and log.
 * Two switches for the run are kept here too, one passed on to the simulation and one that
 * connects to the collision reports.
 */
#include "plugins/graphics/model/CollisionSetModel.h"

#include "broker/SignalBroker.h"
#include "broker/SignalBrokerPrivate.h"
#include "collision/CollisionSystem.h"
#include "common/AppLogger.h"
#include "layout/LayoutApi.h"
#include "sdformat/Element.h"
#include "simulation/Simulation.h"
#include "station/StationData.h"
#include "visual/Scene.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QThread>

#include <charconv>
#include <stdexcept>
#include <string>

namespace plugin::graphics {

namespace {

using vtl::collision::CollisionSet;
using vtl::collision::CollisionSystem;

// For work that can't go on without the service; code that merely counts rows uses setCount, which
// takes a missing service as an empty list.
CollisionSystem& service()
{
    CollisionSystem* system = CollisionSystem::Get();
    if (!system)
        throw std::runtime_error("The collision service is not running");
    return *system;
}

// Answering 0 without a service lets a view ask for rows at any time, and makes the row checks in
// data and emphasize return before they reach the list.
std::size_t setCount()
{
    CollisionSystem* system = CollisionSystem::Get();
    return system ? system->collisionSets.size() : 0;
}

// "%f" without the C library, whose decimal mark follows the locale.
std::string nearMissText(float distance)
{
    // The longest finite float has 39 digits before the mark; with a sign, the mark and six
    // decimals that is 47 characters, so 64 are enough.
    char buffer[64];
    // A distance of 0.5 gives "0.500000". No terminating zero is written, so the string's end is
    // taken from result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, distance, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

std::shared_ptr<sdf::Element> setElement(std::uint32_t id)
{
    for (const auto& element : vtl::GetStationElem()->children("collisionset")) {
        if (element->getId() == id)
            return element;
    }
    throw std::runtime_error("The station has no element for the collision set " + std::to_string(id));
}

} // namespace

// Created on the first call and not deleted, so the listener registered in the constructor can go
// on using its this pointer.
CollisionSetModel* CollisionSetModel::inst()
{
    static CollisionSetModel* model = new CollisionSetModel;
    return model;
}

CollisionSetModel::CollisionSetModel()
{
    if (auto* engine = qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(qApp->property("qmlengine"))))
        engine->rootContext()->setContextProperty(QStringLiteral("collisionSets"), this);
    connect(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::collisionLoaded, this,
            [this] { emit layoutChanged(); });
    // The rows are the service's list: when a closing station empties it,
    // the table starts again from nothing, and no row of the old station
    // stays on show. The model lives as long as the process.
    CollisionSystem::AddClearedListener([this] {
        // Model signals belong on the model's own thread. A list cleared on another thread has its
        // reset queued to that thread's event loop.
        if (QThread::currentThread() == thread()) {
            beginResetModel();
            endResetModel();
        } else {
            QMetaObject::invokeMethod(this, [this] {
                beginResetModel();
                endResetModel();
            }, Qt::QueuedConnection);
        }
    });
}

// The row is announced first, then the station element is written, and the service gets the set
// last. With three sets in the list the new one becomes row 3.
void CollisionSetModel::addCollisionSet(const CollisionSet& set)
{
    CollisionSystem& system = service();
    const int row = static_cast<int>(system.collisionSets.size());
    // Without a station this throws before any row is announced.
    const auto station = vtl::GetStationElem();
    beginInsertRows(QModelIndex(), row, row);
    try {
        auto element = station->appendObject("collisionset", set.id, set.name);
        element->Set("active", set.active);
        element->Set("nearmiss", nearMissText(set.nearMiss));
        // The order matches set.groups: index 0 goes to "groupa" and index 1 to "groupb", with one
        // object_id entry for each id.
        const char* groups[] = {"groupa", "groupb"};
        for (std::size_t g = 0; g < 2; ++g) {
            auto group = element->touch(groups[g]);
            for (const std::uint32_t id : set.groups[g])
                group->Append("object_id", static_cast<unsigned>(id));
        }
        try {
            system.addCollisionSet(set);
        } catch (...) {
            // The document never keeps a set that the service refused.
            element->removeFromParent();
            throw;
        }
    } catch (...) {
        endInsertRows();
        throw;
    }
    endInsertRows();
}

// The row is looked up before anything changes, because Qt must hear of it while the set is still
// listed. An unknown id returns without any signal.
void CollisionSetModel::removeCollisionSet(std::uint32_t id)
{
    CollisionSystem& system = service();
    const auto& sets = system.collisionSets;
    int row = -1;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        if (sets[i].id == id) {
            row = static_cast<int>(i);
            break;
        }
    }
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    system.removeCollisionSet(id);
    vtl::GetStationElem()->remove("collisionset",
                                   [id](const std::shared_ptr<sdf::Element>& e) { return e->getId() == id; });
    endRemoveRows();
}

// Returns a copy, so a caller can keep the set's contents after the row is removed. The row is
// turned into an id first, because the service is asked by id.
CollisionSet CollisionSetModel::setAt(int row) const
{
    CollisionSystem& system = service();
    if (row < 0 || static_cast<std::size_t>(row) >= system.collisionSets.size())
        throw std::out_of_range("There is no collision set in row " + std::to_string(row));
    return system.getCollisionSet(system.collisionSets[static_cast<std::size_t>(row)].id);
}

int CollisionSetModel::rowCount(const QModelIndex&) const
{
    return static_cast<int>(setCount());
}

int CollisionSetModel::columnCount(const QModelIndex&) const
{
    return 2;
}

QVariant CollisionSetModel::data(const QModelIndex& index, int) const
{
    // The row check also covers a missing service: rowCount is then 0, so the pointer below is not
    // reached.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const CollisionSet& set = CollisionSystem::Get()->collisionSets[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case 0:
        return set.active;
    case 1:
        return QString::fromStdString(set.name);
    default:
        return {};
    }
}

bool CollisionSetModel::setData(const QModelIndex& index, const QVariant& value, int)
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() > 1)
        return false;
    try {
        // The service is changed before the station element. If it throws, the element stays as it
        // was, no dataChanged is sent and the edit reports false.
        CollisionSystem& system = service();
        const std::uint32_t id = system.collisionSets[static_cast<std::size_t>(index.row())].id;
        if (index.column() == 0) {
            system.setCollisionSetActive(id, value.toBool());
            setElement(id)->Set("active", value.toBool());
        } else {
            const std::string name = value.toString().toStdString();
            system.setCollisionSetName(id, name);
            setElement(id)->Set("name", name);
        }
    } catch (const std::exception& error) {
        // QML edits the cells: nothing may leave into its event loop.
        vtl::AppLogger::inst().error(std::string("editing a collision set: ") + error.what());
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags CollisionSetModel::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

// Group 0 is the first and 1 the second. Any other group, or a row past the end, gives an empty
// list instead of the exception that setAt would throw.
QList<uint> CollisionSetModel::getCollisionSetObjs(uint row, int groupId) const
{
    if (row >= setCount() || groupId < 0 || groupId > 1)
        return {};
    const CollisionSet set = setAt(static_cast<int>(row));
    QList<uint> ids;
    for (const std::uint32_t id : set.groups[static_cast<std::size_t>(groupId)])
        ids.append(id);
    return ids;
}

// State 0 takes the marks away; any other value marks the first group as GroupA and the second as
// GroupB. The scene marks bodies, so each object of a group is first resolved to its bodies.
void CollisionSetModel::emphasize(uint row, int state)
{
    if (row >= setCount())
        return;
    vtl::visual::Scene* scene = vtl::visual::Scene::Get();
    if (!scene) {
        vtl::AppLogger::inst().info("The 3D view is not ready: the collision set is not emphasized");
        return;
    }
    try {
        const CollisionSet set = setAt(static_cast<int>(row));
        using State = vtl::visual::Scene::VisualCollisionState;
        for (std::size_t g = 0; g < 2; ++g) {
            const State mark = state == 0 ? State::None : (g == 0 ? State::GroupA : State::GroupB);
            for (const std::uint32_t object : set.groups[g]) {
                for (const unsigned body : vtl::layout::GetBodys(object))
                    scene->setVisualCollisionEmphasizeState(body, mark);
            }
        }
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error(std::string("emphasizing a collision set: ") + error.what());
    }
}

void CollisionSetModel::emphasizeCollisionSet(uint row)
{
    emphasize(row, 1);
}

void CollisionSetModel::cancelEmphasizeCollisionSet(uint row)
{
    emphasize(row, 0);
}

// The notification is sent on a change, but the simulation is told on each call, so setting the
// same value again still reaches it.
void CollisionSetModel::setCollisionActive(bool active)
{
    if (active != m_collisionActive) {
        m_collisionActive = active;
        emit collisionActiveChanged();
    }
    vtl::simulation::Simulation::inst()->setSimulationEnabled(active);
}

// The early return keeps a repeated "on" from connecting twice, which would run the slot twice per
// report. While the switch is off, no slot is connected.
void CollisionSetModel::setCollisionStopSimulation(bool stop)
{
    if (stop == m_stopSimulation)
        return;
    m_stopSimulation = stop;
    // Before the first connection the handle is empty, and disconnecting it does nothing.
    disconnect(m_stopConnection);
    if (stop)
        m_stopConnection = connect(vtl::broker::SignalBrokerPrivate::inst(),
                                   &vtl::broker::SignalBrokerPrivate::detectCollision, this,
                                   &CollisionSetModel::onCollisionDetected);
    emit collisionStopSimulationChanged();
}

// Reports that are no collision leave the run going.
void CollisionSetModel::onCollisionDetected(int, bool isCollision, uint, uint)
{
    if (isCollision)
        vtl::broker::SignalBroker::pauseSimulationOnCollision();
}

} // namespace plugin::graphics

#include "moc_CollisionSetModel.cpp"
