/*
 * Builds an assembly from its element, reading the pose, parent and child references in the
 * constructor, and registers it in Create. Build first appends a new element to the station and
 * then takes the same path.
 */
#include "layout/Assembly.h"

#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "station/StationData.h"

#include <stdexcept>

namespace vtl::layout {

Assembly::Assembly(std::shared_ptr<sdf::Element> element_)
    : AttachableNode(std::move(element_), sdf::ObjectType::Assembly)
{
    pose = element->asPose("pose");
    setVisAndObjParent(element->asUInt("parent"));
    for (const auto& child : element->children("child"))
        addObjChild(child);
}

Assembly::~Assembly() = default;

Assembly* Assembly::Build(unsigned id, std::string_view name)
{
    const auto element = GetStationElem()->appendObject("assembly", id, name);
    try {
        return Create(element);
    } catch (...) {
        // The element went into the document before Create could fail, so it has to come out again
        // here.
        element->removeFromParent();
        throw;
    }
}

Assembly* Assembly::Create(std::shared_ptr<sdf::Element> element)
{
    if (!element)
        throw std::invalid_argument("no assembly element");
    // Owns the object until Add has returned, so a refused id frees it.
    std::unique_ptr<Assembly> assembly(new Assembly(std::move(element)));
    sdf::SdfManager::Add(assembly.get());
    return assembly.release();
}

} // namespace vtl::layout
