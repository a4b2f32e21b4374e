#pragma once

#include "smartcomp/SmartComponent.h"

#include "rob/Pos.h"

namespace vtl::rob {
class Transform;
}

namespace vtl::smartcomp {

// The base of the sensor types: components with a visual placed where they
// sense. The types keep the two members up to date.
class Sensor : public SmartComponent
{
public:
    bool hasVisual() const override;
    bool isMovable() const override;
    void handleInputSignal(unsigned id, int value, std::int64_t time) override;

    // Runs the detection; whether something is detected.
    virtual bool detect() = 0;
    virtual vtl::rob::PosTemplate<double> getVisualPosition() const = 0;
    virtual void transform(const vtl::rob::Transform& transform);
    // Recomputes the shape and shapeValid.
    virtual void updateShape() = 0;

    unsigned detectedObjectId = 0;
    bool shapeValid = false;

protected:
    Sensor(std::shared_ptr<sdf::Element> element, sdf::ObjectType type);

    // Moves the visual to getVisualPosition(), always unrotated.
    void setVisualPos() const;
};

} // namespace vtl::smartcomp
