/*
 * Turns URIs into file paths or archive contents, and keeps the one current station folder that
 * the process shares. UriToFilePath picks a base folder by scheme and joins the rest onto it.
 * LibraryEntryOfUri builds on that: an object id leads to a registered element, whose own uri
 * leads to the archive. ReadFileFromURI tries the resource archive first, then library entries.
 * The station folder is looked up anew at each call, so a path belongs to the folder set at that
 * moment.
 */
#include "station/Uri.h"

#include "common/Format.h"
#include "common/Paths.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"

#include <cctype>
#include <charconv>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace vtl {

namespace {

constexpr std::string_view schemeSeparator = "://";

std::mutex& folderMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Hands out a reference, so callers must hold folderMutex for as long as they use it.
std::filesystem::path& currentFolder()
{
    static std::filesystem::path folder;
    return folder;
}

// base joined with rest, refused when rest is absolute or climbs out of base:
// a URI from a document must never reach files outside its folder.
std::filesystem::path confined(const std::filesystem::path& base, std::string_view rest, std::string_view uri)
{
    // Normalising first leaves any climb at the front: "a/../b" becomes "b" and passes,
    // "a/../../b" becomes "../b", so checking the first element is enough.
    const std::filesystem::path relative = std::filesystem::path(rest).lexically_normal();
    // Joining onto a rooted path can discard the base. On Windows "\x" has a root without being
    // absolute, hence has_root_path.
    if (relative.has_root_path())
        throw std::runtime_error(common::format("uri '{}' names an absolute path", uri));
    if (!relative.empty() && *relative.begin() == "..")
        throw std::runtime_error(common::format("uri '{}' leaves its folder", uri));
    if (relative.empty() || relative == ".")
        return base;
    return (base / relative).lexically_normal();
}

} // namespace

namespace station {

std::filesystem::path GetCurrentStationFolder()
{
    const std::lock_guard lock(folderMutex());
    // The copy is made under the lock, so a later folder change cannot touch the caller's path.
    return currentFolder();
}

std::filesystem::path requireInStationFolder(const std::filesystem::path& path)
{
    const std::filesystem::path folder = GetCurrentStationFolder();
    if (folder.empty())
        throw std::runtime_error(common::format("no station folder to write {} into", path));
    // weakly_canonical resolves links in the part that exists and accepts a missing tail, so a
    // file yet to be created can be checked.
    const std::filesystem::path base = std::filesystem::weakly_canonical(std::filesystem::absolute(folder));
    const std::filesystem::path target = std::filesystem::weakly_canonical(std::filesystem::absolute(path));
    const std::filesystem::path relative = target.lexically_relative(base);
    // The comparison goes by path element: "/a/st2" against "/a/st" gives "../st2" and is refused,
    // where a plain prefix test would pass it. Empty means no relative path exists; "." is the
    // folder itself.
    if (relative.empty() || relative == "." || *relative.begin() == "..")
        throw std::runtime_error(common::format("{} lies outside the station folder {}", path, folder));
    return path;
}

std::filesystem::path requireReadableFile(const std::filesystem::path& path, std::string_view uri)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // A missing file passes and is left to whoever opens it. Links are judged by their target, and
    // a status that cannot be determined is refused below.
    if (status.type() == std::filesystem::file_type::not_found || status.type() == std::filesystem::file_type::regular)
        return path;
    const char* what = "something other than a file";
    switch (status.type()) {
    case std::filesystem::file_type::directory: what = "a folder"; break;
    case std::filesystem::file_type::character: what = "a character device"; break;
    case std::filesystem::file_type::block: what = "a block device"; break;
    case std::filesystem::file_type::fifo: what = "a FIFO"; break;
    case std::filesystem::file_type::socket: what = "a socket"; break;
    default: break;
    }
    throw std::runtime_error(common::format("uri '{}' names {}, which is {}, not a regular file", uri, path, what));
}

void SetCurrentStationFolder(const std::filesystem::path& folder)
{
    const std::lock_guard lock(folderMutex());
    currentFolder() = folder;
}

// Reads leading digits and ignores what follows: " +12x" gives 12, "x" throws invalid_argument.
unsigned ParseLibraryObjectId(std::string_view rest)
{
    std::size_t pos = 0;
    // from_chars skips no blanks and takes no plus sign, so both are consumed by hand.
    while (pos < rest.size() && std::isspace(static_cast<unsigned char>(rest[pos])))
        ++pos;
    const bool negative = pos < rest.size() && rest[pos] == '-';
    if (pos < rest.size() && (rest[pos] == '+' || negative))
        ++pos;
    unsigned id = 0;
    const char* first = rest.data() + pos;
    const auto [end, error] = std::from_chars(first, rest.data() + rest.size(), id);
    if (error == std::errc::result_out_of_range)
        throw std::out_of_range(common::format("library object id out of range in '{}'", rest));
    if (error != std::errc() || end == first)
        throw std::invalid_argument(common::format("no library object id in '{}'", rest));
    // A signed id reads, but no object is registered under one below 1.
    if (negative)
        throw std::out_of_range(common::format("no library object -{} in '{}'", id, rest));
    return id;
}

} // namespace station

std::filesystem::path UriToFilePath(std::string_view uri)
{
    const auto separator = uri.find(schemeSeparator);
    if (separator == std::string_view::npos)
        return std::filesystem::path(uri);
    const std::string_view scheme = uri.substr(0, separator);
    const std::string_view rest = uri.substr(separator + schemeSeparator.size());
    if (scheme == "file")
        return std::filesystem::path(rest);
    if (scheme == "library")
        return confined(common::GetLibraryPath(), rest, uri);
    if (scheme == "station")
        return confined(station::GetCurrentStationFolder(), rest, uri);
    if (scheme == "system")
        return confined(station::GetCurrentStationFolder() / "system", rest, uri);
    // resource and vtlib URIs end here too, since they name archive entries rather than files.
    throw std::logic_error(common::format("uri prefix error: {}", scheme));
}

std::optional<LibraryEntry> LibraryEntryOfUri(const std::string& uri)
{
    constexpr std::string_view libraryPrefix = "vtlib://";
    const std::string_view text = uri;
    if (!text.starts_with(libraryPrefix))
        return std::nullopt;
    const std::string_view rest = text.substr(libraryPrefix.size());
    const auto colon = rest.find(':');
    const unsigned objectId = station::ParseLibraryObjectId(rest.substr(0, colon));
    // Only the first colon splits, so an entry name may contain more; without one the entry is
    // empty.
    const std::string entry(colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1));
    sdf::SdfObject* object = sdf::SdfManager::Get(objectId);
    if (!object || !object->getElement())
        throw std::runtime_error(common::format("library object {} of '{}' has no element", objectId, uri));
    const auto archiveUri = object->getElement()->Get<std::string>("uri");
    return LibraryEntry{station::requireReadableFile(UriToFilePath(archiveUri), archiveUri), entry,
                        object->getElement()};
}

std::unique_ptr<common::ZipBuffer> ReadFileFromURI(const std::string& uri)
{
    constexpr std::string_view resourcePrefix = "resource://";
    const std::string_view text = uri;
    if (text.starts_with(resourcePrefix)) {
        const std::string entry(text.substr(resourcePrefix.size()));
        return std::make_unique<common::ZipBuffer>(common::ZipManager::Read(common::GetResourcePath(), entry));
    }
    if (const auto library = LibraryEntryOfUri(uri))
        return std::make_unique<common::ZipBuffer>(common::ZipManager::Read(library->archive, library->entry));
    // Other schemes, file and station included, yield a default-constructed buffer instead of an
    // error.
    return std::make_unique<common::ZipBuffer>();
}

} // namespace vtl
