#pragma once

#include "rob/ExtJoint.h"
#include "rob/Orient.h"

#include <cstdint>
#include <vector>

namespace vtl::task {
class DataItem;
}

namespace vtl::process {

// Orientations for the targets between key targets, slerped between the two
// neighbouring keys. fixedAxis 1, 2, 3 keeps that axis (X, Y, Z) of each
// in-between target's own orientation. Results in ids/orientations, ascending.
// std::out_of_range for a key past the list; std::invalid_argument for a key
// (or, with a fixed axis, an in-between target) that is no robot target.
class InterpolateTargetOrientation
{
public:
    InterpolateTargetOrientation(const std::vector<vtl::task::DataItem*>& targets,
                                 const std::vector<std::uint64_t>& keyIndices, std::uint32_t fixedAxis);

    std::uint32_t fixedAxis = 0;
    std::vector<std::uint32_t> ids;
    std::vector<vtl::rob::OrientTemplate<double>> orientations;

private:
    void doInterp(const std::vector<vtl::task::DataItem*>& targets, const std::vector<std::uint64_t>& keyIndices);
    void alignOrientationToReference(vtl::rob::OrientTemplate<double>& orientation,
                                     const vtl::rob::OrientTemplate<double>& reference) const;
};

// External-axis values for the targets between key targets, linear between
// the keys; an axis not in use on either key stays unused.
// std::out_of_range for a key past the list.
class InterpolateExternalAxis
{
public:
    InterpolateExternalAxis(const std::vector<vtl::task::DataItem*>& targets,
                            const std::vector<std::uint64_t>& keyIndices);

    std::vector<vtl::rob::ExtJoint> extJoints;
    std::vector<std::uint32_t> ids;

private:
    static vtl::rob::ExtJoint getExtJointFromTarget(const vtl::task::DataItem* item);
};

} // namespace vtl::process
