// The layered and thin-wall additive creators on a real build body of a
// station: plane layers in world coordinates, cylinder layers in the body's.
#include "process/AdditiveThinWallMfgCreator.h"
#include "process/ConvertFaceToTMesh.h"
#include "process/LayeredAdditiveMfgCreator.h"

#include "task/PathTestSupport.h"

#include "broker/SignalBrokerPrivate.h"
#include "cadcam/ToolPath.h"
#include "camcore/CreatorGeometryUtils.h"
#include "camcore/GeoSet.h"
#include "camcore/TPCreator.h"
#include "layout/Body.h"
#include "layout/Part.h"
#include "sdformat/SdfManager.h"
#include "support/OwnedObjects.h"
#include "task/MfgShape.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Tool.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Pln.hxx>

#include <QObject>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vtl::process {

// Forwards to the creator's static faceOffset, so that a test can offset a face of its own choice
// without running generateMfgShapes.
struct AdditiveThinWallOffsetProbe {
    static TopoDS_Face offset(const TopoDS_Face& face, double thickness)
    {
        return AdditiveThinWallMfgCreator::faceOffset(face, thickness);
    }
};

} // namespace vtl::process

namespace {

using vtl::process::AdditiveThinWallMfgCreator;
using vtl::process::LayeredAdditiveMfgCreator;

class AdditiveCreators : public ::testing::Test
{
protected:
    // A part deletes its bodies; they are only unregistered here.
    ~AdditiveCreators() override
    {
        // The ids are taken out of the manager while the bodies still exist; the parts, and the
        // bodies with them, are deleted afterwards.
        for (unsigned id : bodies)
            if (sdf::SdfManager::ExistsAs(id))
                sdf::SdfManager::Remove(id);
        korvelle::test::DeleteOwnedObjects(owned);
    }

    // A part at (0, 0, z) with one body: the box [0, sx] x [0, sy] x [0, sz],
    // meshed.
    unsigned buildBody(double sx, double sy, double sz, double z, const vtl::rob::Orient& turn = {})
    {
        // The body element has to be in place before Part::Create, because the part's bodies are
        // built from its element and front() below needs at least one.
        const unsigned partId = t.next();
        auto element = t.s.station->appendObject("part", partId, "Part");
        element->appendObject("body", t.next(), "Body");
        auto* part = vtl::layout::Part::Create(element);
        part->setPose(vtl::rob::Pose(vtl::rob::Pos(0, 0, z), turn));
        owned.push_back(part);
        vtl::layout::Body* body = part->getBodies().front();
        bodies.push_back(body->getId());
        const TopoDS_Shape box = BRepPrimAPI_MakeBox(sx, sy, sz).Shape();
        // The triangulation is stored in the box's faces, and setShape then hands over the meshed
        // shape. Flat faces are met exactly whatever the deflection: two triangles each, twelve
        // for the box.
        BRepMesh_IncrementalMesh(box, 0.5);
        body->setShape(box);
        return body->getId();
    }

    // Common settings for the tests, which override single values afterwards. A body id of 0
    // stands for no selected body.
    LayeredAdditiveMfgCreator creator(unsigned body, additive::InfillPattern pattern = additive::UIso)
    {
        LayeredAdditiveMfgCreator c;
        c.setBuildBodyId(body);
        c.setLayerThickness(2);
        c.setWallWidth(1);
        c.setContainmentOffset(1.2);
        c.setPathStepover(1);
        c.setInfillPattern(pattern);
        return c;
    }

    tasktest::TaskWithItems t;
    std::vector<sdf::SdfObject*> owned;
    std::vector<unsigned> bodies;
};

// A cylinder face of the given radius about the Y axis through (x, *, z),
// over the angle range (radians) and y from 0 to length.
TopoDS_Face CylinderFace(double radius, double x, double z, double u0, double u1, double length)
{
    // The third axis is Y x X = -Z, so angle 0 points along +X and 1.5 pi along +Z, the top of the
    // cylinder. With radius 200, x = 10 and z = -200 the top line runs through (10, y, 0).
    const gp_Ax3 axis(gp_Pnt(x, 0, z), gp_Dir(0, 1, 0), gp_Dir(1, 0, 0));
    return BRepBuilderAPI_MakeFace(gp_Cylinder(axis, radius), u0, u1, 0, length).Face();
}

// DownCast gives a null handle for any surface that is not a cylinder; the -1 then fails every
// comparison with a real radius.
double RadiusOf(const TopoDS_Face& face)
{
    Handle(Geom_CylindricalSurface) cylinder = Handle(Geom_CylindricalSurface)::DownCast(BRep_Tool::Surface(face));
    return cylinder.IsNull() ? -1 : cylinder->Radius();
}

} // namespace

// The body spans 250 to 270 in the world. The kernel must get it at 0 to 20, with the 250 kept as
// the lowest Z and added back to the finished points.
TEST_F(AdditiveCreators, PlaneLayersSeeTheBodyLoweredToZeroAndComeBackAtItsHeight)
{
    const unsigned body = buildBody(50, 50, 20, 250);
    for (const bool withContainmentFaces : {false, true}) {
        SCOPED_TRACE(withContainmentFaces);
        LayeredAdditiveMfgCreator c = creator(body, additive::FollowPeriphery);
        // Plane layers take the whole body whatever faces bound it.
        if (withContainmentFaces)
            c.setContainmentFaces({{body, 1}});
        const auto shapes = c.generateMfgShapes();
        EXPECT_DOUBLE_EQ(c.getLowestZ(), 250);
        const auto& box = c.getGeoSet()->containmentMeshes.at(0)->GetBoundingBox();
        EXPECT_NEAR(box.GetMinZ(), 0, 1e-9);
        EXPECT_NEAR(box.GetMaxZ(), 20, 1e-9);
        EXPECT_NEAR(box.GetMaxX(), 50, 1e-9);

        ASSERT_FALSE(shapes.empty());
        // Shapes follow the order of slices and paths, but a path without points gives no shape,
        // so the index moves on only for the others. Comparing it with shapes.size() at the end
        // catches surplus shapes.
        std::size_t links = 0, shapeIndex = 0;
        for (const auto& slice : c.getToolPath()->GetSlices())
            for (const auto& path : slice->GetPaths()) {
                if (path->GetPoints().empty())
                    continue;
                const auto& shape = dynamic_cast<const vtl::task::PolylineMfgShape&>(*shapes.at(shapeIndex++));
                // Anchor 0 means the points are world coordinates, tied to no body.
                EXPECT_EQ(shape.getAnchorId(), 0u);
                EXPECT_EQ(shape.isLinkPath(), path->GetType() == cadcam::Path::Link);
                EXPECT_EQ(shape.isWeldingPath(), path->GetType() != cadcam::Path::Link);
                links += shape.isLinkPath();
                ASSERT_EQ(shape.getExtendedPoints().size(), path->GetPoints().size());
                // Within the offset body's height above the body's base.
                for (const auto& p : shape.getExtendedPoints()) {
                    EXPECT_GE(p.z, 250);
                    EXPECT_LE(p.z, 250 + 20 + 1.2);
                }
            }
        EXPECT_EQ(shapeIndex, shapes.size());
        // Half of the shapes are links, so there is one link for each welding path.
        EXPECT_EQ(links * 2, shapes.size());
    }
}

// Only the points of the body's mesh are moved into the world: its normals
// stay those of the body's own faces.
TEST_F(AdditiveCreators, PlaneLayersMoveTheBodysPointsButNotItsNormals)
{
    // The turn takes Y to Z and Z to -Y. The top face's normal stays (0, 0, 1), although turning
    // it would give (0, -1, 0).
    const double half = std::sqrt(0.5);
    const unsigned body = buildBody(10, 10, 10, 250, vtl::rob::Orient(half, half, 0, 0)); // a quarter turn about X
    LayeredAdditiveMfgCreator c = creator(body, additive::FollowPeriphery);
    c.generateMfgShapes();
    const auto& mesh = *c.getGeoSet()->containmentMeshes.at(0);

    cadcam::TMesh<double> own;
    // Builds the expected mesh from the unmoved shape, face by face in explorer order. The
    // comparison below goes by triangle index, so the creator has to merge its faces in the same
    // order.
    for (TopExp_Explorer it(sdf::SdfManager::Get<vtl::layout::Body>(body)->getShape(), TopAbs_FACE); it.More(); it.Next())
        if (const auto face = vtl::process::ConvertFaceToTMesh(TopoDS::Face(it.Current())))
            camcore::MergeMesh(own, *face);
    ASSERT_EQ(mesh.GetTriangleCount(), own.GetTriangleCount());
    // Two empty meshes would also have equal counts, and the loop would then check nothing.
    ASSERT_GT(own.GetTriangleCount(), 0u);
    for (std::size_t i = 0; i < own.GetTriangleCount(); ++i) {
        SCOPED_TRACE(i);
        const auto& n = mesh.GetTriangle(i).GetNormal();
        const auto& expected = own.GetTriangle(i).GetNormal();
        EXPECT_DOUBLE_EQ(n.GetX(), expected.GetX());
        EXPECT_DOUBLE_EQ(n.GetY(), expected.GetY());
        EXPECT_DOUBLE_EQ(n.GetZ(), expected.GetZ());
    }
    // The points are turned: the box's y extent became its height.
    const auto& box = mesh.GetBoundingBox();
    // The turned box spans Y from -10 to 0 and, once lowered by 250, Z from 0 to 10.
    EXPECT_NEAR(box.GetMinZ(), 0, 1e-9);
    EXPECT_NEAR(box.GetMaxZ(), 10, 1e-9);
    EXPECT_NEAR(box.GetMinY(), -10, 1e-9);
}

TEST_F(AdditiveCreators, InfillPatternsDecideTheKernelsInfillSettings)
{
    struct Case
    {
        additive::InfillPattern pattern;
        bool present;
    };
    for (const Case& c : {Case{additive::UIso, true}, Case{additive::FollowPeriphery, true}, Case{additive::NoFill, false}}) {
        // Preparing the parameters needs no body, so id 0 will do here.
        LayeredAdditiveMfgCreator layered = creator(0, c.pattern);
        layered.setChainSegments(true);
        const LayeredAdditiveParams params = layered.prepareParams();
        EXPECT_DOUBLE_EQ(params.containmentOffset, 1.2);
        EXPECT_DOUBLE_EQ(params.layerThickness, 2);
        EXPECT_DOUBLE_EQ(params.wallWidth, 1);
        EXPECT_DOUBLE_EQ(params.tolerance, 0.01);
        // NoFill is expressed by an empty optional, not by a pattern value inside it. The
        // assertion stops the test before an empty optional could be dereferenced.
        ASSERT_EQ(params.infill.has_value(), c.present);
        if (c.present) {
            EXPECT_EQ(params.infill->infillPattern, c.pattern);
            EXPECT_DOUBLE_EQ(params.infill->pathStepover, 1);
            EXPECT_TRUE(params.infill->chainSegments);
        }
    }
}

// The guide's surface type selects the path: none or a plane gives plane layers, a cylinder gives
// cylinder layers, and a cone or sphere gives nothing.
TEST_F(AdditiveCreators, GuideFacesChooseThePath)
{
    // Without a body the plane path is refused, also behind a planar guide.
    for (const bool planarGuide : {false, true}) {
        LayeredAdditiveMfgCreator c = creator(0);
        if (planarGuide)
            c.setGuideFace(BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, 1, 0, 1).Face());
        try {
            c.generateMfgShapes();
            // Reached only when nothing was thrown; without it a silent success would pass.
            ADD_FAILURE() << "no error";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "no selected build body");
        }
    }
    // Cones and spheres run no path.
    const unsigned body = buildBody(10, 10, 10, 0);
    // The handle made from the raw pointer counts references, so the surface is freed with the
    // last face that uses it.
    const TopoDS_Face cone =
        BRepBuilderAPI_MakeFace(new Geom_ConicalSurface(gp_Ax3(gp::XOY()), 0.5, 2), 0, 1, 0, 1, 1e-7).Face();
    const TopoDS_Face sphere =
        BRepBuilderAPI_MakeFace(new Geom_SphericalSurface(gp_Ax3(gp::XOY()), 5), 0, 1, 0, 1, 1e-7).Face();
    for (const TopoDS_Face& guide : {cone, sphere}) {
        LayeredAdditiveMfgCreator c = creator(body);
        c.setGuideFace(guide);
        EXPECT_TRUE(c.generateMfgShapes().empty());
        // A null tool path shows that the kernel was not run at all, whereas a failed cylinder
        // path leaves an empty one.
        EXPECT_EQ(c.getToolPath(), nullptr);
    }
}

TEST_F(AdditiveCreators, CylinderLayersAreCoaxialShellsThroughTheBodyAnchoredToIt)
{
    // Diagonal 50: 20 x 30 x sqrt(1200).
    const unsigned body = buildBody(20, 30, std::sqrt(1200.0), 100);
    // A gently curved guide under the body: radius 200, axis along Y.
    LayeredAdditiveMfgCreator c = creator(body, additive::Alternating);
    c.setPathStepover(5);
    // Offsets of 2.5 and 2 keep the kernel's distance grids small.
    c.setContainmentOffset(3);
    // The guide's top line touches the body's base at x = 10, the middle of its width. Its z of 0
    // is in the body's own coordinates, although the part stands at 100. The 0.1 rad to each side
    // reach about 20 from that line and drop by about 1.
    c.setGuideFace(CylinderFace(200, 10, -200, 1.5 * std::numbers::pi - 0.1, 1.5 * std::numbers::pi + 0.1, 30));
    const auto shapes = c.generateMfgShapes();

    // Each shell lies in the middle of its layer, half a thickness above the layer's lower side:
    // radii 201, 203 and so on up to 201 + 2 x 26 = 253. The count goes with the diagonal of 50,
    // not with the height of about 34.6, so the upper shells pass over the body.
    ASSERT_EQ(c.getLayerFaces().size(), 27u);
    for (std::size_t i = 0; i < 27; ++i)
        EXPECT_NEAR(RadiusOf(c.getLayerFaces()[i]), 200 + 1 + 2.0 * double(i), 1e-6) << i;
    ASSERT_EQ(c.getGeoSet()->machiningMeshes.size(), 27u);
    // Even layers lines along the axis (51 points), odd ones arcs (41).
    const auto& curves = c.getGeoSet()->manufacturingCurves;
    ASSERT_EQ(curves.size(), 27u);
    // Four layers show both directions of the alternating pattern twice.
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_FALSE(curves[i].empty());
        for (const auto& curve : curves[i])
            EXPECT_EQ(curve->GetPointCount(), i % 2 == 0 ? 51u : 41u) << i;
    }
    // Layers in the body's own coordinates: the lowest ones cross it.
    ASSERT_FALSE(shapes.empty());
    // Unlike plane layers, these shapes carry the body's id, so their points move with the body.
    for (const auto& shape : shapes)
        EXPECT_EQ(shape->getAnchorId(), body);
}

TEST_F(AdditiveCreators, IsoCurvesSpanTheWidenedParameterBox)
{
    const unsigned body = buildBody(10, 10, 10, 0);
    LayeredAdditiveMfgCreator c = creator(body, additive::FollowPeriphery);
    // u 0 to 1 and v 0 to 20 widen to -0.25 to 1.25 and -5 to 25.
    c.setGuideFace(CylinderFace(10, 0, 0, 0, 1, 20));
    // The parameter box is derived from the guide face in this step, so it has to run before the
    // box is read. Each side grows by a quarter of its range: 0.25 for u and 5 for v.
    c.prepareMachiningSurfaces();
    const auto box = c.getParameterBox();
    EXPECT_NEAR(box[0], -0.25, 1e-6);
    EXPECT_NEAR(box[1], 1.25, 1e-6);
    EXPECT_NEAR(box[2], -5, 1e-6);
    EXPECT_NEAR(box[3], 25, 1e-6);

    // The box exactly, without the edges' tolerance.
    c.setParameterBox(-0.25, 1.25, -5, 25);
    // This cylinder stands on the Z axis, so atan2(y, x) of a point gives its u and the Z
    // coordinate its v.
    const Geom_CylindricalSurface cylinder(gp_Ax3(gp::XOY()), 10);
    LayeredAdditiveMfgCreator::CurveList lines, circles;
    // On radius 10 a stepover of 1 is an angle of 0.1. Lines start half a step inside the box, so
    // the sixteenth lies 0.05 + 15 x 0.1 = 1.55 from its lower edge, at u = 1.3.
    c.createUIsoMfgs(cylinder, lines);
    ASSERT_EQ(lines.size(), 16u);
    for (const auto& line : lines)
        EXPECT_EQ(line->GetPointCount(), 51u);
    // The last line half a step past the box: u = 1.55.
    EXPECT_NEAR(std::atan2(lines.back()->GetStartPoint().GetY(), lines.back()->GetStartPoint().GetX()),
                -0.25 + 1.55, 1e-9);

    // Rings following the outline need no curves.
    c.prepareMfgCurves();
    // Every layer still gets its own list, though an empty one, so lists and layer faces keep
    // matching indices.
    ASSERT_EQ(c.getGeoSet()->manufacturingCurves.size(), c.getLayerFaces().size());
    for (const auto& list : c.getGeoSet()->manufacturingCurves)
        EXPECT_TRUE(list.empty());

    c.setPathStepover(10);
    // Along the axis the stepover is a plain length. Half a step from -5 gives circles at 0, 10,
    // 20 and 30, the last one again half a step past the box's end at 25.
    c.createVIsoMfgs(cylinder, circles);
    ASSERT_EQ(circles.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(circles[k]->GetPointCount(), 41u);
        EXPECT_NEAR(circles[k]->GetStartPoint().GetZ(), -5 + 5 + 10.0 * double(k), 1e-9);
    }
}

TEST_F(AdditiveCreators, ContainmentFacesAloneBoundTheCylinderLayersWhoseCountStaysTheBodys)
{
    const unsigned body = buildBody(20, 30, std::sqrt(1200.0), 0);
    LayeredAdditiveMfgCreator c = creator(body, additive::NoFill);
    c.setContainmentOffset(3);
    c.setContainmentFaces({{body, 1}});
    c.setGuideFace(CylinderFace(200, 10, -200, 1.5 * std::numbers::pi - 0.1, 1.5 * std::numbers::pi + 0.1, 30));
    // One face is no closed body for the kernel; what matters here is what
    // it was handed.
    try {
        c.generateMfgShapes();
    } catch (const std::exception&) {
    }
    ASSERT_EQ(c.getGeoSet()->containmentMeshes.size(), 1u);
    // Two triangles are one rectangular face; the whole box would give twelve. The layers still
    // number 27, as for the whole body of the same size.
    EXPECT_EQ(c.getGeoSet()->containmentMeshes[0]->GetTriangleCount(), 2u);
    EXPECT_EQ(c.getLayerFaces().size(), 27u);
}

TEST_F(AdditiveCreators, CylinderLayersRefuseCountsWithoutBound)
{
    const unsigned body = buildBody(10, 10, 10, 0);
    // A thickness of 0 or -2, or a stepover of 0, gives no finite number of layers or lines. The
    // default pattern draws lines, so the stepover matters here. The empty face list shows that
    // the refusal comes before any layer is built.
    for (const auto& [thickness, stepover] : {std::pair{0.0, 1.0}, {-2.0, 1.0}, {2.0, 0.0}}) {
        LayeredAdditiveMfgCreator c = creator(body);
        c.setLayerThickness(thickness);
        c.setPathStepover(stepover);
        c.setGuideFace(CylinderFace(10, 0, 0, 0, 1, 20));
        EXPECT_THROW(c.generateMfgShapes(), std::invalid_argument);
        EXPECT_TRUE(c.getLayerFaces().empty());
    }
}

TEST_F(AdditiveCreators, AFailingCylinderPathPassesTheKernelsErrorOn)
{
    const unsigned body = buildBody(20, 30, 20, 0);
    LayeredAdditiveMfgCreator c = creator(body);
    // A wall wider than twice the offset leaves the kernel no wall offset.
    c.setWallWidth(5);
    c.setGuideFace(CylinderFace(200, 10, -200, 1.5 * std::numbers::pi - 0.1, 1.5 * std::numbers::pi + 0.1, 30));
    EXPECT_THROW(c.generateMfgShapes(), std::logic_error);
    // The kernel object and its tool path outlive the exception, so a caller can still look at
    // them; the path just has no slices.
    EXPECT_NE(c.getKernelCreator(), nullptr);
    EXPECT_TRUE(c.getToolPath()->GetSlices().empty());
}

TEST_F(AdditiveCreators, TheOffsetMeshPreviewStaysInTheLoweredFrame)
{
    const unsigned body = buildBody(20, 20, 20, 100);
    LayeredAdditiveMfgCreator c = creator(body);
    c.previewOffsetMesh();
    ASSERT_NE(c.getOffsetMesh(), nullptr);
    // The body stands at 100 to 120, but the preview is not raised again: the box of 0 to 20 grows
    // by 1.2 at both ends. The wide tolerance allows for an offset mesh that only approximates the
    // exact surface.
    const auto& box = c.getOffsetMesh()->GetBoundingBox();
    EXPECT_NEAR(box.GetMinZ(), -1.2, 0.1);
    EXPECT_NEAR(box.GetMaxZ(), 21.2, 0.1);
    EXPECT_EQ(c.getGeoSet()->containmentMeshes.size(), 1u);
}

TEST(AdditiveThinWallMfgCreator, GeneratesNoShapes)
{
    // The faces are real rectangles of 100 by 50, so the empty result does not come from empty
    // input.
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 0), gp_Dir(0, -1, 0)), -50, 50, 0, 50).Face();
    AdditiveThinWallMfgCreator creator(TopoDS_Face(), {face, face}, 1, false, 7);
    EXPECT_TRUE(creator.generateMfgShapes().empty());
}

TEST(AdditiveThinWallMfgCreator, AnOffsetThatCannotBeBuiltReportsTheEventAndKeepsTheFace)
{
    QObject listener;
    std::vector<std::string> events;
    // With listener as context object the connection ends when it is destroyed, so the lambda
    // cannot reach the local vector from a later test.
    QObject::connect(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::reportEvent,
                     &listener,
                     [&](const std::string& id, const std::string&, const std::string&, const std::string&) {
                         events.push_back(id);
                     });
    // A face without geometry has no offset.
    const TopoDS_Face none;
    const TopoDS_Face result = vtl::process::AdditiveThinWallOffsetProbe::offset(none, 10);
    // IsSame compares the underlying shape and its location, so a null face returned unchanged
    // counts as the same.
    EXPECT_TRUE(result.IsSame(none));
    EXPECT_EQ(events, std::vector<std::string>{"60002"});
}
