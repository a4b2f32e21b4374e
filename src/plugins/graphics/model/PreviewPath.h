#pragma once

#include "geometry/PointList.h"
#include "rob/Vec3.h"
#include "sdk/SdkMetaTypes.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace plugin::graphics {

// Segment, the piece of a path handed in for preview, is declared with the
// other types that travel through calls by name.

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
