// Moving objects to new parents: which moves the tree allows, the undoable
// move of nodes and smart components (with their wires), and the set-parent
// component that moves an object on a signal.
#include "SmartAddonTestSupport.h"

#include "plugins/home/command/AttachCommands.h"
#include "plugins/home/command/MoveObjectToParentCommand.h"
#include "plugins/home/command/SetLocalOriginCommand.h"
#include "plugins/home/model/MovementModel.h"
#include "plugins/smart/component/Attacher.h"
#include "plugins/smart/component/Detacher.h"
#include "plugins/smart/component/GuiQueue.h"
#include "plugins/smart/component/SetParent.h"

#include "broker/SignalBrokerPrivate.h"
#include "common/ZipManager.h"
#include "sdformat/SDF.h"
#include "smartcomp/SmartComponentApi.h"
#include "esys/ActionManager.h"
#include "layout/Assembly.h"
#include "layout/AttachmentManager.h"
#include "layout/Layout.h"
#include "physics/World.h"
#include "sdformat/SdfContainer.h"
#include "simulation/Simulation.h"
#include "smartcomp/Aggregation.h"
#include "smartcomp/Connection.h"
#include "smartcomp/StationLogic.h"

#include <QObject>
#include <QQuaternion>
#include <QVector3D>

#include <algorithm>
#include <set>

namespace {

using namespace smartaddontest;
using plugin::home::MoveObjectToParentCommand;
using plugin::home::MovementModel;
using plugin::smart::SetParent;

// Builds the tree each test starts from: Inner inside Outer, and Box, Holder and Other at the top
// level. Holder and Other have a body each, Box is made without one.
class SetParentTest : public SmartStation {
protected:
    void SetUp() override
    {
        SmartStation::SetUp();
        // The station object itself, a target of moves to the top level.
        vtl::layout::Layout::inst();
        // Outer gets a pose of its own so that a pose relative to it differs from one in the
        // world. With Outer at the origin, a move that keeps the world pose and one that does not
        // would look the same.
        outer = assembly("Outer", turned(100, 0, 0, 90));
        inner = assembly("Inner", {});
        box = part("Box", turned(300, 200, 0, 0));
        holder = partWithBody("Holder");
        other = partWithBody("Other");
        push(inner->getId(), outer->getId(), false);
        // Taken last, since nesting Inner above is itself a command. steps() therefore counts only
        // what a test adds.
        base = vtl::CommandManager::inst()->count();
    }

    // The pose goes into the element first, so that the assembly is created from an element that
    // already has it.
    vtl::layout::Assembly* assembly(const std::string& name, const Pose& pose)
    {
        auto element = vtl::GetStationElem()->appendObject("assembly", sdf::SdfManager::GenerateNextId(), name);
        element->Set("pose", pose);
        auto* made = vtl::layout::Assembly::Create(element);
        parts.push_back(made->getId());
        return made;
    }
    // The body element is appended before the part is created from its element, so that the part
    // comes up with the body as its child. bodyOf() relies on that.
    vtl::layout::Part* partWithBody(const std::string& name)
    {
        auto element = vtl::GetStationElem()->appendObject("part", sdf::SdfManager::GenerateNextId(), name);
        element->appendObject("body", sdf::SdfManager::GenerateNextId(), name + "Body");
        auto* made = vtl::layout::Part::Create(element);
        parts.push_back(made->getId());
        return made;
    }
    // front() on an empty list is undefined, so this is only for parts that still hold a child.
    // Tests that move the body away fetch its id beforehand.
    static unsigned bodyOf(const vtl::layout::Part* part) { return part->getObjChildren().front(); }
    // Moves through the command stack, so that undo() can take the move back. The command's
    // constructor throws on a forbidden move, and in that case nothing reaches the stack.
    static void push(unsigned source, unsigned target, bool keep)
    {
        vtl::CommandManager::inst()->pushInternal(new MoveObjectToParentCommand(source, target, keep));
    }
    // Looks the object up anew at each call. The answer is 0 for a part at the top level, but the
    // station logic's id for a smart component there. The id must exist, as the result of Get is
    // not checked.
    static unsigned parentOf(unsigned id) { return sdf::SdfManager::Get(id)->getObjParentId(); }
    int steps() const { return vtl::CommandManager::inst()->count() - base; }

    vtl::layout::Assembly* outer = nullptr;
    vtl::layout::Assembly* inner = nullptr;
    vtl::layout::Part* box = nullptr;
    vtl::layout::Part* holder = nullptr;
    vtl::layout::Part* other = nullptr;
    int base = 0;
};

} // namespace

TEST_F(SetParentTest, TheTreeAllowsOnlyMovesThatKeepItATree)
{
    auto* logic = vtl::smartcomp::StationLogic::inst();
    auto* component = build<vtl::smartcomp::Aggregation>("UserComponent", "Group");
    ASSERT_NE(component, nullptr);
    const unsigned body = bodyOf(holder);
    const unsigned station = vtl::GetStationElem()->getId();
    // Makes sure that the station rows below test the rule: with an unregistered station, a
    // refusal could come from the missing object instead.
    ASSERT_TRUE(sdf::SdfManager::Exists(station) && sdf::SdfManager::Get(station)->isType(sdf::ObjectType::Station));
    struct Case {
        const char* what;
        unsigned source;
        unsigned target;
        bool allowed;
    };
    // A move that would change nothing is refused like an illegal one: the body to its own part,
    // Inner to Outer, and Box, already at the top, to the station. Outer into Inner would close a
    // cycle, as Inner's parent is Outer. Target 0 is refused here, though the move command itself
    // takes 0 as the top level.
    const Case cases[] = {
        {"a body to another part", body, other->getId(), true},
        {"a body to its own part", body, holder->getId(), false},
        {"a part to a part", box->getId(), other->getId(), false},
        {"a part into an assembly", box->getId(), inner->getId(), true},
        {"an assembly into itself", outer->getId(), outer->getId(), false},
        {"an assembly into its descendant", outer->getId(), inner->getId(), false},
        {"an assembly into the one holding it", inner->getId(), outer->getId(), false},
        {"a part into a user component", box->getId(), component->getId(), true},
        {"a part into the station logic", box->getId(), logic->getId(), true},
        {"a top-level part to the station", box->getId(), station, false},
        {"a nested assembly to the station", inner->getId(), station, true},
        {"a part to nothing", box->getId(), 0, false},
    };
    // The rows only ask and never move anything, so each one is judged against the same tree.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MovementModel::isTargetAddable(c.source, c.target), c.allowed);
    }

    // An object in an attachment stays out of assemblies, and an attached one does not move.
    vtl::layout::AttachmentManager::inst()->attach(box->getId(), other->getId(), Pose());
    // The same move was allowed in the table above, so the attachment alone makes the difference.
    // It binds both ends, the attached Box and its target Other.
    EXPECT_FALSE(MovementModel::isTargetAddable(box->getId(), inner->getId()));
    EXPECT_FALSE(MovementModel::isTargetAddable(other->getId(), inner->getId())) << "the attachment's target";
    EXPECT_FALSE(MovementModel::isSourceMovable(box->getId()));
    // Box must be free again, or the move into the component below would be refused.
    vtl::layout::AttachmentManager::inst()->detachSource(box->getId(), Pose());

    // Below a library-connected object nothing moves in or out; the object itself does.
    push(box->getId(), component->getId(), false);
    // This attribute alone marks the component as library-connected. It is set after Box has moved
    // in, because afterwards nothing may enter.
    component->getElement()->Set("document_type", std::string("UserLibrary"));
    EXPECT_FALSE(MovementModel::isSourceMovable(box->getId()));
    EXPECT_TRUE(MovementModel::isSourceMovable(component->getId()));
    EXPECT_FALSE(MovementModel::isTargetAddable(other->getId(), component->getId()));
    // The constructor applies the same rule as the model, so the command cannot even be built,
    // whoever asks for it.
    EXPECT_THROW(MoveObjectToParentCommand(box->getId(), 0, false), std::logic_error);
    component->getElement()->Set("document_type", std::string("Station"));
}

TEST_F(SetParentTest, ACycleIsRefusedBeforeAnythingIsPushedAndAKeptPoseSurvivesUndo)
{
    QString failure;
    auto connection = QObject::connect(vtl::ActionManager::inst(), &vtl::ActionManager::actionFailed,
                                       [&failure](const QString&, const QString& message) { failure = message; });
    // An action reports a refusal through the actionFailed signal and not as an exception to its
    // caller, so the message is caught by the connection above.
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.moveObjectToParent"),
                                             {outer->getId(), inner->getId(), false});
    // The handler writes to a local variable, so it is disconnected before that variable goes out
    // of scope.
    QObject::disconnect(connection);
    EXPECT_FALSE(failure.isEmpty());
    // No step was added, so the cycle was found before the push and not undone after it.
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(parentOf(outer->getId()), 0u);

    const Pose world = vtl::physics::GetWorldPose(box->getId());
    const Pose relative = box->getPose();
    // Keeping the world pose means that the pose relative to Inner is recomputed. Inner lies in
    // Outer, so both of their poses enter into it.
    push(box->getId(), inner->getId(), true);
    EXPECT_EQ(parentOf(box->getId()), inner->getId());
    // The link is recorded on both sides, as the child's parent id and in the parent's list of
    // children. A move and its undo have to change both, so both are checked.
    EXPECT_TRUE(inner->hasObjChild(box->getId()));
    expectSamePose(vtl::physics::GetWorldPose(box->getId()), world, "kept in the world");
    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(parentOf(box->getId()), 0u);
    EXPECT_FALSE(inner->hasObjChild(box->getId()));
    expectSamePose(vtl::physics::GetWorldPose(box->getId()), world, "after undo");

    push(box->getId(), inner->getId(), false);
    // Without keeping, the numbers of the pose stay and only their reference changes, so Box jumps
    // in the world along with Outer's frame.
    expectSamePose(box->getPose(), relative, "the same pose, now relative to the assembly");

    // A body changes parts and comes back.
    const unsigned body = bodyOf(holder);
    // The id was fetched before the move: Holder has no other child, so bodyOf(holder) would now
    // read from an empty list.
    push(body, other->getId(), false);
    EXPECT_EQ(parentOf(body), other->getId());
    EXPECT_TRUE(other->hasObjChild(body));
    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(parentOf(body), holder->getId());
    EXPECT_TRUE(holder->hasObjChild(body));
}

TEST_F(SetParentTest, AComponentLeavesItsWiresBehindAndUndoBringsThemBackUnderTheirIds)
{
    auto* logic = vtl::smartcomp::StationLogic::inst();
    auto* group = build<vtl::smartcomp::Aggregation>("UserComponent", "Group");
    auto* attacher = build<plugin::smart::Attacher>("Attacher", "Attacher_1");
    auto* detacher = build<plugin::smart::Detacher>("Detacher", "Detacher_1");
    auto* stays = build<plugin::smart::Detacher>("Detacher", "Detacher_2");
    // The node's position in the logic's view is kept by the logic and not by the component, so
    // leaving and returning could lose it. The odd pair 7, 9 is checked after the undo.
    logic->setChildXY(detacher->getId(), 7, 9);
    const unsigned first = sdf::SdfManager::GenerateNextId();
    const unsigned second = sdf::SdfManager::GenerateNextId();
    const unsigned third = sdf::SdfManager::GenerateNextId();
    // The last argument is the wire's place in the firing order, here 0, 1 and 2. The middle wire
    // is the one that will be cut: an undo that merely appended it would give first, third, second
    // and fail.
    vtl::smartcomp::Connection::Build(logic, first, attacher->getId(), 12, stays->getId(), 11, 0);
    vtl::smartcomp::Connection::Build(logic, second, attacher->getId(), 12, detacher->getId(), 11, 1);
    vtl::smartcomp::Connection::Build(logic, third, stays->getId(), 12, attacher->getId(), 11, 2);
    // Asks the logic again at each call, so each expectation sees the current order.
    auto wires = [logic] {
        return logic->signalConnectionOrder();
    };
    ASSERT_EQ(wires(), (std::vector<unsigned>{first, second, third}));

    push(detacher->getId(), group->getId(), false);
    EXPECT_EQ(parentOf(detacher->getId()), group->getId());
    // Only the second wire touches Detacher_1. The other two join Attacher_1 and Detacher_2, which
    // stay where they are.
    EXPECT_EQ(wires(), (std::vector<unsigned>{first, third}));
    vtl::CommandManager::inst()->undo();
    // The wires return under the ids they had, so whatever refers to a connection by id still
    // finds it.
    EXPECT_EQ(parentOf(detacher->getId()), logic->getId());
    EXPECT_EQ(wires(), (std::vector<unsigned>{first, second, third})) << "back in their firing order";
    EXPECT_EQ(logic->getChildXY(detacher->getId()), std::make_optional(std::make_pair(7, 9)));

    // To the top level of the station is into the station logic.
    push(detacher->getId(), group->getId(), false);
    push(detacher->getId(), 0, false);
    // Target 0 ends at the logic's id for a component, where a part such as Box would report 0.
    EXPECT_EQ(parentOf(detacher->getId()), logic->getId());
}

TEST_F(SetParentTest, ExecuteMovesTheChildAsOneUndoStepAndInARunPulsesWhileTheMoveIsQueued)
{
    // Property 1 is the child, 2 the new parent and 3 KeepTransform. Signal 11 is Execute and 12
    // is Executed.
    auto* setParent = build<SetParent>("SetParent", "SetParent_1");
    ASSERT_NE(setParent, nullptr);
    EXPECT_EQ(setParent->getType(), sdf::ObjectType::SetParent);
    EXPECT_TRUE(setParent->checkPropertyObjectType(1, box));
    // A body can be moved but cannot be a parent, so the property refuses it as a value.
    EXPECT_FALSE(setParent->checkPropertyObjectType(2, sdf::SdfManager::Get(bodyOf(holder))));
    EXPECT_THROW(setParent->getPropertyValueImpl(4), std::logic_error);

    // No child: nothing happens.
    setParent->setStaticSignalValue(11, 1);
    EXPECT_EQ(steps(), 0);

    const Pose world = vtl::physics::GetWorldPose(box->getId());
    setParent->setPropertyValue(1, std::to_string(box->getId()));
    setParent->setPropertyValue(2, std::to_string(outer->getId()));
    setParent->setPropertyValue(3, "1");
    EXPECT_TRUE(setParent->isObjectUsed(outer->getId()));
    // Execute is written as 1 again with no 0 in between, and it still triggers: each write
    // outside a run counts as a new command.
    setParent->setStaticSignalValue(11, 1);
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(parentOf(box->getId()), outer->getId());
    // Outer has a pose of its own, so Box would have shifted in the world if the flag had not been
    // passed on.
    expectSamePose(vtl::physics::GetWorldPose(box->getId()), world, "KeepTransform reaches the move");
    // Box has to be back at the top level, so that a wrong move in the next two cases would show
    // in its parent.
    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(parentOf(box->getId()), 0u);

    // A deleted parent: nothing.
    setParent->setPropertyValue(2, "999999");
    // No object has this id. The component looks the parent up when it executes, finds none and
    // leaves the child alone.
    setParent->setStaticSignalValue(11, 1);
    EXPECT_EQ(parentOf(box->getId()), 0u);

    // In a run: Executed pulses at once, the move lands on the GUI thread.
    std::vector<int> executed;
    using B = vtl::broker::SignalBrokerPrivate;
    // The broker announces signal changes of all components, so the handler filters by signal and
    // sender. Only the number of entries matters; the values are a running index.
    auto connection = QObject::connect(B::inst(), &B::scSignalValueChanged, [&](uint signal, uint component) {
        if (signal == 12 && component == setParent->getId())
            executed.push_back(int(executed.size()));
    });
    setParent->setPropertyValue(2, std::to_string(inner->getId()));
    // Goes through the simulation and not through the static setter, so the component takes its
    // path for a run and queues the move.
    vtl::simulation::Simulation::inst()->signalChange(setParent->getId(), 11, 1);
    DrainSimulation();
    // The move runs on the GUI thread, which is the thread of this test. qWaitFor keeps handling
    // events while it waits; a plain sleep would block the move it waits for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return parentOf(box->getId()) == inner->getId(); }, 5000));
    QObject::disconnect(connection);
    // At least one, because the number of changes that a pulse announces is not fixed here.
    EXPECT_GE(executed.size(), 1u);
}

TEST_F(SetParentTest, TwoExecutesForOneChildBeforeTheQueueRunsBothMoveItInTurnAndBothPulse)
{
    auto* toOuter = build<SetParent>("SetParent", "SetParent_1");
    auto* toInner = build<SetParent>("SetParent", "SetParent_2");
    ASSERT_NE(toOuter, nullptr);
    ASSERT_NE(toInner, nullptr);
    // Both components get the same child but different parents, the first Outer and the second
    // Inner.
    for (const auto& [component, parent] : {std::pair{toOuter, outer}, std::pair{toInner, inner}}) {
        component->setPropertyValue(1, std::to_string(box->getId()));
        component->setPropertyValue(2, std::to_string(parent->getId()));
    }
    // A set, so that repeated announcements of one component count once and the order does not
    // matter.
    std::set<unsigned> executed;
    using B = vtl::broker::SignalBrokerPrivate;
    auto connection = QObject::connect(B::inst(), &B::scSignalValueChanged, [&](uint signal, uint component) {
        if (signal == 12)
            executed.insert(component);
    });
    // Both inputs arrive in one step, before the GUI thread takes the first move.
    toOuter->handleSignalValue(11, 1, 0);
    // No events are handled between the two calls, so the first move is still waiting when the
    // second Execute arrives.
    toInner->handleSignalValue(11, 1, 0);
    // Box goes to Outer first and then on to Inner. If the second request were dropped as a
    // duplicate, Box would stay in Outer and the wait would run out. The result is kept in a
    // variable so that the handler is disconnected first, whatever the outcome.
    const bool moved = QTest::qWaitFor([&] { return parentOf(box->getId()) == inner->getId(); }, 5000);
    QObject::disconnect(connection);
    EXPECT_TRUE(moved) << "the child ends under the parent of the later Execute";
    EXPECT_EQ(executed, (std::set<unsigned>{toOuter->getId(), toInner->getId()}));
}

TEST_F(SetParentTest, ALocalOriginMovesWhileChildrenAndAttachedObjectsKeepTheirWorldPoses)
{
    push(box->getId(), outer->getId(), false);
    vtl::CommandManager::inst()->pushInternal(new plugin::home::AttachCommand(other->getId(), outer->getId(), true));
    // One of each kind: a child since SetUp, a child moved in just now, and an object that is
    // attached but no child. The order matters, as before[] uses the same indexes and before[1] is
    // Box further down.
    const unsigned ids[] = {inner->getId(), box->getId(), other->getId()};
    std::vector<Pose> before;
    for (unsigned id : ids)
        before.push_back(vtl::physics::GetWorldPose(id));
    const Pose oldOrigin = vtl::physics::GetWorldPose(outer->getId());
    const Pose newOrigin = turned(-50, 400, 30, -20);
    auto* commands = vtl::CommandManager::inst();
    const int pushed = commands->count();
    // For a child to stand still, its relative pose must change so that the new origin times the
    // new pose equals the old origin times the old one. An undo has to restore these poses
    // together with the origin.
    commands->pushInternal(new plugin::home::SetLocalOriginCommand(outer->getId(), newOrigin));
    expectSamePose(vtl::physics::GetWorldPose(outer->getId()), newOrigin, "the new origin");
    for (std::size_t i = 0; i < before.size(); ++i)
        expectSamePose(vtl::physics::GetWorldPose(ids[i]), before[i], "a child or an attached object stays");
    commands->undo();
    expectSamePose(vtl::physics::GetWorldPose(outer->getId()), oldOrigin, "undone");
    for (std::size_t i = 0; i < before.size(); ++i)
        expectSamePose(vtl::physics::GetWorldPose(ids[i]), before[i], "still in place");
    // The same origin again is a step of its own that moves nothing.
    commands->pushInternal(new plugin::home::SetLocalOriginCommand(outer->getId(), oldOrigin));
    // One more and not two: the step undone above gives way to the new one. A shift by nothing is
    // still recorded, so the user can undo it like any other.
    EXPECT_EQ(commands->count(), pushed + 1);
    expectSamePose(vtl::physics::GetWorldPose(box->getId()), before[1], "identity shift");

    // In a user component a child without a visual keeps its own pose.
    auto* group = build<vtl::smartcomp::Aggregation>("UserComponent", "Group");
    auto* detacher = build<plugin::smart::Detacher>("Detacher", "Detacher_1");
    push(detacher->getId(), group->getId(), false);
    push(holder->getId(), group->getId(), false);
    // For the detacher its own pose is compared, for the holder the world pose. The first must not
    // be touched, while the second is held in place by changing the relative pose.
    const Pose detacherPose = detacher->getPose();
    const Pose holderWorld = vtl::physics::GetWorldPose(holder->getId());
    commands->pushInternal(new plugin::home::SetLocalOriginCommand(group->getId(), newOrigin));
    expectSamePose(detacher->getPose(), detacherPose, "no visual, no compensation");
    expectSamePose(vtl::physics::GetWorldPose(holder->getId()), holderWorld, "the part stays");
}

TEST_F(SetParentTest, AUserComponentWithAPartAndAnAttacherIsSavedAndImportedAgain)
{
    auto* group = build<vtl::smartcomp::Aggregation>("UserComponent", "Cell");
    auto* attacher = build<plugin::smart::Attacher>("Attacher", "Attacher_1");
    push(attacher->getId(), group->getId(), false);
    push(box->getId(), group->getId(), false);
    const std::filesystem::path file = folder / "Cell.vtlib";
    auto* commands = vtl::CommandManager::inst();
    const int pushed = commands->count();
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.saveAsLibrary"),
                                             {group->getId(), QStringLiteral("Cell"),
                                              QString::fromStdString(file.string())});
    // Saving as a library is an undoable step itself.
    ASSERT_EQ(commands->count(), pushed + 1);
    const auto names = vtl::common::ZipManager::EntryNames(file);
    ASSERT_GE(names.size(), 2u);
    // The position of the entry in the archive is part of the expectation, not just its name.
    EXPECT_EQ(names[1], "smart_component.sdf");
    const auto document =
        sdf::SDF::ReadSdfFromString(vtl::common::ZipManager::Read(file, "smart_component.sdf").str());
    // The saved objects are direct children of the station element, with their nesting given by a
    // parent value. That is why one flat loop finds all three.
    const auto station = document->Root()->get("station");
    std::shared_ptr<sdf::Element> copy;
    std::size_t copies = 0;
    for (const auto& element : station->elements()) {
        const unsigned id = element->getId();
        // Adds 1 for an element with one of the three ids and 0 otherwise. The file keeps the ids
        // of the live objects, so they can be matched directly.
        copies += id == group->getId() || id == attacher->getId() || id == box->getId();
        if (id == group->getId())
            copy = element;
    }
    EXPECT_EQ(copies, 3u) << "the group, its attacher and its part";
    ASSERT_NE(copy, nullptr);
    // The parent is cleared in the copy, so that the file does not point to an object of the
    // station it was saved from.
    EXPECT_EQ(copy->asUInt("parent"), 0u) << "the copy stands at the top";
    EXPECT_EQ(copy->get("document_type", ""), "UserLibrary");

    // Counted while the original group and attacher are still in the station, so the import has to
    // add new objects next to them and not replace them.
    const unsigned before = unsigned(vtl::smartcomp::GetAllSmartComponents().size());
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.importSmartComponent"),
                                             {QStringLiteral("Cell_2"), QString::fromStdString(file.string()),
                                              QVector3D(0, 500, 0), QQuaternion()});
    DrainSimulation();
    // The imported part is no smart component and does not count, which leaves two new ones.
    EXPECT_EQ(vtl::smartcomp::GetAllSmartComponents().size(), before + 2) << "the group and its attacher";
}
