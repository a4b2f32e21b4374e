#pragma once

#include <span>
#include <string_view>

namespace sdf {

struct BuiltinSchema
{
    std::string_view version;
    std::string_view fileName;
    std::string_view text;
};

// The schema files under schema/<version>/, embedded at build time.
std::span<const BuiltinSchema> builtinSchemas();

} // namespace sdf
