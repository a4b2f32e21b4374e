// Station archives are unpacked into a fresh folder: whatever the bytes, the
// unpacker throws or writes files, and never writes outside the folder.
#include "FuzzSupport.h"

#include "common/ZipManager.h"

#include <exception>
#include <string>

namespace fs = std::filesystem;

namespace {

// Every path under the scratch folder other than the archive and the target.
void checkNothingOutside(const fs::path& root, const fs::path& archive, const fs::path& target)
{
    for (const auto& entry : fs::directory_iterator(root)) {
        if (entry.path() != archive && entry.path() != target)
            fuzz::violated("unpacking wrote beside its folder", entry.path().string());
    }
    std::error_code error;
    if (!fs::exists(target, error))
        return;
    for (auto it = fs::recursive_directory_iterator(target); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_symlink())
            fuzz::violated("unpacking made a symbolic link", it->path().string());
        const fs::path relative = it->path().lexically_relative(target);
        if (relative.empty() || *relative.begin() == "..")
            fuzz::violated("unpacking wrote outside its folder", it->path().string());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path& root = fuzz::scratch();
    const fs::path archive = root / "station.zip";
    const fs::path target = root / "unpacked";
    fuzz::writeFile(archive, data, size);
    try {
        vtl::common::ZipManager::Unpack(archive, target);
    } catch (const std::exception&) {
    }
    checkNothingOutside(root, archive, target);
    fuzz::clearFolder(target);
    return 0;
}
