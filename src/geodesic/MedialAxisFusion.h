#pragma once

// Chains the short straight pieces of a medial axis into long contours:
// pieces are followed end to end up to furcations, short dangling branches
// go, chains meeting at a point that joins only two of them are fused, and
// the rest are joined through furcations, longest first.

#include "cadcam/TPoint3d.h"

#include <OpenMesh/Core/Mesh/Handles.hh>

#include <map>
#include <vector>

namespace cadcam {
class DistCalcPolyLineOpt;
}

namespace geodesic {

struct FusionPoint
{
    cadcam::TPoint3d<double> position;
    OpenMesh::FaceHandle face;
    double value = 0;
    double secondValue = 0;
    bool flag0 = false;
    bool flag1 = false;
};

struct FusionSegment
{
    FusionPoint a;
    FusionPoint b;
    OpenMesh::FaceHandle face;
};

using FusedContour = std::vector<FusionPoint>;

// Positions compare exactly, ordered by x, then y, then z.
struct PositionOrder
{
    bool operator()(const cadcam::TPoint3d<double>& p, const cadcam::TPoint3d<double>& q) const
    {
        if (p[0] != q[0])
            return p[0] < q[0];
        if (p[1] != q[1])
            return p[1] < q[1];
        return p[2] < q[2];
    }
};
// Position -> number of segment ends there.
using FurcationMap = std::map<cadcam::TPoint3d<double>, int, PositionOrder>;

// Only mode 1 is carried out; any other mode throws std::runtime_error
// "todo..." once the chains are built and cleaned.
void FuseSegments(int mode, const std::vector<FusionSegment>& segments, std::vector<FusedContour>& out);

bool IsFurcation(const FurcationMap& map, const cadcam::TPoint3d<double>& position);
// One segment end fewer at the position; an entry below 3 goes.
void RemoveEnd(FurcationMap& map, const cadcam::TPoint3d<double>& position);

// Extends the contour at its back (front) by the unused segments that touch
// its end, up to a furcation.
void ExtendBack(const FurcationMap& map, cadcam::DistCalcPolyLineOpt& finder,
                const std::vector<FusionSegment>& segments, FusedContour& contour);
void ExtendFront(const FurcationMap& map, cadcam::DistCalcPolyLineOpt& finder,
                 const std::vector<FusionSegment>& segments, FusedContour& contour);

void CleanUpContours(FurcationMap& map, std::vector<FusedContour>& contours);
void RemoveShortBranches(FurcationMap& map, std::vector<FusedContour>& contours, double minLength);
void FuseAtJoints(FurcationMap& map, std::vector<FusedContour>& contours);
void JoinAtFurcations(const FurcationMap& map, std::vector<FusedContour>& contours);

double ContourLength(const FusedContour& contour);

} // namespace geodesic
