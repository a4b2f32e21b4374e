/*
 * Creates, restores and removes the components of the open station and keeps the list of them.
 * Most entry points start with current(), which drops what is left of another station, and a new
 * component passes through enter(), which registers it, reads its properties and lists it. There
 * are two ways out: release, for failures and closed stations, leaves the document alone, while
 * the delete in remove() takes the component's element with it. Steps that fail halfway are undone
 * before the exception goes on.
 */
#include "smartcomp/SmartComponentApi.h"

#include "smartcomp/Aggregation.h"
#include "smartcomp/ComponentRelease.h"
#include "smartcomp/ManagerPrivate.h"
#include "smartcomp/StationLogic.h"

#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "station/Manager.h"
#include "station/StationData.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace vtl::smartcomp {

namespace {

void releaseAll(ManagerPrivate& d)
{
    // Moved out first, so that anything reached during a release finds the member list empty and
    // not full of pointers about to go. The newest components are released first.
    std::list<SmartComponent*> components = std::move(d.components);
    d.components.clear();
    for (auto it = components.rbegin(); it != components.rend(); ++it)
        ComponentRelease::release(*it);
}

// The list holds the open station's components only: those of a station that
// was closed or replaced are let go before anything else happens.
ManagerPrivate& current()
{
    ManagerPrivate& d = ManagerAccess::d();
    const auto station = OpenStationElem();
    // The stored station is held weakly, so a closed one yields null and cannot match a new one.
    // With no station open both sides are null and equal, which is why the second test is needed
    // to release leftovers.
    if (d.station.lock() != station || !station) {
        releaseAll(d);
        d.station = station;
    }
    StationLogic::releaseIfStale();
    return d;
}

std::shared_ptr<sdf::Element> openStation()
{
    auto station = OpenStationElem();
    if (!station)
        throw std::logic_error("no station opened");
    return station;
}

Aggregation* aggregationAt(unsigned id)
{
    auto* aggregation = sdf::SdfManager::Get<Aggregation>(id);
    if (!aggregation)
        throw std::logic_error("object " + std::to_string(id) + " is no composite component");
    return aggregation;
}

// Registers a component just made and reads its properties; let go again on
// failure.
SmartComponent* enter(ManagerPrivate& d, SmartComponent* component)
{
    if (!component)
        throw std::logic_error("the component type made no component");
    // The order matters: an id of 0 is refused before registration, properties are read once the
    // component can be found by its id, and the list is extended last, so it holds only components
    // that were read completely.
    try {
        if (component->getId() == 0)
            throw std::runtime_error("smart component '" + component->getName() + "' has no id");
        sdf::SdfManager::Add(component);
        component->readPropertyValues();
    } catch (...) {
        ComponentRelease::release(component);
        throw;
    }
    d.components.push_back(component);
    return component;
}

// The registered smart components among the children of a composite one.
std::vector<const SmartComponent*> componentChildren(const SmartComponent* component)
{
    std::vector<const SmartComponent*> children;
    const auto* container = dynamic_cast<const sdf::SdfContainer*>(component);
    if (!container)
        return children;
    for (const unsigned childId : container->getObjChildren()) {
        // Children that are not registered, or are no smart components, are left out. A check of
        // the whole tree therefore has to wait until all its components are made.
        if (sdf::SdfManager::ExistsAs<SmartComponent>(childId))
            children.push_back(sdf::SdfManager::Get<SmartComponent>(childId));
    }
    return children;
}

// A component that lists itself or an ancestor among its children would send
// every walk down the component tree round for ever. Walked with a stack of
// its own, since a hostile document may nest deeply.
void refuseChildCycles(const std::vector<SmartComponent*>& roots)
{
    // OnPath marks the components from the root down to the current one, Done those whose children
    // are all walked. If A lists B and B lists A, then A and B are OnPath when B's child A comes
    // up, and the error names B and its ancestor A. Meeting a Done component again is no cycle and
    // is not walked twice.
    enum class Mark { OnPath, Done };
    std::unordered_map<const SmartComponent*, Mark> marks;
    struct Frame {
        const SmartComponent* component;
        std::vector<const SmartComponent*> children;
        std::size_t next = 0;
    };
    for (const SmartComponent* root : roots) {
        if (marks.contains(root))
            continue;
        std::vector<Frame> path;
        marks[root] = Mark::OnPath;
        path.push_back({root, componentChildren(root)});
        while (!path.empty()) {
            Frame& top = path.back();
            if (top.next == top.children.size()) {
                marks[top.component] = Mark::Done;
                path.pop_back();
                continue;
            }
            // The index moves on before the child is entered, so the walk resumes with the next
            // sibling. The push_back below may reallocate path, after which top must not be used.
            const SmartComponent* child = top.children[top.next++];
            const auto mark = marks.find(child);
            if (mark == marks.end()) {
                marks[child] = Mark::OnPath;
                path.push_back({child, componentChildren(child)});
            } else if (mark->second == Mark::OnPath) {
                throw ComponentError(top.component->getName(), top.component->getId(),
                                     child == top.component
                                         ? "it lists itself as its child"
                                         : "it lists its ancestor '" + child->getName() + "' ("
                                               + std::to_string(child->getId()) + ") as its child");
            }
        }
    }
}

void forget(ManagerPrivate& d, SmartComponent* component)
{
    d.components.remove(component);
}

void remove(unsigned id, bool leaveParent)
{
    ManagerPrivate& d = current();
    auto* component = sdf::SdfManager::Get<SmartComponent>(id);
    if (!component)
        throw std::logic_error("object " + std::to_string(id) + " is no smart component");
    // Comes before the removal, so that a parent that is no composite throws while everything is
    // still in place.
    if (leaveParent)
        aggregationAt(component->getObjParentId())->removeChildComponent(id);
    sdf::SdfManager::Remove(id);
    // Taken off the list before the delete, so that the list holds no dangling pointer.
    forget(d, component);
    delete component;
}

} // namespace

void Load()
{
    ManagerPrivate& d = current();
    const auto station = openStation();
    std::vector<SmartComponent*> made;
    try {
        for (const auto& child : station->children("smart_component")) {
            if (child->get("type", "") == "StationLogic")
                continue;
            try {
                made.push_back(Create(child));
            } catch (const std::out_of_range& error) {
                throw ComponentError(child->get("name", ""), child->getId(), error.what());
            }
        }
        // Only now, since a parent may stand before its children in the document.
        refuseChildCycles(made);
    } catch (...) {
        for (auto it = made.rbegin(); it != made.rend(); ++it) {
            forget(d, *it);
            ComponentRelease::release(*it);
        }
        throw;
    }
}

SmartComponent* Create(std::shared_ptr<sdf::Element> element)
{
    ManagerPrivate& d = current();
    const std::string type = element->get("type", "");
    const auto& create = Manager::inst()->getCreateFunc(type);
    SmartComponent* component = nullptr;
    try {
        component = create(element);
    } catch (const std::exception& error) {
        throw ComponentError(element->get("name", ""), element->getId(), error.what());
    }
    return enter(d, component);
}

SmartComponent* Build(const std::string& type, unsigned id, const std::string& name, unsigned parentId)
{
    ManagerPrivate& d = current();
    // Looked up before anything is changed, so that an unknown type leaves
    // the parent and the document as they were.
    const auto& build = Manager::inst()->getBuildFunc(type);
    Aggregation* parent = aggregationAt(parentId);
    parent->addChildComponent(id);
    std::shared_ptr<sdf::Element> element;
    try {
        element = openStation()->appendObject("smart_component", id, name);
        // Type and parent are written before build runs, because the SmartComponent constructor
        // reads the parent from the element.
        element->Set("type", type);
        element->Set("parent", parentId);
        return enter(d, build(element));
    } catch (...) {
        // enter() has already released the component without touching the document, so the element
        // is taken out here. It is null if appendObject itself failed.
        if (element)
            element->removeFromParent();
        parent->removeChildComponent(id);
        throw;
    }
}

void BuildVisual(SmartComponent* component, vtl::visual::Visual* parent)
{
    const std::string type = component->getElement()->get("type", "");
    Manager::inst()->getVisualBuilder(type)(parent, component);
}

const std::list<SmartComponent*>& GetAllSmartComponents()
{
    // The live list and not a copy: creating or removing components while walking it changes what
    // the caller is walking.
    return current().components;
}

SmartComponent* Recover(std::shared_ptr<sdf::Element> element,
                        const std::vector<std::shared_ptr<sdf::Element>>& children,
                        const std::optional<std::pair<int, int>>& position)
{
    ManagerPrivate& d = current();
    const auto station = openStation();
    std::vector<std::shared_ptr<sdf::Element>> appended;
    std::vector<SmartComponent*> made;
    try {
        appended.push_back(station->append(element));
        SmartComponent* component = Create(element);
        made.push_back(component);
        for (const auto& child : children) {
            appended.push_back(station->append(child));
            made.push_back(Create(child));
        }
        refuseChildCycles(made);
        // Left to the end, so that an earlier failure finds the parent's child list unchanged.
        // Only the top component is entered; the children's own parents are not touched here.
        aggregationAt(component->getObjParentId())->addChildComponent(component->getId(), position);
        return component;
    } catch (...) {
        // Components go first, newest to oldest, and their elements after them, because a release
        // leaves its element in the document.
        for (auto it = made.rbegin(); it != made.rend(); ++it) {
            forget(d, *it);
            ComponentRelease::release(*it);
        }
        for (const auto& entry : appended)
            entry->removeFromParent();
        throw;
    }
}

void RemoveSmartComponent(unsigned id)
{
    remove(id, true);
}

void RemoveSubSmartComponent(unsigned id)
{
    remove(id, false);
}

void ResetSmartComponents()
{
    // Bypasses current(), as everything is released whatever station is open. With the station
    // forgotten too, the next current() starts afresh even for the same one.
    ManagerPrivate& d = ManagerAccess::d();
    releaseAll(d);
    d.station.reset();
    StationLogic::release();
}

std::shared_ptr<sdf::Element> ElementBuilder::Build(SmartComponent* component)
{
    return component->getElement();
}

} // namespace vtl::smartcomp
