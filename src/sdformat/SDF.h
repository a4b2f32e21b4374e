#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

namespace sdf {

class Element;

// A station description document: the root "sdf" element of an element tree,
// read from XML text and checked against the built-in schema, and written
// back in a fixed layout. Copies share the same tree.
class SDF
{
public:
    // std::logic_error "read sdf file failed: <file>: <reason>" for a missing
    // or unreadable file or text that is not XML ("... line 3: ..."); errors
    // of the document itself keep their kind and get the file and line after
    // "read sdf file failed".
    static std::shared_ptr<SDF> ReadSdfFromFile(const std::filesystem::path& path);
    // std::logic_error "read sdf string failed" for text that is not XML.
    static std::shared_ptr<SDF> ReadSdfFromString(std::string_view text);
    static std::shared_ptr<SDF> SpawnFromRootTemplate();

    // Replaces the file only after the whole text was written.
    void Write(const std::filesystem::path& path) const;
    std::shared_ptr<Element> Root() const { return _root; }
    // Child elements the schema does not know, left out while reading, one
    // line each, in document order.
    const std::vector<std::string>& skipped() const { return _skipped; }

private:
    explicit SDF(std::shared_ptr<Element> root);

    static std::shared_ptr<SDF> Read(const pugi::xml_document& document);
    std::shared_ptr<Element> ReadDoc(const pugi::xml_document& document);
    std::shared_ptr<Element> ReadXml(const pugi::xml_node& node, std::shared_ptr<Element> element);

    std::shared_ptr<Element> _root;
    std::vector<std::string> _skipped;
};

} // namespace sdf
