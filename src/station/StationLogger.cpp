/*
 * Sets up the station log purely through its FileLogger base.
 */
#include "station/StationLogger.h"

namespace vtl {

StationLogger::StationLogger(const std::filesystem::path& file)
    : FileLogger("station", file, 0, false)
{
}

StationLogger::~StationLogger() = default;

} // namespace vtl
