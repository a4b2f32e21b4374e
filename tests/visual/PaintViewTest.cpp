// Paint layers on the fixture block in the real main window.
#include "FixtureStation.h"
#include "StationView.h"
#include "ViewProbe.h"

#include "visual/Mesh.h"
#include "visual/MeshManager.h"
#include "visual/PaintVisual.h"
#include "visual/Scene.h"
#include "visual/VisualType.h"

#include <gtest/gtest.h>

#include <vector>

namespace paint_view_test {
using namespace vtl::visual;
using namespace visualtest;

namespace {

std::vector<PaintVisual*> layersUnder(unsigned id)
{
    std::vector<PaintVisual*> found;
    std::vector<Visual*> queue{Scene::Get()->GetVisual(id)};
    while (!queue.empty()) {
        Visual* v = queue.back();
        queue.pop_back();
        if (v->isType(vtl::VisualType::Paint))
            found.push_back(static_cast<PaintVisual*>(v));
        for (Visual* child : v->getChildren())
            queue.push_back(child);
    }
    return found;
}

} // namespace

TEST_F(StationView, SpraysShareOnePaintLayerThatShowsOnlyWhereItIsPainted)
{
    Scene* scene = Scene::Get();
    const QImage before = Settle();
    scene->createPaintVisual(3, FixtureIds::block);
    scene->createPaintVisual(7, FixtureIds::block);
    scene->setPaintColor(FixtureIds::block, 1, 0, 0);
    Settle();

    float top = 0;
    vtl::rob::PosTemplate<float> topCentreAt;
    OnRenderThread([&] {
        std::vector<PaintVisual*> layers = layersUnder(FixtureIds::block);
        ASSERT_EQ(layers.size(), 1u) << "one layer per body, shared by both sprays";
        PaintVisual* layer = layers[0];
        EXPECT_EQ(layer->getSprayRefsCount(), 2u);
        const Color& paint = layer->getPaintColor();
        EXPECT_TRUE(paint[0] == 1 && paint[1] == 0 && paint[2] == 0 && paint[3] == 255);
        PaintMesh* mesh = layer->getMesh();
        ASSERT_NE(mesh, nullptr);
        const Box& box = mesh->getBoundingBox();
        top = box.max.z;
        topCentreAt = layer->getWorldPose() *
                      vtl::rob::PosTemplate<float>((box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, top);
        // Paint the top face only.
        for (unsigned i = 0; i < mesh->getVertexCount(); ++i)
            if (mesh->getVertex(i).z > top - 1e-3f)
                mesh->setColor(i, paint);
        vtl::visual::MeshManager::updatePaintMeshColor(*mesh);
        EXPECT_TRUE(mesh->getChangedColorIndexes().empty());
    });
    const QImage painted = Settle();
    saveShot(painted, "paint-top.png");
    const QPoint topCentre = windowPixel(topCentreAt).toPoint();
    EXPECT_GT(painted.pixelColor(topCentre).red(), 180) << "the painted top shows red";
    EXPECT_LT(painted.pixelColor(topCentre).green(), 100);
    EXPECT_EQ(before.pixelColor(topCentre).green() > 150, true) << "it was green before";

    OnRenderThread([&] {
        PaintVisual* layer = layersUnder(FixtureIds::block)[0];
        layer->reset();
        PaintMesh* mesh = layer->getMesh();
        EXPECT_TRUE(mesh->getChangedColorIndexes().empty());
        for (unsigned i = 0; i < mesh->getVertexCount(); ++i) {
            const Color& c = mesh->color(i);
            ASSERT_EQ(c[3], 0) << i;
            if (mesh->getVertex(i).z > top - 1e-3f)
                ASSERT_EQ(c[0], 1) << "reset keeps the colour";
        }
    });
    const QImage wiped = Settle();
    saveShot(wiped, "paint-reset.png");
    EXPECT_GT(wiped.pixelColor(topCentre).green(), 150) << "paint with no coverage is invisible";

    // A spray that never painted here only drops its own reference.
    scene->removePaintVisual(5, FixtureIds::block);
    scene->removePaintVisual(3, FixtureIds::block);
    Settle();
    OnRenderThread([&] {
        std::vector<PaintVisual*> layers = layersUnder(FixtureIds::block);
        ASSERT_EQ(layers.size(), 1u) << "spray 7 still paints";
        EXPECT_EQ(layers[0]->getSprayRefsCount(), 1u);
        layers[0]->addSprayRef(7);
        EXPECT_EQ(layers[0]->getSprayRefsCount(), 2u);
        layers[0]->removeSprayRef(7);
        EXPECT_EQ(layers[0]->getSprayRefsCount(), 0u) << "every reference of the spray goes";
        layers[0]->addSprayRef(7);
    });
    scene->removePaintVisual(7, FixtureIds::block);
    Settle();
    OnRenderThread([&] { EXPECT_TRUE(layersUnder(FixtureIds::block).empty()); });
}
} // namespace paint_view_test
