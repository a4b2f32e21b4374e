/*
 * Turns a CAM kernel mesh into a visual with its own uniquely named mesh. Loading copies points,
 * normals and indices in single precision and uploads them if there are triangles;
 * CreateCamMeshVisual then builds an entity that finds the mesh by that name. The visual keeps
 * both, and its destructor hands them to FreeOwnMesh.
 */
#include "visual/CamMeshVisual.h"

#include "visual/MeshManager.h"
#include "visual/Scene.h"

#include "cadcam/TMesh.h"

#include <Ogre.h>

#include <atomic>

namespace vtl::visual {

std::unique_ptr<Mesh> MeshManager::loadCamMesh(const cadcam::TMesh<double>& camMesh)
{
    // One name per preview: two previews never share or free each other's mesh.
    static std::atomic<std::uint64_t> counter{0};
    auto mesh = std::make_unique<Mesh>("__UNIQUE_PREVIEW_CAM_MESH__" + std::to_string(++counter));
    const auto& points = *camMesh.GetPoints();
    const auto& triangles = *camMesh.GetTriangles();
    mesh->vertices.reserve(points.size());
    for (const auto& p : points)
        mesh->addVertex(float(p.GetX()), float(p.GetY()), float(p.GetZ()));
    // Kernel normals are used only when they match the points one to one, since each vertex takes
    // the normal at its own index.
    if (camMesh.GetNormalCount() == points.size()) {
        for (const auto& n : *camMesh.GetNormals())
            mesh->addNormal(float(n.GetX()), float(n.GetY()), float(n.GetZ()));
    } else {
        // Without one normal per point the surface is lit by its face normals.
        std::vector<cadcam::TPoint3d<double>> sums(points.size());
        for (const auto& t : triangles) {
            const auto& p0 = points[t.GetPointIndex(0)];
            const auto& p1 = points[t.GetPointIndex(1)];
            const auto& p2 = points[t.GetPointIndex(2)];
            // The cross product's length is twice the triangle's area, so larger triangles weigh
            // more in the sum at a shared point.
            const auto n = Cross(p1 - p0, p2 - p1);
            for (int k = 0; k < 3; ++k)
                sums[t.GetPointIndex(k)] += n;
        }
        for (const auto& n : sums) {
            const double length = n.GetLength();
            // A point in no triangle, or only in degenerate ones, has a zero sum; it keeps a zero
            // normal instead of a division by zero.
            const double s = length > 0 ? 1.0 / length : 0.0;
            mesh->addNormal(float(n.GetX() * s), float(n.GetY() * s), float(n.GetZ() * s));
        }
    }
    mesh->indices.reserve(triangles.size() * 3);
    for (const auto& t : triangles)
        for (int k = 0; k < 3; ++k)
            mesh->addIndex(t.GetPointIndex(k));
    if (!triangles.empty())
        loadToGpu(mesh.get());
    return mesh;
}

CamMeshVisual::CamMeshVisual(std::unique_ptr<Mesh> mesh_, Visual* parent) : Visual(parent), mesh(std::move(mesh_)) {}

// Releases the entity before the mesh it was created from. Either part may be absent: a null
// entity or an empty name skips its step.
void MeshManager::FreeOwnMesh(Ogre::Entity* entity, const std::string& meshName)
{
    if (entity) {
        if (entity->getParentSceneNode())
            entity->getParentSceneNode()->detachObject(entity);
        entity->_getManager()->destroyEntity(entity);
    }
    if (!meshName.empty())
        Ogre::MeshManager::getSingleton().remove(meshName, Ogre::RGN_AUTODETECT);
}

// Members are destroyed after this body, so the mesh can still be asked for its name.
CamMeshVisual::~CamMeshVisual() { MeshManager::FreeOwnMesh(entity, mesh ? mesh->getName() : std::string()); }

Visual* CreateCamMeshVisual(const cadcam::TMesh<double>& camMesh, Visual* parent)
{
    auto* visual = new CamMeshVisual(MeshManager::loadCamMesh(camMesh), parent);
    // loadCamMesh uploaded nothing for a mesh without triangles, so there is no mesh to build an
    // entity from; the visual is returned with a null entity.
    if (visual->mesh->getTriangleCount() == 0)
        return visual;
    Ogre::SceneManager* manager = Scene::Get()->GetSceneManager();
    visual->entity = manager->createEntity("CAM_MESH_ENTITY" + std::to_string(visual->getId()),
                                           visual->mesh->getName(), Ogre::RGN_AUTODETECT);
    visual->attachObject(visual->entity);
    visual->setMaterial("MeshBody", "MeshBody", "MeshBody");
    // Custom parameters belong to each sub-entity, so the translucent green is set on every one.
    for (unsigned i = 0; i < visual->entity->getNumSubEntities(); ++i)
        visual->entity->getSubEntity(i)->setCustomParameter(0, Ogre::Vector4(0, 1, 0, 0.25f));
    return visual;
}

} // namespace vtl::visual
