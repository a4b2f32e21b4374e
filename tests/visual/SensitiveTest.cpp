// The sensitive entities: triangles of meshes and faces, segments of edges
// and point clusters answering picks, senses and box queries.
#include "selection/Math.h"
#include "selection/Sensitive.h"

#include "visual/Camera.h"
#include "visual/Mesh.h"

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include <omp.h>

#include <cmath>
#include <limits>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace {

using namespace vtl::selection;
using vtl::visual::Box;
using vtl::visual::Ray;
using Pos = vtl::rob::PosTemplate<float>;
using Pose = vtl::rob::PoseTemplate<float>;
using Tri = vtl::rob::TriangleTemplate<float>;
using Seg = vtl::rob::LineTemplate<float>;

// pixelSizeAt gives no value without a camera. The tests on segments skip when there is one,
// because their numbers rest on the fixed picking radius used in its absence.
bool haveCamera() { return pixelSizeAt(1000).has_value(); }

// A square of side `size` in the plane z = 0 as two triangles sharing the
// diagonal from (size, 0) to (0, size).
vtl::visual::Mesh square(float size)
{
    vtl::visual::Mesh mesh;
    mesh.addVertex(0, 0, 0);
    mesh.addVertex(size, 0, 0);
    mesh.addVertex(0, size, 0);
    mesh.addVertex(size, size, 0);
    // The triangles are (0, 1, 2) and (1, 3, 2), both counter-clockwise seen from +z, with
    // vertices 1 and 2 shared, so the common edge has the same coordinates in each.
    for (std::uint32_t i : {0, 1, 2, 1, 3, 2})
        mesh.addIndex(i);
    return mesh;
}

TEST(SensitiveMesh, RayThroughASharedEdgeHitsOneStartingOnATriangleMisses)
{
    const auto mesh = square(10);
    SensitiveMesh sensitive(&mesh, nullptr, Pose());
    EXPECT_EQ(sensitive.primitives.size(), 2u);

    // (5, 5) is on the diagonal x + y = 10. Borders count as inside, so at least one of the two
    // triangles must take the ray.
    const Result onEdge = sensitive.select(Ray(5, 5, 10, 0, 0, -1));
    EXPECT_TRUE(onEdge.hit) << "through the common edge: no crack between the triangles";
    EXPECT_NEAR(onEdge.depth, 10, 1e-4);
    // A ray lying in the plane is parallel to both triangles and meets neither, although it runs
    // along their edge.
    EXPECT_FALSE(sensitive.select(Ray(-5, 15, 0, 1, -1, 0)).hit) << "along the common edge, in the plane";
    EXPECT_TRUE(sensitive.select(Ray(0, 0, 10, 0, 0, -1)).hit) << "through a corner vertex";
    EXPECT_FALSE(sensitive.select(Ray(-0.01f, 0, 10, 0, 0, -1)).hit) << "just outside the corner";
    const Result below = sensitive.select(Ray(4.99f, 4.99f, 10, 0, 0, -1));
    EXPECT_TRUE(below.hit) << "just beside the edge";
    EXPECT_NEAR(below.depth, 10, 1e-4);
    // A hit at distance zero is not taken, whichever way the ray leaves the surface.
    EXPECT_FALSE(sensitive.select(Ray(3, 3, 0, 0, 0, -1)).hit) << "starting on the triangle";
    EXPECT_FALSE(sensitive.select(Ray(3, 3, 0, 0, 0, 1)).hit);
    EXPECT_TRUE(sensitive.select(Ray(3, 3, -2, 0, 0, 1)).hit) << "from the back side";
}

TEST(SensitiveMesh, PlacedMeshAnswersInItsOwnersCoordinates)
{
    const auto mesh = square(10);
    // A made-up address that serves as a tag: it is just compared with the result, so the code
    // under test may carry it but must not follow it.
    vtl::visual::Visual* const visual = reinterpret_cast<vtl::visual::Visual*>(0x1234);
    // The quaternion has its scalar part first: cos 45 and sin 45 degrees about z, a quarter turn.
    // A mesh point (x, y) goes to (100 - y, x), so the square covers x 90 to 100 and y 0 to 10.
    const Pose pose(Pos(100, 0, 0), vtl::rob::OrientTemplate<float>(std::cos(0.25f * float(M_PI)), 0, 0,
                                                                     std::sin(0.25f * float(M_PI))));
    SensitiveMesh sensitive(&mesh, visual, pose);
    EXPECT_NEAR(sensitive.box.min.x, 90, 1e-4) << "the box turned into the owner";
    BVHPrimitive& primitive = sensitive;

    // In the mesh's own frame this ray passes (3, 2), which maps to (100 - 2, 3) = (98, 3). The
    // ray has to be taken into that frame and the hit point brought back.
    const Result hit = primitive.select(Ray(98, 3, 5, 0, 0, -1));
    ASSERT_TRUE(hit.hit);
    EXPECT_EQ(hit.visual, visual);
    EXPECT_NEAR(hit.point.x, 98, 1e-4);
    EXPECT_NEAR(hit.point.y, 3, 1e-4);
    // x = 103 would be hit if the square were moved but not turned, so this catches a lost
    // rotation.
    EXPECT_FALSE(primitive.select(Ray(103, 3, 5, 0, 0, -1)).hit) << "where the unplaced mesh would be";

    const Result along = primitive.sense(Seg({98, 3, 5}, {98, 3, -5}));
    ASSERT_TRUE(along.hit);
    // For a segment the depth is a fraction of its length, not a distance: the plane is 5 along a
    // segment of 10.
    EXPECT_NEAR(along.depth, 0.5f, 1e-5);
    EXPECT_NEAR(along.point.x, 98, 1e-4);
    // The first triangle has corners on both sides of z = 0 and cuts the mesh; the second stays
    // above it.
    EXPECT_TRUE(primitive.sense(Tri({98, 3, -1}, {98, 3, 1}, {97, 4, 1})).hit);
    EXPECT_FALSE(primitive.sense(Tri({98, 3, 1}, {98, 3, 2}, {97, 4, 2})).hit);

    vtl::visual::Mesh empty;
    SensitiveMesh nothing(&empty, nullptr, pose);
    // An empty mesh leaves its box invalid, and a pick on it is a plain miss.
    EXPECT_FALSE(nothing.box.isValid());
    EXPECT_FALSE(static_cast<BVHPrimitive&>(nothing).select(Ray(98, 3, 5, 0, 0, -1)).hit);
}

TEST(SensitiveMesh, BoxQueryVisitsEachOverlappingTriangleOnceFromSeveralThreads)
{
    // A grid of 60 x 60 cells with 61 vertices a row, so v + n + 1 is the vertex above v. It makes
    // 7200 triangles, enough work to be shared among threads.
    vtl::visual::Mesh mesh;
    const int n = 60;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x)
            mesh.addVertex(float(x) * 10, float(y) * 10, 0);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const std::uint32_t v = std::uint32_t(y * (n + 1) + x);
            for (std::uint32_t i : {v, v + 1, v + n + 1, v + 1, v + n + 2, v + n + 1})
                mesh.addIndex(i);
        }
    }
    SensitiveMesh sensitive(&mesh, nullptr, Pose());
    const Box region(100, 100, -1, 300, 250, 1);

    std::mutex guard;
    // A multiset keeps repeats, so a triangle visited twice makes the comparison fail.
    std::multiset<std::uint32_t> seen;
    std::set<std::thread::id> threads;
    static_cast<BVHPrimitive&>(sensitive).query(region, [&](std::uint32_t index) {
        // The visitor runs on several threads at once, so it has to guard what it shares.
        std::lock_guard lock(guard);
        seen.insert(index);
        threads.insert(std::this_thread::get_id());
    });
    // The reference answer comes from going through the primitives one by one. It compares boxes,
    // so a triangle whose box touches the region counts even if the triangle itself does not.
    std::multiset<std::uint32_t> expected;
    for (const BVHPrimitive* p : sensitive.primitives)
        if (p->box.intersect(region))
            expected.insert(static_cast<const SensitiveIndexedTriangle*>(p)->triangleIndex);
    EXPECT_EQ(seen, expected);
    if (omp_get_max_threads() > 1)
        EXPECT_GT(threads.size(), 1u);

    // The qualified call runs this class's own query, not an override. An empty visitor throws
    // when it is called, and since an exception must not leave an OpenMP region, it has to be
    // caught inside and thrown again after the loop.
    EXPECT_THROW(sensitive.SensitiveTriangleSet::query(region, {}), std::bad_function_call);
    EXPECT_THROW(sensitive.SensitiveTriangleSet::query(region,
                                                       [](std::uint32_t i) {
                                                           // Many indices divide by 7, so several visits may
                                                           // throw, yet the caller gets a single exception.
                                                           if (i % 7 == 0)
                                                               throw std::runtime_error("visitor failed");
                                                       }),
                 std::runtime_error)
        << "a visitor's exception comes out of the loop";
}

// The mesher stores the triangles in the shape itself. The returned face shares that data by
// handle, so it stays usable after block is gone.
TopoDS_Face meshedTopFace()
{
    BRepPrimAPI_MakeBox block(10.0, 10.0, 10.0);
    BRepMesh_IncrementalMesh(block.Shape(), 0.1);
    return block.TopFace();
}

TEST(SensitiveFace, LocatedFaceHitsInShapeCoordinates)
{
    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(100, 0, 0));
    // Moving changes just the face's location; the stored nodes keep their old coordinates. The
    // face therefore lies at x 100 to 110 while its triangles still say 0 to 10.
    const TopoDS_Face face = TopoDS::Face(meshedTopFace().Moved(TopLoc_Location(shift)));
    SensitiveFace sensitive(face, 3);
    EXPECT_TRUE(sensitive.transformed);
    EXPECT_NEAR(sensitive.box.min.x, 99, 1e-4) << "triangle boxes are widened by one";
    BVHPrimitive& primitive = sensitive;

    const Result hit = primitive.select(Ray(103, 4, 30, 0, 0, -1));
    ASSERT_TRUE(hit.hit);
    EXPECT_NEAR(hit.point.x, 103, 1e-4);
    EXPECT_NEAR(hit.point.z, 10, 1e-4);
    // localPoint is in the shape's coordinates, with the location applied; the raw triangulation
    // would give 3.
    EXPECT_NEAR(hit.localPoint.x, 103, 1e-4);
    ASSERT_TRUE(hit.face);
    EXPECT_TRUE(hit.face->IsSame(face));

    // This ray passes where the nodes are before the location is applied.
    const Result miss = primitive.select(Ray(3, 4, 30, 0, 0, -1));
    EXPECT_FALSE(miss.hit);
    EXPECT_TRUE(miss.face) << "the face is named, hit or not";
    EXPECT_TRUE(primitive.sense(Seg({103, 4, 30}, {103, 4, 0})).hit);

    // A face that was never meshed has no triangles, so its box is invalid and, unlike the miss
    // above, the result names no face.
    const TopoDS_Face bare = BRepBuilderAPI_MakeFace(gp_Pln(), 0, 1, 0, 1).Face();
    SensitiveFace untriangulated(bare, 0);
    EXPECT_FALSE(untriangulated.box.isValid());
    const Result none = static_cast<BVHPrimitive&>(untriangulated).select(Ray(0.5f, 0.5f, 1, 0, 0, -1));
    EXPECT_FALSE(none.hit);
    EXPECT_FALSE(none.face);
}

TEST(SensitiveFace, NanNodeDropsOnlyItsTriangles)
{
    TColgp_Array1OfPnt nodes(1, 5);
    nodes(1) = gp_Pnt(0, 0, 0);
    nodes(2) = gp_Pnt(10, 0, 0);
    nodes(3) = gp_Pnt(0, 10, 0);
    nodes(4) = gp_Pnt(10, 10, 0);
    nodes(5) = gp_Pnt(std::numeric_limits<double>::quiet_NaN(), 20, 0);
    Poly_Array1OfTriangle triangles(1, 3);
    triangles(1) = Poly_Triangle(1, 2, 3);
    triangles(2) = Poly_Triangle(2, 4, 3);
    // This is the one triangle that uses the NaN node.
    triangles(3) = Poly_Triangle(3, 4, 5);
    TopoDS_Face face = BRepBuilderAPI_MakeFace(gp_Pln(), 0, 10, 0, 10).Face();
    BRep_Builder().UpdateFace(face, new Poly_Triangulation(nodes, triangles));

    SensitiveFace sensitive(face, 1);
    ASSERT_EQ(sensitive.primitives.size(), 2u);
    // Triangle numbers count from 1 as in the triangulation, so the second primitive is number 2.
    EXPECT_EQ(static_cast<SensitiveIndexedTriangle*>(sensitive.primitives[1])->triangleIndex, 2u);
    // 10 widened by one. Had the bad node been counted, its y of 20 would have given 21.
    EXPECT_NEAR(sensitive.box.max.y, 11, 1e-5);
    // 7 + 8 is above 10, so this lands in the second triangle, beyond the shared diagonal.
    EXPECT_TRUE(static_cast<BVHPrimitive&>(sensitive).select(Ray(7, 8, 5, 0, 0, -1)).hit);
}

TEST(SensitiveLine, SegmentWinsOverAFaceAtTheSameDistance)
{
    if (haveCamera())
        GTEST_SKIP() << "a scene camera exists in this process";
    PrimitiveContainer container;
    auto* face = new SensitiveFace(meshedTopFace(), 1);
    auto* line = new SensitiveLine({0, 5, 10}, {10, 5, 10});
    container.add(face);
    container.add(line);
    // The tree is built once both primitives are in, and before the first pick.
    container.buildTree();
    EXPECT_EQ(line->box.min.y, 0) << "a square of half-width 5 about the segment";
    EXPECT_EQ(line->box.max.z, 15);
    EXPECT_EQ(line->box.max.x, 10) << "not extended along the segment";

    const Result r = container.select(Ray(4, 5, 30, 0, 0, -1));
    ASSERT_TRUE(r.hit);
    EXPECT_FALSE(r.face) << "the segment won";
    // The segment lies in the face, 20 from the ray's start. Its depth is reported 2.5 short, so
    // 17.5 beats the face's 20, while the hit point stays on the segment at z = 10.
    EXPECT_NEAR(r.depth, 20 - 2.5f, 1e-4);
    EXPECT_NEAR(r.point.x, 4, 1e-4);
    EXPECT_NEAR(r.point.z, 10, 1e-4);

    // Without a camera the radius is 5 world units.
    EXPECT_TRUE(line->select(Ray(4, 9.9f, 30, 0, 0, -1)).hit);
    EXPECT_FALSE(line->select(Ray(4, 10.1f, 30, 0, 0, -1)).hit);
    // The segment's end (10, 5, 10) is 3 from the ray, less than the radius of 5.
    EXPECT_TRUE(line->select(Ray(13, 5, 10, 0, 1, 0)).hit) << "passing beyond its end within the radius";
}

TEST(SensitiveEdge, CoincidentPointsAddNoSegmentAndHitsCarryTheEdge)
{
    if (haveCamera())
        GTEST_SKIP() << "a scene camera exists in this process";
    BRepPrimAPI_MakeBox block(10.0, 10.0, 10.0);
    BRepMesh_IncrementalMesh(block.Shape(), 0.1);
    const TopoDS_Edge edge = TopoDS::Edge(TopExp_Explorer(block.Shape(), TopAbs_EDGE).Current());
    // Of the four neighbouring pairs, the first is identical and the third is 1e-7 apart, so just
    // two segments remain. The edge serves as a label here; its own geometry has nothing to do
    // with these points.
    const std::vector<Pos> points{{0, 0, 0}, {0, 0, 0}, {10, 0, 0}, {10, 0, 0.0000001f}, {10, 10, 0}};
    const Pose placed(Pos(0, 0, 50));
    SensitiveEdge sensitive(placed, points, edge);
    EXPECT_EQ(sensitive.primitives.size(), 2u);
    // The pose lifts the points to z = 50, and the picking radius widens the box by 5.
    EXPECT_NEAR(sensitive.box.min.z, 50 - 5, 1e-4);

    const Result r = static_cast<BVHPrimitive&>(sensitive).select(Ray(5, 1, 100, 0, 0, -1));
    ASSERT_TRUE(r.hit);
    EXPECT_NEAR(r.point.z, 50, 1e-4) << "the point is carried by the visual's pose";
    EXPECT_NEAR(r.point.x, 5, 1e-4);
    ASSERT_TRUE(r.edge);
    EXPECT_TRUE(r.edge->IsSame(edge));

    // With no segment left there is nothing to bound, so the box stays invalid.
    SensitiveEdge single(Pose(), std::vector<Pos>{{1, 1, 1}, {1, 1, 1}}, edge);
    EXPECT_TRUE(single.primitives.empty());
    EXPECT_FALSE(single.box.isValid());
}

TEST(SensitivePoints, NearestPointInFrontOfTheRayWins)
{
    // Point 3 is the nearest ahead but too far to the side; the limit lies between 2.9 and 3.1.
    // Point 4 is exactly on the ray yet loses to point 1, because distance from the origin
    // decides, not closeness to the ray.
    const std::vector<Pos> cloud{{0, 2.9f, -10}, {0, 2.9f, 20}, {0, 1, 40}, {0, 3.1f, 5}, {0, 0, 60}};
    vtl::visual::Visual* const visual = reinterpret_cast<vtl::visual::Visual*>(0x5678);
    SensitivePoints points(visual, cloud, {0, 1, 2, 3, 4});
    const Result r = points.select(Ray(0, 0, 0, 0, 0, 1));
    ASSERT_TRUE(r.hit);
    EXPECT_EQ(r.index, 1u) << "the point behind the origin and the one 3.1 away are not taken";
    // The depth is the straight distance from the origin to the point, about 20.21, not the 20
    // measured along the ray.
    EXPECT_NEAR(r.depth, std::sqrt(2.9f * 2.9f + 400), 1e-4);
    EXPECT_EQ(r.visual, visual);
    EXPECT_EQ(points.select(Ray(0, 0, 0, 0, 0, -1)).index, 0u) << "turned round, the point at z = -10 is in front";
    // The index list decides which points can be picked; with none listed, a full cloud still
    // gives a miss.
    EXPECT_FALSE(SensitivePoints(visual, cloud, {}).select(Ray(0, 0, 0, 0, 0, 1)).hit);
}

} // namespace
