/*
 * Answers questions about a feature operation by finding the task object behind the stored
 * reference at each call. Centre and start are converted to SDK values, the type is range-checked,
 * and the other getters pass the object's answer through.
 */
#include "sdk/FeatureOperation.h"

#include "sdk/Conversions.h"
#include "sdk/Roads.h"

#include "task/FeatureOperation.h"
#include "task/FeatureShape.h"

namespace vtl {

VTL_SDK_PIN_VIEW_LAYOUT(FeatureOperation);

namespace {

task::FeatureOperation* featureOperation(std::uintptr_t ref)
{
    return sdk::Resolve<task::FeatureOperation>(ref, "FeatureOperation");
}

} // namespace

unsigned FeatureOperation::getId() const { return featureOperation(ref)->getId(); }
const std::string& FeatureOperation::getName() const { return featureOperation(ref)->getName(); }

FeatureOperation::Type FeatureOperation::getType()
{
    const auto type = static_cast<std::int32_t>(featureOperation(ref)->getType());
    // The SDK's enumeration runs from None = 0 to Slot = 4, so 4 passes while -1 and 5 throw. An
    // enumerator added after Slot has to move this bound, or its value is refused.
    if (type < 0 || type > static_cast<std::int32_t>(Type::Slot))
        throw std::logic_error("Invalid feature type");
    // The cast keeps the number, so both enumerations must number their shapes alike.
    return static_cast<Type>(type);
}

Pose FeatureOperation::getCenter() { return sdk::FromRob(featureOperation(ref)->getCenter()); }
Pos FeatureOperation::getStart() { return sdk::FromRob(featureOperation(ref)->getStart()); }
bool FeatureOperation::isCCW() const { return featureOperation(ref)->isCCW(); }
double FeatureOperation::getDiameter() const { return featureOperation(ref)->getDiameter(); }
double FeatureOperation::getRadius() const { return featureOperation(ref)->getRadius(); }
double FeatureOperation::getLongEdge() const { return featureOperation(ref)->getLongEdge(); }
double FeatureOperation::getShortEdge() const { return featureOperation(ref)->getShortEdge(); }
double FeatureOperation::getCornerRadius() const { return featureOperation(ref)->getCornerRadius(); }
double FeatureOperation::getSideLength() const { return featureOperation(ref)->getSideLength(); }
double FeatureOperation::getSideNum() const { return featureOperation(ref)->getSideNum(); }
double FeatureOperation::getLineLength() const { return featureOperation(ref)->getLineLength(); }

} // namespace vtl
