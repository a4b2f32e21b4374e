// The component editor's list models, dialog models and component view
// model over a station with a user component holding two logic gates.
#include "SmartAddonTestSupport.h"

#include "plugins/smart/model/EditSmartComponentModel.h"
#include "plugins/smart/model/ListModels.h"
#include "plugins/smart/model/PaneModels.h"
#include "plugins/smart/model/SmartComponentModel.h"
#include "plugins/smart/model/TableModels.h"

#include "broker/SignalBrokerPrivate.h"
#include "esys/ActionManager.h"
#include "qmlgui/SignalAssistant.h"
#include "qmlgui/model/LayoutModel.h"
#include "qmlgui/model/TreeController.h"
#include "smartcomp/Aggregation.h"
#include "smartcomp/Connection.h"
#include "smartcomp/Property.h"
#include "smartcomp/SCSignal.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>

#include <algorithm>
#include <vector>

namespace smartaddontest {
namespace {

using namespace plugin::smart;
using vtl::gui::TreeItemType;
using vtl::smartcomp::Aggregation;
using vtl::smartcomp::SmartComponent;

// Runs the editor's models against real components and watches what they announce. The fixture
// creates one user component with two logic gates through the action manager and mirrors it in a
// layout tree of its own. Changes then reach the models through the rows of that tree, through
// signals of EditSmartComponentModel and SignalBrokerPrivate, and through paneOpened of
// SignalAssistant, which sets up a dialog model. The tree is reached through a global pointer, so
// the fixture installs its own before creating components and puts the old one back last. The
// three constants are the signal ids that a LogicGate gives its inputs and its output.
constexpr unsigned InputA = 11, InputB = 12, Output = 13;

// Copies names and ids out in list order, so that a single comparison checks content, count and
// sorting together.
std::vector<std::pair<QString, uint>> entries(const QList<NameValue*>& list)
{
    std::vector<std::pair<QString, uint>> found;
    for (const NameValue* entry : list)
        found.emplace_back(entry->name(), entry->value());
    return found;
}

// The same by id alone, for the checks in which the names add nothing. The order still counts.
std::vector<uint> values(const QList<NameValue*>& list)
{
    std::vector<uint> found;
    for (const NameValue* entry : list)
        found.push_back(entry->value());
    return found;
}

class EditorModels : public SmartStation {
protected:
    void SetUp() override
    {
        // The station has to be open before logic() is asked for the parent of the first
        // component.
        SmartStation::SetUp();
        // The global points at the fixture's own tree from here on; the previous pointer is kept
        // for TearDown.
        oldLayout = std::exchange(vtl::gui::gLayoutModel, &layout);
        // The dialog models are opened by a signal of this object, so one is made if the process
        // has none yet.
        if (!vtl::gui::SignalAssistant::Get())
            assistant = std::make_unique<vtl::gui::SignalAssistant>();
        userId = create(logic(), "UserComponent");
        user = sdf::SdfManager::Get<Aggregation>(userId);
        gateA = create(userId, "LogicGate");
        gateB = create(userId, "LogicGate");
        // Clearing first leaves a single copy of the component in the tree, whatever the creations
        // above put there. Its gates then take rows 0 and 1 below it, and the next item appended
        // to it gets row 2.
        layout.clearModel();
        layout.addSmartComponent(user);
        // The creations above leave the undo history, so an undo in a test reaches only that
        // test's own edits.
        commands()->clear();
    }
    void TearDown() override
    {
        // The base class closes down while the fixture's tree is still installed. The global is
        // restored afterwards because the tree is a member and dies with the fixture; a pointer
        // left behind would dangle.
        SmartStation::TearDown();
        layout.clearModel();
        vtl::gui::gLayoutModel = oldLayout;
    }
    unsigned create(unsigned parent, const char* type)
    {
        return korvelle::test::InvokeAndFindComponent(QStringLiteral("createSmartComponent"),
                                                      {parent, QString::fromLatin1(type)});
    }
    static unsigned logic() { return vtl::smartcomp::StationLogic::inst()->getId(); }
    static vtl::CommandManager* commands() { return vtl::CommandManager::inst(); }
    // Adds one signal to the user component as an undoable action. The first signal added gets id
    // 1 and the second id 2, which the tests below use as literals. The type numbers in use are 0
    // for an analog input, 2 and 3 for a digital input and output, and 4 for a group input.
    void addSignal(const char* name, int type)
    {
        vtl::ActionManager::inst()->invokeAction(
            QStringLiteral("addComponentSignal"),
            {QVariantMap{{"number", 1}, {"startIndex", 0}, {"step", 1}, {"baseName", name}, {"description", ""},
                         {"type", type}, {"autoReset", false}, {"uiVisible", true}, {"value", 0}},
             userId});
    }
    // Property ids of the user component start at 11, unlike its signal ids: the first property
    // added is 11, the next 12.
    void addProperty(const char* name, const char* type, const char* value, bool readOnly = false)
    {
        vtl::ActionManager::inst()->invokeAction(
            QStringLiteral("addComponentProperty"),
            {QVariantMap{{"name", name}, {"description", "d"}, {"type", type}, {"value", value},
                         {"isReadOnly", readOnly}, {"isHidden", false}},
             userId});
    }
    QModelIndex itemOf(unsigned id) { return layout.indexFromVisualId(id); }

    vtl::gui::LayoutModel layout;
    vtl::gui::LayoutModel* oldLayout = nullptr;
    std::unique_ptr<vtl::gui::SignalAssistant> assistant;
    unsigned userId = 0, gateA = 0, gateB = 0;
    // Borrowed from the manager and not owned; it is good only while the station holds the
    // component.
    Aggregation* user = nullptr;
};

TEST_F(EditorModels, TheChildrenListFollowsItsRootInTheLayoutTree)
{
    ChildrenListModel children;
    // Qt's tester listens to the model for the whole test and checks that its row signals and its
    // row counts agree, beyond the counts compared below.
    QAbstractItemModelTester tester(&children, QAbstractItemModelTester::FailureReportingMode::QtTest);
    EXPECT_EQ(children.rowCount(), 0) << "no root";
    QSignalSpy resets(&children, &QAbstractItemModel::modelReset);
    children.setRootId(logic());
    children.setRootId(logic());
    EXPECT_EQ(resets.count(), 1) << "the same root twice resets once";
    ASSERT_EQ(children.rowCount(), 1) << "the station logic lists the top-level items";
    // Role 256 is Qt::UserRole, under which the list gives the item's id.
    EXPECT_EQ(children.index(0, 0).data(256).toUInt(), userId);

    children.setRootId(userId);
    ASSERT_EQ(children.rowCount(), 2);
    EXPECT_EQ(children.index(1, 0).data(Qt::DisplayRole).toString(), "LogicGate_2");

    QSignalSpy inserted(&children, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&children, &QAbstractItemModel::rowsRemoved);
    auto* gateItem = layout.itemFromIndex(itemOf(gateA));
    // The new item lands below a child of the root. The list shows direct children only, so a
    // handler that ignored the parent of the insert would report a wrong row here.
    layout.appendItem(gateItem, "Elsewhere", TreeItemType::Part, 900001);
    EXPECT_EQ(inserted.count(), 0) << "an insert under another item is ignored";
    layout.appendItem(layout.itemFromIndex(itemOf(userId)), "Fixture", TreeItemType::Part, 900002);
    ASSERT_EQ(inserted.count(), 1);
    // Argument 1 of rowsInserted is the first new row. It is 2 because the gates hold rows 0 and
    // 1.
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 2);
    EXPECT_EQ(children.rowCount(), 3);
    // The item stays in the tree, under the first gate, but for this list it is gone: the move
    // must show up as a removed row, taking the count from 3 to 2.
    layout.controller().moveItem(layout, 900002, gateA);
    EXPECT_EQ(children.rowCount(), 2) << "a move out of the root";
    EXPECT_EQ(removed.count(), 1);
    layout.controller().removeItem(layout, gateB);
    EXPECT_EQ(removed.count(), 2);
    EXPECT_EQ(children.rowCount(), 1);

    // The earlier setRootId calls also reset the model, so the count starts afresh before the root
    // goes.
    resets.clear();
    layout.controller().removeItem(layout, userId);
    EXPECT_EQ(resets.count(), 1) << "removing the root resets the list";
    EXPECT_EQ(children.rowCount(), 0);
}

TEST_F(EditorModels, ViewsAskingWhileNoStationIsOpenGetNothingInsteadOfAnError)
{
    // Views read the lists while a closing station resets the tree.
    ChildrenListModel children;
    // Both models get their id while the station is open and keep it through the closing below, so
    // their later reads name a station logic that is no longer there.
    children.setRootId(logic());
    SmartComponentModel view;
    view.setComponentId(logic());
    QSignalSpy controllers(&view, &SmartComponentModel::childControllersChanged);
    commands()->clear();
    vtl::smartcomp::ResetSmartComponents();
    vtl::station::Close();
    int rows = -1;
    EXPECT_NO_THROW(rows = children.rowCount());
    EXPECT_EQ(rows, 0);
    // A controller's removal is announced by the station logic's view alone. With the logic gone
    // the handler cannot match its id against it, and has to stay quiet and not throw.
    EXPECT_NO_THROW(emit vtl::broker::SignalBrokerPrivate::inst()->controllerDeleted(5, "C"));
    EXPECT_EQ(controllers.count(), 0);
    // Leaves an open station behind for TearDown, as the other tests do.
    vtl::station::Create(folder / "Again.msln");
}

TEST_F(EditorModels, ChildListsSplitComponentsFromObjectsAndHideTheRoleObject)
{
    // These ids exist as tree rows only; no part is created for them. The object list therefore
    // has to work from the tree and the component's role id.
    const unsigned fixture = 900003, clamp = 900004;
    layout.appendItem(layout.itemFromIndex(itemOf(userId)), "Fixture", TreeItemType::Part, fixture);
    layout.appendItem(layout.itemFromIndex(itemOf(userId)), "Clamp", TreeItemType::Part, clamp);
    ChildComponentListModel components;
    ChildObjectListModel objects;
    components.setComponentId(userId);
    objects.setComponentId(userId);
    ASSERT_EQ(components.rowCount(), 2);
    // Roles 456 and up are the lists' own. 457 gives the picture that belongs to the component's
    // type.
    EXPECT_EQ(components.data(components.index(0, 0), 457).toString(), "qrc:/images/logicgate_compose.svg");
    EXPECT_FALSE(components.data(components.index(0, 0), 458).toString().isEmpty());
    EXPECT_EQ(components.roleNames().value(456), "name");
    EXPECT_EQ(objects.rowCount(), 2);

    // A rename reaches views bound to "name", not only to the display text.
    QSignalSpy changed(&components, &QAbstractItemModel::dataChanged);
    // The tree reports this change for the display role. The list has to add its own role 456 when
    // it passes the change on, or a view bound to the name would keep the old text.
    layout.setData(itemOf(gateA), QStringLiteral("Gate A"), Qt::DisplayRole);
    EXPECT_EQ(components.data(components.index(0, 0), 456).toString(), "Gate A");
    // Argument 2 of dataChanged is the list of changed roles. One matching signal is enough,
    // however many are sent.
    EXPECT_TRUE(std::any_of(changed.begin(), changed.end(),
                            [](const QVariantList& args) { return args.at(2).value<QList<int>>().contains(456); }));

    // The component is changed first and the signal sent second, so that a list reading the
    // component on the signal finds the new role object.
    user->setRoleObject(fixture);
    emit EditSmartComponentModel::inst()->componentRoleChanged(userId, fixture);
    ASSERT_EQ(objects.rowCount(), 1);
    EXPECT_EQ(objects.data(objects.index(0, 0), 456).toString(), "Clamp");
    user->setRoleObject(clamp);
    emit EditSmartComponentModel::inst()->componentRoleChanged(userId, clamp);
    ASSERT_EQ(objects.rowCount(), 1);
    EXPECT_EQ(objects.data(objects.index(0, 0), 456).toString(), "Fixture") << "the old role object returns";

    objects.setComponentId(logic());
    EXPECT_EQ(objects.rowCount(), 0) << "nothing for the station logic";
}

TEST_F(EditorModels, ThePropertyListNamesEachEditorAndGivesEveryRole)
{
    addProperty("Length", "Double", "2.5");
    addProperty("Fixed", "Double", "1", true);
    PropertyListModel list;
    list.setComponentId(userId);
    ASSERT_EQ(list.rowCount(), 2);
    // Keyed by name, so the check does not depend on the order of the rows.
    std::map<QString, QString> sources;
    for (int row = 0; row < 2; ++row)
        sources[list.data(list.index(row), PropertyListModel::NameRole).toString()] =
            list.data(list.index(row), PropertyListModel::SourceRole).toString();
    EXPECT_EQ(sources["Length"], "qrc:/smart/property/DoubleProperty.qml");
    // Both properties are Doubles. Being read-only outweighs the type when the editor is chosen.
    EXPECT_EQ(sources["Fixed"], "qrc:/smart/property/ReadOnlyProperty.qml");

    const QVariantMap row = list.getPropertyModel(0);
    EXPECT_EQ(row.size(), 13);
    for (const char* key : {"index", "id", "name", "type", "source", "description", "readonly", "visible", "value",
                            "displayValue", "unit", "dependent", "isDynamic"})
        EXPECT_TRUE(row.value(key).isValid()) << key;
    EXPECT_TRUE(row.value("isDynamic").toBool());
    // A row past the end still gives a map with the same 13 keys, but with invalid values, so a
    // caller looking up a key finds it in either case.
    const QVariantMap past = list.getPropertyModel(5);
    EXPECT_EQ(past.size(), 13);
    EXPECT_FALSE(past.value("name").isValid());

    // Only an "Index" property has pose choices.
    IndexPropertyValueListModel choices;
    choices.setProperty("componentId", userId);
    // Property 11 is Length, a Double. The model then has no source list at all, which is checked
    // apart from the empty row count.
    choices.setProperty("propertyId", 11u);
    choices.setProperty("dependentValue", 1u);
    EXPECT_EQ(choices.rowCount(), 0);
    EXPECT_EQ(choices.sourceModel(), nullptr);
}

TEST_F(EditorModels, TheConnectionDialogOffersOnlyValidWiresAndIsSetByItsFirstOpening)
{
    addSignal("Start", 2);  // DigitalInput
    addSignal("Done", 3);   // DigitalOutput
    // The model must exist before the pane opens, because it takes its component from the signal.
    CreateSignalConnectionModel model;
    QSignalSpy titles(vtl::gui::SignalAssistant::Get(), &vtl::gui::SignalAssistant::setActionDialogTitle);
    // One id opens the dialog to create a wire. A second id, as further down, names the connection
    // to edit.
    emit vtl::gui::SignalAssistant::Get()->paneOpened({userId});
    EXPECT_TRUE(model.isCreateMode());
    ASSERT_EQ(titles.count(), 1);
    EXPECT_EQ(titles.at(0).at(0).toString(), "Add I/O Connection: UserComponent_1");
    // The component itself comes first and its children follow in tree order. It belongs in the
    // list because its own signals can be ends of an inner wire.
    EXPECT_EQ(entries(model.candidateList()),
              (std::vector<std::pair<QString, uint>>{{"UserComponent_1", userId},
                                                     {"LogicGate_1", gateA},
                                                     {"LogicGate_2", gateB}}));

    model.setSourceObject(userId);
    EXPECT_EQ(values(model.sourceList()), (std::vector<uint>{1})) << "the component's own inputs feed the inside";
    model.setSourceObject(gateA);
    EXPECT_EQ(values(model.sourceList()), (std::vector<uint>{Output}));
    // The targets depend on the source signal as well as on the target object, so both are set
    // before targetList is read.
    model.setSourceSignal(Output);
    model.setTargetObject(gateB);
    EXPECT_EQ(values(model.targetList()), (std::vector<uint>{InputA, InputB}));
    model.setTargetObject(userId);
    EXPECT_EQ(values(model.targetList()), (std::vector<uint>{2})) << "a child's output to the component's output";
    model.setTargetObject(gateB);
    model.setTargetSignal(InputB);
    // The output goes high before the wire exists. InputB can only become 1 if creating the
    // connection also passes on the value already present.
    sdf::SdfManager::Get<SmartComponent>(gateA)->setStaticSignalValue(Output, 1);
    model.create();
    ASSERT_EQ(user->connections().size(), 1u);
    EXPECT_EQ(sdf::SdfManager::Get<SmartComponent>(gateB)->getSignal(InputB)->getDigitalValue(), 1);
    EXPECT_EQ(values(model.targetList()), (std::vector<uint>{InputA})) << "an existing wire is not offered again";

    // A second opening leaves the model as it is.
    emit vtl::gui::SignalAssistant::Get()->paneOpened({gateA, 1u});
    EXPECT_TRUE(model.isCreateMode());
    EXPECT_EQ(model.componentId(), userId);

    // The first opening this model hears carries connection 1, so it starts in edit mode. The
    // older model hears the same signal and has to ignore it.
    CreateSignalConnectionModel editing;
    emit vtl::gui::SignalAssistant::Get()->paneOpened({userId, 1u});
    EXPECT_FALSE(editing.isCreateMode());
    EXPECT_EQ(titles.last().at(0).toString(), "Edit I/O Connection: UserComponent_1");
    ASSERT_NE(editing.connData(), nullptr);
    EXPECT_EQ(editing.connData()->property("dstSignalId").toUInt(), InputB);
    editing.setSourceObject(gateA);
    editing.setSourceSignal(Output);
    editing.setTargetObject(gateB);
    // InputB is taken, but by the very wire being edited. Without that exception the dialog could
    // not show its current target. The creating model above, in contrast, is no longer offered
    // InputB.
    EXPECT_EQ(values(editing.targetList()), (std::vector<uint>{InputA, InputB})) << "its own target stays offered";
    editing.setTargetSignal(InputA);
    editing.modify();
    EXPECT_TRUE(user->getConnection(1)->matchDst(gateB, InputA));
    // Connection id 0 stands for no connection and drops the loaded data.
    editing.setConnectionId(0);
    EXPECT_EQ(editing.connData(), nullptr);

    // Renames rebuild the candidates only for the component and its children.
    QSignalSpy rebuilt(&model, &CreateSignalConnectionModel::candidateObjectsChanged);
    using Broker = vtl::broker::SignalBrokerPrivate;
    // The object gets its name before the signal goes out, since the rebuilt candidates show the
    // object's name.
    sdf::SdfManager::Get(gateB)->setName("Gate B");
    emit Broker::inst()->itemRenamed(gateB, "Gate B");
    ASSERT_EQ(rebuilt.count(), 1);
    EXPECT_EQ(model.candidateList().at(2)->name(), "Gate B");
    // This gate sits beside the user component, not inside it. Creating it may itself cause
    // signals, so the spy is cleared before the rename that must not count.
    const unsigned outside = create(logic(), "LogicGate");
    rebuilt.clear();
    emit Broker::inst()->itemRenamed(outside, "Other");
    EXPECT_EQ(rebuilt.count(), 0);
}

// A wire from a top-level component's output to a controller's input, edited:
// the controller's inputs are offered, and the wire's own stays selectable.
TEST_F(EditorModels, EditingAWireToAControllerOffersTheControllersInputsAndKeepsItsOwn)
{
    const unsigned top = create(logic(), "LogicGate");
    // Signals 1 and 2 are inputs. The output doGo is there to be left out: it cannot be the target
    // of a wire.
    const unsigned robot = standInController("Robot_Sys", {{1, {"diReady", vtl::SignalType::DigitalInput}},
                                                           {2, {"diDone", vtl::SignalType::DigitalInput}},
                                                           {3, {"doGo", vtl::SignalType::DigitalOutput}}})
                               .getId();
    // The arguments are source object and signal, target object and signal, and then the owner.
    // The station logic owns this wire because both ends are top-level.
    vtl::ActionManager::inst()->invokeAction(QStringLiteral("createConnection"), {top, Output, robot, 1u, logic()});
    const auto wires = vtl::smartcomp::StationLogic::inst()->connections();
    ASSERT_EQ(wires.size(), 1u);
    const unsigned wire = wires.front()->getId();

    CreateSignalConnectionModel editing;
    emit vtl::gui::SignalAssistant::Get()->paneOpened({logic(), wire});
    ASSERT_NE(editing.connData(), nullptr);
    EXPECT_EQ(editing.connData()->property("dstObjectId").toUInt(), robot);
    // As the pane sets the loaded ends: the target object, then the source.
    editing.setTargetObject(robot);
    editing.setSourceObject(top);
    editing.setSourceSignal(Output);
    // The free input comes first and the wire's present target is appended, so 2 stands before 1.
    EXPECT_EQ(entries(editing.targetList()),
              (std::vector<std::pair<QString, uint>>{{"diDone", 2}, {"diReady", 1}}))
        << "the other input the rule allows, then the wire's own";

    editing.setTargetSignal(2);
    editing.modify();
    EXPECT_TRUE(vtl::smartcomp::StationLogic::inst()->getConnection(wire)->matchDst(robot, 2));
    // The wire now ends at 2, so 1 is the free input and comes first: the order has turned round.
    EXPECT_EQ(values(editing.targetList()), (std::vector<uint>{1, 2})) << "rebuilt after the change";
}

// Hidden signals are still wired: a gate's InputB under NOT, and the
// component's own input hidden from the values pane.
TEST_F(EditorModels, TheConnectionDialogOffersHiddenSignalsTheRuleAllows)
{
    vtl::ActionManager::inst()->invokeAction(
        QStringLiteral("addComponentSignal"),
        {QVariantMap{{"number", 1}, {"startIndex", 0}, {"step", 1}, {"baseName", "Quiet"}, {"description", ""},
                     {"type", 2}, {"autoReset", false}, {"uiVisible", false}, {"value", 0}},
         userId});
    // Property 1 is the gate's Operator. NOT needs a single input, so the gate hides InputB, and
    // the assertion below makes sure that the test really starts from a hidden signal.
    sdf::SdfManager::Get<SmartComponent>(gateB)->setPropertyValue(1, "NOT");
    ASSERT_FALSE(sdf::SdfManager::Get<SmartComponent>(gateB)->getComponentSignal(InputB)->isVisible());
    ASSERT_FALSE(sdf::SdfManager::Get<SmartComponent>(userId)->getComponentSignal(1)->isVisible());

    CreateSignalConnectionModel model;
    emit vtl::gui::SignalAssistant::Get()->paneOpened({userId});
    model.setSourceObject(userId);
    EXPECT_EQ(values(model.sourceList()), (std::vector<uint>{1})) << "its own hidden input feeds the inside";
    model.setSourceObject(gateA);
    model.setSourceSignal(Output);
    model.setTargetObject(gateB);
    EXPECT_EQ(values(model.targetList()), (std::vector<uint>{InputA, InputB}));
}

TEST_F(EditorModels, TheBindingDialogOffersOnlyPropertiesOfTheSameTypeAndPresetsAnEdit)
{
    addProperty("Length", "Double", "2.5");
    addProperty("Label", "String", "x");
    CreateBindingPaneModel model;
    // With no component set, the four positions are present and zero; a dialog can read them
    // before it is filled.
    EXPECT_EQ(model.indexes(), (QList<uint>{0, 0, 0, 0}));
    model.setProperty("componentId", userId);
    ASSERT_EQ(model.candidateList().size(), 3);
    model.setProperty("sourceObjectId", userId);
    // Property 11 is Length, a Double, which leaves only Delay of the gate. Property 12, the
    // String Label, leaves only Operator.
    model.setProperty("sourcePropertyId", 11u);
    model.setProperty("targetObjectId", gateA);
    EXPECT_EQ(entries(model.targetList()), (std::vector<std::pair<QString, uint>>{{"Delay", 2}}));
    model.setProperty("sourcePropertyId", 12u);
    EXPECT_EQ(entries(model.targetList()), (std::vector<std::pair<QString, uint>>{{"Operator", 1}}));

    vtl::ActionManager::inst()->invokeAction(QStringLiteral("createPropertyBinding"),
                                             {userId, 11u, gateB, 2u, userId});
    // The new binding is the component's only one, so front() finds it.
    const unsigned binding = user->bindings().front()->getId();
    CreateBindingPaneModel editing;
    editing.setProperty("componentId", userId);
    editing.setProperty("bindingId", binding);
    // The loaded ends come unannounced; the dialog announces them.
    EXPECT_EQ(editing.property("sourceObjectId").toUInt(), userId);
    // Each end is written as 0 and then as its loaded id, so that both writes are real changes and
    // the lists depending on it are rebuilt. The order matters: the targets can be worked out only
    // once the source object and property are known.
    for (const char* end : {"sourceObjectId", "sourcePropertyId", "targetObjectId"}) {
        const QVariant loaded = editing.property(end);
        editing.setProperty(end, 0u);
        editing.setProperty(end, loaded);
    }
    // The rebuilds above must not lose the loaded target property.
    EXPECT_EQ(editing.property("targetPropertyId").toUInt(), 2u);
    EXPECT_EQ(values(editing.targetList()), (std::vector<uint>{2u})) << "the bound property stays offered";
    // Positions: the component, Length among its properties, the second gate, Delay.
    const QList<uint> positions = editing.indexes();
    ASSERT_EQ(positions.size(), 4);
    EXPECT_EQ(positions[0], 0u);
    // The second position is checked by looking it up in the source list, since what has to hold
    // is that it leads to property 11.
    EXPECT_EQ(editing.sourceList().at(int(positions[1]))->value(), 11u);
    EXPECT_EQ(positions[2], 2u);
    EXPECT_EQ(positions[3], 0u);
}

// A list emptied by a rebuild is announced like a filled one: a dialog that
// kept its old entries would offer objects that are gone.
TEST_F(EditorModels, ListsEmptiedByARebuildAreAnnounced)
{
    CreateSignalConnectionModel wires;
    emit vtl::gui::SignalAssistant::Get()->paneOpened({userId});
    wires.setSourceObject(gateA);
    wires.setSourceSignal(Output);
    wires.setTargetObject(gateB);
    // The list has to be filled first; otherwise the emptying below would be no change. The spy is
    // created after this point and so counts the emptying alone.
    ASSERT_EQ(values(wires.targetList()), (std::vector<uint>{InputA, InputB}));
    QSignalSpy targetSignals(&wires, &CreateSignalConnectionModel::targetSignalsChanged);
    // Signal id 0 means that no source is chosen, and without a source no target can be valid.
    wires.setSourceSignal(0);
    EXPECT_TRUE(wires.targetList().isEmpty());
    EXPECT_EQ(targetSignals.count(), 1) << "targetSignalsChanged after the targets were emptied";
    QSignalSpy sourceSignals(&wires, &CreateSignalConnectionModel::sourceSignalsChanged);
    wires.setSourceObject(0);
    EXPECT_TRUE(wires.sourceList().isEmpty());
    EXPECT_EQ(sourceSignals.count(), 1) << "sourceSignalsChanged after the sources were emptied";

    addProperty("Length", "Double", "2.5");
    CreateBindingPaneModel bindings;
    bindings.setProperty("componentId", userId);
    bindings.setProperty("sourceObjectId", userId);
    bindings.setProperty("sourcePropertyId", 11u);
    // The Double Length matches the gate's Delay, which fills the list that property id 0 empties
    // again below.
    bindings.setProperty("targetObjectId", gateA);
    ASSERT_FALSE(bindings.targetList().isEmpty());
    QSignalSpy targetProperties(&bindings, &CreateBindingPaneModel::targetPropertiesChanged);
    bindings.setProperty("sourcePropertyId", 0u);
    EXPECT_TRUE(bindings.targetList().isEmpty());
    EXPECT_EQ(targetProperties.count(), 1) << "targetPropertiesChanged after the targets were emptied";
}

TEST_F(EditorModels, SignalModelsResolveOnceBothIdsAreSetAndFollowValueAndEdits)
{
    addSignal("Level", 0);  // AnalogInput
    addSignal("Word", 4);   // GroupInput
    ComponentSignalModel late;
    // The ids are set in the wrong order on purpose: the lookup happens when the signal id is
    // written, and the component is still unknown here.
    late.setSignalId(InputA);
    late.setProperty("componentId", gateA);
    EXPECT_EQ(late.name(), "") << "written after the signal id, the component id resolves nothing";
    QSignalSpy values(&late, &SignalBaseModel::valueChanged);
    // The same signal id is written a second time. It must not be skipped as unchanged, because
    // this write is the one that finds the signal.
    late.setSignalId(InputA);
    EXPECT_EQ(late.name(), "InputA");
    EXPECT_EQ(late.type(), "Digital");
    EXPECT_TRUE(late.isVisible());
    EXPECT_EQ(values.count(), 1);
    sdf::SdfManager::Get<SmartComponent>(gateA)->setStaticSignalValue(InputA, 1);
    EXPECT_EQ(late.value(), 1);
    EXPECT_EQ(values.count(), 2) << "the broker's value change reaches it";
    // Each of the two signals matches only half of the pair: the right component with the wrong
    // signal id, then the right signal id on the other gate.
    emit EditSmartComponentModel::inst()->scSignalValueChanged(InputB, gateA);
    emit EditSmartComponentModel::inst()->scSignalValueChanged(InputA, gateB);
    EXPECT_EQ(values.count(), 2) << "only its own signal's changes";

    ComponentSignalModel analog, group;
    // Here the component id goes in first, so a single write of the signal id is enough.
    for (auto* model : {&analog, &group})
        model->setProperty("componentId", userId);
    analog.setSignalId(1);
    group.setSignalId(2);
    EXPECT_EQ(analog.type(), "Analog");
    EXPECT_EQ(group.type(), "Group");
    EXPECT_FALSE(group.autoReset());
}

TEST_F(EditorModels, TheComponentViewModelFollowsItsComponent)
{
    SmartComponentModel view;
    view.setComponentId(gateA);
    // The guarded pointer turns null when its object is deleted, which shows that the second read
    // replaces the first result. A plain pointer taken from cardPosition is good only until the
    // next read.
    QPointer<QObject> first = view.cardPosition();
    ASSERT_NE(first, nullptr);
    // A card that has not been placed is marked by exist being false, not by its coordinates,
    // which could be real ones.
    EXPECT_FALSE(first->property("exist").toBool());
    EXPECT_NE(view.cardPosition(), nullptr);
    EXPECT_TRUE(first.isNull()) << "each read makes a new card position and deletes the one before";
    QSignalSpy moved(&view, &SmartComponentModel::cardMoved);
    view.setCardPosition(120, 40);
    EXPECT_EQ(moved.count(), 1);
    QObject* placed = view.cardPosition();
    EXPECT_EQ(placed->property("x").toInt(), 120);
    EXPECT_EQ(placed->property("y").toInt(), 40);
    EXPECT_TRUE(placed->property("exist").toBool());
    EXPECT_EQ(view.inputSignals(), (QList<uint>{InputA, InputB}));
    EXPECT_EQ(view.outputSignals(), (QList<uint>{Output}));
    EXPECT_EQ(view.roleObject(), nullptr) << "a gate is no aggregation";

    // The same id again announces the five again.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    // These five are announced even though the id does not change. The role object is not among
    // them and is watched separately.
    for (auto notify : {&SmartComponentModel::componentIdChanged, &SmartComponentModel::nameChanged,
                        &SmartComponentModel::cardMoved, &SmartComponentModel::propertiesChanged,
                        &SmartComponentModel::signalsChanged})
        spies.push_back(std::make_unique<QSignalSpy>(&view, notify));
    QSignalSpy roles(&view, &SmartComponentModel::roleObjectChanged);
    view.setComponentId(gateA);
    for (const auto& spy : spies)
        EXPECT_EQ(spy->count(), 1);
    EXPECT_EQ(roles.count(), 0);

    // Controllers matter only to the station logic's view.
    QSignalSpy controllers(&view, &SmartComponentModel::childControllersChanged);
    SmartComponentModel logicView;
    logicView.setComponentId(logic());
    QSignalSpy logicControllers(&logicView, &SmartComponentModel::childControllersChanged);
    using Broker = vtl::broker::SignalBrokerPrivate;
    // The broker tells both views. Only the one showing the station logic passes it on, once for
    // the addition and once for the removal. No controller 777 exists, so the views cannot depend
    // on finding it.
    emit Broker::inst()->controllerAdded(777);
    emit Broker::inst()->controllerDeleted(777, "C");
    EXPECT_EQ(controllers.count(), 0);
    EXPECT_EQ(logicControllers.count(), 2);

    // Wires of the aggregation, in firing order, and changes to them.
    SmartComponentModel userView;
    userView.setComponentId(userId);
    QSignalSpy wires(&userView, &SmartComponentModel::signalConnectionsChanged);
    // The call is repeated with the same ends, and only the first one may make a wire.
    userView.createConnection(gateA, Output, gateB, InputA);
    userView.createConnection(gateA, Output, gateB, InputA);
    EXPECT_EQ(wires.count(), 1) << "an existing connection is not made twice";
    auto list = userView.signalConnections();
    // A QQmlListProperty is read through its function pointers, which take the list itself as
    // their first argument.
    ASSERT_EQ(list.count(&list), 1);
    EXPECT_EQ(list.at(&list, 0)->property("dstAttributeId").toUInt(), InputA);
    // A move changes the firing order only: the wires drawn stay the same.
    emit EditSmartComponentModel::inst()->signalConnectionMoved(list.at(&list, 0)->property("id").toUInt(), userId);
    EXPECT_EQ(wires.count(), 1) << "a moved connection redraws nothing";
    QSignalSpy bindings(&userView, &SmartComponentModel::propertyConnectionsChanged);
    // Property 2 is the Double Delay and property 1 the String Operator. The mismatched pair is
    // refused without a signal, so the matching pair below gives the first count.
    userView.createBinding(gateA, 2, gateB, 1);
    EXPECT_EQ(bindings.count(), 0) << "a Double is not bound to a String";
    userView.createBinding(gateA, 2, gateB, 2);
    EXPECT_EQ(bindings.count(), 1);
    commands()->undo();
    // Undoing deletes the binding and is announced just like creating it, which brings the count
    // to 2.
    EXPECT_EQ(bindings.count(), 2);
    EXPECT_TRUE(userView.isValueValid(0, "anything"));
    const QVariantMap parent = userView.getComponentParent(gateA).toMap();
    EXPECT_EQ(parent.value("id").toUInt(), userId);
    EXPECT_EQ(parent.value("name").toString(), "UserComponent_1");

    // The property list, and a table over it, follow added and deleted
    // properties.
    DynamicPropertyTableModel shown;
    // The table is attached once and not again, so it follows only if the list handed out here is
    // itself updated when a property is added or deleted.
    shown.setSourceModel(userView.properties());
    QSignalSpy properties(&userView, &SmartComponentModel::propertiesChanged);
    QSignalSpy resets(&shown, &QAbstractItemModel::modelReset);
    addProperty("Reach", "Int32", "3");
    EXPECT_EQ(properties.count(), 1);
    ASSERT_EQ(shown.rowCount(), 1);
    EXPECT_EQ(shown.index(0, 0).data().toString(), "Reach");
    // How often the table resets for one new property is left open; it has to happen at least
    // once.
    EXPECT_GE(resets.count(), 1);
    commands()->undo();
    EXPECT_EQ(shown.rowCount(), 0);
    EXPECT_EQ(userView.properties()->rowCount(), 0);
}

TEST_F(EditorModels, TheTooltipDescribesTheTypeAndEscapesStationTexts)
{
    SmartComponentModel view;
    const QString gate = view.getDetail(gateA);
    EXPECT_TRUE(gate.startsWith("<p style='margin-bottom: 7px;'>" +
                                EditSmartComponentModel::inst()->getInternalCompDesc("LogicGate") + "</p>"));
    for (const char* part : {">Properties:</p>", ">Input:</p>", ">Output:</p>",
                             "<p style='margin: 0; line-height: 1.22;'>Delay (Double) \u2014 "})
        EXPECT_TRUE(gate.contains(QString::fromUtf8(part))) << part;

    const QString empty = view.getDetail(userId);
    // A section without entries loses its heading too. The user component has no properties or
    // signals of its own yet.
    EXPECT_FALSE(empty.contains("Properties:"));
    EXPECT_FALSE(empty.contains("Input:"));
    // A property name is free text, while the tooltip is HTML. The name has to arrive escaped, or
    // its tags would act as formatting.
    addProperty("<b>Bold</b>", "Double", "1");
    const QString named = view.getDetail(userId);
    EXPECT_TRUE(named.contains("&lt;b&gt;Bold&lt;/b&gt;"));
    EXPECT_FALSE(named.contains("<b>"));
}

} // namespace
} // namespace smartaddontest
