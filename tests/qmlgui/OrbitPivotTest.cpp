// The station data model's camera commands with a recording animator and a
// stand-in scene: the durations, the orbit states and the orbit moves.
#include "qmlgui/CameraAnimator.h"
#include "qmlgui/model/StationDataModel.h"

#include "selection/Result.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orbit_pivot_test {
namespace {

using vtl::gui::StationDataModel;
using Pose = StationDataModel::CameraPose;
using Pos = vtl::rob::PosTemplate<float>;
using Vec = vtl::rob::Vec3Template<float>;
using Rotation = vtl::rob::RotationTemplate<float>;

// Records each move instead of animating; the camera is where the last one ends.
class RecordingAnimator : public vtl::gui::CameraAnimator
{
public:
    // The base class gets a getter and a setter that do nothing, since no camera is ever driven
    // here.
    RecordingAnimator() : CameraAnimator([] { return Pose(); }, [](const Pose&) {}) {}
    void animateTo(const Pose& target, int ms) override
    {
        moves.push_back({target, ms});
        camera = target;
    }
    // Reports the end of the last move as if it had already arrived, so a following command starts
    // from there without any waiting. Tests also assign camera directly to place it.
    Pose targetPose() const override { return camera; }

    struct Move
    {
        Pose pose;
        int ms;
    };
    std::vector<Move> moves;
    Pose camera;
};

// A camera at `eye` looking at `at` (its -z axis), up roughly z.
Pose looking(const Pos& eye, const Pos& at)
{
    // The camera looks along its -z axis, so its z axis points from the target back to the eye.
    // From (0, -50, 0) towards the origin, back is (0, -1, 0), side is (1, 0, 0) and up is (0, 0,
    // 1). The two points must differ, or this divides by zero.
    const Vec back = (eye - at) * (1.f / (eye - at).length());
    Vec side = Vec(0, 0, 1).cross(back);
    // Looking straight up or down leaves the cross product with world z near zero, which cannot be
    // normalised; world x serves as the side then.
    if (side.length() < 1e-4f)
        side = Vec(1, 0, 0);
    side = side * (1.f / side.length());
    const Vec up = back.cross(side);
    using Dir = vtl::rob::DirTemplate<float>;
    const auto r = Rotation::FromAxes(Dir(side.x, side.y, side.z), Dir(up.x, up.y, up.z), Dir(back.x, back.y, back.z));
    return Pose(eye, vtl::rob::OrientTemplate<float>(r));
}

Vec forward(const Pose& p) { return p.rotation() * Vec(0, 0, -1); }

// Wires a real StationDataModel to a scene of simple callbacks and to the recording animator. The
// callbacks hold this struct's address, so it must not be copied or moved.
struct Camera
{
    Camera()
    {
        StationDataModel::CameraScene scene;
        // Puts the camera 100 units against the view direction, so a test can read the requested
        // direction from the position alone.
        scene.viewForDir = [](const StationDataModel::CameraDir& d, const StationDataModel::CameraDir&) {
            return Pose(Pos(-d.x * 100, -d.y * 100, -d.z * 100));
        };
        scene.viewAll = [] { return Pose(Pos(1, 1, 1)); };
        scene.viewCenter = [] { return Pose(Pos(2, 2, 2)); };
        // Only object 7 has something to focus on; any other id behaves like an object without a
        // visual.
        scene.focusPose = [](uint id) -> std::optional<Pose> {
            if (id == 7)
                return Pose(Pos(7, 7, 7));
            return std::nullopt;
        };
        scene.visualWorldPose = [](uint) -> std::optional<Pose> { return std::nullopt; };
        scene.pickSurfaceFrame = [this](float x, float, Pose& frame) {
            // A negative x plays the miss; any other position hits and returns the frame the test
            // has put into pickFrame.
            if (x < 0)
                return false;
            frame = pickFrame;
            return true;
        };
        // Records only whether the marker was shown (true) or hidden (false), in call order.
        scene.showPivot = [this](const std::optional<Pose>& p) { shown.push_back(p.has_value()); };
        // Nearest and farthest camera distance; the dolly test relies on the 10.
        scene.distanceLimits = [] { return std::pair<float, float>(10.f, 1000.f); };
        model.setCameraScene(scene);
        model.setCameraAnimator(animator);
    }

    StationDataModel model;
    // The initialiser runs before the constructor body, so the animator exists when the body hands
    // it to the model.
    RecordingAnimator* animator = new RecordingAnimator;
    Pose pickFrame;
    std::vector<bool> shown;
};

TEST(StationViewCamera, StandardViewsAndFocusFlyIn800Ms_AnObjectWithoutVisualIsNotFocused)
{
    Camera c;
    c.model.viewTop();
    c.model.viewLeft();
    c.model.viewAll();
    c.model.viewCenter();
    c.model.focusObject(7);
    c.model.focusObject(8);
    c.model.animateCameraTo(Pose(Pos(3, 0, 0)));
    // Seven commands but six moves, because object 8 has no pose. It is an ASSERT since the
    // indexes below would run past the end otherwise.
    ASSERT_EQ(c.animator->moves.size(), 6u);
    for (const auto& move : c.animator->moves)
        EXPECT_EQ(move.ms, 800);
    // A top view looks along (0, 0, -1), which viewForDir turns into a position at z = +100. In
    // the same way +y gives y = -100 for the left view.
    EXPECT_NEAR(c.animator->moves[0].pose.pos.z, 100, 1e-4) << "from above";
    EXPECT_NEAR(c.animator->moves[1].pose.pos.y, -100, 1e-4) << "looking along +y";
    EXPECT_NEAR(c.animator->moves[4].pose.pos.x, 7, 1e-4);
}

// Walks through the three states: off, waiting for a pick, and locked on a pivot. The order list
// is cleared before each step, so each check sees that step's signals alone.
TEST(StationViewCamera, OrbitStatesAndTheirSignals)
{
    Camera c;
    EXPECT_EQ(c.model.getOrbitStepDeg(), 45);
    EXPECT_FALSE(c.model.hasOrbitPivot());
    EXPECT_TRUE(c.model.orbitPivotText().isEmpty());

    std::vector<const char*> order;
    QObject::connect(&c.model, &StationDataModel::orbitPivotPickingChanged, [&] { order.push_back("picking"); });
    QObject::connect(&c.model, &StationDataModel::orbitPivotActiveChanged, [&] { order.push_back("active"); });
    QObject::connect(&c.model, &StationDataModel::orbitPivotChanged, [&] { order.push_back("pivot"); });

    c.model.setOrbitPivotActive(true);
    c.model.setOrbitPivotActive(true);
    EXPECT_EQ(order, (std::vector<const char*>{"picking", "active"})) << "off to waiting, once";
    EXPECT_TRUE(c.model.isOrbitPivotPicking());

    order.clear();
    c.model.setOrbitPivotActive(false);
    EXPECT_EQ(order, (std::vector<const char*>{"picking", "active"})) << "waiting to off, no pivot signal";

    // Waiting, then a failed and a good pick.
    c.model.setOrbitPivotActive(true);
    QSignalSpy failed(&c.model, &StationDataModel::orbitPickFailed);
    EXPECT_FALSE(c.model.pickOrbitPivot(-1, 0));
    EXPECT_EQ(failed.count(), 1);
    EXPECT_TRUE(c.model.isOrbitPivotPicking()) << "a miss changes nothing";

    c.animator->camera = looking(Pos(0, -50, 0), Pos(0, 0, 0));
    // The text rounds to one decimal: 120.04 becomes 120.0 and -35.46 becomes -35.5, and 8 is
    // padded to 8.0.
    c.pickFrame = Pose(Pos(120.04f, -35.46f, 8.f));
    order.clear();
    ASSERT_TRUE(c.model.pickOrbitPivot(5, 5));
    // The pivot is announced before picking ends, so a listener to the second signal already finds
    // the new pivot. There is no "active" signal, as the mode was on before the pick.
    EXPECT_EQ(order, (std::vector<const char*>{"pivot", "picking"}));
    EXPECT_EQ(c.model.orbitPivotText(), QStringLiteral("(120.0, -35.5, 8.0)"));
    EXPECT_FALSE(c.model.isOrbitPivotPicking());
    ASSERT_FALSE(c.animator->moves.empty());
    EXPECT_EQ(c.animator->moves.back().ms, 350);
    // Taken from the camera's end position. A dot product of 1 between the unit vectors means the
    // pivot lies exactly in the middle of the view.
    const Vec toPivot = c.pickFrame.pos - c.animator->camera.pos;
    EXPECT_NEAR(forward(c.animator->camera).dot(toPivot * (1.f / toPivot.length())), 1, 1e-5) << "aimed";
    EXPECT_NEAR(c.animator->camera.pos.distance(Pos(0, -50, 0)), 0, 1e-4) << "turned in place";
    EXPECT_EQ(c.shown, (std::vector<bool>{true}));

    // Locked to waiting.
    order.clear();
    c.model.clearOrbitPivot();
    c.model.beginOrbitPivotPick();
    EXPECT_EQ(order, (std::vector<const char*>{"picking", "pivot", "picking"}));
    // Clearing hides the marker once; starting the next pick does not touch it again.
    EXPECT_EQ(c.shown, (std::vector<bool>{true, false}));

    c.model.setOrbitPivotActive(false);
    order.clear();
    c.model.clearOrbitPivot();
    EXPECT_TRUE(order.empty()) << "nothing to clear";

    // Cancelling stops a pick once; with no pick under way it says nothing.
    c.model.beginOrbitPivotPick();
    // Cleared after the pick has begun, so the single "picking" left at the end comes from the
    // first cancel.
    order.clear();
    c.model.cancelOrbitPivotPick();
    EXPECT_FALSE(c.model.isOrbitPivotPicking());
    c.model.cancelOrbitPivotPick();
    EXPECT_EQ(order, (std::vector<const char*>{"picking"}));
}

TEST(StationViewCamera, APickStraightAheadKeepsTheCamera)
{
    Camera c;
    // The camera already faces the coming pivot, so aiming at it must yield the same pose again.
    c.animator->camera = looking(Pos(0, -50, 0), Pos(0, 0, 0));
    const Pose before = c.animator->camera;
    c.pickFrame = Pose(Pos(0, 0, 0));
    ASSERT_TRUE(c.model.pickOrbitPivot(1, 1));
    EXPECT_TRUE(c.animator->moves.back().pose.isApprox(before));
    c.model.restoreOrbitView();
    EXPECT_EQ(c.animator->moves.back().ms, 500);
    EXPECT_TRUE(c.animator->moves.back().pose.isApprox(before)) << "home is the pose when the pivot was set";
}

TEST(StationViewCamera, OrbitStepsAndDolly)
{
    Camera c;
    // Both values are outside the accepted range and must be ignored, not clamped. The spy is
    // created afterwards; writing 45 then stays silent, which proves that the default was still in
    // place.
    c.model.setOrbitStepDeg(0);
    c.model.setOrbitStepDeg(181);
    QSignalSpy step(&c.model, &StationDataModel::orbitStepDegChanged);
    c.model.setOrbitStepDeg(45);
    EXPECT_EQ(step.count(), 0);
    c.model.setOrbitStepDeg(180);
    c.model.setOrbitStepDeg(90);
    EXPECT_EQ(step.count(), 2);
    EXPECT_EQ(c.model.getOrbitStepDeg(), 90);

    c.model.orbitStep(2, 1);
    c.model.restoreOrbitView();
    EXPECT_TRUE(c.animator->moves.empty()) << "no pivot: nothing";

    const Pos pivot(50, 20, 0);
    // The frame is turned 45 degrees about z, so that steps about the frame's axes can be told
    // from steps about the world's where the two differ. Its x axis is about (0.707, 0.707, 0).
    c.pickFrame = Pose(pivot, vtl::rob::OrientTemplate<float>(Rotation(float(M_PI / 4), Vec(0, 0, 1))));
    // Places the camera 10 units out on the frame's x axis and facing the pivot, so the pick that
    // follows has nothing to turn.
    c.animator->camera = looking(pivot + c.pickFrame.rotation() * Vec(10, 0, 0), pivot);
    ASSERT_TRUE(c.model.pickOrbitPivot(1, 1));
    // Counted after the pick, because the pick records a move of its own.
    const std::size_t before = c.animator->moves.size();
    // Axes are numbered 0 to 2, so 3 is refused, and so is a direction of 0.
    c.model.orbitStep(3, 1);
    c.model.orbitStep(0, 0);
    EXPECT_EQ(c.animator->moves.size(), before);

    // One step of 90 degrees about the frame's z axis. The offset from the pivot goes from about
    // (7.07, 7.07, 0) to (-7.07, 7.07, 0), which is 10 units along the frame's y axis.
    c.model.orbitStep(2, 1);
    const Pose after = c.animator->camera;
    const Vec expected = c.pickFrame.rotation() * Vec(0, 10, 0);
    EXPECT_NEAR((after.pos - pivot).x, expected.x, 1e-3);
    EXPECT_NEAR((after.pos - pivot).y, expected.y, 1e-3);
    EXPECT_NEAR((after.pos - pivot).z, expected.z, 1e-3) << "from the pivot's x axis onto its y axis";
    // The distance is 10, so the factor 0.1 makes this a unit vector.
    EXPECT_NEAR(forward(after).dot(Vec(pivot - after.pos) * 0.1f), 1, 1e-4) << "still facing the pivot";
    EXPECT_EQ(c.animator->moves.back().ms, 350);

    c.animator->camera = looking(pivot + Vec(0, 0, 100), pivot);
    c.model.orbitDolly(1);
    // One step outwards multiplies the distance by 1.25, from 100 to 125.
    EXPECT_NEAR(c.animator->camera.pos.distance(pivot), 125, 1e-3);
    EXPECT_EQ(c.animator->moves.back().ms, 250);
    // The camera starts at the lower distance limit, so a step inwards has to leave it at 10.
    c.animator->camera = looking(pivot + Vec(0, 0, 10), pivot);
    c.model.orbitDolly(-1);
    EXPECT_NEAR(c.animator->camera.pos.distance(pivot), 10, 1e-3) << "not nearer than the minimum";
}

TEST(StationViewCamera, NormalViewOfThePivotLocksItWhenActive)
{
    Camera c;
    EXPECT_FALSE(c.model.viewNormalToSelectedFrame()) << "no pivot, no selection";
    c.model.setOrbitPivotActive(true);
    // A quarter turn about x sends the frame's z axis to (0, -1, 0), far from the camera's present
    // direction. The normal view must therefore move the camera from (0, 0, 40) to (0, -40, 0).
    c.pickFrame = Pose(Pos(0, 0, 0), vtl::rob::OrientTemplate<float>(Rotation(float(M_PI / 2), Vec(1, 0, 0))));
    // Without a rotation the camera looks along -z, straight at the pivot in the origin, 40 units
    // away.
    c.animator->camera = Pose(Pos(0, 0, 40));
    ASSERT_TRUE(c.model.pickOrbitPivot(0, 0));
    ASSERT_TRUE(c.model.viewNormalToSelectedFrame());
    const Pose view = c.animator->camera;
    EXPECT_EQ(c.animator->moves.back().ms, 350);
    const Vec z = c.pickFrame.rotation() * Vec(0, 0, 1);
    EXPECT_NEAR(view.pos.distance(Pos(z * 40.f)), 0, 1e-3) << "on the frame's z axis at the same distance";
    // The view direction and the frame's z axis point against each other, hence -1.
    EXPECT_NEAR(forward(view).dot(z), -1, 1e-5) << "looking down it";
}

// The face of a 10 mm box whose outward normal is `normal`.
vtl::selection::FacePtr boxFace(const gp_Dir& normal)
{
    // The box reaches from the origin to (10, 10, 10); the points picked further down lie on its
    // faces.
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(box, TopAbs_FACE, faces);
    // The shape map is indexed from 1 up to and including Extent().
    for (int i = 1; i <= faces.Extent(); ++i) {
        const TopoDS_Face face = TopoDS::Face(faces(i));
        gp_Dir n = BRepAdaptor_Surface(face).Plane().Axis().Direction();
        // The plane's axis belongs to the geometry and ignores which side is solid. A reversed
        // face has its outward normal the other way round, so without this flip the opposite face
        // could be returned.
        if (face.Orientation() == TopAbs_REVERSED)
            n.Reverse();
        if (n.IsEqual(normal, 1e-9))
            return std::make_shared<TopoDS_Face>(face);
    }
    // Reached when no face has that normal, as with a slanted direction; pickOnFace tests for it.
    return nullptr;
}

TEST(StationViewCamera, OnlyASurfaceGivesAPivotFrame_ItsXAxisFollowsTheWorldX)
{
    using vtl::VisualType;
    vtl::selection::Result hit;
    hit.hit = true;
    hit.point = Pos(1, 2, 3);
    // Starts away from the hit point, so that a refused hit can be seen to leave the frame as it
    // was.
    Pose frame(Pos(9, 9, 9));
    // Without a face only a solid or a mesh counts as a surface.
    for (VisualType kind : {VisualType::Frame, VisualType::Curve, VisualType::Edge, VisualType::Point,
                            VisualType::PointCloud, VisualType::RobTarget})
        EXPECT_FALSE(StationDataModel::SurfaceFrameOfHit(hit, kind, frame)) << int(kind);
    EXPECT_NEAR(frame.pos.x, 9.f, 1e-6f);
    ASSERT_TRUE(StationDataModel::SurfaceFrameOfHit(hit, VisualType::Mesh, frame));
    EXPECT_NEAR(frame.pos.z, 3.f, 1e-6f);
    // With no face to give a normal, this hit takes its orientation from the world axes.
    EXPECT_LT(Rotation::AngularDistance(frame.orient, Rotation::Identity()), 1e-5f);

    // On the top face the frame is the world's; on the +x face z is x, and x
    // comes from the world y axis, so y is the world z.
    const auto pickOnFace = [&frame](const gp_Dir& normal, const Pos& at) {
        vtl::selection::Result onFace;
        onFace.hit = true;
        onFace.face = boxFace(normal);
        onFace.localPoint = onFace.point = at;
        // A missing face makes this false. Without the check a failed lookup would be treated as a
        // mesh-like hit and hide the mistake.
        return onFace.face && StationDataModel::SurfaceFrameOfHit(onFace, VisualType::Solid, frame);
    };
    ASSERT_TRUE(pickOnFace(gp_Dir(0, 0, 1), Pos(5, 5, 10)));
    EXPECT_LT(Rotation::AngularDistance(frame.orient, Rotation::Identity()), 1e-5f);
    // The normal here is world x itself, so x cannot follow it. With z = (1, 0, 0) and x = (0, 1,
    // 0), y is z cross x, which is (0, 0, 1).
    ASSERT_TRUE(pickOnFace(gp_Dir(1, 0, 0), Pos(10, 5, 5)));
    const Vec x = frame.rotation() * Vec(1, 0, 0);
    const Vec y = frame.rotation() * Vec(0, 1, 0);
    EXPECT_NEAR(x.y, 1.f, 1e-5f);
    EXPECT_NEAR(y.z, 1.f, 1e-5f);
}

TEST(StationViewCamera, SurfaceFramesKeepTheirXAsNearTheWorldsXAsTheNormalAllows)
{
    struct Case
    {
        Vec normal, x, y;
    };
    // About 0.707, the components of a unit vector halfway between two axes.
    const float h = std::sqrt(0.5f);
    // Expected x is world x with its part along the normal removed, then normalised; y is z cross
    // x. For (1, 0, 1) the unit normal is (h, 0, h), removing that part leaves (0.5, 0, -0.5), and
    // so x is (h, 0, -h) and y is (0, 1, 0). The normals have different lengths because
    // NormalFrame must accept ones that are not unit vectors.
    const Case cases[] = {
        {Vec(0, 0, 1), Vec(1, 0, 0), Vec(0, 1, 0)},
        {Vec(0, 0, -3), Vec(1, 0, 0), Vec(0, -1, 0)},
        {Vec(2, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1)},      // the world's x is the normal: y stands in
        {Vec(-1, 0, 0), Vec(0, 1, 0), Vec(0, 0, -1)},
        {Vec(0, 1, 1), Vec(1, 0, 0), Vec(0, h, -h)},
        {Vec(1, 0, 1), Vec(h, 0, -h), Vec(0, 1, 0)},
    };
    for (const Case& c : cases) {
        const Rotation r = StationDataModel::NormalFrame(c.normal);
        // The case's normal is scaled to length 1 here, as the rotated z axis is a unit vector.
        const Vec z = c.normal * (1.f / c.normal.length());
        // The length of the difference covers all three components at once, so a flipped axis
        // fails with a value near 2.
        EXPECT_LT((r * Vec(0, 0, 1) - z).length(), 1e-5) << c.normal.x << " " << c.normal.y << " " << c.normal.z;
        EXPECT_LT((r * Vec(1, 0, 0) - c.x).length(), 1e-5) << c.normal.x << " " << c.normal.y << " " << c.normal.z;
        EXPECT_LT((r * Vec(0, 1, 0) - c.y).length(), 1e-5) << c.normal.x << " " << c.normal.y << " " << c.normal.z;
    }
}

} // namespace
} // namespace orbit_pivot_test
