// Guide surface: the guide face over the picked faces, the trimming of its
// drive curves by a boundary polygon and their projection onto the faces.
#include "ModelSupport.h"

#include "plugins/process/model/GuideSurfaceMfgModel.h"

#include "qmlgui/MouseHandler.h"
#include "task/EdgeMfgShape.h"

#include <BRepBndLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Geom_Plane.hxx>

#include <cmath>

namespace {

using plugin::process::GuideSurfaceMfgModel;
using IsoType = vtl::gui::IsoDirectionOrderModel::IsoType;
using Drive = vtl::gui::DriveSettingsModel;

// A 10 x 20 x 3 block; its top and bottom span it.
class GuideSurface : public processtest::ModelTest
{
protected:
    // The faces are found by where their points lie, z = 3 for the top and z = 0 for the bottom,
    // so the tests depend on no fixed face numbers. The body is shown in the scene first, as the
    // models are given faces only by body id and face number.
    GuideSurface()
    {
        BRepMesh_IncrementalMesh(block, 0.1);
        scene.showSolid(bodyId);
        top = unsigned(geompick::FindFace(block, [](const gp_Pnt& p) { return std::abs(p.Z() - 3) < 1e-6; }));
        bottom = unsigned(geompick::FindFace(block, [](const gp_Pnt& p) { return std::abs(p.Z()) < 1e-6; }));
    }

    // Lines of constant v one unit apart, the x direction on the Z plane.
    void pickTop(GuideSurfaceMfgModel& model)
    {
        // The stepover is set before the face is added, since the tests read the drive curves
        // straight after this call and expect them built with these settings.
        model.getDriveSettingsModel()->setStepoverType(Drive::StepoverType::Constant);
        model.getDriveSettingsModel()->setStepover(1.0);
        model.getFacesModel()->addFace(bodyId, top);
    }

    // The click goes out through the global mouse handler and not to the model, so the parameter
    // only tells the reader which model is meant to hear it. The point lies on the top, hence z =
    // 3.
    void click(GuideSurfaceMfgModel& model, double x, double y)
    {
        emit vtl::gui::MouseHandler::Get()->facePointClicked(bodyId, top, float(x), float(y), 3.f);
        (void)model;
    }

    // Members are initialised in the order they are declared, and part is built from the block and
    // both ids, so it must come after them.
    const TopoDS_Shape block = BRepPrimAPI_MakeBox(10, 20, 3).Shape();
    const unsigned partId = next();
    const unsigned bodyId = next();
    geompick::TestPart part{partId, "Block", {{bodyId, block}}};
    unsigned top = 0, bottom = 0;
};

// The plane and the child models, and no counts of the curves.
TEST_F(GuideSurface, TheModelOffersThePlaneAndItsChildModelsAlone)
{
    GuideSurfaceMfgModel model;
    EXPECT_EQ(processtest::OwnProperties(model),
              (std::vector<std::string>{"drivePlaneNormal", "facesModel", "machiningRangeModel", "driveSettingsModel",
                                        "isoDirectionOrderModel", "trimBoundaryModel"}));
    EXPECT_EQ(processtest::OwnSignals(model),
              (std::vector<std::string>{"facesModelChanged()", "machiningRangeModelChanged()",
                                        "driveSettingsModelChanged()", "isoDirectionOrderModelChanged()",
                                        "drivePlaneNormalChanged()", "trimBoundaryModelChanged()"}));
}

// The two faces together span x 0 to 10, y 0 to 20 and z 0 to 3. Five above the highest gives z =
// 8, and five more on each side gives x -5 to 15 and y -5 to 25.
TEST_F(GuideSurface, TheGuideFaceLiesFiveAboveTheFacesAndSpansThemEnlargedByFive)
{
    GuideSurfaceMfgModel model;
    model.updateDriveCurves();
    EXPECT_TRUE(model.getGuideFace().IsNull()) << "no faces, no guide face";
    EXPECT_TRUE(model.getDriveCurves().empty());
    model.preview();
    EXPECT_TRUE(model.getMfgShapes().empty());

    model.getFacesModel()->addFace(bodyId, top);
    model.getFacesModel()->addFace(bodyId, bottom);
    const TopoDS_Face& guide = model.getGuideFace();
    ASSERT_FALSE(guide.IsNull());
    const auto plane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(guide));
    ASSERT_FALSE(plane.IsNull());
    EXPECT_NEAR(plane->Location().Z(), 8, 1e-3);
    EXPECT_NEAR(std::abs(plane->Axis().Direction().Z()), 1, 1e-12);
    Bnd_Box box;
    BRepBndLib::Add(guide, box, false);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    EXPECT_NEAR(x0, -5, 1e-3);
    EXPECT_NEAR(x1, 15, 1e-3);
    EXPECT_NEAR(y0, -5, 1e-3);
    EXPECT_NEAR(y1, 25, 1e-3);
    EXPECT_EQ(previews.faces.size(), 1u);
    EXPECT_FALSE(model.getDriveCurves().empty());
}

// Two points enclose no area, so the trimmed curves must match the untrimmed ones group by group.
// The drawn loop has three points for two clicks: (2, 2), (8, 2) and (2, 2) again.
TEST_F(GuideSurface, TwoBoundaryPointsDrawALoopAndTrimNothing)
{
    GuideSurfaceMfgModel model;
    pickTop(model);
    const auto whole = model.getDriveCurves();
    ASSERT_FALSE(whole.empty());
    model.getTrimBoundaryModel()->setProperty("pointSelectionChecked", true);
    click(model, 2, 2);
    click(model, 8, 2);
    ASSERT_EQ(previews.drawn.size(), 1u);
    EXPECT_EQ(previews.drawn[0].size(), 3u) << "closed back to the first point";
    ASSERT_EQ(model.getTrimmedCurves().size(), whole.size());
    for (std::size_t g = 0; g < whole.size(); ++g)
        ASSERT_EQ(model.getTrimmedCurves()[g].size(), whole[g].size());
}

// A triangle over the top: every drive curve that crosses it keeps the piece
// inside, whichever way it runs; the curves outside go with their groups.
TEST_F(GuideSurface, ATriangleTrimsCurvesRunningEitherWayAndDropsThoseOutside)
{
    for (const IsoType direction : {IsoType::PositiveU, IsoType::NegativeU}) {
        SCOPED_TRACE(int(direction));
        GuideSurfaceMfgModel model;
        model.getIsoDirectionOrderModel()->setDirection(direction);
        model.getIsoDirectionOrderModel()->setOrder(IsoType::PositiveV);
        pickTop(model);
        // Counted before the clicks: the passes cover the guide face from about y = -5 to 25, the
        // triangle only y = 2 to 10.
        const std::size_t groups = model.getDriveCurves().size();
        model.getTrimBoundaryModel()->setProperty("pointSelectionChecked", true);
        click(model, 1, 2);
        click(model, 9, 2);
        click(model, 5, 10);
        const auto& trimmed = model.getTrimmedCurves();
        ASSERT_FALSE(trimmed.empty());
        EXPECT_LT(trimmed.size(), groups) << "the passes outside the triangle are gone";
        for (const auto& group : trimmed) {
            ASSERT_FALSE(group.empty());
            for (const auto& curve : group) {
                const gp_Pnt a = curve.curve.Value(curve.first), b = curve.curve.Value(curve.last);
                EXPECT_GT(a.Y(), 2 - 1e-9);
                EXPECT_LT(a.Y(), 10 + 1e-9);
                // On the triangle's sides: half width (10 - y) / 2 around x = 5.
                const double half = (10 - a.Y()) / 2;
                // At y = 6 half is 2, so the piece runs between x = 3 and x = 7. Smaller and
                // larger are taken because the ends swap places with the direction.
                EXPECT_NEAR(std::min(a.X(), b.X()), 5 - half, 1e-6);
                EXPECT_NEAR(std::max(a.X(), b.X()), 5 + half, 1e-6);
                // The piece runs the way its drive curve ran.
                EXPECT_EQ(b.X() > a.X(), direction == IsoType::PositiveU);
            }
        }

        // Picking and clicking may have recorded calls already, and the list below is compared
        // whole, so only those of preview() may remain.
        previews.calls.clear();
        model.preview();
        EXPECT_EQ(model.getMfgShapes().size(), trimmed.size());
        EXPECT_EQ(model.getProjectedEdgeCount(), model.getDriveCurveCount());
        // The projected edges are shown as they are, with no direction marks.
        EXPECT_EQ(previews.calls, (std::vector<std::string>{"remove previews", "remove faces",
                                                            "preview " + std::to_string(model.getProjectedEdgeCount()) +
                                                                " edges"}));
        // The guide face lies at z = 8, so z = 3 at the middle of an edge shows that it was moved
        // down onto the block.
        for (const TopoDS_Edge& edge : model.getProjectedEdges()) {
            double f, l;
            const auto c = BRep_Tool::Curve(edge, f, l);
            EXPECT_NEAR(c->Value((f + l) / 2).Z(), 3, 1e-6) << "projected onto the top";
        }
    }
}

TEST_F(GuideSurface, CreateReservesAnIdAndAddsNothing)
{
    GuideSurfaceMfgModel model;
    pickTop(model);
    // The next id must move on by one while no object exists under the reserved one. The shapes
    // are there without a call to preview(), so create() does not need one before it.
    const unsigned next = sdf::SdfManager::NextId();
    model.create(0);
    EXPECT_EQ(sdf::SdfManager::NextId(), next + 1);
    EXPECT_FALSE(sdf::SdfManager::Exists(next));
    EXPECT_FALSE(model.getMfgShapes().empty());
}

} // namespace
