#pragma once

#include "smartcomp/Aggregation.h"

#include <memory>

namespace plugin::smart {

// A component the user composes in the editor from other components, parts,
// assemblies and tools; it reacts only through its wiring.
class UserComponent : public vtl::smartcomp::Aggregation
{
public:
    static constexpr const char* ClassName = "plugin::smart::UserComponent";
    static constexpr const char* Description = "Empty smart component";
    static constexpr const char* Context = "QObject";

    explicit UserComponent(std::shared_ptr<sdf::Element> element);

    // A new user component starts with no properties and no signals.
    static void Declare(vtl::smartcomp::SmartComponent* component);

    void execute(std::int64_t time) override;
};

} // namespace plugin::smart
