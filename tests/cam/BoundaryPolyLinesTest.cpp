#include "MeshFixtures.h"

#include "OpenMeshAdapters/BoundaryCurveFromOpenMesh.h"
#include "OpenMeshAdapters/BoundaryMerge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using meshfixtures::P3;
using OpenMeshUtils::BoundaryPolyLine;
using Polylines = std::vector<BoundaryPolyLine>;

// The closed polyline without its repeated end, turned to start at `first`.
BoundaryPolyLine Cycle(BoundaryPolyLine line, const P3& first)
{
    EXPECT_GE(line.size(), 2u);
    EXPECT_EQ(line.front(), line.back()) << "not closed";
    line.pop_back();
    const auto at = std::find(line.begin(), line.end(), first);
    EXPECT_NE(at, line.end());
    std::rotate(line.begin(), at, line.end());
    return line;
}

// Total length of the output segments that lie on the x axis between 0 and
// 1 within 1e-6 (slivers shorter than 1e-3 not counted).
double LengthOnSharedEdge(const Polylines& lines)
{
    const auto onEdge = [](const P3& p) { return std::fabs(p.GetY()) < 1e-6 && std::fabs(p.GetZ()) < 1e-6; };
    double length = 0;
    for (const auto& line : lines)
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            const double l = (line[i + 1] - line[i]).GetLength();
            if (onEdge(line[i]) && onEdge(line[i + 1]) && l > 1e-3)
                length += l;
        }
    return length;
}

TEST(BoundaryMerge, TwoSquaresSharingAnEdgeBecomeOneOutline)
{
    const P3 A(0, 0, 0), B(1, 0, 0), C(1, 1, 0), D(0, 1, 0), E(2, 0, 0), F(2, 1, 0);
    Polylines out;
    OpenMeshUtils::MergeBoundaryPolyLines({{A, B, C, D}, {B, E, F, C}}, 1e-6, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], (BoundaryPolyLine{C, D, A, B, E, F, C, C}));
}

TEST(BoundaryMerge, TJunctionGivesTheOutlineOfTheUnion)
{
    Polylines out;
    OpenMeshUtils::MergeBoundaryPolyLines({{P3(0, 0, 0), P3(2, 0, 0), P3(2, 2, 0), P3(0, 2, 0)},
                                           {P3(2, 0, 0), P3(3, 0, 0), P3(3, 1, 0), P3(2, 1, 0)},
                                           {P3(2, 1, 0), P3(3, 1, 0), P3(3, 2, 0), P3(2, 2, 0)}},
                                          1e-6, out);
    ASSERT_EQ(out.size(), 1u);
    BoundaryPolyLine cycle = Cycle(out[0], P3(0, 0, 0));
    cycle.erase(std::unique(cycle.begin(), cycle.end()), cycle.end());
    EXPECT_EQ(cycle, (BoundaryPolyLine{P3(0, 0, 0), P3(2, 0, 0), P3(3, 0, 0), P3(3, 1, 0), P3(3, 2, 0),
                                       P3(2, 2, 0), P3(0, 2, 0)}));
}

// Three pages around the edge (0,0,0)-(1,0,0), shifted by `offset` so that
// they share it exactly or only within the tolerance.
TEST(BoundaryMerge, ThreeCopiesOfAnEdgeLeaveOne)
{
    for (const double offset : {0.0, 1e-9}) {
        SCOPED_TRACE(offset);
        const P3 a(0, 0, 0), b(1, 0, 0), a2(0, offset, 0), b2(1, offset, 0), a3(0, 0, offset), b3(1, 0, offset);
        Polylines out;
        OpenMeshUtils::MergeBoundaryPolyLines({{a, b, P3(1, 1, 0), P3(0, 1, 0)},
                                               {b2, a2, P3(0, -1, 0), P3(1, -1, 0)},
                                               {a3, b3, P3(1, 0, 1), P3(0, 0, 1)}},
                                              1e-6, out);
        EXPECT_FALSE(out.empty());
        EXPECT_NEAR(LengthOnSharedEdge(out), 1.0, 1e-6);
        if (offset == 0) {
            // The exact test cancels one pair only: the third copy stays in
            // a loop of its own (closed on itself, then closed once more),
            // apart from the outline of the other two.
            ASSERT_EQ(out.size(), 2u);
            EXPECT_EQ(out[0], (BoundaryPolyLine{a, b, P3(1, 0, 1), P3(0, 0, 1), a, a}));
        }
    }
}

TEST(BoundaryMerge, DegenerateInputs)
{
    Polylines out{{P3(5, 5, 5)}};
    OpenMeshUtils::MergeBoundaryPolyLines({}, 1e-6, out);
    EXPECT_TRUE(out.empty());
    // A triangle with sides of a tenth of the tolerance is cut away by its
    // own neighbours.
    const double s = 1e-7;
    OpenMeshUtils::MergeBoundaryPolyLines({{P3(0, 0, 0), P3(s, 0, 0), P3(s / 2, s * std::sqrt(3.0) / 2, 0)}}, 1e-6,
                                          out);
    EXPECT_TRUE(out.empty());
    // Everything on one line: flat on two axes.
    EXPECT_NO_THROW(
        OpenMeshUtils::MergeBoundaryPolyLines({{P3(0, 0, 0), P3(1, 0, 0), P3(2, 0, 0)}}, 1e-6, out));
}

// Squares of two counter-clockwise triangles: [x0, x0 + 1] x [0, 1], with
// the left side's vertices given.
meshfixtures::Mesh TwoSquares(double gap)
{
    return meshfixtures::MakeMesh({P3(0, 0, 0), P3(1, 0, 0), P3(1, 1, 0), P3(0, 1, 0), P3(1 + gap, 0, 0),
                                   P3(2, 0, 0), P3(2, 1, 0), P3(1 + gap, 1, 0)},
                                  {{0, 1, 2}, {0, 2, 3}, {4, 5, 6}, {4, 6, 7}});
}

TEST(BoundaryPolyLines, OfMeshes)
{
    Polylines out{{P3(9, 9, 9)}};
    OpenMeshUtils::GetBoundaryPolyLinesOfTMesh(meshfixtures::Tetrahedron(true), out, 1e-6, false);
    EXPECT_TRUE(out.empty());

    const auto square = meshfixtures::MakeMesh({P3(0, 0, 0), P3(1, 0, 0), P3(1, 1, 0), P3(0, 1, 0)},
                                               {{0, 1, 2}, {0, 2, 3}});
    OpenMeshUtils::GetBoundaryPolyLinesOfTMesh(square, out, 1e-6, false);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].size(), 5u);
    EXPECT_EQ(Cycle(out[0], P3(0, 0, 0)), (BoundaryPolyLine{P3(0, 0, 0), P3(1, 0, 0), P3(1, 1, 0), P3(0, 1, 0)}));

    // Unmerged, the loop comes back open.
    OpenMeshUtils::GetBoundaryPolyLinesOfTMesh(square, out, 1e-6, true);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].size(), 4u);

    // Separate vertices along the common side, 1e-9 apart: the two copies
    // of the side cancel, and B, B' and C', C stay on their straight runs.
    OpenMeshUtils::GetBoundaryPolyLinesOfTMesh(TwoSquares(1e-9), out, 1e-6, false);
    ASSERT_EQ(out.size(), 1u);
    const P3 B1(1 + 1e-9, 0, 0), C1(1 + 1e-9, 1, 0);
    EXPECT_EQ(Cycle(out[0], P3(0, 0, 0)), (BoundaryPolyLine{P3(0, 0, 0), P3(1, 0, 0), B1, P3(2, 0, 0), P3(2, 1, 0),
                                                           C1, P3(1, 1, 0), P3(0, 1, 0)}));
    // The same with a first, finer merge.
    OpenMeshUtils::TriMesh mesh = OpenMeshUtils::ToOpenMesh(TwoSquares(1e-9));
    OpenMeshUtils::GetBoundaryPolyLines(mesh, 1e-6, out, 1e-8, false);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].size(), 9u);
}

TEST(BoundaryPolyLines, RemoveSpikes)
{
    struct Case
    {
        const char* name;
        BoundaryPolyLine in;
        BoundaryPolyLine out;
    };
    const double tol = 0.01;
    // A short edge leaving (1, 0) at 100 or 110 degrees from the way back to
    // the origin and running on straight: the corner goes below 105 degrees.
    const auto bend = [](double degrees) {
        const double a = (180 - degrees) * M_PI / 180;
        const P3 u(std::cos(a), std::sin(a), 0);
        return BoundaryPolyLine{P3(0, 0, 0), P3(1, 0, 0), P3(1, 0, 0) + u * 0.001, P3(1, 0, 0) + u, P3(0, 1, 0)};
    };
    const BoundaryPolyLine at100 = bend(100), at110 = bend(110);
    const std::vector<Case> cases{
        {"short edge at a right angle",
         {P3(0, 0, 0), P3(1, 0, 0), P3(1, 0.001, 0), P3(1, 1, 0), P3(0, 1, 0)},
         {P3(0, 0, 0), P3(1, 0.001, 0), P3(1, 1, 0), P3(0, 1, 0)}},
        {"short edge on a straight run",
         {P3(0, 0, 0), P3(0.5, 0, 0), P3(0.5005, 0, 0), P3(1, 0, 0), P3(1, 1, 0), P3(0, 1, 0)},
         {P3(0, 0, 0), P3(0.5, 0, 0), P3(0.5005, 0, 0), P3(1, 0, 0), P3(1, 1, 0), P3(0, 1, 0)}},
        {"closed stays closed",
         {P3(0, 0, 0), P3(1, 0, 0), P3(1, 1, 0), P3(0, 1, 0), P3(0, 0, 0)},
         {P3(0, 0, 0), P3(1, 0, 0), P3(1, 1, 0), P3(0, 1, 0), P3(0, 0, 0)}},
        {"four equal points", {P3(1, 2, 3), P3(1, 2, 3), P3(1, 2, 3), P3(1, 2, 3)}, {}},
        {"three points are left alone", {P3(0, 0, 0), P3(0, 0, 0), P3(1, 0, 0)}, {P3(0, 0, 0), P3(0, 0, 0), P3(1, 0, 0)}},
        {"short edge at 100 degrees", at100, {at100[0], at100[2], at100[3], at100[4]}},
        {"short edge at 110 degrees", at110, at110},
    };
    for (const Case& c : cases) {
        BoundaryPolyLine line = c.in;
        OpenMeshUtils::RemoveSpikes(line, tol);
        EXPECT_EQ(line, c.out) << c.name;
    }

    // The post-processing drops what the spike removal emptied.
    Polylines out;
    OpenMeshUtils::PostProcessBoundaryPolyLines({cases[3].in, cases[0].in}, tol, 0, true, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], cases[0].out);
}

// A fan whose halfedge links were broken so that the rotation around a
// corner never meets a boundary edge: the walk ends there instead of
// circling forever, and the loop walked so far is kept.
TEST(BoundaryPolyLines, BrokenFanEndsTheWalk)
{
    OpenMeshUtils::TriMesh mesh = OpenMeshUtils::ToOpenMesh(
        meshfixtures::MakeMesh({P3(0, 0, 0), P3(1, 0, 0), P3(1, 1, 0), P3(0, 1, 0)}, {{0, 1, 2}, {0, 2, 3}}));
    const auto a = mesh.vertex_handle(0), c = mesh.vertex_handle(2);
    const auto ac = mesh.find_halfedge(a, c), ca = mesh.find_halfedge(c, a);
    ASSERT_TRUE(ac.is_valid() && ca.is_valid());
    mesh.set_next_halfedge_handle(ac, ca);
    std::vector<OpenMeshUtils::VertexLoop> loops;
    OpenMeshUtils::GetBoundaryVertexLoops(mesh, loops);
    ASSERT_FALSE(loops.empty());
    std::size_t vertices = 0;
    for (const auto& loop : loops)
        vertices += loop.size();
    EXPECT_LE(vertices, 4u);
    // The walk's flag is gone again.
    OpenMeshUtils::VisitedFlag flag;
    EXPECT_FALSE(mesh.get_property_handle(flag, "<eprop>"));
}

} // namespace
