// The SDK's path previews, decorations and geometry modes in the running
// application with the real graphics plug-in, on the window fixture station.
#include "SdkTestSupport.h"

#include "sdk/vtlsdk.h"

#include "esys/CommandManager.h"
#include "layout/PointCloud.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "selection/VisualSelection.h"
#include "sdformat/SdfManager.h"
#include "visual/Scene.h"
#include "visual/Visual.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickItem>
#include <QStyleHints>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <mutex>
#include <vector>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <gp_Pnt.hxx>

namespace sdk_view_test {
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

// The ids of the scene's path previews, once its queued work is done.
std::vector<unsigned> previewIds()
{
    korvelle::test::Settle(2);
    auto* scene = vtl::visual::Scene::Get();
    const std::lock_guard lock(scene->mutex());
    std::vector<unsigned> ids;
    for (const vtl::visual::Visual* preview : scene->getPreviewCurves())
        ids.push_back(preview->getId());
    return ids;
}

struct CloudHit {
    QPointF at;
    unsigned index;
};

// The view positions (item coordinates) where a pick finds a point of the
// cloud `id`, with the point's index.
std::vector<CloudHit> cloudHits(QQuickItem* view, unsigned id)
{
    auto* picking = vtl::selection::VisualSelection::Get();
    std::vector<CloudHit> hits;
    for (int y = 2; y < int(view->height()); y += 4)
        for (int x = 2; x < int(view->width()); x += 4) {
            const auto result = picking->selectPointInCloud(float(x), float(y));
            if (result.hit && result.visual && result.visual->getId() == id)
                hits.push_back({QPointF(x, y), result.index});
        }
    return hits;
}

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

// A preview's id is a transient id as an int: negative, yet never -1,
// which alone means that nothing was added.
TEST_F(SdkViewTest, APreviewIsClearedByTheIdItCameWith)
{
    using Type = vtl::Segment::Type;
    vtl::ClearPreviewedPaths();
    const int first = vtl::PreviewPath({{Type::Line, {880, -100, 120}, {1100, -100, 120}}});
    const int second = vtl::PreviewPath({{Type::Line, {880, 100, 120}, {1100, 100, 120}},
                                         {Type::Arc, {1180, 180, 120}, {1100, 260, 120}}});
    EXPECT_LT(first, -1);
    EXPECT_LT(second, -1);
    EXPECT_NE(first, second);
    EXPECT_EQ(vtl::PreviewPath({{Type::Direct, {0, 0, 0}, {1, 0, 0}}}), -1) << "a path must start with a line";
    EXPECT_TRUE(QTest::qWaitFor([] { return previewIds().size() == 2; }, 5000));
    vtl::ClearPreviewedPath(first);
    EXPECT_TRUE(QTest::qWaitFor([&] { return previewIds() == std::vector<unsigned>{static_cast<unsigned>(second)}; },
                                5000));
    vtl::ClearPreviewedPath(-1);
    korvelle::test::Settle();
    EXPECT_EQ(previewIds().size(), 1u) << "-1 names no preview";
    vtl::ClearPreviewedPaths();
    EXPECT_TRUE(QTest::qWaitFor([] { return previewIds().empty(); }, 5000));
}

// A click on a cloud point in the 3D view, as a user makes it in the Point
// mode, is the selection an extension reads; Shift adds a second point.
TEST_F(SdkViewTest, ACloudPointClickedInTheViewIsTheSelectionExtensionsRead)
{
    std::vector<vtl::Pos> grid;
    for (int i = -10; i <= 10; ++i)
        for (int j = -10; j <= 10; ++j)
            grid.emplace_back(1000 + 6.0 * i, 6.0 * j, 200);
    const unsigned id = vtl::CreatePointCloud(QStringLiteral("Picked"), grid, vtl::Pose());
    vtl::SetGeometrySelectionMode(vtl::GeometrySelectMode::Point);
    ASSERT_TRUE(QTest::qWaitFor([&] { return vtl::visual::Scene::Get()->HasVisual(id); }, 5000));
    korvelle::test::Settle(8);
    QQuickItem* view = korvelle::test::FindByObjectName(QStringLiteral("ogreitemMouseArea"));
    ASSERT_NE(view, nullptr);
    const std::vector<CloudHit> hits = cloudHits(view, id);
    ASSERT_GE(hits.size(), 2u) << "the cloud is not in view";
    const CloudHit& first = hits[hits.size() / 2];
    auto other = std::find_if(hits.begin(), hits.end(), [&](const CloudHit& hit) { return hit.index != first.index; });
    ASSERT_NE(other, hits.end());

    // Clicks apart by more than a double click's interval, as a user's are.
    const auto click = [&](const CloudHit& hit, Qt::KeyboardModifiers keys) {
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
        QTest::mouseClick(window, Qt::LeftButton, keys, view->mapToScene(hit.at).toPoint());
    };
    EXPECT_TRUE(vtl::GetSelectedCloudPointIndexes(id).empty());
    click(first, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vtl::GetSelectedCloudPointIndexes(id).empty(); }, 3000));
    EXPECT_EQ(vtl::GetSelectedCloudPointIndexes(id), std::vector<unsigned>{first.index});
    const std::vector<unsigned> objects = vtl::GetSelectedIdList();
    EXPECT_NE(std::find(objects.begin(), objects.end(), id), objects.end()) << "the cloud is selected in the tree";
    ASSERT_EQ(vtl::GetSelectedCloudPoints(id).size(), 1u);
    EXPECT_EQ(vtl::GetSelectedCloudPoints(id)[0].x, grid[first.index].x);

    click(*other, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return vtl::GetSelectedCloudPointIndexes(id).size() == 2; }, 3000));
    korvelle::test::Settle(4);
    korvelle::test::Screenshot(QStringLiteral("sdk-cloud-picked"));

    // What was clicked is what the extension deletes.
    vtl::DeleteSelectedCloudPoints({id});
    ASSERT_EQ(vtl::GetCountOfCloudPoints(id), grid.size() - 2);
    EXPECT_TRUE(vtl::GetSelectedCloudPointIndexes(id).empty());
    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(vtl::GetCountOfCloudPoints(id), grid.size());

    // Replacing the selection by no points leaves no cloud selected.
    click(first, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return vtl::GetSelectedCloudPointIndexes(id).size() == 1; }, 3000));
    vtl::SelectPointCloud(id, {}, vtl::SelectionFlag::ClearAndSelect);
    EXPECT_TRUE(vtl::GetSelectedIdList().empty());
    const int steps = vtl::CommandManager::inst()->index();
    vtl::DeleteSelectedPointClouds();
    EXPECT_EQ(vtl::CommandManager::inst()->index(), steps);
    EXPECT_TRUE(sdf::SdfManager::ExistsAs<vtl::layout::PointCloud>(id));
    vtl::SetGeometrySelectionMode(vtl::GeometrySelectMode::Face);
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
} // namespace sdk_view_test
