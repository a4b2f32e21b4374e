/*
 * Checks dropping a ball onto triangle meshes, from single contacts up to grouped scan lines. A
 * mesh list becomes a list of dropping machines, a ScanDropper wraps these, and
 * CreateParallelCuts2d combines the dropper with the regions of a Containment2d to produce scans
 * that BuildScanGroups sorts into columns. Most expected heights follow from the ball radius of 5
 * and flat rectangles, so they can be worked out by hand. The OpenMP thread count is process-wide
 * state: the tests that change it save it first and put it back.
 */
#include "camcore/ParallelCuts.h"
#include "camcore/ScanDropper.h"
#include "camcore/ToolDropping.h"
#include "misc/RunTime.h"

#include "CamTestSupport.h"
#include "DropFixtures.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <exception>
#include <memory>
#include <numbers>
#include <vector>

using confspace::ScanDropper;
using dropfixtures::Ball;
using dropfixtures::Rectangle;
using dropfixtures::Set;
using meshfixtures::P3;
using P2 = cadcam::TPoint2d<double>;
using Line2 = cadcam::G2dPolyLine<double>;
using Line3 = cadcam::G3dPolyLine<double>;

namespace {

// The result holds one machine per thread slot, as the first test asserts. A caller that changes
// the OpenMP thread count does so before building the list.
confspace::MachineList Machines(const camcore::MeshWithStockList& set, double diameter = 10)
{
    return confspace::CreateToolDroppingMachines(set, Ball(diameter), 0.01, false, 0);
}

// The last two constructor arguments are the tolerance and the sampling step, and both must be
// positive. The step stays at 5 here, while floor, top and tolerance can vary per test.
std::shared_ptr<ScanDropper> Dropper(const camcore::MeshWithStockList& set, double floor = 0, double top = 0,
                                     double tolerance = 0.01)
{
    return std::make_shared<ScanDropper>(Machines(set), 10, 0.1, floor, false, top, tolerance, 5.0);
}

Line2 Cut(std::vector<P2> points)
{
    Line2 line;
    for (const P2& p : points)
        line.AppendPoint(p);
    return line;
}

// The order of the two points gives the scan its direction, which the grouping tests read back
// through the front point.
Line3 Scan(double x0, double y0, double x1, double y1)
{
    Line3 line;
    line.AddPoint({x0, y0, 0});
    line.AddPoint({x1, y1, 0});
    return line;
}

} // namespace

TEST(ToolDroppingMachine, HighestContactAndNoContact)
{
    // A lower square and a raised one beside it, and the same lower square
    // twice: equal heights report the lower index.
    auto low = Rectangle(0, 0, 20, 20, 0);
    auto high = Rectangle(40, 0, 60, 20, 7);
    auto machines = Machines(Set({low, high, Rectangle(0, 0, 20, 20, 0)}));
    // Asserted before machines[0] is used, since indexing an empty list would be undefined.
    ASSERT_EQ(machines.size(), std::size_t(misc::GetThreadSlotCount(true)));
    confspace::DropResult r = machines[0]->Drop(10, 10, false);
    EXPECT_FALSE(r.noContact);
    EXPECT_EQ(r.meshIndex, 0);
    EXPECT_NEAR(r.height, 0, 1e-9);
    EXPECT_NEAR((r.witness - P3(10, 10, 0)).GetLength(), 0, 1e-9);
    r = machines[0]->Drop(50, 10, false);
    EXPECT_EQ(r.meshIndex, 1);
    // The reported height is that of the ball's tip, so over a flat mesh it equals the height of
    // the mesh, here 7.
    EXPECT_NEAR(r.height, 7, 1e-9);
    // The second list hands the meshes' tolerance as the tool's first
    // offset, which the ball's conversion does not apply.
    EXPECT_EQ(MessageOf([&] { machines[0]->Drop(50, 10, true); }), "todo");
    // Beside the tool's reach of every mesh.
    r = machines[0]->Drop(-100, 10, false);
    EXPECT_TRUE(r.noContact);
    // 255 stands for no mesh, so it cannot also be a valid index. That fits the limit of 255
    // meshes in a set, whose indices end at 254.
    EXPECT_EQ(r.meshIndex, 255);
    EXPECT_EQ(r.height, -1e10);
    EXPECT_EQ(r.witness, P3());
    // Over the edge the ball rests on the edge: centre 5 from it.
    r = machines[0]->Drop(-3, 10, false);
    // The ball's centre is 3 beside the edge at x = 0. With radius 5 it sits sqrt(25 - 9) = 4
    // above the edge, which puts the tip at 4 - 5 = -1.
    EXPECT_NEAR(r.height, 4 - 5, 1e-9);
}

TEST(ToolDroppingMachine, RefusedSets)
{
    EXPECT_EQ(MessageOf([] { Machines({}); }), "Can`t create toolDropping machine for empty CollisionChecableMesh");
    // 256 entries is the smallest count that is refused. They can all point to the same rectangle
    // because only the number matters.
    camcore::MeshWithStockList many(256, camcore::MeshWithStock{Rectangle(0, 0, 1, 1), 0, 0});
    EXPECT_EQ(MessageOf([&] { Machines(many); }),
              "A geometry set of 256 meshes cannot be dropped onto: at most 255 are supported");
    auto mesh = Rectangle(0, 0, 1, 1);
    auto list = std::make_shared<std::vector<std::shared_ptr<meshfixtures::Mesh>>>(1, mesh);
    EXPECT_EQ(MessageOf([&] {
                  cc::CollisionCheckableMesh(*mesh, list, Ball(), 0, 0, 0, 2, false, 0, false, 0,
                                             std::make_shared<cc::CollOptMesh3ax::TrianglesVectorProxy>(list));
              }),
              "todo...");
}

TEST(GeoSetAccessors, EntriesAndOffsets)
{
    // An empty set gives a hugely negative number instead of an error, so a caller that adds the
    // result to a size has to handle the empty set itself.
    EXPECT_EQ(camcore::GetMaxHorizontalOffset({}), -1e308);
    // In each entry the horizontal offset comes before the vertical one: the maximum of 2 and 5 is
    // 5, and the vertical offset of entry 0 is 3.
    const camcore::MeshWithStockList set{{Rectangle(0, 0, 1, 1), 2, 3}, {Rectangle(0, 0, 1, 1), 5, 1}};
    EXPECT_EQ(camcore::GetMaxHorizontalOffset(set), 5);
    EXPECT_EQ(camcore::GetVerticalOffset(set, 0), 3);
    EXPECT_EQ(MessageOf([&] { camcore::GetEntryMesh(set, 2); }), "Mesh index out of range");
    EXPECT_EQ(MessageOf([&] { camcore::GetHorizontalOffset(set, 2); }), "Mesh index out of range");
}

TEST(ScanDropper, SplitsTrimsAndRefuses)
{
    const auto set = Set({Rectangle(0, 0, 20, 20), Rectangle(40, 0, 60, 20)});
    auto dropper = Dropper(set);
    // Written by DropPolyLine: false after a cut that met the geometry, true after one that passed
    // entirely beside it.
    bool onTable = false;
    // Leaving the part between the squares and coming back: two polylines,
    // each within the reach of the ball over its square.
    auto lines = dropper->DropPolyLine(Cut({{-20, 10}, {80, 10}}), true, onTable);
    // Radius 5 widens the squares to -5..25 and 35..65 in x. The stretch from 25 to 35 touches
    // neither, so trimming cuts the line there.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FALSE(onTable);
    for (const Line3& line : lines)
        for (const P3& p : line)
            EXPECT_TRUE((p.GetX() >= -5 - 1e-6 && p.GetX() <= 25 + 1e-6) ||
                        (p.GetX() >= 35 - 1e-6 && p.GetX() <= 65 + 1e-6))
                << p.GetX();
    // Without trimming the table parts stay: one polyline.
    lines = dropper->DropPolyLine(Cut({{-20, 10}, {80, 10}}), false, onTable);
    EXPECT_EQ(lines.size(), 1u);

    // Entirely beside the geometry.
    lines = dropper->DropPolyLine(Cut({{-50, 100}, {50, 100}}), true, onTable);
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(onTable);
    lines = dropper->DropPolyLine(Cut({{-50, 100}}), true, onTable);
    EXPECT_TRUE(lines.empty());
    // A single point is a valid cut. Over the geometry it comes back as a polyline of one point,
    // beside it the result is empty.
    lines = dropper->DropPolyLine(Cut({{10, 10}}), true, onTable);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].GetPointCount(), 1u);

    // A piece shorter than 0.2 × tolerance across the part's edge is not
    // subdivided (the floor lies below the ball's tip at the edge).
    lines = Dropper(set, -10)->DropPolyLine(Cut({{-5.0005, 10}, {-4.9995, 10}}), false, onTable);
    // The piece is 0.001 long, below 0.2 × 0.01 = 0.002, so just its two end points remain. The
    // first lies 5.0005 from the edge, out of the ball's reach, and takes the floor of -10. The
    // second lies 4.9995 away and touches the edge with the tip at about -4.93.
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].GetPointCount(), 2u);
    EXPECT_EQ(lines[0].GetPoints()[0].GetZ(), -10);
    EXPECT_NEAR(lines[0].GetPoints()[1].GetZ(), std::sqrt(25 - 4.9995 * 4.9995) - 5, 1e-9);

    // The point (0, 0) comes twice in a row, and such a cut is refused as a whole.
    EXPECT_EQ(MessageOf([&] { dropper->DropPolyLine(Cut({{0, 0}, {0, 0}, {5, 5}}), true, onTable); }),
              "Error in scan dropper");
    EXPECT_EQ(MessageOf([&] { ScanDropper(Machines(set), 10, 0.1, 0, false, 0, 0.01, 0); }),
              "The scan dropper's sampling step must be a positive number");
    EXPECT_EQ(MessageOf([&] { ScanDropper(Machines(set), 10, 0.1, 0, false, 0, -1, 5); }),
              "The scan dropper's tolerance must be a positive number");
}

TEST(ScanDropper, PointStatuses)
{
    const auto set = Set({Rectangle(0, 0, 20, 20)});
    // The floor above the part: the drop keeps its height, status 3.
    auto dropper = Dropper(set, 5, 5);
    confspace::ScanPoint point;
    point.position = P3(10, 10, 0);
    // DropPoint works in place: it replaces the height in position and fills in status, contact
    // direction and mesh index.
    dropper->DropPoint(point);
    EXPECT_EQ(point.status, 3);
    EXPECT_NEAR(point.position.GetZ(), 0, 1e-9);
    EXPECT_EQ(point.contactDirection, P3());

    confspace::ScanPoint off;
    off.position = P3(-50, 10, 0);
    dropper->DropPoint(off);
    // Status 1 means that no mesh was touched. The point then takes the floor height of 5 and the
    // mesh index 255.
    EXPECT_EQ(off.status, 1);
    EXPECT_EQ(off.position.GetZ(), 5);
    EXPECT_EQ(off.meshIndex, 255);

    // Below the floor the segments are clipped 1e-5 under it.
    bool onTable = false;
    // Unlike DropPoint, which left the contact at height 0, DropPolyLine raises what lies under
    // the floor. The bound below allows the clipping depth of 1e-5 plus 1e-9 for rounding.
    const auto lines = dropper->DropPolyLine(Cut({{-20, 10}, {40, 10}}), false, onTable);
    for (const Line3& line : lines)
        for (const P3& p : line)
            EXPECT_GE(p.GetZ(), 5 - 1e-5 - 1e-9);
}

TEST(ScanDropper, ParallelDropWithMoreThreadsThanProcessors)
{
    // More threads than processors, so that a machine list sized by the processor count alone
    // would be too short. The thread count is raised before the dropper and its machines are
    // built.
    const int threads = misc::GetNumberOfProcessors() + 3;
    const int saved = omp_get_max_threads();
    omp_set_num_threads(threads);
    auto dropper = Dropper(Set({dropfixtures::Hemisphere(20)}));
    // Sized up front so that each iteration writes just its own elements and the loop needs no
    // lock.
    std::vector<double> heights(200);
    std::vector<std::exception_ptr> errors(heights.size());
#pragma omp parallel for
    for (int i = 0; i < int(heights.size()); ++i) {
        // An exception must not leave an OpenMP parallel region, since that ends the program. It
        // is stored here and checked after the loop.
        try {
            confspace::ScanPoint point;
            point.position = P3(-30 + 0.3 * i, 1, 0);
            dropper->DropPoint(point);
            heights[std::size_t(i)] = point.position.GetZ();
        } catch (...) {
            errors[std::size_t(i)] = std::current_exception();
        }
    }
    omp_set_num_threads(saved);
    for (const auto& error : errors)
        EXPECT_FALSE(error);
    // The same points are dropped again on one thread and compared exactly. A machine used by two
    // threads at once could show up as a differing height.
    for (std::size_t i = 0; i < heights.size(); ++i) {
        confspace::ScanPoint point;
        point.position = P3(-30 + 0.3 * double(i), 1, 0);
        dropper->DropPoint(point);
        EXPECT_EQ(point.position.GetZ(), heights[i]);
    }
}

TEST(Containment2d, RectangleOfTheSet)
{
    const camcore::MeshWithStockList set{{Rectangle(0, 0, 10, 5), 0, 0}, {Rectangle(20, -5, 30, 0), 0, 0}};
    confspace::Containment2d kept(set, true);
    ASSERT_EQ(kept.GetContainment().size(), 1u);
    const Line2& outline = kept.GetContainment()[0];
    // The outline is the rectangle around both meshes together: x runs from 0 to 30 and y from -5
    // to 5. Points 0 and 2 are its opposite corners.
    ASSERT_EQ(outline.GetPointCount(), 5u);
    EXPECT_EQ(outline[0], P2(0, -5));
    EXPECT_EQ(outline[2], P2(30, 5));
    EXPECT_EQ(kept.GetOffsetContainment(0, 0).size(), 1u);

    const camcore::MeshWithStockList widened{{Rectangle(0, 0, 10, 5), 2, 0}};
    // The horizontal offset of 2 widens the rectangle on each side, so the corner (0, 0) moves to
    // (-2, -2).
    EXPECT_EQ(confspace::Containment2d(widened, true).GetContainment()[0][0], P2(-2, -2));
    // With false as second argument the outline is not kept, and asking for it throws.
    EXPECT_EQ(MessageOf([&] { confspace::Containment2d(set, false).GetContainment(); }),
              "2d containment is not saved.");
}

TEST(ParallelCuts, AnglesLinesAndErrors)
{
    // Angles are brought into the half turn ending at pi/2 by shifting them by pi, since a line
    // turned by pi is the same line: -pi/2 becomes pi/2 and pi becomes 0. A value just above pi/2
    // is left as it is, so rounding cannot flip the direction.
    EXPECT_EQ(confspace::MapCutAngle(-std::numbers::pi / 2), std::numbers::pi / 2);
    EXPECT_EQ(confspace::MapCutAngle(std::numbers::pi / 2 + 1e-13), std::numbers::pi / 2 + 1e-13);
    EXPECT_NEAR(confspace::MapCutAngle(std::numbers::pi), 0, 1e-15);

    // A part exactly three stepovers wide along the step direction.
    const auto set = Set({Rectangle(0, 0, 9, 5)});
    const confspace::Containment2d containment(set, true);
    auto dropper = Dropper(set);
    confspace::ScanGroups out;
    triax::CreateParallelCuts2d(out, 0, 3, 0.01, containment.GetOffsetContainment(0, 0.01),
                                containment.GetContainment(), false, dropper, nullptr);
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(out[0].size(), 3u);
    // The lines stand at x = 0, 3 and 6. There is none at the far edge x = 9, although 9 is a
    // whole multiple of the stepover.
    for (std::size_t i = 0; i < 3; ++i) {
        const Line3& scan = out[0][i];
        EXPECT_NEAR(scan.GetPoints().front().GetX(), 3.0 * double(i), 1e-9);
        // Lines run along +y.
        EXPECT_LT(scan.GetPoints().front().GetY(), scan.GetPoints().back().GetY());
        for (const P3& p : scan)
            EXPECT_NEAR(p.GetZ(), 0, 1e-9);
    }

    const auto regions = containment.GetOffsetContainment(0, 0.01);
    EXPECT_EQ(MessageOf([&] { triax::CreateParallelCuts2d(out, 0, 0, 0.01, regions, {}, false, dropper, nullptr); }),
              "The parallel cuts' stepover must be a positive number");
    // Any trimmer that is not null is refused, so callers pass nullptr.
    EXPECT_EQ(MessageOf([&] { triax::CreateParallelCuts2d(out, 0, 3, 0.01, regions, {}, false, dropper,
                                                          std::make_shared<int>(1)); }),
              "for now ignore trimmer");
    // Four equal points enclose a box without any extent, which leaves nothing to lay lines
    // through.
    Line2 point = Cut({{1, 1}, {1, 1}, {1, 1}, {1, 1}});
    const std::vector<confspace::Region2d> degenerate{confspace::Region2d({point}, {0})};
    EXPECT_EQ(MessageOf([&] { triax::CreateParallelCuts2d(out, 0, 3, 0.01, degenerate, {}, false, dropper, nullptr); }),
              "degenerate box provided to lace cutter");
}

// The lines are dropped one after the other on the calling thread: a
// dropper that holds one machine, the calling thread's, drops them all
// however many threads OpenMP would offer.
TEST(ParallelCuts, LinesAreDroppedOnTheCallingThread)
{
    const auto set = Set({Rectangle(0, 0, 40, 5)});
    const confspace::Containment2d containment(set, true);
    confspace::MachineList machines = Machines(set);
    // Leaves a single machine, so a drop from a second thread would find none of its own.
    machines.resize(1);
    auto dropper = std::make_shared<ScanDropper>(machines, 10, 0.1, 0, false, 0, 0.01, 5.0);
    const int saved = omp_get_max_threads();
    omp_set_num_threads(4);
    confspace::ScanGroups out;
    EXPECT_NO_THROW(triax::CreateParallelCuts2d(out, 0, 1, 0.01, containment.GetOffsetContainment(0, 0.01),
                                                containment.GetContainment(), false, dropper, nullptr));
    omp_set_num_threads(saved);
    ASSERT_EQ(out.size(), 1u);
    // As with the 9 wide part above, the count is width by stepover, 40 / 1, with no line at the
    // far edge.
    EXPECT_EQ(out[0].size(), 40u);
}

TEST(ScanGroups, ColumnsHolesAndStartCorner)
{
    // Lines along y stepping along x; at x = 1 and 2 a hole splits the line.
    const confspace::ScanGroups area{{Scan(0, 0, 0, 10), Scan(1, 0, 1, 4), Scan(1, 6, 1, 10), Scan(2, 0, 2, 10),
                                      Scan(3, 0, 3, 10)}};
    confspace::ScanGroups groups;
    confspace::BuildScanGroups(groups, area, 0, false, 0, 1, 0);
    // Only x = 1 holds two scans here. The columns are therefore x = 0, the two pieces at x = 1 on
    // their own, and x = 2 together with x = 3, where the lines are whole again.
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].size(), 1u);
    EXPECT_EQ(groups[1].size(), 1u);
    EXPECT_EQ(groups[2].size(), 1u);
    ASSERT_EQ(groups[3].size(), 2u);
    EXPECT_EQ(groups[3][0].GetPoints().front().GetX(), 2);
    EXPECT_EQ(groups[3][1].GetPoints().front().GetX(), 3);

    // Three full lines out of order: one column, by increasing x, every scan
    // toward increasing y; corner 2 reverses both.
    const confspace::ScanGroups three{{Scan(2, 0, 2, 10), Scan(0, 0, 0, 10), Scan(1, 0, 1, 10)}};
    confspace::BuildScanGroups(groups, three, 0, false, 0, 1, 0);
    // The output held four groups from the call before, so a size of 1 shows that it is replaced
    // and not appended to.
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(groups[0][i].GetPoints().front().GetX(), double(i));
        EXPECT_EQ(groups[0][i].GetPoints().front().GetY(), 0);
    }
    confspace::BuildScanGroups(groups, three, 0, false, 2, 1, 0);
    ASSERT_EQ(groups[0].size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // The front points run x = 2, 1, 0 and start at y = 10. The unsigned 2 - i cannot wrap
        // because i ends at 2.
        EXPECT_EQ(groups[0][i].GetPoints().front().GetX(), double(2 - i));
        EXPECT_EQ(groups[0][i].GetPoints().front().GetY(), 10);
    }
    confspace::ScanGroups single;
    confspace::BuildSingleScanGroups(single, groups);
    // Every scan gets a group of its own: one group of three scans becomes three groups.
    EXPECT_EQ(single.size(), 3u);

    EXPECT_EQ(MessageOf([&] { confspace::BuildScanGroups(groups, {}, 0, false, 0, 1, 0); }),
              "Can't build groups from empty scans");
    // The last argument selects the grouping type. Type 0 works in the calls above, while these
    // three throw.
    for (int type : {1, 2, 5})
        EXPECT_EQ(MessageOf([&] { confspace::BuildScanGroups(groups, three, 0, false, 0, 1, type); }), "todo");
    EXPECT_EQ(MessageOf([&] { confspace::BuildScanGroups(groups, three, 0, true, 0, 1, 0); }), "todo");
    EXPECT_EQ(MessageOf([&] { confspace::SameLevel(Line3(), Scan(0, 0, 1, 1)); }),
              "Can't check level for empty polyline");
}

TEST(ParallelCuts, BallOverHemisphereKeepsItsRadius)
{
    auto hemisphere = dropfixtures::Hemisphere(20);
    const auto set = Set({hemisphere});
    const confspace::Containment2d containment(set, true);
    auto dropper = Dropper(set, hemisphere->GetBoundingBox().GetMinZ(), hemisphere->GetBoundingBox().GetMaxZ());
    confspace::ScanGroups out;
    triax::CreateParallelCuts2d(out, 0.3, 4, 0.01, containment.GetOffsetContainment(0, 0.01),
                                containment.GetContainment(), false, dropper, nullptr);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_GT(out[0].size(), 5u);
    std::size_t touching = 0;
    for (const Line3& scan : out[0])
        for (const P3& tip : scan) {
            // The scans hold positions of the ball's tip, so adding 5 in z gives its centre. A
            // distance below 5 from the centre to the mesh would mean that the ball cuts into it.
            const double d = dropfixtures::MeshDistance(tip + P3(0, 0, 5), *hemisphere);
            EXPECT_GE(d, 5 - 1e-6);
            confspace::ScanPoint point;
            point.position = tip;
            dropper->DropPoint(point);
            // Status 0 marks a real contact, where the distance must be exactly the radius. Points
            // held up by the floor may be farther away and get just the lower bound above.
            if (point.status == 0) {
                ++touching;
                EXPECT_NEAR(d, 5, 1e-6);
            }
        }
    // Keeps the test from passing without having checked any contact.
    EXPECT_GT(touching, 50u);
    confspace::ScanGroups groups;
    // Grouping takes the angle 0.3 and the stepover 4 with which the cuts were made, as it needs
    // both to tell neighbouring lines.
    confspace::BuildScanGroups(groups, out, 0.3, false, 0, 4, 0);
    EXPECT_FALSE(groups.empty());
}
