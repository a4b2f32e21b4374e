// Station documents arrive inside archives from anywhere: reading must either
// build a document or throw, and what it built must write and read back.
#include "FuzzSupport.h"

#include "sdformat/Element.h"
#include "sdformat/SDF.h"

#include <exception>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<sdf::SDF> document;
    try {
        document = sdf::SDF::ReadSdfFromString(text);
    } catch (const std::exception&) {
        return 0;
    }
    if (!document || !document->Root())
        fuzz::violated("a read returned no document", text);

    // The written form is the system's own: it must read again and write the
    // same text a second time.
    const std::string written = document->Root()->toXMLString("");
    std::shared_ptr<sdf::SDF> again;
    try {
        again = sdf::SDF::ReadSdfFromString(written);
    } catch (const std::exception& e) {
        fuzz::violated("a written document does not read back", std::string(e.what()) + "\n" + written);
    }
    const std::string rewritten = again->Root()->toXMLString("");
    if (rewritten != written)
        fuzz::violated("a written document changes when read and written again", written + "\n---\n" + rewritten);
    return 0;
}
