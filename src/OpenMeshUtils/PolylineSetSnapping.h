#pragma once

#include "cadcam/DistCalcPolyLineOpt.h"
#include "cadcam/G3dPolyLine.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace cadcam {

using SharedPolyLine = std::shared_ptr<G3dPolyLine<double>>;
using SharedPolyLineSet = std::vector<SharedPolyLine>;
using DistCalcSet = std::vector<std::shared_ptr<DistCalcPolyLineOpt>>;

// Where one point of a polyline lands on the nearest polyline of a set.
struct PointProjection
{
    TPoint3d<double> point;
    double parameter = 0;     // 0 at the segment's first vertex, 1 at its second
    std::uint64_t segment = 0;
    double distance = 1e308;
    std::uint64_t polyline = 0;
};

// Per segment of one polyline: (length up to its first vertex, its length),
// then a closing (total length, 0).
class SegmentLengthTable
{
public:
    std::vector<std::pair<double, double>> entries;

    static double ArcLength(const std::vector<SegmentLengthTable>& tables, std::size_t polyline, std::size_t segment,
                            double parameter);
    static double TotalLength(const std::vector<SegmentLengthTable>& tables, std::size_t polyline);
};

void BuildSegmentLengthTable(const G3dPolyLine<double>& polyline, SegmentLengthTable& table);

// A vertex to be inserted into segment `segment` of a target polyline.
struct PointInsertion
{
    std::uint64_t segment = 0;
    double parameter = 0;
    TPoint3d<double> point;
};

// Makes two sets of polylines that run along each other share vertices
// there: polylines of a that do not follow b are left out, the others are
// moved onto b with matching vertices inserted into b, and then points of b
// near the kept polylines of a are moved onto them the same way. Changes
// are made on the shared polylines in place; a's vector is not shortened.
// x is the distance within which polylines count as running together.
void SnapPolylineSets(const DistCalcSet& calculatorsOfB, double x, SharedPolyLineSet a, SharedPolyLineSet& b);

// One pass: source points onto the target set. With filter, source
// polylines that do not follow the target are removed from source and the
// rest snapped completely; without it, only points within x move.
void SnapPolylinesOnto(const DistCalcSet& calculatorsOfTarget, bool filter, double x, SharedPolyLineSet& source,
                       SharedPolyLineSet& target);

// One calculator per polyline, in order.
void MakeDistCalcs(const SharedPolyLineSet& polylines, DistCalcSet& calculators);

// Drops every point exactly equal to the one before it.
void RemoveRepeatedPoints(const SharedPolyLineSet& polylines);

} // namespace cadcam
