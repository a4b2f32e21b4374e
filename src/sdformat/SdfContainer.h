#pragma once

#include "sdformat/SdfNode.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace sdf {

// A node with ordered object children. Each child recorded in the document has
// a "child" element in this object's element, holding the child's id.
class SdfContainer : public SdfNode
{
public:
    SdfContainer(const SdfContainer&) = default;
    SdfContainer(SdfContainer&&) = default;
    SdfContainer& operator=(const SdfContainer&) = default;
    SdfContainer& operator=(SdfContainer&&) = default;
    ~SdfContainer() override;

    const std::vector<unsigned>& getObjChildren() const { return objChildren; }
    std::vector<unsigned> getObjChildren(ObjectType t) const;
    std::vector<SdfObject*> getChildren() const;
    bool hasObjChildren() const { return !objChildren.empty(); }
    bool hasObjChild(unsigned childId) const;
    bool hasDescendant(unsigned descendantId) const;
    // First position of childId; std::logic_error when it is no child.
    std::uint64_t getChildIndex(unsigned childId) const;

    // A "child" element already in this object's element, as when loading.
    void addObjChild(std::shared_ptr<Element> childRef);
    void addObjChild(unsigned childId);
    void addObjChild(unsigned childId, unsigned index);
    void addObjChildWithSdf(unsigned childId);
    // The new "child" element becomes the index-th "child" element.
    void addObjChildWithSdf(unsigned childId, unsigned index);
    // Memory only: the "child" element and its recorded reference stay.
    void removeObjChild(unsigned childId);
    // std::logic_error, changing nothing, when no reference was recorded.
    void removeObjChildWithSdf(unsigned childId);
    virtual void moveChild(unsigned childId, unsigned index);

protected:
    SdfContainer(std::shared_ptr<Element> element, ObjectType type);

    std::vector<unsigned> objChildren;
    std::unordered_map<unsigned, std::shared_ptr<Element>> references;

private:
    bool anyOfDescendant(const Predicate& pred, bool includeSelf) const override;
    const std::shared_ptr<Element>& reference(unsigned childId) const;
};

} // namespace sdf
