#pragma once

#include "smartcomp/SmartComponent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vtl::layout {
class Mechanism;
}

namespace plugin::smart {

// Drives every joint of a mechanism from where it stands to one of the
// mechanism's stored poses, all joints linearly over one Duration, with
// pause, resume and cancel during a run. Outside a run the mechanism takes
// the pose at once, as one undo step.
class PoseMover : public vtl::smartcomp::SmartComponent
{
public:
    static constexpr const char* ClassName = "plugin::smart::PoseMover";
    static constexpr const char* Description = "Moves the joints of a mechanism to a predefined pose";
    static constexpr unsigned PosePId = 2;

    using JointValues = std::vector<std::pair<unsigned, double>>;

    explicit PoseMover(std::shared_ptr<sdf::Element> element);

    static void Declare(vtl::smartcomp::SmartComponent* component);

    std::any getPropertyValueImpl(unsigned id) override;
    void setPropertyValue(unsigned id, const std::string& text) override;
    void handleInputSignal(unsigned id, int value, std::int64_t time) override;
    void execute(std::int64_t time) override;
    bool isActivated() const override;
    void start(std::int64_t time) override;
    void stop() override;
    bool validatePropertyValue(unsigned id, const std::string& text) const override;
    void readPropertyValues() override;
    bool checkPropertyObjectType(unsigned propertyId, sdf::SdfObject* object) const override;
    std::vector<std::string> getEnumPropertyList(unsigned propertyId, const std::string& text) override;
    unsigned getDependentPropId(unsigned propertyId) const override;

    // The stored pose's values in the order of the mechanism's joints, paired
    // by joint index; std::logic_error "Invalid value exists for property
    // 'Pose' of <name>" when the pose is not stored or lacks a joint.
    JointValues poseTargets(const vtl::layout::Mechanism& mechanism) const;

protected:
    void setStaticInputSignal(unsigned id, vtl::smartcomp::SignalValue value) override;

private:
    bool paused() const { return pauseTime != 0; }
    bool runMechanismValid() const;
    [[noreturn]] void invalidPose() const;

    unsigned mechanismId = 0;
    int poseIndex = 0;
    double duration = 0;

    unsigned runMechanismId = 0;
    vtl::layout::Mechanism* runMechanism = nullptr;
    JointValues startValues;
    JointValues targetValues;
    JointValues jointRates;
    std::int64_t startTime = 0;
    std::int64_t endTime = 0;
    std::int64_t pauseTime = 0;
};

} // namespace plugin::smart
