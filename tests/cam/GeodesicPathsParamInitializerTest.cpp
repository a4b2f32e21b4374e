#include "MeshFixtures.h"
#include "camcore/GeodesicPathsParamInitializer.h"
#include "camcore/OffsetBasedParams.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace geodesic_paths_param_initializer_test {
namespace {

using namespace meshfixtures;
using camcore::GeodesicPathsParamInitializer;
using camcore::GeodesicPathsParams;
using camcore::OffsetBasedParams;

// A box mesh of diagonal 100 (sizes 60 x 80 x 0) for the precision.
std::shared_ptr<Mesh> PlateMesh()
{
    return std::make_shared<Mesh>(MakeMesh({P3(0, 0, 0), P3(60, 0, 0), P3(0, 80, 0)}, {{0, 1, 2}}));
}

bool Fill(const OffsetBasedParams& params, GeodesicPathsParams& record, double offset = 2, bool onSurface = true,
          int mode = 0)
{
    return GeodesicPathsParamInitializer(params).Initialize(PlateMesh(), offset, onSurface, true, false, false,
                                                            P3(1, 2, 3), P3(0, 0, 1), 0, mode, record);
}

TEST(GeodesicPathsParamInitializer, CopiesAndDerivesTheEngineSettings)
{
    OffsetBasedParams params;
    params.setMaxStepoverDistance(4);
    params.setGeodesicNumberOfCuts(7);
    GeodesicPathsParams record;
    record.stepoverDistances = {9, 9, 9};
    EXPECT_FALSE(Fill(params, record));

    EXPECT_EQ(record.stepoverDistances, std::vector<double>{4.0});
    EXPECT_DOUBLE_EQ(record.offsetPrecision, (100 + 4) * 0.00125); // min(2, 0.13)
    // Cutting-area type 1 ignores the number of cuts.
    EXPECT_EQ(record.numberOfCuts, 0);
    EXPECT_TRUE(record.useMaxStepover);
    EXPECT_TRUE(record.patternOnSurfaceUnlimited);
    EXPECT_DOUBLE_EQ(record.containmentTolerance, 0.01);
    EXPECT_DOUBLE_EQ(record.smallTolerance, 0.001);
    EXPECT_DOUBLE_EQ(record.halfStepover, 2);
    EXPECT_EQ(record.startPoint, P3(1, 2, 3));
    EXPECT_TRUE(record.startAtStartPoint);
    EXPECT_EQ(record.oneWayDirection, 0);
    EXPECT_TRUE(record.forwardCuts);
    EXPECT_TRUE(record.zigZag);

    // Offset space doubles the cut tolerance; other cutting areas keep the cuts.
    params.setCuttingAreaType(0);
    EXPECT_TRUE(Fill(params, record, 2, false, 3));
    EXPECT_EQ(record.numberOfCuts, 7);
    EXPECT_FALSE(record.useMaxStepover);
    EXPECT_TRUE(record.repeatedCuts == !record.auxFlag0);
    EXPECT_DOUBLE_EQ(record.containmentTolerance, 0.02);
}

TEST(GeodesicPathsParamInitializer, FullTypeZeroWidensTheMargins)
{
    OffsetBasedParams params;
    params.setMaxStepoverDistance(4);
    params.setStartMargin(1);
    params.setEndMargin(3);
    params.setGeodesicFullType(0);
    GeodesicPathsParams record;
    Fill(params, record);
    EXPECT_DOUBLE_EQ(record.startMargin, 3);
    EXPECT_DOUBLE_EQ(record.endMargin, 0); // only geodesic type 1 has an end margin

    params.setGeodesicType(1);
    Fill(params, record);
    EXPECT_DOUBLE_EQ(record.endMargin, 5);

    params.setGeodesicFullType(1);
    Fill(params, record);
    EXPECT_DOUBLE_EQ(record.startMargin, 1);
    EXPECT_DOUBLE_EQ(record.endMargin, 3);
}

TEST(GeodesicPathsParamInitializer, MapsCutOrdersAndSpiralModes)
{
    OffsetBasedParams params;
    GeodesicPathsParams record;
    const std::pair<int, int> orders[] = {{0, 0}, {1, 1}, {2, 2}, {9, 3}, {10, 4}};
    for (const auto& [order, code] : orders) {
        params.setCurCutOrder(order);
        Fill(params, record);
        EXPECT_EQ(record.cutOrder, code) << order;
    }
    for (int order : {3, 4, 5, 6, 7, 8, 11, -1}) {
        params.setCurCutOrder(order);
        try {
            Fill(params, record);
            ADD_FAILURE() << order;
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), " Invalid cut order!");
        }
    }
    params.setCurCutOrder(0);

    // Spiral modes count only for spiral machining.
    params.spiralMode = 7;
    record.spiralMode = 0;
    EXPECT_NO_THROW(Fill(params, record));
    EXPECT_EQ(record.spiralMode, 0);
    params.setCurMachType(2);
    try {
        Fill(params, record);
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Invalid spiral mode!");
    }
    params.spiralMode = 2;
    Fill(params, record);
    EXPECT_EQ(record.spiralMode, 3);
    EXPECT_TRUE(record.spiralActive);
    EXPECT_FALSE(record.zigZag);
}

} // namespace
} // namespace geodesic_paths_param_initializer_test
