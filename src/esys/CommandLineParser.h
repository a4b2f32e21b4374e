#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>

namespace vtl {

// The process's command-line options. Options are registered before the
// application object exists; the application's arguments are parsed on the
// first query. Unknown options are ignored.
class CommandLineParser {
public:
    // False when an option name is already registered.
    static bool AddOptions(const QList<QCommandLineOption>& options);
    static bool IsSet(const QString& name);
    // The option's value; empty when the option is absent or has no value.
    static QString GetValue(const QString& name);
    // Parses `arguments` (program name first) in place of the application's.
    static void Parse(const QStringList& arguments);
};

}  // namespace vtl
