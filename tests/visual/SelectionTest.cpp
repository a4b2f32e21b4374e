// The picking service over real visuals of the main window's scene: objects
// are built on the render thread, and the trees are rebuilt here while the
// scene's lock keeps the render thread and the view's own rebuild out.
#include "MainWindow.h"

#include "selection/CameraSnapshot.h"
#include "selection/SelectableObject.h"
#include "selection/Sensitive.h"
#include "selection/VisualSelection.h"

#include "sdformat/SdfManager.h"
#include "visual/Camera.h"
#include "visual/CurveVisuals.h"
#include "visual/PaintVisual.h"
#include "visual/Scene.h"
#include "visual/Visuals.h"

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

#include <OgreCamera.h>
#include <OgreMatrix4.h>
#include <OgreVector.h>

#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

using namespace vtl::selection;
using vtl::VisualType;
using vtl::visual::Ray;
using vtl::visual::Scene;
using vtl::visual::Visual;
using Pos = vtl::rob::PosTemplate<float>;
using Vec = vtl::rob::Vec3Template<float>;
using Dir = vtl::rob::DirTemplate<float>;

// Checks ray picking, sensing, and rectangle and lasso selection of clouds against positions
// worked out by hand or by the camera's own projection. Visuals are built and registered in render
// thread tasks, the trees are brought up to date by a rebuild, and the queries then mostly run on
// the test's thread. The order build, register, rebuild, query matters, because a query answers
// from the trees of the last rebuild. The scene and the service are shared by the whole process,
// so each fixture test hands what it made back for deletion at its end.
VisualSelection* service() { return VisualSelection::Get(); }

class SelectionTest : public ::testing::Test
{
protected:
    // The order matters: the platform is asked before a window is made, and the window exists
    // before anything waits for its scene. A skip or a failed assertion here keeps the test body
    // from running, but TearDown still runs.
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "the scene needs a display";
        ASSERT_NE(visualtest::MainWindow(), nullptr);
        ASSERT_TRUE(visualtest::WaitForScene());
    }

    // Deletes every visual given to keep(), on the render thread where it was built. A visual must
    // therefore be kept only once, and one that a test deletes itself must not be kept at all.
    void TearDown() override
    {
        // After a skipped SetUp there may be no scene and no render thread to ask, so with nothing
        // made this returns before touching either.
        if (made.empty())
            return;
        visualtest::OnRenderThread([this] {
            for (Visual* v : made)
                Scene::Get()->deleteVisual(v);
        });
        made.clear();
    }

    static Visual* world() { return Scene::Get()->GetWorldVisual(); }

    // Rebuilds the trees with the scene held still.
    static void rebuild()
    {
        // Held only for this one update; it is free again on return, so the queries that follow
        // run without it.
        std::lock_guard lock(Scene::Get()->mutex());
        service()->update();
    }

    // Hands the same pointer back with its own type, so a build can be wrapped in place. It is
    // called inside render thread tasks; the list needs no lock because the test's thread waits
    // for the task to finish.
    template <typename V>
    V* keep(V* visual)
    {
        made.push_back(visual);
        return visual;
    }

    // The position is the box's lowest corner, not its centre: the shape spans 0 to size on each
    // axis of its own frame. The solid is registered as detectable, but cannot be hit until the
    // caller rebuilds.
    vtl::visual::SolidVisual* solidBox(const Pos& at, float size, std::vector<std::uint64_t> hidden = {})
    {
        vtl::visual::SolidVisual* solid = nullptr;
        visualtest::OnRenderThread([&] {
            solid = keep(vtl::visual::SolidVisual::Build(world(), BRepPrimAPI_MakeBox(size, size, size).Shape(),
                                                         "PickBox"));
            solid->setHiddenFaces(std::move(hidden));
            solid->setPosition(at);
            service()->addShape(solid->getShape(), solid, true);
        });
        return solid;
    }

    // The cone "joint_arrow_head": radius 20 at z = 0, apex at z = 200.
    vtl::visual::MeshVisual* cone(Visual* parent, const Pos& at)
    {
        // Neither kept nor registered here. The caller passes the cone to keep() or hangs it below
        // a kept parent, and chooses the flags it is registered with.
        auto* mesh = new vtl::visual::MeshVisual("PickCone", parent);
        mesh->attachMesh("joint_arrow_head");
        mesh->setPosition(at);
        return mesh;
    }

    // The points are in the cloud's own frame and the pose carries them into the world. As with
    // the boxes, the caller must rebuild before it queries.
    vtl::visual::PointCloudVisual* cloud(const std::vector<Pos>& points,
                                         const vtl::rob::PoseTemplate<float>& pose = {})
    {
        vtl::visual::PointCloudVisual* visual = nullptr;
        visualtest::OnRenderThread([&] {
            visual = keep(vtl::visual::PointCloudVisual::Build(world(), points));
            visual->setPose(pose);
            service()->addPointCloudVisual(visual);
        });
        return visual;
    }

    // What TearDown will delete, in order of creation. Visuals built below a kept parent are not
    // listed themselves.
    std::vector<Visual*> made;
};

// With a unit direction straight down, the depth of a hit is the start height minus the height of
// the hit: from 5000 onto a top at 100 it is 4900.
Ray down(float x, float y, float z = 5000) { return Ray(x, y, z, 0, 0, -1); }

TEST_F(SelectionTest, SolidFacesArePickedInTheSolidsFrameWhereverItMoves)
{
    const float x0 = 40000;
    vtl::visual::SolidVisual* solid = nullptr;
    visualtest::OnRenderThread([&] {
        solid = keep(vtl::visual::SolidVisual::Build(world(), BRepPrimAPI_MakeBox(100, 100, 100).Shape(), "PickBox"));
        solid->setHiddenFaces({2});
        solid->setPosition(Pos(x0, 0, 0));
        service()->addShape(solid->getShape(), solid, true);
        // Before the first rebuild nothing is hit, not even the grid.
        const Result r = service()->select(Ray(0, 0, 10, 0, 0.6f, -0.8f));
        EXPECT_FALSE(r.hit);
        // Over built trees this ray would meet the ground grid at y = 7.5, so a point left at the
        // origin shows that the grid was not tried either.
        EXPECT_EQ(r.point.distance(Pos(0, 0, 0)), 0);
        EXPECT_FALSE(service()->sense(vtl::rob::LineTemplate<float>(Pos(x0 + 50, 50, 500), Pos(x0 + 50, 50, -500))).valid);
    });
    rebuild();

    const SelectableObject* object = service()->getObject(solid);
    std::vector<int> faces;
    for (const BVHPrimitive* p : object->primitives)
        faces.push_back(static_cast<const SensitiveFace*>(p)->faceIndex);
    // The indexes are those of the whole solid's face map: hiding face 2 leaves a gap and does not
    // renumber faces 3 to 6.
    EXPECT_EQ(faces, (std::vector<int>{1, 3, 4, 5, 6})) << "face 2 is hidden";
    EXPECT_EQ(object->getName(), solid->getName());

    const Result top = service()->select(down(x0 + 30, 40));
    ASSERT_TRUE(top.hit);
    EXPECT_EQ(top.visual, solid);
    // Floats near 40000 lie 1/256 apart, about 0.004, so within 1e-3 the x coordinate has to come
    // out exactly.
    EXPECT_NEAR(top.point.distance(Pos(x0 + 30, 40, 100)), 0, 1e-3);
    EXPECT_NEAR(top.depth, 4900, 1e-2);
    ASSERT_TRUE(top.face);
    // IsSame compares the underlying face and its location but not its orientation. Face 6 is the
    // top of the box, z = 100.
    EXPECT_TRUE(top.face->IsSame(solid->getFaceMap()(6)));

    // Face 2 (x = 100) is hidden: a ray from +x passes it and meets face 1.
    const Result side = service()->select(Ray(x0 + 1000, 30, 60, -1, 0, 0));
    ASSERT_TRUE(side.hit);
    EXPECT_TRUE(side.face->IsSame(solid->getFaceMap()(1)));
    EXPECT_NEAR(side.point.x, x0, 1e-2);

    // Only the visual moves; the shape stays as it was. That is why the face found afterwards must
    // be the same as before, with the same depth, while the world point and the pose shift by 100
    // in x.
    visualtest::OnRenderThread([&] { solid->setPosition(Pos(x0 + 100, 0, 0)); });
    rebuild();
    const Result moved = service()->select(down(x0 + 130, 40));
    ASSERT_TRUE(moved.hit);
    EXPECT_TRUE(moved.face->IsSame(*top.face));
    EXPECT_FLOAT_EQ(moved.depth, top.depth);
    EXPECT_NEAR(moved.point.distance(Pos(x0 + 130, 40, 100)), 0, 1e-3);
    EXPECT_NEAR(moved.pose.pos.x, x0 + 100, 1e-3);

    // The box now spans x0 + 100 to x0 + 200, so this segment runs through its middle from above
    // to below.
    const auto sensed = service()->sense(vtl::rob::LineTemplate<float>(Pos(x0 + 150, 50, 500), Pos(x0 + 150, 50, -500)));
    // The two flags are separate: valid was false before the first rebuild, when there was nothing
    // to search, and hit says whether the segment met something.
    EXPECT_TRUE(sensed.valid);
    EXPECT_TRUE(sensed.hit);
    EXPECT_EQ(sensed.visual, solid);
}

TEST_F(SelectionTest, BoxFaceUnderAPixelNamesTheSolidTheFaceAndAPointOnIt)
{
    const auto camera = CameraSnapshot::Current();
    ASSERT_TRUE(camera);
    const float cx = float(camera->width) / 2 + 7, cy = float(camera->height) / 2 - 5;
    const Ray ray = camera->viewportRay(cx, cy);
    // The box is built around a point 2500 along the pixel's ray. Taking off 150, half its size,
    // puts its centre there, so the ray is bound to enter it wherever the camera looks.
    const Pos target = ray.origin + Vec(ray.direction) * 2500;
    vtl::visual::SolidVisual* solid = solidBox(Pos(target.x - 150, target.y - 150, target.z - 150), 300);
    rebuild();

    const Result r = service()->select(cx, cy);
    ASSERT_TRUE(r.hit);
    EXPECT_EQ(r.visual, solid);
    ASSERT_TRUE(r.face);
    // Stays 0 if no face matches. The map counts from 1, so the assertion after the loop must come
    // before the index is used to look the face up.
    int index = 0;
    for (int i = 1; i <= solid->getFaceMap().Extent(); ++i)
        if (r.face->IsSame(solid->getFaceMap()(i)))
            index = i;
    ASSERT_GE(index, 1) << "the face is one of the solid's, numbered from 1";
    const TopoDS_Face face = TopoDS::Face(solid->getFaceMap()(index));
    // The local point is in the solid's frame, the same one its faces are in, so the distance can
    // be measured without applying the pose.
    const Pos local = r.localPoint;
    BRepExtrema_DistShapeShape distance(BRepBuilderAPI_MakeVertex(gp_Pnt(local.x, local.y, local.z)).Vertex(), face);
    ASSERT_TRUE(distance.IsDone());
    EXPECT_LT(distance.Value(), 0.5);
    // No point on the surface is further from the centre than a corner, 150 times the square root
    // of 3 or about 260, so 300 holds whichever face is hit.
    EXPECT_LT(r.point.distance(target), 300) << "in world coordinates, near the aimed point";
}

// All cones here are hit 5 off their axis, where a cone of radius 20 and height 200 is 200 * (1 -
// 5 / 20) = 150 high.
TEST_F(SelectionTest, PriorityWinsEqualDepthsKeepTheFirstAndTheGridTakesMisses)
{
    const float x = 50000, y = 0;
    vtl::visual::MeshVisual *nearCone = nullptr, *farCone = nullptr, *twinA = nullptr, *twinB = nullptr;
    visualtest::OnRenderThread([&] {
        nearCone = keep(cone(world(), Pos(x, y, 1000)));
        farCone = keep(cone(world(), Pos(x, y, 0)));
        twinA = keep(cone(world(), Pos(x + 1000, y, 0)));
        // Same place as its twin, so both give exactly the same depth and only the order of
        // registration can decide between them.
        twinB = keep(cone(world(), Pos(x + 1000, y, 0)));
        service()->addMeshVisual(nearCone);
        // The second argument makes the object detectable by sensors, the third gives it priority.
        // On this ray the other cone is met first, at z = 1150, yet this one at 150 must be
        // returned.
        service()->addMeshVisual(farCone, true, true);
        service()->addMeshVisual(twinA);
        service()->addMeshVisual(twinB);
    });
    rebuild();

    const Result r = service()->select(down(x + 5, y));
    ASSERT_TRUE(r.hit);
    EXPECT_EQ(r.visual, farCone) << "a priority object wins over a nearer one";
    EXPECT_NEAR(r.point.z, 150, 1);

    const Result tie = service()->select(down(x + 1005, y));
    ASSERT_TRUE(tie.hit);
    EXPECT_EQ(tie.visual, twinA) << "of two equal depths the first stays";

    const Result miss = service()->select(Ray(0, 0, 10, 0, 0.6f, -0.8f));
    EXPECT_FALSE(miss.hit);
    // The ray falls 0.8 per unit from a height of 10, so it meets the plane z = 0 after 12.5
    // units, at y = 12.5 * 0.6 = 7.5. The point is filled in although hit is false.
    EXPECT_NEAR(miss.point.distance(Pos(0, 7.5f, 0)), 0, 1e-5);
    // A direction with no z part never meets the plane, and the point stays at the origin.
    EXPECT_EQ(service()->select(Ray(0, 0, 10, 0, 1, 0)).point.distance(Pos(0, 0, 0)), 0) << "parallel to the grid";
    // This ray climbs, so the plane lies at -12.5 units along it. The check is only that the point
    // given is not below the grid.
    EXPECT_GT(service()->select(Ray(0, 0, 10, 0, 0.6f, 0.8f)).point.z, -1e-3) << "behind the eye, still on the grid";
}

TEST_F(SelectionTest, ScaledMeshReportsTheWorldDistance)
{
    const float x = 60000;
    vtl::visual::MeshVisual* mesh = nullptr;
    visualtest::OnRenderThread([&] {
        mesh = keep(cone(world(), Pos(x, 0, 0)));
        mesh->setScale(2, 2, 2);
        service()->addMeshVisual(mesh);
    });
    rebuild();
    const Ray ray = down(x + 10, 0);
    const Result r = service()->select(ray);
    ASSERT_TRUE(r.hit);
    // Radius 40 and height 400 in the world: 10 off the axis is z = 300.
    EXPECT_NEAR(r.point.z, 300, 1.5);
    // The hit is 4700 away in the world but only 2350 in the mesh's own halved frame; a depth left
    // in that frame would fail here, and would also compare wrongly with other objects.
    EXPECT_NEAR(r.depth, r.point.distance(ray.origin), 1e-2) << "the depth is a world distance";
    // Just under the scaled apex at 400. A box that ignored the scale would end at 200.
    EXPECT_TRUE(service()->getObject(mesh)->box.isPointInside(x, 0, 399));
}

TEST_F(SelectionTest, PaintLayersArePickedOnTheirScaledBodyButNeverSensed)
{
    const float x = 140000;
    vtl::visual::MeshVisual* body = nullptr;
    vtl::visual::PaintVisual* layer = nullptr;
    visualtest::OnRenderThread([&] {
        // The body itself stays unregistered, so only its paint can answer.
        body = keep(cone(world(), Pos(x, 0, 0)));
        body->setScale(2, 2, 2);
        vtl::visual::PaintVisual::Build(body, 9);
        // The layer is found through the body's children; the type is checked first because the
        // cast itself checks nothing.
        for (vtl::visual::Visual* child : body->getChildren())
            if (child->isType(vtl::VisualType::Paint))
                layer = static_cast<vtl::visual::PaintVisual*>(child);
    });
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(service()->hasVisual(layer)) << "a paint layer registers itself";
    rebuild();
    EXPECT_EQ(service()->getObject(layer)->kind, SelectableObject::Mesh);
    // A mesh is one primitive as a whole, unlike a solid, which has one for each visible face.
    EXPECT_EQ(service()->getObject(layer)->primitives.size(), 1u);
    const Ray ray = down(x + 10, 0);
    const Result r = service()->select(ray);
    ASSERT_TRUE(r.hit);
    EXPECT_EQ(r.visual, layer);
    // The layer is a finer copy of the cone, scaled with its body.
    EXPECT_NEAR(r.point.z, 300, 3);
    EXPECT_TRUE(service()->getObject(layer)->box.isPointInside(x, 0, 399));
    // The segment follows the same line as the ray that just hit the layer, so only the kind of
    // query makes the difference.
    EXPECT_FALSE(service()->sense(vtl::rob::LineTemplate<float>(Pos(x + 10, 0, 5000), Pos(x + 10, 0, -100))).hit)
        << "sensors go through paint";

    // The layer was never given to keep(), so deleting it here does not delete it twice; the body
    // stays on the list for TearDown.
    visualtest::OnRenderThread([&] { Scene::Get()->deleteVisual(layer); });
    // The registration goes with the visual, at once and before any rebuild. The rebuild below is
    // for the trees the next query searches.
    EXPECT_FALSE(service()->hasVisual(layer));
    rebuild();
    EXPECT_FALSE(service()->select(ray).hit);
}

TEST_F(SelectionTest, SenseSkipsWhatIsNotDetectable)
{
    const float x = 70000;
    vtl::visual::MeshVisual *hidden = nullptr, *seen = nullptr;
    visualtest::OnRenderThread([&] {
        hidden = keep(cone(world(), Pos(x, 0, 1000)));
        seen = keep(cone(world(), Pos(x, 0, 0)));
        service()->addMeshVisual(hidden, false);
        service()->addMeshVisual(seen);
    });
    rebuild();
    // Passes the upper cone at z = 1150 and the lower one at z = 150, so a sensor that minds the
    // flag has to go on past the first.
    const vtl::rob::LineTemplate<float> segment(Pos(x + 5, 0, 5000), Pos(x + 5, 0, -100));
    const Result r = service()->sense(segment);
    ASSERT_TRUE(r.hit);
    EXPECT_EQ(r.visual, seen);
    EXPECT_EQ(service()->select(down(x + 5, 0)).visual, hidden) << "picking still finds it";
    visualtest::OnRenderThread([&] { service()->setDetectable(hidden, true); });
    EXPECT_EQ(service()->sense(segment).visual, hidden) << "at once, without a rebuild";
}

TEST_F(SelectionTest, LinesBecomeSegmentsAndSwitchOffTogether)
{
    vtl::visual::LineVisual *list = nullptr, *strip = nullptr;
    visualtest::OnRenderThread([&] {
        list = keep(new vtl::visual::LineVisual(world()));
        strip = keep(new vtl::visual::LineVisual(world()));
        for (auto [visual, type] : {std::pair{list, vtl::visual::RenderOpType::LineList},
                                    std::pair{strip, vtl::visual::RenderOpType::LineStrip}}) {
            auto* line = visual->createDynamicLine(type);
            for (int i = 0; i < 5; ++i)
                line->addPoint(80000 + 100 * float(i), float(i % 2) * 50, 0);
            service()->addLineVisual(visual);
        }
    });
    rebuild();
    // A list takes its points in pairs, so five points give segments 0-1 and 2-3 and the fifth is
    // left over. A strip joins each point to the next, which gives four.
    EXPECT_EQ(service()->getObject(list)->primitives.size(), 2u);
    EXPECT_EQ(service()->getObject(strip)->primitives.size(), 4u);
    // (80050, 25) is the middle of the segment from (80000, 0) to (80100, 50), which both visuals
    // contain at the same depth.
    EXPECT_EQ(service()->select(down(80050, 25)).visual, list) << "on the first segment of both; the list came first";

    // Held to the end of the body, so no other rebuild can clear the dirty flag between a switch
    // and its check. It is released before TearDown needs the render thread.
    std::lock_guard lock(Scene::Get()->mutex());
    service()->setLineEnabled(false);
    EXPECT_TRUE(service()->isDirty());
    service()->update();
    EXPECT_FALSE(service()->select(down(80050, 25)).hit);
    service()->setLineEnabled(false);
    EXPECT_FALSE(service()->isDirty()) << "nothing changed";
    service()->setLineEnabled(true);
    EXPECT_TRUE(service()->isDirty());
    service()->update();
    EXPECT_TRUE(service()->select(down(80050, 25)).hit);
}

// Switching lines back on brings each line object up to date there and then,
// also one that moved while the lines were off.
TEST_F(SelectionTest, LinesSwitchedOnAreUpdatedAtOnce)
{
    // The whole test is one task, so no other work of the render thread comes between its steps. A
    // failed ASSERT leaves only this lambda, not the test.
    visualtest::OnRenderThread([&] {
        auto* line = keep(new vtl::visual::LineVisual(world()));
        auto* lines = line->createDynamicLine(vtl::visual::RenderOpType::LineList);
        lines->addPoint(90000, 0, 0);
        lines->addPoint(90100, 0, 0);
        line->update();
        service()->addLineVisual(line);
        service()->update();
        const SelectableObject* object = service()->getObject(line);
        service()->setLineEnabled(false);
        service()->update();
        service()->setLineEnabled(true);
        EXPECT_FALSE(object->dirty) << "an object already up to date stays so";

        service()->setLineEnabled(false);
        service()->update();
        // Moving the visual marks its object dirty even while lines are off; the object's box is
        // then out of date until it is updated.
        line->setPosition(Pos(0, 500, 0));
        ASSERT_TRUE(object->dirty);
        service()->setLineEnabled(true);
        EXPECT_FALSE(object->dirty);
        // The line was built at y = 0, so a minimum above 400 can only come from the new position.
        EXPECT_GT(object->box.min.y, 400) << "its world box is where the line went";
        // Switching on refreshed the object itself; the update is still made before the query,
        // which searches the trees.
        service()->update();
        EXPECT_EQ(service()->select(down(90050, 500)).visual, line);
    });
}

TEST_F(SelectionTest, ARemovalFromAnotherThreadIsReported)
{
    vtl::visual::LineVisual* line = nullptr;
    visualtest::OnRenderThread([&] {
        line = keep(new vtl::visual::LineVisual(world()));
        auto* lines = line->createDynamicLine(vtl::visual::RenderOpType::LineList);
        lines->addPoint(95000, 0, 0);
        lines->addPoint(95100, 0, 0);
        service()->addLineVisual(line);
    });
    std::string said;
    {
        std::lock_guard lock(Scene::Get()->mutex());
        ::testing::internal::CaptureStdout();
        service()->removeCompoundObject(line);
        said = ::testing::internal::GetCapturedStdout();
    }
    // The capture takes the output of the whole process, so the line is searched for and need not
    // be all there is.
    EXPECT_NE(said.find("Catch non render thread: " + std::to_string(unsigned(gettid())) + "\n"), std::string::npos)
        << said;
    // The report does not stop the removal. The visual itself still exists and is deleted by
    // TearDown.
    EXPECT_FALSE(service()->hasVisual(line));
}

TEST_F(SelectionTest, PointsArePickedWithinTwoUnitsAndCurvesAreNeverSensed)
{
    Visual* point = nullptr;
    vtl::visual::CurveVisual* curve = nullptr;
    visualtest::OnRenderThread([&] {
        point = keep(vtl::visual::PointVisual::Build(world(), Pos(120000, 0, 0)));
        service()->addPointVisual(static_cast<vtl::visual::PointVisual*>(point));
        const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(gp_Pnt(121000, 0, 0), gp_Pnt(121000, 500, 0)).Edge();
        curve = keep(new vtl::visual::CurveVisual("PickCurve", world(), edge));
        auto* line = new vtl::visual::EdgeVisual(curve, sdf::SdfManager::GenerateTransientId(), "PickEdge", edge, false);
        line->addPoint(121000, 0, 0);
        line->addPoint(121000, 500, 0);
        service()->addCurveVisual(edge, curve, true);
    });
    rebuild();
    // Points have no surface, so nearness counts: 1.9 beside the point hits and 2.1 misses. At
    // 120000 floats are less than 0.01 apart, so the two stay on either side of the limit.
    const Result near = service()->select(down(120001.9f, 0, 50));
    ASSERT_TRUE(near.hit);
    EXPECT_EQ(near.visual, point);
    // The depth is measured along the ray to where it passes the point. The straight distance from
    // the ray's start would be about 50.036 and fail this check.
    EXPECT_NEAR(near.depth, 50, 1e-3);
    EXPECT_FALSE(service()->select(down(120002.1f, 0, 50)).hit);

    ASSERT_TRUE(service()->hasVisual(curve));
    const Result onCurve = service()->select(down(121000, 250, 100));
    ASSERT_TRUE(onCurve.hit);
    EXPECT_EQ(onCurve.visual, curve);
    ASSERT_TRUE(onCurve.edge);
    EXPECT_FALSE(service()->sense(vtl::rob::LineTemplate<float>(Pos(121000, 250, 100), Pos(121000, 250, -100))).hit);
    EXPECT_TRUE(service()->getObject(curve)->getName().empty());
}

TEST_F(SelectionTest, MeshVisualsBelowAPartAreRegisteredNotThePart)
{
    Visual* part = nullptr;
    Visual *a = nullptr, *b = nullptr;
    visualtest::OnRenderThread([&] {
        part = keep(new Visual(world()));
        part->setType(VisualType::Part);
        a = cone(part, Pos(90000, 0, 0));
        b = cone(part, Pos(90100, 0, 0));
        // Registering the part goes down to the meshes below it. Only the registry is asked
        // afterwards, so no rebuild is needed.
        service()->addMeshVisual(part);
    });
    EXPECT_FALSE(service()->hasVisual(part));
    EXPECT_TRUE(service()->hasVisual(a));
    EXPECT_TRUE(service()->hasVisual(b));
    // getObject() throws for a visual that is not registered; hasVisual() is the way to ask first.
    EXPECT_THROW(service()->getObject(part), std::out_of_range);
}

TEST_F(SelectionTest, CloudsSplitIntoClustersThatAlwaysEnd)
{
    auto line = [](std::size_t n) {
        std::vector<Pos> points;
        for (std::size_t i = 0; i < n; ++i)
            points.emplace_back(float(i), 0, 0);
        return points;
    };
    // More points than one cluster may hold, all in one place: no cut can separate them, so
    // splitting by size alone would go on for ever.
    std::vector<Pos> coincident(2500, Pos(5, 5, 5));
    std::vector<Pos> withNaN = line(10);
    withNaN[3] = Pos(std::numeric_limits<float>::quiet_NaN(), 0, 0);
    withNaN[4] = Pos(0, std::numeric_limits<float>::infinity(), 0);
    // One point over the limit and exactly at it: 1001 points are split, 1000 stay together.
    auto* split = cloud(line(1001), vtl::rob::PoseTemplate<float>(Pos(100000, 0, 0), {}));
    auto* one = cloud(line(1000), vtl::rob::PoseTemplate<float>(Pos(100000, 100, 0), {}));
    auto* same = cloud(coincident);
    auto* odd = cloud(withNaN, vtl::rob::PoseTemplate<float>(Pos(100000, 200, 0), {}));
    rebuild();

    const auto& halves = service()->getObject(split)->primitives;
    ASSERT_EQ(halves.size(), 2u);
    const auto& left = static_cast<const SensitivePoints*>(halves[0])->indices;
    // x runs from 0 to 1000, so the point at exactly 500 falls to the other cluster, which gets
    // 501.
    EXPECT_EQ(left.size(), 500u) << "split at the middle of the box, 500";
    EXPECT_EQ(service()->getObject(one)->primitives.size(), 1u);
    EXPECT_EQ(service()->getObject(same)->primitives.size(), 1u) << "a cell that no longer halves ends";
    const auto& kept = static_cast<const SensitivePoints*>(service()->getObject(odd)->primitives.at(0))->indices;
    EXPECT_EQ(kept.size(), 8u) << "points that are not finite are left out";
    EXPECT_TRUE(service()->getObject(odd)->box.isValid());

    const Result r = service()->selectPointInCloud(down(100002, 200, 50));
    ASSERT_TRUE(r.hit);
    // The index is the point's place in the list the cloud was built from: the point with x = 2 in
    // its own frame.
    EXPECT_EQ(r.index, 2u);
    EXPECT_EQ(r.visual, odd);
}

// The rectangle and the lasso against the camera's own projection.
TEST_F(SelectionTest, RectangleAndLassoEqualTheProjectionOfEveryPoint)
{
    const auto camera = CameraSnapshot::Current();
    ASSERT_TRUE(camera);
    const float w = float(camera->width), h = float(camera->height);
    const Ray centre = camera->viewportRay(w / 2, h / 2);
    const Pos aim = centre.origin + Vec(centre.direction) * 3000;
    const vtl::rob::PoseTemplate<float> pose(aim, vtl::rob::OrientTemplate<float>(
                                                       vtl::rob::RotationTemplate<float>(0.4f, Vec(0.3f, 0.2f, 1))));
    // A fixed seed, so each run tests the same points.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> spread(-900, 900);
    std::vector<Pos> local;
    for (int i = 0; i < 100000; ++i)
        local.emplace_back(spread(rng), spread(rng), spread(rng));
    // Points behind the eye that a careless projection would mirror into view.
    const vtl::rob::PoseTemplate<float> inverse = pose.inverse();
    for (int i = 0; i < 2000; ++i) {
        // Between 2550 and 3450 behind the eye along the view, and up to 270 aside on each axis.
        const Pos world = centre.origin + Vec(centre.direction) * (-3000 + spread(rng) * 0.5f)
                        + Vec(spread(rng), spread(rng), spread(rng)) * 0.3f;
        // The cloud applies its pose to every point, so a world position is stored through the
        // inverse. These points take the indexes from 100000 on, which the comparison relies on.
        local.push_back(inverse * world);
    }
    auto* visual = cloud(local, pose);
    rebuild();

    // Pixels of every point by the OGRE camera itself; nothing behind the eye.
    std::vector<std::optional<std::pair<float, float>>> pixel(local.size());
    visualtest::OnRenderThread([&] {
        const Ogre::Camera* c = vtl::visual::Camera::Get()->ogreCamera();
        const Ogre::Matrix4 m = c->getProjectionMatrix() * c->getViewMatrix();
        for (std::size_t i = 0; i < local.size(); ++i) {
            const Pos p = pose * local[i];
            const Ogre::Vector4 q = m * Ogre::Vector4(p.x, p.y, p.z, 1);
            // Dividing by a negative w would turn a point behind the eye into a plausible pixel,
            // so such points keep no pixel at all. For the others -1 to 1 becomes 0 to the width,
            // and y is flipped because pixels count downwards.
            if (q.w > 0)
                pixel[i] = std::pair{(q.x / q.w + 1) / 2 * w, (1 - q.y / q.w) / 2 * h};
        }
    });

    // Points within a hundredth of a pixel of an outline may fall either way.
    auto compare = [&](const std::vector<std::size_t>& got, auto inside, auto nearOutline, const char* what) {
        const std::set<std::size_t> all(got.begin(), got.end());
        EXPECT_EQ(all.size(), got.size()) << what << ": no duplicates";
        std::set<std::size_t> expected, actual;
        for (std::size_t i = 0; i < local.size(); ++i)
            if (pixel[i] && !nearOutline(*pixel[i]) && inside(*pixel[i]))
                expected.insert(i);
        // Points near the outline are dropped here just as from the expected set. Points without a
        // pixel are kept, so one wrongly selected from behind the eye shows up as a difference.
        for (std::size_t i : got)
            if (!pixel[i] || !nearOutline(*pixel[i]))
                actual.insert(i);
        // Two empty sets would be equal too; this makes sure that the shape really covers points.
        EXPECT_GT(expected.size(), 1000u) << what;
        EXPECT_EQ(actual, expected) << what;
        // One counter serves both loops: at most five missing points are named, and extra ones
        // only while fewer than ten differences have been counted.
        int shown = 0;
        for (std::size_t i : expected)
            if (!actual.count(i) && shown++ < 5)
                ADD_FAILURE() << what << " missing " << i << " at " << pixel[i]->first << ", " << pixel[i]->second;
        for (std::size_t i : actual)
            if (!expected.count(i) && shown++ < 10)
                ADD_FAILURE() << what << " extra " << i << " at " << (pixel[i] ? pixel[i]->first : -1) << ", " << (pixel[i] ? pixel[i]->second : -1);
        for (std::size_t i = 100000; i < local.size(); ++i)
            EXPECT_FALSE(all.count(i)) << what << ": behind the eye";
    };

    const float x0 = w / 2 - 180, y0 = h / 2 - 90, x1 = w / 2 + 140, y1 = h / 2 + 120;
    // The corners are given with the larger one first, so the selection has to put them in order
    // itself.
    const auto boxed = service()->boxSelectPointCloud(x1, y1, x0, y0);
    ASSERT_EQ(boxed.count(visual->getId()), 1u);
    EXPECT_TRUE(std::is_sorted(boxed.at(visual->getId()).begin(), boxed.at(visual->getId()).end()));
    compare(
        boxed.at(visual->getId()),
        [&](auto p) { return p.first >= x0 && p.first <= x1 && p.second >= y0 && p.second <= y1; },
        [&](auto p) {
            // Measures to the four lines without their ends, so it also leaves out some points
            // well away from the rectangle; that does no harm, as both sets lose them.
            return std::min({std::abs(p.first - x0), std::abs(p.first - x1), std::abs(p.second - y0),
                             std::abs(p.second - y1)})
                < 0.01f;
        },
        "rectangle");

    // A concave star.
    std::vector<Pos> lasso;
    for (int i = 0; i < 14; ++i) {
        // Odd corners lie at radius 90 and even ones at 220, which makes seven points with notches
        // between them. The first corner is at (w / 2 + 220, h / 2).
        const float angle = float(i) * 6.2831853f / 14, radius = i % 2 ? 90.0f : 220.0f;
        lasso.emplace_back(w / 2 + radius * std::cos(angle), h / 2 + radius * std::sin(angle), 0);
    }
    auto inLasso = [&](std::pair<float, float> p) {
        bool in = false;
        // Counts the edges crossed to the right of the point; an odd number means inside. j starts
        // at the last corner and closes the outline. An edge passes the first test only if its
        // ends differ in y, so the division is never by zero.
        for (std::size_t i = 0, j = lasso.size() - 1; i < lasso.size(); j = i++)
            if ((lasso[i].y > p.second) != (lasso[j].y > p.second)
                && p.first < (lasso[j].x - lasso[i].x) * (p.second - lasso[i].y) / (lasso[j].y - lasso[i].y)
                                 + lasso[i].x)
                in = !in;
        return in;
    };
    auto nearLasso = [&](std::pair<float, float> p) {
        for (std::size_t i = 0, j = lasso.size() - 1; i < lasso.size(); j = i++) {
            const Vec a(lasso[j].x, lasso[j].y, 0), e(lasso[i].x - lasso[j].x, lasso[i].y - lasso[j].y, 0);
            const Vec q(p.first, p.second, 0);
            // The clamp keeps the nearest point on the edge itself: beyond an end, the distance is
            // to that corner.
            const float t = std::clamp((q - a).dot(e) / e.dot(e), 0.0f, 1.0f);
            if ((q - (a + e * t)).length() < 0.01f)
                return true;
        }
        return false;
    };
    const auto lassoed = service()->lassoSelectPointCloud(lasso);
    ASSERT_EQ(lassoed.count(visual->getId()), 1u);
    compare(lassoed.at(visual->getId()), inLasso, nearLasso, "lasso");
    // The cloud's chunks give their points one chunk after the other, in the
    // order the lasso met them; the scattered points make that no index order.
    const auto& chunked = lassoed.at(visual->getId());
    EXPECT_FALSE(std::is_sorted(chunked.begin(), chunked.end()));
}

// Queries on two threads while another registers, removes and rebuilds.
TEST_F(SelectionTest, TheFirstThreadToRunTheScenesTasksStaysTheRenderThread)
{
    bool renderThread = false;
    visualtest::OnRenderThread([&] { renderThread = service()->isRenderThread(); });
    ASSERT_TRUE(renderThread) << "the scene's tasks ran there first";
    bool other = true;
    // The render thread has already claimed its role, so a second thread that marks itself must
    // change nothing.
    std::thread later([&] {
        service()->MarkRenderThread();
        other = service()->isRenderThread();
    });
    // Joined before the flag is read, so the two threads never touch it at the same time.
    later.join();
    EXPECT_FALSE(other);
    EXPECT_FALSE(service()->isRenderThread()) << "nor is the test's thread";
    visualtest::OnRenderThread([&] { renderThread = service()->isRenderThread(); });
    EXPECT_TRUE(renderThread);
}

// A fresh process: nothing has made the service nor run the scene's tasks.
TEST(SelectionService, IsMadeByInitAndReportsCallsMadeBeforeTheSceneRan)
{
    // In this style the child process runs the test program anew up to this statement, instead of
    // going on from a copy of a process where other tests have already made the service. The test
    // uses no fixture, so no window is made either.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            int wrong = 0;
            if (VisualSelection::Get() != nullptr)
                wrong |= 1;
            vtl::selection::Init();
            VisualSelection* made = VisualSelection::Get();
            if (!made)
                wrong |= 2;
            else {
                ::testing::internal::CaptureStdout();
                int unregistered = 0;
                // The address merely stands for a visual that is not registered; no real one can
                // be built without a scene.
                made->setDetectable(reinterpret_cast<Visual*>(&unregistered), true);
                const std::string line = ::testing::internal::GetCapturedStdout();
                // The calling thread's own id, in decimal.
                const std::string prefix = "Catch non render thread: ";
                // Unlike the removal test, this asks for exactly this line and nothing else. Each
                // failed check sets its own bit, so an exit code of 12 would mean a wrong line and
                // a replaced service.
                if (line != prefix + std::to_string(unsigned(gettid())) + "\n")
                    wrong |= 4;
                // A second Init() must keep the service that others may already point to.
                vtl::selection::Init();
                if (VisualSelection::Get() != made)
                    wrong |= 8;
            }
            std::_Exit(wrong);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SelectionTest, QueriesRunWhileOthersChangeTheRegistry)
{
    std::vector<vtl::visual::MeshVisual*> cones;
    visualtest::OnRenderThread([&] {
        for (int i = 0; i < 8; ++i)
            cones.push_back(keep(cone(world(), Pos(110000 + 100 * float(i), 0, 0))));
    });
    std::vector<Pos> points;
    for (int i = 0; i < 5000; ++i)
        points.emplace_back(float(i % 100), float(i / 100), 0);
    cloud(points, vtl::rob::PoseTemplate<float>(Pos(110000, 500, 0), {}));
    rebuild();

    const auto camera = CameraSnapshot::Current();
    ASSERT_TRUE(camera);
    std::atomic<bool> stop{false};
    std::atomic<int> hits{0};
    auto query = [&] {
        while (!stop) {
            // How many rays hit depends on the timing, so the count is not compared with anything.
            for (int i = 0; i < 8; ++i)
                hits += service()->select(down(110000 + 100 * float(i) + 5, 0)).hit;
            service()->sense(vtl::rob::LineTemplate<float>(Pos(110005, 0, 500), Pos(110005, 0, -50)));
            service()->boxSelectPointCloud(0, 0, float(camera->width), float(camera->height));
            service()->lassoSelectPointCloud({{0, 0, 0}, {400, 0, 0}, {200, 300, 0}});
            service()->selectPointInCloud(down(110010, 510));
        }
    };
    // No ASSERT may leave the test between here and the joins: destroying a thread that is still
    // joinable ends the process.
    std::thread a(query), b(query);
    for (int round = 0; round < 60; ++round) {
        // Taken anew each round, so the render thread gets its turn in between. The query threads
        // never take it and run against the updates.
        std::lock_guard lock(Scene::Get()->mutex());
        vtl::visual::MeshVisual* c = cones[std::size_t(round) % cones.size()];
        if (round % 2)
            service()->addMeshVisual(c);
        else if (service()->hasVisual(c))
            service()->removeObject(c);
        service()->markDirty(c);
        service()->setObjectEnabled(c, round % 3 != 0);
        service()->update();
    }
    // Must come before the joins, as the query loops end only when they see it.
    stop = true;
    a.join();
    b.join();
    rebuild();
    EXPECT_FALSE(service()->isDirty());
}

} // namespace
