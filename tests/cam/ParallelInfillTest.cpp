/*
 * Checks the path from slice polygons to printed layers: hatch lines for one island, then whole
 * layers with walls and infill. CreateLayers takes the slices, one entry per layer, and a start
 * point; each layer begins where the one before ended, which decides the order of its islands.
 * Path type 0 stands for walls and type 4 for infill, and the tests read the order of work from
 * these types. Most expected counts follow from island size divided by line spacing.
 */
#include "AdditiveFixtures.h"

#include "additive/ParallelInfill.h"
#include "additive/PlaneLayers.h"
#include "common/AppLogger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <numbers>

using namespace additive;
using namespace additive_test;

namespace {

InfillParams Infill(double spacing = 0.4)
{
    InfillParams p;
    p.spacing = spacing;
    return p;
}

// Angle of the line from start to end, with negative values raised by pi, so a line gives the same
// angle whichever way it runs: -pi/2 becomes pi/2. The small tolerance keeps a level line with a
// rounding error just below zero from jumping to nearly pi.
double Direction(const cadcam::G2dPolyLine<double>& line)
{
    const auto d = line.GetEndPoint() - line.GetStartPoint();
    double a = std::atan2(d.GetY(), d.GetX());
    // Lines run either way.
    if (a < -1e-9)
        a += std::numbers::pi;
    return a;
}

} // namespace

TEST(ParallelInfillTest, AlternateAngleTurnsOddLayers)
{
    InfillParams p = Infill();
    p.angle = 0.3;
    p.alternateAngle = true;
    ParallelInfill infill(p);
    for (std::uint64_t i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(infill.HatchAngle(true, i), i % 2 ? 0.3 + std::numbers::pi / 2 : 0.3) << i;
    // Changes only the local parameters. The infill built above keeps its own copy and goes on
    // turning odd layers, which the line check below relies on.
    p.alternateAngle = false;
    EXPECT_DOUBLE_EQ(ParallelInfill(p).HatchAngle(true, 1), 0.3);

    // The lines follow the angle, counter-clockwise in the layer's frame.
    infill.SetRegion(1, {Square(0, 0, 10)});
    // Layer 1 is odd, so the angle is 0.3 + pi/2, about 1.87. That lies below pi, so Direction can
    // return it unchanged.
    infill.CreateLines({0, 0}, infill.HatchAngle(true, 1));
    ASSERT_FALSE(infill.Lines().empty());
    for (const auto& line : infill.Lines())
        EXPECT_NEAR(Direction(line), 0.3 + std::numbers::pi / 2, 1e-6);
}

TEST(ParallelInfillTest, PathsOfTypeFourAndNoPathForZeroLength)
{
    ParallelInfill infill(Infill(0.4));
    Layer layer(0, 0.2, 0.1);
    infill.CreateIslandInfill({Rect(0, 0, 4, 2)}, layer);
    // The lines run along x and are stacked over the height of 2: 2 / 0.4 = 5 lines, each with one
    // path and one link leading to it.
    ASSERT_EQ(layer.Paths().size(), 5u);
    ASSERT_EQ(layer.Links().size(), 5u);
    for (const Path& path : layer.Paths()) {
        EXPECT_EQ(path.attributes.type, 4);
        // The line spacing is also the path width, and a wall index of -1 is what infill paths
        // carry.
        EXPECT_EQ(path.attributes.width, 0.4);
        EXPECT_EQ(path.attributes.wallIndex, -1);
    }
    // An empty region: nothing.
    Layer empty(1, 0.2, 0.3);
    infill.CreateIslandInfill({}, empty);
    EXPECT_TRUE(empty.Paths().empty());

    // A hatch of zero length is a one-point line: no path and no link.
    ParallelInfill zero(Infill(0.4));
    cadcam::G2dPolyLine<double> point, line;
    point.AddPoint({1, 1});
    point.AddPoint({1, 1});
    line.AddPoint({0, 0});
    line.AddPoint({2, 0});
    // Sets the lines directly, past the region and CreateLines, so that the zero-length one is
    // sure to reach CreatePaths.
    zero.SetLines({point, line});
    Layer z(0, 0.2, 0.1);
    zero.CreatePaths(true, z);
    EXPECT_EQ(z.Paths().size(), 1u);
    EXPECT_EQ(z.Links().size(), 1u);
}

TEST(ParallelInfillTest, UnsupportedOptionAndContourConnection)
{
    InfillParams p = Infill(0.5);
    p.unsupportedOption = true;
    ParallelInfill todo(p);
    Layer layer(0, 0.2, 0.1);
    EXPECT_THROW(todo.CreateIslandInfill({Rect(0, 0, 4, 4)}, layer), std::logic_error);

    p.unsupportedOption = false;
    ParallelInfill separate(p);
    Layer a(0, 0.2, 0.1);
    separate.CreateIslandInfill({Rect(0, 0, 4, 4)}, a);
    p.connectLinesAlongContour = true;
    p.outlineOffset = 0.25;
    ParallelInfill joined(p);
    Layer b(0, 0.2, 0.1);
    joined.CreateIslandInfill({Rect(0, 0, 4, 4)}, b);
    // 4 / 0.5 = 8 separate lines. Joined along the contour, the same lines form a single path.
    EXPECT_EQ(a.Paths().size(), 8u);
    EXPECT_EQ(b.Paths().size(), 1u);
}

TEST(ParallelInfillTest, SolidSectionsKeepTheSparseFill)
{
    InfillParams p = Infill(0.5);
    p.solidSectionsEnabled = true;
    ParallelInfill infill(p);
    infill.ComputeSolidSections({{Rect(0, 0, 4, 4)}, {Rect(0, 0, 4, 4)}});
    EXPECT_EQ(infill.SolidSections().size(), 2u);
    Layer layer(0, 0.2, 0.1);
    infill.CreateIslandInfill({Rect(0, 0, 4, 4)}, layer);
    // The same 8 lines as the plain 4 by 4 fill with this spacing: the solid sections computed
    // before do not change the infill.
    EXPECT_EQ(layer.Paths().size(), 8u);
}

TEST(OverhangHookTest, FailsOnlyWhenEnabled)
{
    const Layer layer(0, 0.2, 0.1);
    // A disabled hook accepts the layer whatever its angle and adds no regions.
    EXPECT_NO_THROW(OverhangHook(false, std::numbers::pi / 6).CheckLayer(layer));
    EXPECT_TRUE(OverhangHook(false, 0).StartRegion({Rect(0, 0, 1, 1)}).empty());

    PlaneLayerParams params;
    params.slicingParams.layerThickness = params.slicingParams.firstLayerThickness = 0.2;
    params.overhangParams.enabled = true;
    LayerGenerator generator(params);
    std::vector<Layer> layers;
    try {
        CreateLayers(generator, layers, {{Rect(0, 0, 4, 4)}}, {{}}, {0, 0});
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "not implemented");
    }
    // The exception leaves no partly built layer in the output.
    EXPECT_TRUE(layers.empty());
}

namespace {

// The first layer is thicker than the rest, so heights show which thickness was used. Two walls
// let a test see that walls come before infill; kind 0 gives both, kind 2 walls alone.
PlaneLayerParams LayerParams(std::int32_t kind = 0)
{
    PlaneLayerParams params;
    params.slicingParams.firstLayerThickness = 0.3;
    params.slicingParams.layerThickness = 0.2;
    params.wallParams.wallCount = 2;
    params.wallParams.outerWallWidth = params.wallParams.wallWidth = 0.4;
    params.infillParams.kind = kind;
    params.infillParams.spacing = 0.4;
    return params;
}

// Walls, then infill, island by island: no wall after an island's infill
// unless a new island began (its walls start far from the last infill).
std::vector<std::int32_t> Types(const Layer& layer)
{
    std::vector<std::int32_t> types;
    for (const Path& path : layer.Paths())
        types.push_back(path.attributes.type);
    return types;
}

} // namespace

TEST(CreateLayersTest, HeightsOrderAndFlow)
{
    PlaneLayerParams params = LayerParams();
    LayerGenerator generator(params);
    std::vector<Layer> layers;
    const LayerPolylines slices{{Rect(0, 0, 5, 5)}, {}, {Rect(0, 0, 5, 5)}};
    CreateLayers(generator, layers, slices, {{}, {}, {}}, {0, 0});
    // The middle slice has no island but still gets its layer, so indices and heights stay in step
    // with the slices.
    ASSERT_EQ(layers.size(), 3u);
    // Z is the middle of the layer: 0.3 / 2 = 0.15 for the first, and 0.3 + 0.2 / 2 for the
    // second.
    EXPECT_DOUBLE_EQ(layers[0].Z(), 0.15);
    EXPECT_DOUBLE_EQ(layers[1].Z(), 0.3 + 0.1);
    EXPECT_DOUBLE_EQ(layers[0].Thickness(), 0.3);
    EXPECT_EQ(layers[0].Index(), 0u);
    const auto types = Types(layers[0]);
    ASSERT_GT(types.size(), 2u);
    EXPECT_EQ(types[0], 0);
    EXPECT_EQ(types[1], 0);
    EXPECT_EQ(types[2], 4);
    // With a single island, "walls first" means that the types never fall from 4 back to 0. With
    // several islands this would not hold.
    EXPECT_TRUE(std::is_sorted(types.begin(), types.end()));
    // The empty layer ends where it starts, which is where layer 0 ended.
    EXPECT_TRUE(layers[1].Paths().empty());
    EXPECT_EQ(layers[1].StartPoint(), layers[0].EndPoint());
    EXPECT_EQ(layers[2].StartPoint(), layers[0].EndPoint());

    // Walls only for kind 2.
    LayerGenerator wallsOnly(LayerParams(2));
    CreateLayers(wallsOnly, layers, slices, {{}, {}, {}}, {0, 0});
    for (const Layer& layer : layers)
        for (const Path& path : layer.Paths())
            EXPECT_EQ(path.attributes.type, 0);

    // The vector still holds three layers from the call before, so this shows that CreateLayers
    // replaces its contents instead of adding to them.
    CreateLayers(wallsOnly, layers, {}, {}, {0, 0});
    EXPECT_TRUE(layers.empty());
}

// The walls' progress lines come island by island in print order, each
// island's rings, then its paths, then its inner region, layer after layer,
// although the rings of all layers are made beforehand on threads.
TEST(CreateLayersTest, WallLogLinesComeInLayerOrder)
{
    auto& log = vtl::AppLogger::inst();
    if (!log.isEnabled(vtl::LogLevel::info) || log.file().empty())
        GTEST_SKIP() << "the application log does not keep info lines here";
    // The log may already hold lines from earlier work. Reading starts at this size, so only lines
    // written by the call below are counted.
    const auto before = std::filesystem::file_size(log.file());
    LayerGenerator generator(LayerParams());
    std::vector<Layer> layers;
    const LayerPolylines slices{{Rect(0, 0, 5, 5)}, {Rect(0, 0, 5, 5)}, {Rect(0, 0, 5, 5)}};
    CreateLayers(generator, layers, slices, {{}, {}, {}}, {0, 0});
    std::ifstream in(log.file());
    in.seekg(std::streamoff(before));
    std::string kinds, line;
    while (std::getline(in, line)) {
        char kind = 0;
        if (line.find("PerimeterCreator::CreateInner: ") != std::string::npos)
            kind = 'I';
        else if (line.find("PerimeterCreator::Create: ") != std::string::npos)
            kind = 'P';
        else if (line.find("Wall::CreatePath: ") != std::string::npos)
            kind = 'W';
        // Repeated lines of one kind count once, so the result does not depend on how many lines
        // the two walls of an island write.
        if (kind != 0 && (kinds.empty() || kinds.back() != kind))
            kinds += kind;
    }
    // One island per layer gives rings, paths and inner region once per layer, three times over.
    // Lines written from the threads in mixed order would break the pattern.
    EXPECT_EQ(kinds, "PWIPWIPWI");
}

// Bad wall parameters end the layers before the first one is looked at,
// also where no layer has an island and where the overhang hook would
// refuse the first layer.
TEST(CreateLayersTest, BadWallParametersFailBeforeAnyLayer)
{
    const std::string message = "Invalid acceptable self overlapping factor, 0 <= overlapFactor <= 1 is valid.";
    for (const bool overhang : {false, true}) {
        SCOPED_TRACE(overhang);
        PlaneLayerParams params = LayerParams();
        params.wallParams.overlapFactor = 1.2;
        params.overhangParams.enabled = overhang;
        LayerGenerator generator(params);
        std::vector<Layer> layers;
        // With the overhang hook on there is one layer with an island, which the hook would
        // refuse; with it off there are two layers without any island.
        const LayerPolylines slices = overhang ? LayerPolylines{{Rect(0, 0, 5, 5)}} : LayerPolylines{{}, {}};
        try {
            CreateLayers(generator, layers, slices, LayerPolylines(slices.size()), {0, 0});
            ADD_FAILURE() << "no error";
        } catch (const std::logic_error& e) {
            // The text tells which check came first: the overhang hook would have reported "not
            // implemented".
            EXPECT_EQ(e.what(), message);
        }
        EXPECT_TRUE(layers.empty());
    }
}

TEST(CreateLayersTest, EachIslandIsFilledWithinItself)
{
    // The slice gives the far island first; the first layer prints the near
    // one first, the second starts where the first ended, at the far one.
    const LayerPolylines slices(2, {Rect(20, 20, 26, 26), Rect(0, 0, 3, 3)});
    LayerGenerator generator(LayerParams());
    std::vector<Layer> layers;
    CreateLayers(generator, layers, slices, {{}, {}}, {0, 0});
    ASSERT_EQ(layers.size(), 2u);
    for (const Layer& layer : layers) {
        // near follows the latest wall, and since walls come before infill within an island, it
        // names the island that the next infill belongs to. The two "first" flags can only be set
        // before any infill is seen, so they record which island opened the layer.
        bool near = false, infill = false, nearFirst = false, farFirst = false;
        for (const Path& path : layer.Paths()) {
            ASSERT_FALSE(path.points.empty());
            if (path.attributes.type == 0) {
                near = path.points.front().GetX() < 10;
                nearFirst |= !infill && near;
                farFirst |= !infill && !near;
                continue;
            }
            infill = true;
            for (const auto& p : path.points) {
                // Both squares lie on the diagonal, so one pair of bounds serves x and y.
                const double low = near ? 0 : 20, high = near ? 3 : 26;
                EXPECT_TRUE(p.GetX() > low && p.GetX() < high && p.GetY() > low && p.GetY() < high)
                    << p.GetX() << " " << p.GetY() << (near ? " in the near island" : " in the far island");
            }
        }
        // Without this the bounds check would pass unnoticed on a layer that has no infill at all.
        EXPECT_TRUE(infill);
        EXPECT_TRUE(&layer == &layers[0] ? nearFirst : farFirst) << "layer " << layer.Index();
    }
}

TEST(CreateLayersTest, GoldenLShapedStack)
{
    // Two layers of an L and a square island beside it; alternate angle on.
    cadcam::G2dPolyLine<double> l;
    for (const auto& p : std::vector<cadcam::TPoint2d<double>>{{0, 0}, {4, 0}, {4, 1.6}, {1.6, 1.6}, {1.6, 4}, {0, 4}})
        l.AddPoint(p);
    l.Close();
    PlaneLayerParams params = LayerParams();
    params.infillParams.alternateAngle = true;
    // Wide spacing and a single wall keep the list short enough to check by hand.
    params.infillParams.spacing = 0.8;
    params.wallParams.wallCount = 1;
    LayerGenerator generator(params);
    std::vector<Layer> layers;
    const LayerPolylines slices{{l, Rect(6, 0, 7.6, 1.6)}, {l, Rect(6, 0, 7.6, 1.6)}};
    CreateLayers(generator, layers, slices, {{}, {}}, {10, 0});

    // type:points per path, first and last point rounded to 1e-3.
    std::vector<std::string> golden;
    for (const Layer& layer : layers) {
        std::string line;
        for (const Path& path : layer.Paths()) {
            char text[96];
            std::snprintf(text, sizeof text, "%d:%zu(%.3f,%.3f)-(%.3f,%.3f) ", path.attributes.type,
                          path.points.size(), path.points.front().GetX(), path.points.front().GetY(),
                          path.points.back().GetX(), path.points.back().GetY());
            line += text;
        }
        golden.push_back(line);
    }
    // The wall's centre line lies half its width inside the outline: 7.6 - 0.2 = 7.4 and 1.6 - 0.2
    // = 1.4. Each hatch path holds one point, so its first and last agree. In the L the hatches
    // step by 0.8 in y on layer 0 (0.8, 1.6, 2.4, 3.2) and in x on layer 1 (3.2 down to 0.8),
    // which shows the quarter turn between layers.
    const std::vector<std::string> expected{
        "0:4(7.400,1.400)-(7.400,0.200) 4:1(7.200,0.800)-(7.200,0.800) 0:8(3.800,1.400)-(3.800,0.800) "
        "4:1(3.600,0.800)-(3.600,0.800) 4:1(0.400,1.600)-(0.400,1.600) 4:1(1.200,2.400)-(1.200,2.400) "
        "4:1(0.400,3.200)-(0.400,3.200) ",
        "0:8(0.200,0.200)-(0.200,3.200) 4:1(3.200,1.200)-(3.200,1.200) 4:1(2.400,0.400)-(2.400,0.400) "
        "4:1(1.600,1.200)-(1.600,1.200) 4:1(0.800,0.400)-(0.800,0.400) 0:5(6.200,0.200)-(6.200,0.400) "
        "4:1(6.800,1.200)-(6.800,1.200) "};
    EXPECT_EQ(golden, expected);
    // The square island is nearer the start, so it comes first; layer 1
    // starts where layer 0 ended, at the L.
    EXPECT_EQ(layers[0].Links().front().target.GetX() >= 6, true);
}
