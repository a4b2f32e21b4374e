// The path list of the edge operation panes: path numbers, row moves with
// the selection following, and exact undo and redo of its commands on its
// own stack.
#include "plugins/process/model/PathListModel.h"

#include "esys/CommandManager.h"
#include "geometry/MfgVectors.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStringList>

#include <cmath>
#include <numbers>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <TopoDS.hxx>

namespace {

using plugin::process::PathListModel;
using vtl::task::EdgeMfgShape;

// A straight path of length 100 along x at height y, five upright vectors.
EdgeMfgShape path(double y)
{
    // The edge runs from x = 0 to x = 100, so the start's x tells whether a path has been
    // reversed, and its y tells which path it is.
    const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(gp_Pnt(0, y, 0), gp_Pnt(100, y, 0)).Edge();
    vtl::geometry::MfgVectors chain;
    chain.generate(edge, vtl::rob::DirTemplate<double>(0, 0, 1), 5);
    return EdgeMfgShape(chain, 0);
}

// Path i lies at y = 10 * i. In a fresh list the row, the path number and y / 10 agree, so a start
// at y = 20 belongs to path 2 wherever that path is moved.
std::vector<EdgeMfgShape> paths(int count)
{
    std::vector<EdgeMfgShape> list;
    for (int i = 0; i < count; ++i)
        list.push_back(path(10.0 * i));
    return list;
}

// Reads the labels through index() and data(), as a view would, in row order. The labels carry
// path numbers and not rows, so one comparison checks both the order and the numbering.
QStringList shown(const PathListModel& model)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row).data().toString();
    return texts;
}

// Reads the geometry and not the label, so a test can tell that a path moved together with its
// number. A row outside the list throws from at().
double startY(const PathListModel& model, int row)
{
    const auto& shape = model.getMfgShapes().at(row);
    return shape.getPos(shape.getStart()).y;
}

// Gives 0 for a path as path() builds it and 100 once it is reversed, because getStart() then
// names the other end.
double startX(const PathListModel& model, int row)
{
    const auto& shape = model.getMfgShapes().at(row);
    return shape.getPos(shape.getStart()).x;
}

// Each test gets a new fixture and so a new model, but the CommandManager is shared by the whole
// process. It is emptied on the way in so that the count on the way out covers this test alone.
class PathListTest : public ::testing::Test
{
protected:
    // The model member is constructed before this body runs, so the clear comes after its
    // construction.
    PathListTest() { vtl::CommandManager::inst()->clear(); }
    ~PathListTest() override
    {
        // Nothing of the list reaches the station's undo history.
        EXPECT_EQ(vtl::CommandManager::inst()->count(), 0);
    }
    // Counts commands on the model's own stack. Tests use it to tell a call that pushed one step
    // from a call that changed nothing and must push none.
    int steps() { return model.undoStack().count(); }

    PathListModel model;
};

TEST_F(PathListTest, PathNumbersStayWithTheirPathsAndRestartAfterClear)
{
    model.addMfgShape(path(0));
    model.addMfgShape(path(10));
    // The extra parentheses are needed: the preprocessor would otherwise split the braced list at
    // its comma and see too many macro arguments.
    EXPECT_EQ(shown(model), (QStringList{"Path 0", "Path 1"}));
    EXPECT_EQ(model.pathCount(), 2u);
    EXPECT_TRUE(model.canUndoPathList());
    // Clearing drops the history as well as the rows and restarts the numbering, so the next paths
    // begin at Path 0 and not at Path 2.
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.canUndoPathList());
    model.addMfgShapes(paths(3));
    EXPECT_EQ(shown(model), (QStringList{"Path 0", "Path 1", "Path 2"}));
    // A reorder keeps each path's number.
    model.reorderPaths({2, 0, 1});
    // The argument lists path numbers in their new row order: {2, 0, 1} puts path 2 in row 0, path
    // 0 in row 1 and path 1 in row 2.
    EXPECT_EQ(shown(model), (QStringList{"Path 2", "Path 0", "Path 1"}));
    EXPECT_EQ(startY(model, 0), 20.0);
    // An unknown or repeated number changes nothing.
    model.reorderPaths({2, 0, 7});
    model.reorderPaths({2, 2, 1});
    // {2, 0, 7} names a path that does not exist and {2, 2, 1} leaves out path 0. Either must be
    // refused as a whole, so the order of the earlier valid call stays.
    EXPECT_EQ(shown(model), (QStringList{"Path 2", "Path 0", "Path 1"}));

    model.setMfgShapes(paths(2));
    EXPECT_EQ(shown(model), (QStringList{"Path 0", "Path 1"}));
    EXPECT_FALSE(model.canUndoPathList()) << "a replaced list cannot be undone";
    // -1 marks a path that is not in the region reorder sequence; the places in the sequence count
    // from 1.
    EXPECT_EQ(model.index(0).data(PathListModel::RegionSeqRole).toInt(), -1);
    model.setFeatureMode(true);
    EXPECT_EQ(model.index(1).data().toString(), "Path 1 (Unknown)");
}

TEST_F(PathListTest, MoveToPathPutsTheSourceRightAfterTheTarget)
{
    struct Case
    {
        int source;
        int target;
        QStringList rows;
    };
    // Moving 0 after 2 ends in row 2, not 3, because taking row 0 out first shifts the target up
    // to row 1. Path 1 already follows path 0, and 4 is one past the last row, so these two cases
    // must leave the list alone.
    const Case cases[] = {
        {2, 0, {"Path 0", "Path 2", "Path 1", "Path 3"}},
        {0, 2, {"Path 1", "Path 2", "Path 0", "Path 3"}},
        {1, 0, {"Path 0", "Path 1", "Path 2", "Path 3"}},
        {0, 4, {"Path 0", "Path 1", "Path 2", "Path 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.source) + " after " + std::to_string(c.target));
        // Replacing the list also empties the history, so steps() starts from 0 in every case.
        model.setMfgShapes(paths(4));
        model.moveToPath(c.source, c.target);
        EXPECT_EQ(shown(model), c.rows);
        const bool moved = c.rows != QStringList{"Path 0", "Path 1", "Path 2", "Path 3"};
        EXPECT_EQ(steps(), moved ? 1 : 0);
        // For the cases that move nothing this undo meets an empty stack and must leave the rows
        // as they are.
        model.undoPathList();
        EXPECT_EQ(shown(model), (QStringList{"Path 0", "Path 1", "Path 2", "Path 3"}));
    }
    // Row 0 has no row above it and row 3 none below. The count expected afterwards is the total
    // since the last case, which pushes nothing; a case that moves a path, placed last in the
    // table, would upset it.
    model.moveUpPath(0);
    model.moveDownPath(3);
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(shown(model), (QStringList{"Path 0", "Path 1", "Path 2", "Path 3"}));
}

TEST_F(PathListTest, TheSelectionFollowsRowsThatComeAndGo)
{
    model.setMfgShapes(paths(3));
    QSignalSpy current(&model, &PathListModel::setCurrentIndex);
    model.selectPathItem(2);
    // Deleting a path above puts the selection one row up; undo puts it back.
    model.removePath(0);
    EXPECT_EQ(model.getSelectedIndex(), -1) << "deleting always clears the selection";
    // Path 2 is in row 1 now that row 0 is gone. The undo puts a row back above it, which takes
    // the selection from 1 to 2.
    model.selectPathItem(1);
    // Emptying the spy ensures that the signal read below comes from the undo and not from the
    // selection just made.
    current.clear();
    model.undoPathList();
    EXPECT_EQ(model.getSelectedIndex(), 2);
    ASSERT_FALSE(current.isEmpty());
    EXPECT_EQ(current.last().at(0).toInt(), 2);
    // Rows removed above the selection move it up by their count.
    model.removePaths(0, 2);
    // Rows 0 and 1 went, so the selection moves from 2 to 2 - 2 = 0 and still marks the same path.
    EXPECT_EQ(model.getSelectedIndex(), 0);
    EXPECT_EQ(current.last().at(0).toInt(), 0);

    // Undoing the add of the selected path clears the selection.
    model.setMfgShapes(paths(1));
    model.addMfgShapes(paths(2));
    // Row 2 came with the add. Replacing the list is not undoable, so the undo takes back only the
    // two added rows and the selected one goes with them.
    model.selectPathItem(2);
    model.undoPathList();
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.getSelectedIndex(), -1);
    EXPECT_EQ(current.last().at(0).toInt(), -1);

    // Reversing the order of five rows moves row 0's selection to row 4.
    model.setMfgShapes(paths(5));
    model.selectPathItem(0);
    model.reverseOrder();
    // Row r goes to row count - 1 - r, here 5 - 1 - 0 = 4.
    EXPECT_EQ(model.getSelectedIndex(), 4);
    EXPECT_EQ(current.last().at(0).toInt(), 4);
    EXPECT_EQ(model.index(4).data().toString(), "Path 0");
}

TEST_F(PathListTest, AddsKeepTheirNumbersThroughUndoAndRedo)
{
    model.addMfgShapes(paths(3));
    model.undoPathList();
    EXPECT_EQ(model.rowCount(), 0);
    model.redoPathList();
    EXPECT_EQ(shown(model), (QStringList{"Path 0", "Path 1", "Path 2"}));
    // The ids are taken after one redo and compared after another, so a redo that gave the paths
    // new ids would fail here.
    const std::vector<unsigned> ids = model.getVisualIds();
    model.undoPathList();
    model.redoPathList();
    EXPECT_EQ(model.getVisualIds(), ids) << "the bands keep their ids";
    // Undo and redo must leave the number counter right after the restored paths: the next one is
    // 3, neither a repeat nor a gap.
    model.addMfgShape(path(50));
    EXPECT_EQ(model.index(3).data().toString(), "Path 3");
}

TEST_F(PathListTest, SplitIsOneStepThatUndoesToTheWholePath)
{
    model.setMfgShapes(paths(2));
    model.selectPathItem(0);
    // The second number is a distance along the path: 40 of its 100.
    model.setSelectedPathPoint(EdgeMfgShape::PathPoint{0, 40.0});
    ASSERT_TRUE(model.isPathSplittable());
    const double length = model.getMfgShapes()[0].totalLength();
    model.splitSelectedPath();
    // The split path leaves row 0 and its halves go to the end under the new numbers 2 and 3. Row
    // 1 is therefore the first half, 40 long.
    EXPECT_EQ(shown(model), (QStringList{"Path 1", "Path 2", "Path 3"}));
    EXPECT_EQ(steps(), 1);
    EXPECT_NEAR(model.getMfgShapes()[1].totalLength(), 40.0, 1e-6);
    model.undoPathList();
    EXPECT_EQ(shown(model), (QStringList{"Path 0", "Path 1"}));
    EXPECT_NEAR(model.getMfgShapes()[0].totalLength(), length, 1e-9);
    model.redoPathList();
    // The redo must give the halves the numbers 2 and 3 again, not fresh ones.
    EXPECT_EQ(shown(model), (QStringList{"Path 1", "Path 2", "Path 3"}));
}

TEST_F(PathListTest, TheMenuAddsAtTheRightClickedPointAndSplitsAtTheLastClick)
{
    using Point = EdgeMfgShape::PathPoint;
    model.setMfgShapes(paths(2));
    // This click is needed first, because a right click with nothing selected does nothing.
    model.onPathPointClicked(0, Point{0, 20.0}, std::nullopt, Qt::LeftButton, 0);
    // The menu opened over another path selects it with no point of its own.
    model.onPathPointHovered(1, Point{0, 37.5}, std::nullopt);
    model.onPathPointClicked(1, Point{0, 37.5}, std::nullopt, Qt::RightButton, 0);
    ASSERT_EQ(model.getEditState(), PathListModel::PathMenuOpen);
    ASSERT_EQ(model.getSelectedIndex(), 1);
    const std::size_t before = model.getMfgShapes()[1].getMfgVectors()[0].vectors.size();
    model.bandAddVector();
    EXPECT_EQ(model.getMfgShapes()[1].getMfgVectors()[0].vectors.size(), before + 1);
    // The new vector sits at 37.5, the point under the menu, and not at 20, the point clicked
    // earlier on the other path.
    EXPECT_TRUE(model.getMfgShapes()[1].tryGetMfgVector(Point{0, 37.5}));
    model.pathMenuClosed();

    // A Shift range splits at its last click.
    model.onPathPointClicked(0, Point{0, 20.0}, std::nullopt, Qt::LeftButton, 0);
    model.onPathPointClicked(0, Point{0, 60.0}, std::nullopt, Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_TRUE(model.getRangeAnchor());
    ASSERT_TRUE(model.isPathSplittable());
    model.splitSelectedPath();
    ASSERT_EQ(model.rowCount(), 3);
    // The range runs from 20 to 60 and the split falls at 60, so the first half is 60 long. A
    // split at the anchor would give 20.
    EXPECT_NEAR(model.getMfgShapes()[1].totalLength(), 60.0, 1e-6);
    EXPECT_EQ(model.getEditState(), PathListModel::Idle);
}

TEST_F(PathListTest, AddVectorRedoesTheExactVector)
{
    model.setMfgShapes(paths(1));
    model.selectPathItem(0);
    const EdgeMfgShape::PathPoint at{0, 37.5};
    const std::size_t before = model.getMfgShapes()[0].getMfgVectors()[0].vectors.size();
    // A tilted path: the new vector takes its tilt from its neighbours.
    EdgeMfgShape tilted = model.getMfgShapes()[0];
    // Both angles must differ from zero, or a vector computed anew between upright neighbours
    // could not be told from the first one.
    tilted.tiltWhole(0.3);
    tilted.twistWhole(0.2);
    model.replaceMfgShape(0, tilted);
    model.setSelectedPathPoint(at);
    model.bandAddVector();
    EXPECT_FALSE(model.isVectorSelected()) << "the vector selection is cleared";
    const auto vector = model.getMfgShapes()[0].tryGetMfgVector(at);
    ASSERT_TRUE(vector);
    ASSERT_EQ(model.getMfgShapes()[0].getMfgVectors()[0].vectors.size(), before + 1);
    model.undoPathList();
    EXPECT_EQ(model.getMfgShapes()[0].getMfgVectors()[0].vectors.size(), before);
    // The neighbours turn back in between; the redo keeps the first vector.
    EdgeMfgShape upright = model.getMfgShapes()[0];
    upright.resetTilts();
    // Replacing a shape pushes no command. A push here would discard the undone add, and the redo
    // below would have nothing to bring back.
    model.replaceMfgShape(0, upright);
    model.redoPathList();
    const auto again = model.getMfgShapes()[0].tryGetMfgVector(at);
    ASSERT_TRUE(again);
    EXPECT_DOUBLE_EQ(again->tiltAngle, vector->tiltAngle);
    EXPECT_DOUBLE_EQ(again->twistAngle, vector->twistAngle);
    // Guards the two comparisons above, which would prove nothing if the first vector had been
    // upright too.
    EXPECT_NE(vector->tiltAngle, 0.0);
}

TEST_F(PathListTest, MovesReversesAndResetsUndoExactly)
{
    model.setMfgShapes(paths(4));
    model.selectPathItem(2);
    model.moveUpPath(2);
    EXPECT_EQ(model.getSelectedIndex(), 1);
    EXPECT_EQ(model.index(1).data().toString(), "Path 2");
    model.undoPathList();
    EXPECT_EQ(model.index(2).data().toString(), "Path 2");
    EXPECT_EQ(model.getSelectedIndex(), 2) << "the selection follows the path";

    // Reversing all paths, through undo and redo, reverses every path each time.
    model.reverseAllPaths();
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(startX(model, row), 100.0);
    model.undoPathList();
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(startX(model, row), 0.0);
    model.redoPathList();
    EXPECT_EQ(startX(model, 3), 100.0);
    // Reversing turns each path around within its row, so the selected row stays the same.
    EXPECT_EQ(model.getSelectedIndex(), 2);

    // Resetting tilts on an untilted path is still one step, changing nothing.
    const int count = steps();
    const auto vectors = model.getMfgShapes()[2].getMfgVectors()[0].vectors.size();
    model.ResetTilts();
    EXPECT_EQ(steps(), count + 1);
    model.undoPathList();
    model.redoPathList();
    EXPECT_EQ(model.getMfgShapes()[2].getMfgVectors()[0].vectors.size(), vectors);
    EXPECT_EQ(startX(model, 2), 100.0);
}

} // namespace

namespace {

// A straight path from `from` to `to` whose vectors all point along `up`.
EdgeMfgShape pathBetween(const gp_Pnt& from, const gp_Pnt& to, const vtl::rob::DirTemplate<double>& up = {0, 0, 1})
{
    // The order of the points matters, since sorting measures from one path's end to another's
    // start. They must also differ: no edge can be made between equal points, and Edge() would
    // throw.
    const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(from, to).Edge();
    vtl::geometry::MfgVectors chain;
    chain.generate(edge, up, 5);
    return EdgeMfgShape(chain, 0);
}

// Tilted from +z towards +y by that many degrees (across paths along x).
vtl::rob::DirTemplate<double> tilted(double degrees)
{
    const double a = degrees * std::numbers::pi / 180;
    // A unit vector: 30 degrees gives about (0, 0.5, 0.866).
    return {0, std::sin(a), std::cos(a)};
}

} // namespace

TEST_F(PathListTest, SortByDistanceChainsEndsToTheNearestStartsAndTiesKeepTheLowerRow)
{
    model.setMfgShapes({pathBetween({0, 20, 0}, {10, 20, 0}), pathBetween({0, 0, 0}, {10, 0, 0}),
                        pathBetween({0, 5, 0}, {10, 5, 0})});
    // From row 1 (A, ending at (10, 0, 0)): B at (0, 5, 0) before C at (0, 20, 0).
    model.sortPathsWithFirst(1);
    // From (10, 0, 0) the start of B is about 11.2 away and that of C about 22.4, so row 2 comes
    // before row 0.
    EXPECT_EQ(model.getPathNumbers(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(steps(), 1);
    model.undoPathList();
    EXPECT_EQ(model.getPathNumbers(), (std::vector<int>{0, 1, 2}));

    // Two starts as far from the end: the lower row first.
    model.setMfgShapes({pathBetween({0, 0, 0}, {10, 0, 0}), pathBetween({10, 5, 0}, {20, 5, 0}),
                        pathBetween({10, -5, 0}, {20, -5, 0})});
    // Both other starts are 5 away from (10, 0, 0), so row 1 goes before row 2, which is the order
    // they already have.
    model.sortPathsWithFirst(0);
    EXPECT_EQ(steps(), 0) << "the order stays, so nothing is pushed";
    EXPECT_FALSE(model.canUndoPathList());
    // Neither row 7 nor row -1 exists in a list of three, so both sorts must return without
    // pushing a step.
    model.sortPathsWithFirst(7);
    model.sortPathsByRegion(-1);
    EXPECT_EQ(steps(), 0);
}

TEST_F(PathListTest, SortByRegionGroupsDirectionsWithinThirtyDegrees)
{
    struct Case
    {
        double degrees;
        std::vector<int> order;
    };
    // Row 0 and row 2 lie together; row 1, between them in y, points 29 or
    // 31 degrees away from them.
    const Case cases[] = {{29, {0, 1, 2}}, {31, {0, 2, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        model.setMfgShapes({pathBetween({0, 0, 0}, {10, 0, 0}), pathBetween({0, 5, 0}, {10, 5, 0}, tilted(c.degrees)),
                            pathBetween({0, 8, 0}, {10, 8, 0})});
        model.sortPathsByRegion(0);
        // At 29 degrees all three paths form one region and follow each other in y: 0, 5, 8. At 31
        // degrees row 1 is a region of its own, so row 2 joins row 0 first although row 1 lies
        // nearer.
        EXPECT_EQ(model.getPathNumbers(), c.order);
    }

    // One region begins with the chosen row, not the lexicographically
    // smallest start.
    model.setMfgShapes({pathBetween({0, 0, 0}, {10, 0, 0}), pathBetween({0, 30, 0}, {10, 30, 0}),
                        pathBetween({0, 10, 0}, {10, 10, 0})});
    model.sortPathsByRegion(1);
    // From the end of row 1 at (10, 30, 0), the start at y = 10 is about 22.4 away and the one at
    // y = 0 about 31.6.
    EXPECT_EQ(model.getPathNumbers(), (std::vector<int>{1, 2, 0}));
}

TEST_F(PathListTest, RegionReorderPutsClickedPathsFirstInClickOrder)
{
    model.setMfgShapes(paths(4));
    model.selectPathItem(2);
    QSignalSpy sequence(&model, &PathListModel::regionReorderSeqChanged);
    model.setRegionReorderMode(true);
    EXPECT_EQ(model.getSelectedIndex(), -1) << "switching on clears the selection";
    EXPECT_EQ(sequence.count(), 1);

    model.onRegionReorderPathClicked(3);
    // The click takes a row, not a path number. The first click made the order 3, 0, 1, 2, so path
    // 1 has moved to row 2 and must be looked up.
    model.onRegionReorderPathClicked(model.rowOfPath(1));
    // Paths not clicked follow in the order they had, here 0 before 2.
    EXPECT_EQ(model.getPathNumbers(), (std::vector<int>{3, 1, 0, 2}));
    EXPECT_EQ(model.index(0).data(PathListModel::RegionSeqRole).toInt(), 1);
    EXPECT_EQ(model.index(1).data(PathListModel::RegionSeqRole).toInt(), 2);
    model.onRegionReorderPathClicked(model.rowOfPath(3));
    // Path 3 was in the sequence already; its second click gives the first place to path 1 and is
    // an undo step of its own.
    EXPECT_EQ(model.getPathNumbers(), (std::vector<int>{1, 3, 0, 2}));
    EXPECT_EQ(steps(), 3);
    model.undoPathList();
    EXPECT_EQ(model.getPathNumbers(), (std::vector<int>{3, 1, 0, 2}));
    // The undo restores the click sequence together with the rows, so the two cannot drift apart.
    EXPECT_EQ(model.getRegionReorderSeq(), (std::vector<int>{3, 1}));

    model.setRegionReorderMode(false);
    EXPECT_EQ(model.getPathNumbers(), (std::vector<int>{3, 1, 0, 2})) << "switching off keeps the order";
    model.setRegionReorderMode(true);
    EXPECT_TRUE(model.getRegionReorderSeq().empty());
}

TEST_F(PathListTest, ClicksOnPathsSelectPointsRangesAndOpenTheMenu)
{
    model.setMfgShapes(paths(3));
    QSignalSpy menus(&model, &PathListModel::openPathMenu);
    const PathListModel::PathPoint near{0, 20}, far{0, 70};

    // A right click with nothing selected does nothing.
    model.onPathPointClicked(1, near, std::nullopt, Qt::RightButton, 0);
    EXPECT_EQ(model.getSelectedIndex(), -1);
    EXPECT_EQ(menus.count(), 0);

    model.onPathPointClicked(1, near, std::nullopt, Qt::LeftButton, 0);
    EXPECT_EQ(model.getSelectedIndex(), 1);
    EXPECT_EQ(model.getSelectedPathPoint(), near);
    EXPECT_FALSE(model.getRangeAnchor());
    model.onPathPointClicked(1, far, std::nullopt, Qt::LeftButton, Qt::ShiftModifier);
    // The anchor is the first click, at 20; the Shift click at 70 sets the other end of the range.
    EXPECT_EQ(model.getRangeAnchor(), near) << "Shift on the same path: a range";
    EXPECT_TRUE(model.isVectorRangeSelected());
    model.onPathPointClicked(2, near, std::nullopt, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(model.getSelectedIndex(), 2);
    EXPECT_FALSE(model.getRangeAnchor()) << "Shift on another path: that path, no range";

    // A right click on another path selects it and opens the menu.
    model.onPathPointClicked(0, near, std::nullopt, Qt::RightButton, 0);
    EXPECT_EQ(model.getSelectedIndex(), 0);
    EXPECT_EQ(menus.count(), 1);
    EXPECT_EQ(model.getEditState(), PathListModel::PathMenuOpen);
    // Emitting the signal from here stands in for the menu being closed. The model reacts to it by
    // returning to Idle.
    emit model.pathMenuClosed();
    EXPECT_EQ(model.getEditState(), PathListModel::Idle);

    // A click on nothing ends the selection.
    model.onNothingClicked(Qt::LeftButton);
    EXPECT_EQ(model.getSelectedIndex(), -1);

    // Not editable: a left click selects the path without a point, a right
    // click only selects.
    model.setPathEditable(false);
    model.onPathPointClicked(1, near, std::nullopt, Qt::LeftButton, 0);
    EXPECT_EQ(model.getSelectedIndex(), 1);
    EXPECT_FALSE(model.getSelectedPathPoint());
    model.onPathPointClicked(2, near, std::nullopt, Qt::RightButton, 0);
    EXPECT_EQ(model.getSelectedIndex(), 2);
    // Still the one menu opened earlier, while the path was editable.
    EXPECT_EQ(menus.count(), 1);
    model.setPathEditable(true);

    // Region reorder mode: a left click goes to the sequence.
    model.setRegionReorderMode(true);
    model.onPathPointClicked(2, near, std::nullopt, Qt::LeftButton, 0);
    EXPECT_EQ(model.getSelectedIndex(), -1);
    // The click moved path 2 to the front and, unlike a click outside this mode, selected nothing.
    EXPECT_EQ(model.getPathNumbers(), (std::vector<int>{2, 0, 1}));
}

TEST_F(PathListTest, SplittingTheClickedPathAppendsItsHalvesInOneStep)
{
    model.setMfgShapes(paths(4));
    model.onPathPointClicked(2, {0, 50}, std::nullopt, Qt::LeftButton, 0);
    ASSERT_TRUE(model.isPathSplittable());
    model.splitSelectedPath();
    // Path 2 is replaced by its halves 4 and 5 at the end. Removal and adding share one step, so a
    // single undo must also put path 2 back in row 2 and not at the end.
    EXPECT_EQ(model.getPathNumbers(), (std::vector<int>{0, 1, 3, 4, 5}));
    EXPECT_EQ(steps(), 1);
    model.undoPathList();
    EXPECT_EQ(model.getPathNumbers(), (std::vector<int>{0, 1, 2, 3}));
}
