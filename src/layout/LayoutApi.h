#pragma once

#include <memory>
#include <set>

namespace sdf {
class Element;
}

namespace vtl::layout {

class Assembly;
class Part;
class Tool;

// Create an object from an element already in the station and, when it has an
// object parent, record it as that parent's child (a "child" element). A
// parent id that names no registered object fails with std::out_of_range and
// leaves nothing registered.
Tool* CreateTool(std::shared_ptr<sdf::Element> element);
Assembly* CreateAssembly(std::shared_ptr<sdf::Element> element);
Part* CreatePart(std::shared_ptr<sdf::Element> element);

// Takes the object out of its parent's children, its element out of the
// document, deletes it and unregisters the id. std::out_of_range for an
// unregistered id; std::logic_error for the station and for a link, joint,
// wrist or mechanism frame, which leave only with their mechanism. Either
// way nothing changes.
void Remove(unsigned id);
// Remove without the parent's bookkeeping, which the caller does. A body
// still leaves its part's list of bodies, which must not keep it.
void RemoveAsChild(unsigned id);
// Removes the parts and assemblies hanging on the robot's links (nested
// assemblies first), then the robot. std::logic_error, removing nothing, when
// the id names no robot.
void RemoveManipulatorWithGeometry(unsigned id);

// The ids of the bodies below the object (the object itself for a body);
// empty for kinds that hold no bodies. std::out_of_range for an unregistered
// id; references to unregistered children are skipped.
std::set<unsigned> GetBodys(unsigned id);

} // namespace vtl::layout
