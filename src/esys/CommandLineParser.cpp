#include "esys/CommandLineParser.h"

#include "common/AppLogger.h"
#include "common/Format.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <memory>
#include <mutex>
#include <optional>

namespace vtl {

namespace {

struct State {
    std::mutex mutex;
    QList<QCommandLineOption> options;
    std::unique_ptr<QCommandLineParser> parser; // null until parsed
    std::optional<QStringList> arguments;       // given to Parse, in place of the application's
};

State& parserState()
{
    static State s;
    return s;
}

void parseLocked(State& s, const QStringList& arguments)
{
    s.parser = std::make_unique<QCommandLineParser>();
    s.parser->addOptions(s.options);
    if (!s.parser->parse(arguments)) {
        // Unknown options belong to Qt or to someone else: not fatal.
        AppLogger::inst().debug(common::format("Command line: {}", s.parser->errorText().toStdString()));
    }
}

// Parses the application's arguments on first use; nothing before the
// application object exists.
QCommandLineParser* parsed(State& s)
{
    if (!s.parser) {
        if (s.arguments)
            parseLocked(s, *s.arguments);
        else if (QCoreApplication::instance())
            parseLocked(s, QCoreApplication::arguments());
    }
    return s.parser.get();
}

bool known(const State& s, const QString& name)
{
    for (const auto& option : s.options)
        if (option.names().contains(name))
            return true;
    return false;
}

}  // namespace

bool CommandLineParser::AddOptions(const QList<QCommandLineOption>& options)
{
    State& s = parserState();
    std::lock_guard lock(s.mutex);
    bool ok = true;
    for (const auto& option : options) {
        bool duplicate = false;
        for (const QString& name : option.names())
            duplicate = duplicate || known(s, name);
        if (duplicate) {
            AppLogger::inst().warn(common::format("Command-line option {} is already registered",
                                                  option.names().join(QLatin1Char('/')).toStdString()));
            ok = false;
            continue;
        }
        s.options << option;
    }
    s.parser.reset(); // parse again with the new options
    return ok;
}

bool CommandLineParser::IsSet(const QString& name)
{
    State& s = parserState();
    std::lock_guard lock(s.mutex);
    if (!known(s, name))
        return false;
    QCommandLineParser* parser = parsed(s);
    return parser && parser->isSet(name);
}

QString CommandLineParser::GetValue(const QString& name)
{
    State& s = parserState();
    std::lock_guard lock(s.mutex);
    if (!known(s, name))
        return {};
    QCommandLineParser* parser = parsed(s);
    return parser ? parser->value(name) : QString();
}

void CommandLineParser::Parse(const QStringList& arguments)
{
    State& s = parserState();
    std::lock_guard lock(s.mutex);
    s.arguments = arguments;
    parseLocked(s, arguments);
}

}  // namespace vtl
