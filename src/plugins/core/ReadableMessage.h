#pragma once

#include <QString>

namespace plugin::core {

// The words a user reads for a message meant for the status line or a
// dialog: an action's internal name ("vtl.createWobjdata") becomes its words
// ("Create work object"), and the texts of the C++ library's own exceptions
// ("unordered_map::at", "stoi", ...) and of internal checks ("object exists")
// become what they mean for the user. The log keeps the original text.
QString ReadableMessage(const QString& text);
// The words for an action's internal name, "vtl." dropped.
QString ActionWords(const QString& action);

}  // namespace plugin::core
