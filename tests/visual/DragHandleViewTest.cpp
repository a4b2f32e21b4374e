// The drag handle, the UV indicator, measurement lines, preview curves and
// the scene start, in the real main window over the fixture station.
#include "FixtureStation.h"
#include "MainWindow.h"
#include "StationView.h"
#include "ViewProbe.h"

#include "visual/DimensionVisual.h"
#include "visual/DragHandle.h"
#include "visual/Init.h"
#include "visual/MeshManager.h"
#include "visual/Scene.h"
#include "visual/VectorHandle.h"
#include "visual/Visuals.h"

#include "geometry/PointList.h"
#include "rob/TPCircle.h"

#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

#include <OgreEntity.h>
#include <OgreMeshManager.h>
#include <OgreSceneNode.h>
#include <OgreSubMesh.h>
#include <OgreMesh.h>
#include <OgreSubEntity.h>


#include <array>
#include <numbers>

namespace drag_handle_view_test {
using namespace vtl::visual;
using namespace visualtest;
using vtl::selection::VisualSelection;
using Pos = vtl::rob::PosTemplate<float>;
using Pose = vtl::rob::PoseTemplate<float>;
using Vec = vtl::rob::Vec3Template<float>;
using Type = DragHandle::HandleType;
using Mode = DragHandle::Mode;

namespace {

// The arrays below are indexed by the numeric value of HandleType: 0 to 2 are the arrows, 3 to 5
// the roll, pitch and yaw rings, 6 to 8 the assists of those rings in the same order.
constexpr std::size_t partCount = 9;

// What the eye sees of the handle's parts.
struct PartsState
{
    std::array<bool, partCount> visible{};
    std::array<std::string, partCount> mesh;
    std::array<Ogre::Vector4, partCount> colour;
    Mode mode = Mode::None;
    bool shown = false;

    // Compares every field, so a test can keep one snapshot and show with a single check that a
    // call changed nothing.
    bool operator==(const PartsState&) const = default;
    // One digit for each part in index order, which keeps failures readable: "000100100" means
    // that parts 3 and 6, the roll ring and its assist, are visible.
    std::string visibleParts() const
    {
        std::string text;
        for (bool v : visible)
            text += v ? '1' : '0';
        return text;
    }
};

// Takes a snapshot of the handle's present state. The callers run it on the render thread because
// it reads Ogre entities. Each reading also checks that every part is in render queue group 80 and
// hangs on its own scene node, so these two rules are tested again after every mode change.
PartsState readParts(DragHandle* handle)
{
    PartsState state;
    for (std::size_t i = 0; i < partCount; ++i) {
        const MeshVisual* part = handle->part(Type(i));
        state.visible[i] = part->isVisible();
        state.mesh[i] = part->getMeshName();
        state.colour[i] = part->getEntity()->getSubEntity(0)->getCustomParameter(0);
        EXPECT_EQ(part->getEntity()->getRenderQueueGroup(), 80) << part->getMeshName();
        EXPECT_EQ(part->getEntity()->getParentSceneNode(), part->getSceneNode()) << part->getMeshName();
    }
    state.mode = handle->getMode();
    state.shown = handle->getShowStatus();
    return state;
}

// Splits 0xRRGGBB into components from 0 to 1, the form in which the colour parameter is stored:
// 0xF20C00 becomes about (0.949, 0.047, 0, 1).
Ogre::Vector4 hex(int rgb, float alpha = 1)
{
    return {float((rgb >> 16) & 0xFF) / 255, float((rgb >> 8) & 0xFF) / 255, float(rgb & 0xFF) / 255, alpha};
}

// Compares red with the other channels and not with a fixed colour, so shading does not matter:
// (150, 40, 40) passes because 120 is below 150, while a bright grey fails.
bool isHandleRed(const QColor& c) { return c.red() > 100 && 3 * c.green() < c.red() && 3 * c.blue() < c.red(); }
// The Z arrow's blue over the block's green top face.
bool isHandleBlue(const QColor& c) { return c.blue() > 110 && c.blue() > c.green() + 15 && c.red() < 120; }

// The station view; the drag handle is released after each test.
class DragHandleView : public StationView
{
protected:
    // The handle is a singleton that outlives a test, so its parent, mode and picking state would
    // carry over into the next one. It is released before the base class takes the station down,
    // and left alone when there is no window.
    void TearDown() override
    {
        if (window) {
            DragHandle* handle = DragHandle::Get();
            Scene::Get()->detachGui(handle);
            Scene::Get()->resetDragHandle();
            VisualSelection::Get()->setCompoundObjectEnabled(handle, false);
        }
        StationView::TearDown();
    }
};

TEST_F(DragHandleView, ShowsOnASelectedPartOverTheSceneAtOneScreenSizeAndSwitchesToARing)
{
    DragHandle* handle = DragHandle::Get();
    const Pos centre(950, 0, 150);  // inside the block
    Scene::Get()->setVisualSelected(FixtureIds::block);
    // The pose is relative to the block, while centre is in world coordinates. Both must name the
    // same point, because all the pixels looked at below are computed from centre.
    Scene::Get()->attachGuiTo(handle, FixtureIds::block, Pose(Pos(250, 200, 150)));
    Scene::Get()->showDragHandle();
    VisualSelection::Get()->setCompoundObjectEnabled(handle, true);
    const QImage before = settlePicking();
    saveShot(before, "drag-handle.png");
    float scale = 0;
    visualtest::OnRenderThread([&] {
        EXPECT_EQ(handle->getParent(), Scene::Get()->GetVisual(FixtureIds::block));
        EXPECT_TRUE(Scene::Get()->isSelected(Scene::Get()->GetVisual(FixtureIds::block)));
        EXPECT_EQ(readParts(handle).visibleParts(), "111111000");
        // The scale turns lengths on the handle's meshes into world lengths. The pixel checks
        // below multiply by it, so a point such as 200 along the Z arrow stays on the arrow at
        // whatever zoom.
        scale = handle->getSceneNode()->getScale().x;
    });
    const QPointF onScreen = windowPixel(centre);
    const QRect redBefore = extentNear(before, onScreen, 80, isHandleRed);
    ASSERT_GT(diagonal(redBefore), 30) << "the X arrow and roll ring show over the block that hides the centre";
    // The arrow's tip is 245 from the centre, so 200 falls inside it, and a radius of 4 pixels is
    // enough to find its colour.
    EXPECT_FALSE(extentNear(before, windowPixel(centre + Vec(0, 0, 200 * scale)), 4, isHandleBlue).isEmpty())
        << "the Z arrow";

    // A press on the X arrow, where the hidden assists of two rings lie
    // across it, picks the arrow.
    const QPointF onArrow = viewportPixel(centre + Vec(180 * scale, 0, 0));
    // Picking takes viewport pixels, whereas the screenshots are read in window pixels, hence the
    // two different projection helpers in this test.
    Visual* picked = VisualSelection::Get()->select(float(onArrow.x()), float(onArrow.y())).visual;
    EXPECT_EQ(picked, handle->part(Type::X));
    handle->setMode(picked);
    EXPECT_EQ(handle->getMode(), Mode::TranslateX);

    // Zooming: the handle keeps its size on the screen.
    wheelAt(onScreen);
    wheelAt(onScreen);
    const QImage after = settlePicking();
    saveShot(after, "drag-handle-zoomed.png");
    float nearer = 0;
    visualtest::OnRenderThread([&] { nearer = handle->getSceneNode()->getScale().x; });
    // The handle keeps its screen size by shrinking in the world as the camera comes nearer. The
    // bound asks for more than one 16 percent step, which would leave 0.84; two leave about 0.71.
    EXPECT_LT(nearer, scale * 0.8f) << "the camera came closer";
    const QRect redAfter = extentNear(after, windowPixel(centre), 80, isHandleRed);
    // Allows 8 percent but at least 4 pixels, since edges can shift by whole pixels: a diagonal of
    // 100 may differ by 8, one of 40 by 4 and not by 3.2.
    EXPECT_NEAR(diagonal(redAfter), diagonal(redBefore), std::max(4.0, 0.08 * diagonal(redBefore)));
    // From here on, points on the handle must be computed with the scale after the zoom; the old
    // one would place them beyond the parts.
    scale = nearer;

    // A press on the roll ring from the GUI thread: the mode is set at once,
    // the ring alone with its assist shows after the next frame.
    const float r = 150 * scale * float(std::numbers::sqrt2 / 2);
    // The roll ring lies in the plane of y and z with its tube centred at radius 150. Equal
    // offsets of 150 · 0.707, about 106, along both axes hit the middle of its quarter, well away
    // from the Y and Z arrows.
    const QPointF onRing = viewportPixel(centre + Vec(0, r, r));
    picked = VisualSelection::Get()->select(float(onRing.x()), float(onRing.y())).visual;
    ASSERT_EQ(picked, handle->part(Type::Roll));
    handle->setMode(picked);
    EXPECT_EQ(handle->getMode(), Mode::Roll);
    const QImage rolling = visualtest::Settle();
    saveShot(rolling, "drag-handle-roll.png");
    visualtest::OnRenderThread([&] {
        const PartsState state = readParts(handle);
        // Of the nine parts only the roll ring (3) and its assist (6) are left. The ring also
        // swaps its mesh, from the quarter shown at rest to the one used while turning.
        EXPECT_EQ(state.visibleParts(), "000100100");
        EXPECT_EQ(state.mesh[3], "RollHandleMain");
    });
    EXPECT_TRUE(extentNear(rolling, windowPixel(centre + Vec(0, 0, 200 * scale)), 4, isHandleBlue).isEmpty())
        << "the Z arrow is gone";
    EXPECT_GT(diagonal(extentNear(rolling, windowPixel(centre), 80, isHandleRed)), 30) << "the ring stays";

    // Release: the six parts are back.
    Scene::Get()->resetDragHandle();
    const QImage reset = visualtest::Settle();
    saveShot(reset, "drag-handle-reset.png");
    visualtest::OnRenderThread([&] {
        const PartsState state = readParts(handle);
        EXPECT_EQ(state.visibleParts(), "111111000");
        EXPECT_EQ(state.mesh[3], "DragHandleRoll");
        EXPECT_EQ(state.mode, Mode::None);
    });
    EXPECT_FALSE(extentNear(reset, windowPixel(centre + Vec(0, 0, 200 * scale)), 4, isHandleBlue).isEmpty());

}

// The handle's meshes are merged from the registered parts: arrows of a
// shaft and a head, rings of quarter, full and half tube sectors.
TEST_F(DragHandleView, HandleMeshesAreMergedFromTheirParts)
{
    visualtest::OnRenderThread([&] {
        MeshManager* meshes = MeshManager::Get();
        // Asks Ogre whether the mesh has become a GPU resource. That is separate from
        // hasGlobalMesh, which asks the manager's own registry: the building blocks are registered
        // only, the finished handle meshes are in both.
        const auto uploaded = [](const std::string& name) {
            return Ogre::MeshManager::getSingleton().resourceExists(name, Ogre::RGN_DEFAULT);
        };
        for (const char* part : {"HandleShaft", "HandleHead", "torus_sector", "torus_full", "torus_half", "shaft",
                                 "head"}) {
            EXPECT_TRUE(meshes->hasGlobalMesh(part)) << part;
            EXPECT_FALSE(uploaded(part)) << part;
        }
        for (const char* axis : {"Roll", "Pitch", "Yaw"})
            for (const std::string& name : {"DragHandle" + std::string(axis), std::string(axis) + "HandleFull",
                                            std::string(axis) + "HandleMain", std::string(axis) + "HandleAssist"}) {
                EXPECT_TRUE(meshes->hasGlobalMesh(name)) << name;
                EXPECT_TRUE(uploaded(name)) << name;
            }
        const Mesh* shaft = meshes->getGlobalMesh("HandleShaft");
        const Mesh* head = meshes->getGlobalMesh("HandleHead");
        const Mesh* arrow = meshes->getGlobalMesh("DragHandleX");
        ASSERT_NE(arrow, nullptr);
        // The counts add up exactly because merging keeps all the vertices of both parts and welds
        // none where shaft and head meet.
        EXPECT_EQ(arrow->getVertexCount(), shaft->getVertexCount() + head->getVertexCount());
        float farthest = 0;
        for (const auto& v : arrow->vertices)
            farthest = std::max(farthest, v.x);
        EXPECT_NEAR(farthest, 245, 1e-3);
        // The roll ring: a quarter turn about x, from +z to +y.
        const Mesh* roll = meshes->getGlobalMesh("DragHandleRoll");
        // The ring has radius 150 and a tube of radius 3. That gives a thickness of 6 along x and
        // an outer reach of 153 along y and z.
        const Box& rollBox = roll->getBoundingBox();
        EXPECT_NEAR(rollBox.max.x - rollBox.min.x, 6, 1e-3);
        EXPECT_NEAR(rollBox.max.y, 153, 1e-3);
        EXPECT_NEAR(rollBox.max.z, 153, 1e-3);
        EXPECT_NEAR(rollBox.min.y, 0, 1e-3) << "the tube is cut square at its ends";
        EXPECT_NEAR(rollBox.min.z, 0, 1e-3);
        // A whole ring, as the sectors are made: registered, not uploaded,
        // its last section on its first, every point on the tube.
        const Mesh* ring = meshes->createTorusComponent("test_torus_full", 10, 2, 8, 4);
        // The returned pointer is the registered mesh itself and not a second copy, so the name
        // and the pointer can be used interchangeably.
        EXPECT_EQ(meshes->getGlobalMesh("test_torus_full"), ring);
        EXPECT_FALSE(uploaded("test_torus_full"));
        // Eight segments need nine sections, and each section has five points, which makes 45
        // vertices. Each of the eight gaps is closed by five quads of two triangles, 80 in all.
        ASSERT_EQ(ring->getVertexCount(), 9u * 5u);
        EXPECT_EQ(ring->getTriangleCount(), 2u * 8u * 5u);
        for (unsigned j = 0; j < 5; ++j) {
            // Vertices are stored section by section, so point j of section i has index 5 i + j
            // and the last section starts at 40. It repeats the first section's positions with
            // vertices of its own.
            const auto& first = ring->getVertex(j);
            const auto& last = ring->getVertex(8 * 5 + j);
            EXPECT_NEAR(first.x, last.x, 1e-4);
            EXPECT_NEAR(first.y, last.y, 1e-4);
            EXPECT_NEAR(first.z, last.z, 1e-4);
        }
        // hypot(x, y) - 10 is the distance from the ring's centre circle within its plane;
        // combined with z it gives the distance from the tube's axis. The point (12, 0, 0) gives
        // 2, the tube's radius.
        for (const auto& v : ring->vertices)
            EXPECT_NEAR(std::hypot(std::hypot(v.x, v.y) - 10, v.z), 2, 1e-4);
        // The requested 1 and 2 segments are both raised to 3, and each direction has one point
        // more than it has segments, hence 4 · 4 = 16 vertices.
        EXPECT_EQ(meshes->createTorusComponent("test_torus_few", 10, 2, 1, 2)->getVertexCount(), 4u * 4u)
            << "at least three segments each way";

        const Mesh* indicator = meshes->getGlobalMesh("uv_indicator");
        const std::size_t letters =
            MeshManager::CreateTextMesh("U", 3)->getVertexCount() + MeshManager::CreateTextMesh("V", 3)->getVertexCount();
        // The indicator is two arrows, each a shaft and a head, plus the letters U and V. The
        // letters are built again here only to learn their vertex counts.
        EXPECT_EQ(indicator->getVertexCount(), 2 * (meshes->getGlobalMesh("shaft")->getVertexCount() +
                                                    meshes->getGlobalMesh("head")->getVertexCount()) +
                                                   letters);

        // The unit frame's lines in the axis colours.
        Ogre::MeshPtr frame = Ogre::MeshManager::getSingleton().getByName("VTL_FrameMesh", Ogre::RGN_DEFAULT);
        ASSERT_TRUE(frame);
        float lines[6][6];
        // The buffer is read as six vertices of six floats, a position followed by a colour.
        // sizeof gives the full 144 bytes because lines is an array and not a pointer.
        frame->getSubMesh(0)->vertexData->vertexBufferBinding->getBuffer(0)->readData(0, sizeof lines, lines);
        const float colours[3][3] = {{0.94f, 0.05f, 0}, {0.74f, 0.86f, 0.13f}, {0.29f, 0.36f, 0.76f}};
        for (int axis = 0; axis < 3; ++axis)
            for (int end = 0; end < 2; ++end) {
                // Each axis owns two successive vertices, the origin and then the unit point.
                // Vertex 3, for example, is the far end of y: position (0, 1, 0) in y's colour.
                const float* vertex = lines[2 * axis + end];
                for (int k = 0; k < 3; ++k) {
                    EXPECT_EQ(vertex[k], end == 1 && k == axis ? 1.0f : 0.0f) << axis << end << k;
                    EXPECT_EQ(vertex[3 + k], colours[axis][k]) << axis << end << k;
                }
            }
    });
}

TEST_F(DragHandleView, ModesChangeOnlyTheRingThatIsPressed)
{
    DragHandle* handle = DragHandle::Get();
    // Everything here runs on the render thread, so a mode change can be read back right after the
    // call. A press from the GUI thread, as in the first test, shows only after the next frame.
    visualtest::OnRenderThread([&] {
        // Earlier tests may have left the handle in some mode, so the reference snapshot is taken
        // after a reset.
        handle->resetMode();
        const PartsState start = readParts(handle);
        EXPECT_EQ(start.visibleParts(), "111111000");
        EXPECT_EQ(start.colour[0], hex(0xF20C00));
        EXPECT_EQ(start.colour[6], hex(0xF20C00, 0.1f)) << "an assist is its axis colour, nearly clear";
        EXPECT_EQ(start.colour[8], hex(0x418AB4, 0.1f));
        // getHandleType must be the inverse of part(), because a pick delivers a visual and the
        // mode is derived from it.
        for (std::size_t i = 0; i < partCount; ++i)
            EXPECT_EQ(handle->getHandleType(handle->part(Type(i))), Type(i));

        // An assist, nothing or another visual: no mode, nothing changes.
        for (Visual* other : {static_cast<Visual*>(handle->part(Type::RollAssist)),
                              static_cast<Visual*>(handle->part(Type::YawAssist)), static_cast<Visual*>(nullptr),
                              Scene::Get()->GetWorldVisual()}) {
            handle->setMode(other);
            EXPECT_EQ(readParts(handle), start);
        }
        EXPECT_EQ(handle->getHandleType(Scene::Get()->GetWorldVisual()), Type::Other);

        // An arrow only sets the mode.
        handle->setMode(Type::Z);
        PartsState state = readParts(handle);
        EXPECT_EQ(state.mode, Mode::TranslateZ);
        // With the mode cleared in this copy, the comparison covers all the rest, and shows that
        // an arrow touches no visibility, mesh or colour.
        state.mode = Mode::None;
        EXPECT_EQ(state, start);

        // The roll ring, then release: the roll ring in its reset colour,
        // the six parts and no assist.
        handle->setMode(handle->part(Type::Roll));
        state = readParts(handle);
        EXPECT_EQ(state.visibleParts(), "000100100");
        EXPECT_EQ(state.mesh[3], "RollHandleMain");
        EXPECT_EQ(state.colour[3], hex(0xC91F37));
        handle->resetMode();
        state = readParts(handle);
        EXPECT_EQ(state.mode, Mode::None);
        EXPECT_EQ(state.visibleParts(), "111111000");
        EXPECT_EQ(state.mesh[3], "DragHandleRoll");
        // The release brings back the resting mesh but leaves the colour at the value it had while
        // the ring was pressed.
        EXPECT_EQ(state.colour[3], hex(0xC91F37));
        EXPECT_EQ(state.mesh[4], "DragHandlePitch");
        EXPECT_EQ(state.colour[4], hex(0x16A951));

        // Hide, then show: the assists stay hidden.
        handle->hide();
        // Hiding turns off both the handle's own flag and every single part. Showing must
        // therefore choose which parts return, or the assists would appear along with the arrows
        // and rings.
        state = readParts(handle);
        EXPECT_FALSE(state.shown);
        EXPECT_EQ(state.visibleParts(), "000000000");
        handle->show();
        state = readParts(handle);
        EXPECT_TRUE(state.shown);
        EXPECT_EQ(state.visibleParts(), "111111000");

        // The pitch ring twice: the second press changes nothing.
        handle->setMode(handle->part(Type::Pitch));
        const PartsState once = readParts(handle);
        EXPECT_EQ(once.visibleParts(), "000010010");
        EXPECT_EQ(once.mesh[4], "PitchHandleMain");
        handle->setMode(handle->part(Type::Pitch));
        // Pressing the ring that is already active must leave the whole snapshot equal, mesh and
        // colour included.
        EXPECT_EQ(readParts(handle), once);
        handle->resetMode();
    });
}

TEST_F(DragHandleView, UvIndicatorSitsAtTheFaceCentreAlongItsDirections)
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 100, 60, 20).Shape();
    TopoDS_Face top;
    // Finds the top by height instead of relying on the order of the faces. The box is 20 high, so
    // only the top has all its vertices above z = 19; each side face also has vertices at z = 0.
    for (TopExp_Explorer faces(box, TopAbs_FACE); faces.More(); faces.Next()) {
        const TopoDS_Face face = TopoDS::Face(faces.Current());
        TopExp_Explorer vertices(face, TopAbs_VERTEX);
        bool high = true;
        for (; vertices.More(); vertices.Next())
            high = high && BRep_Tool::Pnt(TopoDS::Vertex(vertices.Current())).Z() > 19;
        if (high)
            top = face;
    }
    ASSERT_FALSE(top.IsNull());
    Scene::Get()->showUVIndicatorVisual(top);
    UVIndicatorVisual* first = nullptr;
    visualtest::OnRenderThread([&] {
        first = Scene::Get()->getUVIndicatorVisual();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getType(), vtl::VisualType::UVIndicator);
        EXPECT_EQ(first->getParent(), Scene::Get()->GetWorldVisual());
        EXPECT_TRUE(first->isVisible());
        EXPECT_EQ(first->getMarker()->getMeshName(), "uv_indicator");
        // The middle of the 100 by 60 top face at height 20 is (50, 30, 20).
        EXPECT_NEAR(first->getWorldPosition().distance({50, 30, 20}), 0, 1e-3);
        const Vec z = first->getWorldRotation() * Vec(0, 0, 1);
        const Vec x = first->getWorldRotation() * Vec(1, 0, 0);
        // Only the size of the component is checked, so the indicator's z may point out of the
        // face or into it.
        EXPECT_NEAR(std::abs(z.z), 1, 1e-5) << "z along the face's normal";
        EXPECT_NEAR(x.z, 0, 1e-5) << "x in the face";
    });
    Scene::Get()->hideUVIndicatorVisual();
    // Hiding keeps the indicator in the scene, where it can still be fetched; only deleting makes
    // the getter return null.
    visualtest::OnRenderThread([&] { EXPECT_FALSE(Scene::Get()->getUVIndicatorVisual()->isVisible()); });
    Scene::Get()->showUVIndicatorVisual(top);
    visualtest::OnRenderThread([&] {
        EXPECT_EQ(Scene::Get()->getUVIndicatorVisual(), first) << "one indicator, shown again";
        EXPECT_TRUE(first->isVisible());
    });
    Scene::Get()->deleteUVIndicatorVisual();
    visualtest::OnRenderThread([&] { EXPECT_EQ(Scene::Get()->getUVIndicatorVisual(), nullptr); });
}

// The cast is unchecked, so the caller must pass a visual that is known to be a line visual. A
// line number out of range throws through at() instead of reading past the end.
const std::vector<Pos>& pointsOf(const Visual* visual, std::size_t line)
{
    return static_cast<const LineVisual*>(visual)->getLines().at(line)->getPoints();
}

TEST_F(DragHandleView, MeasurementsDrawLegsArcsAndDiameters)
{
    const vtl::rob::PosTemplate<double> vertex(0, 800, 300);
    const auto at = [&](double x, double y, double z) { return vertex + vtl::rob::Vec3Template<double>(x, y, z); };
    // The legs are 30 along x and 10 along z. Their lengths differ on purpose: the arc takes its
    // radius from the shorter one and starts at its end.
    Scene::Get()->createAngleVisual(vertex, at(30, 0, 0), at(0, 0, 10), std::numbers::pi / 2);
    Scene::Get()->createAngleVisual(vertex, at(30, 0, 0), at(0, 0, 10), 0);
    // No plane for an arc: coincident points, or legs along one line.
    Scene::Get()->createAngleVisual(vertex, vertex, at(0, 0, 10), 1);
    Scene::Get()->createAngleVisual(vertex, at(-30, 0, 0), at(30, 0, 0), std::numbers::pi);
    // The three points lie on a circle about (100, 800, 300) with radius 5, the values that the
    // drawn strip is compared with below.
    vtl::rob::TPCircle circle(vtl::rob::PosTemplate<double>(105, 800, 300), vtl::rob::PosTemplate<double>(100, 805, 300),
                              vtl::rob::PosTemplate<double>(95, 800, 300));
    circle.arcRad = 2 * std::numbers::pi;
    Scene::Get()->createDiameterVisual(circle);
    Scene::Get()->createDistanceVisual(at(0, 0, 0), at(0, 0, 100));
    saveShot(visualtest::Settle(), "dimensions.png");
    visualtest::OnRenderThread([&] {
        const auto& dims = Scene::Get()->getDimensionVisuals();
        // The visuals are listed in the order of creation: four angles at 0 to 3, the circle at 4,
        // the distance at 5. The indexes below depend on that order.
        ASSERT_EQ(dims.size(), 6u);
        const Pos v(vertex);
        // A quarter arc of radius 10 from the shorter leg to the other.
        const auto* angle = static_cast<const LineVisual*>(dims[0]);
        ASSERT_EQ(angle->getLines().size(), 3u);
        const auto& arc = pointsOf(angle, 2);
        // 21 points make 20 steps of 4.5 degrees over the quarter turn. Point 10 is therefore at
        // 45 degrees, where both offsets are 10 · 0.7071.
        ASSERT_EQ(arc.size(), 21u);
        EXPECT_NEAR(arc.front().distance(v + Vec(0, 0, 10)), 0, 1e-3);
        EXPECT_NEAR(arc.back().distance(v + Vec(10, 0, 0)), 0, 1e-3);
        for (const Pos& p : arc)
            EXPECT_NEAR(p.distance(v), 10, 1e-3);
        EXPECT_NEAR(arc[10].distance(v + Vec(7.0710678f, 0, 7.0710678f)), 0, 1e-3);
        EXPECT_EQ(angle->getLines()[2]->getMaterial()->getName(), "FrameLine");
        for (std::size_t i : {1u, 2u, 3u})
            EXPECT_EQ(static_cast<const LineVisual*>(dims[i])->getLines().size(), 2u) << "only the legs, " << i;
        // The circle: a closed strip of 51 points and a diameter.
        const auto* diameter = static_cast<const LineVisual*>(dims[4]);
        ASSERT_EQ(diameter->getLines().size(), 2u);
        const auto& strip = pointsOf(diameter, 0);
        // 50 steps of 7.2 degrees need 51 points, the last on top of the first, because a line
        // strip does not close by itself.
        ASSERT_EQ(strip.size(), 51u);
        EXPECT_EQ(diameter->getLines()[0]->getOperationType(), RenderOpType::LineStrip);
        EXPECT_NEAR(strip.front().distance(strip.back()), 0, 1e-3);
        for (const Pos& p : strip)
            EXPECT_NEAR(p.distance({100, 800, 300}), 5, 1e-3);
        const auto& line = pointsOf(diameter, 1);
        EXPECT_NEAR(line[0].distance(line[1]), 10, 1e-3);
        EXPECT_EQ(pointsOf(dims[5], 0).size(), 2u);
        EXPECT_EQ(dims[5]->getParent(), Scene::Get()->GetWorldVisual());
    });
    Scene::Get()->removeDimensionVisual();
    visualtest::OnRenderThread([&] { EXPECT_TRUE(Scene::Get()->getDimensionVisuals().empty()); });
}

// Builds a new list for each call, which is handed to the scene as a raw pointer. The two curves
// have three and two points, so a mixed-up curve shows in the point count.
vtl::geometry::PointList* twoCurves()
{
    auto* points = new vtl::geometry::PointList(2);
    (*points)[0] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}};
    (*points)[1] = {{0, 0, 50}, {100, 0, 50}};
    return points;
}

TEST_F(DragHandleView, PreviewCurvesCarryOneArrowScaledByTheArrowLevel)
{
    Scene::Get()->addPreviewCurvesWithDirection(0, twoCurves(), Vec(1, 0, 0));
    Scene::Get()->addPreviewCurvesWithDirection(0, twoCurves(), Vec(0, 0, 0), 4242);
    Scene::Get()->addPreviewCurves(FixtureIds::block, twoCurves());
    visualtest::OnRenderThread([&] {
        const auto& curves = Scene::Get()->getPreviewCurves();
        // The calls with a direction each make one visual that holds both lines, while the plain
        // call makes one visual for each line: 1 + 1 + 2 = 4.
        ASSERT_EQ(curves.size(), 4u);
        auto* withArrow = static_cast<PreviewCurve*>(curves[0]);
        EXPECT_EQ(withArrow->getType(), vtl::VisualType::PreviewCurve);
        EXPECT_EQ(withArrow->getLines().size(), 2u);
        EXPECT_EQ(pointsOf(withArrow, 0).size(), 3u);
        ASSERT_NE(withArrow->getArrow(), nullptr);
        EXPECT_EQ(withArrow->getChildren().size(), 1u) << "one arrow";
        EXPECT_NEAR(withArrow->getArrow()->getPosition().distance({0, 0, 0}), 0, 1e-4);
        // The arrow's mesh points along its own z, so the direction is applied by turning z onto
        // x. It sits on the first point of the first curve.
        EXPECT_NEAR((withArrow->getArrow()->getWorldRotation() * Vec(0, 0, 1)).x, 1, 1e-4);
        EXPECT_FLOAT_EQ(withArrow->getArrow()->getSceneNode()->getScale().x, 1);
        auto* pointless = static_cast<PreviewCurve*>(curves[1]);
        EXPECT_EQ(pointless->getArrow(), nullptr) << "a direction of no length gives no arrow";
        EXPECT_EQ(pointless->getLines().size(), 2u);
        EXPECT_EQ(pointless->getId(), 4242u);
        EXPECT_EQ(curves[2]->getName(), "previewed_curve_400_0" + std::to_string(curves[2]->getId()));
        EXPECT_NEAR(curves[3]->getWorldPosition().distance(Scene::Get()->GetVisual(FixtureIds::block)->getWorldPosition()),
                    0, 1e-3);
    });
    Scene::Get()->setArrowSizeLevel(10);
    saveShot(visualtest::Settle(), "preview-curves.png");
    visualtest::OnRenderThread([&] {
        auto* withArrow = static_cast<PreviewCurve*>(Scene::Get()->getPreviewCurves()[0]);
        // Level 10 doubles the scale of 1 seen before, and it reaches an arrow that already
        // exists, not only curves added later.
        EXPECT_FLOAT_EQ(withArrow->getArrow()->getSceneNode()->getScale().x, 2);
    });
    // The level belongs to the scene and not to the curves, so it is set back for the tests that
    // follow.
    Scene::Get()->setArrowSizeLevel(5);
    // An id removes just the curve that was given it, which leaves three of the four; the call
    // without an id clears the rest.
    Scene::Get()->removePreviewCurve(4242);
    visualtest::OnRenderThread([&] { EXPECT_EQ(Scene::Get()->getPreviewCurves().size(), 3u); });
    Scene::Get()->removePreviewCurves();
    visualtest::OnRenderThread([&] { EXPECT_TRUE(Scene::Get()->getPreviewCurves().empty()); });
}

TEST_F(DragHandleView, SceneStartsInOrderOnceAndASecondStartChangesNothing)
{
    const std::vector<std::string> order{"engine",         "window", "resources",   "mesh manager",
                                         "scene",          "preview helper", "grid", "drag handle",
                                         "vector handle", "path-ends handle"};
    EXPECT_EQ(StartSteps(), order);
    const Scene* scene = Scene::Get();
    const MeshManager* meshes = MeshManager::Get();
    DragHandle* handle = DragHandle::Get();
    const VectorHandle* vectorHandle = VectorHandle::Get();
    const PathEndsHandle* pathEnds = PathEndsHandle::Get();
    ASSERT_NE(pathEnds, nullptr);
    SceneSettings settings;
    settings.frameSize = 1;
    // The second start asks for another window size and frame size, yet reports success. The step
    // list must not grow, the singletons must keep their addresses, and the frame size must stay
    // 40 instead of becoming 1.
    EXPECT_TRUE(Init(640, 480, settings));
    EXPECT_EQ(StartSteps(), order);
    EXPECT_EQ(Scene::Get(), scene);
    EXPECT_EQ(MeshManager::Get(), meshes);
    EXPECT_EQ(DragHandle::Get(), handle);
    EXPECT_EQ(VectorHandle::Get(), vectorHandle);
    EXPECT_EQ(PathEndsHandle::Get(), pathEnds);
    visualtest::OnRenderThread([&] {
        EXPECT_EQ(Scene::Get()->getSettings().frameSize, 40u);
        EXPECT_TRUE(VisualSelection::Get()->hasVisual(handle->part(Type::X))) << "registered at the start";
        // This and the missing parent below also hold after other tests have used the handle,
        // because TearDown disables its picking and detaches it.
        EXPECT_FALSE(VisualSelection::Get()->isEnabled(handle->part(Type::X))) << "and not pickable until enabled";
        EXPECT_EQ(handle->getParent(), nullptr) << "hanging nowhere until attached";
    });
}

} // namespace
} // namespace drag_handle_view_test
