#pragma once

#include "rob/Pose.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vtl::geometry {

class CADLoader;

namespace cad {

// The STEP and IGES reading behind importGeometries and importStep, in a
// library of its own ("libvtlgeom_cad.so", beside this one) opened on the
// first import: OpenCASCADE's data exchange maps some twenty shared objects,
// which every start would otherwise load and relocate. Internal to the
// geometry libraries.
struct Functions {
    void (*importGeometries)(std::vector<std::filesystem::path> paths,
                             std::vector<vtl::rob::PoseTemplate<double>> poses, std::vector<unsigned> ids,
                             bool singleBody, unsigned asmIndex, unsigned partIndex, double linearDeflection,
                             double angularDeflection);
    std::unique_ptr<CADLoader> (*importStep)(const std::filesystem::path& path,
                                             const vtl::rob::PoseTemplate<double>& pose, double linearDeflection,
                                             double angularDeflection, bool singleBody, unsigned asmIndex,
                                             unsigned partIndex);
};

// The file's extension in lower case (".step").
inline std::string LowerExtension(const std::filesystem::path& path)
{
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

// The id the imports report file i under; mismatched lists are the caller's
// fault, and the file still fails alone.
inline unsigned FileId(const std::vector<unsigned>& ids, std::size_t i)
{
    return i < ids.size() ? ids[i] : static_cast<unsigned>(i);
}

} // namespace cad

} // namespace vtl::geometry

// The CAD library's one entry point.
extern "C" const vtl::geometry::cad::Functions* vtlgeom_cad_functions();
