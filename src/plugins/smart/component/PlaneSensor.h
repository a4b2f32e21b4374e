#pragma once

#include "plugins/smart/component/LineSensor.h"

#include "rob/Triangle.h"

namespace plugin::smart {

// Senses over the parallelogram spanned by Axis1 and Axis2 from Origin, all
// in the parent's frame, and reports the first object the picking service
// finds on it. Parallel axes leave it unable to sense.
class PlaneSensor : public SensingComponent
{
public:
    static constexpr const char* ClassName = "plugin::smart::PlaneSensor";
    static constexpr const char* Description = "Detects if any object intersects with a plane";
    static constexpr const char* Context = "QObject";

    explicit PlaneSensor(std::shared_ptr<sdf::Element> element);

    static void Declare(vtl::smartcomp::SmartComponent* component);

    bool detect() override;
    vtl::rob::PosTemplate<double> getVisualPosition() const override;
    void transform(const vtl::rob::Transform& transform) override;
    void updateShape() override;

    void setPose(const vtl::rob::PoseTemplate<double>& pose) override;
    std::any getPropertyValueImpl(unsigned id) override;
    void setPropertyValue(unsigned id, const std::string& text) override;
    bool validatePropertyValue(unsigned id, const std::string& text) const override;
    void readPropertyValues() override;
    vtl::rob::Vec3Template<double> getDisplayVec3(unsigned propertyId,
                                                  const std::unordered_map<unsigned, std::string>& values, float x,
                                                  float y, float z) override;

    // Whether the axes span a plane: neither is zero and they are not parallel.
    static bool SpansPlane(const vtl::rob::Vec3Template<double>& axis1, const vtl::rob::Vec3Template<double>& axis2);

private:
    void updateValidity();

    vtl::rob::Vec3Template<double> origin{0, 0, 0};
    vtl::rob::Vec3Template<double> axis1{100, 0, 0};
    vtl::rob::Vec3Template<double> axis2{0, 100, 0};
    vtl::rob::TriangleTemplate<float> triangle1;
    vtl::rob::TriangleTemplate<float> triangle2;
};

} // namespace plugin::smart
