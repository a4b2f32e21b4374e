#pragma once

#include "geodesic/ExtendedPolyLine.h"

#include <memory>
#include <string>
#include <vector>

// Debugging aids that look for consecutive points of a cut that coincide;
// they write to standard output. No production path calls them.
namespace geodesic {

// Writes both points and throws std::logic_error "identical points" at the
// first pair of consecutive points less than 1e-4 apart.
void CheckPolylinePoints(const ExtendedPolyLine& polyline);

// A heading, then the check of every curve in order (empty entries pass).
void CheckAllPolylines(const std::vector<std::shared_ptr<ExtendedPolyLine>>& polylines);

// The title and the number of points of all curves.
void PrintPolylinePointTotal(const std::vector<std::shared_ptr<ExtendedPolyLine>>& polylines, const std::string& title);

} // namespace geodesic
