/*
 * Pins down two helpers over shared polylines: the sort by length and the check for points that
 * nearly coincide. Sort results are compared as vectors of shared pointers, so they show which
 * object landed where, even among polylines of equal shape. The point checks are judged by their
 * exception and by the exact text they print, captured from standard output.
 */
#include "geodesic/PolylinePointChecks.h"
#include "geodesic/SortPolyLinesByLength.h"

#include "OrderingFixtures.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ordering_fixtures;

namespace {

// A length of 0 leaves a single point instead of two equal ones.
std::shared_ptr<cadcam::G3dPolyLine<double>> Straight(double length)
{
    auto p = std::make_shared<cadcam::G3dPolyLine<double>>();
    p->AddPoint(P3(0, 0, 0));
    if (length > 0)
        p->AddPoint(P3(length, 0, 0));
    return p;
}

} // namespace

TEST(SortPolyLinesByLength, LongestFirstTiesReversedPointsLast)
{
    EXPECT_TRUE(geodesic::SortPolyLinesByLength({}).empty());

    const auto a = Straight(3), b = Straight(7), c = Straight(5);
    const std::vector input{a, b, c};
    EXPECT_EQ(geodesic::SortPolyLinesByLength(input), (std::vector{b, c, a}));
    EXPECT_EQ(input, (std::vector{a, b, c}));

    // Three separate objects of length 2 make the order of ties visible: e1, e2, e3 come back as
    // e3, e2, e1.
    const auto e1 = Straight(2), e2 = Straight(2), e3 = Straight(2), dot = Straight(0);
    EXPECT_EQ(geodesic::SortPolyLinesByLength({dot, e1, e2, e3}), (std::vector{e3, e2, e1, dot}));
    EXPECT_EQ(geodesic::SortPolyLinesByLength({a, a}), (std::vector{a, a}));
}

TEST(PolylinePointChecks, ConsecutivePointsCloserThanATenThousandthFail)
{
    // The last gap of near is 0.5e-4 and fails; that of apart is exactly 1e-4 and passes, so the
    // limit itself is allowed.
    const auto near = Curve({P3(0, 0, 0), P3(1, 0, 0), P3(1 + 0.5e-4, 0, 0)});
    const auto apart = Curve({P3(1, 0, 0), P3(0, 0, 0), P3(1e-4, 0, 0)});
    const auto single = Curve({P3(0, 0, 0)});
    EXPECT_NO_THROW(geodesic::CheckPolylinePoints(*apart));
    EXPECT_NO_THROW(geodesic::CheckPolylinePoints(*single));

    testing::internal::CaptureStdout();
    try {
        geodesic::CheckAllPolylines({apart, near, nullptr});
        ADD_FAILURE() << "no failure";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "identical points");
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Check all polylines:\np1: 1 0 0\np2: 1.00005 0 0\n");

    testing::internal::CaptureStdout();
    geodesic::CheckAllPolylines({});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Check all polylines:\n");

    testing::internal::CaptureStdout();
    // 3 points of near plus 1 of single; the total counts near although its spacing fails the
    // check.
    geodesic::PrintPolylinePointTotal({near, single}, "cuts");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "cuts : \ntotal points: 4\n");
}
