#include "PhysicsTestSupport.h"

#include "common/AppLogger.h"

#include <fstream>
#include <iterator>
#include <limits>

namespace physicstest {
namespace {

using CouplingTest = KinematicTest;

std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Five joints on one base link, each driving its own link: couplings only
// change values, so the tree's shape does not matter here.
std::vector<JointSpec> star(unsigned id, unsigned count)
{
    std::vector<JointSpec> joints;
    for (unsigned i = 1; i <= count; ++i) {
        JointSpec joint;
        joint.index = i;
        joint.parentLink = id + 1;
        joint.childLink = id + 1 + i;
        joints.push_back(joint);
    }
    return joints;
}

std::vector<std::string> starLinks(unsigned count)
{
    return std::vector<std::string>(count + 1, "0 0 0 1 0 0 0");
}

class CouplingFixture : public CouplingTest
{
protected:
    vtl::physics::Mechanism* build(unsigned id, std::vector<JointSpec> joints, const std::string& dependencies)
    {
        return model(device(mechanismXml("device", id, starLinks(static_cast<unsigned>(joints.size())), joints,
                                         dependencies)));
    }

    static std::vector<double> values(const vtl::physics::Mechanism* mechanism)
    {
        std::vector<double> result;
        for (const auto& joint : mechanism->joints())
            result.push_back(mechanism->getJointValue(joint->index()));
        return result;
    }
};

TEST_F(CouplingFixture, Factor_FollowsTheLeadOnly)
{
    auto* mechanism = build(10000, star(10000, 3), factorXml(3, 2, 0.5));
    mechanism->jogJoint(2, 40);
    EXPECT_EQ(values(mechanism), (std::vector<double>{0, 40, 20}));
    mechanism->jogJoint(3, 10);
    EXPECT_EQ(values(mechanism), (std::vector<double>{0, 40, 10}));
}

TEST_F(CouplingFixture, TwoJointsDrivingEachOther_Stop)
{
    auto* mechanism = build(10100, star(10100, 2), factorXml(2, 1, 2) + factorXml(1, 2, 0.5));
    mechanism->jogJoint(1, 10);
    EXPECT_EQ(values(mechanism), (std::vector<double>{10, 20}));
}

TEST_F(CouplingFixture, ChainStopsAtALimit_AndPosesAreStillAnnounced)
{
    auto joints = star(10200, 3);
    joints[1].upper = 15;
    auto* mechanism = build(10200, joints, factorXml(2, 1, 2) + factorXml(3, 2, 2));
    mechanism->jogJoint(1, 5);
    EXPECT_EQ(values(mechanism), (std::vector<double>{5, 10, 20}));

    Events events;
    mechanism->jogJoint(1, 10);
    EXPECT_EQ(values(mechanism), (std::vector<double>{10, 10, 20}));
    EXPECT_EQ(events.log, Events::moved(10200));

    // Out of range, or not a number at all: nothing changes, both announced.
    events.clear();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const double value : {1000.5, -1000.5, nan, std::numeric_limits<double>::infinity()}) {
        mechanism->jogJoint(1, value);
        EXPECT_EQ(values(mechanism), (std::vector<double>{10, 10, 20})) << value;
    }
    EXPECT_EQ(events.log.size(), 8u);
    // Both limits are inclusive.
    mechanism->jogJoint(2, 15);
    EXPECT_EQ(values(mechanism), (std::vector<double>{10, 15, 30}));
}

TEST_F(CouplingFixture, LaterPair_OverwritesWhatAnEarlierOnePropagated)
{
    auto* mechanism = build(10300, star(10300, 2), factorXml(2, 1, 2));
    vtl::physics::SetJointValues(10300, {{1, 10}, {2, 5}});
    EXPECT_EQ(values(mechanism), (std::vector<double>{10, 5}));
}

TEST_F(CouplingFixture, Formulas_ConvertUnitsAndFallBackToZero)
{
    auto joints = star(10400, 6);
    joints[2].revolute = false; // 3: prismatic, driven by a formula of a revolute lead
    joints[3].revolute = false; // 4 and 5: prismatic leads of joint 6
    joints[4].revolute = false;
    joints[5].revolute = false;
    auto* mechanism = build(10400, joints,
                            formulaXml(2, {1}, "a1*2") + formulaXml(3, {1}, "a1*2") +
                                formulaXml(6, {4, 5}, "a1+a2*10"));
    mechanism->jogJoint(1, 45);
    EXPECT_NEAR(mechanism->getJointValue(2), 90, 1e-9);
    EXPECT_DOUBLE_EQ(mechanism->getJointValue(3), 1.5707963267948966);

    // Several leads bind a1, a2 in the dependency's lead order; a change of
    // the second alone uses both current values.
    mechanism->jogJoint(4, 3);
    EXPECT_DOUBLE_EQ(mechanism->getJointValue(6), 3);
    mechanism->jogJoint(5, 2);
    EXPECT_DOUBLE_EQ(mechanism->getJointValue(6), 23);
}

TEST_F(CouplingFixture, FormulaLandingOnALimit_IsTakenThoughRoundedOff)
{
    // 75 degrees through radians and back is 75.00000000000001: a gripper
    // finger mirroring its lead must still reach its end stop.
    auto joints = star(10450, 2);
    joints[0].lower = -75;
    joints[0].upper = 75;
    joints[1].lower = -75;
    joints[1].upper = 75;
    auto* mechanism = build(10450, joints, formulaXml(2, {1}, "-a1"));
    for (const double lead : {75.0, -75.0}) {
        mechanism->jogJoint(1, lead);
        EXPECT_EQ(mechanism->getJointValue(2), -lead) << lead;
    }
    // Further out than round-off is still refused.
    auto mirrored = star(10460, 2);
    mirrored[1].upper = 30;
    auto* other = build(10460, mirrored, formulaXml(2, {1}, "a1"));
    other->jogJoint(1, 30.001);
    EXPECT_EQ(other->getJointValue(2), 0);
}

TEST_F(CouplingFixture, BadFormulas_AreLoggedAndReportedAndLeaveTheDrivenJoint)
{
    struct Case
    {
        const char* formula;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a1*", "formula \"a1*\": "},                             // syntax error
        {"a1/0", "formula \"a1/0\" gives no finite value"},        // infinite
        {"sqrt(-a1)", "formula \"sqrt(-a1)\" gives no finite value"}, // not a number
        {"a7+1", "formula \"a7+1\": "},                           // unknown variable
        {"", "formula \"\": "},                                   // empty
    };
    struct Reported
    {
        std::string id, mechanism, failure;
    };
    std::vector<Reported> reported;
    auto* broker = vtl::broker::SignalBrokerPrivate::inst();
    const auto connection = QObject::connect(
        broker, &vtl::broker::SignalBrokerPrivate::reportEvent,
        [&](std::string id, std::string first, std::string second, std::string) {
            reported.push_back({id, first, second});
        });
    vtl::AppLogger& log = vtl::AppLogger::inst();
    unsigned id = 10500;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        auto* mechanism = build(id, star(id, 2), formulaXml(2, {1}, c.formula));
        mechanism->jogJoint(2, 7);
        reported.clear();
        ::testing::internal::CaptureStdout();
        mechanism->jogJoint(1, 45);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(mechanism->getJointValue(2), 7) << "the driven joint keeps its value";
        EXPECT_EQ(mechanism->getJointValue(1), 45);
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0].id, "30005");
        EXPECT_NE(reported[0].mechanism.find("(" + std::to_string(id) + ")"), std::string::npos)
            << reported[0].mechanism;
        const std::string failure = std::string("joint 2: ") + c.reason;
        EXPECT_EQ(reported[0].failure.rfind(failure, 0), 0u) << reported[0].failure;
        EXPECT_NE(readFile(log.file()).find("Coupling of mechanism " + reported[0].mechanism + ": " + failure),
                  std::string::npos);
        id += 100;
    }
    QObject::disconnect(connection);

    // A stored value outside the limits that a good formula would replace
    // stays too.
    auto joints = star(10990, 2);
    joints[1].lower = 5;
    joints[1].value = 6;
    auto* mechanism = build(10990, joints, formulaXml(2, {1}, "a1*"));
    mechanism->jogJoint(1, 45);
    EXPECT_EQ(mechanism->getJointValue(2), 6);
}

TEST_F(CouplingFixture, DependencyOnAMissingJoint_ReportsItAndLeavesThePoses)
{
    // Inactive, so that building the model does not propagate it already.
    auto joints = star(10700, 1);
    joints[0].active = false;
    auto* mechanism = build(10700, joints, factorXml(9, 1, 2));
    const auto before = mechanism->getLinkPose(10702);
    Events events;
    try {
        mechanism->jogJoint(1, 90);
        ADD_FAILURE() << "joint 9 was found";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "cannot find joint: 9");
    }
    // Joint 1 was stored before the coupling failed, but the failed
    // propagation neither moves its link nor announces anything.
    EXPECT_EQ(mechanism->getJointValue(1), 90);
    EXPECT_TRUE(samePose(mechanism->getLinkPose(10702), before));
    EXPECT_TRUE(events.log.empty());
}

TEST_F(CouplingFixture, InitialValues_OfActiveJointsArePropagatedWhenBuilt)
{
    auto joints = star(10800, 3);
    joints[0].value = 10;
    joints[1].active = false;
    joints[2].value = 20;
    joints[2].active = false;
    auto* mechanism = build(10800, joints, factorXml(2, 1, 3));
    // The inactive joint 2 follows joint 1; the inactive joint 3 keeps its
    // stored value. Every link is posed by its joint's value.
    EXPECT_EQ(values(mechanism), (std::vector<double>{10, 30, 20}));
    EXPECT_TRUE(samePose(mechanism->getLinkPose(10803), turned(0, 0, 0, 30, vtl::rob::Dir(0, 0, 1))));
    EXPECT_TRUE(samePose(mechanism->getLinkPose(10804), turned(0, 0, 0, 20, vtl::rob::Dir(0, 0, 1))));
}

} // namespace
} // namespace physicstest
