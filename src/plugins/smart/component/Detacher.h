#pragma once

#include "smartcomp/SmartComponent.h"

#include <memory>

namespace plugin::smart {

class PendingObjects;

// Releases its Child's attachment when Execute rises, leaving it where it is
// (KeepPosition) or putting it back where it was before it was attached;
// always through the undoable "vtl.detach". During a run the pose is taken at
// the signal and the detach is queued to the GUI thread, while "Executed"
// pulses at once. A child without an attachment is left alone, and then
// "Executed" stays low.
class Detacher : public vtl::smartcomp::SmartComponent
{
public:
    static constexpr const char* ClassName = "plugin::smart::Detacher";
    static constexpr const char* Description = "Detaches an attached object";

    explicit Detacher(std::shared_ptr<sdf::Element> element);

    static void Declare(vtl::smartcomp::SmartComponent* component);

    std::any getPropertyValueImpl(unsigned id) override;
    void setPropertyValue(unsigned id, const std::string& text) override;
    void handleInputSignal(unsigned id, int value, std::int64_t time) override;
    void execute(std::int64_t time) override;
    bool isObjectUsed(unsigned objectId) const override;
    void readPropertyValues() override;
    bool checkPropertyObjectType(unsigned propertyId, sdf::SdfObject* object) const override;

    // Children whose run-time detach is queued and not yet done.
    static PendingObjects& Pending();

protected:
    void setStaticInputSignal(unsigned id, vtl::smartcomp::SignalValue value) override;

private:
    // The child exists and has an attachment to release.
    bool canDetach() const;

    unsigned childId = 0;
    bool keepPosition = false;
};

} // namespace plugin::smart
