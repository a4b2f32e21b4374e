/*
 * Builds a mechanism's links from their elements and finds the robot that carries a link. Create
 * registers the link and enters it in its container, whose id the link keeps as its parent. The
 * robot lookup starts from that id and, for a tool, continues through the attachment manager to a
 * wrist.
 */
#include "layout/Link.h"

#include "layout/AttachmentManager.h"
#include "layout/Joint.h"
#include "layout/Manipulator.h"
#include "layout/Mechanism.h"
#include "layout/Wrist.h"

#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"

#include <stdexcept>

namespace vtl::layout {

Link::Link(std::shared_ptr<sdf::Element> element_, unsigned mechanismId)
    : SdfContainer(std::move(element_), sdf::ObjectType::Link)
{
    // getManipulator later looks the mechanism up by the visual parent id set here.
    setVisAndObjParent(mechanismId);
    pose = element->asPose("pose");
}

Link::~Link() = default;

Link* Link::Create(std::shared_ptr<sdf::Element> element, sdf::SdfContainer* container)
{
    if (!element)
        throw std::invalid_argument("no link element");
    if (!container)
        throw std::invalid_argument("a link needs its mechanism");
    // The unique_ptr owns the link until the last step, so an exception on the way deletes it.
    std::unique_ptr<Link> link(new Link(std::move(element), container->getId()));
    for (const auto& child : link->element->children("child"))
        link->addObjChild(child);
    sdf::SdfManager::Add(link.get());
    container->addObjChild(link->id);
    return link.release();
}

unsigned Link::getIndex() const
{
    return parentJoint ? parentJoint->getIndex() : 0;
}

// A link of a tool attached to a wrist resolves as link, tool, wrist, robot. Any break in that
// chain gives nullopt, so a returned optional with a value never holds a null pointer.
std::optional<Manipulator*> Link::getManipulator()
{
    if (!sdf::SdfManager::ExistsAs<Mechanism>(visParentId))
        return std::nullopt;
    auto* mechanism = sdf::SdfManager::Get<Mechanism>(visParentId);
    if (mechanism->isType(sdf::ObjectType::Manipulator))
        return static_cast<Manipulator*>(mechanism);
    if (!mechanism->isType(sdf::ObjectType::Tool))
        return std::nullopt;
    AttachmentManager* attachments = AttachmentManager::inst();
    // Asked first, so that the target is only looked up for a tool that has one.
    if (!attachments->isAttached(mechanism->getId()))
        return std::nullopt;
    const unsigned targetId = attachments->getAttachmentTarget(mechanism->getId());
    if (!sdf::SdfManager::ExistsAs<Wrist>(targetId))
        return std::nullopt;
    Manipulator* manipulator = sdf::SdfManager::Get<Wrist>(targetId)->getManipulator();
    if (!manipulator)
        return std::nullopt;
    return manipulator;
}

vtl::rob::PoseTemplate<double> Link::getPose() const
{
    return {};
}

void Link::setPose(const vtl::rob::PoseTemplate<double>&)
{
}

} // namespace vtl::layout
