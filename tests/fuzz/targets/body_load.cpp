// A body's shape file loaded whole as the program loads a body it shows: read
// under the guard, its faces and edges walked, its bounding box taken and it
// meshed when it comes without triangles (what the child process runs for an
// opening station). libFuzzer's limits stand in for the child's: scripts/
// fuzz.sh gives this target 20 s and 4 GB per input, and an input beyond
// either is a finding, as a body the child refuses for it would be.
#include "FuzzSupport.h"
#include "GuardedInput.h"

#include "geometry/BodyCheck.h"

#include <cstdlib>
#include <new>
#include <sstream>
#include <string>

namespace {

void load(const std::string& bytes)
{
    std::istringstream stream(bytes);
    try {
        (void)vtl::geometry::loadWholeBody(stream);
    } catch (const std::bad_alloc&) {
        // A count the check lets pass may still ask for more than there is.
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ::setenv("KORVELLE_LOG_LEVEL", "off", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    fuzz::handleGuardedInput([&] { load(bytes); });
    return 0;
}
