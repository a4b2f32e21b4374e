#pragma once

#include "smartcomp/Sensor.h"

#include "rob/Line.h"
#include "rob/Pos.h"
#include "rob/Vec3.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace vtl::visual {
class Visual;
}

namespace plugin::smart {

// Three numbers of a "Vector3" text; missing ones read as 0.
vtl::rob::Vec3Template<double> ParseVector(const std::string& text);
// The shortest exact decimal form of each coordinate, separated by spaces.
std::string VectorText(const vtl::rob::Vec3Template<double>& vector);

// The station object a sensor reports for a body held by `holderId`: the
// holder climbed up to the top level, stopping below a user component or the
// station logic and at the first link reached. 0 for an unknown holder.
unsigned SensedObjectFrom(unsigned holderId);
// The same for a body visual hit by sensing; 0 for a hit on anything but a
// solid or a mesh body.
unsigned SensedObjectOf(const vtl::visual::Visual* hitVisual);

// What both sensor types share: Active senses once as it rises and lowers
// SensorOut as it falls; while it is high every step senses.
class SensingComponent : public vtl::smartcomp::Sensor
{
public:
    void handleInputSignal(unsigned id, int value, std::int64_t time) override;
    void execute(std::int64_t time) override;
    bool isActivated() const override;
    // Whether the object is the one sensed last.
    bool isObjectUsed(unsigned objectId) const override;
    // The origin, unturned.
    vtl::rob::PoseTemplate<double> getPose() const override;

protected:
    using Sensor::Sensor;

    // Active and SensorOut, with the output's description.
    static void DeclareSignals(vtl::smartcomp::SmartComponent* component, const char* sensorOutDescription);

    void setStaticInputSignal(unsigned id, vtl::smartcomp::SignalValue value) override;
    // While the picking trees are being rebuilt after objects moved, sensing
    // has no answer: the last one stands, unless its object is gone.
    bool keepLastResult() const;
    // Writes a result property and passes it on, as the core's property
    // write does, unless it already holds that text.
    void writeResult(unsigned id, const std::string& text);
};

// Senses along the segment from Start to End, given in the parent's frame,
// and reports the first object the picking service finds on it with the
// point where it was hit. Radius only sets how the segment is drawn.
class LineSensor : public SensingComponent
{
public:
    static constexpr const char* ClassName = "plugin::smart::LineSensor";
    static constexpr const char* Description = "Detects if any object intersects a line between two points";
    static constexpr const char* Context = "QObject";

    explicit LineSensor(std::shared_ptr<sdf::Element> element);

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

    const vtl::rob::LineTemplate<float>& localSegment() const { return segment; }

private:
    vtl::rob::Vec3Template<double> start{0, 0, 0};
    vtl::rob::Vec3Template<double> end{0, 0, 100};
    double radius = 0;
    vtl::rob::LineTemplate<float> segment;
};

} // namespace plugin::smart
