// Bodies deleted, given new shapes and created as multi-body parts, with
// their files kept in step with the undo stack.
#include "AddonFixture.h"

#include "plugins/modeling/command/BodyCommands.h"
#include "plugins/modeling/model/PartPrimitives.h"

#include "esys/ActionManager.h"
#include "geometry/BodyColorTool.h"
#include "layout/Body.h"
#include "layout/Part.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>

#include <fstream>
#include <iterator>

namespace {

using namespace modelingtest;
using plugin::modeling::CreatePartMultiBodyCommand;
using plugin::modeling::ModifyBodyCommand;
namespace prim = plugin::modeling::primitives;

// Returns the file's bytes unchanged, or an empty string when the file can't be opened. Comparing
// the result with known non-empty bytes therefore also proves that the file exists.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates the parent folders first, because an ofstream makes no directories and would fail
// without a word. The temporary stream closes at the end of its statement, so the bytes can be
// read back straight after the call.
void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Part 700 holds one body for each file case: 701 is an stl mesh with a colour file, 702 a brep
// without a colour URI, and 703 an stl whose file is never written.
class BodyCommandsTest : public AddonStationTest
{
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        open(
            "<part id=\"700\"><name>Mesh</name>"
            "<body id=\"701\"><name>Body</name><visual><color_uri>station://data/Body_701.xml</color_uri></visual>"
            "<geometry><file_type>stl</file_type><uri>station://data/Body_701.stl</uri></geometry></body>"
            "<body id=\"702\"><name>Solid</name>"
            "<geometry><file_type>brep</file_type><uri>station://data/Body_702.brep</uri></geometry></body>"
            "<body id=\"703\"><name>Lost</name>"
            "<geometry><file_type>stl</file_type><uri>station://data/Body_703.stl</uri></geometry></body>"
            "</part>");
        stl = dataFolder() / "Body_701.stl";
        colour = dataFolder() / "Body_701.xml";
        solid = dataFolder() / "Body_702.brep";
        // The explicit length keeps the bytes after the embedded zero: 5 + 1 + 2 + 7 + 2 = 17.
        // Without it the string would end at "solid". The zero and the \r\n would show up any
        // text-mode handling on the way through delete and undo.
        writeFile(stl, std::string("solid\0\x01\x02 binary\r\n", 17));
        writeFile(colour, "<root><bodycolor><color>#FF0000</color></bodycolor></root>\n");
        writeFile(solid, "brep bytes");
    }
    std::filesystem::path stl;
    std::filesystem::path colour;
    std::filesystem::path solid;
};

TEST_F(BodyCommandsTest, DeletedMeshFilesComeBackByteForByteAndBrepFilesStay)
{
    // Read before the delete, since the files are gone afterwards and the undo is compared with
    // these copies.
    const std::string stlBytes = readFile(stl);
    const std::string colourBytes = readFile(colour);
    auto* actions = vtl::ActionManager::inst();
    auto* commands = vtl::CommandManager::inst();
    ASSERT_TRUE(actions->invokeDeleteObjectCommand(int(sdf::ObjectType::Body), 701));
    EXPECT_FALSE(sdf::SdfManager::Exists(701));
    EXPECT_FALSE(std::filesystem::exists(stl));
    EXPECT_FALSE(std::filesystem::exists(colour));
    ASSERT_TRUE(actions->invokeDeleteObjectCommand(int(sdf::ObjectType::Body), 702));
    EXPECT_TRUE(std::filesystem::exists(solid)) << "the element names the brep file again on undo";
    // A missing mesh file is only logged: the body still goes and comes back.
    ASSERT_TRUE(actions->invokeDeleteObjectCommand(int(sdf::ObjectType::Body), 703));
    EXPECT_FALSE(sdf::SdfManager::Exists(703));

    // One undo for each delete, in reverse order: 703, then 702, then 701.
    commands->undo();
    commands->undo();
    commands->undo();
    ASSERT_TRUE(sdf::SdfManager::Exists<vtl::layout::Body>(701));
    EXPECT_EQ(sdf::SdfManager::Get(701)->getObjParentId(), 700u);
    EXPECT_EQ(readFile(stl), stlBytes);
    EXPECT_EQ(readFile(colour), colourBytes);
    EXPECT_TRUE(sdf::SdfManager::Exists<vtl::layout::Body>(703));
    EXPECT_EQ(sdf::SdfManager::Get<vtl::layout::Part>(700)->getBodies().size(), 3u);
}

TEST_F(BodyCommandsTest, MeshFilesOutsideTheStationAreNeitherReadNorDeleted)
{
    const auto outside = dir / "elsewhere.stl";
    writeFile(outside, "keep me");
    sdf::SdfManager::Get<vtl::layout::Body>(703)->setGeometryUri("station://../elsewhere.stl");
    vtl::ActionManager::inst()->invokeDeleteObjectCommand(int(sdf::ObjectType::Body), 703);
    EXPECT_EQ(readFile(outside), "keep me");
}

TEST_F(BodyCommandsTest, SuccessiveModificationsWriteNewFilesAndUndoDeletesExactlyThem)
{
    auto* commands = vtl::CommandManager::inst();
    auto* body = sdf::SdfManager::Get<vtl::layout::Body>(702);
    const std::string oldUri = body->getGeometryUri();
    const std::string oldColour = body->getColorUri();
    const TopoDS_Shape first = prim::Box(10, 10, 10);
    const TopoDS_Shape second = prim::Box(20, 20, 20);
    vtl::ColorInfo colours{"#00FF00", {{1, "#0000FF"}}};

    // The first command gets an empty shape as its third argument. The second gets `first`, the
    // shape that this command gives the body.
    auto* one = new ModifyBodyCommand(702, first, TopoDS_Shape(), colours);
    // The new paths are known once the command is constructed. They are copied out before the
    // push, so the checks after the undos don't depend on the command object.
    const auto oneFiles = std::make_pair(one->getNewGeometryPath(), one->getNewColorPath());
    commands->pushInternal(one);
    auto* two = new ModifyBodyCommand(702, second, first, colours);
    const auto twoFiles = std::make_pair(two->getNewGeometryPath(), two->getNewColorPath());
    const std::string twoUri = two->getNewGeometryUri();
    commands->pushInternal(two);

    // Both commands modify body 702. If they shared a file name, undoing the second would delete
    // the geometry the first still needs.
    EXPECT_NE(oneFiles.first, twoFiles.first);
    // rfind with position 0 can match only at the start, so a result of 0 means the URI begins
    // with this prefix.
    EXPECT_EQ(twoUri.rfind("station://data/Body_702_new_", 0), 0u) << twoUri;
    EXPECT_EQ(body->getGeometryUri(), twoUri);
    EXPECT_EQ(vtl::geometry::BodyColorTool::GetColorInfo(body->getElement()).faceColors.at(1), "#0000FF");
    for (const auto& file : {oneFiles.first, oneFiles.second, twoFiles.first, twoFiles.second})
        EXPECT_TRUE(std::filesystem::exists(file)) << file;

    // Only the second command's files may go here, as the body returns to the geometry of the
    // first.
    commands->undo();
    EXPECT_FALSE(std::filesystem::exists(twoFiles.first));
    EXPECT_FALSE(std::filesystem::exists(twoFiles.second));
    EXPECT_TRUE(std::filesystem::exists(oneFiles.first));
    commands->undo();
    EXPECT_FALSE(std::filesystem::exists(oneFiles.first));
    EXPECT_FALSE(std::filesystem::exists(oneFiles.second));
    EXPECT_EQ(body->getGeometryUri(), oldUri);
    EXPECT_EQ(body->getColorUri(), oldColour);
    EXPECT_TRUE(std::filesystem::exists(solid)) << "the old files are never touched";
}

TEST_F(BodyCommandsTest, AMultiBodyPartHoldsNumberedBodiesAndUndoDeletesTheirFiles)
{
    std::vector<TopoDS_Shape> shapes{prim::Box(10, 10, 10), prim::Box(5, 5, 5)};
    // A lone edge has no faces, so the third body is a curve, unlike the two boxes. Its material
    // name is checked below.
    shapes.push_back(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)).Edge());
    auto* command = new CreatePartMultiBodyCommand("Curves", shapes, pose(10, 0, 0));
    const unsigned part = command->getPartId();
    // The ids are fixed at construction, before the push, and follow the part's own: a part 800
    // would have bodies 801, 802 and 803.
    EXPECT_EQ(command->getBodyIds(), (std::vector<unsigned>{part + 1, part + 2, part + 3}));
    auto* commands = vtl::CommandManager::inst();
    commands->pushInternal(command);
    auto* created = sdf::SdfManager::Get<vtl::layout::Part>(part);
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->getPose().isApprox(pose(10, 0, 0)));
    const auto& bodies = created->getBodies();
    ASSERT_EQ(bodies.size(), 3u);
    // Names count from 1 within the part, so index 0 is "Body_1" whatever the body's id.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(bodies[i]->getName(), "Body_" + std::to_string(i + 1));
    EXPECT_EQ(bodies[2]->getMaterialName(), "BodyCurve");
    EXPECT_EQ(vtl::geometry::BodyColorTool::GetBodyColor(bodies[0]->getElement()), "#30DFF3");
    std::vector<std::filesystem::path> files = command->getGeometryPaths();
    files.insert(files.end(), command->getColorPaths().begin(), command->getColorPaths().end());
    // Three geometry and three colour files. Without this check, a short list would let the loop
    // after the undo pass with files left unexamined.
    ASSERT_EQ(files.size(), 6u);
    commands->undo();
    EXPECT_FALSE(sdf::SdfManager::Exists(part));
    for (const auto& file : files)
        EXPECT_FALSE(std::filesystem::exists(file)) << file;
}

} // namespace
