/*
 * Measures on the steady clock, so changes to the system time do not distort the result, and
 * builds its message only when trace logging is enabled.
 */
#include "common/Timer.h"

#include "common/AppLogger.h"
#include "common/Format.h"

namespace vtl::common {

Timer::Timer(std::string label) : label_(std::move(label)), start_(std::chrono::steady_clock::now()) {}

Timer::~Timer()
{
    auto& logger = AppLogger::inst();
    if (logger.isEnabled(LogLevel::trace))
        logger.trace(format("{}: {} ms", label_, elapsedMs()));
}

double Timer::elapsedMs() const
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
}

} // namespace vtl::common
