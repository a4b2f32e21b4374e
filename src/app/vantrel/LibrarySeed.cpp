#include "app/vantrel/LibrarySeed.h"

#include "common/AppLogger.h"
#include "common/Format.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace vtl::startup {

namespace {

bool copyOne(const fs::path& source, const fs::path& target)
{
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    const fs::path temporary = target.string() + ".seeding";
    if (!ec)
        fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, ec);
    // Checked again right before the rename: a file that appeared meanwhile stays.
    if (!ec && fs::exists(fs::symlink_status(target)))
        ec = std::make_error_code(std::errc::file_exists);
    if (!ec)
        fs::rename(temporary, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        AppLogger::inst().warn(common::format("library: cannot copy {} to {}: {}", source, target, ec.message()));
        return false;
    }
    return true;
}

} // namespace

std::vector<std::string> SeedLibrary(const fs::path& shipped, const fs::path& library)
{
    std::vector<std::string> names;
    std::error_code ec;
    if (!fs::is_directory(shipped, ec))
        return {};
    for (fs::recursive_directory_iterator it(shipped, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && !it->is_symlink(ec))
            names.push_back(fs::relative(it->path(), shipped, ec).generic_string());
    }
    if (ec)
        AppLogger::inst().warn(common::format("library: cannot read {}: {}", shipped, ec.message()));
    std::sort(names.begin(), names.end());

    std::vector<std::string> copied;
    for (const std::string& name : names) {
        const fs::path target = library / name;
        if (fs::exists(fs::symlink_status(target, ec)))
            continue;
        if (copyOne(shipped / name, target)) {
            AppLogger::inst().info(common::format("library: copied {} to {}", name, library));
            copied.push_back(name);
        }
    }
    return copied;
}

} // namespace vtl::startup
