/*
 * Creates and removes registered objects of the open station, keeping the element tree, the
 * parents' child lists, the id registry and the layout's own lists in step. Creation registers the
 * object first and then links it into its parent, undoing the registration if linking fails. Every
 * removal ends in one shared routine that unlinks, forgets, unregisters and deletes in that order.
 * The recursive collectors only read, so removing a robot with its geometry can gather everything
 * before it changes anything.
 */
#include "layout/LayoutApi.h"

#include "layout/Assembly.h"
#include "layout/Body.h"
#include "layout/Layout.h"
#include "layout/Link.h"
#include "layout/Manipulator.h"
#include "layout/Part.h"
#include "layout/Tool.h"

#include "common/Format.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"

#include <stdexcept>
#include <unordered_set>
#include <vector>

namespace vtl::layout {

namespace {

template <typename T>
T* createWithParent(std::shared_ptr<sdf::Element> element)
{
    T* object = T::Create(std::move(element));
    try {
        // A parent id that names no registered object fails here.
        if (sdf::SdfContainer* parent = object->objectParent())
            parent->addObjChildWithSdf(object->getId());
    } catch (...) {
        // Unregistering comes first because it reads the id from the object about to be deleted.
        // The element itself stays where the caller put it.
        sdf::SdfManager::Remove(object->getId());
        delete object;
        throw;
    }
    return object;
}

// Objects that live and die with their mechanism: deleting one alone would
// leave the mechanism holding it.
void requireRemovable(const sdf::SdfObject& object)
{
    // Called before destroy changes anything, so a refused object keeps its parent, element and
    // registration.
    if (object.isType(sdf::ObjectType::Station))
        throw std::logic_error("the station itself cannot be removed");
    for (const sdf::ObjectType kind : {sdf::ObjectType::Link, sdf::ObjectType::Joint, sdf::ObjectType::Wrist,
                                       sdf::ObjectType::ToolFrame, sdf::ObjectType::DeviceFrame}) {
        if (object.isType(kind))
            throw std::logic_error(
                common::format("object {} belongs to its mechanism and is removed only with it", object.getId()));
    }
}

void detachFromParent(sdf::SdfObject& object)
{
    if (!object.isObjParentSet() || object.getObjParentId() == 0)
        return;
    const unsigned parentId = object.getObjParentId();
    // A parent that is no longer registered has no list to correct, so the removal goes on without
    // it.
    if (!sdf::SdfManager::ExistsAs<sdf::SdfContainer>(parentId))
        return;
    sdf::SdfContainer* parent = sdf::SdfManager::Get<sdf::SdfContainer>(parentId);
    try {
        parent->removeObjChildWithSdf(object.getId());
    } catch (const std::logic_error&) {
        // A child the parent lists without a "child" element of its own.
        parent->removeObjChild(object.getId());
    }
}

// Takes ownership of a registered, non-null object; the pointer is dangling once this returns.
// With withParent false, a node's parent keeps its entry for the caller to clear.
void destroy(sdf::SdfObject* object, bool withParent)
{
    requireRemovable(*object);
    if (auto* body = dynamic_cast<Body*>(object)) {
        // Out of the part's list of bodies and out of the part's element.
        body->removeFromParent();
    } else {
        if (withParent && dynamic_cast<sdf::SdfNode*>(object))
            detachFromParent(*object);
        if (object->getElement())
            object->getElement()->removeFromParent();
    }
    // The lists hold raw pointers and are searched by address, so the object has to leave them
    // before it is deleted.
    Layout::forget(object);
    sdf::SdfManager::Remove(object->getId());
    delete object;
}

// Appends in post-order, an assembly after everything below it. If assembly 10 holds part 11 and
// assembly 20, and 20 holds part 21, parts becomes 11, 21 and assemblies becomes 20, 10. The seen
// set stops a loop of assemblies and keeps an object reached twice from being listed twice.
void collectAssembly(const std::shared_ptr<sdf::Element>& assembly, std::vector<std::shared_ptr<sdf::Element>>& parts,
                     std::vector<std::shared_ptr<sdf::Element>>& assemblies, std::unordered_set<unsigned>& seen)
{
    if (!seen.insert(assembly->getId()).second)
        return;
    for (const auto& child : assembly->children("child")) {
        sdf::SdfObject* object = sdf::SdfManager::Get(child->asUInt());
        if (object->isType(sdf::ObjectType::Part)) {
            if (seen.insert(object->getId()).second)
                parts.push_back(object->getElement());
        } else {
            collectAssembly(object->getElement(), parts, assemblies, seen);
        }
    }
    assemblies.push_back(assembly);
}

// Descends by kind until it reaches bodies. The seen set spans the whole walk, so assemblies that
// refer to each other end the recursion.
void collectBodies(unsigned id, std::set<unsigned>& bodies, std::unordered_set<unsigned>& seen)
{
    if (!seen.insert(id).second)
        return;
    const sdf::SdfObject* object = sdf::SdfManager::Get(id);
    // The static_cast is unchecked: pass only containers, as the assembly and link branches do.
    const auto childrenOf = [](const sdf::SdfObject* container) {
        std::vector<const sdf::SdfObject*> children;
        for (const unsigned childId : static_cast<const sdf::SdfContainer*>(container)->getObjChildren()) {
            if (sdf::SdfManager::ExistsAs(childId))
                children.push_back(sdf::SdfManager::Get(childId));
        }
        return children;
    };
    if (object->isType(sdf::ObjectType::Body)) {
        bodies.insert(id);
    } else if (object->isType(sdf::ObjectType::Part)) {
        // A part's object children are taken as body ids directly, without another level of
        // recursion.
        const auto& children = static_cast<const Part*>(object)->getObjChildren();
        bodies.insert(children.begin(), children.end());
    } else if (object->isType(sdf::ObjectType::Assembly)) {
        for (const sdf::SdfObject* child : childrenOf(object))
            collectBodies(child->getId(), bodies, seen);
    } else if (object->isType(sdf::ObjectType::Link)) {
        for (const sdf::SdfObject* child : childrenOf(object)) {
            if (child->isType(sdf::ObjectType::Part) || child->isType(sdf::ObjectType::Assembly))
                collectBodies(child->getId(), bodies, seen);
        }
    } else if (const auto* mechanism = dynamic_cast<const Mechanism*>(object)) {
        // Reached by whatever derives from Mechanism, so one branch serves all such kinds;
        // geometry is found through their links.
        for (const Link* link : mechanism->links)
            collectBodies(link->getId(), bodies, seen);
    }
}

} // namespace

Tool* CreateTool(std::shared_ptr<sdf::Element> element)
{
    return createWithParent<Tool>(std::move(element));
}

Assembly* CreateAssembly(std::shared_ptr<sdf::Element> element)
{
    return createWithParent<Assembly>(std::move(element));
}

Part* CreatePart(std::shared_ptr<sdf::Element> element)
{
    return createWithParent<Part>(std::move(element));
}

void Remove(unsigned id)
{
    destroy(sdf::SdfManager::Get(id), true);
}

void RemoveAsChild(unsigned id)
{
    destroy(sdf::SdfManager::Get(id), false);
}

void RemoveManipulatorWithGeometry(unsigned id)
{
    auto* manipulator = sdf::SdfManager::Get<Manipulator>(id);
    if (!manipulator)
        throw std::logic_error(common::format("object {} is no robot", id));

    // Everything is collected before the first removal, so that a damaged
    // reference fails with nothing removed.
    std::vector<std::shared_ptr<sdf::Element>> parts;
    std::vector<std::shared_ptr<sdf::Element>> assemblies;
    // Shared by all links: a part reached from two of them must be removed once, as its id is
    // unregistered after the first time.
    std::unordered_set<unsigned> seen;
    for (const Link* link : manipulator->links) {
        for (const sdf::SdfObject* child : link->getChildren()) {
            if (child->isType(sdf::ObjectType::Part)) {
                if (seen.insert(child->getId()).second)
                    parts.push_back(child->getElement());
            } else if (child->isType(sdf::ObjectType::Assembly)) {
                collectAssembly(child->getElement(), parts, assemblies, seen);
            }
        }
    }
    // Children go before their containers and the robot last, so each removal still finds its
    // parent registered and can unlink from it. The vectors share ownership of the elements, which
    // keeps their ids readable after the objects are deleted.
    for (const auto& part : parts)
        Remove(part->getId());
    for (const auto& assembly : assemblies)
        Remove(assembly->getId());
    Remove(id);
}

std::set<unsigned> GetBodys(unsigned id)
{
    std::set<unsigned> bodies;
    std::unordered_set<unsigned> seen;
    collectBodies(id, bodies, seen);
    return bodies;
}

} // namespace vtl::layout
