#pragma once

#include <memory>
#include <string>
#include <unordered_map>

namespace sdf {
class Element;
}

namespace vtl::simulation {

class Scenario;
class State;
struct ManagerPrivate;

// The scenarios and saved states of the open station. It owns both. What it
// holds belongs to one station: once another station is open (or none), the
// next call frees the old content first, so nothing of a closed station
// reaches a run. Used from the GUI thread; it takes no lock.
class Manager
{
public:
    using ScenarioMap = std::unordered_map<unsigned, Scenario*>;
    using StateMap = std::unordered_map<unsigned, State*>;

    static Manager* inst();

    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

private:
    friend struct ManagerAccess;

    Manager();
    ~Manager();

    std::unique_ptr<ManagerPrivate> d;
};

// Reads the scenarios, the active scenario and the saved states of the open
// station, after freeing whatever the manager held. On failure the manager is
// left empty.
void Load();
// Frees every scenario and state, for a station that closes.
void Clear();

// std::out_of_range for an id not held; the same id again does nothing.
void SetActiveScenarioId(unsigned id);
// 0 when there is no active scenario.
unsigned GetActiveScenarioId();
Scenario* GetActiveScenario();
bool IsActiveScenario(const Scenario* scenario);
const Manager::ScenarioMap& GetScenarios();
// std::out_of_range for an id not held.
Scenario* GetScenario(unsigned id);
void BuildScenario(unsigned id, const std::string& name);
void RemoveScenario(unsigned id);
// Puts back a scenario from a copy of its element, as it was when copied:
// appended under the station's "simulation" element, held and announced.
void RestoreScenario(const std::shared_ptr<sdf::Element>& copy);
void RenameScenario(unsigned id, const std::string& name);
// Takes the controller out of every scenario that lists it.
void RemoveController(unsigned controllerId);
// Takes the component, and the children of a user component, out of every
// scenario that lists them; announced once.
void RemoveSmartComponent(unsigned componentId);

const Manager::StateMap& GetStates();
// std::out_of_range for an id not held.
State* GetState(unsigned id);
// Takes ownership; a state held under the same id is replaced and deleted.
void AddState(State* state);
void RemoveState(unsigned id);
// Null when there is none.
State* GetAutoSavedState();
void SetAutoSavedState(State* state);

} // namespace vtl::simulation
