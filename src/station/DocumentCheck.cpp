#include "station/DocumentCheck.h"

#include "sdformat/Element.h"
#include "sdformat/ValueCheck.h"

#include <mutex>
#include <stdexcept>
#include <utility>

namespace vtl::station {

namespace {

std::mutex& notesMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<std::string>& notes()
{
    static std::vector<std::string> list;
    return list;
}

} // namespace

bool IsLayoutObjectTag(std::string_view tag)
{
    for (const std::string_view layoutTag : {"frame", "part", "pointcloud", "assembly", "manipulator", "tool", "device",
                                             "view_point", "attachment", "last_viewpoint_pose"})
        if (tag == layoutTag)
            return true;
    return false;
}

void CheckDocumentValues(const sdf::Element& station)
{
    for (const auto& child : station.elements()) {
        if (IsLayoutObjectTag(child->label()))
            continue;
        // Vendor values are extensions' data: AddVendorData stores them at any
        // length and nothing shows them, so a long one must not keep the
        // station that saved it from opening. Their numbers are still checked.
        const auto bound = child->label() == "vendor_data" ? sdf::TextBound::Unchecked : sdf::TextBound::Checked;
        if (const sdf::BadValue bad = sdf::FindBadValue(*child, bound))
            throw std::runtime_error("station.sdf: " + sdf::DescribeElement(*child) + ": " + bad.text() +
                                     "; the station was not opened");
    }
}

void NoteNotLoaded(std::string text)
{
    const std::lock_guard lock(notesMutex());
    notes().push_back(std::move(text));
}

std::vector<std::string> TakeNotLoaded()
{
    const std::lock_guard lock(notesMutex());
    return std::exchange(notes(), {});
}

} // namespace vtl::station
