// The path list's handles: the drag and projection maths, the part names,
// and the live edits of a path's ends and tilts with their undo steps.
#include "plugins/process/model/PathHandleMath.h"
#include "plugins/process/model/PathListModel.h"

#include "esys/CommandManager.h"
#include "geometry/MfgVectors.h"
#include "qmlgui/MouseHandler.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cmath>
#include <numbers>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

namespace {

using plugin::process::HandleDragAngle;
using plugin::process::PathListModel;
using plugin::process::ViewPixelOf;
using vtl::task::EdgeMfgShape;
using Point = vtl::rob::PosTemplate<float>;
using PathPoint = EdgeMfgShape::PathPoint;
constexpr double Pi = std::numbers::pi;

// A straight path of length 100 along x at height y, upright vectors at
// 0, 25, 50, 75 and 100.
EdgeMfgShape straightPath(double y)
{
    // An edge made from two points runs by length from the first, so a parameter here equals x:
    // parameter 40 is the point x = 40. The end distances below are worked out that way.
    const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(gp_Pnt(0, y, 0), gp_Pnt(100, y, 0)).Edge();
    vtl::geometry::MfgVectors chain;
    // Five vectors with both ends included give a spacing of 100 / 4 = 25.
    chain.generate(edge, vtl::rob::DirTemplate<double>(0, 0, 1), 5);
    return EdgeMfgShape(chain, 0);
}

// Both points are taken relative to the origin and flattened onto the plane across the normal; the
// signed angle between the two directions is the result, positive by the right-hand rule.
TEST(PathHandleMath, DragAngleIsSignedAboutTheNormalAndIgnoresHeight)
{
    struct Case
    {
        Point normal, from, to;
        float angle;
    };
    const Point o(0, 0, 0);
    // In the fourth row the heights 5 and -3 drop out, leaving (2, 0) and (1, 1), which are 45
    // degrees apart. Where a point lies on the normal through the origin the flattened direction
    // has no length, and the angle is 0 and not a NaN.
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, float(Pi / 2)},
        {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, float(-Pi / 2)},
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, float(-Pi / 2)},
        // Heights along the normal do not count.
        {{0, 0, 1}, {2, 0, 5}, {1, 1, -3}, float(Pi / 4)},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}, float(Pi / 2)},
        // Over the origin: no direction, no turn.
        {{0, 0, 1}, {0, 0, 3}, {1, 0, 0}, 0.0f},
        {{0, 0, 1}, {1, 0, 0}, {0, 0, 0}, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(HandleDragAngle(o, c.normal, c.from, c.to), c.angle, 1e-6f)
            << c.from.toString() << " -> " << c.to.toString();
    // Measured from the origin, wherever it is.
    EXPECT_NEAR(HandleDragAngle({10, 10, 0}, {0, 0, 1}, {11, 10, 0}, {10, 11, 0}), float(Pi / 2), 1e-6f);
}

TEST(PathHandleMath, ViewPixelMapsClipSpaceOntoTheView)
{
    std::array<double, 16> identity{};
    // Steps of 5 hit the diagonal of a 4 by 4 matrix held in 16 numbers. A diagonal matrix reads
    // the same by rows or by columns, so these cases do not depend on the storage order.
    for (int i = 0; i < 4; ++i)
        identity[std::size_t(i * 5)] = 1.0;
    EXPECT_EQ(ViewPixelOf(identity, {0, 0, 0}, 800, 600), QPointF(400, 300));
    // Clip y points up and view y points down: x = (1 + 1) / 2 * 800 = 800, y = (1 - 1) / 2 * 600
    // = 0.
    EXPECT_EQ(ViewPixelOf(identity, {1, 1, 0}, 800, 600), QPointF(800, 0));
    EXPECT_EQ(ViewPixelOf(identity, {-1, -1, 0.5f}, 800, 600), QPointF(0, 600));
    // The perspective divide by w.
    std::array<double, 16> halving = identity;
    // With w = 2 the point (1, 1) becomes (0.5, 0.5), so the pixel is 0.75 * 800 = 600 and 0.25 *
    // 600 = 150.
    halving[15] = 2.0;
    EXPECT_EQ(ViewPixelOf(halving, {1, 1, 0}, 800, 600), QPointF(600, 150));
}

TEST(PathHandleMath, PartsAreKnownByTheirExactNamesOnly)
{
    // The later rows are near misses: wrong case, a qualified name, a number, a trailing blank.
    // Each gives None, so a picked visual with a similar name is not taken for a handle.
    const std::pair<const char*, PathListModel::HandleType> cases[] = {
        {"VectorDirHandle", PathListModel::VectorDirHandle},
        {"TiltHandle", PathListModel::TiltHandle},
        {"TwistHandle", PathListModel::TwistHandle},
        {"PathStartHandle", PathListModel::PathStartHandle},
        {"PathEndHandle", PathListModel::PathEndHandle},
        {"tilthandle", PathListModel::None},
        {"PathListModel::TiltHandle", PathListModel::None},
        {"2", PathListModel::None},
        {"TiltHandle ", PathListModel::None},
        {"VectorHandle", PathListModel::None},
        {"", PathListModel::None},
    };
    for (const auto& [name, part] : cases)
        EXPECT_EQ(PathListModel::HandleTypeOf(name), part) << '"' << name << '"';
}

class PathHandlesTest : public ::testing::Test
{
protected:
    PathHandlesTest()
    {
        // The command manager is shared by the whole process. It is emptied here so that the
        // destructor can check that handle edits went to the list's own undo stack and left the
        // global one empty.
        vtl::CommandManager::inst()->clear();
        // Two rows let a change on one be checked against the other.
        std::vector<EdgeMfgShape> shapes{straightPath(0), straightPath(10)};
        model.setMfgShapes(std::move(shapes));
    }
    ~PathHandlesTest() override { EXPECT_EQ(vtl::CommandManager::inst()->count(), 0); }

    int steps() { return model.undoStack().count(); }
    const EdgeMfgShape& shape(int row) { return model.getMfgShapes().at(std::size_t(row)); }
    double tiltDegrees(int row, double param)
    {
        // The stored angle is in radians; the expectations are written in degrees.
        return shape(row).getMfgVector({0, param}).tiltAngle * 180.0 / Pi;
    }
    // A left click on the stored vector at `param` of a row.
    void clickVector(int row, double param, int modifiers = 0)
    {
        const auto reference = shape(row).getEvRefFromPnt({0, param}, 3.0);
        // A failed ASSERT returns from this helper and not from the calling test, which then goes
        // on without a click.
        ASSERT_TRUE(reference);
        model.onPathPointClicked(row, {0, param}, reference, Qt::LeftButton, modifiers);
    }
    // Hover and press a ring at rest, at the origin, turned by nothing.
    void pressRing(PathListModel::HandleType ring, Point at)
    {
        // The hover comes first, as it does with a real mouse, so the ring is already the current
        // part when the press arrives.
        model.onHandleHovered(ring);
        model.onHandlePressed(ring, vtl::rob::PoseTemplate<float>(), at);
    }

    PathListModel model;
};

// A missing reference stands for a click that hit the band between stored vectors. Such a click
// still selects a path point, but tilting needs a vector, either directly under the click or
// inside the Shift range.
TEST_F(PathHandlesTest, AVectorIsSelectedOnlyOnAStoredVectorOrAStretchHoldingOne)
{
    model.onPathPointClicked(0, {0, 40}, std::nullopt, Qt::LeftButton, 0);
    EXPECT_TRUE(model.getSelectedPathPoint());
    EXPECT_FALSE(model.isVectorSelected()) << "a point between vectors";
    model.onPathPointClicked(0, {0, 45}, std::nullopt, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_FALSE(model.isVectorSelected()) << "no vector between 40 and 45";
    EXPECT_FALSE(model.isVectorRangeSelected());
    model.onPathPointClicked(0, {0, 60}, std::nullopt, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(model.isVectorRangeSelected()) << "the vector at 50 lies between 45 and 60";
    clickVector(0, 25);
    EXPECT_TRUE(model.isVectorSelected());
}

TEST_F(PathHandlesTest, HoveringAnEndMarkerShowsItsDistanceAndNothingElseShowsABox)
{
    model.selectPathItem(0);
    model.onHandleHovered(PathListModel::TiltHandle);
    EXPECT_FALSE(model.isHandleInfoVisible()) << "the rings are not shown at rest";
    model.onHandleHovered(PathListModel::PathEndHandle);
    EXPECT_TRUE(model.isHandleInfoVisible());
    EXPECT_EQ(model.handleValue(), 0.0);
    // The box follows the scene's redraws, not the camera's own announcements.
    model.setHandlePos(QPointF(1, 1));
    vtl::gui::MouseHandler::Get()->notifyCameraMoved();
    EXPECT_EQ(model.handlePos(), QPointF(1, 1));
    EXPECT_FALSE(model.isHandleEditingValue());
    model.onNothingHovered();
    EXPECT_FALSE(model.isHandleInfoVisible());
    EXPECT_EQ(model.getHandleType(), PathListModel::None);
    // With no part under the mouse the position goes to a fixed (500, 500).
    model.updateHandlePos();
    EXPECT_EQ(model.handlePos(), QPointF(500, 500));

    // Typing the current value with no live edit does nothing.
    model.onHandleHovered(PathListModel::PathStartHandle);
    // The current value is 0, and setting it again must not leave an empty step on the undo stack.
    model.setHandleValue(model.handleValue());
    EXPECT_EQ(steps(), 0);
    // A typed value needs no press first: it changes the start distance and is committed as one
    // step at once.
    model.setHandleValue(12.5);
    EXPECT_DOUBLE_EQ(shape(0).getStartDis(), 12.5);
    EXPECT_EQ(steps(), 1);
    model.undoPathList();
    EXPECT_DOUBLE_EQ(shape(0).getStartDis(), 0.0);
}

TEST_F(PathHandlesTest, AClosedPathShowsNoValueBoxOverItsMarker)
{
    const TopoDS_Edge circle = BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(0, 50, 0), gp_Dir(0, 0, 1)), 20)).Edge();
    vtl::geometry::MfgVectors chain;
    chain.generate(circle, vtl::rob::DirTemplate<double>(0, 0, 1), 8);
    EdgeMfgShape ring(chain, 0);
    // Without this the circle would be handled as an open path, and the hidden box below would
    // prove nothing.
    ASSERT_TRUE(ring.setClosed(true));
    model.addMfgShape(ring);
    // The ring was added after the two straight rows, so its index is 2.
    model.selectPathItem(2);
    QSignalSpy values(&model, &PathListModel::handleValueChanged);
    model.onHandleHovered(PathListModel::PathStartHandle);
    EXPECT_EQ(model.getHandleType(), PathListModel::PathStartHandle);
    EXPECT_FALSE(model.isHandleInfoVisible());
    EXPECT_EQ(values.count(), 1) << "the value follows the marker, shown or not";
}

TEST_F(PathHandlesTest, MovingTheEndAlongThePathIsOneStepOnTheClick)
{
    model.selectPathItem(0);
    model.onHandleHovered(PathListModel::PathEndHandle);
    // An end marker is pressed without a hit point. It starts a move that follows hovering with no
    // button held, unlike the rings, which are dragged.
    model.onHandlePressed(PathListModel::PathEndHandle, {}, std::nullopt);
    ASSERT_EQ(model.getEditState(), PathListModel::PathEndEditing);
    EXPECT_TRUE(model.isHandleEditingValue()) << "the value is read-only while the end moves";

    QSignalSpy values(&model, &PathListModel::handleValueChanged);
    model.onPathPointHovered(0, {0, 60}, std::nullopt);
    // The end distance is measured back from the far end: 100 - 60 = 40.
    EXPECT_NEAR(shape(0).getEndDis(), 40.0, 1e-9);
    EXPECT_NEAR(model.handleValue(), 40.0, 1e-9);
    EXPECT_GE(values.count(), 1);
    model.onPathPointHovered(1, {0, 20}, std::nullopt);
    model.onNothingHovered();
    model.onNothingClicked(Qt::LeftButton);
    EXPECT_NEAR(shape(0).getEndDis(), 40.0, 1e-9) << "other paths and empty space change nothing";
    EXPECT_NEAR(shape(1).getEndDis(), 0.0, 1e-9);
    EXPECT_EQ(steps(), 0) << "nothing is committed before the click";

    // The click's own point decides, not the last hovered one: 100 - 70 = 30. The live value 40
    // leaves no trace in the history, so the undo below goes straight to 0.
    model.onPathPointClicked(0, {0, 70}, std::nullopt, Qt::LeftButton, 0);
    EXPECT_EQ(model.getEditState(), PathListModel::Idle);
    EXPECT_NEAR(shape(0).getEndDis(), 30.0, 1e-9);
    EXPECT_EQ(steps(), 1);
    model.undoPathList();
    EXPECT_NEAR(shape(0).getEndDis(), 0.0, 1e-9);
    model.redoPathList();
    EXPECT_NEAR(shape(0).getEndDis(), 30.0, 1e-9);
}

TEST_F(PathHandlesTest, APressOnAHandlePartTakesItsTypeInEveryState)
{
    model.selectPathItem(0);
    model.onHandleHovered(PathListModel::PathEndHandle);
    model.onHandlePressed(PathListModel::PathEndHandle, {}, std::nullopt);
    ASSERT_EQ(model.getEditState(), PathListModel::PathEndEditing);
    // During a live move a press on another part changes the handle type but does not switch the
    // edit, so type and state may disagree.
    model.onHandlePressed(PathListModel::PathStartHandle, {}, std::nullopt);
    EXPECT_EQ(model.getHandleType(), PathListModel::PathStartHandle);
    EXPECT_EQ(model.getEditState(), PathListModel::PathEndEditing) << "nothing more happens";
}

// Each way of leaving a move has to restore the path as it was before the press and leave the undo
// stack alone.
TEST_F(PathHandlesTest, ALiveEndMoveIsCancelledWithoutAStep)
{
    struct Case
    {
        const char* how;
        std::function<void(PathListModel&)> leave;
    };
    const Case cases[] = {
        {"another row selected", [](PathListModel& m) { m.selectPathItem(1); }},
        {"editing switched off", [](PathListModel& m) { m.setPathEditable(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Both settings are made anew in each round, because the cases end with another row
        // selected or with editing off.
        model.setPathEditable(true);
        model.selectPathItem(0);
        model.onHandleHovered(PathListModel::PathStartHandle);
        model.onHandlePressed(PathListModel::PathStartHandle, {}, std::nullopt);
        model.onPathPointHovered(0, {0, 30}, std::nullopt);
        // The live move must have taken effect first; otherwise the zero after leaving would not
        // show that anything was undone.
        ASSERT_NEAR(shape(0).getStartDis(), 30.0, 1e-9);
        c.leave(model);
        EXPECT_NEAR(shape(0).getStartDis(), 0.0, 1e-9);
        EXPECT_EQ(model.getEditState(), PathListModel::Idle);
        EXPECT_FALSE(model.hasShapeEdit());
        EXPECT_EQ(steps(), 0);
    }
}

TEST_F(PathHandlesTest, ATypedStartDuringAMoveStartsFromThePathBeforeIt)
{
    model.selectPathItem(0);
    model.onHandleHovered(PathListModel::PathStartHandle);
    model.onHandlePressed(PathListModel::PathStartHandle, {}, std::nullopt);
    model.onPathPointHovered(0, {0, 30}, std::nullopt);
    // The typed 10 is a distance for the path as it was before the move. It is not added to the
    // live 30, and it ends the move.
    model.setHandleValue(10);
    EXPECT_NEAR(shape(0).getStartDis(), 10.0, 1e-9);
    EXPECT_EQ(model.getEditState(), PathListModel::Idle);
    ASSERT_EQ(steps(), 1);
    model.undoPathList();
    EXPECT_NEAR(shape(0).getStartDis(), 0.0, 1e-9) << "one undo goes back past the live move";
}

TEST_F(PathHandlesTest, DraggingTheTiltRingTurnsTheSelectedVectorInOneStep)
{
    // Parameter 50 holds a stored vector, so the click selects that vector and the tilt has a
    // single one to act on.
    clickVector(0, 50);
    model.tiltSelectedVectors();
    ASSERT_EQ(model.getEditState(), PathListModel::VectorHandleShown);
    EXPECT_EQ(model.getTiltScope(), PathListModel::TiltScope::SingleVector);
    EXPECT_EQ(model.getHandlePathPoint(), (PathPoint{0, 50}));

    pressRing(PathListModel::TiltHandle, {1, 0, 0});
    EXPECT_TRUE(model.isDragging());
    EXPECT_TRUE(model.isHandleEditingValue());
    EXPECT_EQ(model.getDragNormal().toString(), Point(0, 1, 0).toString()) << "the tilt ring turns about its y axis";
    // A quarter turn in two moves.
    model.onHandleDraggedTo({1, 0, -1});
    // The normal is y, so the 3 drops out and the direction is straight down z. The first move
    // turned by 45 degrees and this one adds the other 45; both count from the press point.
    model.onHandleDraggedTo({0, 3, -2});
    EXPECT_NEAR(tiltDegrees(0, 50), 90.0, 1e-4);
    EXPECT_NEAR(model.handleValue(), 90.0, 1e-4);
    EXPECT_EQ(steps(), 0) << "the drag is live";
    model.handReleased();
    EXPECT_FALSE(model.isDragging());
    EXPECT_FALSE(model.isHandleInfoVisible());
    EXPECT_EQ(model.getHandleType(), PathListModel::TiltHandle) << "the ring stays the part under the mouse";
    EXPECT_EQ(steps(), 1);
    EXPECT_NEAR(tiltDegrees(0, 25), 0.0, 1e-9) << "only the selected vector turns";

    // A press and release without a turn adds nothing; nor does a move onto
    // the same direction.
    pressRing(PathListModel::TwistHandle, {0, 1, 0});
    EXPECT_EQ(model.getDragNormal().toString(), Point(1, 0, 0).toString()) << "the twist ring turns about its x axis";
    // About the x axis the 5 drops out and (2, 0) has the same direction as the pressed (1, 0), so
    // the turn is 0 and the release adds no step.
    model.onHandleDraggedTo({5, 2, 0});
    model.handReleased();
    EXPECT_EQ(steps(), 1);

    model.undoPathList();
    EXPECT_NEAR(tiltDegrees(0, 50), 0.0, 1e-9);
    // A click on nothing takes the handle away.
    model.onNothingClicked(Qt::LeftButton);
    EXPECT_EQ(model.getEditState(), PathListModel::Idle);
    EXPECT_FALSE(model.getHandlePathPoint());
}

// Clearing behaves differently in two cases: a handle at rest loses its point but the state stays,
// while a drag in progress is cancelled and the state returns to Idle.
TEST_F(PathHandlesTest, ClearingTheSelectionReturnsToRestOnlyFromALiveEdit)
{
    clickVector(0, 50);
    model.tiltSelectedVectors();
    ASSERT_EQ(model.getEditState(), PathListModel::VectorHandleShown);
    // The state and the handle point part ways here, so VectorHandleShown does not guarantee that
    // getHandlePathPoint holds a value.
    model.clearSelection();
    EXPECT_FALSE(model.getHandlePathPoint()) << "the handle goes";
    EXPECT_EQ(model.getEditState(), PathListModel::VectorHandleShown) << "no live edit to leave";
    model.onNothingClicked(Qt::LeftButton);
    EXPECT_EQ(model.getEditState(), PathListModel::Idle);

    clickVector(0, 50);
    model.tiltSelectedVectors();
    pressRing(PathListModel::TiltHandle, {1, 0, 0});
    // The y part drops out, so this is a quarter turn that the next call has to take back.
    model.onHandleDraggedTo({0, 1, -1});
    model.clearSelection();
    EXPECT_EQ(model.getEditState(), PathListModel::Idle);
    EXPECT_NEAR(tiltDegrees(0, 50), 0.0, 1e-9) << "the live turn is cancelled";
    EXPECT_EQ(steps(), 0);
}

TEST_F(PathHandlesTest, ATypedAngleSetsTheHandlesVectorAndTurnsTheRangeAlike)
{
    clickVector(0, 25);
    clickVector(0, 75, Qt::ShiftModifier);
    ASSERT_TRUE(model.isVectorRangeSelected());
    model.tiltSelectedVectors();
    ASSERT_EQ(model.getTiltScope(), PathListModel::TiltScope::VectorRange);
    ASSERT_TRUE(model.getHandlePathPoint());
    // The handle sits on one vector of the range. Its parameter is asked for and not assumed,
    // because the typed angle refers to that vector.
    const double carrier = model.getHandlePathPoint()->param;

    // A 5 degree drag first, so the typed value is not the change.
    pressRing(PathListModel::TiltHandle, {1, 0, 0});
    // About +y a positive turn leads from x towards -z, hence the negative sine for +5 degrees.
    model.onHandleDraggedTo({float(std::cos(5 * Pi / 180)), 0, float(-std::sin(5 * Pi / 180))});
    model.handReleased();
    ASSERT_EQ(steps(), 1);
    // After a release the box is hidden but the ring is still the current part. Hovering another
    // part and coming back makes the change of part that shows the value again.
    model.onHandleHovered(PathListModel::VectorDirHandle);
    model.onHandleHovered(PathListModel::TiltHandle);
    EXPECT_NEAR(model.handleValue(), 5.0, 1e-4);

    // The handle's vector stands at 5, so typing 15 means a change of 10. That change is applied
    // to the three vectors of the range, each going from 5 to 15.
    model.setHandleValue(15);
    EXPECT_EQ(steps(), 2);
    EXPECT_NEAR(tiltDegrees(0, carrier), 15.0, 1e-9);
    // The range from 25 to 75 includes both ends and so holds the vectors at 25, 50 and 75.
    const auto inRange = shape(0).getEVsInRange(*model.getRangeAnchor(), *model.getSelectedPathPoint());
    EXPECT_EQ(inRange.size(), 3u);
    for (const auto& reference : inRange)
        EXPECT_NEAR(tiltDegrees(0, shape(0).pathPntFromRef(reference).param), 15.0, 1e-4) << reference.evIndex;
    EXPECT_NEAR(tiltDegrees(0, 0), 0.0, 1e-9) << "outside the range";
    EXPECT_NEAR(tiltDegrees(0, 100), 0.0, 1e-9);
    model.undoPathList();
    EXPECT_NEAR(tiltDegrees(0, carrier), 5.0, 1e-4);
}

TEST_F(PathHandlesTest, TheWholePathTurnsFromTheMenusPoint)
{
    // The left click selects 40 and the right click opens the menu at 60. The handle must appear
    // at 60, so the two points differ on purpose.
    model.onPathPointClicked(1, {0, 40}, std::nullopt, Qt::LeftButton, 0);
    model.onPathPointHovered(1, {0, 60}, std::nullopt);
    model.onPathPointClicked(1, {0, 60}, std::nullopt, Qt::RightButton, 0);
    ASSERT_EQ(model.getEditState(), PathListModel::PathMenuOpen);
    model.tiltWholePath();
    // The menu also closes after an entry was chosen. That late signal must not throw the state
    // back from the handle just shown.
    emit model.pathMenuClosed();
    ASSERT_EQ(model.getEditState(), PathListModel::VectorHandleShown);
    EXPECT_EQ(model.getHandlePathPoint(), (PathPoint{0, 60}));
    model.onHandleHovered(PathListModel::TwistHandle);
    model.setHandleValue(-20);
    // None of these parameters is the handle's 60, so the turn reached the vectors along the whole
    // path.
    for (const double param : {0.0, 50.0, 100.0})
        EXPECT_NEAR(shape(1).getMfgVector({0, param}).twistAngle * 180 / Pi, -20.0, 1e-6) << param;
    EXPECT_EQ(steps(), 1);
}

}  // namespace
