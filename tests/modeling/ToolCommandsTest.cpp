// Tools made in the tool pane's model, modified and deleted, and devices
// deleted, with the parts and assemblies they hold, through undo.
#include "AddonFixture.h"

#include "plugins/modeling/command/ToolCommands.h"
#include "plugins/modeling/model/CreateToolModel.h"

#include "esys/ActionManager.h"
#include "layout/Assembly.h"
#include "layout/Device.h"
#include "layout/Link.h"
#include "layout/Part.h"
#include "layout/Tool.h"
#include "qmlgui/model/TreeItemType.h"
#include "rob/ToolData.h"
#include "sdformat/SDF.h"
#include "smartcomp/StationLogic.h"

#include <QQuaternion>
#include <QVector3D>

namespace tool_commands_test {
namespace {

using namespace modelingtest;
using plugin::modeling::CreateToolModel;

// Gives the XML of one body. The name is the same for each of them; the id and the file name tell
// them apart.
std::string brep(unsigned id)
{
    return "<body id=\"" + std::to_string(id) + "\"><name>Body</name><geometry><file_type>brep</file_type>"
           "<uri>station://data/Body_" + std::to_string(id) + ".brep</uri></geometry></body>";
}

// Opens a station with a free part, a tool that holds nested assemblies and a device that holds a
// part. The tests create, modify or delete on top of it and compare ids, parents and poses after
// undo.
class ToolCommandsTest : public AddonStationTest
{
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        // Objects are written side by side and tied together by parent and child ids. Tool 900
        // holds 910 through its link 901; 910 holds the assembly 920 and the part 930; 920 holds
        // the part 940. A pose is a position followed by a quaternion, w first.
        open(
            "<part id=\"800\"><name>Flange</name><pose>100 0 50 1 0 0 0</pose>" + brep(801) + "</part>"
            // A tool holding an assembly with a nested assembly and two parts.
            "<tool id=\"900\"><name>Holder</name><pose>0 0 300 1 0 0 0</pose>"
            "<link id=\"901\"><name>link</name><child>910</child></link>"
            "<tooldata id=\"902\"><name>tcp</name></tooldata></tool>"
            "<assembly id=\"910\"><name>Outer</name><parent>901</parent><child>920</child><child>930</child></assembly>"
            "<assembly id=\"920\"><name>Inner</name><parent>910</parent><child>940</child></assembly>"
            "<part id=\"930\"><name>P1</name><parent>910</parent>" + brep(931) + "</part>"
            "<part id=\"940\"><name>P2</name><parent>920</parent>" + brep(941) + "</part>"
            "<device id=\"950\"><name>Table</name><link id=\"951\"><name>base</name><child>960</child></link></device>"
            "<part id=\"960\"><name>Top</name><parent>951</parent>" + brep(961) + "</part>");
    }

    // Reads the ids from the tool's XML element in document order, which is the order of the
    // frames.
    static std::vector<unsigned> toolDataIds(unsigned tool)
    {
        std::vector<unsigned> ids;
        for (const auto& data : sdf::SdfManager::Get(tool)->getElement()->children("tooldata"))
            ids.push_back(data->getId());
        return ids;
    }
};

TEST_F(ToolCommandsTest, ADummyToolGetsOnePlaceholderPerFrameAndUndoesAsOneStep)
{
    CreateToolModel model;
    // An id of 0 starts a new tool. The modify test passes the id of an existing tool here to edit
    // it.
    model.initData(0);
    EXPECT_EQ(model.getCog(), QVector3D(0, 0, 1));
    model.getToolFramesModel()->addToolFrame("tcp1", QVector3D(0, 0, 150), QQuaternion());
    model.getToolFramesModel()->addToolFrame("tcp2", QVector3D(60, 0, 120), QQuaternion());
    auto* commands = vtl::CommandManager::inst();
    const int before = commands->count();
    ASSERT_TRUE(model.createTool("Torch", true, 25));
    // The tool, its link, its tool data and the placeholder part go on the stack as one command,
    // so a single undo removes them together.
    EXPECT_EQ(commands->count(), before + 1);
    const unsigned tool = model.getToolId();
    const unsigned dummy = model.getComponentId();
    ASSERT_TRUE(sdf::SdfManager::Exists<vtl::layout::Tool>(tool));
    ASSERT_TRUE(sdf::SdfManager::Exists<vtl::layout::Part>(dummy));
    // Two frames with three bodies each, gathered in one part that hangs on the tool's link.
    EXPECT_EQ(sdf::SdfManager::Get<vtl::layout::Part>(dummy)->getBodies().size(), 6u) << "stick, ball, cone each";
    const unsigned link = sdf::SdfManager::Get<vtl::layout::Tool>(tool)->links.front()->getId();
    EXPECT_EQ(sdf::SdfManager::Get(dummy)->getObjParentId(), link);
    const auto ids = toolDataIds(tool);
    ASSERT_EQ(ids.size(), 2u);
    // Ids are handed out in the order the frames were added, so the second one belongs to tcp2.
    EXPECT_LT(ids[0], ids[1]);
    EXPECT_EQ(sdf::SdfManager::Get(ids[1])->getName(), "tcp2");

    commands->undo();
    EXPECT_FALSE(sdf::SdfManager::Exists(tool));
    EXPECT_FALSE(sdf::SdfManager::Exists(dummy));
    commands->redo();
    EXPECT_TRUE(sdf::SdfManager::Exists<vtl::layout::Tool>(tool));
    // Redo has to restore the tie between part and link as well as the objects, under the same
    // ids.
    EXPECT_EQ(sdf::SdfManager::Get(dummy)->getObjParentId(), link);
}

TEST_F(ToolCommandsTest, FramesAtTheBaseOriginGiveNoPlaceholder)
{
    CreateToolModel model;
    model.initData(0);
    // An offset of 0.005 is close enough to the base to count as lying on it, so there is no
    // length left to draw a placeholder for.
    model.getToolFramesModel()->addToolFrame("tcp", QVector3D(0.005f, 0, 0), QQuaternion());
    const unsigned next = sdf::SdfManager::NextId();
    ASSERT_TRUE(model.createTool("Bare", true, 25));
    const unsigned tool = model.getToolId();
    EXPECT_EQ(model.getComponentId(), 0u);
    // Without a component the link must carry no child entry, not one that refers to 0.
    EXPECT_FALSE(sdf::SdfManager::Get(tool)->getElement()->get("link")->exists("child"));
    // The tool, its link and its tool data: no placeholder part took an id.
    EXPECT_EQ(sdf::SdfManager::NextId(), next + 3);
}

TEST_F(ToolCommandsTest, AnExistingPartKeepsItsWorldPoseWhenTheToolIsModified)
{
    CreateToolModel model;
    model.initData(0);
    // Returns the id of the component now chosen, which is the new one if it was accepted and the
    // former one if not.
    ASSERT_EQ(model.selectComponent(800, int(vtl::gui::TreeItemType::Part)), 800);
    EXPECT_TRUE(model.getBasePose().isApprox(pose(100, 0, 50)));
    // A body or a part inside an assembly leaves the choice as it was.
    EXPECT_EQ(model.selectComponent(801, int(vtl::gui::TreeItemType::Body)), 800);
    // Part 930 has the assembly 910 as its parent, so it is not free to be taken and 800 stays
    // chosen.
    EXPECT_EQ(model.selectComponent(930, int(vtl::gui::TreeItemType::Part)), 800);
    model.getToolFramesModel()->addToolFrame("tcp", QVector3D(0, 0, 100), QQuaternion());
    ASSERT_EQ(model.getError(), "none");
    // With false no placeholder is made: the chosen part 800 itself becomes the child of the
    // tool's link.
    ASSERT_TRUE(model.createTool("Gripper", false, 0));
    const unsigned tool = model.getToolId();
    const unsigned link = sdf::SdfManager::Get<vtl::layout::Tool>(tool)->links.front()->getId();
    ASSERT_EQ(sdf::SdfManager::Get(800)->getObjParentId(), link);
    // From here on the part's pose is relative to the tool. It is kept, with the tool data ids, to
    // compare after the undo.
    const Pose local = sdf::GetPose(800);
    const auto oldIds = toolDataIds(tool);

    CreateToolModel edit;
    edit.initData(tool);
    EXPECT_EQ(edit.getToolFramesModel()->rowCount(), 1);
    edit.setBaseFrame(QVector3D(0, 100, 0), QQuaternion::fromAxisAndAngle(0, 0, 1, 90));
    // The tool frame keeps its place in the world.
    const QVector3D frame = edit.getToolFramesModel()->data(edit.getToolFramesModel()->index(0), 257).value<QVector3D>();
    // The frame stands at (100, 0, 150) in the world, 100 above the old base at (100, 0, 50). Seen
    // from the new base at (0, 100, 0) that is (100, -100, 150), and taking out the turn of 90
    // degrees about Z makes X and Y both -100.
    EXPECT_NEAR(frame.x(), -100, 1e-3);
    EXPECT_NEAR(frame.y(), -100, 1e-3);
    edit.getToolFramesModel()->addToolFrame("tcp2", QVector3D(0, 0, 10), QQuaternion());
    ASSERT_TRUE(edit.modifyTool("Gripper"));
    const Pose base = sdf::SdfManager::Get<vtl::layout::Tool>(tool)->getPose();
    // The base has moved, so the part's local pose must change to make up for it. Tool pose times
    // local pose has to give the place the part had before it was taken into the tool.
    EXPECT_TRUE((base * sdf::GetPose(800)).isApprox(pose(100, 0, 50))) << "the part stays in the world";
    const auto newIds = toolDataIds(tool);
    ASSERT_EQ(newIds.size(), 2u);
    // Modifying writes new tool data with fresh ids instead of reusing the old ones, again rising
    // in frame order.
    EXPECT_GT(newIds[0], oldIds[0]);
    EXPECT_LT(newIds[0], newIds[1]);

    vtl::CommandManager::inst()->undo();
    EXPECT_TRUE(sdf::GetPose(800).isApprox(local));
    // Undo brings back the former entries with their former ids, so references to them hold again.
    EXPECT_EQ(toolDataIds(tool), oldIds);
}

TEST_F(ToolCommandsTest, DeletingAToolWithNestedAssembliesUndoesInOrder)
{
    LayoutEvents events;
    auto* actions = vtl::ActionManager::inst();
    // Deleting the tool takes along what hangs below its link, through both levels of assemblies,
    // down to the bodies of the parts.
    ASSERT_TRUE(actions->invokeDeleteObjectCommand(int(sdf::ObjectType::Tool), 900));
    for (unsigned id : {900u, 910u, 920u, 930u, 940u, 931u})
        EXPECT_FALSE(sdf::SdfManager::Exists(id)) << id;
    // The event text is the action, the id and the parent id, with 0 for no parent. The tool's own
    // removal has to be the last one reported.
    EXPECT_EQ(events.take().back(), "removed:900:0");

    vtl::CommandManager::inst()->undo();
    for (unsigned id : {900u, 910u, 920u, 930u, 940u, 931u, 941u})
        EXPECT_TRUE(sdf::SdfManager::Exists(id)) << id;
    EXPECT_EQ(sdf::SdfManager::Get(910)->getObjParentId(), 901u);
    EXPECT_EQ(sdf::SdfManager::Get(940)->getObjParentId(), 920u);
    // Parts first, then the outer and the inner assembly, then the tool.
    const auto station = vtl::GetStationElem();
    // Collects the direct children of the station with ids from 900 to 949. That leaves out part
    // 800 and the device with its part; bodies sit inside their parts and do not show up here.
    std::vector<unsigned> order;
    for (const auto& child : station->elements())
        if (unsigned id = child->getId(); id >= 900 && id < 950)
            order.push_back(id);
    EXPECT_EQ(order, (std::vector<unsigned>{900, 940, 930, 910, 920}));
    EXPECT_EQ(events.take().back(), "added:900:0");
}

// Part 960 is tied to the device through link 951 by id alone, so the delete has to follow that id
// and the undo has to restore it as the parent.
TEST_F(ToolCommandsTest, DeletingADeviceTakesItsPartsAndUndoBringsThemBack)
{
    ASSERT_TRUE(vtl::ActionManager::inst()->invokeDeleteObjectCommand(int(sdf::ObjectType::Device), 950));
    EXPECT_FALSE(sdf::SdfManager::Exists(950));
    EXPECT_FALSE(sdf::SdfManager::Exists(960));
    vtl::CommandManager::inst()->undo();
    ASSERT_TRUE(sdf::SdfManager::Exists<vtl::layout::Device>(950));
    EXPECT_EQ(sdf::SdfManager::Get(960)->getObjParentId(), 951u);
}

} // namespace

namespace {

TEST_F(ToolCommandsTest, ARoleObjectToolGivesUpItsRoleAndGetsItBackOnUndo)
{
    auto* logic = vtl::smartcomp::StationLogic::inst();
    ASSERT_NE(logic, nullptr);
    const unsigned logicId = logic->getId();
    // The tool is put under the station logic before it is made the role object, so the delete has
    // a parent and a role to give up.
    sdf::SdfManager::Get(900)->setObjParentWithSdf(logicId);
    logic->setRoleObject(900);
    // The connection is made after setRoleObject(), so the role set up above is not counted and
    // the list starts empty.
    std::vector<std::pair<uint, uint>> roles;
    auto* broker = vtl::broker::SignalBrokerPrivate::inst();
    const auto connection = QObject::connect(broker, &vtl::broker::SignalBrokerPrivate::componentRoleChanged,
                                             [&](uint parent, uint tool) { roles.emplace_back(parent, tool); });
    LayoutEvents events;
    ASSERT_TRUE(vtl::ActionManager::inst()->invokeDeleteObjectCommand(int(sdf::ObjectType::Tool), 900));
    EXPECT_EQ(logic->getRoleObject(), 0u);
    ASSERT_EQ(roles.size(), 1u);
    // Giving up the role is announced as a change to 0, with the logic as the parent.
    EXPECT_EQ(roles[0], std::make_pair(logicId, 0u));
    // The removal still names the logic as parent, so listeners can tell where the tool was.
    EXPECT_EQ(events.take().back(), "removed:900:" + std::to_string(logicId));

    vtl::CommandManager::inst()->undo();
    // The slot writes to a local vector by reference, so the connection must end before this test
    // returns.
    QObject::disconnect(connection);
    EXPECT_EQ(logic->getRoleObject(), 900u);
    ASSERT_EQ(roles.size(), 2u);
    // Undo announces the role once more, this time with the tool's id, and puts the tool back
    // under the logic.
    EXPECT_EQ(roles[1], std::make_pair(logicId, 900u));
    EXPECT_EQ(sdf::SdfManager::Get(900)->getObjParentId(), logicId);
}

} // namespace
} // namespace tool_commands_test
