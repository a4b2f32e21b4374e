#pragma once

#include "geometry/CADLoader.h"

namespace vtl::geometry {

// Reads STEP files with their names, colours, layers and SHUO styles.
class STEPLoader : public CADLoader
{
public:
    STEPLoader(const std::string& dataUri, std::shared_ptr<sdf::Element> parentEl, bool singleBody,
               const std::string& fileType, unsigned asmIndex, unsigned partIndex, double linearDeflection,
               double angularDeflection);
    STEPLoader(const STEPLoader& other) = default;
    STEPLoader& operator=(const STEPLoader& other) = default;
    ~STEPLoader() override;

    void loadFile(const std::filesystem::path& path, const vtl::rob::PoseTemplate<double>& pose) override;
};

} // namespace vtl::geometry
