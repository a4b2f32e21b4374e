#pragma once

#include <functional>
#include <memory>

namespace sdf {
class Element;
}

namespace vtl::task {

// Where the task model finds the "station" element: by default the open
// station's (vtl::GetStationElem); tests install their own documents. Without
// a station, StationElement() throws std::logic_error "no station opened".
using StationElementSource = std::function<std::shared_ptr<sdf::Element>()>;

// An empty source restores the default.
void SetStationElementSource(StationElementSource source);
// The station element; std::logic_error "no station opened" when there is none.
std::shared_ptr<sdf::Element> StationElement();

} // namespace vtl::task
