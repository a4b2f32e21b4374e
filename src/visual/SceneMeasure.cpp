/*
 * Queues the scene's changes to the drag handle, the UV indicator, the dimension visuals and the
 * preview curves. Public calls wrap their work in a closure for addRenderTask, so arguments are
 * captured by value and visuals are touched when the task runs. Dimension visuals gather in
 * dimensionVisuals and preview curves in previewCurveVisuals, and the remove calls take them out
 * again through deleteVisual. The methods prefixed with do change these lists directly, so call
 * them from inside a render task.
 */
#include "visual/DimensionVisual.h"
#include "visual/DragHandle.h"
#include "visual/Scene.h"

#include "common/Format.h"
#include "geometry/PointList.h"
#include "rob/TPCircle.h"

#include <TopoDS_Face.hxx>

#include <algorithm>
#include <memory>

namespace vtl::visual {

namespace {
rob::PosTemplate<float> toFloat(const rob::PosTemplate<double>& p) { return rob::PosTemplate<float>(p); }
} // namespace

void Scene::showDragHandle()
{
    addRenderTask([] { DragHandle::Get()->show(); });
}

void Scene::hideDragHandle()
{
    addRenderTask([] { DragHandle::Get()->hide(); });
}

void Scene::resetDragHandle()
{
    addRenderTask([] { DragHandle::Get()->resetMode(); });
}

void Scene::showUVIndicatorVisual(const TopoDS_Face& face)
{
    addRenderTask([this, face] {
        // Built on first use, and again after a delete has set the pointer back to null. Hiding
        // keeps the visual for the next show.
        if (!uvIndicatorVisual)
            uvIndicatorVisual = CreateUVIndicatorVisual(worldVisual);
        uvIndicatorVisual->setFace(face);
    });
}

void Scene::hideUVIndicatorVisual()
{
    addRenderTask([this] {
        if (uvIndicatorVisual)
            uvIndicatorVisual->setVisible(false, true);
    });
}

void Scene::deleteUVIndicatorVisual()
{
    addRenderTask([this] {
        if (!uvIndicatorVisual)
            return;
        deleteVisual(uvIndicatorVisual);
        // Without this reset a later show or hide would use the deleted visual.
        uvIndicatorVisual = nullptr;
    });
}

void Scene::createDistanceVisual(const rob::PosTemplate<double>& p1, const rob::PosTemplate<double>& p2)
{
    // The points are converted to float before queuing, so the closure holds its own copies and
    // the caller's points may go away at once.
    addRenderTask([this, a = toFloat(p1), b = toFloat(p2)] {
        dimensionVisuals.push_back(new DimensionVisual(worldVisual, a, b));
    });
}

void Scene::createAngleVisual(const rob::PosTemplate<double>& vertex, const rob::PosTemplate<double>& p1,
                              const rob::PosTemplate<double>& p2, double angle)
{
    addRenderTask([this, v = toFloat(vertex), a = toFloat(p1), b = toFloat(p2), angle] {
        doCreateAngleVisual(v, a, b, angle);
    });
}

void Scene::doCreateAngleVisual(const rob::PosTemplate<float>& vertex, const rob::PosTemplate<float>& p1,
                                const rob::PosTemplate<float>& p2, double angle)
{
    dimensionVisuals.push_back(new DimensionVisual(worldVisual, vertex, p1, p2, angle));
}

void Scene::createDiameterVisual(const rob::TPCircle& circle)
{
    addRenderTask([this, circle] { dimensionVisuals.push_back(new DimensionVisual(worldVisual, circle)); });
}

void Scene::removeDimensionVisual()
{
    addRenderTask([this] { doRemoveDimensionVisual(); });
}

// Distances, angles and diameters share one list, so they are removed together.
void Scene::doRemoveDimensionVisual() { deleteVisuals(dimensionVisuals); }

void Scene::addPreviewCurves(unsigned id, geometry::PointList* points)
{
    // Takes ownership of points: the caller must have allocated it with new and must not delete
    // it. A shared_ptr keeps the closure copyable, and the list is freed with the last copy of the
    // task.
    std::shared_ptr<geometry::PointList> owned(points);
    addRenderTask([this, id, owned] { doAddPreviewCurves(id, *owned); });
}

void Scene::doAddPreviewCurves(unsigned id, const geometry::PointList& points)
{
    // The pose is read when the task runs, so the curves land where the visual is then; an id
    // without a visual gets a default pose. With id 7 and two curves the names end in 7_0 and 7_1.
    const rob::PoseTemplate<float> pose = HasVisual(id) ? GetVisual(id)->getWorldPose() : rob::PoseTemplate<float>();
    for (std::size_t i = 0; i < points.size(); ++i)
        previewCurveVisuals.push_back(
            CreatePreviewCurve(worldVisual, common::format("previewed_curve_{}_{}", id, i), points[i], pose));
}

void Scene::addPreviewCurvesWithDirection(unsigned id, geometry::PointList* points,
                                          const rob::Vec3Template<float>& direction)
{
    addPreviewCurvesWithDirection(id, points, direction, 0);
}

void Scene::addPreviewCurvesWithDirection(unsigned id, geometry::PointList* points,
                                          const rob::Vec3Template<float>& direction, unsigned curveId)
{
    std::shared_ptr<geometry::PointList> owned(points);
    addRenderTask([this, id, owned, direction, curveId] {
        doAddPreviewCurvesWithDirection(id, *owned, direction, curveId);
    });
}

void Scene::doAddPreviewCurvesWithDirection(unsigned id, const geometry::PointList& points,
                                            const rob::Vec3Template<float>& direction, unsigned curveId)
{
    // Id 0 stands for no reference visual and gets the default pose without a lookup.
    const rob::PoseTemplate<float> pose =
        id != 0 && HasVisual(id) ? GetVisual(id)->getWorldPose() : rob::PoseTemplate<float>();
    previewCurveVisuals.push_back(CreatePreviewCurves(worldVisual, name, points, pose, direction, curveId));
}

void Scene::removePreviewCurves()
{
    addRenderTask([this] {
        for (Visual* visual : previewCurveVisuals)
            deleteVisual(visual);
        previewCurveVisuals.clear();
    });
}

void Scene::removePreviewCurve(unsigned id)
{
    addRenderTask([this, id] {
        // The predicate deletes as a side effect, which works because erase_if tests each element
        // exactly once. All curves that carry the id are removed.
        std::erase_if(previewCurveVisuals, [&](Visual* visual) {
            if (visual->getId() != id)
                return false;
            deleteVisual(visual);
            return true;
        });
    });
}

void Scene::setArrowSizeLevel(unsigned level)
{
    addRenderTask([this, level] {
        settings.arrowSizeLevel = level;
        const float s = ArrowScale(level);
        // Curves already shown are rescaled at once. Arrows are found by name prefix among the
        // direct children, so renaming them would stop them resizing.
        for (Visual* curve : previewCurveVisuals)
            for (Visual* child : curve->getChildren())
                if (child->getName().starts_with("mfg_arrow"))
                    child->setScale(s, s, s);
    });
}

} // namespace vtl::visual
