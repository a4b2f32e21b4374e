/*
 * Groups the built-in schema texts by version and file name on first use and serves lookups from
 * that one table.
 */
#include "sdformat/SchemaRegistry.h"

#include "sdformat/BuiltinSchemas.h"

#include <stdexcept>

namespace sdf {

namespace {

using Registry = std::map<std::string, SchemaRegistry::Files, std::less<>>;

const Registry& registry()
{
    // Built once, even with several threads calling, and const afterwards, so the references
    // handed out by files and text stay valid.
    static const Registry instance = [] {
        Registry built;
        // emplace keeps the first text if a version lists the same file name twice.
        for (const BuiltinSchema& schema : builtinSchemas())
            built[std::string(schema.version)].emplace(schema.fileName, schema.text);
        return built;
    }();
    return instance;
}

} // namespace

const SchemaRegistry::Files& SchemaRegistry::files(std::string_view version)
{
    const Registry& all = registry();
    const auto found = all.find(version);
    if (found == all.end())
        throw std::out_of_range("sdf version '" + std::string(version) + "' has no schema");
    return found->second;
}

const std::string& SchemaRegistry::text(std::string_view version, std::string_view fileName)
{
    const Files& texts = files(version);
    const auto found = texts.find(fileName);
    if (found == texts.end())
        throw std::out_of_range("sdf schema '" + std::string(fileName) + "' is not registered for version '"
                                + std::string(version) + "'");
    return found->second;
}

// The order is that of strings, not numbers: "1.10" would come before "1.9".
std::vector<std::string> SchemaRegistry::versions()
{
    std::vector<std::string> names;
    for (const auto& entry : registry())
        names.push_back(entry.first);
    return names;
}

} // namespace sdf
