#pragma once

#include "smartcomp/Aggregation.h"

#include <memory>

namespace vtl::smartcomp {

// The one top-level composite of the open station: every component outside
// a user component is its child, controllers are registered with it so that
// their signals can be wired, and it answers whether a station object is used
// by any smart component. Rebuilt once a different station is open.
class StationLogic : public Aggregation
{
public:
    // The open station's logic, built on first use. std::logic_error without
    // an open station or when the station has no logic element.
    static StationLogic* inst();

    void handleInputSignal(unsigned id, int value, std::int64_t time) override;
    void execute(std::int64_t time) override;

    void addController(unsigned controllerId);
    // Deletes every connection and binding to or from the controller
    // (announcing each), then forgets the controller.
    void removeController(unsigned controllerId);
    // Whether a component refers to the object or to one of its descendants.
    bool isObjectUsedByComponent(unsigned objectId) const;

    // Lets the logic go when it belongs to a station other than the open one
    // (or when no station is open), without touching either document.
    static void releaseIfStale();
    // Lets the logic go in any case.
    static void release();

private:
    struct Holder;

    explicit StationLogic(std::shared_ptr<sdf::Element> element);
    ~StationLogic() override;
};

} // namespace vtl::smartcomp
