/*
 * Checks how FrameUtil::GetFramePose builds a frame from three points in its two modes. A table
 * gives the points and the expected origin and axes, and each axis is read back by rotating a unit
 * direction with the resulting pose. Further tests cover points that span no plane, which raise an
 * error, and a mode value outside the two, which yields the default pose.
 */
#include "qmlgui/FrameUtil.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using vtl::gui::FrameUtil;
using Mode = FrameUtil::Mode;
using Pose = vtl::rob::PoseTemplate<double>;

// The points go in; origin and x, y, z are the expected frame, in the same coordinates as the
// points.
struct FrameCase {
    const char* name;
    Mode mode;
    QVector3D p1, p2, p3;
    vtl::rob::PosTemplate<double> origin;
    vtl::rob::Vec3Template<double> x, y, z;
};

// Compares component by component, so a failure shows which coordinate is off.
void expectNear(const vtl::rob::Vec3Template<double>& a, const vtl::rob::Vec3Template<double>& b,
                const std::string& what)
{
    EXPECT_NEAR(a.x, b.x, 1e-9) << what;
    EXPECT_NEAR(a.y, b.y, 1e-9) << what;
    EXPECT_NEAR(a.z, b.z, 1e-9) << what;
}

TEST(FrameUtil, FramesFromThreePoints)
{
    // The modes differ in the origin: with p3 at (3, 5, 0), Position keeps it at p1, while
    // ThreePoints moves it to (3, 0, 0), the foot of p3 on the line p1→p2. Y points to p3's side
    // and z is x cross y, so a p3 at (3, -5, 0) flips both.
    const FrameCase cases[] = {
        {"origin at p1", Mode::Position, {0, 0, 0}, {10, 0, 0}, {0, 5, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"p3 only fixes the plane", Mode::Position, {0, 0, 0}, {10, 0, 0}, {3, 5, 0}, {0, 0, 0}, {1, 0, 0},
         {0, 1, 0}, {0, 0, 1}},
        {"foot of the perpendicular", Mode::ThreePoints, {0, 0, 0}, {10, 0, 0}, {3, 5, 0}, {3, 0, 0}, {1, 0, 0},
         {0, 1, 0}, {0, 0, 1}},
        {"p3 on the far side", Mode::ThreePoints, {0, 0, 0}, {10, 0, 0}, {3, -5, 0}, {3, 0, 0}, {1, 0, 0},
         {0, -1, 0}, {0, 0, -1}},
        {"foot beyond the segment", Mode::ThreePoints, {0, 0, 0}, {10, 0, 0}, {25, 5, 0}, {25, 0, 0}, {1, 0, 0},
         {0, 1, 0}, {0, 0, 1}},
        // A frame away from the origin on an inclined plane: the X axis runs
        // along p1→p2 and the origin is where p3 drops onto that line.
        {"shifted and tilted", Mode::ThreePoints, {100, 200, 300}, {100, 210, 300}, {100, 204, 307},
         {100, 204, 300}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    };
    for (const FrameCase& c : cases) {
        const Pose pose = FrameUtil::GetFramePose(c.mode, c.p1, c.p2, c.p3);
        expectNear(pose.pos.toVec3(), c.origin.toVec3(), std::string(c.name) + " origin");
        const auto r = pose.rotation();
        expectNear(r * vtl::rob::DirTemplate<double>(1, 0, 0), c.x, std::string(c.name) + " x axis");
        expectNear(r * vtl::rob::DirTemplate<double>(0, 1, 0), c.y, std::string(c.name) + " y axis");
        expectNear(r * vtl::rob::DirTemplate<double>(0, 0, 1), c.z, std::string(c.name) + " z axis");
    }
}

TEST(FrameUtil, IdentityOrientationIsTheUnitQuaternion)
{
    const Pose pose = FrameUtil::GetFramePose(Mode::ThreePoints, {0, 0, 0}, {10, 0, 0}, {3, 5, 0});
    EXPECT_TRUE(pose.isApprox(Pose(vtl::rob::PosTemplate<double>(3, 0, 0))));
}

TEST(FrameUtil, DegeneratePointsThrow)
{
    struct Degenerate {
        Mode mode;
        QVector3D p1, p2, p3;
    };
    // Two ways to fail: p3 on the line through p1 and p2, on either side of p1, leaves no y
    // direction; p1 equal to p2 leaves no x direction.
    const Degenerate cases[] = {
        {Mode::Position, {0, 0, 0}, {10, 0, 0}, {20, 0, 0}},
        {Mode::ThreePoints, {0, 0, 0}, {10, 0, 0}, {20, 0, 0}},
        {Mode::ThreePoints, {0, 0, 0}, {10, 0, 0}, {-4, 0, 0}},
        {Mode::Position, {1, 2, 3}, {1, 2, 3}, {0, 5, 0}},
        {Mode::ThreePoints, {1, 2, 3}, {1, 2, 3}, {0, 5, 0}},
    };
    for (const Degenerate& c : cases) {
        // Caught by hand because the message is checked as well as the type.
        try {
            (void)FrameUtil::GetFramePose(c.mode, c.p1, c.p2, c.p3);
            ADD_FAILURE() << "no error for mode " << int(c.mode);
        } catch (const std::overflow_error& e) {
            EXPECT_STREQ(e.what(), "0-length vector cannot be normalized.");
        }
    }
}

TEST(FrameUtil, UnknownModeGivesTheDefaultPose)
{
    // Here p1 equals p2, which throws in the known modes, so the default pose shows that the
    // points are not used.
    const Pose pose = FrameUtil::GetFramePose(static_cast<Mode>(7), {0, 0, 0}, {0, 0, 0}, {0, 0, 0});
    EXPECT_TRUE(pose.isApprox(Pose()));
}

} // namespace
