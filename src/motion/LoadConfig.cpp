/*
 * Turns a manipulator element into the arm model: first the kinematic kind, then joint points,
 * axes and limits, then the wrist pose and home values. The kind is settled before the joint loop
 * because it decides which slots joint indices 3 and 7 fill. Values go straight into the caller's
 * config, so an exception part-way leaves it partly filled.
 */
#include "motion/LoadConfig.h"

#include "rob/RobotConfig.h"
#include "sdformat/Element.h"

#include <stdexcept>
#include <string>

namespace vtl::motion {

namespace {

std::string describe(const sdf::Element& manipulator)
{
    return "manipulator " + std::to_string(manipulator.getId()) + " \""
        + manipulator.Get<std::string>("name", std::string()) + "\"";
}

// Point and unit direction feed both the plain arrays and the screw axis, so the two descriptions
// of a joint agree.
void fillSlot(rob::RobotConfig& config, unsigned slot, sdf::Element& joint)
{
    const rob::PosTemplate<double> point = joint.Get<rob::PoseTemplate<double>>("pose").pos;
    const rob::Vec3Template<double> direction = joint.Get<rob::Vec3Template<double>>("axis/xyz").normalized();
    config.jointPoints[slot] = point;
    config.jointAxes[slot] = rob::DirTemplate<double>(direction);
    config.lowerLimits[slot] = joint.Get<double>("axis/limit/lower");
    config.upperLimits[slot] = joint.Get<double>("axis/limit/upper");
    config.setScrewAxis(slot, rob::ScrewAxis(direction.x, direction.y, direction.z, point.x, point.y, point.z));
}

} // namespace

void LoadConfig(rob::RobotConfig& config, std::shared_ptr<sdf::Element> manipulator)
{
    const std::string kind = manipulator->Get<std::string>("kinematic_configuration");
    if (kind == "RRRRRR")
        config.kinematicConfig = rob::RRRRRR;
    else if (kind == "RRRRRR_P")
        config.kinematicConfig = rob::RRRRRR_P;
    else
        throw std::runtime_error(describe(*manipulator) + ": unsupported kinematic configuration \"" + kind + "\"");
    const bool parallel = config.kinematicConfig == rob::RRRRRR_P;

    for (const auto& joint : manipulator->children("joint")) {
        const bool active = joint->Get<bool>("active");
        const unsigned index = joint->Get<unsigned>("index");
        // On a parallel arm the tests for 3 and 7 come before the active test, so these joints are
        // read whether driven or not.
        if (parallel && index == 3) {
            // The parallel link's own joint bounds joint 2 + joint 3.
            config.lowerLimits[6] = joint->Get<double>("axis/limit/lower");
            config.upperLimits[6] = joint->Get<double>("axis/limit/upper");
            continue;
        }
        // Joint 7 takes slot 2, which index 3 left free above.
        if (parallel && index == 7) {
            fillSlot(config, 2, *joint);
            continue;
        }
        if (!active)
            continue;
        // The index addresses fixed six-slot arrays; documents can hold any number.
        if (index < 1 || index > 6)
            throw std::runtime_error(describe(*manipulator) + ": driven joint index " + std::to_string(index)
                                     + " names no joint of a six-axis arm");
        // Indices count from 1 and slots from 0: index 4 fills slot 3.
        fillSlot(config, index - 1, *joint);
    }

    config.zeroTcpPose = rob::Transform(manipulator->Get<rob::PoseTemplate<double>>("wrist/pose").orient,
                                        manipulator->Get<rob::PoseTemplate<double>>("wrist/pose").pos.toVec3());
    // Both calls come after the slots and the wrist pose are filled, so what they read of these is
    // this arm's.
    config.computeScrewAxisInTcp();
    config.computeElbowAngle();

    for (const auto& state : manipulator->touch("mechanism_poses/home_pose")->children("joint_state")) {
        const unsigned index = state->Get<unsigned>("joint_index");
        if (index < 1 || index > 6)
            throw std::runtime_error(describe(*manipulator) + ": home joint index " + std::to_string(index)
                                     + " names no joint of a six-axis arm");
        // A joint the home pose does not list keeps the value config already had.
        config.homeJoint[index - 1] = state->Get<double>("value");
    }
    config.initSphericalWrist();
}

} // namespace vtl::motion
