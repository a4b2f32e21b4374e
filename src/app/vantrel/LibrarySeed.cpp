#include "app/vantrel/LibrarySeed.h"

#include "common/AppLogger.h"
#include "common/Format.h"

#include <algorithm>
#include <system_error>

namespace vtl::startup {

namespace {

bool copyOne(const std::filesystem::path& source, const std::filesystem::path& target)
{
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    const std::filesystem::path temporary = target.string() + ".seeding";
    if (!ec)
        std::filesystem::copy_file(source, temporary, std::filesystem::copy_options::overwrite_existing, ec);
    // Checked again right before the rename: a file that appeared meanwhile stays.
    if (!ec && std::filesystem::exists(std::filesystem::symlink_status(target)))
        ec = std::make_error_code(std::errc::file_exists);
    if (!ec)
        std::filesystem::rename(temporary, target, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        AppLogger::inst().warn(common::format("library: cannot copy {} to {}: {}", source, target, ec.message()));
        return false;
    }
    return true;
}

} // namespace

std::vector<std::string> SeedLibrary(const std::filesystem::path& shipped, const std::filesystem::path& library)
{
    std::vector<std::string> names;
    std::error_code ec;
    if (!std::filesystem::is_directory(shipped, ec))
        return {};
    for (std::filesystem::recursive_directory_iterator it(shipped, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && !it->is_symlink(ec))
            names.push_back(std::filesystem::relative(it->path(), shipped, ec).generic_string());
    }
    if (ec)
        AppLogger::inst().warn(common::format("library: cannot read {}: {}", shipped, ec.message()));
    std::sort(names.begin(), names.end());

    std::vector<std::string> copied;
    for (const std::string& name : names) {
        const std::filesystem::path target = library / name;
        if (std::filesystem::exists(std::filesystem::symlink_status(target, ec)))
            continue;
        if (copyOne(shipped / name, target)) {
            AppLogger::inst().info(common::format("library: copied {} to {}", name, library));
            copied.push_back(name);
        }
    }
    return copied;
}

} // namespace vtl::startup
