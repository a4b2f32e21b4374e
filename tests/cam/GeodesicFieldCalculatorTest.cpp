/*
 * Checks the values and gradients that the field calculator derives from propagated distances,
 * along with the small linear solvers for plane geometry. The edge tests place hand-made windows
 * directly into the edge's list, which skips propagation and makes each expected direction a
 * matter of simple trigonometry. The grid test runs the whole chain instead: sources, propagation,
 * face normals, then queries on the faces. Values and scaled gradients are divided by the
 * calculator's scale, but the start, middle and end gradients of an edge are unit directions.
 */
#include "GeodesicFixtures.h"

#include "geodesic/CramerSolver3.h"
#include "geodesic/GeodesicFieldCalculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace geodesic_field_calculator_test {
using namespace geodesicfixtures;
using geodesic::GeodesicFieldCalculator;
using geodesic::Vec2;
using geodesic::Vec3;

namespace {

// With scale 2 and offset 0.5, calc returns (distance - 0.5) / 2 as a value and gradients of
// length 1/2. The edge lengths are filled in by SetUp, after calc has been constructed with
// pointers to the mesh and the propagator.
class FieldCalculatorTest : public GeodesicEdgeTest
{
protected:
    void SetUp() override { g.ComputeEdgeLengths(); }

    Geodesic::WindowList& Own() { return mesh.property(g.ep_windows_, edge); }

    GeodesicFieldCalculator calc{&mesh, &g, 2.0, 0.5, 0.0};
};

// An empty result means that nothing was thrown.
template <class F>
std::string MessageOf(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST_F(FieldCalculatorTest, ValuesAreScaledDistancesOrNoValue)
{
    Own().push_back(FromSource(0, 2, 0, 0));
    EXPECT_DOUBLE_EQ(calc.ValueOnEdge(edge, 1.5), (1.5 - 0.5) / 2);
    EXPECT_DOUBLE_EQ(calc.ValueOnEdge(edge, 0), -0.25);
    // The window ends at 2, so no distance is known at 2.5 and the marker 1e308 comes back
    // unscaled.
    EXPECT_EQ(calc.ValueOnEdge(edge, 2.5), 1e308);
    EXPECT_NEAR(calc.cos75, std::cos(75 * 3.141592653589793 / 180), 1e-15);

    GeodesicFieldCalculator two(&mesh, &g, 2.0, 0.5, 1.0, true);
    EXPECT_THROW(two.ValueOnEdge(edge, 1.5), std::runtime_error);
    EXPECT_EQ(MessageOf([&] { two.ValueOnEdge(edge, 1.5); }), "todo...");
    const auto face = mesh.face_handle(h0);
    // The edge query throws a runtime_error and the face query a logic_error. Neither class
    // derives from the other, so the type matters although the texts are equal.
    EXPECT_THROW(two.ValueAtPoint(face, mesh.calc_face_centroid(face)), std::logic_error);
    EXPECT_EQ(MessageOf([&] { two.ValueAtPoint(face, mesh.calc_face_centroid(face)); }), "todo...");
}

TEST_F(FieldCalculatorTest, EdgeGradientIsReadJustInsideTheEdge)
{
    // A source on the edge's origin: exactly there the direction would
    // point across the edge, just inside it points along.
    Own().push_back(FromSource(0, 3, 0, 0));
    Vec2 gr = calc.GradientComponentsOnEdge(edge, 0);
    EXPECT_DOUBLE_EQ(gr.x, 0.5);
    EXPECT_DOUBLE_EQ(gr.y, 0);
    Own().clear();
    Own().push_back(FromSource(0, 3, 3, 0));
    gr = calc.GradientComponentsOnEdge(edge, 3);
    EXPECT_DOUBLE_EQ(gr.x, -0.5);
    EXPECT_DOUBLE_EQ(gr.y, 0);
    const Vec2 end = calc.EndGradient(edge, 3);
    // Same place and source as above, but EndGradient does not divide by the scale, so the length
    // is 1 and not 0.5.
    EXPECT_DOUBLE_EQ(end.x, -1);
}

TEST_F(FieldCalculatorTest, StartAndMidGradients)
{
    // No window: nothing at the start nor 1e-6 inside it.
    Vec2 start = calc.StartGradient(edge);
    EXPECT_EQ(start.x, 0);
    EXPECT_EQ(start.y, 0);

    Own().push_back(FromSource(0, 3, 1, 1));
    start = calc.StartGradient(edge);
    // From (1, 1) to the edge's start the direction is (-1, -1) / sqrt(2). The tolerance is loose
    // because the gradient is read slightly inside the edge.
    EXPECT_NEAR(start.x, -std::sqrt(0.5), 1e-5);
    EXPECT_NEAR(start.y, -std::sqrt(0.5), 1e-5);

    using Sample = GeodesicFieldCalculator::SamplePointOnEdge;
    // The old entry checks that the output is emptied: one sample has no interval and so no
    // midpoint.
    std::vector<Vec2> mids{{9, 9}};
    calc.MidGradients({Sample{0, 0}}, edge, 3, mids);
    EXPECT_TRUE(mids.empty());
    const std::vector<Sample> samples{{0, 0}, {0, 0.5}, {0, 1}};
    Vec2 end;
    calc.EdgeGradients(samples, edge, 3, start, mids, end);
    ASSERT_EQ(mids.size(), 2u);
    // Midpoints at x = 0.75 and 2.25, seen from (1, 1).
    EXPECT_NEAR(mids[0].x, -0.25 / std::hypot(0.25, 1), 1e-12);
    EXPECT_NEAR(mids[1].x, 1.25 / std::hypot(1.25, 1), 1e-12);
    // The direction from (1, 1) to the edge's end (3, 0) is (2, -1) / sqrt(5).
    EXPECT_NEAR(end.x, 2 / std::sqrt(5.0), 1e-6);
}

TEST(FieldCalculatorRunTest, GradientAndIsolineOnFaceBorders)
{
    Mesh mesh = Grid(3);
    double zero = 0;
    Geodesic g(&mesh, 1.0, false, zero, zero);
    g.ResetPropagation();
    g.SetSourceVertices(MaskOf(mesh, {0}));
    g.Propagate(0);
    mesh.update_face_normals();
    GeodesicFieldCalculator calc(&mesh, &g, 0.5, 0, 0);
    const Vec3 source = mesh.point(mesh.vertex_handle(0));
    for (auto f : mesh.faces()) {
        // Inside a face there is no gradient, so the result is a zero vector; only points on the
        // face's border give a direction.
        EXPECT_EQ(calc.Gradient3d(f, mesh.calc_face_centroid(f)).norm(), 0);
        EXPECT_EQ(calc.IsolineDirection(f, mesh.calc_face_centroid(f)).norm(), 0);
        for (auto h : mesh.fh_range(f)) {
            const Vec3 p = (mesh.point(mesh.from_vertex_handle(h)) + mesh.point(mesh.to_vertex_handle(h))) / 2;
            const Vec3 grad = calc.Gradient3d(f, p);
            // Every point of the flat square grid is reached in a straight line from the corner,
            // so the gradient points directly away from it, with length 1 / 0.5 = 2.
            EXPECT_NEAR((grad - (p - source).normalized() * 2).norm(), 0, 1e-6) << f.idx();
            const Vec3 iso = calc.IsolineDirection(f, p);
            // The isoline direction keeps the gradient's length, is perpendicular to it and stays
            // in the plane of the face.
            EXPECT_NEAR(iso.norm(), 2, 1e-6);
            EXPECT_NEAR(OpenMesh::dot(iso, grad), 0, 1e-9);
            EXPECT_NEAR(iso[2], 0, 1e-12);
        }
    }
}

TEST(PlaneAlgebraTest, SolveInPlaneAndCramerSolver)
{
    const Vec3 zero(0, 0, 0), x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    // The part of (2, 3, 5) that leaves the plane is ignored: only 2 along x and 3 along y remain.
    const auto inPlane = geodesic::SolveInPlane(zero, x, y, Vec3(2, 3, 5));
    ASSERT_TRUE(inPlane.ok);
    EXPECT_DOUBLE_EQ(inPlane.alpha, 2);
    EXPECT_DOUBLE_EQ(inPlane.beta, 3);
    EXPECT_FALSE(geodesic::SolveInPlane(zero, x, x * 3, Vec3(2, 3, 5)).ok);

    // The columns form a triangular matrix, so the determinant is 2 * 3 * 7.
    EXPECT_DOUBLE_EQ(db::Det3(db::MatrixFromColumns(Vec3(2, 0, 0), Vec3(1, 3, 0), Vec3(4, 5, 7))), 42);

    // Finds where the two lines meet when seen along the last vector: a * x = (0, -2, 5) + b * y
    // holds up to a multiple of z for a = 0 and b = 2.
    const db::CramerSolver3 solver(zero, x, Vec3(0, -2, 5), y, z);
    EXPECT_EQ(solver.Code(), 0);
    EXPECT_FALSE(solver.IsDegenerate());
    EXPECT_DOUBLE_EQ(solver.SolveFirst(), 0);
    EXPECT_DOUBLE_EQ(solver.SolveSecond(), 2);
    const db::CramerSolver3 skew(Vec3(1, 1, 0), x, Vec3(3, 4, 0), Vec3(1, 1, 0), z);
    // (1, 1) + a * (1, 0) = (3, 4) + b * (1, 1): the second coordinate gives b = -3, and then the
    // first gives a = -1.
    EXPECT_DOUBLE_EQ(skew.SolveFirst(), -1);
    EXPECT_DOUBLE_EQ(skew.SolveSecond(), -3);

    struct Case
    {
        // Code 1 marks a zero direction, 2 parallel directions and 0 a solvable pair. Only code 2
        // counts as degenerate below.
        Vec3 q, s;
        int code;
    } cases[] = {{zero, y, 1}, {x, zero, 1}, {x, x * 2, 2}, {x, y, 0}};
    for (const Case& c : cases) {
        // The second direction is negated because the equation moves it to the left-hand side, and
        // the solver's determinant is built the same way.
        const double det = db::Det3(db::MatrixFromColumns(c.q, -c.s, z));
        EXPECT_EQ(db::CramerSolver3::Classify(c.q, c.s, det), c.code);
        EXPECT_EQ(db::CramerSolver3(zero, c.q, x, c.s, z).IsDegenerate(), c.code == 2);
    }
}
} // namespace geodesic_field_calculator_test
