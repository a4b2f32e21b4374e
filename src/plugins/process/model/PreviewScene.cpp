/*
 * Forwards preview calls to the scene of the 3D view, or to a replacement set with Install. In the
 * built-in target each override wraps its scene call in a lambda and passes it to one private
 * helper, which looks up the current scene, drops the call if there is none and logs a standard
 * exception. The temporary point queues a render task of its own, so it also brings its own parent
 * lookup and error handling.
 */
#include "plugins/process/model/PreviewScene.h"

#include "common/AppLogger.h"
#include "visual/CurveVisuals.h"
#include "visual/Scene.h"

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>

#include <exception>
#include <string>

namespace plugin::process {

namespace {

class ViewPreviewScene final : public PreviewScene
{
public:
    void clearSelections() override
    {
        post([](vtl::visual::Scene& s) { s.clearSelections(); });
    }
    void removePreviewCurves() override
    {
        post([](vtl::visual::Scene& s) { s.removePreviewCurves(); });
    }
    // Ownership leaves the unique_ptr only inside the lambda. With no scene the lambda never runs,
    // release() is not reached and the list is freed on return.
    void addPreviewCurvesWithDirection(std::uint32_t objectId, std::unique_ptr<vtl::geometry::PointList> points,
                                       const vtl::rob::Vec3Template<float>& direction) override
    {
        // The scene takes the list over.
        post([&](vtl::visual::Scene& s) { s.addPreviewCurvesWithDirection(objectId, points.release(), direction); });
    }

    void previewCurves(const std::vector<TopoDS_Wire>& wires, const vtl::rob::PoseTemplate<float>& pose) override
    {
        post([&](vtl::visual::Scene& s) { s.previewCurves(wires, pose); });
    }
    void previewEdges(const std::vector<TopoDS_Edge>& edges, const vtl::rob::PoseTemplate<float>& pose) override
    {
        post([&](vtl::visual::Scene& s) { s.previewEdges(edges, pose); });
    }
    void drawPolylines(const std::vector<std::vector<vtl::rob::PosTemplate<float>>>& lists,
                       std::uint32_t parentId) override
    {
        post([&](vtl::visual::Scene& s) { s.drawPolylines(lists, parentId, false); });
    }
    void removePolylines() override
    {
        post([](vtl::visual::Scene& s) { s.removePolylines(); });
    }
    void addTempPoint(std::uint32_t id, std::uint32_t parentId, const vtl::rob::PosTemplate<float>& position) override
    {
        // The outer lambda may capture by reference because post() runs it before returning. The
        // inner one outlives this call, so it copies the ids and the position.
        post([&](vtl::visual::Scene& s) {
            s.addRenderTask([scene = &s, id, parentId, position] {
                try {
                    // The parent is looked up when the task runs, not when it is queued, so a
                    // parent removed in between gives null and the point is dropped.
                    vtl::visual::Visual* parent = parentId == 0            ? scene->GetWorldVisual()
                                                  : scene->HasVisual(parentId) ? scene->GetVisual(parentId)
                                                                               : nullptr;
                    if (!parent)
                        return;
                    vtl::visual::Visual* point = vtl::visual::PointVisual::Build(parent, position);
                    point->setId(id);
                    scene->addTempVisual(point);
                } catch (const std::exception& e) {
                    // The handler in post() covers only the queuing; what the task throws later
                    // has to be caught here.
                    vtl::AppLogger::inst().error(std::string("Temporary point: ") + e.what());
                }
            });
        });
    }
    void previewFace(const TopoDS_Face& face, std::uint32_t parentId) override
    {
        post([&](vtl::visual::Scene& s) { s.previewFace(face, parentId); });
    }
    void removePreviewFaces() override
    {
        post([](vtl::visual::Scene& s) { s.removePreviewFaces(); });
    }
    // Queued after the build, so it always finds what the build made.
    void removeTempVisual(std::uint32_t id) override
    {
        post([id](vtl::visual::Scene& s) { s.removeTempVisual(id); });
    }

private:
    // Runs the call at once on the calling thread, at most once. The scene is fetched anew each
    // time, so this object keeps no pointer to it.
    template <typename Call>
    static void post(Call&& call)
    {
        vtl::visual::Scene* scene = vtl::visual::Scene::Get();
        if (!scene)
            return;
        try {
            call(*scene);
        } catch (const std::exception& e) {
            vtl::AppLogger::inst().error(std::string("Operation preview: the scene refused a change: ") + e.what());
        }
    }
};

// Not owned; null selects the built-in view.
PreviewScene* installed = nullptr;

} // namespace

PreviewScene& PreviewScene::Get()
{
    static ViewPreviewScene view;
    return installed ? *installed : view;
}

void PreviewScene::Install(PreviewScene* scene)
{
    // The caller keeps the object alive while it is installed and passes null to return to the
    // built-in view.
    installed = scene;
}

} // namespace plugin::process
