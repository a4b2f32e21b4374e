/*
 * Flattens a path of segments into float polylines with a start direction, and turns mode names
 * into enum values. BuildPathPreview walks the segments once, carrying an open polyline and a
 * pointer to the segment before, because an arc needs the previous end point. The two mode lookups
 * share enumValue, which searches Qt's meta-object data for the key.
 */
#include "plugins/graphics/model/PreviewPath.h"

#include "qmlgui/model/GeometrySelectModel.h"
#include "qmlgui/model/GeometrySnapModel.h"
#include "rob/TPCircle.h"

#include <QByteArray>
#include <QMetaEnum>

#include <cmath>
#include <stdexcept>

namespace plugin::graphics {

namespace {

using Polyline = vtl::geometry::PointList::Polyline;

void appendPoint(Polyline& line, const double (&p)[3])
{
    line.emplace_back(static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]));
}

vtl::rob::Vec3Template<double> vec(const double (&p)[3])
{
    return {p[0], p[1], p[2]};
}

// The comparison is exact and case-sensitive. It works on the string_view itself, so name needs no
// terminating null, which QMetaEnum::keyToValue would require.
int enumValue(const QMetaEnum& meta, std::string_view name, const char* error)
{
    for (int i = 0; i < meta.keyCount(); ++i) {
        if (name == meta.key(i))
            return meta.value(i);
    }
    throw std::invalid_argument(error);
}

} // namespace

std::optional<PathPreview> BuildPathPreview(const std::vector<Segment>& segments)
{
    if (segments.empty() || segments.front().type != Segment::Line)
        return std::nullopt;
    PathPreview preview;
    Polyline current;
    appendPoint(current, segments.front().start);
    appendPoint(current, segments.front().end);
    const Segment* previous = &segments.front();
    for (std::size_t i = 1; i < segments.size(); ++i) {
        const Segment& segment = segments[i];
        // A change between Direct and the other types closes the open polyline: Line, Arc, Direct,
        // Direct, Line gives three. The clear() brings the moved-from vector back to a known empty
        // state.
        if ((previous->type == Segment::Direct) != (segment.type == Segment::Direct)) {
            preview.polylines.push_back(std::move(current));
            current.clear();
        }
        if (segment.type == Segment::Line || segment.type == Segment::Direct) {
            appendPoint(current, segment.start);
            appendPoint(current, segment.end);
        } else if (segment.type == Segment::Arc) {
            // For an Arc, start is a point the circle passes through on the way; the arc itself
            // sets out from the previous segment's end.
            const vtl::rob::TPCircle arc(vec(previous->end), vec(segment.start), vec(segment.end));
            // The degrees are truncated to a step count: 45.5 degrees gives 45 steps and 46
            // points. The minimum of 2 keeps a tiny arc curved and the division by n valid.
            const int n = std::max(2, static_cast<int>(std::fabs(arc.arcRad * 180.0 / M_PI)));
            for (int k = 0; k <= n; ++k) {
                const auto p = arc.getPoint(static_cast<double>(k) / n);
                current.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
            }
        }
        previous = &segment;
    }
    if (!current.empty())
        preview.polylines.push_back(std::move(current));
    const Segment& first = segments.front();
    // Not normalised: its length is that of the first line, and it is zero when both ends
    // coincide.
    preview.direction = {static_cast<float>(first.end[0] - first.start[0]),
                         static_cast<float>(first.end[1] - first.start[1]),
                         static_cast<float>(first.end[2] - first.start[2])};
    return preview;
}

int GeometrySelectModeValue(std::string_view name)
{
    return enumValue(QMetaEnum::fromType<vtl::gui::GeometrySelectModel::GeometrySelectMode>(), name,
                     "Invalid geometry select mode");
}

int GeometrySnapModeValue(std::string_view name)
{
    return enumValue(QMetaEnum::fromType<vtl::gui::GeometrySnapModel::GeometrySnapMode>(), name,
                     "Invalid geometry snap mode");
}

} // namespace plugin::graphics
