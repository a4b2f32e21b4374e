/*
 * Checks what a Geodesic object sets up on construction, what ResetPropagation clears and what
 * remains on the mesh after destruction. The object works on the caller's mesh through a pointer
 * and keeps much of its state in OpenMesh properties, so the tests read and dirty that state
 * through the handles it exposes. The mesh is declared before the objects using it and so outlives
 * them. No test runs a full propagation; the values checked are there straight after construction
 * or a reset.
 */
#include "GeodesicFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

using namespace geodesicfixtures;

namespace {

// How many live properties of the container carry the given name.
template <class Iterator>
int CountNamed(Iterator begin, Iterator end, const std::string& name)
{
    int n = 0;
    // OpenMesh leaves a null slot in the container when a property is removed, so each entry is
    // tested before its name is read.
    for (auto it = begin; it != end; ++it)
        if (*it && (*it)->name() == name)
            ++n;
    return n;
}

int UnnamedProperties(const Mesh& mesh)
{
    // These are the default names OpenMesh gives to properties added without one, so the sum
    // counts the private properties and exposes any that are left behind.
    return CountNamed(mesh.vprops_begin(), mesh.vprops_end(), "<vprop>") +
           CountNamed(mesh.eprops_begin(), mesh.eprops_end(), "<eprop>") +
           CountNamed(mesh.hprops_begin(), mesh.hprops_end(), "<hprop>") +
           CountNamed(mesh.fprops_begin(), mesh.fprops_end(), "<fprop>");
}

// Used for both the limit and the margin; a limit of 0 leaves the limit inactive.
double ZeroLimit = 0;

} // namespace

TEST(GeodesicObject, NamedPropertiesAreSharedAndOutliveTheObject)
{
    Mesh mesh = Diamond();
    const int unnamedBefore = UnnamedProperties(mesh);
    // Held by pointer so that the test can choose when each object is destroyed, while the mesh
    // lives on.
    auto first = std::make_unique<Geodesic>(&mesh, 1.0, false, ZeroLimit, ZeroLimit);

    OpenMesh::VPropHandleT<VertexData> vdata;
    OpenMesh::EPropHandleT<EdgeData> edata;
    OpenMesh::HPropHandleT<HalfedgeData> hdata;
    ASSERT_TRUE(mesh.get_property_handle(vdata, "vdata_"));
    ASSERT_TRUE(mesh.get_property_handle(edata, "edata_"));
    ASSERT_TRUE(mesh.get_property_handle(hdata, "hdata_"));
    EXPECT_EQ(vdata, first->vdata_);
    EXPECT_EQ(6, UnnamedProperties(mesh) - unnamedBefore);
    EXPECT_FALSE(first->ep_windows_ref_.is_valid());

    // A second object reuses the vertex record; its reset clears it.
    mesh.property(vdata, OpenMesh::VertexHandle(2)).distance = 4.5;
    // The two fields are set to tell them apart: constructing the second object puts the distance
    // back to 1e308 but must leave this flag alone.
    mesh.property(vdata, OpenMesh::VertexHandle(2)).inside = true;
    auto second = std::make_unique<Geodesic>(&mesh, 1.0, false, ZeroLimit, ZeroLimit);
    EXPECT_EQ(first->vdata_, second->vdata_);
    EXPECT_EQ(first->hdata_, second->hdata_);
    EXPECT_EQ(1e308, mesh.property(vdata, OpenMesh::VertexHandle(2)).distance);
    EXPECT_TRUE(mesh.property(vdata, OpenMesh::VertexHandle(2)).inside);

    // Written after the last reset, so finding 2.25 again below proves that the destructors keep
    // the named record.
    mesh.property(vdata, OpenMesh::VertexHandle(1)).distance = 2.25;
    second.reset();
    first.reset();
    // Both objects must have removed their own unnamed properties; a leak would grow the mesh's
    // property lists with every object created.
    EXPECT_EQ(unnamedBefore, UnnamedProperties(mesh));
    OpenMesh::VPropHandleT<VertexData> after;
    ASSERT_TRUE(mesh.get_property_handle(after, "vdata_"));
    EXPECT_EQ(2.25, mesh.property(after, OpenMesh::VertexHandle(1)).distance);
    EXPECT_TRUE(mesh.get_property_handle(edata, "edata_"));
    EXPECT_TRUE(mesh.get_property_handle(hdata, "hdata_"));
}

TEST(GeodesicObject, ConstructorSetsLimitAndCorner)
{
    Mesh mesh = Diamond();
    double limit = 2;
    double margin = 0.5;
    Geodesic g(&mesh, 0.25, true, limit, margin);
    EXPECT_TRUE(g.limitActive_);
    // The limit and its margin are added: 2 + 0.5.
    EXPECT_EQ(2.5, g.limitWithMargin_);
    EXPECT_NEAR(std::cos(std::numbers::pi / 8), g.cosCornerAngle_, 1e-15);
    EXPECT_EQ(0.25, g.targetEdgeLength_);
    EXPECT_EQ(0, g.mergeTolerance_);

    // The margin is still 0.5 here, so activity has to follow from the limit alone and not from
    // the sum.
    double off = 0;
    Geodesic none(&mesh, 0.25, true, off, margin);
    EXPECT_FALSE(none.limitActive_);
}

TEST(GeodesicObject, ResetForgetsWindowsSourcesAndDistances)
{
    Mesh mesh = Diamond();
    Geodesic g(&mesh, 1.0, false, ZeroLimit, ZeroLimit);
    const auto edge = EdgeBetween(mesh, 0, 1);
    const auto h = mesh.halfedge_handle(edge, 1);
    // The increment moves the counter off 0, so that its return to 0 after the reset can be seen.
    Window w(g.windowCounter_++, 0, 0, 2, 2, 2, 0, h);
    g.AddWindow(w);
    // Makes sure there is something to clear; with an empty queue the check after the reset would
    // prove nothing.
    ASSERT_EQ(1u, g.queue_->size());
    g.sourceEdges_.push_back(edge);
    g.sourceVertex_ = OpenMesh::VertexHandle(0);
    g.sourceVertexMarks_[0] = true;
    g.repairMode_ = true;
    mesh.property(g.vp_source_window_, OpenMesh::VertexHandle(1)) = std::make_shared<Window>(w);
    mesh.property(g.vp_state_, OpenMesh::VertexHandle(1)) = 2;
    mesh.property(g.vdata_, OpenMesh::VertexHandle(0)).distance = 0;

    g.ResetPropagation();
    EXPECT_TRUE(g.queue_->empty());
    EXPECT_EQ(0, g.windowCounter_);
    EXPECT_FALSE(g.repairMode_);
    EXPECT_TRUE(g.sourceEdges_.empty());
    EXPECT_FALSE(g.sourceVertex_.is_valid());
    // The marks keep one entry per vertex and are only set to false; an emptied vector would fail
    // here and make later indexing by vertex invalid.
    EXPECT_EQ(std::vector<bool>(mesh.n_vertices(), false), g.sourceVertexMarks_);
    for (auto e : mesh.edges())
        EXPECT_TRUE(mesh.property(g.ep_windows_, e).empty());
    for (auto v : mesh.vertices()) {
        EXPECT_EQ(1e308, mesh.property(g.vdata_, v).distance);
        EXPECT_FALSE(mesh.property(g.vp_source_window_, v));
        EXPECT_EQ(0, mesh.property(g.vp_state_, v));
    }
}

TEST(GeodesicPrecompute, FlatGridHasNoSaddles)
{
    Mesh mesh = Grid(4);
    Geodesic g(&mesh, 1.0, false, ZeroLimit, ZeroLimit);
    // Border vertices are included: their angles sum to less than 360 degrees, and they must not
    // be marked either.
    for (auto v : mesh.vertices())
        EXPECT_EQ(0, mesh.property(g.vp_state_, v)) << v.idx();
}

TEST(GeodesicPrecompute, ConeApexIsOrdinaryAndWideFanIsSaddle)
{
    // Six ring points around the apex; the ring height alternates so that
    // neighbouring spokes enclose 70 degrees (420 degrees in total).
    const double alpha = std::asin(std::sqrt((0.5 - std::cos(70 * std::numbers::pi / 180)) / 1.5));
    std::vector<Mesh::Point> saddle{{0, 0, 0}};
    std::vector<Mesh::Point> cone{{0, 0, 1}};
    for (int i = 0; i < 6; ++i) {
        const double theta = i * std::numbers::pi / 3;
        // Neighbouring unit spokes have the cosine 0.5 cos²(alpha) - sin²(alpha) = 0.5 - 1.5
        // sin²(alpha). Setting this to cos 70° = 0.342 gives an alpha of about 18.9 degrees.
        const double phi = i % 2 ? -alpha : alpha;
        saddle.push_back({std::cos(theta) * std::cos(phi), std::sin(theta) * std::cos(phi), std::sin(phi)});
        // With the apex at height 1 the spokes are √2 long and the ring sides 1, so each apex
        // angle is about 41.4 degrees and the total about 248, well under 360.
        cone.push_back({std::cos(theta), std::sin(theta), 0});
    }
    std::vector<std::array<int, 3>> fan;
    // The modulo closes the fan: i = 5 gives the triangle 0, 6, 1. The centre is thus an interior
    // vertex with a full ring of angles.
    for (int i = 0; i < 6; ++i)
        fan.push_back({0, 1 + i, 1 + (i + 1) % 6});

    Mesh coneMesh = MakeMesh(cone, fan);
    Geodesic onCone(&coneMesh, 1.0, false, ZeroLimit, ZeroLimit);
    EXPECT_EQ(0, coneMesh.property(onCone.vp_state_, OpenMesh::VertexHandle(0)));

    Mesh saddleMesh = MakeMesh(saddle, fan);
    Geodesic onSaddle(&saddleMesh, 1.0, false, ZeroLimit, ZeroLimit);
    // State 1 marks a vertex whose angles exceed 360 degrees, here 420. The triangles are the same
    // as on the cone; only the ring positions differ.
    EXPECT_EQ(1, saddleMesh.property(onSaddle.vp_state_, OpenMesh::VertexHandle(0)));
}

TEST(GeodesicPrecompute, EdgeLengthsAndLongestFaceEdge)
{
    // A small right triangle beside a long thin one; the boundary edges of
    // the small one see only its own edges.
    Mesh mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 0}}, {{0, 1, 2}, {1, 3, 2}});
    Geodesic g(&mesh, 1.0, false, ZeroLimit, ZeroLimit);
    // Both long edges have this length: from (1,0) to (5,5) it is √(16 + 25), and from (0,1) √(25
    // + 16).
    const double far = std::sqrt(41.0);
    struct Case
    {
        int a, b;
        double length, longest;
    } cases[] = {
        {0, 1, 1, std::sqrt(2.0)},
        {2, 0, 1, std::sqrt(2.0)},
        {1, 2, std::sqrt(2.0), far},
        {1, 3, far, far},
    };
    // Edge 1-2 borders both triangles, so its longest value comes from the thin one, √41, though
    // its own length is only √2.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + "-" + std::to_string(c.b));
        const auto e = EdgeBetween(mesh, c.a, c.b);
        // Stops before an invalid handle is used as an index into the edge properties.
        ASSERT_TRUE(e.is_valid());
        EXPECT_NEAR(c.length, mesh.property(g.ep_length_, e), 1e-12);
        EXPECT_NEAR(c.longest, mesh.property(g.ep_max_face_edge_, e), 1e-12);
    }
}
