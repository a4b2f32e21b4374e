#pragma once

#include "rob/Pose.h"

namespace vtl::visual {

// The scene draws in float; the station keeps its poses in double.
inline rob::PoseTemplate<float> toFloatPose(const rob::PoseTemplate<double>& pose)
{
    return rob::PoseTemplate<float>(pose);
}

} // namespace vtl::visual
