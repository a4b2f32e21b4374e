/*
 * Grows or shrinks polylines with Clipper's offsetter. The input's box, enlarged for growth, sets
 * a scale unless the parameters fix one; points, distances and arc tolerance are multiplied by it,
 * and the resulting tree is converted back to polylines. The general functions take a full
 * parameter set, applied in one step or in two, while the fixed forms share one helper and set
 * only what their join type uses. Empty input gives empty output before a scale is needed.
 */
#include "additiveutils/Offset.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace additiveutils {

namespace {

ClipperLib::JoinType ClipperJoin(std::int32_t join)
{
    switch (join) {
    case JOIN_ROUND: return ClipperLib::jtRound;
    case JOIN_SQUARE: return ClipperLib::jtSquare;
    case JOIN_MITER: return ClipperLib::jtMiter;
    }
    throw std::logic_error(
        "params.joinType == JOIN_ROUND || params.joinType == JOIN_SQUARE || params.joinType == JOIN_MITER");
}

ClipperLib::EndType ClipperOpenEnd(std::int32_t end)
{
    // Looked up per polyline, so an invalid open end type is reported only once an open polyline
    // turns up. The exception is a std::logic_error and passes through Guarded unchanged.
    switch (end) {
    case END_ROUND: return ClipperLib::etOpenRound;
    case END_SQUARE: return ClipperLib::etOpenSquare;
    case END_BUTT: return ClipperLib::etOpenButt;
    }
    throw std::logic_error("params.openEndType == END_ROUND || params.openEndType == END_SQUARE || "
                           "params.openEndType == END_BUTT");
}

ClipperLib::EndType ClipperClosedEnd(std::int32_t end)
{
    switch (end) {
    case CLOSE_POLYGON: return ClipperLib::etClosedPolygon;
    case CLOSE_LINE: return ClipperLib::etClosedLine;
    }
    throw std::logic_error("params.closedEndType == CLOSE_POLYGON || params.closedEndType == CLOSE_LINE");
}

bool TreatedAsClosed(const cadcam::G2dPolyLine<double>& polyline)
{
    // A polyline of a single point is handled as open even if it reports itself closed, and so
    // gets the open end type.
    return polyline.IsClosed() && polyline.GetPointCount() > 1;
}

// The box of the input, grown by twice the largest growth so the grown
// result stays inside the range the scale is chosen for.
double ScaleFor(const Polylines& polylines, double growth)
{
    cadcam::G2dBoundingBox<double> box = clipperhelper::BoundingBox(polylines);
    if (growth > 0)
        box.Inflate(2 * growth);
    return clipperhelper::ComputeScale(box, true);
}

// Adds every polyline with the join type and the end type of its kind.
void AddPolylines(ClipperLib::ClipperOffset& offsetter, const Polylines& polylines, double scale,
                  ClipperLib::JoinType join, std::int32_t closedEnd, std::int32_t openEnd)
{
    for (const auto& polyline : polylines) {
        const ClipperLib::EndType end =
            TreatedAsClosed(polyline) ? ClipperClosedEnd(closedEnd) : ClipperOpenEnd(openEnd);
        offsetter.AddPath(clipperhelper::ToPath(polyline, scale), join, end);
    }
}

// The fixed-form offsets: library defaults, then the one setting given.
void OffsetWith(const Polylines& polylines, double delta, ClipperLib::JoinType join, ClipperLib::EndType openEnd,
                double miterLimit, double arcTolerance, Polylines& out)
{
    if (polylines.empty()) {
        out.clear();
        return;
    }
    const double scale = ScaleFor(polylines, delta);
    clipperhelper::Guarded([&] {
        ClipperLib::ClipperOffset offsetter;
        if (join == ClipperLib::jtMiter)
            offsetter.MiterLimit = miterLimit;
        // The tolerance is a length, so it needs the same scale as the points: 0.01 at scale 1024
        // becomes 10.24 integer units. The miter limit is a multiple of the offset distance and is
        // passed unscaled.
        if (join == ClipperLib::jtRound)
            offsetter.ArcTolerance = arcTolerance * scale;
        for (const auto& polyline : polylines)
            offsetter.AddPath(clipperhelper::ToPath(polyline, scale), join,
                              TreatedAsClosed(polyline) ? ClipperLib::etClosedPolygon : openEnd);
        ClipperLib::PolyTree tree;
        offsetter.Execute(tree, delta * scale);
        clipperhelper::TreeToPolylines(tree, scale, out);
    });
}

} // namespace

OffsetParams MiterOffsetParams(double miterLimit)
{
    OffsetParams params;
    params.joinType = JOIN_MITER;
    params.openEndType = END_SQUARE;
    params.miterLimit = miterLimit;
    // Arc tolerance affects round joins and ends only, so it has no influence on this mitred,
    // square-ended set. Fields not assigned here keep the defaults of OffsetParams.
    params.arcTolerance = 0.25;
    return params;
}

OffsetParams RoundOffsetParams(double arcTolerance)
{
    OffsetParams params;
    params.joinType = JOIN_ROUND;
    params.openEndType = END_ROUND;
    params.miterLimit = 2.0;
    params.arcTolerance = arcTolerance;
    return params;
}

OffsetParams SquareOffsetParams()
{
    OffsetParams params;
    params.joinType = JOIN_SQUARE;
    params.openEndType = END_SQUARE;
    params.miterLimit = 2.0;
    params.arcTolerance = 0.25;
    return params;
}

void Offset(const Polylines& polylines, double delta, const OffsetParams& params, Polylines& out)
{
    if (polylines.empty()) {
        out.clear();
        return;
    }
    // A fixed scale bypasses the box, so the caller has to choose one that keeps the grown
    // coordinates in range.
    const double scale = params.useFixedScale ? params.fixedScale : ScaleFor(polylines, delta);
    const ClipperLib::JoinType join = ClipperJoin(params.joinType);
    clipperhelper::Guarded([&] {
        ClipperLib::ClipperOffset offsetter(params.miterLimit, params.arcTolerance * scale);
        AddPolylines(offsetter, polylines, scale, join, params.closedEndType, params.openEndType);
        ClipperLib::PolyTree tree;
        offsetter.Execute(tree, delta * scale);
        clipperhelper::TreeToPolylines(tree, scale, out);
    });
}

void OffsetTwice(const Polylines& polylines, double first, double second, const OffsetParams& params,
                 Polylines& out)
{
    if (polylines.empty()) {
        out.clear();
        return;
    }
    double scale = params.fixedScale;
    if (!params.useFixedScale) {
        // If either step grows, the largest magnitude among the steps and their sum counts. For
        // -0.75 then 0.25 the candidates are 0.75, 0.25 and 0.5, so growth is 0.75 and the box is
        // inflated by 1.5. When neither step grows, the input's own box is enough.
        const double growth = (first > 0 || second > 0)
                                  ? std::max({std::fabs(first), std::fabs(second), std::fabs(first + second)})
                                  : 0;
        scale = ScaleFor(polylines, growth);
    }
    const ClipperLib::JoinType join = ClipperJoin(params.joinType);
    clipperhelper::Guarded([&] {
        ClipperLib::ClipperOffset offsetter(params.miterLimit, params.arcTolerance * scale);
        AddPolylines(offsetter, polylines, scale, join, params.closedEndType, params.openEndType);
        ClipperLib::PolyTree tree;
        offsetter.Execute(tree, first * scale);
        // Without this the original polylines would still be loaded and be offset again by the
        // second distance, together with the first result.
        offsetter.Clear();
        for (ClipperLib::PolyNode* node = tree.GetFirst(); node; node = node->GetNext())
            offsetter.AddPath(node->Contour, join,
                              node->IsOpen() ? ClipperOpenEnd(params.openEndType)
                                             : ClipperClosedEnd(params.closedEndType));
        offsetter.Execute(tree, second * scale);
        clipperhelper::TreeToPolylines(tree, scale, out);
    });
}

void OffsetMiter(const Polylines& polylines, double delta, double miterLimit, Polylines& out)
{
    // The 0 is the arc tolerance, which OffsetWith ignores unless the join is round.
    OffsetWith(polylines, delta, ClipperLib::jtMiter, ClipperLib::etOpenSquare, miterLimit, 0, out);
}

void OffsetRound(const Polylines& polylines, double delta, double arcTolerance, Polylines& out)
{
    // Here the 0 stands in the miter limit's place and is ignored, as the join is not mitred.
    OffsetWith(polylines, delta, ClipperLib::jtRound, ClipperLib::etOpenRound, 0, arcTolerance, out);
}

void OffsetSquare(const Polylines& polylines, double delta, Polylines& out)
{
    OffsetWith(polylines, delta, ClipperLib::jtSquare, ClipperLib::etOpenSquare, 0, 0, out);
}

} // namespace additiveutils

namespace additive {

additiveutils::OffsetParams ToOffsetParams(const OffsetCornerParams& corner)
{
    if (corner.cornerType == 0)
        return additiveutils::RoundOffsetParams(corner.arcTolerance);
    if (corner.cornerType == 1)
        return additiveutils::MiterOffsetParams(corner.miterLimit);
    // Corner types other than 0 and 1 end up here without an error, and neither the arc tolerance
    // nor the miter limit of the corner is used.
    return additiveutils::SquareOffsetParams();
}

} // namespace additive
