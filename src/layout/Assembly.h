#pragma once

#include "layout/AttachableNode.h"

#include <memory>
#include <string_view>

namespace vtl::layout {

// Groups parts and other objects by reference: its "child" elements name
// them. Destroying it leaves the children registered.
class Assembly : public AttachableNode
{
public:
    Assembly(const Assembly&) = default;
    Assembly(Assembly&&) = default;
    Assembly& operator=(const Assembly&) = default;
    Assembly& operator=(Assembly&&) = default;
    ~Assembly() override;

    // Appends an "assembly" element to the station element and creates the
    // assembly from it; on failure the element is taken out again.
    static Assembly* Build(unsigned id, std::string_view name);
    // Registers the assembly; std::logic_error "object exists" for a taken id.
    static Assembly* Create(std::shared_ptr<sdf::Element> element);

private:
    explicit Assembly(std::shared_ptr<sdf::Element> element);
};

} // namespace vtl::layout
