// Signal connections and property bindings of a user component made,
// changed, deleted and reordered through their named actions, each one undo
// step that puts ids, order and values back.
#include "SmartAddonTestSupport.h"

#include "plugins/smart/command/WireCommands.h"
#include "plugins/smart/model/EditSmartComponentModel.h"

#include "broker/SignalBrokerPrivate.h"
#include "esys/ActionManager.h"
#include "smartcomp/Aggregation.h"
#include "smartcomp/Connection.h"
#include "smartcomp/Property.h"
#include "smartcomp/SCSignal.h"

#include <QSignalSpy>

namespace smartaddontest {
namespace {

using plugin::smart::EditSmartComponentModel;
using vtl::smartcomp::Aggregation;
using vtl::smartcomp::Connection;
using vtl::smartcomp::SmartComponent;

// InputA, InputB and Output are signal ids of a logic gate, while Delay is the id of a property.
// The two kinds are numbered apart and go to different calls, getSignal and getProperty.
constexpr unsigned InputA = 11, InputB = 12, Output = 13, Delay = 2;

// Each test gets a user component with three logic gates inside it. The actions under test run
// through invoke, which checks the undo stack, and wire sets up connections that leave no undo
// step.
class WireCommands : public SmartStation {
protected:
    void SetUp() override
    {
        // The base comes first because the station must stand before anything is created in it.
        // The user component follows, since the gates need its id as their parent.
        SmartStation::SetUp();
        userId = create(logic(), "UserComponent");
        user = sdf::SdfManager::Get<Aggregation>(userId);
        for (unsigned& gate : gates)
            gate = create(userId, "LogicGate");
        // Creating the fixture's components went through an action too. Clearing the stack keeps
        // an undo in a test from taking one of them away.
        commands()->clear();
    }
    unsigned create(unsigned parent, const char* type)
    {
        return korvelle::test::InvokeAndFindComponent(QStringLiteral("createSmartComponent"),
                                                      {parent, QString::fromLatin1(type)});
    }
    // Runs a named action and demands that the undo index grows by exactly one. ASSERT_EQ leaves
    // only this helper, not the calling test, so after a failure here the test still goes on.
    void invoke(const char* action, const QVariantList& args)
    {
        const int before = commands()->index();
        vtl::ActionManager::inst()->invokeAction(QString::fromLatin1(action), args);
        ASSERT_EQ(commands()->index(), before + 1) << action << " is one undo step";
    }
    static unsigned logic() { return vtl::smartcomp::StationLogic::inst()->getId(); }
    static vtl::CommandManager* commands() { return vtl::CommandManager::inst(); }
    static SmartComponent* component(unsigned id) { return sdf::SdfManager::Get<SmartComponent>(id); }
    static int signal(unsigned id, unsigned signalId) { return component(id)->getSignal(signalId)->getDigitalValue(); }
    static std::string property(unsigned id, unsigned propertyId)
    {
        return component(id)->getProperty(propertyId)->value();
    }
    std::vector<unsigned> order() const { return user->signalConnectionOrder(); }
    // Counts the connection elements stored under the component. Signal connections and property
    // bindings share that element name, so both are counted: two wires and one binding give 3.
    int stored() const
    {
        int n = 0;
        for ([[maybe_unused]] const auto& element : user->getElement()->children("connection"))
            ++n;
        return n;
    }
    // Connections made without the commands, to start from a given state.
    void wire(unsigned id, unsigned from, unsigned to, unsigned toSignal)
    {
        // The current length of the firing order is passed as the index, which puts the new wire
        // last: the first gets index 0, the second 1.
        Connection::Build(user, id, from, Output, to, toSignal, int(order().size()));
    }

    unsigned userId = 0;
    Aggregation* user = nullptr;
    unsigned gates[3] = {};
};

TEST_F(WireCommands, ANewConnectionTakesTheNextIdComesLastAndCopiesTheSourceValue)
{
    wire(1, gates[0], gates[1], InputA);
    wire(2, gates[0], gates[2], InputA);
    // This one is a binding, from Delay to Delay, and its index of -1 keeps it out of the firing
    // order. It holds the highest id, so the next connection must get 8, although only 1 and 2
    // appear in the order.
    Connection::Build(user, 7, gates[0], Delay, gates[1], Delay, -1);
    // The source is set to 1 while the destination still reads 0, so that the copied value can be
    // told from the one before.
    component(gates[1])->setStaticSignalValue(Output, 1);
    ASSERT_EQ(signal(gates[2], InputB), 0);

    EditSmartComponentModel* model = EditSmartComponentModel::inst();
    QSignalSpy created(model, &EditSmartComponentModel::signalConnectionCreated);
    QSignalSpy deleted(model, &EditSmartComponentModel::signalConnectionDeleted);
    invoke("createConnection", {gates[1], Output, gates[2], InputB, userId});
    EXPECT_EQ(order(), (std::vector<unsigned>{1, 2, 8}));
    // Indexes count from 0 and only among signal connections: 1 and 2 take 0 and 1, the new one
    // takes 2, and binding 7 takes none.
    EXPECT_EQ(user->getConnection(8)->getIndex(), 2u);
    EXPECT_TRUE(user->getConnection(8)->matchSrc(gates[1], Output));
    EXPECT_EQ(signal(gates[2], InputB), 1) << "the source's value is copied";
    // Three signal connections and the binding.
    EXPECT_EQ(stored(), 4);
    ASSERT_EQ(created.count(), 1);
    // The signal carries the id of the new connection first, then that of the component holding
    // it.
    EXPECT_EQ(created.at(0), (QVariantList{8u, userId}));

    commands()->undo();
    EXPECT_EQ(order(), (std::vector<unsigned>{1, 2}));
    EXPECT_EQ(signal(gates[2], InputB), 0) << "undo puts the destination's value back";
    EXPECT_EQ(stored(), 3);
    EXPECT_EQ(deleted.count(), 1);
    commands()->redo();
    EXPECT_EQ(order(), (std::vector<unsigned>{1, 2, 8})) << "redo brings back the same id";
    EXPECT_EQ(signal(gates[2], InputB), 1);
}

TEST_F(WireCommands, ABindingNeverTakesAnIdAWireOfItsAggregationHolds)
{
    // The registry's next id is already the id of a signal connection here.
    const unsigned clash = sdf::SdfManager::NextId();
    wire(clash, gates[0], gates[1], InputA);
    // Differs from the destination's starting value of "0", so both the copy and its undo can be
    // seen.
    component(gates[0])->setPropertyValue(Delay, "0.5");

    invoke("createPropertyBinding", {gates[0], Delay, gates[1], Delay, userId});
    // Two entries mean that the binding was added beside the wire and did not replace it.
    ASSERT_EQ(user->connectionTable().size(), 2u);
    EXPECT_NE(user->getConnection(clash), nullptr) << "the connection keeps its id";
    const auto bindings = user->bindings();
    ASSERT_EQ(bindings.size(), 1u);
    EXPECT_NE(bindings.front()->getId(), clash);
    EXPECT_EQ(property(gates[1], Delay), "0.5");
    commands()->undo();
    EXPECT_EQ(property(gates[1], Delay), "0");
    EXPECT_TRUE(user->bindings().empty());
}

TEST_F(WireCommands, UndoKeepsTheFiringOrderOfDeletesAndMoves)
{
    wire(1, gates[0], gates[1], InputA);
    wire(2, gates[0], gates[1], InputB);
    wire(3, gates[0], gates[2], InputA);
    QSignalSpy moved(EditSmartComponentModel::inst(), &EditSmartComponentModel::signalConnectionMoved);

    // Deleting the middle one of 1, 2, 3 leaves 1, 3. The undo has to insert 2 between them again,
    // not append it, which also moves 3 back to index 2.
    invoke("deleteSignalConnection", {userId, 2u});
    EXPECT_EQ(order(), (std::vector<unsigned>{1, 3}));
    EXPECT_EQ(stored(), 2);
    commands()->undo();
    EXPECT_EQ(order(), (std::vector<unsigned>{1, 2, 3})) << "the second comes back second";
    EXPECT_EQ(user->getConnection(3)->getIndex(), 2u);
    EXPECT_EQ(stored(), 3);

    // Moving forward swaps a connection with the one before it: 3 goes from index 2 to 1, and 2
    // goes from 1 to 2.
    invoke("moveSignalConnectionForward", {userId, 3u});
    EXPECT_EQ(order(), (std::vector<unsigned>{1, 3, 2}));
    EXPECT_EQ(user->getConnection(3)->getIndex(), 1u);
    EXPECT_EQ(user->getConnection(2)->getIndex(), 2u);
    commands()->undo();
    EXPECT_EQ(order(), (std::vector<unsigned>{1, 2, 3}));
    // The spy has listened since before the delete, so this total of two covers the delete and its
    // undo as well as the move and its undo.
    EXPECT_EQ(moved.count(), 2);

    // The first has nothing before it: refused before anything changes.
    EXPECT_THROW(plugin::smart::MoveSignalConnectionForwardCommand({userId, 1u}), std::out_of_range);
    // The helper invoke would demand one more undo step, so the action is called directly. The
    // refusal must not escape as an exception here, and must leave both the stack and the order as
    // they were.
    const int before = commands()->index();
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("moveSignalConnectionForward"), {userId, 1u});
    EXPECT_EQ(commands()->index(), before);
    EXPECT_EQ(order(), (std::vector<unsigned>{1, 2, 3}));
}

TEST_F(WireCommands, ModifyingPointsTheWireElsewhereAndUndoRestoresEndsAndValues)
{
    component(gates[0])->setPropertyValue(Delay, "0.5");
    invoke("createPropertyBinding", {gates[0], Delay, gates[1], Delay, userId});
    const unsigned binding = user->bindings().front()->getId();
    QSignalSpy modified(EditSmartComponentModel::inst(), &EditSmartComponentModel::propertyConnectionModified);

    // The arguments are the new source, the new destination, the id of the binding to change and
    // the component holding it.
    invoke("modifyPropertyBinding", {gates[0], Delay, gates[2], Delay, binding, userId});
    EXPECT_TRUE(user->getBinding(binding)->matchDst(gates[2], Delay));
    EXPECT_EQ(property(gates[2], Delay), "0.5");
    EXPECT_EQ(property(gates[1], Delay), "0.5") << "the old destination keeps its value";
    commands()->undo();
    EXPECT_TRUE(user->getBinding(binding)->matchDst(gates[1], Delay));
    // Only the new destination had its value overwritten, so only that one goes back to "0". The
    // earlier destination still holds the "0.5" it got when the binding was created.
    EXPECT_EQ(property(gates[2], Delay), "0");
    EXPECT_EQ(property(gates[1], Delay), "0.5");
    EXPECT_EQ(modified.count(), 2);

    // Deleting a binding and undoing it leaves every value as it was.
    invoke("deletePropertyBinding", {userId, binding});
    // Removing the wire does not reset its destination. The undo brings back the wire and the
    // value stays "0.5" throughout.
    EXPECT_TRUE(user->bindings().empty());
    commands()->undo();
    ASSERT_EQ(user->bindings().size(), 1u);
    EXPECT_EQ(property(gates[1], Delay), "0.5");

    // A signal connection is re-pointed the same way, keeping its place.
    wire(1, gates[0], gates[1], InputA);
    // The second wire makes the place worth checking: connection 1 must still have index 0 after
    // the change and not go to the end.
    wire(2, gates[0], gates[1], InputB);
    component(gates[0])->setStaticSignalValue(Output, 1);
    component(gates[1])->setStaticSignalValue(InputA, 0);
    // The 1u is the id of the connection, not its index, which is 0.
    invoke("modifySignalConnection", {gates[0], Output, gates[2], InputA, 1u, userId});
    EXPECT_TRUE(user->getConnection(1)->matchDst(gates[2], InputA));
    EXPECT_EQ(user->getConnection(1)->getIndex(), 0u);
    EXPECT_EQ(signal(gates[2], InputA), 1);
    commands()->undo();
    EXPECT_TRUE(user->getConnection(1)->matchDst(gates[1], InputA));
    EXPECT_EQ(signal(gates[2], InputA), 0);
}

TEST_F(WireCommands, AnObjectBindingTakesOnlyObjectsTheDestinationAccepts)
{
    // The station itself is an object once its layout stands.
    vtl::layout::LoadLayouts();
    ASSERT_TRUE(sdf::SdfManager::ExistsAs(1));
    const unsigned attacher = create(userId, "Attacher");
    const unsigned table = part("Table")->getId();
    invoke("addComponentProperty", {QVariantMap{{"name", "Target"}, {"description", ""}, {"type", "ObjectId"},
                                                {"value", "0"}, {"isReadOnly", false}, {"isHidden", false}},
                                    userId});
    // The id the first added property gets on the user component. The Label added further down
    // gets 12. These are property ids and have nothing to do with the signals InputA and InputB.
    const unsigned target = 11;
    constexpr unsigned Child = 2;
    // Child starts out as the table, so a refused value shows by the table still being there.
    component(attacher)->setPropertyValue(Child, std::to_string(table));
    std::vector<std::vector<std::string>> events;
    using Broker = vtl::broker::SignalBrokerPrivate;
    const auto listening = QObject::connect(
        Broker::inst(), &Broker::reportEvent,
        [&events](std::string id, std::string a, std::string b, std::string c) { events.push_back({id, a, b, c}); });

    struct Case {
        std::string value;
        bool accepted;
        const char* what;
    };
    const Case cases[] = {
        {"0", true, "0 stands for the station, which an attacher takes"},
        {std::to_string(gates[0]), false, "a gate is no object to attach"},
        {"987654", false, "an id of nothing"},
    };
    // In each round the source gets the case's value and is then bound to Child. For "987654" the
    // binding is made, Child keeps the table and one event names the refused value. For "0" Child
    // becomes "0" and no event comes.
    for (const auto& c : cases) {
        user->setPropertyValue(target, c.value);
        // The source property takes all of these values itself, so a refusal below can only come
        // from the destination.
        ASSERT_EQ(property(userId, target), c.value) << c.what;
        // Drops whatever setting the source may have reported, so that only events from making the
        // binding are compared.
        events.clear();
        invoke("createPropertyBinding", {userId, target, attacher, Child, userId});
        EXPECT_EQ(user->bindings().size(), 1u) << "the binding is made either way: " << c.what;
        if (c.accepted) {
            EXPECT_EQ(property(attacher, Child), c.value) << c.what;
            EXPECT_TRUE(events.empty()) << c.what;
        } else {
            EXPECT_EQ(property(attacher, Child), std::to_string(table)) << c.what;
            EXPECT_EQ(events, (std::vector<std::vector<std::string>>{{"10007", "Attacher_1", "Child", c.value}}))
                << c.what;
        }
        // Takes the binding away again, so that the next case also starts with none and with the
        // table in Child.
        commands()->undo();
        EXPECT_EQ(property(attacher, Child), std::to_string(table)) << c.what;
    }

    // A text that is no number at all is refused the same way, not half applied.
    invoke("addComponentProperty", {QVariantMap{{"name", "Label"}, {"description", ""}, {"type", "String"},
                                                {"value", "abc"}, {"isReadOnly", false}, {"isHidden", false}},
                                    userId});
    const unsigned label = 12;
    ASSERT_EQ(property(userId, label), "abc");
    events.clear();
    invoke("createPropertyBinding", {userId, label, attacher, Child, userId});
    EXPECT_EQ(user->bindings().size(), 1u);
    EXPECT_EQ(property(attacher, Child), std::to_string(table));
    // The event carries the refused text just as the source holds it, here "abc".
    EXPECT_EQ(events, (std::vector<std::vector<std::string>>{{"10007", "Attacher_1", "Child", "abc"}}));
    commands()->undo();
    // Redo tries the copy again and meets the same unusable text. It must still restore the
    // binding and leave Child alone.
    commands()->redo();
    EXPECT_EQ(user->bindings().size(), 1u) << "redo refuses it again without throwing";
    EXPECT_EQ(property(attacher, Child), std::to_string(table));
    QObject::disconnect(listening);
}

} // namespace
} // namespace smartaddontest
