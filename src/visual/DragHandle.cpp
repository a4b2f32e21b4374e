/*
 * Builds the drag gizmo from nine mesh parts and switches it between the full set of arrows and
 * rings and a single ring with its assist; a second visual marks a face's parametric directions.
 * The parts sit in an array indexed by HandleType, which picking, visibility and restyling share.
 * A press goes through getHandleType() to setMode(), which stores the mode and, for a ring, has
 * the render thread swap its mesh. resetMode() undoes this after the drag.
 */
#include "visual/DragHandle.h"

#include "visual/MeshManager.h"
#include "visual/Scene.h"
#include "visual/Visuals.h"

#include "selection/VisualSelection.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepTools.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <Ogre.h>

namespace vtl::visual {

const std::string DragHandle::COLOR_X = "#F20c00";
const std::string DragHandle::COLOR_Y = "#16A951";
const std::string DragHandle::COLOR_Z = "#418AB4";
// The roll ring takes this colour when setMode() or resetMode() rebuilds it; the constructor gives
// it COLOR_X.
const std::string DragHandle::COLOR_ROLL_RESET = "#C91F37";
const std::string DragHandle::MATERIAL_AXIS = "Axis";
const std::string DragHandle::MESH_DRAG_HANDLE_X = "DragHandleX";
const std::string DragHandle::MESH_DRAG_HANDLE_Y = "DragHandleY";
const std::string DragHandle::MESH_DRAG_HANDLE_Z = "DragHandleZ";
const std::string DragHandle::MESH_DRAG_HANDLE_ROLL = "DragHandleRoll";
const std::string DragHandle::MESH_DRAG_HANDLE_PITCH = "DragHandlePitch";
const std::string DragHandle::MESH_DRAG_HANDLE_YAW = "DragHandleYaw";
const std::string DragHandle::MESH_ROLL_MAIN = "RollHandleMain";
const std::string DragHandle::MESH_PITCH_MAIN = "PitchHandleMain";
const std::string DragHandle::MESH_YAW_MAIN = "YawHandleMain";
const std::string DragHandle::MESH_ROLL_ASSIST = "RollHandleAssist";
const std::string DragHandle::MESH_PITCH_ASSIST = "PitchHandleAssist";
const std::string DragHandle::MESH_YAW_ASSIST = "YawHandleAssist";

namespace {

// The enum's order is the order of the parts array. Other gives 9, one past its end, so it must
// not be used to reach a part.
constexpr std::size_t index(DragHandle::HandleType type) { return std::size_t(type); }

rob::ColorTemplate<float> fromHex(const std::string& text)
{
    float rgb[3] = {0, 0, 0};
    MeshManager::ParseColor(text, rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

void styleEntity(MeshVisual* part, Ogre::Entity* entity, const std::string& material)
{
    // OGRE draws higher queue groups later, so the gizmo comes after the dynamic lines, which use
    // group 60.
    entity->setRenderQueueGroup(80);
    part->setMaterial(material, "", "");
}

} // namespace

DragHandle* DragHandle::Get()
{
    // Not deleted here, so the raw pointer that Build() captures in its render task stays valid.
    static DragHandle* handle = new DragHandle();
    return handle;
}

void DragHandle::Build()
{
    DragHandle* handle = Get();
    handle->registerToSelection(true);
    // The registration runs as a render task; the disabling follows it so
    // that it meets the registered parts.
    Scene::Get()->addRenderTask(
        [handle] { selection::VisualSelection::Get()->setCompoundObjectEnabled(handle, false); });
}

DragHandle::DragHandle() : FixedSizeHandle("DragHandle", nullptr)
{
    using T = HandleType;
    // Each part goes to the place of its type, which getHandleType() turns back into the type. A
    // ring shares the colour of the axis it turns about.
    parts[index(T::X)] = setHandle(MESH_DRAG_HANDLE_X, COLOR_X);
    parts[index(T::Y)] = setHandle(MESH_DRAG_HANDLE_Y, COLOR_Y);
    parts[index(T::Z)] = setHandle(MESH_DRAG_HANDLE_Z, COLOR_Z);
    parts[index(T::Roll)] = setHandle(MESH_DRAG_HANDLE_ROLL, COLOR_X);
    parts[index(T::Pitch)] = setHandle(MESH_DRAG_HANDLE_PITCH, COLOR_Y);
    parts[index(T::Yaw)] = setHandle(MESH_DRAG_HANDLE_YAW, COLOR_Z);
    parts[index(T::RollAssist)] = setHandle(MESH_ROLL_ASSIST, fromHex(COLOR_X), ASSIST_HANDLE_ALPHA);
    parts[index(T::PitchAssist)] = setHandle(MESH_PITCH_ASSIST, fromHex(COLOR_Y), ASSIST_HANDLE_ALPHA);
    parts[index(T::YawAssist)] = setHandle(MESH_YAW_ASSIST, fromHex(COLOR_Z), ASSIST_HANDLE_ALPHA);
    setAssistHandleVisible(false);
}

MeshVisual* DragHandle::setHandle(const std::string& mesh, const std::string& color)
{
    auto* part = new MeshVisual(mesh, this);
    styleEntity(part, part->attachMesh(mesh), MATERIAL_AXIS);
    part->setColor(color);
    return part;
}

MeshVisual* DragHandle::setHandle(const std::string& mesh, const rob::ColorTemplate<float>& color, float alpha)
{
    auto* part = new MeshVisual(mesh, this);
    styleEntity(part, part->attachMesh(mesh), MATERIAL_AXIS);
    part->setColor(color, alpha);
    return part;
}

// Swaps the mesh inside the existing MeshVisual. The pointer in the parts array stays the same, so
// getHandleType() still recognises the part afterwards.
void DragHandle::resetHandle(MeshVisual* part, const std::string& mesh, const std::string& color)
{
    clearHandleMesh(part);
    styleEntity(part, part->attachMesh(mesh), MATERIAL_AXIS);
    part->setColor(color);
}

void DragHandle::clearHandleMesh(MeshVisual* part) { part->clearMesh(); }

DragHandle::HandleType DragHandle::getHandleType(const Visual* visual) const
{
    // Matches by address, so a child or parent of a part counts as Other, and so does null.
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (visual && parts[i] == visual)
            return HandleType(i);
    return HandleType::Other;
}

void DragHandle::setMode(HandleType type)
{
    // Points at the static name strings, so the copy captured by the render task below does not
    // refer to locals of this call.
    struct Style
    {
        Mode mode;
        const std::string* mesh;
        const std::string* color;
    };
    Style style{Mode::None, nullptr, nullptr};
    switch (type) {
    case HandleType::X:
        style.mode = Mode::TranslateX;
        break;
    case HandleType::Y:
        style.mode = Mode::TranslateY;
        break;
    case HandleType::Z:
        style.mode = Mode::TranslateZ;
        break;
    case HandleType::Roll:
        style = {Mode::Roll, &MESH_ROLL_MAIN, &COLOR_ROLL_RESET};
        break;
    case HandleType::Pitch:
        style = {Mode::Pitch, &MESH_PITCH_MAIN, &COLOR_Y};
        break;
    case HandleType::Yaw:
        style = {Mode::Yaw, &MESH_YAW_MAIN, &COLOR_Z};
        break;
    default:
        break;
    }
    // The mode is stored before the ring is redrawn, so from another thread getMode() can report a
    // rotation while the full gizmo is still showing. Assists and Other give None.
    mode = style.mode;
    // Arrows carry no mesh here and keep the gizmo as it is; rings go on to be restyled.
    if (!style.mesh)
        return;
    // Mouse handlers call this on the GUI thread; the entities belong to
    // the render thread.
    auto rebuild = [this, type, style] { setRotationStyle(type, *style.mesh, *style.color); };
    if (selection::VisualSelection::Get()->isRenderThread())
        rebuild();
    else
        Scene::Get()->addRenderTask(rebuild);
}

void DragHandle::setRotationStyle(HandleType ring, const std::string& mesh, const std::string& color)
{
    showSingleHandle(ring);
    MeshVisual* part = parts[index(ring)];
    clearHandleMesh(part);
    resetHandle(part, mesh, color);
}

void DragHandle::showSingleHandle(HandleType type)
{
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool ring = type == HandleType::Roll || type == HandleType::Pitch || type == HandleType::Yaw;
        // A ring's assist is three places after it.
        const bool keep = i == index(type) || (ring && i == index(type) + 3);
        parts[i]->setVisible(keep, true);
    }
}

void DragHandle::setMainHandleVisible(bool visible)
{
    // Counts on X to Yaw being consecutive in the enum; a new type placed between them would be
    // shown and hidden with the main parts.
    for (std::size_t i = index(HandleType::X); i <= index(HandleType::Yaw); ++i)
        parts[i]->setVisible(visible, true);
}

void DragHandle::setAssistHandleVisible(bool visible)
{
    for (std::size_t i = index(HandleType::RollAssist); i <= index(HandleType::YawAssist); ++i)
        parts[i]->setVisible(visible, true);
}

void DragHandle::show()
{
    setMainHandleVisible(true);
    setAssistHandleVisible(false);
    showStatus = true;
}

void DragHandle::hide()
{
    setMainHandleVisible(false);
    setAssistHandleVisible(false);
    showStatus = false;
}

void DragHandle::resetMode()
{
    mode = Mode::None;
    // All three rings are rebuilt, as nothing records which one was restyled. The closing show()
    // also makes a hidden gizmo visible and sets showStatus.
    resetHandle(parts[index(HandleType::Roll)], MESH_DRAG_HANDLE_ROLL, COLOR_ROLL_RESET);
    resetHandle(parts[index(HandleType::Pitch)], MESH_DRAG_HANDLE_PITCH, COLOR_Y);
    resetHandle(parts[index(HandleType::Yaw)], MESH_DRAG_HANDLE_YAW, COLOR_Z);
    show();
}

// ---------------------------------------------------------------- UV indicator

UVIndicatorVisual::UVIndicatorVisual(const std::string& name, Visual* parent) : Visual(name, parent)
{
    type = VisualType::UVIndicator;
    marker = new MeshVisual("uv_indicator", this);
    marker->attachMesh("uv_indicator")->setRenderQueueGroup(80);
    marker->setMaterial("UVIndicator", "UVIndicator", "UVIndicator");
    marker->setColor("#B8CE8E");
}

void UVIndicatorVisual::setFace(const TopoDS_Face& face)
{
    double umin = 0, umax = 0, vmin = 0, vmax = 0;
    // The middle of the bounds is the centre of the face's parametric box, so on a face with a
    // hole or a concave outline the marker can stand off the material.
    BRepTools::UVBounds(face, umin, umax, vmin, vmax);
    const BRepAdaptor_Surface surface(face, false);
    gp_Pnt p;
    gp_Vec du, dv;
    surface.D1((umin + umax) / 2, (vmin + vmax) / 2, p, du, dv);
    // At a pole or an apex the derivatives give no frame: nothing to show.
    const gp_Vec normal = du.Crossed(dv);
    // The first two limits are absolute lengths; the third is relative and bounds the sine between
    // the two directions, so it does not depend on how the surface is parametrised.
    if (du.Magnitude() < 1e-12 || dv.Magnitude() < 1e-12 || normal.Magnitude() < 1e-12 * du.Magnitude() * dv.Magnitude()) {
        setVisible(false, true);
        return;
    }
    // U and V need not be square to each other, so x keeps U and y is rebuilt from z and x. With
    // du = (2,0,0) and dv = (1,1,0), x is (1,0,0), z is (0,0,1) and y becomes (0,1,0).
    const gp_Vec x = du.Normalized();
    const gp_Vec z = x.Crossed(dv.Normalized()).Normalized();
    const gp_Vec y = z.Crossed(x).Normalized();
    const auto dir = [](const gp_Vec& v) { return rob::DirTemplate<float>(float(v.X()), float(v.Y()), float(v.Z())); };
    const auto axes = rob::RotationTemplate<float>::FromAxes(dir(x), dir(y), dir(z));
    setPose(rob::PoseTemplate<float>(rob::PosTemplate<float>(float(p.X()), float(p.Y()), float(p.Z())),
                                     rob::OrientTemplate<float>(axes)));
    // Needed on success too: the marker starts hidden, and an earlier degenerate face may have
    // hidden it again.
    setVisible(true, true);
}

UVIndicatorVisual* CreateUVIndicatorVisual(Visual* parent)
{
    auto* indicator = new UVIndicatorVisual("uvdirection", parent);
    indicator->setVisible(false, true);
    return indicator;
}

} // namespace vtl::visual
