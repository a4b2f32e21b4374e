#pragma once

#include "cadcam/TMesh.h"

#include <cstdint>
#include <vector>

namespace cadcam {

// Each coordinate rounded to a multiple of step, halves away from zero; a
// step of exactly 0 leaves the point as it is.
TPoint3d<double> RoundPointToStep(const TPoint3d<double>& p, double step);

// Merges the points whose coordinates rounded to step are equal (step 0:
// exact duplicates), drops points no triangle uses and numbers the rest in
// order of first use. A merged point keeps the coordinates of its first use.
void MergeCoincidentPoints(TMesh<double>& mesh, double step);

// What MergeCoincidentPoints would make of the mesh, leaving it as it is:
// the kept points, and per triangle corner (three per triangle, in order)
// its kept point's number.
void MergedCorners(const TMesh<double>& mesh, double step, std::vector<TPoint3d<double>>& points,
                   std::vector<std::uint32_t>& corners);

} // namespace cadcam
