#include "RunTestSupport.h"

#include "layout/Joint.h"

#include <map>
#include <sstream>
#include <stdexcept>

namespace simtest {
namespace {

using namespace vtl::simulation;
using vtl::GetStationElem;

// The broker's scenario events as "event:id".
class ScenarioEvents
{
public:
    ScenarioEvents()
    {
        using B = vtl::broker::SignalBrokerPrivate;
        auto* broker = B::inst();
        connections.push_back(QObject::connect(broker, &B::addScenario, [this](uint id, const std::string& name) {
            log.push_back("addScenario:" + std::to_string(id) + ":" + name);
        }));
        connections.push_back(QObject::connect(broker, &B::removeScenario,
                                               [this](uint id) { log.push_back("removeScenario:" + std::to_string(id)); }));
        connections.push_back(QObject::connect(
            broker, &B::setActiveScenario, [this](uint id) { log.push_back("setActiveScenario:" + std::to_string(id)); }));
        connections.push_back(QObject::connect(broker, &B::addController, [this](const Controller* c) {
            log.push_back("addController:" + std::to_string(c->getId()));
        }));
        connections.push_back(QObject::connect(broker, &B::addSmartComponent, [this](const SmartComponent* c) {
            log.push_back("addSmartComponent:" + std::to_string(c->getId()));
        }));
        connections.push_back(QObject::connect(broker, &B::removeSmartComponent, [this](uint id) {
            log.push_back("removeSmartComponent:" + std::to_string(id));
        }));
    }
    ~ScenarioEvents()
    {
        for (const auto& connection : connections)
            QObject::disconnect(connection);
    }
    Strings log;

private:
    std::vector<QMetaObject::Connection> connections;
};

std::vector<unsigned> entryIds(const std::shared_ptr<sdf::Element>& element, const char* tag)
{
    std::vector<unsigned> ids;
    for (const auto& child : element->children(tag))
        ids.push_back(child->asUInt("id"));
    return ids;
}

using ScenarioTest = SimStationTest;

TEST_F(ScenarioTest, LoadTakesTheStoredActiveScenario)
{
    ASSERT_EQ(GetScenarios().size(), 1u);
    ASSERT_NE(GetActiveScenario(), nullptr);
    EXPECT_EQ(GetActiveScenarioId(), 3u);
    EXPECT_EQ(GetActiveScenario()->getName(), "Scenario1");
    EXPECT_EQ(GetActiveScenario()->getTimeMode(), Scenario::TimeMode::FreeRun);
    EXPECT_EQ(sdf::SdfManager::Get(3), GetActiveScenario());
}

TEST_F(ScenarioTest, AStationWithTwoScenariosOfOneIdFailsToLoadAndLeavesNothing)
{
    auto simulation = GetStationElem()->get("simulation");
    simulation->append(simulation->get("scenario")->clone());
    EXPECT_THROW(Load(), std::runtime_error);
    EXPECT_TRUE(GetScenarios().empty());
    EXPECT_EQ(GetActiveScenario(), nullptr);
    EXPECT_FALSE(sdf::SdfManager::Exists(3));
}

TEST_F(ScenarioTest, NothingIsWrittenIntoAClosedStation)
{
    State::CreateAutoSaved();
    vtl::station::Close();
    EXPECT_TRUE(GetScenarios().empty());
    EXPECT_EQ(GetAutoSavedState(), nullptr);
    const auto simulation = GetStationElem()->get("simulation");
    const auto children = simulation->count();
    EXPECT_THROW(BuildScenario(sdf::SdfManager::GenerateNextId(), "Late"), std::logic_error);
    EXPECT_THROW(State::Build(sdf::SdfManager::GenerateNextId(), "Late", "", StateOption()), std::logic_error);
    EXPECT_THROW(Simulation::inst()->start(0), std::logic_error);
    EXPECT_EQ(simulation->count(), children);
}

TEST_F(ScenarioTest, Build_ListsComponentsButTheStationLogic_AndControllersWithTheirTaskIds)
{
    auto* first = build("First");
    auto* second = build("Second");
    const unsigned taskA = taskId();
    const unsigned taskB = taskId();
    auto* robot = controller("IRB", {taskA, taskB});
    const unsigned id = sdf::SdfManager::GenerateNextId();

    ScenarioEvents events;
    BuildScenario(id, "Production");
    EXPECT_EQ(events.log, (Strings{"addScenario:" + std::to_string(id) + ":Production"}));

    Scenario* scenario = GetScenario(id);
    EXPECT_EQ(sdf::SdfManager::Get(id), scenario);
    const auto& element = scenario->getElement();
    EXPECT_EQ(element->asString("time_mode"), "FreeRun");
    EXPECT_EQ(entryIds(element, "smart_component"), (std::vector<unsigned>{first->getId(), second->getId()}));
    ASSERT_EQ(entryIds(element, "controller"), (std::vector<unsigned>{robot->getId()}));
    const auto controllerElement = element->get("controller");
    EXPECT_EQ(controllerElement->asString("run_mode"), "SingleCycle");
    EXPECT_EQ(entryIds(controllerElement, "task"), (std::vector<unsigned>{taskA, taskB}));
    for (const auto& task : controllerElement->children("task"))
        EXPECT_EQ(task->asString("entry"), "main");

    EXPECT_FALSE(scenario->smartComponents().contains(logic()->getId()));
    EXPECT_EQ(scenario->smartComponents().size(), 2u);
    const Controller* simulated = scenario->getController(robot->getId());
    ASSERT_EQ(simulated->tasks().size(), 2u);
    EXPECT_EQ(simulated->tasks()[1]->name(), "IRB_Task2");
    EXPECT_EQ(scenario->getTask(taskB), simulated->tasks()[1]);
    EXPECT_EQ(scenario->getTask(robot->getId()), nullptr);
    EXPECT_THROW(scenario->getController(first->getId()), std::out_of_range);

    // A second scenario with a taken id leaves nothing behind.
    const auto before = GetStationElem()->get("simulation")->count();
    EXPECT_THROW(BuildScenario(id, "Again"), std::logic_error);
    EXPECT_EQ(GetStationElem()->get("simulation")->count(), before);
}

TEST_F(ScenarioTest, RemovingTheActiveScenarioLeavesNone_AndItsIdCanBeBuiltAgain)
{
    ScenarioEvents events;
    RemoveScenario(3);
    EXPECT_EQ(GetActiveScenario(), nullptr);
    EXPECT_EQ(GetActiveScenarioId(), 0u);
    EXPECT_FALSE(sdf::SdfManager::Exists(3));
    EXPECT_FALSE(GetStationElem()->get("simulation/scenario"));
    EXPECT_THROW(GetScenario(3), std::out_of_range);
    EXPECT_THROW(RemoveScenario(3), std::out_of_range);

    BuildScenario(3, "Scenario1");
    EXPECT_EQ(sdf::SdfManager::Get(3), GetScenario(3));
    EXPECT_EQ(events.log, (Strings{"removeScenario:3", "addScenario:3:Scenario1"}));

    // The stored active id still names it; making it active again writes nothing new.
    SetActiveScenarioId(3);
    EXPECT_EQ(GetActiveScenario(), GetScenario(3));
    events.log.clear();
    SetActiveScenarioId(3);
    EXPECT_TRUE(events.log.empty());
    EXPECT_THROW(SetActiveScenarioId(999999), std::out_of_range);
    EXPECT_EQ(GetActiveScenarioId(), 3u);
}

TEST_F(ScenarioTest, AControllerBuiltInThreeScenariosIsRemovedFromAllOfThem)
{
    const unsigned second = sdf::SdfManager::GenerateNextId();
    const unsigned third = sdf::SdfManager::GenerateNextId();
    BuildScenario(second, "Two");
    BuildScenario(third, "Three");
    const unsigned task = taskId();
    auto* robot = controller("IRB", {task});

    ScenarioEvents events;
    Controller::Build(robot->getId(), task);
    EXPECT_EQ(events.log, (Strings{"addController:" + std::to_string(robot->getId())}));
    for (const unsigned id : {3u, second, third}) {
        SCOPED_TRACE(id);
        const auto& element = GetScenario(id)->getElement();
        ASSERT_EQ(entryIds(element, "controller"), (std::vector<unsigned>{robot->getId()}));
        EXPECT_EQ(entryIds(element->get("controller"), "task"), (std::vector<unsigned>{task}));
        EXPECT_EQ(GetScenario(id)->getController(robot->getId())->tasks().at(0)->entry(), "main");
    }

    RemoveController(robot->getId());
    for (const unsigned id : {3u, second, third}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(GetScenario(id)->controllers().empty());
        EXPECT_FALSE(GetScenario(id)->getElement()->get("controller"));
    }
}

TEST_F(ScenarioTest, RemovingAUserComponentTakesItsChildrenFromEveryScenarioThatListsThem)
{
    auto* box = user("Box");
    auto* left = build("Left", box->getId());
    auto* right = build("Right", box->getId());
    const unsigned second = sdf::SdfManager::GenerateNextId();
    const unsigned third = sdf::SdfManager::GenerateNextId();
    BuildScenario(second, "Two");
    BuildScenario(third, "Three");
    for (const unsigned id : {second, third})
        ASSERT_EQ(entryIds(GetScenario(id)->getElement(), "smart_component"),
                  (std::vector<unsigned>{box->getId(), left->getId(), right->getId()}));

    // Scenario1 was loaded before the components existed and lists none.
    ScenarioEvents events;
    EXPECT_NO_THROW(RemoveSmartComponent(box->getId()));
    EXPECT_EQ(events.log, (Strings{"removeSmartComponent:" + std::to_string(box->getId())}));
    for (const unsigned id : {3u, second, third}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(GetScenario(id)->smartComponents().empty());
        EXPECT_FALSE(GetScenario(id)->getElement()->get("smart_component"));
    }

    // Built back into every scenario, parent first, announced for the active one.
    events.log.clear();
    SmartComponent::Build(box->getId());
    for (const unsigned id : {3u, second, third})
        EXPECT_EQ(entryIds(GetScenario(id)->getElement(), "smart_component"),
                  (std::vector<unsigned>{box->getId(), left->getId(), right->getId()}));
    EXPECT_EQ(events.log, (Strings{"addSmartComponent:" + std::to_string(box->getId()),
                                   "addSmartComponent:" + std::to_string(left->getId()),
                                   "addSmartComponent:" + std::to_string(right->getId())}));
}

TEST_F(ScenarioTest, SettersWriteThroughAndRunModeReadsExactly)
{
    struct Case {
        const char* stored;
        bool continuous;
    };
    for (const Case c : {Case{"Continuous", true}, Case{"continuous", false}, Case{"SingleCycle", false},
                         Case{"", false}}) {
        SCOPED_TRACE(c.stored);
        auto element = GetActiveScenario()->getElement()->append("controller");
        element->Set("id", 700u);
        element->Set("run_mode", std::string(c.stored));
        const unsigned id = sdf::SdfManager::GenerateNextId();
        auto scenarioElement = GetStationElem()->get("simulation")->appendObject("scenario", id, "Copy");
        scenarioElement->append(element->clone());
        element->removeFromParent();
        std::unique_ptr<Scenario> copy(Scenario::Create(scenarioElement));
        EXPECT_EQ(copy->getController(700)->isContinuousMode(), c.continuous);
        scenarioElement->removeFromParent();
    }

    const unsigned task = taskId();
    auto* robot = controller("IRB", {task});
    Controller::Build(robot->getId(), task);
    Scenario* scenario = GetActiveScenario();
    Controller* simulated = scenario->getController(robot->getId());
    simulated->setContinuousMode(true);
    simulated->setSimulated(false);
    simulated->tasks()[0]->setEntry("cycle");
    scenario->setTimeMode(Scenario::TimeMode::TimeSlice);
    const auto& element = simulated->getElement();
    EXPECT_EQ(element->asString("run_mode"), "Continuous");
    EXPECT_FALSE(element->asBool("simulated"));
    EXPECT_EQ(element->get("task")->asString("entry"), "cycle");
    EXPECT_EQ(scenario->getElement()->asString("time_mode"), "TimeSlice");

    RenameScenario(3, "Renamed");
    EXPECT_EQ(scenario->getName(), "Renamed");
    EXPECT_EQ(scenario->getElement()->asString("name"), "Renamed");
}

// The manager's content as text, in id order.
std::string describeManager()
{
    std::ostringstream out;
    std::map<unsigned, Scenario*> scenarios(GetScenarios().begin(), GetScenarios().end());
    for (const auto& [id, scenario] : scenarios) {
        out << "scenario " << id << " " << scenario->getName() << " mode "
            << static_cast<int>(scenario->getTimeMode()) << "\n";
        std::map<unsigned, Controller*> controllers(scenario->controllers().begin(), scenario->controllers().end());
        for (const auto& [controllerId, controller] : controllers) {
            out << " controller " << controllerId << " " << controller->isSimulated() << " "
                << controller->isContinuousMode() << "\n";
            for (const Task* task : controller->tasks())
                out << "  task " << task->getId() << " " << task->isSimulated() << " " << task->entry() << "\n";
        }
        std::map<unsigned, SmartComponent*> components(scenario->smartComponents().begin(),
                                                       scenario->smartComponents().end());
        for (const auto& [componentId, component] : components)
            out << " component " << componentId << " " << component->isSimulated() << "\n";
    }
    std::map<unsigned, State*> states(GetStates().begin(), GetStates().end());
    for (const auto& [id, state] : states) {
        out << "state " << id << " " << state->getName() << " " << state->getDescription() << " "
            << state->timestamp << " " << state->isAutoSaved() << "\n"
            << state->toString();
    }
    out << "active " << GetActiveScenarioId() << " auto " << (GetAutoSavedState() ? GetAutoSavedState()->getId() : 0);
    return out.str();
}

TEST_F(ScenarioTest, ScenariosAndStatesSavedWithTheStationReloadEqual_AndLeaveWithTheClosedStation)
{
    auto* feeder = build("Feeder");
    auto* sensor = build("Sensor");
    const unsigned taskA = taskId();
    const unsigned taskB = taskId();
    auto* robot = controller("IRB", {taskA, taskB});
    robot->addSignal(4, "doGrip", 1.5);
    auto* track = device(15000);
    track->joints.front()->setValue(42);
    part("Box", layouttest::makePose(1, 2, 3));
    const unsigned id = sdf::SdfManager::GenerateNextId();
    BuildScenario(id, "Production");
    Scenario* scenario = GetScenario(id);
    scenario->setTimeMode(Scenario::TimeMode::TimeSlice);
    scenario->getController(robot->getId())->setContinuousMode(true);
    scenario->getController(robot->getId())->tasks()[1]->setEntry("cycle");
    scenario->getController(robot->getId())->tasks()[0]->setSimulated(false);
    scenario->getSmartComponent(sensor->getId())->setSimulated(false);
    SetActiveScenarioId(id);
    State::Build(sdf::SdfManager::GenerateNextId(), "Before", "before the run", StateOption(true, true, true, false));
    State::CreateAutoSaved();
    (void)feeder;
    const std::string before = describeManager();
    ASSERT_NE(before.find("state"), std::string::npos);

    reopen();
    // Nothing of the closed station is left to a run.
    EXPECT_TRUE(GetScenarios().empty());
    EXPECT_TRUE(GetStates().empty());
    EXPECT_EQ(GetActiveScenario(), nullptr);
    EXPECT_EQ(GetAutoSavedState(), nullptr);
    EXPECT_FALSE(sdf::SdfManager::Exists(id));

    Load();
    EXPECT_EQ(describeManager(), before);
    EXPECT_EQ(GetStationElem()->asUInt("simulation/active_scenario_id"), id);
}

} // namespace
} // namespace simtest
