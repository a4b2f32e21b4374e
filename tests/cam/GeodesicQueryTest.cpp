#include "GeodesicFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using namespace geodesicfixtures;

namespace {

class GeodesicQueryTest : public GeodesicEdgeTest
{
protected:
    void SetUp() override { g.ComputeEdgeLengths(); }

    Geodesic::WindowList& Own() { return mesh.property(g.ep_windows_, edge); }

    // The 3D point of the edge-frame position (px, py) in the face of the
    // given halfedge (py <= 0 for halfedge 0, >= 0 for halfedge 1).
    Mesh::Point PointInFace(OpenMesh::HalfedgeHandle h, double px, double py)
    {
        const auto p0 = mesh.point(mesh.to_vertex_handle(h0));
        const auto p1 = mesh.point(mesh.to_vertex_handle(h1));
        const auto ex = (p1 - p0).normalized();
        const auto third = mesh.point(mesh.to_vertex_handle(mesh.next_halfedge_handle(h)));
        auto side = (third - p0) - ex * OpenMesh::dot(third - p0, ex);
        side.normalize();
        return p0 + ex * px + side * std::abs(py);
    }
};

} // namespace

TEST_F(GeodesicQueryTest, EdgeDistanceUsesServingWindowAndMinusOneBeyond)
{
    Own().push_back(FromSource(0, 1, 0.5, 1));
    Own().push_back(FromSource(1.5, 2, 1.5, 2, 0.25));
    EXPECT_NEAR(g.GetDistanceOnEdge2(edge, 0.5), 1.0, 1e-12);
    // A gap before a window is served by the window after it.
    EXPECT_NEAR(g.GetDistanceOnEdge2(edge, 1.2), 0.25 + std::hypot(0.3, 2), 1e-12);
    // The shared end point belongs to the first window in list order.
    EXPECT_EQ(g.FindWindowAt2(h0, 1.0).id, Own().front().id);
    EXPECT_EQ(g.GetDistanceOnEdge2(edge, 2.5), -1);
    const Window none = g.FindWindowAt2(h1, 2.5);
    EXPECT_EQ(none.halfedge, h1);
    EXPECT_EQ(none.d0, -1);
    EXPECT_EQ(none.d1, -1);
    EXPECT_EQ(none.b0, 0);

    // Without reference lists the plain forms see no window.
    EXPECT_EQ(g.GetDistanceOnEdge(edge, 0.5), -1);
    EXPECT_EQ(g.FindWindowAt(h0, 0.5).d0, -1);
    double dx = 5, dy = 5;
    g.GetDirectionOnEdge(edge, 0.5, dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    EXPECT_EQ(g.GetDistanceAtPoint(mesh.face_handle(h0), PointInFace(h0, 0.5, -0.5)), -1);
}

TEST_F(GeodesicQueryTest, EdgeDirectionPointsAwayFromPseudoSource)
{
    Own().push_back(FromSource(0, 3, 1, 1));
    double dx = 0, dy = 0;
    g.GetDirectionOnEdge2(edge, 2, dx, dy);
    EXPECT_NEAR(dx, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(dy, -std::sqrt(0.5), 1e-12);
}

TEST_F(GeodesicQueryTest, FootOfPseudoSourceLeavesIntoItsOwnSide)
{
    // Both ends 1.5 from the middle of [0, 3]: the source lies on the edge.
    for (bool first : {true, false}) {
        const Window w = Make(0, 0, 3, 1.5, 1.5, 0, first);
        double dx = 7, dy = 7;
        g.WindowDirectionAt(w, 1.5, dx, dy);
        EXPECT_EQ(dx, 0);
        EXPECT_EQ(dy, first ? 1 : -1);
    }
}

TEST_F(GeodesicQueryTest, FacePointCrossingJustOutsideWindowStillCounts)
{
    // Source at (1.5, 1) across the edge from the face of halfedge 0; the
    // window covers [1, 2]. Points below the edge on rays through x = 2 + off.
    Own().push_back(FromSource(1, 2, 1.5, 1));
    const auto face = mesh.face_handle(h0);
    struct Case
    {
        double off;
        bool served;
    } cases[] = {{-0.1, true}, {5e-7, true}, {1e-5, false}};
    for (const Case& c : cases) {
        const double x = 2 + c.off;
        const double px = x + (x - 1.5) * 0.5;
        const double py = -0.5;
        const double d = g.GetDistanceAtPoint2(face, PointInFace(h0, px, py));
        if (c.served)
            EXPECT_NEAR(d, std::hypot(px - 1.5, py - 1), 1e-9) << c.off;
        else
            EXPECT_EQ(d, -1) << c.off;
    }
}

TEST_F(GeodesicQueryTest, JunctionsNeedTwoWindows)
{
    std::vector<std::pair<double, double>> jumps{{1, 1}};
    double maxDist = 0, maxB = 0;
    Own().push_back(FromSource(0, 3, 1, 1));
    g.FindDirectionJumpsOnEdge(edge, 1.0, jumps);
    EXPECT_TRUE(jumps.empty());
    g.MaxJunctionDistanceOnEdge(edge, maxDist, maxB);
    EXPECT_EQ(maxDist, -1);
    EXPECT_EQ(maxB, -1);

    // Two sources meeting at x = 1.5 with equal distance: the field turns
    // through a right angle there.
    Own().clear();
    Own().push_back(FromSource(0, 1.5, 0, 1.5));
    Own().push_back(FromSource(1.5, 3, 3, 1.5));
    g.FindDirectionJumpsOnEdge(edge, 0.5, jumps);
    ASSERT_EQ(jumps.size(), 1u);
    EXPECT_NEAR(jumps[0].first, 0, 1e-12);
    EXPECT_EQ(jumps[0].second, 1.5);
    g.FindDirectionJumpsOnEdge(edge, -0.5, jumps);
    EXPECT_TRUE(jumps.empty());
    g.MaxJunctionDistanceOnEdge(edge, maxDist, maxB);
    EXPECT_NEAR(maxDist, std::hypot(1.5, 1.5), 1e-12);
    EXPECT_EQ(maxB, 1.5);
}

TEST(GeodesicQueryRunTest, PointQueriesOnFlatGridFollowTheCornerSource)
{
    Mesh mesh = Grid(4);
    double zero = 0;
    Geodesic g(&mesh, 1.0, false, zero, zero);
    g.ResetPropagation();
    g.SetSourceVertices(MaskOf(mesh, {0}));
    g.Propagate(0);
    g.ComputeVertexDistances();
    mesh.update_face_normals();
    const Mesh::Point source = mesh.point(mesh.vertex_handle(0));
    for (auto f : mesh.faces()) {
        Mesh::Point centre(0, 0, 0);
        for (auto v : mesh.fv_range(f))
            centre += mesh.point(v) / 3.0;
        EXPECT_NEAR(g.GetDistanceAtPoint2(f, centre), (centre - source).norm(), 1e-9) << f.idx();
        const auto dir = g.GetDirectionAtPoint(f, centre);
        EXPECT_NEAR((dir - (centre - source).normalized()).norm(), 0, 1e-9) << f.idx();
        for (auto v : mesh.fv_range(f))
            if (v.idx() == 0)
                EXPECT_EQ(g.GetDirectionAtPoint(f, source).norm(), 0);
    }
}
