#pragma once

#include "cadcam/G3dPolyLine.h"
#include "camcore/CContour.h"
#include "misc/ExtendedObject.h"

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

namespace camcore {

// Tool-path polylines nested as passes of slices, and the contours made of
// them, nested the same way.
using PolyLineSlice = std::vector<cadcam::G3dPolyLine<double>>;
using PolyLinePass = std::vector<PolyLineSlice>;
using ContourSlice = std::list<std::shared_ptr<CContour>>;
using ContourPass = std::list<ContourSlice>;

// Appends one contour pass per input pass. The fourth value has no effect.
// On a failure the passes already appended stay and the failing pass is
// dropped.
void PassesToContours(const std::vector<PolyLinePass>& passes, double toolRadius, double depth, double secondValue,
                      double fourthValue, std::list<ContourPass>& output);
ContourPass PassToContours(const PolyLinePass& pass, double toolRadius, double depth, double secondValue);
// Polylines of fewer than two points are skipped.
ContourSlice SliceToContours(const PolyLineSlice& slice, double toolRadius, double depth, double secondValue);

// Points below the polyline by depth along +z, sides from the travel
// direction, closed when the ends coincide within 1e-12.
std::shared_ptr<CContour> PolyLineToContour(const cadcam::G3dPolyLine<double>& polyline, double toolRadius,
                                            double depth, double secondValue);

// An empty contour whose reference is the polyline's extension.
std::shared_ptr<CContour> MakeContour(const misc::ExtendedObject<cadcam::G3dPolyLine<double>, std::uint64_t>& polyline,
                                      double depth, double secondValue);

// The tool point is the given point with the unit up as axis and the tool
// radius as axis length; the surface point lies depth below it. Throws
// std::logic_error "Convertion failed: unexpected equal virtual surface and
// offset points" for a zero up.
std::shared_ptr<CIntersectionPoint> MakeContourPoint(const cadcam::TPoint3d<double>& point, double toolRadius,
                                                     double depth, double secondValue,
                                                     const cadcam::TPoint3d<double>& side,
                                                     const cadcam::TPoint3d<double>& up);

} // namespace camcore
