/*
 * Formats log lines and sends each to a file, to stderr or to both, depending on two separate
 * thresholds. The constructor fixes the name and the file, while the levels can change later from
 * any thread. One mutex guards both levels and the writing, so lines from different threads do not
 * mix. Without a stream only the echo level counts.
 */
#include "common/FileLogger.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <system_error>

namespace vtl {

namespace {

// Clamps first, so the cast yields a value between trace and off for numbers outside that range
// too.
LogLevel levelFromInt(int level)
{
    if (level < static_cast<int>(LogLevel::trace))
        return LogLevel::trace;
    if (level > static_cast<int>(LogLevel::off))
        return LogLevel::off;
    return static_cast<LogLevel>(level);
}

// "2026-12-17 12:04:46.123", local time.
std::string timestamp()
{
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder is the part within the second: 5123 ms since the epoch gives 123, and 5007
    // gives 7, printed as "007".
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(millis));
    return buffer;
}

} // namespace

FileLogger::FileLogger(std::string name, const std::filesystem::path& file, LogLevel level, bool echo)
    : name_(std::move(name)), file_(file), level_(level), echoLevel_(echo ? level : LogLevel::off)
{
    if (file_.empty())
        return;
    // The result is not looked at; if the folder is missing afterwards, fopen fails and reports
    // it.
    std::error_code ec;
    if (file_.has_parent_path())
        std::filesystem::create_directories(file_.parent_path(), ec);
    // "e": the descriptor is not inherited by programs this process starts.
    stream_ = std::fopen(file_.c_str(), "ae");
    if (!stream_)
        throw std::runtime_error("Cannot open log file " + file_.string() + ": " + std::strerror(errno));
}

FileLogger::FileLogger(std::string name, const std::filesystem::path& file, int level, bool echo)
    : FileLogger(std::move(name), file, levelFromInt(level), echo)
{
}

FileLogger::~FileLogger()
{
    if (stream_)
        std::fclose(stream_);
}

void FileLogger::log(LogLevel level, std::string_view line)
{
    // off is the highest level, so a line logged with it would otherwise pass both thresholds.
    if (level == LogLevel::off)
        return;
    std::lock_guard lock(mutex_);
    bool toFile = stream_ && level >= level_;
    bool toConsole = level >= echoLevel_;
    if (!toFile && !toConsole)
        return;
    std::string text = timestamp();
    text += " [";
    text += toString(level);
    text += "] [";
    text += name_;
    text += "] ";
    text += line;
    // A line that already ends in a newline gets no second one.
    if (text.empty() || text.back() != '\n')
        text += '\n';
    if (toFile) {
        std::fwrite(text.data(), 1, text.size(), stream_);
        std::fflush(stream_);
    }
    if (toConsole)
        std::fwrite(text.data(), 1, text.size(), stderr);
}

// Applies the same test as log(), so a caller can skip building a costly text that would be
// dropped.
bool FileLogger::isEnabled(LogLevel level) const
{
    std::lock_guard lock(mutex_);
    return level != LogLevel::off && ((stream_ && level >= level_) || level >= echoLevel_);
}

LogLevel FileLogger::level() const
{
    std::lock_guard lock(mutex_);
    return level_;
}

void FileLogger::setLevel(LogLevel level)
{
    std::lock_guard lock(mutex_);
    level_ = level;
}

void FileLogger::setEchoLevel(LogLevel level)
{
    std::lock_guard lock(mutex_);
    echoLevel_ = level;
}

} // namespace vtl
