#pragma once

#include "rob/Dir.h"
#include "rob/Pos.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vtl::task {
class MoveInst;
}

namespace vtl::visual {

// Whether three points lie on one line, judged on unit directions
// (|u x v|^2 < 1e-4). Points that coincide count as collinear: they span no
// circle, so what joins them is drawn straight.
bool IsCollinear(const rob::PosTemplate<float>& a, const rob::PosTemplate<float>& b,
                 const rob::PosTemplate<float>& c);

// Where a path arrow sits: mid-way along its leg, pointing along travel, at
// the scale of the leg (legs of 200 and more get the full cone).
struct ArrowPlacement
{
    rob::PosTemplate<float> position;
    rob::DirTemplate<float> direction;
    float scale = 1;
};

// The arrow of the way from `from` to `to`, over `via` for a circular move;
// none for a way shorter than 1. A circle point that spans no circle with the
// ends gives the straight arrow.
std::optional<ArrowPlacement> PathArrowPlacement(const rob::PosTemplate<float>& from,
                                                 const rob::PosTemplate<float>* via,
                                                 const rob::PosTemplate<float>& to);

// One drawn line of a path: the points of a run of segments under one work
// object, a line list of dashes for joint moves, a strip otherwise.
struct PathLineRun
{
    bool jointMove = false;
    unsigned wobjId = 0;
    unsigned oframeId = 0;
    std::vector<rob::PosTemplate<float>> points;
};

// The target position of a move as stored (in its object frame).
rob::PosTemplate<float> TargetPosition(const task::MoveInst& move);

// Appends the drawing of the way from previous's target to current's.
void AppendPathSegment(std::vector<rob::PosTemplate<float>>& points, bool jointMove, const task::MoveInst& previous,
                       const task::MoveInst& current);

// The runs of the path of these moves (in path order): a run ends at every
// joint-target move, at every change of work object and at every change
// between joint and other moves.
std::vector<PathLineRun> BuildPathLineRuns(const std::vector<task::MoveInst*>& moves);

} // namespace vtl::visual
