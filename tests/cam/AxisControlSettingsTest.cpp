/*
 * Pins the default values of AxisControlSettings and the answers of the two functions that decide
 * from it whether collision operations must be created. Fresh settings answer no; marking the
 * first operation as user given turns the answer to yes for both. Bad indices are checked by
 * message and by exception type.
 */
#include "camcore/AxisControlSettings.h"

#include "CamTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

using camcore::AxisControlSettings;
using camcore::MustCreateCollOps;
using camcore::MustCreateUserGivenCollOps;

namespace {

const char* const invalidIndex = "CollOperationsVector::MustCreateUserGivenCollOps -> Invalid user given coll op index";

} // namespace

TEST(AxisControlSettings, FreshSettingsHoldTheirDefaults)
{
    const AxisControlSettings settings;
    EXPECT_EQ(settings.mode, 0);
    EXPECT_EQ(settings.tolerance, 0.01);
    ASSERT_TRUE(settings.GetParams());
    EXPECT_EQ(settings.GetParamsFirstInteger(), 1);
    EXPECT_EQ(settings.GetParamsSecondInteger(), 0);
    EXPECT_EQ(settings.GetParams()->sideTiltKind, 2);
    const auto& vector = settings.collOperations;
    // Four operations make 0 to 3 the valid indices; the tests below also pass -1, which is
    // accepted without naming one operation.
    ASSERT_EQ(vector.operations.size(), 4u);
    EXPECT_EQ(vector.values, (std::array<double, 7>{0.2, 0, 0.5, 0.5, 2.0, 2.0, 0}));
    EXPECT_TRUE(vector.flag);
    const auto& op = vector.operations.front();
    EXPECT_FALSE(op.userGiven);
    EXPECT_EQ(op.valueE, 100.0);
    EXPECT_EQ(op.axis.GetDirection(), cadcam::TPoint3d<double>(0, 0, 1));
    EXPECT_FALSE(op.axis.IsDirectionUsed());
    EXPECT_EQ(op.lastValue, 0);
    EXPECT_EQ(op.valueS, 2.0);
    EXPECT_EQ(op.fourthRange.maximum, 90.0);

    EXPECT_FALSE(MustCreateUserGivenCollOps(settings, -1));
    EXPECT_FALSE(MustCreateCollOps(0, settings));
}

TEST(AxisControlSettings, UserGivenOperations)
{
    AxisControlSettings settings;
    settings.collOperations.operations[0].userGiven = true;
    EXPECT_TRUE(MustCreateUserGivenCollOps(settings, -1));
    EXPECT_TRUE(MustCreateUserGivenCollOps(settings, 0));
    EXPECT_FALSE(MustCreateUserGivenCollOps(settings, 3));
    EXPECT_TRUE(MustCreateCollOps(0, settings));

    // 4 is the first index past the end, and -2 shows that -1 is the only negative value of the
    // two that is let through.
    for (int index : {4, -2, 7}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(MessageOf([&] { MustCreateUserGivenCollOps(settings, index); }), invalidIndex);
    }
    EXPECT_THROW(MustCreateUserGivenCollOps(settings, 4), std::logic_error);

    AxisControlSettings everything;
    // With mode 8 the answer is yes whatever index is passed here, and 7 and -2, which throw
    // above, no longer do.
    everything.mode = 8;
    for (int index : {-1, 0, 3, 7, -2})
        EXPECT_TRUE(MustCreateUserGivenCollOps(everything, index)) << index;

    EXPECT_EQ(MessageOf([&] { MustCreateCollOps(1, settings); }), "todo");
    EXPECT_THROW(MustCreateCollOps(1, settings), std::runtime_error);
}
