/*
 * Pins how the parameter record starts, resets, copies and refuses values. A fresh record already
 * holds usable defaults, and setDefaults restores some of the fields while leaving others as they
 * were set. Copies and moves carry the direction list along with the plain values. The maximum
 * stepover is checked on setting, and a refused value leaves the record as it was.
 */
#include "camcore/OffsetBasedParams.h"
#include "misc/Exception.h"

#include "CamTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

using camcore::OffsetBasedParams;
using P3 = cadcam::TPoint3d<double>;

TEST(OffsetBasedParams, DefaultsOfAFreshRecord)
{
    const OffsetBasedParams params;
    EXPECT_EQ(params.getMachiningDirectionsForMesh(), std::vector<P3>{P3(0, 0, 1)});
    EXPECT_TRUE(params.isZigZag());

    struct Row
    {
        const char* name;
        double value;
        double expected;
    };
    // Integers and enumerations are cast to double so that one table can hold them beside the real
    // values. The comparison is exact, with no tolerance.
    const Row rows[] = {
        {"max stepover", params.getMaxStepoverDistance(), 1.0},
        {"cut tolerance", params.getCutTolerance(), 0.01},
        {"surface edge tolerance", params.getSurfaceEdgeCurveTol(), 0.03},
        {"max angle change", params.getMaxAngleChange(), 180.0},
        {"spiral value", params.spiralValue, 10.0},
        {"cutting area type", double(params.getCuttingAreaType()), 1},
        {"machining type", double(params.getCurMachType()), 1},
        {"one-way direction", double(params.getMachDirectionForOneWay()), 2},
        {"geodesic stepover", double(params.getGeodesicStepover()), 1},
        {"geodesic full type", double(params.getGeodesicFullType()), 1},
        {"contact guide curve type", double(params.getContactModeProjDirGuideCurveType()), 3},
        {"guide containment type", double(params.getGDContainmentType()), 1},
        {"offset direction", double(params.getGeodesicOffsetDir()), 0},
        {"2D containment method", double(params.getOffset2dContainmentMethod()), 0},
        {"output pattern flag", double(params.getOutputPatternFlg()), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.value, row.expected);
    }
    EXPECT_EQ(params.getGuideCurveProjectionDirection(), P3(0, 0, 1));
    EXPECT_EQ(params.getWorkingCoordinateSystem().zAxis, P3(0, 0, 1));
    EXPECT_TRUE(params.spiralFlagA && params.spiralFlagB);
}

TEST(OffsetBasedParams, SetDefaultsResetsOnlyItsOwnFields)
{
    OffsetBasedParams params;
    // The fields set here get values other than their defaults, otherwise a reset that skipped one
    // would go unnoticed. The last two, stepover 0 and distance 2, differ from their defaults of 1
    // as well, and must survive the reset. A complete reset therefore needs a fresh record.
    params.setMachiningDirectionsForMesh({P3(1, 0, 0), P3(0, 1, 0)});
    params.setGeodesicDriveInputType(3);
    params.setGeodesicContainmentType(1);
    params.setGeodesicOffsetDir(1);
    params.auxFlag3 = true;
    params.auxValue2 = 4;
    params.setGeodesicStepover(0);
    params.setMaxStepoverDistance(2);

    params.setDefaults();
    EXPECT_EQ(params.getMachiningDirectionsForMesh(), std::vector<P3>{P3(0, 0, 1)});
    EXPECT_EQ(params.getGeodesicDriveInputType(), 0);
    EXPECT_EQ(params.getGeodesicContainmentType(), 0);
    EXPECT_EQ(params.getGeodesicOffsetDir(), 0);
    EXPECT_FALSE(params.auxFlag3);
    EXPECT_EQ(params.auxValue2, 0);
    // Untouched.
    EXPECT_EQ(params.getGeodesicStepover(), 0);
    EXPECT_EQ(params.getMaxStepoverDistance(), 2);
}

TEST(OffsetBasedParams, CopiesAndMovesCarryTheDirectionList)
{
    OffsetBasedParams source;
    // Neither direction equals the default (0, 0, 1), so a copy that fell back to the default list
    // would fail.
    const std::vector<P3> directions{P3(1, 0, 0), P3(0, 0, -1)};
    source.setMachiningDirectionsForMesh(directions);
    source.setMaxStepoverDistance(3);

    OffsetBasedParams copy(source);
    EXPECT_EQ(copy.getMachiningDirectionsForMesh(), directions);
    OffsetBasedParams assigned;
    assigned = source;
    EXPECT_EQ(assigned.getMachiningDirectionsForMesh(), directions);
    EXPECT_EQ(assigned.getMaxStepoverDistance(), 3);

    OffsetBasedParams moved(std::move(copy));
    EXPECT_EQ(moved.getMachiningDirectionsForMesh(), directions);
    OffsetBasedParams moveAssigned;
    moveAssigned = std::move(assigned);
    EXPECT_EQ(moveAssigned.getMachiningDirectionsForMesh(), directions);
    // The source is independent of its copies.
    moved.setMachiningDirectionsForMesh({});
    EXPECT_EQ(source.getMachiningDirectionsForMesh(), directions);
}

TEST(OffsetBasedParams, RefusedStepoverKeepsTheOldValueAndCarriesNoText)
{
    OffsetBasedParams params;
    params.setMaxStepoverDistance(0.5);
    EXPECT_EQ(params.getMaxStepoverDistance(), 0.5);
    params.setMaxStepoverDistance(1.0);

    // NaN compares false with any number, so a plain "too small" comparison would let it through.
    // The limit itself is strict: 1e-12 is refused here while 2e-12 is accepted below.
    for (double bad : {0.0, -1.0, 1e-12, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(params.setMaxStepoverDistance(bad), misc::ParamsEx);
        EXPECT_EQ(MessageOf([&] { params.setMaxStepoverDistance(bad); }), "");
        // The check must come before the assignment, or the record would keep the refused value
        // after the throw.
        EXPECT_EQ(params.getMaxStepoverDistance(), 1.0);
    }
    // The kernel's exceptions are caught as misc::Exception too.
    EXPECT_THROW(params.validateMaxStepoverDistance(0), misc::Exception);

    params.setMaxStepoverDistance(2e-12);
    EXPECT_EQ(params.getMaxStepoverDistance(), 2e-12);
}
