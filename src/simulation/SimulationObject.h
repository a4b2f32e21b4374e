#pragma once

#include "sdformat/SdfObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vtl::simulation {

class Scenario;

// One entry of a scenario: a view over a child element of the scenario that
// names a station object by its id (a controller, a task or a smart
// component) and says whether it takes part in a run. The id is that of the
// station object, so these objects are never registered themselves.
class SimulationObject : public sdf::SdfObject
{
public:
    SimulationObject(const SimulationObject&) = default;
    SimulationObject(SimulationObject&&) = default;
    SimulationObject& operator=(const SimulationObject&) = default;
    SimulationObject& operator=(SimulationObject&&) = default;
    ~SimulationObject() override;

    bool isSimulated() const { return simulated; }
    // Writes the element only when the value changes.
    void setSimulated(bool on);
    // The name of the station object registered under this id;
    // std::out_of_range when nothing is registered there.
    const std::string& name() const;

protected:
    explicit SimulationObject(std::shared_ptr<sdf::Element> element);

    bool simulated = true;
};

// A task of a simulated controller, with the routine it starts from.
class Task : public SimulationObject
{
public:
    Task(const Task&) = default;
    Task& operator=(const Task&) = default;
    ~Task() override;

    const std::string& entry() const { return entryName; }
    void setEntry(std::string entry);

private:
    friend class Controller;
    friend class Scenario;
    explicit Task(std::shared_ptr<sdf::Element> element);

    std::string entryName;
};

// A simulated virtual controller. It owns its tasks, so it is not copied.
class Controller : public SimulationObject
{
public:
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;
    ~Controller() override;

    const std::vector<Task*>& tasks() const { return taskList; }
    bool isContinuousMode() const { return continuousMode; }
    // Writes "run_mode" only when the mode changes.
    void setContinuousMode(bool on);

    // Adds a controller with its first task to every scenario, for a virtual
    // controller that was just created; announces it for the active one.
    static void Build(unsigned controllerId, unsigned taskId);

private:
    friend class Scenario;
    explicit Controller(std::shared_ptr<sdf::Element> element);
    // Takes ownership.
    void addTask(Task* task) { taskList.push_back(task); }

    std::vector<Task*> taskList;
    bool continuousMode = false;
};

// A simulated smart component.
class SmartComponent : public SimulationObject
{
public:
    SmartComponent(const SmartComponent&) = default;
    SmartComponent(SmartComponent&&) = default;
    SmartComponent& operator=(const SmartComponent&) = default;
    SmartComponent& operator=(SmartComponent&&) = default;
    ~SmartComponent() override;

    // Adds the component to every scenario, announcing it for the active
    // one; a user component brings its child components along, depth first.
    static void Build(unsigned componentId);

private:
    friend class Scenario;
    explicit SmartComponent(std::shared_ptr<sdf::Element> element);
    static void BuildOne(unsigned componentId);
};

// The ids of the smart-component children of a user component, in child
// order; empty for any other id.
std::vector<unsigned> UserComponentChildren(unsigned componentId);

// Calls visit(id) for the component, then for the children of user
// components depth first, each once and without recursing: a station's
// components may list one another round, and nest deeper than the stack.
// A component's children are read after its visit.
void ForEachComponentOnce(unsigned componentId, const std::function<void(unsigned)>& visit);

} // namespace vtl::simulation
