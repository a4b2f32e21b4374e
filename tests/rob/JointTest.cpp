/*
 * Checks the joint-space value types against fixed numbers: quadrants, joint sets, external axes,
 * configurations and the standard speed and zone constants. Boundary tolerances, index bases and
 * error texts are pinned here, so changing one of them in the library means changing a number in a
 * table. Converting a single joint set and converting a list of solutions are held to the same
 * coupling of joints 2 and 3. The tests share no state and can run in any order.
 */
#include "rob/ConfData.h"
#include "rob/ExtJoint.h"
#include "rob/JointSpeed.h"
#include "rob/Quadrant.h"
#include "rob/RobJoint.h"
#include "rob/RobJointA.h"
#include "rob/SpeedData.h"
#include "rob/TargetConfiguration.h"
#include "rob/ZoneData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

using namespace vtl::rob;

// A multiple of 90 belongs to the quadrant nearer zero on both sides: 90 gives 0 and 90.01 gives
// 1, -90 gives -1 and -90.01 gives -2. Angles are not wrapped first, so 720 closes the eighth
// positive quadrant and gives 7. Just below zero there is a small tolerance: -0.0000009 still
// gives 0, -0.000001 gives -1.
TEST(Quadrant, AngleToQuadrantTable)
{
    const struct {
        double angle;
        int quadrant;
    } cases[] = {
        {0, 0}, {45, 0}, {90, 0}, {90.0000011, 1}, {90.01, 1}, {180, 1}, {180.01, 2},
        {-0.0000009, 0}, {-0.000001, -1}, {-45, -1}, {-90, -1}, {-90.0000011, -2}, {-90.01, -2},
        {-180, -2}, {720, 7}, {721, 8}, {-720, -8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AngleToQuadrant(c.angle), c.quadrant) << c.angle;
}

// Quadrants 0 and -1 meet at angle zero, where rounding noise can decide the sign, so they match
// in either order. Other neighbours, such as 1 and 2, stay different.
TEST(Quadrant, CriticalEqualityTable)
{
    const struct {
        int a, b;
        bool equal;
    } cases[] = {{0, -1, true}, {-1, 0, true}, {0, 1, false}, {-1, -2, false}, {3, 3, true}, {1, 2, false}};
    for (const auto& c : cases)
        EXPECT_EQ(AreCriticalEqualQuad(c.a, c.b), c.equal) << c.a << " " << c.b;
}

// Whole turns are taken off until the value lies in the closed range -180 to 180. Both ends stay
// as they come, so 540 ends at 180 but -540 at -180.
TEST(RobJoint, RegulateTable)
{
    const struct {
        double in, out;
    } cases[] = {
        {190, -170}, {-190, 170}, {540, 180}, {-540, -180}, {180, 180}, {-180, -180}, {0, 0}, {725, 5}, {-725, -5},
        {179.5, 179.5}, {3600.25, 0.25},
    };
    for (const auto& c : cases) {
        RobJoint j(c.in, c.in, c.in, c.in, c.in, c.in);
        j.regulate();
        for (unsigned i = 1; i <= 6; ++i)
            EXPECT_DOUBLE_EQ(j[i], c.out) << c.in << " joint " << i;
    }
    // Values that repeated turns never bring into range are left alone
    // instead of looping forever.
    const double inf = std::numeric_limits<double>::infinity();
    // At 1e300 a double does not change when 360 is subtracted, just as infinity does not. For it
    // the test fixes only that the result is in range, not which angle it is.
    RobJoint odd(inf, std::nan(""), 1e300, 0, 0, 0);
    odd.regulate();
    EXPECT_EQ(odd.j1, inf);
    EXPECT_TRUE(std::isnan(odd.j2));
    EXPECT_LE(std::abs(odd.j3), 180);
}

TEST(RobJoint, ValidityCriticalityAndIndices)
{
    // One joint away from the unset value makes the whole set valid. The unset value is matched
    // with a tolerance: joints within 0.0005 of 1e9 still read as unset.
    RobJoint j;
    EXPECT_FALSE(j.isValid());
    j.setJointValue(4, 0);
    EXPECT_TRUE(j.isValid());
    const RobJoint almost(1e9 + 0.0005, 1e9, 1e9, 1e9, 1e9 - 0.0005, 1e9);
    EXPECT_FALSE(almost.isValid());

    // The limit of 0.001 is itself critical, and the test applies on both sides of zero.
    RobJoint c(0, 0.001, 0, 0, 0, 0);
    EXPECT_TRUE(c.isCritical(2));
    c.setJointValue(2, 0.0011);
    EXPECT_FALSE(c.isCritical(2));
    c.setJointValue(2, -0.0011);
    EXPECT_FALSE(c.isCritical(2));

    // The named accessors tolerate a bad index, while the subscript operator throws. Both count
    // joints from 1, so 0 and 7 are outside.
    EXPECT_EQ(c.getJointValue(7), 0.0);
    c.setJointValue(0, 5); // ignored
    EXPECT_EQ(c.j1, 0);
    try {
        (void)c[7];
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "invalid index");
    }
    EXPECT_THROW((void)RobJointA()[0], std::logic_error);
}

TEST(RobJoint, IntermediateDiffAndKinematicConversion)
{
    const RobJoint a(0, 10, 20, 30, 40, 50);
    const RobJoint b(10, 30, 20, -30, 40, 60);
    EXPECT_EQ(RobJoint::Intermediate(a, b, 0).toString(), a.toString());
    EXPECT_EQ(RobJoint::Intermediate(a, b, 1).toString(), b.toString());
    // Each joint is blended on its own, without taking a shorter way round: j4 = 30 + (-30 - 30) *
    // 0.5 = 0.
    EXPECT_EQ(RobJoint::Intermediate(a, b, 0.5).toString(), "{5, 20, 20, 0, 40, 55}");
    EXPECT_EQ(RobJoint::Intermediate(a, b, 2).j1, 20); // t is not limited
    // Absolute differences are summed, so changes in opposite directions do not cancel.
    EXPECT_EQ(a.diff(b), 10 + 20 + 0 + 60 + 0 + 10);

    // With RRRRRR_P the A form holds j2 + j3, here 30 - 10 = 20, and the way back subtracts j2
    // again. RRRRRR, which is also the default, keeps j3 as it is. A round trip therefore needs
    // the same config both ways.
    const RobJoint parallel(0, 30, -10, 0, 0, 0);
    const RobJointA converted = parallel.toRobJointA(RRRRRR_P);
    EXPECT_EQ(converted.j3, 20);
    EXPECT_EQ(converted.toRobJoint(RRRRRR_P).j3, -10);
    EXPECT_EQ(parallel.toRobJointA(RRRRRR).j3, -10);
    EXPECT_EQ(parallel.toRobJointA().j3, -10);
    try {
        parallel.toRobJointA(static_cast<KinematicConfig>(2));
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "KinematicConfig error");
    }
    EXPECT_THROW(converted.toRobJoint(static_cast<KinematicConfig>(-1)), std::logic_error);
}

TEST(ExtJoint, AxesInUseAndArithmetic)
{
    // An axis at exactly 9e9 is not in use. Without an index the question is whether at least one
    // axis is in use.
    ExtJoint e;
    EXPECT_FALSE(e.valid());
    e[1] = 100;
    EXPECT_TRUE(e.valid());
    EXPECT_FALSE(e.isValid(2));
    // Arithmetic must leave the 9e9 marker alone: doubled to 1.8e10, an unused axis would count as
    // in use.
    const ExtJoint doubled = e * 2;
    EXPECT_EQ(doubled.eax_a, 200);
    EXPECT_EQ(doubled.eax_b, 9e9);
    // A sum keeps an axis only where both operands use it. Here one uses axis 1 and the other axis
    // 2, so nothing remains.
    ExtJoint other;
    other.setJointValue(2, 5);
    EXPECT_FALSE((e + other).valid());
    ExtJoint both = e;
    both[2] = 1;
    EXPECT_EQ((both + both).eax_a, 200);
    EXPECT_TRUE(ExtJoint::valid(std::nan(""))); // not exactly 9e9: in use

    try {
        e[7] = 1;
        FAIL() << "no exception";
    } catch (const std::logic_error& ex) {
        EXPECT_STREQ(ex.what(), "invalid index");
    }
    // The const reference selects the const subscript, whose error text differs from the writing
    // one's.
    const ExtJoint& constant = e;
    try {
        (void)constant[7];
        FAIL() << "no exception";
    } catch (const std::logic_error& ex) {
        EXPECT_STREQ(ex.what(), "Invalid ExtJoint index: 7");
    }
    // Unlike RobJoint's, these named accessors throw on a bad index.
    EXPECT_THROW((void)e.getJointValue(0), std::logic_error);
    EXPECT_THROW(e.setJointValue(0, 1), std::logic_error);
}

TEST(ConfData, ComparisonsAndCriticalEquality)
{
    // The first three numbers are the quadrants of joints 1, 4 and 6. Adjacency lets joint 1's
    // quadrant differ by 2 but not 3, and the fourth number by 1 but not 2.
    const ConfData base(0, 0, 0, 1);
    EXPECT_TRUE(base.isAdjacent(ConfData(2, 0, 0, 1)));
    EXPECT_FALSE(base.isAdjacent(ConfData(3, 0, 0, 1)));
    EXPECT_TRUE(base.isAdjacent(ConfData(0, 0, 0, 2)));
    EXPECT_FALSE(base.isAdjacent(ConfData(0, 0, 0, 3)));
    // 1 + 2 + 3 = 6; the fourth number, 1 against 7, is left out.
    EXPECT_EQ(base.diff146(ConfData(-1, 2, 3, 7)), 6);
    EXPECT_EQ(base.getQuadrant(2), 0);
    EXPECT_EQ(ConfData(1, 4, 6, 0).getQuadrant(4), 4);

    // Joint 1 at zero matches quadrant 0 or -1; joint 4 away from zero must match exactly.
    const RobJoint joints(0, 10, 10, 45, 10, 0);
    // Joint 6 is at zero too, so its -1 matches 0. The fourth number has no such leeway.
    const ConfData c(0, 0, -1, 2);
    EXPECT_TRUE(c.isCriticalEqual(joints, ConfData(-1, 0, 0, 2)));
    EXPECT_FALSE(c.isCriticalEqual(joints, ConfData(-1, -1, 0, 2)));
    EXPECT_FALSE(c.isCriticalEqual(joints, ConfData(-1, 0, 0, 3)));
    EXPECT_TRUE(c.isCriticalEqual(joints.toRobJointA(), ConfData(-1, 0, 0, 2)));
}

TEST(JointSpeed, ZeroBasedIndices)
{
    // Joints count from 0 here, so 5 is the last one.
    JointSpeed s;
    s.setSpeed(5, 3);
    EXPECT_EQ(s(5), 3);
    EXPECT_THROW(s.setSpeed(6, 1), std::out_of_range);
    s.setZero();
    EXPECT_EQ(s(5), 0);
}

TEST(TargetConfiguration, ConversionKeepsOrderAndConfigurations)
{
    TargetConfiguration set;
    EXPECT_TRUE(set.hasNoSolution());
    // An empty set converts whatever the config.
    EXPECT_TRUE(set.toTargetConfigurationA(static_cast<KinematicConfig>(9)).hasNoSolution());
    // A solution's joints and configuration are tied only by their position in two arrays, so
    // conversion must keep the order. The coupled j3 values are 30 - 10 = 20 and -5 + 15 = 10.
    set.add(RobJoint(0, 30, -10, 0, 0, 0), ConfData(0, 0, 0, 1));
    set.add(RobJoint(0, -5, 15, 0, 0, 0), ConfData(-1, 0, 0, 4));
    EXPECT_FALSE(set.hasNoSolution());
    const TargetConfigurationA a = set.toTargetConfigurationA(RRRRRR_P);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a.joints[0].j3, 20);
    EXPECT_EQ(a.joints[1].j3, 10);
    EXPECT_EQ(a.confs[1], ConfData(-1, 0, 0, 4));
    EXPECT_THROW(set.toTargetConfigurationA(static_cast<KinematicConfig>(2)), std::logic_error);
}

TEST(StandardValues, SpeedAndZoneConstants)
{
    const struct {
        const SpeedData& speed;
        double tcp;
    } speeds[] = {
        {SpeedData::v5, 5}, {SpeedData::v10, 10}, {SpeedData::v20, 20}, {SpeedData::v30, 30},
        {SpeedData::v40, 40}, {SpeedData::v50, 50}, {SpeedData::v60, 60}, {SpeedData::v80, 80},
        {SpeedData::v100, 100}, {SpeedData::v150, 150}, {SpeedData::v200, 200}, {SpeedData::v300, 300},
        {SpeedData::v400, 400}, {SpeedData::v500, 500}, {SpeedData::v600, 600}, {SpeedData::v800, 800},
        {SpeedData::v1000, 1000}, {SpeedData::v1500, 1500}, {SpeedData::v2000, 2000}, {SpeedData::v2500, 2500},
        {SpeedData::v3000, 3000}, {SpeedData::v4000, 4000}, {SpeedData::v5000, 5000}, {SpeedData::v6000, 6000},
        {SpeedData::v7000, 7000},
    };
    for (const auto& s : speeds) {
        EXPECT_EQ(s.speed.v_tcp, s.tcp);
        EXPECT_EQ(s.speed.v_ori, 500);
        EXPECT_EQ(s.speed.v_leax, 5000);
        EXPECT_EQ(s.speed.v_reax, 1000);
    }

    // The largest 32-bit value marks a zone without a CNT number; 0 cannot, since CNT0 uses it.
    // This field is all that separates fine from FINE.
    constexpr std::uint32_t none = 4294967295u;
    const struct {
        const ZoneData& zone;
        bool finep;
        double sizes[6];
        std::uint32_t cnt;
    } zones[] = {
        {ZoneData::fine, true, {0, 0, 0, 0, 0, 0}, none},
        {ZoneData::FINE, true, {0, 0, 0, 0, 0, 0}, 0},
        {ZoneData::z0, false, {0.3, 0.3, 0.3, 0.03, 0.3, 0.03}, none},
        {ZoneData::z1, false, {1, 1, 1, 0.1, 1, 0.1}, none},
        {ZoneData::z5, false, {5, 8, 8, 0.8, 8, 0.8}, none},
        {ZoneData::z10, false, {10, 15, 15, 1.5, 15, 1.5}, none},
        {ZoneData::z15, false, {15, 23, 23, 2.3, 23, 2.3}, none},
        {ZoneData::z20, false, {20, 30, 30, 3, 30, 3}, none},
        {ZoneData::z30, false, {30, 45, 45, 4.5, 45, 4.5}, none},
        {ZoneData::z40, false, {40, 60, 60, 6, 60, 6}, none},
        {ZoneData::z50, false, {50, 75, 75, 7.5, 75, 7.5}, none},
        {ZoneData::z60, false, {60, 90, 90, 9, 90, 9}, none},
        {ZoneData::z80, false, {80, 120, 120, 12, 120, 12}, none},
        {ZoneData::z100, false, {100, 150, 150, 15, 150, 15}, none},
        {ZoneData::z150, false, {150, 225, 225, 23, 225, 23}, none},
        {ZoneData::z200, false, {200, 300, 300, 30, 300, 30}, none},
        {ZoneData::CNT0, false, {0, 0, 0, 0, 0, 0}, 0},
        {ZoneData::CNT1, false, {0, 0, 0, 0, 0, 0}, 1},
        {ZoneData::CNT5, false, {0, 0, 0, 0, 0, 0}, 5},
        {ZoneData::CNT10, false, {0, 0, 0, 0, 0, 0}, 10},
        {ZoneData::CNT15, false, {0, 0, 0, 0, 0, 0}, 15},
        {ZoneData::CNT20, false, {0, 0, 0, 0, 0, 0}, 20},
        {ZoneData::CNT30, false, {0, 0, 0, 0, 0, 0}, 30},
        {ZoneData::CNT40, false, {0, 0, 0, 0, 0, 0}, 40},
        {ZoneData::CNT50, false, {0, 0, 0, 0, 0, 0}, 50},
        {ZoneData::CNT60, false, {0, 0, 0, 0, 0, 0}, 60},
        {ZoneData::CNT80, false, {0, 0, 0, 0, 0, 0}, 80},
        {ZoneData::CNT100, false, {0, 0, 0, 0, 0, 0}, 100},
    };
    for (const auto& z : zones) {
        SCOPED_TRACE(z.sizes[0]);
        EXPECT_EQ(z.zone.finep, z.finep);
        // The order here must follow the columns of sizes. From z5 up, the second column is 1.5
        // times the first with halves rounded up, and the fourth a tenth of the second, rounded
        // likewise: 15 gives 23 and 2.3.
        const double actual[] = {z.zone.pzoneTcp, z.zone.pzoneOri, z.zone.pzoneEax,
                                 z.zone.zoneOri, z.zone.zoneLeax, z.zone.zoneReax};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(actual[i], z.sizes[i]) << "size " << i;
        EXPECT_EQ(z.zone.cnt, z.cnt);
    }
}

TEST(ZoneData, EqualityIgnoresCnt)
{
    // Code that cares about cnt has to compare it separately, as CNT0 and CNT100 count as equal.
    EXPECT_TRUE(ZoneData() == ZoneData::fine);
    EXPECT_TRUE(ZoneData() == ZoneData::FINE);
    EXPECT_FALSE(ZoneData::z0 == ZoneData::fine);
    EXPECT_TRUE(ZoneData::CNT0 == ZoneData::CNT100);
    ZoneData a = ZoneData::z10, b = ZoneData::z10;
    b.pzoneTcp += 0.0000009;
    EXPECT_TRUE(a == b);
    // Starts from a again, so that the earlier offset does not add up.
    b.pzoneTcp = a.pzoneTcp + 0.000002;
    EXPECT_FALSE(a == b);
    EXPECT_EQ(ZoneData(false, 7u).cnt, 7u);
}
