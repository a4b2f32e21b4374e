#include "AdditiveFixtures.h"
#include "CamTestSupport.h"

#include "additive/FloorRoofContours.h"
#include "additive/SolidInfillSections.h"
#include "cadcam/ContourNesting.h"

#include <gtest/gtest.h>

#include <cmath>

namespace solid_infill_sections_test {
namespace {

using Polyline = cadcam::G2dPolyLine<double>;
using P2 = cadcam::TPoint2d<double>;
using additive_test::Rect;
using namespace additive;

double Area(const Polylines& set)
{
    double area = 0;
    for (const auto& p : set)
        area += cadcam::GetSignedArea(p);
    return area;
}

TEST(Union, MergesAcrossSetsAndKeepsHoles)
{
    Polylines out;
    clipperhelper::Union({{Rect(0, 0, 2, 2)}, {Rect(1, 1, 3, 3)}}, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(out[0].IsClosed());
    EXPECT_NEAR(Area(out), 7, 1e-9);

    clipperhelper::Union({{Rect(0, 0, 10, 10), Rect(2, 2, 4, 4, true)}}, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_NEAR(Area(out), 96, 1e-9);

    clipperhelper::Union({}, out);
    EXPECT_TRUE(out.empty());
    clipperhelper::Union({{}, {}}, out);
    EXPECT_TRUE(out.empty());
    Polyline open;
    open.AddPoint(P2(0, 0));
    open.AddPoint(P2(1, 0));
    EXPECT_EQ(MessageOf([&] { clipperhelper::Union({{open}}, out); }), "!clipperhelper::HasOpenPolylines(subject)");
}

TEST(FloorRoofContours, OverhangsAndFlags)
{
    // Layer 1 overhangs layer 0 by a 2-wide strip; layer 2 is layer 1 again.
    const LayerContours layers{{Rect(0, 0, 4, 4)}, {Rect(0, 0, 6, 4)}, {Rect(0, 0, 6, 4)}};
    LayerContours floors;
    ComputeFloorContours(layers, floors, false);
    ASSERT_EQ(floors.size(), 3u);
    EXPECT_TRUE(floors[0].empty());
    EXPECT_NEAR(Area(floors[1]), 8, 1e-9);
    EXPECT_TRUE(floors[2].empty());
    ComputeFloorContours(layers, floors, true);
    EXPECT_NEAR(Area(floors[0]), 16, 1e-9);

    const LayerContours one{{Rect(0, 0, 1, 1)}};
    LayerContours roofs;
    ComputeFloorContours(one, floors, true);
    ComputeRoofContours(one, roofs, true);
    EXPECT_NEAR(Area(floors[0]), 1, 1e-12);
    EXPECT_NEAR(Area(roofs[0]), 1, 1e-12);

    const LayerContours two{{Rect(0, 0, 1, 1)}, {Rect(0, 0, 1, 1)}};
    ComputeFloorContours(two, floors, true);
    ComputeRoofContours(two, roofs, true);
    EXPECT_FALSE(floors[0].empty());
    EXPECT_TRUE(floors[1].empty());
    EXPECT_TRUE(roofs[0].empty());
    EXPECT_FALSE(roofs[1].empty());

    ComputeFloorContours({}, floors, true);
    EXPECT_TRUE(floors.empty());
}

TEST(SolidInfillSections, ThicknessesReachIntoNeighbouringLayers)
{
    const LayerContours prism(6, Polylines{Rect(0, 0, 5, 5)});
    LayerContours result;
    SolidInfillSections(3, 1, 0, 0, true, false, {}).Compute(prism, result);
    ASSERT_EQ(result.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(Area(result[i]), i < 3 ? 25 : 0, 1e-9);
    }
    SolidInfillSections(1, 2, 0, 0, false, true, {}).Compute(prism, result);
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(Area(result[i]), i >= 4 ? 25 : 0, 1e-9);
    }
    SolidInfillSections(1, 1, 0, 0, true, true, {}).Compute({{Rect(0, 0, 2, 3)}}, result);
    EXPECT_NEAR(Area(result[0]), 6, 1e-9);
}

TEST(SolidInfillSections, ThinSectionsVanishAndTheRestGrows)
{
    // The straight sides move by the offsets exactly, whatever the corners.
    const SolidInfillSections sections(1, 1, 0.5, 0.3, true, true, {});
    LayerContours result;
    const LayerContours floors{{Rect(0, 0, 10, 0.8), Rect(0, 5, 10, 6.2)}};
    sections.ComputeFromContours(floors, LayerContours(1), result);
    ASSERT_EQ(result[0].size(), 1u);
    const auto box = result[0][0].GetBoundingBox();
    EXPECT_NEAR(box.GetSizeY(), 1.8, 1e-6);
    EXPECT_NEAR(box.GetMin().GetY(), 4.7, 1e-6);

    // Enlargement alone grows every section.
    SolidInfillSections(1, 1, 0, 0.3, true, true, {}).ComputeFromContours(floors, LayerContours(1), result);
    ASSERT_EQ(result[0].size(), 2u);
    EXPECT_NEAR(result[0][0].GetBoundingBox().GetSizeY() + result[0][1].GetBoundingBox().GetSizeY(), 1.4 + 1.8,
                1e-6);

    EXPECT_EQ(MessageOf([] { SolidInfillSections(0, 1, 0, 0, true, true, {}); }), "m_floorThickness > 0");
    EXPECT_EQ(MessageOf([] { SolidInfillSections(1, 1, -1, 0, true, true, {}); }), "m_minimumWidth >= 0.0");
    EXPECT_EQ(MessageOf([&] { sections.ComputeFromContours(floors, {}, result); }),
              "floorContours.size() == roofContours.size()");
}

} // namespace
} // namespace solid_infill_sections_test
