#pragma once

#include "station/Manager.h"
#include "station/StationLogger.h"

#include <filesystem>
#include <cstddef>
#include <memory>
#include <string>

namespace vtl::station {

struct ManagerPrivate {
    std::string name;                    // the archive's stem
    std::filesystem::path stationFile;   // the archive
    std::filesystem::path folder;        // the working folder beside it
    std::filesystem::path sdfFile;       // folder/station.sdf
    std::filesystem::path dataDir;       // folder/data
    std::filesystem::path systemDir;     // folder/system
    std::shared_ptr<sdf::SDF> document;
    std::shared_ptr<sdf::Element> stationElem;
    std::unique_ptr<StationLogger> logger;
    bool open = false;
    // The log file was made by this open (removed again when the open fails).
    bool logCreated = false;
    // An autosave newer than the archive was found at opening: it is kept
    // (not removed at closing) until the next successful save.
    bool keepAutosave = false;
    // Opened from the autosave: unsaved until saved.
    bool recovered = false;
    // Digest of the document as last opened or saved.
    std::size_t savedDigest = 0;
};

// The station library's own way into the manager's record.
struct ManagerAccess {
    static ManagerPrivate& d() { return *Manager::inst()->d; }
    static std::unique_ptr<StationLogger> makeLogger(const std::filesystem::path& file)
    {
        return std::unique_ptr<StationLogger>(new StationLogger(file));
    }
};

} // namespace vtl::station
