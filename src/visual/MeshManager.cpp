/*
 * Keeps mesh records by name in two maps, one for the built-in meshes and one for loaded or added
 * ones, and uploads them as OGRE meshes of the same name. Records enter through registerGlobal,
 * loadStl or addMesh, and loadToGpu then builds the vertex and index buffers unless OGRE already
 * has that name. The maps hold raw pointers that they own, so a record leaves the second map only
 * together with its OGRE mesh, in deleteMesh. STL meshes reach that point when releaseStl counts
 * their last user out.
 */
#include "visual/MeshManager.h"

#include "visual/STLLoader.h"

#include <Ogre.h>

#include <cassert>
#include <ostream>
#include <stdexcept>

namespace vtl::visual {

namespace {
MeshManager* theManager = nullptr;
}

MeshManager::MeshManager()
{
    // Set before the built-ins are made, so Get() already answers while they are being built.
    theManager = this;
    createGlobleMeshes();
}

MeshManager* MeshManager::Get() { return theManager; }

std::ostream& operator<<(std::ostream& out, const Mesh& mesh)
{
    return out << "Vertex number: " << mesh.getVertexCount() << "\nTriangle number: " << mesh.getTriangleCount()
               << "\n";
}

// The name must be registered; ask hasMesh first, as releaseStl does. getGlobalMesh, in contrast,
// returns null for an unknown name.
Mesh* MeshManager::getMesh(const std::string& name) const
{
    auto it = meshes.find(name);
    assert(it != meshes.end());
    return it->second;
}

Mesh* MeshManager::getGlobalMesh(const std::string& name) const
{
    auto it = globalMeshes.find(name);
    return it == globalMeshes.end() ? nullptr : it->second;
}

// Ownership passes to the map only when the name was free. Otherwise the new mesh is destroyed on
// return and the caller gets the earlier record, so callers must go on with the returned pointer.
Mesh* MeshManager::registerGlobal(std::unique_ptr<Mesh> mesh)
{
    auto [it, inserted] = globalMeshes.emplace(mesh->getName(), mesh.get());
    if (inserted)
        mesh.release();
    return it->second;
}

Mesh* MeshManager::addGlobalMesh(std::unique_ptr<Mesh> mesh)
{
    Mesh* record = registerGlobal(std::move(mesh));
    loadToGpu(record);
    return record;
}

Mesh* MeshManager::loadStl(const std::string& uri)
{
    if (!uri.ends_with(".stl") && !uri.ends_with(".STL"))
        throw std::runtime_error("Not stl file");
    if (auto it = meshes.find(uri); it != meshes.end())
        return it->second;
    std::unique_ptr<Mesh> mesh = ReadStl(uri);
    // The record takes the URI as its name because deleteMesh finds both the map entry and the
    // OGRE mesh by getName().
    mesh->setName(uri);
    Mesh* record = mesh.release();
    meshes.emplace(uri, record);
    loadToGpu(record);
    return record;
}

// Takes the mesh over only when its name is free; otherwise it is neither stored nor uploaded.
void MeshManager::addMesh(Mesh* mesh)
{
    if (meshes.emplace(mesh->getName(), mesh).second)
        loadToGpu(mesh);
}

// After two acquireStl calls the first release only lowers the count to 1, and the second frees
// the mesh. A name without a count is ignored. The count is kept apart from the record, hence the
// hasMesh test.
void MeshManager::releaseStl(const std::string& name)
{
    auto it = stlUsers.find(name);
    if (it == stlUsers.end() || --it->second > 0)
        return;
    stlUsers.erase(it);
    if (hasMesh(name))
        deleteMesh(getMesh(name));
}

void MeshManager::deleteMesh(Mesh* mesh)
{
    auto it = meshes.find(mesh->getName());
    assert(it != meshes.end());
    meshes.erase(it);
    Ogre::MeshManager::getSingleton().remove(mesh->getName(), Ogre::RGN_AUTODETECT);
    // Mesh has no virtual destructor, so a paint mesh must be deleted as PaintMesh; the name set
    // tells which type the pointer really has. The record goes last because its name is needed up
    // to here.
    if (paintMeshNames.erase(mesh->getName()) > 0)
        delete static_cast<PaintMesh*>(mesh);
    else
        delete mesh;
}

void MeshManager::loadToGpu(const Mesh* mesh)
{
    auto& ogreMeshes = Ogre::MeshManager::getSingleton();
    // An existing OGRE mesh is kept as it is, so changes made to a record after its upload do not
    // reach the GPU through this call.
    if (ogreMeshes.resourceExists(mesh->getName(), Ogre::RGN_DEFAULT))
        return;
    Ogre::MeshPtr ogreMesh = ogreMeshes.createManual(mesh->getName(), Ogre::RGN_DEFAULT);
    Ogre::SubMesh* sub = ogreMesh->createSubMesh();
    sub->useSharedVertices = false;
    sub->operationType = Ogre::RenderOperation::OT_TRIANGLE_LIST;
    sub->vertexData = new Ogre::VertexData();
    Ogre::VertexDeclaration* declaration = sub->vertexData->vertexDeclaration;
    // One interleaved buffer: 12 bytes of position, then 12 each for normal and colour where
    // present. A vertex with a normal but no colour takes 24 bytes.
    std::size_t offset = 0;
    declaration->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    offset += 12;
    if (mesh->hasNormal()) {
        declaration->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_NORMAL);
        offset += 12;
    }
    if (mesh->hasColor())
        declaration->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_DIFFUSE);

    const std::size_t vertexCount = mesh->getVertexCount();
    sub->vertexData->vertexCount = vertexCount;
    auto& buffers = Ogre::HardwareBufferManager::getSingleton();
    // Buffers get room for at least one element so that an empty mesh still has valid ones; the
    // counts set on the submesh stay at zero.
    auto vertexBuffer = buffers.createVertexBuffer(declaration->getVertexSize(0), std::max<std::size_t>(vertexCount, 1),
                                                   Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, false);
    sub->vertexData->vertexBufferBinding->setBinding(0, vertexBuffer);
    const std::size_t indexCount = mesh->getIndexCount();
    sub->indexData->indexCount = indexCount;
    auto indexBuffer = buffers.createIndexBuffer(Ogre::HardwareIndexBuffer::IT_32BIT,
                                                 std::max<std::size_t>(indexCount, 1),
                                                 Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, false);
    sub->indexData->indexBuffer = indexBuffer;

    auto* out = static_cast<float*>(vertexBuffer->lock(Ogre::HardwareBuffer::HBL_DISCARD));
    // Writes the floats in the order declared above; normals and colours, when present, must have
    // one entry per vertex.
    for (std::size_t i = 0; i < vertexCount; ++i) {
        const auto& v = mesh->vertices[i];
        *out++ = v.x;
        *out++ = v.y;
        *out++ = v.z;
        if (mesh->hasNormal())
            for (float c : mesh->normals[i])
                *out++ = c;
        if (mesh->hasColor())
            for (float c : mesh->colors[i])
                *out++ = c;
    }
    vertexBuffer->unlock();
    auto* indices = static_cast<std::uint32_t*>(indexBuffer->lock(Ogre::HardwareBuffer::HBL_DISCARD));
    std::copy(mesh->indices.begin(), mesh->indices.end(), indices);
    indexBuffer->unlock();

    // OGRE does not work out the bounds of a manual mesh, and it culls by them. A mesh without
    // valid bounds gets the null box.
    const Box& box = mesh->getBoundingBox();
    if (box.isValid())
        ogreMesh->_setBounds(Ogre::AxisAlignedBox(box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z),
                             false);
    else
        ogreMesh->_setBounds(Ogre::AxisAlignedBox::BOX_NULL, false);
    ogreMesh->load();
}

} // namespace vtl::visual
