// Fillets and chamfers on the edges of a solid body, with its face colours
// carried over and the body's files kept in step with the undo stack.
#include "ModelingFixture.h"

#include "plugins/modeling/command/BodyCommands.h"
#include "plugins/modeling/model/EdgeOperationModels.h"
#include "plugins/modeling/model/PartPrimitives.h"

#include "geometry/BodyColorTool.h"
#include "layout/Body.h"
#include "station/Uri.h"

#include <QSignalSpy>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pln.hxx>

#include <numbers>

namespace {

using namespace modelingtest;
using vtl::geometry::BodyColorTool;

// The tests run the models without a window: bodyOf makes a body, pick stands in for an edge
// selection, and the codes of the reported events are collected so that a test can check both
// failures and silence.
class EdgeOperationsTest : public StationTest
{
protected:
    // A part with one body of that shape; the body's id.
    unsigned bodyOf(const TopoDS_Shape& shape)
    {
        auto* command = new plugin::modeling::CreatePartMultiBodyCommand("Block", {shape}, pose(0, 0, 0));
        const unsigned id = command->getBodyIds().front();
        vtl::CommandManager::inst()->pushInternal(command);
        return id;
    }

    // The first edge of face `faceIndex` of the body, as a pick on that face.
    static vtl::gui::EdgeData pick(unsigned bodyId, unsigned faceIndex)
    {
        // The edge is found through the face's own map, which counts from 1. The edge index is
        // therefore relative to that face, not to the whole body.
        const TopoDS_Face& face = vtl::layout::Body::GetBodyFace(bodyId, faceIndex);
        TopTools_IndexedMapOfShape edges;
        TopExp::MapShapes(face, TopAbs_EDGE, edges);
        vtl::gui::EdgeData entry;
        entry.bodyId = bodyId;
        entry.faceIndex = faceIndex;
        entry.edge = TopoDS::Edge(edges(1));
        entry.edgeIndex = 1;
        return entry;
    }

    // The list is declared before the connection, because members are initialised in this order
    // and the connected lambda writes into it.
    std::vector<std::string> events;
    QMetaObject::Connection watch = QObject::connect(
        vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::reportEvent,
        [this](std::string code, std::string, std::string, std::string) { events.push_back(code); });

    void TearDown() override
    {
        // The lambda holds a pointer to this fixture, so the connection must end before the
        // fixture is gone. Cutting it first also keeps events from the base tear-down out of the
        // list.
        QObject::disconnect(watch);
        StationTest::TearDown();
    }
};

TEST_F(EdgeOperationsTest, AFilletKeepsTheColoursOfKeptAndTrimmedFacesAndUndoDeletesItsFiles)
{
    const unsigned body = bodyOf(plugin::modeling::primitives::Box(100, 100, 100));
    // Face 1 holds the filleted edge and is trimmed; a face that does not
    // touch the edge stays as it is.
    const vtl::gui::EdgeData entry = pick(body, 1);
    // The old shape is kept, since the model replaces the body's shape and the untouched face must
    // still be found in the result.
    const TopoDS_Shape before = sdf::SdfManager::Get<vtl::layout::Body>(body)->getShape();
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(before, TopAbs_FACE, faces);
    int untouched = 0;
    for (int i = 1; i <= faces.Extent() && untouched == 0; ++i) {
        TopTools_IndexedMapOfShape edges;
        TopExp::MapShapes(faces(i), TopAbs_EDGE, edges);
        // The map compares shapes without regard to orientation, so the edge is recognised even
        // where a neighbouring face uses it in reverse.
        if (!edges.Contains(entry.edge))
            untouched = i;
    }
    ASSERT_NE(untouched, 0);
    // Colours are stored by face number, counted from 1 as in the maps, so they must be moved to
    // new numbers when the faces are renumbered.
    BodyColorTool::ChangeFaceColorInColorFile(body, 1, "#FF0000");
    BodyColorTool::ChangeFaceColorInColorFile(body, std::uint32_t(untouched), "#00FF00");

    plugin::modeling::CreateFilletModel model;
    model.getEdgeList()->edges.push_back(entry);
    model.setRadius(10);
    ASSERT_TRUE(model.create());
    EXPECT_TRUE(events.empty());
    auto* filleted = sdf::SdfManager::Get<vtl::layout::Body>(body);
    const std::string uri = filleted->getGeometryUri();
    // The result goes into a new geometry file instead of overwriting the old one, which leaves
    // something to return to on undo.
    EXPECT_NE(uri.find("_new_"), std::string::npos) << uri;

    const vtl::ColorInfo colors = BodyColorTool::GetColorInfo(body);
    TopTools_IndexedMapOfShape after;
    TopExp::MapShapes(filleted->getShape(), TopAbs_FACE, after);
    EXPECT_EQ(after.Extent(), 7) << "six trimmed or kept faces and one round";
    int red = 0, green = 0, plain = 0;
    for (int i = 1; i <= after.Extent(); ++i) {
        const auto found = colors.faceColors.find(std::uint32_t(i));
        if (found == colors.faceColors.end())
            ++plain;
        else if (found->second == "#FF0000")
            ++red;
        else if (found->second == "#00FF00")
            ++green;
    }
    // Seven faces less one red and one green leave five: the four uncoloured faces of the box and
    // the round.
    EXPECT_EQ(red, 1);
    EXPECT_EQ(green, 1);
    EXPECT_EQ(plain, 5) << "the round and the uncoloured faces take the body colour";
    // FindIndex gives 0 when the shape is not in the map. A hit shows that the very same face was
    // reused, and its number may differ from the old one.
    const int kept = after.FindIndex(faces(untouched));
    ASSERT_NE(kept, 0) << "the untouched face is in the result";
    EXPECT_EQ(colors.faceColors.at(std::uint32_t(kept)), "#00FF00");

    // Both paths are taken before the undo, because afterwards the body refers to its former files
    // again.
    const auto geometry = vtl::UriToFilePath(uri);
    const auto colourFile = vtl::UriToFilePath(filleted->getColorUri());
    vtl::CommandManager::inst()->undo();
    EXPECT_FALSE(std::filesystem::exists(geometry));
    EXPECT_FALSE(std::filesystem::exists(colourFile));
    EXPECT_EQ(BodyColorTool::GetFaceColor(body, 1), "#FF0000");
}

TEST_F(EdgeOperationsTest, AChamferTakesItsAngleInDegreesAndKeepsItInRadians)
{
    const unsigned body = bodyOf(plugin::modeling::primitives::Box(50, 50, 50));
    plugin::modeling::CreateChamferModel model;
    QSignalSpy angleChanged(&model, &plugin::modeling::CreateChamferModel::angleChanged);
    QSignalSpy lengthChanged(&model, &plugin::modeling::CreateChamferModel::length1Changed);
    model.setAngle(30);
    // 30 degrees are 30 * pi / 180 = pi / 6. The setter and getAngle use degrees, while
    // getAngleRadians gives the stored form.
    EXPECT_DOUBLE_EQ(model.getAngleRadians(), std::numbers::pi / 6);
    EXPECT_EQ(angleChanged.count(), 0);
    model.setLength1(1.0);
    EXPECT_EQ(lengthChanged.count(), 0) << "the same length again";
    model.setMode(plugin::modeling::CreateChamferModel::LengthLength);
    EXPECT_DOUBLE_EQ(model.getAngle(), 30) << "switching the mode converts nothing";
    model.setLength1(5);
    model.setLength2(8);
    model.getEdgeList()->edges.push_back(pick(body, 1));
    ASSERT_TRUE(model.create());
    TopTools_IndexedMapOfShape after;
    TopExp::MapShapes(sdf::SdfManager::Get<vtl::layout::Body>(body)->getShape(), TopAbs_FACE, after);
    EXPECT_EQ(after.Extent(), 7);
}

TEST_F(EdgeOperationsTest, EdgesOfAFaceBodyOrAFailedBuildReportTheirEventAndChangeNothing)
{
    const unsigned face =
        bodyOf(BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 0, 10, 0, 10).Face());
    const unsigned box = bodyOf(plugin::modeling::primitives::Box(10, 10, 10));
    const std::string uri = sdf::SdfManager::Get<vtl::layout::Body>(face)->getGeometryUri();
    // Counted after both bodies are made, so their own steps are included and any further step
    // would come from a failed operation.
    const int steps = vtl::CommandManager::inst()->count();
    {
        plugin::modeling::CreateFilletModel fillet;
        fillet.getEdgeList()->edges.push_back(pick(face, 1));
        EXPECT_FALSE(fillet.create());
        plugin::modeling::CreateChamferModel chamfer;
        chamfer.getEdgeList()->edges.push_back(pick(face, 1));
        EXPECT_FALSE(chamfer.create());
        // A radius larger than the box cannot be built.
        plugin::modeling::CreateFilletModel tooLarge;
        // The box measures 10 along each side, so a radius of 50 finds no room on the adjoining
        // faces.
        tooLarge.setRadius(50);
        tooLarge.getEdgeList()->edges.push_back(pick(box, 1));
        EXPECT_FALSE(tooLarge.create());
    }
    // The codes follow the order of the calls: fillet, chamfer, fillet. A fillet reports the same
    // code whether the body is a lone face or the build fails.
    EXPECT_EQ(events, (std::vector<std::string>{"60003", "60002", "60003"}));
    EXPECT_EQ(vtl::CommandManager::inst()->count(), steps);
    // The geometry address is unchanged, so the refused operations did not switch the body to a
    // new file.
    EXPECT_EQ(sdf::SdfManager::Get<vtl::layout::Body>(face)->getGeometryUri(), uri);
}

} // namespace
