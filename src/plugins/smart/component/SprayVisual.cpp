#include "plugins/smart/component/SprayVisual.h"

#include "plugins/smart/component/Spray.h"

#include "common/AppLogger.h"
#include "geometry/ShapeAlgorithms.h"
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
    try {
        const gp_Ax2 axis(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1));
        if (cone.nozzleRadius == cone.endRadius)
            return vtl::geometry::GetShapeAlgorithms().cylinder(axis, cone.nozzleRadius, cone.range);
        return vtl::geometry::GetShapeAlgorithms().cone(axis, cone.nozzleRadius, cone.endRadius, cone.range);
    } catch (const Standard_Failure& failure) {
        throw std::runtime_error(std::string("cannot make the spray cone: ") + failure.GetMessageString());
    }
}

} // namespace

SprayVisual::SprayVisual(vtl::visual::Visual* parent, unsigned sprayId)
    : Visual(sprayId, "spray_" + std::to_string(sprayId), parent)
{
}

SprayVisual::~SprayVisual() = default;

void SprayVisual::resetAppearance()
{
    for (vtl::visual::Visual* child : getChildren())
        child->resetAppearance();
}

void SprayVisual::setSelected()
{
    for (vtl::visual::Visual* child : getChildren())
        child->setSelected();
}

void SprayVisual::setHighlighted()
{
    for (vtl::visual::Visual* child : getChildren())
        child->setHighlighted();
}

void BuildSprayVisual(vtl::visual::Visual* parent, vtl::smartcomp::SmartComponent* component)
{
    auto* spray = dynamic_cast<Spray*>(component);
    if (!spray)
        return;
    auto* group = new SprayVisual(parent, spray->getId());
    group->setPose(vtl::rob::PoseTemplate<float>(spray->getPose()));
    vtl::visual::Scene::Get()->registerVisual(group);
    TopoDS_Shape shape;
    try {
        shape = makeCone(spray->cone());
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error("Spray '" + spray->getName() + "': " + error.what());
        return;
    }
    // Registered with the selection service (not detectable), so that a click
    // on the cone picks it and the mouse handler takes it for the spray.
    auto* cone = vtl::visual::SolidVisual::Build(group, shape, "Body", "BodySelected", "BodyHighlighted");
    const auto rgb = spray->paintColor();
    cone->setBodyColor(vtl::rob::ColorTemplate<float>(rgb[0], rgb[1], rgb[2]), 1.0f);
    group->setVisible(spray->previewShown(), true);
}

} // namespace plugin::smart
