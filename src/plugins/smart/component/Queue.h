#pragma once

#include "smartcomp/SmartComponent.h"

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace plugin::smart {

// An ordered list of station objects: added at the back, taken from the
// front, cleared, or removed from the station too. Design-time changes are
// undo steps; during a run the queue changes at once and station deletes are
// queued to the GUI thread. It has no pose: a mover given a queue moves the
// queued objects.
class Queue : public vtl::smartcomp::SmartComponent
{
public:
    static constexpr const char* ClassName = "plugin::smart::Queue";
    static constexpr const char* Description = "Represents a queue of objects that can be manipulated as a group";

    explicit Queue(std::shared_ptr<sdf::Element> element);

    static void Declare(vtl::smartcomp::SmartComponent* component);

    std::any getPropertyValueImpl(unsigned id) override;
    void setPropertyValue(unsigned id, const std::string& text) override;
    void handleInputSignal(unsigned id, int value, std::int64_t time) override;
    void execute(std::int64_t time) override;
    bool isObjectUsed(unsigned objectId) const override;
    bool validatePropertyValue(unsigned id, const std::string& text) const override;
    void readPropertyValues() override;
    bool checkPropertyObjectType(unsigned propertyId, sdf::SdfObject* object) const override;
    // A queue has no pose of its own: asking for one is a caller's mistake,
    // logged; get answers the identity and set changes nothing.
    vtl::rob::PoseTemplate<double> getPose() const override;
    void setPose(const vtl::rob::PoseTemplate<double>& pose) override;

    // The queued ids, front first; safe from any thread.
    std::vector<unsigned> queuedObjects() const;

    // The edits of the undo commands; each refreshes the derived properties.
    void enqueueObject(unsigned id);
    void removeLastObject(unsigned id);
    void dequeueObject(unsigned id);
    void pushFrontObject(unsigned id);
    void clearQueue();
    std::string getQueueText() const;

protected:
    void setStaticInputSignal(unsigned id, vtl::smartcomp::SignalValue value) override;

private:
    void rebuild(const std::string& text);
    // Writes Front, Number and Queue from the list.
    void refresh();
    void writeDerived(unsigned id, const std::string& text);
    bool contains(unsigned id) const;
    // Dequeues each object and deletes it from the station, one undo step.
    void deleteAll(const std::vector<unsigned>& ids);

    unsigned back = 0;
    unsigned front = 0;
    mutable std::mutex mutex;
    std::deque<unsigned> queue;
};

} // namespace plugin::smart
