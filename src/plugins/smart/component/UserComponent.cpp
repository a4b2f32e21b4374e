#include "plugins/smart/component/UserComponent.h"

#include "sdformat/ObjectType.h"

#include <stdexcept>

namespace plugin::smart {

UserComponent::UserComponent(std::shared_ptr<sdf::Element> element)
    : Aggregation(std::move(element), sdf::ObjectType::UserComponent)
{
}

void UserComponent::Declare(vtl::smartcomp::SmartComponent*) {}

// Never activated, so never stepped: a step asked of it is a caller's mistake.
void UserComponent::execute(std::int64_t)
{
    throw std::logic_error("a user component is never activated");
}

} // namespace plugin::smart
