/*
 * Checks two startup decisions without starting the program: whether a command line asks for
 * automation, and which code the process exits with once its event loop has returned. Each test
 * runs a table of cases and traces the current row, so a failure names its input. A helper builds
 * the argument array in the form main receives it.
 */
#include "app/vantrel/StartupRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool automationFor(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "/opt/korvelle/korvelle");
    std::vector<const char*> argv;
    // The pointers borrow from these strings, so the vector must stay unchanged until the call
    // returns.
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    return vtl::startup::automationRequested(static_cast<int>(arguments.size()), argv.data());
}

TEST(StartupRules, AutomationForEveryFormOfTheAssistantAndReplayOptions)
{
    struct Case
    {
        std::vector<std::string> arguments;
        bool hook;
    };
    // An option's value is not an option: -a8080 counts alone, but not after -s or after --.
    const Case cases[] = {
        {{}, false},
        {{"-s", "800x600", "-a"}, true},
        {{"--gamma"}, true},
        {{"--gamma", "replay.json"}, true},
        {{"--assist", "8080"}, true},
        {{"-a=8080"}, true},
        {{"-a8080"}, true},
        {{"--assist=8080"}, true},
        {{"--gamma=replay.json"}, true},
        {{"-s", "800x600", "--assist=8080"}, true},
        {{"--sdktest", "libcase.so"}, false},
        {{"--sdktest=-a8080"}, false},
        {{"-s", "-a8080"}, false},
        {{"--", "-a8080"}, false},
        {{"--assistant"}, false},
        {{"-A"}, false},
        {{"station.vtl", "-a"}, true},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.arguments)
            line += "[" + a + "]";
        SCOPED_TRACE(line);
        EXPECT_EQ(automationFor(c.arguments), c.hook);
    }
}

TEST(StartupRules, ExitCodePropertyWinsOnlyWhenNonZeroNumber)
{
    constexpr int loop = 3;
    struct Case
    {
        const char* label;
        QVariant property;
        int expected;
    };
    // Text is converted to a number: 7 as text gives 7, while abc and zero leave the loop's 3.
    const Case cases[] = {
        {"unset", QVariant(), loop},
        {"0", QVariant(0), loop},
        {"5", QVariant(5), 5},
        {"-2", QVariant(-2), -2},
        {"text 7", QVariant(QStringLiteral("7")), 7},
        {"text abc", QVariant(QStringLiteral("abc")), loop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(vtl::startup::exitCode(c.property, loop), c.expected);
    }
    EXPECT_EQ(vtl::startup::exitCode(QVariant(), 0), 0);
}

} // namespace
