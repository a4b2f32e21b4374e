#pragma once

#include "selection/Result.h"

#include "rob/Dir.h"
#include "rob/Line.h"
#include "rob/Pos.h"
#include "rob/Triangle.h"
#include "rob/Vec3.h"

#include <optional>
#include <stdexcept>
#include <utility>

class gp_Pnt;

namespace vtl::selection {

// A triangle without a normal: its vertices are collinear or coincide.
class SurfaceNormalNotAvailable : public std::logic_error
{
public:
    SurfaceNormalNotAvailable() : std::logic_error("Surface normal is not available") {}
};

// A point of a projection plane.
struct Vec2f
{
    float x = 0;
    float y = 0;
};

// The single-precision geometry of picking: triangle-triangle and
// segment-triangle intersection, distances to lines and planes.
class Math
{
public:
    using Pos = rob::PosTemplate<float>;
    using Vec = rob::Vec3Template<float>;
    using Dir = rob::DirTemplate<float>;
    using Segment = rob::LineTemplate<float>;
    using Triangle = rob::TriangleTemplate<float>;

    static constexpr float epsilon = 0.001f;

    Math() = default;
    Math(const Math&) = default;
    Math(Math&&) = default;
    Math& operator=(const Math&) { return *this; }
    Math& operator=(Math&&) { return *this; }

    // The triangles intersect or touch.
    static bool Intersect(const Triangle& t1, const Triangle& t2);
    // Where the segment first meets the triangle: depth is the parameter along
    // the segment in [0, 1]. A degenerate triangle is never hit.
    static Result Intersect(const Segment& segment, const Triangle& triangle);
    // One point common to both triangles, else the origin.
    static Pos GetIntersectionPoint(const Pos& v0, const Pos& v1, const Pos& v2, const Pos& u0, const Pos& u1,
                                    const Pos& u2);
    static float DistancePointLine(const Pos& p, const Pos& a, const Pos& b);
    static float DistancePointLine(const Pos& p, const Pos& a, const Dir& dir);
    static float DistancePointPlane(const Pos& p, const Pos& a, const Pos& b, const Pos& c);
    // Positive on the side of the triangle's Newell normal.
    static float SignedDistancePointPlane(const Pos& p, const Pos& a, const Pos& b, const Pos& c);
    // (true, distance) when p lies clearly above the plane of a, b, c.
    static std::pair<bool, float> PointOutsideOfPlane(const Pos& p, const Pos& a, const Pos& b, const Pos& c);
    static bool PointOutsideOfPlane(const Pos& p, const Pos& a, const Dir& n);

    static bool isEqual(float a, float b);
    static bool isZero(float x);
    // Strictly inside, either winding; points on an edge are outside.
    static bool pointInTriangle2D(Vec2f p, Vec2f a, Vec2f b, Vec2f c);
    static bool pointInTriangle3D(const Pos& p, const Pos& a, const Pos& b, const Pos& c);
};

// The distance from a point to an edge's curve and the parameter of the
// nearest curve point; empty for an edge without a curve or a failed search.
std::optional<std::pair<double, double>> distanceToEdge(const gp_Pnt& point, const TopoDS_Edge& edge);

// The world length of one screen pixel at that distance from the scene
// camera; empty without a camera or a viewport.
std::optional<float> pixelSizeAt(float distance);

} // namespace vtl::selection
