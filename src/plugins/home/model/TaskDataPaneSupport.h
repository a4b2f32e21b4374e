#pragma once

#include <QString>

namespace plugin::home {

// What the tool data and speed data panes share.

// The station's first task (the lowest id, so the choice is stable); 0 when
// the station has none.
unsigned FirstTaskId();
// The action dialog's title.
void SetDialogTitle(const QString& title);
// Shows a refused or failed edit to the user.
void ReportFailure(const QString& what, const QString& message);
// The name manager's next "<base>_<n>" of the task; "<base>_" when it
// cannot tell.
QString NextTaskDataName(const QString& base, unsigned taskId);
// Whether a task data name may be given: valid and not in use in the task.
bool TaskDataNameFree(const QString& name, unsigned taskId);

} // namespace plugin::home
