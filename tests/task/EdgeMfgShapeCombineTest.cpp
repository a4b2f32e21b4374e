/*
 * Tests how a path along edges is reversed, merged, joined and split, and that positions, lengths
 * and tool directions survive. A path is an ordered list of chains, each an edge with vectors
 * stored by rising curve parameter, so on a reversed edge travel runs from the last vector to the
 * first. Start and end distances trim the path, and the boundary tilts belong to those trimmed
 * ends. Reverse changes a path in place, while merge, join and split leave their operands alone
 * and give an empty result when they refuse. Many cases use a square with sides of 10, either
 * closed or with three sides only.
 */
#include "EdgePathTestSupport.h"

#include "task/FeatureShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace edgepathtest {
namespace {

constexpr double pi = std::numbers::pi;
// These two take the place of a vector index where the start or the end of the path itself is
// meant.
constexpr int START = EdgeMfgShape::START_EV_INDEX;
constexpr int END = EdgeMfgShape::END_EV_INDEX;

// Compares without tolerance, so it suits results that must reproduce the stored numbers exactly.
// IsEqual on edges includes their orientation. The size checks are ASSERTs because the loops index
// both sides; a failure leaves this helper only, and the calling test goes on.
void expectSameChains(const EdgeMfgShape& a, const EdgeMfgShape& b)
{
    ASSERT_EQ(a.getMfgVectors().size(), b.getMfgVectors().size());
    for (std::size_t i = 0; i < a.getMfgVectors().size(); ++i) {
        SCOPED_TRACE(i);
        const auto& ca = a.getMfgVectors()[i];
        const auto& cb = b.getMfgVectors()[i];
        EXPECT_TRUE(ca.getEdge().IsEqual(cb.getEdge()));
        ASSERT_EQ(ca.vectors.size(), cb.vectors.size());
        for (std::size_t k = 0; k < ca.vectors.size(); ++k) {
            EXPECT_EQ(ca.vectors[k].param, cb.vectors[k].param);
            EXPECT_EQ(ca.vectors[k].tiltAngle, cb.vectors[k].tiltAngle);
            EXPECT_EQ(ca.vectors[k].twistAngle, cb.vectors[k].twistAngle);
        }
    }
}

// Tool directions of a chain's vectors at its travel start and end.
Dir startVectorDir(const EdgeMfgShape& s, int c)
{
    // Vectors are stored along the curve, not along the travel, so a reversed edge starts at its
    // last vector.
    const auto& chain = s.getMfgVectors().at(c);
    return toolDir(s, c, chain.isEdgeReversed() ? static_cast<int>(chain.vectors.size()) - 1 : 0);
}

Dir endVectorDir(const EdgeMfgShape& s, int c)
{
    const auto& chain = s.getMfgVectors().at(c);
    return toolDir(s, c, chain.isEdgeReversed() ? 0 : static_cast<int>(chain.vectors.size()) - 1);
}

// An open path of three sides with angles on its vectors, trimmed at both
// ends, with boundary tilts of its own.
EdgeMfgShape tiltedOpenSquare()
{
    auto chains = squareChains();
    // Without the fourth side the path is open and 30 long; the trims of 2 and 5 leave 23 of it.
    chains.pop_back();
    chains[0].vectors = {up(0, 0.1, -0.2), up(5, 0.3, 0.4), up(10)};
    chains[1].vectors = {up(0), up(5, -0.25, 0.5), up(10)};
    // The twist of -pi sits on the edge of the allowed range, where a plain change of sign would
    // leave it.
    chains[2].vectors = {up(0), up(5, 0.2, -pi), up(10, 0.1)};
    EdgeMfgShape s(chains, 0);
    s.setStartDis(2);
    s.setEndDis(5);
    s.tiltEV({0, START}, 0.3);
    s.twistEV({0, END}, -0.2);
    return s;
}

// --- reverse ---

TEST(EdgeMfgShapeCombine, ReverseKeepsToolDirectionsAndTwiceIsTheIdentity)
{
    const EdgeMfgShape original = tiltedOpenSquare();
    EdgeMfgShape s = original;
    s.reverse();

    // Start and end change roles, so the trims of 2 and 5 swap.
    EXPECT_DOUBLE_EQ(s.getStartDis(), 5);
    EXPECT_DOUBLE_EQ(s.getEndDis(), 2);
    expectPos(startPos(s), endPos(original));
    expectPos(endPos(s), startPos(original));
    // The ends keep their tool directions, the boundary tilts included.
    expectDir(toolDirAt(s, s.getStart()), toolDirAt(original, original.getEnd()));
    expectDir(toolDirAt(s, s.getEnd()), toolDirAt(original, original.getStart()));
    // Angles are measured about the travel direction, so they change sign when it turns round, and
    // the tool itself stays put.
    EXPECT_EQ(s.getStartTilts().twist, -original.getEndTilts().twist);
    EXPECT_EQ(s.getEndTilts().tilt, -original.getStartTilts().tilt);
    // So does every stored vector; the chains run the other way.
    for (int c = 0; c < 3; ++c) {
        // Chain c moves to place 2 - c, but k is the same on both sides: the vectors remain
        // ordered by curve parameter and only the edge's orientation flips.
        for (int k = 0; k < 3; ++k)
            expectDir(toolDir(s, 2 - c, k), toolDir(original, c, k));
    }
    // This is the vector of the old chain 2 with twist -pi. Negated it would be pi, which lies
    // outside the range and wraps back to -pi.
    EXPECT_EQ(s.getMfgVectors()[0].vectors[1].twistAngle, -pi); // stays inside [-pi, pi)

    s.reverse();
    expectSameChains(s, original);
    EXPECT_EQ(s.getStartDis(), original.getStartDis());
    EXPECT_EQ(s.getEndDis(), original.getEndDis());
    EXPECT_EQ(s.getStartTilts(), original.getStartTilts());
    EXPECT_EQ(s.getEndTilts(), original.getEndTilts());
}

TEST(EdgeMfgShapeCombine, ReversingAClosedPathKeepsItsStartPoint)
{
    // On a perimeter of 40 the start lies at a corner, inside the second side and inside the
    // fourth. Measured the other way round the same point is at 40 - 15 = 25 or 40 - 35 = 5, while
    // 0 stays 0 instead of becoming 40.
    for (const double startDis : {0.0, 15.0, 35.0}) {
        SCOPED_TRACE(startDis);
        EdgeMfgShape s = closedSquare();
        s.setStartDis(startDis);
        s.tiltEV({0, START}, 0.2);
        const EdgeMfgShape original = s;
        s.reverse();
        EXPECT_TRUE(s.isClosed());
        EXPECT_NEAR(s.getStartDis(), startDis == 0.0 ? 0.0 : 40.0 - startDis, 1e-9);
        EXPECT_EQ(s.getEndDis(), 0.0);
        expectPos(startPos(s), startPos(original));
        // At a corner the start lies on the other edge, and tilts about its tangent.
        if (startDis != 0.0)
            expectDir(toolDirAt(s, s.getStart()), toolDirAt(original, original.getStart()));
        s.reverse();
        expectSameChains(s, original);
        EXPECT_NEAR(s.getStartDis(), startDis, 1e-9);
        EXPECT_EQ(s.getStartTilts(), original.getStartTilts());
    }
}

TEST(EdgeMfgShapeCombine, ReversingACopyLeavesTheOriginalsFeatureShape)
{
    EdgeMfgShape s = openSquare();
    // The feature shape is handed over as a shared pointer. If the copy went on sharing that
    // object, reversing the copy would flip the direction of the original too.
    s.setFeatureShape(std::make_shared<vtl::task::Circle>(20.0));
    const bool ccw = s.getFeatureShape()->isCCW();
    EdgeMfgShape copy = s;
    copy.reverse();
    EXPECT_EQ(copy.getFeatureShape()->isCCW(), !ccw);
    EXPECT_EQ(s.getFeatureShape()->isCCW(), ccw);
}

// --- merge and join ---

// A side of 10 starting at a or b, vectors leaning towards +x so that joints
// with the upright vectors of the square are visible.
EdgeMfgShape leaning(const gp_Pnt& a, const gp_Pnt& b)
{
    // The direction lies halfway between x and z, so its x part is about 0.71 at unit length,
    // against 0 for an upright vector. The joint check with its limit of 0.5 depends on this
    // difference.
    const Dir lean(1, 0, 1);
    return EdgeMfgShape(chain(line(a, b), {MfgVector(0, lean, 0, 0), MfgVector(10, lean, 0, 0)}), 0);
}

TEST(EdgeMfgShapeCombine, MergeAndJoinOverTouchingEnds)
{
    const EdgeMfgShape a(chain(line(P0, P1), {up(0), up(10)}), 0);
    struct Case
    {
        const char* name;
        gp_Pnt from, to;
        bool touches;
        Pos start, end;
        int aIndex; // chain of a in the result
    };
    // The first path runs from (0, 0) to (10, 0) and keeps its direction in the four touching
    // cases. Where two ends or two starts meet, the second path is turned round; where the first
    // path's start is touched, the second goes in front, so the first becomes chain 1.
    const gp_Pnt far1(0, 50, 0), far2(0, 60, 0);
    const std::vector<Case> cases{
        {"a end, b start", P1, P2, true, at(0, 0), at(10, 10), 0},
        {"a end, b end", P2, P1, true, at(0, 0), at(10, 10), 0},
        {"a start, b end", P3, P0, true, at(0, 10), at(10, 0), 1},
        {"a start, b start", P0, P3, true, at(0, 10), at(10, 0), 1},
        {"apart", far1, far2, false, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EdgeMfgShape b = leaning(c.from, c.to);
        const auto merged = a.merge(b);
        const auto joined = a.join(b);
        ASSERT_EQ(merged.has_value(), c.touches);
        ASSERT_EQ(joined.has_value(), c.touches);
        if (!c.touches)
            continue;
        for (const EdgeMfgShape* r : {&*merged, &*joined}) {
            ASSERT_EQ(r->getMfgVectors().size(), 2u);
            EXPECT_FALSE(r->isClosed());
            EXPECT_NEAR(r->totalLength(), 20, 1e-9);
            expectPos(startPos(*r), c.start);
            expectPos(endPos(*r), c.end);
            // IsEqual also compares orientation, so this shows that the first path was not turned
            // round.
            EXPECT_TRUE(r->getMfgVectors()[c.aIndex].getEdge().IsEqual(a.getMfgVectors()[0].getEdge()));
        }
        // The joint: one direction after merge, both kept by join.
        expectDir(endVectorDir(*merged, 0), startVectorDir(*merged, 1));
        const Dir j0 = endVectorDir(*joined, 0);
        const Dir j1 = startVectorDir(*joined, 1);
        EXPECT_GT(std::abs(j0.x - j1.x), 0.5);
    }
    // The arguments stay as they were.
    EXPECT_EQ(a.getMfgVectors().size(), 1u);
}

TEST(EdgeMfgShapeCombine, MergeTakesTheEndOfTheSecondPath)
{
    EdgeMfgShape a(chain(line(P0, P1), {up(0), up(10)}), 0);
    // Only the outer ends carry trims and tilts here. The result takes its start data from the
    // first path and its end data from the second, so the trim of 3 puts the end at y = 10 - 3 =
    // 7.
    a.setStartDis(1);
    a.tiltEV({0, START}, 0.2);
    EdgeMfgShape b(chain(line(P1, P2), {up(0), up(10)}), 0);
    b.setEndDis(3);
    b.tiltEV({0, END}, -0.4);
    const auto merged = a.merge(b);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->getStartDis(), 1);
    EXPECT_EQ(merged->getEndDis(), 3);
    EXPECT_EQ(merged->getStartTilts(), a.getStartTilts());
    EXPECT_EQ(merged->getEndTilts(), b.getEndTilts());
    expectPos(endPos(*merged), at(10, 7));
}

TEST(EdgeMfgShapeCombine, MergeRefusesTrimmedMeetingEndsAndClosedPaths)
{
    // a's end, trimmed by 0.5, touches b's start: the machined ranges would
    // not meet.
    EdgeMfgShape a(chain(line(P0, P1), {up(0), up(10)}), 0);
    // The trimmed end lies at x = 9.5, exactly where the second path starts, and still the two do
    // not combine: a trim at the meeting end is reason enough to refuse.
    a.setEndDis(0.5);
    const EdgeMfgShape b(chain(line(gp_Pnt(9.5, 0, 0), gp_Pnt(9.5, 10, 0)), {up(0), up(10)}), 0);
    EXPECT_FALSE(a.merge(b));
    EXPECT_FALSE(a.join(b));

    const EdgeMfgShape open(chain(line(P0, P1), {up(0), up(10)}), 0);
    const EdgeMfgShape loop = closedSquare();
    // Pointers let both orders be tried without copying the paths, since a closed path must be
    // refused on either side.
    for (const auto& [x, y] : {std::pair{&open, &loop}, std::pair{&loop, &open}}) {
        EXPECT_FALSE(x->merge(*y));
        EXPECT_FALSE(x->join(*y));
        EXPECT_FALSE(x->joinWhenSameDir(*y));
    }
}

TEST(EdgeMfgShapeCombine, JoinWhenSameDirWantsOneToolDirectionAtTheJoint)
{
    const EdgeMfgShape a(chain(line(P0, P1), {up(0), up(10)}), 0);
    const EdgeMfgShape same(chain(line(P1, P2), {up(0), up(10)}), 0);
    const auto joined = a.joinWhenSameDir(same);
    ASSERT_TRUE(joined);
    expectSameChains(*joined, *a.join(same));

    EdgeMfgShape turned = same;
    // A tilt of 0.01 rad, a little over half a degree, is already too much for joinWhenSameDir,
    // while join does not ask about directions.
    turned.tiltEV({0, START}, 0.01);
    EXPECT_FALSE(a.joinWhenSameDir(turned));
    EXPECT_TRUE(a.join(turned));
}

// --- split ---

TEST(EdgeMfgShapeCombine, IsSplittableOnlyInsideTheMachinedRange)
{
    const EdgeMfgShape s = openSquare();
    EdgeMfgShape trimmed = s;
    trimmed.setStartDis(2);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Points within 1e-7 of either end count as the end itself and cannot split. The corner at {0,
    // 10} lies inside the path and can. With a start trim of 2 the limit moves along: 2 and 1.5
    // are refused, 2.5 is allowed. Chain indices out of range and a NaN parameter are refused as
    // well.
    const struct
    {
        const EdgeMfgShape* path;
        PathPoint point;
        bool splittable;
    } cases[] = {
        {&s, {0, 0}, false},          {&s, {0, 1e-7}, false},       {&s, {2, 10}, false},
        {&s, {2, 10 - 1e-7}, false},  {&s, {1, 5}, true},           {&s, {0, 10}, true},
        {&s, {3, 5}, false},          {&s, {-1, 5}, false},         {&s, {1, nan}, false},
        {&trimmed, {0, 2}, false},    {&trimmed, {0, 1.5}, false},  {&trimmed, {0, 2.5}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.edgeIndex) + " " + std::to_string(c.point.param));
        EXPECT_EQ(c.path->isSplittable(c.point), c.splittable);
        if (!c.splittable)
            EXPECT_FALSE(c.path->split(c.point));
    }
    EXPECT_FALSE(EdgeMfgShape().isSplittable({0, 0}));
}

TEST(EdgeMfgShapeCombine, SplitOfAnOpenPathMeetsAtTheSplitVector)
{
    auto chains = squareChains();
    chains.pop_back();
    chains[1].vectors[1] = up(5, 0.2, 0.1); // stored at the split point
    EdgeMfgShape s(chains, 0);
    s.setStartDis(2);
    s.tiltEV({0, START}, 0.3);

    const auto parts = s.split({1, 5});
    ASSERT_TRUE(parts);
    const auto& [first, second] = *parts;
    EXPECT_FALSE(first.isClosed());
    EXPECT_FALSE(second.isClosed());
    // From the trimmed start it is 8 to the corner and 5 more to the split, 13 in all; 5 and a
    // whole side of 10 make up the 15 behind it.
    EXPECT_NEAR(first.totalLength(), 13, 1e-9);
    EXPECT_NEAR(second.totalLength(), 15, 1e-9);
    // The trim has become a real cut: the first piece starts at (2, 0) with no start distance
    // left.
    EXPECT_EQ(first.getStartDis(), 0);
    expectPos(startPos(first), at(2, 0));
    expectPos(endPos(first), at(10, 5));
    expectPos(startPos(second), at(10, 5));
    expectPos(endPos(second), at(0, 10));

    // The split vector replaces the stored one at that parameter.
    ASSERT_EQ(first.getMfgVectors().size(), 2u);
    ASSERT_EQ(second.getMfgVectors().size(), 2u);
    // Chain 1 runs against its curve, from parameter 10 down to 0. The first piece therefore keeps
    // parameters 5 to 10 with the split vector in front, and the second keeps 0 to 5 with it at
    // the back.
    const auto& firstTail = first.getMfgVectors()[1].vectors;
    const auto& secondHead = second.getMfgVectors()[0].vectors;
    ASSERT_EQ(firstTail.size(), 2u);
    ASSERT_EQ(secondHead.size(), 2u);
    EXPECT_EQ(firstTail.front().param, 5);
    EXPECT_EQ(secondHead.back().param, 5);
    EXPECT_NEAR(firstTail.front().tiltAngle, 0.2, 1e-12);
    EXPECT_NEAR(secondHead.back().twistAngle, 0.1, 1e-12);
    // Both pieces take the split vector's angles as boundary tilts, so the tool has one direction
    // where they meet; the outer ends keep those of the whole path.
    EXPECT_EQ(first.getEndTilts(), second.getStartTilts());
    EXPECT_NEAR(first.getEndTilts().tilt, 0.2, 1e-12);
    EXPECT_EQ(first.getStartTilts(), s.getStartTilts());
    EXPECT_EQ(second.getEndTilts(), s.getEndTilts());
    // The first piece's head vector is the one found at the trimmed start.
    expectDir(toolDirAt(first, first.getStart()), toolDirAt(s, s.getStart()));
}

TEST(EdgeMfgShapeCombine, SplitAtAJunctionCutsWithoutASubEdge)
{
    const EdgeMfgShape s = openSquare();
    // The end of chain 0 and the travel start of chain 1 (curve parameter 10).
    for (const PathPoint point : {PathPoint{0, 10}, PathPoint{1, 10}}) {
        SCOPED_TRACE(point.edgeIndex);
        // Both ways of naming the corner give the same pieces. No side is cut, so the edges are
        // the original ones and no piece gets an edge of zero length.
        const auto parts = s.split(point);
        ASSERT_TRUE(parts);
        const auto& [first, second] = *parts;
        ASSERT_EQ(first.getMfgVectors().size(), 1u);
        ASSERT_EQ(second.getMfgVectors().size(), 2u);
        EXPECT_TRUE(first.getMfgVectors()[0].getEdge().IsEqual(s.getMfgVectors()[0].getEdge()));
        EXPECT_TRUE(second.getMfgVectors()[0].getEdge().IsEqual(s.getMfgVectors()[1].getEdge()));
        EXPECT_TRUE(second.getMfgVectors()[1].getEdge().IsEqual(s.getMfgVectors()[2].getEdge()));
        EXPECT_EQ(first.getMfgVectors()[0].vectors.size(), 3u);
    }
}

TEST(EdgeMfgShapeCombine, SplitOfAClosedCircleGivesTwoOpenHalves)
{
    EdgeMfgShape s(chain(circle(10.0), {up(0.0), up(pi / 2, 0.1), up(pi), up(3 * pi / 2, -0.1), up(2 * pi)}), 0);
    ASSERT_TRUE(s.setClosed(true));
    s.tiltEV({0, START}, 0.3);

    // The split lies opposite the seam at parameter 0. Each half holds three vectors, the first at
    // 0, pi / 2 and pi, the second at pi, 3 pi / 2 and 2 pi.
    const auto parts = s.split({0, pi});
    ASSERT_TRUE(parts);
    const auto& [first, second] = *parts;
    for (const EdgeMfgShape* half : {&first, &second}) {
        EXPECT_FALSE(half->isClosed());
        EXPECT_NEAR(half->totalLength(), 10 * pi, 1e-6);
        ASSERT_EQ(half->getMfgVectors().size(), 1u);
        ASSERT_EQ(half->getMfgVectors()[0].vectors.size(), 3u);
    }
    expectPos(startPos(first), at(10, 0));
    expectPos(endPos(first), at(-10, 0));
    expectPos(endPos(second), at(10, 0));
    EXPECT_NEAR(first.getMfgVectors()[0].vectors[1].tiltAngle, 0.1, 1e-12);
    EXPECT_NEAR(second.getMfgVectors()[0].vectors[1].tiltAngle, -0.1, 1e-12);
    EXPECT_EQ(first.getStartTilts(), s.getStartTilts());
    // A closed path ends where it starts, so the second half, which ends at the old start, takes
    // over the start tilts.
    EXPECT_EQ(second.getEndTilts(), s.getStartTilts());
}

TEST(EdgeMfgShapeCombine, SplitOfAClosedPathRunsFromItsStart)
{
    // Start inside the first side: the seam's edge is cut in two pieces.
    EdgeMfgShape s = closedSquare();
    s.setStartDis(5);
    const auto parts = s.split({2, 5}); // 20 along from the start
    ASSERT_TRUE(parts);
    EXPECT_NEAR(parts->first.totalLength(), 20, 1e-9);
    EXPECT_NEAR(parts->second.totalLength(), 20, 1e-9);
    expectPos(startPos(parts->first), at(5, 0));
    expectPos(endPos(parts->first), at(5, 10));
    expectPos(startPos(parts->second), at(5, 10));
    expectPos(endPos(parts->second), at(5, 0));
    // The first piece holds half of side 0, side 1 and half of side 2; the second holds the other
    // half of side 2, side 3 and the rest of side 0 up to the start.
    EXPECT_EQ(parts->first.getMfgVectors().size(), 3u);
    EXPECT_EQ(parts->second.getMfgVectors().size(), 3u);

    // Start at a side's travel start: the pieces are whole sides.
    EdgeMfgShape fromSide = closedSquare();
    fromSide.setStartDis(10);
    // Side indices still count from the seam, not from the shifted start. Travel begins with side
    // 1, so the first piece is sides 1 and 2 and half of side 3, 25 long, and the second is the
    // rest of side 3 followed by the whole of side 0.
    const auto sides = fromSide.split({3, 5});
    ASSERT_TRUE(sides);
    ASSERT_EQ(sides->first.getMfgVectors().size(), 3u);
    EXPECT_TRUE(sides->first.getMfgVectors()[0].getEdge().IsEqual(fromSide.getMfgVectors()[1].getEdge()));
    ASSERT_EQ(sides->second.getMfgVectors().size(), 2u);
    EXPECT_TRUE(sides->second.getMfgVectors()[1].getEdge().IsEqual(fromSide.getMfgVectors()[0].getEdge()));
    EXPECT_NEAR(sides->first.totalLength(), 25, 1e-9);
}

} // namespace
} // namespace edgepathtest
