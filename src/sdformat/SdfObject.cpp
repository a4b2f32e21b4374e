/*
 * Implements the object hierarchy: parents, names and attachments in SdfObject, poses and visual
 * parents in SdfNode, ordered children in SdfContainer. Links are stored as ids and resolved
 * through SdfManager at each use, so a linked object must stay registered for as long as something
 * refers to it. Much of the state exists twice, in members and in the XML element; the methods
 * ending in WithSdf change both, while their plain forms change memory alone. Parent and child
 * sides are also set separately: adding a child id to a container does not set that child's
 * parent.
 */
#include "sdformat/SdfObject.h"

#include "sdformat/Element.h"
#include "sdformat/SdfContainer.h"
#include "sdformat/SdfManager.h"
#include "sdformat/ValueCheck.h"
#include "sdformat/WristInterface.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

namespace sdf {

namespace {

// Walks a parent chain; a chain that comes back to an object already seen
// (ids from a damaged document) ends there instead of looping.
template <typename Node, typename Next, typename Visit>
bool walkUp(const Node* start, Next next, Visit visit)
{
    // The start object is neither visited nor marked as seen. If A and B are each other's parent,
    // a walk from A visits B, then A, and stops when B comes up again.
    std::unordered_set<const Node*> seen;
    for (const Node* current = next(start); current && seen.insert(current).second; current = next(current)) {
        if (visit(current))
            return true;
    }
    return false;
}

} // namespace

// --- SdfObject ---

SdfObject::SdfObject(std::shared_ptr<Element> element_, ObjectType type_)
    : type(type_)
    , element(std::move(element_))
{
    // Without an element the id and name keep their defaults, and several methods below then do
    // nothing or throw.
    if (element) {
        id = element->getId(false);
        name = element->Get<std::string>("name", std::string());
    }
}

SdfObject::~SdfObject() = default;

std::string SdfObject::getDisplayString() const
{
    return name;
}

// An object without an element or a "name" child keeps its old name in memory too, so the two
// copies cannot drift apart. The string is moved only after the element has used it.
void SdfObject::setName(std::string newName)
{
    if (!element)
        return;
    const auto nameElement = element->get("name");
    if (!nameElement)
        return;
    nameElement->Set(newName);
    name = std::move(newName);
}

// A plain object has no children, so it can only test itself; SdfContainer overrides this to go
// down the tree.
bool SdfObject::anyOfDescendant(const Predicate& pred, bool includeSelf) const
{
    return includeSelf && pred(this);
}

// Parent id 0 means "no parent" only once it has been set. An object whose parent was never set is
// not standalone.
bool SdfObject::isStandalone() const
{
    return objParentSet && objParentId == 0;
}

bool SdfObject::isTopLevel() const
{
    return isStandalone();
}

void SdfObject::setObjParentAsDefault()
{
    setObjParent(0);
}

void SdfObject::setObjParent(unsigned parentId)
{
    objParentId = parentId;
    objParentSet = true;
}

// The element is written first, so if there is none or the write throws, the parent in memory is
// unchanged.
void SdfObject::setObjParentWithSdf(unsigned parentId)
{
    if (!element)
        throw std::logic_error("object " + std::to_string(id) + " has no element");
    element->Set("parent", parentId);
    setObjParent(parentId);
}

unsigned SdfObject::getObjParentId() const
{
    if (!objParentSet)
        throw std::logic_error("object " + std::to_string(id) + " has no parent set");
    return objParentId;
}

// Null for parent id 0 and for a parent that is no container. A parent id that is not registered
// throws std::out_of_range from Get, and so does a parent that was never set, with
// std::logic_error.
SdfContainer* SdfObject::objectParent() const
{
    const unsigned parentId = getObjParentId();
    return parentId == 0 ? nullptr : SdfManager::Get<SdfContainer>(parentId);
}

// The form for upward walks: an unset parent ends the chain here instead of throwing.
SdfContainer* SdfObject::parentIfAny() const
{
    return objParentSet ? objectParent() : nullptr;
}

bool SdfObject::isChildOf(unsigned parentId) const
{
    const SdfContainer* parent = parentIfAny();
    return parent && parent->id == parentId;
}

bool SdfObject::isDescendantOf(unsigned ancestorId) const
{
    return walkUp<SdfObject>(
        this, [](const SdfObject* object) -> const SdfObject* { return object->parentIfAny(); },
        [ancestorId](const SdfObject* ancestor) { return ancestor->id == ancestorId; });
}

// The position comes from the parent's own list, so std::logic_error is also thrown when the
// parent is known but does not list this object.
unsigned SdfObject::getIndex() const
{
    const SdfContainer* parent = parentIfAny();
    if (!parent)
        throw std::logic_error("object " + std::to_string(id) + " has no parent container");
    return static_cast<unsigned>(parent->getChildIndex(id));
}

// Appends without looking for an entry of the same name, so adding a file twice gives two
// "user_file" elements.
void SdfObject::addAttachment(const std::string& fileName, const std::string& uri)
{
    const auto file = element->append("user_file");
    file->Set("file_name", fileName);
    file->Set("uri", uri);
}

bool SdfObject::hasAttachment(const std::string& fileName) const
{
    if (!element)
        return false;
    for (const auto& file : element->children("user_file")) {
        // The exists test matters for an empty fileName, which would otherwise match an entry that
        // has no file_name and reads as the empty default. removeAttachment applies the same test.
        if (file->Get<std::string>("file_name", std::string()) == fileName && file->exists("file_name"))
            return true;
    }
    return false;
}

// Entries lacking a name or uri are still listed, with an empty string in that place.
std::vector<std::pair<std::string, std::string>> SdfObject::attachments() const
{
    std::vector<std::pair<std::string, std::string>> files;
    if (!element)
        return files;
    for (const auto& file : element->children("user_file"))
        files.emplace_back(file->Get<std::string>("file_name", std::string()),
                           file->Get<std::string>("uri", std::string()));
    return files;
}

void SdfObject::removeAttachment(const std::string& fileName)
{
    if (!element)
        return;
    element->remove("user_file", [&fileName](const std::shared_ptr<Element>& file) {
        return file->exists("file_name") && file->Get<std::string>("file_name", std::string()) == fileName;
    });
}

bool SdfObject::isConnectedToLibrary() const
{
    if (!element || !element->exists("document_type"))
        return false;
    const std::string origin = element->Get<std::string>("document_type", std::string());
    return origin == "SystemLibrary" || origin == "UserLibrary";
}

bool SdfObject::anyOfAncestor(const Predicate& pred, bool includeSelf) const
{
    // Tested separately because walkUp begins at the parent.
    if (includeSelf && pred(this))
        return true;
    return walkUp<SdfObject>(
        this, [](const SdfObject* object) -> const SdfObject* { return object->parentIfAny(); },
        [&pred](const SdfObject* ancestor) { return pred(ancestor); });
}

// Id 0 and unregistered ids give false; the Exists test comes first because Get would throw for
// them. The two static forms below follow the same pattern.
bool SdfObject::IsConnectedToLibrary(unsigned objectId)
{
    return objectId != 0 && SdfManager::Exists(objectId) && SdfManager::Get(objectId)->isConnectedToLibrary();
}

bool SdfObject::AnyOfAncestor(unsigned objectId, const Predicate& pred, bool includeSelf)
{
    return objectId != 0 && SdfManager::Exists(objectId)
           && SdfManager::Get(objectId)->anyOfAncestor(pred, includeSelf);
}

bool SdfObject::AnyOfDescendant(unsigned objectId, const Predicate& pred, bool includeSelf)
{
    return objectId != 0 && SdfManager::Exists(objectId)
           && SdfManager::Get(objectId)->anyOfDescendant(pred, includeSelf);
}

// --- SdfNode ---

SdfNode::SdfNode(std::shared_ptr<Element> element_, ObjectType type_)
    : SdfObject(std::move(element_), type_)
{
}

SdfNode::~SdfNode() = default;

vtl::rob::PoseTemplate<double> SdfNode::getPose() const
{
    return pose;
}

void SdfNode::setPose(const vtl::rob::PoseTemplate<double>& newPose)
{
    // Runs before either copy changes, so a pose it throws on leaves both the element and the
    // member as they were.
    requireDrawablePose(*this, newPose);
    if (element)
        element->Set("pose", newPose);
    pose = newPose;
}

SdfNode* SdfNode::visualParent() const
{
    return visParentId == 0 ? nullptr : SdfManager::Get<SdfNode>(visParentId);
}

void SdfNode::setVisAndObjParent(unsigned parentId)
{
    setObjParent(parentId);
    setVisualParent(parentId);
}

// Only the object parent is written to the element; the visual parent is set in memory. Since the
// element write comes first, a failure there changes neither parent.
void SdfNode::setVisAndObjParentWithSdf(unsigned parentId)
{
    setObjParentWithSdf(parentId);
    setVisualParent(parentId);
}

// Follows visual parents, so the answer can differ from isDescendantOf when the two parents
// differ.
bool SdfNode::isDescendantVisualOf(unsigned ancestorId) const
{
    return walkUp<SdfNode>(
        this, [](const SdfNode* node) -> const SdfNode* { return node->visualParent(); },
        [ancestorId](const SdfNode* ancestor) { return ancestor->id == ancestorId; });
}

// --- SdfContainer ---

SdfContainer::SdfContainer(std::shared_ptr<Element> element_, ObjectType type_)
    : SdfNode(std::move(element_), type_)
{
}

SdfContainer::~SdfContainer() = default;

// Keeps the child order and accepts group kinds through asType. A listed child that is not
// registered makes Get throw std::out_of_range.
std::vector<unsigned> SdfContainer::getObjChildren(ObjectType t) const
{
    std::vector<unsigned> ids;
    for (const unsigned childId : objChildren) {
        const SdfObject* child = SdfManager::Get(childId);
        if (child && child->asType(t))
            ids.push_back(childId);
    }
    return ids;
}

std::vector<SdfObject*> SdfContainer::getChildren() const
{
    std::vector<SdfObject*> children;
    children.reserve(objChildren.size());
    for (const unsigned childId : objChildren)
        children.push_back(SdfManager::Get(childId));
    return children;
}

// Asks the child for its parent and does not search objChildren, so the two agree only if the
// caller keeps both sides in step.
bool SdfContainer::hasObjChild(unsigned childId) const
{
    const SdfObject* child = SdfManager::Get(childId);
    return child && child->isChildOf(id);
}

bool SdfContainer::hasDescendant(unsigned descendantId) const
{
    const SdfObject* descendant = SdfManager::Get(descendantId);
    return descendant && descendant->isDescendantOf(id);
}

std::uint64_t SdfContainer::getChildIndex(unsigned childId) const
{
    const auto found = std::find(objChildren.begin(), objChildren.end(), childId);
    if (found == objChildren.end())
        throw std::logic_error("object " + std::to_string(childId) + " is not a child of object "
                               + std::to_string(id));
    return static_cast<std::uint64_t>(found - objChildren.begin());
}

void SdfContainer::addObjChild(std::shared_ptr<Element> childRef)
{
    // Read before childRef is moved into the map. For a repeated id the list gains a second entry,
    // but try_emplace keeps the first element.
    const unsigned childId = childRef->asUInt();
    objChildren.push_back(childId);
    references.try_emplace(childId, std::move(childRef));
}

void SdfContainer::addObjChild(unsigned childId)
{
    objChildren.push_back(childId);
}

void SdfContainer::addObjChild(unsigned childId, unsigned index)
{
    // An index past the end appends: with three children, index 9 inserts at position 3.
    objChildren.insert(objChildren.begin() + std::min<std::size_t>(index, objChildren.size()), childId);
}

void SdfContainer::addObjChildWithSdf(unsigned childId)
{
    const auto childRef = element->append("child");
    childRef->Set(childId);
    addObjChild(childRef);
}

void SdfContainer::addObjChildWithSdf(unsigned childId, unsigned index)
{
    const auto childRef = element->InsertElement(index, "child");
    childRef->Set(childId);
    // The same index serves the "child" elements and the list, so the orders match as long as
    // every child in the list has such an element.
    addObjChild(childId, index);
    references.try_emplace(childId, childRef);
}

void SdfContainer::removeObjChild(unsigned childId)
{
    // Drops every occurrence of the id and does nothing when there is none.
    std::erase(objChildren, childId);
}

const std::shared_ptr<Element>& SdfContainer::reference(unsigned childId) const
{
    const auto found = references.find(childId);
    if (found == references.end())
        throw std::logic_error("object " + std::to_string(childId) + " has no child reference in object "
                               + std::to_string(id));
    return found->second;
}

void SdfContainer::removeObjChildWithSdf(unsigned childId)
{
    // Held as a copy, not a reference, because erasing the map entry would leave a reference
    // dangling before removeFromParent is called. The lookup also throws before anything has
    // changed.
    const std::shared_ptr<Element> childRef = reference(childId);
    removeObjChild(childId);
    references.erase(childId);
    childRef->removeFromParent();
}

void SdfContainer::moveChild(unsigned childId, unsigned index)
{
    // The reference is looked up before the list changes: a child without one
    // would otherwise leave the list in a new order and its document in the
    // old, and the next save would write an order the user never saw.
    const std::shared_ptr<Element>& childRef = reference(childId);
    // The index counts positions after the removal: moving 5 to index 2 in 5, 6, 7 leaves 6, 7 and
    // then gives 6, 7, 5.
    removeObjChild(childId);
    addObjChild(childId, index);
    element->MoveElement(childRef, index);
}

bool SdfContainer::anyOfDescendant(const Predicate& pred, bool includeSelf) const
{
    if (includeSelf && pred(this))
        return true;
    // Goes depth first in child order and stops at the first match. Passing true makes each child
    // test itself before its own children.
    for (const unsigned childId : objChildren) {
        const SdfObject* child = SdfManager::Get(childId);
        if (child && child->anyOfDescendant(pred, true))
            return true;
    }
    return false;
}

// --- WristInterface ---

WristInterface::WristInterface(std::shared_ptr<Element> element_, vtl::layout::Manipulator* manipulator_,
                               unsigned robotId_)
    : SdfContainer(std::move(element_), ObjectType::Wrist)
    , manipulator(manipulator_)
    , robotId(robotId_)
{
}

WristInterface::~WristInterface() = default;

} // namespace sdf
