#pragma once

#include "process/TargetPose.h"

#include <memory>
#include <vector>

namespace vtl::task {
class FeatureShape;
class MfgShape;
} // namespace vtl::task

namespace vtl::process {

// Exact targets around circles, rectangles, regular polygons and slots.
class FeatureTargetPoseGenerator
{
public:
    // Empty for a kind it does not know. std::invalid_argument for a polygon of
    // fewer than three sides.
    static std::vector<TargetPose> Generate(const vtl::task::FeatureShape& feature, const PathGenParams& params);
    // One list per shape; a shape without a feature gives an empty list.
    static std::vector<std::vector<TargetPose>>
    Generate(const std::vector<std::shared_ptr<vtl::task::MfgShape>>& shapes, const PathGenParams& params);
};

} // namespace vtl::process
