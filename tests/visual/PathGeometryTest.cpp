// How a path is drawn, without drawing: the runs of path lines and the
// placement of path arrows computed from a task's moves.
#include "ProgramFixture.h"

#include "visual/PathGeometry.h"
#include "visual/TargetVisuals.h"

#include "task/PathTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vtl::visual;
using visualtest::MoveSpec;
using visualtest::Translation;

namespace {

// Reduces a run to its kind and number of points, so that whole results can be compared with ==
// against a short table.
struct LineRun
{
    bool jointMove;
    std::size_t points;
    bool operator==(const LineRun&) const = default;
};

// GoogleTest finds this operator through the type's namespace and uses it to print a readable run
// when a comparison fails.
std::ostream& operator<<(std::ostream& os, const LineRun& run)
{
    return os << (run.jointMove ? "dashes" : "strip") << " of " << run.points;
}

// Gives each test a new station with a task and an empty path. The two pointers are replaced or
// dropped without a delete here.
class PathGeometry : public ::testing::Test
{
protected:
    PathGeometry()
    {
        vtl::task::Init();
        task = station.buildTask();
        path = vtl::task::Path::Build(task, sdf::SdfManager::GenerateNextId(), 0);
    }

    // Appends the moves to the current path in travel order and returns them. A second call on the
    // same path would continue it, not start over.
    std::vector<vtl::task::MoveInst*> moves(const std::vector<MoveSpec>& specs)
    {
        std::vector<vtl::task::MoveInst*> made;
        for (const MoveSpec& spec : specs)
            made.push_back(visualtest::AppendMove(task, path, spec));
        return made;
    }

    // Builds the runs for a list of moves and keeps only what LineRun compares; the coordinates
    // are checked in separate tests.
    std::vector<LineRun> runs(const std::vector<MoveSpec>& specs)
    {
        std::vector<LineRun> result;
        for (const PathLineRun& run : BuildPathLineRuns(moves(specs)))
            result.push_back({run.jointMove, run.points.size()});
        return result;
    }

    tasktest::Station station;
    vtl::task::Task* task = nullptr;
    vtl::task::Path* path = nullptr;
};

MoveSpec L(double x, double y = 0) { return {"MoveL", Translation(x, y, 0)}; }
MoveSpec J(double x, double y = 0) { return {"MoveJ", Translation(x, y, 0)}; }
MoveSpec AbsJ(double x) { return {"MoveAbsJ", Translation(x, 0, 0)}; }
// The circle point is the fourth field, so the third, the work object id, has to be written out as
// 0.
MoveSpec C(double x, double viaX, double viaY) { return {"MoveC", Translation(x, 0, 0), 0, Translation(viaX, viaY, 0)}; }

} // namespace

TEST_F(PathGeometry, RunsByKindOfMove)
{
    const struct
    {
        const char* name;
        std::vector<MoveSpec> path;
        // The flag is true for a joint move. Such a leg gives 10 points, two for each of five
        // dashes, and the straight leg after it starts a new strip at the target just reached. An
        // arc adds 20 points to the one it starts from: 21 when it opens a strip, 22 after one
        // earlier point. A circle point that defines no arc leaves a straight leg of 2.
        std::vector<LineRun> expected;
    } cases[] = {
        {"L,L,L", {L(0), L(100), L(200)}, {{false, 3}}},
        {"L,J,L", {L(0), J(100), L(200)}, {{true, 10}, {false, 2}}},
        {"L,J,J", {L(0), J(100), J(200)}, {{true, 20}}},
        {"MoveAbsJ breaks the run", {L(0), L(100), AbsJ(150), L(200), L(300)}, {{false, 2}, {false, 2}}},
        {"targets under 0.001 apart add nothing", {L(0), L(0.0005), L(100)}, {{false, 2}}},
        {"collinear MoveC is straight", {L(0), C(100, 50, 0)}, {{false, 2}}},
        {"arc opening a strip", {L(0), C(100, 50, 50)}, {{false, 21}}},
        {"arc continuing a strip", {L(-100), L(0), C(100, 50, 50)}, {{false, 22}}},
        {"circle point on the previous target", {L(0), C(100, 0, 0)}, {{false, 2}}},
        {"circle point on the target", {L(0), C(100, 100, 0)}, {{false, 2}}},
    };
    for (const auto& c : cases) {
        // A new path for each case keeps the moves of the one before out of its runs.
        path = vtl::task::Path::Build(task, sdf::SdfManager::GenerateNextId(), 0);
        EXPECT_EQ(runs(c.path), c.expected) << c.name;
    }
}

TEST_F(PathGeometry, DashesAreFiveFifteenPercentPieces)
{
    const auto result = BuildPathLineRuns(moves({L(0), J(100)}));
    ASSERT_EQ(result.size(), 1u);
    const auto& p = result[0].points;
    ASSERT_EQ(p.size(), 10u);
    // Each fifth of the 100 long leg is 20: 15 drawn, then a gap of 5. The dashes run from 0 to
    // 15, 20 to 35 and so on, and the last one ends at 95, short of the target.
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(p[2 * i].x, 20.0 * i, 1e-4);
        EXPECT_NEAR(p[2 * i + 1].x, 20.0 * i + 15, 1e-4);
    }
}

TEST_F(PathGeometry, ChangeOfWorkObjectEndsTheRunUnderTheOtherFrame)
{
    const unsigned a = sdf::SdfManager::GenerateNextId();
    const unsigned aFrame = sdf::SdfManager::GenerateNextId();
    const unsigned b = sdf::SdfManager::GenerateNextId();
    const unsigned bFrame = sdf::SdfManager::GenerateNextId();
    visualtest::AddWObj(task, a, aFrame, Translation(0, 0, 0), Translation(0, 0, 0));
    visualtest::AddWObj(task, b, bFrame, Translation(500, 0, 0), Translation(0, 0, 0));
    // The coordinates repeat in both work objects, so the runs can be told apart only by the id of
    // the object frame they are placed under.
    const auto result = BuildPathLineRuns(moves({{"MoveL", Translation(0, 0, 0), a},
                                                 {"MoveL", Translation(100, 0, 0), a},
                                                 {"MoveL", Translation(0, 0, 0), b},
                                                 {"MoveL", Translation(100, 0, 0), b}}));
    ASSERT_EQ(result.size(), 2u) << "nothing joins the two work objects";
    EXPECT_EQ(result[0].oframeId, aFrame);
    EXPECT_EQ(result[1].oframeId, bFrame);
    EXPECT_EQ(result[1].points.size(), 2u);
}

TEST(PathArrow, ScaleFollowsTheLegUpTo200)
{
    using P = vtl::rob::PosTemplate<float>;
    const struct
    {
        float length;
        // The expected scale is length / 200, at most 1: 100 gives 0.5 and 400 is held at 1. No
        // value means that the leg is too short for an arrow.
        std::optional<float> scale;
    } cases[] = {{100, 0.5f}, {400, 1.0f}, {200, 1.0f}, {0.5f, std::nullopt}, {0, std::nullopt}};
    for (const auto& c : cases) {
        const auto arrow = PathArrowPlacement(P(10, 0, 0), nullptr, P(10, c.length, 0));
        // Stops the test on a mismatch, because the lines below read both optionals.
        ASSERT_EQ(arrow.has_value(), c.scale.has_value()) << c.length;
        if (!arrow)
            continue;
        EXPECT_FLOAT_EQ(arrow->scale, *c.scale) << c.length;
        EXPECT_NEAR(arrow->position.y, c.length / 2, 1e-4) << "mid-leg";
        // The direction has length 1 whatever the leg's length.
        EXPECT_NEAR(arrow->direction.y, 1, 1e-6);
    }
}

TEST(PathArrow, CircularMoves)
{
    using P = vtl::rob::PosTemplate<float>;
    const P from(0, 0, 0), to(200, 0, 0);
    // onArc puts the circle's centre at (100, 0) with radius 100, so the leg is a half circle of
    // length 314 whose middle is onArc itself. onLine lies on the chord and gives a straight leg.
    const P onLine(100, 0, 0), onArc(100, 100, 0);
    const auto straight = PathArrowPlacement(from, &onLine, to);
    ASSERT_TRUE(straight);
    EXPECT_NEAR(straight->position.x, 100, 1e-4);
    EXPECT_NEAR(straight->position.y, 0, 1e-4);

    const auto arc = PathArrowPlacement(from, &onArc, to);
    ASSERT_TRUE(arc);
    EXPECT_NEAR(arc->position.x, 100, 1e-3) << "half-way along the half circle";
    EXPECT_NEAR(arc->position.y, 100, 1e-3);
    EXPECT_NEAR(arc->direction.x, 1, 1e-4) << "tangent along travel";
    EXPECT_FLOAT_EQ(arc->scale, 1) << "arc of 314 is longer than 200";

    // A circle point equal to either end leaves two distinct points, which define no circle, so
    // the arrow must fall back to the middle of the straight leg.
    for (const P& via : {from, to}) {
        const auto coincident = PathArrowPlacement(from, &via, to);
        ASSERT_TRUE(coincident) << "a circle point on an end draws the straight arrow";
        EXPECT_NEAR(coincident->position.x, 100, 1e-4);
    }
}

TEST_F(PathGeometry, LegsIntoJointTargetsOrOtherWorkObjectsHaveNoArrow)
{
    const unsigned other = sdf::SdfManager::GenerateNextId();
    visualtest::AddWObj(task, other, sdf::SdfManager::GenerateNextId(), Translation(0, 0, 0), Translation(0, 0, 0));
    // Each neighbouring pair tests one rule: two linear moves, into a joint target, out of it, and
    // across a change of work object.
    const auto made = moves({L(0), L(100), AbsJ(200), L(300), {"MoveL", Translation(400, 0, 0), other}});
    EXPECT_TRUE(SharesLeg(*made[0], *made[1]));
    EXPECT_FALSE(SharesLeg(*made[1], *made[2])) << "into a joint target";
    EXPECT_FALSE(SharesLeg(*made[2], *made[3])) << "out of a joint target";
    EXPECT_FALSE(SharesLeg(*made[3], *made[4])) << "another work object";
}
