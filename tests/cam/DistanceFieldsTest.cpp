/*
 * Checks scaled, blended and pending distance fields on one mesh edge, and a solver for three
 * unknowns. The tests push hand-made windows into the geodesic object first, so the raw distance
 * at an edge position is known, and then compare the field with the object's own distance and
 * direction. The fields read these lists when they are queried, so windows added after a field is
 * constructed still count.
 */
#include "CamTestSupport.h"
#include "GeodesicFixtures.h"

#include "geodesic/CramerSolver3.h"
#include "geodesic/DistanceFields.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace geodesicfixtures;

namespace {

class DistanceFieldsTest : public GeodesicEdgeTest
{
protected:
    // Field 2: the object's own windows on the middle edge.
    Geodesic::WindowList& Own() { return mesh.property(g.ep_windows_, edge); }
};

} // namespace

TEST_F(DistanceFieldsTest, ScaledValuesAndGradient)
{
    // A raw distance d becomes (d - 0.5) / 2, so 0 gives -0.25 and 1.5 gives 0.5.
    db::ScaledDistanceField field(mesh, g, 2.0, 0.5);
    Own().push_back(FromSource(0, 2, 0, 0));
    // A raw 0 at the source, -1 beyond the last window.
    EXPECT_DOUBLE_EQ(field.ValueOnEdge(edge, 0), -0.25);
    EXPECT_DOUBLE_EQ(field.ValueOnEdge(edge, 1.5), 0.5);
    // Position 2.5 lies past the window's end at 2. The raw -1 must become 1e308 and not be scaled
    // to -0.75, which would look like a very near point.
    EXPECT_EQ(field.ValueOnEdge(edge, 2.5), 1e308);
    EXPECT_EQ(field.Scaled(1e308), 1e308);
    EXPECT_EQ(field.Scaled(1e308 - 1e-12), 1e308);

    double gx = 0, gy = 0, rx = 0, ry = 0;
    field.GradientOnEdge(edge, 1.0, gx, gy);
    g.GetDirectionOnEdge2(edge, 1.0, rx, ry);
    // The offset drops out of the derivative, so only the division by 2 remains.
    EXPECT_DOUBLE_EQ(gx, rx / 2);
    EXPECT_DOUBLE_EQ(gy, ry / 2);
    EXPECT_NE(gx, 0);

}

TEST_F(DistanceFieldsTest, BlendGradientIsTheDerivativeOfTheRatio)
{
    // With both fields the same distance d and gradient g, the ratio's
    // derivative is g (b - a) / (2 d - a - b)^2.
    Own().push_back(FromSource(0, 3, -1, 0));
    // Both lists now hold the same window, which gives the two fields the same distance.
    g.ep_windows_ref_ = g.ep_windows_;
    const double a = 0.25, b = 1.5, t = 1.0;
    db::BlendedDistanceField field(mesh, g, a, b);
    double gx = 0, gy = 0, dx = 0, dy = 0;
    field.GradientOnEdge(edge, t, gx, gy);
    g.GetDirectionOnEdge2(edge, t, dx, dy);
    const double d = g.GetDistanceOnEdge2(edge, t);
    EXPECT_DOUBLE_EQ(d, 2.0);
    // With d = 2 the denominator is (4 - 0.25 - 1.5)^2 = 5.0625 and b - a is 1.25, so the
    // direction is scaled by about 0.247.
    EXPECT_DOUBLE_EQ(gx, dx * (b - a) / ((2 * d - a - b) * (2 * d - a - b)));
    EXPECT_DOUBLE_EQ(gy, dy * (b - a) / ((2 * d - a - b) * (2 * d - a - b)));
}

TEST_F(DistanceFieldsTest, PendingFieldFailsEverywhere)
{
    db::PendingDistanceField field(mesh, g);
    // The window would give a valid distance at 1, so the exception does not come from missing
    // data.
    Own().push_back(FromSource(0, 2, 0, 0));
    EXPECT_THROW(field.ValueOnEdge(edge, 1), std::runtime_error);
    EXPECT_EQ(MessageOf([&] { field.ValueOnEdge(edge, 1); }), "todo...");
    const auto face = mesh.face_handle(h0);
    // Point queries throw logic_error, edge queries runtime_error; the text is the same.
    EXPECT_THROW(field.ValueAtPoint(face, mesh.calc_face_centroid(face)), std::logic_error);
    EXPECT_EQ(MessageOf([&] { field.ValueAtPoint(face, mesh.calc_face_centroid(face)); }), "todo...");
}

TEST(CramerSolver3, SolvesTheThreeUnknowns)
{
    const db::Vec3 p(0, 0, 0), u(1, 0, 0), r(0, -2, 5), v(0, 1, 0), n(0, 0, 1);
    const db::CramerSolver3 solver(p, u, r, v, n);
    // Code 0 marks a solvable system. The answers 0, 2 and 5 satisfy p + 0 u + 5 n = r + 2 v, with
    // both sides equal to (0, 0, 5).
    EXPECT_EQ(solver.Code(), 0);
    EXPECT_DOUBLE_EQ(solver.SolveFirst(), 0);
    EXPECT_DOUBLE_EQ(solver.SolveSecond(), 2);
    EXPECT_DOUBLE_EQ(solver.SolveThird(), 5);

    // Parallel directions with their common normal; a zero direction.
    EXPECT_EQ(db::CramerSolver3(p, u, r, db::Vec3(-2, 0, 0), n).Code(), 2);
    EXPECT_EQ(db::CramerSolver3(p, db::Vec3(0, 0, 0), r, v, n).Code(), 1);
}
