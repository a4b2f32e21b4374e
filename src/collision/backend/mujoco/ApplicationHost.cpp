/*
 * Connects the collision code to the running application: the 3D scene, the physics world, the
 * open station and the Qt event loop. Visuals are passed out as opaque handles and cast back on
 * each call. Posted tasks are queued on the scene or the GUI event loop, and when that target does
 * not exist the caller gets an exception instead of a silently lost task. World poses and the
 * station element are fetched directly on the calling thread.
 */
#include "collision/backend/mujoco/CollisionHost.h"

#include "physics/World.h"
#include "station/Manager.h"
#include "station/StationData.h"
#include "visual/Init.h"
#include "visual/MeshManager.h"
#include "visual/Scene.h"
#include "visual/Visual.h"
#include "visual/Visuals.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <stdexcept>

namespace vtl::collision {

VisualSource::~VisualSource() = default;

CollisionHost::~CollisionHost() = default;

namespace {

const visual::Visual* visualOf(VisualSource::Handle handle)
{
    // The cast is unchecked, so only handles from find or children may come in. A handle does not
    // keep its visual alive.
    return static_cast<const visual::Visual*>(handle);
}

// The 3D scene's visuals (render thread).
class SceneVisuals : public VisualSource {
public:
    Handle find(std::uint32_t objectId) const override
    {
        // Null covers both a scene that does not exist and an id it does not know, so callers need
        // just one test.
        auto* scene = visual::Scene::Get();
        if (!scene || !scene->HasVisual(objectId))
            return nullptr;
        return scene->GetVisual(objectId);
    }
    std::uint32_t id(Handle visual) const override { return visualOf(visual)->getId(); }
    VisualType kind(Handle visual) const override { return visualOf(visual)->getType(); }
    std::string name(Handle visual) const override { return visualOf(visual)->getName(); }
    std::vector<Handle> children(Handle visual) const override
    {
        std::vector<Handle> result;
        for (const visual::Visual* child : visualOf(visual)->getChildren())
            result.push_back(child);
        return result;
    }
    rob::PoseTemplate<float> pose(Handle visual) const override { return visualOf(visual)->getPose(); }
    std::string meshName(Handle visual) const override
    {
        const visual::Visual* v = visualOf(visual);
        // The name of the mesh that mesh() builds, which tells hidden faces apart.
        if (const auto* solid = dynamic_cast<const visual::SolidVisual*>(v))
            return solid->getCurrentMeshName();
        if (const auto* body = dynamic_cast<const visual::FacetVisual*>(v))
            return body->getMeshName();
        return {};
    }
    std::shared_ptr<const visual::Mesh> mesh(Handle visual) const override
    {
        const visual::Visual* v = visualOf(visual);
        if (const auto* mesh = dynamic_cast<const visual::MeshVisual*>(v)) {
            if (!mesh->getMesh())
                return nullptr;
            // Name, vertices and indices go into a new mesh, so the caller does not hold the
            // visual's own object.
            auto copy = std::make_shared<visual::Mesh>(mesh->getMesh()->getName());
            copy->vertices = mesh->getMesh()->vertices;
            copy->indices = mesh->getMesh()->indices;
            return copy;
        }
        if (const auto* solid = dynamic_cast<const visual::SolidVisual*>(v))
            return visual::MeshManager::getShapeMesh(solid->getShape(), solid->getFaceMap(), solid, nullptr);
        // A visual of neither kind has no mesh to offer; callers must expect null here as well as
        // for a mesh visual that has none.
        return nullptr;
    }
};

class ApplicationHost : public CollisionHost {
public:
    VisualSource& visuals() override { return sceneVisuals; }

    void postRender(std::function<void()> task) override
    {
        // A station opened right after the window showed comes before the
        // view's own start of the scene.
        auto* scene = visual::EnsureStarted() ? visual::Scene::Get() : nullptr;
        // Catches both a scene that could not be started and one that is still absent.
        if (!scene)
            throw std::runtime_error("The 3D scene does not exist yet: collision sets cannot be registered.");
        scene->addRenderTask(std::move(task), 0);
    }

    // Tasks that look up visuals of a station being opened belong here; through postRender they
    // could run before those visuals exist.
    void postAfterStationLoad(std::function<void()> task) override
    {
        auto* scene = visual::EnsureStarted() ? visual::Scene::Get() : nullptr;
        if (!scene)
            throw std::runtime_error("The 3D scene does not exist yet: collision sets cannot be registered.");
        // The scene builds the station's visuals after the load actions ran.
        scene->addLoadTask(std::move(task));
    }

    void postGui(std::function<void()> task) override
    {
        auto* app = QCoreApplication::instance();
        if (!app)
            throw std::runtime_error("No application runs the GUI thread.");
        // The queued connection returns at once and runs the task later from the event loop, even
        // when called on the GUI thread. The task must therefore own whatever it captures.
        QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
    }

    // Comes from the physics world in double precision, unlike the float pose of a visual.
    rob::PoseTemplate<double> worldPose(std::uint32_t objectId) override { return physics::GetWorldPose(objectId); }

    std::shared_ptr<sdf::Element> station() override
    {
        // The element is requested only while a station is open; otherwise the answer is null.
        return station::IsOpen() ? GetStationElem() : nullptr;
    }

private:
    // Held by value, so the reference from visuals() is valid only as long as the host lives.
    SceneVisuals sceneVisuals;
};

} // namespace

// Each call makes a separate host that the caller owns.
std::unique_ptr<CollisionHost> CollisionHost::Application()
{
    return std::make_unique<ApplicationHost>();
}

} // namespace vtl::collision
