// Clicks and hovers in the 3D view by selection mode, over a stand-in view
// that hands the mouse handler prepared picks of a 1000 mm box.
#include "ViewPickSupport.h"

#include "qmlgui/model/GeometrySnapModel.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Plane.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <QItemSelectionModel>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <utility>

namespace view_pick_test {
namespace {

using namespace viewpick;
using vtl::gui::GeometrySelectModel;
using vtl::gui::GeometrySnapModel;
using vtl::gui::GeometryToolsModel;
using Mode = GeometrySelectModel::GeometrySelectMode;
using Pose = vtl::rob::PoseTemplate<float>;
using Lines = std::vector<std::string>;

// Kept as plain ints because the handler's mouse calls take buttons and keys as ints; Left | Right
// therefore gives 3, the both-buttons press.
constexpr int Left = Qt::LeftButton;
constexpr int Right = Qt::RightButton;
constexpr int Shift = Qt::ShiftModifier;
constexpr int ShiftAlt = Qt::ShiftModifier | Qt::AltModifier;

// No two of these ids are equal, so an expected line such as "partClicked 5" proves which visual
// of the chain was chosen: the part, and not the body 7 that was hit.
constexpr unsigned BodyId = 7, PartId = 5, AssemblyId = 4, LinkId = 40, RobotId = 41, ToolId = 50, DeviceId = 51;
constexpr unsigned SensorId = 30, ComponentId = 31, FrameId = 60, WObjId = 70, InstructionId = 90, CloudId = 300;
constexpr unsigned PathId = 95;
// Face index that goes with topFace() in a pick and appears second in lines such as "faceClicked 7
// 6". Index 0 is used for a face that the solid's map does not contain.
constexpr std::uint32_t TopFace = 6;

const TopoDS_Shape& box()
{
    // Built once, so that the face from topFace() and the shape put into a pick share the same
    // underlying topology. A box built anew for each call would have faces and edges that are not
    // IsSame with these.
    static const TopoDS_Shape shape = BRepPrimAPI_MakeBox(1000, 1000, 1000).Shape();
    return shape;
}

// The face z = 1000 of the box.
TopoDS_Face topFace()
{
    // The face is found by geometry, independent of the explorer's order. Only the height of the
    // plane's location is compared, not its normal, and the first match wins.
    for (TopExp_Explorer it(box(), TopAbs_FACE); it.More(); it.Next()) {
        const TopoDS_Face face = TopoDS::Face(it.Current());
        const auto plane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face));
        if (plane && std::abs(plane->Location().Z() - 1000) < 1e-9)
            return face;
    }
    // A null face, reached only if no plane lies at z = 1000; callers do not check for it.
    return {};
}

// One visual in a chain, written short so that the test rows can list a whole ancestry inline.
struct Link
{
    unsigned id;
    VisualType type;
    // An anchored ancestor ends the search upwards: with body, anchored assembly and part in that
    // order, Part mode finds no part.
    bool anchored = false;
};

// A hit on the first visual of the chain; its ancestors follow it.
ViewPick on(std::initializer_list<Link> chain, float depth = 100)
{
    // The order of the chain matters: the first entry is the visual that was hit, and each later
    // one lies above the one before it.
    ViewPick p;
    p.result.hit = true;
    p.result.depth = depth;
    // World and local point are equal here, so a test that must tell the two frames apart needs
    // onFace() instead.
    p.result.point = Pos(1, 2, 3);
    p.result.localPoint = p.result.point;
    for (const Link& l : chain)
        p.chain.push_back({nullptr, l.id, l.type, l.anchored, false});
    // Differs on purpose from the hit point (1, 2, 3): Data mode reports the origin of the visual,
    // so "snapped 7 8 9" cannot be confused with the clicked point.
    p.worldPose = Pose(Pos(7, 8, 9));
    return p;
}

// The box body below a part, a robot link or whatever chain is given, hit on
// its top face at `local` (in the body's frame); the body stands turned a
// quarter about z at (100, 200, 300).
ViewPick onFace(Pos local, std::initializer_list<Link> chain = {{BodyId, VisualType::Solid}, {PartId, VisualType::Part}})
{
    ViewPick p = on(chain);
    // Derived from the first visual of the chain, so a row turns the solid off just by naming a
    // Mesh there; the face index then drops to 0 as well.
    p.solid = p.picked().type == VisualType::Solid;
    p.faceIndex = p.solid ? TopFace : 0;
    // Face and shape are set even when the visual is no solid. The edge near the hit can still be
    // found then, and a refusal must come from the kind of visual, not from lacking geometry.
    p.result.face = vtl::selection::MakeFacePtr(topFace());
    p.result.shape = vtl::selection::MakeShapePtr(box());
    p.result.localPoint = local;
    // A quaternion holds half the angle, hence the cosine and sine of 0.785 (45 degrees) for a
    // turn of 90 degrees about z.
    p.result.pose = Pose(Pos(100, 200, 300), vtl::rob::OrientTemplate<float>(std::cos(0.7853982f), 0, 0,
                                                                               std::sin(0.7853982f)));
    // Follows from pose and local point, so the two always agree. The local point (500, 500, 1000)
    // turns to (-500, 500, 1000) and moves to about (-400, 700, 1300).
    p.result.point = p.result.pose * local;
    return p;
}

// 500 mm from each edge of the top face, so no edge counts as near.
const Pos FaceCentre(500, 500, 1000);
// The nearest point on that edge is 400 mm from its corner at x = 0, which is the 400 in
// "faceEdgeClicked 7 6 400".
const Pos NearFrontEdge(400, 3, 1000);  // 3 mm from the edge y = 0 of the top face

// A curve visual hit on the segment (0, 0, 0)–(1000, 0, 0) at x = 250.
ViewPick onCurve()
{
    ViewPick p = on({{BodyId, VisualType::Curve}, {PartId, VisualType::Part}});
    // An edge made from two points is parameterised by length from the first, so the hit at x =
    // 250 has parameter 250. The hit is also nearer to the start than to the end, which makes (0,
    // 0, 0) the end point to snap to.
    p.result.edge = vtl::selection::MakeEdgePtr(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1000, 0, 0)).Edge());
    p.result.localPoint = Pos(250, 0, 0);
    return p;
}

ViewPick band(bool withPathPoint)
{
    // The band itself has id 400 and no type; the expected lines carry 95, the id of the path
    // above it.
    ViewPick p = on({{400, VisualType::None}, {PathId, VisualType::Path}});
    p.band = true;
    // Without a path point, index and parameter keep their defaults, and a click then reports the
    // position alone, not even "nothingClicked".
    if (withPathPoint) {
        p.bandEdgeIndex = 2;
        p.bandParam = 0.25;
    }
    // Line picks carry the band's segment; snapping must never see it.
    p.result.edge = vtl::selection::MakeEdgePtr(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 50)).Edge());
    return p;
}

ViewPick target(VisualType kind, std::optional<std::uint32_t> instruction)
{
    // Neither 80 nor 95 is expected in the tree: a target stands for its move, so the instruction
    // id 90 is selected. With no instruction the pick counts as nothing.
    ViewPick p = on({{80, kind}, {PathId, VisualType::Path}});
    p.instructionId = instruction;
    return p;
}

ViewPick named(const std::string& name)
{
    ViewPick p = on({{81, VisualType::Mesh}});
    p.name = name;
    return p;
}

// The handler is fetched with Get() and shared by the tests, while view, tools and mouse area are
// new for each one. SetUp therefore points the globals at the new objects and puts the handler
// back to a known state, and TearDown undoes this.
class ViewPicking : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Returns the earlier model while installing this one; TearDown needs it to put the global
        // back.
        previousTools = std::exchange(vtl::gui::gGeometryToolsModel, &tools);
        // A plain QObject declares neither property, so both become dynamic ones. They get a start
        // value because the tests read them back after a hover.
        area.setProperty("cursorShape", 0);
        area.setProperty("isMovingHandle", false);
        vtl::gui::gMouseArea = &area;
        // Whatever an earlier test left in the shared handler is reset here: button state,
        // snapping, the clicked edge and the collected cloud points.
        handler->onMouseRelease(0, 0, Right);
        handler->setIsSnapping(false);
        handler->setClickedEdge(TopoDS_Edge(), 0);
        handler->getPointCloudResults().clear();
    }
    void TearDown() override
    {
        // Both globals point into this fixture, so they must be reset before its members are
        // destroyed, or they would dangle into the next test.
        vtl::gui::gMouseArea = nullptr;
        handler->setIsSnapping(false);
        handler->getPointCloudResults().clear();
        vtl::gui::gGeometryToolsModel = previousTools;
    }

    // Performs one complete click and returns the signals it caused, in order. The calls made on
    // the view stay in view.calls until the next click or hover, so a caller must compare them
    // before that.
    Lines click(Mode mode, const ViewPick& pick, int btn = Left, int keys = 0)
    {
        tools.setSelectMode(mode);
        view.next = pick;
        view.calls.clear();
        // Created after the mode is set and destroyed on return, so the lines belong to this click
        // alone.
        SignalLog log(handler);
        handler->onMouseClick(10, 20, btn, keys);
        return log.lines;
    }

    // The counterpart of click() for a move with no button and no key held.
    Lines hover(Mode mode, const ViewPick& pick)
    {
        tools.setSelectMode(mode);
        view.next = pick;
        view.calls.clear();
        SignalLog log(handler);
        handler->onMouseMove(10, 20, 0, 0);
        return log.lines;
    }

    // The value is a Qt::CursorShape as a number: 0 is the arrow, 2 the cross and 17 the open
    // hand.
    int cursor() const { return area.property("cursorShape").toInt(); }

    MouseHandler* handler = MouseHandler::Get();
    FakeView view;
    GeometryToolsModel tools;
    GeometryToolsModel* previousTools = nullptr;
    QObject area;
};

// The position line for picks made by on(), whose hit point is (1, 2, 3). Outside Data mode it
// comes before the line of the selected mode.
const std::string Snap = "snapped 1 2 3";

TEST_F(ViewPicking, ClickActionsBySelectionMode)
{
    struct Case
    {
        const char* what;
        Mode mode;
        // A function and not a finished pick, so each row builds its own pick just before its
        // click.
        std::function<ViewPick()> pick;
        int btn;
        int keys;
        // Compared as a whole, so order, repeats and extra lines count; an empty list for the
        // calls demands that nothing was selected.
        Lines emitted;
        Lines calls;
    };
    // No part stands in this chain, so it serves both the link and manipulator rows and the row
    // where Part mode finds nothing.
    const auto underLink = std::initializer_list<Link>{
        {BodyId, VisualType::Solid}, {LinkId, VisualType::Link}, {RobotId, VisualType::Manipulator}};
    // The face pick's world point; its local point is the face centre.
    const ViewPick centre = onFace(FaceCentre);
    // Taken from the pick, not typed as -400 700 1300, because the float rotation may leave the
    // values slightly off.
    const std::string snapFace = "snapped " + num(centre.result.point.x) + " " + num(centre.result.point.y) + " " +
                                 num(centre.result.point.z);
    // The same for the point near the edge, which lands at about (97, 600, 1300).
    const std::string snapNearEdge = [] {
        const Pos p = onFace(NearFrontEdge).result.point;
        return "snapped " + num(p.x) + " " + num(p.y) + " " + num(p.z);
    }();
    // Two results are separate in these rows: the signal and the selection in the tree. A body or
    // part below a link is selected in the tree yet signalled as "nothingClicked", and a frame in
    // Body mode is signalled but not selected.
    const Case cases[] = {
        {"face, left: the point in the body's frame", Mode::Face, [] { return onFace(FaceCentre); }, Left, 0,
         {snapFace, "facePointClicked 7 6 500 500 1000", "faceClicked 7 6", "broker faceClicked 7 6"}, {}},
        {"face, right: no face point", Mode::Face, [] { return onFace(FaceCentre); }, Right, 0,
         {snapFace, "faceClicked 7 6", "broker faceClicked 7 6"}, {}},
        {"face below a user component", Mode::Face,
         [] {
             // The body is still a solid with a valid face index, so only the user component above
             // it can be the cause of the refusal.
             return onFace(FaceCentre, {{BodyId, VisualType::Solid}, {ComponentId, VisualType::UserComponent}});
         },
         Left, 0, {snapFace, "nothingClicked"}, {}},
        {"face missing from the solid's face map", Mode::Face,
         [] {
             ViewPick p = onFace(FaceCentre);
             // The solid flag stays true, which separates this case from the mesh row, where both
             // the flag and the index are missing.
             p.faceIndex = 0;
             return p;
         },
         Left, 0, {snapFace, "nothingClicked"}, {}},
        {"face of a mesh, no solid", Mode::Face,
         [] { return onFace(FaceCentre, {{BodyId, VisualType::Mesh}, {PartId, VisualType::Part}}); }, Left, 0,
         {snapFace, "nothingClicked"}, {}},
        {"curve edge", Mode::Edge, onCurve, Left, 0,
         {Snap, "curveEdgeClicked 7 250", "broker edgeClicked 7"}, {}},
        {"face edge", Mode::Edge, [] { return onFace(NearFrontEdge); }, Left, 0,
         {snapNearEdge, "faceEdgeClicked 7 6 400", "broker edgeClicked 7"}, {}},
        {"face edge on a visual that is no solid", Mode::Edge,
         [] { return onFace(NearFrontEdge, {{BodyId, VisualType::Mesh}}); }, Left, 0,
         {snapNearEdge, "nothingClicked"}, {}},
        {"face centre, no edge near", Mode::Edge, [] { return onFace(FaceCentre); }, Left, 0,
         {snapFace, "nothingClicked"}, {}},
        {"vector band with a path point", Mode::Edge, [] { return band(true); }, Left, 0,
         {Snap, "mfgVectorClicked 95 2 0.25"}, {}},
        {"vector band without one", Mode::Edge, [] { return band(false); }, Left, 0, {Snap}, {}},
        {"body", Mode::Body, [] { return onFace(FaceCentre); }, Left, 0, {snapFace, "bodyClicked 7"},
         {"tree body 7 replace"}},
        {"body of a sensor: its smart component, silently", Mode::Body,
         [] { return on({{BodyId, VisualType::Mesh}, {SensorId, VisualType::Sensor}}); }, Left, 0, {Snap},
         {"tree smart_component 30 replace"}},
        {"body below a link selects, clicks as nothing", Mode::Body, [=] { return on(underLink); }, Left, 0,
         {Snap, "nothingClicked"}, {"tree body 7 replace"}},
        {"a frame in Body mode reports without selecting", Mode::Body,
         [] { return on({{FrameId, VisualType::Frame}}); }, Left, 0, {Snap, "bodyClicked 60"}, {}},
        {"part, Shift adds", Mode::Part, [] { return onFace(FaceCentre); }, Left, Shift,
         {snapFace, "partClicked 5"}, {"tree part 5 add"}},
        {"part below a link", Mode::Part,
         [] {
             // Shift with Alt removes from the selection, whereas Shift alone adds to it.
             return on({{BodyId, VisualType::Solid}, {PartId, VisualType::Part}, {LinkId, VisualType::Link}});
         },
         Left, ShiftAlt, {Snap, "nothingClicked"}, {"tree part 5 remove"}},
        {"part: none above", Mode::Part, [=] { return on(underLink); }, Left, 0, {Snap, "nothingClicked"}, {}},
        {"part above an anchored assembly is out of reach", Mode::Part,
         [] {
             // The part does exist, but the anchored assembly lies between it and the body and
             // stops the search.
             return on({{BodyId, VisualType::Solid}, {AssemblyId, VisualType::Assembly, true}, {PartId, VisualType::Part}});
         },
         Left, 0, {Snap, "nothingClicked"}, {}},
        {"assembly", Mode::Assembly,
         [] {
             // The part is passed over on the way up to the assembly. Control does not extend the
             // selection: the call is still a replace.
             return on({{BodyId, VisualType::Solid}, {PartId, VisualType::Part}, {AssemblyId, VisualType::Assembly}});
         },
         Left, Qt::ControlModifier, {Snap, "assemblyClicked 4"}, {"tree assembly 4 replace"}},
        {"link", Mode::Link, [=] { return on(underLink); }, Left, 0, {Snap, "linkClicked 40"},
         {"tree link 40 replace"}},
        {"manipulator", Mode::Mechanism, [=] { return on(underLink); }, Left, 0, {Snap, "manipulatorClicked 41"},
         {"tree manipulator 41 replace"}},
        {"tool", Mode::Mechanism, [] { return on({{BodyId, VisualType::Mesh}, {ToolId, VisualType::Tool}}); }, Left,
         0, {Snap, "toolClicked 50"}, {"tree tool 50 replace"}},
        {"device", Mode::Mechanism, [] { return on({{BodyId, VisualType::Mesh}, {DeviceId, VisualType::Device}}); },
         Left, 0, {Snap, "deviceClicked 51"}, {"tree device 51 replace"}},
        {"mechanism: none above", Mode::Mechanism, [] { return onFace(FaceCentre); }, Left, 0,
         {snapFace, "nothingClicked"}, {}},
        {"data: a frame, the position twice at its origin", Mode::Data,
         [] { return on({{FrameId, VisualType::Frame}}); }, Left, 0, {"snapped 7 8 9", "snapped 7 8 9"},
         {"tree frame 60 replace"}},
        {"data: tool data", Mode::Data, [] { return on({{FrameId, VisualType::Tcp}}); }, Left, 0,
         {"snapped 7 8 9", "snapped 7 8 9"}, {"tree tooldata 60 replace"}},
        {"data: robot target selects its move", Mode::Data, [] { return target(VisualType::RobTarget, InstructionId); },
         Left, 0, {"snapped 7 8 9", "snapped 7 8 9"}, {"tree path 90 replace"}},
        {"data: joint target selects its move", Mode::Data,
         [] { return target(VisualType::JointTarget, InstructionId); }, Left, Shift,
         {"snapped 7 8 9", "snapped 7 8 9"}, {"tree path 90 add"}},
        {"data: a target without data item or move", Mode::Data,
         [] { return target(VisualType::RobTarget, std::nullopt); }, Left, 0,
         {"snapped 7 8 9", "snapped 7 8 9", "nothingClicked"}, {}},
        {"data: work-object frame selects its work object", Mode::Data,
         [] { return on({{71, VisualType::OFrame}, {WObjId, VisualType::WObj}}); }, Left, 0,
         {"snapped 7 8 9", "snapped 7 8 9"}, {"tree wobjdata 70 replace"}},
        {"data: work-object frame without work object", Mode::Data,
         [] { return on({{71, VisualType::UFrame}, {PartId, VisualType::Part}}); }, Left, 0,
         {"snapped 7 8 9", "snapped 7 8 9", "nothingClicked"}, {}},
        {"data: anything else", Mode::Data, [] { return onFace(FaceCentre); }, Left, 0,
         {"snapped 7 8 9", "snapped 7 8 9", "nothingClicked"}, {}},
        {"point", Mode::Point, [] { return on({{82, VisualType::Point}}); }, Left, 0, {Snap, "pointClicked 82"},
         {"tree body 82 replace"}},
        {"point: a body is nothing", Mode::Point, [] { return onFace(FaceCentre); }, Left, 0, {snapFace}, {}},
        {"no mode", Mode::None, [] { return onFace(FaceCentre); }, Left, 0, {snapFace, "nothingClicked"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch; the trace names
        // the row that failed.
        EXPECT_EQ(click(c.mode, c.pick(), c.btn, c.keys), c.emitted);
        EXPECT_EQ(view.calls, c.calls);
    }
}

TEST_F(ViewPicking, FaceAndEdgeClicksCarryButtonsAndKeys)
{
    tools.setSelectMode(Mode::Face);
    view.next = onFace(FaceCentre);
    // The second argument makes the log add buttons and keys to its lines. click() logs without
    // them, so the handler is called directly here.
    SignalLog log(handler, true);
    handler->onMouseClick(10, 20, Right, Shift);
    // A right click gives the position, the face and the broker's line, but no face point. The
    // check must stop the test on failure, since the next line reads index 1.
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[1], "faceClicked 7 6 btn2 keys" + std::to_string(Shift));
}

TEST_F(ViewPicking, EmptySpaceGivesTheGroundPointThenNothing_SnappingOnlyThePosition)
{
    // Only the point is filled in; the pick has no hit and no chain, as over empty ground.
    ViewPick ground;
    ground.result.point = Pos(120, -40, 0);
    QStandardItemModel tree(2, 1);
    QItemSelectionModel selection(&tree);
    selection.select(tree.index(1, 0), QItemSelectionModel::Select);
    // The callback refers to a local selection while the handler outlives the test, so it has to
    // be taken out again before this test ends.
    handler->setTreeSelectionClearer([&] { selection.clearSelection(); });
    for (Mode mode : {Mode::Face, Mode::Data, Mode::None}) {
        // Selected anew in each round, because the click before has just cleared it; otherwise
        // only the first mode would prove anything.
        selection.select(tree.index(1, 0), QItemSelectionModel::Select);
        EXPECT_EQ(click(mode, ground), Lines({"snapped 120 -40 0", "nothingClicked"}));
        EXPECT_FALSE(selection.hasSelection()) << "a click on nothing clears the tree";
    }
    handler->setTreeSelectionClearer({});

    handler->setIsSnapping(true);
    EXPECT_EQ(click(Mode::Face, ground), Lines({"snapped 120 -40 0"}));
    // One line means the position alone. Without snapping the same left click on a face gives four
    // lines.
    EXPECT_EQ(click(Mode::Face, onFace(FaceCentre)).size(), 1u);
    EXPECT_EQ(click(Mode::Body, onFace(FaceCentre)).size(), 1u);
    // click() empties the calls first, so this looks at the Body click just made, which would
    // otherwise have called "tree body 7 replace".
    EXPECT_TRUE(view.calls.empty()) << "no tree selection while snapping";
}

TEST_F(ViewPicking, ASnapPointIsTheClickedPositionEvenOnEmptySpace)
{
    tools.setSnapMode(GeometrySnapModel::End);
    // The hit at x = 250 snaps to the nearer end of the segment, (0, 0, 0). Later clicks then
    // report this position in place of their own.
    tools.snap(onCurve().result);
    ASSERT_TRUE(tools.hasSnappedPos());
    EXPECT_EQ(click(Mode::None, ViewPick{}), Lines({"snapped 0 0 0", "nothingClicked"}));
    // Both positions of Data mode are replaced, so neither the hit point nor the origin (7, 8, 9)
    // appears.
    EXPECT_EQ(click(Mode::Data, on({{FrameId, VisualType::Frame}})), Lines({"snapped 0 0 0", "snapped 0 0 0"}));
    tools.setSnapMode(GeometrySnapModel::None);
}

TEST_F(ViewPicking, ABothButtonsClickIsIgnored)
{
    // Not even the position is reported, unlike a click on nothing.
    EXPECT_TRUE(click(Mode::Face, onFace(FaceCentre), Left | Right).empty());
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(ViewPicking, ACurveEdgeWithoutParameterUpdatesTheClickedEdgeOnly)
{
    // Leaves a face edge with an index above 0 behind, so the 0 expected at the end shows a real
    // reset and not just the value from SetUp.
    click(Mode::Edge, onFace(NearFrontEdge));
    EXPECT_FALSE(handler->getClickedEdge().IsNull());
    const unsigned faceEdgeIndex = handler->getClickedEdgeIndex();
    EXPECT_GT(faceEdgeIndex, 0u);

    ViewPick p = onCurve();
    TopoDS_Edge bare;
    // The builder gives the edge an identity of its own, so IsSame can recognise it later even
    // though it has no geometry.
    BRep_Builder().MakeEdge(bare);  // an edge without a curve has no parameter
    p.result.edge = vtl::selection::MakeEdgePtr(bare);
    // With no parameter to report there is no edge signal, but the click does not count as one on
    // nothing either.
    EXPECT_EQ(click(Mode::Edge, p), Lines({Snap}));
    EXPECT_TRUE(handler->getClickedEdge().IsSame(bare));
    EXPECT_EQ(handler->getClickedEdgeIndex(), 0u);
}

TEST_F(ViewPicking, InPointModeTheCloudPointWinsOnlyWhenStrictlyNearer)
{
    struct Case
    {
        float pickDepth;
        std::optional<float> cloudDepth;
        bool cloudWins;
    };
    // The row with equal depths is the boundary: at 100 against 100 the picked point keeps the
    // click. The largest float marks a row without any pick, where a cloud point at 900 still
    // wins.
    const Case cases[] = {{100, 50, true}, {100, 100, false}, {100, 150, false}, {100, std::nullopt, false},
                          {std::numeric_limits<float>::max(), 900, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pickDepth);
        ViewPick p = on({{82, VisualType::Point}}, c.pickDepth);
        // The marker depth is swapped for an empty pick, so the cloud is compared with a true miss
        // and not with a far point.
        if (c.pickDepth == std::numeric_limits<float>::max())
            p = ViewPick{};
        view.cloud.reset();
        if (c.cloudDepth) {
            view.cloud = on({{CloudId, VisualType::PointCloud}}, *c.cloudDepth);
            view.cloud->result.index = 17;
            view.cloud->result.point = Pos(4, 5, 6);
        }
        // The results live in the shared handler and outlast a click; cleared here, each row is
        // judged on its own cloud point.
        handler->getPointCloudResults().clear();
        const Lines lines = click(Mode::Point, p);
        if (c.cloudWins) {
            // The cloud's own point becomes the position, and "pointClicked" is absent: the nearer
            // cloud point replaces the pick altogether.
            EXPECT_EQ(lines, Lines({"snapped 4 5 6", "broker points {300:17}"}));
            EXPECT_EQ(view.calls, Lines({"layout [300]", "scene {300:17}"}));
        } else {
            EXPECT_EQ(lines, Lines({Snap, "pointClicked 82"}));
        }
    }
    view.cloud.reset();
    // Outside the Point mode clouds are not asked.
    view.cloud = on({{CloudId, VisualType::PointCloud}}, 1);
    EXPECT_EQ(click(Mode::Body, on({{BodyId, VisualType::Solid}}, 100)), Lines({Snap, "bodyClicked 7"}));
    view.cloud.reset();
}

TEST_F(ViewPicking, HoverActionsBySelectionMode)
{
    struct Case
    {
        const char* what;
        Mode mode;
        std::function<ViewPick()> pick;
        Lines emitted;
        Lines calls;
    };
    // Three outcomes must be kept apart: a highlight call, "nothingHovered" together with "clear",
    // and both lists empty, where the old highlight stays. The last applies to a body or part
    // below a link and to a band without a path point.
    const Case cases[] = {
        {"nothing", Mode::Face, [] { return ViewPick{}; }, {"nothingHovered"}, {"clear"}},
        {"face", Mode::Face, [] { return onFace(FaceCentre); }, {}, {"face 7:6"}},
        {"face near an edge: the edge is reported in every mode", Mode::Face, [] { return onFace(NearFrontEdge); },
         {"faceEdgeHovered 7 6 400"}, {"face 7:6"}},
        {"face below a user component", Mode::Face,
         [] {
             return onFace(FaceCentre, {{BodyId, VisualType::Solid}, {ComponentId, VisualType::UserComponent}});
         },
         {"nothingHovered"}, {"clear"}},
        {"face missing from the face map", Mode::Face,
         [] {
             // The hit lies near an edge on purpose: with index 0 the edge report is dropped too,
             // not just the face highlight.
             ViewPick p = onFace(NearFrontEdge);
             p.faceIndex = 0;
             return p;
         },
         {"nothingHovered"}, {"clear"}},
        {"curve edge", Mode::Edge, onCurve, {"edgeHovered 7 250"}, {"edge 7"}},
        {"face edge, reported twice", Mode::Edge, [] { return onFace(NearFrontEdge); },
         {"faceEdgeHovered 7 6 400", "faceEdgeHovered 7 6 400"}, {"edge 7"}},
        {"face centre in Edge mode", Mode::Edge, [] { return onFace(FaceCentre); }, {"nothingHovered"}, {"clear"}},
        {"vector band", Mode::Edge, [] { return band(true); }, {"mfgVectorHovered 95 2 0.25"}, {"clear"}},
        {"vector band without path point", Mode::Edge, [] { return band(false); }, {}, {}},
        {"body: a curve", Mode::Body, onCurve, {}, {"highlight 7"}},
        {"body: a solid", Mode::Body, [] { return onFace(FaceCentre); }, {}, {"highlight 7"}},
        {"body: a solid below a link keeps the highlight", Mode::Body,
         [] { return on({{BodyId, VisualType::Solid}, {LinkId, VisualType::Link}}); }, {}, {}},
        {"body: a frame", Mode::Body, [] { return on({{FrameId, VisualType::Frame}}); }, {"nothingHovered"},
         {"clear"}},
        {"part", Mode::Part, [] { return onFace(FaceCentre); }, {}, {"highlight 5"}},
        {"part below a link", Mode::Part,
         [] { return on({{BodyId, VisualType::Solid}, {PartId, VisualType::Part}, {LinkId, VisualType::Link}}); },
         {}, {}},
        {"part: none", Mode::Part, [] { return on({{FrameId, VisualType::Frame}}); }, {"nothingHovered"}, {"clear"}},
        {"assembly", Mode::Assembly,
         [] { return on({{PartId, VisualType::Part}, {AssemblyId, VisualType::Assembly}}); }, {}, {"highlight 4"}},
        {"link", Mode::Link,
         [] { return on({{BodyId, VisualType::Solid}, {LinkId, VisualType::Link}, {RobotId, VisualType::Manipulator}}); },
         {}, {"highlight 40"}},
        {"mechanism", Mode::Mechanism, [] { return on({{BodyId, VisualType::Mesh}, {DeviceId, VisualType::Device}}); },
         {}, {"highlight 51"}},
        {"data: robot target lights its move", Mode::Data, [] { return target(VisualType::RobTarget, InstructionId); },
         {}, {"highlight 90"}},
        {"data: target without move", Mode::Data, [] { return target(VisualType::JointTarget, std::nullopt); },
         {"nothingHovered"}, {"clear"}},
        {"data: tool data", Mode::Data, [] { return on({{FrameId, VisualType::Tcp}}); }, {}, {"highlight 60"}},
        {"data: work-object frame", Mode::Data,
         [] { return on({{71, VisualType::UFrame}, {WObjId, VisualType::WObj}}); }, {}, {"highlight 70"}},
        {"data: work-object frame without work object", Mode::Data,
         [] { return on({{71, VisualType::UFrame}}); }, {"nothingHovered"}, {"clear"}},
        {"point", Mode::Point, [] { return on({{82, VisualType::Point}}); }, {}, {"highlight 82"}},
        {"point cloud", Mode::Point, [] { return on({{CloudId, VisualType::PointCloud}}); }, {"nothingHovered"},
         {"clear"}},
        {"no mode", Mode::None, [] { return onFace(FaceCentre); }, {"nothingHovered"}, {"clear"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(hover(c.mode, c.pick()), c.emitted);
        EXPECT_EQ(view.calls, c.calls);
        // None of these picks is a handle and snapping is off, so the arrow must remain in each
        // row.
        EXPECT_EQ(cursor(), 0);
        EXPECT_FALSE(area.property("isMovingHandle").toBool());
    }
}

TEST_F(ViewPicking, HandlesAreNamedHandleAnywhereCaseSensitively)
{
    // Three modes with the same result show that the name is checked regardless of the selection
    // mode.
    for (Mode mode : {Mode::None, Mode::Face, Mode::Point}) {
        for (const char* name : {"Handle", "DragHandle_X", "moveHandle"}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(hover(mode, named(name)), Lines({"handHovered 10 20"}));
            EXPECT_EQ(view.calls, Lines({"clear"}));
            EXPECT_EQ(cursor(), 17);
            EXPECT_TRUE(area.property("isMovingHandle").toBool());
        }
    }
    // Differs only in case and comes straight after a real handle, so it also proves that cursor
    // and flag are put back.
    EXPECT_EQ(hover(Mode::None, named("dragHANDLE")), Lines({"nothingHovered"}));
    EXPECT_EQ(cursor(), 0);
    EXPECT_FALSE(area.property("isMovingHandle").toBool()) << "leaving the handle";
}

TEST_F(ViewPicking, HoverCursorIsTheCrossWhileSnapping)
{
    handler->setIsSnapping(true);
    hover(Mode::Face, onFace(FaceCentre));
    EXPECT_EQ(cursor(), 2);
    // The cross does not depend on hitting something; snapping alone decides it.
    hover(Mode::Face, ViewPick{});
    EXPECT_EQ(cursor(), 2);
    handler->setIsSnapping(false);
    // The cursor is checked only after another move, as it is the hover that sets the shape.
    hover(Mode::Face, ViewPick{});
    EXPECT_EQ(cursor(), 0);
}

// The snap rules run on picked edges and faces, but never on a vector band.
TEST_F(ViewPicking, HoverSnapsOnEdgesAndFacesButNotOnAVectorBand)
{
    tools.setSnapMode(GeometrySnapModel::End);
    hover(Mode::Edge, onCurve());
    ASSERT_TRUE(tools.hasSnappedPos());
    EXPECT_EQ(tools.getSnappedPos().x, 0.0f);
    // Face mode has no use for a curve edge as a selection, yet the snap still takes place.
    hover(Mode::Face, onCurve());
    EXPECT_TRUE(tools.hasSnappedPos()) << "in every mode";
    // The band's pick does carry an edge, so the lost snap position comes from the band rule and
    // not from missing geometry.
    hover(Mode::Edge, band(true));
    EXPECT_FALSE(tools.hasSnappedPos());
    // Here the band's segment does reach the snap rules, in contrast to the band with a path point
    // just before.
    hover(Mode::Edge, band(false));
    EXPECT_TRUE(tools.hasSnappedPos()) << "a band without path point hovers on";
    // A move over nothing drops the snap position that the previous hover had set.
    hover(Mode::Edge, ViewPick{});
    EXPECT_FALSE(tools.hasSnappedPos());
    tools.setSnapMode(GeometrySnapModel::None);
}

} // namespace
} // namespace view_pick_test
