/*
 * Checks that AttachmentManager ties a source node to a target and undoes it again. Attaching puts
 * the source visually below the target with a relative pose, while the source's own element keeps
 * the stored pose for the time after the detach. The tests act by id and then compare four places
 * that must agree: the manager's answers, the nodes, the station's attachment elements and the
 * events recorded from the broker. The manager is one shared instance, so each test that attaches
 * something also detaches it before it ends.
 */
#include "LayoutTestSupport.h"

#include "layout/Assembly.h"
#include "layout/Attachment.h"
#include "layout/Body.h"
#include "layout/Part.h"

#include "broker/SignalBrokerPrivate.h"

#include <QObject>

#include <stdexcept>
#include <tuple>

namespace layouttest {
namespace {

using sdf::ObjectType;
using vtl::layout::AttachableNode;
using vtl::layout::Assembly;
using vtl::layout::Attachment;
using vtl::layout::AttachmentManager;
using vtl::layout::Body;
using vtl::layout::Part;
using vtl::rob::Pose;

// What addAttachment announced; the pose is the one relative to the target.
struct AddedEvent
{
    unsigned source, target;
    Pose pose;
};
// What deleteAttachment announced: parent is the node the source returns to, 0 for none, and pose
// is the one it has after the detach.
struct DeletedEvent
{
    unsigned source, target, parent;
    Pose pose;
};

class AttachmentTest : public StationTest
{
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        auto* broker = vtl::broker::SignalBrokerPrivate::inst();
        // The handles are kept because the broker is reached through a static accessor and does
        // not belong to the fixture; TearDown needs them to end the connections.
        connections.push_back(QObject::connect(broker, &vtl::broker::SignalBrokerPrivate::addAttachment,
                                               [this](uint source, uint target, const Pose& pose) {
                                                   added.push_back({source, target, pose});
                                               }));
        connections.push_back(QObject::connect(
            broker, &vtl::broker::SignalBrokerPrivate::deleteAttachment,
            [this](uint source, uint target, uint parent, const Pose& pose) {
                // Subscribers still see the attachment while the event runs.
                stillAttachedDuringEvent = manager->isAttached(source);
                deleted.push_back({source, target, parent, pose});
            }));
    }

    void TearDown() override
    {
        // The lambdas hold this fixture's address. They are disconnected first, so that no event
        // can reach them during the base teardown or after the fixture is gone.
        for (const auto& connection : connections)
            QObject::disconnect(connection);
        StationTest::TearDown();
    }

    // Writes the parent into the part's element only. The parent gets no child reference from
    // this, so a test that walks down from the parent has to add one.
    Part* part(unsigned id, const Pose& pose = Pose(), unsigned parent = 0)
    {
        auto element = station->appendObject("part", id, "Part_" + std::to_string(id));
        element->Set("pose", pose);
        element->Set("parent", parent);
        return own(Part::Create(element));
    }

    // A part holding one body.
    Body* body(unsigned partId, unsigned bodyId)
    {
        auto element = station->appendObject("part", partId, "Part_" + std::to_string(partId));
        element->append("body")->setId(bodyId);
        // The body belongs to its part and goes with it, so the pointer is good only while the
        // part lives.
        return own(Part::Create(element))->getBodies().front();
    }

    Assembly* assembly(unsigned id) { return own(Assembly::Build(id, "Assembly_" + std::to_string(id))); }

    // Returns a list of its own, so a caller can go on using it while attaching and detaching
    // change the station.
    std::vector<std::shared_ptr<sdf::Element>> attachmentElements() const
    {
        std::vector<std::shared_ptr<sdf::Element>> found;
        for (const auto& element : station->children("attachment"))
            found.push_back(element);
        return found;
    }

    AttachmentManager* manager = AttachmentManager::inst();
    std::vector<QMetaObject::Connection> connections;
    std::vector<AddedEvent> added;
    std::vector<DeletedEvent> deleted;
    // Overwritten by each deleteAttachment event, so it tells only about the latest one.
    bool stillAttachedDuringEvent = false;
};

TEST_F(AttachmentTest, AttachAndDetach_RoundTrip)
{
    // The last four numbers are a quaternion with its scalar first, here a half turn about z. The
    // stored pose thus differs from identity in both position and rotation.
    const Pose stored = makePose(1, 2, 3, 0, 0, 0, 1);
    const Pose relative = makePose(0.5, 0, 0.25);
    Part* source = part(101, stored);
    Assembly* target = assembly(102);

    manager->attach(101, 102, relative);

    // The station ends with the new attachment element.
    const auto& last = station->elements().back();
    ASSERT_EQ(last->label(), "attachment");
    // The caller gives no id for the attachment, so attach has to choose one other than 0.
    EXPECT_NE(last->getId(), 0u);
    EXPECT_EQ(last->asUInt("source_id"), 101u);
    EXPECT_EQ(last->asUInt("target_id"), 102u);
    EXPECT_TRUE(last->asPose("pose").isApprox(relative));
    EXPECT_TRUE(manager->isAttached(101));
    EXPECT_TRUE(manager->isAttachedTo(102));
    EXPECT_FALSE(manager->isAttached(102));
    EXPECT_EQ(manager->getAttachmentTarget(101), 102u);
    EXPECT_EQ(source->getVisParentId(), 102u);
    EXPECT_EQ(source->getObjParentId(), 0u);
    EXPECT_TRUE(source->getPose().isApprox(relative));
    // From here the two poses differ: getPose answers the relative one, the element still holds
    // the one from before.
    EXPECT_TRUE(source->getElement()->asPose("pose").isApprox(stored));
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].source, 101u);
    EXPECT_EQ(added[0].target, 102u);
    EXPECT_TRUE(added[0].pose.isApprox(relative));

    // Moving an attached node moves it relative to its target only.
    const Pose moved = makePose(0, 0.75, 0);
    source->setPose(moved);
    EXPECT_TRUE(last->asPose("pose").isApprox(moved));
    EXPECT_TRUE(manager->getAttachmentBySource(101)->getPose().isApprox(moved));
    EXPECT_TRUE(source->getElement()->asPose("pose").isApprox(stored));

    // An identity pose stands for "back to the stored pose". The part returns to (1, 2, 3) with
    // its half turn, and the event carries that pose, not the identity passed in.
    manager->detachSource(101, Pose());
    EXPECT_FALSE(manager->isInAttachment(101));
    EXPECT_FALSE(manager->isInAttachment(102));
    EXPECT_TRUE(attachmentElements().empty());
    EXPECT_EQ(source->getVisParentId(), 0u);
    EXPECT_TRUE(source->getPose().isApprox(stored));
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_TRUE(stillAttachedDuringEvent);
    EXPECT_EQ(deleted[0].source, 101u);
    EXPECT_EQ(deleted[0].target, 102u);
    EXPECT_EQ(deleted[0].parent, 0u);
    EXPECT_TRUE(deleted[0].pose.isApprox(stored));
    // Detaching a source that is not attached is an error, not a silent no-op, so callers have to
    // know the state first.
    EXPECT_THROW(manager->detachSource(101, Pose()), std::out_of_range);
    EXPECT_THROW(manager->getAttachmentBySource(101), std::out_of_range);
}

// The position is judged by its length and the limit lies between 0.009 and 0.02: (0, 0.006,
// 0.0067) has length 0.00899 and still counts as identity. For the quaternion's x the limit lies
// between 0.0005 and 0.01.
TEST_F(AttachmentTest, DetachSource_PosesWithinIdentityToleranceRestoreTheStoredPose)
{
    const Pose stored = makePose(1, 2, 3);
    struct Case
    {
        const char* name;
        Pose given;
        bool restoresStored;
    };
    const Case cases[] = {
        {"identity", Pose(), true},
        {"position of length 0.005", makePose(0.005, 0, 0), true},
        {"position of length 0.009", makePose(0, 0.006, 0.0067), true},
        {"position of length 0.02", makePose(0.02, 0, 0), false},
        {"quaternion x of 0.0005", makePose(0, 0, 0, 1, 0.0005, 0, 0), true},
        {"quaternion x of 0.01", makePose(0, 0, 0, 1, 0.01, 0, 0), false},
        {"half turn", makePose(0, 0, 0, 0, 0, 0, 1), false},
    };
    part(111, stored);
    assembly(112);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->attach(111, 112, makePose(0.1, 0.2, 0.3));
        manager->detachSource(111, c.given);
        // A pose outside the tolerance becomes the part's new own pose. It is written to the
        // element too, so the earlier stored pose is lost.
        const Pose expected = c.restoresStored ? stored : c.given;
        auto* source = sdf::SdfManager::Get<Part>(111);
        EXPECT_TRUE(source->getPose().isApprox(expected));
        EXPECT_TRUE(source->getElement()->asPose("pose").isApprox(expected));
        EXPECT_TRUE(deleted.back().pose.isApprox(expected));
        // Back to the stored pose for the next case.
        source->setPose(stored);
    }
}

TEST_F(AttachmentTest, DetachTarget_DetachesEverySourceInOrder)
{
    const Pose stored[] = {makePose(1, 0, 0), makePose(0, 1, 0), makePose(0, 0, 1)};
    for (unsigned i = 0; i < 3; ++i)
        part(121 + i, stored[i]);
    assembly(125);
    assembly(126);
    EXPECT_TRUE(manager->getAttachmentsByTarget(125).empty());

    // Attached in the order 123, 121, 122, so that a list sorted by source id would not pass for
    // one in order of attachment.
    manager->attach(123, 125, makePose(0, 0, 0.5));
    manager->attach(121, 125, makePose(0, 0.5, 0));
    manager->attach(122, 125, makePose(0.5, 0, 0));
    const auto byTarget = manager->getAttachmentsByTarget(125);
    ASSERT_EQ(byTarget.size(), 3u);
    EXPECT_EQ(byTarget[0]->getSourceId(), 123u);
    EXPECT_EQ(byTarget[1]->getSourceId(), 121u);
    EXPECT_EQ(byTarget[2]->getSourceId(), 122u);

    // A target without sources is accepted and nothing happens, unlike detachSource, which throws
    // for a source that is not attached.
    manager->detachTarget(126); // carries none
    EXPECT_EQ(attachmentElements().size(), 3u);

    manager->detachTarget(125);
    EXPECT_TRUE(attachmentElements().empty());
    EXPECT_FALSE(manager->isAttachedTo(125));
    ASSERT_EQ(deleted.size(), 3u);
    EXPECT_EQ(deleted[0].source, 123u);
    EXPECT_EQ(deleted[1].source, 121u);
    EXPECT_EQ(deleted[2].source, 122u);
    // Each source gets back its own stored pose, although all three were detached by one call.
    for (unsigned i = 0; i < 3; ++i) {
        auto* source = sdf::SdfManager::Get<Part>(121 + i);
        EXPECT_FALSE(manager->isAttached(121 + i));
        EXPECT_EQ(source->getVisParentId(), 0u);
        EXPECT_TRUE(source->getPose().isApprox(stored[i]));
    }
}

TEST_F(AttachmentTest, RefusedAttachments_ChangeNothing)
{
    part(131);
    assembly(132);
    assembly(133);
    const Body* refusing = body(134, 135);

    // The one attachment that succeeds. The refusals below must leave it, its element count and
    // its single event as they are.
    manager->attach(131, 132, makePose(1, 0, 0));
    const auto before = attachmentElements().size();

    // A second attachment for the same source: neither map changes.
    EXPECT_THROW(manager->attach(131, 133, Pose()), std::logic_error);
    // The same refusal met through Create, the way an attachment element already in the station
    // becomes an object.
    auto second = station->append("attachment");
    second->Set("source_id", 131u);
    second->Set("target_id", 133u);
    EXPECT_THROW(Attachment::Create(second), std::logic_error);
    // Takes out the element the test itself added, so that the final count shows only what the
    // refused calls left behind.
    second->removeFromParent();
    EXPECT_FALSE(manager->isAttachedTo(133));
    EXPECT_EQ(manager->getAttachmentTarget(131), 132u);

    // An unregistered source is refused before anything is entered.
    auto unknown = station->append("attachment");
    unknown->Set("source_id", 999u);
    unknown->Set("target_id", 133u);
    // out_of_range derives from logic_error, so this expectation is narrower than those for a
    // duplicate source: it tells an unknown id from a refused one.
    EXPECT_THROW(Attachment::Create(unknown), std::out_of_range);
    unknown->removeFromParent();
    EXPECT_FALSE(manager->isAttached(999));
    EXPECT_FALSE(manager->isAttachedTo(133));

    // A body refuses poses: it ends up neither attached nor moved.
    EXPECT_THROW(manager->attach(135, 133, Pose()), std::logic_error);
    EXPECT_FALSE(manager->isAttached(135));
    EXPECT_FALSE(manager->isAttachedTo(133));
    EXPECT_EQ(refusing->getVisParentId(), 134u);
    // The refused attach for the body has left no element in the station either.
    EXPECT_EQ(attachmentElements().size(), before);
    EXPECT_EQ(added.size(), 1u);

    manager->detachSource(131, Pose());
}

TEST_F(AttachmentTest, CheckAttachable_Table)
{
    part(141);
    assembly(142);
    // Assembly 142 is already this part's visual parent. Attaching it there would change nothing
    // and is refused, while part 144 is accepted as a target.
    part(143, Pose(), 142);
    part(144);
    node(145, ObjectType::Frame);
    node(146, ObjectType::PointCloud);
    body(147, 148);
    // Visual chain 150 -> 149 -> 141: both hang below the source.
    node<TestAttachable>(149, ObjectType::Part, "part")->setVisualParent(141);
    node<TestAttachable>(150, ObjectType::Part, "part")->setVisualParent(149);
    // A visual parent that is no longer registered ends the walk quietly.
    node(151, ObjectType::Link)->setVisualParent(4000);
    // Kinds that are accepted as targets, each registered as a plain node and tried with part 141
    // as the source.
    const struct
    {
        ObjectType type;
        unsigned id;
    } attachableKinds[] = {
        {ObjectType::ToolFrame, 160}, {ObjectType::DeviceFrame, 161}, {ObjectType::Wrist, 162},
        {ObjectType::Link, 163},      {ObjectType::Mechanism, 164},   {ObjectType::Manipulator, 165},
        {ObjectType::Tool, 166},      {ObjectType::Device, 167},      {ObjectType::UserComponent, 168},
        {ObjectType::StationLogic, 169},
    };
    for (const auto& kind : attachableKinds)
        node(kind.id, kind.type);
    node(170, ObjectType::Counter); // another smart component
    node<TestAttachable>(171, ObjectType::Manipulator, "part");

    // Besides ids and kinds, the rows check for loops. For source 141 and target 150 the visual
    // parents run 150, 149, 141 and reach the source, so the attachment would put 141 below itself
    // and is refused.
    const struct
    {
        const char* name;
        unsigned source, target;
        bool expected;
    } cases[] = {
        {"source id 0", 0, 142, false},
        {"target id 0", 141, 0, false},
        {"same id", 141, 141, false},
        {"unregistered source", 4001, 142, false},
        {"unregistered target", 141, 4002, false},
        {"source is no attachable node", 145, 142, false},
        {"target is a body", 141, 148, false},
        {"target is a plain frame", 141, 145, false},
        {"target is a point cloud", 141, 146, false},
        {"target is another smart component", 141, 170, false},
        {"target is the visual parent", 143, 142, false},
        {"target hangs directly below the source", 141, 149, false},
        {"target hangs further below the source", 141, 150, false},
        {"target with a stale visual parent", 141, 151, true},
        {"assembly", 141, 142, true},
        {"another part", 141, 144, true},
        {"a part inside an assembly, to another part", 143, 144, true},
        {"a mechanism source", 171, 142, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AttachableNode::CheckAttachable(c.source, c.target), c.expected);
    }
    // Part 141 stands at the top level and none of these nodes hangs below it, so the target's
    // kind alone decides.
    for (const auto& kind : attachableKinds) {
        SCOPED_TRACE(kind.id);
        EXPECT_TRUE(AttachableNode::CheckAttachable(141, kind.id));
    }
}

TEST_F(AttachmentTest, CanSourceBeAttachedAndCanDetach_Table)
{
    // Makes a user component whose document_type names its origin. UserLibrary and SystemLibrary
    // keep the parts inside from being attached; Station does not.
    auto library = [this](unsigned id, const char* origin) {
        auto* component = node(id, ObjectType::UserComponent, "smart_component");
        component->getElement()->Set("document_type", std::string(origin));
        return component;
    };
    part(181);
    assembly(182);
    part(183, Pose(), 182);
    node(184, ObjectType::UserComponent, "smart_component");
    part(185, Pose(), 184);
    library(186, "UserLibrary");
    part(187, Pose(), 186);
    library(188, "SystemLibrary");
    // This component has no origin set by the test, but its object parent 188 has one. Part 190 is
    // refused only if the check climbs past the nearest component: 190, 189, 188.
    node(189, ObjectType::UserComponent, "smart_component")->setObjParent(188);
    part(190, Pose(), 189);
    library(191, "Station");
    part(192, Pose(), 191);
    node(193, ObjectType::Frame);
    assembly(194);

    // A part inside an assembly may not be a source, yet one inside a user component may: compare
    // 183 with 185.
    const struct
    {
        const char* name;
        unsigned id;
        bool expected;
    } cases[] = {
        {"top-level part", 181, true},
        {"top-level assembly", 182, true},
        {"part inside an assembly", 183, false},
        {"part inside a user smart component", 185, true},
        {"part inside a library-connected component", 187, false},
        {"part two levels below a system library", 190, false},
        {"component of another origin", 192, true},
        {"no attachable node", 193, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(manager->canSourceBeAttached(c.id), c.expected);
    }
    // An unknown id throws here, whereas CheckAttachable answers false for one.
    EXPECT_THROW(manager->canSourceBeAttached(4003), std::out_of_range);

    // Attached anyway (the manager trusts its callers): no second attachment,
    // and a library-connected ancestor keeps it from being detached.
    manager->attach(181, 194, Pose());
    manager->attach(187, 194, Pose());
    // canDetach needs both an existing attachment and no library above the source. 181 has both;
    // 187 is attached but inside a user library; 185 is free of libraries but not attached.
    EXPECT_FALSE(manager->canSourceBeAttached(181));
    EXPECT_TRUE(manager->canDetach(181));
    EXPECT_FALSE(manager->canDetach(187));
    EXPECT_FALSE(manager->canDetach(185));
    manager->detachTarget(194);
}

TEST_F(AttachmentTest, TransitiveTests_SeeAttachedDescendants)
{
    Assembly* group = assembly(201);
    Part* member = part(202, Pose(), 201);
    // The member's element already names 201 as its parent; this adds the reference in the other
    // direction, from the group down to its member.
    group->addObjChildWithSdf(202);
    assembly(203);
    manager->attach(202, 203, Pose());
    // The group itself is neither source nor target; only its member is. That is the difference
    // between the two questions.
    EXPECT_FALSE(manager->isInAttachment(201));
    EXPECT_TRUE(manager->isTransInAttachment(201));
    EXPECT_TRUE(manager->isTransInAttachment(203));
    // Id 0 and an unregistered id answer false without an exception.
    EXPECT_FALSE(manager->isTransInAttachment(0));
    EXPECT_FALSE(manager->isTransInAttachment(4004));
    manager->detachSource(202, Pose());
    EXPECT_FALSE(manager->isTransInAttachment(201));
    // The source returns below its object parent.
    EXPECT_EQ(member->getVisParentId(), 201u);
    // The event names the object parent 201 as the place of return, not the target 203 that was
    // just left.
    EXPECT_EQ(deleted.back().parent, 201u);
}

TEST_F(AttachmentTest, Create_ReadsAStoredAttachment)
{
    part(211, makePose(1, 1, 1));
    assembly(212);
    auto element = station->append("attachment");
    // The stored id must be kept, unlike with attach, where a new one is chosen.
    element->setId(213);
    element->Set("source_id", 211u);
    element->Set("target_id", 212u);
    element->Set("pose", makePose(0, 0, 2));
    const Attachment* attachment = Attachment::Create(element);
    EXPECT_EQ(attachment->getId(), 213u);
    // Create alone enters the attachment in the manager and moves the part below its target, so a
    // loaded element needs no further attach call.
    EXPECT_EQ(manager->getAttachmentBySource(211), attachment);
    EXPECT_EQ(sdf::SdfManager::Get<Part>(211)->getVisParentId(), 212u);
    EXPECT_TRUE(sdf::SdfManager::Get<Part>(211)->getPose().isApprox(makePose(0, 0, 2)));
    // Loading announces nothing; attach does.
    EXPECT_TRUE(added.empty());
    manager->detachSource(211, Pose());
    EXPECT_TRUE(attachmentElements().empty());
}

} // namespace
} // namespace layouttest
