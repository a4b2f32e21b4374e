#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sdf {

// The built-in schema texts, keyed by format version and file name. They are
// compiled into the library and never change while the process runs.
class SchemaRegistry
{
public:
    using Files = std::map<std::string, std::string, std::less<>>;

    // The text registered as fileName under version; std::out_of_range when
    // either is not registered.
    static const std::string& text(std::string_view version, std::string_view fileName);
    // Every text of one version, by file name; std::out_of_range for an
    // unregistered version.
    static const Files& files(std::string_view version);
    static std::vector<std::string> versions();
};

} // namespace sdf
