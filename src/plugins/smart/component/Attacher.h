#pragma once

#include "smartcomp/SmartComponent.h"

#include "rob/Orient.h"
#include "rob/Pose.h"
#include "rob/Vec3.h"

#include <memory>

namespace plugin::smart {

class PendingObjects;

// Attaches its Child to its Parent when Execute rises: mounted at Offset and
// Orientation in the parent's frame, or (Mount false) where the child is.
// At design time through the undoable "vtl.attach"; during a run the attach
// pose is taken at the signal and the attach itself is queued to the GUI
// thread, while "Executed" pulses at once.
class Attacher : public vtl::smartcomp::SmartComponent
{
public:
    static constexpr const char* ClassName = "plugin::smart::Attacher";
    static constexpr const char* Description = "Attaches an object";

    explicit Attacher(std::shared_ptr<sdf::Element> element);

    // The default properties and signals of a new Attacher.
    static void Declare(vtl::smartcomp::SmartComponent* component);

    std::any getPropertyValueImpl(unsigned id) override;
    void setPropertyValue(unsigned id, const std::string& text) override;
    void handleInputSignal(unsigned id, int value, std::int64_t time) override;
    void execute(std::int64_t time) override;
    bool isObjectUsed(unsigned objectId) const override;
    void readPropertyValues() override;
    bool checkPropertyObjectType(unsigned propertyId, sdf::SdfObject* object) const override;
    // A point picked in the world, shown in the parent's frame.
    vtl::rob::Vec3Template<double> getDisplayVec3(unsigned propertyId,
                                                  const std::unordered_map<unsigned, std::string>& values, float x,
                                                  float y, float z) override;

    // Children whose run-time attach is queued and not yet done.
    static PendingObjects& Pending();

protected:
    void setStaticInputSignal(unsigned id, vtl::smartcomp::SignalValue value) override;

private:
    // Both objects exist and the child may go under the parent now.
    bool canAttach() const;
    vtl::rob::PoseTemplate<double> mountPose() const;

    unsigned parentId = 0;
    unsigned childId = 0;
    bool mount = false;
    vtl::rob::Vec3Template<double> offset{0, 0, 0};
    vtl::rob::OrientTemplate<double> orientation{1, 0, 0, 0};
};

} // namespace plugin::smart
