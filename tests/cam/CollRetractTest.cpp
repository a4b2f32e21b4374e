#include "camcore/CollOperation3ax.h"
#include "camcore/CollRetract.h"
#include "camcore/CollTool.h"
#include "camcore/ToolDropping.h"

#include "CamTestSupport.h"
#include "DropFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using cc::CollTri;
using meshfixtures::P3;

namespace {

// A stored-like triangle over corners the caller keeps alive.
CollTri MakeTri(const std::array<P3, 3>& c)
{
    CollTri tri;
    for (int k = 0; k < 3; ++k)
        tri.corners[k] = &c[k];
    P3 n = cadcam::Cross(c[1] - c[0], c[2] - c[0]).Normalized();
    if (n.GetZ() < 0)
        n = -n;
    tri.normal = n;
    const P3 centre = (c[0] + c[1] + c[2]) / 3.0;
    for (int k = 0; k < 3; ++k)
        tri.sphereCentre[k] = float(centre[k]);
    double radius = 0;
    for (const P3& p : c)
        radius = std::max(radius, (p - centre).GetLength());
    tri.sphereRadius = float(radius);
    tri.centroid = centre;
    return tri;
}

// The retract of a sphere of radius r whose centre stands at centre.
double SphereRetract(const P3& centre, double r, const std::array<P3, 3>& corners, double current = 0)
{
    cc::AxisPlacement placement(centre - P3(0, 0, r), {0, 0, 1}, {1, 0, 0});
    cc::CollSphere sphere(0, r, 0);
    cc::RetractPrimitiveHelper helper(&placement, 1e-11);
    const CollTri tri = MakeTri(corners);
    return helper.RetractOf(sphere, tri, current);
}

} // namespace

TEST(SolveQuadratic, RootsScalingAndFailures)
{
    struct Case
    {
        double a, b, c;
        bool ok;
        double r1, r2;
    };
    const Case cases[] = {
        {1, -3, 2, true, 1, 2},
        {1e-14, -3e-14, 2e-14, true, 1, 2}, // scaled up before solving
        {0, 2, -4, true, 2, 2},
        {2, 0, -8, true, -2, 2},
        {1, 0, 1, false, 0, 0},
        {0, 0, 1, false, 0, 0},
        {0, 0, 0, false, 0, 0},
        {1, -2, 1, true, 1, 1},
    };
    for (const Case& c : cases) {
        double r1 = 99, r2 = 99;
        EXPECT_EQ(cc::SolveQuadratic(c.a, c.b, c.c, r1, r2), c.ok) << c.a << " " << c.b << " " << c.c;
        if (c.ok) {
            EXPECT_NEAR(r1, c.r1, 1e-12);
            EXPECT_NEAR(r2, c.r2, 1e-12);
        }
    }
}

TEST(SphereTriangleSweep, FaceEdgeCornerAndBelow)
{
    // Horizontal triangle at z = 0 around the centre line: the face decides.
    const std::array<P3, 3> flat{P3(-5, -5, 0), P3(5, -5, 0), P3(0, 5, 0)};
    EXPECT_NEAR(SphereRetract({0, 0, -5}, 1, flat), 6, 1e-12);

    // Tilted plane z = 0.5 x: the sphere leaves it when its centre stands
    // one radius above the plane, touching off the centre line.
    const std::array<P3, 3> tilted{P3(-10, -10, -5), P3(10, -10, 5), P3(0, 10, 0)};
    EXPECT_NEAR(SphereRetract({0, 0, -5}, 1, tilted), 5 + std::sqrt(1.25), 1e-9);
    // The same plane cut down to a triangle beside the touching point: its
    // corner nearest to the centre line decides.
    const std::array<P3, 3> aside{P3(-1.5, -0.5, -0.75), P3(-0.5, -0.5, -0.25), P3(-1.5, 0.5, -0.75)};
    const double corner = SphereRetract({0, 0, -5}, 1, aside);
    EXPECT_LT(corner, 5 + std::sqrt(1.25) - 1e-3);
    EXPECT_GT(corner, 0);

    // Vertical triangle in x = 0.5: the top corner is left last.
    const std::array<P3, 3> vertical{P3(0.5, -1, 0), P3(0.5, 1, 0), P3(0.5, 0, 2)};
    EXPECT_NEAR(SphereRetract({0, 0, -5}, 1, vertical), 7 + std::sqrt(0.75), 1e-9);

    // A triangle well below the sphere requires nothing.
    const std::array<P3, 3> below{P3(-5, -5, -10), P3(5, -5, -10), P3(0, 5, -10)};
    EXPECT_EQ(SphereRetract({0, 0, -5}, 1, below), 0);
    // A tiny triangle far beside the path is rejected.
    const std::array<P3, 3> tiny{P3(50, 50, 0), P3(50.1, 50, 0), P3(50, 50.1, 0)};
    EXPECT_EQ(SphereRetract({0, 0, -5}, 1, tiny), 0);
}

TEST(SphereTriangleSweep, CylindersAreNotSupported)
{
    cc::AxisPlacement placement;
    cc::RetractPrimitiveHelper helper(&placement, 1e-11);
    cc::CollCylinder cylinder(0, 5, 10, 0);
    const std::array<P3, 3> c{P3(-5, -5, 3), P3(5, -5, 3), P3(0, 5, 3)};
    const CollTri tri = MakeTri(c);
    EXPECT_EQ(MessageOf([&] { helper.RetractOf(cylinder, tri, 0); }), "todo");
}

TEST(CollPrimWitnessCalc, SphereTopTouchesTriangle)
{
    const std::array<P3, 3> c{P3(-5, -5, 3), P3(5, -5, 3), P3(0, 5, 3)};
    const CollTri tri = MakeTri(c);
    cc::AxisPlacement placement;
    cc::CollSphere sphere(0, 1, 0);
    P3 witness(7, 7, 7);
    cc::CollPrimWitnessCalc(sphere, placement, tri, witness);
    EXPECT_NEAR((witness - P3(0, 0, 2)).GetLength(), 0, 1e-9);

    cc::CollCylinder cylinder(0, 1, 2, 0);
    P3 kept(7, 7, 7);
    EXPECT_EQ(MessageOf([&] { cc::CollPrimWitnessCalc(cylinder, placement, tri, kept); }), "todo");
    EXPECT_EQ(kept, P3(7, 7, 7));

    // The kernel's own failure arrives as a standard exception naming it.
    const std::array<P3, 3> line{P3(0, 0, 3), P3(1, 0, 3), P3(2, 0, 3)};
    CollTri degenerate = MakeTri(c);
    for (int k = 0; k < 3; ++k)
        degenerate.corners[k] = &line[k];
    EXPECT_EQ(MessageOf([&] { cc::CollPrimWitnessCalc(sphere, placement, degenerate, kept); }),
              "witness point: degenerate triangle");
}

namespace {

cc::CollCheckToolParts DropParts(bool extender = true)
{
    return cc::CollCheckToolParts(false, {0, 0}, false, {0, 0}, false, {0, 0}, true, extender, 100, true, 0);
}

std::shared_ptr<cc::CollOptMesh3ax::TrianglesVectorProxy> Proxy(std::vector<std::shared_ptr<meshfixtures::Mesh>> m)
{
    auto list = std::make_shared<std::vector<std::shared_ptr<meshfixtures::Mesh>>>(std::move(m));
    return std::make_shared<cc::CollOptMesh3ax::TrianglesVectorProxy>(list);
}

} // namespace

TEST(RetractQuery, EqualHeightsPickTheSmallerCentroidAndRepeat)
{
    // Two overlapping flat triangles at z = 0, both under the ball's centre.
    auto first = std::make_shared<meshfixtures::Mesh>(
        meshfixtures::MakeMesh({P3(-20, -20, 0), P3(20, -20, 0), P3(0, 20, 0)}, {{0, 1, 2}}));
    auto second = std::make_shared<meshfixtures::Mesh>(
        meshfixtures::MakeMesh({P3(-10, -30, 0), P3(30, -30, 0), P3(10, 30, 0)}, {{0, 1, 2}}));
    const P3 smaller(0, -20.0 / 3, 0);
    for (const auto& order : {std::vector{first, second}, std::vector{second, first}}) {
        cc::CollOptMesh3ax mesh(Proxy(order), false);
        auto tool = dropfixtures::Ball(10);
        cc::CollToolInfo info;
        cc::CollOperation3ax operation(DropParts(), 0, mesh);
        operation.SetTool(tool, {}, false);
        cc::Drop2dResult result;
        operation.Drop2d(result, {0, 0}, {});
        EXPECT_FALSE(result.noContact);
        EXPECT_NEAR(result.height, 0, 1e-9);
        EXPECT_NEAR((result.contact - P3(0, 0, 0)).GetLength(), 0, 1e-9);

        // The query itself, on a mesh copy that keeps its limiting triangle.
        cc::CollTool collTool(*tool, cc::CollToolInfo({}, {}, {}, {0, {0, 0, 0}, true}, {0, {0, 0, 0}, true}, 100, true),
                              false);
        cc::AxisPlacement placement({0, 0, -50}, {0, 0, 1}, {1, 0, 0});
        P3 contact;
        EXPECT_NEAR(cc::RetractQuery(mesh, collTool, placement, contact), 50, 1e-9);
        ASSERT_NE(mesh.lastTriangle, cc::CollOptMesh3ax::noTriangle);
        EXPECT_NEAR((mesh.triangles->store.Get(mesh.lastTriangle).centroid - smaller).GetLength(), 0, 1e-12);
        const std::uint64_t limiting = mesh.lastTriangle;
        cc::AxisPlacement again({0, 0, -50}, {0, 0, 1}, {1, 0, 0});
        EXPECT_NEAR(cc::RetractQuery(mesh, collTool, again, contact), 50, 1e-9);
        EXPECT_EQ(mesh.lastTriangle, limiting);
    }
}

TEST(CollOperation3ax, ToolCacheAndPreconditions)
{
    auto flat = dropfixtures::Rectangle(-50, -50, 50, 50);
    cc::CollOptMesh3ax mesh(Proxy({flat}), false);
    cc::CollOperation3ax operation(DropParts(), 0.01, mesh);
    cc::Drop2dResult result;
    EXPECT_EQ(MessageOf([&] { operation.Drop2d(result, {0, 0}, {}); }), "MWTOOL_MUST_BE_SET");
    cc::AxisPlacement placement;
    EXPECT_EQ(MessageOf([&] { operation.Retract(placement, {}); }), "MWTOOL_MUST_BE_SET");

    operation.SetTool(dropfixtures::Ball(10), {}, false);
    operation.Drop2d(result, {0, 0}, {0, 0, 0});
    operation.Drop2d(result, {1, 0}, {1e-17, 0, 1e-17});
    EXPECT_EQ(operation.CachedToolCount(), 1u);
    // 1e-9 is a new parameter set: a second tool is built, whose offset the
    // conversion cannot apply; the cache is left as it was.
    EXPECT_EQ(MessageOf([&] { operation.Drop2d(result, {0, 0}, {0, 1e-9, 0}); }), "todo");
    EXPECT_EQ(operation.CachedToolCount(), 1u);
    // A new tool empties the cache.
    operation.SetTool(dropfixtures::Ball(10), {}, false);
    EXPECT_EQ(operation.CachedToolCount(), 0u);

    // Beside the mesh by more than the radius: no contact.
    operation.Drop2d(result, {200, 0}, {});
    EXPECT_TRUE(result.noContact);
    EXPECT_EQ(result.contact, P3());

    cc::CollOperation3ax noExtender(DropParts(false), 0.01, mesh);
    noExtender.SetTool(dropfixtures::Ball(10), {}, false);
    EXPECT_EQ(MessageOf([&] { noExtender.Drop2d(result, {0, 0}, {}); }),
              "Infinite Extender Part must be active for u/sing 2D Drop Tool");
}
