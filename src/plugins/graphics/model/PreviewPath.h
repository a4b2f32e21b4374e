#pragma once

#include "geometry/PointList.h"
#include "rob/Vec3.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace plugin::graphics {

// One piece of a tool path handed in for preview: a Line or Direct runs
// from start to end; an Arc from the previous piece's end through start to
// end. Other types are carried and draw nothing.
struct Segment {
    enum Type : std::int32_t { Line = 0, Arc = 1, Direct = 2 };
    std::int32_t type = Line;
    double start[3] = {0, 0, 0};
    double end[3] = {0, 0, 0};
};

struct PathPreview {
    vtl::geometry::PointList polylines;
    vtl::rob::Vec3Template<float> direction;
};

// The polylines of a path, about one point per degree of arc; Direct pieces
// are never joined to Line and Arc ones. Nothing for an empty path or one
// that does not begin with a Line; an arc without a circle throws
// vtl::rob::TPCircleFail.
std::optional<PathPreview> BuildPathPreview(const std::vector<Segment>& segments);

// The geometry tools' modes by their exact names; std::invalid_argument
// "Invalid geometry select mode" / "Invalid geometry snap mode" otherwise.
int GeometrySelectModeValue(std::string_view name);
int GeometrySnapModeValue(std::string_view name);

} // namespace plugin::graphics
