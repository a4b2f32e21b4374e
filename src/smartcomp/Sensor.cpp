/*
 * Supplies what sensor types have in common: they show a visual and can be moved, and unless a
 * type overrides it, input signals and transforms have no effect.
 */
#include "smartcomp/Sensor.h"

#include "broker/SignalBroker.h"
#include "rob/Pose.h"

namespace vtl::smartcomp {

Sensor::Sensor(std::shared_ptr<sdf::Element> element, sdf::ObjectType type)
    : SmartComponent(std::move(element), type)
{
}

bool Sensor::hasVisual() const
{
    return true;
}

bool Sensor::isMovable() const
{
    return true;
}

void Sensor::handleInputSignal(unsigned, int, std::int64_t) {}

void Sensor::transform(const vtl::rob::Transform&) {}

void Sensor::setVisualPos() const
{
    // Asks the derived type, so this cannot run from the Sensor constructor, where
    // getVisualPosition() is still pure.
    const vtl::rob::PosTemplate<double> position = getVisualPosition();
    broker::SignalBroker::setVisualPose(getId(), vtl::rob::PoseTemplate<double>(position));
}

} // namespace vtl::smartcomp
