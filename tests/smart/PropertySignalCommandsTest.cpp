// The dynamic properties and signals of a user component added, changed and
// deleted through their named actions, each one undo step.
#include "SmartAddonTestSupport.h"

#include "plugins/smart/component/Declare.h"
#include "plugins/smart/model/EditSmartComponentModel.h"

#include "esys/ActionManager.h"
#include "smartcomp/Aggregation.h"
#include "smartcomp/Connection.h"
#include "smartcomp/Property.h"
#include "smartcomp/SCSignal.h"

namespace smartaddontest {
namespace {

using vtl::smartcomp::Aggregation;
using vtl::smartcomp::Connection;
using vtl::smartcomp::SmartComponent;

// Each test starts from one fresh user component, changes it through named actions and checks both
// the live component and its element. A test that builds a child or connection directly does so
// outside invoke, which counts undo steps only for actions.
class PropertySignalCommands : public SmartStation {
protected:
    void SetUp() override
    {
        SmartStation::SetUp();
        user = build<Aggregation>("UserComponent", "UserComponent_1");
        ASSERT_NE(user, nullptr);
        id = user->getId();
    }
    // The command stack's index is read on either side of the action, so an action that pushes
    // nothing, or pushes two commands, fails here. The assertion is fatal only to this helper: the
    // calling test runs on after it.
    void invoke(const char* action, const QVariantList& args)
    {
        const int before = commands()->index();
        vtl::ActionManager::inst()->invokeAction(QString::fromLatin1(action), args);
        ASSERT_EQ(commands()->index(), before + 1) << action << " is one undo step";
    }
    static vtl::CommandManager* commands() { return vtl::CommandManager::inst(); }
    std::vector<std::string> signalNames() const
    {
        std::vector<std::pair<unsigned, std::string>> named;
        for (const auto& [signalId, signal] : user->getSignals())
            named.emplace_back(signalId, std::to_string(signalId) + ":" + signal->getName());
        // Sorted by the numeric id while it is still a number; sorted as text, "10:" would come
        // before "2:".
        std::sort(named.begin(), named.end());
        std::vector<std::string> names;
        for (const auto& [signalId, name] : named)
            names.push_back(name);
        return names;
    }
    // Counts the elements with that tag under the component's own element, so a test sees whether
    // undo and redo also changed what is kept there, not just the objects in memory.
    int stored(const char* tag) const
    {
        int n = 0;
        for ([[maybe_unused]] const auto& element : user->getElement()->children(tag))
            ++n;
        return n;
    }

    // Set once in SetUp and used through every undo and redo of a test, which take back only what
    // the test did to this component.
    Aggregation* user = nullptr;
    unsigned id = 0;
};

// A batch of several signals is named baseName plus startIndex plus a multiple of step: number 3,
// start 5 and step 2 give Start5, Start7 and Start9. Type 2 becomes a "DigitalInput".
QVariantMap signalBatch(unsigned number, int start, int step)
{
    return {{"number", number},     {"startIndex", start}, {"step", step},       {"baseName", "Start"},
            {"description", "go"},  {"type", 2},           {"autoReset", false}, {"uiVisible", true},
            {"value", 0}};
}

TEST_F(PropertySignalCommands, SignalBatchesAreNumberedWithConsecutiveIdsAndComeAndGoWithUndo)
{
    invoke("addComponentSignal", {signalBatch(3, 5, 2), id});
    EXPECT_EQ(signalNames(), (std::vector<std::string>{"1:Start5", "2:Start7", "3:Start9"}));
    EXPECT_EQ(user->getComponentSignal(2)->getElement()->get("type", ""), "DigitalInput");
    // A batch of one keeps the bare base name, so start 5 and step 2 play no part, and it takes
    // the id after the highest, 4.
    invoke("addComponentSignal", {signalBatch(1, 5, 2), id});
    EXPECT_EQ(signalNames().back(), "4:Start");
    // The empty batch is still an undo step, as invoke checks, which is why three undos follow for
    // three calls.
    invoke("addComponentSignal", {signalBatch(0, 5, 2), id});
    EXPECT_EQ(signalNames().size(), 4u) << "a batch of none adds nothing";
    commands()->undo();
    commands()->undo();
    commands()->undo();
    EXPECT_TRUE(user->getSignals().empty());
    EXPECT_EQ(stored("signal"), 0);
    // Only the first batch is redone. Its signals must get their former ids, since connections
    // name a signal by its id.
    commands()->redo();
    EXPECT_EQ(signalNames(), (std::vector<std::string>{"1:Start5", "2:Start7", "3:Start9"})) << "the same ids";
    EXPECT_EQ(stored("signal"), 3);
}

TEST_F(PropertySignalCommands, DeletingASignalTakesItsConnectionsAndUndoPutsThemBackInOrder)
{
    invoke("addComponentSignal", {signalBatch(2, 1, 1), id});
    auto* child = dynamic_cast<SmartComponent*>(vtl::smartcomp::Build("Detacher", sdf::SdfManager::GenerateNextId(),
                                                                      "Detacher_1", id));
    // Connections 1 and 3 leave from signal 1 and connection 2 from signal 2, with the last
    // argument giving the place in the order. Deleting signal 1 therefore leaves just 2, and undo
    // has to put 1 and 3 back on either side of it; appending them would give 2, 1, 3.
    Connection::Build(user, 1, id, 1, child->getId(), 11, 0);
    Connection::Build(user, 2, id, 2, child->getId(), 11, 1);
    Connection::Build(user, 3, id, 1, child->getId(), 11, 2);
    invoke("deleteComponentSignal", {1u, id});
    EXPECT_FALSE(user->hasSignal(1));
    EXPECT_EQ(user->signalConnectionOrder(), std::vector<unsigned>{2});
    commands()->undo();
    EXPECT_TRUE(user->hasSignal(1));
    EXPECT_EQ(user->signalConnectionOrder(), (std::vector<unsigned>{1, 2, 3}));
}

TEST_F(PropertySignalCommands, SwitchingAutoResetOffWhileSettingOneKeepsTheOneAndUndoGoesBack)
{
    QVariantMap batch = signalBatch(1, 0, 0);
    batch["autoReset"] = true;
    invoke("addComponentSignal", {batch, id});
    auto* signal = user->getComponentSignal(1);
    ASSERT_TRUE(signal->isAutoReset());
    // The new flag and the new value come in one command, so the 1 must hold under autoReset false
    // and not fall back to 0 under the earlier true.
    invoke("modifyComponentSignal",
           {QVariantMap{{"name", "Go"}, {"description", "d"}, {"autoReset", false}, {"uiVisible", true}, {"value", 1u}},
            id, 1u});
    EXPECT_EQ(signal->getName(), "Go");
    EXPECT_FALSE(signal->isAutoReset());
    EXPECT_EQ(signal->getDigitalValue(), 1);
    commands()->undo();
    EXPECT_EQ(signal->getName(), "Start");
    EXPECT_TRUE(signal->isAutoReset());
    EXPECT_EQ(signal->getDigitalValue(), 0);
}

// The value is passed as text along with the name of its type, and value() later gives the same
// text back.
QVariantMap property(const char* name, const char* description = "")
{
    return {{"name", name},  {"description", description}, {"type", "Double"},
            {"value", "2.5"}, {"isReadOnly", false},         {"isHidden", false}};
}

TEST_F(PropertySignalCommands, DynamicPropertiesStartAtElevenAndAreAddedModifiedAndDeletedWithUndo)
{
    invoke("addComponentProperty", {property("Speed", "mm/s"), id});
    ASSERT_TRUE(user->hasProperty(11)) << "ids up to 10 stay free";
    EXPECT_EQ(user->getProperty(11)->value(), "2.5");
    EXPECT_EQ(user->getProperty(11)->description(), "mm/s");
    commands()->undo();
    EXPECT_FALSE(user->hasProperty(11));
    EXPECT_EQ(stored("property"), 0);
    commands()->redo();
    ASSERT_TRUE(user->hasProperty(11));
    EXPECT_EQ(stored("property"), 1);

    // The component id comes before the property id here, while deleteComponentProperty takes the
    // property id first. The description is replaced along with the name, so "mm/s" is gone until
    // undo.
    invoke("modifyComponentProperty", {property("Rate"), id, 11u});
    EXPECT_EQ(user->getProperty(11)->getName(), "Rate");
    EXPECT_EQ(user->getProperty(11)->description(), "no description");
    commands()->undo();
    EXPECT_EQ(user->getProperty(11)->getName(), "Speed");
    EXPECT_EQ(user->getProperty(11)->description(), "mm/s");

    // Declared directly, not through an action. With 11 and 20 in use, the next dynamic property
    // gets 21: the highest id plus one, not the free 12.
    plugin::smart::declareProperty(user, 20, "Twenty", "Double", 0.0, true, false);
    invoke("addComponentProperty", {property("Next"), id});
    EXPECT_TRUE(user->hasProperty(21));
}

TEST_F(PropertySignalCommands, APropertyWithTwoBindingsComesBackFirstThenBothBindings)
{
    invoke("addComponentProperty", {property("Speed"), id});
    auto* child = dynamic_cast<SmartComponent*>(vtl::smartcomp::Build("Attacher", sdf::SdfManager::GenerateNextId(),
                                                                      "Attacher_1", id));
    // One binding starts at property 11 and the other ends at it, so deleting the property has to
    // find both directions. Bindings carry -1 where signal connections carry their place in the
    // order.
    Connection::Build(user, 1, id, 11, child->getId(), 4, -1);
    Connection::Build(user, 2, child->getId(), 1, id, 11, -1);
    invoke("deleteComponentProperty", {11u, id});
    EXPECT_FALSE(user->hasProperty(11));
    EXPECT_TRUE(user->bindings().empty());
    EXPECT_EQ(stored("property"), 0);
    // Both bindings refer to property 11, so it has to exist again before they are restored.
    commands()->undo();
    EXPECT_TRUE(user->hasProperty(11));
    EXPECT_EQ(user->bindings().size(), 2u);
    EXPECT_NE(user->getBinding(1), nullptr);
    EXPECT_NE(user->getBinding(2), nullptr);
}

} // namespace
} // namespace smartaddontest

namespace smartaddontest {
namespace {

using plugin::smart::EditSmartComponentModel;

TEST_F(PropertySignalCommands, WiresFollowTheComponentStructureAndBindingsJoinPropertiesOfOneType)
{
    const unsigned logic = vtl::smartcomp::StationLogic::inst()->getId();
    auto make = [](const char* type, const char* name, unsigned parent) {
        return vtl::smartcomp::Build(type, sdf::SdfManager::GenerateNextId(), name, parent)->getId();
    };
    const unsigned a = make("Attacher", "Attacher_1", logic);
    const unsigned d = make("Detacher", "Detacher_1", logic);
    // The only one of the three whose parent is the user component; the other two are siblings
    // under the station logic.
    const unsigned inner = make("Attacher", "Attacher_2", id);
    invoke("addComponentSignal", {signalBatch(1, 0, 0), id}); // 1: digital input
    QVariantMap out = signalBatch(1, 0, 0);
    out["type"] = 3;
    invoke("addComponentSignal", {out, id}); // 2: digital output
    QVariantMap analog = signalBatch(1, 0, 0);
    analog["type"] = 0;
    invoke("addComponentSignal", {analog, id}); // 3: analog input

    struct Case {
        unsigned src, srcSignal, dst, dstSignal, aggregation;
        bool allowed;
        const char* what;
    };
    // On these children 11 is an input and 12 an output. Seen from inside, an aggregation's own
    // input acts as a source and its output as a target, which is why input to input is allowed in
    // the fourth row but not between the siblings in the third.
    const Case cases[] = {
        {a, 12, d, 11, logic, true, "output to input of siblings"},
        {a, 12, inner, 11, logic, false, "different parents"},
        {d, 11, a, 11, logic, false, "input to input of siblings"},
        {id, 1, inner, 11, id, true, "the aggregation's input to its child's input"},
        {inner, 12, id, 2, id, true, "a child's output to the aggregation's output"},
        {id, 3, inner, 11, id, false, "an analog signal"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EditSmartComponentModel::canCreateConnection(c.src, c.srcSignal, c.dst, c.dstSignal, c.aggregation),
                  c.allowed)
            << c.what;
    // The very wire the first case allowed, so its refusal now can come only from the connection
    // that exists.
    Connection::Build(sdf::SdfManager::Get<Aggregation>(logic), sdf::SdfManager::GenerateNextId(), a, 12, d, 11, 0);
    EXPECT_FALSE(EditSmartComponentModel::canCreateConnection(a, 12, d, 11, logic)) << "already connected";

    // Attacher: 1 Parent (ObjectId), 3 Mount (Bool); Detacher: 2 KeepPosition (Bool).
    EXPECT_TRUE(EditSmartComponentModel::canCreateBinding(a, 3, d, 2, logic));
    EXPECT_FALSE(EditSmartComponentModel::canCreateBinding(a, 1, d, 2, logic)) << "types differ";
    // The type matches itself here, so only the rule against binding a property to itself can
    // refuse it.
    EXPECT_FALSE(EditSmartComponentModel::canCreateBinding(a, 3, a, 3, logic)) << "to itself";
    Connection::Build(sdf::SdfManager::Get<Aggregation>(logic), sdf::SdfManager::GenerateNextId(), a, 3, d, 2, -1);
    EXPECT_FALSE(EditSmartComponentModel::canCreateBinding(a, 3, d, 2, logic)) << "already bound";
}

} // namespace
} // namespace smartaddontest
