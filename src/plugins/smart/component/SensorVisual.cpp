/*
 * Draws a sensor by turning its property texts into an Open CASCADE shape and hanging a solid or
 * curve visual for it under the sensor's own visual, beside a frame that is normally hidden.
 * BuildSensorVisual creates and registers the visual, and update then fills in its children. After
 * a property change UpdateVisual queues the same update for the render thread. Since update
 * replaces the children, pointers to the frame or the shape do not outlive it, and the selected
 * look has to be applied again.
 */
#include "plugins/smart/component/SensorVisual.h"

#include "plugins/smart/component/LineSensor.h"
#include "plugins/smart/component/PlaneSensor.h"

#include "common/AppLogger.h"
#include "geometry/Mesh.h"
#include "geometry/ShapeAlgorithms.h"
#include "selection/VisualSelection.h"
#include "smartcomp/Property.h"
#include "smartcomp/SmartComponent.h"
#include "smartcomp/ValueText.h"
#include "visual/CurveVisuals.h"
#include "visual/Scene.h"
#include "visual/VisualStateManager.h"
#include "visual/Visuals.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax2.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <algorithm>
#include <stdexcept>

namespace plugin::smart {

namespace {

using SensorVec3 = vtl::rob::Vec3Template<double>;

gp_Pnt sensorPoint(const SensorVec3& v)
{
    return gp_Pnt(v.x, v.y, v.z);
}

// The line sensor's segment as drawn: a cylinder from Radius 0.5 mm, a
// plain edge below; nothing for a segment of no length.
TopoDS_Shape lineShape(const vtl::smartcomp::SmartComponent& sensor)
{
    // The segment is drawn from the origin, so only the difference of properties 2 and 1 counts:
    // (100, 0, 0) and (400, 0, 0) give d = (300, 0, 0). With radius 2 that is a cylinder 300 long
    // along X, with radius 0.4 an edge.
    const SensorVec3 d = ParseVector(sensor.getProperty(2)->value()) - ParseVector(sensor.getProperty(1)->value());
    const double radius = vtl::smartcomp::parseDouble(sensor.getProperty(3)->value());
    // This test must come before gp_Dir, which throws when given a vector of no length.
    if (vtl::rob::LineTemplate<float>({0, 0, 0}, {float(d.x), float(d.y), float(d.z)}).isEmpty())
        return {};
    if (radius >= 0.5)
        return vtl::geometry::GetShapeAlgorithms().cylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(d.x, d.y, d.z)), radius,
                                                             d.length());
    return BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), sensorPoint(d)).Edge();
}

// The plane sensor's parallelogram as a face; nothing unless the axes span
// a plane.
TopoDS_Shape planeShape(const vtl::smartcomp::SmartComponent& sensor)
{
    const SensorVec3 a = ParseVector(sensor.getProperty(2)->value());
    const SensorVec3 b = ParseVector(sensor.getProperty(3)->value());
    if (!PlaneSensor::SpansPlane(a, b))
        return {};
    // The corners are joined in the order o, pa, pab, pb so that the wire closes without crossing
    // itself. Axes (100, 0, 0) and (0, 50, 0) give the corners (0, 0, 0), (100, 0, 0), (100, 50,
    // 0) and (0, 50, 0).
    const gp_Pnt o(0, 0, 0), pa = sensorPoint(a), pb = sensorPoint(b), pab = sensorPoint(a + b);
    BRepBuilderAPI_MakeWire wire(BRepBuilderAPI_MakeEdge(o, pa).Edge(), BRepBuilderAPI_MakeEdge(pa, pab).Edge(),
                                 BRepBuilderAPI_MakeEdge(pab, pb).Edge(), BRepBuilderAPI_MakeEdge(pb, o).Edge());
    return BRepBuilderAPI_MakeFace(wire.Wire()).Face();
}

// Tells the sensor's shape from its frame, which is also a child but is shown and hidden by other
// rules.
bool isShapeChild(const vtl::visual::Visual* child)
{
    return child->isType({vtl::VisualType::Solid, vtl::VisualType::Curve});
}

} // namespace

SensorVisual::SensorVisual(vtl::visual::Visual* parent, sdf::SdfNode* node) : vtl::visual::Visual(node, parent), node(node)
{
    type = vtl::VisualType::Sensor;
}

vtl::visual::Visual* SensorVisual::shapeVisual() const
{
    for (vtl::visual::Visual* child : getChildren())
        if (isShapeChild(child))
            return child;
    return nullptr;
}

void SensorVisual::buildChildren()
{
    // The frame is made before the shape, so a sensor whose shape is null still has one after the
    // early return below.
    frame = new vtl::visual::FrameVisual(this, 0, "Local Frame", vtl::VisualType::Frame);
    frame->setVisible(false, true);
    const auto* sensor = dynamic_cast<const vtl::smartcomp::SmartComponent*>(node);
    if (!sensor)
        throw std::logic_error("a sensor visual needs a smart component");
    TopoDS_Shape shape;
    try {
        // A sensor of any type other than LineSensor is read as a plane sensor.
        shape = sensor->isType(sdf::ObjectType::LineSensor) ? lineShape(*sensor) : planeShape(*sensor);
        if (shape.IsNull())
            return;
        vtl::geometry::GenerateMesh(shape, 0, 0);
        // A lone edge was meshed by the call above; a solid or a face also needs its boundary
        // edges meshed.
        if (shape.ShapeType() != TopAbs_EDGE)
            vtl::geometry::GenerateMeshForShapeEdges(shape, 0, 0);
    } catch (const Standard_Failure& failure) {
        // Passed on as a standard exception, which the handler in UpdateVisual catches and logs.
        throw std::runtime_error(std::string("the sensor's shape cannot be made: ") + failure.GetMessageString());
    }
    switch (shape.ShapeType()) {
    case TopAbs_SOLID:
    case TopAbs_FACE: {
        // Pickable, but a sensor never senses its own shape.
        vtl::visual::SolidVisual::Build(this, shape, "Body", "BodySelected", "BodyHighlighted");
        break;
    }
    case TopAbs_EDGE: vtl::visual::CurveVisual::Build(this, shape); break;
    default: throw std::logic_error("Unsupported shape types");
    }
}

void SensorVisual::update()
{
    // The frame is one of the children about to be cleared, so the pointer is dropped first.
    // Should buildChildren throw before making a new frame, localFrame answers null.
    frame = nullptr;
    clearChildren();
    buildChildren();
}

void SensorVisual::resetAppearance()
{
    for (vtl::visual::Visual* child : getChildren())
        if (isShapeChild(child))
            child->resetAppearance();
    // The frame is null until the first update, hence the test.
    if (frame)
        frame->setVisible(false, true);
}

void SensorVisual::setSelected()
{
    for (vtl::visual::Visual* child : getChildren())
        if (isShapeChild(child))
            child->setSelected();
    auto* scene = vtl::visual::Scene::Get();
    // Drawn selected as part of a selected parent, the sensor keeps its
    // frame hidden.
    const bool parentSelected = !isTopLevel() && scene && getParent() && scene->isSelected(getParent());
    // The frame appears when the sensor is top level or its parent is not selected.
    if (frame && !parentSelected)
        frame->setVisible(true, true);
}

void SensorVisual::setHighlighted()
{
    auto* scene = vtl::visual::Scene::Get();
    // A child that is already selected keeps that look instead of being painted over by the
    // highlight.
    for (vtl::visual::Visual* child : getChildren())
        if (isShapeChild(child) && !(scene && scene->isSelected(child)))
            child->setHighlighted();
}

// The task carries only the id and looks the visual up when it runs, since the visual may have
// been removed or replaced in between.
void SensorVisual::UpdateVisual(unsigned sensorId)
{
    auto* scene = vtl::visual::Scene::Get();
    if (!scene)
        return;
    scene->addRenderTask([sensorId] {
        try {
            auto* scene = vtl::visual::Scene::Get();
            if (!scene->HasVisual(sensorId))
                return;
            vtl::visual::Visual* visual = scene->GetVisual(sensorId);
            visual->update();
            // The rebuilt children start with their normal look, so a sensor that is still
            // selected gets its selected layer set and refreshed.
            const auto selected = scene->getSelectedVisuals();
            if (std::find(selected.begin(), selected.end(), sensorId) != selected.end()) {
                auto* states = scene->GetStateManager();
                states->setLayer(visual, vtl::visual::VisualStateLayer::Selected, true);
                states->refresh(visual);
            }
        } catch (const std::exception& error) {
            // The failure ends here and does not leave the render task; the log names the sensor.
            vtl::AppLogger::inst().error("The sensor " + std::to_string(sensorId) +
                                         " is not drawn again: " + error.what());
        }
    });
}

void BuildSensorVisual(vtl::visual::Visual* parent, vtl::smartcomp::SmartComponent* component)
{
    auto* visual = new SensorVisual(parent, component);
    // The scene finds visuals by id, so one with id 0 is deleted before it can be registered.
    if (visual->getId() == 0) {
        delete visual;
        throw std::logic_error("a sensor visual needs the sensor's id");
    }
    vtl::visual::Scene::Get()->registerVisual(visual);
    const auto* sensor = dynamic_cast<vtl::smartcomp::Sensor*>(component);
    // Only the position is set here, and only for a component that is a Sensor; the children are
    // then built relative to it.
    if (sensor)
        visual->setPosition(vtl::rob::PosTemplate<float>(sensor->getVisualPosition()));
    visual->update();
}

} // namespace plugin::smart
