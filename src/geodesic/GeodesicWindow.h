#pragma once

// The records the exact geodesic propagator keeps on a mesh: the windows of
// the edges and the per-vertex, per-edge and per-halfedge records stored in
// the named mesh properties "vdata_", "edata_" and "hdata_".

#include <algorithm>

namespace db {

// An interval [b0, b1] of an edge reached in a straight line from one
// unfolded pseudo-source; kinds: 0 point source, 1 plane wave, 2 vertex
// window, 3 linear window.
template <class Handle>
struct Window
{
    double minDistance = 0;
    int kind = 0;
    double b0 = 0;
    double b1 = 0;
    double d0 = 0;
    double d1 = 0;
    int id = 0;
    double sigma = 0;
    Handle halfedge;
    double mergeError = 0;
    bool fromSource = false;

    Window() = default;
    Window(int id, int kind, double b0, double b1, double d0, double d1, double sigma, Handle halfedge,
           double mergeError = 0, bool fromSource = false)
        : kind(kind), b0(b0), b1(b1), d0(d0), d1(d1), id(id), sigma(sigma), halfedge(halfedge),
          mergeError(mergeError), fromSource(fromSource)
    {
        UpdateMinDistance();
    }

    void UpdateMinDistance() { minDistance = sigma + std::min(d0, d1); }
};

// Queue order: nearer windows first, older windows first among equals.
template <class Handle>
struct WindowOrder
{
    bool operator()(const Window<Handle>* a, const Window<Handle>* b) const
    {
        if (a->minDistance != b->minDistance)
            return a->minDistance < b->minDistance;
        return a->id < b->id;
    }
};

// A position in the 2D frame of an edge.
struct EdgePoint2
{
    double x = 0;
    double y = 0;
};

// A face laid into the frame of one of its edges: the corners (0, 0),
// (x1, 0) and (x2, y2); e0 the edge itself, e2 the side meeting the origin,
// e1 the side meeting x1.
struct FaceUnfolding
{
    double x1 = 0;
    double x2 = 0;
    double y2 = 0;
    double e0 = 0;
    double e1 = 0;
    double e2 = 0;
};

// A ray in the 2D frame of an edge: start point and unit direction.
struct Ray2
{
    EdgePoint2 start;
    EdgePoint2 dir;
};

// Where two rays A + a*dirA and B + b*dirB meet: count 1 for one crossing,
// 0 for parallel rays, 2 for parallel rays from the same start; a and b
// are 1e308 unless count is 1.
struct RayCrossing
{
    double a = 1e308;
    double b = 1e308;
    int count = 0;
};

// The boundary rays of a window through its two ends, and the distance
// (without sigma) it gives at the third vertex of the face it enters.
struct WindowRaySet
{
    bool ok = false;
    double d2 = 0;
    Ray2 c0;
    Ray2 c1;
};

// Two neighbouring windows of one edge whose rays leave part of the next
// face unreached.
template <class Handle>
struct GapRecord
{
    double leftB1 = 0;
    double rightB0 = 0;
    double leftDistance = 0;
    double rightDistance = 0;
    double leftDirX = 0;
    double rightDirX = 0;
    Handle halfedge;
    double mergeError = 0;
};

} // namespace db

// The per-vertex record shared through the property "vdata_"; distance2 is
// the second distance field of the two-field drive curves.
struct VertexData
{
    double distance = 1e308;
    bool inside = true;
    bool onCurve = false;
    bool excluded = false;
    double distance2 = 1e308;
};

// Records kept per edge ("edata_") and per halfedge ("hdata_") for other
// code on the mesh; the propagation leaves them alone.
struct EdgeData
{
    int flags = 0;
};

struct HalfedgeData
{
    int flags = 0;
};
