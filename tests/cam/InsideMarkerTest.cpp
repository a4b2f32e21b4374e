#include "CamTestSupport.h"
#include "GeodesicFixtures.h"

#include "geodesic/InsideMarker.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace geodesicfixtures;
using geodesic::InsideMarker;
using Curve = InsideMarker::Curve;

namespace {

// The vertex (i, j) of Grid(6), whose faces run counter-clockwise seen
// from +z.
OpenMesh::VertexHandle At(int i, int j)
{
    return OpenMesh::VertexHandle(j * 7 + i);
}

Curve Through(const std::vector<std::pair<int, int>>& corners)
{
    Curve curve;
    for (const auto& [i, j] : corners)
        curve.push_back(At(i, j));
    return curve;
}

// The grid points (i, j) whose vertices are outside the region.
std::set<std::pair<int, int>> Outside(const Mesh& mesh, const InsideMarker& marker)
{
    std::set<std::pair<int, int>> out;
    for (auto v : mesh.vertices())
        if (!mesh.property(marker.vertexDataHandle, v).inside)
            out.insert({v.idx() % 7, v.idx() / 7});
    return out;
}

} // namespace

TEST(InsideMarker, ClosedCurveKeepsOneSide)
{
    // The square [1, 4] x [1, 4], given by its corners only; the gaps are
    // filled along the grid lines.
    const std::vector<std::pair<int, int>> ccw{{1, 1}, {4, 1}, {4, 4}, {1, 4}, {1, 1}};
    for (const bool counterClockwise : {true, false}) {
        SCOPED_TRACE(counterClockwise);
        Mesh mesh = Grid(6);
        InsideMarker marker(mesh);
        std::vector<Curve> curves{Through(ccw)};
        if (!counterClockwise)
            curves[0] = Curve(curves[0].rbegin(), curves[0].rend());
        marker.MarkCurves(curves);
        EXPECT_EQ(curves[0].size(), 13u);
        marker.Erode();

        for (auto v : mesh.vertices()) {
            const int i = v.idx() % 7, j = v.idx() / 7;
            const bool onSquare = (i >= 1 && i <= 4 && j >= 1 && j <= 4) && (i == 1 || i == 4 || j == 1 || j == 4);
            const bool enclosed = i > 1 && i < 4 && j > 1 && j < 4;
            const VertexData& data = mesh.property(marker.vertexDataHandle, v);
            EXPECT_EQ(data.onCurve, onSquare) << i << "," << j;
            // Curve vertices stay in the region though the erosion clears
            // their neighbours on one side.
            const bool expected = onSquare || (counterClockwise ? enclosed : !enclosed);
            EXPECT_EQ(data.inside, expected) << i << "," << j;
        }
    }
}

TEST(InsideMarker, AnOpenCurveFallsBackToTheWholeMesh)
{
    Mesh mesh = Grid(6);
    InsideMarker marker(mesh);
    std::vector<Curve> curves{Through({{2, 3}, {4, 3}})};
    marker.MarkCurves(curves);
    // Beside the curve, before the erosion.
    EXPECT_FALSE(mesh.property(marker.vertexDataHandle, At(2, 2)).inside);
    marker.Erode();
    EXPECT_TRUE(Outside(mesh, marker).empty());
}

TEST(InsideMarker, OnlyTheVertexRightOfASegmentLeaves)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, int>> curve;
        std::set<std::pair<int, int>> cleared;
    };
    // Along the bottom boundary eastwards nothing lies to the right;
    // westwards the row above does. Each segment names one face.
    const std::vector<Case> cases{
        {"boundary, no face on the right", {{1, 0}, {2, 0}, {3, 0}}, {}},
        {"boundary, faces on the right", {{3, 0}, {2, 0}, {1, 0}}, {{3, 1}, {2, 1}}},
        {"interior segment", {{2, 2}, {3, 2}}, {{2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh mesh = Grid(6);
        InsideMarker marker(mesh);
        marker.MarkCurve(Through(c.curve));
        EXPECT_EQ(Outside(mesh, marker), c.cleared);
    }
}

TEST(InsideMarker, SharesTheSolversRecordAndReportsUnbridgeableGaps)
{
    Mesh mesh = LPlate(4, 2);
    double zero = 0;
    Geodesic solver(&mesh, 1.0, false, zero, zero);
    InsideMarker marker(mesh);
    EXPECT_EQ(marker.vertexDataHandle, solver.vdata_);

    // (4, 4) lies in the removed corner and belongs to no face.
    std::vector<Curve> curves{{OpenMesh::VertexHandle(0), OpenMesh::VertexHandle(4 * 5 + 4)}};
    EXPECT_EQ(MessageOf([&] { marker.MarkCurves(curves); }), "Finding shortest path failed");
}
