#pragma once

#include "station/Manager.h"
#include "station/StationData.h"

#include <memory>
#include <stdexcept>

namespace vtl::simulation {

// The station element of the open station. A closed station keeps its
// document until the next one opens, and nothing may be written there.
inline std::shared_ptr<sdf::Element> OpenStationElem()
{
    if (!vtl::station::IsOpen())
        throw std::logic_error("no station opened");
    return vtl::GetStationElem();
}

} // namespace vtl::simulation
