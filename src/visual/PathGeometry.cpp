/*
 * Turns a path's moves into line points and arrow placements. BuildPathLineRuns pairs each move
 * with the one before it and lets AppendPathSegment add that leg to the current run as dashes, a
 * sampled arc or a straight piece. Arrows and arcs share one circle test, so a leg whose circle
 * point spans no circle comes out straight in both. Points stay in the frame the targets are
 * stored in, and each run carries the ids of its work object and object frame.
 */
#include "visual/PathGeometry.h"

#include "task/DataItem.h"
#include "task/MoveInst.h"
#include "task/WObjDataItem.h"

#include "rob/TPCircle.h"

#include "sdformat/SdfObject.h"

#include <cmath>

namespace vtl::visual {

namespace {

// Below this a difference has no direction (a unit vector of it throws).
constexpr float NoLength = 1e-6f;

bool coincide(const rob::Posf& a, const rob::Posf& b) { return (b - a).length() < NoLength; }

std::optional<rob::TPCircle> circleThrough(const rob::Posf& from, const rob::Posf& via, const rob::Posf& to)
{
    if (IsCollinear(from, via, to))
        return std::nullopt;
    try {
        return rob::TPCircle(from, via, to);
    } catch (const rob::TPCircleFail&) {
        return std::nullopt;  // nearly collinear: drawn straight
    }
}

rob::Posf toFloatPos(const rob::Vec3Template<double>& p) { return rob::Posf(float(p.x), float(p.y), float(p.z)); }

bool isJointTargetMove(const task::MoveInst& move) { return move.isJointTargetInst(); }

} // namespace

bool IsCollinear(const rob::Posf& a, const rob::Posf& b, const rob::Posf& c)
{
    if (coincide(a, b) || coincide(a, c) || coincide(b, c))
        return true;
    // The squared cross product of unit vectors is the squared sine of their angle, so the limit
    // of 1e-4 means about 0.57 degrees.
    const rob::Vec3f u = (b - a).normalized();
    const rob::Vec3f v = (c - a).normalized();
    if (u.cross(v).squaredLength() < 1e-4f)
        return true;
    // The angle at b counts too: for a = (0, 0, 0), b = (100, 0, 0) and c = (0, 0.5, 0) the first
    // product is 1, but this one is about 0.000025, so the points are collinear.
    const rob::Vec3f w = (c - b).normalized();
    return u.cross(w).squaredLength() < 1e-4f;
}

std::optional<ArrowPlacement> PathArrowPlacement(const rob::Posf& from, const rob::Posf* via, const rob::Posf& to)
{
    rob::Posf position;
    rob::Vec3f direction;
    float length = 0;
    if (auto circle = via ? circleThrough(from, *via, to) : std::nullopt) {
        length = float(circle->arcLen);
        position = toFloatPos(circle->getPoint(0.5));
        const rob::DirTemplate<double> tangent = circle->getTangent(0.5);
        direction = rob::Vec3f(float(tangent.x), float(tangent.y), float(tangent.z));
    } else {
        const rob::Vec3f d = to - from;
        length = d.length();
        position = from + d * 0.5f;
        direction = d;
    }
    // Written as a negation so that a NaN length gives no arrow either. It also guards the unit
    // vector below, which would throw for a zero direction.
    if (!(length >= 1))
        return std::nullopt;
    ArrowPlacement arrow;
    arrow.position = position;
    arrow.direction = rob::DirTemplate<float>(direction);
    const float k = length / 10 / 20;
    arrow.scale = k < 1 ? k : 1;
    return arrow;
}

rob::Posf TargetPosition(const task::MoveInst& move)
{
    const auto pose = move.getTargetItem()->getPose();
    return rob::Posf(float(pose.pos.x), float(pose.pos.y), float(pose.pos.z));
}

void AppendPathSegment(std::vector<rob::Posf>& points, bool jointMove, const task::MoveInst& previous,
                       const task::MoveInst& current)
{
    const rob::Posf from = TargetPosition(previous);
    const rob::Posf to = TargetPosition(current);
    const rob::Vec3f d = to - from;
    // Compares the end points only, so a circular move that returns to its start adds nothing
    // either.
    if (d.length() < 0.001f)
        return;
    if (jointMove) {
        // Five dashes, each covering 15% of the way and starting a fifth of it apart: over 100
        // units they run 0-15, 20-35 and so on to 80-95.
        for (int i = 0; i < 5; ++i) {
            const rob::Posf p = from + d * (float(i) / 5);
            points.push_back(p);
            points.push_back(p + d * 0.15f);
        }
        return;
    }
    if (current.isType(sdf::ObjectType::MoveC) && current.hasCircleTarget()) {
        const auto viaPose = current.getCircleItem()->getPose();
        const rob::Posf via(float(viaPose.pos.x), float(viaPose.pos.y), float(viaPose.pos.z));
        if (auto circle = circleThrough(from, via, to)) {
            // The arc has 21 samples, the first at the previous target; a strip that already has
            // points has reached it, so that sample is skipped.
            for (int i = points.empty() ? 0 : 1; i <= 20; ++i)
                points.push_back(toFloatPos(circle->getPoint(i / 20.0)));
            return;
        }
    }
    if (points.empty())
        points.push_back(from);
    points.push_back(to);
}

std::vector<PathLineRun> BuildPathLineRuns(const std::vector<task::MoveInst*>& moves)
{
    std::vector<PathLineRun> runs;
    PathLineRun* run = nullptr;
    for (std::size_t i = 1; i < moves.size(); ++i) {
        const task::MoveInst& previous = *moves[i - 1];
        const task::MoveInst& current = *moves[i];
        if (isJointTargetMove(previous) || isJointTargetMove(current)
            || previous.getWObjItemId() != current.getWObjItemId()) {
            run = nullptr;
            continue;
        }
        // The arriving move sets the style: linear, linear, joint, linear gives a strip, dashes
        // and another strip, so three runs.
        const bool jointMove = current.isType(sdf::ObjectType::MoveJ);
        if (!run || run->jointMove != jointMove || run->wobjId != current.getWObjItemId()) {
            PathLineRun next;
            next.jointMove = jointMove;
            next.wobjId = current.getWObjItemId();
            next.oframeId = current.getWObjItem()->oframe()->getId();
            runs.push_back(std::move(next));
            // push_back may move the runs in memory, so the pointer is taken afresh.
            run = &runs.back();
        }
        AppendPathSegment(run->points, run->jointMove, previous, current);
    }
    return runs;
}

} // namespace vtl::visual
