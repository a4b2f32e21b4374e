// Work objects and anchored shapes placed in a real station's object tree.
#include "process/CurveMfgTargetPoseGenerator.h"

#include "task/EdgeMfgShape.h"
#include "task/PathTestSupport.h"

#include "rob/Orient.h"
#include "rob/Rotation.h"
#include "rob/WObjData.h"
#include "sdformat/SdfContainer.h"
#include "sdformat/SdfManager.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <gp_Pnt.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace station_frames_test {
namespace {

using namespace vtl::process;
using Rotation = vtl::rob::RotationTemplate<double>;

void expectVec(const Vec3& a, const Vec3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
    EXPECT_NEAR(a.z, b.z, 1e-9);
}

Pose turned(double x, double y, double z, double degrees, const Dir& axis)
{
    return Pose(Pos(x, y, z), vtl::rob::OrientTemplate<double>(Rotation(degrees * std::numbers::pi / 180.0, axis)));
}

// A station frame with a pose, to hang the work object on.
class FrameNode : public sdf::SdfContainer
{
public:
    explicit FrameNode(std::shared_ptr<sdf::Element> element)
        : SdfContainer(std::move(element), sdf::ObjectType::Frame)
    {
        setVisAndObjParent(0);
    }
};

class StationFrames : public ::testing::Test
{
protected:
    ~StationFrames() override
    {
        if (frame)
            sdf::SdfManager::Remove(frame->getId());
    }

    // On a frame at (0, 0, 5): a user frame turned 90° about Z holding an
    // object frame turned 90° about X.
    unsigned workObject()
    {
        frame = std::make_unique<FrameNode>(t.s.station->appendObject("frame", t.next(), "Frame"));
        sdf::SdfManager::Add(frame.get());
        frame->setPose(Pose(Pos(0, 0, 5)));
        vtl::rob::WObjData data;
        data.uframe = turned(100, 0, 0, 90, Dir(0, 0, 1));
        data.oframe = turned(0, 0, 20, 90, Dir(1, 0, 0));
        auto* wobj = vtl::task::WObjDataItem::Build(t.task, t.next(), data, "wobjStation", 0);
        wobj->setVisualParent(frame->getId());
        return wobj->getId();
    }

    tasktest::TaskWithItems t;
    std::unique_ptr<FrameNode> frame;
};

TEST_F(StationFrames, WorkObjectAxesFollowBothFramesWithSignsIgnored)
{
    const unsigned id = workObject();
    // Object X stays user X (world Y); object Y is user Z; object Z is user -Y (world X).
    expectVec(GetWobjAxisDir(id, Axis::X), {0, 1, 0});
    expectVec(GetWobjAxisDir(id, Axis::NegX), {0, 1, 0});
    expectVec(GetWobjAxisDir(id, Axis::Y), {0, 0, 1});
    expectVec(GetWobjAxisDir(id, Axis::NegY), {0, 0, 1});
    expectVec(GetWobjAxisDir(id, Axis::Z), {1, 0, 0});
    EXPECT_THROW(GetWobjAxisDir(t.tool0, Axis::X), std::invalid_argument);
}

TEST_F(StationFrames, WorkObjectWithoutAFrameAboveItUsesTheTaskFrame)
{
    // The work object hangs directly under the task's controller.
    t.s.controller->setTaskFrame(turned(0, 300, 0, 90, Dir(0, 0, 1)), false);
    vtl::rob::WObjData data;
    data.oframe = turned(0, 0, 20, 90, Dir(1, 0, 0));
    const unsigned id = vtl::task::WObjDataItem::Build(t.task, t.next(), data, "wobjTask", 0)->getId();
    expectVec(GetWobjAxisDir(id, Axis::X), {0, 1, 0});
    expectVec(GetWobjAxisDir(id, Axis::Y), {0, 0, 1});
    expectVec(GetWobjAxisDir(id, Axis::Z), {1, 0, 0});
    expectVec(GetWobjAxisDir(t.wobj0, Axis::X), {0, 1, 0});
}

TEST_F(StationFrames, AnchoredShapeTargetsAreWorldPoseTimesShapePose)
{
    const unsigned id = workObject();
    vtl::geometry::MfgVectors chain;
    chain.setEdge(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(100, 0, 0)).Edge());
    chain.vectors = {vtl::geometry::MfgVector(0, Dir(0, 0, 1), 0, 0),
                     vtl::geometry::MfgVector(100, Dir(0, 0, 1), 0, 0)};
    auto shape = std::make_shared<vtl::task::EdgeMfgShape>(std::vector{chain}, 0u);
    shape->setAnchorId(id);
    const Pose local = turned(0, 10, 0, 180, Dir(0, 0, 1));
    shape->setPose(local);

    PathGenParams params;
    params.approximationType = ApproximationType::Linear;
    ApproachRetractParams noApproach;
    noApproach.enabled = false;
    CurveMfgTargetPoseGenerator gen(params, EntryAndExitParams(), noApproach);
    const auto paths = gen.project({shape}, false);
    ASSERT_EQ(paths.size(), 1u);
    ASSERT_EQ(paths[0].size(), 2u);

    // The anchor's world pose is the user frame alone: the object frame does
    // not move what is anchored to the work object.
    const Pose world = Pose(Pos(0, 0, 5)) * turned(100, 0, 0, 90, Dir(0, 0, 1)) * local;
    expectVec(paths[0][0].pose.pos.toVec3(), (world * Pos(0, 0, 0)).toVec3());
    expectVec(paths[0][1].pose.pos.toVec3(), (world * Pos(100, 0, 0)).toVec3());
    // Travel (x in the shape) runs along world -Y; the vector stays world Z.
    const auto rotation = paths[0][0].pose.rotation();
    expectVec(rotation * Vec3(1, 0, 0), {0, -1, 0});
    expectVec(rotation * Vec3(0, 0, 1), {0, 0, 1});

    // Every target of a long path moves once, however it is sampled.
    params.approximationType = ApproximationType::Constant;
    params.targetSpacing = 0.5;
    const auto dense = CurveMfgTargetPoseGenerator(params, EntryAndExitParams(), noApproach).project({shape}, false);
    ASSERT_EQ(dense.size(), 1u);
    ASSERT_EQ(dense[0].size(), 201u);
    for (std::size_t k = 0; k < dense[0].size(); ++k) {
        expectVec(dense[0][k].pose.pos.toVec3(), (world * Pos(0.5 * double(k), 0, 0)).toVec3());
        expectVec(dense[0][k].pose.rotation() * Vec3(1, 0, 0), {0, -1, 0});
    }
}

} // namespace
} // namespace station_frames_test
