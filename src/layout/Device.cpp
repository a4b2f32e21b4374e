/*
 * Builds a device from its element together with the frames listed under it, and takes those
 * frames down again when the device goes or its construction fails.
 */
#include "layout/Device.h"

#include "layout/DeviceFrame.h"
#include "layout/LibraryMechanism.h"
#include "layout/Ownership.h"

#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"

#include <stdexcept>

namespace vtl::layout {

Device::Device(std::shared_ptr<sdf::Element> element_)
    : Mechanism(std::move(element_), sdf::ObjectType::Device)
{
    if (element->label() != "device")
        throw std::logic_error("a device needs a \"device\" element");
    setVisAndObjParent(element->asUInt("parent"));
    try {
        for (const auto& child : element->children("device_frame"))
            deviceFrames.push_back(DeviceFrame::Create(child, this));
    } catch (...) {
        // A constructor that throws gets no destructor call, so the frames already created must be
        // released here.
        releaseFrames();
        throw;
    }
}

Device::~Device()
{
    releaseFrames();
}

void Device::releaseFrames()
{
    for (DeviceFrame* frame : deviceFrames)
        releaseOwned(frame);
    deviceFrames.clear();
}

Device* Device::Create(std::shared_ptr<sdf::Element> element)
{
    if (!element)
        throw std::invalid_argument("no device element");
    std::unique_ptr<Device> device(new Device(std::move(element)));
    // The frames are registered before the device itself. If Add throws, the unique_ptr runs
    // ~Device, which releases them.
    sdf::SdfManager::Add(device.get());
    return device.release();
}

Device* Device::Build(const std::string& name, const std::filesystem::path& library,
                      const vtl::rob::PoseTemplate<double>& pose)
{
    // The cast relies on the callback, which makes nothing but Device objects.
    return static_cast<Device*>(addMechanismFromLibrary(
        name, "device", library, pose,
        [](std::shared_ptr<sdf::Element> element) -> sdf::SdfObject* { return Create(std::move(element)); }));
}

} // namespace vtl::layout
