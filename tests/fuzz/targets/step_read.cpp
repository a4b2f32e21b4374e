/*
 * Hands each input to the STEP loader through the shared CAD helpers, after one opening call at
 * startup.
 */
#include "CadTarget.h"

#include "geometry/STEPLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::openCad<vtl::geometry::STEPLoader>(".step");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::readCad<vtl::geometry::STEPLoader>(data, size, ".step");
    return 0;
}
