#pragma once

#include "sdformat/Attr.h"

#include <any>
#include <cstdint>
#include <functional>
#include <iterator>
#include <iosfwd>
#include <memory>
#include <ranges>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace vtl::rob {
template <typename T>
struct Vec3Template;
template <typename T>
struct PosTemplate;
template <typename T>
struct OrientTemplate;
template <typename T>
struct PoseTemplate;
struct ToolData;
struct WObjData;
} // namespace vtl::rob

namespace sdf {

class ElementTemplate;
struct ElementAccess;

// One node of a station description document: a tag, typed attributes, an
// optional typed value of its own and ordered children. Always held through
// shared pointers; a parent owns its children, a child links back weakly.
class Element : public std::enable_shared_from_this<Element>
{
public:
    using Predicate = std::function<bool(const std::shared_ptr<Element>&)>;

    Element();
    // Shares attributes, value and children with the source; clone() copies them.
    Element(const Element& other);
    Element& operator=(const Element& other);
    ~Element();

    const std::string& label() const { return _label; }
    std::shared_ptr<Element> parent() const { return _parent.lock(); }
    const std::vector<std::shared_ptr<Element>>& elements() const { return _elements; }
    std::uint64_t count() const { return _elements.size(); }
    // The children tagged name, in order, filtered while walked. A hand-made
    // forward range rather than std::views::filter, which clang 14 cannot
    // compile against libstdc++ 12 (the sanitizer build uses clang).
    class ChildRange;
    ChildRange children(std::string_view name) const;

    // Paths are child tags separated by "/"; each step takes the first child
    // of that tag. An empty path is this element.
    std::shared_ptr<Element> get(std::string_view path);
    std::shared_ptr<const Element> get(std::string_view path) const;
    // The value text at path, or fallbackText when there is no element there.
    std::string get(std::string_view path, std::string_view fallbackText) const;
    // Like get, but a missing step is appended from its description.
    std::shared_ptr<Element> touch(std::string_view path);
    bool exists(std::string_view path) const;
    int index() const;

    std::shared_ptr<Element> append(std::string_view name);
    std::shared_ptr<Element> append(std::shared_ptr<Element> element);
    // Places the new child before the index-th child of the same tag, or at the
    // very end when there are exactly index of them.
    std::shared_ptr<Element> InsertElement(unsigned index, std::string_view name);
    void insert(unsigned index, std::shared_ptr<Element> element);
    std::shared_ptr<Element> appendObject(std::string_view name, unsigned id, std::string_view displayName);
    void MoveElement(const std::shared_ptr<Element>& child, unsigned index);

    void remove(const std::shared_ptr<Element>& child);
    void remove(std::string_view name, const Predicate& predicate = {});
    void removeFromParent();
    // Drops the children and this element's own parent link only.
    void clear();

    std::shared_ptr<Element> setId(unsigned id);
    unsigned getId(bool required = false) const;

    // Own value, or that of the first child tagged "value" when there is none.
    std::string getStringFromValue() const;
    void setValueFromString(std::string_view text);

    bool asBool(std::string_view path = {});
    int asInt(std::string_view path = {});
    unsigned int asUInt(std::string_view path = {});
    std::uint64_t asUInt64(std::string_view path = {});
    double asDouble(std::string_view path = {});
    std::string asString(std::string_view path = {});
    vtl::rob::Vec3Template<double> asVec3(std::string_view path = {});
    vtl::rob::PosTemplate<double> asPos(std::string_view path = {});
    vtl::rob::OrientTemplate<double> asOrient(std::string_view path = {});
    vtl::rob::PoseTemplate<double> asPose(std::string_view path = {});
    vtl::rob::ToolData asToolData(std::string_view path = {});
    vtl::rob::WObjData asWObjData(std::string_view path = {});
    std::type_index type_index(std::string_view path = {});

    // The stored value as exactly T (std::bad_any_cast otherwise); a described
    // but missing element on the path is created with its defaults.
    template <typename T>
    T Get(std::string_view path = {});
    // Creates nothing: fallback when there is no element at path.
    template <typename T>
    T Get(std::string_view path, const T& fallback) const;
    template <typename T>
    void Set(const T& value);
    template <typename T>
    std::shared_ptr<Element> Set(std::string_view path, const T& value);
    template <typename T>
    std::shared_ptr<Element> Append(std::string_view name, const T& value);

    // Names other libraries use for the same operations.
    template <typename T>
    T as(std::string_view path = {}) { return Get<T>(path); }
    template <typename T>
    T valueOr(std::string_view path, const T& fallback) const { return Get<T>(path, fallback); }
    template <typename T>
    std::shared_ptr<Element> set(std::string_view path, const T& value) { return Set(path, value); }
    template <typename T>
    std::shared_ptr<Element> add(std::string_view name, const T& value) { return Append(name, value); }

    std::shared_ptr<Element> clone() const;
    std::string toXMLString(std::string_view indent = {}) const;

private:
    friend class ElementTemplate;
    friend class SDF;
    friend struct ElementAccess;

    template <typename T>
    using Stored = std::conditional_t<std::is_convertible_v<const T&, std::string_view>, std::string, T>;

    std::shared_ptr<Element> element(std::string_view name) const;
    std::shared_ptr<Attr> attribute(std::string_view name) const;
    void addAttribute(std::string_view name, std::string_view typeName, std::string_view defaultText);
    bool isAnnotated() const;
    void toXMLString(std::string_view indent, std::ostream& out) const;

    // The element at path, created when described but missing; this for "".
    Element& at(std::string_view path);
    const Attr& valueAttr() const;
    const Attr* textValue() const;
    Attr* textValue();
    // The child built from its description, with its required descendants,
    // not yet linked into this element.
    std::shared_ptr<Element> build(const ElementTemplate& description);
    const ElementTemplate& childDescription(std::string_view name) const;
    void storeValue(const std::any& value, const std::string& typeName);

    std::string _label;
    bool _required = false;
    std::vector<std::shared_ptr<Attr>> _attributes;
    std::shared_ptr<Attr> _value;
    std::vector<std::shared_ptr<Element>> _elements;
    const ElementTemplate* _template = nullptr;
    std::weak_ptr<Element> _parent;
};

class Element::ChildRange
{
public:
    class iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using iterator_concept = std::forward_iterator_tag;
        using value_type = std::shared_ptr<Element>;
        using difference_type = std::ptrdiff_t;
        using reference = const std::shared_ptr<Element>&;
        using pointer = const std::shared_ptr<Element>*;

        iterator() = default;
        reference operator*() const { return *_at; }
        pointer operator->() const { return &*_at; }
        iterator& operator++()
        {
            ++_at;
            skip();
            return *this;
        }
        iterator operator++(int)
        {
            iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const iterator& other) const { return _at == other._at; }

    private:
        friend class ChildRange;
        using Base = std::vector<std::shared_ptr<Element>>::const_iterator;
        iterator(Base at, Base end, const std::string* tag) : _at(at), _end(end), _tag(tag) { skip(); }
        void skip()
        {
            while (_at != _end && (*_at)->label() != *_tag)
                ++_at;
        }

        Base _at{};
        Base _end{};
        const std::string* _tag = nullptr;
    };

    ChildRange(const std::vector<std::shared_ptr<Element>>& elements, std::string_view tag)
        : _elements(&elements), _tag(std::make_shared<const std::string>(tag))
    {
    }
    iterator begin() const { return iterator(_elements->begin(), _elements->end(), _tag.get()); }
    iterator end() const { return iterator(_elements->end(), _elements->end(), _tag.get()); }

private:
    const std::vector<std::shared_ptr<Element>>* _elements;
    // shared so that iterators stay valid when the range object is copied or moved
    std::shared_ptr<const std::string> _tag;
};

inline Element::ChildRange Element::children(std::string_view name) const
{
    return ChildRange(_elements, name);
}

template <typename T>
T Element::Get(std::string_view path)
{
    return std::any_cast<T>(at(path).valueAttr().value());
}

template <typename T>
T Element::Get(std::string_view path, const T& fallback) const
{
    const auto found = get(path);
    if (!found)
        return fallback;
    return std::any_cast<T>(found->valueAttr().value());
}

template <typename T>
void Element::Set(const T& value)
{
    using Value = Stored<T>;
    if (_value) {
        if constexpr (std::is_same_v<Value, std::string>)
            _value->set(std::any(std::string(std::string_view(value))));
        else
            _value->set(std::any(value));
        return;
    }
    storeValue(std::any(Value(value)), Attr::Type(typeid(Value)));
}

template <typename T>
std::shared_ptr<Element> Element::Set(std::string_view path, const T& value)
{
    at(path).Set(value);
    return shared_from_this();
}

template <typename T>
std::shared_ptr<Element> Element::Append(std::string_view name, const T& value)
{
    append(name)->Set(value);
    return shared_from_this();
}

} // namespace sdf
