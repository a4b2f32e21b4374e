/*
 * Tests how the grid of instructions against angles becomes coloured triangles, without a window
 * or a scene graph. The settings and the grid go into a GridPicture, generateVertices turns that
 * into six vertices per drawn cell or marker, and GridNode packs them into batches; most tests
 * call these steps directly. Others call the item's updatePaintNode as the renderer would, passing
 * the node of the last call back in, and check when it is kept, rebuilt or deleted.
 */
#include "plugins/taskdata/model/GridRenderer.h"
#include "plugins/taskdata/model/OptimizeModel.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QSGGeometry>
#include <QSGGeometryNode>

#include <algorithm>
#include <tuple>

namespace taskdatatest {
namespace {

using plugin::taskdata::batchSizes;
using plugin::taskdata::cellColor;
using plugin::taskdata::generateVertices;
using plugin::taskdata::GridBlock;
using plugin::taskdata::GridColor;
using plugin::taskdata::GridNode;
using plugin::taskdata::GridPicture;
using plugin::taskdata::GridRenderer;
using plugin::taskdata::GridVertex;
using plugin::taskdata::OptimizeGrid;
using plugin::taskdata::rowBand;

// These have to match the colours of the model's legend items, since one test compares the picture
// made from the model with them.
constexpr GridColor kUnreachable{199, 58, 58, 255};
constexpr GridColor kCollision{110, 188, 37, 255};
constexpr GridColor kSingularity{240, 24, 230, 255};
constexpr GridColor kWristFlip{244, 182, 35, 255};
constexpr GridColor kJointLimited{30, 144, 216, 255};

// The operator lives in this test's namespace, where the templates behind EXPECT_EQ would not find
// it. That is why colours are compared with EXPECT_TRUE(a == b).
bool operator==(GridColor a, GridColor b)
{
    return std::tie(a.r, a.g, a.b, a.a) == std::tie(b.r, b.g, b.b, b.a);
}

// Orders vertices by position first and colour second. The tuple holds references, so it is valid
// only as long as the vertex is.
auto key(const GridVertex& v)
{
    return std::tie(v.x, v.y, v.r, v.g, v.b, v.a);
}

// A picture of `columns` instructions x 51 angles on a 400 x 300 item with
// every legend item on.
GridPicture pictureOf(const OptimizeGrid& grid)
{
    GridPicture p;
    p.grid = &grid;
    // One unit per instruction, so the columns fill the width: a grid of 4 gives columns of 100
    // pixels.
    p.xMax = double(grid.size());
    p.width = 400;
    p.height = 300;
    p.unreachable = kUnreachable;
    p.collision = kCollision;
    p.singularity = kSingularity;
    p.wristFlip = kWristFlip;
    p.jointLimited = kJointLimited;
    // Status 0 draws no marker, so a test sees cells alone until it sets other statuses.
    p.statuses.assign(grid.size(), 0);
    p.curve.assign(grid.size(), 0.0f);
    return p;
}

// updatePaintNode is protected in the item; making it public here lets a test act as the render
// loop.
class Probe : public GridRenderer {
public:
    using GridRenderer::updatePaintNode;
};

TEST(GridRenderer, VerticesAreSplitIntoBatchesOf65532)
{
    // 65532 is the largest multiple of 6 that 16-bit indexing can cover (10922 x 6), so no cell is
    // split between two batches. 70002 vertices leave 4470 for the second one.
    EXPECT_EQ(batchSizes(70002), (std::vector<std::size_t>{65532, 4470}));
    EXPECT_EQ(batchSizes(65532), (std::vector<std::size_t>{65532}));
    EXPECT_TRUE(batchSizes(0).empty());

    std::vector<GridVertex> vertices(70002);
    // Each vertex carries its own index as x, which shows below where the second batch begins.
    // Floats hold whole numbers of this size exactly.
    for (std::size_t i = 0; i < vertices.size(); ++i)
        vertices[i].x = float(i);
    GridNode node;
    node.buildBatches(vertices);
    ASSERT_EQ(node.childCount(), 2);
    ASSERT_EQ(node.batches().size(), 2u);
    const QSGGeometry* second = node.batches()[1]->geometry();
    EXPECT_EQ(node.batches()[0]->geometry()->vertexCount(), 65532);
    EXPECT_EQ(second->vertexCount(), 4470);
    EXPECT_EQ(second->indexCount(), 0);
    EXPECT_EQ(second->indexType(), int(QSGGeometry::UnsignedShortType));
    EXPECT_EQ(second->drawingMode(), QSGGeometry::DrawTriangles);
    // The second batch carries on where the first stopped.
    EXPECT_EQ(second->vertexDataAsColoredPoint2D()[0].x, 65532.0f);
    node.clearBatches();
    EXPECT_EQ(node.childCount(), 0);
}

TEST(GridRenderer, NoNodeWithoutAModelOrWithoutASize)
{
    Probe item;
    item.setSize({200, 100});
    auto* old = new GridNode;
    // The call takes over the old node: once it has returned null, the pointer must not be used or
    // deleted again.
    EXPECT_EQ(item.updatePaintNode(old, nullptr), nullptr);  // deletes the old node

    plugin::taskdata::OptimizeModel model;
    item.setModel(&model);
    QSGNode* node = item.updatePaintNode(nullptr, nullptr);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->childCount(), 0);  // no grid yet
    item.setHeight(0);
    // An item without height has nothing to draw, so the node is given up; the next call therefore
    // starts from null.
    EXPECT_EQ(item.updatePaintNode(node, nullptr), nullptr);
    item.setSize({200, 100});
    node = item.updatePaintNode(nullptr, nullptr);
    ASSERT_NE(node, nullptr);
    item.setWidth(0);
    EXPECT_EQ(item.updatePaintNode(node, nullptr), nullptr);
}

// A new curve alone keeps the node: the grid is rebuilt on the frame after a
// refresh, a size change or a new model.
TEST(GridRenderer, ANewCurveWaitsForTheNextRefresh)
{
    Probe item;
    item.setSize({200, 100});
    plugin::taskdata::OptimizeModel model;
    item.setModel(&model);
    // This first call uses up the rebuild that the new model and size asked for. Without it, the
    // call after setCurveValues would rebuild and clear the batch.
    auto* node = static_cast<GridNode*>(item.updatePaintNode(nullptr, nullptr));
    ASSERT_NE(node, nullptr);
    // Stands for the batches of the last rebuild; a rebuild of the empty model clears them.
    node->buildBatches(std::vector<GridVertex>(6));
    ASSERT_EQ(node->batches().size(), 1u);
    item.setCurveValues({1.5, -2});
    EXPECT_EQ(item.updatePaintNode(node, nullptr), node);
    EXPECT_EQ(node->batches().size(), 1u);
    // Only now is a rebuild due. The same node comes back, but emptied, because the model has no
    // grid.
    item.refresh();
    EXPECT_EQ(item.updatePaintNode(node, nullptr), node);
    EXPECT_TRUE(node->batches().empty());
    // No scene graph owns the node here, so the test has to delete it.
    delete node;
}

TEST(GridRenderer, TheModelsValuesAndCheckedLegendItemsMakeThePicture)
{
    Probe item;
    item.setSize({200, 100});
    plugin::taskdata::OptimizeModel model;
    item.setModel(&model);
    item.setThreadCount(3);
    // An unchecked legend item reaches the picture as a missing colour, which is how the drawing
    // knows to leave that kind out.
    model.collision()->setProperty("checked", false);
    item.setCurveValues({1.5, -2});
    const GridPicture p = item.picture();
    // The picture points at the model's grid instead of copying it, so it must not outlive the
    // model.
    EXPECT_EQ(p.grid, &model.grid());
    EXPECT_EQ(p.yMax, 180);
    EXPECT_EQ(p.yMin, -180);
    EXPECT_EQ(p.width, 200);
    EXPECT_EQ(p.threadCount, 3);
    ASSERT_TRUE(p.unreachable);
    EXPECT_TRUE(*p.unreachable == kUnreachable);  // "#c73a3a"
    EXPECT_FALSE(p.collision);
    ASSERT_TRUE(p.jointLimited);
    EXPECT_TRUE(*p.jointLimited == kJointLimited);
    EXPECT_EQ(p.curve, (std::vector<float>{1.5f, -2.0f}));
}

TEST(GridRenderer, AllLegendItemsOffMakeNoVertices)
{
    // Each cell is bad in three ways and each status asks for a marker. The first call proves that
    // there is something to draw, so the empty result later comes from the legend alone.
    OptimizeGrid grid(5, std::vector<GridBlock>(51, GridBlock{false, true, true}));
    GridPicture p = pictureOf(grid);
    p.statuses.assign(5, 3);
    std::vector<GridVertex> vertices;
    generateVertices(p, vertices);
    EXPECT_FALSE(vertices.empty());

    p.unreachable = p.collision = p.singularity = p.wristFlip = p.jointLimited = std::nullopt;
    vertices.clear();
    generateVertices(p, vertices);
    EXPECT_TRUE(vertices.empty());
    GridNode node;
    node.buildBatches(vertices);
    EXPECT_EQ(node.childCount(), 0);
}

TEST(GridRenderer, CellsTakeTheColourOfTheFirstCheckedItemThatMarksThem)
{
    // The block's values are reachable, collision and singular, in that order. The cases fix the
    // precedence: unreachable first, then singularity, then collision. With an item off, the next
    // one that marks the cell decides.
    struct Case {
        GridBlock block;
        bool unreachableOn;
        std::optional<GridColor> expected;
    };
    const Case cases[] = {
        {{false, false, true}, true, kUnreachable},
        {{false, false, true}, false, kSingularity},
        {{false, true, false}, true, kUnreachable},
        {{false, true, false}, false, kCollision},
        {{true, true, true}, true, kSingularity},
        {{true, true, false}, true, kCollision},
        {{true, false, false}, true, std::nullopt},
        {{false, false, false}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.block.reachable << c.block.collision << c.block.singular << " unreachable "
                                          << c.unreachableOn);
        const OptimizeGrid grid(1, std::vector<GridBlock>(51, c.block));
        GridPicture p = pictureOf(grid);
        if (!c.unreachableOn)
            p.unreachable = std::nullopt;
        // The cells are alike, so the indexes are free; row 25 is the angle -180 + 25 x 7.2 = 0.
        const auto color = cellColor(p, 0, 25);
        // Has to stop the case on a mismatch, because the next step reads the expected colour
        // whenever one was returned.
        ASSERT_EQ(color.has_value(), c.expected.has_value());
        if (color)
            EXPECT_TRUE(*color == *c.expected);
    }
}

TEST(GridRenderer, ACellIsOneColumnWideAndCentredOnItsAngle)
{
    // A default block draws nothing, so the single changed cell accounts for the six vertices.
    OptimizeGrid grid(4, std::vector<GridBlock>(51));
    grid[2][30].reachable = false;  // instruction index 2, angle -180 + 30 x 7.2 = 36
    GridPicture p = pictureOf(grid);
    std::vector<GridVertex> vertices;
    generateVertices(p, vertices);
    ASSERT_EQ(vertices.size(), 6u);
    const float w = 100;          // 400 px / 4 instructions
    const float h = 7.2f * 300 / 360;  // one angle step
    // Angle 36 lies 144 degrees below the top, at 120 pixels. A step is 6 pixels high, so the cell
    // runs from 117 to 123.
    const float top = (180 - 36) * 300.0f / 360 - h / 2;
    EXPECT_FLOAT_EQ(vertices[0].x, 200);
    EXPECT_FLOAT_EQ(vertices[0].y, top);
    EXPECT_FLOAT_EQ(vertices[2].x, 200 + w);  // C
    EXPECT_NEAR(vertices[2].y, top + h, 1e-4);
    EXPECT_FLOAT_EQ(vertices[5].x, 200);  // D
    EXPECT_EQ(vertices[0].r, kUnreachable.r);
}

TEST(GridRenderer, WorkersShareTheRowsAndDrawTheSameCells)
{
    // Bands exclude their end. A resolution of 50 means 51 rows; shared by 8 workers, that is 7
    // rows each (51 / 8 rounded up), and the last worker gets the 2 left over, 49 and 50.
    EXPECT_EQ(rowBand(0, 1, 50).begin, 0);
    EXPECT_EQ(rowBand(0, 1, 50).end, 51);
    EXPECT_EQ(rowBand(0, 8, 50).end, 7);
    EXPECT_EQ(rowBand(7, 8, 50).begin, 49);
    EXPECT_EQ(rowBand(7, 8, 50).end, 51);

    // Every fourth cell bad, in all three ways by turns.
    OptimizeGrid grid(13, std::vector<GridBlock>(51));
    std::size_t bad = 0;
    for (std::size_t x = 0; x < grid.size(); ++x)
        for (std::size_t y = 0; y < 51; ++y)
            if ((x + y) % 4 == 0) {
                // Row remainder 0 makes the cell unreachable, 1 a collision and 2 singular, so a
                // bad cell has exactly one fault.
                grid[x][y] = GridBlock{y % 3 != 0, y % 3 == 1, y % 3 == 2};
                ++bad;
            }
    auto drawn = [&](int threads) {
        GridPicture p = pictureOf(grid);
        p.threadCount = threads;
        std::vector<GridVertex> vertices;
        generateVertices(p, vertices);
        // The order of the vertices may depend on how the rows were shared out, so both results
        // are sorted before they are compared.
        std::sort(vertices.begin(), vertices.end(), [](const auto& a, const auto& b) { return key(a) < key(b); });
        return vertices;
    };
    const auto one = drawn(1);
    const auto eight = drawn(8);
    ASSERT_EQ(one.size(), eight.size());
    EXPECT_EQ(one.size(), 6 * bad);
    EXPECT_TRUE(std::equal(one.begin(), one.end(), eight.begin(),
                           [](const auto& a, const auto& b) { return key(a) == key(b); }));
}

TEST(GridRenderer, MarkersSitOnTheCurveAndNeverOnTheFirstInstruction)
{
    OptimizeGrid grid(4, std::vector<GridBlock>(51));
    GridPicture p = pictureOf(grid);
    // With the cell colours off, the vertices that remain belong to markers: two of them, six
    // vertices each.
    p.unreachable = p.collision = p.singularity = std::nullopt;
    p.statuses = {3, 2, 3, -1};  // the first would be a joint limit, the fourth has no record
    p.curve = {0, 90, -45, 0};
    std::vector<GridVertex> vertices;
    generateVertices(p, vertices);
    ASSERT_EQ(vertices.size(), 12u);
    std::sort(vertices.begin(), vertices.end(), [](const auto& a, const auto& b) { return key(a) < key(b); });
    // A marker is 30 degrees high, here 25 pixels, and centred on the curve: at 90 degrees the
    // centre is at 75 and the top at 62.5.
    const float h = 30 * 300.0f / 360;
    // Instruction 2, a wrist flip at 90 degrees; instruction 3, a joint limit at -45.
    EXPECT_FLOAT_EQ(vertices[0].x, 100);
    EXPECT_FLOAT_EQ(vertices[0].y, 90 * 300.0f / 360 - h / 2);
    EXPECT_EQ(vertices[0].r, kWristFlip.r);
    // After sorting by x, the last vertex is on the right edge of instruction 3's column, which
    // spans 200 to 300.
    EXPECT_FLOAT_EQ(vertices.back().x, 300);
    EXPECT_EQ(vertices.back().r, kJointLimited.r);

    // Joint limits come before wrist flips; a transparent colour draws nothing.
    p.statuses = {0, 3, 0, 0};
    p.jointLimited = GridColor{0, 0, 0, 0};
    vertices.clear();
    generateVertices(p, vertices);
    EXPECT_TRUE(vertices.empty());
    // Markers start only at instruction 1 of a column, and never at or past
    // the right edge, however coarse the columns.
    p.jointLimited = kJointLimited;
    p.statuses = {3, 3, 3, 3};
    // Columns now begin at indexes 0 and 3. The second starts at x = 300 and, three instructions
    // wide, would reach 600 if it were not cut off at the item's right edge of 400.
    p.xBlockStep = 3;
    vertices.clear();
    generateVertices(p, vertices);
    ASSERT_EQ(vertices.size(), 6u);  // columns at instructions 1 and 4: only 4 is marked
    EXPECT_FLOAT_EQ(vertices[0].x, 300);
    EXPECT_LT(vertices[1].x, 400.5f);
}

TEST(GridRenderer, DegenerateRangesAndGridsSmallerThanTheSettingsDrawSafely)
{
    OptimizeGrid grid(4, std::vector<GridBlock>(51, GridBlock{false, false, false}));
    GridPicture p = pictureOf(grid);
    std::vector<GridVertex> vertices;
    // The height is divided over the angle range, so a range of 0 gives no scale and nothing may
    // be drawn.
    p.yMax = p.yMin = 0;  // a range of 0
    generateVertices(p, vertices);
    EXPECT_TRUE(vertices.empty());
    // Settings changed after the grid was computed: only the cells it has.
    p = pictureOf(grid);
    // These settings ask for 10 columns and 101 rows, while the grid holds 4 x 51 cells. Drawing
    // has to stop at the grid's own size, which gives 204 cells and 1224 vertices.
    p.xMax = 10;
    p.yResolution = 100;
    generateVertices(p, vertices);
    EXPECT_EQ(vertices.size(), 6u * 4 * 51);
}

}  // namespace
}  // namespace taskdatatest
