#pragma once

#include "rob/Pose.h"

#include <list>
#include <memory>
#include <ranges>
#include <string>
#include <unordered_map>

namespace sdf {
class Element;
class SdfObject;
} // namespace sdf

namespace vtl::layout {

class Assembly;
class Attachment;
class Device;
class Frame;
class LayoutPrivate;
class Manipulator;
class Part;
class PointCloud;
class Tool;
class ViewPoint;

// The objects of the open station by kind, as it was opened, with its hidden
// objects and last camera pose. Built on first use from the station element;
// built again for the next station once the open station is a different one
// (or after ResetLayout). Objects created later are not listed; removed ones
// leave the lists.
class Layout
{
public:
    using VisibilityMap = std::unordered_map<unsigned, std::shared_ptr<sdf::Element>>;

    // The layout of the open station, built when it is not yet.
    // std::logic_error "no station opened" without a station; a failed build
    // leaves nothing registered and is tried again on the next call.
    static Layout* inst();

    unsigned id() const;
    const std::string& name() const;

    const std::list<Manipulator*>& manipulators() const;
    const std::list<Tool*>& tools() const;
    const std::list<Device*>& devices() const;
    const std::list<Frame*>& frames() const;
    const std::list<Assembly*>& assemblies() const;
    const std::list<Part*>& parts() const;
    const std::list<PointCloud*>& pointclouds() const;
    const std::list<ViewPoint*>& viewpoints() const;
    const std::list<Attachment*>& attachments() const;

    // The hidden objects' ids, each once, in no particular order.
    auto visibilities() const { return std::views::keys(visibilityMap()); }
    const vtl::rob::PoseTemplate<double>& lastViewPointPose() const;

    void updateLastViewPoint(const vtl::rob::PoseTemplate<double>& pose);
    // Announces visibilityChanged also when nothing changed.
    void updateVisibility(unsigned id, bool visible);
    // Drops the entries of ids that name no registered object.
    void removeUnusedVisibility();

    // For the remove operations: takes a deleted object out of the lists.
    // Does nothing while the layout is not built.
    static void forget(const sdf::SdfObject* object);
    // Forgets the layout of the closed station: its lists, its registration
    // and the attachment manager's attachments; the objects still standing
    // over the closed station's elements are unregistered and deleted.
    static void reset();

    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

private:
    Layout();
    ~Layout();

    // The single instance, built or not.
    static Layout& instance();

    const VisibilityMap& visibilityMap() const;

    std::unique_ptr<LayoutPrivate> d;
};

// Builds the layout when it is not built yet.
void LoadLayouts();
void UpdateVisibility(unsigned id, bool visible);
void RemoveUnusedVisibility();
// Called when a station is closed or another one opened.
void ResetLayout();

} // namespace vtl::layout
