// Mechanisms made from station parts and taken apart again, directly and
// through the commands and the plug-in's actions.
#include "ModelingFixture.h"

#include "plugins/modeling/MechanismManager.h"
#include "plugins/modeling/ModelingAddon.h"
#include "plugins/modeling/command/MechanismCommands.h"

#include "layout/MechanismTestSupport.h"
#include "support/ControllerStub.h"
#include "support/StationXml.h"

#include "esys/ActionManager.h"
#include "layout/AttachmentManager.h"
#include "layout/Body.h"
#include "layout/Link.h"
#include "layout/Manipulator.h"
#include "layout/Part.h"
#include "layout/Tool.h"
#include "sdformat/SDF.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

#include <algorithm>
#include <memory>

namespace {

using namespace modelingtest;
using plugin::modeling::MechanismManager;

// Ids of the fixture's objects.
constexpr unsigned kPart = 300;       // top level, one brep body 301
constexpr unsigned kAssembly = 310;   // holds the assembly 320, which holds part 330 (stl body 331)
constexpr unsigned kInner = 320;
constexpr unsigned kNested = 330;
constexpr unsigned kTool = 400;       // link 401 lists kPart and kAssembly
constexpr unsigned kLink = 401;
constexpr unsigned kRobot = 500;      // links 501, 502, joint 511, wrist 520
constexpr unsigned kWrist = 520;

// The type decides three things at once: the material name, the file_type text and the extension
// in the uri. bodyXml(331, "stl") gives material MeshBody and a uri ending in Body_331.stl, while
// "brep" gives Body. Dismantling is later expected to bring back exactly these material names.
std::string bodyXml(unsigned id, const char* type)
{
    return "<body id=\"" + std::to_string(id) + "\"><name>Body</name><visual><material><name>" +
           (std::string(type) == "brep" ? "Body" : "MeshBody") + "</name></material></visual><geometry><file_type>" +
           type + "</file_type><uri>station://data/Body_" + std::to_string(id) + "." + type + "</uri></geometry></body>";
}

// Parses the fragment inside a complete sdf document, then cuts the element loose so that it has
// no parent, which is the state in which the tests hand it to CreateMechanism. The returned
// shared_ptr keeps the element alive once the local document is gone. The tag has to name the
// fragment's outermost element.
std::shared_ptr<sdf::Element> detached(const std::string& xml, const char* tag)
{
    auto document = sdf::SDF::ReadSdfFromString("<?xml version=\"1.0\"?><sdf version=\"1.0\"><station>" + xml +
                                                 "</station></sdf>");
    auto element = document->Root()->get("station")->get(tag);
    element->removeFromParent();
    return element;
}

// The pose is a shift of (100, 0, 50) with a quarter turn about z, the quaternion written w first.
// The turn matters: with a shift alone, composing the poses in the wrong order would give the same
// result and go unnoticed. The link has no pose of its own, so the tool's pose is the whole offset
// of its members.
std::shared_ptr<sdf::Element> toolElement()
{
    return detached("<tool id=\"400\"><name>Gripper</name><pose>100 0 50 0.7071067811865476 0 0 0.7071067811865476</pose>"
                    "<link id=\"401\"><name>Base</name><child>300</child><child>310</child></link>"
                    "<tooldata id=\"402\"><name>TCP</name></tooldata></tool>",
                    "tool");
}

// Neither link lists a child, so creating this robot moves no station part and logs no "removed"
// entry. The wrist hangs on 502, the link that joint 511 moves.
std::shared_ptr<sdf::Element> robotElement()
{
    return detached("<manipulator id=\"500\"><name>Robot</name>"
                    "<link id=\"501\"><name>L0</name></link><link id=\"502\"><name>L1</name></link>"
                    "<joint id=\"511\"><name>J1</name><index>1</index><parent>501</parent><child>502</child>"
                    "<limit><lower>-170</lower><upper>170</upper></limit></joint>"
                    "<wrist id=\"520\"><name>Wrist</name><parent>502</parent><pose>0 0 500 1 0 0 0</pose></wrist>"
                    "</manipulator>",
                    "manipulator");
}

class StubController : public testsupport::ControllerStub
{
public:
    // The id turns up again in the expected "removeController:50" entry.
    unsigned getId() const override { return 50; }
};

// Reads the name from the registered layout object, not from the XML text, so the body must be
// registered when this is called.
std::string material(unsigned bodyId)
{
    return sdf::SdfManager::Get<vtl::layout::Body>(bodyId)->getMaterialName();
}

class MechanismManagerTest : public StationTest
{
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        // Plate and Outer have no parent entry and so start at the top level with parent id 0. The
        // nesting below Outer is written from both sides, as child in the holder and as parent in
        // the member.
        korvelle::test::AppendToStation(
            "<part id=\"300\"><name>Plate</name><pose>200 50 10 1 0 0 0</pose>" + bodyXml(301, "brep") + "</part>"
            "<assembly id=\"310\"><name>Outer</name><pose>0 100 0 1 0 0 0</pose><child>320</child></assembly>"
            "<assembly id=\"320\"><name>Inner</name><parent>310</parent><child>330</child></assembly>"
            "<part id=\"330\"><name>Pin</name><parent>320</parent>" + bodyXml(331, "stl") + "</part>");
        // Built again with the objects just added, as an opened station is.
        vtl::layout::ResetLayout();
        vtl::layout::Layout::inst();
        // Comes after the layout has been rebuilt, so the add-on starts with the station's objects
        // in place.
        addon = std::make_unique<plugin::modeling::ModelingAddon>();
        addon->extensionsInitialized();
    }

    std::unique_ptr<plugin::modeling::ModelingAddon> addon;
    // take() hands over the entries logged since the previous take(), so each expected list covers
    // only the steps between two calls.
    LayoutEvents events;
};

TEST_F(MechanismManagerTest, CreateMovesMembersUnderTheLinkAndDismantleBringsThemBack)
{
    // Read before the creation, because afterwards GetPose gives the pose relative to the link.
    const Pose world = sdf::GetPose(kPart);
    auto element = toolElement();
    MechanismManager::CreateMechanism(element);

    auto* tool = sdf::SdfManager::Get<vtl::layout::Tool>(kTool);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(element->parent(), vtl::GetStationElem());
    // This pointer is used again after the dismantling: the part is moved between parents and
    // stays the same object throughout.
    auto* part = sdf::SdfManager::Get<vtl::layout::Part>(kPart);
    // The parent is recorded in three places, the object tree, the visual tree and the XML
    // element, and all three have to agree.
    EXPECT_EQ(part->getObjParentId(), kLink);
    EXPECT_EQ(part->getVisParentId(), kLink);
    EXPECT_EQ(part->getElement()->asUInt("parent"), kLink);
    // With P at (200, 50, 10) and the tool at (100, 0, 50), the difference is (100, 50, -40).
    // Turning it back by 90 degrees about z gives (50, -100, -40). The reverse order P∘M⁻¹ would
    // give (200, 150, -40).
    EXPECT_TRUE(sdf::GetPose(kPart).isApprox(tool->getPose().inverse() * world)) << "stored as M⁻¹∘P";
    EXPECT_EQ(material(301), "Mechanism");
    EXPECT_EQ(material(331), "Mechanism") << "bodies inside nested assemblies too";
    // The tool is announced first, then the members in the order of the link's child entries.
    // "removed" here means that a member left the top level; the object itself is still
    // registered.
    EXPECT_EQ(events.take(), (std::vector<std::string>{"added:400:0", "removed:300:0", "removed:310:0"}));

    MechanismManager::DismantleMechanism(element);
    EXPECT_FALSE(sdf::SdfManager::Exists(kTool));
    EXPECT_FALSE(sdf::SdfManager::Exists(kLink));
    // The element is out of the station but still held by this test, so its contents can be
    // checked below.
    EXPECT_EQ(element->parent(), nullptr);
    EXPECT_EQ(part->getObjParentId(), 0u);
    EXPECT_EQ(part->getVisParentId(), 0u);
    EXPECT_TRUE(sdf::GetPose(kPart).isApprox(world));
    // One body is brep and the other stl, so putting a single fixed name back on every body would
    // fail one of these two checks.
    EXPECT_EQ(material(301), "Body");
    EXPECT_EQ(material(331), "MeshBody");
    // The members return to the top level before the tool is reported as gone.
    EXPECT_EQ(events.take(), (std::vector<std::string>{"added:300:0", "added:310:0", "removed:400:0"}))
        << "a tool sends no controller event";
    EXPECT_EQ(element->get("link")->children("child").begin() != element->get("link")->children("child").end(), true)
        << "the link keeps its child entries";
}

TEST_F(MechanismManagerTest, CommandsUndoAndRedoWithTheSameIds)
{
    auto* commands = vtl::CommandManager::inst();
    commands->pushInternal(new plugin::modeling::CreateMechanismCommand(toolElement()));
    ASSERT_TRUE(sdf::SdfManager::Exists(kTool));

    // Dismantling a tool is one undo step; undoing it keeps every id.
    vtl::ActionManager::inst()->invokeAction("vtl.dismantleMechanism", {kTool});
    // One step for the pushed creation and one for the dismantling action.
    EXPECT_EQ(commands->count(), 2);
    EXPECT_FALSE(sdf::SdfManager::Exists(kTool));
    commands->undo();
    ASSERT_TRUE(sdf::SdfManager::Exists<vtl::layout::Tool>(kTool));
    ASSERT_TRUE(sdf::SdfManager::Exists<vtl::layout::Link>(kLink));
    // Undoing has to bring back the members' places and the material as well as the tool itself.
    EXPECT_EQ(sdf::SdfManager::Get(kPart)->getObjParentId(), kLink);
    EXPECT_EQ(sdf::SdfManager::Get(kAssembly)->getObjParentId(), kLink);
    EXPECT_EQ(material(331), "Mechanism");

    commands->undo();  // the creation
    EXPECT_FALSE(sdf::SdfManager::Exists(kTool));
    EXPECT_EQ(sdf::SdfManager::Get(kPart)->getObjParentId(), 0u);
    // Leaves the tool in place with kPart under its link, which the refusal checks below rely on.
    commands->redo();
    EXPECT_TRUE(sdf::SdfManager::Exists<vtl::layout::Tool>(kTool));

    // The constructor itself refuses an unknown id, so no such command can reach the undo stack.
    // std::out_of_range derives from std::logic_error, so a handler for the latter catches both
    // kinds of refusal.
    EXPECT_THROW(plugin::modeling::DismantleMechanismCommand(9999), std::out_of_range);
    // A registered object of another kind: refused, never used as a mechanism.
    EXPECT_THROW(plugin::modeling::DismantleMechanismCommand{kPart}, std::logic_error);
    EXPECT_THROW(MechanismManager::DismantleMechanism(sdf::SdfManager::Get(kPart)->getElement()), std::logic_error);
    EXPECT_EQ(sdf::SdfManager::Get(kPart)->getObjParentId(), kLink) << "nothing was taken apart";
    // The element has no id attribute, which is reported by a different exception type than an
    // object of the wrong kind.
    EXPECT_THROW(MechanismManager::DismantleMechanism(detached("<tool><name>T</name></tool>", "tool")),
                 std::runtime_error);
}

TEST_F(MechanismManagerTest, RobotsAreDismantledOutsideTheUndoStackAndDeletedAsOneUndoStep)
{
    MechanismManager::CreateMechanism(robotElement());
    EXPECT_EQ(events.take(), (std::vector<std::string>{"createController", "added:500:0"}));
    auto* robot = sdf::SdfManager::Get<vtl::layout::Manipulator>(kRobot);
    // The robot is given the address of a local, which stays valid until the end of the test and
    // so outlives the dismantling below.
    StubController controller;
    robot->setController(&controller);

    EXPECT_TRUE(vtl::ActionManager::inst()->invokeAction("vtl.dismantleMechanism", {kRobot}).isNull());
    EXPECT_FALSE(sdf::SdfManager::Exists(kRobot));
    EXPECT_EQ(vtl::CommandManager::inst()->count(), 0);
    // The station is saved last, once the robot is gone. This path leaves nothing on the undo
    // stack.
    EXPECT_EQ(events.take(), (std::vector<std::string>{"removeController:50", "removed:500:0", "saveStation"}))
        << "the controller goes first";

    // Deleting a robot detaches what its wrist holds, the tool staying put;
    // it is one undo step and saves nothing. Undone, the robot is back under
    // its id with the tool on its wrist.
    MechanismManager::CreateMechanism(robotElement());
    robot = sdf::SdfManager::Get<vtl::layout::Manipulator>(kRobot);
    MechanismManager::CreateMechanism(toolElement());
    vtl::layout::AttachmentManager::inst()->attach(kTool, kWrist, Pose());
    ASSERT_TRUE(vtl::layout::AttachmentManager::inst()->isAttachedTo(kWrist));
    // Drops the entries from the creations and the attaching, so that the log below holds only
    // what the deletion causes.
    events.take();
    vtl::ActionManager::inst()->invokeAction("vtl.deleteManipulator", {kRobot});
    EXPECT_FALSE(sdf::SdfManager::Exists(kRobot));
    EXPECT_TRUE(sdf::SdfManager::Exists<vtl::layout::Tool>(kTool));
    EXPECT_FALSE(vtl::layout::AttachmentManager::inst()->isAttachedTo(kWrist));
    const auto log = events.take();
    // Calling back() on an empty vector is undefined, so the test has to stop here if nothing was
    // logged.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(std::count(log.begin(), log.end(), "saveStation"), 0);
    EXPECT_EQ(log.back(), "removed:500:0");
    // The direct CreateMechanism calls and the earlier dismantling pushed nothing, so the deletion
    // is the only step.
    EXPECT_EQ(vtl::CommandManager::inst()->count(), 1);
    vtl::CommandManager::inst()->undo();
    ASSERT_TRUE(sdf::SdfManager::Exists<vtl::layout::Manipulator>(kRobot));
    EXPECT_EQ(vtl::layout::AttachmentManager::inst()->getAttachmentTarget(kTool), kWrist);
    EXPECT_EQ(events.take(), (std::vector<std::string>{"createController", "added:500:0"}));
    vtl::CommandManager::inst()->redo();
    EXPECT_FALSE(sdf::SdfManager::Exists(kRobot));
    EXPECT_TRUE(sdf::SdfManager::Exists<vtl::layout::Tool>(kTool));
}

TEST_F(MechanismManagerTest, DismantlingADeviceIsOneUndoStep)
{
    MechanismManager::CreateMechanism(detached(
        "<device id=\"600\"><name>Table</name><link id=\"601\"><name>Base</name><child>300</child></link></device>",
        "device"));
    // Creation through the manager treats a device's link like a tool's: the listed child goes
    // under link 601.
    ASSERT_EQ(sdf::SdfManager::Get(kPart)->getObjParentId(), 601u);
    events.take();
    vtl::ActionManager::inst()->invokeAction("vtl.dismantleMechanism", {600u});
    EXPECT_FALSE(sdf::SdfManager::Exists(600));
    EXPECT_EQ(vtl::CommandManager::inst()->count(), 1);
    EXPECT_EQ(events.take(), (std::vector<std::string>{"added:300:0", "removed:600:0"}));
    vtl::CommandManager::inst()->undo();
    EXPECT_TRUE(sdf::SdfManager::Exists(600));
    EXPECT_EQ(sdf::SdfManager::Get(kPart)->getObjParentId(), 601u);
}

TEST_F(MechanismManagerTest, ImportingARobotReturnsItsIdAsOneUndoStepThatComesBackUnderTheSameIds)
{
    const auto library = layouttest::makeLibrary(dir, "Robot.vtlib", "manipulator", layouttest::robotXml(11));
    // A spy counts only signals sent after it was built, so it has to exist before the action
    // runs.
    QSignalSpy done(vtl::CommandManager::inst(), &vtl::CommandManager::commandDone);
    const QVariant id = vtl::ActionManager::inst()->invokeAction(
        "vtl.importManipulator",
        {QStringLiteral("IRB_1"), QString::fromStdString(library.string()), QVariantList{1000, 0, 0, 1, 0, 0, 0}});
    ASSERT_TRUE(id.isValid());
    auto* robot = sdf::SdfManager::Get<vtl::layout::Manipulator>(id.toUInt());
    ASSERT_NE(robot, nullptr);
    EXPECT_EQ(robot->getName(), "IRB_1");
    EXPECT_TRUE(robot->getPose().isApprox(pose(1000, 0, 0)));
    EXPECT_EQ(vtl::CommandManager::inst()->count(), 1);
    EXPECT_EQ(done.count(), 1);
    // The id is chosen during the import, so the expected entries are put together from the
    // returned value.
    const std::string added = "added:" + std::to_string(id.toUInt()) + ":0";
    const std::string removed = "removed:" + std::to_string(id.toUInt()) + ":0";
    EXPECT_EQ(events.take(), (std::vector<std::string>{"createController", added})) << "the controller first";
    // Copies the ids rather than the link pointers, because undoing unregisters the links and only
    // the numbers can still be compared afterwards.
    std::vector<unsigned> links;
    for (const auto* link : robot->links)
        links.push_back(link->getId());

    vtl::CommandManager::inst()->undo();
    EXPECT_FALSE(sdf::SdfManager::Exists(id.toUInt()));
    for (const unsigned link : links)
        EXPECT_FALSE(sdf::SdfManager::Exists(link));
    EXPECT_EQ(events.take(), (std::vector<std::string>{removed}));
    vtl::CommandManager::inst()->redo();
    // Looked up again by id, since the pointer from before the undo belongs to the robot that was
    // removed.
    robot = sdf::SdfManager::Get<vtl::layout::Manipulator>(id.toUInt());
    ASSERT_NE(robot, nullptr);
    EXPECT_TRUE(robot->getPose().isApprox(pose(1000, 0, 0)));
    // Stops the test on a different count, so the loop below cannot index past the end of
    // robot->links.
    ASSERT_EQ(robot->links.size(), links.size());
    for (std::size_t i = 0; i < links.size(); ++i)
        EXPECT_EQ(robot->links[i]->getId(), links[i]);
    EXPECT_EQ(events.take(), (std::vector<std::string>{"createController", added}));
    const auto log = events.take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "saveStation"), 0);
}

// What QML may make of the module: the link pane's selection list, but not
// the definition's tree, which only the definition hands out.
TEST_F(MechanismManagerTest, TheModuleMakesTheSelectionListButNotTheTree)
{
    QQmlEngine engine;
    // Compiles the snippet from memory with both imports in front and returns the object, or null
    // if it cannot be made. The caller owns the result, hence the unique_ptr. The objects are
    // declared after the engine and are therefore destroyed before it. The error text is
    // overwritten on each call.
    const auto make = [&](const QByteArray& body, QString* error) {
        QQmlComponent component(&engine);
        component.setData("import QtQml\nimport plugin.modeling 1.0\n" + body, QUrl());
        std::unique_ptr<QObject> made(component.create());
        *error = component.errorString();
        return made;
    };
    QString error;
    const auto list = make("GeometrySelectionModel {}", &error);
    ASSERT_NE(list, nullptr) << error.toStdString();
    EXPECT_EQ(list->property("geometryCount").toUInt(), 0u);
    EXPECT_EQ(make("MechanismTreeModel {}", &error), nullptr);
    // Checking the message tells an unknown type apart from other causes of a null result, such as
    // a failed import.
    EXPECT_TRUE(error.contains("is not a type")) << error.toStdString();
    // Nor an enumerations-only object of its own.
    const auto config = make("QtObject { property int config: Mechanism.RRRRRR }", &error);
    ASSERT_NE(config, nullptr) << error.toStdString();
    EXPECT_EQ(config->property("config").toInt(), 0);
}

} // namespace
