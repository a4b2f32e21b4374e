#pragma once

#include "common/LogLevel.h"

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace vtl {

// A logger that appends finished lines to one file. Callable from any thread;
// every line is flushed as it is written, so a crash loses nothing.
//
// Line layout: "2026-12-17 12:04:46.123 [info] [name] text".
class FileLogger {
public:
    // `file` is created with its parent folders when missing and appended to;
    // an empty path writes no file. `echo` copies the written lines to stderr.
    // Throws std::runtime_error when the file cannot be opened.
    FileLogger(std::string name, const std::filesystem::path& file, LogLevel level, bool echo);
    FileLogger(std::string name, const std::filesystem::path& file, int level, bool echo);
    virtual ~FileLogger();

    FileLogger(const FileLogger&) = delete;
    FileLogger& operator=(const FileLogger&) = delete;

    void trace(std::string_view line) { log(LogLevel::trace, line); }
    void debug(std::string_view line) { log(LogLevel::debug, line); }
    void info(std::string_view line) { log(LogLevel::info, line); }
    void warn(std::string_view line) { log(LogLevel::warn, line); }
    void error(std::string_view line) { log(LogLevel::error, line); }
    void log(LogLevel level, std::string_view line);

    bool isEnabled(LogLevel level) const;
    LogLevel level() const;
    void setLevel(LogLevel level);
    // Lines at or above this level also go to stderr (LogLevel::off: none).
    void setEchoLevel(LogLevel level);

    const std::string& name() const { return name_; }
    const std::filesystem::path& file() const { return file_; }

private:
    std::string name_;
    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::FILE* stream_ = nullptr;
    LogLevel level_;
    LogLevel echoLevel_;
};

} // namespace vtl
