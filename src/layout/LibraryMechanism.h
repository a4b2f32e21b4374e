#pragma once

#include "rob/Pose.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace sdf {
class Element;
class SdfObject;
} // namespace sdf

namespace vtl::layout {

// Reads the "<kind>" template of a library file, renumbers it, moves its
// assemblies, parts and mechanism into the open station and creates their
// objects (the mechanism through create). On failure every object created is
// unregistered and deleted and every element added is taken out again.
sdf::SdfObject* addMechanismFromLibrary(
    const std::string& name, const std::string& kind, const std::filesystem::path& library,
    const vtl::rob::PoseTemplate<double>& pose,
    const std::function<sdf::SdfObject*(std::shared_ptr<sdf::Element>)>& create);

} // namespace vtl::layout
