#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace sdf {
class Element;
}

namespace vtl {

// Model-library archives (".vtlib"): zip archives holding object templates as
// station documents named after their kind ("manipulator.sdf" for a robot)
// and the files those templates name through "vtlib://" URIs.
//
// The "station" element of the template "<name>.sdf" of libraryFile (created
// when the document has none). Errors of the archive reader and of the
// document reader are passed on.
std::shared_ptr<sdf::Element> ReadTemplateFromLib(const std::filesystem::path& libraryFile, const std::string& name);

} // namespace vtl
