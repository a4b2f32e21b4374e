#include "sdk/FeatureOperation.h"

#include "sdk/Conversions.h"
#include "sdk/Roads.h"

#include "task/FeatureOperation.h"
#include "task/FeatureShape.h"

namespace vtl {

VTL_SDK_PIN_VIEW_LAYOUT(FeatureOperation);

namespace {

task::FeatureOperation* operation(std::uintptr_t ref)
{
    return sdk::Resolve<task::FeatureOperation>(ref, "FeatureOperation");
}

} // namespace

unsigned FeatureOperation::getId() const { return operation(ref)->getId(); }
const std::string& FeatureOperation::getName() const { return operation(ref)->getName(); }

FeatureOperation::Type FeatureOperation::getType()
{
    const auto type = static_cast<std::int32_t>(operation(ref)->getType());
    if (type < 0 || type > static_cast<std::int32_t>(Type::Slot))
        throw std::logic_error("Invalid feature type");
    return static_cast<Type>(type);
}

Pose FeatureOperation::getCenter() { return sdk::FromRob(operation(ref)->getCenter()); }
Pos FeatureOperation::getStart() { return sdk::FromRob(operation(ref)->getStart()); }
bool FeatureOperation::isCCW() const { return operation(ref)->isCCW(); }
double FeatureOperation::getDiameter() const { return operation(ref)->getDiameter(); }
double FeatureOperation::getRadius() const { return operation(ref)->getRadius(); }
double FeatureOperation::getLongEdge() const { return operation(ref)->getLongEdge(); }
double FeatureOperation::getShortEdge() const { return operation(ref)->getShortEdge(); }
double FeatureOperation::getCornerRadius() const { return operation(ref)->getCornerRadius(); }
double FeatureOperation::getSideLength() const { return operation(ref)->getSideLength(); }
double FeatureOperation::getSideNum() const { return operation(ref)->getSideNum(); }
double FeatureOperation::getLineLength() const { return operation(ref)->getLineLength(); }

} // namespace vtl
