// Contour offset: what enables a calculation, how drive edges reach the
// kernel, the handling of a failing calculation and the stored record.
#include "ModelSupport.h"

#include "plugins/process/model/ContourOffsetMfgModel.h"

#include "physics/World.h"
#include "task/MfgShape.h"

#include <QSignalSpy>

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

using plugin::process::ContourOffsetMfgModel;

// The kernel's calculation replaced: it throws while `fail` is set and
// otherwise does nothing, or runs the real one when `real` is set.
class ProbedModel : public ContourOffsetMfgModel
{
public:
    bool fail = false;
    bool real = false;
    int runs = 0;

protected:
    // The run is counted before the throw, so a failed attempt counts as well. `fail` is tested
    // ahead of `real` and wins when both are set; with neither, the kernel is skipped and a test
    // sees just what the model prepared around this call.
    void calculate(vtl::process::ContourOffsetBuilder& target) override
    {
        ++runs;
        if (fail)
            throw std::runtime_error("no mesh to offset");
        if (real)
            ContourOffsetMfgModel::calculate(target);
    }
};

// A meshed 100 x 60 x 10 block in one part; a 20 x 20 x 20 block in a second
// part raised by 5 gives a drive edge of another frame.
class ContourOffset : public processtest::ModelTest
{
protected:
    ContourOffset()
    {
        // The temporary meshes at once and stores the triangles in the shape's shared data, so
        // copies of `block` made earlier, as for `part`, have them too.
        BRepMesh_IncrementalMesh(block, 0.5);
        scene.showSolid(bodyId);
        scene.showSolid(otherBodyId);
        top = unsigned(geompick::FindFace(block, [](const gp_Pnt& p) { return std::abs(p.Z() - 10) < 1e-6; }));
        vtl::physics::SetWorldPose(otherPartId, processtest::Pose(processtest::Pos(0, 0, 5), {}));
    }

    // The top face's edge along y = 0, as the edge list holds a pick.
    vtl::gui::EdgeData frontEdge(unsigned body, std::optional<unsigned> face, bool reversed) const
    {
        // The geometry is taken from the block whatever `body` says; `body` goes into the record
        // alone. That lets a test claim the same edge for another part and watch how the model
        // treats its frame.
        const TopoDS_Face& topFace = vtl::layout::Body::GetBodyFace(bodyId, top);
        const int index = geompick::FindEdge(topFace, [](const gp_Pnt& p) { return std::abs(p.Y()) < 1e-6; });
        return {body, face, geompick::EdgeOf(topFace, index), unsigned(index), reversed};
    }

    // Members are initialised in the order they are declared, and the initialisers depend on it:
    // the shape and the ids must exist before the TestPart that lists them. The constructor body,
    // which shows the solids, runs after all of them.
    const TopoDS_Shape block = BRepPrimAPI_MakeBox(100, 60, 10).Shape();
    const unsigned partId = next();
    const unsigned bodyId = next();
    geompick::TestPart part{partId, "Plate", {{bodyId, block}}};
    const unsigned otherPartId = next();
    const unsigned otherBodyId = next();
    geompick::TestPart other{otherPartId, "Fixture", {{otherBodyId, BRepPrimAPI_MakeBox(20, 20, 20).Shape()}}};
    unsigned top = 0;
};

TEST_F(ContourOffset, GenerateNeedsAFaceAndAPositiveStepover)
{
    ContourOffsetMfgModel model;
    QSignalSpy enabled(&model, &ContourOffsetMfgModel::generateEnabledChanged);
    QSignalSpy stepover(&model, &ContourOffsetMfgModel::stepoverChanged);
    EXPECT_FALSE(model.isGenerateEnabled());
    model.getFacesModel()->addFace(bodyId, top);
    EXPECT_TRUE(model.isGenerateEnabled());
    // Adding a face may emit more than once, so the count reached here is the baseline for the
    // checks below.
    const int afterPick = enabled.count();
    EXPECT_GE(afterPick, 1);

    model.setStepover(5.0);
    // Going to another positive value leaves the state enabled, so no signal follows; 0.0 flips it
    // and adds exactly one.
    EXPECT_EQ(enabled.count(), afterPick);
    model.setStepover(0.0);
    EXPECT_FALSE(model.isGenerateEnabled());
    EXPECT_EQ(enabled.count(), afterPick + 1);
    // The setters stay silent about their own value. Loading a stored operation does emit
    // stepoverChanged, as the last test checks.
    EXPECT_EQ(stepover.count(), 0);

    QSignalSpy offsets(&model, &ContourOffsetMfgModel::numOffsetsChanged);
    QSignalSpy mesh(&model, &ContourOffsetMfgModel::meshSizeChanged);
    model.setNumOffsets(3);
    model.setMeshSize(2.0);
    EXPECT_EQ(offsets.count() + mesh.count(), 0);
}

TEST_F(ContourOffset, TheTopFaceGivesPolylinePathsOfThePartAndAPreview)
{
    ASSERT_NE(top, 0u);
    ProbedModel model;
    model.real = true;
    model.getFacesModel()->addFace(bodyId, top);
    model.setStepover(10.0);
    const auto shapes = model.createMfgShapes();
    ASSERT_FALSE(shapes.empty());
    for (const auto& shape : shapes) {
        const auto* polyline = dynamic_cast<const vtl::task::PolylineMfgShape*>(shape.get());
        ASSERT_NE(polyline, nullptr);
        EXPECT_EQ(polyline->getAnchorId(), partId);
        ASSERT_FALSE(polyline->getExtendedPoints().empty());
        for (const auto& p : polyline->getExtendedPoints())
            EXPECT_NEAR(p.z, 10.0, 1e-3);
    }

    previews.calls.clear();
    model.previewOffsetCurves();
    ASSERT_EQ(previews.calls.size(), 2u);
    EXPECT_EQ(previews.calls[0], "remove polylines");
    EXPECT_EQ(previews.calls[1], "draw " + std::to_string(shapes.size()) + " polylines under " + std::to_string(partId));
    // The preview does not reuse the shapes made above: it calculates again, one run for each of
    // the two calls.
    EXPECT_EQ(model.runs, 2);
}

// A number of offsets limits the rings inwards from the face's outline
// without making the calculation fail.
TEST_F(ContourOffset, ANumberOfOffsetsGivesThatManyRingsOneStepoverApart)
{
    processtest::ReportedEvents events;
    ProbedModel model;
    model.real = true;
    model.getFacesModel()->addFace(bodyId, top);
    model.setStepover(10.0);
    const std::size_t unlimited = model.createMfgShapes().size();
    model.setNumOffsets(2);
    const auto shapes = model.createMfgShapes();
    EXPECT_TRUE(events.ids.empty());
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_GT(unlimited, shapes.size());
    // The rings' distances from the outline, by their nearest point.
    std::vector<double> inset;
    for (const auto& shape : shapes) {
        double nearest = 1e9;
        // A point's distance from the outline is its smallest distance to the four sides of the
        // 100 x 60 face: (10, 30) gives min(10, 90, 30, 30) = 10. The ring's inset is the smallest
        // of these over its points.
        for (const auto& p : dynamic_cast<const vtl::task::PolylineMfgShape&>(*shape).getExtendedPoints())
            nearest = std::min({nearest, p.x, 100 - p.x, p.y, 60 - p.y});
        inset.push_back(nearest);
    }
    // No order of the rings is assumed; once sorted, the larger inset less the smaller is the
    // stepover, as 20 - 10 = 10.
    std::sort(inset.begin(), inset.end());
    EXPECT_NEAR(inset[1] - inset[0], 10.0, 0.5);
}

TEST_F(ContourOffset, DriveEdgesKeepTheirBodyFrameOnAFaceAndMoveIntoThePartOtherwise)
{
    ProbedModel model;
    model.getFacesModel()->addFace(bodyId, top);
    auto& edges = model.getDriveEdgesModel()->edges;

    edges.push_back(frontEdge(bodyId, top, false));
    model.createMfgShapes();
    ASSERT_EQ(model.getDriveCurves().size(), 1u);
    EXPECT_FALSE(model.getBuilder()->params.locatorOptionFlg);
    for (const auto& p : *model.getDriveCurves()[0])
        EXPECT_NEAR(p.GetZ(), 10.0, 1e-9);

    // The same edge said to belong to the raised part's body, without a face.
    edges.push_back(frontEdge(otherBodyId, std::nullopt, false));
    model.createMfgShapes();
    // Two, not three: the curves are built anew in each call instead of being added to those of
    // the call before.
    ASSERT_EQ(model.getDriveCurves().size(), 2u);
    // One edge without a face is enough to turn the flag on, though the first edge still has one.
    // The second curve's height is 10 in the raised body's frame plus the part's 5, hence 15.
    EXPECT_TRUE(model.getBuilder()->params.locatorOptionFlg);
    for (const auto& p : *model.getDriveCurves()[1])
        EXPECT_NEAR(p.GetZ(), 15.0, 1e-9);
}

TEST_F(ContourOffset, TheReversedFlagAndAReversedEdgeCancel)
{
    ProbedModel model;
    model.getFacesModel()->addFace(bodyId, top);
    auto& edges = model.getDriveEdgesModel()->edges;
    const vtl::gui::EdgeData plain = frontEdge(bodyId, top, false);
    double first = 0, last = 0;
    // The curve ignores the edge's orientation, so `first` marks the start of the forward edge.
    const auto curve = BRep_Tool::Curve(plain.edge, first, last);
    const gp_Pnt start = curve->Value(first);

    // If `plain` is forward, this edge is reversed and also flagged reversed; the two turns
    // cancel, and its polyline must begin at the same point as that of `forward`.
    vtl::gui::EdgeData both = frontEdge(bodyId, top, true);
    both.edge = TopoDS::Edge(plain.edge.Oriented(plain.edge.Orientation() == TopAbs_REVERSED ? TopAbs_FORWARD
                                                                                            : TopAbs_REVERSED));
    vtl::gui::EdgeData forward = plain;
    forward.edge = TopoDS::Edge(plain.edge.Oriented(TopAbs_FORWARD));
    edges = {forward, both};
    model.createMfgShapes();
    ASSERT_EQ(model.getDriveCurves().size(), 2u);
    for (const auto& line : model.getDriveCurves()) {
        ASSERT_GE(line->GetPointCount(), 2u);
        const auto& p = *line->begin();
        EXPECT_NEAR(p.GetX(), start.X(), 1e-9);
        EXPECT_NEAR(p.GetY(), start.Y(), 1e-9);
    }
}

TEST_F(ContourOffset, AFailingCalculationReportsOncePerCallAndLeavesTheModelUsable)
{
    processtest::ReportedEvents events;
    ProbedModel model;
    model.getFacesModel()->addFace(bodyId, top);
    model.fail = true;
    // Stderr is captured around both failing calls, since the exception's text is expected in the
    // log while the exception itself must not leave the model.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(model.createMfgShapes().empty());
    model.previewOffsetCurves();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(events.ids, (std::vector<std::string>{"80001", "80001"}));
    EXPECT_NE(log.find("calculate tool paths failed: no mesh to offset"), std::string::npos);
    EXPECT_TRUE(previews.drawn.empty());

    model.fail = false;
    model.real = true;
    EXPECT_FALSE(model.createMfgShapes().empty());
    EXPECT_EQ(events.ids.size(), 2u);
}

TEST_F(ContourOffset, SavingAndLoadingKeepsFacesEdgesAndSettings)
{
    // Declared outside the block so that the record is used after the model that made it is gone.
    std::unique_ptr<vtl::task::ProcessParams> record;
    {
        ContourOffsetMfgModel source;
        source.getFacesModel()->addFace(bodyId, top);
        source.getDriveEdgesModel()->edges.push_back(frontEdge(bodyId, top, true));
        source.setStepover(2.5);
        source.setNumOffsets(4);
        source.setMeshSize(3.0);
        record = source.createProcessParams();
    }
    auto* params = dynamic_cast<vtl::task::ContourOffsetParams*>(record.get());
    ASSERT_NE(params, nullptr);
    // A record naming no body is not brought back.
    params->edges.emplace_back(0, 0, 1, false);
    const unsigned id = store(record.get());

    ContourOffsetMfgModel model;
    QSignalSpy stepover(&model, &ContourOffsetMfgModel::stepoverChanged);
    model.setOperationId(id, true);
    EXPECT_EQ(stepover.count(), 1);
    EXPECT_DOUBLE_EQ(model.getStepover(), 2.5);
    EXPECT_EQ(model.getNumOffsets(), 4u);
    // The 3.0 set on the source does not come back: the loaded model has 0.5.
    EXPECT_DOUBLE_EQ(model.getMeshSize(), 0.5);
    ASSERT_EQ(model.getFacesModel()->getFaces().size(), 1u);
    EXPECT_EQ(model.getFacesModel()->getFaces()[0].faceIndex, top);
    const auto& edges = model.getDriveEdgesModel()->edges;
    // Two edges were in the record; the one with body 0 is dropped.
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_EQ(edges[0].bodyId, bodyId);
    EXPECT_EQ(edges[0].faceIndex, std::optional<std::uint32_t>(top));
    EXPECT_TRUE(edges[0].reversed);
    EXPECT_TRUE(model.isGenerateEnabled());
}

} // namespace
