#include "layout/Layout.h"

#include "layout/Assembly.h"
#include "layout/Attachment.h"
#include "layout/AttachmentManager.h"
#include "layout/Device.h"
#include "layout/Frame.h"
#include "layout/Manipulator.h"
#include "layout/Ownership.h"
#include "layout/Part.h"
#include "layout/PointCloud.h"
#include "layout/Tool.h"
#include "layout/ViewPoint.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "common/Format.h"
#include "sdformat/Element.h"
#include "sdformat/SdfManager.h"
#include "sdformat/ValueCheck.h"
#include "station/DocumentCheck.h"
#include "station/StationData.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace vtl::layout {

// The station as an object: it carries the station's id and name and is
// registered under that id while the layout stands.
class LayoutPrivate : public sdf::SdfObject
{
public:
    explicit LayoutPrivate(std::shared_ptr<sdf::Element> station)
        : SdfObject(std::move(station), sdf::ObjectType::Station)
    {
    }
    ~LayoutPrivate() override = default;

    const std::shared_ptr<sdf::Element>& station() const { return element; }

    std::list<Manipulator*> manipulators;
    std::list<Tool*> tools;
    std::list<Device*> devices;
    std::list<Frame*> frames;
    std::list<Assembly*> assemblies;
    std::list<Part*> parts;
    std::list<PointCloud*> pointclouds;
    std::list<ViewPoint*> viewpoints;
    std::list<Attachment*> attachments;
    Layout::VisibilityMap visibilities;
    vtl::rob::PoseTemplate<double> lastViewPointPose;
};

namespace {

// The tags of the objects the layout builds, in building order.
constexpr const char* objectTags[] = {"frame", "part", "pointcloud", "assembly", "manipulator",
                                      "tool", "device", "view_point"};

std::recursive_mutex& layoutMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

// Set while the layout is built, so that a call from inside the build fails
// instead of starting a second one.
bool building = false;

// The objects still standing over the station's own object elements.
void releaseStationObjects(const std::shared_ptr<sdf::Element>& station)
{
    std::vector<sdf::SdfObject*> objects;
    for (const auto& child : station->elements()) {
        bool ours = false;
        for (const char* tag : objectTags)
            ours = ours || child->label() == tag;
        if (!ours)
            continue;
        const unsigned objectId = child->getId();
        try {
            if (!sdf::SdfManager::ExistsAs(objectId))
                continue;
            sdf::SdfObject* object = sdf::SdfManager::Get(objectId);
            if (object->getElement() == child)
                objects.push_back(object);
        } catch (const std::exception&) {
            // Removed by another thread meanwhile: nothing left to release.
        }
    }
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        releaseOwned(*it);
}

// The objects nested in a layout object (as its direct children) that are
// registered under their own ids.
constexpr const char* nestedObjectTags[] = {"body", "link", "joint", "wrist", "device_frame", "tooldata"};

bool isNestedObject(const sdf::Element& element)
{
    for (const char* tag : nestedObjectTags)
        if (element.label() == tag)
            return true;
    return false;
}

// Only direct children: deeper down the same tags name references (a
// coupling's "joint" holds a joint's index).
void collectNested(const sdf::Element& element, std::vector<const sdf::Element*>& objects)
{
    for (const auto& child : element.elements())
        if (isNestedObject(*child))
            objects.push_back(child.get());
}

// Why the layout leaves the object of element out, empty when it builds it:
// an id that names no object or is held already (the object and each object
// nested in it are registered under their ids, and the scene draws them by
// id), or a value that cannot be drawn or moved.
std::string refusal(const sdf::Element& element, unsigned stationId)
{
    std::vector<const sdf::Element*> objects{&element};
    collectNested(element, objects);
    std::unordered_set<unsigned> own;
    for (const sdf::Element* object : objects) {
        const unsigned objectId = object->getId();
        if (objectId == 0)
            return object == &element ? "its id is 0, which names no object"
                                      : "its " + sdf::DescribeElement(*object) + " has the id 0, which names no object";
        if (!own.insert(objectId).second || objectId == stationId || sdf::SdfManager::Exists(objectId))
            return object == &element
                       ? "its id " + std::to_string(objectId) + " is held by another object of the station"
                       : "its " + sdf::DescribeElement(*object) + " has an id another object of the station holds";
    }
    if (const sdf::BadValue bad = sdf::FindBadValue(element))
        return bad.text();
    return {};
}

std::string noun(const sdf::Element& element)
{
    const std::string described = sdf::DescribeElement(element);
    return described.substr(0, std::min(described.find(" '"), described.find(" (")));
}

void refuse(const sdf::Element& element, const std::string& reason)
{
    const std::string text = "station.sdf: " + sdf::DescribeElement(element) + ": " + reason + "; the " +
                             noun(element) + " was not loaded";
    AppLogger::inst().error(text);
    station::NoteNotLoaded(text);
}

template <typename T>
void build(const std::shared_ptr<sdf::Element>& station, const char* tag, std::list<T*>& list,
           std::vector<sdf::SdfObject*>& made, unsigned stationId)
{
    for (const auto& child : station->children(tag)) {
        if (const std::string reason = refusal(*child, stationId); !reason.empty()) {
            refuse(*child, reason);
            continue;
        }
        T* object = T::Create(child);
        made.push_back(object);
        list.push_back(object);
    }
}

// Attachments come from the document too: one whose source or target was not
// loaded, whose pose cannot be drawn, or that would close a loop (the
// manager refuses those with std::invalid_argument) is left out.
void buildAttachments(const std::shared_ptr<sdf::Element>& station, std::list<Attachment*>& list)
{
    for (const auto& child : station->children("attachment")) {
        std::string reason;
        if (const sdf::BadValue bad = sdf::FindBadValue(*child))
            reason = bad.text();
        for (const char* end : {"source_id", "target_id"}) {
            const unsigned objectId = child->Get<unsigned>(end, 0u);
            if (reason.empty() && !sdf::SdfManager::ExistsAs<sdf::SdfNode>(objectId))
                reason = common::format("its {} {} names no loaded object", end == std::string_view("source_id")
                                                                                  ? "source" : "target", objectId);
        }
        if (reason.empty()) {
            try {
                list.push_back(Attachment::Create(child));
                continue;
            } catch (const std::invalid_argument& error) {
                reason = error.what();
            }
        }
        refuse(*child, reason);
    }
}

std::unique_ptr<LayoutPrivate> buildLayout(const std::shared_ptr<sdf::Element>& station)
{
    auto d = std::make_unique<LayoutPrivate>(station);
    std::vector<sdf::SdfObject*> made;
    try {
        const unsigned stationId = d->getId();
        build(station, "frame", d->frames, made, stationId);
        build(station, "part", d->parts, made, stationId);
        build(station, "pointcloud", d->pointclouds, made, stationId);
        build(station, "assembly", d->assemblies, made, stationId);
        build(station, "manipulator", d->manipulators, made, stationId);
        build(station, "tool", d->tools, made, stationId);
        build(station, "device", d->devices, made, stationId);
        build(station, "view_point", d->viewpoints, made, stationId);
        // Attachments look their sources up, so every other kind comes first.
        buildAttachments(station, d->attachments);

        for (const auto& entry : station->touch("visibility")->children("objectid"))
            d->visibilities.try_emplace(entry->asUInt(), entry);
        // A camera pose that cannot be drawn is not used (the stored one
        // stays in the document); the view starts from its default.
        const auto camera = station->asPose("last_viewpoint_pose");
        if (const std::string problem = sdf::PoseProblem(camera); !problem.empty()) {
            const std::string text = "station.sdf: the saved camera pose (last_viewpoint_pose): " + problem +
                                     "; the view starts from its default";
            AppLogger::inst().error(text);
            station::NoteNotLoaded(text);
        } else {
            d->lastViewPointPose = camera;
        }

        sdf::SdfManager::Add(d.get());
    } catch (...) {
        for (Attachment* attachment : d->attachments)
            AttachmentManager::inst()->discard(attachment);
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            releaseOwned(*it);
        throw;
    }
    return d;
}

} // namespace

Layout::Layout() = default;
Layout::~Layout() = default;

Layout& Layout::instance()
{
    static Layout layout;
    return layout;
}

Layout* Layout::inst()
{
    Layout& layout = instance();
    const std::lock_guard lock(layoutMutex());
    if (building)
        throw std::logic_error("the layout is used while it is being built");
    const auto station = GetStationElem();
    if (layout.d && layout.d->station() != station)
        reset();
    if (!layout.d) {
        building = true;
        try {
            layout.d = buildLayout(station);
        } catch (...) {
            building = false;
            throw;
        }
        building = false;
    }
    return &layout;
}

void Layout::reset()
{
    const std::lock_guard lock(layoutMutex());
    Layout& layout = instance();
    std::unique_ptr<LayoutPrivate> d = std::move(layout.d);
    // Attachments go first: their sources are about to be deleted.
    AttachmentManager::inst()->reset();
    if (!d)
        return;
    try {
        if (sdf::SdfManager::ExistsAs(d->getId()) && sdf::SdfManager::Get(d->getId()) == d.get())
            sdf::SdfManager::Remove(d->getId());
    } catch (const std::exception& error) {
        AppLogger::inst().error(common::format("the station object could not be unregistered: {}", error.what()));
    }
    releaseStationObjects(d->station());
}

void Layout::forget(const sdf::SdfObject* object)
{
    if (!object)
        return;
    const std::lock_guard lock(layoutMutex());
    LayoutPrivate* d = instance().d.get();
    if (!d)
        return;
    const auto drop = [object](auto& list) {
        list.remove_if([object](const auto* entry) { return static_cast<const sdf::SdfObject*>(entry) == object; });
    };
    drop(d->manipulators);
    drop(d->tools);
    drop(d->devices);
    drop(d->frames);
    drop(d->assemblies);
    drop(d->parts);
    drop(d->pointclouds);
    drop(d->viewpoints);
    drop(d->attachments);
}

unsigned Layout::id() const
{
    return d->getId();
}

const std::string& Layout::name() const
{
    return d->getName();
}

const std::list<Manipulator*>& Layout::manipulators() const { return d->manipulators; }
const std::list<Tool*>& Layout::tools() const { return d->tools; }
const std::list<Device*>& Layout::devices() const { return d->devices; }
const std::list<Frame*>& Layout::frames() const { return d->frames; }
const std::list<Assembly*>& Layout::assemblies() const { return d->assemblies; }
const std::list<Part*>& Layout::parts() const { return d->parts; }
const std::list<PointCloud*>& Layout::pointclouds() const { return d->pointclouds; }
const std::list<ViewPoint*>& Layout::viewpoints() const { return d->viewpoints; }
const std::list<Attachment*>& Layout::attachments() const { return d->attachments; }

const Layout::VisibilityMap& Layout::visibilityMap() const
{
    return d->visibilities;
}

const vtl::rob::PoseTemplate<double>& Layout::lastViewPointPose() const
{
    return d->lastViewPointPose;
}

void Layout::updateLastViewPoint(const vtl::rob::PoseTemplate<double>& pose)
{
    d->lastViewPointPose = pose;
    d->station()->Set("last_viewpoint_pose", pose);
}

void Layout::updateVisibility(unsigned objectId, bool visible)
{
    const auto found = d->visibilities.find(objectId);
    if (visible && found != d->visibilities.end()) {
        found->second->removeFromParent();
        d->visibilities.erase(found);
    } else if (!visible && found == d->visibilities.end()) {
        const auto entry = d->station()->touch("visibility")->append("objectid");
        entry->Set(objectId);
        d->visibilities.emplace(objectId, entry);
    }
    broker::SignalBroker::visibilityChanged(objectId, visible);
}

void Layout::removeUnusedVisibility()
{
    const auto visibility = d->station()->touch("visibility");
    std::vector<std::shared_ptr<sdf::Element>> unused;
    for (const auto& entry : visibility->children("objectid")) {
        if (!sdf::SdfManager::ExistsAs(entry->asUInt()))
            unused.push_back(entry);
    }
    // Only the entry the map holds for an id goes; entries the map does not
    // know (duplicates among them) stay in the document.
    for (const auto& entry : unused) {
        const auto found = d->visibilities.find(entry->asUInt());
        if (found == d->visibilities.end())
            continue;
        found->second->removeFromParent();
        d->visibilities.erase(found);
    }
}

void LoadLayouts()
{
    Layout::inst();
}

void UpdateVisibility(unsigned id, bool visible)
{
    Layout::inst()->updateVisibility(id, visible);
}

void RemoveUnusedVisibility()
{
    Layout::inst()->removeUnusedVisibility();
}

void ResetLayout()
{
    Layout::reset();
}

} // namespace vtl::layout
