/*
 * Tests the way from a triangle mesh to its outline in the xy plane, both as a whole and in
 * stages. The whole conversion runs on a box, a sheet with a hole, two separate sheets and a
 * sliver, and is judged by the number of loops and their signed areas, where a negative sign marks
 * a hole. The stage tests call face classification, halfedge marking and loop tracing directly,
 * handing the coordinates, classes and marks of one call to the next. Path cleanup and
 * simplification get hand-made integer paths.
 */
#include "MeshUtilsFixtures.h"

#include "OpenMeshUtils/OutlineCleanup.h"
#include "OpenMeshUtils/ProjectedOutline.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace projected_outline_test {
using namespace meshutilsfixtures;
// Batched with sources that include the offsetter, which has a Grid of its own.
using meshutilsfixtures::Grid;
using OpenMeshUtils::TriMesh;
using Outline = std::vector<cadcam::G2dPolyLine<double>>;

namespace {

// Shoelace sum, positive for a counterclockwise loop. It adds no term from the last point back to
// the first, so the line must repeat its first point at the end.
double SignedArea(const cadcam::G2dPolyLine<double>& line)
{
    double a = 0;
    const auto& p = line.GetPoints();
    for (std::size_t i = 0; i + 1 < p.size(); ++i)
        a += p[i].GetX() * p[i + 1].GetY() - p[i + 1].GetX() * p[i].GetY();
    return a / 2;
}

Outline OutlineOf(const Mesh& mesh, double tolerance)
{
    Outline out;
    OpenMeshUtils::GetProjectedOutline(OpenMeshUtils::ToOpenMesh(mesh), tolerance, out);
    return out;
}

// Sorted, so that comparisons do not depend on the order in which the loops come out.
std::vector<double> SortedAreas(const Outline& outline)
{
    std::vector<double> areas;
    for (const auto& line : outline)
        areas.push_back(SignedArea(line));
    std::sort(areas.begin(), areas.end());
    return areas;
}

} // namespace

TEST(ProjectedOutline, ABoxSeenFromAboveIsItsRectangle)
{
    const Mesh box = Box(3, 2, 1);
    TriMesh mesh = OpenMeshUtils::ToOpenMesh(box);
    std::vector<cadcam::TPoint2d<double>> coords;
    for (auto v : mesh.vertices())
        coords.emplace_back(mesh.point(v)[0], mesh.point(v)[1]);
    // Seen from above, the four walls of two triangles each collapse to lines, which gives the 8
    // faces of class 2. The resolving step below rewrites the same vector until none is left.
    auto classes = OpenMeshUtils::ClassifyProjectedFaces(mesh, coords, 1024);
    EXPECT_EQ(std::count(classes.begin(), classes.end(), 2), 8); // the walls
    OpenMeshUtils::ResolveDegenerateFaces(mesh, classes);
    EXPECT_EQ(std::count(classes.begin(), classes.end(), 2), 0);

    const auto outline = OutlineOf(box, 0);
    ASSERT_EQ(outline.size(), 1u);
    // Four corners and the first one repeated.
    EXPECT_EQ(outline[0].GetPointCount(), 5u);
    EXPECT_DOUBLE_EQ(SignedArea(outline[0]), 6.0);
    const auto box2 = outline[0].GetBoundingBox();
    EXPECT_EQ(box2.GetMin(), cadcam::TPoint2d<double>(0, 0));
    EXPECT_EQ(box2.GetMax(), cadcam::TPoint2d<double>(3, 2));
}

TEST(ProjectedOutline, AHoleIsKept)
{
    // A 3 x 3 cell sheet without its middle cell.
    const Mesh grid = Grid(4, 1.0);
    std::vector<std::array<std::uint32_t, 3>> corners;
    // Triangles come in pairs per cell, so i / 2 is the cell's index; leaving out cell 4 of 0 to 8
    // drops triangles 8 and 9.
    for (std::size_t i = 0; i < grid.GetTriangleCount(); ++i)
        if (i / 2 != 4)
            corners.push_back({(*grid.GetTriangles())[i].GetPointIndex(0), (*grid.GetTriangles())[i].GetPointIndex(1),
                               (*grid.GetTriangles())[i].GetPointIndex(2)});
    const Mesh frame = meshfixtures::MakeMesh(*grid.GetPoints(), corners);
    // The outer loop encloses all 9 cells and the hole runs the other way round with area -1;
    // together they give the 8 cells that remain.
    EXPECT_EQ(SortedAreas(OutlineOf(frame, 0)), (std::vector<double>{-1.0, 9.0}));
}

TEST(ProjectedOutline, GapsBelowTwiceTheToleranceAreClosed)
{
    Mesh both = Grid(2, 1.0);
    Mesh right = Grid(2, 1.0);
    // Moving the unit square by 1.125 leaves a gap of 0.125. Twice 0.05 is 0.1 and does not bridge
    // it, twice 0.07 is 0.14 and does.
    for (auto& p : *right.GetPoints())
        p = P3(p.GetX() + 1.125, p.GetY(), p.GetZ());
    both.Append(right);
    EXPECT_EQ(OutlineOf(both, 0).size(), 2u);
    EXPECT_EQ(OutlineOf(both, 0.05).size(), 2u);
    const auto closed = OutlineOf(both, 0.07);
    ASSERT_EQ(closed.size(), 1u);
    // The closed gap counts as area: 1 + 0.125 + 1.
    EXPECT_NEAR(SignedArea(closed[0]), 2.125, 0.01); // square joins chamfer the corners
}

TEST(ProjectedOutline, AThinBorderTriangleStaysAsARoundStroke)
{
    // A sliver far narrower than two grid units at scale 1.
    TriMesh mesh;
    const auto a = mesh.add_vertex({0, 0, 0}), b = mesh.add_vertex({100, 0, 0}), c = mesh.add_vertex({50, 0.5, 0});
    mesh.add_face(a, b, c);
    const std::vector<cadcam::TPoint2d<double>> coords{{0, 0}, {100, 0}, {50, 0.5}};
    std::vector<std::int8_t> classes{1};
    const auto marks = OpenMeshUtils::MarkOutlineHalfedges(mesh, true, coords, 1.0, classes);
    // All three edges of the lone triangle are border edges, and each gets mark 2.
    EXPECT_EQ(std::count(marks.begin(), marks.end(), 2), 3);
    ClipperLib::Paths closed, open;
    OpenMeshUtils::TraceOutlineLoops(mesh, coords, classes, marks, {}, 1.0, closed, open);
    ASSERT_EQ(closed.size(), 1u);
    ASSERT_FALSE(open.empty());

    // A stroke along (0, 0)-(100, 0): radius 2, half circles at the ends.
    ClipperLib::Paths stroke;
    OpenMeshUtils::CleanOutlinePaths(stroke, {{{0, 0}, {100, 0}}}, 0, 1.0, 0);
    ASSERT_EQ(stroke.size(), 1u);
    // Starting the extremes at 0 is harmless, as the expected stroke reaches to both sides of 0 in
    // x and y.
    ClipperLib::cInt minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const auto& p : stroke[0]) {
        minX = std::min(minX, p.X);
        maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y);
        maxY = std::max(maxY, p.Y);
    }
    EXPECT_EQ(minX, -2);
    EXPECT_EQ(maxX, 102);
    EXPECT_EQ(minY, -2);
    EXPECT_EQ(maxY, 2);
    EXPECT_GT(stroke[0].size(), 4u); // rounded, not square

    Outline out;
    // The same sliver through the whole conversion must still give one loop of positive area, not
    // vanish.
    OpenMeshUtils::GetProjectedOutline(mesh, 0, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_GT(SignedArea(out[0]), 0.0);
}

TEST(SimplifyOutlinePath, DropsSpikesAndShortEdgesButKeepsTheShape)
{
    // A 10 x 10 square (grid units = model units) with a narrow spike on its
    // top edge and a point 0.001 beside a corner.
    ClipperLib::Path path{{0, 0}, {10000, 0}, {10000, 10000}, {5010, 10000}, {5000, 20000}, {4990, 10000},
                          {0, 10000}, {0, 9999}};
    // Of the spike only the apex goes, while its feet at 5010 and 4990 stay. Of the edge between
    // (0, 10000) and (0, 9999), one unit long, the first point goes.
    OpenMeshUtils::SimplifyOutlinePath(path, 1000.0, 0.5);
    EXPECT_EQ(path, (ClipperLib::Path{{0, 0}, {10000, 0}, {10000, 10000}, {5010, 10000}, {4990, 10000}, {0, 9999}}));

    // A triangle with sides of about one grid unit is emptied altogether, not left as a path of
    // one or two points.
    ClipperLib::Path tiny{{0, 0}, {1, 0}, {0, 1}};
    OpenMeshUtils::SimplifyOutlinePath(tiny, 1000.0, 0.5);
    EXPECT_TRUE(tiny.empty());
}
} // namespace projected_outline_test
