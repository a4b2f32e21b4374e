#pragma once

#include <cstdint>
#include <map>
#include <memory>

namespace cadcam {

// The kinds of values a tool-path section can carry as attributes.
struct TPAttributeDeclarations
{
    class Value
    {
    public:
        virtual ~Value() = default;
    };
};

// Attributes of a tool-path section: values keyed by a signed 32-bit key.
template <typename Declarations>
class TPGenericAttributes
{
public:
    using Value = typename Declarations::Value;
    using AttributeMap = std::map<std::int32_t, std::shared_ptr<Value>>;

    TPGenericAttributes() = default;
    explicit TPGenericAttributes(const AttributeMap& attributes_) : attributes(attributes_) {}

    const AttributeMap& GetAttributes() const { return attributes; }
    AttributeMap& GetAttributes() { return attributes; }

private:
    AttributeMap attributes;
};

} // namespace cadcam
