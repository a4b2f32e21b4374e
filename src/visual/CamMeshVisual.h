#pragma once

#include "visual/Visual.h"

#include <memory>

namespace cadcam {
template <typename T>
class TMesh;
}

namespace Ogre {
class Entity;
}

namespace vtl::visual {

class Mesh;

// A mesh of the CAM kernel shown as a translucent green surface, to inspect
// what the machining code works on. It owns its mesh record and GPU mesh,
// so every preview shows its own geometry and frees it with the visual.
class CamMeshVisual : public Visual
{
public:
    CamMeshVisual(std::unique_ptr<Mesh> mesh, Visual* parent);
    ~CamMeshVisual() override;

    const Mesh* getMesh() const { return mesh.get(); }
    Ogre::Entity* getEntity() const { return entity; }

private:
    friend Visual* CreateCamMeshVisual(const cadcam::TMesh<double>& mesh, Visual* parent);

    std::unique_ptr<Mesh> mesh;
    Ogre::Entity* entity = nullptr;
};

// Uploads the mesh and shows it under the parent; registered nowhere.
Visual* CreateCamMeshVisual(const cadcam::TMesh<double>& mesh, Visual* parent);

} // namespace vtl::visual
