/*
 * Builds robot targets for geometric features straight from their dimensions, using linear moves
 * and arcs through a via point instead of sampled curves. Each feature is reduced to a frame of
 * start, centre, axes and turning sense, and a builder for its shape lists the targets of one
 * closed loop from the start back to it. The lists of one call are then oriented together, since
 * spherical interpolation spreads over the whole sequence and needs its total length and outer
 * targets first.
 */
#include "process/FeatureTargetPoseGenerator.h"

#include "process/CurveMfgTargetPoseGenerator.h"

#include "task/EdgeMfgShape.h"
#include "task/FeatureShape.h"

#include "rob/Rotation.h"

#include <numbers>
#include <stdexcept>

namespace vtl::process {

namespace {

using Rotation = vtl::rob::RotationTemplate<double>;

struct FeatureFrame
{
    Pos s;  // start
    Dir g;  // first edge direction
    Pos pc; // centre
    Dir x;
    Dir z;
    // +1 for counterclockwise about z, -1 for clockwise. Angles are multiplied by it, so one
    // formula serves both senses.
    double dir = 1.0;

    // Yields a direction, so callers multiply by a radius to reach a point on an arc.
    Dir rot(const Vec3& v, double angle) const { return Dir(Rotation(angle, z) * v); }

    TargetData linear(const Pos& p, const Vec3& t) const
    {
        TargetData d;
        d.position = p;
        d.tangent = Dir(t);
        d.mfgVector = z;
        return d;
    }
    // e and te describe the arc's end, v and tv a point on the way; the arc begins at the
    // preceding target in the list.
    TargetData circular(const Pos& e, const Vec3& te, const Pos& v, const Vec3& tv) const
    {
        TargetData d = linear(e, te);
        d.moveType = 2;
        d.viaPosition = v;
        d.viaTangent = Dir(tv);
        d.viaMfgVector = z;
        return d;
    }
};

FeatureFrame frameOf(const vtl::task::FeatureShape& f)
{
    const Rotation r = f.center().rotation();
    return FeatureFrame{f.start(), f.firstEdgeDir(), f.center().pos, r * Dir(1, 0, 0), r * Dir(0, 0, 1),
                        f.isCCW() ? 1.0 : -1.0};
}

using FeatureTargets = std::vector<TargetData>;

// Two half circles, because three points cannot define an arc that ends where it began. The points
// are measured from x, so the start must lie at pc + x * r; counterclockwise, the vias fall at 90
// and 270 degrees.
FeatureTargets circleTargets(const FeatureFrame& f, const vtl::task::Circle& c)
{
    const double r = c.diameter() / 2.0;
    const Vec3 x = f.x, g = f.g;
    return {f.linear(f.s, g),
            f.circular(f.pc - x * r, -g, f.pc + f.rot(x, f.dir * std::numbers::pi / 2) * r,
                       f.rot(g, f.dir * std::numbers::pi / 2)),
            f.circular(f.s, g, f.pc + f.rot(x, f.dir * 3 * std::numbers::pi / 2) * r,
                       -static_cast<Vec3>(f.rot(g, f.dir * std::numbers::pi / 2)))};
}

FeatureTargets sharpRectangle(const FeatureFrame& f, const vtl::task::Rectangle& rect)
{
    Vec3 d = f.g;
    // If the first edge leads away from the centre, the loop sets off along the next edge instead,
    // a quarter turn further in the turning sense.
    if ((f.pc - f.s).normalized().dot(f.g) < 0)
        d = Dir(f.z.cross(f.g) * f.dir);
    const Vec3 e = Dir(f.z.cross(d) * f.dir);
    // x runs along the long edge. For 100 by 50 with d along x, p1 lies 100 along d and p2 another
    // 50 along e.
    double first = rect.longEdge(), second = rect.shortEdge();
    if (!d.isParallel(f.x))
        std::swap(first, second);
    const Pos p1 = f.s + d * first, p2 = p1 + e * second, p3 = f.s + e * second;
    // Each corner carries the direction of the edge leaving it; the closing target keeps that of
    // the edge arriving.
    return {f.linear(f.s, d), f.linear(p1, e), f.linear(p2, -d), f.linear(p3, -e), f.linear(f.s, -e)};
}

FeatureTargets roundedRectangle(const FeatureFrame& f, const vtl::task::Rectangle& rect)
{
    const double radius = rect.cornerRadius();
    // Half the straight part of each side, which also locates the corner arc centres: 100 by 60
    // with radius 10 gives 40 and 20.
    const double a = rect.longEdge() / 2 - radius, b = rect.shortEdge() / 2 - radius;
    const Vec3 h = (f.pc - f.s).normalized();
    // With the centre still ahead, the start is at the beginning of a side; otherwise a corner arc
    // comes first.
    bool onSide = h.dot(f.g) > 0;
    // m becomes the outward normal of the current side, n its direction of travel.
    Vec3 m = Dir(f.z.cross(f.g));
    if (h.dot(m) > 0)
        m = -m;
    Vec3 n = f.rot(m, f.dir * std::numbers::pi / 2);
    FeatureTargets out{f.linear(f.s, f.g)};
    // Four sides and four corners alternate. The loop closes only if the start is an end of a
    // straight part.
    for (int step = 0; step < 8; ++step) {
        const bool alongX = m.isParallel(f.x);
        const double u = alongX ? a : b, v = alongX ? b : a;
        const Pos q = f.pc + m * u + n * v;
        if (onSide) {
            out.push_back(f.linear(q + m * radius, n));
        } else {
            out.push_back(f.circular(q + n * radius, -m, q + f.rot(m, f.dir * std::numbers::pi / 4) * radius,
                                     f.rot(n, f.dir * std::numbers::pi / 4)));
            // Only a corner turns the axes; the side after it needs the new pair.
            const Vec3 next = f.rot(n, f.dir * std::numbers::pi / 2);
            m = n;
            n = next;
        }
        onSide = !onSide;
    }
    return out;
}

FeatureTargets polygon(const FeatureFrame& f, const vtl::task::RegularPolygon& poly)
{
    const unsigned sides = poly.sideNum();
    if (sides < 3)
        throw std::invalid_argument("A regular polygon needs at least three sides");
    const double step = (f.dir > 0 ? 2 * std::numbers::pi : -2 * std::numbers::pi) / sides;
    // The start is taken as a vertex in direction x from the centre, and its distance sets the
    // size. Six sides give 60 degree steps and seven targets, the start counted twice.
    const double rho = (f.s - f.pc).length();
    FeatureTargets out{f.linear(f.s, f.g)};
    for (unsigned i = 1; i < sides; ++i)
        out.push_back(f.linear(f.pc + f.rot(f.x, i * step) * rho, f.rot(f.g, i * step)));
    out.push_back(f.linear(f.s, out.back().tangent));
    return out;
}

FeatureTargets slot(const FeatureFrame& f, const vtl::task::Slot& sl)
{
    const double length = sl.lineLength();
    const Vec3 x = f.x, g = f.g;
    // Centres of the two end arcs; the start belongs to the one at ma, with rv pointing to it.
    const Pos ma = f.pc - x * (length / 2), mb = f.pc + x * (length / 2);
    const Vec3 rv = f.s - ma;
    const double rho = rv.length();
    const Vec3 a = f.rot(g, f.dir * std::numbers::pi / 2);
    FeatureTargets out{f.linear(f.s, g)};
    // Heading along x, the straight side comes first; otherwise the arc around ma does.
    if (g.dot(x) > 0.999999) {
        out.push_back(f.linear(f.s + g * length, g));
        out.push_back(f.circular(mb - rv, -g, mb + f.rot(rv, f.dir * std::numbers::pi / 2) * rho, a));
        out.push_back(f.linear(mb - rv - g * length, -g));
        out.push_back(f.circular(f.s, g, ma + f.rot(-rv, f.dir * std::numbers::pi / 2) * rho, -a));
    } else {
        out.push_back(f.circular(ma - rv, -g, ma + f.rot(rv, f.dir * std::numbers::pi / 2) * rho, a));
        out.push_back(f.linear(mb - rv, -g));
        out.push_back(f.circular(mb + rv, g, mb + f.rot(-rv, f.dir * std::numbers::pi / 2) * rho, -a));
        out.push_back(f.linear(f.s, g));
    }
    return out;
}

FeatureTargets targetsOf(const vtl::task::FeatureShape& feature)
{
    const FeatureFrame f = frameOf(feature);
    if (auto* c = dynamic_cast<const vtl::task::Circle*>(&feature))
        return circleTargets(f, *c);
    // A negligible radius would collapse each corner arc's points into one, so such corners are
    // treated as sharp.
    if (auto* r = dynamic_cast<const vtl::task::Rectangle*>(&feature))
        return r->cornerRadius() > 1e-6 ? roundedRectangle(f, *r) : sharpRectangle(f, *r);
    if (auto* p = dynamic_cast<const vtl::task::RegularPolygon*>(&feature))
        return polygon(f, *p);
    if (auto* s = dynamic_cast<const vtl::task::Slot*>(&feature))
        return slot(f, *s);
    return {};
}

// Offsets count targets across all lists: with sizes 5, 0 and 3, the last list begins at 5 / 7 of
// the interpolation.
std::vector<std::vector<TargetPose>> orientLists(const std::vector<FeatureTargets>& lists, const PathGenParams& params)
{
    std::size_t total = 0;
    const FeatureTargets* firstList = nullptr;
    const FeatureTargets* lastList = nullptr;
    for (const auto& l : lists) {
        total += l.size();
        if (!l.empty()) {
            if (!firstList)
                firstList = &l;
            lastList = &l;
        }
    }
    Dir startRef(1, 0, 0), endRef(1, 0, 0);
    if (params.sphericalInterpolation && firstList)
        std::tie(startRef, endRef) =
            SphericalReferences(params, firstList->front().mfgVector, lastList->back().mfgVector);
    std::vector<std::vector<TargetPose>> result;
    std::size_t offset = 0;
    for (const auto& l : lists) {
        // An empty list still yields an entry, keeping results aligned with the input.
        result.push_back(l.empty() ? std::vector<TargetPose>{}
                                   : OrientPath(l, params, false, false, startRef, endRef, offset, total));
        offset += l.size();
    }
    return result;
}

} // namespace

std::vector<TargetPose> FeatureTargetPoseGenerator::Generate(const vtl::task::FeatureShape& feature,
                                                             const PathGenParams& params)
{
    return orientLists({targetsOf(feature)}, params).front();
}

std::vector<std::vector<TargetPose>>
FeatureTargetPoseGenerator::Generate(const std::vector<std::shared_ptr<vtl::task::MfgShape>>& shapes,
                                     const PathGenParams& params)
{
    std::vector<FeatureTargets> lists;
    for (const auto& shape : shapes) {
        const auto* edge = shape && shape->getType() == vtl::task::MfgShapeType::Edge
            ? dynamic_cast<const vtl::task::EdgeMfgShape*>(shape.get())
            : nullptr;
        // Null shapes, other shape types and edges without a feature hold their place as empty
        // lists.
        lists.push_back(edge && edge->hasFeatureShape() ? targetsOf(*edge->getFeatureShape()) : FeatureTargets{});
    }
    return orientLists(lists, params);
}

} // namespace vtl::process
