// Face contouring: boundary wires, the area band, the travel order and the
// paths made from the wires.
#include "ModelSupport.h"

#include "plugins/process/model/FaceContouringMfgModel.h"

#include "task/EdgeMfgShape.h"

#include <QSignalSpy>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include <cmath>
#include <limits>
#include <utility>

namespace {

using plugin::process::FaceContour;
using plugin::process::FaceContouringMfgModel;

// A 100 x 60 x 10 plate with holes of the given radii through it, along x.
TopoDS_Shape plate(const std::vector<double>& radii)
{
    // The box starts at the origin, so the top face lies at z = 10 and the front face at y = 0.
    // Tests find these faces by those planes.
    TopoDS_Shape shape = BRepPrimAPI_MakeBox(100, 60, 10).Shape();
    double x = 20;
    for (const double r : radii) {
        // Each cylinder runs from z = -1 to z = 11, past both faces of the plate, so the cut goes
        // right through and no end cap coincides with a face.
        shape = BRepAlgoAPI_Cut(shape, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, 30, -1), gp_Dir(0, 0, 1)), r, 12).Shape())
                    .Shape();
        // The holes are centred at x = 20, 50 and 80. A fourth would land at x = 110, past the
        // plate's end at 100, and two neighbours merge once their radii add up to 30.
        x += 30;
    }
    return shape;
}

// Fixture for one part with one body. A test calls load() first, then hands bodyId and a face
// index such as top to the model's face selection.
class FaceContouring : public processtest::ModelTest
{
protected:
    void load(const TopoDS_Shape& shape)
    {
        body = shape;
        // The old part is destroyed before its successor is built; assigning the new one directly
        // would have both alive for a moment.
        part.reset();
        // The body takes its id before the part, because the part's constructor is given the body
        // under that id.
        bodyId = next();
        part = std::make_unique<geompick::TestPart>(next(), "Plate",
                                                    std::vector<std::pair<unsigned, TopoDS_Shape>>{{bodyId, shape}});
        scene.showSolid(bodyId);
        top = unsigned(geompick::FindFace(body, [](const gp_Pnt& p) { return std::abs(p.Z() - 10) < 1e-6; }));
    }

    // Areas come in the order of getWires(), unsorted, so callers compare the smallest and largest
    // and not fixed positions.
    std::vector<double> areas(const FaceContouringMfgModel& model) const
    {
        std::vector<double> out;
        for (const FaceContour& wire : model.getWires())
            out.push_back(wire.area);
        return out;
    }

    unsigned bodyId = 0;
    TopoDS_Shape body;
    std::unique_ptr<geompick::TestPart> part;
    unsigned top = 0;
};

TEST_F(FaceContouring, AFreshModelHasNothingToGenerate)
{
    FaceContouringMfgModel model;
    EXPECT_EQ(model.getValidWireCount(), 0u);
    EXPECT_EQ(model.getAreaLevelCount(), 0u);
    EXPECT_EQ(model.getLowerBound(), 0.0);
    // With the bounds at 0 and the largest double, the initial band shuts out no area.
    EXPECT_EQ(model.getUpperBound(), std::numeric_limits<double>::max());
    EXPECT_FALSE(model.isGenerateEnabled());
    EXPECT_EQ(model.createProcessParams(), nullptr);
}

TEST_F(FaceContouring, TheAreaBandKeepsWiresByLevel)
{
    load(plate({10}));
    FaceContouringMfgModel model;
    model.getFaceSelModel()->addFace(bodyId, top);
    ASSERT_EQ(model.getWires().size(), 2u);
    // The outline encloses 100 x 60 = 6000 and the hole of radius 10 encloses about 314.16. Each
    // wire is measured by itself, so the outline does not come to 5685.84.
    const double outer = 6000;
    const double hole = M_PI * 100;
    const auto found = areas(model);
    EXPECT_NEAR(std::max(found[0], found[1]), outer, 1e-3) << "the hole is not subtracted";
    EXPECT_NEAR(std::min(found[0], found[1]), hole, 1e-3);
    EXPECT_EQ(model.getAreaLevelCount(), 2u);
    EXPECT_EQ(model.getValidWireCount(), 2u);
    // The valid wires themselves, each shown with its direction, at the part's pose.
    ASSERT_FALSE(previews.calls.empty());
    EXPECT_EQ(previews.calls.back(), "preview 2 wires");
    ASSERT_EQ(previews.previewedWires.size(), 2u);
    // IsEqual also compares orientation, so a wire previewed in the wrong direction fails here.
    for (std::size_t k = 0; k < 2; ++k)
        EXPECT_TRUE(previews.previewedWires[k].IsEqual(model.getValidWires()[k])) << k;
    EXPECT_EQ(previews.pose, vtl::rob::PoseTemplate<float>(model.getFaceSelModel()->getPartPose()));

    struct Case
    {
        unsigned lower, upper;
        std::vector<double> kept;
    };
    // Levels are the distinct areas in ascending order, here 314.16 and 6000. Leaving out one
    // below drops the hole, one above drops the outline, and one on each side or two above leave
    // nothing.
    for (const Case& c : {Case{1, 0, {outer}}, Case{0, 1, {hole}}, Case{1, 1, {}}, Case{0, 2, {}}}) {
        SCOPED_TRACE(testing::Message() << "levels left out " << c.lower << " below, " << c.upper << " above");
        // The model carries its levels from one case to the next, so each case sets both of them.
        model.setAreaLevel(c.lower);
        model.setAreaUpperLevel(c.upper);
        ASSERT_EQ(model.getValidWireCount(), c.kept.size());
        for (std::size_t k = 0; k < c.kept.size(); ++k)
            EXPECT_NEAR(FaceContouringMfgModel::WireArea(model.getValidWires()[k]), c.kept[k], 1e-3);
    }
    QSignalSpy level(&model, &FaceContouringMfgModel::areaLevelChanged);
    // The last case already left the lower level at 0, so both calls repeat the current value and
    // still have to signal.
    model.setAreaLevel(0);
    model.setAreaLevel(0);
    EXPECT_EQ(level.count(), 2) << "an equal value still refreshes";

    // A minimum area at a wire's area keeps its level; above every wire, none.
    model.setAreaUpperLevel(0);
    // The hole's 314.16 falls below the minimum of 6000, which leaves the outline's level alone.
    model.setAreaLower(outer);
    EXPECT_EQ(model.getAreaLevelCount(), 1u);
    model.setAreaLower(outer * 2);
    model.setAreaLevel(0);
    EXPECT_EQ(model.getAreaLevelCount(), 0u);
    EXPECT_EQ(model.getValidWireCount(), 0u) << "no wire passes a minimum above every area";
}

TEST_F(FaceContouring, EqualAreasMakeOneLevel)
{
    // Square holes come out exactly equal; round ones only within round-off.
    TopoDS_Shape squares = BRepPrimAPI_MakeBox(100, 60, 10).Shape();
    for (const double x : {20.0, 60.0})
        squares = BRepAlgoAPI_Cut(squares, BRepPrimAPI_MakeBox(gp_Pnt(x, 20, -1), 10, 10, 12).Shape()).Shape();
    for (const auto& [shape, holes] : {std::pair{squares, 2u}, std::pair{plate({5, 5, 5}), 3u}}) {
        SCOPED_TRACE(holes);
        // The model lives inside the loop, so the previous one is gone before load() replaces the
        // part it was using.
        load(shape);
        FaceContouringMfgModel model;
        model.getFaceSelModel()->addFace(bodyId, top);
        EXPECT_EQ(model.getWires().size(), holes + 1);
        // Three holes of radius 5 have about 78.54 each and share one level; the outline's 6000 is
        // the other.
        EXPECT_EQ(model.getAreaLevelCount(), 2u);
        model.setAreaLevel(1);
        EXPECT_EQ(model.getValidWireCount(), 1u) << "leaving the level out removes every hole";
        // The lower level goes back to 0 first; otherwise both levels would be left out and no
        // wire would remain.
        model.setAreaLevel(0);
        model.setAreaUpperLevel(1);
        EXPECT_EQ(model.getValidWireCount(), holes) << "leaving the outer level out keeps every hole";
    }
}

TEST_F(FaceContouring, TwoFacesSharingAnEdgeSewIntoOneShell)
{
    load(BRepPrimAPI_MakeBox(100, 60, 10).Shape());
    const unsigned front = unsigned(geompick::FindFace(body, [](const gp_Pnt& p) { return std::abs(p.Y()) < 1e-6; }));
    FaceContouringMfgModel model;
    model.getFaceSelModel()->addFace(bodyId, top);
    model.getFaceSelModel()->addFace(bodyId, front);
    ASSERT_EQ(model.getFaceSelModel()->getFaces().size(), 2u);
    EXPECT_EQ(model.getFaceShapes().size(), 2u);
    ASSERT_EQ(model.getWires().size(), 1u) << "the shared edge bounds nothing";
    int edges = 0;
    // Each rectangle has four edges and gives up the shared one, so the joined outline has 3 + 3 =
    // 6. The explorer follows connected edges, so a gap in the wire would cut the count short.
    for (BRepTools_WireExplorer it(model.getWires()[0].wire); it.More(); it.Next())
        ++edges;
    EXPECT_EQ(edges, 6);
}

TEST_F(FaceContouring, TheTravelOrderGroupsStartDirectionsAndGoesNearestFirst)
{
    // Only the start point and direction are filled in, which is what these orders depend on; the
    // wire stays null.
    auto contour = [](gp_Pnt start, gp_Dir direction) {
        FaceContour c;
        c.startPoint = start;
        c.startDirection = direction;
        return c;
    };
    const gp_Dir up(0, 0, 1);
    // Turns the z axis towards x, so the angle to up is exactly the given number of degrees.
    auto tilted = [](double degrees) {
        const double a = degrees * M_PI / 180;
        return gp_Dir(std::sin(a), 0, std::cos(a));
    };
    EXPECT_EQ(FaceContouringMfgModel::TravelOrder({}), std::vector<std::size_t>{});
    // The result holds indices into the input. From x = 0 the nearest start is x = 1, index 2, and
    // then x = 10, index 1.
    EXPECT_EQ(FaceContouringMfgModel::TravelOrder(
                  {contour({0, 0, 0}, up), contour({10, 0, 0}, up), contour({1, 0, 0}, up)}),
              (std::vector<std::size_t>{0, 2, 1}));
    // One group goes nearest-first from its first start; two groups are
    // travelled one after the other.
    const std::vector<FaceContour> near55 = {contour({0, 0, 0}, up), contour({1, 0, 0}, tilted(55)),
                                             contour({20, 0, 0}, up)};
    EXPECT_EQ(FaceContouringMfgModel::TravelOrder(near55), (std::vector<std::size_t>{0, 1, 2}))
        << "55 degrees apart: one group, nearest first";
    const std::vector<FaceContour> apart60 = {contour({0, 0, 0}, up), contour({1, 0, 0}, tilted(60)),
                                              contour({20, 0, 0}, up)};
    // The tilted contour starts only 1 away, yet it waits until the one at x = 20 is done, because
    // the group counts before the distance.
    EXPECT_EQ(FaceContouringMfgModel::TravelOrder(apart60), (std::vector<std::size_t>{0, 2, 1}))
        << "60 degrees apart: a group of its own, after the first";
}

TEST_F(FaceContouring, AddingContoursFillsThePathListAndReversingTwiceRestores)
{
    load(plate({10}));
    FaceContouringMfgModel model;
    model.getFaceSelModel()->addFace(bodyId, top);
    model.addFaceContours();
    ASSERT_EQ(model.getPathListModel()->pathCount(), 2u);
    EXPECT_TRUE(model.isGenerateEnabled());
    EXPECT_EQ(model.createMfgShapes().size(), 2u);
    for (const auto& path : model.getPathListModel()->getMfgShapes())
        EXPECT_TRUE(path.isClosed());
    // Orientation is recorded with the start point because a closed wire may start at the same
    // point in either direction.
    auto starts = [&] {
        std::vector<std::tuple<double, double, double, int>> out;
        for (const FaceContour& c : model.getContours())
            out.emplace_back(c.startPoint.X(), c.startPoint.Y(), c.startPoint.Z(), int(c.wire.Orientation()));
        return out;
    };
    const auto first = starts();
    // A copy taken before the reversal, to compare the reversed wires against.
    const std::vector<TopoDS_Wire> shown = model.getValidWires();
    previews.calls.clear();
    model.reversePathDirection();
    EXPECT_NE(starts(), first);
    // The reversed wires are previewed before the list is rebuilt.
    ASSERT_EQ(previews.calls.size(), 3u);
    EXPECT_EQ(previews.calls[1], "preview 2 wires");
    ASSERT_EQ(previews.previewedWires.size(), shown.size());
    for (std::size_t k = 0; k < shown.size(); ++k)
        EXPECT_TRUE(previews.previewedWires[k].IsEqual(TopoDS::Wire(shown[k].Reversed()))) << k;
    EXPECT_EQ(model.getPathListModel()->pathCount(), 2u);
    model.reversePathDirection();
    // The comparison is exact, so reversing twice must bring back the same coordinates and
    // orientations without round-off.
    EXPECT_EQ(starts(), first);

    // Another face keeps the rows; no face clears them.
    model.getFaceSelModel()->removeFace(0);
    // The removed face was the only one selected, so its paths go with it.
    EXPECT_EQ(model.getPathListModel()->pathCount(), 0u);
}

TEST_F(FaceContouring, LoadingRebuildsFromTheStoredFaces)
{
    const processtest::StationFolder folder;
    load(plate({10}));
    std::unique_ptr<vtl::task::ProcessParams> record;
    {
        FaceContouringMfgModel source;
        source.getFaceSelModel()->addFace(bodyId, top);
        // Set before the contours are added, so the hole is already left out and only the outline
        // becomes a path.
        source.setAreaLevel(1);
        source.addFaceContours();
        ASSERT_EQ(source.getPathListModel()->pathCount(), 1u);
        record = source.createProcessParams();
    }
    const unsigned id = store(record.get());
    FaceContouringMfgModel model;
    // The spy must be connected before setOperationId(), which emits the signal during the call.
    QSignalSpy loaded(&model, &FaceContouringMfgModel::dataLoaded);
    model.setOperationId(id, true);
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(model.getAreaLevel(), 1u);
    // Both wires are found again from the face, and the restored level then leaves one of them
    // valid.
    EXPECT_EQ(model.getWires().size(), 2u);
    EXPECT_EQ(model.getValidWireCount(), 1u);
    EXPECT_EQ(model.getPathListModel()->pathCount(), 1u);
    // After loading, the path list has its row while the contour list is empty, so the two cannot
    // be assumed to match in length.
    EXPECT_TRUE(model.getContours().empty());
    EXPECT_FALSE(model.getIsMultipleOperationEdit());
}

} // namespace
