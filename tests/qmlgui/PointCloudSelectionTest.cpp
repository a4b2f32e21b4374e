// Point-cloud point selection: the combination of a gesture's or call's
// points with the selection, and its publication to the broker, the layout
// tree and the scene.
#include "ViewPickSupport.h"

#include "qmlgui/model/LayoutModel.h"
#include "qmlgui/model/TreeStorage.h"
#include "qmlgui/model/TreeSelectionModel.h"

#include <QItemSelectionModel>
#include <QPointF>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace point_cloud_selection_test {
namespace {

using namespace viewpick;
using vtl::gui::GeometrySelectModel;
using vtl::gui::GeometryToolsModel;
using Mode = GeometrySelectModel::GeometrySelectMode;
using Lines = std::vector<std::string>;
using Flag = QItemSelectionModel::SelectionFlag;

constexpr int Shift = Qt::ShiftModifier;
constexpr int ShiftAlt = Qt::ShiftModifier | Qt::AltModifier;
constexpr int Ctrl = Qt::ControlModifier;

class PointSelection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previousTools = std::exchange(vtl::gui::gGeometryToolsModel, &tools);
        tools.setSelectMode(Mode::Point);
        handler->getPointCloudResults().clear();
    }
    void TearDown() override
    {
        handler->getPointCloudResults().clear();
        vtl::gui::gGeometryToolsModel = previousTools;
    }

    std::string selected() const { return pointsText(handler->getPointCloudResults()); }

    // One call's publications: the broker's event, then the tree and scene calls.
    Lines select(std::uint32_t cloud, const std::vector<std::uint64_t>& indices, Flag flag)
    {
        view.calls.clear();
        SignalLog log(handler);
        handler->selectPointCloud(cloud, indices, flag);
        Lines all = log.lines;
        all.insert(all.end(), view.calls.begin(), view.calls.end());
        return all;
    }

    MouseHandler* handler = MouseHandler::Get();
    FakeView view;
    GeometryToolsModel tools;
    GeometryToolsModel* previousTools = nullptr;
};

TEST_F(PointSelection, CombinationByFlag)
{
    struct Step
    {
        std::uint32_t cloud;
        std::vector<std::uint64_t> indices;
        Flag flag;
        std::string after;
    };
    // Each step runs on what the one before left.
    const Step steps[] = {
        {3, {3, 2, 1}, QItemSelectionModel::ClearAndSelect, "{3:3,2,1}"},
        {4, {9, 9}, QItemSelectionModel::ClearAndSelect, "{4:9,9}"},  // a replacement is stored unchanged
        {3, {1, 2}, QItemSelectionModel::Select, "{3:1,2 4:9,9}"},
        {3, {2, 3, 3}, QItemSelectionModel::Select, "{3:1,2,3 4:9,9}"},  // no index twice
        {3, {2}, QItemSelectionModel::Deselect, "{3:1,3 4:9,9}"},         // order kept
        {5, {1}, QItemSelectionModel::Deselect, "{3:1,3 4:9,9}"},         // no entry for an unselected cloud
        {4, {9}, QItemSelectionModel::Deselect, "{3:1,3}"},               // an emptied cloud goes
        {3, {7}, QItemSelectionModel::Toggle, "{3:1,3}"},                 // other flags keep
        {3, {}, QItemSelectionModel::ClearAndSelect, "{3:}"},
        {3, {1}, QItemSelectionModel::Deselect, "{}"},
        {6, {5, 5}, QItemSelectionModel::ClearAndSelect, "{6:5,5}"},
        {6, {4}, QItemSelectionModel::Select, "{6:5,4}"},  // an addition leaves no repeat behind
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.after);
        const Lines published = select(s.cloud, s.indices, s.flag);
        EXPECT_EQ(selected(), s.after);
        ASSERT_EQ(published.size(), 3u) << "every call publishes";
        EXPECT_EQ(published[0], "broker points " + s.after);
        EXPECT_EQ(published[2], "scene " + s.after);
    }
}

TEST_F(PointSelection, RemovalKeepsTheOrderOfTheRest)
{
    select(3, {3, 2, 1}, QItemSelectionModel::ClearAndSelect);
    select(3, {2}, QItemSelectionModel::Deselect);
    EXPECT_EQ(handler->getPointCloudResults().at(3), (std::vector<std::uint64_t>{3, 1}));
}

TEST_F(PointSelection, TheLayoutTreeSelectsExactlyTheSelectedClouds)
{
    select(3, {1}, QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(select(8, {2}, QItemSelectionModel::Select)[1], "layout [3 8]");
    EXPECT_EQ(select(3, {1}, QItemSelectionModel::Deselect)[1], "layout [8]");
    EXPECT_EQ(select(8, {2}, QItemSelectionModel::Deselect)[1], "layout []");
}

TEST_F(PointSelection, ClearingOnAClickPublishesNothing)
{
    select(3, {1, 2}, QItemSelectionModel::ClearAndSelect);
    view.calls.clear();
    SignalLog log(handler);
    emit handler->bodyClicked(7, Qt::LeftButton, 0);
    EXPECT_EQ(selected(), "{}");
    EXPECT_EQ(log.lines, Lines({"bodyClicked 7"})) << "no broker event";
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(PointSelection, GesturesByModeAndKeys)
{
    view.gesture = {{3, {4, 5}}};
    const QList<QPointF> outline{{10, 10}, {60, 10}, {35, 50}};
    struct Case
    {
        const char* what;
        Mode mode;
        std::function<void()> gesture;
        Lines calls;  // empty: nothing asked, nothing published
    };
    const Case cases[] = {
        {"box in Point mode", Mode::Point, [&] { handler->boxSelection(1, 2, 30, 40, 0); },
         {"box 1 2 30 40", "layout [3]", "scene {3:4,5}"}},
        {"box elsewhere", Mode::Face, [&] { handler->boxSelection(1, 2, 30, 40, 0); }, {}},
        {"convex in Point mode", Mode::Point, [&] { handler->convexSelection(outline, 0); },
         {"convex 10,10,0 60,10,0 35,50,0", "layout [3]", "scene {3:4,5}"}},
        {"convex elsewhere", Mode::Body, [&] { handler->convexSelection(outline, 0); }, {}},
        {"lasso in Point mode", Mode::Point, [&] { handler->lassoSelection(outline, 0); },
         {"lasso 10,10,0 60,10,0 35,50,0", "layout [3]", "scene {3:4,5}"}},
        {"lasso in every mode", Mode::None, [&] { handler->lassoSelection(outline, 0); },
         {"lasso 10,10,0 60,10,0 35,50,0", "layout [3]", "scene {3:4,5}"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        handler->getPointCloudResults().clear();
        tools.setSelectMode(c.mode);
        view.calls.clear();
        SignalLog log(handler);
        c.gesture();
        EXPECT_EQ(view.calls, c.calls);
        EXPECT_EQ(log.lines.size(), c.calls.empty() ? 0u : 1u);
        EXPECT_EQ(selected(), c.calls.empty() ? "{}" : "{3:4,5}");
    }

    // Shift adds, Shift+Alt removes, Control replaces like no key.
    tools.setSelectMode(Mode::Face);
    view.gesture = {{3, {1, 2}}};
    handler->lassoSelection(outline, 0);
    view.gesture = {{3, {2, 3}}, {6, {0}}};
    handler->lassoSelection(outline, Shift);
    EXPECT_EQ(selected(), "{3:1,2,3 6:0}");
    view.gesture = {{3, {1, 3}}};
    handler->lassoSelection(outline, ShiftAlt);
    EXPECT_EQ(selected(), "{3:2 6:0}");
    view.gesture = {{9, {1}}};
    handler->lassoSelection(outline, Ctrl);
    EXPECT_EQ(selected(), "{9:1}");

    // A gesture that catches nothing replaces with nothing, and says so.
    view.gesture.clear();
    view.calls.clear();
    SignalLog log(handler);
    handler->lassoSelection(outline, 0);
    EXPECT_EQ(selected(), "{}");
    EXPECT_EQ(log.lines, Lines({"broker points {}"}));
    EXPECT_EQ(view.calls, Lines({"lasso 10,10,0 60,10,0 35,50,0", "layout []", "scene {}"}));
}

TEST_F(PointSelection, ShiftClicksOnACloudAddPointsAndAClickOnNothingEmptiesSilently)
{
    ViewPick cloud;
    cloud.result.hit = true;
    cloud.result.depth = 10;
    cloud.chain.push_back({nullptr, 3, VisualType::PointCloud});
    for (std::uint32_t index : {4u, 8u, 4u}) {
        cloud.result.index = index;
        view.cloud = cloud;
        handler->onMouseClick(5, 5, Qt::LeftButton, Shift);
    }
    EXPECT_EQ(selected(), "{3:4,8}");
    view.cloud.reset();
    view.next = ViewPick{};
    view.calls.clear();
    SignalLog log(handler);
    handler->onMouseClick(5, 5, Qt::LeftButton, 0);
    EXPECT_EQ(selected(), "{}");
    EXPECT_EQ(log.lines, Lines({"snapped 0 0 0", "nothingClicked"}));
    EXPECT_TRUE(view.calls.empty());
    view.next = {};
}

// The layout tree leaves out a cloud it shows no row for; the scene and the
// broker still get it.
TEST(PointSelectionInTheLayoutTree, CloudsWithoutARowAreSkippedThere)
{
    vtl::gui::LayoutModel layout;
    vtl::gui::TreeSelectionModel hub;
    QItemSelectionModel rows(&layout);
    auto* previousLayout = std::exchange(vtl::gui::gLayoutModel, &layout);
    auto* previousHub = std::exchange(vtl::gui::gTreeSelectionModel, &hub);
    hub.setSceneSelection([](const std::vector<unsigned>&) {});
    layout.appendItem(layout.storage().root(), QStringLiteral("Cloud"), vtl::gui::TreeItemType::PointCloud, 300);
    hub.addSelectionModelMap(&layout, &rows);
    hub.setSourceModel(&layout);

    SignalLog log(MouseHandler::Get());
    MouseHandler::Get()->getPointCloudResults().clear();
    MouseHandler::Get()->selectPointCloud(301, {1}, QItemSelectionModel::ClearAndSelect);
    EXPECT_FALSE(rows.hasSelection());
    MouseHandler::Get()->selectPointCloud(300, {2}, QItemSelectionModel::Select);
    EXPECT_EQ(hub.getSelectedIds(), std::vector<unsigned>{300});
    EXPECT_EQ(log.lines, Lines({"broker points {301:1}", "broker points {300:2 301:1}"}));
    MouseHandler::Get()->selectPointCloud(300, {}, QItemSelectionModel::ClearAndSelect);
    MouseHandler::Get()->selectPointCloud(300, {}, QItemSelectionModel::Deselect);
    EXPECT_FALSE(rows.hasSelection()) << "an empty selection clears the tree";

    hub.removeSelectionModelMap(&layout);
    vtl::gui::gTreeSelectionModel = previousHub;
    vtl::gui::gLayoutModel = previousLayout;
    MouseHandler::Get()->getPointCloudResults().clear();
}

} // namespace
} // namespace point_cloud_selection_test
