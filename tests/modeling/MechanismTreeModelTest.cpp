// The tree of a mechanism being defined: group rows, statuses and the names
// rows give each other.
#include "plugins/modeling/model/MechanismTreeModel.h"

#include "qmlgui/model/TreeItem.h"
#include "qmlgui/model/TreeStorage.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

using plugin::modeling::Dependency;
using plugin::modeling::FrameData;
using plugin::modeling::Joint;
using plugin::modeling::Link;
using plugin::modeling::MechanismTreeModel;
using vtl::gui::TreeItem;

// The texts come in row order, so one comparison checks the number of rows, their order and their
// labels.
QStringList texts(const TreeItem* item)
{
    QStringList list;
    for (int i = 0; i < item->childCount(); ++i)
        list << item->child(i)->getText();
    return list;
}

QStringList statuses(const TreeItem* item)
{
    QStringList list;
    for (int i = 0; i < item->childCount(); ++i)
        list << item->child(i)->getStatus();
    return list;
}

// A link does not carry its id; the tests hand that to addLinkRow beside it, and joints refer to
// the link by it.
Link link(const QString& name, bool base = false)
{
    Link l;
    l.name = name;
    l.isBaseLink = base;
    return l;
}

// A child id of 0 means that the joint has no child link yet, and its row then shows the parent
// link alone.
Joint joint(const QString& name, unsigned parent, unsigned child, bool active, unsigned index)
{
    Joint j;
    j.name = name;
    j.parentLinkId = parent;
    j.childLinkId = child;
    j.isActive = active;
    j.index = index;
    return j;
}

TEST(MechanismTreeModel, NewMechanismHasItsGroupsWithStatusesByKind)
{
    struct Case {
        int kind;
        QString frames;
        QString framesStatus;
    };
    // Kinds 2 and 9 start with their frames group notOK because a frame is still to be defined.
    // Kind 3 can do without one and starts OK, as the dependencies do for each of the three kinds.
    for (const Case& c : {Case{2, "Wrist Frame", "notOK"}, Case{3, "Device Frames", "OK"}, Case{9, "Tooldata", "notOK"}}) {
        SCOPED_TRACE(c.kind);
        MechanismTreeModel tree;
        // The spy is made before initTree, since the signal to expand the links group comes during
        // that call.
        QSignalSpy expanded(&tree, &MechanismTreeModel::expandTreeNode);
        tree.initTree("Robot", c.kind, 500);
        ASSERT_NE(tree.mechanismRow(), nullptr);
        EXPECT_EQ(tree.mechanismRow()->getItemType(), c.kind);
        EXPECT_EQ(texts(tree.mechanismRow()), QStringList({"Links", "Joints", c.frames, "Dependencies"}));
        EXPECT_EQ(statuses(tree.mechanismRow()), QStringList({"notOK", "notOK", c.framesStatus, "OK"}));
        EXPECT_EQ(tree.linksRow()->data(vtl::gui::TreeModel::IDRole).toUInt(), 0u);
        ASSERT_EQ(expanded.count(), 1);
        EXPECT_EQ(tree.itemFromIndex(expanded.front().front().toModelIndex()), tree.linksRow());
    }
    MechanismTreeModel tree;
    // A kind that is no mechanism is refused with an exception instead of getting an empty tree.
    EXPECT_THROW(tree.initTree("Part", 6, 1), std::logic_error);
}

TEST(MechanismTreeModel, RowsCiteEachOtherByPlainName)
{
    MechanismTreeModel tree;
    tree.initTree("Robot", 2, 500);
    // A base link's row marks itself.
    tree.addLinkRow(link("L1", true), 501);
    tree.addLinkRow(link("L2"), 502);
    tree.addLinkRow(link("L3"), 503);
    EXPECT_EQ(texts(tree.linksRow()), QStringList({"L1 (BaseLink)", "L2", "L3"}));

    tree.addJointRow(joint("J2", 501, 502, true, 2), 511, false);
    // The last argument adds the old-name mark. The index 7 is not shown, because the joint is
    // inactive.
    tree.addJointRow(joint("J3", 502, 503, false, 7), 512, true);
    tree.addJointRow(joint("J4", 502, 0, false, 0), 513, false);
    EXPECT_EQ(texts(tree.jointsRow()), QStringList({"J2 (Active joint 2)", "J3(Old J3)", "J4"}));
    // Rows are found by the id they were added with. The joint cites its parent as L1 and not L1
    // (BaseLink), as the link row's mark is stripped before the new one is added.
    const TreeItem* j2 = tree.storage().getItem(511);
    EXPECT_EQ(texts(j2), QStringList({"L1 (Parent link)", "L2 (Child link)"}));
    EXPECT_EQ(j2->child(0)->getItemType(), int(vtl::gui::TreeItemType::Link));
    EXPECT_EQ(texts(tree.storage().getItem(513)), QStringList({"L2 (Parent link)"})) << "no child link, no row";

    Dependency dependency;
    dependency.jointId = 512;
    dependency.leadJointIds = {511};
    tree.addDependencyRow(dependency, 521);
    const TreeItem* row = tree.storage().getItem(521);
    EXPECT_EQ(row->getText(), "J3");
    EXPECT_EQ(texts(row), QStringList({"J2(Lead Joint)"}));

    FrameData frame;
    frame.name = "Wrist";
    frame.parentLinkId = 501;
    tree.addFrameRow(frame, 531);
    EXPECT_EQ(texts(tree.storage().getItem(531)), QStringList({"L1 (BaseLink)"})) << "a frame cites its link's row";
    // One frame is enough to turn the group from notOK to OK; clearing the frames turns it back
    // and also takes their ids out of the storage.
    EXPECT_EQ(tree.framesRow()->getStatus(), "OK");
    tree.clearFrameRows();
    EXPECT_EQ(tree.framesRow()->childCount(), 0);
    EXPECT_EQ(tree.framesRow()->getStatus(), "notOK");
    EXPECT_FALSE(tree.storage().contains(531));

    // One mark at the end is removed, so brackets that belong to the name itself survive.
    EXPECT_EQ(MechanismTreeModel::PlainName("Arm (left) (BaseLink)"), "Arm (left)");
    EXPECT_EQ(MechanismTreeModel::PlainName("  Arm  "), "Arm");
}

TEST(MechanismTreeModel, UpdatesKeepPositionsAndRemovalsUnregister)
{
    MechanismTreeModel tree;
    tree.initTree("Device", 3, 600);
    tree.addLinkRow(link("A"), 601);
    tree.addLinkRow(link("B"), 602);
    tree.addLinkRow(link("C"), 603);
    // The row is found by its id, not its name, so renaming keeps its place between A and C.
    tree.updateLinkRow(link("B2"), 602);
    EXPECT_EQ(texts(tree.linksRow()), QStringList({"A", "B2", "C"}));
    tree.updateLinkRow(link("A", true), 601);
    EXPECT_EQ(texts(tree.linksRow()), QStringList({"A (BaseLink)", "B2", "C"}));
    EXPECT_TRUE(tree.storage().contains(602));

    tree.addJointRow(joint("J1", 601, 602, true, 1), 611, false);
    // The update replaces the cited link rows: the child changes from 602 to 603, and B2 must not
    // linger beside C.
    tree.updateJointRow(joint("J1", 601, 603, true, 1), 611, false);
    EXPECT_EQ(texts(tree.storage().getItem(611)), QStringList({"A (Parent link)", "C (Child link)"}));
    tree.removeJointRow(611);
    EXPECT_EQ(tree.jointsRow()->childCount(), 0);
    EXPECT_FALSE(tree.storage().contains(611));

    // Kind 3 to 2 retitles the frames group and keeps its status.
    tree.setMechanismRowType(2);
    EXPECT_EQ(tree.framesRow()->getText(), "Wrist Frame");
    EXPECT_EQ(tree.framesRow()->getStatus(), "OK");
    EXPECT_EQ(tree.mechanismRow()->getItemType(), 2);

    tree.clearTree();
    EXPECT_EQ(tree.rowCount(), 0);
    // The row pointer is null once the tree is cleared, and rows fetched earlier must not be used
    // any more.
    EXPECT_EQ(tree.mechanismRow(), nullptr);
}

} // namespace
