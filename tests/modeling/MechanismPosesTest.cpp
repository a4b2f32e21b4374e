// The stored poses of a mechanism: the four pose commands on the element and
// the joints, and the pose pane's list following their announcements.
#include "ModelingFixture.h"

#include "plugins/modeling/MechanismManager.h"
#include "plugins/modeling/command/MechanismPoseCommands.h"
#include "plugins/modeling/model/ManageMechanismPoseModel.h"

#include "broker/SignalBrokerPrivate.h"
#include "esys/CommandManager.h"
#include "physics/World.h"
#include "qmlgui/model/NameManager.h"
#include "sdformat/SDF.h"
#include "simulation/Simulation.h"

#include <QSignalSpy>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace modelingtest;
using plugin::modeling::CreateMechanismCommonPoseCommand;
using plugin::modeling::ManageMechanismPoseModel;
using plugin::modeling::ModifyMechanismCommonPoseCommand;
using plugin::modeling::ModifyMechanismHomePoseCommand;
using plugin::modeling::RemoveMechanismCommonPoseCommand;
using B = vtl::broker::SignalBrokerPrivate;

// Other ids are counted up from the device's own: deviceElement gives links id + 1 to id + 4 and
// joints id + 11, id + 13 and id + 15. For 700 that is 701 to 704 and 711, 713 and 715, well clear
// of the 801 to 815 of the second mechanism that some tests create beside it.
constexpr unsigned kDevice = 700;
constexpr unsigned kOther = 800;

// The extra text lands inside the axis, right after the limits, so it suits axis settings such as
// nominal_zero and reversed. Anything that belongs to the joint itself has to be put in by the
// caller.
std::string jointXml(unsigned id, unsigned index, unsigned parent, unsigned child, const std::string& extra)
{
    return "<joint id=\"" + std::to_string(id) + "\"><name>J" + std::to_string(index) + "</name><index>" +
           std::to_string(index) + "</index><parent>" + std::to_string(parent) + "</parent><child>" +
           std::to_string(child) + "</child><axis><limit><lower>-170</lower><upper>170</upper></limit>" + extra +
           "</axis></joint>";
}

// Joints with the indices 1, 3 and 5: joint 3 reversed with nominal zero 10,
// joint 5 inactive. No stored poses.
std::shared_ptr<sdf::Element> deviceElement(unsigned id, const std::string& poses = {})
{
    std::string xml = "<device id=\"" + std::to_string(id) + "\"><name>Positioner_" + std::to_string(id) + "</name>";
    for (unsigned i = 1; i <= 4; ++i)
        xml += "<link id=\"" + std::to_string(id + i) + "\"><name>L" + std::to_string(i) + "</name></link>";
    xml += jointXml(id + 11, 1, id + 1, id + 2, "");
    xml += jointXml(id + 13, 3, id + 2, id + 3, "<nominal_zero>10</nominal_zero><reversed>true</reversed>");
    // The active flag is a child of the joint, not of its axis, so it cannot travel through
    // jointXml's extra text. It is inserted just in front of the closing tag, 8 characters from
    // the end of the string.
    std::string inactive = jointXml(id + 15, 5, id + 3, id + 4, "");
    xml += inactive.insert(inactive.size() - std::string("</joint>").size(), "<active>false</active>");
    xml += poses + "</device>";
    auto document = sdf::SDF::ReadSdfFromString("<?xml version=\"1.0\"?><sdf version=\"1.0\"><station>" + xml +
                                                 "</station></sdf>");
    auto element = document->Root()->get("station")->get("device");
    // The element is taken out of the parsed station, so CreateMechanism receives it without a
    // parent. The shared pointer keeps it alive when the document goes at the end of this
    // function.
    element->removeFromParent();
    return element;
}

// (joint_index, value) of each joint state, in element order.
std::vector<std::pair<unsigned, double>> states(const std::shared_ptr<sdf::Element>& pose)
{
    // The order is kept as stored, so a comparison with an expected list checks the sequence of
    // the joint states as well as their values.
    std::vector<std::pair<unsigned, double>> found;
    for (const auto& state : pose->children("joint_state"))
        found.emplace_back(state->asUInt("joint_index"), state->asDouble("value"));
    return found;
}

// The joint's standard value once the simulation thread has run the jogs.
double jointValue(unsigned mechanism, unsigned index)
{
    vtl::simulation::Simulation::inst()->runJob([] {});
    return vtl::physics::GetJointValue(mechanism, index);
}

class MechanismPosesTest : public StationTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first: it creates the station and the layout that the mechanism is
        // added to, and empties the undo stack.
        StationTest::SetUp();
        device = deviceElement(kDevice);
        // The mechanism is made directly and not through a command, so the undo stack holds
        // nothing but what the test itself pushes, and undo() reaches a pose command at once.
        plugin::modeling::MechanismManager::CreateMechanism(device);
    }

    void TearDown() override
    {
        // Commands that change a pose also jog joints. The empty job lets jogs still waiting on
        // the simulation thread finish before the base class resets the layout they work on.
        vtl::simulation::Simulation::inst()->runJob([] {});
        StationTest::TearDown();
    }

    // Looked up anew on each call, because a bare device has no mechanism_poses until a pose
    // command is built or a model is opened on it.
    std::shared_ptr<sdf::Element> poses() { return device->get("mechanism_poses"); }
    // Pushing also runs the command's redo, so the announcements and the changed elements can be
    // checked right after this call.
    void push(QUndoCommand* command) { vtl::CommandManager::inst()->pushInternal(command); }
    void undo() { vtl::CommandManager::inst()->undo(); }
    void redo() { vtl::CommandManager::inst()->redo(); }

    // A model showing the device's poses, as the opened pane has it.
    std::unique_ptr<ManageMechanismPoseModel> openModel(unsigned id = kDevice)
    {
        auto model = std::make_unique<ManageMechanismPoseModel>();
        model->onOpenPane({id});
        return model;
    }

    static QString name(const ManageMechanismPoseModel& model, int row)
    {
        return model.data(model.index(row), ManageMechanismPoseModel::NameRole).toString();
    }
    static QString value(const ManageMechanismPoseModel& model, int row)
    {
        return model.data(model.index(row), ManageMechanismPoseModel::ValueRole).toString();
    }

    // This is the element the mechanism was created from, and the commands write into it, so the
    // tests read the stored result here without asking the mechanism for it.
    std::shared_ptr<sdf::Element> device;
};

TEST_F(MechanismPosesTest, AFirstCommonPoseGetsIndexOneUndoAnnouncesItsRemovalAndRedoAppendsItAgain)
{
    ASSERT_FALSE(device->exists("mechanism_poses"));
    QSignalSpy added(B::inst(), &B::mechanismPoseAdded);
    QSignalSpy removed(B::inst(), &B::mechanismPoseRemoved);
    // The constructor alone already adds mechanism_poses with an empty home pose. That pose is
    // child 0, so the first common pose gets index 1, which is also its position among the
    // children.
    auto* command = new CreateMechanismCommonPoseCommand(kDevice, QStringLiteral("Pose_1"), {20, 30});
    EXPECT_EQ(command->poseIndex(), 1u);
    EXPECT_EQ(poses()->count(), 1u) << "only the home pose until redo";
    push(command);
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added[0][0].toUInt(), kDevice);
    EXPECT_EQ(added[0][1].toUInt(), 1u);
    // The announcement carries the nominal values as they were given, not the converted ones that
    // the element holds.
    EXPECT_EQ(added[0][2].value<QList<double>>(), (QList<double>{20, 30}));
    EXPECT_EQ(added[0][3].toString(), QStringLiteral("Pose_1"));
    // Joint 3 is reversed with nominal zero 10, so a nominal value v is stored as -(v + 10): 30
    // becomes -40. Joint 1 has neither setting and stores its 20 unchanged.
    const auto pose = poses()->elements().back();
    EXPECT_EQ(pose->label(), "common_pose");
    EXPECT_EQ(pose->asString("name"), "Pose_1");
    // By active joint, not by index: joint 3 takes the second value.
    EXPECT_EQ(states(pose), (std::vector<std::pair<unsigned, double>>{{1, 20}, {3, -40}}));
    EXPECT_DOUBLE_EQ(jointValue(kDevice, 1), 0) << "creating a pose moves nothing";

    undo();
    // Undo takes out the pose alone. The container and the empty home pose that the constructor
    // added both stay.
    EXPECT_EQ(poses()->count(), 1u);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed[0][1].toUInt(), 1u);
    redo();
    EXPECT_EQ(poses()->elements().back(), pose) << "the same element again";
    EXPECT_EQ(added.count(), 2);
}

TEST_F(MechanismPosesTest, UndoingTheRemovalOfTheSecondPosePutsItBackAsTheThirdChild)
{
    for (const char* name : {"A", "B", "C"})
        push(new CreateMechanismCommonPoseCommand(kDevice, QString::fromLatin1(name), {1, 2}));
    // Children and pose indices agree because the home pose holds position 0: A, B and C are
    // children 1, 2 and 3.
    const auto second = poses()->elements()[2];
    ASSERT_EQ(second->asString("name"), "B");
    QSignalSpy added(B::inst(), &B::mechanismPoseAdded);
    // The index picks the child to take out. The name passed along comes back in the announcement
    // that undo makes, checked below.
    push(new RemoveMechanismCommonPoseCommand(kDevice, 2, QStringLiteral("B"), {1, 2}));
    ASSERT_EQ(poses()->count(), 3u);
    EXPECT_EQ(poses()->elements()[2]->asString("name"), "C");
    undo();
    ASSERT_EQ(poses()->count(), 4u);
    EXPECT_EQ(poses()->elements()[2], second);
    EXPECT_EQ(poses()->elements()[3]->asString("name"), "C");
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added[0][1].toUInt(), 2u);
    EXPECT_EQ(added[0][3].toString(), QStringLiteral("B"));

    // Three common poses allow the indices 1 to 3. Index 4 is one past them, and index 0 exists
    // but is the home pose, which the common pose commands refuse. Both throw from the
    // constructor, so nothing reaches the undo stack.
    EXPECT_THROW(RemoveMechanismCommonPoseCommand(kDevice, 4, QStringLiteral("D"), {}), std::out_of_range);
    EXPECT_THROW(ModifyMechanismCommonPoseCommand(kDevice, 0, {}, {}, {}, {}), std::out_of_range);
}

TEST_F(MechanismPosesTest, AHomePoseOnABareMechanismCreatesBothElementsAndJogsTheActiveJoints)
{
    QSignalSpy modified(B::inst(), &B::mechanismPoseModified);
    // The previous values come before the new ones. They are empty here, and undo goes back to
    // them.
    push(new ModifyMechanismHomePoseCommand(kDevice, {}, {25, 30, 99}));
    const auto home = device->get("mechanism_poses/home_pose");
    ASSERT_NE(home, nullptr);
    // The reversed joint with nominal zero 10: 30 is stored as -40; the
    // inactive joint gets no state and the value past the active joints none.
    EXPECT_EQ(states(home), (std::vector<std::pair<unsigned, double>>{{1, 25}, {3, -40}}));
    EXPECT_DOUBLE_EQ(jointValue(kDevice, 1), 25);
    // The simulated joint takes the stored value -40, not the nominal 30, as GetJointValue reads
    // without the conversion.
    EXPECT_DOUBLE_EQ(jointValue(kDevice, 3), -40);
    EXPECT_DOUBLE_EQ(jointValue(kDevice, 5), 0);
    ASSERT_EQ(modified.count(), 1);
    // Index 0 stands for the home pose, which is announced with an empty name.
    EXPECT_EQ(modified[0][1].toUInt(), 0u);
    EXPECT_EQ(modified[0][2].value<QList<double>>(), (QList<double>{25, 30})) << "the values stored";
    EXPECT_TRUE(modified[0][3].toString().isEmpty());

    // Back to the empty home pose it was: no state left, no joint moved.
    undo();
    // An empty list has no values to jog to, so undo clears the stored states while joint 1 stays
    // at the 25 that the edit moved it to.
    EXPECT_TRUE(states(home).empty());
    EXPECT_EQ(modified[1][2].value<QList<double>>(), QList<double>{});
    EXPECT_DOUBLE_EQ(jointValue(kDevice, 1), 25);
}

TEST_F(MechanismPosesTest, ModifyingACommonPoseRenamesItMovesTheJointsAndUndoGoesBack)
{
    push(new CreateMechanismCommonPoseCommand(kDevice, QStringLiteral("Pose_1"), {20, 30}));
    const auto pose = poses()->elements()[1];
    QSignalSpy modified(B::inst(), &B::mechanismPoseModified);
    // Old name, new name, old values, new values: undo works from the old ones. The new 12.5 for
    // joint 3 is stored as -(12.5 + 10) = -22.5.
    push(new ModifyMechanismCommonPoseCommand(kDevice, 1, QStringLiteral("Pose_1"), QStringLiteral("Reach"), {20, 30},
                                              {-45, 12.5}));
    EXPECT_EQ(poses()->elements()[1], pose) << "changed in place";
    EXPECT_EQ(pose->asString("name"), "Reach");
    EXPECT_EQ(states(pose), (std::vector<std::pair<unsigned, double>>{{1, -45}, {3, -22.5}}));
    EXPECT_DOUBLE_EQ(jointValue(kDevice, 3), -22.5);
    undo();
    EXPECT_EQ(pose->asString("name"), "Pose_1");
    EXPECT_EQ(states(pose), (std::vector<std::pair<unsigned, double>>{{1, 20}, {3, -40}}));
    // Unlike undoing to an empty home pose, undoing to a pose with values jogs the joints back to
    // them.
    EXPECT_DOUBLE_EQ(jointValue(kDevice, 1), 20);
    ASSERT_EQ(modified.count(), 2);
    EXPECT_EQ(modified[1][3].toString(), QStringLiteral("Pose_1"));
}

TEST_F(MechanismPosesTest, ABareMechanismListsAnEmptyHomePoseAndStoredValuesReadBackNominal)
{
    auto model = openModel();
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(name(*model, 0), QStringLiteral("HomePose"));
    EXPECT_EQ(value(*model, 0), QStringLiteral("[]"));
    EXPECT_EQ(model->data(model->index(0), ManageMechanismPoseModel::TypeRole).toInt(), ManageMechanismPoseModel::Home);
    // Row 1 is past the single row and the decoration role is not served; either way the answer is
    // an invalid variant, not an empty string.
    EXPECT_FALSE(model->data(model->index(1), ManageMechanismPoseModel::NameRole).isValid());
    EXPECT_FALSE(model->data(model->index(0), Qt::DecorationRole).isValid());
    const auto home = device->get("mechanism_poses/home_pose");
    ASSERT_NE(home, nullptr) << "opening the pane adds the elements";
    EXPECT_TRUE(states(home).empty());

    // The edit goes through a command, and the row changes by that command's announcement. Joint 3
    // stores -(-12.5 + 10) = 2.5, while the list shows the nominal value with two decimals.
    model->modifyHomePose({0, -12.5});
    EXPECT_EQ(value(*model, 0), QStringLiteral("[0.00, -12.50]")) << "an empty row takes the announced list whole";
    EXPECT_EQ(states(home), (std::vector<std::pair<unsigned, double>>{{1, 0}, {3, 2.5}}));
    model->createCommonPose(QStringLiteral("Pose_1"), {0, 30});
    // A second model reads the elements from the start, so it shows the conversion back from the
    // stored value: -(-40) - 10 = 30.
    auto reopened = openModel();
    ASSERT_EQ(reopened->rowCount(), 2);
    EXPECT_EQ(value(*reopened, 0), QStringLiteral("[0.00, -12.50]"));
    EXPECT_EQ(value(*reopened, 1), QStringLiteral("[0.00, 30.00]")) << "-40 stored reads 30";
    EXPECT_EQ(reopened->data(reopened->index(1), ManageMechanismPoseModel::JointValuesRole).value<QList<double>>(),
              (QList<double>{0, 30}));

    // The home pose that opening created empty, edited and undone, is empty again.
    undo();
    // The first undo drops Pose_1, this one the home pose edit. Both open models hear the
    // announcements, so both lists are checked.
    undo();
    EXPECT_EQ(value(*model, 0), QStringLiteral("[]"));
    EXPECT_EQ(value(*reopened, 0), QStringLiteral("[]"));
    EXPECT_TRUE(states(home).empty());
}

TEST_F(MechanismPosesTest, TheListFollowsUndoAndRedoAndProposesAndRefusesNames)
{
    auto model = openModel();
    model->createCommonPose(QStringLiteral("Pose_1"), {1, 2});
    model->createCommonPose(QStringLiteral("Pose_2"), {3, 4});
    model->createCommonPose(QStringLiteral("Pose_3"), {5, 6});
    // A row number is the pose index, with the home pose in row 0, so this takes out Pose_2.
    model->removeCommonPose(2);
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(name(*model, 2), QStringLiteral("Pose_3"));

    vtl::gui::NameManager names;
    // Pose_1 and Pose_3 are taken, so counting up from 1 the first free number is 2: the gap is
    // filled before the numbers go on to 4.
    EXPECT_EQ(names.nextName(model.get(), QStringLiteral("Pose"), 1), QStringLiteral("Pose_2"));
    using Error = vtl::gui::NameManager::ErrorType;
    EXPECT_EQ(names.isNameValidAndInUse(model.get(), QStringLiteral("HomePose")), Error::NameExists);
    EXPECT_EQ(names.isNameValidAndInUse(model.get(), QStringLiteral("Pose_3")), Error::NameExists);
    EXPECT_EQ(names.isNameValidAndInUse(model.get(), QStringLiteral("pose_3")), Error::None) << "case counts";

    undo();
    ASSERT_EQ(model->rowCount(), 4);
    // The pose returns to row 2, between its neighbours, and not to the end of the list.
    EXPECT_EQ(name(*model, 2), QStringLiteral("Pose_2"));
    EXPECT_EQ(value(*model, 2), QStringLiteral("[3.00, 4.00]"));
    model->modifyCommonPose(3, QStringLiteral("Last"), {7, 8});
    EXPECT_EQ(name(*model, 3), QStringLiteral("Last"));
    EXPECT_EQ(value(*model, 3), QStringLiteral("[7.00, 8.00]"));
    undo();
    EXPECT_EQ(name(*model, 3), QStringLiteral("Pose_3"));
    undo();  // the third creation: the undone removal's redo went with the edit
    EXPECT_EQ(model->rowCount(), 3);
    redo();
    ASSERT_EQ(model->rowCount(), 4);
    EXPECT_EQ(name(*model, 3), QStringLiteral("Pose_3")) << "back at the same row";

    // Rows that name no common pose are refused, with the list unchanged.
    model->removeCommonPose(0);
    // Row 0 above is the home pose, and 9 lies past the four rows.
    model->modifyCommonPose(9, QStringLiteral("X"), {});
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_EQ(poses()->count(), 4u);
}

TEST_F(MechanismPosesTest, AnnouncementsForAnotherMechanismLeaveTheListAlone)
{
    plugin::modeling::MechanismManager::CreateMechanism(deviceElement(kOther));
    auto model = openModel();
    // Both models listen to the one broker, so each has to compare the announced mechanism id with
    // its own.
    auto other = openModel(kOther);
    push(new CreateMechanismCommonPoseCommand(kOther, QStringLiteral("Elsewhere"), {1, 2}));
    push(new ModifyMechanismHomePoseCommand(kOther, {}, {5, 5}));
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_EQ(value(*model, 0), QStringLiteral("[]"));
    EXPECT_EQ(other->rowCount(), 2);
    // Emitted by hand with no command behind it: the other list falls from 2 rows to 1 because it
    // follows the signal, not the element.
    emit B::inst()->mechanismPoseRemoved(kOther, 1);
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_EQ(other->rowCount(), 1);
}

TEST_F(MechanismPosesTest, AJointStateOfAnUnknownIndexIsSkippedWhenTheListIsRead)
{
    // The unknown index 9 stands first on purpose. If its value took a place in the list, 4 would
    // shift the others; skipped, joint 1 reads 7 and joint 3 reads -(-40) - 10 = 30.
    auto stored = deviceElement(kOther, "<mechanism_poses><home_pose>"
                                        "<joint_state><joint_index>9</joint_index><value>4</value></joint_state>"
                                        "<joint_state><joint_index>1</joint_index><value>7</value></joint_state>"
                                        "<joint_state><joint_index>3</joint_index><value>-40</value></joint_state>"
                                        "</home_pose></mechanism_poses>");
    plugin::modeling::MechanismManager::CreateMechanism(stored);
    auto model = openModel(kOther);
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(value(*model, 0), QStringLiteral("[7.00, 30.00]"));

    // An id that names no mechanism leaves the list empty.
    auto none = openModel(12345);
    EXPECT_EQ(none->rowCount(), 0);
    // The model does not keep the id it could not find; 0 stands for no mechanism.
    EXPECT_EQ(none->getMechanismId(), 0);
}

} // namespace
