// Several property values of a component set as one undo step, and the
// editor's property edits during a run.
#include "SmartAddonTestSupport.h"

#include "plugins/smart/command/SetSmartComponentPropertiesCommand.h"
#include "plugins/smart/component/Declare.h"
#include "plugins/smart/model/EditSmartComponentModel.h"

#include "simulation/Manager.h"
#include "smartcomp/Property.h"

#include <any>
#include <functional>
#include <thread>

namespace smartaddontest {
namespace {

using plugin::smart::EditSmartComponentModel;
using plugin::smart::SetSmartComponentPropertiesCommand;

// Records the order in which its properties are written.
class WriteRecorder : public vtl::smartcomp::SmartComponent
{
public:
    static constexpr const char* ClassName = "WriteRecorder";
    static constexpr const char* Description = "Records property writes";

    explicit WriteRecorder(std::shared_ptr<sdf::Element> element)
        : SmartComponent(std::move(element), sdf::ObjectType::Counter)
    {
    }
    static void Declare(vtl::smartcomp::SmartComponent* component)
    {
        // Ids 2 and 11 sort one way as numbers and the other way as text, which lets a test tell
        // the two orders apart. The defaults "two" and "eleven" are the old values undo has to
        // bring back.
        plugin::smart::declareProperty(component, 2, "Two", "String", "two", true, false);
        plugin::smart::declareProperty(component, 11, "Eleven", "String", "eleven", true, false);
    }
    void setPropertyValue(unsigned id, const std::string& text) override
    {
        // Recorded before the base class stores the value, so the list shows the attempt and its
        // order on whichever thread called.
        writes.push_back(std::to_string(id) + "=" + text);
        if (onWrite)
            onWrite();
        SmartComponent::setPropertyValue(id, text);
    }
    void handleInputSignal(unsigned, int, std::int64_t) override {}
    void execute(std::int64_t) override {}
    void readPropertyValues() override {}

    std::vector<std::string> writes;
    std::function<void()> onWrite;
};

class SetProperties : public SmartStation {
protected:
    void SetUp() override
    {
        SmartStation::SetUp();
        static std::once_flag once;
        // SetUp runs for each test, but the component type is registered once per process.
        std::call_once(once, [] { plugin::smart::RegisterComponentType<WriteRecorder>(); });
        recorder = build<WriteRecorder>("WriteRecorder", "WriteRecorder_1");
        ASSERT_NE(recorder, nullptr);
    }
    std::string value(unsigned id) const { return recorder->getProperty(id)->value(); }

    WriteRecorder* recorder = nullptr;
};

TEST_F(SetProperties, ValuesGoInKeyOrderAndUndoWritesEveryOldValueBack)
{
    auto* commands = vtl::CommandManager::inst();
    const int steps = commands->count();
    EditSmartComponentModel::inst()->setPropertyValue(recorder->getId(), {{"2", "b"}, {"11", "k"}});
    EXPECT_EQ(commands->count(), steps + 1) << "one undo step";
    EXPECT_EQ(recorder->writes, (std::vector<std::string>{"11=k", "2=b"})) << "\"11\" sorts before \"2\"";
    EXPECT_EQ(value(2), "b");
    // Emptied so that the next comparison sees the writes of undo alone.
    recorder->writes.clear();
    commands->undo();
    EXPECT_EQ(recorder->writes, (std::vector<std::string>{"11=eleven", "2=two"}));

    // Nothing new still writes everything back on undo.
    recorder->writes.clear();
    // The first undo has put the defaults back, so the command finds "two" and "eleven" as old
    // values. It saves all properties, not just the ones it was given, hence the two writes on its
    // undo.
    commands->pushInternal(new SetSmartComponentPropertiesCommand(recorder->getId(), {}));
    EXPECT_TRUE(recorder->writes.empty());
    commands->undo();
    EXPECT_EQ(recorder->writes, (std::vector<std::string>{"11=eleven", "2=two"}));
    // SetUp makes no part, so parts is empty here and a Box is created. Its id is in the registry
    // but is no smart component, which the constructor rejects.
    EXPECT_THROW(SetSmartComponentPropertiesCommand(parts.empty() ? part("Box")->getId() : parts.front(), {}),
                 std::invalid_argument);
}

} // namespace
} // namespace smartaddontest

namespace smartaddontest {
namespace {

TEST_F(SetProperties, DuringARunEditsGoToTheSimulationThreadAndAreNoUndoStep)
{
    const unsigned scenario = sdf::SdfManager::GenerateNextId();
    vtl::simulation::BuildScenario(scenario, "Run");
    vtl::simulation::SetActiveScenarioId(scenario);
    auto* simulation = vtl::simulation::Simulation::inst();
    auto* commands = vtl::CommandManager::inst();
    simulation->start(commands->index());
    DrainSimulation();
    ASSERT_TRUE(simulation->isInSimulation());
    const int steps = commands->count();
    std::thread::id writer;
    recorder->onWrite = [&writer] { writer = std::this_thread::get_id(); };
    EditSmartComponentModel::inst()->setPropertyValue(recorder->getId(), {{"2", "run"}});
    // The edit must be carried out before the stop is requested, or it would not be tested as part
    // of a run. The wait also ends the writing before this thread reads writer and
    // recorder->writes.
    DrainSimulation();
    simulation->stopByUser();
    DrainSimulation();
    // The scenario would outlive the station and hold an id the next one issues.
    vtl::simulation::RemoveScenario(scenario);
    EXPECT_EQ(commands->count(), steps) << "no undo step";
    EXPECT_EQ(recorder->writes, std::vector<std::string>{"2=run"});
    // A default-constructed id belongs to no thread and would differ too, so this check counts
    // only together with the one above, which proves that exactly one write took place.
    EXPECT_NE(writer, std::this_thread::get_id()) << "written on the simulation thread";
}

} // namespace
} // namespace smartaddontest

namespace smartaddontest {
namespace {

// A "Bool" flag follows the value the station document stores, whatever
// spelling wrote it: the editor's "0", then undo's stored "true".
TEST_F(SetProperties, UndoingAFalseFlagGivesEveryKindItsTrueBack)
{
    // The id of the Bool flag depends on the type: 2 for Detacher, 6 for Source, 3 for the other
    // types listed.
    struct Kind {
        const char* type;
        unsigned id;
    };
    for (const Kind& kind : {Kind{"Attacher", 3}, Kind{"Detacher", 2}, Kind{"SetParent", 3}, Kind{"PulseGenerator", 3},
                             Kind{"Source", 6}}) {
        SCOPED_TRACE(kind.type);
        auto* component = build<vtl::smartcomp::SmartComponent>(kind.type, std::string(kind.type) + "_flag");
        ASSERT_NE(component, nullptr);
        // Gives undo a known value to return to; the document keeps "1" as "true", so undo passes
        // a spelling that differs from the editor's.
        component->setPropertyValue(kind.id, "1");
        ASSERT_EQ(component->getProperty(kind.id)->value(), "true");
        auto* commands = vtl::CommandManager::inst();
        EditSmartComponentModel::inst()->setPropertyValue(component->getId(), {{QString::number(kind.id), "0"}});
        // Reads the component's typed value, not the stored text; any_cast throws if it is not
        // held as a bool.
        EXPECT_FALSE(std::any_cast<bool>(component->getPropertyValueImpl(kind.id)));
        commands->undo();
        EXPECT_EQ(component->getProperty(kind.id)->value(), "true");
        EXPECT_TRUE(std::any_cast<bool>(component->getPropertyValueImpl(kind.id))) << "as the document holds it";
    }
}

} // namespace
} // namespace smartaddontest
