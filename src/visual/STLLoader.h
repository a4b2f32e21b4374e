#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace vtl::visual {

class Mesh;

// Reads binary or ASCII STL (told apart by the file size) into a plain
// triangle list: three vertices per facet, the facet normal on each.
// Local files come from plain paths, "file://" and "station://" URIs; other
// schemes are read from their archives. std::runtime_error on bad input,
// naming the file and the reason.
std::unique_ptr<Mesh> ReadStl(const std::string& uri);
// Facets with a non-finite corner are dropped; `source` names the data in
// the warning that counts them.
void parseStl(const char* bytes, std::size_t size, Mesh& mesh, const std::string& source = "STL data");
bool parseBinaryStl(const char* bytes, std::size_t size, Mesh& mesh);
void parseAsciiStl(const char* bytes, std::size_t size, Mesh& mesh);

} // namespace vtl::visual
