// Importing a smart component from a library archive: renumbering, rewritten
// references, geometry read from the archive, and archives refused whole.
#include "SmartAddonTestSupport.h"

#include "plugins/smart/command/ImportSmartComponentCommand.h"
#include "plugins/smart/component/LogicGate.h"
#include "plugins/smart/component/UserComponent.h"

#include "common/ZipManager.h"
#include "esys/ActionManager.h"
#include "layout/Assembly.h"
#include "layout/Tool.h"
#include "smartcomp/Aggregation.h"
#include "smartcomp/Connection.h"
#include "station/Uri.h"

#include <QQuaternion>
#include <QVector3D>

#include <fstream>

namespace {

using namespace smartaddontest;
using vtl::smartcomp::Aggregation;
using vtl::smartcomp::Connection;

// These ids must match the literals in the XML that SetUp writes. The part, tool and assembly
// constants go into the top component's child list, while the strings define the objects
// themselves, so changing one side alone leaves the list pointing at ids the archive does not
// define.
constexpr unsigned PartId = 9001;
constexpr unsigned BodyId = 9002;
constexpr unsigned ToolId = 9010;
constexpr unsigned AssemblyId = 9005;

// Builds one well-formed library in SetUp and keeps its XML pieces as members, so that a test can
// swap a single piece and pack a variant. The live component and gate stay in the station during
// the tests, which is why their ids double as file ids and why the tests compare counts before and
// after instead of expecting an empty station.
class ImportTest : public SmartStation {
protected:
    void SetUp() override
    {
        SmartStation::SetUp();
        // The component as a library holds it: authored in this station,
        // then written out with its parts under their file ids.
        auto* user = build<plugin::smart::UserComponent>("UserComponent", "Feeder");
        ASSERT_NE(user, nullptr);
        userId = user->getId();
        const QVariantMap signal{{"number", 1u},        {"startIndex", 0}, {"step", 1},
                                 {"baseName", "Start"}, {"description", ""}, {"type", 2},
                                 {"autoReset", false},  {"uiVisible", true}, {"value", 0}};
        // The signal gets number 1 because the wire built below starts at signal 1 of this
        // component.
        vtl::ActionManager::inst()->invokeAction(QStringLiteral("vtl.addComponentSignal"), {signal, userId});
        auto* gate = vtl::smartcomp::Build("LogicGate", sdf::SdfManager::GenerateNextId(), "LogicGate_1", userId);
        gateId = gate->getId();
        // Runs from signal 1 of the user component to signal 11 of the gate. After an import the
        // two object ids must change while 1 and 11 stay as they are.
        Connection::Build(user, sdf::SdfManager::GenerateNextId(), userId, 1, gateId, 11, 0);
        // The edits below go to a clone, so the component in the station keeps its own parent and
        // child list.
        auto top = user->getElement()->clone();
        // Parent 0 marks the top component of a library. The faulty cases depend on this text: one
        // replaces it, another gives the gate the same parent.
        top->Set("parent", 0u);
        top->append("child")->Set(PartId);
        top->append("child")->Set(ToolId);
        top->append("child")->Set(AssemblyId);
        const std::string uid = std::to_string(userId);
        // The mesh uri carries the component's own file id but the colour uri carries 55, so the
        // import has to put the new id into both, whatever number stood there before.
        partXml = "<part id=\"9001\"><name>Box</name><parent>" + uid +
                  "</parent><body id=\"9002\"><name>Box_body</name><geometry><file_type>stl</file_type>"
                  "<uri>vtlib://" + uid + ":meshes/Box.stl</uri></geometry>"
                  "<visual><color_uri>vtlib://55:meshes/Box.xml</color_uri></visual></body></part>";
        // The joint refers to its links by id, 9011 and 9012, which must be renumbered. The
        // dependency holds 1 for both joints, which matches the joint's index and not its id 9013.
        toolXml = "<tool id=\"9010\"><name>Gripper</name><parent>" + uid +
                  "</parent><link id=\"9011\"><name>Base</name></link><link id=\"9012\"><name>Finger</name></link>"
                  "<joint id=\"9013\"><name>J1</name><index>1</index><parent>9011</parent><child>9012</child>"
                  "</joint><tooldata id=\"9014\"><name>tGripper</name></tooldata>"
                  "<dependency id=\"9015\"><joint>1</joint><use_factor>true</use_factor>"
                  "<lead_joint>1</lead_joint><factor>1</factor></dependency></tool>";
        assemblyXml = "<assembly id=\"9005\"><name>Rack</name><parent>" + uid + "</parent></assembly>";
        // Serialised after the child list is extended, so the written component names the part,
        // tool and assembly as children.
        userXml = top->toXMLString();
        gateXml = gate->getElement()->toXMLString();
        library = makeLibrary("feeder", userXml);
    }

    // Packs a folder with the station file and two mesh entries. An empty gate or part selects the
    // fixture's XML. The gate text is inserted as it is, so it may hold several components. The
    // name picks both the source folder and the archive, so libraries used side by side need
    // different names.
    std::filesystem::path makeLibrary(const std::string& name, const std::string& user,
                                      const std::string& gate = {}, const std::string& part = {})
    {
        const auto source = folder / ("lib-" + name);
        std::filesystem::create_directories(source / "meshes");
        // The unnamed stream closes at the end of the statement, so the text is on disk before
        // Pack reads the folder. The tool is written ahead of the assembly although the import
        // numbers assemblies first, which lets the test tell the two orders apart.
        std::ofstream(source / "smart_component.sdf")
            << "<?xml version='1.0'?>\n<sdf version=\"1.0\"><station>" << (part.empty() ? partXml : part) << toolXml
            << assemblyXml
            << user << (gate.empty() ? gateXml : gate) << "</station></sdf>\n";
        std::ofstream(source / "meshes" / "Box.stl") << "solid Box";
        std::ofstream(source / "meshes" / "Box.xml") << "<color/>";
        const auto archive = folder / (name + ".vtlib");
        vtl::common::ZipManager::Pack(source, archive);
        return archive;
    }

    // Imports through the action and returns the new component's id, or 0 when no command was
    // pushed. Refusal is read from the command index because the action gives no answer even on
    // success.
    unsigned import(const std::filesystem::path& archive, const QString& name = QStringLiteral("Feeder A"))
    {
        // Taken before the action runs, as the mark from which the new component is looked up.
        const unsigned before = sdf::SdfManager::NextId();
        const int steps = vtl::CommandManager::inst()->index();
        // QQuaternion takes the scalar first, so (0, 0, 0, 1) is a half turn about z. The pose
        // check expects the matching 180 degrees.
        const QVariant answer = vtl::ActionManager::inst()->invokeAction(
            QStringLiteral("vtl.importSmartComponent"),
            {name, QString::fromStdString(archive.string()), QVector3D(100, 200, 0), QQuaternion(0, 0, 0, 1)});
        if (vtl::CommandManager::inst()->index() == steps)
            return 0;
        EXPECT_FALSE(answer.isValid()) << "the import answers nothing";
        return korvelle::test::ComponentMadeSince(before);
    }

    // Changes the first occurrence only. Text that is not found fails the test, since the case
    // would otherwise run on an unchanged, valid library.
    static std::string replaced(std::string text, const std::string& from, const std::string& to)
    {
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
        return text;
    }

    unsigned userId = 0;
    unsigned gateId = 0;
    std::string partXml, toolXml, assemblyXml, userXml, gateXml;
    std::filesystem::path library;
};

TEST_F(ImportTest, ImportsTwiceWithEveryIdRenumberedAndReferencesFollowing)
{
    // The expected ids are offsets from this value, so no other id may be generated between here
    // and the import.
    const unsigned first = sdf::SdfManager::NextId();
    const unsigned top = import(library);
    ASSERT_NE(top, 0u);
    // Parts with their bodies, assemblies, tools with links, joints, tool
    // data and dependencies, then the components in file order, whatever
    // order the file lists them in.
    const unsigned part = first, body = first + 1, rack = first + 2, tool = first + 3, base = first + 4,
                   finger = first + 5, joint = first + 6, tooldata = first + 7, dependency = first + 8,
                   gate = first + 10;
    // Part and body take two ids, the assembly one, the tool with two links, joint, tool data and
    // dependency six. That makes nine, so the top component lands on first + 9 and the gate
    // follows.
    EXPECT_EQ(top, first + 9);
    EXPECT_TRUE(sdf::SdfManager::ExistsAs<vtl::layout::Part>(part));
    EXPECT_TRUE(sdf::SdfManager::ExistsAs<vtl::layout::Assembly>(rack));
    EXPECT_EQ(sdf::SdfManager::Get(rack)->getElement()->asUInt("parent"), top);
    EXPECT_TRUE(sdf::SdfManager::ExistsAs<vtl::layout::Tool>(tool));
    EXPECT_TRUE(sdf::SdfManager::ExistsAs<plugin::smart::LogicGate>(gate));
    // The joint and the dependency are checked below through the tool's element instead.
    for (const unsigned id : {body, base, finger, tooldata})
        EXPECT_TRUE(sdf::SdfManager::ExistsAs(id)) << id;
    const auto toolElement = sdf::SdfManager::Get(tool)->getElement();
    EXPECT_EQ(toolElement->get("joint")->getId(), joint);
    // File ids 9011 and 9012 have become first + 4 and first + 5.
    EXPECT_EQ(toolElement->get("joint")->asUInt("parent"), base);
    EXPECT_EQ(toolElement->get("joint")->asUInt("child"), finger);
    EXPECT_EQ(toolElement->get("dependency")->getId(), dependency);
    EXPECT_EQ(toolElement->asUInt("parent"), top);
    EXPECT_EQ(sdf::SdfManager::Get(part)->getElement()->asUInt("parent"), top);

    // Geometry comes from the archive through the new component.
    const auto bodyElement = sdf::SdfManager::Get(part)->getElement()->get("body");
    EXPECT_EQ(bodyElement->getId(), body);
    EXPECT_EQ(bodyElement->get("geometry/uri", ""), "vtlib://" + std::to_string(top) + ":meshes/Box.stl");
    EXPECT_EQ(bodyElement->get("visual/color_uri", ""), "vtlib://" + std::to_string(top) + ":meshes/Box.xml");
    // Reads the bytes makeLibrary packed, which shows that the rewritten uri resolves and does not
    // just look right.
    EXPECT_EQ(vtl::ReadFileFromURI(bodyElement->get("geometry/uri", ""))->str(), "solid Box");

    // The top component under the station logic at the pose, without a
    // diagram position; its wire renumbered with the signal ids kept.
    auto* component = sdf::SdfManager::Get<Aggregation>(top);
    const unsigned logic = vtl::smartcomp::StationLogic::inst()->getId();
    EXPECT_EQ(component->getObjParentId(), logic);
    EXPECT_EQ(component->getName(), "Feeder A");
    EXPECT_EQ(component->getElement()->get("uri", ""), "file://" + library.string());
    expectSamePose(component->getElement()->Get<Pose>("pose"), turned(100, 200, 0, 180), "pose");
    // The optional is empty when the parent holds no diagram position for the child.
    EXPECT_FALSE(sdf::SdfManager::Get<Aggregation>(logic)->getChildXY(top).has_value());
    EXPECT_EQ(sdf::SdfManager::Get(gate)->getObjParentId(), top);
    const auto children = component->getObjChildren();
    for (const unsigned id : {part, rack, tool, gate})
        EXPECT_NE(std::find(children.begin(), children.end(), id), children.end()) << id;
    // An assertion, because front() on an empty list is undefined.
    ASSERT_EQ(component->connections().size(), 1u);
    const Connection* wire = component->connections().front();
    EXPECT_TRUE(wire->matchSrc(top, 1));
    EXPECT_TRUE(wire->matchDst(gate, 11));
    // The x value of an xy entry holds the child's id as a double, hence the conversion. A file id
    // left in place would show up here.
    for (const auto& xy : component->getElement()->children("xy"))
        EXPECT_EQ(unsigned(xy->Get<vtl::rob::Vec3Template<double>>().x), gate);

    // A second import of the same archive gets ids of its own.
    const unsigned again = import(library, QStringLiteral("Feeder B"));
    ASSERT_NE(again, 0u);
    EXPECT_GT(again, top);
    EXPECT_TRUE(sdf::SdfManager::ExistsAs(top));

    // Undo and redo keep the ids and never read the archive again.
    auto* commands = vtl::CommandManager::inst();
    // One undo for each import, the later one first.
    commands->undo();
    commands->undo();
    for (const unsigned id : {top, part, rack, tool, gate, again})
        EXPECT_FALSE(sdf::SdfManager::ExistsAs(id)) << id;
    const auto moved = folder / "moved.vtlib";
    // With the archive gone from its path, a redo that opened it again would fail.
    std::filesystem::rename(library, moved);
    commands->redo();
    commands->redo();
    for (const unsigned id : {top, part, body, rack, tool, base, gate, again})
        EXPECT_TRUE(sdf::SdfManager::ExistsAs(id)) << id;
    // The wire must come back too, still ending at the gate's renumbered id.
    EXPECT_TRUE(sdf::SdfManager::Get<Aggregation>(top)->connections().front()->matchDst(gate, 11));
    // Puts the archive back at the path the imported components record in their uri.
    std::filesystem::rename(moved, library);
}

TEST_F(ImportTest, FaultyArchivesPushNothing)
{
    const std::string uid = std::to_string(userId);
    const std::string parentTag = "<parent>" + uid + "</parent>";
    // Each variant differs from the valid library in one respect. For no top component, the user
    // component's parent 0 becomes its own id, so nothing has parent 0. For two, the gate's parent
    // becomes 0 as well. The missing entry keeps a well-formed uri but names Gone.stl, while the
    // archive holds Box.stl.
    struct Case {
        const char* what;
        std::filesystem::path archive;
    } cases[] = {
        {"a parent the archive does not define",
         makeLibrary("undefined", userXml, gateXml, replaced(partXml, parentTag, "<parent>7777</parent>"))},
        {"a uri without a scheme",
         makeLibrary("noscheme", userXml, gateXml,
                     replaced(partXml, "vtlib://" + uid + ":meshes/Box.stl", "meshes/Box.stl"))},
        {"a uri naming no entry",
         makeLibrary("noentry", userXml, gateXml, replaced(partXml, ":meshes/Box.stl", ":meshes/Gone.stl"))},
        {"no top component", makeLibrary("notop", replaced(userXml, "<parent>0</parent>", parentTag))},
        {"two top components",
         makeLibrary("twotops", userXml, replaced(gateXml, "<parent>" + uid + "</parent>", "<parent>0</parent>"))},
        {"a colour uri naming no entry",
         makeLibrary("nocolour", userXml, gateXml, replaced(partXml, "vtlib://55:meshes/Box.xml", "Box.xml"))},
        {"no such file", folder / "missing.vtlib"},
        {"no archive", [this] {
             const auto file = folder / "garbage.vtlib";
             // This file exists but is plain text, so it gets past a check for existence, unlike
             // the missing one above.
             std::ofstream(file) << "not a zip archive";
             return file;
         }()},
    };
    auto* commands = vtl::CommandManager::inst();
    const auto components = vtl::smartcomp::GetAllSmartComponents().size();
    for (const Case& c : cases) {
        const int steps = commands->index();
        EXPECT_EQ(import(c.archive), 0u) << c.what;
        EXPECT_EQ(commands->index(), steps) << c.what;
        // An unchanged count shows that no component was left behind by an import that stopped
        // partway.
        EXPECT_EQ(vtl::smartcomp::GetAllSmartComponents().size(), components) << c.what;
    }
}

// Components that list themselves or one above them among their children
// would send every walk of the tree round for ever: the library is refused
// whole, naming the component.
TEST_F(ImportTest, ChildCyclesAreRefusedNamingTheComponent)
{
    const std::string uid = std::to_string(userId);
    const std::string gid = std::to_string(gateId);
    // Inserts before the last closing tag, so the text should hold a single component. Without
    // that tag, insert throws std::out_of_range.
    const auto withChild = [](const std::string& xml, const std::string& child) {
        std::string text = xml;
        text.insert(text.rfind("</smart_component>"), "<child>" + child + "</child>");
        return text;
    };
    // below the top: the gate lists a second gate, which lists the gate
    const std::string second = withChild(replaced(gateXml, "id='" + gid + "'", "id='8801'"), gid);
    // In the last case the gate lists 8801 and 8801 lists the gate, a loop that does not touch the
    // top. Its expected text leaves out the names, so either gate may be the one reported.
    struct Case {
        const char* what;
        std::filesystem::path archive;
        std::string message;
    } cases[] = {
        {"the top lists itself", makeLibrary("self", withChild(userXml, uid)),
         "smart component 'Feeder' (" + uid + "): it lists itself as its child"},
        {"a child lists the top", makeLibrary("up", userXml, withChild(gateXml, uid)),
         "smart component 'LogicGate_1' (" + gid + "): it lists the component 'Feeder' (" + uid +
             ") above it as its child"},
        {"two children list each other", makeLibrary("round", userXml, withChild(gateXml, "8801") + second),
         "above it as its child"},
    };
    auto* commands = vtl::CommandManager::inst();
    const auto components = vtl::smartcomp::GetAllSmartComponents().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QVariantList args{QStringLiteral("Cell"), QString::fromStdString(c.archive.string()),
                                QVector3D(0, 0, 0), QQuaternion(1, 0, 0, 0)};
        try {
            // Constructing the command directly lets the exception reach the test, so its message
            // can be compared. Nothing is pushed by this.
            plugin::smart::ImportSmartComponentCommand command(args);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
            // The message must also name the archive.
            EXPECT_NE(std::string(error.what()).find(c.archive.string()), std::string::npos) << error.what();
        }
        const int steps = commands->index();
        // The same archive through the action: the error must not escape, and the import counts as
        // refused.
        EXPECT_EQ(import(c.archive), 0u);
        EXPECT_EQ(commands->index(), steps);
        EXPECT_EQ(vtl::smartcomp::GetAllSmartComponents().size(), components);
    }
}

} // namespace

namespace {
// A reference to an object the library does not define, and a body uri whose
// object id is no number, fail the construction with their own kinds.
TEST_F(ImportTest, UndefinedReferencesAndNonNumericUriIdsFailWithTheirKinds)
{
    const std::string uid = std::to_string(userId);
    const std::string parentTag = "<parent>" + uid + "</parent>";
    const auto undefined =
        makeLibrary("undefined", userXml, gateXml, replaced(partXml, parentTag, "<parent>7777</parent>"));
    const auto badId = makeLibrary("badid", userXml, gateXml,
                                   replaced(partXml, "vtlib://" + uid + ":meshes/Box.stl", "vtlib://x:meshes/Box.stl"));
    const auto args = [](const std::filesystem::path& file) {
        return QVariantList{QStringLiteral("Cell"), QString::fromStdString(file.string()), QVector3D(0, 0, 0),
                            QQuaternion(1, 0, 0, 0)};
    };
    const int steps = vtl::CommandManager::inst()->index();
    // Both kinds derive from std::logic_error, so a handler for std::runtime_error, the type the
    // child cycles raise, does not catch them.
    EXPECT_THROW(plugin::smart::ImportSmartComponentCommand{args(undefined)}, std::out_of_range);
    EXPECT_THROW(plugin::smart::ImportSmartComponentCommand{args(badId)}, std::invalid_argument);
    EXPECT_EQ(vtl::CommandManager::inst()->index(), steps) << "nothing is pushed";
}
} // namespace
