#pragma once

#include "cadcam/G2dPolyLine.h"
#include "cadcam/TPoint2d.h"

#include <cstdint>
#include <vector>

namespace additive {

// The feed rate and the extruded volume of the segment ending at a point.
struct PathPointData
{
    double feedrate = 0;
    double volume = 0;
};

// type: 0 wall, 3 solid form of the parallel infill, 4 infill; the wall
// index is the wall level for walls and -1 otherwise.
struct PathAttributes
{
    std::int32_t type = 0;
    double width = 0;
    std::int64_t wallIndex = -1;
};

// A printable path: the polyline's points after its first one (where the
// link to the path ends), each with the data of the segment ending there.
struct Path
{
    std::vector<cadcam::TPoint2d<double>> points;
    std::vector<PathPointData> pointData;
    PathAttributes attributes;

    bool IsEmpty() const { return points.empty(); }
};

struct PathCreatorParams
{
    double overlap = 0.2;
    double feedrate = 1.0;
    double extrusionrate = 1.0;
    // 0: the feed rate is given; 1: the extrusion rate is given.
    std::int32_t mode = 0;
};

struct PathFilterParams
{
    double firstOption = 0;
    double secondOption = 0;
    double minimumLength = 0.1;
    // 2 switches the first option off.
    std::int32_t optionMode = 0;
};

// The cross-section of a bead of width w and height h: a rectangle with two
// half-round ends (a circle when w equals h).
double BeadCrossSection(double width, double height);
// A bead of length L; the overlap fraction o of the two corner areas that a
// rectangular bead would have beyond the round ends is added.
double BeadVolume(double width, double height, double length, double overlap);

class PathCreator
{
public:
    PathCreator(const PathCreatorParams& creatorParams, const PathFilterParams& filterParams);

    // An empty path when the polyline is shorter than the minimum length.
    // Throws std::logic_error "todo" for the path options, which are not
    // implemented.
    Path Create(const PathAttributes& attributes, const cadcam::G2dPolyLine<double>& polyline, double width,
                double height) const;

private:
    void Fill(const cadcam::G2dPolyLine<double>& polyline, double width, double height, Path& path) const;

    PathCreatorParams creatorParams;
    PathFilterParams filterParams;
    bool closedPathOptionActive = false;
    bool pathOptionActive = false;
    bool lengthFilterActive = false;
};

} // namespace additive
