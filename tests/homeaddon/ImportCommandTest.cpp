// The tool and device imports: the actions build one undoable command each,
// whose objects keep their ids over undo and redo.
#include "HomeTestSupport.h"

#include "plugins/home/HomeAddon.h"
#include "plugins/home/command/ImportMechanismCommand.h"

#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "layout/Device.h"
#include "layout/LayoutApi.h"
#include "layout/Manipulator.h"
#include "layout/Wrist.h"
#include "layout/Mechanism.h"
#include "layout/Tool.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "station/StationData.h"

#include <QQuaternion>
#include <QVector3D>

#include <map>
#include <memory>
#include <set>

namespace {

using namespace hometest;
using vtl::rob::Pose;

const fs::path gripper = BuiltLibrary() / "tools/Gripper-2F.vtlib";
const fs::path turntable = BuiltLibrary() / "devices/positioners/Turntable-500.vtlib";

// Every id of the objects an import made: the mechanism, its links, parts, bodies.
std::set<unsigned> idsOf(unsigned mechanismId)
{
    // The pointer is used without a check, so the id passed in must name a mechanism that exists
    // at that moment.
    std::set<unsigned> ids{mechanismId};
    auto* mechanism = sdf::SdfManager::Get<vtl::layout::Mechanism>(mechanismId);
    // Links go in first because parts and assemblies are found through a parent id that is already
    // in the set.
    for (const auto& link : mechanism->getElement()->children("link"))
        ids.insert(link->getId(true));
    // Parts and assemblies hang on the links, or on assemblies that do.
    for (int pass = 0; pass < 3; ++pass)
        for (const auto& tag : {"part", "assembly"})
            for (const auto& element : vtl::GetStationElem()->children(tag))
                if (ids.count(element->asUInt("parent"))) {
                    // The set grows while it is being searched, so a new assembly lets its own
                    // children match later. In the worst order, a part in assembly B in assembly A
                    // on a link needs all three passes: A, then B, then the part. Deeper nesting
                    // could be missed.
                    ids.insert(element->getId(true));
                    for (const auto& body : element->children("body"))
                        ids.insert(body->getId(true));
                }
    return ids;
}

class ImportCommandTest : public ImportTest {
protected:
    // An action that returns nothing convertible to a number gives 0 here, which the tests read as
    // a failed import.
    unsigned invoke(const char* action, const QVariantList& args)
    {
        return vtl::ActionManager::inst()->invokeAction(QString::fromLatin1(action), args).toUInt();
    }
};

} // namespace

TEST_F(ImportCommandTest, ThreeArgumentsCarryAPoseFourAPositionAndAQuaternion)
{
    // The 1 sits in the fourth component, as it does in the QQuaternion below, whose constructor
    // takes the scalar first. Both calls therefore ask for the same half turn about z, and a
    // mix-up in component order would show in q4.
    const Pose pose(vtl::rob::PosTemplate<double>(100, 200, 300), vtl::rob::OrientTemplate<double>(0, 0, 0, 1));
    const unsigned first = invoke("vtl.importTool", {QStringLiteral("G1"), QString::fromStdString(gripper.string()),
                                                     QVariant::fromValue(pose)});
    const unsigned second = invoke("vtl.importTool", {QStringLiteral("G2"), QString::fromStdString(gripper.string()),
                                                      QVector3D(100, 200, 300), QQuaternion(0, 0, 0, 1)});
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    for (unsigned id : {first, second}) {
        auto* tool = sdf::SdfManager::Get<vtl::layout::Tool>(id);
        ASSERT_NE(tool, nullptr);
        const Pose placed = tool->getPose();
        EXPECT_NEAR(placed.pos.x, 100, 1e-9);
        EXPECT_NEAR(placed.pos.z, 300, 1e-9);
        // The absolute value is taken because a quaternion and its negative describe the same
        // rotation.
        EXPECT_NEAR(std::abs(placed.orient.q4), 1, 1e-9);
    }
    EXPECT_EQ(sdf::SdfManager::Get<vtl::layout::Tool>(first)->getName(), "G1");
}

TEST_F(ImportCommandTest, OneFileTwiceGivesDisjointIdsThatUndoAndRedoKeep)
{
    BrokerLog log;
    // A default QVector3D is the origin and a default QQuaternion is the identity. Both imports
    // share the name and the file too, so nothing in the arguments tells them apart.
    const QVariantList args{QStringLiteral("P"), QString::fromStdString(turntable.string()), QVector3D(), QQuaternion()};
    const unsigned first = invoke("vtl.importPositioner", args);
    DrainSimulation();
    const std::set<unsigned> firstIds = idsOf(first);
    const unsigned second = invoke("vtl.importDevice", args);
    DrainSimulation();
    const std::set<unsigned> secondIds = idsOf(second);
    // Without a lower bound the comparison below could pass on a set holding just the mechanism's
    // own id.
    ASSERT_GT(firstIds.size(), 5u);
    EXPECT_EQ(secondIds.size(), firstIds.size());
    for (unsigned id : secondIds)
        EXPECT_FALSE(firstIds.count(id)) << "shared id " << id;
    // Both actions make devices.
    EXPECT_NE(sdf::SdfManager::Get<vtl::layout::Device>(first), nullptr);
    EXPECT_NE(sdf::SdfManager::Get<vtl::layout::Device>(second), nullptr);
    // The log holds one entry per import, in import order, although each import brings in more
    // than five ids.
    EXPECT_EQ(log.added, (std::vector<std::string>{std::to_string(first) + ":0", std::to_string(second) + ":0"}));

    auto* commands = vtl::CommandManager::inst();
    // One command per import is what lets the single undo below take away the whole second device.
    // The first one stays.
    ASSERT_EQ(commands->count(), 2);
    commands->undo();
    DrainSimulation();
    EXPECT_FALSE(sdf::SdfManager::Exists(second));
    // Links, parts and bodies must go with the mechanism, so each id collected before the undo is
    // tried.
    for (unsigned id : secondIds)
        EXPECT_FALSE(sdf::SdfManager::Exists(id)) << id;
    EXPECT_EQ(log.removed, std::vector<std::string>{std::to_string(second) + ":0"});
    commands->redo();
    DrainSimulation();
    // The search starts from the old mechanism id, so the sets match only if redo restores the
    // mechanism and everything under it with unchanged ids.
    EXPECT_EQ(idsOf(second), secondIds);
    // Two imports and one redo make three entries.
    EXPECT_EQ(log.added.size(), 3u) << "one announcement per redo";
    EXPECT_EQ(log.added.back(), std::to_string(second) + ":0");
}

TEST_F(ImportCommandTest, ABrokenEntryIsRefusedAndNothingIsPushed)
{
    const fs::path broken = folder.path() / "Broken.vtlib";
    // The XML breaks off inside an attribute, so it cannot be parsed. The next archive has a valid
    // config but no tool.sdf at all.
    WriteArchive(broken, {{"model.config", ModelConfig("Tool", "Broken")}, {"tool.sdf", "<sdf><station><tool id="}});
    const fs::path empty = folder.path() / "Empty.vtlib";
    WriteArchive(empty, {{"model.config", ModelConfig("Tool", "Empty")}});
    // Values the scene could not draw: a TCP that is not a number, a load of -5 kg.
    const auto toolWith = [](const std::string& toolData) {
        return "<?xml version=\"1.0\"?><sdf version=\"1.0\"><station><tool id=\"8\"><name>Gun</name><link id=\"9\">"
               "<name>L</name></link><tooldata id=\"10\"><name>tip</name><value>" +
               toolData + "</value></tooldata></tool></station></sdf>";
    };
    const fs::path nanTcp = folder.path() / "NanTcp.vtlib";
    // Counting from the leading flag, the fourth entry is the z position, here nan. In the other
    // bad tool the ninth entry, the mass, is -5.
    WriteArchive(nanTcp, {{"model.config", ModelConfig("Tool", "NanTcp")},
                          {"tool.sdf", toolWith("true 0 0 nan 1 0 0 0 1 0 0 0 1 0 0 0 0 0 0")}});
    const fs::path negativeMass = folder.path() / "NegativeMass.vtlib";
    WriteArchive(negativeMass, {{"model.config", ModelConfig("Tool", "NegativeMass")},
                                {"tool.sdf", toolWith("true 0 0 0 1 0 0 0 -5 0 0 0 1 0 0 0 0 0 0")}});
    const std::map<fs::path, QString> reasons{
        {nanTcp, QStringLiteral("tool frame position z is not a number")},
        {negativeMass, QStringLiteral("load mass is -5, below 0 kg")}};
    QString failure;
    // The lambda writes to a local by reference, so the connection has to be cut before the test
    // returns. The loop uses EXPECT rather than ASSERT, so a failed check still reaches the
    // disconnect.
    auto connection = QObject::connect(vtl::ActionManager::inst(), &vtl::ActionManager::actionFailed,
                                       [&failure](const QString&, const QString& message) { failure = message; });
    const std::size_t objects = sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Tool).size();
    for (const fs::path& file : {broken, empty, nanTcp, negativeMass}) {
        // Clearing keeps the message of the previous file from satisfying the checks for this one.
        failure.clear();
        EXPECT_EQ(invoke("vtl.importTool", {QStringLiteral("T"), QString::fromStdString(file.string()), QVector3D(),
                                            QQuaternion()}),
                  0u);
        EXPECT_TRUE(failure.contains(QStringLiteral("Read sdf data failed"))) << failure.toStdString();
        if (const auto reason = reasons.find(file); reason != reasons.end())
            EXPECT_TRUE(failure.contains(reason->second)) << failure.toStdString();
    }
    QObject::disconnect(connection);
    EXPECT_EQ(vtl::CommandManager::inst()->count(), 0);
    // The object count and the station's elements are checked separately, since a refused import
    // could leave a trace in one and not the other.
    EXPECT_EQ(sdf::SdfManager::inst()->getObjects(sdf::ObjectType::Tool).size(), objects);
    EXPECT_EQ(vtl::GetStationElem()->children("tool").begin(), vtl::GetStationElem()->children("tool").end());
}

TEST_F(ImportCommandTest, AnImportedToolIsReadyForARobotsWrist)
{
    const unsigned id = invoke("vtl.importTool", {QStringLiteral("G"), QString::fromStdString(gripper.string()),
                                                  QVector3D(), QQuaternion()});
    auto* tool = sdf::SdfManager::Get<vtl::layout::Tool>(id);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->getToolFrames().size(), 2u) << "the gripper's two tool frames";
    auto* robot = vtl::layout::Manipulator::Build("R", BuiltLibrary() / "robots/Arm6-700.vtlib", Pose());
    EXPECT_TRUE(tool->canAttachTo(robot->getWrist()));
    // The robot was built directly and not through an action, so the test removes it itself.
    vtl::layout::RemoveManipulatorWithGeometry(robot->getId());
}
