#include "CamTestSupport.h"
#include "CurvesOnMeshFixtures.h"
#include "MeshFixtures.h"
#include "camcore/ContainmentDirections.h"
#include "camcore/MeshDistCalcHolder.h"
#include "camcore/OffsetBasedParams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace containment_directions_test {
namespace {

using namespace curvesfixtures;
// Batched with the distance tests, which have a Mesh of their own.
using curvesfixtures::Mesh;
using OpenMeshUtils::VertexPath;

// The closed ring of grid vertices around the square [lo, hi]^2 of
// Grid(n), counter-clockwise seen from +z (the faces' side).
VertexPath Ring(int n, int lo, int hi, bool counterClockwise = true)
{
    VertexPath path;
    for (int i = lo; i < hi; ++i)
        path.push_back(GridVertex(n, i, lo));
    for (int j = lo; j < hi; ++j)
        path.push_back(GridVertex(n, hi, j));
    for (int i = hi; i > lo; --i)
        path.push_back(GridVertex(n, i, hi));
    for (int j = hi; j > lo; --j)
        path.push_back(GridVertex(n, lo, j));
    path.push_back(path.front());
    if (!counterClockwise)
        std::reverse(path.begin(), path.end());
    return path;
}

std::shared_ptr<meshfixtures::Mesh> SquareTMesh(double size)
{
    using meshfixtures::P3;
    return std::make_shared<meshfixtures::Mesh>(meshfixtures::MakeMesh(
        {P3(0, 0, 0), P3(size, 0, 0), P3(size, size, 0), P3(0, size, 0)}, {{0, 1, 2}, {0, 2, 3}}));
}

TEST(ContainmentDirections, PathsAreTurnedToHaveTheInsideOnTheirLeft)
{
    Mesh mesh = Grid(10);
    camcore::MeshDistCalcHolder holder;
    holder.mesh = SquareTMesh(10);

    const VertexPath ccw = Ring(10, 3, 7), cw = Ring(10, 3, 7, false);
    EXPECT_EQ(camcore::DetectDirections({ccw}, mesh, true, 0.01, 14.1), std::vector<bool>{true});
    EXPECT_EQ(camcore::DetectDirections({cw}, mesh, true, 0.01, 14.1), std::vector<bool>{false});
    EXPECT_EQ(camcore::DetectDirections({ccw}, mesh, false, 0.01, 14.1), std::vector<bool>{false});
    EXPECT_TRUE(camcore::DetectDirections({}, mesh, true, 0.01, 14.1).empty());

    std::vector<VertexPath> paths{cw};
    camcore::OrientContainmentPaths(true, 0.01, 1.0, mesh, holder, paths);
    EXPECT_EQ(paths[0], ccw);
    camcore::OrientContainmentPaths(false, 0.01, 1.0, mesh, holder, paths);
    EXPECT_EQ(paths[0], cw);
}

TEST(ContainmentDirections, NestedRingsKeepTheRingBetweenThemInside)
{
    const Mesh mesh = Grid(10);
    // Both counter-clockwise: the ring between them is on the outer path's
    // left but on the inner path's right, so only the inner one turns.
    EXPECT_EQ(camcore::DetectDirections({Ring(10, 2, 8), Ring(10, 4, 6)}, mesh, true, 0.01, 14.1),
              (std::vector<bool>{true, false}));
    EXPECT_EQ(camcore::DetectDirections({Ring(10, 4, 6, false), Ring(10, 2, 8)}, mesh, true, 0.01, 14.1),
              (std::vector<bool>{true, true}));
}

TEST(ContainmentDirections, RefusesWhatItCannotDecide)
{
    camcore::MeshDistCalcHolder holder;
    holder.mesh = SquareTMesh(2);
    Mesh sphere = Sphere(1, 12, 6);
    std::vector<VertexPath> paths;
    VertexPath latitude;
    for (int i = 0; i < 12; ++i)
        latitude.push_back(V(1 + 12 + i));
    latitude.push_back(latitude.front());
    paths.push_back(latitude);
    std::vector<bool> out;
    EXPECT_EQ(MessageOf([&] { camcore::DetectContainmentDirections(true, 0.01, paths, sphere, holder, out); }),
              "3-axis alternative and dodging ACDD is not implemented");

    // Two paths on a closed mesh are decided.
    VertexPath second;
    for (int i = 0; i < 12; ++i)
        second.push_back(V(1 + 36 + i));
    second.push_back(second.front());
    paths.push_back(second);
    EXPECT_NO_THROW(camcore::DetectContainmentDirections(true, 0.01, paths, sphere, holder, out));
    EXPECT_EQ(out.size(), 2u);

    // A path whose areas on both sides are below a hundredth of the largest
    // area is left without areas.
    const Mesh grid = Grid(40);
    EXPECT_EQ(MessageOf([&] {
                  camcore::DetectDirections({Ring(40, 5, 35), Ring(40, 19, 20), Ring(40, 18, 21)}, grid, true, 0.01,
                                            56.6);
              }),
              "ACDD_POLYLINE_WITHOUT_AREAS_TOUCHED_FATAL_ERROR");

    // Consecutive path vertices must share an edge.
    EXPECT_EQ(MessageOf([&] { camcore::DetectDirections({{GridVertex(40, 0, 0), GridVertex(40, 5, 5)}}, grid, true, 0.01, 56.6); }),
              "ACDD_NO_HALFEDGE_HANDLE_BETWEEN_VERTEX_HANDLES_FOUND");
}

TEST(ContainmentDirections, MeshBoundaryCurvesLongerThanTheMinimum)
{
    camcore::MeshDistCalcHolder holder;
    holder.mesh = SquareTMesh(1);
    std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>> curves;
    camcore::GetMeshBoundaryCurves(holder, 3.9, curves);
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_TRUE(curves[0]->IsClosed());
    EXPECT_NEAR(curves[0]->GetLength(), 4, 1e-12);
    camcore::GetMeshBoundaryCurves(holder, 4, curves);
    EXPECT_TRUE(curves.empty());

    camcore::OffsetBasedParams params; // ten cut tolerances: 0.1
    std::vector<std::shared_ptr<cadcam::G3dPolyLine<double>>> filtered{curves};
    camcore::GetFilteredMeshBoundaries(params, false, holder.mesh, filtered);
    EXPECT_TRUE(filtered.empty());
    camcore::GetFilteredMeshBoundaries(params, true, holder.mesh, filtered);
    EXPECT_EQ(filtered.size(), 1u);
    camcore::GetFilteredMeshBoundaries(params, true, SquareTMesh(0.02), filtered);
    EXPECT_EQ(filtered.size(), 1u); // a boundary of 0.08 is too short

    // A mesh without triangles has no boundary: no curves, and the output is
    // still cleared.
    holder.mesh = std::make_shared<cadcam::TMesh<double>>();
    curves = filtered;
    EXPECT_NO_THROW(camcore::GetMeshBoundaryCurves(holder, 0, curves));
    EXPECT_TRUE(curves.empty());
    EXPECT_NO_THROW(camcore::GetFilteredMeshBoundaries(params, true, holder.mesh, filtered));
    EXPECT_EQ(filtered.size(), 1u);
}

} // namespace
} // namespace containment_directions_test
