#include "CamTestSupport.h"
#include "SnapSurfaces.h"

#include "geodesic/GeodesicPointToMeshSnapper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

using geodesic::ExtendedPoint;
using geodesic::ExtendedPolyLine;
using geodesic::GeodesicPointToMeshSnapper;
using P3 = cadcam::TPoint3d<double>;

namespace {

// A surface that keeps receding: every query finds it a little nearer, so
// no step is halved and the steps never end by themselves.
class Receding : public Plane
{
public:
    Point Nearest(const Point& p) const override { return {p.GetX(), p.GetY(), p.GetZ() - 1 + 1e-3 * queries}; }
};

ExtendedPoint Pt(const P3& position, const P3& normal)
{
    return ExtendedPoint(position, normal, 0, false, false, false, false, false);
}

// A polyline on the cylinder from angle 0 to `angle`, radial normals.
std::shared_ptr<ExtendedPolyLine> Arc(double angle)
{
    auto line = std::make_shared<ExtendedPolyLine>(7, true, false, true);
    for (double a : {0.0, angle})
        line->PushBack(Pt({10 * std::cos(a), 10 * std::sin(a), 0}, {std::cos(a), std::sin(a), 0}));
    return line;
}

} // namespace

TEST(PointToMeshSnapper, SnapPointStepsAlongTheDirection)
{
    auto plane = std::make_shared<Plane>();
    std::vector<std::shared_ptr<ExtendedPolyLine>> none;
    const GeodesicPointToMeshSnapper snapper(plane, 1e-6, 0.1, 0, none);

    // On the surface: one query, the point stays.
    plane->queries = 0;
    EXPECT_EQ(snapper.SnapPoint(1e-6, P3(1, 2, 0), P3(0, 0, 1)), P3(1, 2, 0));
    EXPECT_EQ(plane->queries, 1);

    // Along a slanted direction from above and below; the result is the
    // nearest surface point of the last position, on the surface.
    for (const double z : {0.5, -0.5}) {
        SCOPED_TRACE(z);
        const P3 snapped = snapper.SnapPoint(1e-9, P3(0, 0, z), P3(1, 0, 1));
        EXPECT_NEAR(snapped.GetZ(), 0, 1e-15);
        EXPECT_NEAR(snapped.GetX(), -z, 1e-8);
    }

    // A zero direction gives the nearest surface point.
    EXPECT_EQ(snapper.SnapPoint(1e-6, P3(3, 4, 5), P3(0, 0, 0)), P3(3, 4, 0));

    // At most 100 steps after the first query.
    auto receding = std::make_shared<Receding>();
    const GeodesicPointToMeshSnapper stuck(receding, 1e-6, 0.1, 0, none);
    receding->queries = 0;
    stuck.SnapPoint(1e-6, P3(0, 0, 0), P3(0, 0, 1));
    EXPECT_EQ(receding->queries, 101);
}

TEST(PointToMeshSnapper, PassOneMovesPointsOntoTheSurfaceWithinTheTolerance)
{
    auto plane = std::make_shared<Plane>();
    auto line = std::make_shared<ExtendedPolyLine>(3, false, true, false);
    line->PushBack(Pt({0, 0, 0.01}, {0, 0, 1}));
    line->PushBack(Pt({1, 0, -0.01}, {0, 0, 1}));
    std::vector<std::shared_ptr<ExtendedPolyLine>> lines{line};
    GeodesicPointToMeshSnapper(plane, 0.01, 10, 0, lines);
    ASSERT_EQ(line->GetPointCount(), 2u);
    EXPECT_EQ(line->Front().GetTipPoint(), P3(0, 0, 0));
    EXPECT_EQ(line->Back().GetTipPoint(), P3(1, 0, 0));
    EXPECT_EQ(line->Front().GetNormal(), P3(0, 0, 1));

    // The refusal limit is the segment length (the drive curves' cut
    // tolerance), not the finer snap tolerance: 0.005 off is snapped, a
    // point farther than the limit (plus 1e-6) is refused.
    line->Front().SetTipPoint({0, 0, 0.005});
    GeodesicPointToMeshSnapper(plane, 0.001, 0.01, 0, lines);
    EXPECT_EQ(line->Front().GetTipPoint(), P3(0, 0, 0));
    line->Front().SetTipPoint({0, 0, 0.0101});
    EXPECT_EQ(MessageOf([&] { GeodesicPointToMeshSnapper(plane, 0.001, 0.01, 0, lines); }),
              "GeodesicPointToMeshSnapper: Snap point to mesh failed, snap distance is larger than cutting "
              "tolerance!");
}

TEST(PointToMeshSnapper, PassTwoSubdividesWhereTheChordLeavesTheSurface)
{
    struct Case
    {
        const char* name;
        double angle;
        double segmentLength;
        double tolerance;
        std::size_t points;
    };
    // A quarter arc of radius 10 is halved until the chord's middle of
    // every piece, 10 (1 - cos(a / 2)) below the arc, lies within the
    // tolerance 0.1: eight pieces of pi / 16.
    const std::vector<Case> cases{
        {"chord shorter than the segment length", 3.14159265358979 / 2, 15, 1e-9, 2},
        {"chord's middle within the tolerance", 0.01, 1e-3, 0.1, 2},
        {"refined within the tolerance", 3.14159265358979 / 2, 1, 0.1, 9},
    };
    auto cylinder = std::make_shared<Cylinder>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto arc = Arc(c.angle);
        std::vector<std::shared_ptr<ExtendedPolyLine>> lines{arc, Arc(c.angle)};
        GeodesicPointToMeshSnapper(cylinder, c.tolerance, c.segmentLength, 0, lines);
        EXPECT_EQ(lines[0], arc);
        EXPECT_EQ(arc->GetPointCount(), c.points);
        EXPECT_EQ(lines[1]->GetPointCount(), c.points);
        // The header is kept, the points run in order along the arc and
        // lie on the surface.
        EXPECT_EQ(arc->GetUserValue(), 7u);
        EXPECT_TRUE(arc->HoldsSkippedPoints() && arc->IsStartLink() && !arc->IsReversed());
        double last = -1;
        for (const auto& p : arc->GetPoints()) {
            const double angle = std::atan2(p.GetTipPoint().GetY(), p.GetTipPoint().GetX());
            EXPECT_GT(angle, last);
            last = angle;
            EXPECT_NEAR(std::hypot(p.GetTipPoint().GetX(), p.GetTipPoint().GetY()), 10, 1e-9);
        }
    }

    // A tiny tolerance and length would subdivide for ever: every input
    // segment stops after 100 subdivisions (some of which insert nothing),
    // each with a count of its own.
    auto one = Arc(3.14159265358979 / 2);
    auto two = Arc(3.14159265358979 / 2);
    two->PushBack(Pt({-10, 0, 0}, {-1, 0, 0}));
    std::vector<std::shared_ptr<ExtendedPolyLine>> capped{one, two};
    GeodesicPointToMeshSnapper(cylinder, 1e-12, 1e-9, 0, capped);
    EXPECT_GT(one->GetPointCount(), 50u);
    EXPECT_LE(one->GetPointCount(), 102u);
    EXPECT_EQ(two->GetPointCount(), 2 * one->GetPointCount() - 1);

    // A single point and an empty polyline stay as they are.
    auto single = Arc(1);
    single->GetPoints().pop_back();
    auto empty = std::make_shared<ExtendedPolyLine>();
    std::vector<std::shared_ptr<ExtendedPolyLine>> lines{single, empty};
    GeodesicPointToMeshSnapper(cylinder, 1e-9, 1e-9, 0, lines);
    EXPECT_EQ(single->GetPointCount(), 1u);
    EXPECT_EQ(single->Front().GetTipPoint(), P3(10, 0, 0));
    EXPECT_TRUE(empty->IsEmpty());
}
