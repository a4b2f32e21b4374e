// Paint layers on the fixture block in the real main window.
#include "FixtureStation.h"
#include "StationView.h"
#include "ViewProbe.h"

#include "visual/Mesh.h"
#include "visual/MeshManager.h"
#include "visual/PaintVisual.h"
#include "visual/Scene.h"
#include "visual/VisualType.h"

#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSubMesh.h>

#include <gtest/gtest.h>

#include <vector>

namespace paint_view_test {
using namespace vtl::visual;
using namespace visualtest;

namespace {

// Collects the paint layers at or below the visual with this id by walking its children with an
// explicit stack instead of recursion. The id must name a visual in the scene. The tests call it
// inside OnRenderThread, and the pointers found are valid only as long as the layers exist.
std::vector<PaintVisual*> layersUnder(unsigned id)
{
    std::vector<PaintVisual*> found;
    std::vector<Visual*> queue{Scene::Get()->GetVisual(id)};
    while (!queue.empty()) {
        Visual* v = queue.back();
        queue.pop_back();
        // The type check is what makes the static_cast valid, since the tree also holds visuals of
        // other kinds.
        if (v->isType(vtl::VisualType::Paint))
            found.push_back(static_cast<PaintVisual*>(v));
        for (Visual* child : v->getChildren())
            queue.push_back(child);
    }
    return found;
}

} // namespace

// Follows one layer through its life: shared by two sprays, painted, uploaded, reset, released.
// The stages build on each other, so their order matters. Layers and GPU buffers are touched only
// inside OnRenderThread, and Settle comes between a scene request and the look at its result.
TEST_F(StationView, SpraysShareOnePaintLayerThatShowsOnlyWhereItIsPainted)
{
    Scene* scene = Scene::Get();
    // The unpainted block, kept to show later that the pixel turning red was green at first.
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
        // The first three components are on a scale of 0 to 1, but the fourth is 255 although
        // setPaintColor was given only three values.
        EXPECT_TRUE(paint[0] == 1 && paint[1] == 0 && paint[2] == 0 && paint[3] == 255);
        PaintMesh* mesh = layer->getMesh();
        ASSERT_NE(mesh, nullptr);
        const Box& box = mesh->getBoundingBox();
        top = box.max.z;
        // The box is in the mesh's own coordinates; the layer's world pose turns its top centre
        // into the world point whose window pixel is sampled later.
        topCentreAt = layer->getWorldPose() *
                      vtl::rob::PosTemplate<float>((box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, top);
        // Paint the top face only.
        for (unsigned i = 0; i < mesh->getVertexCount(); ++i)
            if (mesh->getVertex(i).z > top - 1e-3f)
                mesh->setColor(i, paint);
        // setColor changes the mesh in memory and notes the vertex index. This call brings the GPU
        // buffer up to date and empties that list, so colours set without it would not reach the
        // screen.
        vtl::visual::MeshManager::updatePaintMeshColor(*mesh);
        EXPECT_TRUE(mesh->getChangedColorIndexes().empty());

        // The manager holds the layer's mesh; its geometry is fixed, the paint
        // sits in a dynamic buffer of its own, four floats a vertex.
        EXPECT_EQ(MeshManager::Get()->getMesh(mesh->getName()), mesh);
        Ogre::MeshPtr gpu = Ogre::MeshManager::getSingleton().getByName(mesh->getName(), Ogre::RGN_AUTODETECT);
        ASSERT_TRUE(gpu);
        const Ogre::VertexData* data = gpu->getSubMesh(0)->vertexData;
        const Ogre::VertexElement* paintElement = data->vertexDeclaration->findElementBySemantic(Ogre::VES_DIFFUSE);
        ASSERT_NE(paintElement, nullptr);
        // Source 1 at offset 0 means that the colours have a buffer to themselves. The 24 bytes a
        // vertex in source 0 are six floats of geometry, which need not be sent again when paint
        // changes.
        EXPECT_EQ(paintElement->getSource(), 1u);
        EXPECT_EQ(paintElement->getOffset(), 0u);
        EXPECT_EQ(paintElement->getType(), Ogre::VET_FLOAT4);
        EXPECT_EQ(data->vertexDeclaration->getVertexSize(0), 24u);
        const auto colours = data->vertexBufferBinding->getBuffer(1);
        EXPECT_EQ(colours->getUsage(), Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY);
        // With no shadow copy in main memory, readData below fetches what is really in the buffer.
        EXPECT_FALSE(colours->hasShadowBuffer());
        EXPECT_EQ(data->vertexBufferBinding->getBuffer(0)->getUsage(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
        // A vertex changed twice is written twice, the last colour standing;
        // the others keep theirs.
        const Color original = mesh->color(3);
        mesh->setColor(3, Color(0.25f, 0.5f, 0.75f, 0));
        // Index 3 is now noted twice, and the upload must end with this second colour.
        mesh->setColor(3, Color(0.5f, 0.25f, 0.125f, 1));
        vtl::visual::MeshManager::updatePaintMeshColor(*mesh);
        EXPECT_TRUE(mesh->getChangedColorIndexes().empty());
        std::vector<float> uploaded(mesh->getVertexCount() * 4);
        colours->readData(0, uploaded.size() * sizeof(float), uploaded.data());
        // Vertex 3 starts at float 3 x 4 = 12 and ends before 16. The chosen values are exact in
        // binary, so they can be compared with ==.
        EXPECT_EQ(std::vector<float>(uploaded.begin() + 12, uploaded.begin() + 16),
                  (std::vector<float>{0.5f, 0.25f, 0.125f, 1}));
        for (unsigned i = 0; i < mesh->getVertexCount(); ++i)
            if (i != 3)
                ASSERT_EQ(uploaded[4 * i + 3], mesh->color(i)[3]) << i;
        // Puts the vertex back as it was, so that the test colour does not show in the picture
        // taken next.
        mesh->setColor(3, original);
        vtl::visual::MeshManager::updatePaintMeshColor(*mesh);
    });
    const QImage painted = Settle();
    saveShot(painted, "paint-top.png");
    const QPoint topCentre = windowPixel(topCentreAt).toPoint();
    EXPECT_GT(painted.pixelColor(topCentre).red(), 180) << "the painted top shows red";
    EXPECT_LT(painted.pixelColor(topCentre).green(), 100);
    EXPECT_EQ(before.pixelColor(topCentre).green() > 150, true) << "it was green before";

    OnRenderThread([&] {
        PaintVisual* layer = layersUnder(FixtureIds::block)[0];
        // reset takes the coverage to 0 and uploads it itself: the list of changes is empty
        // without a call to updatePaintMeshColor, and the next picture shows the bare block.
        layer->reset();
        PaintMesh* mesh = layer->getMesh();
        EXPECT_TRUE(mesh->getChangedColorIndexes().empty());
        for (unsigned i = 0; i < mesh->getVertexCount(); ++i) {
            const Color& c = mesh->color(i);
            ASSERT_EQ(c[3], 0) << i;
            // Only the top was painted red, so only its vertices can show that the first component
            // survived.
            if (mesh->getVertex(i).z > top - 1e-3f)
                ASSERT_EQ(c[0], 1) << "reset keeps the colour";
        }
    });
    const QImage wiped = Settle();
    saveShot(wiped, "paint-reset.png");
    EXPECT_GT(wiped.pixelColor(topCentre).green(), 150) << "paint with no coverage is invisible";

    // A spray lets go of a layer another spray still holds; a layer that only
    // one spray holds goes with the next removal, whichever spray it names.
    scene->removePaintVisual(3, FixtureIds::block);
    Settle();
    OnRenderThread([&] {
        std::vector<PaintVisual*> layers = layersUnder(FixtureIds::block);
        ASSERT_EQ(layers.size(), 1u) << "spray 7 still paints";
        EXPECT_EQ(layers[0]->getSprayRefsCount(), 1u);
        // Spray 7 already holds the layer, and adding it again counts as a second reference
        // instead of being ignored.
        layers[0]->addSprayRef(7);
        EXPECT_EQ(layers[0]->getSprayRefsCount(), 2u);
        layers[0]->removeSprayRef(7);
        EXPECT_EQ(layers[0]->getSprayRefsCount(), 0u) << "every reference of the spray goes";
        // Gives the layer a holder again, since the removal below is meant to meet a layer held by
        // exactly one spray.
        layers[0]->addSprayRef(7);
    });
    std::string layerMesh;
    // The name is copied while the layer still exists, because the mesh cannot be asked for it
    // after the removal.
    OnRenderThread([&] { layerMesh = layersUnder(FixtureIds::block)[0]->getMesh()->getName(); });
    // Spray 5 never held this layer, yet its removal request ends it.
    scene->removePaintVisual(5, FixtureIds::block);
    Settle();
    OnRenderThread([&] {
        EXPECT_TRUE(layersUnder(FixtureIds::block).empty()) << "the layer only spray 7 held is gone";
        EXPECT_FALSE(MeshManager::Get()->hasMesh(layerMesh)) << "the layer's mesh goes with it";
        // The name must be gone from Ogre's own registry as well as from the MeshManager checked
        // above.
        EXPECT_FALSE(Ogre::MeshManager::getSingleton().resourceExists(layerMesh, Ogre::RGN_DEFAULT));
    });
}
} // namespace paint_view_test
