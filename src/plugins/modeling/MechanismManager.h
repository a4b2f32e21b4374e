#pragma once

#include <memory>

namespace sdf {
class Element;
}

namespace vtl::layout {
class Assembly;
class Part;
}  // namespace vtl::layout

namespace plugin::modeling {

// Turns a "manipulator", "tool" or "device" element into a live mechanism of
// the station and takes it apart again. The parts and assemblies that the
// link elements name ("child" entries) move under their links on creation,
// with poses relative to the mechanism, and back to the station's top level
// at their world places on dismantling. The element keeps its ids and child
// entries throughout, so creating it again after a dismantle restores the
// same mechanism.
class MechanismManager {
public:
    // Appends the element to the station, builds the object, its visual and
    // its simulation counterpart, and moves the link members under the links.
    static void CreateMechanism(std::shared_ptr<sdf::Element> element);
    // The reverse: std::runtime_error for an element without "id" and
    // std::out_of_range for an id that names no mechanism, before anything
    // changes.
    static void DismantleMechanism(std::shared_ptr<sdf::Element> element);

    // `restore` false gives every body "Mechanism"; true gives "Body" to brep
    // bodies and "MeshBody" to stl ones. Assemblies recurse.
    static void SetPartBodiesMaterial(vtl::layout::Part* part, bool restore);
    static void SetAssemblyBodiesMaterial(vtl::layout::Assembly* assembly, bool restore);
};

}  // namespace plugin::modeling
