#pragma once

// STEP and IGES files come from outside with every import: reading one builds
// the part's elements or throws, and the process lives on. Each input is
// read into an open station, as the import does.
#include "FuzzSupport.h"

#include "geometry/CADLoader.h"
#include "geometry/SignalGuard.h"
#include "rob/Pose.h"
#include "station/Manager.h"
#include "station/StationData.h"

#include <sanitizer/lsan_interface.h>

#include <cstdlib>
#include <exception>
#include <string>

namespace fuzz {

template <class Loader>
void loadCad(const std::filesystem::path& file)
{
    try {
        Loader loader("station://data/", vtl::GetStationElem(), false, "brep", 0, 0, 1.0, 20.0);
        loader.loadFile(file, vtl::rob::PoseTemplate<double>());
    } catch (const std::exception&) {
    }
}

// A damaged file can make OpenCASCADE's reader fault; the loader's guard
// refuses it, and what the abandoned reader held is lost by design. So each
// input is read first with leak tracking off: one that faulted is done, any
// other is read again with it on, so that its leaks are found.
template <class Loader>
void readCad(const std::uint8_t* data, std::size_t size, const char* extension)
{
    const std::filesystem::path file = scratch() / (std::string("input") + extension);
    writeFile(file, data, size);
    const unsigned long faults = vtl::geometry::detail::guardedFaultCount();
    __lsan_disable();
    loadCad<Loader>(file);
    __lsan_enable();
    if (vtl::geometry::detail::guardedFaultCount() != faults)
        return;
    loadCad<Loader>(file);
}

// Opens the station and reads one empty file: the reader's first use builds
// its option tables, which OpenCASCADE keeps without a pointer it can be
// found by until the process ends. They are made with leak tracking off, so
// that what one input leaks stands out.
template <class Loader>
void openCad(const char* extension)
{
    ::setenv("KORVELLE_LOG_LEVEL", "off", 0);
    __lsan_disable();
    vtl::station::Create(scratch() / "cad.msln");
    const std::filesystem::path empty = scratch() / (std::string("empty") + extension);
    writeFile(empty, nullptr, 0);
    loadCad<Loader>(empty);
    __lsan_enable();
}

} // namespace fuzz
