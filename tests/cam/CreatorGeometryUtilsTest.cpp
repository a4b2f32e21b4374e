/*
 * These tests check the mesh and polyline helpers on inputs small enough to work out by hand. They
 * cover point insertion, merging meshes directly and through a list with stock values, z ranges
 * over a mesh list, signed lengths along a polyline, and snapping a curve onto one of two meshes.
 * Several of them also check that inputs stay unchanged or that old output is replaced.
 */
#include "camcore/CreatorGeometryUtils.h"
#include "camcore/GeodesicSmartProjection.h"
#include "camcore/MeshDistCalcHolder.h"

#include "CamTestSupport.h"
#include "CurveFixtures.h"
#include "DistanceFixtures.h"
#include "MeshFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

using camcore::Mesh;
using meshfixtures::MakeMesh;
using P3 = cadcam::TPoint3d<double>;
using PolyLine = cadcam::G3dPolyLine<double>;

TEST(CreatorGeometryUtils, InsertPointCannotAppend)
{
    PolyLine polyline = MakePolyLine3d({P3(0, 0, 0), P3(2, 0, 0)});
    EXPECT_EQ(polyline.InsertPoint(P3(1, 0, 0), 1), 1u);
    EXPECT_EQ(polyline.GetPoints(), (std::vector<P3>{P3(0, 0, 0), P3(1, 0, 0), P3(2, 0, 0)}));
    // With 3 points, index 3 would mean appending. The valid indices end at the last existing
    // point, and a refused call leaves the polyline as it was.
    EXPECT_EQ(MessageOf([&] { polyline.InsertPoint(P3(3, 0, 0), 3); }),
              "3d polyline point to insert index is out of bounds");
    EXPECT_EQ(polyline.GetPointCount(), 3u);
}

TEST(CreatorGeometryUtils, MergeMeshSharesCoincidentPointsAndFollowsTheBox)
{
    Mesh mesh = MakeMesh({P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0)}, {{0, 1, 2}});
    // Reading the box before the merge matters: if the mesh kept this result, the later check for
    // 3 would still see 1.
    EXPECT_EQ(mesh.GetBoundingBox().GetMaxX(), 1);
    const Mesh other = MakeMesh({P3(1, 0, 0), P3(3, 0, 0), P3(1, 1, 0)}, {{0, 1, 2}});
    camcore::MergeMesh(mesh, other);
    // Three points plus three, less the shared (1, 0, 0), make five.
    ASSERT_EQ(mesh.GetPointCount(), 5u);
    ASSERT_EQ(mesh.GetTriangleCount(), 2u);
    EXPECT_EQ(mesh.GetBoundingBox().GetMaxX(), 3);
    // Both triangles use the one shared point.
    std::vector<P3> firstCorners, secondCorners;
    for (std::size_t k = 0; k < 3; ++k) {
        // Corners are looked up through the triangle's own indices, so the test checks geometry
        // and winding without fixing the order in which merged points are stored.
        firstCorners.push_back(mesh.GetPoint(mesh.GetTriangle(0).GetPointIndex(static_cast<int>(k))));
        secondCorners.push_back(mesh.GetPoint(mesh.GetTriangle(1).GetPointIndex(static_cast<int>(k))));
    }
    EXPECT_EQ(firstCorners, (std::vector<P3>{P3(0, 0, 0), P3(1, 0, 0), P3(0, 1, 0)}));
    EXPECT_EQ(secondCorners, (std::vector<P3>{P3(1, 0, 0), P3(3, 0, 0), P3(1, 1, 0)}));

    // Into an empty mesh: a copy.
    Mesh empty;
    camcore::MergeMesh(empty, other);
    EXPECT_EQ(*empty.GetPoints(), *other.GetPoints());
    EXPECT_EQ(empty.GetTriangleCount(), 1u);
    // Equal contents but different storage: a later change to the merged mesh must not reach the
    // source.
    EXPECT_NE(empty.GetPoints(), other.GetPoints());
}

TEST(CreatorGeometryUtils, MeshesWithStockAndTheirMergedMesh)
{
    auto a = std::make_shared<Mesh>(MakeMesh({P3(0, 0, -1), P3(1, 0, 0), P3(0, 1, 0)}, {{0, 1, 2}}));
    auto b = std::make_shared<Mesh>(MakeMesh({P3(1, 0, 0), P3(2, 0, 4), P3(1, 1, 0)}, {{0, 1, 2}}));
    camcore::MeshWithStockList list = camcore::MakeMeshesWithStock(a, 0.5, 0.25);
    ASSERT_EQ(list.size(), 1u);
    // The list holds the same mesh object, not a copy.
    EXPECT_EQ(list[0].mesh, a);
    EXPECT_EQ(list[0].stock2, 0.25);

    // A mesh without points and a null pointer are both dropped silently, so the list keeps its
    // single entry.
    camcore::AddMeshWithStock(list, std::make_shared<Mesh>(), 1, 1);
    camcore::AddMeshWithStock(list, nullptr, 1, 1);
    EXPECT_EQ(list.size(), 1u);
    camcore::AddMeshWithStock(list, b, 1, 2);
    ASSERT_EQ(list.size(), 2u);

    const auto merged = camcore::GetMergedMesh(list);
    EXPECT_EQ(merged->GetPointCount(), 5u);
    EXPECT_EQ(merged->GetTriangleCount(), 2u);
    // Merging builds a separate mesh. Had it gone into the first entry, a would now have 5 points.
    EXPECT_EQ(a->GetPointCount(), 3u);
    // An empty list gives an empty mesh, not a null pointer.
    EXPECT_EQ(camcore::GetMergedMesh({})->GetPointCount(), 0u);
}

TEST(CreatorGeometryUtils, ZRangeOfAMeshList)
{
    camcore::MeshList meshes;
    double min = 0, max = 0;
    // The range keeps a pointer to the list, so meshes added further down are seen without
    // building it again.
    camcore::MeshListZRange range(&meshes);
    range.GetZRange(min, max);
    // With no meshes the result is an inverted range, min above max, which overwrites the zeros
    // passed in. Callers can recognise an empty list by it, and any real z value replaces both
    // limits.
    EXPECT_EQ(min, 1e308);
    EXPECT_EQ(max, -1e308);

    meshes.push_back(std::make_shared<Mesh>(MakeMesh({P3(0, 0, -1), P3(1, 0, 0), P3(0, 1, 0)}, {{0, 1, 2}})));
    meshes.push_back(std::make_shared<Mesh>(MakeMesh({P3(1, 0, 0), P3(2, 0, 4), P3(1, 1, 0)}, {{0, 1, 2}})));
    range.GetZRange(min, max);
    EXPECT_EQ(min, -1);
    EXPECT_EQ(max, 4);

    // Continued: widens the given range without resetting it.
    min = -5;
    max = 0;
    range.GetZRangeContinued(min, max);
    // The lowest mesh point is at -1, so the given -5 stays, while the given 0 grows to 4.
    EXPECT_EQ(min, -5);
    EXPECT_EQ(max, 4);

    EXPECT_EQ(MessageOf([&] { camcore::MeshListZRange(&meshes, true).GetZRange(min, max); }), "todo");
}

// The result is signed: positive along the polyline's direction, negative against it.
TEST(CreatorGeometryUtils, WayLengthTakesTheShorterWayRoundAClosedPolyline)
{
    // A square of perimeter 10: arc length 9 lies at (0, 1), 1 at (1, 0).
    const PolyLine square =
        MakePolyLine3d({P3(0, 0, 0), P3(2.5, 0, 0), P3(2.5, 2.5, 0), P3(0, 2.5, 0), P3(0, 0, 0)});
    const PolyLine nineToOne = MakePolyLine3d({P3(0, 1, 0), P3(1, 0, 0)});
    const PolyLine oneToNine = MakePolyLine3d({P3(1, 0, 0), P3(0, 1, 0)});
    struct Case
    {
        const PolyLine* way;
        bool closed;
        double expected;
    };
    // From 9 to 1 the closed square is crossed at its start, 1 + 1 = 2 forward, instead of 8 back.
    // The reverse way gives -2. Without closing there is no crossing, so the plain differences 1 -
    // 9 = -8 and 9 - 1 = 8 remain.
    for (const Case& c : {Case{&nineToOne, true, 2}, Case{&oneToNine, true, -2}, Case{&nineToOne, false, -8},
                          Case{&oneToNine, false, 8}}) {
        EXPECT_NEAR(camcore::WayLengthAlongPolyline(square, c.closed, *c.way), c.expected, 1e-12)
            << c.expected;
    }

    // A dense way along the square from arc length 1 to 4 (down-sampled).
    std::vector<P3> dense;
    for (int k = 0; k <= 30; ++k) {
        const double s = 1 + 0.1 * k;
        // The way turns the corner at arc length 2.5 and ends at (2.5, 1.5, 0), which is arc
        // length 4.
        dense.push_back(s <= 2.5 ? P3(s, 0, 0) : P3(2.5, s - 2.5, 0));
    }
    PolyLine way;
    for (const P3& p : dense)
        way.AddPoint(p);
    // 4 - 1 = 3 is shorter than the 7 the other way round, so closing the square changes nothing
    // here.
    EXPECT_NEAR(camcore::WayLengthAlongPolyline(square, true, way), 3, 1e-12);
    // A polyline of a single point has no length to measure along and is refused.
    EXPECT_THROW(camcore::WayLengthAlongPolyline(MakePolyLine3d({P3()}), true, nineToOne), std::logic_error);
}

TEST(CreatorGeometryUtils, SnapPolyLineOntoEitherMesh)
{
    camcore::MeshDistCalcHolder holder;
    holder.SetMesh(std::make_shared<Mesh>(distfixtures::Grid(4, true)));
    auto raised = std::make_shared<Mesh>(distfixtures::Grid(4, true));
    // The second mesh is the same grid lifted to z = 1, so the z of a snapped point tells which
    // mesh it came from.
    for (auto p = raised->PointsBegin(); p != raised->PointsEnd(); ++p)
        p->SetZ(1);
    holder.SetSecondMesh(raised);
    camcore::GeodesicSmartProjection::PolyLineList empty;
    camcore::GeodesicSmartProjection projection(holder, 0, 0.01, 1, P3(0, 0, 1), &empty);

    // The second and third point land on the same mesh point: one stays.
    const PolyLine curve = MakePolyLine3d({P3(0.2, 0.2, 0.5), P3(0.5, 0.5, 0.3), P3(0.5, 0.5, 0.7)});
    // The output starts with a stray point to show that SnapPolyLine replaces the contents instead
    // of adding to them.
    PolyLine out = MakePolyLine3d({P3(9, 9, 9)});
    projection.SnapPolyLine(curve, true, out);
    EXPECT_EQ(out.GetPoints(), (std::vector<P3>{P3(0.2, 0.2, 0), P3(0.5, 0.5, 0)}));
    ASSERT_NE(projection.snapDistances, nullptr);
    // There is one distance per input point, including the dropped duplicate, so this list can be
    // longer than the output. The last entry is the 0.7 from z = 0.7 down to the mesh at 0.
    EXPECT_EQ(projection.snapDistances->size(), 3u);
    EXPECT_NEAR(projection.snapDistances->back(), 0.7, 1e-12);

    // The flag picks the mesh: true snapped to the first one at z = 0, false snaps to the second
    // at z = 1. The same output is used again and its earlier points are gone.
    projection.SnapPolyLine(curve, false, out);
    EXPECT_EQ(out.GetPoints(), (std::vector<P3>{P3(0.2, 0.2, 1), P3(0.5, 0.5, 1)}));
}
