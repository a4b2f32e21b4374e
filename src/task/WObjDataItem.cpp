/*
 * Keeps a work object's user frame and object frame as two nodes over one stored value. The item
 * reads and writes the user frame, its proxy the object frame, and both setters end in updateData,
 * which stores the whole record and then signals under the item's id. The constructor picks the
 * visual parent and registers the proxy; the destructor undoes the registration.
 */
#include "task/WObjDataItem.h"

#include "controller/ControllerInterface.h"
#include "task/Task.h"

#include "broker/SignalBroker.h"
#include "sdformat/SdfManager.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace vtl::task {

namespace {

// Turns the null of getController into an exception naming both ids, so callers use the result
// without a test.
vtl::ControllerInterface* requireController(const Task& task, unsigned itemId)
{
    auto* controller = task.getController();
    if (!controller)
        throw std::runtime_error("work object " + std::to_string(itemId) + ": object "
                                 + std::to_string(task.getControllerId()) + " is no controller");
    return controller;
}

} // namespace

// --- WObjDataItem ---

WObjDataItem::WObjDataItem(std::shared_ptr<sdf::Element> element_)
    : DataItem(std::move(element_), sdf::ObjectType::WObjDataItem)
{
    const auto value = getWobjDataAsIs();
    oframeId = element->valueOr<unsigned int>("oframeid", 0u);
    anchorId = element->valueOr<unsigned int>("anchor", 0u);

    const Task* task = requireTask();
    // The first case that fits decides: without ufprog the mechanical unit's frame, then the
    // wrist, then the anchor, then the controller. An object with both robhold and an anchor thus
    // hangs on the wrist.
    if (!value.ufprog)
        setVisualParent(requireController(*task, id)->getMountingFrameId(taskId, value.ufmec));
    else if (value.robhold)
        setVisualParent(task->getWristId());
    else if (anchorId != 0)
        setVisualParent(anchorId);
    else
        setVisualParent(task->getControllerId());

    // Id 0 means "none" to every lookup, so an element without an object
    // frame id gets a fresh one, stored once the proxy is registered.
    const bool freshFrameId = oframeId == 0;
    if (freshFrameId)
        oframeId = sdf::SdfManager::GenerateNextId();

    // Registered last, so a failure before leaves nothing registered.
    auto frameElement = std::make_shared<sdf::Element>();
    frameElement->setId(oframeId);
    // The unique_ptr holds the proxy until Add has succeeded: the destructor does not run for a
    // half-built item, so a raw pointer would leak if Add threw.
    auto owned = std::make_unique<WObjOFramePositionalProxy>(std::move(frameElement), this);
    sdf::SdfManager::Add(owned.get());
    proxy = owned.release();
    if (freshFrameId)
        element->set("oframeid", oframeId);
}

WObjDataItem::~WObjDataItem()
{
    // Comparing pointers makes sure that only the item's own entry goes, not another object
    // registered under the same id.
    if (sdf::Contains(oframeId) && sdf::Get(oframeId) == proxy)
        sdf::SdfManager::Remove(oframeId);
    delete proxy;
}

WObjDataItem* WObjDataItem::Build(Task* task, unsigned id, const vtl::rob::WObjData& value, std::string_view name,
                                  unsigned anchorId)
{
    if (!task)
        throw std::logic_error("data item without task");
    auto element = BuildElement(task->getElement(), id, name, value, false);
    try {
        // Both attributes are set before Create because the constructor reads them; finding a
        // frame id, it draws no second one.
        element->set("anchor", anchorId);
        element->set("oframeid", sdf::SdfManager::GenerateNextId());
        return Create(element);
    } catch (...) {
        element->removeFromParent();
        throw;
    }
}

WObjDataItem* WObjDataItem::Create(std::shared_ptr<sdf::Element> element)
{
    auto* item = new WObjDataItem(std::move(element));
    Enlist(item);
    return item;
}

bool WObjDataItem::isWObj0() const
{
    return requireTask()->getWobj0() == this;
}

vtl::rob::WObjData WObjDataItem::getWobjData() const
{
    auto value = getWobjDataAsIs();
    if (anchorId == 0)
        return value;
    return requireController(*requireTask(), id)->getAnchoredWobjdata(anchorId, value);
}

void WObjDataItem::updateData(const vtl::rob::WObjData& value)
{
    // Stored before the signals, so a receiver that reads the value back gets the new one.
    setValue(value);
    vtl::broker::SignalBroker::updateWObj(id);
    vtl::broker::SignalBroker::worldPoseChanged(id);
}

vtl::rob::PoseTemplate<double> WObjDataItem::getPose() const
{
    const auto value = getWobjDataAsIs();
    // Without ufprog the frame comes from the visual parent, the unit's mounting frame, and the
    // item adds no offset to it.
    return value.ufprog ? value.uframe : vtl::rob::PoseTemplate<double>();
}

void WObjDataItem::setPose(const vtl::rob::PoseTemplate<double>& frame)
{
    // The whole record is read, changed in one field and written back, so the object frame and the
    // flags keep their values.
    auto value = getWobjDataAsIs();
    value.uframe = frame;
    updateData(value);
}

void WObjDataItem::setParentPartId(unsigned partId)
{
    anchorId = partId;
    if (partId != 0)
        element->set("anchor", partId);
    else
        element->remove("anchor");
}

std::optional<std::string> WObjDataItem::getUfmec() const
{
    auto ufmec = getWobjDataAsIs().ufmec;
    if (ufmec.empty())
        return std::nullopt;
    return ufmec;
}

bool WObjDataItem::isRobhold() const
{
    return getWobjDataAsIs().robhold;
}

bool WObjDataItem::hasFixedUFrame() const
{
    return getWobjDataAsIs().ufprog;
}

// --- WObjOFramePositionalProxy ---

WObjOFramePositionalProxy::WObjOFramePositionalProxy(std::shared_ptr<sdf::Element> element_, WObjDataItem* item_)
    : SdfNode(std::move(element_), sdf::ObjectType::None)
    , item(item_)
{
    // With the item as parent, the object frame is placed relative to the user frame and follows
    // it.
    if (item)
        setVisualParent(item->getId());
}

WObjOFramePositionalProxy::~WObjOFramePositionalProxy() = default;

std::string WObjOFramePositionalProxy::getDisplayString() const
{
    return item->getDisplayString() + "_of";
}

vtl::rob::PoseTemplate<double> WObjOFramePositionalProxy::getPose() const
{
    return item->getWobjDataAsIs().oframe;
}

void WObjOFramePositionalProxy::setPose(const vtl::rob::PoseTemplate<double>& frame)
{
    auto value = item->getWobjDataAsIs();
    value.oframe = frame;
    item->updateData(value);
}

} // namespace vtl::task
