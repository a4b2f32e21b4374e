/*
 * Builds, recolours and removes the paint layers on mesh and solid bodies and keeps their meshes
 * in step with Ogre. The public Scene operations only queue render tasks, which look the visual up
 * by id and walk its subtree. The first spray on a body builds a layer: its mesh is registered,
 * uploaded under its name and then shown through an entity, in that order. Later sprays add their
 * id to that layer, and a removal takes an id off a shared layer or deletes one with fewer than
 * two. Colour edits pass through the mesh's list of changed vertices, which the upload reads and
 * empties.
 */
#include "visual/PaintVisual.h"

#include "selection/VisualSelection.h"

#include "visual/MeshManager.h"
#include "visual/Scene.h"
#include "visual/Visuals.h"
#include "visual/VisualType.h"

#include <Ogre.h>

#include <algorithm>
#include <cassert>
#include <deque>

namespace vtl::visual {

namespace {

// The visual and its descendants, breadth-first; `visit` returning false
// keeps the walk out of that visual's children.
template <typename F>
void walkBreadthFirst(Visual* start, F&& visit)
{
    std::deque<Visual*> queue{start};
    while (!queue.empty()) {
        Visual* v = queue.front();
        queue.pop_front();
        // The children are read only after the visit: a visitor may delete v, provided it returns
        // false, and children it adds to v are walked too. The siblings of v are queued already,
        // so deleting v disturbs no loop over its parent's children.
        if (!visit(v))
            continue;
        for (Visual* child : v->getChildren())
            queue.push_back(child);
    }
}

// Looks at direct children only, as Build hangs the layer straight under its body; null means the
// body has no paint yet.
PaintVisual* paintLayerOf(Visual* body)
{
    for (Visual* child : body->getChildren())
        if (child->isType(VisualType::Paint))
            return static_cast<PaintVisual*>(child);
    return nullptr;
}

} // namespace

// The name has to be final and unused by now: it is the key here, in Ogre and in later colour
// updates.
void MeshManager::addPaintMesh(PaintMesh* mesh)
{
    assert(!meshes.contains(mesh->getName()) && "!meshes.contains(mesh->getName())");
    meshes.emplace(mesh->getName(), mesh);
    paintMeshNames.insert(mesh->getName());
    loadToGpu(mesh);
}

// Makes the Ogre mesh from the CPU copy as one submesh with vertices of its own. A name Ogre
// already knows returns at once, so a repeated call refreshes nothing.
void MeshManager::loadToGpu(const PaintMesh* mesh)
{
    auto& ogreMeshes = Ogre::MeshManager::getSingleton();
    if (ogreMeshes.resourceExists(mesh->getName(), Ogre::RGN_DEFAULT))
        return;
    Ogre::MeshPtr ogreMesh = ogreMeshes.createManual(mesh->getName(), Ogre::RGN_DEFAULT);
    Ogre::SubMesh* sub = ogreMesh->createSubMesh();
    sub->useSharedVertices = false;
    sub->operationType = Ogre::RenderOperation::OT_TRIANGLE_LIST;
    sub->vertexData = new Ogre::VertexData();
    assert(mesh->hasNormal() && mesh->hasColor() && "mesh->hasNormal() && mesh->hasColor()");
    // Geometry never changes after the upload; the paint colours do, so they
    // sit in a buffer of their own that an update writes vertex by vertex.
    Ogre::VertexDeclaration* declaration = sub->vertexData->vertexDeclaration;
    // Source 0 packs position and normal into 24 bytes, the normal starting at byte 12; source 1
    // holds just the four colour floats, 16 bytes.
    declaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    declaration->addElement(0, 12, Ogre::VET_FLOAT3, Ogre::VES_NORMAL);
    declaration->addElement(1, 0, Ogre::VET_FLOAT4, Ogre::VES_DIFFUSE);
    const std::size_t vertexCount = mesh->getVertexCount();
    sub->vertexData->vertexCount = vertexCount;
    auto& buffers = Ogre::HardwareBufferManager::getSingleton();
    // An empty mesh still gets room for one element, so no buffer of size zero is requested; the
    // counts used for drawing stay 0.
    auto geometry = buffers.createVertexBuffer(declaration->getVertexSize(0), std::max<std::size_t>(vertexCount, 1),
                                               Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, false);
    auto colours = buffers.createVertexBuffer(declaration->getVertexSize(1), std::max<std::size_t>(vertexCount, 1),
                                              Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY, false);
    sub->vertexData->vertexBufferBinding->setBinding(0, geometry);
    sub->vertexData->vertexBufferBinding->setBinding(1, colours);
    sub->indexData->indexCount = mesh->getIndexCount();
    auto indexBuffer = buffers.createIndexBuffer(Ogre::HardwareIndexBuffer::IT_32BIT,
                                                 std::max<std::size_t>(mesh->getIndexCount(), 1),
                                                 Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, false);
    sub->indexData->indexBuffer = indexBuffer;
    auto* out = static_cast<float*>(geometry->lock(Ogre::HardwareBuffer::HBL_DISCARD));
    auto* paint = static_cast<float*>(colours->lock(Ogre::HardwareBuffer::HBL_DISCARD));
    auto* indices = static_cast<std::uint32_t*>(indexBuffer->lock(Ogre::HardwareBuffer::HBL_DISCARD));
    for (unsigned i = 0; i < vertexCount; ++i) {
        const auto& v = mesh->vertices[i];
        *out++ = v.x;
        *out++ = v.y;
        *out++ = v.z;
        for (float c : mesh->normals[i])
            *out++ = c;
        for (unsigned k = 0; k < 4; ++k)
            *paint++ = mesh->color(i)[k];
    }
    std::copy(mesh->indices.begin(), mesh->indices.end(), indices);
    geometry->unlock();
    colours->unlock();
    indexBuffer->unlock();
    const Box& box = mesh->getBoundingBox();
    // Ogre works out no bounds for a manual mesh but culls by them, so they are set from the
    // mesh's own box.
    ogreMesh->_setBounds(Ogre::AxisAlignedBox(box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z), false);
    ogreMesh->load();
}

// Uploads the colours of the listed vertices only and empties the list, so the next call sends
// just what changed since.
void MeshManager::updatePaintMeshColor(PaintMesh& mesh)
{
    std::vector<std::uint32_t>& changed = mesh.getChangedColorIndexes();
    if (changed.empty())
        return;
    Ogre::MeshPtr ogreMesh = Ogre::MeshManager::getSingleton().getByName(mesh.getName(), Ogre::RGN_AUTODETECT);
    if (!ogreMesh) {
        // With no Ogre mesh to update the list can go, since loadToGpu writes the current colour
        // of every vertex when it makes one.
        changed.clear();
        return;
    }
    Ogre::VertexData* data = ogreMesh->getSubMesh(0)->vertexData;
    const Ogre::VertexElement* element = data->vertexDeclaration->findElementBySemantic(Ogre::VES_DIFFUSE);
    assert(element);
    const auto& buffer = data->vertexBufferBinding->getBuffer(element->getSource());
    // Ogre gives sizes in bytes and the loop indexes floats, hence the division by 4. With the
    // layout of loadToGpu the stride is 16 / 4 = 4 and the offset 0, so vertex 7 starts at float
    // 28.
    const std::size_t stride = data->vertexDeclaration->getVertexSize(element->getSource()) / 4;
    const std::size_t offset = element->getOffset() / 4;
    // Not discarding: the colours of the vertices left out stay as they are.
    auto* out = static_cast<float*>(buffer->lock(Ogre::HardwareBuffer::HBL_WRITE_ONLY));
    for (std::uint32_t i : changed)
        for (unsigned k = 0; k < 4; ++k)
            out[i * stride + offset + k] = mesh.color(i)[k];
    changed.clear();
    buffer->unlock();
}

PaintVisual::PaintVisual(Visual* parent, std::uint32_t sprayId) : Visual("paint", parent)
{
    setType(VisualType::Paint);
    addSprayRef(sprayId);
}

void PaintVisual::Build(Visual* parent, std::uint32_t sprayId)
{
    assert(parent->isType({VisualType::Mesh, VisualType::Solid}) && "parent->isType(VisualType::Mesh, VisualType::Solid)");
    auto* body = dynamic_cast<FacetVisual*>(parent);
    std::unique_ptr<PaintMesh> mesh = body ? MeshManager::Get()->createPaintMesh(body) : nullptr;
    // A parent that is no FacetVisual, or one that yields no mesh, ends here before any visual has
    // been made.
    if (!mesh)
        return;
    auto* visual = new PaintVisual(parent, sprayId);
    Scene::Get()->registerVisual(visual);
    // The layer's mesh is named after the body's, so it gets the layer's id to stay unique.
    mesh->setName(mesh->getName() + std::to_string(visual->getId()));
    visual->setMesh(mesh.release());
    MeshManager::Get()->addPaintMesh(visual->getMesh());
    // The entity finds its mesh by name, so the upload in addPaintMesh has to come first.
    visual->entity = Scene::Get()->GetSceneManager()->createEntity(visual->mesh->getName(), visual->mesh->getName(),
                                                                   Ogre::RGN_AUTODETECT);
    visual->attachObject(visual->entity);
    visual->setMaterial("Spray", "", "");
    // Pickable, never sensed: a sensor meets the body under the paint.
    selection::VisualSelection::Get()->addMeshVisual(visual, false, false);
}

PaintVisual::PaintVisual(const PaintVisual& other) : Visual(other), sprayRefs(other.sprayRefs), mesh(other.mesh),
    entity(other.entity), paintColor(other.paintColor)
{
    copied = true;
}

PaintVisual& PaintVisual::operator=(const PaintVisual& other)
{
    if (this == &other)
        return *this;
    Visual::operator=(other);
    sprayRefs = other.sprayRefs;
    mesh = other.mesh;
    entity = other.entity;
    paintColor = other.paintColor;
    copied = true;
    return *this;
}

PaintVisual::~PaintVisual()
{
    if (copied)
        return;
    // The entity uses the mesh, so it goes before the mesh is deleted.
    MeshManager::FreeOwnMesh(entity, {});
    if (mesh)
        MeshManager::Get()->deleteMesh(mesh);
}

void PaintVisual::reset()
{
    for (unsigned i = 0; i < mesh->getVertexCount(); ++i) {
        Color c = mesh->color(i);
        c[3] = 0;
        mesh->setColor(i, c);
    }
    MeshManager::updatePaintMeshColor(*mesh);
}

void PaintVisual::removeSprayRef(std::uint32_t id) { std::erase(sprayRefs, id); }

void Scene::createPaintVisual(std::uint32_t sprayId, std::uint32_t visualId)
{
    // The task carries ids rather than a pointer, because the visual may be gone by the time it
    // runs; doCreatePaintVisual checks for that.
    addRenderTask([this, sprayId, visualId] { doCreatePaintVisual(sprayId, visualId); });
}

void Scene::doCreatePaintVisual(std::uint32_t sprayId, std::uint32_t visualId)
{
    if (!HasVisual(visualId))
        return;
    // Each mesh or solid body in the subtree is handled on its own: it gains the spray's id on its
    // layer, or Build tries to make one.
    walkBreadthFirst(GetVisual(visualId), [sprayId](Visual* v) {
        if (v->isType({VisualType::Mesh, VisualType::Solid})) {
            if (PaintVisual* layer = paintLayerOf(v))
                layer->addSprayRef(sprayId);
            else
                PaintVisual::Build(v, sprayId);
        }
        return true;
    });
}

void Scene::removePaintVisual(std::uint32_t sprayId, std::uint32_t visualId)
{
    addRenderTask([this, sprayId, visualId] { doRemovePaintVisual(sprayId, visualId); });
}

void Scene::doRemovePaintVisual(std::uint32_t sprayId, std::uint32_t visualId)
{
    if (!HasVisual(visualId))
        return;
    walkBreadthFirst(GetVisual(visualId), [this, sprayId](Visual* v) {
        if (!v->isType(VisualType::Paint))
            return true;
        // A layer that one spray at most still holds goes, whichever spray
        // is named; a shared one only loses this spray.
        auto* layer = static_cast<PaintVisual*>(v);
        // With refs {3, 5}, removing 3 leaves {5}; the next removal that reaches this layer
        // deletes it.
        if (layer->getSprayRefsCount() < 2)
            deleteVisual(layer);
        else
            layer->removeSprayRef(sprayId);
        // The layer may be deleted by now, so the walk must not ask it for children.
        return false;
    });
}

void Scene::setPaintColor(std::uint32_t visualId, float r, float g, float b)
{
    addRenderTask([this, visualId, r, g, b] { doSetPaintColor(visualId, r, g, b); });
}

// Sets the stored paint colour of the layers only; the vertex colours in their meshes are left
// alone.
void Scene::doSetPaintColor(std::uint32_t visualId, float r, float g, float b)
{
    if (!HasVisual(visualId))
        return;
    walkBreadthFirst(GetVisual(visualId), [r, g, b](Visual* v) {
        if (v->isType(VisualType::Paint))
            static_cast<PaintVisual*>(v)->setPaintColor(r, g, b);
        return true;
    });
}

} // namespace vtl::visual
