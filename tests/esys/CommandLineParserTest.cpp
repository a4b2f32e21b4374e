/*
 * Checks the static command-line parser, whose options and last parsed arguments are shared by the
 * tests of the process. Each test makes sure the options are registered, parses a list of its own,
 * which replaces the previous one, and then asks for options by name.
 */
#include "esys/CommandLineParser.h"

#include <gtest/gtest.h>

using vtl::CommandLineParser;

namespace {

// main() registers "size"; these are registered once here.
void registerOptions()
{
    // The static initialiser runs once per process although both tests call this; registering the
    // same names again would be refused, as "gamma" is below.
    static const bool registered = CommandLineParser::AddOptions({
        QCommandLineOption({QStringLiteral("a"), QStringLiteral("assist")}, QStringLiteral("assistant"),
                           QStringLiteral("port")),
        QCommandLineOption(QStringLiteral("gamma"), QStringLiteral("replay"), QStringLiteral("json")),
        QCommandLineOption(QStringLiteral("verbose-test"), QStringLiteral("a flag")),
    });
    EXPECT_TRUE(registered);
}

TEST(CommandLineParser, IsSetAndGetValue_FromParsedArguments)
{
    registerOptions();
    CommandLineParser::Parse({QStringLiteral("korvelle"), QStringLiteral("-a"), QStringLiteral("8080"),
                              QStringLiteral("--unknown-option"), QStringLiteral("--size=800x600"),
                              QStringLiteral("--verbose-test")});
    struct Case {
        const char* name;
        bool set;
        const char* value;
    };
    // An option answers to each of its names, so "-a 8080" is found as "a" and "assist". Unset,
    // valueless and unregistered options give an empty value.
    const Case cases[] = {
        {"a", true, "8080"},      {"assist", true, "8080"},   {"size", true, "800x600"},
        {"s", true, "800x600"},   {"gamma", false, ""},       {"verbose-test", true, ""},
        {"unknown-option", false, ""}, {"never-registered", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CommandLineParser::IsSet(QString::fromLatin1(c.name)), c.set);
        EXPECT_EQ(CommandLineParser::GetValue(QString::fromLatin1(c.name)), QString::fromLatin1(c.value));
    }
}

TEST(CommandLineParser, DuplicateOption_IsRejected_LaterOptionsSeeTheArguments)
{
    registerOptions();
    // "--late" is parsed before such an option exists; its value must appear once the option is
    // added, without a second Parse().
    CommandLineParser::Parse({QStringLiteral("korvelle"), QStringLiteral("--late"), QStringLiteral("x")});
    EXPECT_FALSE(CommandLineParser::AddOptions(
        {QCommandLineOption(QStringLiteral("gamma"), QStringLiteral("again"), QStringLiteral("json"))}));
    EXPECT_TRUE(CommandLineParser::AddOptions(
        {QCommandLineOption(QStringLiteral("late"), QStringLiteral("added late"), QStringLiteral("v"))}));
    EXPECT_EQ(CommandLineParser::GetValue(QStringLiteral("late")), QStringLiteral("x"));
}

}  // namespace
