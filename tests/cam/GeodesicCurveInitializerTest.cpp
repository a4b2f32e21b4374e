/*
 * Runs the step that turns containment and guide curves into vertex paths on a working mesh, using
 * a flat plate so that the expected vertices can be read off the coordinates. Run writes its
 * results into the fixture's path lists and into pathsParams, which the tests then inspect. The
 * main checks concern direction: which way a containment loop runs depends on whether the offset
 * goes inwards, and the mode can override that choice. The remaining tests cover guides that
 * follow a containment curve, curves that touch or are shared, and the order of the guides.
 */
#include "CamTestSupport.h"
#include "GuideExtensionFixtures.h"
#include "cadcam/OpenMeshConversion.h"
#include "camcore/GeodesicCurveInitializer.h"
#include "camcore/GeodesicSmartProjection.h"
#include "camcore/MeshDistCalcHolder.h"
#include "camcore/OffsetBasedParams.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace geodesic_curve_initializer_test {
namespace {

using namespace guidefixtures;
using camcore::GeodesicCurveInitializer;
using Paths = GeodesicCurveInitializer::Paths;
using CurveList = GeodesicCurveInitializer::CurveList;

// The first corner is repeated to close the loop. Since start and end are the same point, the
// reversed square still starts at (lo, lo).
std::shared_ptr<Line> Square(double lo, double hi, bool counterClockwise = true)
{
    auto c = Curve({P3(lo, lo, 0), P3(hi, lo, 0), P3(hi, hi, 0), P3(lo, hi, 0), P3(lo, lo, 0)});
    if (!counterClockwise)
        c->Reverse();
    return c;
}

struct InitializerTest : ::testing::Test
{
    // Both meshes of the holder are the same plate, and the working mesh is a separate conversion
    // of it. The conversion comes before the projection is built from the holder.
    InitializerTest()
    {
        auto plate = Plate(10);
        holder.SetMesh(plate);
        holder.SetSecondMesh(plate);
        cadcam::ConvertTMeshToOpenMesh(holder.workingMesh, *plate);
        projection = std::make_unique<camcore::GeodesicSmartProjection>(holder, 0.0, 0.01, 1.0, P3(0, 0, 0), nullptr);
        params.setExtendInputFlg(true);
    }

    GeodesicCurveInitializer Make(bool offsetInwards, int mode = 0, double offset = 0)
    {
        // The initializer receives a plain pointer, so the fixture keeps ownership of the
        // projection and has to outlive the initializer.
        return GeodesicCurveInitializer(params, nullptr, projection.get(), offsetInwards, mode, true, false, false,
                                        false, false, offset, false, false);
    }

    void Run(GeodesicCurveInitializer& init, const CurveList& containment, const CurveList& guides)
    {
        init.Run(containment, guides, pathsParams, holder, containmentPaths, guidePaths);
    }

    P3 At(OpenMesh::VertexHandle v) const
    {
        const auto& p = holder.workingMesh.point(v);
        return P3(p[0], p[1], p[2]);
    }

    // Positive when the path runs counter-clockwise seen from +z.
    double SignedArea(const OpenMeshUtils::VertexPath& path) const
    {
        // Shoelace formula without a closing edge, so the path must repeat its first vertex. The
        // square from 2 to 8 gives -12 + 48 + 48 - 12 = 72, hence an area of 36.
        double twice = 0;
        for (std::size_t k = 0; k + 1 < path.size(); ++k) {
            const P3 a = At(path[k]), b = At(path[k + 1]);
            twice += a.GetX() * b.GetY() - b.GetX() * a.GetY();
        }
        return twice / 2;
    }

    camcore::OffsetBasedParams params;
    camcore::MeshDistCalcHolder holder;
    // Declared after holder, from which it is built, so that it is destroyed first.
    std::unique_ptr<camcore::GeodesicSmartProjection> projection;
    camcore::GeodesicPathsParams pathsParams;
    Paths containmentPaths, guidePaths;
};

TEST_F(InitializerTest, MapsCurvesExtendsTheGuideAndOrientsTheContainment)
{
    for (bool inwards : {true, false}) {
        // The mesh and the parameters are set back, so the second direction starts from the same
        // state as the first.
        holder.workingMesh.clean();
        cadcam::ConvertTMeshToOpenMesh(holder.workingMesh, *holder.mesh);
        pathsParams = {};
        // The input runs clockwise, so the positive area expected for the inward case shows that
        // the path was turned round.
        auto containment = Square(2, 8, false);
        auto guide = Curve({P3(4, 5, 0), P3(6, 5, 0)});
        auto init = Make(inwards);
        Run(init, {containment}, {guide});

        // The start point is the beginning of the guide as given, not the end at x = 0 that the
        // extension adds.
        EXPECT_EQ(pathsParams.startPoint, P3(4, 5, 0));
        EXPECT_TRUE(pathsParams.startAtStartPoint);
        ASSERT_EQ(guidePaths.size(), 1u);
        // Both ends grow along the guide's own direction to the plate's border: from x = 4 to 0
        // and from x = 6 to 10.
        EXPECT_EQ(At(guidePaths[0].front()), P3(0, 5, 0));
        EXPECT_EQ(At(guidePaths[0].back()), P3(10, 5, 0));
        ASSERT_EQ(containmentPaths.size(), 1u);
        EXPECT_EQ(containmentPaths[0].front(), containmentPaths[0].back());
        // The machined square lies left of the path, or right when offsetting outwards.
        EXPECT_NEAR(SignedArea(containmentPaths[0]), inwards ? 36 : -36, 1e-9) << inwards;
    }
}

TEST_F(InitializerTest, AGuideAlongAContainmentCurveReusesItsPath)
{
    auto containment = Square(2, 8);
    // Copies are needed here: passing the containment object itself as a guide is an error in this
    // mode.
    auto same = std::make_shared<Line>(*containment);
    auto opposite = std::make_shared<Line>(*containment);
    opposite->Reverse();
    auto init = Make(true);
    Run(init, {containment}, {same, opposite});
    ASSERT_EQ(guidePaths.size(), 2u);
    EXPECT_EQ(guidePaths[0], containmentPaths[0]);
    Paths reversed{containmentPaths[0]};
    std::reverse(reversed[0].begin(), reversed[0].end());
    EXPECT_EQ(guidePaths[1], reversed[0]);
}

TEST_F(InitializerTest, RejectsSharedAndTouchingContainmentCurves)
{
    auto init = Make(true);
    // The two squares meet only in the corner (4, 4), and a single common vertex already counts as
    // overlapping.
    EXPECT_EQ(MessageOf([&] { Run(init, {Square(1, 4), Square(4, 7)}, {}); }),
              "CONTAINMENT_CURVES_ON_MACHINING_SURFACE_OVERLAPPING");

    auto shared = Square(2, 8);
    EXPECT_EQ(MessageOf([&] { Run(init, {shared}, {shared}); }), "shallow copying between guide and containment curves");
    // In the forced modes the guides are not snapped, so sharing is allowed.
    auto forced = Make(true, 1);
    // MessageOf gives this text when nothing was thrown.
    EXPECT_EQ(MessageOf([&] { Run(forced, {shared}, {shared}); }), "no exception");

    EXPECT_TRUE(GeodesicCurveInitializer::ContainmentCurvesIntersect(
        {{OpenMesh::VertexHandle(1), OpenMesh::VertexHandle(2), OpenMesh::VertexHandle(1)},
         {OpenMesh::VertexHandle(3), OpenMesh::VertexHandle(2)}}));
    // Vertex 1 occurs twice, but within one closed path; only a vertex common to two paths makes
    // an intersection.
    EXPECT_FALSE(GeodesicCurveInitializer::ContainmentCurvesIntersect(
        {{OpenMesh::VertexHandle(1), OpenMesh::VertexHandle(2), OpenMesh::VertexHandle(1)},
         {OpenMesh::VertexHandle(3)}}));
}

TEST_F(InitializerTest, ModesForceTheOffsetDirection)
{
    // Mode 1 forces outwards and mode 2 inwards, whatever the argument says; mode 0 keeps the
    // argument.
    EXPECT_FALSE(Make(true, 1).offsetInwards);
    EXPECT_TRUE(Make(false, 2).offsetInwards);
    EXPECT_FALSE(Make(false, 0).offsetInwards);
    EXPECT_FALSE(Make(true, 0).orientationFixed);
    // In mode 0 a nonzero offset fixes the orientation, while the forced mode 1 ignores it.
    EXPECT_TRUE(Make(true, 0, 0.5).orientationFixed);
    EXPECT_FALSE(Make(true, 1, 0.5).orientationFixed);

    // A fixed orientation reverses the containment paths exactly when
    // offsetting outwards.
    auto fixedOut = Make(false, 0, 0.5);
    Run(fixedOut, {Square(2, 8)}, {});
    // The square goes in counter-clockwise with area 36, so the negative sign proves the reversal.
    EXPECT_NEAR(SignedArea(containmentPaths[0]), -36, 1e-9);
    EXPECT_TRUE(guidePaths.empty());
}

TEST_F(InitializerTest, TheGuideNearestTheStartPointGoesFirst)
{
    auto a = Curve({P3(1, 1, 0), P3(2, 1, 0)});
    auto b = Curve({P3(5, 5, 0), P3(6, 5, 0)});
    auto c = Curve({P3(8, 8, 0), P3(9, 8, 0)});
    CurveList guides{a, b, c};
    pathsParams.startAtStartPoint = true;
    pathsParams.startPointSuppressed = false;
    pathsParams.startPoint = P3(5.5, 5.2, 0);
    Make(true).PutNearestGuideCurveFirst(pathsParams, guides);
    // The start point lies 0.2 above the middle of b, so b moves to the front and a still comes
    // before c.
    EXPECT_EQ(guides, (CurveList{b, a, c}));
    pathsParams.startPointSuppressed = true;
    pathsParams.startPoint = P3(9, 8, 0);
    Make(true).PutNearestGuideCurveFirst(pathsParams, guides);
    // The new point is an end of c, yet the order stays, because a suppressed start point is
    // ignored.
    EXPECT_EQ(guides.front(), b);
}

} // namespace
} // namespace geodesic_curve_initializer_test
