#pragma once

#include "smartcomp/SmartComponent.h"

#include "rob/Orient.h"
#include "rob/Vec3.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace plugin::smart {

// Copies its Source part or assembly when Execute rises and places the copy
// at Position and Orientation in the Parent's frame (the world without one).
// Each copy has mesh files of its own, so deleting it never takes the
// source's. Copies made during a run with Transient set are deleted when the
// run stops. The copy itself is an undo step made on the GUI thread.
class Source : public vtl::smartcomp::SmartComponent
{
public:
    static constexpr const char* ClassName = "plugin::smart::Source";
    static constexpr const char* Description = "Creates a copy of an object";

    explicit Source(std::shared_ptr<sdf::Element> element);

    static void Declare(vtl::smartcomp::SmartComponent* component);

    std::any getPropertyValueImpl(unsigned id) override;
    void setPropertyValue(unsigned id, const std::string& text) override;
    void handleInputSignal(unsigned id, int value, std::int64_t time) override;
    void execute(std::int64_t time) override;
    void stop() override;
    bool isObjectUsed(unsigned objectId) const override;
    void readPropertyValues() override;
    bool checkPropertyObjectType(unsigned propertyId, sdf::SdfObject* object) const override;
    // A point picked in the world, as a position relative to the parent's
    // origin (its rotation is not applied).
    vtl::rob::Vec3Template<double> getDisplayVec3(unsigned propertyId,
                                                  const std::unordered_map<unsigned, std::string>& values, float x,
                                                  float y, float z) override;

    unsigned copyId() const { return copy.load(); }
    // Records the latest copy and writes it to "Copy".
    void setCopy(unsigned objectId);
    // The copies of this run that go when it stops, in creation order.
    std::vector<unsigned> transientCopies() const;

protected:
    void setStaticInputSignal(unsigned id, vtl::smartcomp::SignalValue value) override;

private:
    // Both objects are usable for a copy now.
    bool canCopy() const;
    // Makes the copy on the GUI thread; records it when asked.
    void makeCopy(bool record);

    std::atomic<unsigned> source{0};
    std::atomic<unsigned> parent{0};
    std::atomic<unsigned> copy{0};
    std::atomic<bool> transient{false};
    vtl::rob::Vec3Template<double> position{0, 0, 0};
    vtl::rob::OrientTemplate<double> orientation{1, 0, 0, 0};
    mutable std::mutex mutex;
    std::vector<unsigned> transients;
};

} // namespace plugin::smart
