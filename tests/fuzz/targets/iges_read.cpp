/*
 * Hands each input to the IGES loader through the shared CAD helpers, after one opening call at
 * startup.
 */
#include "CadTarget.h"

#include "geometry/IGESLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::openCad<vtl::geometry::IGESLoader>(".igs");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::readCad<vtl::geometry::IGESLoader>(data, size, ".igs");
    return 0;
}
