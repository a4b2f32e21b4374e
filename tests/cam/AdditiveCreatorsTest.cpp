// The two additive creators end to end on small bodies: curved layers cut
// by offset copies of the body, and flat layers from the additive library.
#include "cadcam/ToolPath.h"
#include "camcore/GeoSet.h"
#include "camcore/PlaneLayerRecords.h"
#include "camcore/TPCreator.h"
#include "camcore/TPCreatorFactory.h"
#include "camcore/TPCreatorLayeredAdditive.h"

#include "DistanceFixtures.h"
#include "MeshUtilsFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <numbers>
#include <optional>
#include <stdexcept>

namespace {

using camcore::GeoSet;
using camcore::TPCreatorFactory;
using meshfixtures::Mesh;
using meshfixtures::P3;
using Curve = cadcam::G3dPolyLine<double>;
using CurveList = GeoSet::CurveList;

// The mesh is taken by value and moved into shared ownership, so a temporary is not copied, while
// a const mesh passed in is copied and stays as it was.
std::shared_ptr<Mesh> Shared(Mesh mesh)
{
    return std::make_shared<Mesh>(std::move(mesh));
}

// A flat layer surface at height z over [-6, 2 n - 8]^2, facing up.
std::shared_ptr<Mesh> FlatLayer(double z, int n = 17)
{
    // With n = 17 the surface ends at 26, past the 20 long box grown by 3. The U is 30 long and
    // needs n = 21, which ends at 34; a shorter surface would stop before the wall outline closes.
    return Shared(meshutilsfixtures::Translated(meshutilsfixtures::Grid(n, 2.0), P3(-6, -6, z)));
}

// A U standing in the XZ plane (base 30 x 8, arms 10 wide up to 20, the
// slot between them 10 wide), 10 deep along Y.
std::shared_ptr<Mesh> UBody()
{
    // Corner i of the outline is point i at y = 0 and point i + 8 at y = 10. The triangle tables
    // below rely on this numbering.
    const double x[8] = {0, 30, 30, 20, 20, 10, 10, 0};
    const double z[8] = {0, 0, 20, 20, 8, 8, 20, 20};
    std::vector<P3> points;
    for (double y : {0.0, 10.0})
        for (int i = 0; i < 8; ++i)
            points.emplace_back(x[i], y, z[i]);
    // The U's outline runs counter-clockwise seen from -Y, so the front
    // triangles face -Y.
    const std::vector<std::array<std::uint32_t, 3>> front{{0, 1, 4}, {0, 4, 5}, {0, 5, 7},
                                                          {5, 6, 7}, {1, 2, 4}, {2, 3, 4}};
    std::vector<std::array<std::uint32_t, 3>> corners;
    for (const auto& t : front) {
        corners.push_back({t[0], t[2], t[1]});
        corners.push_back({t[0] + 8, t[1] + 8, t[2] + 8});
    }
    for (std::uint32_t i = 0; i < 8; ++i) {
        // The modulo joins corner 7 back to corner 0, so the eight side quads close the ring
        // between the two caps.
        const std::uint32_t j = (i + 1) % 8;
        corners.push_back({i, j, j + 8});
        corners.push_back({i, j + 8, i + 8});
    }
    return Shared(meshfixtures::MakeMesh(points, corners));
}

// Lines across the box of Layered(): y = 1, 3, ..., 9 from x = -4 to 24 at
// height z, a point every millimetre.
CurveList FillLines(double z)
{
    CurveList lines;
    // This gives five lines of 29 points. They run well past x = -1 and x = 21, where the infill
    // boundary of the box lies, so both ends of a line have to be trimmed.
    for (double y = 1; y < 10; y += 2) {
        auto line = std::make_shared<Curve>();
        for (double x = -4; x <= 24; x += 1)
            line->AddPoint(P3(x, y, z));
        lines.push_back(line);
    }
    return lines;
}

// A torus about the z axis through (0, 0, z), tube radius r around the
// circle of radius big, outward faces.
Mesh Torus(double big, double r, double z, int around, int tube)
{
    const double pi = 3.141592653589793;
    std::vector<P3> points;
    for (int i = 0; i < around; ++i)
        for (int j = 0; j < tube; ++j) {
            const double u = 2 * pi * i / around, v = 2 * pi * j / tube;
            const double rho = big + r * std::cos(v);
            points.emplace_back(rho * std::cos(u), rho * std::sin(u), z + r * std::sin(v));
        }
    // Point (i, j) is stored at i * tube + j. Wrapping both indices joins the last ring to the
    // first and closes each tube circle, so the surface has no seam or doubled points.
    const auto at = [&](int i, int j) { return std::uint32_t((i % around) * tube + (j % tube)); };
    std::vector<std::array<std::uint32_t, 3>> faces;
    for (int i = 0; i < around; ++i)
        for (int j = 0; j < tube; ++j) {
            faces.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            faces.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    return meshfixtures::MakeMesh(points, faces);
}

// What a creator reads and what it fills. A test keeps both pointers, so it can look at the tool
// path and at the unchanged geometry after create(), even when the creator itself is gone.
struct Inputs
{
    std::shared_ptr<GeoSet> geoSet = std::make_shared<GeoSet>();
    std::shared_ptr<cadcam::ToolPath> toolPath = std::make_shared<cadcam::ToolPath>();
};

// Wall offset 2, infill offset 1.
LayeredAdditiveParams LayeredParams(std::optional<LayeredAdditiveParams::Infill> infill)
{
    // The wall line lies half a wall width inside the containment offset, 3 - 2 / 2 = 2, and the
    // infill boundary a full width inside it, 3 - 2 = 1. Tests that change the width count on both
    // sums.
    LayeredAdditiveParams params;
    params.containmentOffset = 3;
    params.wallWidth = 2;
    params.infill = infill;
    return params;
}

// The 20 x 10 x 10 box with one flat layer at z = 5 and the fill lines.
Inputs BoxWithOneLayer(const CurveList& lines)
{
    Inputs run;
    run.geoSet->containmentMeshes.push_back(Shared(meshutilsfixtures::Box(20, 10, 10)));
    run.geoSet->machiningMeshes.push_back(FlatLayer(5));
    // Copying the list copies the pointers, so the geometry set shares its curves with the caller.
    run.geoSet->manufacturingCurves.push_back(lines);
    return run;
}

// Gives the types in print order, so a test can compare the whole layout of a slice with one
// vector.
std::vector<std::int32_t> TypesOf(const cadcam::Slice& slice)
{
    std::vector<std::int32_t> types;
    for (const auto& path : slice.GetPaths())
        types.push_back(path->GetType());
    return types;
}

// A slice without paths passes this unnoticed, so callers also compare the path types.
void ExpectUpwardNormalsAtHeight(const cadcam::Slice& slice, double z)
{
    for (const auto& path : slice.GetPaths())
        for (const auto& point : path->GetPoints()) {
            EXPECT_NEAR(point.position.GetZ(), z, 1e-9);
            EXPECT_NEAR(point.direction.GetZ(), 1.0, 1e-9);
        }
}

} // namespace

// At z = 4 the U is cut in one outline; at z = 15 the arms give two, because the wall offset of 2
// on either side leaves 6 of the 10 wide slot open. The split layer keeps its place among the wall
// curves as a null entry but adds no slice, so a slice index is not a layer index.
TEST(TPCreatorLayeredAdditive, ALayerWhoseOutlineSplitsGetsNoSliceAndWallOnlySlicesHoldLinkAndWall)
{
    Inputs run;
    run.geoSet->containmentMeshes.push_back(UBody());
    // Through the base: one outline; through the arms: two.
    run.geoSet->machiningMeshes = {FlatLayer(4, 21), FlatLayer(15, 21)};
    // One curve list per layer surface, both empty, since no infill is asked for.
    run.geoSet->manufacturingCurves.resize(2);
    auto creator = TPCreatorFactory::CreateLayeredAdditive(LayeredParams(std::nullopt), run.geoSet, run.toolPath);
    creator->create();

    // The wall curves are read through the concrete class. The cast to a reference throws if the
    // factory made another type, so there is no null to check.
    const auto& layered = dynamic_cast<const camcore::TPCreatorLayeredAdditive&>(*creator);
    ASSERT_EQ(layered.GetWallCurves().size(), 2u);
    EXPECT_EQ(layered.GetWallCurves()[1], nullptr);
    ASSERT_EQ(run.toolPath->GetSlices().size(), 1u);
    const cadcam::Slice& slice = *run.toolPath->GetSlices()[0];
    EXPECT_EQ(TypesOf(slice), (std::vector<std::int32_t>{cadcam::Path::Link, cadcam::Path::WallPrint}));
    // The link holds just the start point of the wall, and the wall path ends on that same point.
    // Together they make the closed loop.
    EXPECT_EQ(slice.GetPaths()[0]->GetPoints().size(), 1u);
    ExpectUpwardNormalsAtHeight(slice, 4);
    // The wall runs round the base at the wall offset, closed.
    const auto& wall = slice.GetPaths()[1]->GetPoints();
    EXPECT_EQ(wall.back().position, slice.GetPaths()[0]->GetPoints()[0].position);
    double minX = 1e9, maxX = -1e9;
    for (const auto& p : wall) {
        minX = std::min(minX, p.position.GetX());
        maxX = std::max(maxX, p.position.GetX());
    }
    // The base spans x = 0 to 30, so a wall 2 outside it runs from -2 to 32.
    EXPECT_NEAR(minX, -2, 0.1);
    EXPECT_NEAR(maxX, 32, 0.1);
}

// Runs the same fill lines with and without chaining. Separate lines give five pairs of link and
// infill path, chained ones a single pair, yet the points must come in the same order and
// direction both times.
TEST(TPCreatorLayeredAdditive, FillCurvesAreTrimmedToTheInfillBoundaryAndEverySecondOneReversed)
{
    for (bool chain : {false, true}) {
        SCOPED_TRACE(chain ? "chained" : "separate");
        CurveList lines = FillLines(5);
        // A single point is no fill curve.
        auto single = std::make_shared<Curve>();
        // The point lies at y = 5 and goes in just before the line at that height. If it were
        // printed, the run for y = 5 would start at x = 5 instead of 21.
        single->AddPoint(P3(5, 5, 5));
        lines.insert(lines.begin() + 2, single);
        const CurveList original = lines;
        // A copy of the points, taken before create(), to compare with afterwards.
        const std::vector<P3> firstLine = lines[0]->GetPoints();
        Inputs run = BoxWithOneLayer(lines);
        auto creator = TPCreatorFactory::CreateLayeredAdditive(
            LayeredParams(LayeredAdditiveParams::Infill{0, 2.0, chain}), run.geoSet, run.toolPath);
        creator->create();

        ASSERT_EQ(run.toolPath->GetSlices().size(), 1u);
        const cadcam::Slice& slice = *run.toolPath->GetSlices()[0];
        ExpectUpwardNormalsAtHeight(slice, 5);
        const auto types = TypesOf(slice);
        std::vector<std::int32_t> expected{cadcam::Path::Link, cadcam::Path::WallPrint};
        for (int k = 0; k < (chain ? 1 : 5); ++k) {
            expected.push_back(cadcam::Path::Link);
            expected.push_back(cadcam::Path::InfillPrint);
        }
        ASSERT_EQ(types, expected);

        // The fill points in print order, each link's point first.
        std::vector<P3> fill;
        // Paths 0 and 1 are the wall's link and the wall. Links from there on are included because
        // they carry the first point of the infill path that follows.
        for (std::size_t k = 2; k < slice.GetPaths().size(); ++k)
            for (const auto& p : slice.GetPaths()[k]->GetPoints())
                fill.push_back(p.position);
        // Curve index j counts the single point too: lines 0, 1 keep their
        // direction parity, and lines 2, 3, 4 sit at j = 3, 4, 5.
        const double ys[5] = {1, 3, 5, 7, 9};
        // Curves with an odd j are reversed: j = 0, 1, 3, 4, 5 gives forward, back, back, forward,
        // back. If the single point were dropped before counting, the directions would simply
        // alternate and this table would no longer fit.
        const bool reversed[5] = {false, true, true, false, true};
        std::size_t at = 0;
        for (int line = 0; line < 5; ++line) {
            SCOPED_TRACE(line);
            ASSERT_LT(at, fill.size());
            const double startX = fill[at].GetX();
            std::size_t end = at;
            // Takes the run of points that share this line's y. The next line is 2 away, so the
            // run ends at its first point, also when the lines are chained in one path.
            while (end + 1 < fill.size() && std::fabs(fill[end + 1].GetY() - ys[line]) < 1e-6)
                ++end;
            EXPECT_NEAR(fill[at].GetY(), ys[line], 1e-6);
            // Trimmed where the line meets the boundary 1 outside the box.
            EXPECT_NEAR(startX, reversed[line] ? 21 : -1, 0.05);
            EXPECT_NEAR(fill[end].GetX(), reversed[line] ? -1 : 21, 0.05);
            at = end + 1;
        }
        // No points may be left over after the fifth line.
        EXPECT_EQ(at, fill.size());
        // The geometry set's curves are left as the caller made them.
        EXPECT_EQ(run.geoSet->manufacturingCurves[0], original);
        // Comparing the lists compares pointers only and would miss a curve trimmed or reversed in
        // place, so the points are compared as well.
        EXPECT_EQ(original[0]->GetPoints(), firstLine);
    }
}

// The first layer is good and the second one fails. The slice count must stay at the one slice put
// in beforehand, so the good layer's slice must not reach the tool path either. Only create()
// stands inside EXPECT_THROW, so making the creator has to accept the broken mesh.
TEST(TPCreatorLayeredAdditive, AFailureInsideTheLayerLoopReachesTheCallerAndAppendsNothing)
{
    Inputs run = BoxWithOneLayer(FillLines(5));
    // A layer surface whose triangle names a point it does not have.
    auto broken = std::make_shared<Mesh>(std::vector<P3>{P3(0, 0, 5), P3(1, 0, 5), P3(0, 1, 5)},
                                         std::vector<meshfixtures::Triangle>{meshfixtures::Tri(0, 1, 7)});
    run.geoSet->machiningMeshes.push_back(broken);
    run.geoSet->manufacturingCurves.emplace_back();
    run.toolPath->AddSlice(std::make_shared<cadcam::Slice>());
    auto creator = TPCreatorFactory::CreateLayeredAdditive(LayeredParams(std::nullopt), run.geoSet, run.toolPath);
    EXPECT_THROW(creator->create(), std::logic_error);
    EXPECT_EQ(run.toolPath->GetSlices().size(), 1u);
}

// Each case spoils one thing in an otherwise usable set-up and expects a logic_error from
// create(), not from the factory, with the tool path still empty.
TEST(AdditiveCreators, RefuseBadInputBeforeAnyWork)
{
    // Comparisons with NaN are false, so a plain test for tolerance <= 0 would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto infill = [](std::int32_t pattern, double stepover) {
        return std::optional<LayeredAdditiveParams::Infill>(LayeredAdditiveParams::Infill{pattern, stepover, false});
    };
    struct Case
    {
        const char* name;
        bool layered;
        LayeredAdditiveParams params;
        bool withBody;
    };
    // Takes the parameters by value, so a case changes its own copy and the shared base set stays
    // good for the next one.
    const auto with = [](LayeredAdditiveParams p, auto change) {
        change(p);
        return p;
    };
    LayeredAdditiveParams plane;
    plane.containmentOffset = 1;
    plane.layerThickness = 0.2;
    plane.wallWidth = 0.4;
    // Width 6 puts the wall at 3 - 3 = 0. Width 4 leaves the wall at 3 - 2 = 1 but puts the infill
    // boundary at 3 - 4 = -1, so that case fails on the infill offset alone.
    const Case cases[] = {
        {"wall offset zero", true, with(LayeredParams(std::nullopt), [](auto& p) { p.wallWidth = 6; }), true},
        {"infill offset negative", true, with(LayeredParams(infill(0, 1)), [](auto& p) { p.wallWidth = 4; }), true},
        {"layered stepover zero", true, LayeredParams(infill(0, 0)), true},
        {"layered tolerance not a number", true, with(LayeredParams(std::nullopt), [&](auto& p) { p.tolerance = nan; }),
         true},
        {"layered without body", true, LayeredParams(std::nullopt), false},
        {"plane offset zero", false, with(plane, [](auto& p) { p.containmentOffset = 0; }), true},
        {"plane layer thickness zero", false, with(plane, [](auto& p) { p.layerThickness = 0; }), true},
        {"plane stepover negative", false, with(plane, [&](auto& p) { p.infill = infill(0, -1); }), true},
        {"plane without body", false, plane, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh inputs for each case, so slices or cleared meshes of one case cannot affect
        // another.
        Inputs run = BoxWithOneLayer(FillLines(5));
        if (!c.withBody)
            run.geoSet->containmentMeshes.clear();
        auto creator = c.layered ? TPCreatorFactory::CreateLayeredAdditive(c.params, run.geoSet, run.toolPath)
                                 : TPCreatorFactory::CreatePlaneLayer(c.params, run.geoSet, run.toolPath);
        EXPECT_THROW(creator->create(), std::logic_error);
        EXPECT_TRUE(run.toolPath->GetSlices().empty());
    }
}

// Patterns 0, 1 and 2 share kind 0 and differ in angle or alternation, 3 gives kind 1, and the
// other values tested, like no infill at all, fall back to kind 2.
TEST(PlaneLayerRecords, InfillPatternsMapToKindAlternationAndAngle)
{
    struct Case
    {
        std::optional<std::int32_t> pattern;
        std::int32_t kind;
        bool alternate;
        double angle;
    };
    const Case cases[] = {{std::nullopt, 2, false, 0}, {0, 0, false, 0}, {1, 0, false, std::numbers::pi / 2},
                          {2, 0, true, 0},             {3, 1, false, 0}, {5, 2, false, 0},
                          {4, 2, false, 0},            {9, 2, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern ? *c.pattern : -1);
        LayeredAdditiveParams params;
        if (c.pattern)
            params.infill = LayeredAdditiveParams::Infill{*c.pattern, 0.7, true};
        const additive::InfillParams infill = camcore::MakeInfillParams(params);
        EXPECT_EQ(infill.kind, c.kind);
        EXPECT_EQ(infill.alternateAngle, c.alternate);
        EXPECT_DOUBLE_EQ(infill.angle, c.angle);
        // The spacing is the stepover when infill is given and 1.0 otherwise.
        EXPECT_DOUBLE_EQ(infill.spacing, c.pattern ? 0.7 : 1.0);
        EXPECT_EQ(infill.connectLinesAlongContour, c.pattern.has_value());
    }
}

// One layer thickness feeds both the first and the later layers, and one wall width both the outer
// and the inner walls. The other values checked are fixed and do not come from the parameters set
// here.
TEST(PlaneLayerRecords, SlicerWallAndTowerGridTakeTheLayerThicknessAndWallWidth)
{
    LayeredAdditiveParams params;
    params.layerThickness = 0.3;
    params.wallWidth = 0.45;
    const additive::PlaneLayerParams records = camcore::MakeLayerCreatorParams(params);
    EXPECT_EQ(records.slicingParams.simplificationMode, 0);
    EXPECT_DOUBLE_EQ(records.slicingParams.simplificationTolerance, 0.005);
    EXPECT_DOUBLE_EQ(records.slicingParams.firstLayerThickness, 0.3);
    EXPECT_DOUBLE_EQ(records.slicingParams.layerThickness, 0.3);
    EXPECT_DOUBLE_EQ(records.slicingParams.slicingTolerance, 1e-6);
    EXPECT_FALSE(records.overhangParams.enabled);
    EXPECT_DOUBLE_EQ(records.overhangParams.angle, std::numbers::pi / 6);
    EXPECT_EQ(records.wallParams.wallCount, 1u);
    EXPECT_DOUBLE_EQ(records.wallParams.outerWallWidth, 0.45);
    EXPECT_DOUBLE_EQ(records.wallParams.wallWidth, 0.45);
    EXPECT_DOUBLE_EQ(records.wallParams.distance, 0);
    EXPECT_EQ(records.infillParams.kind, 2);
}

TEST(AdditiveCreators, ATwentyMillimetrePartGivesOneSlicePerLayerFromBothCreators)
{
    const auto cube = Shared(meshutilsfixtures::Box(20, 20, 20));
    {
        SCOPED_TRACE("plane layers");
        Inputs run;
        run.geoSet->containmentMeshes.push_back(cube);
        LayeredAdditiveParams params;
        params.containmentOffset = 1;
        params.layerThickness = 0.2;
        params.wallWidth = 0.4;
        params.infill = LayeredAdditiveParams::Infill{0, 1.0, false};
        TPCreatorFactory::CreatePlaneLayer(params, run.geoSet, run.toolPath)->create();
        // The offset body reaches from -1 to 21; layers count from z = 0.
        const auto& slices = run.toolPath->GetSlices();
        // 21 / 0.2 = 105 layers, of which 100 lie within the part and five in the offset above it.
        // The last one, k = 104, is at z = 20.9.
        ASSERT_EQ(slices.size(), 105u);
        std::size_t infillPaths = 0;
        for (std::size_t k = 0; k < slices.size(); ++k) {
            SCOPED_TRACE(k);
            const auto& paths = slices[k]->GetPaths();
            ASSERT_FALSE(paths.empty());
            // Paths come in pairs of link and print, so the count is even. Being also not empty, a
            // slice has at least two paths, which makes the access to paths[1] below valid.
            ASSERT_EQ(paths.size() % 2, 0u);
            for (std::size_t i = 0; i < paths.size(); ++i) {
                if (i % 2 == 0) {
                    EXPECT_EQ(paths[i]->GetType(), cadcam::Path::Link);
                    EXPECT_EQ(paths[i]->GetPoints().size(), 1u);
                } else {
                    EXPECT_TRUE(paths[i]->GetType() == cadcam::Path::WallPrint
                                || paths[i]->GetType() == cadcam::Path::InfillPrint);
                    EXPECT_FALSE(paths[i]->GetPoints().empty());
                    infillPaths += paths[i]->GetType() == cadcam::Path::InfillPrint;
                }
                for (const auto& p : paths[i]->GetPoints()) {
                    // A layer is printed at its middle height: k = 0 lies at 0.1, half a thickness
                    // above z = 0.
                    EXPECT_NEAR(p.position.GetZ(), 0.1 + 0.2 * double(k), 1e-9);
                    EXPECT_EQ(p.direction, P3(0, 0, 1));
                }
            }
            EXPECT_EQ(paths[1]->GetType(), cadcam::Path::WallPrint);
        }
        // This is a total over the slices; it does not show that each one has infill.
        EXPECT_GE(infillPaths, slices.size());
    }
    {
        SCOPED_TRACE("curved layers");
        Inputs run;
        run.geoSet->containmentMeshes.push_back(cube);
        for (int k = 0; k < 100; ++k) {
            // Gently curved layer surfaces through the part.
            const double z0 = 0.1 + 0.2 * k;
            // The surface rises at most 0.002 * 16 * 16 = 0.512 towards its edges. Even the last
            // layer, from z0 = 19.9, stays below 20.8, the top of the body grown by the wall
            // offset 1 - 0.2, so each layer cuts the sides in one outline.
            run.geoSet->machiningMeshes.push_back(Shared(meshutilsfixtures::Translated(
                meshutilsfixtures::Grid(9, 4.0, [](double x, double) { return 0.002 * (x - 16) * (x - 16); }),
                P3(-6, -6, z0))));
        }
        run.geoSet->manufacturingCurves.resize(100);
        LayeredAdditiveParams params = LayeredParams(std::nullopt);
        params.containmentOffset = 1;
        params.wallWidth = 0.4;
        TPCreatorFactory::CreateLayeredAdditive(params, run.geoSet, run.toolPath)->create();
        EXPECT_EQ(run.toolPath->GetSlices().size(), 100u);
    }
}

// The offset surfaces of round parts have vertices exactly on some layer
// planes; every layer between the part's bottom and top still gets a wall.
TEST(AdditiveCreators, RoundPartsKeepEveryLayerBetweenTheirBottomAndTop)
{
    const Mesh sphere = meshutilsfixtures::Translated(distfixtures::Sphere(10, 48, 64), P3(0, 0, 10));
    const Mesh torus = Torus(15, 5, 5, 64, 32);
    const struct
    {
        std::string name;
        // Refers to the meshes above, which outlive the table. Shared() copies the mesh for each
        // run.
        const Mesh& part;
        double offset;
        double top;
    } cases[] = {{"sphere", sphere, 0.5, 20}, {"sphere", sphere, 0.3, 20}, {"torus", torus, 0.5, 10},
                 {"torus", torus, 1.0, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " offset " + std::to_string(c.offset));
        Inputs run;
        run.geoSet->containmentMeshes.push_back(Shared(c.part));
        LayeredAdditiveParams params;
        params.containmentOffset = c.offset;
        params.layerThickness = 0.2;
        params.wallWidth = 0.4;
        TPCreatorFactory::CreatePlaneLayer(params, run.geoSet, run.toolPath)->create();
        const auto& slices = run.toolPath->GetSlices();
        ASSERT_GE(slices.size(), std::size_t(c.top / 0.2));
        // Collects the heights of the empty layers, so one failure names them all.
        std::string empty;
        for (std::size_t k = 0; k < slices.size(); ++k) {
            const double z = 0.1 + 0.2 * double(k);
            // Slices above the part may be empty, because the offset body reaches higher than the
            // wall surface. For offset 0.5 the wall lies only 0.5 - 0.2 = 0.3 outside the part.
            if (z < c.top && slices[k]->GetPaths().empty())
                empty += " " + std::to_string(z);
        }
        EXPECT_EQ(empty, "") << "layers without paths at these heights";
    }
}
