// CAM-kernel meshes shown for inspection in the real main window.
#include "FixtureStation.h"
#include "StationView.h"
#include "ViewProbe.h"

#include "visual/CamMeshVisual.h"
#include "visual/Mesh.h"
#include "visual/Scene.h"

#include "cadcam/TMesh.h"

#include <gtest/gtest.h>

#include <OgreEntity.h>
#include <OgreMaterial.h>
#include <OgreMeshManager.h>
#include <OgreSubEntity.h>

#include <memory>
#include <vector>

namespace cam_mesh_view_test {
using namespace vtl::visual;
using namespace visualtest;

namespace {

using CamMesh = cadcam::TMesh<double>;

// A square of side 2 h in the plane z = height, as two triangles.
std::unique_ptr<CamMesh> square(double h, double height)
{
    CamMesh::PointContainer points{{-h, -h, height}, {h, -h, height}, {h, h, height}, {-h, h, height}};
    CamMesh::TriangleContainer triangles{{0, 1, 2, {0, 0, 1}}, {0, 2, 3, {0, 0, 1}}};
    return std::make_unique<CamMesh>(points, triangles);
}

std::vector<CamMeshVisual*> camMeshVisuals()
{
    std::vector<CamMeshVisual*> found;
    for (Visual* child : Scene::Get()->GetWorldVisual()->getChildren())
        if (auto* cam = dynamic_cast<CamMeshVisual*>(child))
            found.push_back(cam);
    return found;
}

} // namespace

TEST_F(StationView, CamMeshShowsAsItsOwnTranslucentGreenSurface)
{
    // Four places on the square away from the robot at the origin.
    std::vector<QPoint> places;
    for (auto [x, y] : {std::pair{200, 200}, {200, -200}, {-200, 200}, {-200, -200}})
        places.push_back(windowPixel({float(x), float(y), 100}).toPoint());
    const QImage before = Settle();

    // The caller frees its mesh as soon as the call returns.
    auto mesh = square(300, 100);
    Scene::Get()->debugViewCamMesh(mesh.get(), 0);
    mesh.reset();
    const QImage shot = Settle();
    saveShot(shot, "cam-mesh.png");

    // The robot may hide one place; the others show the floor through green.
    int green = 0;
    for (const QPoint& at : places) {
        const QColor was = before.pixelColor(at), now = shot.pixelColor(at);
        if (was.green() - was.red() < 10 && now.green() - now.red() > 20 && now.red() > 40)
            ++green;
    }
    EXPECT_GE(green, 3) << "a translucent green surface over the floor";

    Scene::Get()->debugViewCamMesh(square(100, 200).get(), 0);
    Settle();
    OnRenderThread([] {
        std::vector<CamMeshVisual*> shown = camMeshVisuals();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_NE(shown[0]->getMesh()->getName(), shown[1]->getMesh()->getName()) << "each preview has its own mesh";
        for (CamMeshVisual* v : shown) {
            ASSERT_NE(v->getEntity(), nullptr);
            EXPECT_EQ(v->getMesh()->getVertexCount(), 4u);
            EXPECT_EQ(v->getMesh()->normals.size(), 4u);
            const Ogre::SubEntity* sub = v->getEntity()->getSubEntity(0);
            EXPECT_EQ(sub->getCustomParameter(0), Ogre::Vector4(0, 1, 0, 0.25f));
            EXPECT_EQ(sub->getMaterialName(), "MeshBody");
            EXPECT_TRUE(sub->getMaterial()->isTransparent());
        }
        const std::string first = shown[0]->getMesh()->getName();
        for (CamMeshVisual* v : shown)
            Scene::Get()->deleteVisual(v);
        EXPECT_FALSE(Ogre::MeshManager::getSingleton().resourceExists(first, Ogre::RGN_DEFAULT))
            << "the GPU mesh goes with its visual";
        EXPECT_TRUE(camMeshVisuals().empty());
    });
}
} // namespace cam_mesh_view_test
