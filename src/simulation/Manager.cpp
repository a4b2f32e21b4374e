/*
 * Holds the scenarios and saved states of the open station in one process-wide store. The free
 * functions reach it through data() when they read or remove, and through dataForChange() when
 * they add content or set the auto-saved state; both first drop what belongs to a station that is
 * no longer the open one. Load and Clear go to the store directly and empty it whatever station it
 * belongs to. The maps own their objects, while the active scenario and the auto-saved state are
 * plain pointers that must be cleared or redirected before their object is deleted.
 */
#include "simulation/Manager.h"

#include "simulation/Scenario.h"
#include "simulation/OpenStation.h"
#include "simulation/State.h"

#include "broker/SignalBroker.h"
#include "common/Format.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "station/Manager.h"
#include "station/StationData.h"

#include <stdexcept>
#include <vector>

namespace vtl::simulation {

struct ManagerPrivate
{
    Manager::ScenarioMap scenarios;
    Manager::StateMap states;
    Scenario* activeScenario = nullptr;
    State* autoSavedState = nullptr;
    // The station element the content belongs to.
    std::weak_ptr<sdf::Element> station;

    // What is still held when the process ends goes with the manager.
    ~ManagerPrivate() { free(); }

    bool empty() const { return scenarios.empty() && states.empty(); }

    // Both plain pointers are cleared and both maps emptied before the first delete, so a
    // destructor that calls back into the manager finds nothing held rather than objects already
    // gone.
    void free()
    {
        activeScenario = nullptr;
        autoSavedState = nullptr;
        auto ownScenarios = std::exchange(scenarios, {});
        auto ownStates = std::exchange(states, {});
        for (auto& [id, scenario] : ownScenarios)
            delete scenario;
        for (auto& [id, state] : ownStates)
            delete state;
        station.reset();
    }
};

struct ManagerAccess
{
    static ManagerPrivate& get() { return *Manager::inst()->d; }
};

namespace {

// Gives null instead of throwing when no station is open, so that reads still work then and find
// an empty manager.
std::shared_ptr<sdf::Element> openStation()
{
    return vtl::station::IsOpen() ? vtl::GetStationElem() : nullptr;
}

// The manager's content, with nothing left of a station that is no longer
// the open one.
ManagerPrivate& data()
{
    ManagerPrivate& d = ManagerAccess::get();
    // With nothing held and no living station recorded there is nothing to drop.
    if (d.empty() && !d.station.lock())
        return d;
    const auto station = openStation();
    // The second test is needed when the recorded station has died and none is open: both pointers
    // are then null and compare equal, yet the content is stale.
    if (d.station.lock() != station || !station)
        d.free();
    return d;
}

// As data(), for a change: the content belongs to the open station from now.
ManagerPrivate& dataForChange()
{
    ManagerPrivate& d = data();
    // Throws std::logic_error when no station is open. Without this record the next data() would
    // see a foreign station and free what was just added.
    d.station = OpenStationElem();
    return d;
}

// The component, then the children of a user component.
void removeComponentEverywhere(ManagerPrivate& d, unsigned componentId)
{
    ForEachComponentOnce(componentId, [&d](unsigned id) {
        for (auto& [scenarioId, scenario] : d.scenarios) {
            // A scenario that does not list the component is left alone.
            if (!scenario->smartComponents().contains(id))
                continue;
            // The element is reached through the simulated object, so it has to leave the tree
            // before the next call deletes that object.
            scenario->getSmartComponent(id)->getElement()->removeFromParent();
            scenario->removeSmartComponent(id);
        }
    });
}

} // namespace

Manager::Manager() : d(std::make_unique<ManagerPrivate>()) {}

// Defined here because unique_ptr needs the complete ManagerPrivate to delete it.
Manager::~Manager() = default;

Manager* Manager::inst()
{
    // Made first, so it outlives the scenarios that leave it at exit.
    static const bool registryFirst = (sdf::SdfManager::inst(), true);
    (void)registryFirst;
    static Manager manager;
    return &manager;
}

void Load()
{
    ManagerPrivate& d = ManagerAccess::get();
    d.free();
    // Recorded before any object is made: a call to data() during loading would otherwise take the
    // half-read content for another station's and free it.
    d.station = OpenStationElem();
    try {
        auto simulation = OpenStationElem()->touch("simulation");
        const unsigned activeId = simulation->asUInt("active_scenario_id");
        // The elements are gathered first, so no object is created while the children are being
        // iterated.
        std::vector<std::shared_ptr<sdf::Element>> scenarioElements;
        for (const auto& element : simulation->children("scenario"))
            scenarioElements.push_back(element);
        std::vector<std::shared_ptr<sdf::Element>> stateElements;
        for (const auto& element : simulation->children("state"))
            stateElements.push_back(element);

        for (const auto& element : scenarioElements) {
            Scenario* scenario = nullptr;
            try {
                scenario = Scenario::Create(element);
            } catch (const std::logic_error& error) {
                throw std::runtime_error(vtl::common::format(
                    "The station's scenario {} cannot be read: its id is taken ({})", element->getId(false),
                    error.what()));
            }
            d.scenarios[scenario->getId()] = scenario;
            // An active id that matches no scenario leaves the active scenario null, as free() set
            // it.
            if (scenario->getId() == activeId)
                d.activeScenario = scenario;
        }
        for (const auto& element : stateElements) {
            State* state = State::Create(element);
            if (state->isAutoSaved())
                d.autoSavedState = state;
        }
    } catch (...) {
        // Scenarios read before the failure are deleted too, which also takes their ids out of the
        // registry, so a later Load can use them again.
        d.free();
        throw;
    }
    vtl::broker::SignalBroker::savedStatesChanged();
}

void Clear()
{
    ManagerAccess::get().free();
}

void SetActiveScenarioId(unsigned id)
{
    ManagerPrivate& d = data();
    if (d.activeScenario && d.activeScenario->getId() == id)
        return;
    // at() throws for an unknown id before the pointer, the document or a listener has seen the
    // change.
    Scenario* scenario = d.scenarios.at(id);
    d.activeScenario = scenario;
    OpenStationElem()->Set("simulation/active_scenario_id", id);
    vtl::broker::SignalBroker::setActiveScenario(id);
}

unsigned GetActiveScenarioId()
{
    const ManagerPrivate& d = data();
    return d.activeScenario ? d.activeScenario->getId() : 0;
}

Scenario* GetActiveScenario()
{
    return data().activeScenario;
}

bool IsActiveScenario(const Scenario* scenario)
{
    // A null argument gives true while there is no active scenario.
    return scenario == data().activeScenario;
}

const Manager::ScenarioMap& GetScenarios()
{
    // The reference stays good for the life of the manager, but a later call may empty the map if
    // the station has changed, so iterators should not be kept.
    return data().scenarios;
}

Scenario* GetScenario(unsigned id)
{
    return data().scenarios.at(id);
}

void BuildScenario(unsigned id, const std::string& name)
{
    ManagerPrivate& d = dataForChange();
    // Build throws when the id is taken, before the map is touched or anything is announced.
    Scenario* scenario = Scenario::Build(id, name);
    d.scenarios.try_emplace(id, scenario);
    vtl::broker::SignalBroker::addScenario(id, name);
}

void RemoveScenario(unsigned id)
{
    ManagerPrivate& d = data();
    Scenario* scenario = d.scenarios.at(id);
    // Cleared first, so the active pointer does not outlive the scenario.
    if (d.activeScenario == scenario)
        d.activeScenario = nullptr;
    scenario->getElement()->removeFromParent();
    d.scenarios.erase(id);
    // Leaves the registry, so that the id can be built again.
    delete scenario;
    vtl::broker::SignalBroker::removeScenario(id);
}

void RestoreScenario(const std::shared_ptr<sdf::Element>& copy)
{
    if (!copy)
        throw std::invalid_argument("no scenario to restore");
    ManagerPrivate& d = dataForChange();
    // A clone is appended, so the caller's copy stays apart from the station and can be restored
    // again.
    auto element = OpenStationElem()->touch("simulation")->append(copy->clone());
    Scenario* scenario = nullptr;
    try {
        scenario = Scenario::Create(element);
    } catch (...) {
        // Create fails when the id is in use; the appended clone must not stay in the document
        // without a scenario.
        element->removeFromParent();
        throw;
    }
    d.scenarios.try_emplace(scenario->getId(), scenario);
    vtl::broker::SignalBroker::addScenario(scenario->getId(), scenario->getName());
}

void RenameScenario(unsigned id, const std::string& name)
{
    GetScenario(id)->setName(name);
}

void RemoveController(unsigned controllerId)
{
    ManagerPrivate& d = data();
    for (auto& [scenarioId, scenario] : d.scenarios) {
        scenario->removeController(controllerId);
        // The simulated object and its element are separate: the call above deletes the first, and
        // the search below finds the second by its id.
        const auto& element = scenario->getElement();
        std::shared_ptr<sdf::Element> found;
        for (const auto& entry : element->children("controller")) {
            if (entry->Get<unsigned>("id", 0u) == controllerId) {
                found = entry;
                break;
            }
        }
        // Removed after the loop, because taking out a child would change the list being iterated.
        if (found)
            element->remove(found);
    }
}

void RemoveSmartComponent(unsigned componentId)
{
    ManagerPrivate& d = data();
    // Announced while the scenarios still list the component, and only for the id given, not for
    // its children.
    vtl::broker::SignalBroker::removeSmartComponent(componentId);
    removeComponentEverywhere(d, componentId);
}

const Manager::StateMap& GetStates()
{
    return data().states;
}

State* GetState(unsigned id)
{
    return data().states.at(id);
}

void AddState(State* state)
{
    ManagerPrivate& d = dataForChange();
    // Three cases: a new id is stored, the same object again changes nothing, and another object
    // under a held id takes its place. With A held as 5, adding B with id 5 stores B and deletes
    // A.
    auto [at, added] = d.states.try_emplace(state->getId(), state);
    if (added || at->second == state)
        return;
    State* replaced = std::exchange(at->second, state);
    // The pointer would otherwise still name the deleted state; it moves to the new one only if
    // that is auto-saved itself.
    if (d.autoSavedState == replaced)
        d.autoSavedState = state->isAutoSaved() ? state : nullptr;
    delete replaced;
}

void RemoveState(unsigned id)
{
    ManagerPrivate& d = data();
    State* state = d.states.at(id);
    if (d.autoSavedState == state)
        d.autoSavedState = nullptr;
    d.states.erase(id);
    state->getElement()->removeFromParent();
    delete state;
    vtl::broker::SignalBroker::savedStatesChanged();
}

State* GetAutoSavedState()
{
    return data().autoSavedState;
}

void SetAutoSavedState(State* state)
{
    // Takes no ownership, since free() deletes only what the maps hold; null clears it.
    dataForChange().autoSavedState = state;
}

} // namespace vtl::simulation
