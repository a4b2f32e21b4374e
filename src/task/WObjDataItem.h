#pragma once

#include "task/DataItem.h"

#include "rob/WObjData.h"

#include <optional>
#include <string>

namespace vtl::task {

class WObjOFramePositionalProxy;

// A work object: the item stands for the user frame, its proxy for the
// object frame. Both poses live in the item's stored value only.
class WObjDataItem : public DataItem
{
public:
    // Writes "anchor" (also when 0) and a fresh "oframeid".
    static WObjDataItem* Build(Task* task, unsigned id, const vtl::rob::WObjData& value, std::string_view name,
                               unsigned anchorId);
    // Registers the proxy under the element's "oframeid".
    static WObjDataItem* Create(std::shared_ptr<sdf::Element> element);

    // The proxy is owned: a copy would delete and unregister it twice.
    WObjDataItem(const WObjDataItem&) = delete;
    WObjDataItem& operator=(const WObjDataItem&) = delete;
    // Unregisters and deletes the proxy.
    ~WObjDataItem() override;

    bool isWObj0() const;
    vtl::rob::WObjData getWobjDataAsIs() const { return getValue<vtl::rob::WObjData>(); }
    // With an anchor, the record with its user frame resolved by the task's
    // controller against the anchor's current pose.
    vtl::rob::WObjData getWobjData() const;
    // Writes the value, then announces updateWObj and worldPoseChanged.
    void updateData(const vtl::rob::WObjData& value);

    // The user frame; identity while a mechanical unit carries it.
    vtl::rob::PoseTemplate<double> getPose() const override;
    // Writes the user frame whatever ufprog says.
    void setPose(const vtl::rob::PoseTemplate<double>& pose) override;

    bool hasAnchor() const { return anchorId != 0; }
    unsigned getParentPartId() const { return anchorId; }
    // No announcement and no change of the visual parent.
    void setParentPartId(unsigned partId);

    std::optional<std::string> getUfmec() const;
    bool isRobhold() const;
    bool hasFixedUFrame() const;
    unsigned getOframeId() const { return oframeId; }
    WObjOFramePositionalProxy* oframe() const { return proxy; }

private:
    explicit WObjDataItem(std::shared_ptr<sdf::Element> element);

    WObjOFramePositionalProxy* proxy = nullptr;
    unsigned anchorId = 0;
    unsigned oframeId = 0;
};

// The object frame of a work object as a node of its own, drawn relative to
// the item. Its element is detached and holds only the id.
class WObjOFramePositionalProxy : public sdf::SdfNode
{
public:
    WObjOFramePositionalProxy(std::shared_ptr<sdf::Element> element, WObjDataItem* item);
    WObjOFramePositionalProxy(const WObjOFramePositionalProxy&) = default;
    WObjOFramePositionalProxy& operator=(const WObjOFramePositionalProxy&) = default;
    ~WObjOFramePositionalProxy() override;

    // The item's current name followed by "_of".
    std::string getDisplayString() const override;
    // The object frame of the item's stored value.
    vtl::rob::PoseTemplate<double> getPose() const override;
    // Writes the object frame through the item, whose id the events carry.
    void setPose(const vtl::rob::PoseTemplate<double>& pose) override;

    WObjDataItem* getItem() const { return item; }

private:
    WObjDataItem* item = nullptr;
};

} // namespace vtl::task
