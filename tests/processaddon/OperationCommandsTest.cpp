// Generic operations made by action and operations deleted with their
// subtrees, undone and redone under the same ids.
#include "ProcessFixture.h"

#include "esys/ActionManager.h"

#include "plugins/process/command/OperationCommands.h"
#include "plugins/process/model/OperationPropertyModel.h"
#include "qmlgui/SignalAssistant.h"

#include "task/DataItem.h"
#include "task/StationElement.h"
#include "task/MoveInst.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <algorithm>
#include <memory>

namespace processtest {
namespace {

using plugin::process::DeleteOperationCommand;
using vtl::task::Operation;
using vtl::task::Path;

// Runs the plug-in's actions for creating, deleting and cloning operations on a task and follows
// them through undo and redo. A test builds a tree with childOf(), givePath() and addMove(), calls
// an action by name through invoke(), then compares ids, child lists, data item names and broker
// events with what it noted before. Objects come back under their former ids, so those removed on
// the way are looked up again by id. Further tests cover the property page, action registration
// and QML types.
class OperationCommands : public ProcessTest
{
protected:
    bool exists(unsigned id) const { return sdf::SdfManager::Exists(id); }

    // A new operation of the type, last child of the parent.
    Operation* childOf(Operation* parent, const std::string& type)
    {
        // The element goes directly under the task's element even for a nested child; nesting is
        // held by the parent id and the parent's child list. The child has to exist before its id
        // can be appended there.
        Operation* child = create(task->getElement(), type, parent->getId());
        parent->addObjChildWithSdf(child->getId());
        return child;
    }

    std::vector<std::string> dataNames() const { return tasktest::itemNames(*task); }

    std::vector<unsigned> allIds(Operation* root)
    {
        // Depth first: the operation, its path, the path's instructions, then the subtree of each
        // child. The root is therefore at index 0 and, for a compound without a path, the first
        // child at index 1, which the delete test relies on.
        std::vector<unsigned> ids{root->getId()};
        if (auto* owner = dynamic_cast<vtl::task::PathOperation*>(root); owner && owner->hasPath()) {
            ids.push_back(owner->getPathId());
            for (const unsigned id : owner->getPath()->getObjChildren())
                ids.push_back(id);
        }
        for (const unsigned id : root->getObjChildren())
            for (const unsigned below : allIds(sdf::Get<Operation>(id)))
                ids.push_back(below);
        return ids;
    }
};

TEST_F(OperationCommands, CreateGenericOperationReturnsItsIdAndKeepsItOnRedo)
{
    auto* compound = create(task->getElement(), "Compound");
    childOf(compound, "Generic");
    Events events;
    const QVariant result = invoke(QStringLiteral("vtl.createGenericOperation"),
                                   {task->getId(), QStringLiteral("Op"), compound->getId()});
    ASSERT_TRUE(result.isValid()) << failure.toStdString();
    const unsigned id = result.toUInt();
    auto* made = sdf::Get<vtl::task::GenericOperation>(id);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getName(), "Op");
    EXPECT_EQ(made->taskId(), task->getId());
    EXPECT_EQ(made->getElement()->parent(), task->getElement());
    EXPECT_EQ(compound->getObjChildren().back(), id);
    EXPECT_EQ(tasktest::childElementIds(*compound).back(), id);
    EXPECT_EQ(events.take(), std::vector<std::string>{Events::of("operationAdded", id)});

    // Undo announces the removal while the operation is still there.
    bool presentWhenAnnounced = false;
    // Presence is tested inside the handler, because the operation is gone once undo() returns.
    // The handler refers to locals of this test, so it is disconnected before they go out of
    // scope.
    auto watch = QObject::connect(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::operationRemoved,
                                  [&](uint removed) { presentWhenAnnounced = removed == id && exists(id); });
    undo();
    QObject::disconnect(watch);
    EXPECT_TRUE(presentWhenAnnounced);
    EXPECT_FALSE(exists(id));
    EXPECT_EQ(compound->getObjChildren().size(), 1u);
    EXPECT_EQ(tasktest::childElementIds(*compound).size(), 1u);

    redo();
    EXPECT_TRUE(exists(id));
    EXPECT_EQ(compound->getObjChildren().back(), id);
    EXPECT_EQ(sdf::Get<Operation>(id)->getIndex(), 1u);
}

TEST_F(OperationCommands, IdsOfTheWrongKindAreRefusedBeforeAnyChange)
{
    auto* plain = generic();
    const Path* path = givePath(plain);
    // In turn: a path where an operation is wanted, an unused id, an operation given as the task,
    // a generic operation given as the parent, and an unknown task. A parent of 0 means top level,
    // so those rows fail on the task id alone.
    const struct {
        const char* action;
        QVariantList args;
    } cases[] = {
        {"vtl.deleteOperation", {path->getId()}},
        {"vtl.deleteOperation", {next()}},
        {"vtl.createGenericOperation", {plain->getId(), QStringLiteral("Op"), 0}},
        {"vtl.createGenericOperation", {task->getId(), QStringLiteral("Op"), plain->getId()}},
        {"vtl.createGenericOperation", {next(), QStringLiteral("Op"), 0}},
    };
    const auto operations = task->getOperations().size();
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.action);
        invoke(QString::fromUtf8(entry.action), entry.args);
        EXPECT_FALSE(failure.isEmpty());
    }
    EXPECT_EQ(task->getOperations().size(), operations);
    EXPECT_TRUE(exists(path->getId()));
    // A refused call pushes no command, so there is nothing to undo.
    EXPECT_EQ(vtl::CommandManager::inst()->count(), 0);
}

TEST_F(OperationCommands, DeletingACompoundRestoresItsSubtreeUnderTheSameIds)
{
    auto* outer = create(task->getElement(), "Compound");
    // Siblings on both sides put the compound at index 1, so a restore that merely appended it
    // would be noticed.
    childOf(outer, "Generic");
    auto* compound = childOf(outer, "Compound");
    childOf(outer, "Generic");
    auto* first = dynamic_cast<vtl::task::PathOperation*>(childOf(compound, "Generic"));
    auto* second = dynamic_cast<vtl::task::PathOperation*>(childOf(compound, "Generic"));
    // Two MoveC and a MoveL keep circle, target, circle, target, target.
    Path* arcs = givePath(first);
    addMove(arcs, "MoveC", "T1");
    addMove(arcs, "MoveC", "T2");
    addMove(arcs, "MoveL", "T3");
    addMove(givePath(second), "MoveL", "T4");
    const auto ids = allIds(compound);
    const auto outerChildren = outer->getObjChildren();
    const auto names = dataNames();
    const auto firstPath = first->getPathId();
    const auto firstPathElements = tasktest::elementOrder(*arcs);

    Events events;
    // The action is registered as vtl.deleteOperation; the name without its prefix reaches it too.
    invoke(QStringLiteral("deleteOperation"), {compound->getId()});
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    for (const unsigned id : ids)
        EXPECT_FALSE(exists(id)) << id;
    EXPECT_EQ(outer->getObjChildren().size(), 2u);
    // T1 and T2 have a circle point besides the target, T3 and T4 do not: 2 + 2 + 1 + 1 = 6 items
    // leave with the subtree.
    EXPECT_EQ(dataNames().size(), names.size() - 6);
    // One event stands for the whole subtree and names its root.
    EXPECT_EQ(events.take(), std::vector<std::string>{Events::of("operationRemoved", ids[0])});

    // The second round shows that redo leaves a state from which undo can restore everything
    // again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        undo();
        EXPECT_EQ(events.take(), std::vector<std::string>{Events::of("operationAdded", ids[0])});
        // Fetched by id, because the pointer from before the deletion must not be used for the
        // restored object.
        auto* back = sdf::Get<Operation>(ids[0]);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(allIds(back), ids);
        // The child list and the stored child elements are separate records and must agree on the
        // old order.
        EXPECT_EQ(outer->getObjChildren(), outerChildren);
        EXPECT_EQ(tasktest::childElementIds(*outer), outerChildren);
        EXPECT_EQ(back->getIndex(), 1u);
        EXPECT_EQ(back->taskId(), task->getId());
        // The targets come back in instruction order, circle point first.
        const auto now = dataNames();
        EXPECT_EQ(std::vector<std::string>(now.end() - 6, now.end()),
                  (std::vector<std::string>{"T1_via", "T1", "T2_via", "T2", "T3", "T4"}));
        auto* restored = sdf::Get<vtl::task::PathOperation>(ids[1]);
        // ids[1] is the first child; its path keeps its id and element order.
        ASSERT_TRUE(restored->hasPath());
        EXPECT_EQ(restored->getPathId(), firstPath);
        EXPECT_EQ(tasktest::elementOrder(*restored->getPath()), firstPathElements);
        EXPECT_EQ(dynamic_cast<vtl::task::MoveInst*>(restored->getPath()->getInstruction(0))->getCircleName(), "T1_via");
        redo();
        EXPECT_FALSE(exists(ids[0]));
        // Drops the removal event of redo, which would otherwise turn up in the next round's
        // comparison after undo.
        events.take();
    }
}

TEST_F(OperationCommands, CloningACompoundCopiesItsSubtreeAfterItWithNewIdsAndTargets)
{
    auto* outer = create(task->getElement(), "Compound");
    childOf(outer, "Generic");
    auto* compound = childOf(outer, "Compound");
    childOf(outer, "Generic");
    auto* first = dynamic_cast<vtl::task::PathOperation*>(childOf(compound, "Generic"));
    auto* second = childOf(compound, "Generic");
    Path* arcs = givePath(first);
    addMove(arcs, "MoveC", "T1");
    addMove(arcs, "MoveL", "T2");
    const auto sourceIds = allIds(compound);
    const auto names = dataNames();

    Events events;
    invoke(QStringLiteral("cloneOperation"), {compound->getId()});
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    // Right after its source among the outer compound's children.
    ASSERT_EQ(outer->getObjChildren().size(), 4u);
    // The order is now Generic, compound, clone, Generic, which puts the clone at index 2.
    const unsigned cloneId = outer->getObjChildren()[2];
    EXPECT_EQ(events.take(), std::vector<std::string>{Events::of("operationAdded", cloneId)});
    auto* clone = sdf::Get<Operation>(cloneId);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getName(), compound->getName() + "_clone");
    EXPECT_EQ(tasktest::childElementIds(*outer), outer->getObjChildren());
    const auto cloneIds = allIds(clone);
    ASSERT_EQ(cloneIds.size(), sourceIds.size());
    for (const unsigned id : cloneIds)
        EXPECT_EQ(std::count(sourceIds.begin(), sourceIds.end(), id), 0) << id;
    // New ids are handed out depth first: the copy, its path, then each child with its own.
    EXPECT_TRUE(std::is_sorted(cloneIds.begin(), cloneIds.end()));
    // Sorting alone would accept a repeated id; without equal neighbours the sequence rises
    // strictly.
    EXPECT_EQ(std::adjacent_find(cloneIds.begin(), cloneIds.end()), cloneIds.end());
    ASSERT_EQ(clone->getObjChildren().size(), 2u);
    EXPECT_EQ(sdf::Get<Operation>(clone->getObjChildren()[0])->getName(), first->getName() + "_clone");
    EXPECT_EQ(sdf::Get<Operation>(clone->getObjChildren()[1])->getName(), second->getName() + "_clone");
    EXPECT_EQ(sdf::Get<Operation>(clone->getObjChildren()[1])->parentId(), cloneId);
    // The copied moves go to copied targets of new names; the source keeps its own.
    auto* copiedOwner = sdf::Get<vtl::task::PathOperation>(clone->getObjChildren().front());
    ASSERT_TRUE(copiedOwner->hasPath());
    auto* copiedMove = dynamic_cast<vtl::task::MoveInst*>(copiedOwner->getPath()->getInstruction(1));
    ASSERT_NE(copiedMove, nullptr);
    auto* sourceMove = dynamic_cast<vtl::task::MoveInst*>(arcs->getInstruction(1));
    EXPECT_NE(copiedMove->getTargetItem(), sourceMove->getTargetItem());
    // Speed, zone, tool and work object are the task's, shared with the source.
    EXPECT_EQ(copiedMove->getSpeedItemId(), sourceMove->getSpeedItemId());
    EXPECT_EQ(copiedMove->getZoneItemId(), sourceMove->getZoneItemId());
    EXPECT_EQ(copiedMove->getToolItemId(), sourceMove->getToolItemId());
    EXPECT_EQ(copiedMove->getWObjItemId(), sourceMove->getWObjItemId());
    // Gives the speed comparison its weight: two moves without a speed item would both report 0
    // and look as if they shared one.
    EXPECT_NE(sourceMove->getSpeedItemId(), 0u);
    // T1_via, T1 and T2 are copied, which makes three new items.
    EXPECT_EQ(dataNames().size(), names.size() + 3);
    EXPECT_EQ(dynamic_cast<vtl::task::MoveInst*>(arcs->getInstruction(1))->getTargetItem()->getName(), "T2");

    // Redo appends the very elements the first push made, targets' included.
    const auto elementsOf = [&](unsigned rootId) {
        // Collects addresses, so equal lists mean the same element objects and not just equal
        // content. copiedMove is captured by reference and has to point at a live move whenever
        // this is called.
        std::vector<const void*> elements;
        for (const unsigned id : allIds(sdf::Get<Operation>(rootId)))
            elements.push_back(sdf::Get(id)->getElement().get());
        elements.push_back(copiedMove->getTargetItem()->getElement().get());
        return elements;
    };
    const auto cloneElements = elementsOf(cloneId);
    // Kept as a number, since undo takes away the item behind the pointer.
    const unsigned copiedTarget = copiedMove->getTargetItem()->getId();

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        undo();
        for (const unsigned id : cloneIds)
            EXPECT_FALSE(exists(id)) << id;
        EXPECT_EQ(outer->getObjChildren().size(), 3u);
        // The copied targets go as well, and the remaining items keep their order.
        EXPECT_EQ(dataNames(), names);
        redo();
        ASSERT_TRUE(exists(cloneId));
        EXPECT_EQ(allIds(sdf::Get<Operation>(cloneId)), cloneIds);
        EXPECT_EQ(outer->getObjChildren()[2], cloneId);
        // Has to be renewed after redo and before elementsOf(), which reads the move through this
        // same variable.
        copiedMove = dynamic_cast<vtl::task::MoveInst*>(
            sdf::Get<vtl::task::PathOperation>(sdf::Get<Operation>(cloneId)->getObjChildren().front())
                ->getPath()->getInstruction(1));
        ASSERT_NE(copiedMove, nullptr);
        EXPECT_EQ(copiedMove->getTargetItem()->getId(), copiedTarget);
        EXPECT_EQ(elementsOf(cloneId), cloneElements);
        events.take();
    }

    // A clone of an operation at the task's top level has no parent either.
    invoke(QStringLiteral("cloneOperation"), {outer->getId()});
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    // The copy is found by its name, the source's plus the suffix; a parent id of 0 then means top
    // level.
    Operation* topClone = nullptr;
    for (Operation* operation : task->getOperations())
        if (operation->getName() == outer->getName() + "_clone")
            topClone = operation;
    ASSERT_NE(topClone, nullptr);
    EXPECT_EQ(topClone->parentId(), 0u);
}

TEST_F(OperationCommands, PropertyPage_NamesTheOperationAndItsKindFromThePanesId)
{
    // Makes an assistant only if there is none yet and keeps it for the whole test, which reaches
    // it through Get().
    auto assistant = vtl::gui::SignalAssistant::Get() ? nullptr : std::make_unique<vtl::gui::SignalAssistant>();
    auto* compound = create(task->getElement(), "Compound");
    auto* generic = childOf(compound, "Generic");
    for (Operation* operation : {static_cast<Operation*>(compound), generic}) {
        // The page has to exist before paneOpened is emitted, since it learns its operation from
        // that signal; no id is set on it here.
        plugin::process::OperationPropertyModel page;
        QString title;
        auto watch = QObject::connect(vtl::gui::SignalAssistant::Get(), &vtl::gui::SignalAssistant::setActionDialogTitle,
                                      [&](const QString& text) { title = text; });
        emit vtl::gui::SignalAssistant::Get()->paneOpened({operation->getId()});
        QObject::disconnect(watch);
        EXPECT_EQ(page.operationName().toStdString(), operation->getName());
        EXPECT_EQ(page.operationType(), operation == compound ? QStringLiteral("CompoundOperation")
                                                              : QStringLiteral("GenericOperation"));
        EXPECT_EQ(title, QStringLiteral("Operation Property"));
    }
    // A page whose operation is gone shows nothing.
    plugin::process::OperationPropertyModel page;
    // Here the id is set directly, and one without an operation gives empty texts instead of an
    // error.
    page.setOperationId(999999);
    EXPECT_TRUE(page.operationName().isEmpty());
    EXPECT_TRUE(page.operationType().isEmpty());
}

TEST_F(OperationCommands, AStationLevelOperationComesBackUnderTheStationElement)
{
    // Created under the station's element and without a task, so undo has to return it to the
    // parent it came from and cannot rely on a task. Its task id is 0 for the same reason.
    Operation* operation = create(s.station, "Generic");
    const unsigned id = operation->getId();
    vtl::CommandManager::inst()->pushInternal(new DeleteOperationCommand(id));
    EXPECT_FALSE(exists(id));
    undo();
    ASSERT_TRUE(exists(id));
    EXPECT_EQ(sdf::Get<Operation>(id)->getElement()->parent(), s.station);
    EXPECT_EQ(sdf::Get<Operation>(id)->taskId(), 0u);
}

TEST_F(OperationCommands, CloneNamesCopiedTargetsByTheTaskAndRefusesOtherObjects)
{
    auto* source = generic();
    Path* path = givePath(source);
    addMove(path, "MoveL", "T7");
    invoke(QStringLiteral("cloneOperation"), {source->getId()});
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    const auto names = dataNames();
    // Targets do not take the _clone suffix of operations: T7 belongs to the source, so the copy
    // becomes T7_1.
    EXPECT_EQ(std::count(names.begin(), names.end(), "T7_1"), 1);

    const auto before = dataNames();
    // A path belongs to the task but is no operation. The unchanged name list shows that the
    // refusal comes before any target is copied.
    invoke(QStringLiteral("cloneOperation"), {path->getId()});
    EXPECT_EQ(failure, QStringLiteral("Invalid operation id"));
    EXPECT_EQ(dataNames(), before);
}

// Other plug-ins' pages and the preset page create these by name.
TEST_F(OperationCommands, TheFiveNamedActionsAreRegisteredInTheirOrder)
{
    const QStringList five{"vtl.convertSelectedToMoveC", "vtl.createGenericOperation", "vtl.deleteOperation",
                           "vtl.cloneOperation", "vtl.deleteInstructions"};
    auto* actions = vtl::ActionManager::inst();
    // Takes the plug-in down so that its actions disappear and their registration can be watched
    // from the start.
    addon.reset();
    for (const QString& name : five)
        ASSERT_FALSE(actions->hasAction(name)) << name.toStdString() << " went with its plug-in";
    QStringList order;
    // On a change, names that have become present are appended once, so the list follows the order
    // in which they appear. The handler refers to locals and is disconnected before they go.
    auto connection = QObject::connect(actions, &vtl::ActionManager::actionsChanged, [&] {
        for (const QString& name : five)
            if (actions->hasAction(name) && !order.contains(name))
                order << name;
    });
    // Stored in the fixture's member again, as before the reset. The watch spans both the
    // construction and extensionsInitialized().
    addon = std::make_unique<plugin::process::ProcessAddon>();
    addon->extensionsInitialized();
    QObject::disconnect(connection);
    EXPECT_EQ(order, five) << order.join(QStringLiteral(", ")).toStdString();
}

TEST_F(OperationCommands, TheShellRegistersItsThirtyThreeTypesInOrder)
{
    const char* names[] = {
        "PathColumn", "PathEditorModel", "ContinuousSurfaceIsoCurveMfgModel", "SingleSurfaceIsoCurveMfgModel",
        "CreateRadialCoverageMfgModel", "CreateCompoundOperationModel", "CreateCurveMfgModel", "EdgeMfgPathModel",
        "EditOperationParentModel", "GenericOperationModel", "InterpolateExternalAxisModel",
        "InterpolateTargetOrientationModel", "OperationPropertyModel", "ProcessMenuBarModel", "PathGenerationModel",
        "CreateArcSeamMfgModel", "CreateCurveOffsetMfgModel", "SeekBarModel", "AddApproachRetractInstModel",
        "GuideSurfaceMfgModel", "MultipleFacesSectionCurveMfgModel", "ContourOffsetMfgModel",
        "LayeredAdditiveMfgModel", "AdditiveShellMfgModel", "AdditiveThinWallMfgModel", "FaceContouringMfgModel",
        "PathListModel", "OperationPaneModel", "OperationPanePresetModel", "OperationCommonSettingsModel",
        "AddEntryAndExitPaneModel", "CustomizePEColumnsModel", "FeatureOperationModel"};
    // qmlTypeId gives -1 for an unknown type, so a missing first name fails against this start
    // value and a missing later one falls below its predecessor. The ids have to rise but need not
    // be consecutive.
    int previous = -1;
    for (const char* name : names) {
        const int id = qmlTypeId("plugin.process", 1, 0, name);
        EXPECT_GT(id, previous) << name;
        previous = id;
    }
    for (const char* name : {"MfgModel", "AdditiveMfgModelBase", "OperationBarModel", "PathTableModel", "TcpTraceModel"})
        EXPECT_EQ(qmlTypeId("plugin.process", 1, 0, name), -1) << name;

    QQmlEngine engine;
    // Instantiates the type from a one-line QML document; create() returns null if that fails,
    // otherwise the caller owns the object. The engine is declared first so that it outlives the
    // objects made with it.
    auto make = [&engine](const char* type) {
        QQmlComponent component(&engine);
        component.setData(QByteArray("import plugin.process 1.0\n") + type + " {}", QUrl());
        return std::unique_ptr<QObject>(component.create());
    };
    EXPECT_NE(make("OperationPanePresetModel"), nullptr);
    // This type has an id in the loop above, yet QML cannot create it: being registered does not
    // imply being creatable.
    EXPECT_EQ(make("SeekBarModel"), nullptr);
}

} // namespace
} // namespace processtest
