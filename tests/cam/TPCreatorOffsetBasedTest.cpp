#include "CamTestSupport.h"
#include "MeshFixtures.h"
#include "cadcam/ToolPath.h"
#include "camcore/GeoSet.h"
#include "camcore/TPCreatorFactory.h"
#include "camcore/TPCreatorOffsetBased.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

using camcore::GeoSet;
using camcore::OffsetBasedParams;
using camcore::TPCreatorOffsetBased;
using P3 = cadcam::TPoint3d<double>;
using Line = cadcam::G3dPolyLine<double>;

constexpr int kCells = 40;
constexpr double kStepover = 4;
constexpr double kGuideY = 2;

// Bent across x only, so the geodesic distance from a row y = c is |y - c|.
double Height(double x)
{
    return 0.005 * (x - 20) * (x - 20);
}

// kCells units square in cells of the given size; the triangle numbered
// turned, if any, is turned over.
std::shared_ptr<meshfixtures::Mesh> Patch(double x0 = 0, int turned = -1, int cellSize = 1)
{
    const int cells = kCells / cellSize;
    std::vector<P3> points;
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i)
            points.emplace_back(x0 + i * cellSize, double(j * cellSize), Height(i * cellSize));
    std::vector<std::array<std::uint32_t, 3>> faces;
    const auto w = static_cast<std::uint32_t>(cells + 1);
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const auto a = static_cast<std::uint32_t>(j * (cells + 1) + i);
            faces.push_back({a, a + 1, a + w + 1});
            faces.push_back({a, a + w + 1, a + w});
        }
    if (turned >= 0)
        std::swap(faces[std::size_t(turned)][1], faces[std::size_t(turned)][2]);
    return std::make_shared<meshfixtures::Mesh>(meshfixtures::MakeMesh(points, faces));
}

std::shared_ptr<Line> Row(double y)
{
    auto line = std::make_shared<Line>();
    for (int i = 0; i <= kCells; ++i)
        line->AddPoint(P3(i, y, Height(i)));
    return line;
}

// The patch's border, counter-clockwise, through every border vertex.
std::shared_ptr<Line> Border()
{
    auto line = std::make_shared<Line>();
    for (int i = 0; i < kCells; ++i)
        line->AddPoint(P3(i, 0, Height(i)));
    for (int j = 0; j < kCells; ++j)
        line->AddPoint(P3(kCells, j, Height(kCells)));
    for (int i = kCells; i > 0; --i)
        line->AddPoint(P3(i, kCells, Height(i)));
    for (int j = kCells; j >= 0; --j)
        line->AddPoint(P3(0, j, Height(0)));
    return line;
}

OffsetBasedParams Params()
{
    OffsetBasedParams params;
    params.setMaxStepoverDistance(kStepover);
    params.setGeodesicStepover(0);
    params.setOffset2dContainmentMethod(0);
    params.setOutputPatternFlg(true);
    params.setGeodesicDriveInputType(3);
    params.setGeodesicContainmentType(1);
    // Keeps the levels off the rows of mesh edges.
    params.setStartMargin(0.5);
    return params;
}

struct CreatorRun
{
    explicit CreatorRun(const OffsetBasedParams& params_ = Params()) : params(params_)
    {
        geoSet->machiningMeshes = {Patch()};
        geoSet->guideCurves = {Row(kGuideY)};
        geoSet->containmentCurves = {Border()};
    }

    TPCreatorOffsetBased& Creator()
    {
        if (!creator)
            creator = camcore::TPCreatorFactory::CreateOffsetBased(params, geoSet, toolPath);
        return dynamic_cast<TPCreatorOffsetBased&>(*creator);
    }

    OffsetBasedParams params;
    std::shared_ptr<GeoSet> geoSet = std::make_shared<GeoSet>();
    std::shared_ptr<cadcam::ToolPath> toolPath = std::make_shared<cadcam::ToolPath>();
    std::unique_ptr<camcore::TPCreator> creator;
};

// The offsets from the guide row of the cuts of the first slice, one per
// distinct offset, after checking each cut keeps its offset.
std::vector<double> CutOffsets(const cadcam::ToolPath& toolPath)
{
    std::vector<double> offsets;
    if (toolPath.GetSlices().empty())
        return offsets;
    for (const auto& path : toolPath.GetSlices()[0]->GetPaths()) {
        EXPECT_EQ(path->GetType(), cadcam::Path::OffsetMachining);
        EXPECT_FALSE(path->GetPoints().empty());
        if (path->GetPoints().empty())
            continue;
        const double y = path->GetPoints().front().position.GetY();
        for (const auto& point : path->GetPoints()) {
            EXPECT_NEAR(std::sqrt(point.direction.Length2()), 1, 1e-9);
            // On a product surface the geodesic distance to the guide is |y - c|.
            EXPECT_NEAR(point.position.GetY(), y, 0.01);
        }
        offsets.push_back(std::abs(y - kGuideY));
    }
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end(), [](double a, double b) { return b - a < 0.1; }),
                  offsets.end());
    return offsets;
}

void ExpectOneStepoverApart(const std::vector<double>& offsets)
{
    ASSERT_GE(offsets.size(), 3u);
    EXPECT_NEAR(offsets[0], 0.5, 0.01);
    for (std::size_t i = 1; i < offsets.size(); ++i)
        EXPECT_NEAR(offsets[i] - offsets[i - 1], kStepover, 0.01) << i;
}

TEST(TPCreatorOffsetBased, CutsLieOneStepoverApartGeodesicallyWithUnitDirections)
{
    CreatorRun run;
    const auto guideBefore = *run.geoSet->guideCurves[0];
    run.Creator().create();
    ASSERT_EQ(run.toolPath->GetSlices().size(), 1u);
    const auto& paths = run.toolPath->GetSlices()[0]->GetPaths();
    ExpectOneStepoverApart(CutOffsets(*run.toolPath));
    // The caller's curves are not moved by the snapping.
    EXPECT_EQ(run.geoSet->guideCurves[0]->GetPointCount(), guideBefore.GetPointCount());

    run.Creator().create();
    ASSERT_EQ(run.toolPath->GetSlices().size(), 2u);
    EXPECT_EQ(run.toolPath->GetSlices()[1]->GetPaths().size(), paths.size());
}

TEST(TPCreatorOffsetBased, ACoarseMeshIsRefinedToTheStepoverIntoOneJoinedSurface)
{
    // Cells of 4 with diagonals longer than the stepover.
    CreatorRun run;
    run.geoSet->machiningMeshes = {Patch(0, -1, 4)};
    run.Creator().create();
    ExpectOneStepoverApart(CutOffsets(*run.toolPath));
}

TEST(TPCreatorOffsetBased, PatternOutputsFillTheGeometrySetAndLeaveTheToolPath)
{
    {
        CreatorRun run;
        run.params.outputSnappedGuideCurvesFlg = true;
        run.Creator().create();
        EXPECT_TRUE(run.toolPath->GetSlices().empty());
        EXPECT_EQ(run.geoSet->patternCurves.size(), 1u);
    }
    {
        CreatorRun run;
        run.params.outputMappedGuideCurvesFlg = true;
        run.geoSet->patternCurves = {Row(30), Row(31)};
        run.Creator().create();
        EXPECT_TRUE(run.toolPath->GetSlices().empty());
        ASSERT_EQ(run.geoSet->patternCurves.size(), 1u);
        for (const auto& p : *run.geoSet->patternCurves[0])
            EXPECT_NEAR(p.GetY(), kGuideY, 1e-9);
    }
}

TEST(TPCreatorOffsetBased, RepairSetsTheFlagsAndMergesThePartsBeforeRefinement)
{
    CreatorRun run;
    // A second patch beside the first, with one triangle turned over.
    run.geoSet->machiningMeshes.push_back(Patch(kCells + 5, 7));
    run.Creator().create();
    EXPECT_TRUE(run.Creator().IsMultiPart());
    EXPECT_TRUE(run.Creator().AreNormalsFixed());
    EXPECT_EQ(run.toolPath->GetSlices().size(), 1u);

    CreatorRun single;
    single.Creator().create();
    EXPECT_FALSE(single.Creator().IsMultiPart());
    EXPECT_FALSE(single.Creator().AreNormalsFixed());
}

TEST(TPCreatorOffsetBased, DriveInputTypeZeroTakesTheContainmentCurvesAsGuides)
{
    OffsetBasedParams params = Params();
    params.setGeodesicDriveInputType(0);
    CreatorRun run(params);
    run.geoSet->guideCurves.clear();
    run.params.outputSnappedGuideCurvesFlg = true;
    run.Creator().create();
    EXPECT_TRUE(run.Creator().AreGuidesFromContainment());
    ASSERT_EQ(run.geoSet->patternCurves.size(), 1u);
    EXPECT_GE(run.geoSet->patternCurves[0]->GetPointCount(), 4u * kCells);
}

TEST(TPCreatorOffsetBased, RefusedAndFailingRunsLeaveTheToolPathAsItWas)
{
    auto expectUntouched = [](CreatorRun& run, const std::string& message, bool logic) {
        run.toolPath->AddSlice(std::make_shared<cadcam::Slice>());
        if (logic)
            EXPECT_THROW(run.Creator().create(), std::logic_error) << message;
        else
            EXPECT_THROW(run.Creator().create(), std::runtime_error) << message;
        if (!message.empty())
            EXPECT_EQ(MessageOf([&] { run.Creator().create(); }), message);
        EXPECT_EQ(run.toolPath->GetSlices().size(), 1u) << message;
    };
    {
        CreatorRun run;
        run.geoSet->machiningMeshes.clear();
        expectUntouched(run, "", false);
    }
    {
        OffsetBasedParams params = Params();
        params.setCurMachType(2);
        params.spiralMode = 3;
        CreatorRun run(params);
        expectUntouched(run, "Invalid spiral mode!", true);
    }
    {
        OffsetBasedParams params = Params();
        params.setCurCutOrder(5);
        CreatorRun run(params);
        expectUntouched(run, " Invalid cut order!", true);
    }
    {
        OffsetBasedParams params = Params();
        params.setOffset2dContainmentMethod(1);
        CreatorRun run(params);
        expectUntouched(run, "UNSUPPORTED_2D_OFFSET_CONTAINMENT_METHOD", true);
    }
    {
        // Nothing but a flat triangle: no surface is left to machine.
        CreatorRun run;
        run.geoSet->machiningMeshes = {std::make_shared<meshfixtures::Mesh>(
            meshfixtures::MakeMesh({P3(0, 0, 0), P3(1, 0, 0), P3(2, 0, 0)}, {{0, 1, 2}}))};
        run.toolPath->AddSlice(std::make_shared<cadcam::Slice>());
        EXPECT_ANY_THROW(run.Creator().create());
        EXPECT_EQ(run.toolPath->GetSlices().size(), 1u);
    }
}

} // namespace

TEST(TPCreatorOffsetBased, WithoutCurvesTheMeshBorderDrivesAndBoundsTheCuts)
{
    OffsetBasedParams params = Params();
    params.setGeodesicDriveInputType(0);
    params.setGeodesicContainmentType(0);
    CreatorRun run(params);
    run.geoSet->guideCurves.clear();
    run.geoSet->containmentCurves.clear();
    run.Creator().create();
    ASSERT_EQ(run.toolPath->GetSlices().size(), 1u);
    const auto& paths = run.toolPath->GetSlices()[0]->GetPaths();
    // Rings round the middle of the patch, one stepover apart from its border.
    ASSERT_GE(paths.size(), 4u);
    for (const auto& path : paths) {
        const auto& points = path->GetPoints();
        ASSERT_FALSE(points.empty());
        EXPECT_EQ(points.front().position, points.back().position);
        for (const auto& p : points) {
            EXPECT_GT(p.position.GetX(), 0);
            EXPECT_LT(p.position.GetX(), kCells);
            EXPECT_GT(p.position.GetY(), 0);
            EXPECT_LT(p.position.GetY(), kCells);
        }
    }
}

TEST(TPCreatorOffsetBased, TheEngineWorksInTheCurveBoxGrownByTwoStepoversAndTheMeshExtent)
{
    CreatorRun run;
    run.Creator().create();
    ASSERT_EQ(run.toolPath->GetSlices().size(), 1u);
    // The mapped border and guide row span [0, 40] x [0, 40] x [0, 2]; with
    // no number of cuts the box grows by twice the stepover on every axis.
    // Along z, the border's projection axis, the mesh reaches no farther.
    const auto& box = run.Creator().GetCurveBox();
    ASSERT_TRUE(box.IsInitialized());
    const double grow = 2 * kStepover;
    EXPECT_NEAR(box.GetMin().GetX(), -grow, 1e-9);
    EXPECT_NEAR(box.GetMin().GetY(), -grow, 1e-9);
    EXPECT_NEAR(box.GetMin().GetZ(), -grow, 1e-9);
    EXPECT_NEAR(box.GetMax().GetX(), kCells + grow, 1e-9);
    EXPECT_NEAR(box.GetMax().GetY(), kCells + grow, 1e-9);
    EXPECT_NEAR(box.GetMax().GetZ(), Height(0) + grow, 1e-9);
}
