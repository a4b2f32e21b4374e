/*
 * Checks the cutting of meshes by level planes and the building of layers on top of it. SliceMesh
 * takes a start height, a step and a plane count and fills one entry per plane. LayerSlicer
 * derives the planes from the layer thicknesses, cuts at the middle of each layer and keeps only
 * closed contours. An entry's index is its plane or layer number, so entries without contours have
 * to stay in the result. The last tests cover the clean-up of the start vertex of a closed contour
 * and the refusal of bad thicknesses.
 */
#include "MeshUtilsFixtures.h"

#include "additive/LayerSlicer.h"
#include "additive/SliceMesh.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace layer_slicer_test {
namespace {

using meshfixtures::Mesh;
using meshfixtures::P3;
using meshutilsfixtures::Box;
using meshutilsfixtures::Translated;
using Polyline = cadcam::G2dPolyLine<double>;
using P2 = cadcam::TPoint2d<double>;

// Only sets the fields. A bad thickness raises no error here, but when the slicer is used.
additive::LayerSlicer Slicer(double first, double layer)
{
    additive::LayerSlicer slicer;
    slicer.firstLayerThickness = first;
    slicer.layerThickness = layer;
    return slicer;
}

// Closing repeats the first point at the end, so the point count is one more than the number of
// points given.
Polyline Closed(std::vector<P2> points)
{
    Polyline p(points.begin(), points.end());
    p.Close();
    return p;
}

TEST(SliceMesh, CutsOneEntryPerPlaneAndLeavesMissedPlanesEmpty)
{
    const Mesh box = Box(1, 1, 10);
    LayerPolylines slices;
    // The planes are at 0.5, 1.5 and so on up to 11.5. The box is 10 high, so the last two miss
    // it.
    SliceMesh(box, 0.5, 1, 12, 1e-6, slices);
    ASSERT_EQ(slices.size(), 12u);
    for (std::size_t i = 0; i < 10; ++i) {
        ASSERT_EQ(slices[i].size(), 1u) << i;
        EXPECT_TRUE(slices[i][0].IsClosed());
        const auto b = slices[i][0].GetBoundingBox();
        EXPECT_NEAR(b.GetMin().GetX(), 0, 1e-12);
        EXPECT_NEAR(b.GetMax().GetY(), 1, 1e-12);
    }
    EXPECT_TRUE(slices[10].empty());
    EXPECT_TRUE(slices[11].empty());

    // Downward from the top, a zero step for one plane, no planes at all.
    SliceMesh(box, 9.5, -1, 3, 1e-6, slices);
    // The output is replaced, not extended: the 12 entries from the call before are gone.
    ASSERT_EQ(slices.size(), 3u);
    EXPECT_EQ(slices[2].size(), 1u);
    SliceMesh(box, 5, 0, 1, 1e-6, slices);
    EXPECT_EQ(slices.size(), 1u);
    SliceMesh(box, 5, 1, 0, 1e-6, slices);
    EXPECT_TRUE(slices.empty());
    EXPECT_THROW(SliceMesh(box, std::nan(""), 1, 3, 1e-6, slices), std::logic_error);
}

// A closed latitude-longitude sphere of radius 5 about the origin.
Mesh Sphere(int rings, int sectors)
{
    // The poles are vertices 0 and 1; the rings between them follow from index 2.
    std::vector<P3> points{P3(0, 0, -5), P3(0, 0, 5)};
    for (int r = 1; r < rings; ++r)
        for (int s = 0; s < sectors; ++s) {
            const double a = M_PI * r / rings - M_PI / 2, b = 2 * M_PI * s / sectors;
            points.emplace_back(5 * std::cos(a) * std::cos(b), 5 * std::cos(a) * std::sin(b), 5 * std::sin(a));
        }
    // Ring r begins at 2 + (r - 1) * sectors, and s wraps round: with 48 sectors at(1, 48) is 2
    // again and at(2, 0) is 50. Without the wrap the sphere would have a gap at its last sector.
    const auto at = [&](int r, int s) { return std::uint32_t(2 + (r - 1) * sectors + (s % sectors)); };
    std::vector<std::array<std::uint32_t, 3>> corners;
    for (int s = 0; s < sectors; ++s) {
        // One triangle at each pole per sector and two for each quad between rings, with the
        // corners ordered so that the normals point outward.
        corners.push_back({0, at(1, s + 1), at(1, s)});
        corners.push_back({1, at(rings - 1, s), at(rings - 1, s + 1)});
        for (int r = 1; r + 1 < rings; ++r) {
            corners.push_back({at(r, s), at(r, s + 1), at(r + 1, s + 1)});
            corners.push_back({at(r, s), at(r + 1, s + 1), at(r + 1, s)});
        }
    }
    return meshfixtures::MakeMesh(points, corners);
}

// All planes are cut in one pass over the edges: the sections are those of
// cutting one plane at a time, point for point, upward and downward.
TEST(SliceMesh, OnePassGivesTheSectionsOfOnePlaneAtATime)
{
    const Mesh sphere = Sphere(24, 48);
    for (const double step : {0.37, -0.37}) {
        SCOPED_TRACE(step);
        // The 27 planes stay within the radius of 5: the last one is at -4.9 + 26 * 0.37 = 4.72,
        // or its mirror image.
        const double start = step > 0 ? -4.9 : 4.9;
        LayerPolylines all;
        SliceMesh(sphere, start, step, 27, 1e-6, all);
        ASSERT_EQ(all.size(), 27u);
        for (std::size_t i = 0; i < all.size(); ++i) {
            LayerPolylines one;
            // The points are compared for exact equality, so the height is computed as index times
            // step plus start. Adding up the step could round differently and cut at a slightly
            // different height.
            SliceMesh(sphere, double(i) * step + start, step, 1, 1e-6, one);
            ASSERT_EQ(one.size(), 1u);
            ASSERT_EQ(all[i].size(), 1u) << i;
            EXPECT_EQ(all[i][0].GetPoints(), one[0][0].GetPoints()) << i;
        }
    }
}

TEST(LayerSlicer, TenUnitLayersOfATenHighCubeAreClosedSquares)
{
    const auto slicer = Slicer(1, 1);
    const LayerPolylines layers = slicer.SliceIntoLayers(Box(1, 1, 10));
    ASSERT_EQ(layers.size(), 10u);
    for (std::size_t k = 0; k < layers.size(); ++k) {
        ASSERT_EQ(layers[k].size(), 1u);
        EXPECT_TRUE(layers[k][0].IsClosed());
        // Four corners and the repeated first one: no extra points are left where the plane
        // crosses a diagonal of a side.
        EXPECT_EQ(layers[k][0].GetPointCount(), 5u) << k;
        EXPECT_DOUBLE_EQ(slicer.LayerMiddle(k), double(k) + 0.5);
    }
}

TEST(LayerSlicer, CountsLayersFromZeroWithTheFirstThicknessApart)
{
    // Empty leading layers stay; a low mesh gives one layer; an exact
    // multiple gives no extra layer.
    const auto slicer = Slicer(0.4, 0.2);
    // The box reaches from 1 to 2, so there are 1 + (2 - 0.4)/0.2 = 9 layers. Their middles are
    // 0.2, 0.5, 0.7, 0.9, 1.1 and so on, and 1.1 in layer 4 is the first to meet the box.
    const LayerPolylines floating = slicer.SliceIntoLayers(Translated(Box(1, 1, 1), P3(0, 0, 1)));
    ASSERT_EQ(floating.size(), 9u);
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_TRUE(floating[k].empty()) << k;
    EXPECT_EQ(floating[4].size(), 1u);
    EXPECT_EQ(slicer.SliceIntoLayers(Box(1, 1, 0.3)).size(), 1u);
    // (1 - 0.4)/0.2 is 3 exactly on paper; rounding must not turn it into a fourth layer.
    EXPECT_EQ(slicer.LayerCountAboveFirst(Box(1, 1, 1)), 3u);
    EXPECT_DOUBLE_EQ(slicer.LayerMiddle(0), 0.2);
    // The first layer and one more end at 0.6, plus half a layer of 0.1.
    EXPECT_DOUBLE_EQ(slicer.LayerMiddle(2), 0.7);
    EXPECT_TRUE(slicer.LayerThicknesses(0).empty());
    EXPECT_EQ(slicer.LayerThicknesses(3), (std::vector<double>{0.4, 0.2, 0.2}));
}

TEST(LayerSlicer, DropsOpenContoursAndKeepsTheOthersInOrder)
{
    // An open sheet cuts an open chain; a speck far below the point
    // tolerance cuts a chain of one point.
    const Mesh sheet =
        meshfixtures::MakeMesh({P3(5, 0, 0), P3(6, 0, 0), P3(6, 0, 1), P3(5, 0, 1)}, {{0, 1, 2}, {0, 2, 3}});
    const double e = 1e-13;
    // A closed tetrahedron around the plane at 0.5, reaching 1e-13 to either side of it.
    const Mesh speck = meshfixtures::MakeMesh({P3(7, 0, 0.5 - e), P3(7 + e, 0, 0.5 - e), P3(7, e, 0.5 - e), P3(7, 0, 0.5 + e)},
                                              {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}});
    Mesh mesh;
    mesh.Append(sheet);
    mesh.Append(speck);
    mesh.Append(Box(1, 1, 1));
    mesh.Append(Translated(Box(1, 1, 1), P3(10, 0, 0)));
    LayerPolylines raw;
    SliceMesh(mesh, 0.5, 1, 1, 1e-6, raw);
    // The raw cut has the sheet, the speck and both boxes, which proves that the slicer is what
    // drops the first two.
    ASSERT_EQ(raw[0].size(), 4u);
    const LayerPolylines layers = Slicer(1, 1).SliceIntoLayers(mesh);
    ASSERT_EQ(layers[0].size(), 2u);
    // The box at the origin was appended before the one at x = 10, and the order must survive the
    // dropping.
    EXPECT_LT(layers[0][0].GetBoundingBox().GetMax().GetX(), layers[0][1].GetBoundingBox().GetMin().GetX());
}

TEST(LayerSlicer, SeamVertexNearTheChordIsRemoved)
{
    struct Case
    {
        double offChord;
        std::size_t points;
    } cases[] = {{0.004, 5}, {0.006, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offChord);
        // The start vertex lies just off the side from (0, 0) to (10, 0). At 0.004 it is within
        // the tolerance of 0.005 and goes, so the contour starts at (0, 0) with 5 points; at 0.006
        // it stays and there are 6.
        const Polyline square = Closed({P2(5, c.offChord), P2(10, 0), P2(10, 10), P2(0, 10), P2(0, 0)});
        const Polyline s = additive::SimplifyClosedPolyline(square, 0.005);
        EXPECT_EQ(s.GetPointCount(), c.points);
        EXPECT_TRUE(s.IsClosed());
        if (c.points == 5)
            EXPECT_EQ(s[0], P2(0, 0));
    }
    // Two distinct vertices are never touched.
    Polyline two = Closed({P2(0, 0), P2(1, 1e-9)});
    additive::RemoveSeamVertex(two, 0.005);
    EXPECT_EQ(two.GetPointCount(), 3u);
}

TEST(LayerSlicer, RefusesThicknessesThatAreNotPositive)
{
    // Zero, negative, NaN and infinite values are all refused, by slicing and by counting alike.
    // NaN fails every comparison, so a plain test for "less than or equal to zero" would let it
    // through.
    for (auto [first, layer] : {std::pair{0.0, 1.0}, {1.0, -1.0}, {1.0, std::nan("")}, {INFINITY, 1.0}}) {
        SCOPED_TRACE(first);
        EXPECT_THROW(Slicer(first, layer).SliceIntoLayers(Box(1, 1, 1)), std::logic_error);
        EXPECT_THROW(Slicer(first, layer).LayerCountAboveFirst(Box(1, 1, 1)), std::logic_error);
    }
}

} // namespace
} // namespace layer_slicer_test
