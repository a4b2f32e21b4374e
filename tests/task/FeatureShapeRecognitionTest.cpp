/*
 * Builds contours from Open CASCADE edges and wires, hands them to FeatureShapeBuilder::Create
 * with a normal and a pose, and checks what comes back. Contours that fit no kind give a null
 * pointer, so the tests narrow the result to the expected kind and assert that it is not null
 * before reading dimensions. The geometry helpers fix where a contour starts and which way it
 * runs, because start point, first edge direction and turning sense are checked along with size.
 * The centre frame is checked through its rotated axes: z is the feature's normal, x its long
 * direction or the direction to a circle's start.
 */
#include "task/FeatureShape.h"
#include "task/FeatureShapeBuilder.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace tasktest {
namespace feature_shape_recognition_test {
namespace {

using vtl::rob::DirTemplate;
using vtl::rob::OrientTemplate;
using vtl::rob::PoseTemplate;
using vtl::rob::PosTemplate;
using vtl::rob::Vec3Template;
using namespace vtl::task;

constexpr double pi = std::numbers::pi;
const gp_Dir up(0, 0, 1);

// With the x direction held at (1, 0, 0), flipping the axis to -Z reverses the travel without
// moving the start. At (10, 0, 0) the edge leaves along +Y when counter-clockwise and along -Y
// when clockwise.
TopoDS_Edge circleEdge(double radius, bool counterClockwise = true)
{
    // Both senses start at (radius, 0, 0).
    const gp_Circ circle(gp_Ax2(gp_Pnt(0, 0, 0), counterClockwise ? up : gp_Dir(0, 0, -1), gp_Dir(1, 0, 0)), radius);
    return BRepBuilderAPI_MakeEdge(circle).Edge();
}

// The circle's axis is up, so the arc runs counter-clockwise from the first point to the second;
// swapping them gives the other part of the circle, not the same arc backwards. Both points must
// lie on the circle, as (15, -10, 0) and (20, -5, 0) do for centre (15, -5, 0) and radius 5.
TopoDS_Edge arc(gp_Pnt center, double radius, gp_Pnt from, gp_Pnt to)
{
    return BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(center, up), radius), from, to).Edge();
}

TopoDS_Edge line(gp_Pnt from, gp_Pnt to)
{
    return BRepBuilderAPI_MakeEdge(from, to).Edge();
}

TopoDS_Wire polygonWire(const std::vector<gp_Pnt>& corners)
{
    BRepBuilderAPI_MakePolygon polygon;
    for (const gp_Pnt& p : corners)
        polygon.Add(p);
    // Adds the side from the last corner back to the first, so callers must not repeat the first
    // corner.
    polygon.Close();
    return polygon.Wire();
}

TopoDS_Wire wireOf(const std::vector<TopoDS_Edge>& edges)
{
    BRepBuilderAPI_MakeWire wire;
    // An edge can only be added if it touches the wire built so far, so the list has to be in
    // travel order. After a disconnected edge, Wire() throws.
    for (const TopoDS_Edge& edge : edges)
        wire.Add(edge);
    return wire.Wire();
}

// The phase turns the whole polygon. With the default and a circumradius of 10 the first corner is
// near (9.55, 2.96), not on the x axis, so the expected starts and directions are not axis-aligned
// by accident.
std::vector<gp_Pnt> regularCorners(int sides, double circumradius, double phase = 0.3)
{
    std::vector<gp_Pnt> corners;
    for (int i = 0; i < sides; ++i) {
        const double t = phase + 2 * pi * i / sides;
        corners.emplace_back(circumradius * std::cos(t), circumradius * std::sin(t), 0);
    }
    return corners;
}

void expectPos(const PosTemplate<double>& actual, double x, double y, double z, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
    EXPECT_NEAR(actual.z, z, tolerance);
}

void expectDir(const DirTemplate<double>& actual, double x, double y, double z, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
    EXPECT_NEAR(actual.z, z, tolerance);
}

DirTemplate<double> normalOf(const FeatureShape& shape)
{
    return shape.center().rotation() * DirTemplate<double>(0, 0, 1);
}

// The cast gives null both for a null shape and for a shape of another kind, so a single ASSERT_NE
// covers "not recognised" and "recognised as something else".
template <typename Kind>
std::shared_ptr<Kind> as(const std::shared_ptr<FeatureShape>& shape)
{
    return std::dynamic_pointer_cast<Kind>(shape);
}

TEST(FeatureRecognition, NothingToRecognise)
{
    // The spelled-out vector type selects the edge-list overload; a bare {} could just as well
    // mean an empty wire.
    EXPECT_EQ(FeatureShapeBuilder::Create(std::vector<TopoDS_Edge>{}, up, {}), nullptr);
    EXPECT_EQ(FeatureShapeBuilder::Create(TopoDS_Wire(), up, {}), nullptr);
    EXPECT_EQ(FeatureShapeBuilder::Create({line({0, 0, 0}, {10, 0, 0})}, up, {}), nullptr);
}

// A circle need not be closed or come as one edge: the half arc alone yields the same diameter,
// start, centre and sense as the full circle.
TEST(FeatureRecognition, CircleWholeSplitOrHalf)
{
    const gp_Pnt east(10, 0, 0);
    const gp_Pnt west(-10, 0, 0);
    const gp_Circ circle(gp_Ax2(gp_Pnt(0, 0, 0), up), 10);
    // Seen along the up axis, east to west passes through (0, 10, 0) and west to east through (0,
    // -10, 0), so the two halves join into one counter-clockwise circle.
    const TopoDS_Edge firstHalf = BRepBuilderAPI_MakeEdge(circle, east, west).Edge();
    const TopoDS_Edge secondHalf = BRepBuilderAPI_MakeEdge(circle, west, east).Edge();
    struct Case
    {
        const char* what;
        std::vector<TopoDS_Edge> edges;
    };
    const Case cases[] = {
        {"one edge", {circleEdge(10)}},
        {"split in two", {firstHalf, secondHalf}},
        {"half arc", {firstHalf}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto circleShape = as<Circle>(FeatureShapeBuilder::Create(c.edges, up, {}));
        ASSERT_NE(circleShape, nullptr);
        EXPECT_NEAR(circleShape->diameter(), 20.0, 1e-6);
        expectPos(circleShape->start(), 10, 0, 0);
        expectDir(circleShape->firstEdgeDir(), 0, 1, 0);
        EXPECT_TRUE(circleShape->isCCW());
        expectPos(circleShape->center().pos, 0, 0, 0);
        expectDir(normalOf(*circleShape), 0, 0, 1);
        // The centre frame's x axis points at the start.
        expectDir(circleShape->center().rotation() * DirTemplate<double>(1, 0, 0), 1, 0, 0);
    }

    // A reversed edge is travelled from its last point back.
    const auto backwards =
        as<Circle>(FeatureShapeBuilder::Create({TopoDS::Edge(firstHalf.Reversed())}, up, {}));
    ASSERT_NE(backwards, nullptr);
    EXPECT_NEAR(backwards->diameter(), 20.0, 1e-6);
    // The reversed half leaves (-10, 0, 0) upwards, passes (0, 10, 0) and ends at (10, 0, 0). That
    // is clockwise about up, and the first direction is +Y, the opposite of the arc's own tangent
    // there.
    EXPECT_FALSE(backwards->isCCW());
    expectPos(backwards->start(), -10, 0, 0);
    expectDir(backwards->firstEdgeDir(), 0, 1, 0);

    // The same circle as a wire, and clockwise about the given normal.
    const auto fromWire = FeatureShapeBuilder::Create(wireOf({circleEdge(10)}), up, {});
    ASSERT_NE(as<Circle>(fromWire), nullptr);
    const auto clockwise = FeatureShapeBuilder::Create({circleEdge(10, false)}, up, {});
    ASSERT_NE(as<Circle>(clockwise), nullptr);
    EXPECT_FALSE(clockwise->isCCW());
    expectPos(clockwise->start(), 10, 0, 0);
    expectDir(clockwise->firstEdgeDir(), 0, -1, 0);
    // The frame takes its side from the normal passed in, not from the circle's own -Z axis, so
    // only the flag and the first direction show the clockwise travel.
    expectDir(normalOf(*clockwise), 0, 0, 1);
}

TEST(FeatureRecognition, OppositeNormalAndPlacement)
{
    // The normal is deliberately not perpendicular to the circle. It only chooses the side of the
    // contour's plane: the frame's normal comes out as exactly (0, 0, -1). Start and first
    // direction stay where the edge puts them, while the same travel now counts as clockwise.
    const auto seenFromBelow = FeatureShapeBuilder::Create({circleEdge(10)}, gp_Dir(0.1, 0, -1), {});
    ASSERT_NE(as<Circle>(seenFromBelow), nullptr);
    EXPECT_NEAR(as<Circle>(seenFromBelow)->diameter(), 20.0, 1e-6);
    EXPECT_FALSE(seenFromBelow->isCCW());
    expectPos(seenFromBelow->start(), 10, 0, 0);
    expectDir(seenFromBelow->firstEdgeDir(), 0, 1, 0);
    expectDir(normalOf(*seenFromBelow), 0, 0, -1);

    // The result lies in the pose's parent frame.
    const PoseTemplate<double> shifted(PosTemplate<double>(100, 0, 0));
    const auto moved = FeatureShapeBuilder::Create(polygonWire({{0, 0, 0}, {40, 0, 0}, {40, 20, 0}, {0, 20, 0}}),
                                                   up, shifted);
    ASSERT_NE(as<Rectangle>(moved), nullptr);
    expectPos(moved->start(), 100, 0, 0);
    // The local centre (20, 10) moves to (120, 10); a pure shift leaves the first edge direction
    // alone.
    expectPos(moved->center().pos, 120, 10, 0);
    expectDir(moved->firstEdgeDir(), 1, 0, 0);

    // A turned pose turns the geometry, the normal and the directions.
    const PoseTemplate<double> turned(PosTemplate<double>(0, 0, 5),
                                      OrientTemplate<double>(vtl::rob::RotationTemplate<double>(
                                          pi / 2, DirTemplate<double>(1, 0, 0))));
    // A quarter turn about X takes Y to Z and Z to -Y. The first direction (0, 1, 0) becomes (0,
    // 0, 1), and the start on the X axis only gains the 5 in z. The sense stays counter-clockwise
    // because the normal turns with the geometry.
    const auto standing = FeatureShapeBuilder::Create({circleEdge(10)}, up, turned);
    ASSERT_NE(as<Circle>(standing), nullptr);
    expectPos(standing->start(), 10, 0, 5);
    expectDir(standing->firstEdgeDir(), 0, 0, 1);
    expectDir(normalOf(*standing), 0, -1, 0);
    EXPECT_TRUE(standing->isCCW());
}

TEST(FeatureRecognition, RectangleFromAnyStartCorner)
{
    const std::vector<gp_Pnt> corners{{0, 0, 0}, {40, 0, 0}, {40, 20, 0}, {0, 20, 0}};
    for (const bool clockwise : {false, true}) {
        for (int first = 0; first < 4; ++first) {
            SCOPED_TRACE(testing::Message() << "start " << first << (clockwise ? " clockwise" : ""));
            std::vector<gp_Pnt> order;
            // Adding 4 before stepping backwards keeps the index from going negative: first 0
            // visits corners 0, 3, 2, 1 when clockwise.
            for (int i = 0; i < 4; ++i)
                order.push_back(corners[clockwise ? (first + 4 - i) % 4 : (first + i) % 4]);
            const auto rectangle = as<Rectangle>(FeatureShapeBuilder::Create(polygonWire(order), up, {}));
            ASSERT_NE(rectangle, nullptr);
            // Long and short go by length, not by order. Starting at corner 1 counter-clockwise,
            // the first side is the 20 one and longEdge() is still 40.
            EXPECT_NEAR(rectangle->longEdge(), 40.0, 1e-9);
            EXPECT_NEAR(rectangle->shortEdge(), 20.0, 1e-9);
            EXPECT_EQ(rectangle->cornerRadius(), 0.0);
            EXPECT_EQ(rectangle->isCCW(), !clockwise);
            expectPos(rectangle->start(), order[0].X(), order[0].Y(), 0);
            const gp_Vec leaving(order[0], order[1]);
            const gp_Dir along(leaving);
            expectDir(rectangle->firstEdgeDir(), along.X(), along.Y(), 0);
            expectPos(rectangle->center().pos, 20, 10, 0);
            // Long edges along the centre frame's x axis, which points away
            // from the start's half.
            const auto x = rectangle->center().rotation() * DirTemplate<double>(1, 0, 0);
            EXPECT_NEAR(std::abs(x.x), 1.0, 1e-9);
            // For the start (0, 0) the offset from the centre is (-20, -10), so x must be +X; for
            // (40, 0) it is (20, -10) and x must be -X. The small allowance is for rounding.
            EXPECT_LE(x.dot(rectangle->start() - rectangle->center().pos), 1e-9);
        }
    }

    // Four equal sides still come back as a Rectangle, not as a RegularPolygon.
    const auto square = as<Rectangle>(
        FeatureShapeBuilder::Create(polygonWire({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}), up, {}));
    ASSERT_NE(square, nullptr);
    EXPECT_NEAR(square->longEdge(), 10.0, 1e-9);
    EXPECT_NEAR(square->shortEdge(), 10.0, 1e-9);
}

TEST(FeatureRecognition, RoundedRectangleStartingMidSide)
{
    // 40 x 20 with corner radius 5, centred at the origin, counter-clockwise,
    // starting in the middle of the lower long side.
    const std::vector<TopoDS_Edge> edges{
        line({0, -10, 0}, {15, -10, 0}),    arc({15, -5, 0}, 5, {15, -10, 0}, {20, -5, 0}),
        line({20, -5, 0}, {20, 5, 0}),      arc({15, 5, 0}, 5, {20, 5, 0}, {15, 10, 0}),
        line({15, 10, 0}, {-15, 10, 0}),    arc({-15, 5, 0}, 5, {-15, 10, 0}, {-20, 5, 0}),
        line({-20, 5, 0}, {-20, -5, 0}),    arc({-15, -5, 0}, 5, {-20, -5, 0}, {-15, -10, 0}),
        line({-15, -10, 0}, {0, -10, 0}),
    };
    // The lower side arrives as two lines, one at each end of the list, and has to be joined
    // across the seam. The reported start is therefore (-15, -10, 0) and not the given (0, -10,
    // 0).
    for (const bool asWire : {false, true}) {
        SCOPED_TRACE(asWire ? "wire" : "edges");
        const auto shape = asWire ? FeatureShapeBuilder::Create(wireOf(edges), up, {})
                                  : FeatureShapeBuilder::Create(edges, up, {});
        const auto rectangle = as<Rectangle>(shape);
        ASSERT_NE(rectangle, nullptr);
        EXPECT_NEAR(rectangle->longEdge(), 40.0, 1e-6);
        EXPECT_NEAR(rectangle->shortEdge(), 20.0, 1e-6);
        EXPECT_NEAR(rectangle->cornerRadius(), 5.0, 0.05);
        EXPECT_TRUE(rectangle->isCCW());
        expectPos(rectangle->center().pos, 0, 0, 0);
        // The start is where the lower side begins, after the corner arc.
        expectPos(rectangle->start(), -rectangle->longEdge() / 2 + rectangle->cornerRadius(), -10, 0, 1e-3);
        expectDir(rectangle->firstEdgeDir(), 1, 0, 0);
    }
}

TEST(FeatureRecognition, RegularPolygons)
{
    // Four is left out because a square is recognised as a Rectangle.
    for (const int sides : {3, 5, 6}) {
        SCOPED_TRACE(sides);
        const auto corners = regularCorners(sides, 10.0);
        const auto polygon = as<RegularPolygon>(FeatureShapeBuilder::Create(polygonWire(corners), up, {}));
        ASSERT_NE(polygon, nullptr);
        EXPECT_EQ(polygon->sideNum(), static_cast<unsigned>(sides));
        // A side is the chord 2R sin(pi / n): 10 for the hexagon and about 17.32 for the triangle.
        EXPECT_NEAR(polygon->sideLength(), 2 * 10.0 * std::sin(pi / sides), 1e-9);
        expectPos(polygon->start(), corners[0].X(), corners[0].Y(), 0);
        const gp_Dir along(gp_Vec(corners[0], corners[1]));
        expectDir(polygon->firstEdgeDir(), along.X(), along.Y(), 0);
        expectPos(polygon->center().pos, 0, 0, 0, 1e-9);
        EXPECT_TRUE(polygon->isCCW());
    }
}

TEST(FeatureRecognition, SlotOfThirtyByTen)
{
    const std::vector<TopoDS_Edge> edges{
        line({-15, -5, 0}, {15, -5, 0}),
        arc({15, 0, 0}, 5, {15, -5, 0}, {15, 5, 0}),
        line({15, 5, 0}, {-15, 5, 0}),
        arc({-15, 0, 0}, 5, {-15, 5, 0}, {-15, -5, 0}),
    };
    const auto slot = as<Slot>(FeatureShapeBuilder::Create(wireOf(edges), up, {}));
    ASSERT_NE(slot, nullptr);
    // The line length is the straight part between the arc centres; the whole slot is 30 + 10 = 40
    // long.
    EXPECT_NEAR(slot->lineLength(), 30.0, 1e-6);
    EXPECT_NEAR(slot->diameter(), 10.0, 1e-3);
    expectPos(slot->start(), -15, -5, 0, 1e-3);
    expectDir(slot->firstEdgeDir(), 1, 0, 0);
    expectPos(slot->center().pos, 0, 0, 0, 1e-6);
    const auto x = slot->center().rotation() * DirTemplate<double>(1, 0, 0);
    EXPECT_NEAR(x.x, 1.0, 1e-9); // pointing away from the start's half
}

TEST(FeatureRecognition, RejectedContours)
{
    struct Case
    {
        const char* what;
        TopoDS_Wire wire;
    };
    // These contours are all closed, so being open is not why they fail. The octagon is regular
    // but has a side count that is not accepted, and the pentagon mixes sides of 10 with sides of
    // about 8.54.
    const Case cases[] = {
        {"octagon", polygonWire(regularCorners(8, 10.0))},
        {"L shape",
         polygonWire({{0, 0, 0}, {40, 0, 0}, {40, 10, 0}, {10, 10, 0}, {10, 40, 0}, {0, 40, 0}})},
        {"not planar", polygonWire({{0, 0, 0}, {40, 0, 0}, {40, 20, 5}, {0, 20, 0}})},
        {"irregular pentagon", polygonWire({{0, 0, 0}, {10, 0, 0}, {13, 8, 0}, {5, 14, 0}, {-3, 8, 0}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FeatureShapeBuilder::Create(c.wire, up, {}), nullptr);
    }
}

} // namespace
} // namespace feature_shape_recognition_test
} // namespace tasktest
