#pragma once

#include "sdformat/ObjectType.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sdf {

class Element;
class SdfContainer;

// Base of every persistent station object: an id and a kind over one element
// of the station document. Other objects are referred to by id only and
// looked up in the registry (SdfManager) when needed.
class SdfObject
{
public:
    using Predicate = std::function<bool(const SdfObject*)>;

    SdfObject(std::shared_ptr<Element> element, ObjectType type);
    SdfObject(const SdfObject&) = default;
    SdfObject& operator=(const SdfObject&) = default;
    virtual ~SdfObject();

    virtual std::string getDisplayString() const;
    // Changes nothing when the element has no "name" child.
    virtual void setName(std::string name);
    // In a plain object: includeSelf and pred holds for this object.
    virtual bool anyOfDescendant(const Predicate& pred, bool includeSelf) const;

    unsigned getId() const { return id; }
    ObjectType getType() const { return type; }
    const std::string& getName() const { return name; }
    const std::shared_ptr<Element>& getElement() const { return element; }

    bool isType(ObjectType t) const { return type == t; }
    // Kind-of test: a group head accepts every kind of its group.
    bool asType(ObjectType t) const { return isKindOf(type, t); }

    // Both mean: the parent is set and is 0 (no parent).
    bool isStandalone() const;
    bool isTopLevel() const;
    // Objects start without a parent until one of the setters is called.
    bool isObjParentSet() const { return objParentSet; }
    void setObjParentAsDefault();
    void setObjParent(unsigned parentId);
    // Also writes the id into the element's "parent" child.
    void setObjParentWithSdf(unsigned parentId);
    // std::logic_error while the parent is not set.
    unsigned getObjParentId() const;
    // Null for no parent or a parent that is no container; std::logic_error
    // while the parent is not set.
    SdfContainer* objectParent() const;
    bool isChildOf(unsigned parentId) const;
    // Walks up from the parent, so an object is no descendant of itself.
    bool isDescendantOf(unsigned ancestorId) const;
    // Position among the parent's children; std::logic_error without a parent.
    unsigned getIndex() const;

    void addAttachment(const std::string& fileName, const std::string& uri);
    bool hasAttachment(const std::string& fileName) const;
    std::vector<std::pair<std::string, std::string>> attachments() const;
    void removeAttachment(const std::string& fileName);
    bool isConnectedToLibrary() const;

    bool anyOfAncestor(const Predicate& pred, bool includeSelf) const;

    // False for 0 and for ids that name no registered object.
    static bool IsConnectedToLibrary(unsigned objectId);
    static bool AnyOfAncestor(unsigned objectId, const Predicate& pred, bool includeSelf);
    static bool AnyOfDescendant(unsigned objectId, const Predicate& pred, bool includeSelf);

    unsigned id = 0;
    ObjectType type = ObjectType::None;

protected:
    // The parent container, or null when there is none or it is not set.
    SdfContainer* parentIfAny() const;

    std::string name;
    std::shared_ptr<Element> element;
    unsigned objParentId = 0;
    bool objParentSet = false;
};

} // namespace sdf
