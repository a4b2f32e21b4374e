#include "CamTestSupport.h"

#include "camcore/ZLSpiralizer.h"
#include "geodesic/ExtendedPoint.h"

#include <gtest/gtest.h>

namespace {

using P3 = cadcam::TPoint3d<double>;

geodesic::ExtendedPointAdapter At(double x, double y, double z, bool skipped = false)
{
    return geodesic::ExtendedPointAdapter(geodesic::ExtendedPoint(P3(x, y, z), P3(0, 0, 1), 0, false, false, skipped,
                                                                  false, false));
}

triax::ZLContour Square(double z, bool skipped = false)
{
    triax::ZLContour c;
    // The last corner repeats the first, which is what closes the contour. With skipped set, only
    // the two corners at x = 1 carry the flag.
    for (auto [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}, {0.0, 0.0}})
        c.AddPoint(At(x, y, z, skipped && x > 0));
    return c;
}

// As the Z-level code sets it up.
triax::ZLSpiralizer ZLevelSettings()
{
    triax::ZLSpiralizer s;
    s.unsupportedOption = false;
    s.secondOption = false;
    s.mode = 3;
    s.builderFlag = true;
    s.zeroValue = true;
    return s;
}

TEST(ZLContour, SquareRatiosFollowTheArcLength)
{
    triax::ZLContour c = Square(0);
    EXPECT_TRUE(c.IsClosed());
    EXPECT_DOUBLE_EQ(c.Length(), 4);
    // Each side adds 1 to a total length of 4, so the third point sits at 2 / 4 = 0.5.
    const double expected[] = {0, 0.25, 0.5, 0.75, 1};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(c.RatioAt(i), expected[i]);
    EXPECT_TRUE(c.ToPolyline2d().IsClosed());
    EXPECT_EQ(c.ToPolyline3d().GetPointCount(), 5u);
    // A new point invalidates the caches.
    c.AddPoint(At(0, 2, 0));
    // The new side runs from (0, 0) to (0, 2), so the length grows from 4 to 6 and the ends no
    // longer meet.
    EXPECT_DOUBLE_EQ(c.Length(), 6);
    EXPECT_FALSE(c.IsClosed());
    EXPECT_THROW(c.RatioAt(6), std::out_of_range);

    triax::ZLContour one;
    one.AddPoint(At(1, 1, 1));
    // A single point has no length, and its ratio must be 0 rather than the result of 0 / 0.
    EXPECT_EQ(one.Length(), 0);
    EXPECT_EQ(one.RatioAt(0), 0);
    EXPECT_FALSE(triax::ZLContour().IsClosed());
}

TEST(ZLSpiralizer, ChecksThePairAndProducesNoSpiral)
{
    triax::ZLContour out;
    triax::ZLSpiralizer defaults;
    EXPECT_FALSE(defaults.Spiralize({Square(0)}, out, 1));
    EXPECT_EQ(MessageOf([&] { defaults.Spiralize({Square(0), Square(1)}, out, 1); }), "todo");
    EXPECT_EQ(MessageOf([&] { defaults.Spiralize({Square(0), Square(1), Square(2)}, out, 1); }), "todo");

    triax::ZLSpiralizer settings = ZLevelSettings();
    // The default settings threw for this pair, so the false below also shows that the settings
    // survive copying.
    triax::ZLSpiralizer copy(settings);
    EXPECT_FALSE(copy.Spiralize({Square(0), Square(1)}, out, 5));
    EXPECT_EQ(copy.handedValue, 0);
    EXPECT_EQ(out.GetPointCount(), 0u);
    // Skipped points in the second square turn the same call from a false into a throw.
    EXPECT_EQ(MessageOf([&] { copy.Spiralize({Square(0), Square(1, true)}, out, 0); }), "todo");

    settings.mode = 1;
    settings.extraCheck = true;
    EXPECT_EQ(MessageOf([&] { triax::ZLSpiralizer(settings).Spiralize({Square(0), Square(1)}, out, 0); }), "todo");

    triax::ZLStaircase staircase;
    const triax::ZLSpiralizerStaircaseBuilderUniform<geodesic::ExtendedPointAdapter> uniform(0, 1, 0, 0);
    EXPECT_EQ(MessageOf([&] { uniform.Build(staircase, Square(0), Square(1), 0, 1); }), "todo");
}

} // namespace
