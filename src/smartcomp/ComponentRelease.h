#pragma once

#include "smartcomp/SmartComponent.h"

#include "sdformat/SdfManager.h"
#include "station/Manager.h"
#include "station/StationData.h"

#include <memory>

namespace vtl::smartcomp {

// The open station's element; null once it is closed (its element outlives
// the closing). Components stand only over the open station.
inline std::shared_ptr<sdf::Element> OpenStationElem()
{
    return vtl::station::IsOpen() ? vtl::GetStationElem() : nullptr;
}

// Lets a component go without touching the document: it is unregistered
// when it is the object registered under its id, then deleted. For failed
// creations and for the components of a station that is no longer open.
struct ComponentRelease {
    static void release(SmartComponent* component)
    {
        if (!component)
            return;
        const unsigned id = component->getId();
        if (sdf::SdfManager::ExistsAs(id) && sdf::SdfManager::Get(id) == component)
            sdf::SdfManager::Remove(id);
        component->keepElement = true;
        delete component;
    }
};

} // namespace vtl::smartcomp
