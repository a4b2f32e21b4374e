/*
 * Declares a CAD loader that supplies the IGES reading step by overriding loadFile; it adds no
 * data members of its own, so the defaulted copy operations copy just the CADLoader part.
 */
#pragma once

#include "geometry/CADLoader.h"

namespace vtl::geometry {

// Reads IGES files with their names, colours and layers.
class IGESLoader : public CADLoader
{
public:
    IGESLoader(const std::string& dataUri, std::shared_ptr<sdf::Element> parentEl, bool singleBody,
               const std::string& fileType, unsigned asmIndex, unsigned partIndex, double linearDeflection,
               double angularDeflection);
    IGESLoader(const IGESLoader& other) = default;
    IGESLoader& operator=(const IGESLoader& other) = default;
    ~IGESLoader() override;

    void loadFile(const std::filesystem::path& path, const vtl::rob::PoseTemplate<double>& pose) override;
};

} // namespace vtl::geometry
