/*
 * Exercises curve helpers on small hand-made shapes whose results can be worked out on paper. It
 * covers joining open curves at their ends, closing point lists, choosing a projection axis,
 * boxing vertex chains on a mesh and collecting mesh boundaries. The helpers write to lists, flags
 * and records passed in by reference, so the cases also watch what a call does to values left from
 * an earlier one.
 */
#include "CurvesOnMeshFixtures.h"
#include "MeshFixtures.h"
#include "camcore/CurveUtilities.h"
#include "camcore/GeoSet.h"
#include "camcore/OffsetBasedParams.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace curve_utilities_test {
namespace {

using P3 = cadcam::TPoint3d<double>;
using Line = cadcam::G3dPolyLine<double>;

std::shared_ptr<Line> Curve(std::initializer_list<P3> points)
{
    auto line = std::make_shared<Line>();
    for (const auto& p : points)
        line->AddPoint(p);
    return line;
}

TEST(CurveUtilities, EndsCloserThanTheLimitAreJoined)
{
    bool merged = false;
    // The gap from x = 1 to x = 1.5 is below the limit of 1. Both end points survive the join,
    // which gives 2 + 2 = 4 points.
    camcore::CurveList near{Curve({P3(0, 0, 0), P3(1, 0, 0)}), Curve({P3(1.5, 0, 0), P3(3, 0, 0)})};
    cadcam::MergePolyLinesAtEnds(false, 1, 1, merged, near);
    EXPECT_TRUE(merged);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0]->GetPointCount(), 4u);
    EXPECT_EQ(near[0]->GetEndPoint(), P3(3, 0, 0));

    camcore::CurveList apart{Curve({P3(0, 0, 0), P3(1, 0, 0)}), Curve({P3(2, 0, 0), P3(3, 0, 0)})};
    // The gap is exactly 1, which is not below the limit. The flag is still true from the call
    // above, so this also shows that a call without a join resets it.
    cadcam::MergePolyLinesAtEnds(false, 1, 1, merged, apart);
    EXPECT_FALSE(merged);
    EXPECT_EQ(apart.size(), 2u);

    // Closed curves are neither joined nor reversed.
    camcore::CurveList closed{Curve({P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(0, 0, 0)}),
                              Curve({P3(0.1, 0, 0), P3(-3, 0, 0)})};
    // The open curve starts only 0.1 from the seam of the closed one, well within the limit, so
    // closedness alone keeps them apart.
    cadcam::MergePolyLinesAtEnds(false, 1, 1, merged, closed);
    EXPECT_FALSE(merged);
    EXPECT_EQ(closed[0]->GetPointCount(), 4u);
    EXPECT_EQ(closed[1]->GetStartPoint(), P3(0.1, 0, 0));
}

TEST(CurveUtilities, ThreeChainedCurvesJoinInAnyOrder)
{
    const std::vector<std::shared_ptr<Line>> pieces{Curve({P3(0, 0, 0), P3(1, 0, 0)}),
                                                    Curve({P3(1, 0, 0), P3(2, 1, 0)}),
                                                    Curve({P3(2, 1, 0), P3(3, 1, 0)})};
    // The order must start sorted, or next_permutation would stop before reaching all six orders.
    std::vector<int> order{0, 1, 2};
    do {
        for (bool flipMiddle : {false, true}) {
            camcore::CurveList curves;
            for (int k : order) {
                // Joining and reversing change polylines in place, so each round works on copies
                // and the pieces stay intact for the next order.
                curves.push_back(std::make_shared<Line>(*pieces[static_cast<std::size_t>(k)]));
                if (flipMiddle && k == 1)
                    curves.back()->Reverse();
            }
            bool merged = false;
            cadcam::MergePolyLinesAtEnds(false, 0.1, 1, merged, curves);
            ASSERT_EQ(curves.size(), 1u);
            // Six points go in and the two shared corners are kept once, leaving four. The length
            // 1 + sqrt(2) + 1 shows that no piece was lost or doubled back.
            EXPECT_EQ(curves[0]->GetPointCount(), 4u);
            EXPECT_NEAR(curves[0]->GetLength(), 2 + std::sqrt(2.0), 1e-12);
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(CurveUtilities, ClosedPolylinesProjectionAxesAndChains)
{
    Line line;
    // Two points enclose nothing, so the line stays open and the first point is not repeated.
    cadcam::MakeClosedPolyLine({P3(0, 0, 0), P3(1, 0, 0)}, line);
    EXPECT_EQ(line.GetPointCount(), 2u);
    EXPECT_FALSE(line.IsClosed());
    // The same line is reused: a count of 4, three corners plus the repeated first one, shows that
    // the earlier points were replaced.
    cadcam::MakeClosedPolyLine({P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0)}, line);
    EXPECT_EQ(line.GetPointCount(), 4u);
    EXPECT_TRUE(line.IsClosed());

    double area = 0;
    P3 axis;
    line.GetBestProjectionAxis(area, axis);
    EXPECT_EQ(axis, P3(0, 0, 1));
    EXPECT_DOUBLE_EQ(area, 0.5);
    // This triangle lies in the plane x = 0 and runs counter-clockwise seen from +x, so the axis
    // is +x.
    Curve({P3(0, 0, 0), P3(0, 2, 0), P3(0, 2, 2), P3(0, 0, 0)})->GetBestProjectionAxis(area, axis);
    EXPECT_EQ(axis, P3(1, 0, 0));
    // The components -3 and 3 tie in size: the sign does not count, and the lower index wins.
    EXPECT_EQ(camcore::GetDominantAxisIndex(P3(0, -3, 3)), 1);
}

TEST(CurveUtilities, CurveBoxEnclosesTheChainsAndGrowsOutsideModesOneToThree)
{
    using namespace curvesfixtures;
    const Mesh working = Grid(4);
    const auto mesh = std::make_shared<meshfixtures::Mesh>(meshfixtures::MakeMesh(
        {P3(0, 0, -5), P3(4, 0, 0), P3(4, 4, 7)}, {{0, 1, 2}}));
    const std::vector<OpenMeshUtils::VertexPath> first{{GridVertex(4, 1, 1), GridVertex(4, 2, 1), GridVertex(4, 2, 2)}};
    const std::vector<OpenMeshUtils::VertexPath> second{{GridVertex(4, 3, 3), GridVertex(4, 3, 2)}};

    camcore::GeodesicPathsParams record;
    camcore::ExtendBoxByCurves(*mesh, working, first, second, 2, 0, 0, record);
    EXPECT_EQ(record.curveBox.GetMin(), P3(1, 1, 0));
    EXPECT_EQ(record.curveBox.GetMax(), P3(3, 3, 0));

    // d3 = |min(0, -3 + 0)| = 3 is the largest; the first chain lies in the
    // xy plane, so the box spans the mesh's z range.
    camcore::GeodesicPathsParams grown;
    // The sides move 6 outward: 1 - 6 = -5 and 3 + 6 = 9. In z the grown chain box reaches from -6
    // to 6 and the mesh from -5 to 7, and the farther value is kept on either side, giving -6 and
    // 7.
    camcore::ExtendBoxByCurves(*mesh, working, first, second, 0, -3, 0, grown);
    EXPECT_EQ(grown.curveBox.GetMin(), P3(-5, -5, -6));
    EXPECT_EQ(grown.curveBox.GetMax(), P3(9, 9, 7));
}

TEST(CurveUtilities, BoundaryCurvesGoToTheListsTheParametersName)
{
    camcore::OffsetBasedParams params;
    params.setGeodesicDriveInputType(1);
    camcore::GeoSet geoSet;
    geoSet.machiningMeshes.push_back(meshfixtures::BuilderSquare(0));
    geoSet.machiningMeshes.push_back(meshfixtures::BuilderSquare(1));
    camcore::CurveList containment, guides;
    camcore::CollectBoundaryCurves(params, geoSet, containment, guides);
    ASSERT_EQ(guides.size(), 1u);
    ASSERT_EQ(containment.size(), 1u);
    // The two lists must hold separate polylines, so that turning a guide cannot turn the
    // containment curve as well.
    EXPECT_NE(guides[0], containment[0]);
    // Two unit squares joined along an edge form a 2 x 1 outline of length 6; taken one by one
    // they would give 8.
    EXPECT_NEAR(guides[0]->GetLength(), 6, 1e-9); // the two squares share an edge

    // These two settings switch off both lists. Above, the containment curve was collected with
    // its type left at the default.
    params.setGeodesicContainmentType(1);
    params.setGeodesicDriveInputType(0);
    camcore::CurveList c2, g2;
    camcore::CollectBoundaryCurves(params, geoSet, c2, g2);
    EXPECT_TRUE(c2.empty());
    EXPECT_TRUE(g2.empty());
}

} // namespace
} // namespace curve_utilities_test
