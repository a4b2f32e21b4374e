#pragma once

// The point-cloud readers take a path: the input becomes a file with the
// reader's extension. A read gives points or false or a std::exception.
#include "FuzzSupport.h"

#include "rob/Pos.h"

#include <exception>
#include <vector>

namespace fuzz {

template <typename Read>
int readPointCloud(const std::uint8_t* data, std::size_t size, const char* extension, Read read)
{
    const std::filesystem::path path = scratch() / (std::string("cloud") + extension);
    writeFile(path, data, size);
    std::vector<vtl::rob::PosTemplate<float>> points;
    try {
        read(path, points);
    } catch (const std::exception&) {
    }
    return 0;
}

} // namespace fuzz
