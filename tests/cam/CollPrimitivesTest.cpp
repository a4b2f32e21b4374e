/*
 * Exercises the spheres and cylinders that stand for a tool in collision checks, first singly and
 * then in groups. A single primitive keeps a local bottom and top plus geometry at its placement,
 * which is computed on request and goes stale when the placement changes. A PrimitiveVector holds
 * primitives in order and can close gaps between them, and ToolPartPrimitives collects such
 * vectors for one tool part, so that two parts can be summed. The helpers read heights and kinds
 * back in stored order, so the tests pin the order as well as the sizes.
 */
#include "camcore/PrimitiveVector.h"

#include <gtest/gtest.h>

#include <memory>

using namespace cc;
using P3 = cadcam::TPoint3d<double>;

namespace {

// The slack of 2e-6 is as large as the overlap BridgeGap creates, so this check cannot see a
// bridged height; ExpectSpans is the finer one.
void ExpectBox(const cadcam::G3dBoundingBox<double>& box, const P3& lo, const P3& hi)
{
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(box.GetMin()[k], lo[k], 2e-6) << k;
        EXPECT_NEAR(box.GetMax()[k], hi[k], 2e-6) << k;
    }
}

// (bottom, top) of every primitive in order.
std::vector<std::pair<double, double>> Spans(const PrimitiveVector& v)
{
    std::vector<std::pair<double, double>> spans;
    for (const CollPrimitiveGeo* p : v.GetPrimitives())
        spans.emplace_back(p->GetBottom(), p->GetTop());
    return spans;
}

// Heights are compared within 2e-9, a thousandth of the 2e-6 overlap, so a missing or doubled
// overlap fails. The size assertion guards the indexing below, but it leaves this helper only and
// the calling test goes on.
void ExpectSpans(const PrimitiveVector& v, const std::vector<std::pair<double, double>>& expected)
{
    const auto spans = Spans(v);
    ASSERT_EQ(spans.size(), expected.size());
    for (std::size_t i = 0; i < spans.size(); ++i) {
        EXPECT_NEAR(spans[i].first, expected[i].first, 2e-6 * 1e-3) << i;
        EXPECT_NEAR(spans[i].second, expected[i].second, 2e-6 * 1e-3) << i;
    }
}

// The kind is found by double dispatch: Accept calls the teller back with the concrete type,
// giving 1 for a sphere and 2 for a cylinder.
int Type(const CollPrimitiveGeo& p)
{
    CollPrimitiveTypeTeller teller;
    p.Accept(teller);
    return teller.type;
}

} // namespace

TEST(CollPrimitivesTest, BoxesAtPlacements)
{
    // The first argument is the bottom, not the centre: bottom 0 and radius 2 give a top of 4 and
    // a centre at z = 2.
    const CollSphere sphere(0, 2, 0.01);
    EXPECT_EQ(sphere.GetBottom(), 0);
    EXPECT_EQ(sphere.GetTop(), 4);
    EXPECT_EQ(sphere.GetGeometry().centre, P3(0, 0, 2));
    ExpectBox(GetPrimitiveBoundingBox(sphere, defaultPlacement), P3(-2, -2, 0), P3(2, 2, 4));

    const CollCylinder cylinder(1, 1, 3, 0.01);
    ExpectBox(GetPrimitiveBoundingBox(cylinder, defaultPlacement), P3(-1, -1, 1), P3(1, 1, 4));
    // The axis has length 2, yet the box runs from x = 1 to 4 and not from 2 to 8, so the
    // placement normalises its directions. A zero axis cannot be normalised, hence the exception
    // at the end.
    const AxisPlacement alongX(P3(0, 0, 0), P3(2, 0, 0), P3(0, 0, 1));
    ExpectBox(GetPrimitiveBoundingBox(cylinder, alongX), P3(1, -1, -1), P3(4, 1, 1));

    EXPECT_EQ(Type(sphere), 1);
    EXPECT_EQ(Type(cylinder), 2);
    CollPrimitiveRadiusVisitor radii;
    cylinder.Accept(radii);
    EXPECT_EQ(radii.GetTopRadius(), 1);
    EXPECT_EQ(radii.GetBottomRadius(), 1);
    EXPECT_THROW(AxisPlacement(P3(0, 0, 0), P3(0, 0, 0), P3(1, 0, 0)), std::logic_error);
}

TEST(CollPrimitivesTest, GeometryFollowsPlacementAndClonesStaleAlike)
{
    CollSphere sphere(1, 2, 0.01);
    EXPECT_EQ(sphere.GetGeometry().centre, P3(0, 0, 3));
    EXPECT_FALSE(sphere.IsGeometryStale());
    sphere.SetPlacement(AxisPlacement(P3(1, 2, 3), P3(1, 0, 0), P3(0, 1, 0)));
    EXPECT_TRUE(sphere.IsGeometryStale());
    // The clone is taken while the sphere is stale and must copy that state too; otherwise it
    // would go on reporting the old centre (0, 0, 3).
    std::unique_ptr<CollPrimitiveGeo> clone(sphere.Clone());
    auto* sphereClone = dynamic_cast<CollSphere*>(clone.get());
    ASSERT_NE(sphereClone, nullptr);
    EXPECT_TRUE(sphereClone->IsGeometryStale());
    // The local centre lies 1 + 2 = 3 along the axis, which now points along x from (1, 2, 3),
    // giving (4, 2, 3).
    EXPECT_EQ(sphere.GetGeometry().centre, P3(4, 2, 3));
    const SphereGeometry* first = &sphere.GetGeometry();
    EXPECT_EQ(&sphere.GetGeometry(), first);
    EXPECT_FALSE(sphere.IsGeometryStale());
    // Refreshing the original did not touch the clone, which computes its own geometry here.
    EXPECT_EQ(sphereClone->GetGeometry().centre, P3(4, 2, 3));

    CollCylinder cylinder(1, 1, 3, 0.01);
    cylinder.SetPlacement(AxisPlacement(P3(0, 0, 1), P3(0, 0, 1), P3(1, 0, 0)));
    const CylinderGeometry& g = cylinder.GetGeometry();
    EXPECT_EQ(g.bottomCentre, P3(0, 0, 2));
    EXPECT_EQ(g.topCentre, P3(0, 0, 5));
    EXPECT_EQ(g.height, 3);
}

TEST(PrimitiveVectorTest, BridgeGapExamples)
{
    struct Case
    {
        const char* name;
        bool lowerSphere;
        double lowerRadius, lowerStart, lowerHeight;
        double upperRadius, upperStart, upperHeight;
        std::vector<std::pair<double, double>> lowerAfter, upperAfter;
    };
    // A narrower lower primitive grows 2e-6 past the upper's bottom; at equal radii the upper
    // grows down instead. A sphere cannot be stretched, so a cylinder is added from its centre at
    // 1. An overlap of 1e-5 is left alone, while one of 5e-7 is too small under a wider upper, and
    // the lower's top moves to 5 - 5e-7 + 2e-6.
    const std::vector<Case> cases{
        {"narrower lower grows up", false, 1, 0, 5, 2, 6, 2, {{0, 6 + 2e-6}}, {{6, 8}}},
        {"equal radii: upper grows down", false, 1, 0, 5, 1, 6, 2, {{0, 5}}, {{5 - 2e-6, 8}}},
        {"sphere gets a cylinder", true, 1, 0, 0, 2, 3, 1, {{0, 2}, {1, 3 + 2e-6}}, {{3, 4}}},
        {"overlap 1e-5", false, 1, 0, 5, 2, 5 - 1e-5, 1, {{0, 5}}, {{5 - 1e-5, 6 - 1e-5}}},
        {"flat narrow upper overlapping", false, 1, 0, 5, 1, 5 - 5e-7, 1e-7, {{0, 5}}, {{5 - 5e-7, 5 - 4e-7}}},
        {"flat wider upper overlapping", false, 1, 0, 5, 2, 5 - 5e-7, 1e-7, {{0, 5 - 5e-7 + 2e-6}},
         {{5 - 5e-7, 5 - 4e-7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrimitiveVector lower(0.01), upper(0.01);
        if (c.lowerSphere)
            lower.AddSphere(c.lowerRadius, c.lowerStart);
        else
            lower.AddCylinder(c.lowerRadius, c.lowerHeight, c.lowerStart);
        // AddCylinder takes the height before the start, whereas the CollCylinder constructor
        // takes the height after it.
        upper.AddCylinder(c.upperRadius, c.upperHeight, c.upperStart);
        PrimitiveVector::BridgeGap(lower, upper);
        ExpectSpans(lower, c.lowerAfter);
        ExpectSpans(upper, c.upperAfter);
    }
}

TEST(PrimitiveVectorTest, MakeContiguousKeepsTheFirstAndClosesGaps)
{
    PrimitiveVector v(0.01);
    v.AddSphere(1, 0);
    v.AddCylinder(1, 2, 3);
    v.AddCylinder(1, 0.3, 2.5);
    v.MakeContiguous();
    // The later primitives are sorted by height, so 2.5 to 2.8 comes before 3 to 5. All radii are
    // equal, so each upper one grows down to 2e-6 below the top beneath it, and the sphere needs
    // no extra cylinder.
    ExpectSpans(v, {{0, 2}, {2 - 2e-6, 2.8}, {2.8 - 2e-6, 5}});
    EXPECT_EQ(Type(*v.GetPrimitives()[0]), 1);

    // The first stays first even when it is not the lowest.
    PrimitiveVector w(0.01);
    w.AddCylinder(1, 1, 4);
    w.AddCylinder(1, 1, 0);
    w.MakeContiguous();
    ASSERT_EQ(w.Size(), 2u);
    EXPECT_EQ(w.GetPrimitives()[0]->GetBottom(), 4);
}

TEST(PrimitiveVectorTest, SumAndTolerances)
{
    PrimitiveVector flute(0.01);
    flute.AddCylinder(1, 10, 1);
    PrimitiveVector ball(0.01);
    ball.AddSphere(1, 0);
    ToolPartPrimitives flutePart(0.01, true), cuttingPart(0.01, true);
    flutePart.Add(flute);
    flutePart.Add(PrimitiveVector(0.01));
    cuttingPart.Add(ball);
    EXPECT_EQ(flutePart.GetVectors().size(), 1u);
    // The second part's primitives are appended to the first's vector without sorting: the flute
    // cylinder stays ahead of the ball, although the ball is lower.
    const ToolPartPrimitives sum = GetActiveVectorsSum(flutePart, cuttingPart);
    ASSERT_EQ(sum.GetVectors().size(), 1u);
    ASSERT_EQ(sum.GetVectors()[0].Size(), 2u);
    EXPECT_EQ(Type(*sum.GetVectors()[0].GetPrimitives()[0]), 2);
    EXPECT_EQ(Type(*sum.GetVectors()[0].GetPrimitives()[1]), 1);

    // Within 1e-12 for the sum's check, but Append compares exactly.
    ToolPartPrimitives near(0.010000000000001, true);
    PrimitiveVector nearBall(0.010000000000001);
    nearBall.AddSphere(1, 0);
    near.Add(nearBall);
    // The tolerances differ by 1e-15. This second part is empty, so nothing is appended and the
    // sum passes; the one holding a ball reaches the exact comparison in Append.
    EXPECT_NO_THROW(GetActiveVectorsSum(flutePart, ToolPartPrimitives(0.010000000000001, true)));
    EXPECT_THROW(GetActiveVectorsSum(flutePart, near), std::logic_error);
    EXPECT_THROW(flute.Append(nearBall), std::logic_error);
    // The refused Append left its target unchanged.
    EXPECT_EQ(flute.Size(), 1u);
    EXPECT_THROW(GetActiveVectorsSum(flutePart, ToolPartPrimitives(0.02, true)), std::logic_error);

    // An inactive first part still takes the second's primitives.
    const ToolPartPrimitives inactive = GetActiveVectorsSum(ToolPartPrimitives(0.01, false), cuttingPart);
    EXPECT_FALSE(inactive.IsActive());
    EXPECT_EQ(inactive.GetVectors().size(), 1u);
}
