// Parts made from shapes, and the placeholder geometry of tools, with undo.
#include "ModelingFixture.h"

#include "plugins/modeling/command/CreatePartCommand.h"
#include "plugins/modeling/model/PartPrimitives.h"

#include "layout/Body.h"
#include "layout/Part.h"

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <TopExp_Explorer.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>

#include <cmath>

namespace {

using namespace modelingtest;
using plugin::modeling::CreateDummyCommand;
using plugin::modeling::CreatePartCommand;
namespace prim = plugin::modeling::primitives;

// Exercises commands that make a part and its bodies, from given shapes or as a placeholder for
// tool frames, and checks the station they leave behind. A test builds a command, copies its ids
// and file paths, and then hands it to the command manager, whose push, undo and redo change both
// the id registry and the files in the data folder. The copied values serve for the lookups
// afterwards. The placeholder's sizing is tested alone, without a station.
class PartCommandsTest : public StationTest
{
};

TEST_F(PartCommandsTest, RedoUndoRedoKeepsIdsAndFiles)
{
    auto* command = new CreatePartCommand("Part_1", QVector3D(10, 20, 30), QQuaternion(), prim::Box(100, 50, 20));
    const unsigned partId = command->getPartId();
    const unsigned bodyId = command->getBodyId();
    EXPECT_EQ(bodyId, partId + 1);
    // The paths are copied before the push, because the undo below removes the body they belong to
    // and the test must still see whether its files are gone.
    const auto geometry = command->getGeometryPath();
    const auto color = command->getColorPath();
    EXPECT_EQ(geometry, dataFolder() / ("Body_" + std::to_string(bodyId) + ".brep"));
    EXPECT_EQ(color, dataFolder() / ("Body_" + std::to_string(bodyId) + ".xml"));

    LayoutEvents events;
    auto* commands = vtl::CommandManager::inst();
    commands->pushInternal(command);
    auto* part = sdf::SdfManager::Get<vtl::layout::Part>(partId);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getName(), "Part_1");
    EXPECT_TRUE(part->getPose().isApprox(pose(10, 20, 30)));
    auto* body = sdf::SdfManager::Get<vtl::layout::Body>(bodyId);
    EXPECT_EQ(body->getName(), "Body");
    EXPECT_EQ(body->getMaterialName(), "Body");
    EXPECT_EQ(body->getGeometryType(), "brep");
    body->ensureShapeLoaded();
    EXPECT_FALSE(body->getShape().IsNull()) << "the written file reads back";
    EXPECT_TRUE(std::filesystem::exists(geometry));
    EXPECT_TRUE(std::filesystem::exists(color));

    // Undo must take away both registry entries and both files, and redo must restore them under
    // the same ids, since the lookups still use the ids copied at the start.
    commands->undo();
    EXPECT_FALSE(sdf::SdfManager::Exists(partId));
    EXPECT_FALSE(sdf::SdfManager::Exists(bodyId));
    EXPECT_FALSE(std::filesystem::exists(geometry));
    EXPECT_FALSE(std::filesystem::exists(color));
    commands->redo();
    EXPECT_TRUE(sdf::SdfManager::Exists<vtl::layout::Part>(partId));
    EXPECT_TRUE(sdf::SdfManager::Exists<vtl::layout::Body>(bodyId));
    EXPECT_TRUE(std::filesystem::exists(geometry));
    EXPECT_TRUE(std::filesystem::exists(color));
    const std::string id = std::to_string(partId);
    // Push, undo and redo give one event each, and only for the part: a separate event for the
    // body would lengthen the list and fail here.
    EXPECT_EQ(events.take(),
              (std::vector<std::string>{"added:" + id + ":0", "removed:" + id + ":0", "added:" + id + ":0"}));
}

TEST_F(PartCommandsTest, MaterialAndColourFileByShapeKind)
{
    struct Case {
        const char* what;
        TopoDS_Shape shape;
        const char* material;
        bool colourFile;
    };
    const Case cases[] = {
        {"edge", prim::Line(prim::Point(0, 0, 0), prim::Point(10, 0, 0)), "BodyCurve", true},
        {"wire", prim::Polygon(prim::Point(0, 0, 0), prim::Point(10, 0, 0), 5), "BodyCurve", true},
        {"solid", prim::Sphere(10), "Body", true},
        {"vertex", BRepBuilderAPI_MakeVertex(gp_Pnt(1, 2, 3)).Shape(), "Body", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* command = new CreatePartCommand(c.what, QVector3D(), QQuaternion(), c.shape);
        const unsigned bodyId = command->getBodyId();
        const auto color = command->getColorPath();
        vtl::CommandManager::inst()->pushInternal(command);
        auto* body = sdf::SdfManager::Get<vtl::layout::Body>(bodyId);
        EXPECT_EQ(body->getMaterialName(), c.material);
        EXPECT_EQ(body->getElement()->exists("visual/color_uri"), c.colourFile);
        // The path may be empty when there is no colour file, so that is tested first. Comparing
        // with the flag also fails when a file appears that should not.
        EXPECT_EQ(!color.empty() && std::filesystem::exists(color), c.colourFile);
    }
}

TEST(DummySize, StickAndBallFollowTheFrames)
{
    struct Case {
        std::vector<double> heights;
        double radius;
        double height;
        double ball;
    };
    // The expected numbers fit a height of half the greatest frame height, or twice the radius
    // when that is zero, and a ball radius capped at half the resulting height. Heights 100 and 40
    // give 50 and keep radius 25; height 0 with radius 10 gives 20; height 60 gives 30, which cuts
    // radius 40 down to 15.
    for (const Case& c : {Case{{100, 40}, 25, 50, 25}, Case{{0}, 10, 20, 10}, Case{{60}, 40, 30, 15}}) {
        std::vector<Pose> frames;
        for (double z : c.heights)
            frames.push_back(pose(30, 0, z));
        const auto size = CreateDummyCommand::DummySize(c.radius, frames);
        EXPECT_DOUBLE_EQ(size.height, c.height);
        EXPECT_DOUBLE_EQ(size.radius, c.ball);
    }
}

TEST_F(PartCommandsTest, DummyConesPointAtTheirFrames)
{
    const unsigned partId = sdf::SdfManager::GenerateNextId();
    // The second frame lies inside the ball (centre (0, 0, 50), radius 25):
    // it has no tangent cone and keeps the stick and the ball.
    const std::vector<Pose> frames{pose(80, 20, 100), pose(0, 10, 45)};
    // The second frame is offset by (0, 10, -5) from the ball's centre, about 11.2 and so within
    // 25, while the first is about 96 away and gets a cone.
    auto* command = new CreateDummyCommand(partId, 25, frames);
    const auto bodies = command->getBodyIds();
    ASSERT_EQ(bodies.size(), 5u);
    for (std::size_t i = 1; i < bodies.size(); ++i)
        EXPECT_EQ(bodies[i], bodies[i - 1] + 1);

    bool apexFound = false;
    // The explorer may visit a shared vertex more than once, which does no harm because the flag,
    // once true, stays true.
    for (TopExp_Explorer it(command->getShapes()[2], TopAbs_VERTEX); it.More(); it.Next())
        apexFound = apexFound || BRep_Tool::Pnt(TopoDS::Vertex(it.Current())).Distance(gp_Pnt(80, 20, 100)) < 1e-6;
    EXPECT_TRUE(apexFound) << "the cone's apex is the frame's position";

    const auto paths = command->getGeometryPaths();
    vtl::CommandManager::inst()->pushInternal(command);
    auto* part = sdf::SdfManager::Get<vtl::layout::Part>(partId);
    EXPECT_EQ(part->getName(), "dummy_" + std::to_string(partId));
    ASSERT_EQ(part->getBodies().size(), 5u);
    EXPECT_EQ(part->getBodies()[0]->getName(), "Body_" + std::to_string(bodies[0]));
    EXPECT_EQ(part->getBodies()[0]->getMaterialName(), "Mechanism");
    for (const auto& path : paths)
        EXPECT_TRUE(std::filesystem::exists(path));
    vtl::CommandManager::inst()->undo();
    EXPECT_FALSE(sdf::SdfManager::Exists(partId));
    for (const auto& path : paths)
        EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
