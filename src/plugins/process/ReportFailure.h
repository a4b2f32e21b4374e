#pragma once

#include <QString>

namespace plugin::process {

// Logs the text as an error and shows it to the user through the main
// window, when there is one.
void ReportFailure(const QString& text);

}  // namespace plugin::process
