// The selection summary and the hub over plain tree models: what the scene
// is told, view switches, proxies, ranges on a real TreeView, visibility
// actions and rows that go away while selected.
#include "qmlgui/model/TreeController.h"
#include "qmlgui/model/TreeItem.h"
#include "qmlgui/model/TreeModel.h"
#include "qmlgui/model/TreeSelection.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "qmlgui/model/TreeStorage.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QSortFilterProxyModel>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using vtl::gui::TreeItemType;
using vtl::gui::TreeModel;
using vtl::gui::TreeSelectionModel;
using Flag = QItemSelectionModel::SelectionFlag;

// A tree model with its own item-selection model, registered on a hub that
// records what the scene and the action manager are told.
struct View
{
    // Unregistered, the view stands for a pane not built yet.
    explicit View(TreeSelectionModel& hub, bool proxied = false, bool registered = true) : hub(hub)
    {
        // The selection model must be built on the model whose indexes it will hold. That is the
        // proxy when there is one and the tree model otherwise.
        QAbstractItemModel* shown = &model;
        if (proxied) {
            proxy.setSourceModel(&model);
            shown = &proxy;
        }
        // The hub is keyed by the tree model, while the selection may hold proxy indexes, so with
        // a proxy the hub has to map between the two.
        selection = std::make_unique<QItemSelectionModel>(shown);
        if (registered)
            hub.addSelectionModelMap(&model, selection.get());
    }
    // Runs before the members go, so the hub gets live pointers. The hub must outlive the view,
    // which holds here because it is a fixture member and views are locals of the test body.
    ~View() { hub.removeSelectionModelMap(&model, selection.get()); }

    // A null parent puts the row at the root. The id also makes the text, so id 7 shows as "row7".
    // Hiding comes after the append because the controller acts on an item already in the tree.
    vtl::gui::TreeItem* add(unsigned id, TreeItemType type, vtl::gui::TreeItem* parent = nullptr, bool visible = true)
    {
        auto* item = model.appendItem(parent ? parent : model.storage().root(), QString("row%1").arg(id), type, id);
        if (!visible)
            model.controller().setItemVisible(item, false);
        return item;
    }
    // Gives the index as the view's selection model knows it. The proxy has a source model only
    // when the view was made proxied, so that tells the two cases apart.
    QModelIndex shown(unsigned id)
    {
        const QModelIndex index = model.indexFromVisualId(id);
        return proxy.sourceModel() ? proxy.mapFromSource(index) : index;
    }

    TreeSelectionModel& hub;
    TreeModel model;
    QSortFilterProxyModel proxy;
    // Declared last so that it is destroyed first, before the model or proxy whose indexes it
    // holds.
    std::unique_ptr<QItemSelectionModel> selection;
};

// The callbacks append to `scene` and `actions`, so a test clears `scene` before a step when it
// wants to see that step's calls alone.
struct Hub : ::testing::Test
{
    Hub()
    {
        hub.setSceneSelection([this](const std::vector<unsigned>& ids) { scene.push_back(ids); });
        // The invoker is static and captures this fixture. Each call is kept as name:id:flag, for
        // example "vtl.setObjectVisible:40:0" for hiding object 40.
        TreeSelectionModel::SetActionInvoker(
            [this](const QString& name, const QVariantList& args) { actions << name + QString(":%1:%2").arg(args[0].toUInt()).arg(args[1].toBool()); });
    }
    // The invoker outlives the fixture, so it is emptied here; otherwise a later call would reach
    // a destroyed object.
    ~Hub() override { TreeSelectionModel::SetActionInvoker({}); }

    TreeSelectionModel hub;
    std::vector<std::vector<unsigned>> scene;
    QStringList actions;
};

TEST_F(Hub, SummarisesNoneOneAndTwoRows)
{
    View view(hub);
    view.add(1, TreeItemType::Part);
    view.add(2, TreeItemType::Body, nullptr, false);
    view.add(3, TreeItemType::Part, nullptr, false);
    hub.setSourceModel(&view.model);
    vtl::gui::TreeSelection* summary = hub.property("selection").value<vtl::gui::TreeSelection*>();
    // Both reads must give the same object, since the spies below stay connected to the first one.
    ASSERT_EQ(summary, hub.property("selection").value<vtl::gui::TreeSelection*>());
    QSignalSpy first(summary, &vtl::gui::TreeSelection::firstChanged);
    QSignalSpy current(summary, &vtl::gui::TreeSelection::currentChanged);
    QSignalSpy visibility(summary, &vtl::gui::TreeSelection::visibilityChanged);
    QSignalSpy changed(&hub, &TreeSelectionModel::selectionChanged);

    struct Case
    {
        std::vector<unsigned> ids;
        // Signals expected for the change from an empty selection to `ids`. Two rows report a new
        // first row but no change of the current one.
        int count, firstSignals, currentSignals, visibilitySignals;
        QVariant type, visible;
    };
    // Rows 1 and 2 differ in type, so the type is an invalid QVariant; rows 1 and 3 are both Part,
    // so it stays Part. One hidden row is enough to turn the visibility of the whole selection to
    // false, and with no rows it is invalid, not false.
    const Case cases[] = {
        {{1}, 1, 1, 1, 1, QVariant::fromValue(TreeItemType::Part), true},
        {{1, 2}, 2, 1, 0, 1, QVariant(), false},
        {{1, 3}, 2, 1, 0, 1, QVariant::fromValue(TreeItemType::Part), false},
        {{}, 0, 0, 0, 0, QVariant(), QVariant()},
    };
    for (const Case& c : cases) {
        first.clear();
        current.clear();
        // Each case starts from nothing selected, and the spies are cleared afterwards so that the
        // signals of this step are not counted. The last case thus goes from empty to empty and
        // expects no signal.
        hub.clearSelection();
        first.clear();
        current.clear();
        visibility.clear();
        hub.setSelected(&view.model, c.ids, Flag::ClearAndSelect);
        SCOPED_TRACE(c.ids.size());
        EXPECT_EQ(summary->getCount(), c.count);
        EXPECT_EQ(summary->getType(), c.type);
        EXPECT_EQ(summary->getVisibility(), c.visible);
        EXPECT_EQ(first.count(), c.firstSignals);
        EXPECT_EQ(current.count(), c.currentSignals);
        EXPECT_EQ(visibility.count(), c.visibilitySignals);
        // Checks both directions: with rows selected, current and first are the same; with none
        // they differ.
        EXPECT_EQ(summary->getCurrent() == summary->getFirst(), c.count > 0);
    }
    EXPECT_FALSE(summary->getFirst()->getId().isValid()) << "an empty selection clears the first row";

    hub.setSelected(&view.model, {1, 3}, Flag::ClearAndSelect);
    // Two rows of one type satisfy the first query but not the second, which also needs a count of
    // one.
    EXPECT_TRUE(summary->areSameType(TreeItemType::Part));
    EXPECT_FALSE(summary->hasOnlyOne(TreeItemType::Part));
    EXPECT_EQ(hub.getSelectedIds(), (std::vector<unsigned>{1, 3}));
    EXPECT_TRUE(hub.hasSingleType());
    EXPECT_FALSE(hub.hasOnlyInstructions());
    // Row 3 is selected but is not the first row, so its new text must not reach the summary; the
    // same call for row 1 does.
    hub.updateCurrentDisplay(3, "other");
    EXPECT_EQ(summary->getFirst()->getDisplay().toString(), "row1");
    hub.updateCurrentDisplay(1, "renamed");
    EXPECT_EQ(summary->getFirst()->getDisplay().toString(), "renamed");
}

// The menus offer instruction actions on moves of any kind and target
// actions only on the moves that go to a robot target.
TEST_F(Hub, MoveQueriesTellInstructionsFromRobotTargets)
{
    View view(hub);
    view.add(1, TreeItemType::MoveL);
    view.add(2, TreeItemType::MoveC);
    view.add(3, TreeItemType::MoveJ);
    view.add(4, TreeItemType::MoveAbsJ);
    view.add(5, TreeItemType::ActionInst);
    view.add(6, TreeItemType::Frame);
    hub.setSourceModel(&view.model);

    struct Case
    {
        std::vector<unsigned> ids;
        bool instructions, robtargets;
    };
    // An empty selection passes both queries because no row breaks the rule, so hasSelection() has
    // to be asked separately. MoveAbsJ counts as an instruction but not as a robot target, which
    // is why {1, 4} gives true and false. One foreign row, as in {3, 6}, fails both.
    const Case cases[] = {
        {{}, true, true},           {{1, 2, 3}, true, true}, {{1, 4}, true, false},
        {{4}, true, false},         {{5}, false, false},     {{1, 5}, false, false},
        {{3, 6}, false, false},
    };
    for (const Case& c : cases) {
        hub.clearSelection();
        if (!c.ids.empty())
            hub.setSelected(&view.model, c.ids, Flag::ClearAndSelect);
        SCOPED_TRACE(::testing::PrintToString(c.ids));
        EXPECT_EQ(hub.hasOnlyInstructions(), c.instructions);
        EXPECT_EQ(hub.hasOnlyRobtargets(), c.robtargets);
        EXPECT_EQ(hub.hasSelection(), !c.ids.empty());
    }
}

TEST_F(Hub, SwitchingViewsClearsTheOldSelection_AnObjectFrameMarksItsWorkObject)
{
    View layout(hub);
    View data(hub);
    layout.add(10, TreeItemType::Part);
    auto* wobj = data.add(20, TreeItemType::WObjData);
    data.add(21, TreeItemType::WObj_OFrame, wobj);

    hub.selectById(10, &layout.model, Flag::ClearAndSelect);
    ASSERT_EQ(scene.back(), std::vector<unsigned>{10});
    scene.clear();
    hub.selectById(21, &data.model, Flag::ClearAndSelect);
    // One call for emptying the old view and at least one for the new selection; front() and
    // back() below rely on both being there.
    ASSERT_GE(scene.size(), 2u);
    EXPECT_TRUE(scene.front().empty()) << "the layout tree's selection is cleared first";
    EXPECT_FALSE(layout.selection->hasSelection());
    // The scene gets the frame first and then its parent work object, but the hub's own selection
    // holds just the frame.
    EXPECT_EQ(scene.back(), (std::vector<unsigned>{21, 20}));
    EXPECT_EQ(hub.getSelectedIds(), std::vector<unsigned>{21});
    EXPECT_EQ(hub.getActiveTreeModel(), &data.model);

    scene.clear();
    // Selects on the view's own model, past the hub, while the data tree is the active one.
    layout.selection->select(layout.model.indexFromVisualId(10), Flag::ClearAndSelect);
    EXPECT_TRUE(scene.empty()) << "only the current view reaches the scene";
}

TEST_F(Hub, SelectsByIdThroughAProxy_ExpandsAndMakesCurrent_DeselectsChildrenThroughIt)
{
    View view(hub, true);
    // Descending order means a row number in the view need not match the one in the tree model, so
    // an index passed on unmapped could hit the wrong row.
    view.proxy.sort(0, Qt::DescendingOrder);
    auto* parent = view.add(1, TreeItemType::Part);
    view.add(2, TreeItemType::Body, parent);
    view.add(3, TreeItemType::Body, parent);
    QSignalSpy expanded(&view.model, &TreeModel::expandTreeNode);

    hub.selectById(2, &view.model, Flag::ClearAndSelect);
    EXPECT_TRUE(view.selection->isSelected(view.shown(2)));
    EXPECT_EQ(view.selection->currentIndex(), view.shown(2));
    ASSERT_EQ(expanded.count(), 1);
    // The signal comes from the tree model but carries the proxy's index, the one the view can
    // expand.
    EXPECT_EQ(expanded.front().front().value<QModelIndex>(), view.shown(2));

    hub.selectById(3, &view.model, Flag::Select);
    EXPECT_EQ(expanded.count(), 1) << "adding a row does not expand";
    EXPECT_EQ(hub.getSelectedIds().size(), 2u);
    hub.selectById(1, &view.model, Flag::Select);
    // The parent is given as a tree model index although the selection holds proxy indexes. Rows 2
    // and 3 are dropped and the parent itself stays selected.
    hub.deselectChildren(&view.model, view.model.indexFromVisualId(1));
    EXPECT_EQ(hub.getSelectedIds(), std::vector<unsigned>{1});
    // A null model must change nothing; the check after the next call covers this one too.
    hub.deselectChildren(nullptr, view.model.indexFromVisualId(1));
    // ClearAndSelect with an unknown id leaves the earlier selection standing instead of clearing
    // it.
    hub.selectById(99, &view.model, Flag::ClearAndSelect);
    EXPECT_EQ(hub.getSelectedIds(), std::vector<unsigned>{1}) << "an id without a row selects nothing";
    hub.selectById(5, TreeItemType::PointCloud, Flag::ClearAndSelect); // no tree shows point clouds here
    EXPECT_EQ(hub.getSelectedIds(), std::vector<unsigned>{1});
}

TEST_F(Hub, ASelectionMadeBeforeItsViewRegistersIsHandedToIt_ANewerViewOutlivesTheOlderOnesLeaving)
{
    View view(hub, true, false);
    view.proxy.sort(0, Qt::DescendingOrder);
    view.add(60, TreeItemType::Part);
    view.add(61, TreeItemType::Part);
    View other(hub);
    other.add(70, TreeItemType::Part);
    // Gives the other view a selection first, so that the pick below has something to clear.
    hub.selectById(70, &other.model, Flag::ClearAndSelect);

    // Picked in the scene while the tree's pane is not built yet.
    hub.selectById(60, &view.model, Flag::ClearAndSelect);
    // With no selection model to ask, the hub has to answer from the ids it was given.
    EXPECT_EQ(hub.getSelectedIds(), std::vector<unsigned>{60});
    EXPECT_EQ(scene.back(), std::vector<unsigned>{60});
    EXPECT_FALSE(other.selection->hasSelection());

    hub.addSelectionModelMap(&view.model, view.selection.get());
    EXPECT_TRUE(view.selection->isSelected(view.shown(60)));
    EXPECT_EQ(view.selection->currentIndex(), view.shown(60));
    EXPECT_EQ(hub.getSelectedIds(), std::vector<unsigned>{60});
    view.selection->select(view.shown(61), Flag::ClearAndSelect);
    EXPECT_EQ(hub.getSelectedIds(), std::vector<unsigned>{61}) << "the hub follows the view once it registers";

    // The pane made anew: the newer view registers before the older leaves.
    QItemSelectionModel newer(&view.proxy);
    hub.addSelectionModelMap(&view.model, &newer);
    // Registering the same pair twice must do no harm.
    hub.addSelectionModelMap(&view.model, &newer);
    EXPECT_TRUE(newer.isSelected(view.shown(61)));
    // The removal names both the tree model and the selection model, so the older pair leaves
    // without taking the newer one along.
    hub.removeSelectionModelMap(&view.model, view.selection.get());
    view.selection.reset();
    newer.select(view.shown(60), Flag::ClearAndSelect);
    EXPECT_EQ(hub.getSelectedIds(), std::vector<unsigned>{60});
    EXPECT_EQ(hub.getActiveTreeModel(), &view.model);
    // `newer` is destroyed before `view` and the hub, so it has to be taken off the hub while it
    // still exists.
    hub.removeSelectionModelMap(&view.model, &newer);
}

TEST_F(Hub, SelectsARangeOfViewRowsInWalkingOrder)
{
    View view(hub);
    for (unsigned id = 1; id <= 10; ++id)
        view.add(id, TreeItemType::Part);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nTreeView { width: 200; height: 400 }", QUrl());
    std::unique_ptr<QObject> tree(component.create());
    ASSERT_NE(tree, nullptr) << component.errorString().toStdString();
    tree->setProperty("model", QVariant::fromValue<QObject*>(&view.model));

    // Rows count from 0, so row 7 holds id 8.
    const QModelIndex row7 = view.model.index(7, 0);
    const QModelIndex row3 = view.model.index(3, 0);
    const QItemSelection range = hub.selectRange(tree.get(), row7, row3);
    QList<int> rows;
    for (const QItemSelectionRange& r : range)
        rows << r.top();
    // Each row comes as a range of its own, in order from the first index to the second, so
    // walking upwards gives 7 down to 3. One merged range would lose that direction.
    EXPECT_EQ(rows, (QList<int>{7, 6, 5, 4, 3}));
    EXPECT_EQ(hub.selectRange(tree.get(), row3, row3).size(), 1);
    // An object that is no tree view yields an empty range.
    QObject notAView;
    EXPECT_TRUE(hub.selectRange(&notAView, row7, row3).isEmpty());
}

TEST_F(Hub, ShowsAndHidesTheSelectedObjectThroughTheNamedAction)
{
    View view(hub);
    view.add(40, TreeItemType::GenericOperation);
    view.add(41, TreeItemType::Part);
    hub.selectById(40, &view.model, Flag::ClearAndSelect);
    hub.setSelectionVisibility(false);
    hub.selectById(41, &view.model, Flag::ClearAndSelect);
    hub.setSelectionVisibility(true);
    // With two rows selected the call below invokes no action, so three calls leave two entries.
    hub.setSelected(&view.model, {40, 41}, Flag::ClearAndSelect);
    hub.setSelectionVisibility(false);
    EXPECT_EQ(actions, (QStringList{"vtl.setObjectVisible:40:0", "vtl.setObjectVisible:41:1"}));
}

TEST_F(Hub, RowsRemovedOrResetWhileSelectedLeaveNoStaleIds)
{
    View view(hub);
    view.add(50, TreeItemType::Part);
    view.add(51, TreeItemType::Part);
    hub.setSelected(&view.model, {50, 51}, Flag::ClearAndSelect);
    QSignalSpy changed(&hub, &TreeSelectionModel::selectionChanged);
    // Cleared so that back() can only come from the removal.
    scene.clear();

    view.model.controller().removeItem(view.model, 51);
    EXPECT_EQ(hub.getSelectedIds(), std::vector<unsigned>{50});
    EXPECT_GE(changed.count(), 1);
    ASSERT_FALSE(scene.empty());
    EXPECT_EQ(scene.back(), std::vector<unsigned>{50});

    // Qt's selection model empties itself on a model reset without emitting selectionChanged, so a
    // hub relying on that signal alone would keep id 50.
    view.model.clearModel();
    EXPECT_FALSE(hub.hasSelection());
    // With nothing selected the id is 0 and the type is UnknownType.
    EXPECT_EQ(hub.getSelectedId(), 0u);
    EXPECT_EQ(hub.getSelectedType(), TreeItemType::UnknownType);
    EXPECT_TRUE(scene.back().empty());
    EXPECT_EQ(hub.property("selection").value<vtl::gui::TreeSelection*>()->getCount(), 0);
}

} // namespace
