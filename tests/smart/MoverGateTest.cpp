// The linear movers, the queue and the logic gate, stepped by a test clock
// of fixed 20 ms steps that calls the components as the engine's cycle does.
#include "SmartAddonTestSupport.h"

#include "plugins/smart/component/LinearMover.h"
#include "plugins/smart/component/LogicGate.h"
#include "plugins/smart/component/Queue.h"

#include "broker/SignalBrokerPrivate.h"
#include "esys/ActionManager.h"
#include "physics/World.h"
#include "sdformat/SdfNode.h"
#include "simulation/Simulation.h"
#include "smartcomp/Property.h"
#include "smartcomp/SCSignal.h"

#include <QObject>

#include <mutex>
#include <vector>

namespace {

using namespace smartaddontest;
using plugin::smart::LinearMover;
using plugin::smart::LogicGate;
using plugin::smart::Queue;
using plugin::smart::RangedLinearMover;
using vtl::simulation::Simulation;
using vtl::smartcomp::SmartComponent;

// Steps the components in 20 ms steps: each activated one executes with the
// step's time, as the simulation thread's cycle does.
struct TestClock {
    // Within one step the components execute in the order of this list. Those that only react to
    // signals, such as the queue, can be left out and still be given signals.
    std::vector<SmartComponent*> components;
    std::int64_t now = 0;

    // Runs whole steps up to and including end. From 0, stepTo(30) stops at 20, and an end that is
    // already reached runs nothing.
    void stepTo(std::int64_t end)
    {
        while (now + 20 <= end) {
            // The time advances before the components execute, so the first step of a new clock is
            // at 20, not at 0.
            now += 20;
            for (auto* component : components) {
                // Asked anew in each step, because a signal or the component's own execute can
                // switch it on or off between steps.
                if (component->isActivated())
                    component->execute(now);
            }
        }
    }
    // The signal arrives at the present step's time.
    void signal(SmartComponent* component, unsigned id, int value) { component->handleSignalValue(id, value, now); }
};

// Changes of one signal of one component, in order.
struct SignalLog {
    SignalLog(SmartComponent* component, unsigned signalId)
    {
        using B = vtl::broker::SignalBrokerPrivate;
        // Without a context object Qt calls the lambda directly on the thread that emits, which
        // can be the simulation thread; hence the lock around the counter. The lambda holds this,
        // so a log must stay where it was built.
        connection = QObject::connect(B::inst(), &B::scSignalValueChanged,
                                      [this, component, signalId](uint signal, uint owner) {
                                          // The broker reports changes of all components, and
                                          // signal ids such as 11 repeat from one to the next, so
                                          // both the signal and its owner must match.
                                          if (signal == signalId && owner == component->getId()) {
                                              const std::lock_guard lock(mutex);
                                              // Only the number of changes is kept, not the
                                              // values: a pulse that rises and falls counts as 2.
                                              ++changes;
                                          }
                                      });
    }
    // The broker outlives the log, so the connection has to end before the counter and the mutex
    // are destroyed.
    ~SignalLog() { QObject::disconnect(connection); }
    int count()
    {
        const std::lock_guard lock(mutex);
        return changes;
    }
    std::mutex mutex;
    int changes = 0;
    // Kept for the destructor, as a lambda can be disconnected only through its connection handle.
    QMetaObject::Connection connection;
};

// Takes an id instead of a pointer, so it also works for an object that was deleted and brought
// back by undo.
double xOf(unsigned id)
{
    return vtl::physics::GetWorldPose(id).pos.x;
}
double zOf(unsigned id)
{
    return vtl::physics::GetWorldPose(id).pos.z;
}

int signalOf(SmartComponent* component, unsigned id)
{
    return component->getComponentSignal(id)->getDigitalValue();
}

class MoverTest : public SmartStation {
protected:
    // The engine reports a run, so that property changes go to its thread.
    struct Running {
        // The run status belongs to a single shared object. Tying it to a scope sets it back to
        // Stopped on an early return too, so that later property changes are applied at once
        // again.
        Running() { Simulation::inst()->setRunStatus(Simulation::MotionStatus::Running); }
        ~Running() { Simulation::inst()->setRunStatus(Simulation::MotionStatus::Stopped); }
    };

    RangedLinearMover* ranged(unsigned object, const char* direction, const char* distance, const char* duration)
    {
        // The four properties are, in order, the object's id, the direction, the distance and the
        // duration in seconds, all given as text.
        auto* mover = build<RangedLinearMover>("RangedLinearMover", "RangedLinearMover_1");
        mover->setPropertyValue(1, std::to_string(object));
        mover->setPropertyValue(2, direction);
        mover->setPropertyValue(3, distance);
        mover->setPropertyValue(4, duration);
        return mover;
    }

    // A number property changed during a run: the component takes it on the
    // simulation thread, between two steps.
    static void changeDuringARun(SmartComponent* component, unsigned id, const char* text, double before)
    {
        // Stays alive until the function returns, so the change is both made and drained while the
        // engine reports a run.
        const Running running;
        component->setPropertyValue(id, text);
        // The property must hold exactly a double, or any_cast throws. The old value here shows
        // that the change is waiting and has not been applied on the calling thread.
        EXPECT_EQ(std::any_cast<double>(component->getPropertyValueImpl(id)), before) << "not yet";
        // Lets the waiting change through, so the new value can be read right after it.
        DrainSimulation();
        EXPECT_EQ(std::any_cast<double>(component->getPropertyValueImpl(id)), std::stod(text));
    }
};

TEST_F(MoverTest, LinearMoverMovesWhileExecuteIsHighAndNeverOutsideARun)
{
    auto* box = part("Box", turned(10, 20, 30, 40));
    auto* mover = build<LinearMover>("LinearMover", "LinearMover_1");
    ASSERT_NE(mover, nullptr);
    mover->setPropertyValue(1, std::to_string(box->getId()));
    // The length of the direction does not count: with a vector of length 2 the box still travels
    // 100 in one second, not 200.
    mover->setPropertyValue(2, "0 0 2");
    mover->setPropertyValue(3, "100");

    // Outside a run Execute is only stored.
    mover->setStaticSignalValue(11, 1);
    EXPECT_EQ(signalOf(mover, 11), 1);
    // The clock has not stepped yet, and the stored signal alone leaves the box at its height of
    // 30.
    EXPECT_DOUBLE_EQ(zOf(box->getId()), 30);
    // Set back to 0, so that the signal sent through the clock below is a real change from low to
    // high.
    mover->setStaticSignalValue(11, 0);

    TestClock clock{{mover}};
    clock.signal(mover, 11, 1);
    // 50 steps at a speed of 100 per second are 2 each, so z goes from 30 to 130.
    clock.stepTo(1000);
    expectSamePose(vtl::physics::GetWorldPose(box->getId()), turned(10, 20, 130, 40), "1 s up, turned as before");

    // A pause of 0.5 s, then on from where it stood.
    clock.stepTo(1500);
    // The signal comes after the step at 1500 has run, so that step still counts: 75 steps of 2
    // above 30 give 180.
    clock.signal(mover, 11, 0);
    EXPECT_NEAR(zOf(box->getId()), 180, 1e-9);
    clock.stepTo(2000);
    EXPECT_NEAR(zOf(box->getId()), 180, 1e-9);
    clock.signal(mover, 11, 1);
    // The paused half second adds nothing. 25 further steps of 2 lead from 180 to 230.
    clock.stepTo(2500);
    EXPECT_NEAR(zOf(box->getId()), 230, 1e-9);
}

TEST_F(MoverTest, LinearMoverSpeedChangeDuringARunGoesOnWithoutAJump)
{
    auto* box = part("Box");
    auto* mover = build<LinearMover>("LinearMover", "LinearMover_1");
    mover->setPropertyValue(1, std::to_string(box->getId()));
    // The direction is left at its default, which moves the box along x.
    mover->setPropertyValue(3, "100");
    TestClock clock{{mover}};
    clock.signal(mover, 11, 1);
    clock.stepTo(500);
    EXPECT_NEAR(xOf(box->getId()), 50, 1e-9);
    // The change by itself must not move the box, so x is still 50 right after it.
    changeDuringARun(mover, 3, "200", 100);
    EXPECT_NEAR(xOf(box->getId()), 50, 1e-9);
    // One step at the new speed is 4, hence 54. Applying 200 to the whole 520 ms since the start
    // would give 104, the jump this test rules out.
    clock.stepTo(520);
    EXPECT_NEAR(xOf(box->getId()), 54, 1e-9);
    // 24 more steps of 4 add 96 to 54.
    clock.stepTo(1000);
    EXPECT_NEAR(xOf(box->getId()), 150, 1e-9);
}

TEST_F(MoverTest, LinearMoverFindsItsObjectByIdInEveryStep)
{
    auto* box = part("Box");
    // The id is kept because box points to a deleted object once the delete command has run.
    const unsigned id = box->getId();
    auto* mover = build<LinearMover>("LinearMover", "LinearMover_1");
    mover->setPropertyValue(1, std::to_string(id));
    mover->setPropertyValue(3, "100");
    TestClock clock{{mover}};
    clock.signal(mover, 11, 1);
    // 10 steps of 2 bring the box to 20 before it is deleted.
    clock.stepTo(200);
    // Deleted mid-run as the tree's Delete does it: the mover lets go...
    ASSERT_TRUE(vtl::ActionManager::inst()->invokeDeleteObjectCommand(int(sdf::ObjectType::Part), id));
    // Makes sure the object is really gone, otherwise the steps that follow would prove nothing
    // about a missing one.
    ASSERT_FALSE(sdf::SdfManager::ExistsAs(id));
    EXPECT_NO_THROW(clock.stepTo(400));
    // ...and carries on the object that undo brings back under that id.
    vtl::CommandManager::inst()->undo();
    ASSERT_TRUE(sdf::SdfManager::ExistsAs<sdf::SdfNode>(id));
    // The expected 60 is 100 per second over the full 600 ms. The 200 ms without an object count
    // as well; the steps with one alone would give 40.
    clock.stepTo(600);
    EXPECT_NEAR(xOf(id), 60, 1e-9);
}

TEST_F(MoverTest, LinearMoverCarriesTheQueuedObjectsEachFromWhereItJoined)
{
    // The parts differ only in y and all start at x 0, so the x values below are the distances
    // travelled.
    auto* a = part("A", turned(0, 0, 0, 0));
    auto* b = part("B", turned(0, 100, 0, 0));
    auto* c = part("C", turned(0, 200, 0, 0));
    auto* queue = build<Queue>("Queue", "Queue_1");
    auto* mover = build<LinearMover>("LinearMover", "LinearMover_1");
    // A mover takes a queue in place of a single object, and the queue's id must pass the same
    // validation as a part's.
    EXPECT_TRUE(mover->validatePropertyValue(1, std::to_string(queue->getId())));
    mover->setPropertyValue(1, std::to_string(queue->getId()));
    mover->setPropertyValue(3, "100");
    TestClock clock{{mover}};
    for (auto* object : {a, b}) {
        // The enqueue signal takes whatever property 1 names at that moment, so the property has
        // to be set first.
        queue->setPropertyValue(1, std::to_string(object->getId()));
        clock.signal(queue, 11, 1);
    }
    clock.signal(mover, 11, 1);
    clock.stepTo(500);
    queue->setPropertyValue(1, std::to_string(c->getId()));
    clock.signal(queue, 11, 1);
    // From 520 to 1000 there are 25 steps. A and B gain 50 and reach 100, while C is expected at
    // 48, which is 24 steps of 2: the step at 520 does not yet move it.
    clock.stepTo(1000);
    EXPECT_NEAR(xOf(a->getId()), 100, 1e-9);
    EXPECT_NEAR(xOf(b->getId()), 100, 1e-9);
    // Taken along from the first step after it joined.
    EXPECT_NEAR(xOf(c->getId()), 48, 1e-9);
    // A dequeued object stays where it left.
    clock.signal(queue, 12, 1);
    // The signal before this took A, the first to join, out of the queue. Only B and C go on, so
    // 25 steps take B from 100 to 150 and leave A at 100.
    clock.stepTo(1500);
    EXPECT_NEAR(xOf(a->getId()), 100, 1e-9);
    EXPECT_NEAR(xOf(b->getId()), 150, 1e-9);
    EXPECT_NEAR(zOf(b->getId()), 0, 1e-9);
}

TEST_F(MoverTest, RangedLinearMoverEndsExactlyAtTheDistance)
{
    // The box is turned by 90 degrees and still moves along x, so the direction is not taken in
    // the box's own axes.
    auto* box = part("Box", turned(5, 0, 0, 90));
    auto* mover = ranged(box->getId(), "3 0 0", "200", "2");
    ASSERT_NE(mover, nullptr);
    SignalLog executed(mover, 12);
    TestClock clock{{mover}};
    // An idle second first, so that the movement starts at 1000 and its time has to be counted
    // from the signal, not from zero.
    clock.stepTo(1000);
    clock.signal(mover, 11, 1);
    // Signal 13 is high as soon as Execute arrives, before any step.
    EXPECT_EQ(signalOf(mover, 13), 1);
    // Half of the 2 s has passed, so half of the 200 is added to the starting 5.
    clock.stepTo(2000);
    EXPECT_NEAR(xOf(box->getId()), 105, 1e-9);
    // Ignored during the movement, and so is a new distance, which waits
    // for the next one.
    clock.signal(mover, 11, 1);
    changeDuringARun(mover, 3, "300", 200);
    // The last step before the end at 1000 + 2000 = 3000: still executing, and nothing reported as
    // done.
    clock.stepTo(2980);
    EXPECT_EQ(signalOf(mover, 13), 1);
    EXPECT_EQ(executed.count(), 0);
    // The movement ends at 5 + 200 = 205, which shows that the 300 set halfway did not touch it.
    clock.stepTo(3000);
    EXPECT_EQ(signalOf(mover, 13), 0);
    EXPECT_EQ(executed.count(), 1);
    expectSamePose(vtl::physics::GetWorldPose(box->getId()), turned(205, 0, 0, 90), "exactly the distance");
    clock.stepTo(3500);
    // Compared without a tolerance, since steps after the end must not shift the box at all.
    EXPECT_EQ(xOf(box->getId()), 205);
    EXPECT_EQ(executed.count(), 1);
    // The waiting 300 applies to this movement, which ends at 205 + 300 = 505 after another 2 s.
    clock.signal(mover, 11, 1);
    clock.stepTo(5500);
    EXPECT_NEAR(xOf(box->getId()), 505, 1e-9);
}

TEST_F(MoverTest, RangedLinearMoverShortDurationJumpsAndDesignTimeMovesAtOnce)
{
    auto* box = part("Box");
    // The duration of 10 ms is shorter than one step of 20 ms, so the first step already lies past
    // the end and covers the whole 200.
    auto* mover = ranged(box->getId(), "0 1 0", "200", "0.01");
    TestClock clock{{mover}};
    clock.signal(mover, 11, 1);
    clock.stepTo(20);
    EXPECT_NEAR(vtl::physics::GetWorldPose(box->getId()).pos.y, 200, 1e-9);
    EXPECT_EQ(signalOf(mover, 13), 0);

    // The logs start after the first movement, so they count the changes of the second one alone.
    SignalLog executing(mover, 13);
    SignalLog executed(mover, 12);
    // There is no run and no clock step here: the whole distance is covered inside this call, from
    // 200 to 400.
    mover->setStaticSignalValue(11, 1);
    EXPECT_NEAR(vtl::physics::GetWorldPose(box->getId()).pos.y, 400, 1e-9);
    // Signal 13 rises and falls within the one call, which makes two changes.
    EXPECT_EQ(executing.count(), 2);
    EXPECT_EQ(executed.count(), 1);
    // Execute drops back by itself, so setting it to 0 afterwards changes nothing and starts no
    // movement.
    EXPECT_EQ(signalOf(mover, 11), 0);
    mover->setStaticSignalValue(11, 0);
    EXPECT_NEAR(vtl::physics::GetWorldPose(box->getId()).pos.y, 400, 1e-9);
}

TEST_F(MoverTest, MoversValidateDirectionAmountsAndObjects)
{
    auto* linear = build<LinearMover>("LinearMover", "LinearMover_1");
    auto* ranged = build<RangedLinearMover>("RangedLinearMover", "RangedLinearMover_1");
    auto* queue = build<Queue>("Queue", "Queue_1");
    auto* box = part("Box");
    struct Case {
        unsigned id;
        const char* text;
        bool linearOk;
        bool rangedOk;
    };
    // A direction of almost no length is refused like a zero one. The linear mover may have a
    // negative speed in property 3, while the ranged one refuses a negative distance or duration
    // but takes a duration of 0. An id the component does not check, such as 5, accepts any text.
    for (const Case& c : {Case{2, "0 0 0", false, false}, Case{2, "1e-8 0 0", false, false},
                          Case{2, "0 0 2", true, true}, Case{3, "-1", true, false}, Case{4, "-0.5", true, false},
                          Case{4, "0", true, true}, Case{5, "anything", true, true}}) {
        EXPECT_EQ(linear->validatePropertyValue(c.id, c.text), c.linearOk) << c.id << " " << c.text;
        EXPECT_EQ(ranged->validatePropertyValue(c.id, c.text), c.rangedOk) << c.id << " " << c.text;
    }
    // Parsing reports a direction without length by an exception, where validation answers false.
    EXPECT_THROW(plugin::smart::ParseDirection("0 0 0"), std::overflow_error);

    // Bare objects that are not in the station are enough here, because the check goes by the
    // object's type. Both can share one element.
    auto element = std::make_shared<sdf::Element>();
    sdf::SdfObject robot(element, sdf::ObjectType::Manipulator);
    sdf::SdfObject user(element, sdf::ObjectType::UserComponent);
    EXPECT_FALSE(linear->checkPropertyObjectType(1, &robot));
    EXPECT_FALSE(ranged->checkPropertyObjectType(1, &robot));
    EXPECT_TRUE(linear->checkPropertyObjectType(1, &user));
    EXPECT_TRUE(ranged->checkPropertyObjectType(1, &user));
    // A queue is an object for the linear mover only; the ranged one turns it down.
    EXPECT_TRUE(linear->checkPropertyObjectType(1, queue));
    EXPECT_FALSE(ranged->checkPropertyObjectType(1, queue));
    // The id 0 means no object and is valid, but an id that names nothing in the station is not.
    EXPECT_TRUE(linear->validatePropertyValue(1, "0"));
    EXPECT_TRUE(linear->validatePropertyValue(1, std::to_string(box->getId())));
    EXPECT_FALSE(linear->validatePropertyValue(1, "987654"));
}

using QueueTest = SmartStation;

TEST_F(QueueTest, DesignTimeEditsAreUndoSteps)
{
    auto* a = part("A");
    auto* b = part("B");
    auto* queue = build<Queue>("Queue", "Queue_1");
    auto* commands = vtl::CommandManager::inst();
    const int before = commands->index();
    // The third round offers A again. It is already queued, so the list stays as it is and no undo
    // step is added: two steps for three signals.
    for (auto* object : {a, b, a}) {
        queue->setPropertyValue(1, std::to_string(object->getId()));
        queue->setStaticSignalValue(11, 1);
    }
    // Each id is followed by a space, the last one too, so the expected text ends in one.
    const std::string ab = std::to_string(a->getId()) + " " + std::to_string(b->getId()) + " ";
    EXPECT_EQ(queue->getProperty(3)->value(), ab);
    // Property 2 shows the front of the queue, property 3 the whole list and property 4 its
    // length; they have to agree after every change.
    EXPECT_EQ(queue->getProperty(2)->value(), std::to_string(a->getId()));
    EXPECT_EQ(queue->getProperty(4)->value(), "2");
    EXPECT_EQ(commands->index(), before + 2);

    // Signal 13 empties the queue. An empty list is written as the word null, not as empty text.
    queue->setStaticSignalValue(13, 1);
    EXPECT_EQ(queue->getProperty(3)->value(), "null");
    EXPECT_EQ(queue->getProperty(4)->value(), "0");
    // One undo restores the list and the front together.
    commands->undo();
    EXPECT_EQ(queue->getProperty(3)->value(), ab);
    EXPECT_EQ(queue->getProperty(2)->value(), std::to_string(a->getId()));

    // Both parts leave the station in one step and come back in one (the
    // objects are deleted: only their ids are used from here on).
    const unsigned aId = a->getId();
    const unsigned bId = b->getId();
    // Signal 15 deletes the queued parts from the station and empties the queue in the same step.
    queue->setStaticSignalValue(15, 1);
    EXPECT_FALSE(sdf::SdfManager::ExistsAs(aId));
    EXPECT_FALSE(sdf::SdfManager::ExistsAs(bId));
    EXPECT_EQ(queue->getProperty(3)->value(), "null");
    commands->undo();
    EXPECT_TRUE(sdf::SdfManager::ExistsAs(aId));
    EXPECT_TRUE(sdf::SdfManager::ExistsAs(bId));
    // The order survives as well, as the text compares equal to the one taken before.
    EXPECT_EQ(queue->getProperty(3)->value(), ab);
}

TEST_F(QueueTest, StoredTextLoads)
{
    auto* queue = build<Queue>("Queue", "Queue_1");
    // The ids need not name existing objects when a list is loaded, and the front and the length
    // follow from the text.
    queue->setPropertyValue(3, "7 9 ");
    EXPECT_EQ(queue->queuedObjects(), (std::vector<unsigned>{7, 9}));
    EXPECT_EQ(queue->getProperty(2)->value(), "7");
    EXPECT_EQ(queue->getProperty(4)->value(), "2");
    // Writing to the property directly changes only its text. The component's own list follows
    // once readPropertyValues parses it.
    queue->getProperty(3)->setValue("null");
    queue->readPropertyValues();
    EXPECT_TRUE(queue->queuedObjects().empty());
    // Back naming no object: Enqueue does nothing.
    queue->setPropertyValue(1, "987654");
    queue->setStaticSignalValue(11, 1);
    EXPECT_TRUE(queue->queuedObjects().empty());
}

// A queue has no pose: moving it changes nothing, in the component or in
// the station document it is saved with.
TEST_F(QueueTest, HasNoPoseAndSettingOneChangesNothing)
{
    auto* queue = build<Queue>("Queue", "Queue_1");
    const vtl::rob::PoseTemplate<double> moved(vtl::rob::PosTemplate<double>(100, 20, 3),
                                               vtl::rob::OrientTemplate<double>(0, 0, 0, 1));
    // The pose differs from the neutral one in position and in orientation, as its q1 is 0, so
    // either part getting through would show below.
    queue->setPose(moved);
    const vtl::rob::PoseTemplate<double> pose = queue->getPose();
    EXPECT_EQ(pose.pos.x, 0);
    EXPECT_EQ(pose.pos.y, 0);
    EXPECT_EQ(pose.pos.z, 0);
    EXPECT_EQ(pose.orient.q1, 1);
    // The element is read as well as the component, because the element is what is saved. A
    // default pose is passed as the fallback.
    const auto stored = queue->getElement()->Get<vtl::rob::PoseTemplate<double>>("pose", vtl::rob::PoseTemplate<double>());
    EXPECT_EQ(stored.pos.x, 0) << "the element keeps no pose of the queue";
    EXPECT_EQ(stored.orient.q1, 1);
}

// Components that act only on their inputs are never stepped: a step asked
// of one is a caller's mistake, not silently nothing.
TEST_F(QueueTest, ComponentsThatAreNeverActivatedRefuseAStep)
{
    for (const char* type : {"Queue", "Source", "SetParent", "UserComponent"}) {
        auto* component = build<vtl::smartcomp::SmartComponent>(type, std::string(type) + "_1");
        ASSERT_NE(component, nullptr) << type;
        EXPECT_FALSE(component->isActivated()) << type;
        EXPECT_THROW(component->execute(0), std::logic_error) << type;
    }
}

using GateTest = MoverTest;

TEST_F(GateTest, OperatorsOutsideARunSetOutputAtOnce)
{
    auto* gate = build<LogicGate>("LogicGate", "LogicGate_1");
    ASSERT_NE(gate, nullptr);
    struct Case {
        const char* op;
        int a, b, out;
        bool bShown;
    };
    // NOT and NOP work on the first input alone and hide the second. Their rows give the second
    // input the opposite value, so that using it by mistake would show in NOP's result.
    for (const Case& c : {Case{"AND", 1, 1, 1, true}, Case{"AND", 1, 0, 0, true}, Case{"OR", 0, 1, 1, true},
                          Case{"OR", 0, 0, 0, true}, Case{"XOR", 1, 1, 0, true}, Case{"XOR", 1, 0, 1, true},
                          Case{"NOT", 0, 1, 1, false}, Case{"NOT", 1, 0, 0, false}, Case{"NOP", 1, 0, 1, false},
                          Case{"NOP", 0, 1, 0, false}}) {
        // The inputs still hold the previous row's values here, so the output can pass through
        // other values. It is read only once the operator and both inputs are set.
        gate->setPropertyValue(1, c.op);
        gate->setStaticSignalValue(11, c.a);
        gate->setStaticSignalValue(12, c.b);
        EXPECT_EQ(signalOf(gate, 13), c.out) << c.op << " " << c.a << " " << c.b;
        EXPECT_EQ(gate->getComponentSignal(12)->isVisible(), c.bShown) << c.op;
    }
    // An unknown name keeps the operation.
    gate->setPropertyValue(1, "NAND");
    // The last row left NOP in place, and that is what has to remain.
    EXPECT_EQ(std::any_cast<int>(gate->getPropertyValueImpl(1)), int(LogicGate::Operation::Nop));
    EXPECT_FALSE(gate->validatePropertyValue(2, "-0.1"));
    EXPECT_TRUE(gate->validatePropertyValue(2, "0.5"));
}

TEST_F(GateTest, DelayedResultsLeaveInOrderAtTheirStep)
{
    auto* gate = build<LogicGate>("LogicGate", "LogicGate_1");
    // NOP passes the first input on unchanged, so the output shows the input delayed by 0.5 s.
    gate->setPropertyValue(1, "NOP");
    gate->setPropertyValue(2, "0.5");
    SignalLog output(gate, 13);
    TestClock clock{{gate}};
    clock.stepTo(1000);
    clock.signal(gate, 11, 1);
    clock.stepTo(1100);
    clock.signal(gate, 11, 0);
    // The same value again queues nothing.
    clock.signal(gate, 11, 0);
    // The rise at 1000 is due at 1500 and the fall at 1100 is due at 1600. This is the last step
    // before the first of them.
    clock.stepTo(1480);
    EXPECT_EQ(signalOf(gate, 13), 0);
    EXPECT_EQ(output.count(), 0);
    clock.stepTo(1500);
    EXPECT_EQ(signalOf(gate, 13), 1);
    clock.stepTo(1600);
    EXPECT_EQ(signalOf(gate, 13), 0);
    // One rise and one fall; the repeated 0 has left no third change.
    EXPECT_EQ(output.count(), 2);
    // With nothing left waiting the gate switches itself off, and the clock no longer steps it.
    EXPECT_FALSE(gate->isActivated());

    // Without delay the output follows in the same call.
    gate->setPropertyValue(2, "0");
    clock.signal(gate, 11, 1);
    EXPECT_EQ(signalOf(gate, 13), 1);

    // During a run a new operator's result joins the pending ones on the
    // simulation thread.
    {
        // The scope ends the reported run right after the drain, before the output is read.
        const Running running;
        gate->setPropertyValue(1, "NOT");
        DrainSimulation();
    }
    // The input is still 1, so NOT gives 0. The delay is 0, so no clock step is needed.
    EXPECT_EQ(signalOf(gate, 13), 0);
}

} // namespace
