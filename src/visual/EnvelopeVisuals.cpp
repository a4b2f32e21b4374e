/*
 * Builds the visuals for a robot's reach and for mesh previews, and lets the Scene show, hide and
 * remove them. The Scene's add, remove, update and preview calls queue render tasks that hold
 * copies of their arguments. Each task looks up its visuals by id when it runs, so an id that is
 * gone by then ends the task without drawing. A robot visual holds a flat profile and a swept
 * surface, which are created and cleared as a pair.
 */
#include "visual/EnvelopeVisuals.h"

#include "visual/Scene.h"
#include "visual/CamMeshVisual.h"

#include "cadcam/TMesh.h"

#include "common/AppLogger.h"
#include "sdformat/SdfNode.h"

#include <Ogre.h>

#include <cassert>
#include <cmath>
#include <stdexcept>

namespace vtl::visual {

// ---------------------------------------------------------------- wrist

WristVisual::WristVisual(sdf::SdfNode* wrist, Visual* parent) : Visual(wrist, parent) { type = VisualType::Wrist; }

void CreateWristVisual(Visual* parent, sdf::SdfNode* wrist)
{
    auto* visual = new WristVisual(wrist, parent);
    Scene::Get()->registerVisual(visual);
    visual->setPose(rob::PoseTemplate<float>(wrist->getPose()));
}

// ---------------------------------------------------------------- envelopes

WorkEnvelope2DVisual::WorkEnvelope2DVisual(const std::string& name, Visual* parent) : LineVisual(name, parent)
{
    type = VisualType::WorkEnvelope;
    // In a strip each point after the first adds one segment from its predecessor, so n points
    // draw n - 1 segments and the order of the addPoint calls is the shape. The line is made here
    // so that addPoint and pointCount can use it without a null check.
    line = createDynamicLine(RenderOpType::LineStrip);
}

void WorkEnvelope2DVisual::addPoint(float x, float y, float z)
{
    // The profile comes from another component: release builds refuse it too.
    if (std::isnan(x) || std::isnan(y) || std::isnan(z))
        throw std::runtime_error("work envelope point is not a number");
    line->addPoint(x, y, z);
}

WorkEnvelope3DVisual::WorkEnvelope3DVisual(const std::string& name, Visual* parent) : Visual(name, parent)
{
    type = VisualType::WorkEnvelope;
    // The object belongs to the scene manager, not to this visual's node. It stays empty and
    // detached until buildSweep fills it.
    manualObject = Scene::Get()->GetSceneManager()->createManualObject();
}

WorkEnvelope3DVisual::~WorkEnvelope3DVisual()
{
    if (!manualObject)
        return;
    // Detached first, so that no scene node is left pointing at a destroyed object. The scene
    // manager created it, so the scene manager has to destroy it.
    if (manualObject->getParentSceneNode())
        manualObject->getParentSceneNode()->detachObject(manualObject);
    Scene::Get()->GetSceneManager()->destroyManualObject(manualObject);
}

// Places a copy of the profile at each of Steps + 1 angles, ring after ring, then joins
// neighbouring rings with triangles. Point k of ring j is vertex m * j + k, where m is the number
// of profile points. Two points give 102 vertices, 100 triangles and 300 indices; an empty profile
// gives an empty sweep.
WorkEnvelope3DVisual::Sweep WorkEnvelope3DVisual::SweepProfile(const std::vector<rob::PosTemplate<double>>& points,
                                                               const std::vector<rob::DirTemplate<double>>& normals,
                                                               float startAngle, float endAngle)
{
    if (normals.size() != points.size())
        throw std::invalid_argument("work envelope: one normal per profile point");
    Sweep sweep;
    const float step = (endAngle - startAngle) / float(Steps);
    for (int i = 0; i <= Steps; ++i) {
        // Computed from i rather than by adding up steps, so rounding does not build up over the
        // rings. From 0 to 3 radians the step is 0.06 and ring 25 stands at 1.5. An end angle
        // below the start gives a negative step and sweeps the other way.
        const double angle = double(startAngle + float(i) * step);
        // A unit quaternion, w first, for a turn about Z; it takes half the angle. Normals get the
        // same turn as their points, so they stay matched to the surface.
        const rob::RotationTemplate<double> turn(std::cos(angle / 2), 0.0, 0.0, std::sin(angle / 2));
        for (std::size_t k = 0; k < points.size(); ++k) {
            sweep.vertices.push_back(turn * points[k]);
            sweep.normals.push_back(turn * normals[k]);
        }
    }
    const auto m = std::uint32_t(points.size());
    for (std::uint32_t j = 0; j < std::uint32_t(Steps) && m > 1; ++j) {
        for (std::uint32_t k = 0; k + 1 < m; ++k) {
            // a and b are the same profile point on this ring and the next. With m = 2, j = 0 and
            // k = 0, a is 0 and b is 2, so the quad becomes the triangles 0, 1, 2 and 2, 1, 3.
            // Both share the diagonal from a + 1 to b and wind the same way.
            const std::uint32_t a = m * j + k;
            const std::uint32_t b = m * (j + 1) + k;
            sweep.indices.insert(sweep.indices.end(), {a, a + 1, b, b, a + 1, b + 1});
        }
    }
    return sweep;
}

void WorkEnvelope3DVisual::buildSweep(const std::vector<rob::PosTemplate<double>>& points,
                                      const std::vector<rob::DirTemplate<double>>& normals, float startAngle,
                                      float endAngle)
{
    // Computed before the old surface is cleared: if the sizes differ this throws, and the surface
    // and its counts stay as they were.
    const Sweep sweep = SweepProfile(points, normals, startAngle, endAngle);
    manualObject->clear();
    // Reset before the early return, so that an empty profile reports zero instead of the counts
    // of the previous surface.
    vertices = 0;
    triangles = 0;
    if (sweep.vertices.empty())
        return;  // an empty section could not take its material
    manualObject->begin("WorkEnvelope", Ogre::RenderOperation::OT_TRIANGLE_LIST, Ogre::RGN_AUTODETECT);
    for (std::size_t i = 0; i < sweep.vertices.size(); ++i) {
        const auto& p = sweep.vertices[i];
        const auto& n = sweep.normals[i];
        manualObject->position(float(p.x), float(p.y), float(p.z));
        manualObject->normal(float(n.x), float(n.y), float(n.z));
    }
    for (std::size_t i = 0; i + 2 < sweep.indices.size(); i += 3)
        manualObject->triangle(sweep.indices[i], sweep.indices[i + 1], sweep.indices[i + 2]);
    manualObject->end();
    manualObject->setMaterialName(0, "WorkEnvelope3D", Ogre::RGN_AUTODETECT);
    // The surface's colour is a shader parameter, as for bodies.
    manualObject->getSections().at(0)->setCustomParameter(0, Ogre::Vector4(0.35f, 0.6f, 1.0f, 0.3f));
    // A rebuild reuses the same object, which is already attached after the first one; attaching
    // it again would be an error in Ogre.
    if (!manualObject->getParentSceneNode())
        attachObject(manualObject);
    vertices = sweep.vertices.size();
    triangles = sweep.indices.size() / 3;
}

WorkEnvelope3DVisual* CreateWorkEnvelope3DVisual(Visual* parent, std::string name,
                                                 const std::vector<rob::PosTemplate<double>>& points,
                                                 const std::vector<rob::DirTemplate<double>>& directions, float a,
                                                 float b)
{
    auto* visual = new WorkEnvelope3DVisual(name, parent);
    visual->buildSweep(points, directions, a, b);
    visual->update();
    // The surface starts hidden, whatever the flat profile does, and appears through
    // setWorkEnvelopeVisible.
    visual->setVisible(false, true);
    return visual;
}

WorkEnvelope2DVisual* CreateWorkEnvelope2DVisual(Visual* parent, std::string name,
                                                 const std::vector<rob::PosTemplate<double>>& points)
{
    auto* visual = new WorkEnvelope2DVisual(name, parent);
    visual->setMaterial("PreviewCurve", "PreviewCurve", "PreviewCurve");
    // The points are narrowed to float here. One that is not a number makes addPoint throw, which
    // ends the whole creation.
    for (const auto& p : points)
        visual->addPoint(float(p.x), float(p.y), float(p.z));
    visual->update();
    return visual;
}

Visual* CreateTriangleMeshVisual(
    const std::vector<std::pair<rob::PosTemplate<float>, rob::PosTemplate<float>>>& segments, Visual* parent)
{
    auto* visual = new TriangleMeshVisual(parent);
    // A list, unlike a strip, draws each pair of points as a segment of its own, so separate edges
    // are not joined: 3 segments need 6 points.
    DynamicLines* line = visual->createDynamicLine(RenderOpType::LineList);
    for (const auto& [a, b] : segments) {
        line->addPoint(a.x, a.y, a.z);
        line->addPoint(b.x, b.y, b.z);
    }
    visual->update();
    visual->setMaterial("PreviewCurve", "PreviewCurve", "PreviewCurve");
    return visual;
}

// ---------------------------------------------------------------- the robot's envelopes

void ManipulatorVisual::setWorkEnvelopeVisible(bool show2d, bool show3d)
{
    if (workEnvelope2D)
        workEnvelope2D->setVisible(show2d, true);
    if (workEnvelope3D)
        workEnvelope3D->setVisible(show3d, true);
}

void ManipulatorVisual::clearWorkEnvelopeVisuals()
{
    // Walks over the addresses of the two members, so that the null is written to the member
    // itself. Without it setWorkEnvelopeVisible would use a deleted visual; with it a second call
    // does nothing.
    for (Visual** envelope : {&workEnvelope2D, &workEnvelope3D}) {
        if (*envelope)
            Scene::Get()->deleteVisual(*envelope);
        *envelope = nullptr;
    }
}

// An unknown id and an id whose visual is not a manipulator are treated alike: a warning and null.
// Callers therefore have to test the result.
ManipulatorVisual* Scene::findManipulatorVisual(std::uint32_t robotId) const
{
    auto it = visuals.find(robotId);
    auto* robot = it == visuals.end() ? nullptr : dynamic_cast<ManipulatorVisual*>(it->second);
    if (!robot)
        AppLogger::inst().warn("no robot visual with id " + std::to_string(robotId));
    return robot;
}

void Scene::addWorkEnvelopeVisual(std::uint32_t robotId, std::uint32_t anchorId,
                                  const std::vector<rob::PosTemplate<double>>& points,
                                  const std::vector<rob::DirTemplate<double>>& directions, float a, float b)
{
    // Queues the removal of the old pair ahead of the new one. This relies on render tasks running
    // in the order they were added; the other way round, the new envelopes would be the ones
    // removed.
    removeWorkEnvelopeVisual(robotId);
    addRenderTask([this, robotId, anchorId, points, directions, a, b] {
        doAddWorkEnvelopeVisual(robotId, anchorId, points, directions, a, b);
    });
}

void Scene::doAddWorkEnvelopeVisual(std::uint32_t robotId, std::uint32_t anchorId,
                                    const std::vector<rob::PosTemplate<double>>& points,
                                    const std::vector<rob::DirTemplate<double>>& directions, float a, float b)
{
    // Both lookups come before anything is created, so a missing anchor or robot leaves no half of
    // the pair behind.
    auto anchor = visuals.find(anchorId);
    if (anchor == visuals.end())
        return;
    ManipulatorVisual* robot = findManipulatorVisual(robotId);
    if (!robot)
        return;
    const std::string base = "work_envelope_" + std::to_string(robotId);
    // The swept surface hangs below the robot and the flat profile below the anchor, so each
    // follows its own parent. For robot 7 the names are work_envelope_7_3d and work_envelope_7_2d.
    robot->setWorkEnvelope3DVisual(CreateWorkEnvelope3DVisual(robot, base + "_3d", points, directions, a, b));
    robot->setWorkEnvelope2DVisual(CreateWorkEnvelope2DVisual(anchor->second, base + "_2d", points));
}

void Scene::removeWorkEnvelopeVisual(std::uint32_t robotId)
{
    addRenderTask([this, robotId] {
        if (ManipulatorVisual* robot = findManipulatorVisual(robotId))
            robot->clearWorkEnvelopeVisuals();
    });
}

void Scene::updateWorkEnvelopeVisual(std::uint32_t robotId, bool show2d, bool show3d)
{
    addRenderTask([this, robotId, show2d, show3d] {
        if (ManipulatorVisual* robot = findManipulatorVisual(robotId))
            robot->setWorkEnvelopeVisible(show2d, show3d);
    });
}

void Scene::previewTriangleMesh(const std::vector<std::pair<rob::PosTemplate<float>, rob::PosTemplate<float>>>& segments,
                                std::uint32_t parentId)
{
    // The segments are copied into the task, and the parent is looked up only when it runs. If the
    // parent is gone, the preview is dropped without a message.
    addRenderTask([this, segments, parentId] {
        if (auto it = visuals.find(parentId); it != visuals.end())
            CreateTriangleMeshVisual(segments, it->second);
    });
}

void Scene::debugViewCamMesh(const cadcam::TMesh<double>* mesh, std::uint32_t parentId)
{
    if (!mesh)
        return;
    // The task runs later: it works on its own copy, so the caller may free its mesh at once.
    auto copy = std::make_shared<const cadcam::TMesh<double>>(*mesh);
    addRenderTask([this, copy, parentId] {
        // Parent id 0 stands for the world visual, so a mesh can be shown without a station object
        // to hang it on.
        Visual* parent = parentId == 0 ? worldVisual : GetVisual(parentId);
        if (parent)
            CreateCamMeshVisual(*copy, parent);
    });
}

} // namespace vtl::visual
