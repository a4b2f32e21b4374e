/*
 * Computes values for the targets between chosen key targets, once for orientations and once for
 * external axes. Both constructors do the whole job: forEachGap sorts the keys and passes on each
 * stretch between neighbours, and the callback appends one id and one value per in-between target,
 * so equal indices in the two result vectors belong together. Targets before the first key or
 * after the last get no result.
 */
#include "process/Interpolation.h"

#include "task/DataItem.h"

#include "rob/Rotation.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace vtl::process {

namespace {

using Rotation = vtl::rob::RotationTemplate<double>;
using Orient = vtl::rob::OrientTemplate<double>;

// Calls gap(a, b) for each pair of neighbouring sorted keys with a target
// between them; nothing with fewer than two targets.
template <typename Gap>
void forEachGap(std::size_t count, std::vector<std::uint64_t> keys, Gap&& gap)
{
    if (count < 2)
        return;
    for (const std::uint64_t k : keys)
        if (k >= count)
            throw std::out_of_range("The key index " + std::to_string(k) + " is past the " + std::to_string(count)
                                    + " targets");
    // The keys are a copy, so the caller's list keeps its order. Keys 4, 0, 4 become 0, 4, 4:
    // gap(0, 4) runs once, and the duplicate fails the test below.
    std::sort(keys.begin(), keys.end());
    for (std::size_t p = 1; p < keys.size(); ++p)
        if (keys[p] > keys[p - 1] + 1)
            gap(keys[p - 1], keys[p]);
}

const vtl::task::RobTargetDataItem& robTarget(const vtl::task::DataItem* item, const char* what)
{
    // The cast gives null for a null item as well as for another type, so both end in the
    // exception.
    const auto* target = dynamic_cast<const vtl::task::RobTargetDataItem*>(item);
    if (!target)
        throw std::invalid_argument(std::string(what) + " is no robot target");
    return *target;
}

Orient orientOf(const vtl::task::RobTargetDataItem& item)
{
    return item.getValue<vtl::rob::RobTarget>().orient;
}

} // namespace

InterpolateTargetOrientation::InterpolateTargetOrientation(const std::vector<vtl::task::DataItem*>& targets,
                                                           const std::vector<std::uint64_t>& keyIndices,
                                                           std::uint32_t fixedAxis_)
    : fixedAxis(fixedAxis_)
{
    doInterp(targets, keyIndices);
}

void InterpolateTargetOrientation::doInterp(const std::vector<vtl::task::DataItem*>& targets,
                                            const std::vector<std::uint64_t>& keyIndices)
{
    forEachGap(targets.size(), keyIndices, [&](std::uint64_t a, std::uint64_t b) {
        const Orient from = orientOf(robTarget(targets[a], "The first key target"));
        const Orient to = orientOf(robTarget(targets[b], "The second key target"));
        // Counts the targets strictly between the keys: for keys 0 and 4, n is 3 and t takes 0.25,
        // 0.5 and 0.75.
        const std::uint64_t n = b - a - 1;
        for (std::uint64_t k = 1; k <= n; ++k) {
            const double t = static_cast<double>(k) / static_cast<double>(n + 1);
            Orient q = Rotation::Slerp(from, to, t);
            if (fixedAxis != 0)
                alignOrientationToReference(q, orientOf(robTarget(targets[a + k], "A target between keys")));
            orientations.push_back(q);
            ids.push_back(targets[a + k]->getId());
        }
    });
}

// Turns the reference about its own pivot axis until its aligned axis comes as near as it can to
// that of the slerped orientation. With axis 3, an identity reference and a slerp of 30 degrees
// about Z, d is (0.87, 0.5, 0) and the result is that same turn.
void InterpolateTargetOrientation::alignOrientationToReference(Orient& orientation, const Orient& reference) const
{
    vtl::rob::Vec3Template<double> pivot(1, 0, 0), aligned(0, 1, 0);
    if (fixedAxis == 2) {
        pivot = {0, 1, 0};
        aligned = {0, 0, 1};
    } else if (fixedAxis == 3) {
        pivot = {0, 0, 1};
        aligned = {1, 0, 0};
    }
    const Rotation q(orientation);
    const Rotation ref(reference);
    const vtl::rob::Vec3Template<double> d = q * aligned;
    const vtl::rob::Vec3Template<double> g = ref * pivot;
    const vtl::rob::Vec3Template<double> f = ref * aligned;
    if (std::abs(d.dot(f) - 1.0) <= 1e-5) {
        orientation = reference;
        return;
    }
    const double l = d.dot(g);
    // With d along the pivot, its projection across the pivot has almost no length and gives no
    // direction to turn to.
    if (std::abs(std::abs(l) - 1.0) <= 1e-5) {
        orientation = reference;
        return;
    }
    const vtl::rob::Vec3Template<double> r = (d - g * l).normalized();
    const double c = r.dot(f);
    if (std::abs(c - 1.0) <= 1e-5) {
        orientation = reference;
        return;
    }
    double angle = std::acos(std::clamp(c, -1.0, 1.0));
    // acos gives only the size of the angle; the side of f on which r lies gives its sign.
    const vtl::rob::Vec3Template<double> s = g.cross(f).normalized();
    if (s.dot(r) < 0)
        angle = -angle;
    orientation = Orient(Rotation(angle, g) * ref);
}

InterpolateExternalAxis::InterpolateExternalAxis(const std::vector<vtl::task::DataItem*>& targets,
                                                 const std::vector<std::uint64_t>& keyIndices)
{
    forEachGap(targets.size(), keyIndices, [&](std::uint64_t a, std::uint64_t b) {
        const vtl::rob::ExtJoint from = getExtJointFromTarget(targets[a]);
        const vtl::rob::ExtJoint to = getExtJointFromTarget(targets[b]);
        for (std::uint64_t i = a + 1; i < b; ++i) {
            vtl::rob::ExtJoint e;
            // Axes count from 1. Going from 10 to 30 over keys 2 and 6, targets 3, 4 and 5 get 15,
            // 20 and 25.
            for (unsigned j = 1; j <= 6; ++j)
                if (from.isValid(j) && to.isValid(j))
                    e[j] = from[j] + (to[j] - from[j]) / static_cast<double>(b - a) * static_cast<double>(i - a);
            extJoints.push_back(e);
            ids.push_back(targets[i]->getId());
        }
    });
}

vtl::rob::ExtJoint InterpolateExternalAxis::getExtJointFromTarget(const vtl::task::DataItem* item)
{
    if (const auto* rob = dynamic_cast<const vtl::task::RobTargetDataItem*>(item))
        return rob->getExtJoint();
    if (const auto* joint = dynamic_cast<const vtl::task::JointTargetDataItem*>(item))
        return joint->getExtJoint();
    // Another kind of item is no error here, unlike for orientations; it yields a default
    // ExtJoint.
    return {};
}

} // namespace vtl::process
