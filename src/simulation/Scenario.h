#pragma once

#include "simulation/SimulationObject.h"

#include "sdformat/SdfObject.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vtl::simulation {

// What one simulation run takes part in: the simulated controllers with their
// tasks and the simulated smart components, over a "scenario" element of the
// station's "simulation" element. A scenario is registered under its own id
// while it exists and owns its simulated objects.
class Scenario : public sdf::SdfObject
{
public:
    enum class TimeMode : int {
        TimeSlice = 0,
        FreeRun = 1,
    };

    using ControllerMap = std::unordered_map<unsigned, Controller*>;
    using SmartComponentMap = std::unordered_map<unsigned, SmartComponent*>;

    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;
    // Deletes its simulated objects and leaves the registry; the element stays.
    ~Scenario() override;

    const ControllerMap& controllers() const { return controllerMap; }
    const SmartComponentMap& smartComponents() const { return componentMap; }
    // The controllers' ids in the order the scenario lists them: its element's
    // order, with those added later at the end.
    const std::vector<unsigned>& controllerIds() const { return controllerOrder; }
    // std::out_of_range for an id the scenario does not list.
    Controller* getController(unsigned id) const { return controllerMap.at(id); }
    SmartComponent* getSmartComponent(unsigned id) const { return componentMap.at(id); }
    // The first task with that id among the controllers; null when none has it.
    Task* getTask(unsigned taskId) const;

    // Take ownership when they return true; an id listed already keeps its
    // entry and the call returns false, leaving the object with the caller.
    bool addController(Controller* controller);
    bool addSmartComponent(SmartComponent* component);
    // Delete the entry's object; its element is left where it is.
    void removeController(unsigned id);
    void removeSmartComponent(unsigned id);

    TimeMode getTimeMode() const { return timeMode; }
    // Writes "time_mode" on every call.
    void setTimeMode(TimeMode mode);

    // Appends a scenario element listing every smart component but the
    // station logic and every virtual controller with its tasks, then Create.
    // On failure the element is taken out again.
    static Scenario* Build(unsigned id, const std::string& name);
    // The scenario of an existing element, registered under its id;
    // std::logic_error "object exists" when the id is taken, leaving nothing.
    static Scenario* Create(std::shared_ptr<sdf::Element> element);

private:
    explicit Scenario(std::shared_ptr<sdf::Element> element);

    TimeMode timeMode = TimeMode::FreeRun;
    ControllerMap controllerMap;
    std::vector<unsigned> controllerOrder;
    SmartComponentMap componentMap;
};

} // namespace vtl::simulation
