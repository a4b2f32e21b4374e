#pragma once

#include "cadcam/G2dPolyLine.h"
#include "cadcam/TMesh.h"

#include <cstdint>
#include <vector>

// One list of closed or open 2D polylines per layer, index 0 at the bottom.
using LayerPolylines = std::vector<std::vector<cadcam::G2dPolyLine<double>>>;

// True when no polyline of any layer is empty.
bool HasNoEmptyPolylines(const LayerPolylines& slices);

// Cuts the mesh with the planes z = start + i step, i = 0 ... sliceCount - 1
// (normal +z for a positive step, -z otherwise) and replaces slices by one
// entry per plane holding the section chains projected onto XY. A plane
// that misses the mesh gets an empty entry. Throws std::logic_error for a
// start, step or tolerance that is not finite.
void SliceMesh(const cadcam::TMesh<double>& mesh, double start, double step, std::uint64_t sliceCount, double tolerance,
               LayerPolylines& slices);

// Evenly spaced planes of one SliceMesh call.
struct SliceRun
{
    double start = 0;
    double step = 0;
    std::uint64_t sliceCount = 0;
};

// SliceMesh for each run in turn, its entries appended in run order; the
// mesh is prepared for slicing once for all runs.
void SliceMeshRuns(const cadcam::TMesh<double>& mesh, const std::vector<SliceRun>& runs, double tolerance,
                   LayerPolylines& slices);
