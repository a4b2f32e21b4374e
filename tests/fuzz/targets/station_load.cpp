// Station archives are opened from wherever the user keeps them: opening one
// unpacks it into its working folder beside it and reads its document, or
// throws and leaves no station open; nothing lands outside that folder.
#include "FuzzSupport.h"

#include "station/Manager.h"

#include <cstdlib>
#include <exception>
#include <string>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = ::setenv("KORVELLE_LOG_LEVEL", "off", 0) == 0;
    (void)quiet;
    const fs::path root = fuzz::scratch() / "stations";
    fs::create_directories(root);
    const fs::path archive = root / "Cell.msln";
    fuzz::writeFile(archive, data, size);
    bool opened = false;
    try {
        vtl::station::Load(archive);
        opened = true;
    } catch (const std::exception&) {
        if (vtl::station::IsOpen())
            fuzz::violated("a station that failed to load is open", archive.string());
    }
    if (opened != vtl::station::IsOpen())
        fuzz::violated("a loaded station is not open", archive.string());
    vtl::station::Close();
    // The archive, its working folder and its log, and nothing else.
    for (const auto& entry : fs::directory_iterator(fuzz::scratch()))
        if (entry.path() != root)
            fuzz::violated("loading wrote beside the stations' folder", entry.path().string());
    fuzz::clearFolder(root);
    return 0;
}
