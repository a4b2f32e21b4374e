#pragma once

#include "visual/Box.h"

#include "rob/Pos.h"
#include "rob/Pose.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vtl::selection {

class BVH;
class BVHPrimitive;
class PointCloudObject;
class SensitivePoints;
struct CameraSnapshot;

// A screen rectangle in normalised device coordinates.
struct NdcRect
{
    float minX, minY, maxX, maxY;
};

// A free-hand polygon over the view, in normalised device coordinates, with
// the camera snapshot that projects the world onto it.
class LassoSelector
{
public:
    enum class Coverage { Disjoint = 0, Covered = 1, Overlap = 2 };
    enum class CandidateKind : std::int32_t { Whole = 0, Split = 1 };
    using Candidate = std::pair<CandidateKind, BVHPrimitive*>;
    using Selection = std::unordered_map<unsigned, std::vector<std::size_t>>;

    // The lasso in viewport pixels (origin top left; z ignored).
    LassoSelector(const CameraSnapshot& camera, const std::vector<rob::PosTemplate<float>>& lasso);

    // Even-odd test; a polygon of fewer than 3 points holds nothing.
    bool contains(float x, float y) const;
    bool crossesRect(const NdcRect& rect) const;
    Coverage classifyRect(const NdcRect& rect) const;
    // A box given in the frame of the pose; a corner at or behind the eye
    // makes it Overlap, so its points are tested one by one.
    Coverage classifyBox(const visual::Box& box, const rob::PoseTemplate<float>& pose) const;
    std::vector<Candidate> collect(const BVH& hierarchy, const rob::PoseTemplate<float>& pose) const;
    // Appends the cloud's points inside the lasso to its visual's entry; the
    // chunks run on a bounded pool and a failure reaches the caller.
    void selectPointCloud(PointCloudObject* object, Selection& result) const;
    // The chunk's points (at the pose) that project inside the lasso.
    void testPoints(const SensitivePoints& chunk, const rob::PoseTemplate<float>& pose,
                    std::vector<std::uint32_t>& out) const;

    static bool SegmentsIntersect(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);

    std::vector<std::pair<float, float>> polygon;

private:
    const CameraSnapshot& camera;
};

} // namespace vtl::selection
