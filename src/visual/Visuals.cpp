/*
 * Builds and colours the visuals of layout objects: axis frames, STL and shape bodies, point
 * clouds, and the parts, assemblies, links and mechanisms that hold them. A Build call typically
 * creates the visual, registers it with the scene, draws it, gives it materials and offers it to
 * the selection; parents that are looked up by id have to be registered first. Select, highlight
 * and reset calls run down from containers to bodies, which change materials, while frames switch
 * the materials of their axis lines. Solids and clouds rebuild what they draw when hidden faces or
 * selected points change.
 */
#include "visual/Visuals.h"

#include "visual/CurveVisuals.h"
#include "visual/Detectable.h"
#include "visual/EnvelopeVisuals.h"

#include "visual/FloatPose.h"
#include "visual/Mesh.h"
#include "visual/MeshManager.h"
#include "visual/Scene.h"

#include "common/AppLogger.h"
#include "geometry/BodyColorTool.h"
#include "geometry/Mesh.h"
#include "layout/Body.h"
#include "layout/Joint.h"
#include "layout/Link.h"
#include "layout/Manipulator.h"
#include "layout/Mechanism.h"
#include "layout/Part.h"
#include "layout/PointCloud.h"
#include "layout/Tool.h"
#include "layout/ToolFrame.h"
#include "layout/Device.h"
#include "layout/DeviceFrame.h"
#include "layout/Wrist.h"
#include "sdformat/Element.h"
#include "sdformat/SdfContainer.h"
#include "sdformat/SdfManager.h"
#include "selection/VisualSelection.h"

#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <Ogre.h>

#include <algorithm>
#include <cassert>
#include <iostream>
#include <stdexcept>

namespace vtl::visual {

namespace {

Ogre::SceneManager* visualsSceneManager() { return Scene::Get()->GetSceneManager(); }

// Custom parameter 0 carries the colour to the shader; it is set on each sub-entity because OGRE
// keeps these parameters per renderable.
void setEntityColour(Ogre::Entity* entity, const Ogre::Vector4& colour)
{
    for (auto* sub : entity->getSubEntities())
        sub->setCustomParameter(0, colour);
}

// Detaches and destroys the entity, if any, and forgets it.
void dropEntity(Ogre::Entity*& entity)
{
    if (!entity)
        return;
    if (entity->getParentSceneNode())
        entity->getParentSceneNode()->detachObject(entity);
    visualsSceneManager()->destroyEntity(entity);
    entity = nullptr;
}

} // namespace

// ---------------------------------------------------------------- lines

LineVisual::~LineVisual()
{
    // The lines are owned here. They leave their node before they are deleted, while it still
    // exists: the base destructor destroys it only afterwards.
    for (DynamicLines* line : lines) {
        if (line->getParentSceneNode())
            line->getParentSceneNode()->detachObject(line);
        delete line;
    }
}

// The new line has no points yet: the caller adds them and then calls update() to have them drawn.
DynamicLines* LineVisual::createDynamicLine(RenderOpType type)
{
    auto* line = new DynamicLines(type);
    lines.push_back(line);
    attachObject(line);
    return line;
}

void LineVisual::update()
{
    // Hidden lines are skipped, so points changed while hidden need an update() after the visual
    // is shown again.
    if (!isVisible())
        return;
    for (DynamicLines* line : lines)
        line->update();
}

// Null points give an empty strip. The three material names are the same, so selecting or
// highlighting the preview does not change its look.
LineVisual* LineVisual::Build(Visual* parent, const std::vector<rob::PosTemplate<float>>* points)
{
    auto* visual = new LineVisual("previewedCurveVisual", parent);
    DynamicLines* strip = visual->createDynamicLine(RenderOpType::LineStrip);
    if (points)
        for (const auto& p : *points)
            strip->addPoint(p.x, p.y, p.z);
    visual->update();
    visual->setMaterial("PreviewCurve", "PreviewCurve", "PreviewCurve");
    return visual;
}

// Sizes come from the scene settings at the time of the call. Kinds not listed stop a debug build
// at the assert and take frameSize otherwise.
std::uint32_t FrameVisual::FrameSizeOfType(VisualType kind)
{
    const SceneSettings& s = Scene::Get()->getSettings();
    switch (kind) {
    case VisualType::Frame:
        return s.frameSize;
    case VisualType::Tcp:
        return s.tcpFrameSize;
    case VisualType::RobTarget:
        return s.instanceFrameSize;
    case VisualType::JointTarget:
        return s.jointTargetFrameSize;
    case VisualType::UFrame:
    case VisualType::OFrame:
        return s.wobjFrameSize;
    default:
        assert(0);
        return s.frameSize;
    }
}

// The id passed in replaces the one the base constructor set. The axis length depends on the type,
// so the type is settled before the size is read. An empty name is made from the id: frame 12
// starts with __FRAME_12__.
FrameVisual::FrameVisual(Visual* parent, unsigned frameId, const std::string& name, VisualType kind)
    : LineVisual(name.empty() ? "__FRAME_" + std::to_string(frameId) + "__" : name, parent)
{
    id = frameId;
    type = kind == VisualType::None ? VisualType::Frame : kind;
    const auto size = float(FrameSizeOfType(type));
    buildAxes({0, size});
}

FrameVisual::FrameVisual(Visual* parent, float size) : LineVisual(parent)
{
    type = VisualType::Frame;
    buildAxes({0, size});
}

// Draws dashed axes. With count dashes of 1.618 steps and count - 1 gaps of one step, an axis
// takes 2.618 * count - 1 steps. Size 100 and count 3 give a step of 14.59 and, with points cut to
// whole numbers, the dashes 0 to 23, 37 to 60 and 74 to 100. The last point is size itself, so the
// cutting does not shorten the axis. A count of 0 is taken as 1, a solid line.
FrameVisual::FrameVisual(Visual* parent, const std::string& name, VisualType kind, unsigned count)
    : LineVisual(name, parent)
{
    type = kind == VisualType::None ? VisualType::Frame : kind;
    const std::uint32_t size = FrameSizeOfType(type);
    count = std::max(count, 1u);
    const double step = size / (2.618 * count - 1);
    std::vector<float> along{0};
    std::uint32_t p = 0;
    for (unsigned dash = 1; dash < count; ++dash) {
        p = std::uint32_t(p + 1.618 * step);
        along.push_back(float(p));
        p = std::uint32_t(p + step);
        along.push_back(float(p));
    }
    along.push_back(float(size));
    buildAxes(along);
}

// A LineList draws one segment per pair of points, so along needs an even number of them. The
// three lines must exist before resetAppearance, which sets a material on each; update() comes
// after the points are in.
void FrameVisual::buildAxes(const std::vector<float>& along)
{
    for (int axis = 0; axis < 3; ++axis) {
        axes[axis] = createDynamicLine(RenderOpType::LineList);
        for (const float at : along)
            axes[axis]->addPoint(axis == 0 ? at : 0, axis == 1 ? at : 0, axis == 2 ? at : 0);
    }
    resetAppearance();
    update();
}

void FrameVisual::setAxisMaterials(const char* x, const char* y, const char* z)
{
    const char* names[3] = {x, y, z};
    for (int axis = 0; axis < 3; ++axis)
        axes[axis]->setMaterial(
            Ogre::MaterialManager::getSingleton().getByName(names[axis], Ogre::RGN_AUTODETECT));
}

// Frames use fixed axis materials here and in the two states below, not the names that setMaterial
// stores, so a parent's material handed down does not recolour them.
void FrameVisual::resetAppearance() { setAxisMaterials("RedFrameLine", "GreenFrameLine", "BlueFrameLine"); }
void FrameVisual::setSelected()
{
    setAxisMaterials("RedFrameLineSelected", "GreenFrameLineSelected", "BlueFrameLineSelected");
}
void FrameVisual::setHighlighted() { setAxisMaterials("WhiteFrameLine", "WhiteFrameLine", "WhiteFrameLine"); }

// Point 1 is the far end of an axis built from the two points 0 and size, as frames with solid
// axes are; point 0 stays at the origin.
void FrameVisual::setFrameSize(std::uint32_t size)
{
    for (int axis = 0; axis < 3; ++axis)
        axes[axis]->setPoint(1, {axis == 0 ? float(size) : 0, axis == 1 ? float(size) : 0, axis == 2 ? float(size) : 0});
    update();
}

FrameVisual* FrameVisual::Build(Visual* parent, sdf::SdfNode* node)
{
    auto* frame = new FrameVisual(parent, node->getId(), node->getName(), VisualType::Frame);
    Scene::Get()->registerVisual(frame);
    frame->setPose(toFloatPose(node->getPose()));
    selection::VisualSelection::Get()->addLineVisual(frame);
    return frame;
}

FrameVisual* FrameVisual::Build(Visual* parent, unsigned frameId, const rob::PoseTemplate<float>& pose)
{
    auto* frame = new FrameVisual(parent, frameId, "task frame for controller", VisualType::Frame);
    Scene::Get()->registerVisual(frame);
    frame->setPose(pose);
    return frame;
}

// The frame wears the selected colours from the start, stays hidden until the caller shows it, and
// is neither registered nor added to the selection.
FrameVisual* FrameVisual::Build(Visual* parent, unsigned count)
{
    auto* frame = new FrameVisual(parent, "frame", VisualType::Frame, count);
    frame->setSelected();
    frame->setVisible(false, false);
    return frame;
}

// ---------------------------------------------------------------- meshes

void FacetVisual::setSelected()
{
    // OGRE draws render queue groups in ascending order and RENDER_QUEUE_MAIN is 50, so a selected
    // body is drawn after those in the main group. clearHighlightOrSelect moves it back.
    Visual::setSelected();
    for (Ogre::MovableObject* object : sceneNode->getAttachedObjects())
        object->setRenderQueueGroup(51);
}

void FacetVisual::clearHighlightOrSelect()
{
    Visual::clearHighlightOrSelect();
    for (Ogre::MovableObject* object : sceneNode->getAttachedObjects())
        object->setRenderQueueGroup(Ogre::RENDER_QUEUE_MAIN);
}

MeshVisual::MeshVisual(const std::string& name, Visual* parent) : FacetVisual(name, parent)
{
    type = VisualType::Mesh;
}

MeshVisual::MeshVisual(Visual* parent, sdf::SdfNode* body) : FacetVisual(body, parent) { type = VisualType::Mesh; }

// The entity goes before its mesh is released. Only a visual that took a count gives one back: a
// load that threw did not get as far as setting countedStl, and copies do not count.
MeshVisual::~MeshVisual()
{
    clearMesh();
    if (!copied && countedStl)
        MeshManager::Get()->releaseStl(meshName);
}

void MeshVisual::clearMesh() { dropEntity(entity); }

// Looks for the mesh among the global ones, then among those already held, and loads the STL only
// if both fail. Global meshes are not counted. The visual's id is part of the entity name because
// several visuals can draw one mesh and OGRE wants entity names unique.
Ogre::Entity* MeshVisual::attachMesh(const std::string& name)
{
    meshName = name;
    MeshManager* meshes = MeshManager::Get();
    if (meshes->hasGlobalMesh(name)) {
        mesh = meshes->getGlobalMesh(name);
    } else if (meshes->hasMesh(name)) {
        mesh = meshes->getMesh(name);
    } else {
        mesh = meshes->loadStl(name);
    }
    if (!copied && !meshes->hasGlobalMesh(name)) {
        meshes->acquireStl(name);
        countedStl = true;
    }
    entity = visualsSceneManager()->createEntity(name + std::to_string(id), name, Ogre::RGN_AUTODETECT);
    setEntityColour(entity, Ogre::Vector4(0.8f, 0.8f, 0.8f, 1.0f));
    attachObject(entity);
    return entity;
}

void MeshVisual::setColor(const std::string& color)
{
    setColor(MeshManager::ColorOfText(color, {0.8f, 0.8f, 0.8f}), 1.0f);
}

// Without an entity, as after a failed load, there is nothing to colour and the call does nothing.
void MeshVisual::setColor(const rob::ColorTemplate<float>& color, float alpha)
{
    if (entity)
        setEntityColour(entity, Ogre::Vector4(color[0], color[1], color[2], alpha));
}

void MeshVisual::resetColor()
{
    if (sdf::SdfManager::Exists(id))
        setColor(geometry::BodyColorTool::GetBodyColor(id));
}

// A mesh that cannot be loaded is logged and leaves an empty, registered visual without material
// or selection entry, so the caller can go on with other bodies.
MeshVisual* MeshVisual::Build(Visual* parent, sdf::SdfNode* node)
{
    auto* body = dynamic_cast<layout::Body*>(node);
    auto* visual = new MeshVisual(parent, node);
    Scene::Get()->registerVisual(visual);
    try {
        visual->attachMesh(body ? body->getGeometryUri() : std::string());
    } catch (const std::exception& error) {
        AppLogger::inst().error("cannot draw " + node->getName() + ": " + error.what());
        return visual;
    }
    try {
        visual->setColor(geometry::BodyColorTool::GetBodyColor(node->getElement()));
    } catch (...) {
        // A body refused for its colour leaves nothing behind.
        Scene::Get()->deleteVisual(visual);
        throw;
    }
    // The looks are found by suffix: MeshBody needs MeshBodySelected and MeshBodyHighlighted
    // beside it, and a name without a material leaves the look unchanged.
    const std::string material = body ? body->getMaterialName() : "MeshBody";
    visual->setMaterial(material, material + "Selected", material + "Highlighted");
    selection::VisualSelection::Get()->addMeshVisual(visual, BodyIsDetectable(node), false);
    return visual;
}

std::optional<Visual*> MeshVisual::copy(Visual* parent)
{
    auto* result = new MeshVisual(getName(), parent);
    // Set before attachMesh, which would otherwise take a count on the STL that the destructor of
    // a copy does not give back.
    result->copied = true;
    result->attachMesh(meshName);
    result->setMaterial("TransBody", "TransBody", "TransBody");
    return result;
}

namespace {
template <typename F>
std::uint64_t sumSubMeshes(Ogre::Entity* entity, F&& count)
{
    if (!entity)
        return 0;
    std::uint64_t sum = 0;
    for (auto* sub : entity->getMesh()->getSubMeshes())
        sum += count(sub);
    return sum;
}
} // namespace

// Three indices make a triangle, so 36 indices count as 12; without an entity the sum is 0.
std::uint64_t MeshVisual::getTrianglesNum()
{
    return sumSubMeshes(entity, [](Ogre::SubMesh* sub) { return sub->indexData->indexCount / 3; });
}

// A sub-mesh that uses its mesh's shared vertices has no vertex data of its own and counts as 0.
std::uint64_t MeshVisual::getVerticesNum()
{
    return sumSubMeshes(entity, [](Ogre::SubMesh* sub) { return sub->vertexData ? sub->vertexData->vertexCount : 0; });
}

// ---------------------------------------------------------------- solids

struct SolidVisual::Geometry
{
    TopoDS_Shape shape;
    // Numbers the faces from 1; this is the face number that the hiding and colouring calls take.
    // Index 0 means that a face was not found.
    TopTools_IndexedMapOfShape faces;
};

// meshName is only the base name; getCurrentMeshName gives the name of the mesh to draw. Copies
// pass an empty shape and so have no faces to number.
SolidVisual::SolidVisual(Visual* parent, unsigned solidId, const std::string& name, const TopoDS_Shape& shape)
    : FacetVisual(solidId, name, parent), geometry(std::make_unique<Geometry>())
{
    type = VisualType::Solid;
    geometry->shape = shape;
    TopExp::MapShapes(shape, TopAbs_FACE, geometry->faces);
    meshName = "solid_" + std::to_string(solidId);
}

SolidVisual::~SolidVisual() { destroyEntity(); }

const TopoDS_Shape& SolidVisual::getShape() const { return geometry->shape; }
const SolidVisual::FaceMap& SolidVisual::getFaceMap() const { return geometry->faces; }

// The hidden faces are part of the name, so each state gets a mesh of its own: solid 7 with faces
// 3 and 5 hidden draws solid_7_3_5. They stand in the order of the list, so hiding 5 before 3
// gives another name.
std::string SolidVisual::getCurrentMeshName() const
{
    std::string name = meshName;
    for (std::uint64_t face : hiddenFaces)
        name += "_" + std::to_string(face);
    return name;
}

bool SolidVisual::isFaceVisible(std::uint64_t face) const
{
    return std::find(hiddenFaces.begin(), hiddenFaces.end(), face) == hiddenFaces.end();
}

// Only stores the list; the drawn mesh changes at the next updateMesh().
void SolidVisual::setHiddenFaces(std::vector<std::uint64_t> faces) { hiddenFaces = std::move(faces); }

int SolidVisual::getFaceIndex(const TopoDS_Face& face) const { return getFaceMap().FindIndex(face); }

// Valid numbers run from 1 to the face count; 0, which FindIndex gives for an unknown face, throws
// as well.
TopoDS_Face SolidVisual::getFace(int index) const
{
    const FaceMap& faces = getFaceMap();
    if (index < 1 || index > faces.Extent())
        throw std::out_of_range("face " + std::to_string(index) + " of " + getName() + " does not exist");
    const TopoDS_Shape& shape = faces.FindKey(index);
    return shape.ShapeType() == TopAbs_FACE ? TopoDS::Face(shape) : TopoDS_Face();
}

// The list is changed before updateMesh(), which names the new mesh after it. The mesh is rebuilt
// even if the face already was in the wanted state, but the selection is refreshed only on a real
// change.
void SolidVisual::setFaceVisible(std::uint64_t face, bool visible)
{
    MeshManager::SetFaceColor(this, std::uint32_t(face), getFaceColor(std::uint32_t(face)));
    const auto it = std::find(hiddenFaces.begin(), hiddenFaces.end(), face);
    const bool changed = visible ? it != hiddenFaces.end() : it == hiddenFaces.end();
    if (visible && changed)
        hiddenFaces.erase(it);
    else if (changed)
        hiddenFaces.push_back(face);
    updateMesh();
    // Hidden faces cannot be picked.
    if (auto* selection = selection::VisualSelection::Get(); changed && selection && selection->hasVisual(this))
        selection->updateShapeFaces(this);
}

// Showing the solid also brings back its hidden faces; hiding it keeps the list. With no face
// hidden the mesh is left as it is.
void SolidVisual::setVisible(bool show, bool recursive)
{
    FacetVisual::setVisible(show, recursive);
    if (!show || hiddenFaces.empty())
        return;
    hiddenFaces.clear();
    updateMesh();
    if (auto* selection = selection::VisualSelection::Get(); selection && selection->hasVisual(this))
        selection->updateShapeFaces(this);
}

namespace {
// A negative red channel makes the body shader use the vertex colours.
void useVertexColours(Ogre::Entity* entity) { setEntityColour(entity, Ogre::Vector4(-1, 0, 0, 1)); }
} // namespace

// Removes the mesh under the name it was made with: hiddenFaces may have changed since, so
// getCurrentMeshName can already give the next name. The entity goes first because it uses the
// mesh, and a copy leaves the mesh to its original.
void SolidVisual::destroyEntity()
{
    if (!entity)
        return;
    dropEntity(entity);
    if (!copied)
        MeshManager::Get()->removeOgreMesh(entityMesh);
    entityMesh.clear();
}

// The new entity starts with the materials of its mesh, so the normal look has to be put on again.
void SolidVisual::updateMesh()
{
    destroyEntity();
    attachShapeMesh();
    resetAppearance();
}

void SolidVisual::attachShapeMesh(const ColorInfo* colors, bool reportNoMesh)
{
    // Bodies read from files may come without triangulations.
    bool triangulated = false;
    // One face with a triangulation is enough to skip meshing; the loop stops at the first one
    // found.
    for (int i = 1; i <= geometry->faces.Extent() && !triangulated; ++i) {
        TopLoc_Location location;
        triangulated = !BRep_Tool::Triangulation(TopoDS::Face(geometry->faces(i)), location).IsNull();
    }
    if (!triangulated && geometry->faces.Extent() > 0)
        geometry::MeshForDisplay(geometry->shape);
    try {
        if (colors)
            MeshManager::Get()->loadShape(this, *colors);
        else
            MeshManager::Get()->loadShape(this);
    } catch (const NoTriangleMesh&) {
        // The entity stays null on this path, which Build reads as a body without triangles.
        if (reportNoMesh)
            std::cout << "no mesh: " << getName() << std::endl;
        return;
    }
    entityMesh = getCurrentMeshName();
    entity = visualsSceneManager()->createEntity(getName(), entityMesh, Ogre::RGN_AUTODETECT);
    useVertexColours(entity);
    attachObject(entity);
}

// entityMesh is not set here: copies use this to draw a mesh they do not own.
void SolidVisual::attachEntity(const std::string& name)
{
    meshName = name;
    entity = visualsSceneManager()->createEntity(name + std::to_string(id), name, Ogre::RGN_AUTODETECT);
    useVertexColours(entity);
    attachObject(entity);
}

SolidVisual* SolidVisual::Build(Visual* parent, sdf::SdfNode* node, const TopoDS_Shape& shape)
{
    auto* visual = new SolidVisual(parent, node->getId(), node->getName() + "_" + std::to_string(node->getId()), shape);
    Scene::Get()->registerVisual(visual);
    const bool detectable = BodyIsDetectable(node);
    visual->attachShapeMesh(nullptr, true);
    // A body without triangles stays registered and empty.
    if (!visual->entity)
        return visual;
    // Comes after the check for an entity, so a body without triangles is not offered for picking.
    selection::VisualSelection::Get()->addShape(visual->getShape(), visual, detectable);
    std::string material = node->getElement()->get("visual/material/name", "");
    if (material.empty())
        material = "Body";
    visual->setMaterial(material, material + "Selected", material + "Highlighted");
    // Built after setMaterial, which hands its names down to the children there are and would
    // otherwise give the wire frame the body's material.
    WireFrameVisual::Build(visual, shape);
    return visual;
}

// The visual gets a transient id and is neither registered with the scene nor added to the
// selection.
SolidVisual* SolidVisual::Build(Visual* parent, const TopoDS_Shape& shape, const std::string& name)
{
    auto* visual = new SolidVisual(parent, sdf::SdfManager::GenerateTransientId(), name, shape);
    visual->attachShapeMesh();
    visual->setMaterial("MeshBody", "MeshBodySelected", "MeshBodyHighlighted");
    WireFrameVisual::Build(visual, shape);
    return visual;
}

// Registered under a transient id, which also makes the node name unique. It is added to the
// selection with false where a body's own detectable state would go.
SolidVisual* SolidVisual::Build(Visual* parent, const TopoDS_Shape& shape, const std::string& material,
                                const std::string& selectedMaterial, const std::string& highlightedMaterial)
{
    const unsigned solidId = sdf::SdfManager::GenerateTransientId();
    auto* visual = new SolidVisual(parent, solidId, "Visual_" + std::to_string(solidId), shape);
    Scene::Get()->registerVisual(visual);
    visual->attachShapeMesh();
    selection::VisualSelection::Get()->addShape(visual->getShape(), visual, false);
    visual->setMaterial(material, selectedMaterial, highlightedMaterial);
    WireFrameVisual::Build(visual, shape);
    return visual;
}

// The empty names make selecting and highlighting leave the look as it is. This variant has no
// wire frame and no selection entry.
SolidVisual* SolidVisual::BuildWithMaterial(Visual* parent, const TopoDS_Shape& shape, const std::string& material)
{
    const unsigned solidId = sdf::SdfManager::GenerateTransientId();
    auto* visual = new SolidVisual(parent, solidId, "Visual_" + std::to_string(solidId), shape);
    Scene::Get()->registerVisual(visual);
    visual->attachShapeMesh();
    visual->setMaterial(material, "", "");
    return visual;
}

void SolidVisual::setBodyColor(const rob::ColorTemplate<float>& color, float)
{
    MeshManager::SetColor(getCurrentMeshName(), color);
}

void SolidVisual::resetColor() { MeshManager::ColorReset(this); }

void SolidVisual::setFaceColor(std::uint32_t face, const rob::ColorTemplate<float>& color)
{
    MeshManager::SetFaceColor(this, face, color);
}

void SolidVisual::setFaceColor(std::uint32_t face, const std::string& color)
{
    if (color.empty())
        return; // no colour given: the face keeps its own
    setFaceColor(face, MeshManager::ColorOfText(color, {}));
}

// The stored colour, not the one on screen: highlighting does not change it, so it serves to undo
// a highlight. A solid whose id names no object uses UnboundSolidColor.
rob::ColorTemplate<float> SolidVisual::getFaceColor(std::uint32_t face) const
{
    return MeshManager::ColorOfText(sdf::SdfManager::Exists(id) ? geometry::BodyColorTool::GetFaceColor(id, face)
                                                                : std::string(UnboundSolidColor),
                                    {0.9333f, 0.9333f, 0.9333f});
}

// Starts from the stored colour, so repeated calls do not add up: 0.5 becomes 0.7 however often
// this runs. The sum is not limited here; 0.9 gives 1.1.
void SolidVisual::highLightFace(std::uint32_t face)
{
    const rob::ColorTemplate<float> stored = getFaceColor(face);
    MeshManager::SetFaceColor(this, face, {stored[0] + 0.2f, stored[1] + 0.2f, stored[2] + 0.2f});
}

void SolidVisual::clearHighLightFace(std::uint32_t face)
{
    MeshManager::SetFaceColor(this, face, getFaceColor(face));
}

void SolidVisual::clearSelectedFace(std::uint32_t face) { clearHighLightFace(face); }

// A null face and a face of another shape both end as index 0, which names no face, and throw.
void SolidVisual::clearSelectedFace(const TopoDS_Face& face)
{
    const int index = face.IsNull() ? 0 : getFaceIndex(face);
    if (index == 0)
        throw std::invalid_argument("the face to clear is not a face of " + getName());
    clearSelectedFace(std::uint32_t(index));
}

// Unlike Visual::copy, this gives the copy an id of its own. The copy shares the drawn mesh and
// has an empty shape, so it counts triangles but no faces. A solid that draws nothing gives an
// empty copy.
std::optional<Visual*> SolidVisual::copy(Visual* parent)
{
    const unsigned copyId = sdf::SdfManager::GenerateTransientId();
    auto* result = new SolidVisual(parent ? parent : Scene::Get()->GetWorldVisual(), copyId,
                                   getName() + "_Copied__" + std::to_string(copyId), TopoDS_Shape());
    result->copied = true;
    // The mesh drawn now: once a face is hidden, the mesh of all faces has
    // been released and no longer exists.
    if (entity)
        result->attachEntity(entity->getMesh()->getName());
    result->sceneNode->setPosition(sceneNode->getPosition());
    result->sceneNode->setOrientation(sceneNode->getOrientation());
    result->setMaterial("TransBody", "TransBody", "TransBody");
    return result;
}

std::uint32_t SolidVisual::getFacesNum() { return std::uint32_t(getFaceMap().Extent()); }

std::uint64_t SolidVisual::getTrianglesNum()
{
    return sumSubMeshes(entity, [](Ogre::SubMesh* sub) { return sub->indexData->indexCount / 3; });
}

std::uint64_t SolidVisual::getVerticesNum()
{
    return sumSubMeshes(entity, [](Ogre::SubMesh* sub) { return sub->vertexData ? sub->vertexData->vertexCount : 0; });
}

// ---------------------------------------------------------------- parts and assemblies

ContainerVisual::ContainerVisual(sdf::SdfNode* node, Visual* parent, VisualType kind) : Visual(node, parent)
{
    type = kind;
    // The name matters: followsParentVisibility looks for Local Frame and so leaves this frame out
    // when the parent is shown or hidden. Id 0 is used because the frame stands for no object.
    localFrame = new FrameVisual(this, 0, "Local Frame", VisualType::Frame);
    localFrame->setVisible(false, true);
}

template <typename F>
void ContainerVisual::forContent(F&& f)
{
    for (Visual* child : getChildren())
        if (canApplyMaterial(child))
            f(child);
}

// The look goes to the children that canApplyMaterial accepts; the local frame, which only
// setSelected shows, is hidden again.
void ContainerVisual::resetAppearance()
{
    forContent([](Visual* v) { v->resetAppearance(); });
    localFrame->setVisible(false, true);
}

void ContainerVisual::clearHighlightOrSelect()
{
    forContent([](Visual* v) { v->clearHighlightOrSelect(); });
    localFrame->setVisible(false, true);
}

// A child that is selected itself keeps its selected look, as selection ranks above highlighting.
void ContainerVisual::setHighlighted()
{
    forContent([](Visual* v) {
        if (!Scene::Get()->isSelected(v))
            v->setHighlighted();
    });
}

// With an assembly and a part in it both selected, only the assembly shows its frame. For that the
// scene must already count the parent as selected when this runs.
void ContainerVisual::setSelected()
{
    forContent([](Visual* v) { v->setSelected(); });
    // Only the outermost selected container shows its frame.
    if (isTopLevel() || !Scene::Get()->isSelected(getParent()))
        localFrame->setVisible(true, true);
}

PartVisual::PartVisual(sdf::SdfNode* node, Visual* parent) : ContainerVisual(node, parent, VisualType::Part) {}

// The local frame is not among these types, so it keeps its axis colours; attached children belong
// to another object.
bool PartVisual::canApplyMaterial(const Visual* child) const
{
    using enum VisualType;
    return child->isType({Solid, Curve, Mesh, Point}) && !child->isAttached();
}

namespace {
// Assemblies and links pass their looks to the parts and assemblies they hold.
bool isOwnPartOrAssembly(const Visual* v)
{
    return v->isType({VisualType::Part, VisualType::Assembly}) && !v->isAttached();
}
} // namespace

bool AssemblyVisual::CanApplyMaterial(const Visual* child) { return isOwnPartOrAssembly(child); }

// Chooses the visual by file type and then by kind of shape: STL bodies become meshes, wires and
// edges curves, a vertex a point, and other shapes, from a single face to a compound, solids. A
// null result means nothing to draw; unsupported input throws, and PartVisual::Build logs it.
Visual* PartVisual::BuildBody(Visual* part, sdf::SdfNode* node)
{
    auto* body = dynamic_cast<layout::Body*>(node);
    if (!body)
        return nullptr;
    const std::string fileType = body->getGeometryType();
    if (fileType == "stl")
        return MeshVisual::Build(part, node);
    if (fileType != "brep")
        throw std::runtime_error("File format is not brep or stl");
    // Has to come before getShape(), whose result is drawn below.
    body->ensureShapeLoaded();
    const TopoDS_Shape shape = body->getShape();
    if (shape.IsNull())
        return nullptr;
    switch (shape.ShapeType()) {
    case TopAbs_SHAPE:
        // A shape file can claim the abstract type: nothing to draw.
        throw std::runtime_error("the shape of body " + body->getName() + " has no kind that can be drawn");
    case TopAbs_WIRE:
    case TopAbs_EDGE:
        CurveVisual::Build(part, node, shape);
        return Scene::Get()->GetVisual(node->getId());
    case TopAbs_VERTEX: {
        const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(shape));
        return PointVisual::Build(part, node, rob::PosTemplate<float>(float(p.X()), float(p.Y()), float(p.Z())));
    }
    default:
        return SolidVisual::Build(part, node, shape);
    }
}

// Each body has its own try block, so one that fails is logged and the others are still drawn.
PartVisual* PartVisual::Build(Visual* parent, sdf::SdfNode* node)
{
    auto* visual = new PartVisual(node, parent);
    Scene::Get()->registerVisual(visual);
    if (auto* part = dynamic_cast<layout::Part*>(node)) {
        for (layout::Body* body : part->getBodies()) {
            try {
                BuildBody(visual, body);
            } catch (const std::exception& error) {
                AppLogger::inst().error("cannot draw body " + body->getName() + ": " + error.what());
            }
        }
    }
    return visual;
}

AssemblyVisual::AssemblyVisual(sdf::SdfNode* node, Visual* parent)
    : ContainerVisual(node, parent, VisualType::Assembly)
{
}

// Goes down through nested assemblies by calling itself. Each child is built below the visual that
// buildChildVisual returns for it; kinds other than assembly and part are passed over.
AssemblyVisual* AssemblyVisual::Build(Visual* parent, sdf::SdfNode* node)
{
    auto* visual = new AssemblyVisual(node, parent);
    Scene::Get()->registerVisual(visual);
    if (auto* container = dynamic_cast<sdf::SdfContainer*>(node)) {
        for (sdf::SdfObject* child : container->getChildren()) {
            auto* childNode = dynamic_cast<sdf::SdfNode*>(child);
            if (!childNode)
                continue;
            if (child->isType(sdf::ObjectType::Assembly))
                AssemblyVisual::Build(Scene::Get()->buildChildVisual(childNode), childNode);
            else if (child->isType(sdf::ObjectType::Part))
                PartVisual::Build(Scene::Get()->buildChildVisual(childNode), childNode);
        }
    }
    return visual;
}

// ---------------------------------------------------------------- point clouds

namespace {

// Gives the nrm reference a vector to bind to when a cloud has no normals; add() reads normals
// only when lit.
const std::vector<rob::Vec3Template<float>> noNormals;

bool finitePoint(const rob::PosTemplate<float>& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

} // namespace

// points and normals refer to the layout cloud's vectors without copying them, so the cloud must
// outlive the visual, and edits to it show after updateRenderPrimitive(). A node of another kind
// leaves both on the visual's own vectors.
PointCloudVisual::PointCloudVisual(sdf::SdfNode* node, Visual* parent) : Visual(node, parent)
{
    type = VisualType::PointCloud;
    points = &ownPoints;
    normals = &ownNormals;
    if (auto* cloud = dynamic_cast<layout::PointCloud*>(node)) {
        points = &cloud->points();
        normals = &cloud->normals();
    }
}

PointCloudVisual::PointCloudVisual(Visual* parent) : Visual(parent)
{
    type = VisualType::PointCloud;
    points = &ownPoints;
    normals = &ownNormals;
}

PointCloudVisual::~PointCloudVisual()
{
    if (manualObject) {
        if (manualObject->getParentSceneNode())
            manualObject->getParentSceneNode()->detachObject(manualObject);
        visualsSceneManager()->destroyManualObject(manualObject);
    }
    selectedIndices.clear();
}

PointCloudVisual* PointCloudVisual::Build(Visual* parent, sdf::SdfNode* node)
{
    // A braced empty list picks this overload too: refuse it here rather than read through null later.
    if (!node)
        throw std::invalid_argument("PointCloudVisual::Build: no station point cloud given");
    auto* visual = new PointCloudVisual(node, parent);
    Scene::Get()->registerVisual(visual);
    // Set before the first rebuild, because updateRenderPrimitive() adds only pickable clouds to
    // the selection.
    visual->pickable = true;
    visual->updateRenderPrimitive();
    return visual;
}

// Copies the points and normals, so the caller's vectors need not stay alive. The visual is not
// registered with the scene.
PointCloudVisual* PointCloudVisual::Build(Visual* parent, const std::vector<rob::PosTemplate<float>>& points,
                                          const std::vector<rob::Vec3Template<float>>& normals)
{
    auto* visual = new PointCloudVisual(parent);
    visual->ownPoints = points;
    visual->ownNormals = normals;
    visual->updateRenderPrimitive();
    return visual;
}

// Rebuilds the cloud in up to two sections, unselected points first and selected ones second. With
// 10 finite points and 2 and 5 selected, the first gets 8 points and the second 2; with
// hideUnselected on, only the second is made. Without a selection hideUnselected has no effect.
void PointCloudVisual::updateRenderPrimitive()
{
    if (manualObject) {
        manualObject->clear();
    } else {
        manualObject = visualsSceneManager()->createManualObject();
        attachObject(manualObject);
    }
    // Reset before the early return, so that an emptied cloud does not keep its old bounds.
    bounds = Box();
    if (points->empty())
        return;
    const bool lit = hasNormals();
    const auto& pts = *points;
    const auto& nrm = lit ? *normals : noNormals;
    // Points that are not finite keep their index but are not drawn.
    const auto add = [&](std::size_t i) {
        if (!finitePoint(pts[i]))
            return;
        manualObject->position(pts[i].x, pts[i].y, pts[i].z);
        if (lit)
            manualObject->normal(nrm[i].x, nrm[i].y, nrm[i].z);
        else
            manualObject->colour(0.95f, 0.95f, 0.35f, 1.0f);
        bounds.addPoint(pts[i]);
    };
    if (!hideUnselected || selectedIndices.empty()) {
        manualObject->estimateVertexCount(pts.size() - selectedIndices.size());
        manualObject->begin(lit ? "PointCloudPhong" : "PointCloud", Ogre::RenderOperation::OT_POINT_LIST,
                            Ogre::RGN_AUTODETECT);
        for (std::size_t i = 0; i < pts.size(); ++i)
            if (!selectedIndices.contains(i))
                add(i);
        // end() gives null when the section got no vertices, for instance because no point was
        // finite. Otherwise parameters 1 and 2 hand the corners of the bounding box to the
        // material.
        if (Ogre::ManualObject::ManualObjectSection* section = manualObject->end()) {
            const Ogre::AxisAlignedBox& box = manualObject->getBoundingBox();
            if (box.isFinite()) {
                section->setCustomParameter(1, Ogre::Vector4(box.getMinimum(), 1));
                section->setCustomParameter(2, Ogre::Vector4(box.getMaximum(), 1));
            }
        }
    }
    if (!selectedIndices.empty()) {
        manualObject->estimateVertexCount(selectedIndices.size());
        manualObject->begin(lit ? "PointCloudPhongSelected" : "PointCloudSelected",
                            Ogre::RenderOperation::OT_POINT_LIST, Ogre::RGN_AUTODETECT);
        for (std::uint64_t index : selectedIndices)
            add(std::size_t(index));
        if (Ogre::ManualObject::ManualObjectSection* section = manualObject->end())
            section->setCustomParameter(0, Ogre::Vector4(1, 1, 0, 1));
    }
    bounds.updateCenter();
    manualObject->setVisible(isVisible());
    if (!pickable)
        return;
    // An entry made from the old points is replaced by a new one. Its enabled state follows the
    // visibility, so a hidden cloud is not picked.
    selection::VisualSelection* selection = selection::VisualSelection::Get();
    if (selection->hasVisual(this))
        selection->removeObject(this);
    selection->addPointCloudVisual(this, false);
    selection->setObjectEnabled(this, isVisible());
}

// Indices past the end are dropped and repeats merge: in a cloud of 4 points, 1, 1, 9 becomes 1.
// An unchanged set returns before the rebuild, which goes through the whole cloud.
void PointCloudVisual::setSelectedIndices(const std::vector<std::uint64_t>& indices)
{
    std::unordered_set<std::uint64_t> chosen;
    for (std::uint64_t index : indices)
        if (index < points->size())
            chosen.insert(index);
    if (chosen == selectedIndices)
        return;
    selectedIndices = std::move(chosen);
    updateRenderPrimitive();
}

// The normal look is the cloud's own point materials, whatever names a parent
// handed down: a rebuild puts them back over a mark or a selected material.
void PointCloudVisual::resetAppearance()
{
    selectedIndices.clear();
    updateRenderPrimitive();
}

void PointCloudVisual::setUnselectedVisible(bool visible)
{
    if (hideUnselected == !visible)
        return;
    hideUnselected = !visible;
    // The layout's switch for unselected points shows at once, not at the next selection;
    // only a selection makes the flag show.
    if (!selectedIndices.empty())
        updateRenderPrimitive();
}

void PointCloudVisual::setVisible(bool show, bool recursive)
{
    Visual::setVisible(show, recursive);
    if (manualObject)
        manualObject->setVisible(show);
}

// Sets the material on every section, so selected points look like the rest until the next
// rebuild. An unknown name is ignored.
void PointCloudVisual::useMaterial(const std::string& name)
{
    if (!manualObject || !Ogre::MaterialManager::getSingleton().resourceExists(name, Ogre::RGN_AUTODETECT))
        return;
    for (std::size_t i = 0; i < manualObject->getSections().size(); ++i)
        manualObject->setMaterialName(i, name, Ogre::RGN_AUTODETECT);
}

// ---------------------------------------------------------------- mechanisms

LinkVisual::LinkVisual(sdf::SdfNode* link, Visual* parent) : Visual(link, parent) { type = VisualType::Link; }

// With withChildren false only the link's own visual is made and registered, and its parts are
// left out.
LinkVisual* LinkVisual::Build(sdf::SdfNode* link, Visual* parent, bool withChildren)
{
    auto* visual = new LinkVisual(link, parent);
    Scene::Get()->registerVisual(visual);
    auto* container = dynamic_cast<sdf::SdfContainer*>(link);
    if (!withChildren || !container)
        return visual;
    for (sdf::SdfObject* child : container->getChildren()) {
        // A document may list any object as a link's child: only nodes are drawn.
        auto* node = dynamic_cast<sdf::SdfNode*>(child);
        if (!node)
            continue;
        if (child->isType(sdf::ObjectType::Part))
            PartVisual::Build(Scene::Get()->buildChildVisual(node), node);
        else if (child->isType(sdf::ObjectType::Assembly))
            AssemblyVisual::Build(Scene::Get()->buildChildVisual(node), node);
    }
    return visual;
}

bool LinkVisual::canApplyMaterial(const Visual* v) { return isOwnPartOrAssembly(v); }

template <typename F>
void LinkVisual::forPartsAndAssemblies(F&& f)
{
    for (Visual* child : getChildren())
        if (canApplyMaterial(child))
            f(child);
}

void LinkVisual::resetAppearance()
{
    forPartsAndAssemblies([](Visual* v) { v->resetAppearance(); });
}
void LinkVisual::setSelected()
{
    forPartsAndAssemblies([](Visual* v) { v->setSelected(); });
}
// Parts and assemblies that are selected themselves keep their selected look.
void LinkVisual::setHighlighted()
{
    forPartsAndAssemblies([](Visual* v) {
        if (!Scene::Get()->isSelected(v))
            v->setHighlighted();
    });
}
void LinkVisual::clearHighlightOrSelect()
{
    forPartsAndAssemblies([](Visual* v) { v->clearHighlightOrSelect(); });
}

// withChildren decides only whether the links get their parts; links and joints are built either
// way. They are registered before the mechanism itself, which the functions below register once
// its constructor is done. A node that is no mechanism gets just the base frame.
MechanismVisual::MechanismVisual(sdf::SdfNode* node, Visual* parent, bool withChildren) : Visual(node, parent)
{
    auto* mechanism = dynamic_cast<layout::Mechanism*>(node);
    if (mechanism) {
        for (layout::Link* link : mechanism->links)
            LinkVisual::Build(link, this, withChildren);
        for (layout::Joint* joint : mechanism->joints)
            Scene::Get()->registerVisual(new Visual(joint, this));
    }
    baseFrame = new FrameVisual(this, 0, "Base Frame", VisualType::Frame);
    baseFrame->setVisible(false, true);
}

// Attached links belong to another object and are skipped. Frames are the base frame and others
// hung directly on this visual; they are passed to f even when they are selected and skipSelected
// is set.
template <typename F>
void MechanismVisual::forLinksAndFrames(bool skipSelected, F&& f)
{
    for (Visual* child : getChildren()) {
        if (child->isType(VisualType::Link) && !child->isAttached()) {
            if (!skipSelected || !Scene::Get()->isSelected(child))
                f(child);
        } else if (child->isType(VisualType::Frame)) {
            f(child);
        }
    }
}

// Also hides the base frame that setSelected shows.
void MechanismVisual::resetAppearance()
{
    forLinksAndFrames(false, [](Visual* v) { v->resetAppearance(); });
    baseFrame->setVisible(false, true);
}
void MechanismVisual::setSelected()
{
    forLinksAndFrames(false, [](Visual* v) { v->setSelected(); });
    baseFrame->setVisible(true, true);
}
void MechanismVisual::setHighlighted()
{
    forLinksAndFrames(true, [](Visual* v) { v->setHighlighted(); });
}
void MechanismVisual::clearHighlightOrSelect()
{
    forLinksAndFrames(false, [](Visual* v) { v->clearHighlightOrSelect(); });
    baseFrame->setVisible(false, true);
}

// The match is exact, so a name in capitals falls to Mechanism, as does a missing one. Each name
// returned is also used with the suffixes Selected and Highlighted.
std::string ManipulatorVisual::VendorMaterial(const std::string& vendor)
{
    if (vendor == "abb")
        return "ABB";
    if (vendor == "kuka")
        return "KUKA";
    if (vendor == "fanuc")
        return "FANUC";
    if (vendor == "yaskawa")
        return "YASKAWA";
    return "Mechanism";
}

ManipulatorVisual::ManipulatorVisual(Visual* parent, sdf::SdfNode* node, bool withChildren)
    : MechanismVisual(node, parent, withChildren)
{
    type = VisualType::Manipulator;
}

// The wrist comes last: its parent visual is looked up by id, so the robot and its links have to
// be registered by then. setMaterial runs earlier, so the robot's material names are not handed
// down to the wrist.
void CreateManipulatorVisual(Visual* parent, sdf::SdfNode* node, bool withChildren)
{
    auto* visual = new ManipulatorVisual(parent, node, withChildren);
    const auto& element = node->getElement();
    const std::string vendor = element && element->get("vendor") ? element->asString("vendor") : std::string();
    const std::string base = ManipulatorVisual::VendorMaterial(vendor);
    visual->setMaterial(base, base + "Selected", base + "Highlighted");
    Scene::Get()->registerVisual(visual);
    if (auto* robot = dynamic_cast<layout::Manipulator*>(node); robot && robot->getWrist())
        CreateWristVisual(Scene::Get()->GetVisual(robot->getWrist()->getVisParentId()), robot->getWrist());
}

ToolVisual::ToolVisual(Visual* parent, sdf::SdfNode* tool, bool withChildren)
    : MechanismVisual(tool, parent, withChildren)
{
    type = VisualType::Tool;
}

// The tool frames hang on the tool's own visual, so tframe is applied as a pose relative to it.
void ToolVisual::Build(Visual* parent, sdf::SdfNode* node, bool withChildren)
{
    auto* visual = new ToolVisual(parent, node, withChildren);
    Scene::Get()->registerVisual(visual);
    if (auto* tool = dynamic_cast<layout::Tool*>(node)) {
        for (layout::ToolFrame* frame : tool->getToolFrames()) {
            auto* frameVisual = new FrameVisual(visual, frame->getId(), "Tool Frame", VisualType::Frame);
            Scene::Get()->registerVisual(frameVisual);
            frameVisual->setPose(toFloatPose(frame->getToolData().tframe));
            selection::VisualSelection::Get()->addLineVisual(frameVisual);
        }
    }
}

DeviceVisual::DeviceVisual(Visual* parent, sdf::SdfNode* device, bool withChildren)
    : MechanismVisual(device, parent, withChildren)
{
    type = VisualType::Device;
}

void DeviceVisual::Build(Visual* parent, sdf::SdfNode* node, bool withChildren)
{
    auto* visual = new DeviceVisual(parent, node, withChildren);
    Scene::Get()->registerVisual(visual);
    if (auto* device = dynamic_cast<layout::Device*>(node)) {
        for (layout::DeviceFrame* frame : device->getDeviceFrames()) {
            // The parent is the visual with the id from getVisParentId(), which need not be the
            // device itself, so the device and its links are registered before this lookup. The
            // frame's pose is then relative to that parent.
            Visual* frameParent = Scene::Get()->GetVisual(frame->getVisParentId());
            auto* frameVisual = new FrameVisual(frameParent, frame->getId(), "Device Frame", VisualType::Frame);
            frameVisual->setPose(toFloatPose(frame->getPose()));
            Scene::Get()->registerVisual(frameVisual);
            selection::VisualSelection::Get()->addLineVisual(frameVisual);
        }
    }
}

} // namespace vtl::visual
