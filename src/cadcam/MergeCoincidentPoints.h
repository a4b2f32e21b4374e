#pragma once

#include "cadcam/TMesh.h"

namespace cadcam {

// Each coordinate rounded to a multiple of step, halves away from zero; a
// step of exactly 0 leaves the point as it is.
TPoint3d<double> RoundPointToStep(const TPoint3d<double>& p, double step);

// Merges the points whose coordinates rounded to step are equal (step 0:
// exact duplicates), drops points no triangle uses and numbers the rest in
// order of first use. A merged point keeps the coordinates of its first use.
void MergeCoincidentPoints(TMesh<double>& mesh, double step);

} // namespace cadcam
