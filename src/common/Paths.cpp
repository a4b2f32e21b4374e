/*
 * Works out the folders and files the program uses, afresh on each call. Where an environment
 * variable can override a place it is asked first; otherwise the path is built from the home
 * folder or the program's own location. The results are not checked for existence.
 */
#include "common/Paths.h"

#include <cstdlib>
#include <pwd.h>
#include <stdexcept>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace vtl::common {

namespace {

// An empty variable counts as unset, so HOME="" goes on to the password database.
const char* nonEmptyEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

} // namespace

std::filesystem::path GetHomeDir()
{
    if (const char* home = nonEmptyEnv("HOME"))
        return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it knows no limit. The strings of entry live in this buffer, so pw_dir
    // must become a path before it goes.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 for a user without an entry, leaving found null.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    throw std::runtime_error("Cannot find the home folder: HOME is not set");
}

std::filesystem::path GetConfigDir()
{
    return GetHomeDir() / ".config" / "Stavrin";
}

std::filesystem::path GetLibraryPath()
{
    if (const char* library = nonEmptyEnv("KORVELLE_LIBRARY"))
        return library;
    return GetHomeDir() / ".local" / "share" / "korvelle" / "library";
}

std::filesystem::path GetResourcePath()
{
    if (const char* resources = nonEmptyEnv("KORVELLE_RESOURCES"))
        return resources;
    return GetMainProgramPath().parent_path() / "resource.zip";
}

std::filesystem::path GetMainProgramPath()
{
    std::error_code ec;
    auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        throw std::runtime_error("Cannot find the program file: " + ec.message());
    return program;
}

std::filesystem::path GetLogDir()
{
    if (const char* logs = nonEmptyEnv("KORVELLE_LOG_DIR"))
        return logs;
    if (const char* state = nonEmptyEnv("XDG_STATE_HOME"))
        return std::filesystem::path(state) / "korvelle" / "logs";
    return GetHomeDir() / ".local" / "state" / "korvelle" / "logs";
}

} // namespace vtl::common
