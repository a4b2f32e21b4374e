#include "plugins/taskdata/model/TrackConfiguration.h"

#include "physics/World.h"
#include "sdformat/SdfManager.h"
#include "task/DataItem.h"
#include "task/MoveInst.h"

#include <algorithm>
#include <optional>

namespace plugin::taskdata {

namespace {

// The robot target of an item whose move exists; null otherwise.
vtl::task::RobTargetDataItem* movedTarget(vtl::task::DataItem* item)
{
    auto* target = dynamic_cast<vtl::task::RobTargetDataItem*>(item);
    if (!target)
        return nullptr;
    const unsigned move = target->getInstructionId();
    return move != 0 && sdf::SdfManager::ExistsAs<vtl::task::MoveInst>(move) ? target : nullptr;
}

}  // namespace

void TrackConfiguration::configure(const Joint* joint, const Pose& deviceWorldPose, const Pose& mfWorldPose)
{
    if (!joint)
        return;
    m_axisJoint1 = joint;
    m_deviceWorldPose = deviceWorldPose;
    m_mfWorldPose = mfWorldPose;
}

void TrackConfiguration::configureDual(const Joint* joint1, const Joint* joint2, const Pose& deviceWorldPose,
                                       const Pose& mfWorldPose)
{
    if (!joint1 || !joint2)
        return;
    m_axisJoint1 = joint1;
    m_axisJoint2 = joint2;
    m_deviceWorldPose = deviceWorldPose;
    m_mfWorldPose = mfWorldPose;
}

void TrackConfiguration::calculate(std::vector<vtl::task::DataItem*>& targets, CalcType type, double offset,
                                   bool secondAxis) const
{
    const Joint* joint = axisJoint(secondAxis);
    if (targets.empty() || !joint || joint->logicalAxis < 1 || joint->logicalAxis > 6)
        return;
    const Pose jointWorldZeroPose = m_deviceWorldPose * joint->pose;
    const vtl::rob::Vec3Template<double> axisWorld = (jointWorldZeroPose.rotation() * joint->axis).normalized();
    const auto along = [&](unsigned id) {
        return (vtl::physics::GetWorldPose(id).pos - m_mfWorldPose.pos).dot(axisWorld);
    };

    std::optional<double> fixed;
    switch (type) {
    case CalcType::FixedPosition:
        fixed = offset;
        break;
    case CalcType::FixedStartPosition:
        fixed = along(targets.front()->getId()) + offset;
        break;
    case CalcType::FixedMiddlePosition: {
        std::vector<double> values;
        for (auto* item : targets) {
            if (dynamic_cast<vtl::task::RobTargetDataItem*>(item))
                values.push_back(along(item->getId()));
        }
        if (!values.empty()) {
            const auto [low, high] = std::minmax_element(values.begin(), values.end());
            fixed = (*low + *high) / 2 + offset;
        }
        break;
    }
    case CalcType::Follow:
        break;
    }

    for (auto* item : targets) {
        auto* target = movedTarget(item);
        if (!target)
            continue;
        double value = fixed ? *fixed : along(target->getId()) + offset;
        // Limits given the wrong way round clamp nothing.
        if (joint->softLower <= joint->softUpper)
            value = std::clamp(value, joint->softLower, joint->softUpper);
        auto robTarget = target->getValue<vtl::rob::RobTarget>();
        robTarget.extJoint.setJointValue(joint->logicalAxis, value);
        target->setValue(robTarget);
    }
}

void TrackConfiguration::calculateDual(std::vector<vtl::task::DataItem*>& targets, CalcType type1, CalcType type2,
                                       double offset1, double offset2) const
{
    calculate(targets, type1, offset1, false);
    calculate(targets, type2, offset2, true);
}

}  // namespace plugin::taskdata
