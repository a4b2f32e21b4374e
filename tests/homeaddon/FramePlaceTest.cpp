// Frames (created from a pose, points or circle points, anchored, deleted)
// and placing an object by point pairs.
#include "MoveTestSupport.h"

#include "plugins/home/HomeAddon.h"
#include "plugins/home/command/FrameCommands.h"
#include "plugins/home/model/FrameGeometry.h"
#include "plugins/home/model/FrameModels.h"
#include "plugins/home/model/SelectAnchorModel.h"
#include "plugins/home/model/PlaceObjectModel.h"
#include "plugins/home/model/TranslateObjectsModel.h"

#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "layout/Frame.h"
#include "physics/World.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"

#include <cmath>
#include <stdexcept>

namespace frame_place_test {
namespace {

using namespace movetest;
using namespace plugin::home;
using vtl::physics::GetWorldPose;
using Mode = vtl::gui::FrameUtil::Mode;
using PlaceMode = PlaceObjectModel::PlaceMode;

vtl::CommandManager* commands()
{
    return vtl::CommandManager::inst();
}

// The frame's axis (0 X, 1 Y, 2 Z) in world coordinates.
vtl::rob::Vec3Template<double> axisOf(const Pose& pose, int axis)
{
    // Each comparison turns into 1 or 0, so axis 2 gives (0, 0, 1). An axis outside 0 to 2 would
    // give the zero vector, and so would the result.
    const vtl::rob::Vec3Template<double> unit(axis == 0, axis == 1, axis == 2);
    return pose.rotation() * unit;
}

// Compares each component on its own with an absolute tolerance of 1e-6. The checks are non-fatal,
// so one call can report all three components, each labelled with the given text.
void expectVec(const vtl::rob::Vec3Template<double>& v, double x, double y, double z, const char* what)
{
    EXPECT_NEAR(v.x, x, 1e-6) << what;
    EXPECT_NEAR(v.y, y, 1e-6) << what;
    EXPECT_NEAR(v.z, z, 1e-6) << what;
}

// Adds nothing to its base; it only gives the tests below their own suite name on top of the
// shared robot station.
class FrameTest : public RobotStationTest {};

} // namespace

// Plain geometry that needs no station, hence TEST without a fixture. Only the pose functions and
// their validity check are called, with no model or command in between.
TEST(FrameGeometry, CirclePointsThreePointsAndTheTriplesThatMakeNoFrame)
{
    // Centre origin, X towards the first point; swapping the others flips Z.
    const Pose circle = FramePoseFromCirclePoints({100, 0, 0}, {0, 100, 0}, {-100, 0, 0});
    // All three points lie 100 from the origin, so that is the circle's centre. They run
    // counter-clockwise seen from above, which puts Z up; the swapped order below runs clockwise
    // and turns Z down.
    expectVec(circle.pos.toVec3(), 0, 0, 0, "centre");
    expectVec(axisOf(circle, 0), 1, 0, 0, "X to p1");
    expectVec(axisOf(circle, 2), 0, 0, 1, "Z");
    const Pose swapped = FramePoseFromCirclePoints({100, 0, 0}, {-100, 0, 0}, {0, 100, 0});
    expectVec(swapped.pos.toVec3(), 0, 0, 0, "centre");
    expectVec(axisOf(swapped, 2), 0, 0, -1, "flipped Z");

    // ThreePoints: the foot of the perpendicular from p3, Y towards p3.
    const Pose three = FramePoseFromPoints(Mode::ThreePoints, {0, 0, 0}, {100, 0, 0}, {30, 50, 0});
    // The line p1-p2 is the X axis, so p3 at (30, 50, 0) drops onto it at (30, 0, 0). What
    // remains, (0, 50, 0), is the Y direction.
    expectVec(three.pos.toVec3(), 30, 0, 0, "foot");
    expectVec(axisOf(three, 1), 0, 1, 0, "Y to p3");
    const Pose position = FramePoseFromPoints(Mode::Position, {5, 6, 7}, {100, 6, 7}, {30, 50, 7});
    // In this mode the origin stays at p1 itself. The foot from p3 would have been (30, 6, 7), so
    // the two modes cannot be confused here.
    expectVec(position.pos.toVec3(), 5, 6, 7, "p1");

    // Three ways to span no plane: distinct points on one line, the first two equal, and the last
    // two equal.
    const QVector3D bad[][3] = {{{0, 0, 0}, {100, 0, 0}, {200, 0, 0}},
                                {{0, 0, 0}, {0, 0, 0}, {0, 50, 0}},
                                {{1, 2, 3}, {4, 5, 6}, {4, 5, 6}}};
    // The check and both builders have to agree: whatever AreFramePoints turns down, the builders
    // refuse by throwing instead of returning a pose.
    for (const auto& p : bad) {
        EXPECT_FALSE(AreFramePoints(p[0], p[1], p[2]));
        EXPECT_THROW(FramePoseFromPoints(Mode::Position, p[0], p[1], p[2]), std::invalid_argument);
        EXPECT_THROW(FramePoseFromCirclePoints(p[0], p[1], p[2]), std::invalid_argument);
    }
}

TEST_F(FrameTest, AnAnchoredFrameKeepsItsWorldPoseThenFollowsItsAnchorOverUndoRedo)
{
    const unsigned anchor = makeAssembly("Table", turned(1000, 200, 0, 45));
    CreateFrameModel model;
    EXPECT_NE(qobject_cast<plugin::home::SelectAnchorModel*>(model.selectAnchorModel()), nullptr)
        << "the panes pick the anchor through the anchor model";
    // The anchor has to be set before createFrame, which stores the new frame's pose relative to
    // it.
    ASSERT_TRUE(model.anchor().setAnchor(anchor));
    EXPECT_EQ(model.anchor().anchorName(), QStringLiteral("Table"));
    // Created before the frame so that it also records the first creation, which the counts
    // further down include.
    hometest::BrokerLog log;
    const unsigned id = model.createFrame(QStringLiteral("Fixture"), QVector3D(1200, 300, 50),
                                          QQuaternion::fromAxisAndAngle(0, 0, 1, 30));
    ASSERT_NE(id, 0u);
    const Pose world = turned(1200, 300, 50, 30);
    EXPECT_TRUE(samePose(GetWorldPose(id), world, 1e-4));
    auto* frame = sdf::SdfManager::Get<vtl::layout::Frame>(id);
    // The element stores the pose relative to the anchor, not the world pose. The world offset
    // (200, 100, 50) turned back by 45 degrees is about (212.1, -70.7, 50), with a heading of 30 -
    // 45 = -15 degrees.
    EXPECT_TRUE(samePose(frame->getElement()->asPose("pose"), turned(1000, 200, 0, 45).inverse() * world, 1e-4));
    EXPECT_EQ(frame->getElement()->asUInt("anchor"), anchor);

    // The anchor is moved directly, not through a command, so the undo below still takes back the
    // frame's creation. Its heading stays at 45, so the frame keeps its offset and lands at (200,
    // 100, 550).
    vtl::physics::SetWorldPose(anchor, turned(0, 0, 500, 45));
    EXPECT_TRUE(samePose(GetWorldPose(id), turned(0, 0, 500, 45) * turned(1000, 200, 0, 45).inverse() * world, 1e-4));

    commands()->undo();
    EXPECT_FALSE(sdf::SdfManager::Exists(id));
    commands()->redo();
    ASSERT_TRUE(sdf::SdfManager::Exists(id));
    const std::string text = std::to_string(id) + ":0";
    // Creation and redo each announce the frame under the same id, and the single undo announces
    // one removal. This is compared before the deletion below adds entries of its own.
    EXPECT_EQ(log.added, (std::vector<std::string>{text, text}));
    EXPECT_EQ(log.removed, (std::vector<std::string>{text}));

    // Deleted through the frames' delete handler and brought back whole.
    const Pose before = GetWorldPose(id);
    ASSERT_TRUE(vtl::ActionManager::inst()->invokeDeleteObjectCommand(int(sdf::ObjectType::Frame), id));
    EXPECT_FALSE(sdf::SdfManager::Exists(id));
    commands()->undo();
    // Fetched again because the deletion took the earlier object away; the old pointer must not be
    // used after it.
    frame = sdf::SdfManager::Get<vtl::layout::Frame>(id);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getName(), "Fixture");
    EXPECT_EQ(frame->getElement()->asUInt("anchor"), anchor);
    EXPECT_TRUE(samePose(GetWorldPose(id), before, 1e-4));
}

TEST_F(FrameTest, FramesFromPointsAndCollinearPointsThatPushNothing)
{
    CreateFrameModel model;
    const unsigned circle =
        model.createFrameFromCirclePoints(QStringLiteral("C"), {300, 0, 10}, {200, 100, 10}, {100, 0, 10});
    ASSERT_NE(circle, 0u);
    // (300, 0), (200, 100) and (100, 0) are each 100 from (200, 0), and the shared height of 10 is
    // kept.
    expectVec(GetWorldPose(circle).pos.toVec3(), 200, 0, 10, "circle centre");
    const unsigned three = model.createFrameFromPoints(QStringLiteral("P"), int(Mode::ThreePoints), {0, 0, 0},
                                                       {100, 0, 0}, {40, 70, 0});
    expectVec(GetWorldPose(three).pos.toVec3(), 40, 0, 0, "foot");

    // The model reports unusable points by returning id 0, where the geometry functions throw. The
    // unchanged index shows that no empty step is left on the undo stack.
    const int index = commands()->index();
    EXPECT_FALSE(model.arePointsValid({0, 0, 0}, {10, 10, 10}, {20, 20, 20}));
    EXPECT_EQ(model.createFrameFromPoints(QStringLiteral("X"), int(Mode::Position), {0, 0, 0}, {10, 10, 10},
                                          {20, 20, 20}),
              0u);
    EXPECT_EQ(model.createFrameFromCirclePoints(QStringLiteral("X"), {0, 0, 0}, {0, 0, 0}, {1, 0, 0}), 0u);
    EXPECT_EQ(commands()->index(), index) << "nothing pushed";
}

// Every placement that succeeds is undone before the next, so each one starts from the part at
// (100, 0, 0) with no turn.
TEST_F(FrameTest, PlacingByOneTwoAndThreePoints)
{
    const unsigned id = makeAssembly("Part", turned(100, 0, 0, 0));
    PlaceObjectModel model;
    model.onOpenPane({id, int(PlaceMode::OnePoint)});
    ASSERT_EQ(model.objectId(), id);

    // X unchecked: only Y and Z follow the primary points.
    const QVector3D shift = model.getTranslate({0, 0, 0}, {50, 60, 70}, false, true, true);
    EXPECT_EQ(shift, QVector3D(0, 60, 70));
    model.placeObject1(shift);
    EXPECT_TRUE(samePose(GetWorldPose(id), turned(100, 60, 70, 0)));
    commands()->undo();

    // The same primary points and no translation: a turn about that point.
    model.placeObject2({0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0});
    // The direction from the primary point turns from X to Y, a quarter turn about the origin. It
    // carries the part from (100, 0, 0) to (0, 100, 0) and turns the part itself by 90 degrees.
    EXPECT_TRUE(samePose(GetWorldPose(id), turned(0, 100, 0, 90), 1e-4));
    commands()->undo();

    // Three points: the from-frame onto the to-frame, its origin moved by the translation.
    model.placeObject3({5, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {10, 0, 0}, {10, 1, 0}, {9, 0, 0});
    // The X of 5 comes from the translation, not from the primary to-point at 10: that triple
    // supplies only the quarter turn, which takes (100, 0, 0) to (0, 100, 0).
    EXPECT_TRUE(samePose(GetWorldPose(id), turned(5, 100, 0, 90), 1e-4));
    commands()->undo();

    const int index = commands()->index();
    // The from-points lie on one line while the to-points do not, so one bad triple is enough. The
    // model drops the request quietly; the static function below throws for the same points.
    model.placeObject3({0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 5, 0}, {1, 6, 0}, {2, 9, 0});
    EXPECT_EQ(commands()->index(), index) << "a collinear triple is refused";
    EXPECT_THROW(PlaceObjectModel::ThreePointPose(Pose(), {}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 5, 0},
                                                  {1, 6, 0}, {2, 9, 0}),
                 std::invalid_argument);

    const QVector3D o(0, 0, 0);
    const struct {
        PlaceMode mode;
        // Points are listed here as from/to pairs, as isDataValid takes them, whereas placeObject3
        // takes the whole from-triple and then the whole to-triple.
        QVector3D pFrom, pTo, xFrom, xTo, yFrom, yTo;
        bool valid;
    } table[] = {
        {PlaceMode::OnePoint, o, o, o, o, o, o, false},
        {PlaceMode::OnePoint, o, {0, 0, 1}, o, o, o, o, true},
        {PlaceMode::OnePoint, o, {NAN, 0, 0}, o, o, o, o, true},
        {PlaceMode::TwoPoint, o, o, {1, 0, 0}, {0, 1, 0}, o, o, true},
        {PlaceMode::TwoPoint, o, o, o, {0, 1, 0}, o, o, false},
        // Three points: to-points equal to the from-points move nothing.
        {PlaceMode::ThreePoint, o, o, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}, false},
        {PlaceMode::ThreePoint, o, {10, 0, 0}, {1, 0, 0}, {10, 1, 0}, {0, 1, 0}, {9, 0, 0}, true},
        // Collinear from-triple, though the displacements are fine.
        {PlaceMode::ThreePoint, o, {0, 5, 0}, {1, 0, 0}, {1, 6, 0}, {2, 0, 0}, {2, 9, 0}, false},
    };
    // One point needs a displacement. Two points may share the primary point if the direction
    // changes, but an X point lying on its primary point gives no direction.
    for (const auto& row : table)
        EXPECT_EQ(model.isDataValid(int(row.mode), row.pFrom, row.pTo, row.xFrom, row.xTo, row.yFrom, row.yTo), row.valid)
            << int(row.mode) << " " << row.pTo.x();
}

TEST_F(FrameTest, TranslatingObjectsWithARobotIsOneStepAndAValueStepsBackFromTheLastStep)
{
    const unsigned box = makeAssembly("Box", turned(0, 0, 0, 0));
    TranslateObjectsModel model;
    model.collect({box, robotId});
    EXPECT_TRUE(model.property("isManipulator").toBool());
    const int index = commands()->index();
    model.translateForward();
    // Two objects are moved, yet the index grows by one, so a single undo covers both.
    EXPECT_EQ(commands()->index(), index + 1);
    EXPECT_EQ(taskFrames->calls.size(), 1u) << "the robot's task frame goes along";
    model.translateByValue(50);
    // The box began at 0 and ends at 50 in total, so the forward step before it is not added on
    // top. No axis has been chosen yet, and the move runs along X.
    EXPECT_TRUE(samePose(GetWorldPose(box), turned(50, 0, 0, 0)));
    EXPECT_TRUE(samePose(GetWorldPose(robotId), turned(350, 0, 0, 30)));
    model.setAxis(TranslateObjectsModel::AxisKind::Z);
    EXPECT_EQ(model.property("translationValue").toDouble(), 50) << "the pane resets the value, not the axis";
}
} // namespace frame_place_test
