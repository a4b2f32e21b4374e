/*
 * Ties a wrist to its parent link by id, not by pointer. The constructor checks the id once and
 * each later use looks the link up again, so the links must be registered before the wrist is
 * created.
 */
#include "layout/Wrist.h"

#include "layout/Link.h"
#include "layout/Manipulator.h"
#include "layout/RequireLink.h"

#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"

#include <stdexcept>

namespace vtl::layout {

// The initializer list already dereferences manipulator, which is why Create tests it for null
// first.
Wrist::Wrist(std::shared_ptr<sdf::Element> element_, Manipulator* manipulator)
    : WristInterface(std::move(element_), manipulator, manipulator->getId())
{
    pose = element->asPose("pose");
    const unsigned parentLinkId = element->asUInt("parent");
    // Called only for its throw: a bad id stops construction before it is stored as the visual
    // parent.
    requireLink(parentLinkId);
    setVisualParent(parentLinkId);
}

Wrist::~Wrist() = default;

Wrist* Wrist::Create(std::shared_ptr<sdf::Element> element, Manipulator* manipulator)
{
    if (!element)
        throw std::invalid_argument("no wrist element");
    if (!manipulator)
        throw std::invalid_argument("a wrist needs its manipulator");
    std::unique_ptr<Wrist> wrist(new Wrist(std::move(element), manipulator));
    sdf::SdfManager::Add(wrist.get());
    manipulator->addObjChild(wrist->id);
    return wrist.release();
}

Link* Wrist::getParentLink() const
{
    // Throws std::out_of_range if the id no longer names a link, and getPose passes that on.
    return requireLink(visParentId);
}

vtl::rob::PoseTemplate<double> Wrist::getPose() const
{
    return pose.leftInverseProduct(getParentLink()->getZeroPose());
}

} // namespace vtl::layout
