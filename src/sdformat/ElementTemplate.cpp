/*
 * Turns the built-in schema texts into a tree of element descriptions and makes new elements from
 * it. LoadSchema and ExpandIncludes call each other until the includes are replaced, and the
 * ElementTemplate constructor then reads the finished nodes recursively. rootDescription keeps the
 * result behind a mutex, and elements hold raw pointers into that tree, so it must neither move
 * nor change once elements exist.
 */
#include "sdformat/ElementTemplate.h"

#include "sdformat/Element.h"
#include "sdformat/SchemaRegistry.h"
#include "sdformat/TypeManager.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>

namespace sdf {

namespace {

const char* const schemaVersion = "1.0";

// An absent optional attribute comes back as an empty string, the same as one written empty; a
// needed one may be empty but must be there.
std::string readAttribute(const pugi::xml_node& node, const char* name, bool needed)
{
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute && needed)
        throw std::runtime_error("Element is missing the '" + std::string(name) + "' attribute");
    return attribute.value();
}

// Only the first character counts: "true", "yes" and "1" set the flag, while "false", "0" and an
// empty text do not.
bool readFlag(const std::string& text)
{
    return !text.empty() && std::string_view("1tTyY").find(text.front()) != std::string_view::npos;
}

// The texts being loaded on this thread, innermost last: an include of one of
// them would expand forever.
thread_local std::vector<std::string> loading;

// The constructor throws before it pushes, and no destructor runs then, so pushes and pops stay
// paired. A name is listed only during its expansion, so one text may be included twice in a row.
struct LoadingGuard
{
    explicit LoadingGuard(std::string_view fileName)
    {
        if (std::find(loading.begin(), loading.end(), fileName) != loading.end())
            throw std::runtime_error("schema '" + std::string(fileName) + "' includes itself");
        loading.emplace_back(fileName);
    }
    ~LoadingGuard() { loading.pop_back(); }
    LoadingGuard(const LoadingGuard&) = delete;
    LoadingGuard& operator=(const LoadingGuard&) = delete;
};

} // namespace

ElementTemplate::ElementTemplate() = default;

ElementTemplate::ElementTemplate(const pugi::xml_node& node)
{
    _name = readAttribute(node, "name", true);
    _required = readFlag(readAttribute(node, "required", true));
    const std::string type = readAttribute(node, "type", false);
    // No value is made for this type; Element::storeValue supplies one later, with a type chosen
    // at that time.
    if (type == "annotated") {
        _annotated = true;
    } else if (!type.empty()) {
        const std::string defaultText = readAttribute(node, "default", true);
        _value = AttrTemplate{_name, type, TypeManager::inst().fromString(defaultText, type), _required};
    }

    for (const pugi::xml_node& child : node.children()) {
        const std::string_view kind = child.name();
        if (kind == "attribute") {
            AttrTemplate attribute;
            attribute._label = readAttribute(child, "name", true);
            attribute._type = readAttribute(child, "type", true);
            const std::string defaultText = readAttribute(child, "default", true);
            attribute._required = readFlag(readAttribute(child, "required", true));
            attribute._default = TypeManager::inst().fromString(defaultText, attribute._type);
            const bool repeated = std::any_of(_attributes.begin(), _attributes.end(), [&](const AttrTemplate& known) {
                return known._label == attribute._label;
            });
            // Repeated names are refused for attributes only; child elements may repeat, and
            // findElement then gives the first.
            if (repeated)
                throw std::runtime_error("attribute '" + attribute._label + "' is declared twice in element '" + _name
                                         + "'");
            _attributes.push_back(std::move(attribute));
        } else if (kind == "element") {
            _elements.emplace_back(child);
        }
    }
}

bool ElementTemplate::hasElement(std::string_view name) const
{
    return std::any_of(_elements.begin(), _elements.end(),
                       [name](const ElementTemplate& child) { return child._name == name; });
}

const ElementTemplate& ElementTemplate::findElement(std::string_view name) const
{
    for (const ElementTemplate& child : _elements) {
        if (child._name == name)
            return child;
    }
    throw std::logic_error("element '" + _name + "' does not have '" + std::string(name) + "' child element");
}

std::shared_ptr<Element> ElementTemplate::spawn() const
{
    auto element = std::make_shared<Element>();
    // A raw pointer: this description has to outlive the element and stay at its address.
    element->_template = this;
    element->_label = _name;
    element->_required = _required;
    element->_attributes.reserve(_attributes.size());
    for (const AttrTemplate& attribute : _attributes)
        element->_attributes.push_back(std::make_shared<Attr>(attribute));
    if (!_value._label.empty())
        element->_value = std::make_shared<Attr>(_value);
    return element;
}

void LoadSchema(pugi::xml_document& document, std::string_view fileName)
{
    const std::string& text = SchemaRegistry::text(schemaVersion, fileName);
    if (text.empty())
        throw std::runtime_error("no xml data");
    if (!document.load_buffer(text.data(), text.size()))
        throw std::runtime_error("parse xml error");
    // Held around the expansion, the one step here that can load further texts.
    const LoadingGuard guard(fileName);
    ExpandIncludes(document);
}

void ExpandIncludes(pugi::xml_node node)
{
    pugi::xml_node child = node.first_child();
    while (child) {
        if (std::string_view(child.name()) != "include") {
            ExpandIncludes(child);
            child = child.next_sibling();
            continue;
        }
        pugi::xml_document included;
        LoadSchema(included, child.attribute("filename").value());
        // Each node goes right before the include, which keeps the order of the included text.
        // LoadSchema has already expanded these nodes, so they are not walked again.
        for (const pugi::xml_node& item : included.children())
            node.insert_copy_before(item, child);
        // Taken before the removal, which destroys child and its sibling link.
        const pugi::xml_node next = child.next_sibling();
        node.remove_child(child);
        child = next;
    }
}

namespace {

struct RootDescription
{
    std::mutex mutex;
    std::unique_ptr<const ElementTemplate> holder;
    std::atomic<const ElementTemplate*> built{nullptr};
};

// Built once; a failed build leaves nothing behind and the next call retries.
const ElementTemplate& rootDescription()
{
    static RootDescription root;
    // The acquire load pairs with the release store below, so a thread that sees the pointer also
    // sees the whole tree and needs no lock.
    if (const ElementTemplate* built = root.built.load(std::memory_order_acquire))
        return *built;
    const std::lock_guard lock(root.mutex);
    // Asked again under the lock, since another thread may have finished the build while this one
    // waited.
    if (!root.holder) {
        pugi::xml_document document;
        LoadSchema(document, "root.sdf");
        const pugi::xml_node node = document.child("element");
        if (!node)
            throw std::runtime_error("no <element>");
        root.holder = std::make_unique<const ElementTemplate>(node);
        root.built.store(root.holder.get(), std::memory_order_release);
    }
    return *root.holder;
}

} // namespace

// The root comes without its required children, since spawn makes none and Element::build is what
// adds them.
std::shared_ptr<Element> SpawnRootElement()
{
    return rootDescription().spawn();
}

} // namespace sdf
