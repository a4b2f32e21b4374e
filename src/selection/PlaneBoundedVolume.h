#pragma once

#include "visual/Box.h"

#include "rob/Pos.h"
#include "rob/Vec3.h"

#include <cstddef>
#include <vector>

namespace vtl::selection {

struct CameraSnapshot;
class SelectableObject;

// A plane n·x + d = 0 with a unit normal; the order of the three points it is
// made from fixes which side is positive.
class Plane
{
public:
    enum class Side { Positive = 0, Negative = 1, Both = 2 };

    Plane(const rob::PosTemplate<float>& p0, const rob::PosTemplate<float>& p1, const rob::PosTemplate<float>& p2);

    // Both when the box straddles the plane.
    Side side(const visual::Box& box) const;
    // Both when the point lies on the plane.
    Side side(const rob::PosTemplate<float>& point) const;

    rob::Vec3Template<float> normal;
    float d = 0;
};

// The region a camera projects into a screen rectangle: four side walls
// through the corner rays, normals outwards, unbounded in depth.
class PlaneBoundedVolume
{
public:
    enum class Intersection { Inside = 0, Partial = 1, Outside = 2 };

    // Two opposite corners in viewport pixels (origin top left), any order.
    PlaneBoundedVolume(const CameraSnapshot& camera, float x0, float y0, float x1, float y1);

    Intersection intersects(const visual::Box& box) const;
    // On or inside every wall.
    bool contains(const rob::PosTemplate<float>& point) const;
    // Appends the ascending indices of the cloud's points inside the volume
    // at the cloud's pose of its last update; `indices` must be empty.
    std::size_t selectPoints(const SelectableObject& cloud, std::vector<std::size_t>& indices) const;

    std::vector<Plane> planes;
};

} // namespace vtl::selection
