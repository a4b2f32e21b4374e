// The pulse generator and the pose mover, stepped in 20 ms steps as the
// simulation thread's cycle calls its running components.
#include "SmartAddonTestSupport.h"

#include "plugins/controller/command/JointCommands.h"
#include "plugins/smart/component/PoseMover.h"
#include "plugins/smart/component/PulseGenerator.h"

#include "broker/SignalBrokerPrivate.h"
#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "layout/Device.h"
#include "layout/Mechanism.h"
#include "smartcomp/Property.h"
#include "smartcomp/SCSignal.h"

#include <QObject>
#include <QQuaternion>
#include <QVector3D>

#include <filesystem>
#include <mutex>
#include <vector>

namespace pulse_pose_test {
namespace {

using namespace smartaddontest;
using plugin::smart::PoseMover;
using plugin::smart::PulseGenerator;
using vtl::smartcomp::SmartComponent;
using JointValues = vtl::layout::Mechanism::JointValues;

// A run of the engine: each component is initialised and, when activated,
// started at 0; then every 20 ms step executes the activated ones.
struct SimRun {
    std::vector<SmartComponent*> components;
    std::int64_t now = 0;

    explicit SimRun(std::vector<SmartComponent*> list) : components(std::move(list))
    {
        for (auto* component : components) {
            component->initialize();
            if (component->isActivated())
                component->start(0);
        }
    }
    // Advances in whole 20 ms steps, with end included when it is a multiple of 20: stepTo(7020)
    // finishes with the step at 7020, and an end of 7030 would stop there too. An end at or before
    // now does nothing, and successive calls carry on from the last step.
    void stepTo(std::int64_t end)
    {
        while (now + 20 <= end) {
            now += 20;
            for (auto* component : components)
                if (component->isActivated())
                    component->execute(now);
        }
    }
    // Delivers an input between steps, stamped with the time of the last one, so its effects are
    // logged at that time: Execute after stepTo(1000) raises Executing at 1000.
    void signal(SmartComponent* component, unsigned id, int value) { component->handleSignalValue(id, value, now); }
    void stop()
    {
        for (auto* component : components)
            component->stop();
    }
};

// The simulation times at which an output of a component changed.
struct OutputTimes {
    // Logs each emission for one output, whatever the new value, since the slot looks at the ids
    // only. A level output thus gives an entry for its rise and one for its fall, as 1000 and 3000
    // for Executing, while an impulse is expected to give one per pulse. The run is captured by
    // reference, so it must outlive the log.
    OutputTimes(SmartComponent* component, unsigned signalId, const SimRun& run)
    {
        using B = vtl::broker::SignalBrokerPrivate;
        connection = QObject::connect(B::inst(), &B::scSignalValueChanged,
                                      [this, component, signalId, &run](uint signal, uint owner) {
                                          if (signal == signalId && owner == component->getId()) {
                                              // The connection names no receiver object, so Qt
                                              // calls the lambda in whichever thread emits; the
                                              // lock keeps that apart from get() on the test's
                                              // thread.
                                              const std::lock_guard lock(mutex);
                                              times.push_back(run.now);
                                          }
                                      });
    }
    // With no receiver object Qt would not drop the connection when this log dies, and a later
    // emission would write into a destroyed vector.
    ~OutputTimes() { QObject::disconnect(connection); }
    std::vector<std::int64_t> get()
    {
        const std::lock_guard lock(mutex);
        return times;
    }
    std::mutex mutex;
    std::vector<std::int64_t> times;
    QMetaObject::Connection connection;
};

// As the property pane shows it.
std::string currentTime(SmartComponent* component)
{
    return component->getProperty(4)->getDisplayValue();
}

int signalOf(SmartComponent* component, unsigned id)
{
    return component->getComponentSignal(id)->getDigitalValue();
}

// In these tests property 1 is StartTime and 2 Interval, both in seconds, 3 switches repeating and
// 4 is the running time. Input 11 is Active, 12 is Reset, and output 13 carries the pulses.
class PulseTest : public SmartStation {
protected:
    PulseGenerator* generator(const char* startTime, const char* interval)
    {
        auto* made = build<PulseGenerator>("PulseGenerator", "PulseGenerator_1");
        made->setPropertyValue(1, startTime);
        made->setPropertyValue(2, interval);
        return made;
    }
};

TEST_F(PulseTest, PulsesAfterStartTimeAndThenEveryInterval)
{
    auto* pulse = generator("1", "2");
    SimRun run({pulse});
    OutputTimes out(pulse, 13, run);
    run.stepTo(1500);
    EXPECT_EQ(currentTime(pulse), "1.50 s");
    // One step past the third pulse: with 1 s and 2 s the pulses fall at 1 + 2 = 3 s, then at 5 s
    // and 7 s, and none at StartTime itself.
    run.stepTo(7020);
    EXPECT_EQ(out.get(), (std::vector<std::int64_t>{3000, 5000, 7000}));
    EXPECT_EQ(signalOf(pulse, 13), 0) << "each pulse is an impulse";

    // Interval 0 never pulses, while the time goes on.
    auto* idle = build<PulseGenerator>("PulseGenerator", "PulseGenerator_2");
    SimRun quiet({idle});
    OutputTimes none(idle, 13, quiet);
    quiet.stepTo(10000);
    EXPECT_TRUE(none.get().empty());
    EXPECT_EQ(currentTime(idle), "10.00 s");
}

TEST_F(PulseTest, WithoutRepeatOncePerRunAndAResetAllowsOneMore)
{
    auto* pulse = generator("1", "2");
    pulse->setPropertyValue(3, "0");
    SimRun run({pulse});
    OutputTimes out(pulse, 13, run);
    // A pause does not bring a second pulse either.
    run.stepTo(4000);
    // The generator's time stands at 4 s for 500 ms. With repeating on, the 5 s pulse would come
    // at 5500 and show up before 12000.
    run.signal(pulse, 11, 0);
    run.stepTo(4500);
    run.signal(pulse, 11, 1);
    run.stepTo(12000);
    EXPECT_EQ(out.get(), (std::vector<std::int64_t>{3000}));
    // Reset restarts the time and waits StartTime + Interval again.
    run.signal(pulse, 12, 1);
    EXPECT_EQ(currentTime(pulse), "0.00 s");
    // The reset came at 12000, so the new pulse is due at 12000 + 1000 + 2000 = 15000; by 16000 it
    // must be the only addition.
    run.stepTo(16000);
    EXPECT_EQ(out.get(), (std::vector<std::int64_t>{3000, 15000}));
    run.stop();

    // The next run pulses once more.
    SimRun again({pulse});
    // A second log is needed because the first one still stamps with the old run's clock, which
    // stays at 16000.
    OutputTimes second(pulse, 13, again);
    again.stepTo(8000);
    EXPECT_EQ(second.get(), (std::vector<std::int64_t>{3000}));
}

TEST_F(PulseTest, ActiveLowPausesKeepingTimeAndPhase)
{
    auto* pulse = generator("1", "2");
    SimRun run({pulse});
    OutputTimes out(pulse, 13, run);
    // 1.2 s of the 3 s to the first pulse pass before the pause, leaving 1.8 s. Resumed at 5000,
    // the pulse falls at 6800; at 6780 the generator's own time is 2.98 s.
    run.stepTo(1200);
    run.signal(pulse, 11, 0);
    run.stepTo(5000);
    EXPECT_EQ(currentTime(pulse), "1.20 s");
    run.signal(pulse, 11, 1);
    run.stepTo(6780);
    EXPECT_TRUE(out.get().empty());
    run.stepTo(6800);
    EXPECT_EQ(out.get(), (std::vector<std::int64_t>{6800}));
    EXPECT_EQ(currentTime(pulse), "3.00 s");
}

TEST_F(PulseTest, CurrentTimeIsReadOnlyAndADesignTimeResetZeroesIt)
{
    auto* pulse = generator("0", "1");
    SimRun run({pulse});
    run.stepTo(1500);
    // Stopping keeps the last time on display; the zero further down comes from the reset alone.
    run.stop();
    EXPECT_EQ(currentTime(pulse), "1.50 s");
    pulse->setPropertyValue(4, "9");
    EXPECT_EQ(currentTime(pulse), "1.50 s");
    EXPECT_THROW(pulse->getPropertyValueImpl(4), std::logic_error);
    pulse->setStaticSignalValue(12, 1);
    EXPECT_EQ(currentTime(pulse), "0.00 s");
    EXPECT_TRUE(pulse->validatePropertyValue(1, "0"));
    EXPECT_FALSE(pulse->validatePropertyValue(2, "-1"));
    EXPECT_FALSE(pulse->validatePropertyValue(1, "soon"));
}

// ---- PoseMover ----

namespace fs = std::filesystem;

// Property 1 holds the device id, 2 the index of the pose and 3 the duration in seconds. Inputs
// 11, 12 and 13 are Execute, Pause and Cancel; output 14 is the impulse at the end, 15 is high
// from Execute until the end or a cancel, and 16 while paused.
class PoseMoverTest : public SmartStation {
protected:
    void SetUp() override
    {
        SmartStation::SetUp();
        // The controller plug-in's joint action, which design-time Execute invokes.
        receiver = std::make_unique<QObject>();
        QObject* r = receiver.get();
        vtl::ActionManager::inst()->registerSlot(QStringLiteral("vtl.setJointValues"), r, [r] {
            vtl::CommandManager::inst()->pushInternal(new plugin::controller::SetJointValuesCommand(r));
        });
    }
    void TearDown() override
    {
        // The receiver goes last: the slot registered in SetUp and the commands it makes were
        // given its raw pointer.
        SmartStation::TearDown();
        receiver.reset();
    }

    // Imports a shipped device from the library in the binary directory. Null means the action
    // gave no id or the id is not a Device, so callers assert before using it.
    vtl::layout::Device* positioner(const char* file)
    {
        const QString path =
            QString::fromStdString((fs::path(KORVELLE_BIN_DIR) / "library/devices/positioners" / file).string());
        const unsigned id = vtl::ActionManager::inst()
                                ->invokeAction(QStringLiteral("importPositioner"),
                                               {QStringLiteral("Positioner"), path, QVector3D(), QQuaternion()})
                                .toUInt();
        DrainSimulation();
        return id ? sdf::SdfManager::Get<vtl::layout::Device>(id) : nullptr;
    }

    PoseMover* mover(vtl::layout::Device* device, int pose, const char* duration)
    {
        auto* made = build<PoseMover>("PoseMover", "PoseMover_1");
        made->setPropertyValue(1, std::to_string(device->getId()));
        made->setPropertyValue(2, std::to_string(pose));
        made->setPropertyValue(3, duration);
        return made;
    }

    // Looks for the joint's own index, not its position in the list, and drains the simulation
    // before reading.
    static double joint(vtl::layout::Device* device, unsigned index)
    {
        DrainSimulation();
        for (const auto& [i, value] : device->getJointValues())
            if (i == index)
                return value;
        // An unknown index gives NaN, which fails every comparison used on the result, so a
        // missing joint cannot pass as 0.
        return std::nan("");
    }

    std::unique_ptr<QObject> receiver;
};

TEST_F(PoseMoverTest, MovesAllJointsLinearlyAndEndsExactlyOnThePose)
{
    auto* table = positioner("Turntable-500.vtlib");
    ASSERT_NE(table, nullptr);
    auto* move = mover(table, 1, "2");
    EXPECT_EQ(move->getEnumPropertyList(PoseMover::PosePId, std::to_string(table->getId())),
              (std::vector<std::string>{"home_pose", "Ready", "Park"}));
    SimRun run({move});
    OutputTimes executed(move, 14, run);
    OutputTimes executing(move, 15, run);
    run.stepTo(1000);
    run.signal(move, 11, 1);
    EXPECT_EQ(signalOf(move, 15), 1);
    run.stepTo(2000);
    EXPECT_NEAR(joint(table, 1), 45, 1e-9);
    run.stepTo(2980);
    // 1.98 s of 2 s gives 89.1: the last step before the end must neither reach the pose nor lower
    // Executing.
    EXPECT_LT(joint(table, 1), 90);
    EXPECT_EQ(signalOf(move, 15), 1);
    run.stepTo(3000);
    EXPECT_DOUBLE_EQ(joint(table, 1), 90);
    EXPECT_EQ(signalOf(move, 15), 0);
    EXPECT_EQ(executed.get(), (std::vector<std::int64_t>{3000}));
    EXPECT_EQ(executing.get(), (std::vector<std::int64_t>{1000, 3000}));
    run.stepTo(4000);
    EXPECT_EQ(executed.get().size(), 1u);
}

TEST_F(PoseMoverTest, PauseHoldsTheJointsAndExecuteResumesWhereItStopped)
{
    auto* table = positioner("Turntable-500.vtlib");
    ASSERT_NE(table, nullptr);
    auto* move = mover(table, 1, "2");
    SimRun run({move});
    OutputTimes executed(move, 14, run);
    run.stepTo(1000);
    run.signal(move, 11, 1);
    run.stepTo(1500);
    run.signal(move, 12, 1);
    // A second Pause and an Execute while moving change nothing.
    run.signal(move, 12, 1);
    EXPECT_EQ(signalOf(move, 16), 1);
    const double held = joint(table, 1);
    EXPECT_NEAR(held, 22.5, 1e-9);
    run.stepTo(2500);
    EXPECT_DOUBLE_EQ(joint(table, 1), held);
    run.signal(move, 11, 1);
    EXPECT_EQ(signalOf(move, 16), 0);
    // The 1000 ms of pause do not count: 500 ms before it and 1000 ms after it make 1.5 s, or
    // 67.5, and the remaining 500 ms end the move at 4000 rather than 3000.
    run.stepTo(3500);
    EXPECT_NEAR(joint(table, 1), 67.5, 1e-9);
    run.stepTo(3980);
    EXPECT_TRUE(executed.get().empty());
    run.stepTo(4000);
    EXPECT_EQ(executed.get(), (std::vector<std::int64_t>{4000}));
    EXPECT_DOUBLE_EQ(joint(table, 1), 90);
}

TEST_F(PoseMoverTest, CancelWhilePausedLowersPausedThenExecutingWithoutImpulse)
{
    auto* table = positioner("Turntable-500.vtlib");
    ASSERT_NE(table, nullptr);
    auto* move = mover(table, 1, "2");
    SimRun run({move});
    OutputTimes executed(move, 14, run);
    OutputTimes paused(move, 16, run);
    OutputTimes executing(move, 15, run);
    run.signal(move, 11, 1);
    run.stepTo(1000);
    run.signal(move, 12, 1);
    run.stepTo(1200);
    run.signal(move, 13, 1);
    EXPECT_EQ(signalOf(move, 16), 0);
    EXPECT_EQ(signalOf(move, 15), 0);
    EXPECT_EQ(paused.get(), (std::vector<std::int64_t>{1000, 1200}));
    EXPECT_EQ(executing.get(), (std::vector<std::int64_t>{0, 1200}));
    run.stepTo(5000);
    EXPECT_TRUE(executed.get().empty());
    EXPECT_NEAR(joint(table, 1), 45, 1e-9) << "the joints stay where they were";
}

TEST_F(PoseMoverTest, DesignTimeExecuteIsOneUndoStepAndPulsesTheOutputs)
{
    auto* table = positioner("Turntable-500.vtlib");
    ASSERT_NE(table, nullptr);
    auto* move = mover(table, 1, "2");
    auto* commands = vtl::CommandManager::inst();
    const int steps = commands->count();
    // Runs no component; it only supplies the clock the log needs, which stays at 0, so the check
    // is on the number of entries and not on their times.
    SimRun watch({});
    OutputTimes executed(move, 14, watch);
    // The joint action registered in SetUp turns this into one command on the undo stack, and the
    // pose is reached within the call, whatever the duration of 2 s.
    move->setStaticSignalValue(11, 1);
    EXPECT_EQ(commands->count(), steps + 1);
    EXPECT_DOUBLE_EQ(joint(table, 1), 90);
    EXPECT_EQ(executed.get().size(), 1u);
    EXPECT_EQ(signalOf(move, 15), 0);
    commands->undo();
    EXPECT_DOUBLE_EQ(joint(table, 1), 0);
    // Pause and Cancel have nothing to act on outside a run.
    move->setStaticSignalValue(12, 1);
    move->setStaticSignalValue(13, 1);
    EXPECT_EQ(commands->count(), steps + 1);
}

TEST_F(PoseMoverTest, PoseListDependsOnTheMechanismAndBadPosesFailTheStart)
{
    auto* move = build<PoseMover>("PoseMover", "PoseMover_1");
    EXPECT_EQ(move->getDependentPropId(PoseMover::PosePId), 1u);
    EXPECT_EQ(move->getDependentPropId(1), 0u);
    EXPECT_TRUE(move->getEnumPropertyList(PoseMover::PosePId, "0").empty());
    EXPECT_TRUE(move->getEnumPropertyList(PoseMover::PosePId, "987654").empty());
    EXPECT_FALSE(move->validatePropertyValue(3, "-0.5"));
    EXPECT_TRUE(move->validatePropertyValue(3, "0"));

    // A stored pose that leaves out a joint, listed after the shipped ones.
    auto* tilt = positioner("TiltRotate-250.vtlib");
    ASSERT_NE(tilt, nullptr);
    auto pose = tilt->getElement()->touch("mechanism_poses")->append("common_pose");
    pose->Set("name", std::string("Lean"));
    auto state = pose->append("joint_state");
    // Only joint 1 of the two gets an entry, which makes this pose, at index 3, incomplete.
    state->Set("joint_index", 1u);
    state->Set("value", 30.0);
    ASSERT_EQ(tilt->getMechanismPoseNameList().size(), 4u);
    move->setPropertyValue(1, std::to_string(tilt->getId()));
    // 3 is the incomplete pose; 7 lies past the last index, which is 3 with four poses.
    for (const char* index : {"3", "7"}) {
        move->setPropertyValue(2, index);
        try {
            move->start(0);
            FAIL() << "pose " << index << " started";
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), "Invalid value exists for property 'Pose' of PoseMover_1");
        }
    }
    // Through Execute in a run the movement does not start.
    SimRun run({move});
    run.signal(move, 11, 1);
    EXPECT_EQ(signalOf(move, 15), 0);
    run.stepTo(500);
    EXPECT_NEAR(joint(tilt, 1), 0, 1e-9);

    // Duration 0 sets the pose in the first step.
    move->setPropertyValue(2, "1");
    move->setPropertyValue(3, "0");
    run.signal(move, 11, 1);
    run.stepTo(520);
    EXPECT_DOUBLE_EQ(joint(tilt, 1), 45);
    EXPECT_EQ(signalOf(move, 15), 0);

    // A stored pose listing the joints in another order: each joint takes
    // its own entry.
    const JointValues joints = tilt->getJointValues();
    ASSERT_EQ(joints.size(), 2u);
    auto reversed = tilt->getElement()->touch("mechanism_poses")->append("common_pose");
    reversed->Set("name", std::string("Reversed"));
    // Writes the second joint first. Matching by position would give the first joint 10 and the
    // second 30, the reverse of what is expected below.
    for (const auto& [index, value] : {std::pair{joints[1].first, 10.0}, std::pair{joints[0].first, 30.0}}) {
        auto entry = reversed->append("joint_state");
        entry->Set("joint_index", index);
        entry->Set("value", value);
    }
    ASSERT_EQ(tilt->getMechanismPoseNameList().size(), 5u);
    // Three shipped poses and Lean take 0 to 3, so the reversed pose is 4; the duration is still
    // 0, and one step to 540 is enough.
    move->setPropertyValue(2, "4");
    run.signal(move, 11, 1);
    run.stepTo(540);
    EXPECT_DOUBLE_EQ(joint(tilt, joints[0].first), 30);
    EXPECT_DOUBLE_EQ(joint(tilt, joints[1].first), 10);
}

} // namespace
} // namespace pulse_pose_test
