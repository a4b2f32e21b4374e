/*
 * Checks the line planner on small grids built by hand, where each expected value can be worked
 * out on paper. A grid is indexed column first, then row: one helper makes it entirely free and
 * the other marks single cells as unreachable. The tests then build a planner from the grid, its
 * sizes and a safety level, and ask it for a whole path or for one part of the search, such as a
 * step cost.
 */
#include "plugins/taskdata/model/LinePlanner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using plugin::taskdata::GridBlock;
using plugin::taskdata::GridPos;
using plugin::taskdata::GridShape;
using plugin::taskdata::LinePlanner;
using plugin::taskdata::OptimizeGrid;

// Relies on a default GridBlock being free. `rows` is a count, while the planner is given the
// index of the top row, so 51 rows go with 50.
OptimizeGrid freeGrid(int columns, int rows)
{
    return OptimizeGrid(std::size_t(columns), std::vector<GridBlock>(std::size_t(rows)));
}

void block(OptimizeGrid& grid, int x, int y)
{
    grid[std::size_t(x)][std::size_t(y)].reachable = false;
}

TEST(LinePlanner, AFreeGridGivesAStraightLineThroughTheMiddleRow)
{
    OptimizeGrid grid = freeGrid(10, 51);
    // The top row is 50, so the middle row is 50 / 2 = 25. Goal column 10 lies one past the last
    // grid column, 9.
    const LinePlanner planner(grid, {10, 1, 50}, 0.5);
    EXPECT_EQ(planner.findPath(0, 10, 50), (std::vector<GridPos>{{0, 25}, {10, 25}}));
}

TEST(LinePlanner, TheTopRowNeverStartsAndNoPathIsEmpty)
{
    // Column 0 is free only in its top row: nothing starts.
    OptimizeGrid grid = freeGrid(10, 5);
    for (int y = 0; y < 4; ++y)
        block(grid, 0, y);
    EXPECT_TRUE(LinePlanner(grid, {10, 1, 4}, 0).findPath(0, 10, 4).empty());

    // A blocked column cuts every path.
    OptimizeGrid wall = freeGrid(10, 5);
    for (int y = 0; y < 5; ++y)
        block(wall, 6, y);
    EXPECT_TRUE(LinePlanner(wall, {10, 1, 4}, 0).findPath(0, 10, 4).empty());

    // No grid yet: no path, no failure.
    const OptimizeGrid none;
    EXPECT_TRUE(LinePlanner(none, {10, 1, 4}, 0).findPath(0, 10, 4).empty());
}

TEST(LinePlanner, TheGoalColumnAnswersForTheColumnBeforeIt)
{
    struct Case {
        int xBlockStep;
        int columns;
        int goal;
    };
    // With step 3 the goal is 3, which is 10 / 3 in integers. Column 3 then exists in the grid,
    // yet column 2 must still answer for it.
    for (const Case c : {Case{1, 10, 10}, Case{3, 4, 3}}) {
        OptimizeGrid grid = freeGrid(c.columns, 5);
        block(grid, c.goal - 1, 2);
        const LinePlanner planner(grid, {10, c.xBlockStep, 4}, 0);
        EXPECT_FALSE(planner.isFree(c.goal, 2)) << c.xBlockStep;
        EXPECT_TRUE(planner.isFree(c.goal, 1)) << c.xBlockStep;
        EXPECT_FALSE(planner.isFree(c.goal + 1, 1)) << c.xBlockStep;
        EXPECT_FALSE(planner.isFree(0, 5)) << "above the top row";
        const auto path = planner.findPath(0, c.goal, 4);
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.back().x, c.goal);
    }
}

TEST(LinePlanner, StepCostsAddTurnsAndNearObstacles)
{
    OptimizeGrid grid = freeGrid(20, 21);
    const LinePlanner open(grid, {20, 1, 20}, 0);
    // The first argument is the direction of the step before: 0 fits the level step and 2 the
    // diagonal one, so neither of those pays the 0.1 for a turn.
    EXPECT_DOUBLE_EQ(open.stepCost(0, {5, 5}, {6, 5}), 1.0);
    EXPECT_DOUBLE_EQ(open.stepCost(0, {5, 5}, {6, 6}), std::sqrt(2.0) + 0.1);
    EXPECT_DOUBLE_EQ(open.stepCost(2, {5, 5}, {6, 6}), std::sqrt(2.0));

    // safetyLevel 0.5: radius 3, weight 1.75; a bad cell at (2, 1) from the
    // new position adds 1.75 / 5.
    block(grid, 8, 6);
    const LinePlanner careful(grid, {20, 1, 20}, 0.5);
    EXPECT_EQ(careful.safetyRadius(), 3);
    EXPECT_DOUBLE_EQ(careful.safetyWeight(), 1.75);
    // The bad cell (8, 6) is at squared distance 4 + 1 = 5 from (6, 5), so the step costs 1 + 1.75
    // / 5 = 1.35.
    EXPECT_NEAR(careful.stepCost(0, {5, 5}, {6, 5}), 1.35, 1e-12);
}

TEST(LinePlanner, ColumnFixUp)
{
    // The third point repeats column 3. Moving it to column 4 would meet the next point there, so
    // it is dropped; below, the next point is at 7 and the move to 4 succeeds.
    std::vector<GridPos> merged{{0, 5}, {3, 5}, {3, 9}, {4, 9}};
    LinePlanner::fixColumns(merged);
    EXPECT_EQ(merged, (std::vector<GridPos>{{0, 5}, {3, 5}, {4, 9}}));

    std::vector<GridPos> shifted{{0, 5}, {3, 5}, {3, 9}, {7, 9}, {9, 9}};
    LinePlanner::fixColumns(shifted);
    EXPECT_EQ(shifted, (std::vector<GridPos>{{0, 5}, {3, 5}, {4, 9}, {7, 9}, {9, 9}}));
}

TEST(LinePlanner, SegmentsAreBlockedOnlyByCellsOfLowClearance)
{
    // safetyLevel 0: the dynamic clearance is 0.5, so a bad cell beside the
    // line does not block, one on it does.
    OptimizeGrid beside = freeGrid(11, 11);
    block(beside, 5, 6);
    EXPECT_FALSE(LinePlanner(beside, {11, 1, 10}, 0).segmentBlocked({0, 5}, {10, 5}));

    OptimizeGrid on = freeGrid(11, 11);
    block(on, 5, 5);
    EXPECT_TRUE(LinePlanner(on, {11, 1, 10}, 0).segmentBlocked({0, 5}, {10, 5}));
}

TEST(LinePlanner, PerpendicularDistance)
{
    EXPECT_DOUBLE_EQ(LinePlanner::perpendicularDistance({2, 3}, {0, 0}, {4, 0}), 3.0);
    // Equal end points give no line to measure from, so the result is the distance to that point:
    // sqrt(1 + 4).
    EXPECT_DOUBLE_EQ(LinePlanner::perpendicularDistance({2, 3}, {1, 1}, {1, 1}), std::sqrt(5.0));
}

TEST(LinePlanner, APathBetweenTwoWallsBendsAndStaysInFreeCells)
{
    // Column 5 is free only in rows 15..20, column 9 only in rows 0..5: no
    // straight line passes both.
    OptimizeGrid grid = freeGrid(12, 21);
    for (int y = 0; y <= 14; ++y)
        block(grid, 5, y);
    for (int y = 6; y <= 20; ++y)
        block(grid, 9, y);
    const auto path = LinePlanner(grid, {12, 1, 20}, 0.2).findPath(0, 12, 20);
    // The flattest line through both gaps drops from row 15 to row 5 in four columns. Extended
    // back to column 0 it would be at row 27.5, above the top row 20, so a bend is needed.
    ASSERT_GE(path.size(), 3u);
    EXPECT_EQ(path.front().x, 0);
    EXPECT_EQ(path.back().x, 12);
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        EXPECT_LE(path[i].x, path[i + 1].x) << i;
    // Column 12 is past the end of the grid, so it must be ruled out before indexing.
    for (const GridPos& p : path)
        EXPECT_TRUE(p.x == 12 || grid[std::size_t(p.x)][std::size_t(p.y)].isFree()) << p.x << "," << p.y;
}

}  // namespace
