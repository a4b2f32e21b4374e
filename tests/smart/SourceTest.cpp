// The Source component: copies at the parent's pose composed with its own,
// "Copy" following undo and redo, and copies of a run that go at its stop
// while the source's files stay.
#include "CloneTestSupport.h"

#include "plugins/smart/command/CloneCommands.h"
#include "plugins/smart/component/Source.h"

#include "broker/SignalBrokerPrivate.h"
#include "physics/World.h"
#include "smartcomp/Property.h"
#include "smartcomp/SCSignal.h"

#include <QCoreApplication>

namespace {

using namespace smartaddontest;
using plugin::smart::Source;

// Drives a Source directly, without a running simulation, through its numbered properties and
// signals. A 1 on signal 11 makes a copy in one of two ways. setStaticSignalValue is the
// design-time way: the copy exists when the call returns and is a step on the command stack.
// handleSignalValue is the way of a run: the copy is made later on the GUI thread, so the tests
// call settle() before they look. Both leave the new id in copyId() and, as text, in property 2,
// and stop() then removes the copies of a run if property 6 is "true".
class SourceTest : public CloneStation {
protected:
    // Property 1 takes the object to copy and property 3 the parent whose frame the copy is placed
    // in. Ids go in as text, and parent 0 stands for the world.
    Source* source(unsigned object, unsigned parent = 0)
    {
        auto* made = build<Source>("Source", "Source_1");
        made->setPropertyValue(1, std::to_string(object));
        made->setPropertyValue(3, std::to_string(parent));
        return made;
    }
    static void settle()
    {
        // Several rounds, so that events posted while an earlier round is being handled get their
        // turn too.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    vtl::CommandManager* commands = vtl::CommandManager::inst();
};

TEST_F(SourceTest, DesignTimeCopySitsAtParentTimesRelativePoseAndCopyFollowsUndo)
{
    auto* box = meshPart("Box", turned(0, 0, 50, 0));
    auto* holder = assembly("Holder", turned(200, 0, 0, 90));
    auto* src = source(box->getId(), holder->getId());
    src->setPropertyValue(4, "100 0 0");
    // The quaternion is written w first: cos 45° and sin 45° on z make a quarter turn about z, the
    // same as the 90 in turned(100, 0, 0, 90) below.
    src->setPropertyValue(5, "0.7071067811865476 0 0 0.7071067811865476");
    src->setPropertyValue(6, "true");

    src->setStaticSignalValue(11, 1);
    // Read with no settle() in between, since at design time the copy is made within the signal
    // call.
    const unsigned first = src->copyId();
    ASSERT_TRUE(sdf::SdfManager::ExistsAs<vtl::layout::Part>(first));
    EXPECT_EQ(src->getProperty(2)->value(), std::to_string(first));
    EXPECT_EQ(src->getComponentSignal(12)->getDigitalValue(), 0) << "Executed is an impulse";
    const Pose expected = vtl::physics::GetWorldPose(holder->getId()) * turned(100, 0, 0, 90);
    expectSamePose(vtl::physics::GetWorldPose(first), expected, "parent times relative");
    // The holder's quarter turn swings the offset (100, 0, 0) onto y, so the copy lands at (200,
    // 100, 0). Adding the positions without the turn would give y 0.
    EXPECT_NEAR(vtl::physics::GetWorldPose(first).pos.y, 100, 1e-6);

    // Signal 11 was not set back to 0, yet this second 1 has to make another copy.
    src->setStaticSignalValue(11, 1);
    const unsigned second = src->copyId();
    EXPECT_NE(second, first);
    commands->undo();
    EXPECT_EQ(src->copyId(), first);
    EXPECT_EQ(src->getProperty(2)->value(), std::to_string(first));
    EXPECT_FALSE(sdf::SdfManager::ExistsAs(second));
    // Redo has to bring the second copy back under its old id, or whatever refers to it by id
    // would lose it.
    commands->redo();
    EXPECT_EQ(src->copyId(), second);
    commands->undo();
    // Two undos take back both copies, and property 2 returns to "0", its value for no copy.
    commands->undo();
    EXPECT_EQ(src->getProperty(2)->value(), "0");

    // Design-time copies are never transient.
    src->setStaticSignalValue(11, 1);
    const unsigned kept = src->copyId();
    // Property 6 is still "true" here, so what spares this copy is that it was made outside a run.
    src->stop();
    settle();
    EXPECT_TRUE(sdf::SdfManager::ExistsAs(kept));
}

TEST_F(SourceTest, CopiesOfARunGoAtStopAndTheSourceKeepsItsFiles)
{
    auto* box = meshPart("Box");
    const auto sourceMesh = fileOf(box->getElement()->get("body"), "geometry/uri");
    auto* src = source(box->getId());
    src->setPropertyValue(4, "100 0 0");
    src->setPropertyValue(6, "true");

    // During a run the copy is made on the GUI thread; Executed pulses at once.
    src->handleSignalValue(11, 1, 20);
    // The fall to 0 makes no copy of its own: the four calls give two copies, one for each 1.
    src->handleSignalValue(11, 0, 40);
    src->handleSignalValue(11, 1, 60);
    src->handleSignalValue(11, 0, 80);
    settle();
    // The list is in the order of making, so its last entry is the one copyId() names.
    const auto copies = src->transientCopies();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(src->copyId(), copies[1]);
    EXPECT_NEAR(vtl::physics::GetWorldPose(copies[0]).pos.x, 100, 1e-6) << "parent 0: the world";
    std::vector<std::filesystem::path> copyMeshes;
    for (const unsigned id : copies) {
        const auto mesh = fileOf(sdf::SdfManager::Get(id)->getElement()->get("body"), "geometry/uri");
        // The copy has a mesh file of its own with the same text, which is why deleting the copy
        // can leave the source's file alone.
        EXPECT_NE(mesh, sourceMesh);
        EXPECT_EQ(readText(mesh), "solid Box");
        copyMeshes.push_back(mesh);
    }

    src->stop();
    settle();
    for (const unsigned id : copies)
        EXPECT_FALSE(sdf::SdfManager::ExistsAs(id)) << id;
    EXPECT_EQ(src->getProperty(2)->value(), "0");
    EXPECT_TRUE(src->transientCopies().empty());
    EXPECT_EQ(readText(sourceMesh), "solid Box") << "the source keeps its mesh";
    // The file behind the visual's colour must outlive the copies as well as the mesh does.
    EXPECT_TRUE(std::filesystem::exists(fileOf(box->getElement()->get("body"), "visual/color_uri")));
    EXPECT_TRUE(sdf::SdfManager::ExistsAs(box->getId()));

    // Transient off: copies of a run stay.
    src->setPropertyValue(6, "false");
    src->handleSignalValue(11, 1, 100);
    settle();
    const unsigned stays = src->copyId();
    src->stop();
    settle();
    EXPECT_TRUE(sdf::SdfManager::ExistsAs(stays));

    // A run that stops while its last copy is still on its way to the GUI
    // thread takes that copy along as well.
    src->setPropertyValue(6, "true");
    std::vector<unsigned> made;
    using B = vtl::broker::SignalBrokerPrivate;
    // By the time settle() returns the copy is gone again, so its id is caught when property 2
    // changes. The test for 0 leaves out the change that clears the property at the stop.
    const auto watch = QObject::connect(B::inst(), &B::scPropertyValueChanged, [&](uint property, uint owner) {
        if (owner == src->getId() && property == 2 && src->copyId() != 0)
            made.push_back(src->copyId());
    });
    // The last value sent was also 1, at 100, but a stop lies between the two, and this one makes
    // a copy again.
    src->handleSignalValue(11, 1, 140);
    // No settle() before the stop: the copy is still waiting in the event queue when the run ends.
    src->stop();
    settle();
    // Disconnected ahead of the assertion, which may leave the test early while the lambda still
    // refers to its locals.
    QObject::disconnect(watch);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_FALSE(sdf::SdfManager::ExistsAs(made[0]));
    EXPECT_EQ(src->getProperty(2)->value(), "0");
    EXPECT_TRUE(src->transientCopies().empty());
}

TEST_F(SourceTest, NothingIsCopiedWithoutUsableObjects)
{
    auto* box = meshPart("Box");
    auto* src = source(0);
    // The stack's index shows whether a command was pushed, so a copy that was made and then
    // dropped would be noticed too.
    const int steps = commands->index();
    src->setStaticSignalValue(11, 1);
    src->setPropertyValue(1, std::to_string(box->getId()));
    // An id that no object has. It must stop the copy and not count as 0, the world.
    src->setPropertyValue(3, "987654");
    src->setStaticSignalValue(11, 1);
    src->handleSignalValue(11, 1, 20);
    settle();
    EXPECT_EQ(commands->index(), steps);
    EXPECT_EQ(src->copyId(), 0u);
}

TEST_F(SourceTest, PickedPointIsRelativeToTheParentOriginAndObjectKindsAreChecked)
{
    auto* holder = assembly("Holder", turned(200, 0, 0, 90));
    auto* box = meshPart("Box");
    auto* src = source(0);
    // The map holds parent values not yet stored in the component, whose own property 3 is still
    // 0. The result is 500 - 200 = 300 along world x: the holder's origin is taken off but its
    // quarter turn is not undone, which would have given (0, -300, 0).
    const auto picked = src->getDisplayVec3(4, {{3, std::to_string(holder->getId())}}, 500, 0, 0);
    EXPECT_DOUBLE_EQ(picked.x, 300);
    EXPECT_DOUBLE_EQ(picked.y, 0);
    const auto unparented = src->getDisplayVec3(4, {{3, "0"}}, 500, 0, 0);
    EXPECT_DOUBLE_EQ(unparented.x, 500);

    auto* user = build<vtl::smartcomp::SmartComponent>("UserComponent", "UserComponent_1");
    struct Case {
        unsigned property;
        sdf::SdfObject* object;
        bool accepted;
    } cases[] = {
        {1, box, true},     {3, box, false},    {2, box, false},  {1, holder, true},
        {3, holder, true},  {3, user, true},    {1, user, false}, {1, nullptr, false},
        {1, src, false},
    };
    // Property 1 takes a part or an assembly but no smart component, the source itself included.
    // Property 3 takes an assembly or a smart component but no part, and property 2, which the
    // source fills itself, refuses the box.
    for (const Case& c : cases)
        EXPECT_EQ(src->checkPropertyObjectType(c.property, c.object), c.accepted) << c.property;
    src->setPropertyValue(1, std::to_string(box->getId()));
    EXPECT_TRUE(src->isObjectUsed(box->getId()));
    // The parent is 0 here, and that must not read as a use of an object with id 0.
    EXPECT_FALSE(src->isObjectUsed(0));
    EXPECT_THROW(src->getPropertyValueImpl(9), std::logic_error);
}

} // namespace
