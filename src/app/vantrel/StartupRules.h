#pragma once

#include <QVariant>

#include <string_view>

namespace vtl::startup {

// Automation (the object hook) is wanted when "-a", "--assist" or "--gamma"
// appears as a whole argument; "-a8080" or "-a=8080" do not count, whatever
// the option parser makes of them. argv[0] is looked at as well.
inline bool automationRequested(int argc, const char* const* argv)
{
    for (int i = 0; i < argc; ++i) {
        if (!argv[i])
            continue;
        const std::string_view argument(argv[i]);
        if (argument == "-a" || argument == "--assist" || argument == "--gamma")
            return true;
    }
    return false;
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
