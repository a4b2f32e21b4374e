/*
 * Walks, edits, copies and writes as XML a tree of elements that takes its shape from a schema.
 * Children asked for by name are looked up in the schema node behind _template and made by build
 * with their required descendants; elements passed in by pointer are linked without that lookup.
 * get only looks, while touch, and at on top of it, add missing steps, so a typed read such as
 * asInt can grow the tree. Parent links come from weak_from_this, so an element must be held by a
 * shared_ptr before it gets children.
 */
#include "sdformat/Element.h"

#include "sdformat/ElementTemplate.h"
#include "sdformat/TypeManager.h"

#include "rob/Pose.h"
#include "rob/ToolData.h"
#include "rob/Vec3.h"
#include "rob/WObjData.h"

#include <algorithm>
#include <ostream>
#include <sstream>
#include <unordered_set>
#include <utility>

namespace sdf {

namespace {

// Calls visit for every "/"-separated segment; an empty segment is passed on
// as it is, so that it selects no child.
template <typename Visit>
bool forEachSegment(std::string_view path, Visit visit)
{
    if (path.empty())
        return true;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        // For "a/" the first pass yields "a" and moves start to 2, the length of the path; find
        // then gives npos and substr(2) is a valid empty view, so a trailing slash adds one empty
        // segment.
        const std::string_view segment = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (!visit(segment))
            return false;
        if (slash == std::string_view::npos)
            return true;
        start = slash + 1;
    }
}

void writeEscaped(std::ostream& out, std::string_view text, bool inAttribute)
{
    // The runs between characters that need an entity go out whole: written
    // a character at a time, a long text takes seconds to save.
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* entity = nullptr;
        switch (text[i]) {
        case '&': entity = "&amp;"; break;
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        // Attributes are written between single quotes, so a bare one inside would end the
        // attribute early; in element text quotes stand for themselves.
        case '\'': entity = inAttribute ? "&apos;" : nullptr; break;
        case '"': entity = inAttribute ? "&quot;" : nullptr; break;
        default: break;
        }
        if (!entity)
            continue;
        // For "a<b&c" this writes "a" at i = 1 and "b" at i = 3, each followed by its entity, and
        // leaves from at 4; the write after the loop adds "c".
        out.write(text.data() + from, static_cast<std::streamsize>(i - from));
        out << entity;
        from = i + 1;
    }
    out.write(text.data() + from, static_cast<std::streamsize>(text.size() - from));
}

std::string noChild(std::string_view parent, std::string_view child)
{
    return "element '" + std::string(parent) + "' does not have '" + std::string(child) + "' child element";
}

} // namespace

Element::Element() = default;

// The base is built fresh, so the copy has no part in the source's ownership and needs a
// shared_ptr of its own before shared_from_this works. The shared children keep their parent links
// to the source.
Element::Element(const Element& other)
    : std::enable_shared_from_this<Element>()
    , _label(other._label)
    , _required(other._required)
    , _attributes(other._attributes)
    , _value(other._value)
    , _elements(other._elements)
    , _template(other._template)
    , _parent(other._parent)
{
}

Element& Element::operator=(const Element& other)
{
    if (this != &other) {
        _label = other._label;
        _required = other._required;
        _attributes = other._attributes;
        _value = other._value;
        _elements = other._elements;
        _template = other._template;
        _parent = other._parent;
    }
    return *this;
}

Element::~Element() = default;

std::shared_ptr<Element> Element::get(std::string_view path)
{
    std::shared_ptr<Element> current = shared_from_this();
    // current becomes null at the first missing step, and returning false there stops the walk
    // before the next segment would dereference it.
    const bool found = forEachSegment(path, [&](std::string_view segment) {
        current = current->element(segment);
        return current != nullptr;
    });
    return found ? current : nullptr;
}

std::shared_ptr<const Element> Element::get(std::string_view path) const
{
    return const_cast<Element*>(this)->get(path);
}

std::string Element::get(std::string_view path, std::string_view fallbackText) const
{
    const auto found = get(path);
    // The fallback covers a missing element only; one that exists without a value makes
    // getStringFromValue throw std::logic_error.
    return found ? found->getStringFromValue() : std::string(fallbackText);
}

// Appending a step also builds its required descendants, so a later segment may find its element
// already there. A step without a description throws std::logic_error, and the steps appended
// before it stay: for "a/b/c" with no c described, a and b remain.
std::shared_ptr<Element> Element::touch(std::string_view path)
{
    std::shared_ptr<Element> current = shared_from_this();
    forEachSegment(path, [&](std::string_view segment) {
        auto next = current->element(segment);
        current = next ? std::move(next) : current->append(segment);
        return true;
    });
    return current;
}

Element& Element::at(std::string_view path)
{
    return path.empty() ? *this : *touch(path);
}

bool Element::exists(std::string_view path) const
{
    return get(path) != nullptr;
}

// Counts among all siblings, as insert does, whereas InsertElement and MoveElement count those of
// one tag. It also throws when the parent is alive but no longer lists this element, as after
// clear() on the parent.
int Element::index() const
{
    const auto owner = _parent.lock();
    if (owner) {
        const auto& siblings = owner->_elements;
        const auto found = std::find_if(siblings.begin(), siblings.end(),
                                        [this](const std::shared_ptr<Element>& sibling) { return sibling.get() == this; });
        if (found != siblings.end())
            return static_cast<int>(found - siblings.begin());
    }
    throw std::logic_error("element is not stored in parent's elements");
}

const ElementTemplate& Element::childDescription(std::string_view name) const
{
    if (!_template)
        throw std::logic_error(noChild(_label, name));
    return _template->findElement(name);
}

// The child already points to this element but is not in _elements, so an exception during the
// recursion leaves the list unchanged. Children that are not required are left out.
std::shared_ptr<Element> Element::build(const ElementTemplate& description)
{
    std::shared_ptr<Element> child = description.spawn();
    child->_parent = weak_from_this();
    // Two descriptions of one name (from inclusion) still build the child once,
    // from the first of them.
    std::unordered_set<std::string_view> built;
    for (const ElementTemplate& grandChild : description.elements()) {
        // A name is built when any of its descriptions is required, yet childDescription takes the
        // first one, so an optional first entry followed by a required second still supplies the
        // defaults.
        if (grandChild.required() && built.insert(grandChild.name()).second)
            child->_elements.push_back(child->build(child->childDescription(grandChild.name())));
    }
    return child;
}

std::shared_ptr<Element> Element::append(std::string_view name)
{
    auto child = build(childDescription(name));
    _elements.push_back(child);
    return child;
}

std::shared_ptr<Element> Element::append(std::shared_ptr<Element> element)
{
    // An earlier parent is not told, so an element that sits in another tree has to be detached
    // from it first, or both lists hold it.
    element->_parent = weak_from_this();
    _elements.push_back(element);
    return element;
}

std::shared_ptr<Element> Element::InsertElement(unsigned index, std::string_view name)
{
    if (!_template || !_template->hasElement(name))
        throw std::logic_error("Missing element description");
    const ElementTemplate& description = _template->findElement(name);

    auto position = _elements.end();
    unsigned sameTag = 0;
    for (auto it = _elements.begin(); it != _elements.end(); ++it) {
        if ((*it)->_label != name)
            continue;
        if (sameTag == index) {
            position = it;
            break;
        }
        ++sameTag;
    }
    // Reaching the end is accepted only when the count matches: with two children of the tag,
    // index 2 gives sameTag 2 and appends at the very end, while index 3 throws.
    if (position == _elements.end() && sameTag != index)
        throw std::logic_error("index out of bound");

    // build fills the new child and leaves _elements alone, so position is still valid for the
    // insert.
    auto child = build(description);
    _elements.insert(position, child);
    return child;
}

void Element::insert(unsigned index, std::shared_ptr<Element> element)
{
    if (index > _elements.size())
        throw std::logic_error("index should not exceed elements' count");
    element->_parent = weak_from_this();
    _elements.insert(_elements.begin() + index, std::move(element));
}

std::shared_ptr<Element> Element::appendObject(std::string_view name, unsigned id, std::string_view displayName)
{
    auto child = append(name);
    child->setId(id);
    // "name" is a path here, so the display name becomes the value of a child element, not an
    // attribute.
    child->Set("name", displayName);
    return child;
}

void Element::MoveElement(const std::shared_ptr<Element>& child, unsigned index)
{
    const auto found = std::find(_elements.begin(), _elements.end(), child);
    if (found == _elements.end())
        throw std::logic_error("element '" + (child ? child->_label : std::string()) + "' is not a child of '"
                               + _label + "'");
    _elements.erase(found);

    // index counts the siblings left once child is taken out. With a1, b, a2, moving a1 to 1
    // leaves b, a2; a2 is number 0, nothing is number 1, so a1 goes to the end. Too large an index
    // therefore appends, where InsertElement throws.
    auto position = _elements.end();
    unsigned sameTag = 0;
    for (auto it = _elements.begin(); it != _elements.end(); ++it) {
        if ((*it)->_label == child->_label && sameTag++ == index) {
            position = it;
            break;
        }
    }
    _elements.insert(position, child);
}

void Element::remove(const std::shared_ptr<Element>& child)
{
    if (!child)
        throw std::invalid_argument("cannot remove an empty element");
    const auto found = std::find(_elements.begin(), _elements.end(), child);
    if (found == _elements.end())
        return;
    // child may be a reference into _elements itself, so the link is cut before erase shifts the
    // slot it refers to.
    child->_parent.reset();
    _elements.erase(found);
}

void Element::remove(std::string_view name, const Predicate& predicate)
{
    std::erase_if(_elements, [&](const std::shared_ptr<Element>& child) {
        if (child->_label != name || (predicate && !predicate(child)))
            return false;
        child->_parent.reset();
        return true;
    });
}

void Element::removeFromParent()
{
    if (const auto owner = _parent.lock()) {
        std::erase_if(owner->_elements, [this](const std::shared_ptr<Element>& sibling) { return sibling.get() == this; });
    }
    _parent.reset();
}

void Element::clear()
{
    _elements.clear();
    _parent.reset();
}

std::shared_ptr<Element> Element::setId(unsigned id)
{
    if (auto existing = attribute("id"))
        existing->set(std::any(id));
    else {
        // The id is stored as unsigned int because getId casts to exactly that type.
        auto created = std::make_shared<Attr>("id", "unsigned int", std::any(id), false);
        created->_set = true;
        _attributes.push_back(std::move(created));
    }
    return shared_from_this();
}

unsigned Element::getId(bool required) const
{
    const auto id = attribute("id");
    if (!id) {
        if (required)
            throw std::runtime_error("element does not have 'id' attribute");
        return 0;
    }
    return std::any_cast<unsigned int>(id->value());
}

// The fallback goes one level down and tries the first "value" child only. The pointer does not
// own the attribute, so it lasts only while the element or that child keeps it.
const Attr* Element::textValue() const
{
    if (_value)
        return _value.get();
    if (const auto value = element("value"); value && value->_value)
        return value->_value.get();
    return nullptr;
}

Attr* Element::textValue()
{
    // std::as_const picks the const overload; without it this function would call itself without
    // end.
    return const_cast<Attr*>(std::as_const(*this).textValue());
}

std::string Element::getStringFromValue() const
{
    const Attr* value = textValue();
    if (!value)
        throw std::logic_error("element '" + _label + "' has no value");
    return value->asString();
}

void Element::setValueFromString(std::string_view text)
{
    Attr* value = textValue();
    if (!value)
        throw std::logic_error("element '" + _label + "' has no value");
    value->fromString(text);
}

// Stricter than textValue: a "value" child is not consulted, so Get<T> can throw on an element
// whose getStringFromValue succeeds.
const Attr& Element::valueAttr() const
{
    if (!_value)
        throw std::logic_error("element '" + _label + "' has no value");
    return *_value;
}

// Reached from Set on an element that holds no value yet; later calls of Set change the existing
// value and leave "type" as recorded here.
void Element::storeValue(const std::any& value, const std::string& typeName)
{
    if (!isAnnotated())
        throw std::logic_error("element '" + _label + "' cannot have a value");
    auto created = std::make_shared<Attr>(_label, typeName, value, true);
    created->_set = true;
    if (auto recorded = attribute("type"))
        recorded->set(std::any(typeName));
    else
        addAttribute("type", "string", typeName);
    // Assigned last, so a throw while the type is being recorded leaves the element without a
    // value.
    _value = std::move(created);
}

// These wrappers are compiled here, where the rob types are complete; the header only declares
// them. They are not const, since Get may create a described element on the path.
bool Element::asBool(std::string_view path) { return Get<bool>(path); }
int Element::asInt(std::string_view path) { return Get<int>(path); }
unsigned int Element::asUInt(std::string_view path) { return Get<unsigned int>(path); }
std::uint64_t Element::asUInt64(std::string_view path) { return Get<std::uint64_t>(path); }
double Element::asDouble(std::string_view path) { return Get<double>(path); }
std::string Element::asString(std::string_view path) { return Get<std::string>(path); }
vtl::rob::Vec3Template<double> Element::asVec3(std::string_view path) { return Get<vtl::rob::Vec3Template<double>>(path); }
vtl::rob::PosTemplate<double> Element::asPos(std::string_view path) { return Get<vtl::rob::PosTemplate<double>>(path); }
vtl::rob::OrientTemplate<double> Element::asOrient(std::string_view path)
{
    return Get<vtl::rob::OrientTemplate<double>>(path);
}
vtl::rob::PoseTemplate<double> Element::asPose(std::string_view path) { return Get<vtl::rob::PoseTemplate<double>>(path); }
vtl::rob::ToolData Element::asToolData(std::string_view path) { return Get<vtl::rob::ToolData>(path); }
vtl::rob::WObjData Element::asWObjData(std::string_view path) { return Get<vtl::rob::WObjData>(path); }

std::type_index Element::type_index(std::string_view path)
{
    return std::type_index(at(path).valueAttr()._value.type());
}

std::shared_ptr<Element> Element::element(std::string_view name) const
{
    for (const auto& child : _elements) {
        if (child->_label == name)
            return child;
    }
    return nullptr;
}

std::shared_ptr<Attr> Element::attribute(std::string_view name) const
{
    for (const auto& attr : _attributes) {
        if (attr->_label == name)
            return attr;
    }
    return nullptr;
}

void Element::addAttribute(std::string_view name, std::string_view typeName, std::string_view defaultText)
{
    if (attribute(name))
        throw std::logic_error("element '" + _label + "' already has the attribute '" + std::string(name) + "'");
    _attributes.push_back(
        std::make_shared<Attr>(name, typeName, TypeManager::inst().fromString(defaultText, typeName), true));
}

bool Element::isAnnotated() const
{
    return _template && _template->annotated();
}

// Starts from a bare element and not from spawn, so no defaults or required children mix with the
// copies. The template is shared and the parent link stays empty until the caller attaches the
// copy.
std::shared_ptr<Element> Element::clone() const
{
    auto copy = std::make_shared<Element>();
    copy->_template = _template;
    copy->_label = _label;
    copy->_required = _required;
    for (const auto& attr : _attributes)
        copy->_attributes.push_back(attr->clone());
    for (const auto& child : _elements)
        copy->append(child->clone());
    if (_value)
        copy->_value = _value->clone();
    return copy;
}

std::string Element::toXMLString(std::string_view indent) const
{
    std::ostringstream out;
    toXMLString(indent, out);
    return out.str();
}

void Element::toXMLString(std::string_view indent, std::ostream& out) const
{
    out << indent << '<' << _label;
    for (const auto& attr : _attributes) {
        out << ' ' << attr->_label << "='";
        writeEscaped(out, attr->asString(), true);
        out << '\'';
    }
    // Value text is written only for an element without children, on the same line as its tags, so
    // no indent gets into the text.
    if (!_elements.empty()) {
        out << ">\n";
        const std::string childIndent = std::string(indent) + "    ";
        for (const auto& child : _elements)
            child->toXMLString(childIndent, out);
        out << indent << "</" << _label << ">\n";
    } else if (_value) {
        out << '>';
        writeEscaped(out, _value->asString(), false);
        out << "</" << _label << ">\n";
    } else {
        out << "/>\n";
    }
}

} // namespace sdf
