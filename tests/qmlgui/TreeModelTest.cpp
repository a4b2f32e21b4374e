/*
 * Exercises the tree model together with its controller, items and storage. Nodes are added
 * through the model and edited through the controller, the model or the items themselves; the
 * storage keeps an index from id to node, and changes made to an item come out as dataChanged
 * signals of the model. The tests therefore compare three things after an edit: the tree, the
 * index and the signals. The tree owns its nodes, so a raw pointer is good only until its node is
 * removed or the model cleared. The last tests look at the model from QML and at the order of its
 * meta-object members.
 */
#include "qmlgui/model/DeleteObjectActionModel.h"
#include "qmlgui/model/StationDataModel.h"
#include "qmlgui/model/TreeController.h"
#include "qmlgui/model/TreeItem.h"
#include "qmlgui/model/TreeModel.h"
#include "qmlgui/model/TreeStorage.h"

#include <QAbstractItemModelTester>
#include <QMetaMethod>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

using vtl::gui::TreeController;
using vtl::gui::TreeItem;
using vtl::gui::TreeItemType;
using vtl::gui::TreeModel;
using vtl::gui::TreeStorage;

// Exposes the root and counts the check-state hooks.
class Model : public TreeModel
{
public:
    using TreeModel::rootItem;
    // The two counters go up once per recursive change, however many rows it touches.
    int begins = 0;
    int ends = 0;
    // Rows in the order in which they were set, so a test can check the path of a change and not
    // just its result. Tests clear it between steps.
    std::vector<TreeItem*> checked;

protected:
    void beginSetCheckStateRecursively(TreeItem*) override { ++begins; }
    void setItemCheckState(TreeItem* item, Qt::CheckState state) override
    {
        // Noted first, then passed on: the base class makes the actual change, and without that
        // call the check states would stay as they are.
        checked.push_back(item);
        TreeModel::setItemCheckState(item, state);
    }
    void endSetCheckStateRecursively(TreeItem*) override { ++ends; }
};

// With three columns, a signal for a whole row can be told from one for its first cell.
class WideModel : public Model
{
public:
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 3; }
};

// The ids of every node in the tree, each once; fails on a node listed twice.
void collect(const TreeItem* item, std::map<unsigned, const TreeItem*>& ids)
{
    for (int row = 0; row < item->childCount(); ++row) {
        const TreeItem* child = item->child(row);
        EXPECT_EQ(child->parentItem(), item);
        if (child->getId() != 0)
            EXPECT_TRUE(ids.emplace(child->getId(), child).second) << "id " << child->getId() << " twice";
        // Goes on below nodes without an id as well, since a group row may hold children that
        // carry one.
        collect(child, ids);
    }
}

// The id index holds exactly the live nodes that carry an id.
void expectIndexMatchesTree(const TreeModel& model, TreeItem* root)
{
    // Built from the ids that the nodes report, whereas the index is keyed by the ids they were
    // registered with, so the two differ after an id is set directly on a node.
    std::map<unsigned, const TreeItem*> live;
    collect(root, live);
    const auto& index = model.storage().getAllItems();
    // Equal sizes, together with every index entry being found in the tree, prove that neither
    // side has an entry the other lacks.
    EXPECT_EQ(index.size(), live.size());
    for (const auto& [id, item] : index) {
        const auto found = live.find(id);
        // Ends the helper before found is followed.
        ASSERT_NE(found, live.end()) << "id " << id << " indexed but not in the tree";
        EXPECT_EQ(found->second, item) << "id " << id << " indexes another node";
    }
}

// Direct children only, in row order.
QStringList texts(const TreeItem* item)
{
    QStringList result;
    for (int row = 0; row < item->childCount(); ++row)
        result << item->child(row)->getText();
    return result;
}

TEST(TreeModel, ScriptedEdits_KeepTheModelProtocolAndTheIdIndex)
{
    Model model;
    // Attached while the model is still empty, so it checks every signal of the script and aborts
    // on the first breach of the item model rules.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    TreeItem* root = model.rootItem();
    // Asks the model for its root on each call instead of using the local root, which is no longer
    // valid once the model has been cleared.
    const auto step = [&](const char* what) {
        SCOPED_TRACE(what);
        expectIndexMatchesTree(model, model.rootItem());
    };

    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.hasChildren());
    EXPECT_TRUE(model.getAllItemsIndex().isEmpty());

    TreeItem* a = model.appendItem(root, "A", TreeItemType::Assembly, 10);
    TreeItem* b = model.appendItem(root, "B", TreeItemType::Part, 20);
    // A node without an id reports 0 and stays out of the index, so any number of such rows can
    // exist.
    TreeItem* group = model.appendItem(a, "group", TreeItemType::ToolDataGroup, std::nullopt);
    model.appendItem(a, "A1", TreeItemType::Part, 11);
    TreeItem* body = model.appendItem(model.storage().getItem(11), "A1b", TreeItemType::Body, 12);
    step("appended");
    EXPECT_EQ(texts(root), (QStringList{"A", "B"}));
    EXPECT_EQ(group->getId(), 0u);

    TreeItem* front = model.insertItem(root, "F", TreeItemType::Frame, 0, 30);
    // By now there are three rows, F, A and B, so position 3 is the end and still allowed.
    model.insertItem(root, "L", TreeItemType::Frame, 3, 31);
    step("inserted");
    EXPECT_EQ(texts(root), (QStringList{"F", "A", "B", "L"}));
    EXPECT_EQ(model.indexFromVisualId(30), model.index(0, 0));

    // Refusals come before any row signal and leave tree and index as they were.
    QSignalSpy inserting(&model, &QAbstractItemModel::rowsAboutToBeInserted);
    EXPECT_THROW(model.appendItem(b, "dup", TreeItemType::Body, 11), std::logic_error);
    // B has no children yet, so 0 is the only valid position. The next line tries the largest
    // unsigned value, which would turn into -1 if it were taken as an int.
    EXPECT_EQ(model.insertItem(b, "far", TreeItemType::Body, 2, 40), nullptr);
    EXPECT_EQ(model.insertItem(b, "far", TreeItemType::Body, uint(-1), 40), nullptr);
    EXPECT_EQ(inserting.count(), 0);
    EXPECT_FALSE(model.containsItem(40));
    EXPECT_EQ(b->childCount(), 0);
    step("refused");

    // Moves keep the node, its subtree and its id entries.
    EXPECT_EQ(model.controller().moveItem(model, 11, 20), model.storage().getItem(11));
    EXPECT_EQ(texts(b), (QStringList{"A1"}));
    // Parent id 0 means the root, and so does the unknown id 999. The node goes to the end each
    // time: F A B L becomes F A L B, then A L B F.
    EXPECT_EQ(model.controller().moveItem(model, 20, 0), b);
    EXPECT_EQ(model.controller().moveItem(model, 30, 999), front);
    EXPECT_EQ(texts(root), (QStringList{"A", "L", "B", "F"}));
    // 12 lies below 11, which lies below 20. Carrying out the move would cut the branch off the
    // root and close it into a ring.
    EXPECT_EQ(model.controller().moveItem(model, 20, 12), nullptr) << "below its own descendant";
    EXPECT_EQ(model.controller().moveItem(model, 20, 20), nullptr) << "below itself";
    EXPECT_EQ(model.controller().moveItem(model, 999, 0), nullptr);
    EXPECT_EQ(texts(root), (QStringList{"A", "L", "B", "F"}));
    step("moved");
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    body->setText("renamed");
    // The node was two levels below the one moved last, and its callback still has to reach the
    // model.
    ASSERT_EQ(changed.count(), 1) << "a moved subtree still reports its changes";
    b->setText("B2");
    ASSERT_EQ(changed.count(), 2) << "the moved node reports again";
    EXPECT_EQ(changed.at(1).at(0).value<QModelIndex>(), model.indexFromVisualId(20));

    // Takes 11 and 12 along, from the tree and from the index. The pointers b and body must not be
    // followed from here on.
    model.controller().removeItem(model, 20);
    EXPECT_FALSE(model.containsItem(11));
    EXPECT_FALSE(model.containsItem(12));
    step("removed");
    // Removing an id that is already gone does nothing.
    model.controller().removeItem(model, 20);
    // Id 11 is free again. Had the removal left its index entry behind, this would throw as a
    // duplicate.
    model.appendItem(a, "again", TreeItemType::Part, 11);
    model.appendItem(a, "more", TreeItemType::Part, 13);
    model.controller().removeChildren(model, 10);
    EXPECT_TRUE(model.containsItem(10));
    EXPECT_EQ(a->childCount(), 0);
    step("children removed");

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.clearModel();
    // Clearing is announced as one reset, not as a removal per row.
    EXPECT_EQ(reset.count(), 1);
    // The old pointer is compared but not followed, as its node has gone with the old tree.
    EXPECT_NE(model.rootItem(), root);
    for (unsigned id : {10u, 30u, 31u})
        EXPECT_FALSE(model.containsItem(id));
    step("cleared");
    model.appendItem(model.rootItem(), "A", TreeItemType::Assembly, 10);
    step("refilled");
}

TEST(TreeModel, RolesIconsAndCheckBoxes)
{
    Model model;
    const auto names = model.roleNames();
    EXPECT_EQ(names.size(), 16);
    EXPECT_EQ(names.value(0), "display");
    EXPECT_EQ(names.value(360), "pcinvisible");
    EXPECT_EQ(names.value(361), "refusal");
    // These two roles have no name for QML delegates, yet data() answers SourceIdRole when asked
    // by number.
    EXPECT_FALSE(names.contains(TreeModel::SourceIdRole));
    EXPECT_FALSE(names.contains(TreeModel::SignalTypeRole));

    TreeItem* frame = model.appendItem(model.rootItem(), "Frame_1", TreeItemType::Frame, 7);
    model.controller().setItemData(model, frame, 42u, TreeModel::SourceIdRole);
    model.controller().setItemData(model, frame, "library", TreeModel::StatusRole);
    const QModelIndex index = model.index(0, 0);
    EXPECT_EQ(model.data(index, 0).toString(), "Frame_1");
    EXPECT_EQ(model.data(index, TreeModel::IDRole).toUInt(), 7u);
    EXPECT_EQ(model.data(index, TreeModel::TypeRole).toInt(), int(TreeItemType::Frame));
    EXPECT_EQ(model.data(index, TreeModel::SourceIdRole).toUInt(), 42u);
    EXPECT_EQ(model.data(index, TreeModel::StatusRole).toString(), "library");
    // Only a refused body's row has a reason.
    EXPECT_EQ(model.data(index, TreeModel::RefusalRole).toString(), QString());
    EXPECT_EQ(model.data(index, TreeModel::VisibilityRole).toBool(), true);
    // An invalid index is answered mildly throughout: an invalid value, false, no flags.
    EXPECT_FALSE(model.data(QModelIndex(), 0).isValid());
    EXPECT_FALSE(model.setData(QModelIndex(), 1, 0));
    EXPECT_EQ(model.flags(QModelIndex()), Qt::NoItemFlags);
    WideModel wide;
    // The inner call returns the new "top" item, which becomes the parent of "child".
    wide.appendItem(wide.appendItem(wide.rootItem(), "top", TreeItemType::Part, 1), "child", TreeItemType::Body, 2);
    EXPECT_EQ(wide.rowCount(wide.index(0, 0)), 1);
    EXPECT_EQ(wide.rowCount(wide.index(0, 1)), 0) << "only column 0 has children";
    // The parent of a top-level row is the invalid index; the root item is not visible to views.
    EXPECT_FALSE(model.parent(index).isValid());
    EXPECT_EQ(model.getType(7), TreeItemType::Frame);
    // An unknown id gives UnknownType here, whereas getItem of the storage throws for one.
    EXPECT_EQ(model.getType(8), TreeItemType::UnknownType);

    EXPECT_EQ(model.getNodeImage(TreeItemType::Frame, {}), "qrc:/images/frame.svg");
    // The file is named after the key and not after the kind, and UlvarModule has the key
    // "ulvar_task". A status is added after an underscore, as in "movel_user.svg".
    EXPECT_EQ(model.getNodeImage(TreeItemType::UlvarModule, {}), "qrc:/images/ulvar_task.svg");
    EXPECT_EQ(model.getNodeImage(TreeItemType::MoveL, "user"), "qrc:/images/movel_user.svg");
    EXPECT_EQ(model.getNodeImage(TreeItemType::Wrist, {}), "") << "invokables never throw into QML";
    EXPECT_EQ(model.getTypeName(TreeItemType::UnknownType), "");
    EXPECT_FALSE(model.isVisibleCheckableType(TreeItemType::SpeedData));
    EXPECT_FALSE(model.isVisibleCheckableType(TreeItemType::Station));
    EXPECT_TRUE(model.isVisibleCheckableType(TreeItemType::ToolData));
    EXPECT_TRUE(model.isVisibleCheckableType(TreeItemType::UnknownType));
}

TEST(TreeModel, DataChanged_OneRowOneRole_OnlyForRealChanges)
{
    Model model;
    TreeItem* a = model.appendItem(model.rootItem(), "A", TreeItemType::Part, 1);
    model.appendItem(model.rootItem(), "B", TreeItemType::Part, 2);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // True means that the value was accepted, not that it changed: the text was "A" already, and
    // no signal follows.
    EXPECT_TRUE(model.setData(model.index(0, 0), "A", 0));
    model.controller().setItemData(model, a, true, TreeModel::VisibilityRole);
    // An invalid QVariant for a role that was never set counts as no change.
    model.controller().setItemData(model, a, QVariant(), TreeModel::FilePathRole);
    model.controller().setItemName(model, 1, "A");
    EXPECT_EQ(changed.count(), 0) << "unchanged values repaint nothing";

    model.controller().setItemData(model, a, false, TreeModel::VisibilityRole);
    model.controller().setItemName(model, 1, "A2");
    model.controller().setItemType(model, 1, TreeItemType::Body);
    model.controller().setItemData(model, a, "x.ulv", TreeModel::FilePathRole);
    // Must hold before the loop reads the entries. The roles are listed in the order of the four
    // edits above, with 0 for the text.
    ASSERT_EQ(changed.count(), 4);
    const int roles[] = {TreeModel::VisibilityRole, 0, TreeModel::TypeRole, TreeModel::FilePathRole};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(changed.at(i).at(0).value<QModelIndex>(), model.index(0, 0));
        EXPECT_EQ(changed.at(i).at(1).value<QModelIndex>(), model.index(0, 0));
        EXPECT_EQ(changed.at(i).at(2).value<QList<int>>(), QList<int>{roles[i]});
    }

    // Setting the id re-keys nothing and tells nobody.
    changed.clear();
    // The item's number changes but its index entry stays under 1, so lookups still go by the id
    // given when the row was appended.
    model.setData(model.index(0, 0), 99u, TreeModel::IDRole);
    EXPECT_EQ(a->getId(), 99u);
    EXPECT_TRUE(model.containsItem(1));
    EXPECT_FALSE(model.containsItem(99));
    EXPECT_EQ(changed.count(), 0);

    WideModel wide;
    TreeItem* row = wide.appendItem(wide.rootItem(), "row", TreeItemType::Part, 1);
    QSignalSpy wideChanged(&wide, &QAbstractItemModel::dataChanged);
    // The change is made on the item itself, without the controller, and still reaches the model
    // through the item's callback.
    row->setVisible(false);
    ASSERT_EQ(wideChanged.count(), 1);
    EXPECT_EQ(wideChanged.at(0).at(0).value<QModelIndex>(), wide.index(0, 0));
    // The signal spans the whole row, columns 0 to 2, so each cell is repainted.
    EXPECT_EQ(wideChanged.at(0).at(1).value<QModelIndex>(), wide.index(0, 2));
    EXPECT_EQ(wideChanged.at(0).at(2).value<QList<int>>(), QList<int>{357});
}

TEST(TreeModel, CheckStates_PropagateWithTheTriStateRule)
{
    Model model;
    // top(1) > mid(2) > leaves 3, 4, 5; top also holds a sibling 6.
    TreeItem* top = model.appendItem(model.rootItem(), "top", TreeItemType::Part, 1);
    TreeItem* mid = model.appendItem(top, "mid", TreeItemType::Part, 2);
    std::vector<TreeItem*> leaves;
    for (unsigned id : {3u, 4u, 5u})
        leaves.push_back(model.appendItem(mid, QString::number(id), TreeItemType::Body, id));
    TreeItem* sibling = model.appendItem(top, "sibling", TreeItemType::Part, 6);

    model.setCheckStateRecursively(2, Qt::Checked);
    EXPECT_EQ(model.begins, 1);
    EXPECT_EQ(model.ends, 1);
    // The row itself comes first, then its children in order, and last the climb to the parents.
    // Sibling 6 is still unchecked, which makes top partial.
    EXPECT_EQ(model.checked, (std::vector<TreeItem*>{mid, leaves[0], leaves[1], leaves[2], top}));
    EXPECT_EQ(top->getCheckState(), Qt::PartiallyChecked);
    EXPECT_EQ(model.rootItem()->getCheckState(), Qt::Unchecked) << "the root is never recomputed";

    model.checked.clear();
    // Leaves 3 and 5 stay checked, so mid turns from checked to partial.
    model.setCheckStateRecursively(4, Qt::Unchecked);
    EXPECT_EQ(mid->getCheckState(), Qt::PartiallyChecked);
    // top was partial already: the climb stops there.
    EXPECT_EQ(model.checked, (std::vector<TreeItem*>{leaves[1], mid}));
    // The overload that takes an index. With leaf 5 switched off as well, mid has no checked child
    // left and becomes unchecked; now that its state changed, the climb goes on and clears top
    // too.
    model.setCheckStateRecursively(model.indexFromVisualId(3), Qt::Unchecked);
    model.setCheckStateRecursively(5, Qt::Unchecked);
    EXPECT_EQ(mid->getCheckState(), Qt::Unchecked);
    EXPECT_EQ(top->getCheckState(), Qt::Unchecked);

    // Children that are all partial make their parent partial.
    for (TreeItem* leaf : leaves)
        leaf->setCheckState(Qt::PartiallyChecked);
    // Setting the state on the items does not climb, so the parent is recomputed by an explicit
    // call.
    model.controller().updateParentSyncCheck(model, mid, 0);
    EXPECT_EQ(mid->getCheckState(), Qt::PartiallyChecked);

    // setData of the check role touches one row and no hook.
    model.begins = model.ends = 0;
    model.checked.clear();
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setData(model.indexFromVisualId(6), Qt::Checked, TreeModel::CheckStateRole);
    EXPECT_EQ(sibling->getCheckState(), Qt::Checked);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.begins + model.ends + int(model.checked.size()), 0);

    // Group rows are found under the task row that carries the task id.
    model.controller().setItemData(model, top, 77, TreeModel::TaskIdRole);
    model.setCheckStateRecursivelyByType(int(TreeItemType::Part), 78, Qt::Checked);
    EXPECT_EQ(model.begins, 0) << "no task row with that id";
    model.setCheckStateRecursivelyByType(int(TreeItemType::Part), 77, Qt::Checked);
    EXPECT_EQ(model.begins, 1);
    EXPECT_EQ(mid->getCheckState(), Qt::Checked);
    // The sibling was checked through setData before, so with mid checked no unchecked child is
    // left below top.
    EXPECT_EQ(top->getCheckState(), Qt::Checked);
}

TEST(TreeItem, ValuesChildrenAndStorage)
{
    int calls = 0;
    TreeItem item("text");
    // Both callbacks raise the same counter, so a single number shows whether either of them
    // fired.
    item.setDataChangeCallback([&](TreeItem*, int) { ++calls; });
    item.setUIStateCallback([&](TreeItem*, TreeItem::UIStateChange) { ++calls; });
    // These values equal the present ones: same text, unchecked by default, nothing stored under
    // 300. None may be reported.
    item.setText("text");
    item.setCheckState(Qt::Unchecked);
    item.setData(QVariant(), 300);
    // Role 256 is the id. It is changed without a report, so the counter stays at 0.
    item.setData(5, 256);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(item.getId(), 5u);
    // The first call changes the value and counts; the second repeats it and does not.
    item.setData(1, 300);
    item.setData(1, 300);
    EXPECT_EQ(calls, 1);

    auto child = std::make_unique<TreeItem>("c");
    TreeItem* raw = child.get();
    // The item has no children, so 0 is the only valid position. std::move merely offers the
    // pointer, and a refusal leaves it untouched, so the same child can be offered again.
    EXPECT_EQ(item.insertChild(1, std::move(child)), nullptr);
    EXPECT_EQ(item.insertChild(-1, std::move(child)), nullptr);
    ASSERT_TRUE(child) << "a refused child stays with the caller";
    EXPECT_EQ(item.insertChild(0, std::move(child)), raw);
    raw->setUIStateCallback([&](TreeItem*, TreeItem::UIStateChange) { ++calls; });
    raw->setVisible(false);
    EXPECT_EQ(calls, 2);
    // The child has no data callback of its own and the parent's does not fire for it, so the
    // counter is still 2 further down.
    raw->setData(3, 300);
    // Rows follow the siblings that come and go before them.
    EXPECT_EQ(raw->row(), 0);
    // The order becomes front, c, back; removing front brings c to row 0 again, and removing back
    // leaves it alone.
    item.insertChild(0, std::make_unique<TreeItem>("front"));
    item.appendChild(std::make_unique<TreeItem>("back"));
    EXPECT_EQ(raw->row(), 1);
    EXPECT_EQ(item.child(2)->row(), 2);
    item.removeChild(0);
    EXPECT_EQ(raw->row(), 0);
    EXPECT_EQ(item.child(1)->row(), 1);
    item.removeChild(1);
    // Ownership passes to the caller. raw still points to the same node, which now has neither
    // parent nor callbacks.
    auto taken = item.takeChild(0);
    EXPECT_EQ(taken->parentItem(), nullptr);
    EXPECT_EQ(taken->row(), 0);
    taken->setVisible(true);
    EXPECT_EQ(calls, 2) << "a detached node has no callbacks";
    taken->setStatus("user");
    taken->appendChild(std::make_unique<TreeItem>("grandchild"));
    // A clone carries text, status and the values of custom roles, but not the children.
    const auto copy = taken->clone();
    EXPECT_EQ(copy->childCount(), 0);
    EXPECT_EQ(copy->getText(), "c");
    EXPECT_EQ(copy->getStatus(), "user");
    EXPECT_EQ(copy->data(300).toInt(), 3);
    taken->resetUIStateRecursively();
    EXPECT_EQ(taken->getStatus(), "");

    TreeStorage storage;
    TreeItem* oldRoot = storage.root();
    // Id 0 stands for no id and is passed over without an error.
    storage.registerItem(0, raw);
    EXPECT_FALSE(storage.contains(0));
    storage.registerItem(3, raw);
    // An id that is taken is refused for another item, and the first entry stays, as the next line
    // shows.
    EXPECT_THROW(storage.registerItem(3, &item), std::logic_error);
    EXPECT_EQ(storage.findById(3), raw);
    EXPECT_THROW(storage.getItem(4), std::logic_error);
    // The index only refers to items: raw belongs to taken and is not deleted by clearing.
    storage.clear();
    EXPECT_NE(storage.root(), oldRoot);
    EXPECT_TRUE(storage.getAllItems().empty());
}

} // namespace

namespace {

TEST(TreeModel, QmlDelegatesReadKindsIconsAndCheckBoxes)
{
    // Registering the type is what lets the QML text name its enumerations, as in
    // TreeModel.ItemType.Frame. The model instance itself comes in as a context property.
    qmlRegisterType<TreeModel>("vantrel.model", 1, 0, "TreeModel");
    Model model;
    TreeItem* frame = model.appendItem(model.rootItem(), "Frame_1", TreeItemType::Frame, 7);
    model.controller().setItemData(model, frame, "library", TreeModel::StatusRole);
    // Declared after the model, so it is destroyed before it and no binding is left reading a
    // model that is gone.
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("tree", &model);
    QQmlComponent component(&engine);
    // The status role is passed by its number, 358. Its value "library" has to reach getNodeImage
    // for the icon to end in "frame_library.svg".
    component.setData(R"(
        import QtQml
        import vantrel.model
        QtObject {
            readonly property var row: tree.index(0, 0)
            readonly property var kind: tree.data(row, TreeModel.TypeRole)
            readonly property bool isFrame: kind === TreeModel.ItemType.Frame
            readonly property string icon: tree.getNodeImage(kind, tree.data(row, 358))
            readonly property string typeName: tree.getTypeName(TreeModel.ItemType.MoveJ)
            readonly property bool checkable: tree.isVisibleCheckableType(TreeModel.ItemType.SpeedData)
            readonly property int kindOfId: tree.getType(7)
        })",
                      QUrl());
    // The caller owns what create() returns. It is null if the QML text does not compile, and
    // errorString then tells why.
    std::unique_ptr<QObject> delegate(component.create());
    ASSERT_TRUE(delegate) << component.errorString().toStdString();
    EXPECT_TRUE(delegate->property("isFrame").toBool());
    EXPECT_EQ(delegate->property("icon").toString(), "qrc:/images/frame_library.svg");
    EXPECT_EQ(delegate->property("typeName").toString(), "movej");
    EXPECT_FALSE(delegate->property("checkable").toBool());
    EXPECT_EQ(delegate->property("kindOfId").toInt(), int(TreeItemType::Frame));
}

} // namespace

namespace {

// The class's own signals and invokables as QML and plug-ins index them; a
// default argument adds a member of the same name.
QStringList ownMethods(const QMetaObject& meta)
{
    QStringList names;
    // Starting at methodOffset leaves out the members inherited from the base classes, so the list
    // holds the class's own ones only.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        names << QString::fromLatin1(meta.method(i).name());
    return names;
}

} // namespace

// Members are addressed by their position, so one that is added, removed or moved shifts all those
// after it. A new member changes the expected list on purpose.
TEST(TreeModel, MetaObjectsListTheirMembersInTheirPublishedOrder)
{
    // moc puts signals before slots and invokables, so a new signal moves every invokable. A
    // repeated name is either a default argument, as with hasChildren, or a second overload, as
    // with setCheckStateRecursively, which takes an id or an index.
    const struct
    {
        const QMetaObject* meta;
        QStringList names;
    } cases[] = {
        {&TreeModel::staticMetaObject,
         {"expandTreeNode", "getType", "getTypeName", "getNodeImage", "isVisibleCheckableType", "hasChildren",
          "hasChildren", "indexFromVisualId", "setCheckStateRecursively", "setCheckStateRecursively",
          "setCheckStateRecursivelyByType", "containsItem", "getAllItemsIndex", "getItemRowCount"}},
        {&vtl::gui::StationDataModel::staticMetaObject,
         {"removeTooManyRows", "hasTaskChanged", "orbitPivotActiveChanged", "orbitPivotPickingChanged",
          "orbitPivotChanged", "orbitStepDegChanged", "orbitPickFailed", "isSpeeddataInUse", "isTooldataInUse",
          "isTool0", "isWobjdataInUse", "existsWObjName", "canSelectedConvertToMoveC", "getDisplayName",
          "getTargetTaskId", "getPathTaskId", "isGroupChildItem", "haveSameParent", "getToTargetId",
          "getToTargetName", "getCirTargetId", "hasDifferentRobhold", "isMoveInstruction", "areMoveInstructions",
          "belongToSameTask", "focusObject", "viewCenter", "viewAll", "viewLeft", "viewRight", "viewIsometric",
          "viewFront", "viewBack", "viewTop", "viewBottom", "beginOrbitPivotPick", "cancelOrbitPivotPick",
          "pickOrbitPivot", "clearOrbitPivot", "orbitStep", "orbitDolly", "restoreOrbitView",
          "viewNormalToSelectedFrame", "hasPath", "canEditOperation", "isFeatureOperation",
          "operationHasMoveInstruction"}},
        // The menu's own question comes after the seven the panes index.
        {&DeleteObjectActionModel::staticMetaObject,
         {"canDelete", "checkGeneralDeletion", "checkAndDeleteObject", "checkDeviceDeletion", "deleteInstruction",
          "deleteObject", "deleteDevice", "hasDeleteCommand"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ownMethods(*c.meta).join(' ').toStdString(), c.names.join(' ').toStdString()) << c.meta->className();
}
