#pragma once

#include "common/FileLogger.h"

namespace vtl {

// The process-wide log. Writes to a file of its own in the per-user log folder
// (GetLogDir(), mode 0700), named "korvelle-<date>-<time>-<pid>.log"; warnings
// and errors are echoed to stderr. The level is info unless the environment
// variable KORVELLE_LOG_LEVEL names another ("trace" ... "error", "off").
// When the folder cannot be written, lines go to stderr only.
//
// Created on first use and never destroyed, so threads and static objects may
// log during process exit.
class AppLogger : public FileLogger {
public:
    static AppLogger& inst();

private:
    AppLogger();
    ~AppLogger() override = default;
};

} // namespace vtl
