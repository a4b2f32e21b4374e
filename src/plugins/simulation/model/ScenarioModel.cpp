/*
 * Shows the active scenario's controllers, tasks and smart components as a tree with a check state
 * for whether each is simulated. rebuild() fills it from the engine, and broker signals then add,
 * remove or move single rows. A click goes the other way: between the begin and end calls each
 * changed row is pushed as an undo command, which sets the engine object and comes back through
 * ShowCheckState() to update the rows. `components` maps smart component ids to their rows and
 * must be kept in step with the tree.
 */
#include "plugins/simulation/model/ScenarioModel.h"

#include "plugins/simulation/command/ScenarioCommands.h"
#include "plugins/simulation/model/Guarded.h"
#include "plugins/simulation/model/SimulationControlModel.h"

#include "broker/SignalBrokerPrivate.h"
#include "common/AppLogger.h"
#include "esys/CommandManager.h"
#include "qmlgui/model/TreeController.h"
#include "qmlgui/model/TreeItem.h"
#include "qmlgui/model/TreeStorage.h"
#include "sdformat/SdfManager.h"
#include "simulation/Manager.h"
#include "simulation/Scenario.h"
#include "simulation/SimulationObject.h"
#include "smartcomp/StationLogic.h"

#include <QList>

#include <algorithm>
#include <exception>
#include <functional>
#include <vector>

namespace plugin::simulation {

namespace {

using ScenarioTreeItem = vtl::gui::TreeItem;
using ScenarioTreeItemType = vtl::gui::TreeItemType;

// Lets the static ShowCheckState() reach each existing model; the constructor and destructor keep
// the list current. It has no lock, so models are to be made and destroyed on one thread.
QList<ScenarioModel*>& liveModels()
{
    static QList<ScenarioModel*> models;
    return models;
}

// The station object's name; its id when nothing is registered under it.
QString nameOf(const vtl::simulation::SimulationObject& object)
{
    try {
        return QString::fromStdString(object.name());
    } catch (const std::exception&) {
        // An object with id 42 and no name to be had is shown as "#42", so one such object does
        // not stop the whole tree from being filled.
        return QStringLiteral("#%1").arg(object.getId());
    }
}

Qt::CheckState stateOf(bool simulated)
{
    return simulated ? Qt::Checked : Qt::Unchecked;
}

// The entries of a scenario map in id order, which is the order they were
// made in and the order of the scenario's element.
template <typename Map>
std::vector<typename Map::mapped_type> byId(const Map& map)
{
    // Copied into a vector for sorting, as the map's own order is not relied on: keys 7, 3 and 5
    // give the values of 3, 5 and 7.
    std::vector<std::pair<unsigned, typename Map::mapped_type>> entries(map.begin(), map.end());
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<typename Map::mapped_type> sorted;
    for (const auto& entry : entries)
        sorted.push_back(entry.second);
    return sorted;
}

unsigned stationLogicId()
{
    try {
        return vtl::smartcomp::StationLogic::inst()->getId();
    } catch (const std::exception&) {
        // 0 matches no parent in moveSmartComponent(), which tests for it separately.
        return 0;
    }
}

} // namespace

ScenarioModel::ScenarioModel(QObject* parent) : vtl::gui::TreeModel(parent)
{
    liveModels().append(this);
    using B = vtl::broker::SignalBrokerPrivate;
    auto* broker = B::inst();
    // `this` is the context object in these connections, so they end with the model and no lambda
    // runs on a destroyed one.
    connect(broker, &B::addController, this, [this](const vtl::simulation::Controller* controller) {
        Guarded("showing a simulated controller", [&] { addController(controller); });
    });
    connect(broker, &B::removeController, this, [this](uint id) {
        ScenarioTreeItem* item = storage().findById(id);
        // The id may belong to another kind of row, so just a top-level controller row is removed.
        if (item && item->parentItem() == rootItem() && item->getItemType() == int(ScenarioTreeItemType::ControllerSystem))
            controller().removeItem(*this, id);
    });
    connect(broker, &B::addSmartComponent, this, [this](const vtl::simulation::SmartComponent* component) {
        Guarded("showing a simulated smart component", [&] { addSmartComponent(component); });
    });
    connect(broker, &B::removeSmartComponent, this, [this](uint id) { removeSmartComponent(id); });
    connect(broker, &B::smartComponentMoved, this,
            [this](uint id, uint, uint newParent) { moveSmartComponent(id, newParent); });
    connect(SimulationControlModel::Current(), &SimulationControlModel::activeScenarioChanged, this,
            [this] { Guarded("showing the active scenario", [this] { rebuild(); }); });
    // The signals report later changes; what the scenario already holds has to be read once here.
    Guarded("showing the active scenario", [this] { rebuild(); });
}

ScenarioModel::~ScenarioModel()
{
    liveModels().removeAll(this);
}

int ScenarioModel::columnCount(const QModelIndex&) const
{
    // The object, and whether it is simulated.
    return 2;
}

void ScenarioModel::rebuild()
{
    clearModel();
    // The map holds plain pointers to rows that clearModel() has just discarded, so it must be
    // emptied along with them.
    components.clear();
    vtl::simulation::Scenario* scenario = vtl::simulation::GetActiveScenario();
    // 0 when no scenario is active; ShowCheckState() compares against this id.
    shown = scenario ? scenario->getId() : 0;
    if (!scenario)
        return;
    for (const auto* simulated : byId(scenario->controllers()))
        addController(simulated);
    for (const auto* simulated : byId(scenario->smartComponents()))
        addSmartComponent(simulated);
}

void ScenarioModel::addController(const vtl::simulation::Controller* simulated)
{
    // An object already shown is skipped, so a repeated signal does not add a second row.
    if (!simulated || storage().contains(simulated->getId()))
        return;
    ScenarioTreeItem* item = appendItem(rootItem(), nameOf(*simulated), ScenarioTreeItemType::ControllerSystem, simulated->getId());
    write(item, stateOf(simulated->isSimulated()));
    for (const auto* task : simulated->tasks()) {
        if (storage().contains(task->getId()))
            continue;
        ScenarioTreeItem* row = appendItem(item, nameOf(*task), ScenarioTreeItemType::Task, task->getId());
        write(row, stateOf(task->isSimulated()));
    }
    // Outside a click this only changes what the row shows.
    if (item->childCount() > 0)
        controller().updateParentSyncCheck(*this, item, 1);
}

void ScenarioModel::addSmartComponent(const vtl::simulation::SmartComponent* simulated)
{
    if (!simulated || storage().contains(simulated->getId()))
        return;
    const uint parentId = getParentComponentId(simulated->getId());
    const auto parent = components.find(parentId);
    // A parent counts just when its row already exists. If component 8 has parent 5 and 5 is in
    // the map, 8 goes under it; otherwise 8 goes to the top level.
    ScenarioTreeItem* under = parent != components.end() ? parent->second : rootItem();
    ScenarioTreeItem* item = appendItem(under, nameOf(*simulated), ScenarioTreeItemType::SmartComponent, simulated->getId());
    write(item, stateOf(simulated->isSimulated()));
    components[simulated->getId()] = item;
}

void ScenarioModel::removeSmartComponent(uint id)
{
    const auto found = components.find(id);
    // A component the tree does not show is nothing to remove.
    if (found == components.end())
        return;
    // Its child components go with it.
    std::vector<ScenarioTreeItem*> stack{found->second};
    while (!stack.empty()) {
        ScenarioTreeItem* item = stack.back();
        stack.pop_back();
        // The ids are read and erased while the rows still exist. With 5 holding 8 and 9, all
        // three entries go, and the single removeItem() call below then takes the subtree.
        components.erase(item->getId());
        for (int row = 0; row < item->childCount(); ++row)
            stack.push_back(item->child(row));
    }
    controller().removeItem(*this, id);
}

void ScenarioModel::moveSmartComponent(uint id, uint newParent)
{
    if (!components.contains(id))
        return;
    // The station logic has no row of its own here, so a component directly under it belongs at
    // the top, written as 0.
    if (newParent != 0 && newParent == stationLogicId())
        newParent = 0;
    // A parent the tree does not show leaves the component at the top.
    if (newParent != 0 && !components.contains(newParent))
        newParent = 0;
    controller().moveItem(*this, id, newParent);
}

void ScenarioModel::write(ScenarioTreeItem* item, Qt::CheckState state)
{
    // Pushes no undo command; that is left to setItemCheckState().
    controller().setItemData(*this, item, state, CheckStateRole);
}

uint ScenarioModel::getParentComponentId(uint id)
{
    // An id that is not registered has no parent to ask for, and 0 puts its row at the top level.
    if (!sdf::SdfManager::Exists(id))
        return 0;
    return sdf::SdfManager::Get(id)->getObjParentId();
}

uint ScenarioModel::getTaskId(QModelIndex index)
{
    ScenarioTreeItem* item = index.isValid() ? itemFromIndex(index) : nullptr;
    // 0 tells QML that the index is invalid or names a row of another kind.
    return item && item->getItemType() == int(ScenarioTreeItemType::Task) ? item->getId() : 0;
}

uint ScenarioModel::getControllerId(QModelIndex index)
{
    ScenarioTreeItem* item = index.isValid() ? itemFromIndex(index) : nullptr;
    return item && item->getItemType() == int(ScenarioTreeItemType::ControllerSystem) ? item->getId() : 0;
}

vtl::gui::TreeItemType ScenarioModel::getType(QModelIndex index)
{
    ScenarioTreeItem* item = index.isValid() ? itemFromIndex(index) : nullptr;
    return item ? static_cast<ScenarioTreeItemType>(item->getItemType()) : ScenarioTreeItemType::UnknownType;
}

void ScenarioModel::ShowCheckState(uint scenarioId, uint itemId, Qt::CheckState state)
{
    for (ScenarioModel* model : liveModels()) {
        // A command may belong to a scenario that is not on show. Undoing a change to scenario 12
        // while 15 is shown leaves these rows alone, and the next rebuild for 12 reads its flags
        // from the engine.
        if (model->shown != scenarioId)
            continue;
        if (ScenarioTreeItem* item = model->storage().findById(itemId))
            model->write(item, state);
    }
}

void ScenarioModel::beginSetCheckStateRecursively(ScenarioTreeItem*)
{
    // From here until the end call, setItemCheckState() pushes commands, and the macro joins them
    // into one undo step for the whole click.
    recursing = true;
    vtl::CommandManager::inst()->beginMacro(tr("Simulated objects"));
}

void ScenarioModel::setItemCheckState(ScenarioTreeItem* item, Qt::CheckState state)
{
    if (!item)
        return;
    // Outside a click the state is just shown, for example when a parent row is brought in line
    // with its tasks; a command here would add an undo step nobody asked for.
    if (!recursing) {
        write(item, state);
        return;
    }
    // Called from a click in QML: a refused change is logged, and the macro
    // still closes.
    Guarded("changing what the scenario simulates", [&] {
        // The row's current state is read while the command is built, before the command can
        // change the row, so undo can show it again.
        vtl::CommandManager::inst()->pushInternal(
            new SetItemCheckStateCommand(shown, item->getId(), item->getItemType(), item->getCheckState(), state));
    });
}

void ScenarioModel::endSetCheckStateRecursively(ScenarioTreeItem*)
{
    // Has to pair with the beginMacro() of the begin call, or later commands would be added to
    // this macro.
    vtl::CommandManager::inst()->endMacro();
    recursing = false;
}

} // namespace plugin::simulation

#include "moc_ScenarioModel.cpp"
