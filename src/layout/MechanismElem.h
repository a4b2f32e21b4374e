#pragma once

#include "rob/Pose.h"

#include <filesystem>
#include <memory>
#include <string>

namespace sdf {
class Element;
}

namespace vtl::layout {

// Prepares the mechanism of a library template (the "station" element of the
// library file's "<kind>.sdf") for the open station: sets its name and pose,
// records the library file it came from, resets its "parent" and renumbers
// every object of the template with fresh ids, rewriting the references
// between them and the bodies' "vtlib://" URIs. Returns the mechanism
// element, still inside the template. Creates no objects.
//
// Errors: std::out_of_range for a reference to an object outside the
// template (the message names the library file and the referring object);
// std::runtime_error for an element without "id", a body URI without ':', a
// coupling naming a joint the mechanism lacks and joints that form a loop
// (CheckJointTree); the resolver's error for a system library URI that cannot
// be resolved. The template is then half rewritten and is to be dropped.
std::shared_ptr<sdf::Element> CreateMechanismElem(const std::string& name, const std::string& kind,
                                                  const std::filesystem::path& libraryFile,
                                                  std::shared_ptr<sdf::Element> templateStation,
                                                  const vtl::rob::PoseTemplate<double>& pose);

// Refuses, with std::runtime_error naming the mechanism, a mechanism element
// whose joints form a loop: each joint leads from its "parent" link to its
// "child" link, and following them back from any link must reach a base.
void CheckJointTree(const sdf::Element& mechanism);

} // namespace vtl::layout
