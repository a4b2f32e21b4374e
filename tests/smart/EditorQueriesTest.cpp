// The component editor's questions about components by id, and the object
// it takes from the object tree for a reference property.
#include "SmartAddonTestSupport.h"

#include "plugins/smart/model/EditSmartComponentModel.h"
#include "plugins/smart/model/ListModels.h"

#include "esys/ActionManager.h"
#include "layout/LayoutApi.h"
#include "qmlgui/model/TreeModel.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "smartcomp/Aggregation.h"
#include "smartcomp/Property.h"

#include <QItemSelectionModel>

namespace smartaddontest {
namespace {

using plugin::smart::EditSmartComponentModel;
using vtl::gui::TreeItemType;
using vtl::smartcomp::StationLogic;

// Asks the editor model about components by id, with ids of the right kind, of another kind and of
// nothing, and expects empty answers, not errors, for the last two. Components are created by
// undoable actions, while parts and tools are put straight into the layout and noted in held, so
// teardown first undoes the commands and then removes what is held. SelectObject builds on the
// same fixture and adds a small object tree with a selection hub, through which selectObject finds
// what the user picked.
class EditorQueries : public SmartStation {
protected:
    void TearDown() override
    {
        auto* commands = vtl::CommandManager::inst();
        // The undo runs before the held objects are removed, so the commands are taken back while
        // the parts they may refer to still exist.
        while (commands->canUndo())
            commands->undo();
        // Going backwards takes an object away before any that was created earlier, such as its
        // parent. An object that is already gone is skipped.
        for (auto it = held.rbegin(); it != held.rend(); ++it)
            if (sdf::SdfManager::ExistsAs(*it))
                vtl::layout::RemoveAsChild(*it);
        SmartStation::TearDown();
    }
    unsigned create(unsigned parent, const char* type)
    {
        return korvelle::test::InvokeAndFindComponent(QStringLiteral("createSmartComponent"),
                                                      {parent, QString::fromLatin1(type)});
    }
    // Makes a part without a command, so an undo does not remove it and its id goes into held. The
    // parent is written before CreatePart is given the element. Parent 0 makes a top-level part.
    unsigned partIn(unsigned parent, const std::string& name)
    {
        const unsigned id = sdf::SdfManager::GenerateNextId();
        auto element = vtl::GetStationElem()->appendObject("part", id, name);
        element->Set("parent", parent);
        vtl::layout::CreatePart(element);
        held.push_back(id);
        return id;
    }
    static unsigned logic() { return StationLogic::inst()->getId(); }
    static EditSmartComponentModel* model() { return EditSmartComponentModel::inst(); }

    std::vector<unsigned> held;
};

// QML and queued connections reach the editor model's signals and
// invokables through its meta-object, in this order; the checks that the
// models call directly stay out of it.
TEST(EditorModelMetaObject, SignalsThenInvokablesInTheirOrder)
{
    // selectObject is listed twice because its property id has a default value: Qt's meta-object
    // holds one entry for each way of calling such a method.
    const QStringList expected{
        "scFirstCreated", "cardPositionChanged", "signalConnectionCreated", "signalConnectionDeleted",
        "signalConnectionModified", "propertyConnectionCreated", "propertyConnectionDeleted",
        "propertyConnectionModified", "signalConnectionMoved", "smartComponentUpdated", "componentSignalCreated",
        "componentSignalDeleted", "componentSignalModified", "componentPropertyCreated", "componentPropertyDeleted",
        "componentPropertyModified", "notifyScPropertyValueChanged", "scPropertyValueChanged",
        "scSignalValueChanged", "componentRoleChanged", "recentListChanged",
        // 21 onwards
        "setDSignalValue", "setPropertyValue", "getSignalName", "getPropertyName", "getComponentName",
        "getComponentSignalValue", "isUserComponent", "getDisplayVec3", "getMechanismPose", "getEnumPropertyList",
        "getMechanismId", "selectObject", "selectObject", "getObjectPropertyDisplayName", "getObjectPath",
        "getTypeString", "isSmartComponent", "getDependentPropId", "getInternalCompDesc",
        "getTreeViewDelegateImage", "canSetPose"};
    const QMetaObject& meta = EditSmartComponentModel::staticMetaObject;
    QStringList names;
    // Starting at methodOffset leaves out the methods inherited from QObject, so index 0 is the
    // class's first signal.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        names << QString::fromLatin1(meta.method(i).name());
    ASSERT_GE(names.size(), expected.size());
    // Only the beginning is compared. New methods may follow at the end, but one inserted earlier
    // would shift the indexes after it and fail here. Joined into one text, a difference shows up
    // with its neighbours.
    EXPECT_EQ(names.mid(0, expected.size()).join(' ').toStdString(), expected.join(' ').toStdString());
    for (const char* hidden : {"canCreateConnection", "canCreateBinding", "canReferenceObject", "closeEditor",
                               "isCreatableType"})
        EXPECT_FALSE(names.contains(QString::fromLatin1(hidden))) << hidden;
}

TEST_F(EditorQueries, NamesValuesAndKindsOfComponents)
{
    const unsigned user = create(logic(), "UserComponent");
    const unsigned gate = create(user, "LogicGate");
    const unsigned attacher = create(user, "Attacher");
    const unsigned part = partIn(0, "Table");
    // Input 11 is set and 12 is left alone, so the two value checks below can tell the inputs
    // apart.
    sdf::SdfManager::Get<vtl::smartcomp::SmartComponent>(gate)->setStaticSignalValue(11, 1);

    EXPECT_EQ(model()->getComponentName(gate), "LogicGate_1");
    EXPECT_EQ(model()->getSignalName(gate, 13), "Output");
    EXPECT_EQ(model()->getPropertyName(attacher, 3), "Mount");
    EXPECT_EQ(model()->getComponentSignalValue(11, gate), 1);
    EXPECT_EQ(model()->getComponentSignalValue(12, gate), 0);
    EXPECT_TRUE(model()->isUserComponent(user));
    EXPECT_FALSE(model()->isUserComponent(gate));
    EXPECT_TRUE(model()->isSmartComponent(gate));
    EXPECT_FALSE(model()->isSmartComponent(part));
    EXPECT_FALSE(model()->isSmartComponent(123456));
    EXPECT_EQ(model()->getTypeString(gate), "LogicGate");
    EXPECT_TRUE(model()->canSetPose(user));
    EXPECT_FALSE(model()->canSetPose(gate));
    EXPECT_FALSE(model()->getInternalCompDesc("LogicGate").isEmpty());
    EXPECT_TRUE(model()->getInternalCompDesc("NoSuchType").isEmpty());
    EXPECT_EQ(model()->getDependentPropId(gate, 1), 0u);

    // Ids of another kind or of nothing give the empty answers.
    EXPECT_EQ(model()->getComponentName(part), "");
    EXPECT_EQ(model()->getComponentName(123456), "");
    EXPECT_EQ(model()->getPropertyName(gate, 99), "");
    EXPECT_EQ(model()->getSignalName(part, 1), "");
    EXPECT_FALSE(model()->isUserComponent(123456));
    EXPECT_EQ(model()->getMechanismId(gate), 0u) << "a gate is no pose mover";
    EXPECT_TRUE(model()->getMechanismPose(part).isEmpty()) << "a part is no mechanism";
    EXPECT_TRUE(model()->getMechanismPose(123456).isEmpty());
    EXPECT_EQ(model()->getDisplayVec3(1, 2, 3, part, 4, {}), QVector3D());
    // The last argument is the aggregation that would own the wire; an id that names nothing
    // cannot own one.
    EXPECT_FALSE(EditSmartComponentModel::canCreateConnection(gate, 13, attacher, 11, 123456)) << "no aggregation";
    EXPECT_FALSE(EditSmartComponentModel::canCreateConnection(gate, 13, 123456, 11, user));
    EXPECT_FALSE(EditSmartComponentModel::canCreateBinding(gate, 1, 123456, 1, user));
    EXPECT_FALSE(EditSmartComponentModel::canCreateBinding(part, 1, attacher, 1, user));
    // Property 3 exists, as its name Mount shows above, so the missing property 99 is what decides
    // here.
    EXPECT_FALSE(EditSmartComponentModel::canCreateBinding(attacher, 3, attacher, 99, user)) << "no property 99";
    EXPECT_FALSE(model()->canReferenceObject(part, 123456));
    // Edits of nothing are refused quietly and push no undo step.
    auto* commands = vtl::CommandManager::inst();
    // The creations above have already filled the history, so the count is compared with its value
    // here and not with zero.
    const int steps = commands->count();
    model()->setDSignalValue(123456, 1, 1);
    model()->setDSignalValue(part, 1, 1);
    model()->setPropertyValue(123456, {{"1", "x"}});
    model()->setPropertyValue(part, {{"1", "x"}});
    EXPECT_EQ(commands->count(), steps);
}

TEST_F(EditorQueries, APickedPointReachesTheComponentWithThePanesValues)
{
    // The attacher shows a picked world point in its parent's frame, so a
    // parent at (100, 0, 0) turns (150, 20, 5) into (50, 20, 5).
    const unsigned attacher = create(logic(), "Attacher");
    const unsigned parent = part("Carrier", turned(100, 0, 0, 0))->getId();
    // The carrier is passed as the pane's value for property 1 and is not stored in the attacher.
    // The result is right only if the given values are used in place of the component's own: 150 -
    // 100 = 50, with y and z unchanged.
    const QVariantMap values{{"1", QString::number(parent)}};
    const QVector3D shown = model()->getDisplayVec3(150, 20, 5, attacher, 4, values);
    EXPECT_NEAR(shown.x(), 50, 1e-4);
    EXPECT_NEAR(shown.y(), 20, 1e-4);
    EXPECT_NEAR(shown.z(), 5, 1e-4);
}

TEST_F(EditorQueries, AMechanismsPosesAreListedHomeFirst)
{
    const unsigned bare = sdf::SdfManager::GenerateNextId();
    // This tool has no pose list in its element. Asking for its poses still gives the home pose,
    // and adds the empty list to the element.
    vtl::layout::CreateTool(vtl::GetStationElem()->appendObject("tool", bare, "Bare"));
    held.push_back(bare);
    const unsigned gripper = sdf::SdfManager::GenerateNextId();
    auto element = vtl::GetStationElem()->appendObject("tool", gripper, "Gripper");
    // The poses are written into the element before the tool is created from it. With the home
    // pose in front, these two come out at rows 1 and 2.
    for (const char* name : {"Open", "Closed"})
        element->touch("mechanism_poses")->append("common_pose")->Set("name", std::string(name));
    vtl::layout::CreateTool(element);
    held.push_back(gripper);

    const QString home = EditSmartComponentModel::tr("home_pose");
    EXPECT_EQ(model()->getMechanismPose(bare), QStringList{home});
    EXPECT_TRUE(sdf::SdfManager::Get(bare)->getElement()->exists("mechanism_poses")) << "made, empty";
    EXPECT_EQ(model()->getMechanismPose(gripper), (QStringList{home, "Open", "Closed"}));

    // An "Index" property offers the poses of the mechanism it depends on.
    const unsigned user = create(logic(), "UserComponent");
    vtl::ActionManager::inst()->invokeAction(
        QStringLiteral("addComponentProperty"),
        {QVariantMap{{"name", "Pose"}, {"description", ""}, {"type", "Index"}, {"value", "0"}, {"isReadOnly", false},
                     {"isHidden", false}},
         user});
    plugin::smart::IndexPropertyValueListModel choices;
    choices.setProperty("componentId", user);
    // Property 11 is the first one added to the user component, the Index property just created.
    choices.setProperty("propertyId", 11u);
    EXPECT_EQ(choices.rowCount(), 0) << "no dependent value yet";
    choices.setProperty("dependentValue", gripper);
    ASSERT_EQ(choices.rowCount(), 3);
    EXPECT_EQ(choices.data(choices.index(2, 0), Qt::UserRole + 1).toString(), "Closed");
    EXPECT_EQ(choices.roleNames().value(Qt::UserRole + 1), "value");
    // The choices were filled by the gripper. An id that names no mechanism has to empty them
    // again and not leave the old poses standing.
    choices.setProperty("dependentValue", 123456u);
    EXPECT_EQ(choices.rowCount(), 0) << "a value naming no mechanism";
}

// Selecting rows of a small object tree through the real selection hub.
class SelectObject : public EditorQueries {
protected:
    // The selection model needs the tree and the hub needs both, so they are built in that order
    // and connected last. The empty callback takes the place of selecting in the scene, which
    // these tests do not have.
    void SetUp() override
    {
        EditorQueries::SetUp();
        hub = std::make_unique<vtl::gui::TreeSelectionModel>();
        hub->setSceneSelection([](const std::vector<unsigned>&) {});
        previousHub = std::exchange(vtl::gui::gTreeSelectionModel, hub.get());
        selection = std::make_unique<QItemSelectionModel>(&tree);
        hub->addSelectionModelMap(&tree, selection.get());
        hub->setSourceModel(&tree);
    }
    void TearDown() override
    {
        // The global goes back to the earlier hub before this one is destroyed, so it does not
        // point at a deleted object during the base teardown.
        vtl::gui::gTreeSelectionModel = previousHub;
        selection.reset();
        hub.reset();
        EditorQueries::TearDown();
    }
    // Every row is put at the top of the tree, even for an object that lies inside a component.
    // The tree therefore says nothing about parents, and selectObject has to learn them from the
    // objects.
    void row(unsigned id, TreeItemType type)
    {
        tree.appendItem(tree.itemFromIndex({}), QString::number(id), type, id);
    }
    void select(const std::vector<unsigned>& ids)
    {
        // Cleared first, so one case does not add to the selection of the case before it.
        hub->clearSelection();
        for (const unsigned id : ids)
            hub->selectById(id, &tree, QItemSelectionModel::Select);
    }

    vtl::gui::TreeModel tree;
    std::unique_ptr<vtl::gui::TreeSelectionModel> hub;
    std::unique_ptr<QItemSelectionModel> selection;
    vtl::gui::TreeSelectionModel* previousHub = nullptr;
};

TEST_F(SelectObject, TakesOneAcceptableObjectTheStationAsZeroAndRefusesTheRest)
{
    const unsigned user = create(logic(), "UserComponent");
    const unsigned attacher = create(user, "Attacher");
    const unsigned gate = create(user, "LogicGate");
    const unsigned sibling = partIn(user, "Fixture");
    const unsigned top = partIn(0, "Table");
    const unsigned other = create(logic(), "UserComponent");
    const unsigned elsewhere = partIn(other, "Elsewhere");
    row(1, TreeItemType::Station);
    for (const unsigned id : {user, attacher, gate, other})
        row(id, TreeItemType::SmartComponent);
    for (const unsigned id : {sibling, top, elsewhere})
        row(id, TreeItemType::Part);

    struct Case {
        std::vector<unsigned> selected;
        // Property 0 asks without a particular property, so only the general rules for references
        // apply. With property 1 the gate is refused, while with 0 it is accepted.
        unsigned propertyId;
        int expected;
        const char* what;
    };
    // The two special answers must stay distinct: 0 is the station, a valid choice, and -1 is a
    // refusal. The attacher lies inside the first user component, which makes Fixture its sibling
    // and Elsewhere a stranger.
    const Case cases[] = {
        {{}, 0, -1, "nothing selected"},
        {{top, sibling}, 0, -1, "two selected"},
        {{1}, 1, 0, "the station"},
        {{attacher}, 0, -1, "the component itself"},
        {{top}, 1, int(top), "a top-level part"},
        {{sibling}, 2, int(sibling), "a child of the enclosing aggregation"},
        {{elsewhere}, 0, -1, "a part inside another user component"},
        {{gate}, 1, -1, "a gate is no object to attach to"},
        {{gate}, 0, int(gate), "without a property any referable object goes"},
    };
    for (const auto& c : cases) {
        select(c.selected);
        EXPECT_EQ(model()->selectObject(attacher, c.propertyId), c.expected) << c.what;
    }

    // The global is emptied only for this one call and set again right after it.
    vtl::gui::gTreeSelectionModel = nullptr;
    EXPECT_EQ(model()->selectObject(attacher), -1) << "no object tree";
    vtl::gui::gTreeSelectionModel = hub.get();
}

} // namespace
} // namespace smartaddontest
