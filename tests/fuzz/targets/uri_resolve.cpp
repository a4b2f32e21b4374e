// URIs come from documents: the relative schemes must resolve inside their
// folder or throw; reading by URI must give bytes or throw.
#include "FuzzSupport.h"

#include "common/ZipManager.h"
#include "station/Uri.h"

#include <cstdlib>
#include <exception>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Folders {
    fs::path station;
    fs::path library;
};

// Builds the folders on the first call and hands out the same ones afterwards, so the environment
// and the current station are set before a URI is resolved.
const Folders& folders()
{
    static const Folders made = [] {
        const fs::path& root = fuzz::scratch();
        Folders f{root / "stations" / "Cell", root / "library"};
        fs::create_directories(f.station / "system");
        fs::create_directories(f.library);
        // a resource archive with one entry, for "resource://"
        const fs::path content = root / "resources";
        fs::create_directories(content / "icons");
        const std::uint8_t bytes[] = {'i', 'c', 'o', 'n'};
        fuzz::writeFile(content / "icons" / "a.png", bytes, sizeof bytes);
        vtl::common::ZipManager::Pack(content, root / "resource.zip");
        ::setenv("KORVELLE_LIBRARY", f.library.c_str(), 1);
        ::setenv("KORVELLE_RESOURCES", (root / "resource.zip").c_str(), 1);
        vtl::station::SetCurrentStationFolder(f.station);
        return f;
    }();
    return made;
}

// Compares path names only, without touching the disk. For the base /r/library, /r/library/a gives
// "a" and passes, the base itself gives "." and passes, and /r/x gives "../x" and fails. An empty
// result, as for a relative path against an absolute base, fails too.
bool inside(const fs::path& path, const fs::path& base)
{
    const fs::path relative = path.lexically_relative(base);
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Folders& f = folders();
    const std::string uri(reinterpret_cast<const char*>(data), size);
    try {
        const fs::path path = vtl::UriToFilePath(uri);
        const std::string_view text = uri;
        const fs::path base = text.starts_with("station://") ? f.station
                              : text.starts_with("system://") ? f.station / "system"
                              : text.starts_with("library://") ? f.library
                                                               : fs::path();
        if (!base.empty() && !inside(path, base))
            fuzz::violated("a URI resolved outside its folder", uri + " -> " + path.string());
    } catch (const std::exception&) {
    }
    // In its own try, so that a URI refused as a path is still tried as a read.
    try {
        vtl::ReadFileFromURI(uri);
    } catch (const std::exception&) {
    }
    return 0;
}
