#pragma once

#include "sdformat/AttrTemplate.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sdf {

class Element;

// The schema's description of one element tag: its attributes with their
// defaults, the type of its own value (if any) and the children it may hold.
class ElementTemplate
{
public:
    ElementTemplate();
    // Builds the description of a schema "element" node and, recursively, of
    // its child elements. Includes must already be expanded.
    explicit ElementTemplate(const pugi::xml_node& node);

    explicit operator bool() const { return !_name.empty(); }

    const std::string& name() const { return _name; }
    bool required() const { return _required; }
    bool annotated() const { return _annotated; }
    const std::vector<AttrTemplate>& attributes() const { return _attributes; }
    // An empty label means the element holds no value of its own.
    const AttrTemplate& value() const { return _value; }
    const std::vector<ElementTemplate>& elements() const { return _elements; }

    bool hasElement(std::string_view name) const;
    // The first child description of that name; std::logic_error otherwise.
    const ElementTemplate& findElement(std::string_view name) const;
    // A new element with this description's attributes and value at their
    // defaults, and no children.
    std::shared_ptr<Element> spawn() const;

private:
    std::string _name;
    bool _required = false;
    bool _annotated = false;
    std::vector<AttrTemplate> _attributes;
    AttrTemplate _value;
    std::vector<ElementTemplate> _elements;
};

// A new "sdf" element from the root description, which is built from the
// built-in schema texts on first use and kept for the rest of the process.
std::shared_ptr<Element> SpawnRootElement();
// Fills document with the built-in schema text fileName (format version
// "1.0"), every include expanded.
void LoadSchema(pugi::xml_document& document, std::string_view fileName);
// Replaces every "include" node below node with the nodes of the text it names.
void ExpandIncludes(pugi::xml_node node);

} // namespace sdf
