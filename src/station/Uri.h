#pragma once

#include "common/ZipManager.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sdf {
class Element;
}

namespace vtl {

// Station documents name the files they use through URIs: the scheme before
// the first "://" and the rest after it (schemes are case-sensitive); text
// without "://" is a plain file path.
//   file://<path>          the path as given
//   library://<rel>        inside the model library folder
//   station://<rel>        inside the current station folder
//   system://<rel>         inside the "system" folder of the station folder
// URIs come from documents and archives, so the relative forms must stay in
// their folder: a rest that is absolute or climbs out of it with ".." throws
// std::runtime_error. Any other scheme throws std::logic_error
// "uri prefix error: <scheme>".
std::filesystem::path UriToFilePath(std::string_view uri);

// The bytes named by "resource://<entry>" (an entry of the resource archive)
// or "vtlib://<id>:<entry>" (an entry of the library archive that the "uri"
// of the registered object <id> names). Any other URI gives an empty buffer.
// Errors of the registry (std::out_of_range for an unknown id), of the id's
// parsing and of the archive reader are passed on.
std::unique_ptr<common::ZipBuffer> ReadFileFromURI(const std::string& uri);

// The archive and entry that "vtlib://<id>:<entry>" names, and the element
// of library object <id>; nothing for any other URI. Errors as for
// ReadFileFromURI.
struct LibraryEntry
{
    std::filesystem::path archive;
    std::string entry;
    std::shared_ptr<sdf::Element> owner;
};
std::optional<LibraryEntry> LibraryEntryOfUri(const std::string& uri);

namespace station {

// The folder that "station://" and "system://" resolve against: set each time
// a station is prepared, kept after it is closed, empty before the first.
std::filesystem::path GetCurrentStationFolder();
void SetCurrentStationFolder(const std::filesystem::path& folder);

// Paths from documents and URIs are outside input: files are written and
// deleted only inside the open station's folder. Returns the path, or throws
// std::runtime_error when it lies elsewhere (links resolved) or no station
// folder is known.
std::filesystem::path requireInStationFolder(const std::filesystem::path& path);

// What a document's URI names is read only when it is a regular file (links
// followed): a device such as /dev/zero never ends, a FIFO holds its reader
// until someone writes, a folder has no bytes. Throws std::runtime_error
// naming the uri and what path is; a path that names nothing is left to the
// reader to report. Returns path.
std::filesystem::path requireReadableFile(const std::filesystem::path& path, std::string_view uri);

// The object id of a "vtlib://" URI's rest ("<id>:<entry>"): an unsigned
// 32-bit decimal number. std::invalid_argument without digits,
// std::out_of_range beyond 4294967295.
unsigned ParseLibraryObjectId(std::string_view rest);

} // namespace station

} // namespace vtl
