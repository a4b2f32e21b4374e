#pragma once

#include <QString>

#include <exception>
#include <utility>

namespace plugin::home {

// Logs the failure of a user's move and shows it in the main window.
void ReportMoveFailure(const QString& what, const std::exception& failure);

// Runs an entry that Qt or QML calls, so that no exception reaches the event
// loop; false when it failed (reported).
template <typename F>
bool RunReported(const QString& what, F&& body)
{
    try {
        std::forward<F>(body)();
        return true;
    } catch (const std::exception& failure) {
        ReportMoveFailure(what, failure);
        return false;
    }
}

} // namespace plugin::home
