#include "camcore/CollOptMesh3ax.h"
#include "misc/RunTime.h"

#include "CamTestSupport.h"
#include "MeshFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

using cc::CollOptMesh3ax;
using meshfixtures::MakeMesh;
using meshfixtures::P3;
using Box = cadcam::G3dBoundingBox<double>;

namespace {

cc::CollMeshList List(std::vector<cadcam::TMesh<double>> meshes)
{
    auto list = std::make_shared<std::vector<std::shared_ptr<cadcam::TMesh<double>>>>();
    for (auto& m : meshes)
        list->push_back(std::make_shared<cadcam::TMesh<double>>(std::move(m)));
    return list;
}

std::shared_ptr<CollOptMesh3ax::TrianglesVectorProxy> Proxy(std::vector<cadcam::TMesh<double>> meshes)
{
    return std::make_shared<CollOptMesh3ax::TrianglesVectorProxy>(List(std::move(meshes)));
}

// Triangles listed in a cell, by their first corner's x and top height.
std::vector<std::uint64_t> Cell(const CollOptMesh3ax& mesh, std::uint64_t ix, std::uint64_t iy)
{
    return mesh.triangles->cells.at(ix).at(iy);
}

} // namespace

TEST(CollOptMesh3ax, CellSizeFromAreaVolumeAndTriangleRadius)
{
    const Box cube = Box::FromPoints(P3(0, 0, 0), P3(10, 10, 10));
    // Nearest table entry to the average radius, the upper one on a tie.
    struct Row
    {
        double average;
        double cell;
    };
    for (const Row& row : {Row{0.4, 0.5}, Row{0.375, 0.5}, Row{0.1, 0.1}, Row{7.5, 10}, Row{100, 10}}) {
        SCOPED_TRACE(row.average);
        EXPECT_EQ(cc::CollGridCellSize(row.average * 4, 4, cube, false), row.cell);
    }
    EXPECT_EQ(cc::CollGridCellSize(0, 0, Box(), false), 10);
    // A flat box in volume mode sizes the cells by its area: (100 / 3)^(1/3)
    // widened once so that whole cells span it (the y test then sees three
    // of the wider cells exceed 10).
    const Box flat = Box::FromPoints(P3(0, 0, 2), P3(10, 10, 2));
    const double raw = std::pow(100.0 / 3, 1.0 / 3);
    EXPECT_NEAR(cc::CollGridCellSize(0, 1, flat, true), (10 + raw) / 3, 1e-12);
}

TEST(CollOptMesh3ax, BuildsTheGridAndBinsWithAMargin)
{
    // Two right triangles of legs about 1 (bounding radius 0.707: cells of
    // 0.5 from the origin). Their hypotenuses pass 2.8e-6 and 1.4e-5 beside
    // the corner (0.5, 0.5) of cell (1, 1); only the nearer one is listed
    // there, through the 5e-6 margin. A triangle with two equal corners and
    // a collinear one are never stored.
    const auto proxy = Proxy({MakeMesh({P3(0, 0, 0), P3(0.999996, 0, 0), P3(0, 0.999996, 0.01), P3(0.99998, 0, 0),
                                        P3(0, 0.99998, 0.01), P3(0.25, 0.25, 0), P3(0.5, 0.5, 0)},
                                       {{0, 1, 2}, {0, 3, 4}, {0, 0, 6}, {0, 5, 6}})});
    const CollOptMesh3ax mesh(proxy, false);
    const auto& grid = *mesh.triangles;
    EXPECT_EQ(grid.store.count, 2u);
    EXPECT_EQ(grid.geometry.cellSizeX, 0.5);
    EXPECT_EQ(grid.geometry.size[0], 2u);
    EXPECT_EQ(mesh.GetLowestZ(), 0);
    EXPECT_EQ(Cell(mesh, 0, 0), (std::vector<std::uint64_t>{0, 1}));
    EXPECT_EQ(Cell(mesh, 1, 0), (std::vector<std::uint64_t>{0, 1}));
    EXPECT_EQ(Cell(mesh, 1, 1), (std::vector<std::uint64_t>{0}));

    // Copies share the grid; a second mesh from the proxy does not rebuild.
    const CollOptMesh3ax again(proxy, true);
    EXPECT_EQ(again.triangles, mesh.triangles);
    EXPECT_EQ(MessageOf([&] { mesh.triangles->CreateCells(1, 1); }), "Grid aready created");
    // Normals point up; corners are the mesh's own.
    EXPECT_GE(grid.store.Get(0).normal.GetZ(), 0);
    EXPECT_EQ(&grid.store.Get(0).Vertex(0), &mesh.meshes->front()->GetPoint(0));
    EXPECT_EQ(MessageOf([&] { grid.store.Get(0).Vertex(3); }), "collTri - index out of range");
}

TEST(CollOptMesh3ax, CellsListTrianglesByHeightThenCentroid)
{
    // Four triangles over the same spot; two share their top height within
    // 1e-11 and differ in centroid x.
    const auto proxy = Proxy({MakeMesh({P3(0, 0, 3), P3(1, 0, 3), P3(0, 1, 3), P3(0, 0, 1), P3(1, 0, 1), P3(0, 1, 1),
                                        P3(0.2, 0, 2), P3(1, 0, 2), P3(0, 1, 2), P3(0, 0, 2 + 5e-12), P3(1, 0, 2),
                                        P3(0, 1, 2)},
                                       {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {9, 10, 11}})});
    const CollOptMesh3ax mesh(proxy, false);
    // Rising height; of the equal ones the larger centroid first, so that
    // walking from the end meets the smaller one first.
    EXPECT_EQ(Cell(mesh, 0, 0), (std::vector<std::uint64_t>{1, 2, 3, 0}));
}

TEST(CollOptMesh3ax, CellOfClampsAndEmptyGridHasOneCell)
{
    const auto proxy = Proxy({MakeMesh({P3(0, 0, 0), P3(10, 0, 0), P3(0, 10, 0)}, {{0, 1, 2}})});
    const CollOptMesh3ax mesh(proxy, false);
    const auto& g = mesh.triangles->geometry;
    const auto n = g.size;
    EXPECT_EQ(g.CellOf({-5, -5}), std::make_pair(std::uint64_t(0), std::uint64_t(0)));
    EXPECT_EQ(g.CellOf({1e300, 50}), std::make_pair(n[0] - 1, n[1] - 1));

    const CollOptMesh3ax empty(Proxy({}), true);
    EXPECT_EQ(empty.triangles->geometry.size[0], 1u);
    EXPECT_EQ(empty.triangles->geometry.size[1], 1u);
    EXPECT_EQ(empty.triangles->store.count, 0u);
}

TEST(CollOptMesh3ax, CellCountIsBoundedForWideMeshes)
{
    // Small triangles spread over a 10^5 wide area would ask for 10^12
    // cells of 0.1.
    const auto proxy = Proxy({MakeMesh({P3(0, 0, 0), P3(0.1, 0, 0), P3(0, 0.1, 0), P3(1e5, 1e5, 0),
                                        P3(1e5 - 0.1, 1e5, 0), P3(1e5, 1e5 - 0.1, 0)},
                                       {{0, 1, 2}, {3, 4, 5}})});
    const CollOptMesh3ax mesh(proxy, false);
    const auto& g = mesh.triangles->geometry;
    EXPECT_LE(g.size[0] * g.size[1], CollOptMesh3ax::maxCells);
    EXPECT_EQ(Cell(mesh, 0, 0), std::vector<std::uint64_t>{0});
    EXPECT_EQ(Cell(mesh, g.size[0] - 1, g.size[1] - 1), std::vector<std::uint64_t>{1});
}

TEST(CollOptMesh3ax, VisitStampsPerThread)
{
    const auto proxy = Proxy({MakeMesh({P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0)}, {{0, 1, 2}})});
    // Built once even when many threads ask together.
    std::vector<std::shared_ptr<CollOptMesh3ax::TrianglesVector>> seen(8);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] { seen[i] = CollOptMesh3ax(proxy, false).triangles; });
    for (auto& t : threads)
        t.join();
    for (const auto& s : seen)
        EXPECT_EQ(s, seen[0]);

    cc::VisitStamps& stamps = seen[0]->stamps;
    ASSERT_EQ(stamps.generation.size(), std::size_t(misc::GetThreadSlotCount(true)));
    stamps.NewGeneration(0);
    EXPECT_TRUE(stamps.MarkFirstVisit(0, 0));
    EXPECT_FALSE(stamps.MarkFirstVisit(0, 0));
    stamps.NewGeneration(0);
    EXPECT_TRUE(stamps.MarkFirstVisit(0, 0));
    // Slot 0 and the last slot are independent; beyond the slots is refused.
    const int last = int(stamps.generation.size()) - 1;
    if (last > 0) {
        stamps.NewGeneration(last);
        EXPECT_TRUE(stamps.MarkFirstVisit(0, last));
        EXPECT_FALSE(stamps.MarkFirstVisit(0, 0));
    }
    EXPECT_THROW(stamps.MarkFirstVisit(0, last + 1), std::out_of_range);
    EXPECT_THROW(stamps.NewGeneration(-1), std::out_of_range);
}

TEST(CollOptMesh3ax, ChunkShiftNeedsAPowerOfTwo)
{
    EXPECT_EQ(cc::ExactLog2(1024), 10);
    EXPECT_EQ(MessageOf([] { cc::ExactLog2(0); }), "0 is not power of 2");
    EXPECT_EQ(MessageOf([] { cc::ExactLog2(1000); }), "Input Value is not Exact power of 2");
}
