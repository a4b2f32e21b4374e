/*
 * Turns a spray's cone dimensions into a pickable solid in the scene. BuildSprayVisual makes the
 * shape first, so a failure there ends the work before any visual exists. It then creates and
 * places the visual, registers it with the scene, and lets attachCone add the mesh, the selection
 * entry and the wireframe. Colour and visibility are set last.
 */
#include "plugins/smart/component/SprayVisual.h"

#include "plugins/smart/component/Spray.h"

#include "common/AppLogger.h"
#include "geometry/ShapeAlgorithms.h"
#include "selection/VisualSelection.h"
#include "visual/CurveVisuals.h"
#include "visual/MeshManager.h"
#include "visual/Scene.h"
#include "visual/Visuals.h"

#include <Standard_Failure.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax2.hxx>

#include <stdexcept>
#include <string>

namespace plugin::smart {

namespace {

// The cone on +Z from the nozzle; a cylinder when both radii are equal,
// which the cone primitive refuses.
TopoDS_Shape makeCone(const SprayCone& cone)
{
    // The geometry kernel's Standard_Failure becomes a std::runtime_error here, so that the
    // std::exception handler in BuildSprayVisual catches it and logs its text.
    try {
        const gp_Ax2 axis(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1));
        // The comparison is exact: radii 5 and 25 go to the cone primitive, 25 and 25 to a
        // cylinder of radius 25.
        if (cone.nozzleRadius == cone.endRadius)
            return vtl::geometry::GetShapeAlgorithms().cylinder(axis, cone.nozzleRadius, cone.range);
        return vtl::geometry::GetShapeAlgorithms().cone(axis, cone.nozzleRadius, cone.endRadius, cone.range);
    } catch (const Standard_Failure& failure) {
        throw std::runtime_error(std::string("cannot make the spray cone: ") + failure.GetMessageString());
    }
}

} // namespace

SprayVisual::SprayVisual(vtl::visual::Visual* parent, unsigned sprayId, const TopoDS_Shape& cone)
    : SolidVisual(parent, sprayId, "spray_" + std::to_string(sprayId), cone)
{
}

SprayVisual::~SprayVisual() = default;

void SprayVisual::attachCone()
{
    // The spray is a station object but no body: its cone takes the unbound
    // solid colour, not a body colour looked up under its id.
    const vtl::ColorInfo colors{vtl::visual::UnboundSolidColor, {}};
    // The pointer is to a local, so it is good only for the duration of this call.
    attachShapeMesh(&colors);
    vtl::selection::VisualSelection::Get()->addShape(getShape(), this, false);
    setMaterial("Body", "BodySelected", "BodyHighlighted");
    vtl::visual::WireFrameVisual::Build(this, getShape());
}

void BuildSprayVisual(vtl::visual::Visual* parent, vtl::smartcomp::SmartComponent* component)
{
    // A null pointer or a component of another class gives a null cast, and nothing is built.
    auto* spray = dynamic_cast<Spray*>(component);
    if (!spray)
        return;
    TopoDS_Shape shape;
    try {
        shape = makeCone(spray->cone());
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error("Spray '" + spray->getName() + "': " + error.what());
        return;
    }
    auto* visual = new SprayVisual(parent, spray->getId(), shape);
    visual->setPose(vtl::rob::PoseTemplate<float>(spray->getPose()));
    vtl::visual::Scene::Get()->registerVisual(visual);
    visual->attachCone();
    const auto rgb = spray->paintColor();
    visual->setBodyColor(vtl::rob::ColorTemplate<float>(rgb[0], rgb[1], rgb[2]), 1.0f);
    visual->setVisible(spray->previewShown(), true);
}

} // namespace plugin::smart
