#pragma once

#include "station/Manager.h"
#include "station/StationLogger.h"

#include <filesystem>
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
