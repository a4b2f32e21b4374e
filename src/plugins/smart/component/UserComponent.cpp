#include "plugins/smart/component/UserComponent.h"

#include "sdformat/ObjectType.h"

namespace plugin::smart {

UserComponent::UserComponent(std::shared_ptr<sdf::Element> element)
    : Aggregation(std::move(element), sdf::ObjectType::UserComponent)
{
}

void UserComponent::Declare(vtl::smartcomp::SmartComponent*) {}

void UserComponent::execute(std::int64_t) {}

} // namespace plugin::smart
