// The spray in the real main window: its paint on a plate's mesh, checked
// vertex by vertex, a plate carried under it by a LinearMover in a run, and
// its cone picked with the mouse.
#include "SmartSceneSupport.h"
#include "support/CameraFlight.h"
#include "support/ViewClick.h"

#include "plugins/home/command/ImportGeometryCommands.h"
#include "plugins/smart/command/SmartComponentCommands.h"
#include "plugins/smart/component/LinearMover.h"
#include "plugins/smart/component/Spray.h"
#include "plugins/smart/component/SprayVisual.h"

#include "esys/ActionManager.h"
#include "esys/CommandManager.h"
#include "geometry/ShapeAlgorithms.h"
#include "physics/World.h"
#include "qmlgui/model/GeometryToolsModel.h"
#include "qmlgui/model/StationDataModel.h"
#include "qmlgui/model/TreeSelectionModel.h"
#include "rob/Pose.h"
#include "sdformat/SdfManager.h"
#include "simulation/Simulation.h"
#include "smartcomp/SCSignal.h"
#include "smartcomp/StationLogic.h"
#include "station/Manager.h"
#include "visual/PaintVisual.h"
#include "visual/Scene.h"
#include "visual/Visual.h"
#include "visual/Visuals.h"

#include <gtest/gtest.h>

#include <TopoDS_Shape.hxx>
#include <gp_Ax2.hxx>

#include <QColor>
#include <QImage>
#include <QQuaternion>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QVector3D>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using korvelle::test::ClickItem;
using korvelle::test::FindByObjectName;
using korvelle::test::Screenshot;
using korvelle::test::Settle;
using plugin::smart::Spray;
using vtl::simulation::Simulation;
using vtl::visual::Scene;
using Pose = vtl::rob::PoseTemplate<double>;

// A box as an STL file: x and y centred on 0, z from 0 to the thickness.
fs::path plateFile(const fs::path& folder, const std::string& name, double lx, double ly, double lz)
{
    const double x0 = -lx / 2, x1 = lx / 2, y0 = -ly / 2, y1 = ly / 2;
    struct P { double x, y, z; };
    const P c[8] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0},
                    {x0, y0, lz}, {x1, y0, lz}, {x1, y1, lz}, {x0, y1, lz}};
    // Each face counter-clockwise seen from outside, with its normal.
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {3, 0, 4, 7}};
    const P normals[6] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {1, 0, 0}, {-1, 0, 0}};
    const fs::path file = folder / (name + ".stl");
    std::ofstream out(file);
    out << "solid " << name << "\n";
    for (int f = 0; f < 6; ++f)
        for (const auto& tri : {std::array<int, 3>{faces[f][0], faces[f][1], faces[f][2]},
                                std::array<int, 3>{faces[f][0], faces[f][2], faces[f][3]}}) {
            out << " facet normal " << normals[f].x << " " << normals[f].y << " " << normals[f].z << "\n  outer loop\n";
            for (int i : tri)
                out << "   vertex " << c[i].x << " " << c[i].y << " " << c[i].z << "\n";
            out << "  endloop\n endfacet\n";
        }
    out << "endsolid " << name << "\n";
    return file;
}

unsigned importPlate(const fs::path& file, double x, double y)
{
    auto* stl = new plugin::home::ImportSTLCommand(nullptr, QString::fromStdString(file.string()),
                                                   QVector3D(float(x), float(y), 0), QQuaternion());
    const unsigned id = stl->partId();
    vtl::CommandManager::inst()->pushInternal(stl);
    return id;
}

// One vertex of a paint layer, in the world.
struct PaintedVertex {
    double x, y, z;
    bool painted;
    float r, g, b;
};

// Every paint layer under the object's visual, read under the scene's lock.
std::vector<std::vector<PaintedVertex>> paintLayersOf(unsigned objectId)
{
    std::vector<std::vector<PaintedVertex>> layers;
    Scene* scene = Scene::Get();
    const std::lock_guard lock(scene->mutex());
    if (!scene->HasVisual(objectId))
        return layers;
    std::deque<vtl::visual::Visual*> queue{scene->GetVisual(objectId)};
    while (!queue.empty()) {
        vtl::visual::Visual* visual = queue.front();
        queue.pop_front();
        for (auto* child : visual->getChildren())
            queue.push_back(child);
        if (!visual->isType(vtl::VisualType::Paint))
            continue;
        auto* layer = static_cast<vtl::visual::PaintVisual*>(visual);
        const auto pose = layer->getWorldPose();
        std::vector<PaintedVertex> vertices;
        for (unsigned i = 0; i < layer->getMesh()->getVertexCount(); ++i) {
            const auto p = pose * layer->getMesh()->getVertex(i);
            const auto& c = layer->getMesh()->color(i);
            vertices.push_back({p.x, p.y, p.z, c[3] > 0, c[0], c[1], c[2]});
        }
        layers.push_back(std::move(vertices));
    }
    return layers;
}

// The vertices of the object's one paint layer; none when it has no layer.
std::vector<PaintedVertex> paintOf(unsigned objectId)
{
    auto layers = paintLayersOf(objectId);
    EXPECT_EQ(layers.size(), 1u) << "paint layers of " << objectId;
    return layers.empty() ? std::vector<PaintedVertex>{} : std::move(layers.front());
}

std::size_t paintedCount(unsigned objectId)
{
    std::size_t count = 0;
    for (const auto& layer : paintLayersOf(objectId))
        for (const auto& v : layer)
            count += v.painted;
    return count;
}

int layerCount(unsigned objectId)
{
    return int(paintLayersOf(objectId).size());
}

// Pointing down (+Z of the spray along world -Z) at that point.
Pose nozzleAt(double x, double y, double z)
{
    return Pose(vtl::rob::PosTemplate<double>(x, y, z), vtl::rob::OrientTemplate<double>(0, 1, 0, 0));
}

class SprayWindowTest : public smartaddontest::SmartCellFixture {
protected:
    // A 300 x 150 x 6 plate whose top face lies at z 6, and a spray above it.
    void plateAndSpray(const char* name, double x = 0)
    {
        plate = importPlate(plateFile(work.path().toStdString(), name, 300, 150, 6), x, 0);
        sprayId = smartaddontest::CreateComponent("Spray");
        ASSERT_NE(sprayId, 0u);
        spray = sdf::SdfManager::Get<Spray>(sprayId);
        ASSERT_TRUE(QTest::qWaitFor([this] { return Scene::Get()->HasVisual(plate) && Scene::Get()->HasVisual(sprayId); },
                                    10000));
        vtl::physics::SetWorldPose(sprayId, nozzleAt(x, 0, 36));
        spray->setPropertyValue(1, std::to_string(plate));
        ASSERT_TRUE(smartaddontest::RenderDrained());
    }

    // One paint pass, as a rising Active at design time gives.
    void paintOnce()
    {
        spray->setStaticSignalValue(11, 0);
        spray->setStaticSignalValue(11, 1);
        ASSERT_TRUE(smartaddontest::RenderDrained());
    }

    unsigned plate = 0;
    unsigned sprayId = 0;
    Spray* spray = nullptr;
};

} // namespace

TEST_F(SprayWindowTest, APassPaintsTheTopInsideTheConeAndLeavesTheUndersideBare)
{
    plateAndSpray("PlateA");
    // Hidden cone, same paint.
    spray->setPropertyValue(2, "0");
    paintOnce();
    {
        const std::lock_guard lock(Scene::Get()->mutex());
        vtl::visual::Visual* visual = Scene::Get()->GetVisual(sprayId);
        EXPECT_FALSE(visual->isVisible());
        // The cone itself is the spray's visual: a solid under the spray's id.
        EXPECT_NE(dynamic_cast<vtl::visual::SolidVisual*>(visual), nullptr);
        EXPECT_TRUE(visual->isType(vtl::VisualType::Solid));
        EXPECT_EQ(visual->getName(), "spray_" + std::to_string(sprayId));
    }
    int top = 0, inside = 0, underside = 0;
    for (const auto& v : paintOf(plate)) {
        const double r = std::hypot(v.x, v.y);
        if (std::abs(v.z) < 1e-3) {
            underside += v.painted;
            continue;
        }
        if (std::abs(v.z - 6) > 1e-3)
            continue;
        ++top;
        // 5 + (25 - 5) * 30 / 50 = 17 mm at the top face.
        if (r < 16.99) {
            EXPECT_TRUE(v.painted) << v.x << " " << v.y;
            ++inside;
        } else if (r > 17.01) {
            EXPECT_FALSE(v.painted) << v.x << " " << v.y;
        }
        if (v.painted) {
            EXPECT_NEAR(v.r, 100 / 255.0, 1e-6);
            EXPECT_NEAR(v.g, 50 / 255.0, 1e-6);
        }
    }
    EXPECT_GT(top, 500) << "the layer is finer than the plate's own triangles";
    EXPECT_GT(inside, 10);
    EXPECT_EQ(underside, 0);
    // Repeated passes change nothing.
    const std::size_t once = paintedCount(plate);
    paintOnce();
    EXPECT_EQ(paintedCount(plate), once);

    // Reset at design time clears, whatever its value.
    spray->setStaticSignalValue(12, 0);
    ASSERT_TRUE(smartaddontest::RenderDrained());
    EXPECT_EQ(paintedCount(plate), 0u);
    // So does a Reset in a run, which then paints again on Active.
    paintOnce();
    ASSERT_EQ(paintedCount(plate), once);
    spray->handleSignalValue(12, 1, 100);
    ASSERT_TRUE(smartaddontest::RenderDrained());
    EXPECT_EQ(paintedCount(plate), 0u);
    spray->handleSignalValue(11, 0, 120);
    spray->handleSignalValue(11, 1, 140);
    ASSERT_TRUE(smartaddontest::RenderDrained());
    EXPECT_EQ(paintedCount(plate), once);
}

TEST_F(SprayWindowTest, PassesThatWaitForOneFrameEachPaintWhereTheNozzleWasWhenPosted)
{
    plateAndSpray("PlateW");
    // Hold the render thread so that two steps' moves and passes queue up
    // behind each other, as they do when a frame takes longer than a step.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto holding = std::make_shared<std::atomic<bool>>(false);
    Scene::Get()->addRenderTask([released, holding] {
        *holding = true;
        released.wait();
    });
    ASSERT_TRUE(QTest::qWaitFor([holding] { return holding->load(); }, 10000));
    vtl::physics::SetWorldPose(sprayId, nozzleAt(-60, 0, 36));
    Spray::PostPaintPass(sprayId);
    vtl::physics::SetWorldPose(sprayId, nozzleAt(60, 0, 36));
    Spray::PostPaintPass(sprayId);
    release.set_value();
    ASSERT_TRUE(smartaddontest::RenderDrained());
    int left = 0, right = 0;
    for (const auto& v : paintOf(plate)) {
        if (!v.painted)
            continue;
        left += v.x < 0;
        right += v.x > 0;
    }
    EXPECT_GT(left, 10) << "the first step's footprint";
    EXPECT_GT(right, 10) << "the second step's footprint";
}

TEST_F(SprayWindowTest, DiameterRebuildsTheConeAndColourKeepsTheOldPaint)
{
    plateAndSpray("PlateB");
    paintOnce();
    const std::size_t narrow = paintedCount(plate);
    const auto coneShape = [this] {
        const std::lock_guard lock(Scene::Get()->mutex());
        auto* solid = dynamic_cast<vtl::visual::SolidVisual*>(Scene::Get()->GetVisual(sprayId));
        return solid ? solid->getShape() : TopoDS_Shape();
    };
    const TopoDS_Shape before = coneShape();
    ASSERT_FALSE(before.IsNull());
    spray->setPropertyValue(6, "20");
    ASSERT_TRUE(smartaddontest::RenderDrained());
    {
        const TopoDS_Shape after = coneShape();
        ASSERT_FALSE(after.IsNull());
        EXPECT_FALSE(after.IsSame(before)) << "a new cone";
    }
    paintOnce();
    // 10 + (25 - 10) * 30 / 50 = 19 mm now.
    EXPECT_GT(paintedCount(plate), narrow + 10);
    for (const auto& v : paintOf(plate))
        if (v.painted)
            EXPECT_LT(std::hypot(v.x, v.y), 19.01);

    // A new colour paints from the next pass on; laid paint keeps its own.
    spray->setPropertyValue(3, "0 0 255");
    vtl::physics::SetWorldPose(sprayId, nozzleAt(80, 0, 36));
    paintOnce();
    int oldColour = 0, newColour = 0;
    for (const auto& v : paintOf(plate)) {
        if (!v.painted)
            continue;
        if (std::hypot(v.x, v.y) < 19.01) {
            EXPECT_NEAR(v.b, 0, 1e-6);
            ++oldColour;
        } else {
            EXPECT_NEAR(std::hypot(v.x - 80, v.y), 0, 19.01);
            EXPECT_NEAR(v.b, 1, 1e-6);
            ++newColour;
        }
    }
    EXPECT_GT(oldColour, 10);
    EXPECT_GT(newColour, 10);

    // A stored Range of 0, which validation refuses in the editor, leaves
    // the cone out and paints nothing.
    spray->setPropertyValue(7, "0");
    ASSERT_TRUE(smartaddontest::RenderDrained());
    {
        const std::lock_guard lock(Scene::Get()->mutex());
        EXPECT_FALSE(Scene::Get()->HasVisual(sprayId));
    }
    spray->setStaticSignalValue(12, 1);
    paintOnce();
    EXPECT_EQ(paintedCount(plate), 0u);
}

TEST_F(SprayWindowTest, APassReachesNoFartherThanTheConesPickingBox)
{
    plateAndSpray("PlateK");
    // The cone under the spray's id put back as a narrow cylinder (radius 8)
    // while the sizes stay: the pass is bounded by the box the picking
    // service holds for the cone, the cone test by the sizes.
    struct Placement {
        vtl::visual::Visual* parent = nullptr;
        vtl::rob::PoseTemplate<float> pose;
    };
    auto placement = std::make_shared<Placement>();
    Scene::Get()->addRenderTask([this, placement] {
        vtl::visual::Visual* cone = Scene::Get()->GetVisual(sprayId);
        placement->parent = cone->getParent();
        placement->pose = cone->getWorldPose();
    });
    Scene::Get()->removeVisual(sprayId);
    Scene::Get()->addRenderTask([this, placement] {
        const TopoDS_Shape narrow =
            vtl::geometry::GetShapeAlgorithms().cylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 8, 50);
        auto* cone = new plugin::smart::SprayVisual(placement->parent, sprayId, narrow);
        cone->setWorldPose(placement->pose);
        Scene::Get()->registerVisual(cone);
        cone->attachCone();
    });
    ASSERT_TRUE(smartaddontest::RenderDrained());
    paintOnce();
    // The picking service widens the cylinder's triangles by 1 mm.
    int painted = 0, paintedOutside = 0;
    for (const auto& v : paintOf(plate)) {
        painted += v.painted;
        paintedOutside += v.painted && std::max(std::abs(v.x), std::abs(v.y)) > 9.01;
    }
    EXPECT_GT(painted, 10);
    EXPECT_EQ(paintedOutside, 0) << "inside the sizes' cone, outside the picking box";
}

TEST_F(SprayWindowTest, TargetChangeMovesThisSpraysPaintAndValuesAreChecked)
{
    plateAndSpray("PlateC");
    const unsigned second = importPlate(plateFile(work.path().toStdString(), "PlateD", 200, 100, 4), 0, 400);
    ASSERT_TRUE(QTest::qWaitFor([second] { return Scene::Get()->HasVisual(second); }, 10000));
    // Another spray on the first plate keeps its layer there.
    const unsigned otherId = smartaddontest::CreateComponent("Spray");
    auto* other = sdf::SdfManager::Get<Spray>(otherId);
    other->setPropertyValue(1, std::to_string(plate));
    ASSERT_TRUE(smartaddontest::RenderDrained());
    EXPECT_EQ(layerCount(plate), 1) << "one layer serves both";
    spray->setPropertyValue(1, std::to_string(second));
    ASSERT_TRUE(smartaddontest::RenderDrained());
    EXPECT_EQ(layerCount(plate), 1);
    EXPECT_EQ(layerCount(second), 1);
    other->setPropertyValue(1, "0");
    ASSERT_TRUE(smartaddontest::RenderDrained());
    EXPECT_EQ(layerCount(plate), 0) << "gone with its last spray";

    EXPECT_FALSE(spray->validatePropertyValue(7, "0"));
    EXPECT_TRUE(spray->validatePropertyValue(7, "0.5"));
    EXPECT_TRUE(spray->validatePropertyValue(6, "0"));
    EXPECT_FALSE(spray->validatePropertyValue(6, "-1"));
    spray->setPropertyValue(6, "0");
    EXPECT_FALSE(spray->validatePropertyValue(8, "0")) << "a cone needs a radius";
    EXPECT_FALSE(spray->validatePropertyValue(5, "near"));
    EXPECT_THROW(spray->setPropertyValue(2, "yes"), std::runtime_error);
    EXPECT_TRUE(spray->checkPropertyObjectType(1, sdf::SdfManager::Get(second)));
    EXPECT_FALSE(spray->checkPropertyObjectType(1, other));

    // A pass whose spray is gone by the time it runs does nothing; the
    // render thread waits for the scene's lock meanwhile.
    {
        const std::lock_guard lock(Scene::Get()->mutex());
        spray->setStaticSignalValue(11, 1);
        vtl::CommandManager::inst()->pushInternal(new plugin::smart::DeleteSmartComponentCommand(sprayId));
        ASSERT_FALSE(sdf::SdfManager::ExistsAs(sprayId));
    }
    ASSERT_TRUE(smartaddontest::RenderDrained());
    EXPECT_EQ(layerCount(second), 0);
    vtl::CommandManager::inst()->undo();
    ASSERT_TRUE(smartaddontest::RenderDrained());
    EXPECT_EQ(layerCount(second), 1) << "the restored spray prepares its target again";
}

TEST_F(SprayWindowTest, APlateCarriedUnderTheNozzleGetsAStripeOnTopOnly)
{
    // A station of its own, for a clear view.
    static QTemporaryDir own;
    ASSERT_TRUE(smartaddontest::FreshStation(QStringLiteral("StripeCell"), own.path()));
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::station::IsOpen(); }, 5000));
    plateAndSpray("Plate", -100);
    spray->setPropertyValue(3, "20 90 255");
    // Start with the nozzle over the plate's right end: the plate moves +x.
    vtl::physics::SetWorldPose(sprayId, nozzleAt(20, 0, 36));
    const unsigned moverId = smartaddontest::CreateComponent("LinearMover");
    auto* mover = sdf::SdfManager::Get<plugin::smart::LinearMover>(moverId);
    mover->setPropertyValue(1, std::to_string(plate));
    mover->setPropertyValue(3, "80");
    mover->setStaticSignalValue(11, 1);
    spray->setStaticSignalValue(11, 1);
    ASSERT_TRUE(smartaddontest::RenderDrained());
    spray->setStaticSignalValue(12, 1);
    ASSERT_TRUE(smartaddontest::RenderDrained());
    ASSERT_EQ(paintedCount(plate), 0u);
    vtl::gui::StationDataModel::Get()->viewAll();
    EXPECT_TRUE(korvelle::test::WaitForCameraAtRest());
    Settle(10);
    const double startX = vtl::physics::GetWorldPose(plate).pos.x;

    ASSERT_TRUE(korvelle::test::ClickText(QStringLiteral("Simulation")));
    ASSERT_TRUE(QTest::qWaitFor([] { return FindByObjectName(QStringLiteral("startSimulation")); }, 3000));
    Settle(4);
    QQuickItem* start = FindByObjectName(QStringLiteral("startSimulation"));
    ASSERT_TRUE(start && start->isEnabled() && ClickItem(start));
    ASSERT_TRUE(QTest::qWaitFor([&] { return vtl::physics::GetWorldPose(plate).pos.x > startX + 160; }, 20000));
    Settle(6);
    Screenshot(QStringLiteral("spray_stripe_running"));
    QQuickItem* stop = FindByObjectName(QStringLiteral("stopSimulation"));
    ASSERT_TRUE(stop && ClickItem(stop));
    ASSERT_TRUE(QTest::qWaitFor([] { return !Simulation::inst()->isInSimulation(); }, 10000));
    ASSERT_TRUE(smartaddontest::RenderDrained());
    spray->setPropertyValue(2, "0");
    vtl::gui::StationDataModel::Get()->viewAll();
    EXPECT_TRUE(korvelle::test::WaitForCameraAtRest());
    Settle(10);
    Screenshot(QStringLiteral("spray_stripe"));

    // A stripe along x on the top face, none underneath.
    const double plateX = vtl::physics::GetWorldPose(plate).pos.x;
    double minX = 1e9, maxX = -1e9;
    int underside = 0;
    for (const auto& v : paintOf(plate)) {
        if (!v.painted)
            continue;
        if (std::abs(v.z) < 1e-3)
            ++underside;
        else
            EXPECT_NEAR(v.z, 6, 1e-3);
        EXPECT_LT(std::abs(v.y), 17.01);
        minX = std::min(minX, v.x - plateX);
        maxX = std::max(maxX, v.x - plateX);
    }
    EXPECT_EQ(underside, 0);
    EXPECT_GT(maxX - minX, 140) << "a stripe, not a spot";
}

namespace {

using korvelle::test::ClickInView;
using korvelle::test::StationViewArea;
using vtl::gui::TreeSelectionModel;

// The view pixel (item coordinates) deepest inside the cone as drawn: the
// frame with the cone shown against the one with Preview off, so that the
// pixel is found without asking the picking that is under test. (-1, -1)
// when the cone covers no 5 x 5 pixel block.
QPointF conePixel(Spray* spray, QQuickItem* view)
{
    Settle(10);
    const QImage shown = view->window()->grabWindow();
    spray->setPropertyValue(2, "0");
    if (!smartaddontest::RenderDrained())
        return {-1, -1};
    Settle(10);
    const QImage hidden = view->window()->grabWindow();
    spray->setPropertyValue(2, "1");
    if (!smartaddontest::RenderDrained())
        return {-1, -1};
    Settle(10);
    const QRect area = view->mapRectToScene(QRectF(0, 0, view->width(), view->height())).toRect();
    const auto differs = [&](int x, int y) { return shown.pixel(x, y) != hidden.pixel(x, y); };
    QPoint best(-1, -1);
    int bestDepth = 0;
    for (int y = area.top() + 8; y < area.bottom() - 8; ++y)
        for (int x = area.left() + 8; x < area.right() - 8; ++x) {
            int depth = 0;
            while (depth < 8 && differs(x - depth, y) && differs(x + depth, y) && differs(x, y - depth) &&
                   differs(x, y + depth))
                ++depth;
            if (depth > bestDepth) {
                bestDepth = depth;
                best = QPoint(x, y);
            }
        }
    return bestDepth >= 3 ? view->mapFromScene(QPointF(best)) : QPointF(-1, -1);
}

// A pixel on the plate along the row of `from`, clear of the cone.
QPointF platePixelBeside(QQuickItem* view, QPointF from, unsigned plate)
{
    auto& picking = vtl::gui::ViewPicking::Get();
    for (int dx = 60; dx < int(view->width()); dx += 6)
        for (const int sign : {1, -1}) {
            const QPointF at(from.x() + sign * dx, from.y());
            const vtl::gui::ViewPick pick = picking.pick(float(at.x()), float(at.y()));
            const auto* part = pick.hit() && pick.isType({vtl::VisualType::Mesh, vtl::VisualType::Solid})
                                   ? pick.ancestor({vtl::VisualType::Part})
                                   : nullptr;
            if (part && part->id == plate)
                return at;
        }
    return {-1, -1};
}

bool selectedInScene(unsigned id)
{
    const auto selected = Scene::Get()->getSelectedVisuals();
    return std::find(selected.begin(), selected.end(), id) != selected.end();
}

} // namespace

// A click on the cone selects the spray as a click on a sensor's shape
// selects the sensor, while beside it the plate's body is picked; a spray
// deleted, or a station closed, leaves no pickable cone behind, and the
// reopened station's cone picks its spray again.
TEST_F(SprayWindowTest, AClickOnTheConeSelectsTheSprayAndNoStaleConeStaysPickable)
{
    static QTemporaryDir own;
    ASSERT_TRUE(smartaddontest::FreshStation(QStringLiteral("PickCell"), own.path()));
    ASSERT_TRUE(QTest::qWaitFor([] { return vtl::station::IsOpen(); }, 5000));
    plateAndSpray("PlateP");
    // No target: the paint layer would lie on the plate's face, level with it.
    spray->setPropertyValue(1, "0");
    ASSERT_TRUE(smartaddontest::RenderDrained());
    // Clicks pick bodies, as the select mode box offers, until the test ends.
    struct BodyMode {
        vtl::gui::GeometryToolsModel* tools = vtl::gui::GeometryToolsModel::Get();
        vtl::gui::GeometryToolsModel::SelectMode before = tools->getSelectMode();
        BodyMode() { tools->setSelectMode(vtl::gui::GeometrySelectModel::Body); }
        ~BodyMode() { tools->setSelectMode(before); }
    } bodyMode;
    QQuickItem* view = StationViewArea();
    ASSERT_TRUE(view);
    const auto lookAtTheCell = [] {
        vtl::gui::StationDataModel::Get()->viewAll();
        EXPECT_TRUE(korvelle::test::WaitForCameraAtRest());
    };
    lookAtTheCell();
    const QPointF cone = conePixel(spray, view);
    ASSERT_GE(cone.x(), 0) << "the cone is drawn";
    const QPointF beside = platePixelBeside(view, cone, plate);
    ASSERT_GE(beside.x(), 0) << "the plate is drawn beside the cone";
    auto* trees = TreeSelectionModel::Get();
    ASSERT_TRUE(trees);

    const auto clickSelects = [&](QPointF at, unsigned id, vtl::gui::TreeItemType kind) {
        trees->clearSelection();
        Settle(2);
        EXPECT_TRUE(ClickInView(view, at));
        EXPECT_TRUE(QTest::qWaitFor([&] { return trees->getSelectedId() == id; }, 3000))
            << "selected " << trees->getSelectedId() << ", wanted " << id;
        EXPECT_EQ(trees->getSelectedType(), kind);
        // The scene marks the selection on the render thread.
        EXPECT_TRUE(smartaddontest::RenderDrained());
        EXPECT_EQ(selectedInScene(id), id != 0);
    };
    // The plate's body, as the pick beside the cone names it.
    const unsigned plateBody = vtl::gui::ViewPicking::Get().pick(float(beside.x()), float(beside.y())).id();
    // The cone as drawn with the pointer off it, not hovered.
    const auto coneColour = [&] {
        QTest::mouseMove(view->window(), view->mapToScene(QPointF(5, 5)).toPoint());
        Settle(6);
        return view->window()->grabWindow().pixelColor(view->mapToScene(cone).toPoint());
    };
    const QColor plain = coneColour();
    clickSelects(cone, sprayId, vtl::gui::TreeItemType::SmartComponent);
    EXPECT_NE(coneColour(), plain) << "the selected spray's cone is drawn selected";
    Screenshot(QStringLiteral("spray_cone_picked"));
    clickSelects(beside, plateBody, vtl::gui::TreeItemType::Body);
    EXPECT_FALSE(selectedInScene(sprayId));
    EXPECT_EQ(coneColour(), plain);

    // Deleted, the spray leaves the plate to be picked where its cone was.
    vtl::CommandManager::inst()->pushInternal(new plugin::smart::DeleteSmartComponentCommand(sprayId));
    ASSERT_TRUE(smartaddontest::RenderDrained());
    Settle(10);
    clickSelects(cone, plateBody, vtl::gui::TreeItemType::Body);
    // Restored, its new cone picks it again.
    vtl::CommandManager::inst()->undo();
    ASSERT_TRUE(smartaddontest::RenderDrained());
    spray = sdf::SdfManager::Get<Spray>(sprayId);
    clickSelects(conePixel(spray, view), sprayId, vtl::gui::TreeItemType::SmartComponent);

    // Saved and closed: nothing is left to pick there.
    trees->clearSelection();
    ASSERT_TRUE(korvelle::test::ClickWhenEnabled(QStringLiteral("saveStationButton")));
    const QString file = QString::fromStdString(vtl::GetStationFile().string());
    auto* actions = vtl::ActionManager::inst();
    ASSERT_EQ(actions->invokeAction(QStringLiteral("vtl.closeStation")), QVariant(true));
    ASSERT_TRUE(smartaddontest::RenderDrained());
    Settle(10);
    ASSERT_TRUE(korvelle::test::WaitForPicking());
    EXPECT_FALSE(vtl::gui::ViewPicking::Get().pick(float(cone.x()), float(cone.y())).hit());
    EXPECT_TRUE(ClickInView(view, cone));
    EXPECT_EQ(trees->getSelectedId(), 0u);

    // Opened again, the cone picks its spray.
    ASSERT_EQ(actions->invokeAction(QStringLiteral("vtl.openStation"), {file, false}), QVariant(true));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Scene::Get()->HasVisual(sprayId); }, 10000));
    ASSERT_TRUE(smartaddontest::RenderDrained());
    spray = sdf::SdfManager::Get<Spray>(sprayId);
    ASSERT_TRUE(spray);
    // Where it was put, nozzle down.
    const Pose reopened = vtl::physics::GetWorldPose(sprayId);
    EXPECT_NEAR(reopened.pos.distance(nozzleAt(0, 0, 36).pos), 0, 1e-6);
    EXPECT_NEAR(std::abs(reopened.orient.q2), 1, 1e-9);
    lookAtTheCell();
    clickSelects(conePixel(spray, view), sprayId, vtl::gui::TreeItemType::SmartComponent);
    Screenshot(QStringLiteral("spray_cone_picked_after_reopening"));
}
