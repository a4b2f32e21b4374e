#include "cadcam/Tool.h"
#include "cadcam/ToolPath.h"
#include "camcore/GeoSet.h"
#include "camcore/TPCreatorFactory.h"
#include "camcore/TPCreatorTriangleMeshBased.h"
#include "camcore/TPCuts.h"

#include "CamTestSupport.h"
#include "DropFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

using camcore::TPCreatorParallelCutsTriangleBased;
using meshfixtures::P3;
using Line3 = cadcam::G3dPolyLine<double>;

namespace {

struct CreatorRun
{
    explicit CreatorRun(std::shared_ptr<cadcam::Tool> tool = dropfixtures::Ball(10))
        : creator(std::move(tool), geoSet, toolPath)
    {
    }

    std::shared_ptr<camcore::GeoSet> geoSet = std::make_shared<camcore::GeoSet>();
    std::shared_ptr<cadcam::ToolPath> toolPath = std::make_shared<cadcam::ToolPath>();
    TPCreatorParallelCutsTriangleBased creator;
};

} // namespace

TEST(ParallelCutsCreator, BallOverAFlatSquareWritesStraightCuts)
{
    CreatorRun run;
    run.geoSet->machiningMeshes.push_back(dropfixtures::Rectangle(0, 0, 100, 100));
    run.creator.create();
    EXPECT_EQ(run.creator.GetStartHeight(), 0);
    EXPECT_EQ(run.creator.GetEndHeight(), 0);
    EXPECT_EQ(run.creator.GetMinHeight(), 0);
    ASSERT_NE(run.creator.GetToolAxisControl(), nullptr);

    const auto& slices = run.toolPath->GetSlices();
    ASSERT_EQ(slices.size(), 34u); // x = 0, 3, ..., 99
    double lastX = -3;
    for (const auto& slice : slices) {
        ASSERT_EQ(slice->GetPaths().size(), 1u);
        const cadcam::Path& path = *slice->GetPaths()[0];
        EXPECT_EQ(path.GetType(), 0);
        ASSERT_GE(path.GetPoints().size(), 2u);
        const double x = path.GetPoints().front().position.GetX();
        EXPECT_NEAR(x - lastX, 3.0, 1e-9);
        lastX = x;
        for (const auto& point : path.GetPoints()) {
            EXPECT_NEAR(point.position.GetX(), x, 1e-9);
            EXPECT_NEAR(point.position.GetZ(), 0, 1e-9);
            EXPECT_EQ(point.direction, P3(0, 0, 1));
        }
        // Straight along y, over the square and the ball's reach beside it.
        EXPECT_NEAR(std::fabs(path.GetPoints().back().position.GetY() - path.GetPoints().front().position.GetY()),
                    100, 1e-6);
    }
}

TEST(ParallelCutsCreator, NoMeshesAndTools)
{
    // Without meshes the axis control is still built; nothing is written.
    CreatorRun empty;
    empty.creator.create();
    EXPECT_NE(empty.creator.GetToolAxisControl(), nullptr);
    EXPECT_TRUE(empty.toolPath->GetSlices().empty());

    // Any revolved tool is accepted; no tool is refused before anything.
    auto flat = std::make_shared<cadcam::TypedRevolvedTool>(10.0, cadcam::HolderDefinition<double>(nullptr), 30.0,
                                                            cadcam::ArborDefinition<double>(nullptr), 50.0);
    CreatorRun revolved(flat);
    EXPECT_NO_THROW(revolved.creator.create());
    CreatorRun none(nullptr);
    none.geoSet->machiningMeshes.push_back(dropfixtures::Rectangle(0, 0, 10, 10));
    camcore::TPCuts cuts;
    EXPECT_EQ(MessageOf([&] { none.creator.CreateCuts(cuts); }), "not rev tool");
    EXPECT_EQ(MessageOf([&] { none.creator.create(); }), "not rev tool");
    EXPECT_EQ(none.creator.GetToolAxisControl(), nullptr);
    EXPECT_TRUE(none.toolPath->GetSlices().empty());

    EXPECT_NE(dynamic_cast<TPCreatorParallelCutsTriangleBased*>(
                  camcore::TPCreatorFactory::CreateParallelCutsTriangleBased(dropfixtures::Ball(), empty.geoSet,
                                                                             empty.toolPath)
                      .get()),
              nullptr);
}

TEST(ParallelCutsCreator, OptionsSettingsAndCorners)
{
    CreatorRun run;
    run.geoSet->machiningMeshes.push_back(dropfixtures::Rectangle(0, 0, 10, 10));
    EXPECT_TRUE(camcore::MustCreateUserGivenCollOps(run.creator.GetSettings(), -1));
    EXPECT_EQ(run.creator.GetSettings().mode, 1);
    EXPECT_EQ(run.creator.GetSettings().params->firstValue, 10.0);
    EXPECT_EQ(run.creator.GetSettings().collOperations.values[6], 1.0);

    run.creator.EditParams().extraGroupingOption = true;
    EXPECT_THROW(run.creator.create(), std::runtime_error);
    EXPECT_EQ(MessageOf([&] { run.creator.create(); }), "todo");
    run.creator.EditParams().extraGroupingOption = false;
    run.creator.EditParams().extraFinishingOption = true;
    EXPECT_THROW(run.creator.create(), std::logic_error);
    EXPECT_EQ(MessageOf([&] { run.creator.create(); }), "todo");
    run.creator.EditParams().extraFinishingOption = false;
    run.creator.EditParams().stepover = 0;
    EXPECT_EQ(MessageOf([&] { run.creator.create(); }), "The parallel cuts' stepover must be a positive number");
    EXPECT_TRUE(run.toolPath->GetSlices().empty());

    const int mapped[] = {0, 1, 3, 2};
    for (int corner = 0; corner < 4; ++corner)
        EXPECT_EQ(camcore::MapCornerType(corner), mapped[corner]);
    EXPECT_EQ(MessageOf([] { camcore::MapCornerType(4); }), "Incorrect corner type!");
    EXPECT_EQ(MessageOf([] { camcore::MapCornerType(-1); }), "Incorrect corner type!");
}

TEST(ParallelCutsCreator, ShortCutsAndEmptyGroupsGo)
{
    Line3 one;
    one.AddPoint({0, 0, 0});
    Line3 two = one;
    two.AddPoint({1, 0, 0});
    std::vector<std::vector<Line3>> groups{{one}, {one, two, one}, {}};
    camcore::RemoveShortCuts(groups);
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].size(), 1u);
    EXPECT_EQ(groups[0][0].GetPointCount(), 2u);
}
