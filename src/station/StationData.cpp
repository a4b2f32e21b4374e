#include "station/StationData.h"

#include "station/ManagerPrivate.h"

#include "sdformat/Element.h"

#include <optional>
#include <stdexcept>
#include <typeindex>

namespace vtl {

namespace {

bool hasText(const std::shared_ptr<sdf::Element>& element, std::string_view child, std::string_view text)
{
    const auto found = element->get(child);
    return found && found->Get<std::string>() == text;
}

// The type of what an entry's value holds; none when the entry was given no
// value (the reader and append build the element without one).
std::optional<std::type_index> heldType(const std::shared_ptr<sdf::Element>& value)
{
    try {
        return value->type_index();
    } catch (const std::logic_error&) {
        return std::nullopt;
    }
}

} // namespace

std::shared_ptr<sdf::Element> GetStationElem()
{
    auto element = station::ManagerAccess::d().stationElem;
    if (!element)
        throw std::logic_error("no station opened");
    return element;
}

std::shared_ptr<sdf::Element> GetStationLogicElem()
{
    for (const auto& component : GetStationElem()->children("smart_component")) {
        if (component->Get<std::string>("type") == "StationLogic")
            return component;
    }
    return nullptr;
}

void AddVendorData(const std::string& vendor, const std::string& name, const std::string& value)
{
    const auto station = GetStationElem();
    std::shared_ptr<sdf::Element> vendorData;
    for (const auto& candidate : station->children("vendor_data")) {
        if (hasText(candidate, "vendor", vendor)) {
            vendorData = candidate;
            break;
        }
    }
    if (!vendorData) {
        vendorData = station->append("vendor_data");
        vendorData->Set("vendor", vendor);
    }
    if (name.empty())
        return;
    // One entry per name: a vendor that stores a second setting must not lose
    // the first, so each name finds its own entry or gets a new one, and
    // reading looks through every entry.
    std::shared_ptr<sdf::Element> entry;
    for (const auto& candidate : vendorData->children("entry")) {
        if (hasText(candidate, "name", name)) {
            entry = candidate;
            break;
        }
    }
    if (!entry) {
        entry = vendorData->append("entry");
        entry->Set("name", name);
    }
    // The document records the value's type with it: text stored into a value
    // of another type would be written under that type and read back as it,
    // losing the text on the next open. A fresh value records "string".
    if (const auto stored = entry->get("value")) {
        const auto type = heldType(stored);
        if (type && *type != std::type_index(typeid(std::string)))
            stored->removeFromParent();
    }
    entry->Set("value", value);
}

std::string GetVendorData(const std::string& vendor, const std::string& name)
{
    for (const auto& vendorData : GetStationElem()->children("vendor_data")) {
        if (!hasText(vendorData, "vendor", vendor))
            continue;
        for (const auto& entry : vendorData->children("entry")) {
            if (!hasText(entry, "name", name))
                continue;
            // An entry without a value matches nothing. A value annotated with
            // another type is no vendor text: reading it fails with the value
            // store's bad cast rather than passing its print.
            const auto value = entry->get("value");
            if (value && heldType(value))
                return value->Get<std::string>();
        }
    }
    return {};
}

} // namespace vtl
