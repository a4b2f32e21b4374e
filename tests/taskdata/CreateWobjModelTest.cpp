// The work-object pane's models.
#include "TaskDataFixture.h"

#include "plugins/taskdata/model/CreateWobjModel.h"
#include "plugins/taskdata/model/WobjsModel.h"

#include "broker/SignalBroker.h"
#include "motion/Manager.h"
#include "qmlgui/model/TreeItemType.h"
#include "sdformat/SDF.h"

#include <QQuaternion>

using namespace taskdatatest;
using plugin::taskdata::CreateWobjModel;

namespace {

// The extra text goes in as it stands after the name and type, so callers pass finished child
// elements. Nothing is escaped: a name with "<" or "&" in it would break the document.
std::string unitXml(unsigned id, const std::string& name, const std::string& type, const std::string& extra)
{
    return "<mechanical_unit id=\"" + std::to_string(id) + "\"><name>" + name + "</name><type>" + type + "</type>" +
           extra + "</mechanical_unit>";
}

// The order number also serves as the joint's index. The z axis and the soft limits of 100 and
// -100 are the same for each joint; only order, logical axis and type vary.
std::string jointXml(unsigned order, unsigned axis, const std::string& type)
{
    return "<joint><order>" + std::to_string(order) + "</order><index>" + std::to_string(order) +
           "</index><logical_axis>" + std::to_string(axis) + "</logical_axis><xyz>0 0 1</xyz><type>" + type +
           "</type><soft_upper>100</soft_upper><soft_lower>-100</soft_lower></joint>";
}

} // namespace

// The next number is the highest one in use plus one, not the first gap and not a count. With 1
// and 7 taken the pane proposes 8, although 2 to 6 are free. "Workobject_x" ends in no number and
// is passed over.
TEST_F(TaskDataTest, DefaultNameCountsOnFromTheHighestNumberedWorkObject)
{
    for (const char* name : {"Workobject_1", "Workobject_7", "Workobject_x"})
        vtl::task::WObjDataItem::Build(task, sdf::SdfManager::GenerateNextId(), {}, name, 0);
    // With no task set there are no names to count on from, so numbering starts at 1.
    CreateWobjModel model;
    EXPECT_EQ(model.getNextName(), QStringLiteral("Workobject_1"));
    // Setting the task is enough to fill in the proposed name; the test makes no further call
    // before reading it.
    model.setTaskId(task->getId());
    EXPECT_EQ(model.wobjName(), QStringLiteral("Workobject_8"));
    // A task its controller does not run offers no unit.
    EXPECT_EQ(model.muList(), QStringList{QStringLiteral("None")});
}

// Three devices share a group with the robot, and each differs in what decides the choice. TRACK
// has a mounting frame, but the robot's base_frame_moved_by names it, so it is left out. LOOSE
// carries nothing but has no mounting frame, so it is left out too. TABLE alone has a mounting
// frame and does not move the robot, and it follows the fixed "None" entry.
TEST(CreateWobjModelUnits, AUnitCarryingTheRobotIsNotOffered)
{
    // The ids below are offsets from this one: the controller is c, the units c + 1 to c + 4 and
    // the group c + 5. The references between the units and from the group repeat these offsets,
    // so they must change together.
    const unsigned c = 93000;
    std::string joints;
    // The robot's joints have orders 1 to 6 and all carry logical axis 0, while the three devices
    // take logical axes 1, 2 and 3.
    for (unsigned i = 1; i <= 6; ++i)
        joints += jointXml(i, 0, "revolute");
    const std::string xml =
        "<?xml version=\"1.0\"?><sdf version=\"1.0\"><station><controller id=\"" + std::to_string(c) +
        "\"><name>Ctrl</name>" +
        unitXml(c + 1, "ROB_1", "Robot",
                "<use_mechanism>500</use_mechanism>" + joints + "<base_frame_moved_by>" + std::to_string(c + 2) +
                    "</base_frame_moved_by><activated>true</activated>") +
        unitXml(c + 2, "TRACK", "Device",
                "<use_mechanism>600</use_mechanism>" + jointXml(1, 1, "prismatic") +
                    "<mounting_frame>601</mounting_frame><activated>true</activated>") +
        unitXml(c + 3, "TABLE", "Device",
                "<use_mechanism>700</use_mechanism>" + jointXml(1, 2, "revolute") +
                    "<mounting_frame>701</mounting_frame><activated>true</activated>") +
        unitXml(c + 4, "LOOSE", "Device",
                "<use_mechanism>800</use_mechanism>" + jointXml(1, 3, "revolute") + "<activated>true</activated>") +
        "<mechanical_unit_group id=\"" + std::to_string(c + 5) + "\"><name>G</name><robot_unit>" +
        std::to_string(c + 1) + "</robot_unit><device_unit>" + std::to_string(c + 2) + "</device_unit><device_unit>" +
        std::to_string(c + 3) + "</device_unit><device_unit>" + std::to_string(c + 4) +
        "</device_unit></mechanical_unit_group></controller></station></sdf>";
    const auto document = sdf::SDF::ReadSdfFromString(xml);
    vtl::motion::Load(c, Pose(), document->Root()->get("station")->get("controller"));
    auto* group = vtl::motion::GetMechanicalUnitGroup(c, c + 5);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(CreateWobjModel::UnitChoices(group), (QStringList{"None", "TABLE"}));
    // Load and Unload pair up on the same controller id. The group pointer belongs to the loaded
    // controller and is not used after this.
    vtl::motion::Unload(c);
}

// Three points span a plane only if the cross product of b - a and c - a is not zero. For the
// first triple it is 100 * 50 = 5000 along z. A third point at (300, 0, 0) makes it zero, and so
// does any repeated point.
TEST(CreateWobjModelPoints, OnlyThreeDistinctPointsOffALineMakeAFrame)
{
    const QVector3D a(0, 0, 0), b(100, 0, 0), c(0, 50, 0);
    EXPECT_TRUE(CreateWobjModel::pointsMakeFrame(a, b, c));
    EXPECT_FALSE(CreateWobjModel::pointsMakeFrame(a, b, QVector3D(300, 0, 0))); // collinear
    EXPECT_FALSE(CreateWobjModel::pointsMakeFrame(a, a, c));
    EXPECT_FALSE(CreateWobjModel::pointsMakeFrame(a, b, b));
}

// The pane writes the editors' single-precision values back on Apply: an
// untouched frame keeps its stored double value.
TEST_F(TaskDataTest, ApplyingAnUntouchedWorkObjectKeepsItsFramesExactly)
{
    // These values do not survive a trip through float: 100.123456789 comes back changed in about
    // the sixth decimal, and 300.00000001 comes back as 300. The rotation keeps unit length, as
    // 0.64 + 0.36 = 1, with one tiny component that is easily lost.
    const Pose uframe = pose(100.123456789, -7.000000123, 0.1, 0.8, 0.0000001, 0, 0.6);
    const Pose oframe = pose(1.0 / 3, 2.0 / 3, 300.00000001);
    // An id of 0 means that creation failed; the fixture's failure text then holds the reason.
    const unsigned id = createWobj("Fine", {false, true, "", uframe, oframe});
    ASSERT_NE(id, 0u) << failure.toStdString();
    CreateWobjModel model;
    // Opening with an item id and its type puts the model into edit mode and loads the stored name
    // and frames.
    model.onOpenPane(QVariantList{id, int(vtl::gui::TreeItemType::WObjData)});
    EXPECT_FALSE(model.isCreateMode());
    EXPECT_EQ(model.wobjName(), QStringLiteral("Fine"));
    // QQuaternion takes the scalar part first, whereas the QVector4D holds it in w.
    auto quaternion = [](const QVector4D& v) { return QQuaternion(v.w(), v.x(), v.y(), v.z()); };
    model.setUframePos(model.uframePos());
    model.setUframeRot(quaternion(model.uframeOrient()));
    model.setOframePos(model.oframePos());
    model.setOframeRot(quaternion(model.oframeOrient()));
    ASSERT_TRUE(model.modifyWorkObject(QStringLiteral("Fine")));
    const auto stored = wobj(id)->getWobjDataAsIs();
    // EXPECT_EQ on doubles is deliberate: a tolerant comparison would also pass for a value that
    // had been cut to float.
    EXPECT_EQ(stored.uframe.pos.x, uframe.pos.x);
    EXPECT_EQ(stored.uframe.orient.q2, uframe.orient.q2);
    EXPECT_EQ(stored.oframe.pos.z, oframe.pos.z);
    // A changed value is taken.
    model.setUframePos(QVector3D(5, 6, 7));
    ASSERT_TRUE(model.modifyWorkObject(QStringLiteral("Fine")));
    // 5 is exact in float as well as in double, so the exact comparison holds here too.
    EXPECT_EQ(wobj(id)->getWobjDataAsIs().uframe.pos.x, 5.0);
    // The name is the pane's to check: the model takes the one it is given.
    ASSERT_TRUE(model.modifyWorkObject(QStringLiteral("wobj0")));
    // The task already has a work object called wobj0, and the model still accepts the duplicate.
    EXPECT_EQ(wobj(id)->getName(), "wobj0");
    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(wobj(id)->getName(), "Fine");
    // "None" is no unit: a moved frame without one is refused.
    model.setUfprog(false);
    // "None" is only the list's display text; the model turns it into an empty unit name.
    model.setUfmec(QStringLiteral("None"));
    EXPECT_EQ(model.ufmecValue(), "");
    // The refusal must leave the stored data alone: ufprog is false in the model by now, but still
    // true in the work object.
    EXPECT_FALSE(model.modifyWorkObject(QStringLiteral("Fine")));
    EXPECT_TRUE(wobj(id)->getWobjDataAsIs().ufprog);
}

// After setTaskId the rows follow the broker's signals, so the test never asks for a refresh.
// Before that the model belongs to no task and is empty.
TEST_F(TaskDataTest, WobjsModelListsTheTasksWorkObjectsAsTheyComeAndGo)
{
    plugin::taskdata::WobjsModel model;
    EXPECT_EQ(model.rowCount(), 0);
    model.setTaskId(task->getId());
    ASSERT_EQ(model.rowCount(), 1); // wobj0
    EXPECT_EQ(model.data(model.index(0), Qt::DisplayRole).toString(), QStringLiteral("wobj0"));
    // Creation goes through a command, which lets the undo at the end take this row away again.
    const unsigned id = createWobj("Workobject_1", {});
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.indexOf(id), 1);
    EXPECT_EQ(model.data(model.index(1), plugin::taskdata::WobjsModel::IdRole).toUInt(), id);
    // Another task's work object is not listed.
    vtl::broker::SignalBroker::wobjAdded(id + 1000, task->getId() + 1000);
    // The signal's second argument is the task id, and here it matches no task the model shows.
    // indexOf answers -1 for an id that is not listed.
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.indexOf(id + 1000), -1);
    vtl::CommandManager::inst()->undo();
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.indexOf(id), -1);
}
