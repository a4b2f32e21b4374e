#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sdf {
class Element;
}

namespace vtl::station {

// The station element's children of which the layout builds one object
// each. A value such an object cannot draw or move leaves only that object
// out, when the layout is built; the camera pose is the layout's too.
bool IsLayoutObjectTag(std::string_view tag);

// A station document is outside input. Throws std::runtime_error naming the
// element, the value and why when a child of the station element that is not
// a layout object (a task, a controller, a smart component, ...) holds a value
// that cannot be drawn or moved (sdf::FindBadValue): the station is refused.
void CheckDocumentValues(const sdf::Element& station);

// What the opening of the open station left out, each with its reason, for
// the window to say once. Emptied when a station is created, loaded or closed.
void NoteNotLoaded(std::string text);
std::vector<std::string> TakeNotLoaded();

} // namespace vtl::station
