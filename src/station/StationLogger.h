#pragma once

#include "common/FileLogger.h"

#include <filesystem>
#include <memory>

namespace vtl {

namespace station {
struct ManagerAccess;
}

// The log of the open station ("<archive stem>.log" beside the archive),
// logger name "station"; everything is written at trace level. Only the
// station manager makes and deletes it.
class StationLogger : public FileLogger {
private:
    friend struct station::ManagerAccess;
    friend struct std::default_delete<StationLogger>;

    explicit StationLogger(const std::filesystem::path& file);
    ~StationLogger() override;
};

} // namespace vtl
