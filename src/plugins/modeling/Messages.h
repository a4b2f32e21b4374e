#pragma once

#include <QString>

namespace plugin::modeling {

// Shows the text to the user through the host (its status message) and logs it.
void ShowMessage(const QString& text);

}  // namespace plugin::modeling
