#include "additive/PathCreator.h"

#include "additive/Require.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace additive {

double BeadCrossSection(double width, double height)
{
    const double roundEnds = std::numbers::pi * height * height / 4;
    if (std::fabs(width - height) <= 1e-12)
        return roundEnds;
    return (width - height) * height + roundEnds;
}

double BeadVolume(double width, double height, double length, double overlap)
{
    const double area = BeadCrossSection(width, height);
    if (std::fabs(overlap) <= 1e-16)
        return area * length;
    const double corners = height * height - std::numbers::pi * height * height / 4;
    return (area + overlap * corners) * length;
}

PathCreator::PathCreator(const PathCreatorParams& creatorParams_, const PathFilterParams& filterParams_)
    : creatorParams(creatorParams_)
    , filterParams(filterParams_)
    , closedPathOptionActive(std::fabs(filterParams_.secondOption) > 1e-16)
    , pathOptionActive(filterParams_.optionMode != 2 && filterParams_.firstOption != 0)
    , lengthFilterActive(filterParams_.minimumLength != 0)
{
}

Path PathCreator::Create(const PathAttributes& attributes, const cadcam::G2dPolyLine<double>& polyline,
                         double width, double height) const
{
    Path path;
    path.attributes = attributes;
    if (lengthFilterActive && polyline.GetLength() < filterParams.minimumLength)
        return path;
    if ((closedPathOptionActive && polyline.IsClosed()) || pathOptionActive)
        throw std::logic_error("todo");
    Fill(polyline, width, height, path);
    Require(path.points.size() == path.pointData.size(), "pointCount == dataCount");
    return path;
}

void PathCreator::Fill(const cadcam::G2dPolyLine<double>& polyline, double width, double height, Path& path) const
{
    // A lone point (what a hatch segment of length 0 becomes) has nothing
    // to print; without the length filter it would otherwise end the whole
    // layer at the requirement below.
    if (polyline.GetPointCount() < 2)
        return;
    const std::size_t segCount = polyline.GetSegmentCount();
    const bool feedrateGiven = creatorParams.mode == 0;
    if (!feedrateGiven && creatorParams.mode != 1)
        return;
    // Two equal points are a segment of length 0, not a ring: it yields its
    // one point like any other segment.
    const bool ring = polyline.IsClosed() && polyline.GetPointCount() > 2;
    Require(ring ? segCount > 1 : segCount > 0, "polyline.IsClosed() ? segCount > 1 : segCount > 0");
    if (feedrateGiven)
        Require(creatorParams.feedrate > 0.0, "feedrate > 0.0");
    else
        Require(creatorParams.extrusionrate > 0.0, "extrusionrate > 0.0");
    Require(creatorParams.overlap >= 0.0 && creatorParams.overlap <= 1.0, "overlap >= 0.0 && overlap <= 1.0");

    path.points.reserve(segCount);
    path.pointData.reserve(segCount);
    for (std::size_t i = 0; i < segCount; ++i) {
        const auto& end = polyline[i + 1];
        const double length = (end - polyline[i]).GetLength();
        const double volume = BeadVolume(width, height, length, creatorParams.overlap);
        PathPointData data;
        if (feedrateGiven) {
            data.feedrate = creatorParams.feedrate;
            data.volume = volume;
        } else {
            // A zero-length segment takes the limit of L / (V / e), which
            // does not depend on L, rather than 0 / 0.
            const double rate = creatorParams.extrusionrate;
            data.feedrate = length > 0 ? length / (volume / rate)
                                       : rate / BeadVolume(width, height, 1, creatorParams.overlap);
            data.volume = 0;
        }
        path.points.push_back(end);
        path.pointData.push_back(data);
    }
}

} // namespace additive
