/*
 * Pins down how tool path creators are built and which of their inputs they share or copy.
 * Geometry set, tool path and tool go in as shared pointers and are compared by identity, while
 * parameter objects are changed after construction to show that the creator kept its own values.
 * The settings of a creator then flow through BuildAxisControlRecord and GetSideTiltDefiner into a
 * ToolAxisControl. Settings have to be written before those calls, because the control holds
 * copies and does not see later changes.
 */
#include "cadcam/Tool.h"
#include "camcore/TPCreator.h"
#include "camcore/TPCreatorFactory.h"
#include "camcore/TPCreatorLayeredAdditive.h"
#include "camcore/TPCreatorOffsetBased.h"
#include "camcore/TPCreatorPlaneLayer.h"
#include "camcore/TPCreatorTriangleMeshBased.h"
#include "camcore/TPCuts.h"

#include "CamTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace tp_creator_test {
using camcore::GeoSet;
using camcore::TPCreator;
using camcore::TPCreatorFactory;

namespace {

// Each call builds a new mill, so a test that checks tool identity has to keep one result instead
// of calling twice.
std::shared_ptr<cadcam::Tool> MakeSphereMill()
{
    return std::make_shared<cadcam::SphereMill>(10.0, cadcam::HolderDefinition<double>(), 30.0, 20.0,
                                                cadcam::ArborDefinition<double>());
}

// The initializers give each instance its own geometry set and tool path, so tests share no state.
// A const Inputs still allows changes to the objects behind the pointers, such as adding a slice.
struct Inputs
{
    std::shared_ptr<GeoSet> geoSet = std::make_shared<GeoSet>();
    std::shared_ptr<cadcam::ToolPath> toolPath = std::make_shared<cadcam::ToolPath>();
};

// Reaches the debug mesh, which only creators set.
class CreatorWithDebugMesh : public TPCreator
{
public:
    using TPCreator::TPCreator;
    void SetDebugMesh(std::shared_ptr<cadcam::TMesh<double>> mesh) { debugMesh = std::move(mesh); }
};

} // namespace

TEST(TPCreatorFactory, MakesTheNamedCreatorsAndOnlyParallelCutsGetsATool)
{
    const Inputs in;
    const auto tool = MakeSphereMill();
    const auto offset = TPCreatorFactory::CreateOffsetBased(camcore::OffsetBasedParams(), in.geoSet, in.toolPath);
    const auto layered = TPCreatorFactory::CreateLayeredAdditive(LayeredAdditiveParams(), in.geoSet, in.toolPath);
    const auto plane = TPCreatorFactory::CreatePlaneLayer(LayeredAdditiveParams(), in.geoSet, in.toolPath);
    const auto parallel = TPCreatorFactory::CreateParallelCutsTriangleBased(tool, in.geoSet, in.toolPath);

    // On pointers dynamic_cast yields null for a wrong type, so these checks prove the concrete
    // class behind the returned base pointer.
    EXPECT_NE(dynamic_cast<camcore::TPCreatorOffsetBased*>(offset.get()), nullptr);
    EXPECT_NE(dynamic_cast<camcore::TPCreatorLayeredAdditive*>(layered.get()), nullptr);
    EXPECT_NE(dynamic_cast<camcore::TPCreatorPlaneLayer*>(plane.get()), nullptr);
    EXPECT_NE(dynamic_cast<camcore::TPCreatorParallelCutsTriangleBased*>(parallel.get()), nullptr);

    for (const TPCreator* creator : {offset.get(), layered.get(), plane.get()}) {
        EXPECT_EQ(creator->GetToolRecord().tool, nullptr);
        EXPECT_EQ(creator->GetGeoSet(), in.geoSet);
        EXPECT_EQ(creator->GetToolPath(), in.toolPath);
    }
    // Pointer comparison: the creator must hold the very mill passed in, not an equal one.
    EXPECT_EQ(parallel->GetToolRecord().tool, tool);
}

TEST(TPCreatorFactory, CreatorsCopyTheirParameters)
{
    const Inputs in;
    camcore::OffsetBasedParams offsetParams;
    offsetParams.setMaxStepoverDistance(2.5);
    LayeredAdditiveParams additive;
    additive.wallWidth = 3;
    additive.infill = LayeredAdditiveParams::Infill{1, 0.5, true};

    const auto offset = TPCreatorFactory::CreateOffsetBased(offsetParams, in.geoSet, in.toolPath);
    const auto plane = TPCreatorFactory::CreatePlaneLayer(additive, in.geoSet, in.toolPath);
    // Both sources change after the creators exist. Had a creator kept a reference, the stepover
    // below would read 7 instead of 2.5 and the infill would be empty.
    offsetParams.setMaxStepoverDistance(7);
    additive.infill.reset();

    // The reference form of dynamic_cast throws std::bad_cast on a wrong type, so a mismatch fails
    // the test instead of dereferencing null.
    EXPECT_EQ(dynamic_cast<camcore::TPCreatorOffsetBased&>(*offset).GetParams().getMaxStepoverDistance(), 2.5);
    const auto& copied = dynamic_cast<camcore::TPCreatorPlaneLayer&>(*plane).GetParams();
    EXPECT_EQ(copied.wallWidth, 3);
    // Must be an ASSERT, since the next line dereferences the optional.
    ASSERT_TRUE(copied.infill.has_value());
    EXPECT_TRUE(copied.infill->chainSegments);
}

TEST(TPCreator, BaseRunsNothingAndItsTiltIsNotAvailable)
{
    const Inputs in;
    // One slice goes in first so that a create() that adds slices and one that clears them would
    // both change the count.
    in.toolPath->AddSlice(std::make_shared<cadcam::Slice>());
    TPCreator creator(nullptr, in.geoSet, in.toolPath);
    EXPECT_EQ(creator.getDebugMesh(), nullptr);

    creator.create();
    EXPECT_EQ(in.toolPath->GetSlices().size(), 1u);

    camcore::TPCuts cuts;
    camcore::ToolAxisControl control(creator.BuildAxisControlRecord(), in.geoSet, creator.GetToolRecord(),
                                      camcore::SideTiltDefiner());
    // Tilt runs twice, once to check the exception type and once to check its text.
    EXPECT_THROW(creator.Tilt(cuts, control), std::runtime_error);
    EXPECT_EQ(MessageOf([&] { creator.Tilt(cuts, control); }), "todo");
    EXPECT_NO_THROW(creator.CollCtrl(cuts, control, false, true));

    // The triangle-mesh based creators keep the axis: their Tilt is empty.
    camcore::TPCreatorParallelCutsTriangleBased parallel(MakeSphereMill(), in.geoSet, in.toolPath);
    // The control made from the base creator is reused here, so the different outcome comes from
    // the creator's own Tilt.
    EXPECT_NO_THROW(parallel.Tilt(cuts, control));
}

TEST(TPCreator, CopiesShareEveryPointedObject)
{
    const Inputs in;
    const auto tool = MakeSphereMill();
    CreatorWithDebugMesh original(tool, in.geoSet, in.toolPath);
    original.SetDebugMesh(std::make_shared<cadcam::TMesh<double>>());

    const CreatorWithDebugMesh copy(original);
    EXPECT_EQ(copy.GetGeoSet(), in.geoSet);
    EXPECT_EQ(copy.GetToolPath(), in.toolPath);
    EXPECT_EQ(copy.GetToolRecord().tool, tool);
    EXPECT_EQ(copy.getDebugMesh(), original.getDebugMesh());
    // Without this check the equality above would also hold for two null meshes.
    EXPECT_NE(copy.getDebugMesh(), nullptr);

    // Starts from null pointers, so the matches below can come only from the assignment.
    CreatorWithDebugMesh assigned(nullptr, nullptr, nullptr);
    assigned = original;
    EXPECT_EQ(assigned.GetToolRecord().tool, tool);
    EXPECT_EQ(assigned.getDebugMesh(), original.getDebugMesh());
}

TEST(TPCreator, AxisControlRecordScalesTheSettingsTolerance)
{
    TPCreator creator(nullptr, nullptr, nullptr);
    creator.GetSettings().tolerance = 0.2;
    creator.GetSettings().params->firstValue = 10.0;
    const camcore::AxisControlRecord record = creator.BuildAxisControlRecord();
    // 0.2 comes out as 0.01, a twentieth of the settings' tolerance. The comparison allows a few
    // units of rounding because the result is computed. The mode and kind checked below were not
    // set here, so they show the defaults.
    EXPECT_DOUBLE_EQ(record.tolerance, 0.01);
    EXPECT_EQ(record.lastValue, 0.5);
    EXPECT_EQ(record.params.mode, 1);
    EXPECT_EQ(record.params.sideTiltKind, 2);
    EXPECT_EQ(record.params.firstValue, 10.0);
}

TEST(SideTiltDefiner, GivenForEveryModeExceptAnUnknownRequestedKind)
{
    struct Row
    {
        int mode, subMode, kind;
        bool throws;
    };
    // Mode and subMode decide whether a side tilt is requested, and the kind matters only then. So
    // {3, 0, 0} passes with a kind that makes {10, 0, 0} throw.
    const Row rows[] = {
        {1, 0, 2, false},  // the defaults: side tilt requested
        {1, 2, 2, false},  // sub-mode 2: not requested
        {3, 0, 2, false},  // mode 3: not requested
        {3, 0, 0, false},  // not requested, so the kind is not looked at
        {1, 2, 0, false},
        {10, 0, 0, true},  // requested with an unknown kind
        {1, 0, 5, true},
    };
    TPCreator creator(nullptr, nullptr, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.mode << " " << row.subMode << " " << row.kind);
        // One creator serves all rows. Each row overwrites all three fields, so nothing is left
        // over from the row before.
        auto& params = *creator.GetSettings().params;
        params.mode = row.mode;
        params.subMode = row.subMode;
        params.sideTiltKind = row.kind;
        if (row.throws) {
            EXPECT_THROW(creator.GetSideTiltDefiner(), std::logic_error);
            // The text equals the one from the base creator's Tilt, but the type there is
            // std::runtime_error and here std::logic_error, so a handler can tell them apart by
            // type alone.
            EXPECT_EQ(MessageOf([&] { creator.GetSideTiltDefiner(); }), "todo");
        } else {
            EXPECT_NE(creator.GetSideTiltDefiner(), nullptr);
        }
    }
}

TEST(ToolAxisControl, HoldsItsOwnCloneOfTheDefinerAndCopiesOfTheRecords)
{
    const Inputs in;
    const auto tool = MakeSphereMill();
    TPCreator creator(tool, in.geoSet, in.toolPath);
    creator.GetSettings().params->subMode = 3;
    const auto definer = creator.GetSideTiltDefiner();

    const camcore::ToolAxisControl control(creator.BuildAxisControlRecord(), in.geoSet, creator.GetToolRecord(),
                                           *definer);
    ASSERT_NE(control.GetSideTiltDefiner(), nullptr);
    // A different address means the control owns a clone and does not depend on the lifetime of
    // the definer passed in.
    EXPECT_NE(control.GetSideTiltDefiner().get(), definer.get());
    EXPECT_EQ(control.GetToolRecord().tool, tool);
    EXPECT_EQ(control.GetValue(), 0.5);
    EXPECT_EQ(control.GetRecord().params.subMode, 3);

    // Later changes of the settings do not reach the control.
    creator.GetSettings().params->subMode = 0;
    EXPECT_EQ(control.GetRecord().params.subMode, 3);
}
} // namespace tp_creator_test
