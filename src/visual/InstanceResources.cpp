#include "visual/InstanceResources.h"

#include "visual/Scene.h"

#include <Ogre.h>
#include <OgreInstanceBatch.h>
#include <OgreInstanceManager.h>
#include <OgreInstancedEntity.h>

#include <stdexcept>

namespace vtl::visual {

namespace {

constexpr const char* FrameMesh = "VTL_FrameMesh";
constexpr std::uint16_t InstanceFlags = 19;  // 16-bit indices, best-fit texture, one weight

// OGRE's instance batches only build from triangle lists. The frame mesh is
// its three axes' six end points, so it is declared as two triangles over
// those points for the build, and each of its batches draws them as the line
// list they are.
struct BatchAccess : Ogre::InstanceBatch
{
    static Ogre::RenderOperation Ogre::InstanceBatch::*operation() { return &BatchAccess::mRenderOperation; }
    // Every batch of the hardware technique draws from vertex data of its
    // own, but OGRE 1.12 marks it as the batch's to delete only in a
    // manager's first batch: each later one (built from the first) would
    // leak its copy when the clean-up deletes it.
    static bool Ogre::InstanceBatch::*ownsVertexData() { return &BatchAccess::mRemoveOwnVertexData; }
};

void prepareFrameMesh()
{
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().getByName(FrameMesh, Ogre::RGN_DEFAULT);
    if (!mesh)
        throw std::runtime_error("the frame mesh \"VTL_FrameMesh\" is missing");
    Ogre::SubMesh* sub = mesh->getSubMesh(0);
    if (sub->operationType == Ogre::RenderOperation::OT_TRIANGLE_LIST)
        return;
    const std::uint16_t indices[6] = {0, 1, 2, 3, 4, 5};
    auto buffer = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
        Ogre::HardwareIndexBuffer::IT_16BIT, 6, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, false);
    buffer->writeData(0, sizeof indices, indices, true);
    sub->indexData->indexBuffer = buffer;
    sub->indexData->indexStart = 0;
    sub->indexData->indexCount = 6;
    sub->operationType = Ogre::RenderOperation::OT_TRIANGLE_LIST;
}

} // namespace

void Scene::createInstanceManagers()
{
    Ogre::SceneManager* scene = GetSceneManager();
    prepareFrameMesh();
    const auto technique = Ogre::InstanceManager::HWInstancingBasic;
    const std::pair<const char*, const char*> frames[3] = {{"VTL_FrameInstanceManager", "VTL_FrameInstanceManager"},
                                                           {"InstanceRobTargetHighlight", "RobTargetHighlight"},
                                                           {"InstanceRobTargetSelected", "RobTargetSelected"}};
    for (const auto& [key, ogreName] : frames)
        instanceManagers[key] =
            scene->createInstanceManager(ogreName, FrameMesh, Ogre::RGN_DEFAULT, technique, 5000, InstanceFlags, 0);
    instanceManagers["InstancePathArrow"] =
        scene->createInstanceManager("PathArrow", "path_arrow_head", Ogre::RGN_DEFAULT, technique, 500, InstanceFlags, 0);
}

Ogre::InstanceManager* Scene::GetInstanceMgr(const std::string& managerName)
{
    return Get()->instanceManagers.at(managerName);
}

void Scene::cleanupInstanceBatches()
{
    addRenderTask([this] {
        for (auto& [key, manager] : instanceManagers)
            manager->cleanupEmptyBatches();
    });
}

Ogre::InstancedEntity* CreateInstance(const std::string& manager, const std::string& material)
{
    Ogre::InstancedEntity* entity = Scene::GetInstanceMgr(manager)->createInstancedEntity(material);
    Ogre::InstanceBatch* batch = entity->_getOwner();
    batch->*BatchAccess::ownsVertexData() = true;
    if (manager != "InstancePathArrow")
        (batch->*BatchAccess::operation()).operationType = Ogre::RenderOperation::OT_LINE_LIST;
    batch->setRenderQueueGroup(60);
    return entity;
}

void DestroyInstance(Ogre::InstancedEntity* entity)
{
    if (!entity)
        return;
    if (Ogre::SceneNode* node = entity->getParentSceneNode())
        node->detachObject(entity);
    entity->_getOwner()->removeInstancedEntity(entity);
}

} // namespace vtl::visual
