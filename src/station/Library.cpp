#include "station/Library.h"

#include "common/Format.h"
#include "common/ZipManager.h"
#include "sdformat/Element.h"
#include "sdformat/SDF.h"

#include <stdexcept>

namespace vtl {

std::shared_ptr<sdf::Element> ReadTemplateFromLib(const std::filesystem::path& libraryFile, const std::string& name)
{
    const auto buffer = common::ZipManager::Read(libraryFile, common::format("{}.sdf", name));
    const auto document = sdf::SDF::ReadSdfFromString(buffer.view());
    if (!document || !document->Root())
        throw std::runtime_error("Read sdf data failed");
    return document->Root()->touch("station");
}

} // namespace vtl
