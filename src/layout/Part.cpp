/*
 * Builds a part with its bodies and keeps three records of them in step: the part's element, its
 * object children and the bodies list. Create() registers the part, then makes one body per
 * element; addBody() and removeBody() change the set later. The destructor frees whatever the list
 * still holds.
 */
#include "layout/Part.h"

#include "layout/Body.h"

#include "common/AppLogger.h"
#include "common/Format.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"

#include <algorithm>
#include <stdexcept>

namespace vtl::layout {

Part::Part(std::shared_ptr<sdf::Element> element_)
    : AttachableNode(std::move(element_), sdf::ObjectType::Part)
{
    setVisAndObjParent(element->asUInt("parent"));
    pose = element->asPose("pose");
}

Part::~Part()
{
    // A copy never takes the bodies of the part registered under its id.
    try {
        if (sdf::SdfManager::ExistsAs(id) && sdf::SdfManager::Get(id) != this)
            return;
        for (Body* body : bodies) {
            if (sdf::SdfManager::ExistsAs(body->getId()) && sdf::SdfManager::Get(body->getId()) == body)
                sdf::SdfManager::Remove(body->getId());
            delete body;
        }
    } catch (const std::exception& error) {
        // Only a lookup racing another thread's removal can fail here.
        AppLogger::inst().error(common::format("part {} could not release its bodies: {}", id, error.what()));
    }
}

Part* Part::Create(std::shared_ptr<sdf::Element> element)
{
    if (!element)
        throw std::invalid_argument("no part element");
    std::unique_ptr<Part> part(new Part(std::move(element)));
    sdf::SdfManager::Add(part.get());
    try {
        for (const auto& bodyElement : part->element->children("body")) {
            Body* body = Body::Create(bodyElement, part->id);
            part->addObjChild(body->getId());
            part->bodies.push_back(body);
        }
    } catch (...) {
        // Takes out the bodies made so far, then the part itself.
        sdf::SdfManager::EraseAllChildren(part->id);
        // The part is destroyed as the exception leaves, and its destructor would otherwise go
        // through bodies that are already gone.
        part->bodies.clear();
        sdf::SdfManager::Remove(part->id);
        throw;
    }
    return part.release();
}

void Part::addBody(Body* body)
{
    if (!body)
        throw std::invalid_argument("no body to add");
    // Checked before anything changes, so a refused body leaves the part as it was.
    const auto& bodyElement = body->getElement();
    if (!bodyElement || bodyElement->parent())
        throw std::logic_error(common::format("body {} already belongs to an element", body->getId()));
    element->append(bodyElement);
    addObjChild(body->getId());
    body->setVisAndObjParent(id);
    bodies.push_back(body);
}

// Only forgets the body: it is neither unregistered nor deleted, and its element stays where it
// is. From then on the destructor no longer frees it.
void Part::removeBody(Body* body)
{
    removeObjChild(body->getId());
    std::erase(bodies, body);
}

} // namespace vtl::layout
