// Curve offset: the family of curves on a plane and on a cylinder, the
// extension to the face's boundary, the quiet ends of a side, the principal
// direction step and the stored record.
#include "ModelSupport.h"

#include "plugins/process/model/CreateCurveOffsetMfgModel.h"

#include "geometry/FaceTools.h"
#include "qmlgui/MouseHandler.h"
#include "qmlgui/SignalAssistant.h"
#include "task/EdgeMfgShape.h"

#include <QSignalSpy>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pnt2d.hxx>

#include <algorithm>
#include <memory>
#include <cmath>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using plugin::process::CreateCurveOffsetMfgModel;
using plugin::process::PrincipalDirectionStep;
using Type = CreateCurveOffsetMfgModel::BaseCurveType;

static_assert(std::is_base_of_v<std::runtime_error, plugin::process::NormalFail>);
static_assert(std::is_base_of_v<std::runtime_error, plugin::process::UmbilicPoint>);

double Gap(const TopoDS_Edge& a, const TopoDS_Edge& b)
{
    BRepExtrema_DistShapeShape distance(a, b);
    return distance.Value();
}

gp_Pnt Start(const TopoDS_Edge& e) { return BRep_Tool::Pnt(TopExp::FirstVertex(e, true)); }
gp_Pnt End(const TopoDS_Edge& e) { return BRep_Tool::Pnt(TopExp::LastVertex(e, true)); }

// A 100 x 60 x 10 plate and a cylinder of radius 20 and height 50, each a
// body of its own part.
class CurveOffset : public processtest::ModelTest
{
protected:
    CurveOffset()
    {
        scene.showSolid(plateBody);
        scene.showSolid(drumBody);
        top = unsigned(geompick::FindFace(plate, [](const gp_Pnt& p) { return std::abs(p.Z() - 10) < 1e-6; }));
        side = unsigned(geompick::FindFace(drum, [](const gp_Pnt& p) { return std::abs(p.Z() - 25) < 1e-6; }));
    }

    // The plate's top with the base from (x0, 30) to (x1, 30).
    void onTop(CreateCurveOffsetMfgModel& model, double x0, double x1)
    {
        model.selectFace(plateBody, top);
        model.setPoint1(plateBody, top, x0, 30, 10);
        model.setPoint2(plateBody, top, x1, 30, 10);
    }

    static void offsets(CreateCurveOffsetMfgModel& model, double spacing, unsigned positive, unsigned negative)
    {
        model.setSpacing(spacing);
        model.setPositiveCurves(positive);
        model.setNegativeCurves(negative);
    }

    const TopoDS_Shape plate = BRepPrimAPI_MakeBox(100, 60, 10).Shape();
    const TopoDS_Shape drum = BRepPrimAPI_MakeCylinder(20, 50).Shape();
    const unsigned platePart = next();
    const unsigned plateBody = next();
    geompick::TestPart plateOwner{platePart, "Plate", {{plateBody, plate}}};
    const unsigned drumPart = next();
    const unsigned drumBody = next();
    geompick::TestPart drumOwner{drumPart, "Drum", {{drumBody, drum}}};
    unsigned top = 0, side = 0;
};

TEST_F(CurveOffset, TwoPositiveAndOneNegativeGiveFourCurvesOneSpacingApartOnAPlaneAndACylinder)
{
    ASSERT_NE(top, 0u);
    ASSERT_NE(side, 0u);
    struct Case
    {
        const char* name;
        bool cylinder;
    };
    for (const Case c : {Case{"plane", false}, Case{"cylinder", true}}) {
        SCOPED_TRACE(c.name);
        CreateCurveOffsetMfgModel model;
        if (c.cylinder) {
            // Straight up the side, opposite the seam.
            model.selectFace(drumBody, side);
            model.setPoint1(drumBody, side, -20, 0, 10);
            model.setPoint2(drumBody, side, -20, 0, 40);
        } else {
            onTop(model, 20, 80);
        }
        offsets(model, 5, 2, 1);
        const auto shapes = model.createMfgShapes();
        ASSERT_EQ(shapes.size(), 4u);
        for (const auto& shape : shapes)
            EXPECT_NE(dynamic_cast<const vtl::task::EdgeMfgShape*>(shape.get()), nullptr);
        const auto& curves = model.getAllCurves();
        ASSERT_EQ(curves.size(), 4u);
        // Along the surface: the arc between two lines up the side.
        const auto along = [&](const TopoDS_Edge& a, const TopoDS_Edge& b) {
            const double chord = Gap(a, b);
            return c.cylinder ? 2 * 20 * std::asin(chord / 40) : chord;
        };
        for (std::size_t i = 0; i + 1 < curves.size(); ++i)
            EXPECT_NEAR(along(curves[i], curves[i + 1]), 5, 0.05) << i;
        // In a row: second positive, first positive, base, first negative.
        EXPECT_NEAR(along(curves[0], curves[2]), 10, 0.1);
        EXPECT_NEAR(along(curves[0], curves[3]), 15, 0.15);
        // The base is the third and runs from the start to the end point.
        const gp_Pnt from = c.cylinder ? gp_Pnt(-20, 0, 10) : gp_Pnt(20, 30, 10);
        EXPECT_LT(Start(curves[2]).Distance(from), 1e-6);

        previews.calls.clear();
        model.previewCurveOnSurface();
        EXPECT_EQ(previews.calls, std::vector<std::string>{"preview 4 edges"});
    }
}

TEST_F(CurveOffset, ExtendedCurvesEndOnTheFaceBoundary)
{
    CreateCurveOffsetMfgModel model;
    onTop(model, 40, 50);
    model.setExtendToBoundary(true);
    offsets(model, 10, 1, 1);
    ASSERT_EQ(model.createMfgShapes().size(), 3u);
    for (const TopoDS_Edge& curve : model.getAllCurves()) {
        const double a = Start(curve).X(), b = End(curve).X();
        EXPECT_NEAR(std::min(a, b), 0, 1e-6);
        EXPECT_NEAR(std::max(a, b), 100, 1e-6);
    }
}

TEST_F(CurveOffset, SpacingZeroGivesNothingAndNoCountsGiveTheBaseAlone)
{
    CreateCurveOffsetMfgModel model;
    EXPECT_FALSE(model.isGenerateEnabled());
    onTop(model, 20, 80);
    EXPECT_FALSE(model.isGenerateEnabled()) << "spacing 0 gives nothing to generate";
    EXPECT_TRUE(model.createMfgShapes().empty());
    model.setBaseCurveType(Type::Edge);
    model.setPickedEdge(geompick::EdgeOf(vtl::layout::Body::GetBodyFace(plateBody, top), 1));
    EXPECT_TRUE(model.createMfgShapes().empty());

    model.setBaseCurveType(Type::CurveOnSurface);
    model.setSpacing(5);
    EXPECT_TRUE(model.isGenerateEnabled());
    EXPECT_EQ(model.createMfgShapes().size(), 1u);
    // A spacing that is not a number is refused rather than offset by.
    model.setSpacing(std::nan(""));
    EXPECT_THROW(model.createMfgShapes(), std::invalid_argument);
}

TEST_F(CurveOffset, ASideLeavingTheFaceEndsQuietly)
{
    CreateCurveOffsetMfgModel model;
    onTop(model, 20, 80);
    offsets(model, 20, 3, 3);
    // y = 10 and y = 50 stay on the 60 wide top; the next on each side leaves it.
    EXPECT_EQ(model.createMfgShapes().size(), 3u);
}

TEST_F(CurveOffset, AStartPointOnABoundaryEdgeCountsForNeitherSide)
{
    CreateCurveOffsetMfgModel model;
    model.selectFace(plateBody, top);
    // The top's parameters are its x and y (up to sign and shift).
    const TopoDS_Face& face = model.getFace();
    const auto uv = [&](double x, double y) {
        const auto [u, v] = vtl::geometry::ProjectPoint(x, y, 10, face);
        return gp_Pnt2d(u, v);
    };
    const TopoDS_Edge ahead = model.boundaryLineEdge(uv(0, 30), uv(50, 30), false, true, true);
    EXPECT_LT(Start(ahead).Distance(gp_Pnt(0, 30, 10)), 1e-6);
    EXPECT_LT(End(ahead).Distance(gp_Pnt(100, 30, 10)), 1e-6);
    try {
        model.boundaryLineEdge(uv(0, 30), uv(50, 30), true, false, true);
        ADD_FAILURE() << "the edge through the start point was counted behind it";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "no intersection found for start extension");
    }
}

// Start and end at one place give the base curve no direction: the preview
// says so and draws nothing; the next points preview again.
TEST_F(CurveOffset, AFailedPreviewIsReportedAndTheModelStaysUsable)
{
    CreateCurveOffsetMfgModel model;
    onTop(model, 50, 50);
    offsets(model, 5, 1, 1);
    testing::internal::CaptureStderr();
    model.previewCurveOnSurface();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("The curve offsets could not be previewed: the start and end points lie on the same point"),
              std::string::npos)
        << log;
    EXPECT_TRUE(previews.calls.empty());
    EXPECT_THROW(model.createMfgShapes(), std::invalid_argument);

    model.setPoint2(plateBody, top, 80, 30, 10);
    model.previewCurveOnSurface();
    EXPECT_EQ(previews.calls, std::vector<std::string>{"preview 3 edges"});
}

TEST_F(CurveOffset, TheModelNamesTheDialogWhenMade)
{
    const auto ownAssistant =
        vtl::gui::SignalAssistant::Get() ? nullptr : std::make_unique<vtl::gui::SignalAssistant>();
    QSignalSpy titles(vtl::gui::SignalAssistant::Get(), &vtl::gui::SignalAssistant::setActionDialogTitle);
    CreateCurveOffsetMfgModel model;
    ASSERT_EQ(titles.count(), 1);
    EXPECT_EQ(titles[0][0].toString(), QStringLiteral("Create Curve Offset Operation"));
}

// The page's inputs, and no count of the curves built.
TEST_F(CurveOffset, TheModelOffersThePagesInputsAlone)
{
    CreateCurveOffsetMfgModel model;
    EXPECT_EQ(processtest::OwnProperties(model),
              (std::vector<std::string>{"baseCurveType", "spacing", "positiveCurves", "negativeCurves",
                                        "machiningRangeModel", "faceName", "edgeName", "point1Text", "point2Text",
                                        "extendToBoundary"}));
    EXPECT_EQ(processtest::OwnSignals(model),
              (std::vector<std::string>{"faceNameChanged()", "edgeNameChanged()", "point1TextChanged()",
                                        "point2TextChanged()", "machiningRangeModelChanged()", "baseCurveTypeChanged()",
                                        "extendToBoundaryChanged()", "spacingChanged()", "positiveCurvesChanged()",
                                        "negativeCurvesChanged()"}));
}

TEST_F(CurveOffset, PointsOnAnotherFaceAreIgnored)
{
    CreateCurveOffsetMfgModel model;
    model.selectFace(plateBody, top);
    QSignalSpy text(&model, &CreateCurveOffsetMfgModel::point1TextChanged);
    model.setPoint1(drumBody, side, 1, 2, 3);
    model.setPoint1(plateBody, top + 1, 1, 2, 3);
    EXPECT_EQ(text.count(), 0);
    EXPECT_TRUE(model.getPoint1Text().isEmpty());
    model.setPoint1(plateBody, top, 1.5, 2, 10);
    EXPECT_EQ(model.getPoint1Text(), QStringLiteral("(1.5, 2, 10)"));
    EXPECT_EQ(model.getFaceName(), QStringLiteral("Plate - Face(%1)").arg(top));
}

// A picked edge is marked at both ends; the next pick replaces the marks,
// and the edge base gives its family without a face pick.
TEST_F(CurveOffset, APickedEdgeIsMarkedAtItsEndsAndOffsetFromItself)
{
    auto* mouse = vtl::gui::MouseHandler::Get();
    ASSERT_NE(mouse, nullptr);
    const TopoDS_Face& topFace = vtl::layout::Body::GetBodyFace(plateBody, top);
    const int index = geompick::FindEdge(topFace, [](const gp_Pnt& p) { return std::abs(p.Y()) < 1e-6; });
    CreateCurveOffsetMfgModel model;
    model.setBaseCurveType(Type::Edge);
    for (int pick = 0; pick < 2; ++pick) {
        mouse->setClickedEdge(geompick::EdgeOf(topFace, index), unsigned(index));
        model.onFaceEdgeClicked(plateBody, top);
    }
    EXPECT_EQ(previews.points.size(), 2u);
    EXPECT_TRUE(model.getEdgeName().endsWith(QStringLiteral(" - face %1 - edge %2").arg(top).arg(index)));
    offsets(model, 10, 2, 2);
    // One side of the plate's front edge lies off the top: only two offsets.
    EXPECT_EQ(model.createMfgShapes().size(), 3u);
}

// On a cylinder the walk runs up and down the straight line through the
// start point, to both ends of the side, and leaves its points in the view.
TEST_F(CurveOffset, TheCurvatureWalkFollowsTheStraightLineOfACylinder)
{
    CreateCurveOffsetMfgModel model;
    model.selectFace(drumBody, side);
    model.setPoint1(drumBody, side, -20, 0, 10);
    model.previewCurvature();
    ASSERT_GT(previews.points.size(), 100u);
    double low = 1e9, high = -1e9;
    for (const auto& [id, p] : previews.points) {
        EXPECT_NEAR(p.x, -20, 1e-3);
        EXPECT_NEAR(p.y, 0, 1e-3);
        low = std::min(low, double(p.z));
        high = std::max(high, double(p.z));
    }
    EXPECT_LT(low, 0.1);
    EXPECT_GT(high, 49.9);
}

// The step along the principal direction of smaller absolute curvature.
TEST(PrincipalDirection, StepsAlongTheFlatterDirection)
{
    const double h = 0.01;
    // A cylinder's parameter lines are principal: the step runs along the axis.
    const TopoDS_Face cylinder =
        BRepBuilderAPI_MakeFace(new Geom_CylindricalSurface(gp_Ax3(), 20), 0, 3, 0, 10, 1e-7).Face();
    // z = (u^2 - v^2) / 2: curvatures 1 and -1 along the parameter lines, a tie.
    TColgp_Array2OfPnt saddle(1, 3, 1, 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            saddle.SetValue(i + 1, j + 1, gp_Pnt(i / 2.0, j / 2.0, 0.5 * (i == 2) - 0.5 * (j == 2)));
    // z = u v: the principal directions are the diagonals, curvatures 1 and -1.
    TColgp_Array2OfPnt twisted(1, 2, 1, 2);
    twisted.SetValue(1, 1, gp_Pnt(0, 0, 0));
    twisted.SetValue(2, 1, gp_Pnt(1, 0, 0));
    twisted.SetValue(1, 2, gp_Pnt(0, 1, 0));
    twisted.SetValue(2, 2, gp_Pnt(1, 1, 1));
    struct Case
    {
        const char* name;
        TopoDS_Face face;
        double du, dv;
        const char* trace;
    };
    const Case cases[] = {
        {"a and c vanish", cylinder, 0, h, "case3: "},
        {"a and c vanish, equal curvatures", BRepBuilderAPI_MakeFace(new Geom_BezierSurface(saddle), 1e-7).Face(), h,
         0, "case3: "},
        {"two roots of equal curvature", BRepBuilderAPI_MakeFace(new Geom_BezierSurface(twisted), 1e-7).Face(), -h,
         h, "case1: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double u = c.face.IsSame(cylinder) ? 1.0 : 0.0;
        testing::internal::CaptureStderr();
        const auto [du, dv] = PrincipalDirectionStep(c.face, u, 0, h);
        const std::string trace = testing::internal::GetCapturedStderr();
        EXPECT_NEAR(du, c.du, 1e-12);
        EXPECT_NEAR(dv, c.dv, 1e-12);
        // One line: the case, then the two curvatures it compared.
        EXPECT_EQ(trace.rfind(c.trace, 0), 0u) << trace;
        EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 1) << trace;
    }
    const TopoDS_Face flat = BRepBuilderAPI_MakeFace(gp_Pln(), 0, 1, 0, 1).Face();
    testing::internal::CaptureStderr();
    EXPECT_THROW(PrincipalDirectionStep(flat, 0.5, 0.5, h), plugin::process::UmbilicPoint);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "this is a umbilic point\n");
}

TEST_F(CurveOffset, SavingAndLoadingKeepsTheFacePointsAndSettings)
{
    std::unique_ptr<vtl::task::ProcessParams> record;
    {
        CreateCurveOffsetMfgModel source;
        onTop(source, 20, 80);
        source.setExtendToBoundary(true);
        offsets(source, 7.5, 2, 1);
        record = source.createProcessParams();
    }
    const unsigned id = store(record.get());
    CreateCurveOffsetMfgModel model;
    QSignalSpy spacing(&model, &CreateCurveOffsetMfgModel::spacingChanged);
    model.setOperationId(id, true);
    EXPECT_EQ(spacing.count(), 1);
    EXPECT_EQ(model.getBodyId(), plateBody);
    EXPECT_EQ(model.getFaceIndex(), top);
    EXPECT_EQ(model.getPoint1Text(), QStringLiteral("(20, 30, 10)"));
    EXPECT_EQ(model.getPoint2Text(), QStringLiteral("(80, 30, 10)"));
    EXPECT_TRUE(model.getExtendToBoundary());
    EXPECT_EQ(model.getPositiveCurves(), 2u);
    EXPECT_EQ(model.getNegativeCurves(), 1u);
    EXPECT_EQ(model.createMfgShapes().size(), 4u);

    // A stored edge base brings back no edge, so nothing until one is picked.
    auto* params = dynamic_cast<vtl::task::CurveOffsetParams*>(record.get());
    ASSERT_NE(params, nullptr);
    params->baseCurveType = "Edge";
    CreateCurveOffsetMfgModel edgeModel;
    edgeModel.setOperationId(store(params), true);
    EXPECT_EQ(edgeModel.getBaseCurveType(), Type::Edge);
    EXPECT_TRUE(edgeModel.createMfgShapes().empty());
}

} // namespace
