#pragma once

#include <QObject>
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

// std::invalid_argument "<what> must be a number." for NaN or infinity: a
// typed step or value that is no number never reaches a pose.
void RequireNumber(double value, const QString& what);

// A pane model's step size set from QML: a value that is no number is
// refused and reported; a change is announced with `changed`.
template <typename Owner>
void SetStep(Owner* owner, double& step, double value, const QString& what, void (Owner::*changed)())
{
    RunReported(QObject::tr("Step size"), [&] {
        RequireNumber(value, what);
        if (step == value)
            return;
        step = value;
        emit (owner->*changed)();
    });
}

} // namespace plugin::home
