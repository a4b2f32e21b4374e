#include "OpenMeshUtils/PolylineSetSnapping.h"

#include <gtest/gtest.h>

namespace polyline_set_snapping_test {
namespace {

using P3 = cadcam::TPoint3d<double>;
using Points = std::vector<P3>;
using cadcam::SharedPolyLine;
using cadcam::SharedPolyLineSet;

SharedPolyLine Line(const Points& points)
{
    auto line = std::make_shared<cadcam::G3dPolyLine<double>>();
    for (const P3& p : points)
        line->AddPoint(p);
    return line;
}

Points PointsOf(const SharedPolyLine& line)
{
    return line->GetPoints();
}

cadcam::DistCalcSet Calculators(const SharedPolyLineSet& set)
{
    cadcam::DistCalcSet calculators;
    cadcam::MakeDistCalcs(set, calculators);
    return calculators;
}

TEST(PolylineSetSnapping, FilterKeepsOnlyPolylinesThatFollowTheTarget)
{
    const double x = 1;
    const Points far{P3(0, 3, 0), P3(5, 3, 0), P3(10, 3, 0)};        // all beyond 2.5 x
    const Points half{P3(1, 0.5, 0), P3(4, 0.5, 0), P3(6, 2, 0), P3(9, 2, 0)}; // exactly half within x
    const Points most{P3(1, 0.5, 0), P3(4, 0.5, 0), P3(6, 0.5, 0), P3(9, 2, 0)};
    SharedPolyLineSet target{Line({P3(0, 0, 0), P3(10, 0, 0)})};
    SharedPolyLineSet source{Line(far), Line(half), Line(most)};
    const SharedPolyLineSet given = source;
    cadcam::SnapPolylinesOnto(Calculators(target), true, x, source, target);
    ASSERT_EQ(source.size(), 1u);
    EXPECT_EQ(source[0], given[2]);
    EXPECT_EQ(PointsOf(given[0]), far);
    EXPECT_EQ(PointsOf(given[1]), half);
    // With filtering every point of a kept polyline is snapped, the one
    // beyond x too.
    EXPECT_EQ(PointsOf(source[0]), (Points{P3(1, 0, 0), P3(4, 0, 0), P3(6, 0, 0), P3(9, 0, 0)}));
    EXPECT_EQ(PointsOf(target[0]), (Points{P3(0, 0, 0), P3(1, 0, 0), P3(4, 0, 0), P3(6, 0, 0), P3(9, 0, 0),
                                           P3(10, 0, 0)}));
}

TEST(PolylineSetSnapping, SnapsNearVerticesAndInsertsInParameterOrder)
{
    const double x = 1;
    SharedPolyLineSet target{Line({P3(0, 0, 0), P3(10, 0, 0), P3(20, 0, 0)})};
    // Within 0.01 x of vertex 1 along the segment: becomes that vertex.
    // The other two project onto segment 0, given in falling order.
    SharedPolyLineSet source{Line({P3(10.005, 0.5, 0), P3(7, 0.1, 0), P3(3, 0.1, 0)})};
    cadcam::SnapPolylinesOnto(Calculators(target), true, x, source, target);
    EXPECT_EQ(PointsOf(source[0]), (Points{P3(10, 0, 0), P3(7, 0, 0), P3(3, 0, 0)}));
    EXPECT_EQ(PointsOf(target[0]), (Points{P3(0, 0, 0), P3(3, 0, 0), P3(7, 0, 0), P3(10, 0, 0), P3(20, 0, 0)}));

    // 0.0625 x along the segment from vertex 1 is past 0.01 x: inserted.
    SharedPolyLineSet nearTarget{Line({P3(0, 0, 0), P3(8, 0, 0), P3(16, 0, 0)})};
    SharedPolyLineSet nearSource{Line({P3(8.0625, 0.5, 0), P3(12, 0.25, 0)})};
    cadcam::SnapPolylinesOnto(Calculators(nearTarget), true, x, nearSource, nearTarget);
    EXPECT_EQ(PointsOf(nearSource[0]), (Points{P3(8.0625, 0, 0), P3(12, 0, 0)}));
    EXPECT_EQ(PointsOf(nearTarget[0]),
              (Points{P3(0, 0, 0), P3(8, 0, 0), P3(8.0625, 0, 0), P3(12, 0, 0), P3(16, 0, 0)}));

    std::vector<cadcam::SegmentLengthTable> tables(1);
    cadcam::BuildSegmentLengthTable(*target[0], tables[0]);
    EXPECT_DOUBLE_EQ(cadcam::SegmentLengthTable::ArcLength(tables, 0, 2, 0.5), 8.5);
    EXPECT_DOUBLE_EQ(cadcam::SegmentLengthTable::TotalLength(tables, 0), 20);
}

TEST(PolylineSetSnapping, SecondPassMovesOnlyNearPoints)
{
    const double x = 1;
    // a follows the first half of b; b's points beyond x from a stay.
    const SharedPolyLine a = Line({P3(0, 0.2, 0), P3(2, 0.2, 0), P3(4, 0.2, 0)});
    const SharedPolyLine farA = Line({P3(0, 50, 0), P3(4, 50, 0)});
    SharedPolyLineSet b{Line({P3(0, 0, 0), P3(3, 0, 0), P3(4.5, 0, 0), P3(8, 0, 0), P3(9, 3, 0)})};
    cadcam::SnapPolylineSets(Calculators(b), x, {a, farA}, b);
    EXPECT_EQ(PointsOf(farA), (Points{P3(0, 50, 0), P3(4, 50, 0)}));
    // Pass 1 put a onto b, inserting 2 and 4 into b. Pass 2 inserted b's 3
    // into a and pulled 4.5, within x of a's end, onto that end (the repeat
    // then went); 8 and (9, 3) are beyond x and stay.
    EXPECT_EQ(PointsOf(a), (Points{P3(0, 0, 0), P3(2, 0, 0), P3(3, 0, 0), P3(4, 0, 0)}));
    EXPECT_EQ(PointsOf(b[0]),
              (Points{P3(0, 0, 0), P3(2, 0, 0), P3(3, 0, 0), P3(4, 0, 0), P3(8, 0, 0), P3(9, 3, 0)}));
}

TEST(PolylineSetSnapping, EmptySetsChangeNothing)
{
    const Points points{P3(0, 0.1, 0), P3(1, 0.1, 0)};
    const SharedPolyLine a = Line(points);
    SharedPolyLineSet none;
    cadcam::SnapPolylineSets({}, 1, {a}, none);
    EXPECT_EQ(PointsOf(a), points);
    EXPECT_TRUE(none.empty());
    SharedPolyLineSet b{Line({P3(0, 0, 0), P3(1, 0, 0)})};
    cadcam::SnapPolylineSets(Calculators(b), 1, {}, b);
    EXPECT_EQ(PointsOf(b[0]), (Points{P3(0, 0, 0), P3(1, 0, 0)}));
}

TEST(PolylineSetSnapping, RemoveRepeatedPoints)
{
    const SharedPolyLine line = std::make_shared<cadcam::G3dPolyLine<double>>();
    line->AddPoint(P3(0, 0, 0));
    line->AddPoint(P3(1, 0, 0));
    line->InsertPoint(P3(1, 0, 0), 1);
    line->InsertPoint(P3(0, 0, 0), 1);
    cadcam::RemoveRepeatedPoints({line, nullptr});
    EXPECT_EQ(PointsOf(line), (Points{P3(0, 0, 0), P3(1, 0, 0)}));
}

} // namespace
} // namespace polyline_set_snapping_test
