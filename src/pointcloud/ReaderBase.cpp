#include "pointcloud/ReaderBase.h"

#include "pointcloud/PCDReader.h"
#include "pointcloud/PlyReader.h"
#include "pointcloud/TextReader.h"

#include <string>

namespace vtl::pcd {

ReaderBase::~ReaderBase() = default;

std::unique_ptr<ReaderBase> createReader(const std::filesystem::path &path)
{
    // The extension runs from the last dot of the file name; a name without a
    // dot or with only a leading one has none.
    const std::string name = path.filename().string();
    const std::size_t dot = name.rfind('.');
    std::string extension = (dot == std::string::npos || dot == 0) ? std::string() : name.substr(dot);
    for (char &c : extension) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    if (extension == ".pcd")
        return std::make_unique<PCDReader>();
    if (extension == ".ply")
        return std::make_unique<PlyReader>();
    return std::make_unique<TextReader>();
}

} // namespace vtl::pcd
