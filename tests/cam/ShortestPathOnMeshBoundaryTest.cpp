/*
 * Checks the shortest walk between two boundary vertices of a mesh, on a square grid with one
 * boundary loop and on an annulus with two. The expected paths run from a to b with both ends
 * included, so a walk of n edges has n + 1 entries. An empty path stands for two cases, equal ends
 * and ends on different loops, while an interior vertex raises an exception.
 */
#include "CamTestSupport.h"
#include "CurvesOnMeshFixtures.h"

#include "OpenMeshUtils/ShortestPathOnMeshBoundary.h"

#include <gtest/gtest.h>

namespace shortest_path_on_mesh_boundary_test {
using namespace curvesfixtures;
using OpenMeshUtils::ShortestPathOnMeshBoundary;
using OpenMeshUtils::VertexPath;

TEST(ShortestPathOnMeshBoundary, ShorterWayAndTies)
{
    const Mesh grid = Grid(2); // boundary loop of eight unit edges
    const V a = GridVertex(2, 0, 0);
    const V forwardNeighbour = grid.to_vertex_handle(OpenMeshUtils::FindOutgoingBoundaryHalfedge(grid, a));
    EXPECT_EQ(ShortestPathOnMeshBoundary(grid, a, forwardNeighbour), (VertexPath{a, forwardNeighbour}));

    // Two steps either way round is a tie, which the backward way wins;
    // the forward way runs along the boundary halfedges, clockwise here.
    const V opposite = GridVertex(2, 2, 2);
    // The corners lie four edges apart both ways, hence five vertices.
    const VertexPath tie = ShortestPathOnMeshBoundary(grid, a, opposite);
    ASSERT_EQ(tie.size(), 5u);
    EXPECT_EQ(tie[1], GridVertex(2, 1, 0));
    EXPECT_EQ(tie[2], GridVertex(2, 2, 0));
    EXPECT_EQ(tie[4], opposite);

    // Three edges by way of (0, 2) against five the other way, so here the forward walk wins.
    const VertexPath longWay = ShortestPathOnMeshBoundary(grid, a, GridVertex(2, 1, 2));
    EXPECT_EQ(longWay, (VertexPath{a, GridVertex(2, 0, 1), GridVertex(2, 0, 2), GridVertex(2, 1, 2)}));

    EXPECT_TRUE(ShortestPathOnMeshBoundary(grid, a, a).empty());
}

TEST(ShortestPathOnMeshBoundary, OtherLoopIsUnreachable)
{
    // Vertex (0, 0) lies on the outer loop, (1, 1) and (2, 2) on the rim of the hole.
    const Mesh annulus = Annulus(3, 1, 2);
    EXPECT_TRUE(ShortestPathOnMeshBoundary(annulus, GridVertex(3, 0, 0), GridVertex(3, 1, 1)).empty());
    EXPECT_FALSE(ShortestPathOnMeshBoundary(annulus, GridVertex(3, 1, 1), GridVertex(3, 2, 2)).empty());
}

TEST(ShortestPathOnMeshBoundary, InteriorVertices)
{
    const Mesh grid = Grid(2);
    const V centre = GridVertex(2, 1, 1), corner = GridVertex(2, 0, 0);
    // The check of a must come before the shortcut for equal ends, or this call would return an
    // empty path.
    EXPECT_EQ(MessageOf([&] { ShortestPathOnMeshBoundary(grid, centre, centre); }), "a must be on the mesh boundary!");
    EXPECT_EQ(MessageOf([&] { ShortestPathOnMeshBoundary(grid, corner, centre); }), "b must be on the mesh boundary!");
    EXPECT_EQ(MessageOf([&] { OpenMeshUtils::FindOutgoingBoundaryHalfedge(grid, centre); }),
              "Unable to find a next outgoing halfedge on the mesh boundary!");
    EXPECT_THROW(ShortestPathOnMeshBoundary(grid, centre, corner), std::runtime_error);
}
} // namespace shortest_path_on_mesh_boundary_test
