// The deletion rules, their messages and where a permitted deletion goes.
#include "qmlgui/model/DeleteObjectActionModel.h"
#include "qmlgui/model/TreeItem.h"
#include "qmlgui/model/TreeModel.h"
#include "qmlgui/model/TreeSelectionModel.h"

#include "broker/SignalBrokerPrivate.h"

#include <QItemSelectionModel>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using vtl::gui::TreeItemType;

// The tests compare these texts whole, with the line break inside M3. M1 to M4 stand in the order
// in which the rules take precedence; M5 comes after them, for devices.
const std::string M1 = "It is not allowed to delete an object with anchored Frame.";
const std::string M2 = "It is not allowed to delete an object with anchored Wobjdata.";
const std::string M3 = "It is not allowed to delete an object if any of its parent objects\n are connected to a library.";
const std::string M4 = "It is not allowed to delete an object with attachments.";
const std::string M5 = "It is not allowed to delete a device that is in use by a controller.";

// A station told by sets of ids, a tree to select from, and the messages,
// commands and named actions that come out.
struct Deletion
{
    Deletion()
    {
        DeleteObjectActionModel::Rules rules;
        // The rules look into the sets at the moment they are asked, so a test can change a set
        // after construction, or between two calls, and the next check sees it. They hold this, so
        // a Deletion must stay where it was built.
        rules.hasAnchoredFrame = [this](unsigned id, TreeItemType) { return anchoredFrame.count(id) > 0; };
        rules.hasAnchoredWobj = [this](unsigned id, TreeItemType) { return anchoredWobj.count(id) > 0; };
        rules.isAnyParentConnectedToLibrary = [this](unsigned id) { return fromLibrary.count(id) > 0; };
        rules.isInAttachment = [this](unsigned id) { return attached.count(id) > 0; };
        rules.controllers = [this] { return controllers; };
        rules.isDeviceInUse = [this](unsigned controller, unsigned device) {
            return inUse.count({controller, device}) > 0;
        };
        // The kind is the hundreds digit: 201 gives 2, 501 gives 5 and 803 gives 8. From 900 on
        // there is no kind, which makes 950 an object that is not registered.
        rules.objectKind = [](unsigned id) -> std::optional<int> {
            return id < 900 ? std::optional<int>(int(id / 100)) : std::nullopt;
        };
        model.setRules(rules);
        // The command and the action invoker are set on the classes, not on this model or hub.
        // They would outlive the fixture and call into a dead object if the destructor did not
        // empty them again.
        DeleteObjectActionModel::SetDeleteCommand([this](int kind, unsigned id) { commands.emplace_back(kind, id); });
        vtl::gui::TreeSelectionModel::SetActionInvoker(
            [this](const QString& name, const QVariantList& args) {
                EXPECT_TRUE(args.isEmpty());
                actions.push_back(name.toStdString());
            });
        // The connection has no receiver object whose end would close it, so the handle is kept
        // for the destructor.
        messages = QObject::connect(vtl::broker::SignalBrokerPrivate::inst(),
                                    &vtl::broker::SignalBrokerPrivate::messageBox,
                                    [this](const std::string& text) { shown.push_back(text); });
        hub.setSceneSelection([](const std::vector<unsigned>&) {});
        previousHub = std::exchange(vtl::gui::gTreeSelectionModel, &hub);
        hub.addSelectionModelMap(&tree, &selection);
        hub.setSourceModel(&tree);
        // The rows are all added as Part, 501 and the 800s too: the kind a command receives comes
        // from objectKind, not from the row. 803 has a kind but no row, so it can be named by id
        // but not selected.
        for (unsigned id : {201u, 202u, 203u, 501u, 801u, 802u})
            tree.appendItem(tree.itemFromIndex({}), QString::number(id), TreeItemType::Part, id);
    }
    ~Deletion()
    {
        QObject::disconnect(messages);
        vtl::gui::gTreeSelectionModel = previousHub;
        DeleteObjectActionModel::SetDeleteCommand({});
        vtl::gui::TreeSelectionModel::SetActionInvoker({});
    }
    // Replaces the selection: after the clearing, each id is added with Select, so several ids add
    // up. An empty list leaves nothing selected.
    void select(std::initializer_list<unsigned> ids)
    {
        hub.clearSelection();
        for (unsigned id : ids)
            hub.selectById(id, &tree, QItemSelectionModel::Select);
    }

    std::set<unsigned> anchoredFrame, anchoredWobj, fromLibrary, attached;
    std::vector<unsigned> controllers;
    std::set<std::pair<unsigned, unsigned>> inUse;
    std::vector<std::string> shown;
    std::vector<std::pair<int, unsigned>> commands;
    std::vector<std::string> actions;

    DeleteObjectActionModel model;
    vtl::gui::TreeModel tree;
    QItemSelectionModel selection{&tree};
    vtl::gui::TreeSelectionModel hub;
    vtl::gui::TreeSelectionModel* previousHub = nullptr;
    QMetaObject::Connection messages;
};

TEST(DeleteObjectActionModel, OnlyTheFirstRuleThatAppliesIsShown)
{
    struct Case
    {
        bool frame, wobj, library, attachment;
        std::string message;
    };
    // Each case drops the first flag of the one before, so a message shows that its rule wins over
    // those listed after it. The last case breaks no rule and expects the deletion.
    const Case cases[] = {
        {true, true, true, true, M1},     {false, true, true, true, M2}, {false, false, true, true, M3},
        {false, false, false, true, M4}, {false, false, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Deletion f;
        const auto mark = [](std::set<unsigned>& set, bool on) {
            if (on)
                set.insert(201);
        };
        mark(f.anchoredFrame, c.frame);
        mark(f.anchoredWobj, c.wobj);
        mark(f.fromLibrary, c.library);
        mark(f.attached, c.attachment);
        f.select({201});
        f.model.checkAndDeleteObject();
        if (c.message.empty()) {
            EXPECT_TRUE(f.shown.empty());
            EXPECT_EQ(f.commands, (std::vector<std::pair<int, unsigned>>{{2, 201}}));
        } else {
            EXPECT_EQ(f.shown, std::vector<std::string>{c.message});
            EXPECT_TRUE(f.commands.empty());
        }
        EXPECT_TRUE(f.actions.empty());
    }
}

TEST(DeleteObjectActionModel, CanDeleteRefusesLinksAndLibraryChildrenSilently)
{
    Deletion f;
    f.fromLibrary.insert(202);
    f.anchoredFrame.insert(203);
    EXPECT_FALSE(f.model.canDelete(201, TreeItemType::Link));
    EXPECT_TRUE(f.model.canDelete(201, TreeItemType::Part));
    EXPECT_FALSE(f.model.canDelete(202, TreeItemType::Part));
    EXPECT_TRUE(f.model.canDelete(203, TreeItemType::Part)) << "anchors are checked when deleting";
    EXPECT_TRUE(f.shown.empty());
}

TEST(DeleteObjectActionModel, ARefusedRowOfSeveralStopsTheWholeDeletion)
{
    Deletion f;
    f.attached.insert(202);
    f.anchoredFrame.insert(203);
    // 201 passes and 202 stops the run with M4. For a single object the rule behind M1 comes
    // before the one behind M4, so seeing M4 alone shows that rows are taken in order and the
    // first refusal ends the check.
    f.select({201, 202, 203});
    f.model.checkAndDeleteObject();
    EXPECT_EQ(f.shown, std::vector<std::string>{M4}) << "the later rows are not checked";
    EXPECT_TRUE(f.actions.empty());
    EXPECT_TRUE(f.commands.empty());

    f.attached.clear();
    f.anchoredFrame.clear();
    // The three rows are still selected. Once all of them pass, one named action deletes the
    // selection as a whole instead of three single commands.
    f.model.checkAndDeleteObject();
    EXPECT_EQ(f.actions, std::vector<std::string>{"vtl.deleteSelection"});
    EXPECT_TRUE(f.commands.empty());
}

TEST(DeleteObjectActionModel, ADeviceInUseByAControllerIsKept)
{
    Deletion f;
    f.select({501});
    f.model.deleteDevice();
    EXPECT_EQ(f.commands, (std::vector<std::pair<int, unsigned>>{{5, 501}})) << "no controllers";

    f.commands.clear();
    f.controllers = {11, 12};
    // Controller 11 does not use the device and 12 does, so the check must go on past the first
    // controller.
    f.inUse.insert({12, 501});
    f.model.deleteDevice();
    EXPECT_EQ(f.shown, std::vector<std::string>{M5});
    EXPECT_TRUE(f.commands.empty());

    // The general rules come first.
    f.shown.clear();
    f.attached.insert(501);
    // The device is still in use by controller 12, so M5 would apply as well; M4 alone shows that
    // a general refusal ends the check before the device rule speaks.
    EXPECT_FALSE(f.model.checkDeviceDeletion(501, TreeItemType::Device));
    EXPECT_EQ(f.shown, std::vector<std::string>{M4});
}

TEST(DeleteObjectActionModel, InstructionsAndObjectsGoByTheSelectionsSize)
{
    Deletion f;
    f.select({801, 802});
    // 803 is not selected. With two rows selected the given id is not used, and the instruction
    // and object calls differ just in the action they name.
    f.model.deleteInstruction(803);
    f.model.deleteObject(803);
    EXPECT_EQ(f.actions, (std::vector<std::string>{"vtl.deleteInstructions", "vtl.deleteSelection"}));
    EXPECT_TRUE(f.commands.empty());

    // One selected row: the given object goes, whichever row is selected.
    f.actions.clear();
    f.select({801});
    f.model.deleteInstruction(803);
    f.model.deleteObject(802);
    EXPECT_EQ(f.commands, (std::vector<std::pair<int, unsigned>>{{8, 803}, {8, 802}}));
    EXPECT_TRUE(f.actions.empty());

    // An id that is not registered deletes nothing.
    f.commands.clear();
    // 950 has no kind, so there is nothing to hand to the command. One row is still selected, so
    // the named action is not taken either.
    f.model.deleteInstruction(950);
    EXPECT_TRUE(f.commands.empty());
    EXPECT_TRUE(f.actions.empty());
}

TEST(DeleteObjectActionModel, NothingSelectedStillRunsTheSelectionAction)
{
    Deletion f;
    f.select({});
    f.model.checkAndDeleteObject();
    EXPECT_EQ(f.actions, std::vector<std::string>{"vtl.deleteSelection"});
    // Without a selection hub nothing happens.
    f.actions.clear();
    // The destructor writes previousHub to this pointer whatever it holds by then, so clearing it
    // here does not disturb later tests.
    vtl::gui::gTreeSelectionModel = nullptr;
    f.model.checkAndDeleteObject();
    EXPECT_TRUE(f.actions.empty());
}

} // namespace

namespace {

// The station's own answers for an id that names nothing: deletable, no
// message, nothing fails.
TEST(DeleteObjectActionModel, UnknownIdsPassTheStationsOwnRules)
{
    DeleteObjectActionModel model;
    std::vector<std::string> shown;
    const auto messages = QObject::connect(vtl::broker::SignalBrokerPrivate::inst(),
                                           &vtl::broker::SignalBrokerPrivate::messageBox,
                                           [&](const std::string& text) { shown.push_back(text); });
    EXPECT_TRUE(model.canDelete(987654321, TreeItemType::Part));
    EXPECT_FALSE(model.canDelete(987654321, TreeItemType::Link));
    EXPECT_TRUE(model.checkGeneralDeletion(987654321, TreeItemType::Part));
    EXPECT_TRUE(model.checkDeviceDeletion(987654321, TreeItemType::Device));
    EXPECT_TRUE(shown.empty());
    // The lambda refers to the local shown, so the connection has to end before the test returns.
    QObject::disconnect(messages);
}

} // namespace

// A "Delete" entry is offered only for a kind the plug-ins can delete.
TEST(DeleteObjectActionModel, TellsWhetherAnObjectsKindHasADeleteCommand)
{
    Deletion f;
    EXPECT_FALSE(f.model.hasDeleteCommand(201)) << "nothing says which kinds have one";
    // Replaces the fixture's command with one that comes with a kind check. That check accepts
    // kind 2 alone: 201 passes, 501 has kind 5, and 950 has no kind to ask about.
    DeleteObjectActionModel::SetDeleteCommand([](int, unsigned) {}, [](int kind) { return kind == 2; });
    EXPECT_TRUE(f.model.hasDeleteCommand(201));
    EXPECT_FALSE(f.model.hasDeleteCommand(501));
    EXPECT_FALSE(f.model.hasDeleteCommand(950)) << "not registered";
}
