#include "station/Library.h"

#include "common/Format.h"
#include "common/ZipManager.h"
#include "sdformat/Element.h"
#include "sdformat/SDF.h"
#include "sdformat/ValueCheck.h"

#include <stdexcept>

namespace vtl {

std::shared_ptr<sdf::Element> ReadTemplateFromLib(const std::filesystem::path& libraryFile, const std::string& name)
{
    const auto buffer = common::ZipManager::Read(libraryFile, common::format("{}.sdf", name));
    const auto document = sdf::SDF::ReadSdfFromString(buffer.view());
    if (!document || !document->Root())
        throw std::runtime_error("Read sdf data failed");
    const auto station = document->Root()->touch("station");
    // A library is outside input like a station: its objects are drawn and
    // moved once they are in the station.
    for (const auto& child : station->elements())
        if (const sdf::BadValue bad = sdf::FindBadValue(*child))
            throw std::runtime_error(common::format("{}: {}.sdf: {}: {}; the library was not read", libraryFile, name,
                                                    sdf::DescribeElement(*child), bad.text()));
    return station;
}

} // namespace vtl
