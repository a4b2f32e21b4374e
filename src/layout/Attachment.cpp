/*
 * Ties an attachment's element in the document to an object held by the attachment manager. Build
 * writes a new element and hands it to Create, which reads it back through the constructor and
 * enters the result in the manager.
 */
#include "layout/Attachment.h"

#include "layout/AttachmentManager.h"

#include "sdformat/Element.h"

#include <stdexcept>

namespace vtl::layout {

Attachment::Attachment(std::shared_ptr<sdf::Element> element_)
    : SdfObject(std::move(element_), sdf::ObjectType::None)
{
    sourceId = element->asUInt("source_id");
    targetId = element->asUInt("target_id");
    pose = element->asPose("pose");
}

Attachment::~Attachment() = default;

Attachment* Attachment::Build(std::shared_ptr<sdf::Element> parent, unsigned id, unsigned sourceId, unsigned targetId,
                              const vtl::rob::PoseTemplate<double>& pose)
{
    if (!parent)
        throw std::invalid_argument("no parent element for the attachment");
    const auto element = parent->append("attachment");
    try {
        element->setId(id);
        element->Set("source_id", sourceId);
        element->Set("target_id", targetId);
        element->Set("pose", pose);
        return Create(element);
    } catch (...) {
        element->removeFromParent();
        throw;
    }
}

Attachment* Attachment::Create(std::shared_ptr<sdf::Element> element)
{
    if (!element)
        throw std::invalid_argument("no attachment element");
    // addAttachment takes its map entries back before it passes on a refused pose, so the manager
    // holds no pointer to the object that is freed here.
    std::unique_ptr<Attachment> attachment(new Attachment(std::move(element)));
    AttachmentManager::inst()->addAttachment(attachment.get());
    return attachment.release();
}

void Attachment::setPose(const vtl::rob::PoseTemplate<double>& newPose)
{
    element->Set("pose", newPose);
    // For an attachable source, addAttachment's setPose call leads back here with a reference to
    // this same field, so newPose and pose can be one object.
    pose = newPose;
}

} // namespace vtl::layout
