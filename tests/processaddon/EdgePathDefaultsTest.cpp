// A path round the top of a box, generated with the settings a new
// operation pane starts with: the tool points into the part, the stand-off
// points lie above the face, and the library's six-axis arm reaches every
// target with a tool on its flange.
#include "plugins/process/model/AddApproachRetractInstModel.h"
#include "plugins/process/model/AddEntryAndExitPaneModel.h"
#include "plugins/process/model/PathGenerationModel.h"

#include "geometry/MfgVectors.h"
#include "layout/Layout.h"
#include "layout/LayoutApi.h"
#include "layout/Manipulator.h"
#include "motion/GeometricIK.h"
#include "motion/LoadConfig.h"
#include "process/CurveMfgTargetPoseGenerator.h"
#include "rob/RobotConfig.h"
#include "station/Manager.h"
#include "task/EdgeMfgShape.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

using Pose = vtl::rob::PoseTemplate<double>;

// The face of the box whose outward normal is +z.
TopoDS_Face topFace(const TopoDS_Shape& box)
{
    for (TopExp_Explorer faces(box, TopAbs_FACE); faces.More(); faces.Next()) {
        const TopoDS_Face face = TopoDS::Face(faces.Current());
        BRepAdaptor_Surface surface(face);
        if (surface.GetType() != GeomAbs_Plane)
            continue;
        gp_Dir normal = surface.Plane().Axis().Direction();
        if (face.Orientation() == TopAbs_REVERSED)
            normal.Reverse();
        if (normal.Z() > 0.99)
            return face;
    }
    return {};
}

TEST(EdgePathDefaults, ToolPointsIntoTheFaceApproachStaysAboveAndTheArmReachesEveryTarget)
{
    QTemporaryDir folder;
    vtl::station::Create(std::filesystem::path(folder.path().toStdString()) / "Cell.msln");
    auto* robot = vtl::layout::Manipulator::Build(
        "R", std::filesystem::path(KORVELLE_BIN_DIR) / "library/robots/Arm6-1400.vtlib", Pose());
    ASSERT_NE(robot, nullptr);
    vtl::rob::RobotConfig config;
    vtl::motion::LoadConfig(config, robot->getElement());

    // 300 x 200 x 200 mm in front of the robot, which stands at the origin.
    const double top = 200;
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(650, -100, 0), 300, 200, top).Shape();
    const TopoDS_Face face = topFace(box);
    ASSERT_FALSE(face.IsNull());
    std::vector<vtl::geometry::MfgVectors> chains;
    for (BRepTools_WireExplorer edges(BRepTools::OuterWire(face), face); edges.More(); edges.Next())
        chains.emplace_back(edges.Current(), face, 4);
    ASSERT_EQ(chains.size(), 4u);
    const std::vector<std::shared_ptr<vtl::task::MfgShape>> shapes{
        std::make_shared<vtl::task::EdgeMfgShape>(chains, 0u)};

    // Every value as a new operation pane has it.
    const plugin::process::PathGenerationModel pathGeneration;
    const plugin::process::AddEntryAndExitPaneModel entryExit;
    const plugin::process::AddApproachRetractInstModel approach;
    const auto approachParams = approach.params();
    ASSERT_TRUE(approachParams.enabled && approachParams.clearanceEnabled);
    const auto paths = vtl::process::CurveMfgTargetPoseGenerator(pathGeneration.params(), entryExit.params(),
                                                                 approachParams)
                           .project(shapes, false);
    ASSERT_EQ(paths.size(), 1u);
    const auto& poses = paths.front();
    // Clearance, approach and feed before the rectangle's corners, the same after.
    ASSERT_GE(poses.size(), 6u + 4u);

    // A torch-like tool whose point lies 150 mm along the flange's z.
    const Pose tool(vtl::rob::PosTemplate<double>(0, 0, 150), vtl::rob::OrientTemplate<double>());
    for (std::size_t i = 0; i < poses.size(); ++i) {
        SCOPED_TRACE("target " + std::to_string(i + 1));
        const Pose& pose = poses[i].pose;
        const auto toolZ = pose.orient.toRotation() * vtl::rob::Vec3Template<double>(0, 0, 1);
        EXPECT_LT(toolZ.z, -0.99) << "the tool points into the face";
        const bool standOff = i < 3 || i + 3 >= poses.size();
        if (standOff)
            EXPECT_GT(pose.pos.z, top + 1) << "stand-off points lie outside the part";
        else
            EXPECT_NEAR(pose.pos.z, top, 1e-6);

        const Pose flange = pose * tool.inverse();
        vtl::motion::GeometricIK solver(config, false);
        solver.computeTargetConfigurations(flange);
        bool reached = false;
        for (const auto& joints : solver.targetConfigurations.joints) {
            // The closed-form answer stretches the arm towards a pose out of reach.
            const auto found = config.getWristPoseInBase(joints);
            reached = reached || vtl::rob::PosTemplate<double>(found.translation).distance(flange.pos) < 1e-3;
        }
        EXPECT_TRUE(reached) << "at " << pose.pos.x << ", " << pose.pos.y << ", " << pose.pos.z;
    }
    // The robot the test built, with its parts, before the station goes.
    vtl::layout::RemoveManipulatorWithGeometry(robot->getId());
    vtl::station::Close();
    vtl::layout::ResetLayout();
}

} // namespace
