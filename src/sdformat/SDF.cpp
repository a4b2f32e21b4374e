/*
 * Builds an element tree from XML text or from the root template, and writes a tree back to a
 * file. Both ways of reading parse with pugixml and meet in Read, where ReadDoc checks the root
 * and its version and ReadXml fills the spawned elements recursively. The kind of exception
 * decides how far an error reaches: a std::logic_error raised while reading a child element drops
 * that child and adds a line to _skipped, while a std::runtime_error ends the whole read. ReadXml
 * leaves the offset of the element it entered last in readingOffset, from which ReadSdfFromFile
 * works out a line number.
 */
#include "sdformat/SDF.h"

#include "sdformat/AtomicFile.h"
#include "sdformat/Element.h"
#include "sdformat/ElementTemplate.h"
#include "sdformat/TypeManager.h"

#include <pugixml.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sdf {

SDF::SDF(std::shared_ptr<Element> root)
    : _root(std::move(root))
{
}

namespace {

// Where in the text the element being read starts, for the file's errors.
thread_local std::ptrdiff_t readingOffset = -1;

std::size_t lineAt(const std::string& text, std::ptrdiff_t offset)
{
    const auto end = text.begin() + std::min<std::ptrdiff_t>(std::max<std::ptrdiff_t>(offset, 0), text.size());
    return 1 + static_cast<std::size_t>(std::count(text.begin(), end, '\n'));
}

} // namespace

std::shared_ptr<SDF> SDF::ReadSdfFromFile(const std::filesystem::path& path)
{
    const std::string failed = "read sdf file failed";
    if (path.empty())
        throw std::logic_error(failed + ": no file given");
    // Binary mode keeps the bytes as they are in the file, so that parser offsets can be counted
    // in the same text.
    std::ifstream in(path, std::ios::binary);
    if (!std::filesystem::is_regular_file(path) || !in)
        throw std::logic_error(failed + ": " + path.string() + ": "
                               + (std::filesystem::exists(path) ? "cannot be read" : "no such file"));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    if (!parsed)
        throw std::logic_error(failed + ": " + path.string() + ": line " + std::to_string(lineAt(text, parsed.offset))
                               + ": " + parsed.description());
    if (!document.child("sdf"))
        throw std::runtime_error("ReadDoc error: " + path.string() + ": no <sdf> element");
    // The document's own errors keep their kind and say where they are.
    readingOffset = -1;
    // Evaluated only once an error is caught. The reset to -1 drops the offset of an earlier read
    // on this thread, so an error raised before ReadXml starts, such as a wrong version, names the
    // file without a line.
    const auto place = [&] {
        return path.string() + (readingOffset >= 0 ? ": line " + std::to_string(lineAt(text, readingOffset)) : "");
    };
    try {
        return Read(document);
    } catch (const std::runtime_error& error) {
        // Rethrown as the plain base class: a std::out_of_range from below arrives as
        // std::logic_error. Other exceptions pass through unchanged.
        throw std::runtime_error(failed + ": " + place() + ": " + error.what());
    } catch (const std::logic_error& error) {
        throw std::logic_error(failed + ": " + place() + ": " + error.what());
    }
}

std::shared_ptr<SDF> SDF::ReadSdfFromString(std::string_view text)
{
    pugi::xml_document document;
    // Unlike the file path, the text is taken as UTF-8 without detection, and later errors from
    // Read leave here without a line number.
    if (!document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8))
        throw std::logic_error("read sdf string failed");
    return Read(document);
}

std::shared_ptr<SDF> SDF::SpawnFromRootTemplate()
{
    return std::shared_ptr<SDF>(new SDF(SpawnRootElement()));
}

std::shared_ptr<SDF> SDF::Read(const pugi::xml_document& document)
{
    // The object exists before its root because ReadDoc is a member that collects into _skipped.
    // If ReadDoc throws, the half-built object is released with result.
    std::shared_ptr<SDF> result(new SDF(nullptr));
    result->_root = result->ReadDoc(document);
    return result;
}

void SDF::Write(const std::filesystem::path& path) const
{
    writeFileAtomically(path, _root->toXMLString(""));
}

std::shared_ptr<Element> SDF::ReadDoc(const pugi::xml_document& document)
{
    const pugi::xml_node node = document.child("sdf");
    if (!node)
        throw std::runtime_error("ReadDoc error");
    const pugi::xml_attribute version = node.attribute("version");
    if (!version)
        throw std::logic_error("no version");
    // Compared as text, so "1.00" is refused as well. This check runs outside the per-child
    // handling in ReadXml, so its error ends the read.
    if (std::string_view(version.value()) != "1.0")
        throw std::logic_error("wrong version");
    return ReadXml(node, SpawnRootElement());
}

std::shared_ptr<Element> SDF::ReadXml(const pugi::xml_node& node, std::shared_ptr<Element> element)
{
    if (!node)
        throw std::runtime_error("null xml node?");
    readingOffset = node.offset_debug();
    // pugixml keeps repeated attributes, which XML forbids; the checks below
    // would read the first and the loop would store the last.
    std::set<std::string_view> attributeNames;
    for (const pugi::xml_attribute& xmlAttribute : node.attributes()) {
        if (!attributeNames.insert(xmlAttribute.name()).second)
            throw std::runtime_error("duplicate attribute '" + std::string(xmlAttribute.name()) + "' in element '"
                                     + node.name() + "'");
    }
    // With the default parse options pugixml drops text that is only whitespace, so an indented
    // element holding just children counts as having no text.
    const std::string_view text = node.text().get();
    // Only an annotated element takes its value type from the document; on any
    // other element a "type" attribute would re-type a value that the schema
    // fixes, and the typed readers of that element would then fail.
    const bool typed = element->isAnnotated() && node.attribute("type");
    const std::string_view type = typed ? node.attribute("type").value() : std::string_view();

    // Three outcomes: without a document type the text goes into the value the schema spawned;
    // with a type, a new value of that type replaces it; with a type other than string and no
    // text, the spawned value stays.
    if (type.empty()) {
        if (!text.empty()) {
            if (!element->_value)
                throw std::runtime_error("element '" + element->_label + "' cannot have a value");
            element->_value->fromString(text);
        } else if (element->_value && element->_value->type() == "string") {
            // An empty text is an empty string, not the schema's default.
            element->_value->fromString(text);
        }
    } else if (type == "string" || !text.empty()) {
        auto value = std::make_shared<Attr>(element->_label, type, TypeManager::inst().fromString(text, type), true);
        element->_value = std::move(value);
        // Has to come before the attribute loop, which looks up each label on the element and
        // rejects those it cannot find.
        element->addAttribute("type", "string", type);
    }

    for (const pugi::xml_attribute& xmlAttribute : node.attributes()) {
        const std::string_view label = xmlAttribute.name();
        // A stray "type" is ignored here, whereas another unknown attribute ends the read with a
        // std::runtime_error.
        if (label == "type" && !typed && !element->attribute(label))
            continue;
        const auto attribute = element->attribute(label);
        if (!attribute)
            throw std::runtime_error("invalid element '" + std::string(node.name()) + "' of '"
                                     + std::string(node.parent().name()) + "'");
        attribute->fromString(xmlAttribute.value());
    }

    // Checked after the loop, since only then have the document's attributes been stored.
    for (const auto& attribute : element->_attributes) {
        if (attribute->isRequired() && !attribute->isSet())
            throw std::runtime_error("required attribute '" + attribute->label() + "' not exist");
    }

    const ElementTemplate* description = element->_template;
    for (const pugi::xml_node& childNode : node.children()) {
        if (childNode.type() != pugi::node_element)
            continue;
        // The child is appended only after its whole subtree was read, so one that fails halfway
        // leaves nothing in this element. An element without a template takes no children: each
        // one ends up in _skipped.
        try {
            if (!description)
                throw std::logic_error("element '" + element->_label + "' does not have '" + childNode.name()
                                       + "' child element");
            const ElementTemplate& childDescription = description->findElement(childNode.name());
            element->append(ReadXml(childNode, childDescription.spawn()));
        } catch (const std::logic_error& error) {
            _skipped.push_back(std::string("<") + childNode.name() + "> in <" + element->_label
                               + "> left out: " + error.what());
        }
    }

    // Required children are touched last, when those given in the document are already in place.
    if (description) {
        for (const ElementTemplate& childDescription : description->elements()) {
            if (childDescription.required())
                element->touch(childDescription.name());
        }
    }
    return element;
}

} // namespace sdf
