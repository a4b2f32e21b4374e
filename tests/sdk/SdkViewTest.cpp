// The SDK's path previews, decorations and geometry modes in the running
// application with the real graphics plug-in, on the window fixture station.
#include "SdkTestSupport.h"

#include "sdk/vtlsdk.h"

#include "qmlgui/model/GeometryToolsModel.h"
#include "sdformat/SdfManager.h"
#include "visual/Scene.h"

#include <gtest/gtest.h>

#include <QTest>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <gp_Pnt.hxx>

namespace {

using Ids = korvelle::test::WindowFixtureIds;
using sdktest::messageOf;

class SdkViewTest : public sdktest::StationWindowTest {
protected:
    static void SetUpTestSuite()
    {
        OpenStationWindow({QStringLiteral(TASKDATA_PLUGIN_FILE), QStringLiteral(GRAPHICS_PLUGIN_FILE)});
    }
};

// The block's near top edge, in the block body's frame.
TopoDS_Edge topEdgeOfTheBlock() { return BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 60), gp_Pnt(200, 0, 60)).Edge(); }

} // namespace

TEST_F(SdkViewTest, APreviewedPathAndDecorationsShowUntilClearedOrDropped)
{
    using Type = vtl::Segment::Type;
    const int preview = vtl::PreviewPath({{Type::Line, {880, -100, 120}, {1100, -100, 120}},
                                          {Type::Arc, {1180, -20, 120}, {1100, 60, 120}}});
    EXPECT_NE(preview, -1);
    EXPECT_EQ(vtl::PreviewPath({}), -1) << "nothing to preview";

    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::visual::Scene::Get()->HasVisual(Ids::blockBody); }, 5000));
    const TopoDS_Edge edge = topEdgeOfTheBlock();
    ASSERT_FALSE(edge.IsNull());
    std::unique_ptr<vtl::DecoratedEdgeHandle> edgeMark = vtl::DecorateEdge(Ids::blockBody, edge);
    std::unique_ptr<vtl::DecoratedFaceHandle> faceMark = vtl::DecorateFace(Ids::blockBody, 0);
    QTest::qWait(300);
    korvelle::test::Screenshot(QStringLiteral("sdk-view"));

    edgeMark.reset();
    faceMark.reset();
    vtl::ClearPreviewedPath(preview);
    vtl::ClearPreviewedPaths();

    // A mark whose body left the view meanwhile goes quietly.
    std::unique_ptr<vtl::DecoratedFaceHandle> orphan = vtl::DecorateFace(Ids::blockBody, 1);
    vtl::visual::Scene::Get()->removeVisual(Ids::blockBody);
    orphan.reset();
}

TEST_F(SdkViewTest, SnapModesAreTakenByNameAndAnUnknownOneIsRefused)
{
    auto* tools = vtl::gui::GeometryToolsModel::Get();
    ASSERT_NE(tools, nullptr);
    vtl::SetGeometrySnapMode(vtl::GeometrySnapMode::MidPoint);
    EXPECT_EQ(tools->getSnapMode(), vtl::gui::GeometrySnapModel::MidPoint);
    EXPECT_EQ(messageOf<std::invalid_argument>(
                  [] { vtl::SetGeometrySnapMode(static_cast<vtl::GeometrySnapMode>(42)); }),
              "Invalid geometry snap mode");
    EXPECT_EQ(tools->getSnapMode(), vtl::gui::GeometrySnapModel::MidPoint) << "kept";
    vtl::SetGeometrySelectionMode(vtl::GeometrySelectMode::Face);
    vtl::SetGeometrySnapMode(vtl::GeometrySnapMode::None);
}
