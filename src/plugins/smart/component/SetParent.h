#pragma once

#include "smartcomp/SmartComponent.h"

#include <memory>

namespace plugin::smart {

// Moves its Child under Parent (0: the top level of the station) when
// Execute rises, keeping the child's world pose when KeepTransform is set;
// always through the undoable "vtl.moveObjectToParent". During a run the move
// is queued to the GUI thread and "Executed" pulses at once. A child or a
// parent that names no object makes Execute do nothing.
class SetParent : public vtl::smartcomp::SmartComponent
{
public:
    static constexpr const char* ClassName = "plugin::smart::SetParent";
    static constexpr const char* Description = "Set the parent of an object";

    explicit SetParent(std::shared_ptr<sdf::Element> element);

    static void Declare(vtl::smartcomp::SmartComponent* component);

    std::any getPropertyValueImpl(unsigned id) override;
    void setPropertyValue(unsigned id, const std::string& text) override;
    void handleInputSignal(unsigned id, int value, std::int64_t time) override;
    void execute(std::int64_t time) override;
    bool isObjectUsed(unsigned objectId) const override;
    void readPropertyValues() override;
    bool checkPropertyObjectType(unsigned propertyId, sdf::SdfObject* object) const override;

protected:
    void setStaticInputSignal(unsigned id, vtl::smartcomp::SignalValue value) override;

private:
    bool namesObjects() const;

    unsigned childId = 0;
    unsigned parentId = 0;
    bool keepTransform = false;
};

} // namespace plugin::smart
