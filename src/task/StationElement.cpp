/*
 * Keeps one replaceable, mutex-guarded function for the whole process and asks it for the station
 * element at each call, so a changed station is noticed.
 */
#include "task/StationElement.h"

#include "sdformat/Element.h"
#include "station/StationData.h"

#include <mutex>
#include <stdexcept>
#include <utility>

namespace vtl::task {

namespace {

std::mutex sourceMutex;

std::shared_ptr<sdf::Element> openStationElement()
{
    return vtl::GetStationElem();
}

StationElementSource& currentSource()
{
    // Built on first use, so it is ready even for calls made during static initialisation.
    static StationElementSource installed = openStationElement;
    return installed;
}

} // namespace

void SetStationElementSource(StationElementSource newSource)
{
    const std::lock_guard lock(sourceMutex);
    // An empty source goes back to the open station's document.
    currentSource() = newSource ? std::move(newSource) : StationElementSource(openStationElement);
}

std::shared_ptr<sdf::Element> StationElement()
{
    StationElementSource current;
    {
        // Only the copy is made under the lock; a source that itself installs another would
        // otherwise deadlock.
        const std::lock_guard lock(sourceMutex);
        current = currentSource();
    }
    std::shared_ptr<sdf::Element> station = current ? current() : nullptr;
    if (!station)
        throw std::logic_error("no station opened");
    return station;
}

} // namespace vtl::task
