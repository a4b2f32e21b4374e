/*
 * Checks the steps that lead to a medial axis on a triangle mesh, and the fusion of loose segments
 * into contours. The creator takes the distance field of a region's boundary, finds axis points on
 * vertices and edges, connects them inside each face and then joins pieces across faces.
 * RectangleField builds such a field for a rectangle, whose skeleton is known, so found points can
 * be checked by distance. Results are held per face, at the index of the face, and a null entry
 * means that the face has no axis. The fusion tests need no mesh and make their segments by hand.
 */
#include "GeodesicFixtures.h"

#include "geodesic/GeodesicMedialAxisCreator.h"
#include "geodesic/GeodesicMedialAxisGrid.h"
#include "geodesic/MedialAxisFusion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace geodesicfixtures;
using geodesic::FusedContour;
using geodesic::FusionPoint;
using geodesic::FusionSegment;
using GeodesicMedialAxisCreator = geodesic::GeodesicMedialAxisCreator<Mesh>;
using geodesic::MedialAxisPoint;
using Vec = OpenMesh::Vec3d;
using P3 = cadcam::TPoint3d<double>;

namespace {

// --- Fusion -------------------------------------------------------------

// Each segment in a face of its own unless told: a joint between two faces
// stays in the fused contour.
int nextFace = 0;
FusionSegment Seg(P3 a, P3 b, int face = -1)
{
    // The counter is shared by all tests in the process, so segments made without a face number
    // never get the same face as one another.
    if (face < 0)
        face = nextFace++;
    FusionSegment s;
    s.a.position = a;
    s.b.position = b;
    // The face is needed on the end points as well as on the segment, because fusion compares the
    // faces of points where two contours meet.
    s.a.face = s.b.face = s.face = OpenMesh::FaceHandle(face);
    return s;
}

std::vector<P3> Positions(const FusedContour& c)
{
    std::vector<P3> out;
    for (const FusionPoint& p : c)
        out.push_back(p.position);
    return out;
}

std::vector<P3> Reversed(std::vector<P3> v)
{
    std::reverse(v.begin(), v.end());
    return v;
}

// The direction of a fused contour is not fixed, so the expected chain is accepted from either
// end.
void ExpectChain(const FusedContour& c, const std::vector<P3>& expected)
{
    const auto got = Positions(c);
    EXPECT_TRUE(got == expected || got == Reversed(expected));
}

TEST(MedialAxisFusionTest, ChainsSegmentsEndToEnd)
{
    const P3 A{0, 0, 0}, B{1, 0, 0}, C{2, 0.5, 0}, D{3, 0, 0};
    struct Case
    {
        const char* name;
        std::vector<FusionSegment> segments;
        std::vector<P3> expected;
    };
    // Segments may come in any order and direction. The segment from B to B has no length and must
    // not leave B twice in the contour.
    const std::vector<Case> cases{
        {"in order", {Seg(A, B), Seg(B, C), Seg(C, D)}, {A, B, C, D}},
        {"shuffled and flipped", {Seg(C, B), Seg(D, C), Seg(A, B)}, {A, B, C, D}},
        {"repeated point", {Seg(A, B), Seg(B, B), Seg(B, C)}, {A, B, C}},
    };
    for (const Case& c : cases) {
        std::vector<FusedContour> out;
        geodesic::FuseSegments(1, c.segments, out);
        ASSERT_EQ(out.size(), 1u) << c.name;
        ExpectChain(out[0], c.expected);
    }
}

TEST(MedialAxisFusionTest, ClosedChainEndsWhereItStarts)
{
    const P3 A{0, 0, 0}, B{1, 0, 0}, C{1, 1, 0}, D{0, 1, 0};
    std::vector<FusedContour> out;
    geodesic::FuseSegments(1, {Seg(A, B), Seg(B, C), Seg(C, D), Seg(D, A)}, out);
    ASSERT_EQ(out.size(), 1u);
    // Four corners plus the first one again: a closed contour repeats its start point at the end.
    EXPECT_EQ(out[0].size(), 5u);
    EXPECT_EQ(out[0].front().position, out[0].back().position);
}

TEST(MedialAxisFusionTest, DanglingBranchesAndFurcations)
{
    const P3 O{0, 0, 0};
    // Three long arms at O and a two-point twig: the twig goes, O then
    // joins three arms and stays a furcation; the longest arm pair is taken
    // first and the third arm stays apart.
    {
        // The arms from O are 2, 3 and 1.5 long. The first contour takes the two longest, 2 + 3 =
        // 5, and has five points: x = -2, -1, 0, 1 and 3.
        std::vector<FusionSegment> s{Seg(O, {-1, 0, 0}), Seg({-1, 0, 0}, {-2, 0, 0}), Seg(O, {1, 0, 0}),
                                     Seg({1, 0, 0}, {3, 0, 0}), Seg(O, {0, 1, 0}), Seg({0, 1, 0}, {0, 1.5, 0}),
                                     Seg(O, {0, -0.01, 0})};
        std::vector<FusedContour> out;
        geodesic::FuseSegments(1, s, out);
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[0].size(), 5u);
        EXPECT_NEAR(geodesic::ContourLength(out[0]), 5, 1e-12);
    }
    // Two arms and a short three-point branch under 1 % of the total: the
    // branch goes and O becomes a joint, fusing the arms into one contour.
    {
        // The total length is 40.2, of which 1 % is 0.402, so the branch of 0.2 is dropped.
        std::vector<FusionSegment> s{Seg(O, {-10, 0, 0}), Seg({-10, 0, 0}, {-20, 0, 0}), Seg(O, {10, 0, 0}),
                                     Seg({10, 0, 0}, {20, 0, 0}), Seg(O, {0, 0.1, 0}), Seg({0, 0.1, 0}, {0, 0.2, 0})};
        std::vector<FusedContour> out;
        geodesic::FuseSegments(1, s, out);
        ASSERT_EQ(out.size(), 1u);
        ExpectChain(out[0], {{-20, 0, 0}, {-10, 0, 0}, O, {10, 0, 0}, {20, 0, 0}});
    }
    // The same branch made long enough stays.
    {
        // Now the total is 50 and the limit 0.5, far below the branch of 10. It stays as a contour
        // of its own with three points, O included.
        std::vector<FusionSegment> s{Seg(O, {-10, 0, 0}), Seg({-10, 0, 0}, {-20, 0, 0}), Seg(O, {10, 0, 0}),
                                     Seg({10, 0, 0}, {20, 0, 0}), Seg(O, {0, 5, 0}), Seg({0, 5, 0}, {0, 10, 0})};
        std::vector<FusedContour> out;
        geodesic::FuseSegments(1, s, out);
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[0].size(), 5u);
        EXPECT_EQ(out[1].size(), 3u);
    }
}

TEST(MedialAxisFusionTest, FurcationMapAndModes)
{
    // The map counts the contour ends at a position. Taking one away from four leaves a furcation
    // of three, while a position that had two is none afterwards.
    geodesic::FurcationMap map{{P3{0, 0, 0}, 4}, {P3{1, 0, 0}, 2}};
    geodesic::RemoveEnd(map, P3{0, 0, 0});
    EXPECT_EQ(map.at(P3{0, 0, 0}), 3);
    geodesic::RemoveEnd(map, P3{1, 0, 0});
    EXPECT_FALSE(geodesic::IsFurcation(map, P3{1, 0, 0}));
    // No end is recorded at this position, so the call must do nothing, and the entry at the
    // origin keeps its count.
    geodesic::RemoveEnd(map, P3{5, 0, 0});
    EXPECT_TRUE(geodesic::IsFurcation(map, P3{0, 0, 0}));

    std::vector<FusedContour> out;
    try {
        // The first argument selects a mode: 1 is used by the other tests, and 2 raises an error
        // whatever the segments are.
        geodesic::FuseSegments(2, {Seg({0, 0, 0}, {1, 0, 0})}, out);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "todo...");
    }
    geodesic::FuseSegments(1, {}, out);
    EXPECT_TRUE(out.empty());
}

// At a joint of degree 2 the face of J as the left contour ends decides:
// the same face as right's first point drops that point, another keeps it.
TEST(MedialAxisFusionTest, JointFaceDecidesWhetherRightKeepsItsFirstPoint)
{
    auto pt = [](double x, int face) {
        FusionPoint p;
        p.position = P3{x, 0, 0};
        p.face = OpenMesh::FaceHandle(face);
        return p;
    };
    struct Case
    {
        int beforeJ, leftJ, rightJ;
        std::vector<P3> expected;
    };
    // In the first case J has face 3 on both sides and vanishes, leaving x = 0 and 2. In the
    // second the left contour ends in face 7, so J stays, once. There the point before J has face
    // 3, the same as the right side, which shows that only the face at J counts.
    const Case cases[] = {
        {7, 3, 3, {P3{0, 0, 0}, P3{2, 0, 0}}},
        {3, 7, 3, {P3{0, 0, 0}, P3{1, 0, 0}, P3{2, 0, 0}}},
    };
    for (const Case& c : cases) {
        std::vector<FusedContour> contours{{pt(0, c.beforeJ), pt(1, c.leftJ)}, {pt(1, c.rightJ), pt(2, 3)}};
        geodesic::FurcationMap map{{P3{1, 0, 0}, 2}};
        geodesic::FuseAtJoints(map, contours);
        ASSERT_EQ(contours.size(), 1u);
        EXPECT_EQ(Positions(contours[0]), c.expected) << "faces " << c.beforeJ << ", " << c.leftJ;
        // The joint has been used up by the fusion, so its entry is removed from the map.
        EXPECT_TRUE(map.empty());
    }
}

// --- Points -------------------------------------------------------------

// The distance field of a rectangle's boundary and a creator over it.
struct RectangleField
{
    using Chain = GeodesicMedialAxisCreator::VertexChain;

    // The steps depend on each other: the sources have to be set after the reset and before the
    // propagation, and the vertex distances have to exist before the calculator reads values along
    // the edges. The face normals are brought up to date before the calculator is made.
    RectangleField(int nx_, int ny_, double h_)
        : nx(nx_), ny(ny_), h(h_), mesh(StripMesh(nx, ny, h)), g(&mesh, h, false, zero, zero)
    {
        const Chain loop = StripBoundary(nx, ny);
        sources.push_back(loop);
        // One flag per mesh vertex; the boundary vertices are the sources, where the distance is
        // 0.
        std::vector<bool> mask(mesh.n_vertices(), false);
        for (auto v : loop)
            mask[std::size_t(v.idx())] = true;
        g.ResetPropagation();
        g.SetSourceVertices(mask);
        g.Propagate(0);
        g.ComputeVertexDistances();
        mesh.update_face_normals();
        calc = std::make_unique<geodesic::GeodesicFieldCalculator>(&mesh, &g, 1.0, 0, 0);
        mesh.add_property(samples);
        for (auto e : mesh.edges()) {
            const double length = mesh.calc_edge_length(e);
            auto& s = mesh.property(samples, e);
            // Eleven samples per edge, both ends included. The calculator wants a length along the
            // edge, but the sample stores the fraction from 0 to 1 next to the value.
            for (int k = 0; k <= 10; ++k)
                s.push_back({calc->ValueOnEdge(e, k / 10.0 * length), k / 10.0});
        }
    }

    // Vertices are numbered row by row with nx + 1 in a row: for 8 by 4 cells V(3, 2) is 2 * 9 + 3
    // = 21.
    OpenMesh::VertexHandle V(int i, int j) const { return OpenMesh::VertexHandle(j * (nx + 1) + i); }

    // The creator is given pointers to members of this struct, so the field must outlive it and
    // must not be moved while it is in use.
    GeodesicMedialAxisCreator Creator()
    {
        return GeodesicMedialAxisCreator(&mesh, &g.vdata_, &samples, calc.get(), &g, false, &sources, 25.0);
    }

    // Distance from p to the rectangle's skeleton (ny <= nx).
    double SkeletonDistance(const Vec& p) const
    {
        // For 8 by 4 cells of 0.5 the width w is 4 and the half height r is 1. The skeleton is
        // then the line from (1, 1) to (3, 1) and four diagonals from its ends to the corners.
        // With ny greater than nx the two ends would change places and the bones would be wrong.
        const double w = nx * h, r = ny * h / 2;
        const Vec ends[2] = {{r, r, 0}, {w - r, r, 0}};
        const std::vector<std::pair<Vec, Vec>> bones{{ends[0], ends[1]},
                                                     {{0, 0, 0}, ends[0]},
                                                     {{0, 2 * r, 0}, ends[0]},
                                                     {{w, 0, 0}, ends[1]},
                                                     {{w, 2 * r, 0}, ends[1]}};
        double best = 1e308;
        for (const auto& [a, b] : bones) {
            // Receives the position on the bone from the call; only the distance is used here.
            double t = 0;
            best = std::min(best, std::sqrt(geodesic::PointSegmentSquaredDistance(p, a, b, t)));
        }
        return best;
    }

    int nx, ny;
    double h;
    // Members are initialised in the order of their declaration, and g is built from mesh, h and
    // zero, so these three must stay above it.
    double zero = 0;
    Mesh mesh;
    Geodesic g;
    std::unique_ptr<geodesic::GeodesicFieldCalculator> calc;
    GeodesicMedialAxisCreator::SamplesHandle samples;
    std::vector<Chain> sources;
};

TEST(MedialAxisPointsTest, BisectionTurnsAboutTheNormal)
{
    const Vec n(0, 0, 1);
    struct Case
    {
        Vec a, b, expected;
    };
    const double s = std::sqrt(0.5);
    // Swapping the two directions gives the same bisector, equal directions give that direction
    // back, and a zero vector gives zero instead of a division by its length.
    const std::vector<Case> cases{
        {{1, 0, 0}, {0, 1, 0}, {s, s, 0}},
        {{0, 1, 0}, {1, 0, 0}, {s, s, 0}},
        {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}},
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_NEAR((GeodesicMedialAxisCreator::Bisection(n, c.a, c.b) - c.expected).norm(), 0, 1e-12);
}

TEST(MedialAxisPointsTest, SourceVerticesAndCornerPoints)
{
    RectangleField field(8, 4, 0.5);
    auto creator = field.Creator();
    GeodesicMedialAxisCreator::SourceVerticesMap sources;
    creator.ComputeSourceVerticesMap(sources);
    // The boundary of 8 by 4 cells has 2 * (8 + 4) = 24 vertices. The first corner is listed once,
    // although the loop closes there.
    EXPECT_EQ(sources.size(), 24u);
    EXPECT_NEAR(sources.at(field.V(0, 0)), 0, 1e-12); // closing corner of the loop
    EXPECT_NEAR(sources.at(field.V(8, 4)), 0, 1e-12);
    // The value is 1 on a straight side and 0 at a right-angled corner, which is why 0.5 separates
    // the two kinds below.
    EXPECT_NEAR(sources.at(field.V(3, 0)), 1, 1e-12);

    GeodesicMedialAxisCreator::VertexPointMap vertexPoints;
    creator.ComputeMedialAxisPointsOnVertices(sources, vertexPoints);
    for (const auto& [v, point] : sources) {
        const bool corner = point < 0.5;
        // Among the boundary vertices only the corners carry an axis point, since there two sides
        // are equally near. On a straight side the axis does not reach the boundary.
        ASSERT_EQ(vertexPoints.count(v), corner ? 1u : 0u) << v.idx();
        if (corner) {
            EXPECT_EQ(vertexPoints.at(v).geodesicValue, 0);
            EXPECT_TRUE(vertexPoints.at(v).isVertex);
        }
    }
    const MedialAxisPoint& corner = vertexPoints.at(field.V(0, 0));
    // At the corner (0, 0) the axis runs into the rectangle along the diagonal between the two
    // sides.
    EXPECT_NEAR((corner.direction - Vec(std::sqrt(0.5), std::sqrt(0.5), 0)).norm(), 0, 1e-12);
    // Every point found lies on the skeleton within the mesh resolution.
    for (const auto& [v, point] : vertexPoints)
        EXPECT_LE(field.SkeletonDistance(point.point), field.h) << v.idx();
}

TEST(MedialAxisPointsTest, EdgePointsLieOnTheSkeleton)
{
    RectangleField field(8, 4, 0.5);
    auto creator = field.Creator();
    GeodesicMedialAxisCreator::SourceVerticesMap sources;
    creator.ComputeSourceVerticesMap(sources);
    GeodesicMedialAxisCreator::EdgePoints edgePoints;
    creator.ComputeMedialAxisPointsOnEdges(sources, edgePoints);
    ASSERT_FALSE(edgePoints.points.empty());
    std::map<int, int> perEdge;
    for (std::size_t k = 0; k < edgePoints.points.size(); ++k) {
        // The lists of points and edges run in parallel: entry k of one belongs to entry k of the
        // other.
        const auto e = edgePoints.edges[k];
        ++perEdge[e.idx()];
        const auto h0 = field.mesh.halfedge_handle(e, 0);
        // An edge with both ends on the boundary gets no point; a corner is covered by its vertex
        // point instead.
        EXPECT_FALSE(sources.count(field.mesh.to_vertex_handle(h0)) && sources.count(field.mesh.from_vertex_handle(h0)));
        EXPECT_EQ(edgePoints.points[k].handle, e.idx());
        // A point counts as an axis point only if the field turns sharply enough there, so its
        // cosine must be below the creator's limit.
        EXPECT_LT(edgePoints.points[k].cosAngle, creator.CosAngle());
        EXPECT_LE(field.SkeletonDistance(edgePoints.points[k].point), field.h);
        // The points are stored in rising order of their edges, so that those of one edge lie next
        // to each other.
        if (k > 0)
            EXPECT_LE(edgePoints.edges[k - 1].idx(), e.idx());
    }
    for (const auto& [e, n] : perEdge)
        EXPECT_LE(n, 2) << e;
}

TEST(MedialAxisPointsTest, FacesOutsideTheRegionStayNull)
{
    RectangleField field(8, 4, 0.5);
    // This vertex is at (2, 1), on the middle line of the skeleton, so the faces around it would
    // otherwise be likely to carry a piece of the axis.
    const auto outside = field.V(4, 2);
    // Must be set before the axis is created, since that is when the flag has its effect.
    field.mesh.property(field.g.vdata_, outside).inside = false;
    auto creator = field.Creator();
    GeodesicMedialAxisCreator::Segments result;
    creator.CreateMedialAxis(false, result);
    ASSERT_EQ(result.size(), field.mesh.n_faces());
    std::size_t withAxis = 0;
    for (auto f : field.mesh.faces()) {
        bool touches = false;
        for (auto v : field.mesh.fv_range(f))
            touches = touches || v == outside;
        if (touches)
            EXPECT_EQ(result[std::size_t(f.idx())], nullptr) << f.idx();
        else if (result[std::size_t(f.idx())])
            ++withAxis;
    }
    // Without this the test would also pass if the creator found no axis anywhere.
    EXPECT_GT(withAxis, 0u);
}

TEST(MedialAxisPointsTest, CollectOrdersAndCollapsesPoints)
{
    RectangleField field(2, 2, 1);
    auto creator = field.Creator();
    const auto f = OpenMesh::FaceHandle(0); // vertices (0,0), (1,0), (1,1)
    const auto h = *field.mesh.fh_begin(f);
    const auto e = field.mesh.edge_handle(h);
    const Vec from = field.mesh.point(field.mesh.from_vertex_handle(h));
    const Vec to = field.mesh.point(field.mesh.to_vertex_handle(h));
    GeodesicMedialAxisCreator::EdgePoints edgePoints;
    // Stored far point first, and one point on the from-vertex.
    edgePoints.edges = {e, e};
    // The point at 3/4 of the edge is stored before the one at 1/4, yet the list must come out in
    // the direction of the face's halfedge, nearest to its start first.
    edgePoints.points = {MedialAxisPoint::OnEdge(1, 0.25 * from + 0.75 * to, 0, e),
                         MedialAxisPoint::OnEdge(1, 0.75 * from + 0.25 * to, 0, e)};
    GeodesicMedialAxisCreator::VertexPointMap vertexPoints;
    std::vector<MedialAxisPoint> list;
    creator.CollectMedialAxisPointsOnFace(f, edgePoints, vertexPoints, list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_LT((list[0].point - from).norm(), (list[1].point - from).norm());

    const auto vFrom = field.mesh.from_vertex_handle(h);
    vertexPoints.emplace(vFrom, MedialAxisPoint::OnVertex(0, from, 0, vFrom));
    // Now the second edge point has the same place as the vertex point. The two collapse into one,
    // and the vertex point is the one that remains.
    edgePoints.points[1].point = from;
    creator.CollectMedialAxisPointsOnFace(f, edgePoints, vertexPoints, list);
    // The same vector was passed again: a size of 2 shows that it is refilled and not extended.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0].isVertex);
    EXPECT_EQ(list[0].point, from);
}

} // namespace

namespace {

// --- Connections --------------------------------------------------------

TEST(MedialAxisConnectionsTest, PointsJoinDirectlyOrThroughOneJunction)
{
    RectangleField field(8, 4, 0.5);
    auto creator = field.Creator();
    const auto f = OpenMesh::FaceHandle(10);
    std::vector<Vec> corners;
    for (auto v : field.mesh.fv_range(f))
        corners.push_back(field.mesh.point(v));
    // Makes a point in the middle of side k; for k = 2 the modulo leads from corner 2 back to
    // corner 0. The handle is just k, which is enough to tell the three points apart. The
    // direction has to be computed before the points are connected.
    auto edgePoint = [&](int k) {
        MedialAxisPoint p = MedialAxisPoint::OnEdge(1, (corners[std::size_t(k)] + corners[std::size_t((k + 1) % 3)]) / 2,
                                                    0, OpenMesh::EdgeHandle(k));
        creator.ComputePointDirection(f, p);
        return p;
    };
    // One point alone has nothing to connect to, so the face gets no segment at all.
    EXPECT_EQ(creator.ConnectPointsOnFace(f, {edgePoint(0)}), nullptr);

    const auto two = creator.ConnectPointsOnFace(f, {edgePoint(0), edgePoint(1)});
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->connections, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 1}}));
    EXPECT_EQ(two->numberOfEdgePoints, 2u);

    // Three points meet at one junction inside the face.
    const MedialAxisPoint junction = creator.BestIntersectionPoint(f, {edgePoint(0), edgePoint(1), edgePoint(2)});
    // A handle of -1 marks a junction, which belongs to no edge or vertex.
    EXPECT_EQ(junction.handle, -1);
    EXPECT_EQ(junction.cosAngle, -1);
    Vec inside = junction.point;
    // Projection leaves a point alone if it is already within the face, so a move of 0 proves that
    // the junction lies inside.
    EXPECT_TRUE(creator.ProjectIntoFace(f, inside));
    EXPECT_NEAR((inside - junction.point).norm(), 0, 1e-12);

    // On a whole field, junctions only follow the boundary points and every
    // connection joins two listed points.
    GeodesicMedialAxisCreator::Segments result;
    creator.CreateMedialAxis(false, result);
    for (const auto& seg : result) {
        if (!seg)
            continue;
        // The count of edge points is the border between the two kinds in the list: the points
        // before it have a handle, those from it on are junctions.
        for (std::size_t k = 0; k < seg->points.size(); ++k)
            EXPECT_EQ(seg->points[k].handle == -1, k >= seg->numberOfEdgePoints);
        for (const auto& [a, b] : seg->connections) {
            EXPECT_LT(a, seg->points.size());
            EXPECT_LT(b, seg->points.size());
            EXPECT_NE(a, b);
        }
    }
}

TEST(MedialAxisConnectionsTest, SharedPieceStaysWithTheLowerFace)
{
    RectangleField field(2, 2, 1);
    auto creator = field.Creator();
    // Faces 3 and 6 share the edge from (1, 1) to (2, 1).
    const Vec a(1, 1, 0), b(2, 1, 0), c(1.5, 0.5, 0);
    GeodesicMedialAxisCreator::Segments results(field.mesh.n_faces());
    for (int f : {3, 6}) {
        auto seg = std::make_shared<GeodesicMedialAxisCreator::MedialAxisSegment>();
        // The two faces list the shared piece in opposite directions, and it must still be found
        // to be the same. Their second connections differ, from b to c in face 3 and from a to c
        // in face 6, so both stay.
        seg->points = {MedialAxisPoint::Junction(0, f == 3 ? a : b), MedialAxisPoint::Junction(0, f == 3 ? b : a),
                       MedialAxisPoint::Junction(0, c)};
        seg->connections = {{0, 1}, {1, 2}};
        seg->numberOfEdgePoints = 3;
        results[std::size_t(f)] = seg;
    }
    creator.RemoveSharedSegments(results);
    EXPECT_EQ(results[3]->connections.size(), 2u);
    // Only the copy in the face with the higher index is removed, so the piece is kept exactly
    // once.
    EXPECT_EQ(results[6]->connections, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 2}}));
}

} // namespace

namespace {

// --- Face grid ----------------------------------------------------------

TEST(MedialAxisGridTest, RidgeJoinsPointsAndSmoothFieldKeepsThemApart)
{
    // The rectangle 4 x 1.5 has its ridge at y = 0.75, across the faces of
    // the cell row from y = 0.5 to 1.
    RectangleField field(8, 3, 0.5);
    const OpenMesh::FaceHandle face(24); // (2, 0.5), (2.5, 0.5), (2.5, 1)
    std::vector<Vec> corners;
    for (auto v : field.mesh.fv_range(face))
        corners.push_back(field.mesh.point(v));
    // The points below are given by coordinates and must lie on this face, so the test stops here
    // if the faces are numbered differently.
    ASSERT_EQ(corners[0], Vec(2, 0.5, 0));
    ASSERT_EQ(corners[2], Vec(2.5, 1, 0));
    const double cos25 = std::cos(25 * M_PI / 180);
    struct Case
    {
        const char* name;
        std::vector<Vec> points;
        bool joined;
    };
    // Both pairs lie on the right side and the diagonal of the face. At y = 0.75 the lower and
    // upper sides are equally near, so the field has a ridge between the points. At 0.6 the lower
    // side is nearer all the way, and nothing joins them.
    const std::vector<Case> cases{
        {"across the ridge", {{2.5, 0.75, 0}, {2.25, 0.75, 0}}, true},
        {"below the ridge", {{2.5, 0.6, 0}, {2.1, 0.6, 0}}, false},
    };
    for (const Case& c : cases) {
        geodesic::GeodesicMedialAxisGrid grid(&field.g, &field.mesh, face, cos25);
        std::vector<std::vector<std::size_t>> groups;
        grid.GroupPoints(c.points, groups);
        const bool joined = std::any_of(groups.begin(), groups.end(), [](const auto& g) { return g.size() == 2; });
        EXPECT_EQ(joined, c.joined) << c.name;
        // More than three vertices means that the grid has divided the face and does not just work
        // on its corners.
        EXPECT_GT(grid.n_vertices(), 3u) << c.name;
    }
}

} // namespace

namespace {

TEST(MedialAxisConnectionsTest, OpenEndsOfAFaceJoinOnlyWhenNotLinked)
{
    RectangleField field(2, 2, 1);
    auto creator = field.Creator();
    struct Case
    {
        const char* name;
        std::vector<std::pair<std::size_t, std::size_t>> connections;
        bool joined;
    };
    // Points 0 and 1 are 0.2 apart and are the open ends of two pieces, 2-0 and 3-1. When 2-3
    // links these pieces, the points are already connected through 0-2-3-1, and one more
    // connection would close a loop.
    const std::vector<Case> cases{
        {"apart", {{0, 2}, {1, 3}}, true},
        {"linked", {{0, 2}, {1, 3}, {2, 3}}, false},
    };
    for (const Case& c : cases) {
        GeodesicMedialAxisCreator::Segments results(field.mesh.n_faces());
        auto seg = std::make_shared<GeodesicMedialAxisCreator::MedialAxisSegment>();
        seg->points = {MedialAxisPoint::Junction(0, {0.5, 0.25, 0}), MedialAxisPoint::Junction(0, {0.7, 0.25, 0}),
                       MedialAxisPoint::Junction(0, {0.3, 0.25, 0}), MedialAxisPoint::Junction(0, {0.9, 0.25, 0})};
        seg->numberOfEdgePoints = 2;
        seg->connections = c.connections;
        results[0] = seg;
        creator.JoinAcrossFaces({}, results);
        // A join shows as one more connection than was put in, and it is appended after the
        // existing ones.
        const bool joined = results[0]->connections.size() == c.connections.size() + 1;
        EXPECT_EQ(joined, c.joined) << c.name;
        if (joined)
            EXPECT_EQ(results[0]->connections.back(), (std::pair<std::size_t, std::size_t>{0, 1}));
    }
}

// A vertex point is tied to a piece that ends on an edge at it, unless that
// edge is the mesh's border: there the piece leaves the mesh and is no open
// end. The tie must hold after the shared-segment clean-up too.
TEST(MedialAxisConnectionsTest, VertexPointsTieOnlyToEndsOnInnerEdges)
{
    RectangleField field(2, 2, 1);
    auto creator = field.Creator();
    const auto v = field.V(1, 0);
    const MedialAxisPoint vertexPoint = MedialAxisPoint::OnVertex(0, field.mesh.point(v), 0, v);
    // Works only for two vertices that share an edge; otherwise there is no halfedge to take the
    // edge from.
    auto edgeOf = [&](OpenMesh::VertexHandle a, OpenMesh::VertexHandle b) {
        return field.mesh.edge_handle(field.mesh.find_halfedge(a, b));
    };
    struct Case
    {
        const char* name;
        OpenMesh::EdgeHandle edge;
        Vec onEdge;
        bool tied;
    };
    // Face 0 is (0, 0), (1, 0), (1, 1): its edge to (0, 0) lies on the border,
    // the one to (1, 1) is shared with face 3.
    const std::vector<Case> cases{
        {"border edge", edgeOf(field.V(0, 0), v), {0.5, 0, 0}, false},
        {"inner edge", edgeOf(v, field.V(1, 1)), {1, 0.5, 0}, true},
    };
    for (const Case& c : cases) {
        GeodesicMedialAxisCreator::Segments results(field.mesh.n_faces());
        auto seg = std::make_shared<GeodesicMedialAxisCreator::MedialAxisSegment>();
        // The vertex point at index 0 starts without a connection. The piece itself goes from the
        // edge point to the junction, so its end on the edge is the place where a tie can be made.
        seg->points = {vertexPoint, MedialAxisPoint::OnEdge(0, c.onEdge, 0, c.edge),
                       MedialAxisPoint::Junction(0, {0.7, 0.3, 0})};
        seg->numberOfEdgePoints = 2;
        seg->connections = {{1, 2}};
        results[0] = seg;
        // Only face 0 has a segment; the other entries are null, and both calls have to pass over
        // them.
        creator.JoinAcrossFaces({{v, vertexPoint}}, results);
        creator.RemoveSharedSegments(results);
        // The tie from the vertex point to the edge point comes after the piece's own connection.
        // It runs along the edge shared with face 3, where the clean-up looks for pieces listed
        // twice.
        const std::vector<std::pair<std::size_t, std::size_t>> alone{{1, 2}}, tied{{1, 2}, {0, 1}};
        EXPECT_EQ(results[0]->connections, c.tied ? tied : alone) << c.name;
    }
}

TEST(MedialAxisFusionTest, FourWayFurcationStays)
{
    // Four arms of three points meet at O; O stays a furcation, the longest
    // arm goes first and takes the next longest through O, and the two
    // others then pair up through O.
    const P3 O{0, 0, 0};
    std::vector<FusionSegment> s;
    const std::vector<P3> directions{{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
    const std::vector<double> lengths{4, 3, 2, 1};
    for (std::size_t k = 0; k < 4; ++k) {
        // Each arm has a point halfway, so an arm is a contour of three points before it is joined
        // to another at O.
        const P3 mid = directions[k] * (lengths[k] / 2);
        const P3 end = directions[k] * lengths[k];
        s.push_back(Seg(O, mid));
        s.push_back(Seg(mid, end));
    }
    std::vector<FusedContour> out;
    geodesic::FuseSegments(1, s, out);
    ASSERT_EQ(out.size(), 2u);
    // The arms are 4, 3, 2 and 1 long: the first contour is 4 + 3 = 7, the second 2 + 1 = 3.
    EXPECT_NEAR(geodesic::ContourLength(out[0]), 7, 1e-12);
    EXPECT_NEAR(geodesic::ContourLength(out[1]), 3, 1e-12);
    // Two arms of three points share O, which makes five points with O in the middle, at index 2.
    EXPECT_EQ(out[0][2].position, O);
    EXPECT_EQ(out[1][2].position, O);
}

} // namespace
