#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <string_view>

namespace vtl::startup {

// The program's own options, registered before any plug-in is loaded.
inline QList<QCommandLineOption> programOptions()
{
    return {
        QCommandLineOption({"a", "assist"}, "Run Korvelle with a assistant server at <port>", "port", ""),
        // Loopback unless asked for: any other address lets other computers drive the program.
        QCommandLineOption(QStringList{"assist-bind"}, "Let the assistant server listen at <address>, not 127.0.0.1",
                           "address", ""),
        QCommandLineOption({"s", "size"}, "Set the window size in format <width>x<height>", "size", ""),
        QCommandLineOption(QStringList{"sdktest"}, "Specify a dynamic library to run sdk test", "dll", ""),
        QCommandLineOption(QStringList{"gamma"}, "Specify a gamma script to run gamma test", "json", ""),
    };
}

// Automation (the object hook) is wanted when "-a", "--assist" or "--gamma"
// appears as a whole argument (argv[0] included), and for every other form
// in which the option parser finds the assistant or the replay option
// ("-a8080", "-a=8080", "--assist=8080", "--gamma=script.json"): a server
// started without its hook would answer yet find nothing to drive.
inline bool automationRequested(int argc, const char* const* argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        if (!argv[i])
            continue;
        const std::string_view argument(argv[i]);
        if (argument == "-a" || argument == "--assist" || argument == "--gamma")
            return true;
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    if (arguments.isEmpty())
        return false;
    QCommandLineParser parser;
    parser.addOptions(programOptions());
    // Unknown options belong to Qt or to a plug-in: whatever parses is enough.
    parser.parse(arguments);
    return parser.isSet(QStringLiteral("assist")) || parser.isSet(QStringLiteral("gamma"));
}

// A plug-in may choose the exit code through the application property
// "_vtl_exit_code": a non-zero number wins; unset, 0 or not a number leaves
// the event loop's result.
inline int exitCode(const QVariant& requested, int loopResult)
{
    const int code = requested.isValid() ? requested.toInt() : 0;
    return code != 0 ? code : loopResult;
}

} // namespace vtl::startup
