#pragma once

#include "rob/Pose.h"
#include "visual/Mesh.h"
#include "visual/VisualType.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sdf {
class Element;
}

namespace vtl::collision {

// What registration reads of the 3D scene's visuals: kind, name, children,
// pose relative to the parent and the triangle mesh of a body. Handles are
// opaque; every call runs on the thread that owns the visuals.
class VisualSource {
public:
    using Handle = const void*;

    virtual ~VisualSource();

    // Null when the scene shows no object of that id.
    virtual Handle find(std::uint32_t objectId) const = 0;
    virtual std::uint32_t id(Handle visual) const = 0;
    virtual VisualType kind(Handle visual) const = 0;
    virtual std::string name(Handle visual) const = 0;
    virtual std::vector<Handle> children(Handle visual) const = 0;
    // Millimetres, quaternion scalar first.
    virtual rob::PoseTemplate<float> pose(Handle visual) const = 0;
    // Solids and meshes: the name their mesh is shared under, and the mesh
    // (millimetres). Null mesh for any other kind.
    virtual std::string meshName(Handle visual) const = 0;
    virtual std::shared_ptr<const visual::Mesh> mesh(Handle visual) const = 0;
};

// Everything the collision system needs of the application around it. The
// default host works on the 3D scene, the kinematic world, the open station
// and Qt's GUI thread; tests give their own.
class CollisionHost {
public:
    virtual ~CollisionHost();

    virtual VisualSource& visuals() = 0;
    // Runs the task on the thread that owns the visuals, after those posted
    // before it.
    virtual void postRender(std::function<void()> task) = 0;
    // Runs the task on that thread once the opened station's visuals exist:
    // a station's own sets name objects that are drawn only after it opened.
    virtual void postAfterStationLoad(std::function<void()> task) { postRender(std::move(task)); }
    // Runs the task on the GUI thread, after those posted before it.
    virtual void postGui(std::function<void()> task) = 0;
    // World pose of a station object (millimetres, scalar-first quaternion).
    virtual rob::PoseTemplate<double> worldPose(std::uint32_t objectId) = 0;
    // The station element whose "collisionset" children load reads; null
    // when no station is open.
    virtual std::shared_ptr<sdf::Element> station() = 0;

    // The host over the running application.
    static std::unique_ptr<CollisionHost> Application();
};

} // namespace vtl::collision
