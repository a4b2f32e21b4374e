// Pick results, the selection geometry and the bounding-volume hierarchy,
// checked against hand-worked cases and a brute-force oracle.
#include "selection/BVH.h"
#include "selection/CameraSnapshot.h"
#include "selection/Math.h"
#include "selection/Result.h"

#include "visual/Box.h"
#include "visual/Camera.h"

#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Curve.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Ax1.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>

namespace {

using namespace vtl::selection;
using vtl::visual::Box;
using vtl::visual::Ray;
using Pos = vtl::rob::PosTemplate<float>;
using Tri = vtl::rob::TriangleTemplate<float>;
using Seg = vtl::rob::LineTemplate<float>;

// Exercises the selection code without a window: plain results, triangle and segment tests, the
// arena, the tree builder with its queries, and the box, plane and cone helpers. BoxPrimitive and
// cube() supply primitives that carry nothing but a box, Built puts them in a container and builds
// its tree, and the random generators feed the large comparison. The current camera snapshot is
// state shared by the whole process, so the test that publishes one puts back what it found, and
// the test of the camera-less tolerance skips itself when a camera exists.
struct BoxPrimitive : BVHPrimitive
{
    explicit BoxPrimitive(const Box& b) { box = b; }
};

// Allocates a cube of side 1 centred on the point, so cube(10) spans x from 9.5 to 10.5. Callers
// pass the raw pointer to a container and do not delete it themselves.
BVHPrimitive* cube(float x, float y = 0, float z = 0)
{
    return new BoxPrimitive(Box(x - 0.5f, y - 0.5f, z - 0.5f, x + 0.5f, y + 0.5f, z + 0.5f));
}

TEST(PickResult, DefaultIsValidUnhitAtTheFarthestDepth)
{
    const Result r;
    EXPECT_TRUE(r.valid);
    EXPECT_FALSE(r.hit);
    // This is the largest finite float, so a real hit at a smaller depth wins a nearest-hit
    // comparison against an empty result.
    EXPECT_EQ(r.depth, 3.4028235e38f);
    // 4294967295 is the largest 32-bit unsigned value, which keeps "no index" apart from index 0.
    EXPECT_EQ(r.index, 4294967295u);
    EXPECT_TRUE(r.pose.isIdentity());
    EXPECT_FALSE(r.edge || r.face || r.shape || r.visual);
    EXPECT_FALSE(r.getFaceEdge());
    EXPECT_FALSE(r.getEdgeParam());

    const BVHPrimitive primitive;
    EXPECT_FALSE(primitive.box.isValid());
    EXPECT_TRUE(primitive.enabled);
}

// The crossing row lies in the plane y = 0.2 and cuts z = 0 from x = 0.2 to x = 0.4, inside the
// base triangle. The two rows at a height of 0.0005 differ only in sign: with corners on both
// sides of the plane the triangles meet, with all three on one side they do not, however small the
// gap.
TEST(PickMath, TriangleTriangleTable)
{
    const Tri base({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const struct
    {
        const char* what;
        Tri other;
        bool intersects;
    } cases[] = {
        {"shared vertex", Tri({0, 0, 0}, {-1, 0, 1}, {0, -1, 1}), true},
        {"shared edge", Tri({0, 0, 0}, {1, 0, 0}, {0, -1, 1}), true},
        {"crossing", Tri({0.2f, 0.2f, -1}, {0.2f, 0.2f, 1}, {0.6f, 0.2f, 1}), true},
        {"coplanar within 0.001, overlapping", Tri({0.1f, 0.1f, 0.0005f}, {0.8f, 0.1f, -0.0005f}, {0.1f, 0.8f, 0.0005f}),
         true},
        {"parallel 0.0005 to one side", Tri({0.1f, 0.1f, 0.0005f}, {0.8f, 0.1f, 0.0005f}, {0.1f, 0.8f, 0.0005f}), false},
        {"coplanar, inside the other", Tri({0.1f, 0.1f, 0}, {0.2f, 0.1f, 0}, {0.1f, 0.2f, 0}), true},
        {"coplanar, apart", Tri({2, 2, 0}, {3, 2, 0}, {2, 3, 0}), false},
        {"above, piercing nothing", Tri({0.2f, 0.2f, 1}, {0.2f, 0.2f, 2}, {0.6f, 0.2f, 2}), false},
    };
    // Each pair runs in both orders, because the answer must not depend on which triangle supplies
    // the reference plane.
    for (const auto& c : cases) {
        EXPECT_EQ(Math::Intersect(base, c.other), c.intersects) << c.what;
        EXPECT_EQ(Math::Intersect(c.other, base), c.intersects) << c.what << " (swapped)";
    }
}

TEST(PickMath, SegmentTriangleTable)
{
    const Tri triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const struct
    {
        const char* what;
        Seg segment;
        bool hit;
        // Depth is a fraction of the segment, not a length: from z = 1 to z = -1 the plane is met
        // after 1 of 2 units, so 0.5. In the plane it marks the entry point: from x = -1 to x = 1
        // the triangle starts at x = 0, again 0.5.
        float depth;
    } cases[] = {
        {"ending on it", Seg({0.2f, 0.2f, 1}, {0.2f, 0.2f, 0}), true, 1},
        {"through it", Seg({0.2f, 0.2f, 1}, {0.2f, 0.2f, -1}), true, 0.5f},
        {"stopping 0.01 short", Seg({0.2f, 0.2f, 1}, {0.2f, 0.2f, 0.01f}), false, 0},
        {"in its plane from inside", Seg({0.2f, 0.2f, 0}, {2, 0.2f, 0}), true, 0},
        {"in its plane entering through an edge", Seg({-1, 0.2f, 0}, {1, 0.2f, 0}), true, 0.5f},
        {"parallel above", Seg({-1, 0.2f, 0.5f}, {1, 0.2f, 0.5f}), false, 0},
    };
    for (const auto& c : cases) {
        const Result r = Math::Intersect(c.segment, triangle);
        EXPECT_EQ(r.hit, c.hit) << c.what;
        // The depth of 0 in the rows that miss is only a filler, so it is not compared.
        if (c.hit)
            EXPECT_NEAR(r.depth, c.depth, 1e-6) << c.what;
    }
    // Index 1 is the "through it" row; inserting a row above it would change what is checked here.
    const Result through = Math::Intersect(cases[1].segment, triangle);
    EXPECT_NEAR(through.point.z, 0, 1e-6);
    // Without a pose in play, the world point and the local point are the same.
    EXPECT_EQ(through.point.x, through.localPoint.x);

    // Three points on one line span no area, so the cross product of the edges is zero and there
    // is no plane to divide by. The segments cross that line in z = 0, run along it and pierce it
    // from above; all three must come back as plain misses.
    const Tri degenerate({0, 0, 0}, {1, 0, 0}, {2, 0, 0});
    for (const Seg& s : {Seg({0.5f, -1, 0}, {0.5f, 1, 0}), Seg({-1, 0, 0}, {3, 0, 0}), Seg({0.5f, 0, 1}, {0.5f, 0, -1})}) {
        // Declared outside the macro so that the assigned result can still be read after it.
        Result r;
        EXPECT_NO_THROW(r = Math::Intersect(s, degenerate));
        EXPECT_FALSE(r.hit);
    }
}

TEST(PickMath, PointInTriangleAndTolerances)
{
    // The order a, b, c runs counter-clockwise and a, c, b clockwise. The test is strict, so
    // points on the border count as outside.
    const Vec2f a{0, 0}, b{1, 0}, c{0, 1};
    EXPECT_TRUE(Math::pointInTriangle2D({0.2f, 0.2f}, a, b, c));
    EXPECT_TRUE(Math::pointInTriangle2D({0.2f, 0.2f}, a, c, b)) << "either winding";
    EXPECT_FALSE(Math::pointInTriangle2D({0.5f, 0}, a, b, c)) << "on an edge";
    EXPECT_FALSE(Math::pointInTriangle2D({0, 0}, a, b, c)) << "at a vertex";

    // The tolerance of 0.001 is exclusive: 0.0009 counts as zero, 0.001 itself does not.
    EXPECT_FALSE(Math::isZero(0.001f));
    EXPECT_FALSE(Math::isZero(-0.001f));
    EXPECT_TRUE(Math::isZero(0.0009f));
    EXPECT_TRUE(Math::isEqual(1.0f, 1.0005f));
    EXPECT_FALSE(Math::isEqual(1.0f, 1.002f));

    EXPECT_FLOAT_EQ(Math::DistancePointLine(Pos{0, 3, 0}, Pos{-1, 0, 0}, Pos{1, 0, 0}), 3);
    // The three plane points give the normal (1, 0, 0) × (0, 1, 0) = (0, 0, 1), so a point at z =
    // -2 lies on the negative side.
    EXPECT_FLOAT_EQ(Math::SignedDistancePointPlane({0, 0, -2}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}), -2);
    // Two equal points define no line, and the function reports that by throwing instead of
    // returning a distance.
    EXPECT_THROW(Math::DistancePointLine({0, 3, 0}, {1, 0, 0}, Pos{1, 0, 0}), std::overflow_error);

    // A common point of two crossing triangles lies in both.
    const Pos common = Math::GetIntersectionPoint({0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {1, 1, -1}, {1, 1, 1}, {3, 1, 1});
    // The second triangle lies in the plane y = 1 and meets z = 0 from x = 1 to x = 2. That whole
    // stretch is strictly inside the first triangle, so the strict inside test holds for whichever
    // common point is returned.
    EXPECT_NEAR(common.z, 0, 1e-6);
    EXPECT_TRUE(Math::pointInTriangle3D(common, {0, 0, 0}, {4, 0, 0}, {0, 4, 0}));
    // The pair holds whether the point is on the side the normal points to, and its distance from
    // the plane.
    EXPECT_EQ(Math::PointOutsideOfPlane({0, 0, 2}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}), std::pair(true, 2.0f));
    EXPECT_FALSE(Math::PointOutsideOfPlane({0, 0, -2}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}).first);
}

// A hit at `at` on the top face (z = 50) of a 200 × 100 × 50 block.
Result TopFacePick(const Pos& at)
{
    // The pose stays at its default identity, which is why the local and the world point can be
    // given the same value below.
    Result pick;
    pick.hit = true;
    // The box maker is a temporary; the face shares its geometry through Open CASCADE handles and
    // so outlives it.
    pick.face = MakeFacePtr(BRepPrimAPI_MakeBox(200.0, 100.0, 50.0).TopFace());
    pick.localPoint = at;
    pick.point = at;
    return pick;
}

TEST(PickMath, FaceEdgeWithoutCameraUsesTwentyFiveWorldUnits)
{
    // With a camera the tolerance is measured in pixels, and the distances below, chosen around 25
    // units, would no longer decide the outcome.
    if (pixelSizeAt(100))
        GTEST_SKIP() << "a scene camera exists in this process";
    const Result pick = TopFacePick({100, 20, 50});
    const auto edge = pick.getFaceEdge();
    ASSERT_TRUE(edge) << "20 units from the edge y = 0";
    EXPECT_GE(edge->index, 1);
    double first = 0, last = 0;
    // Evaluating the curve at the returned parameter must land on the foot of the perpendicular
    // from the pick, which is (100, 0, 50).
    const gp_Pnt nearest = BRep_Tool::Curve(*edge->edge, first, last)->Value(edge->param);
    EXPECT_NEAR(nearest.Distance(gp_Pnt(100, 0, 50)), 0, 1e-6);

    // A hit on the edge itself, 3 units off the line at the same x. Projecting it has to give the
    // parameter that the face pick found.
    Result param;
    param.hit = true;
    param.edge = edge->edge;
    param.localPoint = {100, 3, 50};
    ASSERT_TRUE(param.getEdgeParam());
    EXPECT_NEAR(*param.getEdgeParam(), edge->param, 1e-6);

    // At y = 30 the edges are 30, 70, 100 and 100 units away, all beyond 25.
    Result far = pick;
    far.localPoint = {100, 30, 50};
    EXPECT_FALSE(far.getFaceEdge()) << "30 units from every edge";
    Result unhit = pick;
    unhit.hit = false;
    EXPECT_FALSE(unhit.getFaceEdge());
    // A result needs both flags: a hit whose valid flag has been cleared names no edge either.
    Result stale = pick;
    stale.valid = false;
    EXPECT_FALSE(stale.getFaceEdge());
}

// The edge of a picked face is looked for within 20 pixels of the camera the
// picks are made with: here one 1000 units above the face, where 20 pixels
// are 36.4 units.
TEST(PickMath, FaceEdgeToleranceIsTwentyPixelsOfThePickingCamera)
{
    // The published snapshot is global, so the one in force is kept for putting back at the end.
    const std::shared_ptr<const CameraSnapshot> before = CameraSnapshot::Current();
    // A view angle of 1 radian over 600 pixels gives 2 · tan(0.5) · 1000 / 600 = 1.82 units per
    // pixel at this height, hence 36.4 units for 20 pixels. The 30 units picked below would fail
    // the 25-unit rule used without a camera, so a pass shows that the pixels were used.
    CameraSnapshot::Publish(CameraSnapshot::Perspective(vtl::rob::PoseTemplate<float>(Pos(100, 20, 1050)), 1.0f, 800, 600));
    const bool near = TopFacePick({100, 30, 50}).getFaceEdge().has_value();
    const bool beyond = TopFacePick({100, 45, 50}).getFaceEdge().has_value();
    // Both lookups have to run before this line, since they depend on the published camera. An
    // empty optional clears the snapshot if there was none before.
    CameraSnapshot::Publish(before ? std::optional<CameraSnapshot>(*before) : std::nullopt);
    EXPECT_TRUE(near) << "30 units, 16.5 pixels from the edge y = 0";
    EXPECT_FALSE(beyond) << "45 units, 24.7 pixels from every edge";
}

TEST(PickArena, BlocksHoldLargeAndOverAlignedRequests)
{
    Arena arena;
    EXPECT_FALSE(arena.is_equal(arena));
    EXPECT_EQ(arena.current().size, 4096u);

    // 5000 bytes exceed the 4096-byte block, so the request opens a block of its own, sized 16
    // bytes above the request.
    void* large = arena.allocate(5000, 8);
    EXPECT_EQ(arena.blockCount(), 2u);
    EXPECT_EQ(arena.current().size, 5016u);
    // The request ends exactly at the used mark, so nothing is left over behind it.
    EXPECT_EQ(static_cast<std::byte*>(large) + 5000, arena.current().data + arena.current().used);
    (void)arena.allocate(16, 8);
    EXPECT_EQ(arena.blockCount(), 3u) << "the full large block is not reused";
    EXPECT_EQ(arena.current().size, 4096u);

    // Larger than a block and aligned above malloc's own alignment: it must
    // both be aligned and fit its block.
    auto* wide = static_cast<std::byte*>(arena.allocate(6000, 256));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide) % 256, 0u);
    const auto block = arena.current();
    // The returned memory must start after the first 8 bytes of the block.
    EXPECT_GE(wide, block.data + 8);
    EXPECT_LE(wide + 6000, block.data + block.size);
    // Writes the whole range, so that a memory checker would notice a request reaching past its
    // block.
    std::fill(wide, wide + 6000, std::byte{1});
}

struct Built
{
    PrimitiveContainer container;
    void build(std::initializer_list<BVHPrimitive*> list)
    {
        for (BVHPrimitive* p : list)
            container.add(p);
        container.buildTree();
    }
    // Lists the primitives below a node in the order the tree visits them, so tests can compare
    // subtrees as plain vectors.
    std::vector<BVHPrimitive*> under(const BVHNode* node) const
    {
        std::vector<BVHPrimitive*> out;
        node->collectPrimitives(out);
        return out;
    }
};

TEST(PickBuilder, SmallListsAndDisabledPrimitives)
{
    Built none;
    none.build({cube(0), cube(5)});
    // The tree already exists at this point. Rebuilding with everything disabled must leave it
    // without a root, and the queries and select() must then cope with a null root.
    for (BVHPrimitive* p : none.container.primitives)
        p->enabled = false;
    none.container.buildTree();
    EXPECT_EQ(none.container.tree.root, nullptr);
    std::vector<BVHPrimitive*> hits;
    EXPECT_EQ(none.container.tree.boxQuery(Box(-10, -10, -10, 10, 10, 10), hits), 0u);
    EXPECT_TRUE(hits.empty());
    EXPECT_FALSE(none.container.select(Ray(-10, 0, 0, 1, 0, 0)).hit);
    EXPECT_EQ(none.container.select(Ray(-10, 0, 0, 1, 0, 0)).depth, std::numeric_limits<float>::max());

    // Up to four primitives share one leaf, even when they lie 100 units apart.
    for (int n = 1; n <= 4; ++n) {
        Built few;
        for (int i = 0; i < n; ++i)
            few.container.add(cube(100.0f * i));
        few.container.buildTree();
        ASSERT_NE(few.container.tree.root, nullptr);
        EXPECT_TRUE(few.container.tree.root->isLeaf()) << n << " primitives";
        EXPECT_EQ(static_cast<BVHLeaf*>(few.container.tree.root)->count, std::uint32_t(n));
    }

    // Centres within 40 units: the range is halved as it stands.
    Built clustered;
    // The centres span 30 units. Five primitives are cut at 5 / 2 = 2, so the left child gets two
    // and the right child three, with no sorting by position.
    clustered.build({cube(30), cube(0), cube(20), cube(10), cube(5)});
    auto* root = clustered.container.tree.root;
    ASSERT_FALSE(root->isLeaf());
    const auto* inner = static_cast<BVHInnerNode*>(root);
    // Refers to the container's own list after the build, so the expected halves follow its order.
    const auto& p = clustered.container.primitives;
    EXPECT_EQ(clustered.under(inner->leftChild), (std::vector{p[0], p[1]}));
    EXPECT_EQ(clustered.under(inner->rightChild), (std::vector{p[2], p[3], p[4]}));
}

TEST(PickBuilder, TenCubesSplitAtTheCheapestBucket)
{
    Built ten;
    for (int i = 0; i < 10; ++i)
        ten.container.add(cube(10.0f * i));
    ten.container.buildTree();
    // A second builder over the same list gives access to the split plan, which the finished tree
    // does not show.
    BVHBuilder builder(ten.container.primitives);
    builder.build();
    const auto plan = builder.planSplit(0, 10);
    EXPECT_FALSE(plan.halved);
    EXPECT_EQ(plan.axis, 0u);
    // The centres span 0 to 90 and fall into 8 buckets of 11.25. Split index 3 lies after the
    // fourth bucket, at 4 · 11.25 = 45.
    EXPECT_EQ(plan.best, 3u);
    // The cost is count times surface area, summed over both sides. Five cubes span 41 × 1 × 1
    // with area 166, so 5 · 166 + 5 · 166 = 1660. One split further, four and six cubes cost 4 ·
    // 126 + 6 · 206 = 1740.
    EXPECT_FLOAT_EQ(plan.costs[3], 1660);
    EXPECT_FLOAT_EQ(plan.costs[2], 1740);
    EXPECT_FLOAT_EQ(plan.costs[4], 1740);
    EXPECT_FLOAT_EQ(plan.splitPos, 45);

    const auto* root = static_cast<BVHInnerNode*>(ten.container.tree.root);
    ASSERT_FALSE(root->isLeaf());
    EXPECT_EQ(root->partitionAxis, 0u);
    for (auto [node, below] : {std::pair{root->leftChild, true}, std::pair{root->rightChild, false}}) {
        const auto under = ten.under(node);
        EXPECT_EQ(under.size(), 5u);
        // The cube at 40 ends at 40.5 and the one at 50 at 50.5, so comparing the far side with 45
        // tells the halves apart.
        for (const BVHPrimitive* q : under)
            EXPECT_EQ(q->box.max.x < 45, below);
    }

    // Two clusters far apart: every split separates them at the same cost,
    // and the lowest split index wins.
    Built two;
    // The centres again span 90 units: the first three fall into bucket 0 and the last three into
    // bucket 7, with six empty buckets between them.
    two.build({cube(0), cube(1), cube(2), cube(88), cube(89), cube(90)});
    BVHBuilder again(two.container.primitives);
    again.build();
    const auto tie = again.planSplit(0, 6);
    EXPECT_EQ(tie.costs[0], tie.costs[6]);
    EXPECT_EQ(tie.best, 0u);
    EXPECT_FLOAT_EQ(tie.splitPos, 11.25f);
}

Box randomBox(std::mt19937& rng)
{
    std::uniform_real_distribution<float> where(0, 1000), size(0.5f, 30);
    const float x = where(rng), y = where(rng), z = where(rng);
    return Box(x, y, z, x + size(rng), y + size(rng), z + size(rng));
}

Pos randomPoint(std::mt19937& rng)
{
    // Reaches 100 units beyond the range of the box corners on each side, so queries start both
    // inside and outside the crowd of boxes.
    std::uniform_real_distribution<float> where(-100, 1100);
    return {where(rng), where(rng), where(rng)};
}

// Every query of the tree finds exactly the enabled primitives whose boxes
// pass the same test one by one; each primitive is collected once.
TEST(PickBuilder, TreeQueriesMatchBruteForceOverTenThousandBoxes)
{
    // The fixed seed makes each run draw the same sequence, so a failure can be repeated.
    std::mt19937 rng(7);
    PrimitiveContainer container;
    for (int i = 0; i < 10000; ++i) {
        container.add(new BoxPrimitive(randomBox(rng)));
        // Every tenth primitive is switched off, 1000 in all, which leaves the 9000 expected
        // below. The flag has to be set before the tree is built.
        container.primitives.back()->enabled = i % 10 != 3;
    }
    container.buildTree();
    const BVH& tree = container.tree;

    std::vector<BVHPrimitive*> all;
    tree.root->collectPrimitives(all);
    EXPECT_EQ(all.size(), 9000u);
    // A set drops duplicates, so equal sizes mean that no primitive sits in two leaves.
    EXPECT_EQ(std::set(all.begin(), all.end()).size(), all.size());

    // Runs one tree query and the same box test over the whole list, then compares the two.
    // Returns the number of expected hits so that the caller can see whether the queries met
    // anything.
    auto check = [&](const char* what, auto&& query, auto&& test) {
        std::vector<BVHPrimitive*> hits;
        query(hits);
        std::vector<BVHPrimitive*> expected;
        for (BVHPrimitive* p : container.primitives)
            if (p->enabled && test(p->box))
                expected.push_back(p);
        // The tree reports hits in its own order; sorting both lists by pointer makes them
        // comparable.
        std::sort(hits.begin(), hits.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(hits, expected) << what;
        return expected.size();
    };
    std::size_t found = 0;
    for (int i = 0; i < 60; ++i) {
        const Pos o = randomPoint(rng), target = randomPoint(rng);
        const Ray ray(o, vtl::rob::DirTemplate<float>(target - o));
        found += check("ray", [&](auto& h) { tree.rayQuery(ray, h); }, [&](const Box& b) { return b.intersect(ray); });
        const Seg segment(o, target);
        found += check("segment", [&](auto& h) { tree.lineQuery(segment, h); },
                       [&](const Box& b) { return b.intersect(segment); });
        const Tri triangle(o, target, randomPoint(rng));
        found += check("triangle", [&](auto& h) { tree.triangleQuery(triangle, h); },
                       [&](const Box& b) { return b.intersect(triangle); });
        Box region = randomBox(rng);
        // Adds 100 to each side, giving sides of roughly 100 to 130 units, so that the region has
        // a fair chance of meeting other boxes.
        region.set(region.min.x, region.min.y, region.min.z, region.max.x + 100, region.max.y + 100, region.max.z + 100);
        found += check("box", [&](auto& h) { tree.boxQuery(region, h); }, [&](const Box& b) { return b.intersect(region); });
    }
    // Two empty lists would also compare equal; this keeps the 240 comparisons from passing
    // without any hits.
    EXPECT_GT(found, 1000u) << "the queries meet boxes";
}

TEST(PickBox, RayTriangleAndCornerTests)
{
    const Box unit(0, 0, 0, 1, 1, 1);
    EXPECT_TRUE(unit.intersect(Ray(-10, 0.5f, 0.5f, 1, 0, 0)));
    EXPECT_FALSE(unit.intersect(Ray(-10, 0.5f, 0.5f, -1, 0, 0)));
    EXPECT_FALSE(unit.intersect(Ray(-10, -5, 0.5f, 0.0005f, 1, 0))) << "parallel to the x slab, outside it";
    EXPECT_TRUE(unit.intersect(Ray(0.5f, 0.5f, 0.5f, 0, 0, 1))) << "starting inside";
    // Stops 0.1 short of the box, although the line continued would enter it. The next segment
    // ends exactly on the side, and touching counts.
    EXPECT_FALSE(unit.intersect(Seg({-10, 0.5f, 0.5f}, {-0.1f, 0.5f, 0.5f})));
    EXPECT_TRUE(unit.intersect(Seg({-10, 0.5f, 0.5f}, {0, 0.5f, 0.5f})));
    // No corner of this triangle is inside the box, yet it covers the whole top side in the plane
    // z = 1.
    EXPECT_TRUE(unit.intersect(Tri({-1, -1, 1}, {3, -1, 1}, {-1, 3, 1}))) << "in a face plane";
    EXPECT_FALSE(unit.intersect(Tri({-1, -1, 2}, {3, -1, 2}, {-1, 3, 2})));
    EXPECT_TRUE(unit.intersect(Box(1, 0, 0, 2, 1, 1))) << "sharing a face";

    Box grown;
    grown.addBox(unit);
    EXPECT_EQ(grown.max.x, 1);
    // A default box is invalid, and adding it must leave the bounds alone instead of pulling them
    // towards its own values.
    grown.addBox(Box());
    EXPECT_EQ(grown.min.x, 0);
    // On a tie the higher axis wins: z for a cube, y for 2 × 2 × 1.
    EXPECT_EQ(Box(0, 0, 0, 1, 1, 1).maxDim(), 2u);
    EXPECT_EQ(Box(0, 0, 0, 2, 2, 1).maxDim(), 1u);
    const vtl::rob::PoseTemplate<float> shift(Pos(10, 0, 0));
    const Box moved = unit.transformed(shift);
    EXPECT_EQ(moved.min.x, 10);
    EXPECT_EQ(moved.center.x, 10.5f);
}

TEST(PickBox, ExpandsByOneUnitPrintsItsCornersAndTakesOpenCascadePoses)
{
    Box box(0, 0, 0, 1, 1, 1);
    box.expand();
    EXPECT_EQ(box.min.distance(Pos(-1, -1, -1)), 0);
    EXPECT_EQ(box.max.distance(Pos(2, 2, 2)), 0);
    EXPECT_EQ(box.center.distance(Pos(0.5f, 0.5f, 0.5f)), 0) << "the stored centre stays";
    std::ostringstream out;
    out << Box(0, 0, 0, 1, 2.5f, 3);
    EXPECT_EQ(out.str(), "box:\n0, 0, 0\n1, 2.5, 3\n");

    const vtl::rob::PoseTemplate<float> identity = vtl::visual::GP_Trsf2Posef(gp_Trsf());
    EXPECT_EQ(identity.pos.distance(Pos(0, 0, 0)), 0);
    EXPECT_FLOAT_EQ(identity.orient.q1, 1);
    EXPECT_FLOAT_EQ(identity.orient.q4, 0);
    gp_Trsf turn;
    turn.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), M_PI / 2);
    // SetRotation also sets the translation part, so the translation has to come after it.
    turn.SetTranslationPart(gp_Vec(1, 2, 3));
    for (const double scale : {1.0, 2.0}) {
        // Starts from an unscaled copy, so the factors do not build up from one pass to the next.
        gp_Trsf trsf = turn;
        trsf.SetScaleFactor(scale);
        const vtl::rob::PoseTemplate<float> pose = vtl::visual::GP_Trsf2Posef(trsf);
        EXPECT_EQ(pose.pos.distance(Pos(1, 2, 3)), 0) << scale;
        // A turn by 90 degrees about z is the quaternion (cos 45°, 0, 0, sin 45°), about (0.707,
        // 0, 0, 0.707).
        EXPECT_NEAR(pose.orient.q1, std::cos(M_PI / 4), 1e-6) << "w first; the scale is dropped";
        EXPECT_NEAR(pose.orient.q2, 0, 1e-6);
        EXPECT_NEAR(pose.orient.q3, 0, 1e-6);
        EXPECT_NEAR(pose.orient.q4, std::sin(M_PI / 4), 1e-6);
    }
}

TEST(PickPlane, RaysAndLinesMeetThePlaneOrAreParallel)
{
    using vtl::visual::Plane;
    using Vec = vtl::rob::Vec3Template<float>;
    const Plane plane{Pos(0, 0, 1), 10};  // z = 10
    // The result is a multiple of the direction vector, not a distance: 0 + 5 · 2 reaches z = 10.
    EXPECT_FLOAT_EQ(vtl::visual::IntersectRayWithPlane(plane, Pos(1, 2, 0), Vec(0, 0, 2)), 5);
    EXPECT_FLOAT_EQ(vtl::visual::IntersectRayWithPlane(plane, Pos(1, 2, 20), Vec(0, 0, 1)), -10) << "behind the origin";
    // A z component of 0.0005 is below the tolerance of 0.001 and counts as parallel, for which
    // this function returns 0. IntersectLineWithPlane throws instead, as checked at the end.
    EXPECT_EQ(vtl::visual::IntersectRayWithPlane(plane, Pos(1, 2, 0), Vec(1, 0, 0.0005f)), 0) << "parallel";
    EXPECT_FLOAT_EQ(plane.intersect(Pos(1, 2, 0), Pos(0, 0, 2)), 5);

    // Ten steps of (1, 0, 1) from (1, 2, 0) lead to (11, 2, 10).
    const Pos hit = vtl::visual::IntersectLineWithPlane(plane, Pos(1, 2, 0), Vec(1, 0, 1));
    EXPECT_FLOAT_EQ(hit.x, 11);
    EXPECT_FLOAT_EQ(hit.y, 2);
    EXPECT_FLOAT_EQ(hit.z, 10);
    EXPECT_THROW(vtl::visual::IntersectLineWithPlane(plane, Pos(1, 2, 0), Vec(1, 0, 0)), std::logic_error);
}

TEST(PickCone, PointsInsideTheTruncatedConeAtItsPose)
{
    using Vec = vtl::rob::Vec3Template<float>;
    const vtl::visual::Cone cone{0, 100, 200};  // radius grows from 0 to 100 over z 0..200
    const vtl::rob::PoseTemplate<float> atOrigin;
    const struct
    {
        Vec point;
        bool inside;
    } cases[] = {
        {Vec(0, 0, 0), false},          // the apex: radius 0, strict test
        {Vec(49.9f, 0, 100), true},     // just inside the mean radius at half height
        {Vec(50.1f, 0, 100), false},
        {Vec(0, 0, 200), true},         // on the end plane
        {Vec(0, 0, 200.5f), false},
        {Vec(0, 0, -0.5f), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cone.isPointInside(atOrigin, c.point), c.inside) << c.point.x << " " << c.point.z;

    // Turned so that its axis runs along +x from (1000, 0, 0).
    const vtl::rob::PoseTemplate<float> turned(
        Pos(1000, 0, 0), vtl::rob::OrientTemplate<float>(std::sqrt(0.5f), 0, std::sqrt(0.5f), 0));
    // 100 units along the axis the radius is 50, so 49 off the axis is inside.
    EXPECT_TRUE(cone.isPointInside(turned, Vec(1100, 0, 49)));
    // On the axis of an unturned cone this point would be inside; here it is level with the apex
    // and 100 to the side.
    EXPECT_FALSE(cone.isPointInside(turned, Vec(1000, 0, 100)));
    EXPECT_FALSE(cone.isPointInside(turned, Vec(900, 0, 0))) << "behind the origin";
}

} // namespace
