// The multi-guide, projection and wire offset panes in the real main window:
// guide curves and faces picked as a user picks them, previews looked at in
// screenshots, created parts read back from the station.
#include "ModelingWindowFixture.h"

#include "plugins/modeling/command/BodyCommands.h"

#include "esys/CommandManager.h"
#include "layout/Body.h"
#include "layout/Part.h"
#include "qmlgui/MouseHandler.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#include <cmath>

namespace {

using korvelle::test::ClickItem;
using korvelle::test::ClickText;
using korvelle::test::FindByObjectName;
using korvelle::test::FindShown;
using korvelle::test::Screenshot;
using korvelle::test::Settle;
using modelingtest::actionDialog;
using modelingtest::named;
using modelingtest::openFromMenu;
using Pose = vtl::rob::PoseTemplate<double>;

// All advanced curve panes hang under one menu, so a test names just the entry and the title of
// the dialog it expects.
bool openAdvancedCurve(const QString& entry, const QString& title)
{
    return openFromMenu(QStringLiteral("createAdvancedCurve"), entry, title);
}

// The shape stays in the part's own coordinates and the pose alone places it in the station. The
// part id is read before the command goes to the stack, and the push makes creating the part an
// undoable step.
unsigned addPart(const QString& name, const TopoDS_Shape& shape, const Pose& at = Pose())
{
    auto* command = new plugin::modeling::CreatePartMultiBodyCommand(name, {shape}, at);
    const unsigned part = command->getPartId();
    vtl::CommandManager::inst()->pushInternal(command);
    return part;
}

// Picks a part as a user does: a click on its row in the object tree.
bool clickTreeRow(const QString& name)
{
    QQuickItem* row = FindShown(name, QStringLiteral("nodeText"));
    if (!row)
        return false;
    // The wait comes before the return, so that the caller's next lookup sees the tree as it is
    // after the click.
    const bool clicked = ClickItem(row);
    Settle(4);
    return clicked;
}

// The tree row (the delegate with an expander) that shows `text`.
QQuickItem* treeRowOf(const QString& text)
{
    // The text item sits somewhere inside its delegate, so the search climbs the parents until one
    // has an "expanded" property. The result is null when the text is not shown or no ancestor has
    // that property.
    QQuickItem* row = FindShown(text, QStringLiteral("nodeText"));
    while (row && !row->property("expanded").isValid())
        row = row->parentItem();
    return row;
}

// Picks a part's one curve body as a user does: the part's row opened, the
// body's own row clicked, the part's row closed again (every part's body
// has the same name, so only one may show at a time).
bool clickCurveBodyRow(unsigned part)
{
    const auto& bodies = sdf::SdfManager::Get<vtl::layout::Part>(part)->getBodies();
    // With several bodies it would be unclear which row to click, so the helper gives up unless
    // there is exactly one.
    if (bodies.size() != 1)
        return false;
    const QString body = QString::fromStdString(bodies.front()->getName());
    const QString partName = QString::fromStdString(sdf::SdfManager::Get(part)->getName());
    // The body's row can only be clicked while the part's row is open, so expanding comes first.
    if (!korvelle::test::ExpandTreeRow(partName) || !clickTreeRow(body))
        return false;
    // The row is looked up again after the clicks. The expander is clicked only while the row is
    // open, because a click on a closed row would open it and leave a second body of the same name
    // in view.
    QQuickItem* row = treeRowOf(partName);
    if (!row || (row->property("expanded").toBool()
                 && !ClickItem(row->findChild<QQuickItem*>(QStringLiteral("expander")))))
        return false;
    Settle(4);
    return true;
}

// The station is opened once for the whole suite, not for each test. The tests therefore use part
// names and positions of their own, so that parts left by one are not mistaken for those of
// another.
class CurvesWindowTest : public modelingtest::ModelingWindow
{
protected:
    static void SetUpTestSuite() { OpenStation(QStringLiteral("CurvesWindow")); }
};

TEST_F(CurvesWindowTest, EvenlySampleFiveOverThreeGuidesGivesFiveCurveBodies)
{
    std::vector<unsigned> parts;
    // All three guides are the same 400 long edge in local coordinates; only the poses set them
    // apart. The third, with i = 2, lies at y = 400 and z = 100.
    for (int i = 0; i < 3; ++i)
        parts.push_back(addPart(QStringLiteral("Guide_%1").arg(i + 1),
                BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(400, 0, 0)).Edge(), Pose(vtl::rob::PosTemplate<double>(0, 200.0 * i, 50.0 * i))));
    // The guides are picked by clicking tree rows, so the tree must be on screen before the pane
    // asks for curves.
    ASSERT_TRUE(korvelle::test::ShowLayoutTree());
    Settle(6);
    ASSERT_TRUE(openAdvancedCurve(QStringLiteral("Multi-Guide Curves"), QStringLiteral("Create Multi-Guide Spine Curve")));
    QQuickItem* create = FindByObjectName(QStringLiteral("createButton"));
    ASSERT_NE(create, nullptr);
    EXPECT_FALSE(create->isEnabled());
    // The proposed name is read from the pane and kept, since the created part is later found by
    // it.
    const QString name = FindByObjectName(QStringLiteral("curveNameInput"))->property("text").toString();
    EXPECT_EQ(name, QStringLiteral("Multi-guide spine curves_1"));

    QQuickItem* guides = FindByObjectName(QStringLiteral("guideSelection"));
    // The select button makes this input the one that receives the picks, so it is pressed before
    // any row is clicked.
    ASSERT_TRUE(ClickItem(guides->findChild<QQuickItem*>(QStringLiteral("selectButton"))));
    for (unsigned part : parts)
        ASSERT_TRUE(clickCurveBodyRow(part)) << part;
    // The label shows that all three picks have arrived. Checking the button earlier could pass
    // merely because guides were still missing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return FindShown(QStringLiteral("3 Curves")) != nullptr; }, 3000));
    // The spine pattern waits for its spine; the even pattern needs none.
    EXPECT_FALSE(create->isEnabled());
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("patternBox"))));
    Settle(4);
    ASSERT_TRUE(ClickText(QStringLiteral("Evenly Sample")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return create->isEnabled(); }, 3000));
    // With the even pattern this input holds the number of curves, so 5 here must give the five
    // bodies counted below.
    FindByObjectName(QStringLiteral("stepoverInput_box"))->setProperty("value", 5);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("previewButton"))));
    Settle(8);
    Screenshot(QStringLiteral("curves_multiguide_preview"));
    Screenshot(QStringLiteral("curves_multiguide_pane"), actionDialog());
    ASSERT_TRUE(ClickItem(create));
    // The lookup gives 0 until a part of that name exists, so it serves as the signal that
    // creation is done.
    ASSERT_TRUE(QTest::qWaitFor([&] { return named<vtl::layout::Part>(name.toStdString()) != 0; }, 5000));
    // The five curves are bodies of one part, not five separate parts.
    EXPECT_EQ(sdf::SdfManager::Get<vtl::layout::Part>(named<vtl::layout::Part>(name.toStdString()))->getBodies().size(), 5u);
    // This pane closes itself after a successful create, unlike the projection pane in the next
    // test.
    EXPECT_TRUE(QTest::qWaitFor([] { return !actionDialog()->isVisible(); }, 5000));
    Settle(6);
    Screenshot(QStringLiteral("curves_multiguide_created"));
}

TEST_F(CurvesWindowTest, ACurveOverTwoAdjacentFacesProjectsIntoOneWire)
{
    // Sewing joins the two 250 by 300 faces along x = 250 into one shape, so the sheet becomes a
    // single body whose faces can be picked as 1 and 2.
    BRepBuilderAPI_Sewing sew;
    sew.Add(BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, 250, 0, 300).Face());
    sew.Add(BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 250, 500, 0, 300).Face());
    sew.Perform();
    const unsigned sheet = addPart(QStringLiteral("Sheet"), sew.SewedShape(), Pose(vtl::rob::PosTemplate<double>(0, 1000, 0)));
    const unsigned sheetBody = sdf::SdfManager::Get<vtl::layout::Part>(sheet)->getBodies().front()->getId();
    // The curve floats 100 above the sheet and runs from x = 50 to 450 at y = 150. It crosses the
    // seam at x = 250, so its projection has a piece of 200 on each face.
    const unsigned over = addPart(QStringLiteral("Over"), BRepBuilderAPI_MakeEdge(gp_Pnt(50, 150, 0), gp_Pnt(450, 150, 0)).Edge(),
            Pose(vtl::rob::PosTemplate<double>(0, 1000, 100)));
    ASSERT_TRUE(korvelle::test::ShowLayoutTree());
    Settle(6);
    ASSERT_TRUE(openAdvancedCurve(QStringLiteral("Projection Curves"), QStringLiteral("Create Projection Curves")));
    const QString name = FindByObjectName(QStringLiteral("curveNameInput"))->property("text").toString();
    EXPECT_EQ(name, QStringLiteral("ProjectionCurve_1"));
    QQuickItem* curves = FindByObjectName(QStringLiteral("projectionCurves"));
    ASSERT_TRUE(ClickItem(curves->findChild<QQuickItem*>(QStringLiteral("selectButton"))));
    ASSERT_TRUE(clickCurveBodyRow(over));
    ASSERT_TRUE(QTest::qWaitFor([&] { return FindShown(QStringLiteral("1 Curves")) != nullptr; }, 3000));
    // From here the picks are meant for the faces, so the second input has to take over the
    // selection from the curves.
    QQuickItem* faces = FindByObjectName(QStringLiteral("faceSelection"));
    ASSERT_TRUE(ClickItem(faces->findChild<QQuickItem*>(QStringLiteral("selectButton"))));
    // The click signal is emitted directly in place of a mouse click in the 3D view, once for each
    // side of the seam.
    for (unsigned face : {1u, 2u})
        emit vtl::gui::MouseHandler::Get()->faceClicked(sheetBody, face, Qt::LeftButton, 0);
    Settle(4);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("previewButton"))));
    Settle(8);
    Screenshot(QStringLiteral("curves_projection_preview"));
    Screenshot(QStringLiteral("curves_projection_pane"), actionDialog());
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("createButton"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return named<vtl::layout::Part>(name.toStdString()) != 0; }, 5000));
    // One wire from the pieces on both faces; the pane stays open for more.
    EXPECT_EQ(sdf::SdfManager::Get<vtl::layout::Part>(named<vtl::layout::Part>(name.toStdString()))->getBodies().size(), 1u);
    EXPECT_TRUE(actionDialog()->isVisible());
}

TEST_F(CurvesWindowTest, ATwoPointCurveExtendedToTheBoundarySpansTheFace)
{
    // The plate is placed at y = -600, but the picks and the expected end points below are all
    // given in its own coordinates, 0 to 400 by 0 to 200.
    const unsigned plate = addPart(QStringLiteral("Plate"), BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, 400, 0, 200).Face(),
                                   Pose(vtl::rob::PosTemplate<double>(0, -600, 0)));
    const unsigned plateBody = sdf::SdfManager::Get<vtl::layout::Part>(plate)->getBodies().front()->getId();
    ASSERT_TRUE(openAdvancedCurve(QStringLiteral("Curve on Surface"), QStringLiteral("Create Curve on Surface")));
    const QString name = FindByObjectName(QStringLiteral("curveNameInput"))->property("text").toString();
    EXPECT_EQ(name, QStringLiteral("Curve on surface_1"));
    QQuickItem* create = FindByObjectName(QStringLiteral("createButton"));
    auto* mouse = vtl::gui::MouseHandler::Get();
    // The face input starts checked; each pick is followed by a click on the next input.
    emit mouse->facePointClicked(plateBody, 1, 100, 100, 0);
    // The points belong to a face, so the test waits until the pane shows the picked face before
    // it sends any.
    ASSERT_TRUE(QTest::qWaitFor([&] { return FindShown(QStringLiteral("Plate - Face(1)")) != nullptr; }, 3000));
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("startPointInput"))->findChild<QQuickItem*>(QStringLiteral("selectButton"))));
    // The same position is sent a second time because the first pick only chose the face; this one
    // sets the start point.
    emit mouse->facePointClicked(plateBody, 1, 100, 100, 0);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("endPointInput"))->findChild<QQuickItem*>(QStringLiteral("selectButton"))));
    emit mouse->facePointClicked(plateBody, 1, 200, 150, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return create->isEnabled(); }, 3000));
    // Up to here the curve would end at the two picked points; the box stretches it to the face's
    // boundary.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("extendBox"))));
    Settle(8);
    Screenshot(QStringLiteral("curves_on_surface_preview"));
    Screenshot(QStringLiteral("curves_on_surface_pane"), actionDialog());
    ASSERT_TRUE(ClickItem(create));
    ASSERT_TRUE(QTest::qWaitFor([&] { return named<vtl::layout::Part>(name.toStdString()) != 0; }, 5000));
    auto* body = sdf::SdfManager::Get<vtl::layout::Part>(named<vtl::layout::Part>(name.toStdString()))->getBodies().front();
    // The shape is loaded before getShape is called, as the explorer below needs the actual
    // geometry.
    body->ensureShapeLoaded();
    TopoDS_Vertex a, b;
    TopExp_Explorer edge(body->getShape(), TopAbs_EDGE);
    // Reading the current edge of an exhausted explorer is an error, so an empty shape has to stop
    // the test here.
    ASSERT_TRUE(edge.More());
    TopExp::Vertices(TopoDS::Edge(edge.Current()), a, b, true);
    // Through (100, 100) and (200, 150): from the side x = 0 to the far edge y = 200.
    EXPECT_LT(BRep_Tool::Pnt(a).Distance(gp_Pnt(0, 50, 0)), 0.01);
    // The line climbs 50 over 100, a slope of 0.5. At x = 0 it is at y = 50, and it reaches y =
    // 200 at x = 300, before the plate ends at x = 400.
    EXPECT_LT(BRep_Tool::Pnt(b).Distance(gp_Pnt(300, 200, 0)), 0.01);
}

TEST_F(CurvesWindowTest, ARectangleOffsetByFiveIsPreviewedAndCreatedAsOneCurvePartInOneStep)
{
    const gp_Pnt corners[] = {{0, 0, 0}, {200, 0, 0}, {200, 100, 0}, {0, 100, 0}};
    BRepBuilderAPI_MakeWire rectangle;
    // The modulo closes the outline: the fourth edge runs from corner 3 back to corner 0. The
    // sides add up to 200 + 100 + 200 + 100 = 600.
    for (int i = 0; i < 4; ++i)
        rectangle.Add(BRepBuilderAPI_MakeEdge(corners[i], corners[(i + 1) % 4]).Edge());
    const unsigned part = addPart(QStringLiteral("Outline"), rectangle.Wire(), Pose(vtl::rob::PosTemplate<double>(-600, 0, 0)));
    const unsigned body = sdf::SdfManager::Get<vtl::layout::Part>(part)->getBodies().front()->getId();
    ASSERT_TRUE(openAdvancedCurve(QStringLiteral("Wire Offset"), QStringLiteral("Planar Wire Offset")));
    ASSERT_NE(FindByObjectName(QStringLiteral("offsetInput_box")), nullptr);
    QQuickItem* create = FindByObjectName(QStringLiteral("createButton"));
    ASSERT_NE(create, nullptr);
    EXPECT_FALSE(create->isEnabled()) << "no edge is picked";
    const QString name = FindByObjectName(QStringLiteral("curveNameInput"))->property("text").toString();
    EXPECT_EQ(name, QStringLiteral("WireOffset_1"));
    auto* mouse = vtl::gui::MouseHandler::Get();
    int index = 0;
    // The four edges are sent in the order in which the explorer meets them, numbered from 1.
    for (TopExp_Explorer it(rectangle.Wire(), TopAbs_EDGE); it.More(); it.Next()) {
        const TopoDS_Edge edge = TopoDS::Edge(it.Current());
        // The handler gets the edge and its number before the signal goes out, so both are already
        // in place when the listeners run. The signal itself carries no edge number.
        mouse->setClickedEdge(edge, ++index);
        emit mouse->curveEdgeClicked(body, edge, 0.5, Qt::LeftButton, 0);
    }
    Settle(4);
    FindByObjectName(QStringLiteral("offsetInput_box"))->setProperty("value", 5);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("previewButton"))));
    Settle(8);
    // No message: the picked edges made a wire and its offset one closed wire.
    EXPECT_EQ(korvelle::test::FindShownStartingWithNow(QStringLiteral("No offset to preview")), nullptr);
    Screenshot(QStringLiteral("curves_wire_offset_preview"));
    Screenshot(QStringLiteral("curves_wire_offset_pane"), actionDialog());

    auto* commands = vtl::CommandManager::inst();
    // The index is taken after the outline's own step and right before Create, so the difference
    // measured later belongs to the creation alone.
    const int steps = commands->index();
    ASSERT_TRUE(QTest::qWaitFor([&] { return create->isEnabled(); }, 3000));
    ASSERT_TRUE(ClickItem(create));
    ASSERT_TRUE(QTest::qWaitFor([&] { return named<vtl::layout::Part>(name.toStdString()) != 0; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([] { return !actionDialog()->isVisible(); }, 5000));
    auto* made = sdf::SdfManager::Get<vtl::layout::Part>(named<vtl::layout::Part>(name.toStdString()));
    ASSERT_EQ(made->getBodies().size(), 1u);
    // The new part takes over the pose of the part whose edges were picked, so the offset curve
    // lies around the outline and not around the station's origin.
    EXPECT_TRUE(made->getPose().isApprox(Pose(vtl::rob::PosTemplate<double>(-600, 0, 0))));
    auto* curve = made->getBodies().front();
    curve->ensureShapeLoaded();
    // The result must be one connected wire, not a collection of loose edges.
    ASSERT_EQ(curve->getShape().ShapeType(), TopAbs_WIRE);
    GProp_GProps length;
    // For linear properties the mass is the length. Offsetting outward gives 600 + 31.42 = 631.42;
    // inward the rectangle would shrink to 190 by 90, a length of 560, so the check also settles
    // the side.
    BRepGProp::LinearProperties(curve->getShape(), length);
    // Outward the corners are quarter circles of radius 5.
    EXPECT_NEAR(length.Mass(), 600 + 2 * M_PI * 5, 0.01);
    EXPECT_EQ(commands->index(), steps + 1);
    Settle(6);
    Screenshot(QStringLiteral("curves_wire_offset_created"));
    // One undo has to take the whole part away again, which is the other half of the single-step
    // check.
    commands->undo();
    EXPECT_EQ(named<vtl::layout::Part>(name.toStdString()), 0u);
}


TEST_F(CurvesWindowTest, ATrimmedSurfaceAroundAHoleKeepsItAndOneCrossingItIsRefused)
{
    const TopoDS_Face square = BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, 300, 0, 300).Face();
    // The hole is a circle of radius 30 around (150, 150), the middle of the square.
    TopoDS_Wire hole = BRepBuilderAPI_MakeWire(
                           BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(150, 150, 0), gp::DZ()), 30)).Edge())
                           .Wire();
    // An inner boundary must run against the outer one, so that the material lies outside the
    // circle. Without the reversal the wire would bound the disc instead of cutting it out.
    hole.Reverse();
    const unsigned part = addPart(QStringLiteral("Holed"), BRepBuilderAPI_MakeFace(square, hole).Face(),
                                  Pose(vtl::rob::PosTemplate<double>(0, 0, 300)));
    const unsigned body = sdf::SdfManager::Get<vtl::layout::Part>(part)->getBodies().front()->getId();
    ASSERT_TRUE(openFromMenu(QStringLiteral("createSurface"), QStringLiteral("Trimmed Surface"),
                             QStringLiteral("Create Trimmed Surface")));
    QQuickItem* create = FindByObjectName(QStringLiteral("createButton"));
    // The disabled Create tells what it waits for, first the face, then the points.
    EXPECT_FALSE(create->isEnabled());
    // The reason for the disabled button appears on hovering, so the pointer is put on the button
    // before the text is looked for.
    korvelle::test::HoverAt(actionDialog(), korvelle::test::Centre(create));
    EXPECT_NE(FindShown(QStringLiteral("Pick a face in the 3D view.")), nullptr);
    auto* mouse = vtl::gui::MouseHandler::Get();
    emit mouse->facePointClicked(body, 1, 10, 10, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return FindShown(QStringLiteral("Holed - Face(1)")) != nullptr; }, 3000));
    // The target is shifted by one pixel so that the pointer really moves and the hint is asked
    // for again, now with the face set.
    korvelle::test::HoverAt(actionDialog(), korvelle::test::Centre(create) + QPoint(1, 0));
    EXPECT_NE(FindShown(QStringLiteral("Pick three points or more on the face.")), nullptr);
    Screenshot(QStringLiteral("curves_trimmed_why"), actionDialog());
    QQuickItem* points = FindByObjectName(QStringLiteral("trimPoints"));
    // Sends a polygon's corners as picks on the face, in the part's own coordinates. The select
    // button is clicked only while it is unchecked, so an input that is already taking points
    // stays that way.
    auto pick = [&](std::initializer_list<std::pair<float, float>> corners) {
        QQuickItem* select = points->findChild<QQuickItem*>(QStringLiteral("selectButton"));
        if (!select->property("checked").toBool())
            ASSERT_TRUE(ClickItem(select));
        for (const auto& [x, y] : corners)
            emit mouse->facePointClicked(body, 1, x, y, 0);
        Settle(4);
    };
    // Crossing the hole's rim: refused, the pane stays open with its points.
    pick({{0, 177}, {180, 177}, {90, 285}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return create->isEnabled(); }, 3000));
    // Three points are enough to enable Create, and the hole is only checked on the click. The
    // side along y = 177 passes 27 from the centre, less than the radius of 30, so it cuts the rim
    // near x = 137 and x = 163.
    ASSERT_TRUE(ClickItem(create));
    Settle(6);
    EXPECT_TRUE(actionDialog()->isVisible());
    EXPECT_EQ(named<vtl::layout::Part>("Trimmed surface_1"), 0u);
    // The reason for the refusal is listed under the Event tab, so that tab is opened before the
    // message is looked for.
    ASSERT_TRUE(ClickText(QStringLiteral("Event")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return FindShown(QStringLiteral("Polygon touches an inner boundary")) != nullptr; }, 5000));
    Screenshot(QStringLiteral("curves_trimmed_crossing"));

    // Around the hole: created with the hole kept.
    ASSERT_TRUE(ClickItem(points->findChild<QQuickItem*>(QStringLiteral("clearButton"))));
    // This triangle holds the entire hole: its bottom side is 120 from the centre and the slanted
    // ones about 54, both more than the radius of 30.
    pick({{30, 30}, {270, 30}, {150, 270}});
    Screenshot(QStringLiteral("curves_trimmed_pane"), actionDialog());
    ASSERT_TRUE(ClickItem(create));
    // The name still ends in _1, because the refused attempt created no part that could have taken
    // it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return named<vtl::layout::Part>("Trimmed surface_1") != 0; }, 5000));
    auto* made = sdf::SdfManager::Get<vtl::layout::Part>(named<vtl::layout::Part>("Trimmed surface_1"))->getBodies().front();
    made->ensureShapeLoaded();
    TopExp_Explorer faces(made->getShape(), TopAbs_FACE);
    ASSERT_TRUE(faces.More());
    // A face has one wire for its outer boundary and one for each hole. Two means that the circle
    // survived the trimming; one would mean that it was lost.
    int wires = 0;
    for (TopExp_Explorer w(faces.Current(), TopAbs_WIRE); w.More(); w.Next())
        ++wires;
    EXPECT_EQ(wires, 2);
    Settle(6);
    Screenshot(QStringLiteral("curves_trimmed_created"));
}

}  // namespace
