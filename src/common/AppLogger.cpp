/*
 * Gives each process a log file of its own and leaves the writing to the FileLogger base. The
 * first call of inst() constructs the logger, and that one construction sets up the folder, prunes
 * old logs, creates the new file and reads the level from the environment. If the folder or file
 * cannot be made, an empty path goes to the base, which then has only stderr to write to.
 */
#include "common/AppLogger.h"

#include "common/AtomicFile.h"
#include "common/LogLevel.h"
#include "common/Paths.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>
#include <vector>

namespace vtl {

namespace {

constexpr std::size_t keptLogs = 20;
constexpr auto pruneAge = std::chrono::hours(24);

// Old logs beyond the newest few are removed once they are a day old, so
// many short runs (tests, scripts) do not fill the folder.
void pruneOldLogs(const std::filesystem::path& folder)
{
    std::error_code ec;
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> logs;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        auto name = entry.path().filename().string();
        if (name.rfind("korvelle-", 0) == 0 && entry.path().extension() == ".log" && entry.is_regular_file(ec))
            logs.emplace_back(entry.last_write_time(ec), entry.path());
    }
    if (logs.size() <= keptLogs)
        return;
    // Newest first, so index keptLogs is the first candidate for removal. With 25 logs, indexes 20
    // to 24 are looked at: one last written 3 hours ago stays, one from 30 hours ago goes.
    std::sort(logs.begin(), logs.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    auto limit = std::filesystem::file_time_type::clock::now() - pruneAge;
    for (std::size_t i = keptLogs; i < logs.size(); ++i)
        if (logs[i].first < limit)
            std::filesystem::remove(logs[i].second, ec);
}

std::filesystem::path openLogFile()
{
    try {
        std::filesystem::path folder = common::GetLogDir();
        common::ensurePrivateDir(folder);
        pruneOldLogs(folder);
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        std::string prefix = std::string("korvelle-") + stamp + "-" + std::to_string(::getpid()) + "-";
        return common::createUniqueFile(folder, prefix, ".log");
    } catch (const std::exception& e) {
        // Written directly because the logger is still being constructed here; inst() would
        // re-enter its own initialization.
        std::fprintf(stderr, "korvelle: logging to stderr only: %s\n", e.what());
        return {};
    }
}

LogLevel levelFromEnvironment()
{
    if (const char* text = std::getenv("KORVELLE_LOG_LEVEL"))
        if (auto level = parseLogLevel(text))
            return *level;
    return LogLevel::info;
}

} // namespace

AppLogger::AppLogger() : FileLogger("app", openLogFile(), levelFromEnvironment(), false)
{
    // Higher levels are quieter, so max picks the stricter one: info echoes from warn on, error
    // only errors, off nothing. Without a file, stderr takes the full level.
    setEchoLevel(file().empty() ? level() : std::max(level(), LogLevel::warn));
}

AppLogger& AppLogger::inst()
{
    // Never destroyed: threads and static objects may still log during exit.
    static AppLogger* logger = new AppLogger();
    return *logger;
}

} // namespace vtl
