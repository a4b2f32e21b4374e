#include "rob/ConfData.h"
#include "rob/RobJoint.h"
#include "rob/RobotConfig.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vtl::rob;

namespace {

// Joint 1 turns about the downward vertical, so joint 1 at -170 puts the
// wrist centre (on +x at zero joint values, 100 behind the flange) at a base
// angle of 170. The elbow angle is 0: joint 3 must exceed 0 to count as up.
RobotConfig downwardArm()
{
    RobotConfig model;
    model.jointAxes = {Dir(0, 0, -1), Dir(0, 1, 0), Dir(0, 1, 0), Dir(1, 0, 0), Dir(0, 1, 0), Dir(1, 0, 0)};
    model.jointPoints = {Pos(0, 0, 0),     Pos(150, 0, 450), Pos(800, 0, 1050),
                         Pos(800, 0, 1250), Pos(800, 0, 1250), Pos(800, 0, 1250)};
    model.zeroTcpPose = Transform(Rotation(1.5707963267948966, Dir(0, 1, 0)), Vec3(900, 0, 1250));
    model.computeElbowAngle();
    return model;
}

} // namespace

TEST(ConfDataFromRobJoint, ConfigurationOfJointValues)
{
    const RobotConfig model = downwardArm();
    ASSERT_EQ(model.getElbowAngleDeg(), 0);
    struct Case {
        const char* what;
        RobJoint q;
        ConfData expected;
    };
    const std::vector<Case> cases{
        {"all zero: front and wrist positive, but not up", RobJoint(0, 0, 0, 0, 0, 0), ConfData(0, 0, 0, 2)},
        {"wrist just negative", RobJoint(0, 0, 1, 0, -0.0001, 0), ConfData(0, 0, 0, 1)},
        {"170 against -170 is not wrapped", RobJoint(-170, 0, 1, 0, 30, 0), ConfData(-2, 0, 0, 4)},
        {"quadrants of joints 1, 4 and 6", RobJoint(30, 0, 1, 100, 30, -100), ConfData(0, 1, -2, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ConfData conf = ConfData::FromRobJoint(c.q, model);
        EXPECT_EQ(conf.toString(), c.expected.toString());
        EXPECT_EQ(conf, model.getRobTarget(c.q).confData);
    }
}
