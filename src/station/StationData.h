#pragma once

#include <memory>
#include <string>

namespace sdf {
class Element;
}

namespace vtl {

// The "station" element of the current station document. std::logic_error
// "no station opened" before a station was created or loaded.
std::shared_ptr<sdf::Element> GetStationElem();

// The first "smart_component" child of the station element whose "type" is
// "StationLogic"; null when there is none.
std::shared_ptr<sdf::Element> GetStationLogicElem();

// Named string values that extensions keep per vendor in the station
// ("vendor_data" elements with "entry" children). Storing a name again
// replaces its value; other names of the vendor stay. An empty name only
// makes sure the vendor has an element.
void AddVendorData(const std::string& vendor, const std::string& name, const std::string& value);
// The value stored for the vendor under name; empty when there is none.
std::string GetVendorData(const std::string& vendor, const std::string& name);

} // namespace vtl
