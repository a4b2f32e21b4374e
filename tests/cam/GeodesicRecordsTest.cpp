#include "cadcam/OpenMeshConversion.h"
#include "camcore/GeodesicCurveCreator.h"
#include "camcore/GeodesicPaths.h"
#include "camcore/GeodesicSmartProjection.h"
#include "camcore/MeshDistCalcHolder.h"
#include "geodesic/GeodesicCurveParams.h"

#include "MeshFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

using geodesic::GeodesicCurveParams;
using P3 = cadcam::TPoint3d<double>;

TEST(GeodesicCurveParams, DefaultsByPosition)
{
    const GeodesicCurveParams params;

    // The 24 flags after the leading integer, in record order.
    const bool GeodesicCurveParams::*flags[] = {
        &GeodesicCurveParams::keepSequenceDirection, &GeodesicCurveParams::laneOrdering,
        &GeodesicCurveParams::forwardCuts,           &GeodesicCurveParams::keepFirstCurve,
        &GeodesicCurveParams::keepLastCurve,         &GeodesicCurveParams::geodesicTypeOne,
        &GeodesicCurveParams::useMaxStepover,        &GeodesicCurveParams::patternOnSurfaceUnlimited,
        &GeodesicCurveParams::auxFlag5,              &GeodesicCurveParams::auxFlag6,
        &GeodesicCurveParams::auxFlag7,              &GeodesicCurveParams::notStepoverTypeZero,
        &GeodesicCurveParams::repeatedCuts,          &GeodesicCurveParams::startAtStartPoint,
        &GeodesicCurveParams::spiralFlagA,           &GeodesicCurveParams::spiralFlagB,
        &GeodesicCurveParams::stepoverTypeZero,      &GeodesicCurveParams::auxFlag0,
        &GeodesicCurveParams::startPointSuppressed,  &GeodesicCurveParams::auxFlag8,
        &GeodesicCurveParams::spiralActive,          &GeodesicCurveParams::radiusFit,
        &GeodesicCurveParams::auxFlag9,              &GeodesicCurveParams::auxFlag10,
    };
    const bool expectedFlags[] = {0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1};
    for (std::size_t i = 0; i < std::size(flags); ++i) {
        SCOPED_TRACE(i + 2);
        EXPECT_EQ(params.*flags[i], expectedFlags[i]);
    }

    // The first doubles of the block that starts with two spare values.
    EXPECT_EQ(params.auxValue2, 0);
    EXPECT_EQ(params.auxValue3, 0);
    EXPECT_EQ(params.maxStepoverDistance, 0);
    EXPECT_EQ(params.offsetPrecision, 15.0);

    const std::int32_t GeodesicCurveParams::*integers[] = {
        &GeodesicCurveParams::field49, &GeodesicCurveParams::field50,      &GeodesicCurveParams::field51,
        &GeodesicCurveParams::auxInt1, &GeodesicCurveParams::numberOfCuts, &GeodesicCurveParams::auxInt2,
        &GeodesicCurveParams::field55, &GeodesicCurveParams::field56,      &GeodesicCurveParams::field57,
    };
    const std::int32_t expectedIntegers[] = {0, 40, 60, 20, 0, 0, 1, 2, 5};
    for (std::size_t i = 0; i < std::size(integers); ++i) {
        SCOPED_TRACE(i + 49);
        EXPECT_EQ(params.*integers[i], expectedIntegers[i]);
    }

    EXPECT_EQ(params.maxAngleChange, 180.0);
    EXPECT_EQ(params.cutTolerance, 0.01);
    EXPECT_TRUE(params.stepoverDistances.empty());
    EXPECT_TRUE(params.isoValues.empty());
    EXPECT_FALSE(params.curveBox.IsInitialized());
    EXPECT_FALSE(params.startPointCallback);
}

TEST(GeodesicCurveParams, CopiesCarryListsAndCallback)
{
    GeodesicCurveParams params;
    params.stepoverDistances = {2.5};
    params.startPointCallback = [](const cadcam::G3dPolyLine<double>&) { return P3(1, 2, 3); };
    const GeodesicCurveParams copy = params;
    EXPECT_EQ(copy.stepoverDistances, std::vector<double>{2.5});
    ASSERT_TRUE(copy.startPointCallback);
    EXPECT_EQ(copy.startPointCallback(cadcam::G3dPolyLine<double>()), P3(1, 2, 3));
}

namespace {

// A holder whose first mesh is a 3 x 4 rectangle: diagonal 5.
struct HolderFixture
{
    HolderFixture()
    {
        holder.SetMesh(std::make_shared<cadcam::TMesh<double>>(meshfixtures::MakeMesh(
            {P3(0, 0, 0), P3(3, 0, 0), P3(3, 4, 0), P3(0, 4, 0)}, {{0, 1, 2}, {0, 2, 3}})));
    }
    camcore::MeshDistCalcHolder holder;
    camcore::GeodesicSmartProjection::PolyLineList emptyPolylines;
};

} // namespace

TEST(GeodesicSmartProjection, DerivesItsValuesFromTheRun)
{
    HolderFixture f;
    const camcore::GeodesicSmartProjection projection(f.holder, 3.0, 0.01, 1.5, P3(0, 0, 2), &f.emptyPolylines);
    EXPECT_DOUBLE_EQ(projection.limitAngle, 80.0 * M_PI / 180.0);
    EXPECT_DOUBLE_EQ(projection.meshScale, 5.0 * 0.0075);
    EXPECT_DOUBLE_EQ(projection.offsetFraction, 3.0 * 0.333);
    EXPECT_EQ(projection.tolerance, 0.01);
    EXPECT_EQ(projection.stepover, 1.5);
    EXPECT_EQ(projection.direction, P3(0, 0, 1));
    EXPECT_EQ(projection.holder, &f.holder);
    EXPECT_EQ(projection.emptyPolylines, &f.emptyPolylines);
    EXPECT_EQ(projection.mesh.n_faces(), 2u);
    for (auto face : projection.mesh.faces()) {
        const auto normal = projection.mesh.normal(face);
        EXPECT_NEAR(std::abs(normal[2]), 1.0, 1e-12);
    }
}

TEST(GeodesicSmartProjection, KeepsAZeroDirectionAndNeedsAMesh)
{
    HolderFixture f;
    const camcore::GeodesicSmartProjection projection(f.holder, 0, 0.01, 1, P3(0, 0, 0), &f.emptyPolylines);
    EXPECT_EQ(projection.direction, P3(0, 0, 0));
    EXPECT_EQ(projection.offsetFraction, 0);

    camcore::MeshDistCalcHolder empty;
    EXPECT_THROW(camcore::GeodesicSmartProjection(empty, 0, 0.01, 1, P3(0, 0, 1), &f.emptyPolylines),
                 std::logic_error);
}

TEST(GeodesicPaths, SpiralFlagOnlyForSpiralModeThreeWithoutRefinement)
{
    HolderFixture f;
    camcore::GeodesicPaths::Mesh mesh;
    cadcam::ConvertTMeshToOpenMesh(mesh, *f.holder.mesh);
    const std::vector<camcore::GeodesicPaths::VertexPath> guides{{mesh.vertex_handle(0), mesh.vertex_handle(1)}};
    GeodesicCurveParams settings;
    settings.stepoverDistances = {0.5};

    struct Row
    {
        int spiralMode;
        bool refine;
        bool expected;
    };
    for (const Row row : {Row{3, false, true}, Row{3, true, false}, Row{2, false, false}}) {
        settings.spiralMode = row.spiralMode;
        const camcore::GeodesicPaths paths(settings, guides, {}, mesh, {}, row.refine, true, 0.5);
        EXPECT_EQ(paths.spiralWithoutRefinement, row.expected);
        EXPECT_EQ(paths.settings.stepoverDistances, settings.stepoverDistances);
        EXPECT_EQ(paths.guidePaths, guides);
        EXPECT_EQ(paths.mesh.n_faces(), 2u);
        EXPECT_EQ(paths.mode, 0);
        EXPECT_TRUE(paths.initialiserFlag);
    }
}

TEST(GeodesicCurveCreator, KeepsTheGeometrySetAlive)
{
    camcore::OffsetBasedParams params;
    std::weak_ptr<camcore::GeoSet> watch;
    {
        auto geoSet = std::make_shared<camcore::GeoSet>();
        watch = geoSet;
        const camcore::GeodesicCurveCreator creator(&params, geoSet, P3(0, 0, 1), true, false, 0);
        geoSet.reset();
        EXPECT_FALSE(watch.expired());
        EXPECT_EQ(creator.params, &params);
        EXPECT_TRUE(creator.refine);
    }
    EXPECT_TRUE(watch.expired());
}
