#pragma once

#include "visual/GuiVisual.h"

#include "rob/Color.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

class TopoDS_Face;

namespace vtl::visual {

class MeshVisual;

// The gizmo that moves and turns an object in the 3D view: three arrows
// along the local axes, three rings about them and, while a ring is
// dragged, that ring's translucent assist. One per process; it keeps its
// size on the screen and its parts win picks.
class DragHandle : public FixedSizeHandle
{
public:
    // What a visual is to the handle.
    enum class HandleType : std::uint32_t { X, Y, Z, Roll, Pitch, Yaw, RollAssist, PitchAssist, YawAssist, Other };
    // What a drag does.
    enum class Mode : std::uint32_t { None, TranslateX, TranslateY, TranslateZ, Roll, Pitch, Yaw };

    static const std::string COLOR_X;
    static const std::string COLOR_Y;
    static const std::string COLOR_Z;
    static const std::string COLOR_ROLL_RESET;
    static const std::string MATERIAL_AXIS;
    static const std::string MESH_DRAG_HANDLE_X;
    static const std::string MESH_DRAG_HANDLE_Y;
    static const std::string MESH_DRAG_HANDLE_Z;
    static const std::string MESH_DRAG_HANDLE_ROLL;
    static const std::string MESH_DRAG_HANDLE_PITCH;
    static const std::string MESH_DRAG_HANDLE_YAW;
    static const std::string MESH_ROLL_MAIN;
    static const std::string MESH_PITCH_MAIN;
    static const std::string MESH_YAW_MAIN;
    static const std::string MESH_ROLL_ASSIST;
    static const std::string MESH_PITCH_ASSIST;
    static const std::string MESH_YAW_ASSIST;
    static constexpr float ASSIST_HANDLE_ALPHA = 0.1f;

    // The single instance, made on the first call (render thread: it makes
    // OGRE objects, so the first call belongs to the scene start).
    static DragHandle* Get();
    // Render thread, at scene start: makes the handle and registers its
    // parts for picking with priority, disabled until a caller enables them.
    static void Build();

    HandleType getHandleType(const Visual* visual) const;
    // Any thread. Sets the mode at once; pressing a ring also switches to
    // its rotation style, which is done at once on the render thread and
    // posted as a render task from any other.
    void setMode(Visual* visual) { setMode(getHandleType(visual)); }
    void setMode(HandleType type);
    Mode getMode() const { return mode.load(); }
    bool getShowStatus() const { return showStatus.load(); }
    void setShowStatus(bool status) { showStatus = status; }

    // Render thread.
    void show();
    void hide();
    // Back to the six-part gizmo with the meshes it was made with.
    void resetMode();

    // Render thread: a part by its type (not Other).
    MeshVisual* part(HandleType type) const { return parts.at(std::size_t(type)); }

private:
    DragHandle();

    MeshVisual* setHandle(const std::string& mesh, const std::string& color);
    MeshVisual* setHandle(const std::string& mesh, const rob::ColorTemplate<float>& color, float alpha);
    static void resetHandle(MeshVisual* part, const std::string& mesh, const std::string& color);
    static void clearHandleMesh(MeshVisual* part);
    void setRotationStyle(HandleType ring, const std::string& mesh, const std::string& color);
    void showSingleHandle(HandleType type);
    void setMainHandleVisible(bool visible);
    void setAssistHandleVisible(bool visible);

    std::array<MeshVisual*, 9> parts{};
    std::atomic<Mode> mode{Mode::None};
    std::atomic<bool> showStatus{true};
};

// A small marker of a face's parametric directions: at the face's
// parametric centre, its X axis along the surface's U direction and its Z
// axis along the normal there.
class UVIndicatorVisual : public Visual
{
public:
    UVIndicatorVisual(const std::string& name, Visual* parent);

    // Places the marker on the face and shows it. A face whose derivatives
    // give no frame there (a degenerate point) leaves it hidden.
    void setFace(const TopoDS_Face& face);
    MeshVisual* getMarker() const { return marker; }

private:
    MeshVisual* marker = nullptr;
};

// Makes a hidden indicator named "uvdirection" under the parent.
UVIndicatorVisual* CreateUVIndicatorVisual(Visual* parent);

} // namespace vtl::visual
