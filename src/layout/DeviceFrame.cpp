/*
 * Creates the frames of a device and answers where they sit relative to their parent link, which
 * is kept as an id and looked up on each use.
 */
#include "layout/DeviceFrame.h"

#include "layout/Device.h"
#include "layout/Link.h"
#include "layout/RequireLink.h"

#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"

#include <stdexcept>

namespace vtl::layout {

DeviceFrame::DeviceFrame(std::shared_ptr<sdf::Element> element_, Device* device_)
    : SdfContainer(std::move(element_), sdf::ObjectType::DeviceFrame)
    , device(device_)
{
    parentLinkId = element->asUInt("parent_link");
    setVisualParent(parentLinkId);
    pose = element->asPose("pose");
    mounting = element->asBool("mounting");
}

DeviceFrame::~DeviceFrame() = default;

DeviceFrame* DeviceFrame::Create(std::shared_ptr<sdf::Element> element, Device* device)
{
    if (!element)
        throw std::invalid_argument("no device frame element");
    if (!device)
        throw std::invalid_argument("a device frame needs its device");
    std::unique_ptr<DeviceFrame> frame(new DeviceFrame(std::move(element), device));
    // Registration comes first: if it throws, the device has not yet listed a child that is about
    // to be destroyed.
    sdf::SdfManager::Add(frame.get());
    device->addObjChild(frame->id);
    return frame.release();
}

unsigned DeviceFrame::getDeviceId() const
{
    return device->getId();
}

Link* DeviceFrame::getParentLink() const
{
    return requireLink(parentLinkId);
}

vtl::rob::PoseTemplate<double> DeviceFrame::getPose() const
{
    // Worked out on each call from the link's zero pose, so it throws when the link is no longer
    // registered. The stored pose itself is what getZeroPose returns.
    return pose.leftInverseProduct(getParentLink()->getZeroPose());
}

void DeviceFrame::setPose(const vtl::rob::PoseTemplate<double>&)
{
}

} // namespace vtl::layout
