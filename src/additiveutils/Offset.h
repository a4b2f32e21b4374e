#pragma once

#include "additiveutils/ClipperHelper.h"

#include <cstdint>

namespace additiveutils {

enum JoinType : std::int32_t { JOIN_MITER = 0, JOIN_SQUARE = 1, JOIN_ROUND = 2 };
enum OpenEndType : std::int32_t { END_BUTT = 0, END_ROUND = 1, END_SQUARE = 2 };
enum ClosedEndType : std::int32_t { CLOSE_LINE = 0, CLOSE_POLYGON = 1 };

struct OffsetParams
{
    std::int32_t useFixedScale = 0;
    std::int32_t joinType = JOIN_MITER;
    std::int32_t openEndType = END_SQUARE;
    std::int32_t closedEndType = CLOSE_POLYGON;
    double fixedScale = 0;
    double miterLimit = 2.0;    // in multiples of the offset distance
    double arcTolerance = 0.25; // model units
};

OffsetParams MiterOffsetParams(double miterLimit);
OffsetParams RoundOffsetParams(double arcTolerance);
OffsetParams SquareOffsetParams();

// Closed polylines (more than one point) are offset as areas, the others
// as strokes with end caps; a positive delta grows areas. The output is
// the result tree depth-first, closed contours closed; an empty input
// gives an empty output.
void Offset(const Polylines& polylines, double delta, const OffsetParams& params, Polylines& out);
// An offset by first and then of its result by second, at one scale.
void OffsetTwice(const Polylines& polylines, double first, double second, const OffsetParams& params,
                 Polylines& out);
void OffsetMiter(const Polylines& polylines, double delta, double miterLimit, Polylines& out);
void OffsetRound(const Polylines& polylines, double delta, double arcTolerance, Polylines& out);
void OffsetSquare(const Polylines& polylines, double delta, Polylines& out);

} // namespace additiveutils

namespace additive {

// The corner setting of walls, solid infill and offset infill: 0 round,
// 1 miter, anything else square.
struct OffsetCornerParams
{
    std::int32_t cornerType = 0;
    double miterLimit = 2.0;
    double arcTolerance = 0.05;
};

additiveutils::OffsetParams ToOffsetParams(const OffsetCornerParams& corner);

} // namespace additive
