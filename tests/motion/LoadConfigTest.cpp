#include "layout/MechanismTestSupport.h"

#include "motion/LoadConfig.h"
#include "rob/RobotConfig.h"
#include "sdformat/Element.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using vtl::motion::LoadConfig;
using vtl::rob::RobotConfig;

namespace {

struct JointSpec {
    unsigned index;
    double x;
    double z;
    std::string axis = "0 1 0";
    double lower = -170;
    double upper = 170;
    bool active = true;
};

std::string jointXml(const JointSpec& j)
{
    return "<joint><index>" + std::to_string(j.index) + "</index><pose>" + std::to_string(j.x) + " 0 " +
           std::to_string(j.z) + " 1 0 0 0</pose><axis><xyz>" + j.axis + "</xyz><limit><lower>" +
           std::to_string(j.lower) + "</lower><upper>" + std::to_string(j.upper) + "</upper></limit></axis><active>" +
           (j.active ? "true" : "false") + "</active></joint>";
}

std::shared_ptr<sdf::Element> manipulator(const std::string& kind, const std::string& children)
{
    const std::string xml = "<manipulator id=\"31000\"><name>IRB</name>" +
                            (kind.empty() ? std::string() : "<kinematic_configuration>" + kind +
                                                                "</kinematic_configuration>") +
                            children + "<wrist><pose>900 0 1250 0.7071067811865476 0 0.7071067811865476 0</pose>"
                                       "</wrist></manipulator>";
    return layouttest::parseStation(xml)->get("manipulator");
}

std::string sixJoints(bool joint4Active = true)
{
    return jointXml({1, 0, 0, "0 0 2", -180, 180}) + jointXml({2, 150, 450}) + jointXml({3, 150, 1050}) +
           jointXml({4, 800, 1250, "1 0 0", -180, 180, joint4Active}) + jointXml({5, 800, 1250}) +
           jointXml({6, 800, 1250, "1 0 0"});
}

TEST(LoadConfig, SerialArmFillsItsSlotsAndHomeValues)
{
    RobotConfig model;
    LoadConfig(model, manipulator("RRRRRR",
                                  sixJoints() + "<mechanism_poses><home_pose><joint_state><joint_index>5</joint_index>"
                                                "<value>30</value></joint_state></home_pose></mechanism_poses>"));
    EXPECT_EQ(model.kinematicConfig, vtl::rob::RRRRRR);
    EXPECT_DOUBLE_EQ(model.jointAxes[0].z, 1.0);
    EXPECT_DOUBLE_EQ(model.jointPoints[2].z, 1050);
    EXPECT_DOUBLE_EQ(model.lowerLimits[1], -170);
    EXPECT_DOUBLE_EQ(model.getScrewAxis(1).v.x, -450);
    EXPECT_DOUBLE_EQ(model.zeroTcpPose.translation.x, 900);
    EXPECT_TRUE(model.sphericalWrist);
    EXPECT_NEAR(model.getElbowAngleRad(), std::atan2(650, 200), 1e-12);
    // Home values not listed stay as they were.
    EXPECT_EQ(model.homeJoint, (std::array<double, 6>{0, 0, 0, 0, 30, 0}));

    RobotConfig partial;
    LoadConfig(partial, manipulator("RRRRRR", sixJoints(false)));
    EXPECT_DOUBLE_EQ(partial.jointPoints[3].x, 0);
    EXPECT_DOUBLE_EQ(partial.upperLimits[3], 0);
}

TEST(LoadConfig, ParallelArmTakesJointSevenAndBoundsTheSumByJointThree)
{
    RobotConfig model;
    const std::string joints = jointXml({1, 0, 0, "0 0 1"}) + jointXml({2, 150, 450}) +
                               jointXml({3, 999, 999, "1 0 0", -60, 80}) + jointXml({4, 800, 1250, "1 0 0"}) +
                               jointXml({5, 800, 1250}) + jointXml({6, 800, 1250, "1 0 0"}) +
                               jointXml({7, 150, 1050, "0 1 0", -100, 110, false});
    LoadConfig(model, manipulator("RRRRRR_P", joints));
    EXPECT_EQ(model.kinematicConfig, vtl::rob::RRRRRR_P);
    EXPECT_DOUBLE_EQ(model.jointPoints[2].z, 1050);
    EXPECT_DOUBLE_EQ(model.jointAxes[2].y, 1);
    EXPECT_DOUBLE_EQ(model.lowerLimits[2], -100);
    EXPECT_DOUBLE_EQ(model.upperLimits[2], 110);
    EXPECT_DOUBLE_EQ(model.lowerLimits[6], -60);
    EXPECT_DOUBLE_EQ(model.upperLimits[6], 80);
    EXPECT_FALSE(model.isJointAllowed(1, 50, 50));
    EXPECT_TRUE(model.isJointAllowed(1, 50, 20));
}

TEST(LoadConfig, JointWithoutAxisReadsTheSchemaDefaults)
{
    RobotConfig model;
    LoadConfig(model, manipulator("RRRRRR", "<joint><index>1</index></joint>"));
    EXPECT_DOUBLE_EQ(model.jointAxes[0].z, 1);
    EXPECT_DOUBLE_EQ(model.lowerLimits[0], -1e16);
    EXPECT_DOUBLE_EQ(model.upperLimits[0], 1e16);
}

TEST(LoadConfig, AnArmWithoutHomePosesGainsTheDefaultOnes)
{
    RobotConfig model;
    const auto arm = manipulator("RRRRRR", sixJoints());
    LoadConfig(model, arm);
    EXPECT_TRUE(arm->exists("mechanism_poses/home_pose"));
    EXPECT_EQ(model.homeJoint[0], 0.0);
}

TEST(LoadConfig, DocumentsItCannotModelAreRefusedNamingTheManipulator)
{
    const struct {
        std::string kind;
        std::string children;
        const char* fault;
    } cases[] = {
        {"", sixJoints(), "schema default None"},
        {"RRRRRRR", sixJoints(), "unknown kind"},
        {"RRRRRR", jointXml({7, 0, 0}), "driven joint 7 on a serial arm"},
        {"RRRRRR_P", jointXml({0, 0, 0}), "driven joint 0"},
        {"RRRRRR", "<mechanism_poses><home_pose><joint_state><joint_index>0</joint_index></joint_state></home_pose>"
                   "</mechanism_poses>",
         "home joint 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        RobotConfig model;
        try {
            LoadConfig(model, manipulator(c.kind, c.children));
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("\"IRB\""), std::string::npos) << error.what();
        }
    }
    RobotConfig model;
    EXPECT_THROW(LoadConfig(model, manipulator("RRRRRR", jointXml({1, 0, 0, "0 0 0"}))), std::overflow_error);
}

} // namespace
