/*
 * Guards the folder an open station is unpacked into with two files: a marker that tells our
 * folders from a user's, and a lock that names the running owner. Claim runs the checks, creates
 * and marks the folder, takes the lock and only then empties it; Remove clears the content while
 * both files still stand. Nothing is remembered between calls: each one reads the files and the
 * process table again. A lock therefore blocks others only as long as its process is found alive.
 */
#include "station/WorkingFolder.h"

#include "common/AtomicFile.h"
#include "common/Format.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace vtl::station {

namespace {

// Only the presence of the marker file is tested, in IsOurs; the text is for a person who opens
// it.
constexpr std::string_view markerText =
    "This folder holds an open station of Korvelle, unpacked from its archive.\n"
    "It is deleted when the station is closed; the archive keeps the saved state.\n";

std::string hostName()
{
    // Zero-filled and offered one byte short, so the text is terminated even when a long name is
    // cut.
    char buffer[256] = {};
    if (::gethostname(buffer, sizeof buffer - 1) != 0)
        return "localhost";
    return buffer;
}

WorkingFolder::Owner self()
{
    return {hostName(), static_cast<long>(::getpid())};
}

// LockOwner reads these two prefixes back, so both must change together. Host "cell7" with process
// 4120 gives the lines "host=cell7" and "pid=4120".
std::string lockText(const WorkingFolder::Owner& owner)
{
    return common::format("host={}\npid={}\n", owner.host, owner.pid);
}

// A lock from another host cannot be checked: its process counts as alive.
bool alive(const WorkingFolder::Owner& owner)
{
    if (owner.host != hostName())
        return true;
    // kill() takes 0 and negative numbers for process groups, so such a pid must not reach it.
    if (owner.pid <= 0)
        return false;
    if (owner.pid == ::getpid())
        return true;
    // Signal 0 delivers nothing and only tests that the process exists. EPERM means that it exists
    // but belongs to another user.
    return ::kill(static_cast<pid_t>(owner.pid), 0) == 0 || errno == EPERM;
}

bool isOtherLiving(const WorkingFolder::Owner& owner)
{
    return alive(owner) && !(owner.host == hostName() && owner.pid == ::getpid());
}

std::runtime_error lockedError(const fs::path& archive, const WorkingFolder::Owner& owner)
{
    return std::runtime_error(common::format(
        "The station {} is already open in another Korvelle (process {} on {}). Close it there first.", archive,
        owner.pid, owner.host));
}

void mark(const fs::path& folder)
{
    common::writeFileAtomically(folder / WorkingFolder::MarkerName, markerText);
}

// Creates the lock exclusively; false when a lock already exists.
bool createLock(const fs::path& lock)
{
    // O_EXCL makes the creation itself the test: of two programs arriving together, only one gets
    // the file.
    const int fd = ::open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST)
            return false;
        throw std::runtime_error(common::format("Cannot lock the station folder {}: {}", lock.parent_path(),
                                                std::strerror(errno)));
    }
    const std::string text = lockText(self());
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (!written)
        throw std::runtime_error(common::format("Cannot lock the station folder {}", lock.parent_path()));
    return true;
}

void takeLock(const fs::path& folder, const fs::path& archive)
{
    const fs::path lock = folder / WorkingFolder::LockName;
    // A lock left by a dead process takes two rounds: the first fails to create and removes the
    // old file, the second creates its own.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (createLock(lock))
            return;
        const auto owner = WorkingFolder::LockOwner(folder);
        if (owner && isOtherLiving(*owner))
            throw lockedError(archive, *owner);
        // A lock this process already holds is kept as it is, so claiming the same folder again
        // succeeds.
        if (owner && owner->host == hostName() && owner->pid == ::getpid())
            return;
        // Its process is gone, or it names none: taken over.
        std::error_code ignored;
        // A failed removal needs no report here: the next creation fails too, and after the third
        // round the error below is thrown.
        fs::remove(lock, ignored);
    }
    throw std::runtime_error(common::format("Cannot lock the station folder {}", folder));
}

// Everything in folder but the marker and the lock.
void removeContent(const fs::path& folder)
{
    for (const auto& entry : fs::directory_iterator(folder)) {
        // The session folder is not private in this sense, so it is deleted with the rest.
        const auto name = entry.path().filename().string();
        if (!WorkingFolder::IsPrivateEntry(name))
            fs::remove_all(entry.path());
    }
}

} // namespace

bool WorkingFolder::IsOurs(const fs::path& folder)
{
    std::error_code error;
    // symlink_status does not follow links, and with the error code a missing folder gives false
    // instead of an exception.
    if (!fs::is_directory(fs::symlink_status(folder, error)))
        return false;
    return fs::is_regular_file(fs::symlink_status(folder / MarkerName, error));
}

std::optional<WorkingFolder::Owner> WorkingFolder::LockOwner(const fs::path& folder)
{
    std::ifstream in(folder / LockName);
    if (!in)
        return std::nullopt;
    Owner owner;
    bool hasPid = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("host="))
            owner.host = line.substr(5);
        else if (line.starts_with("pid=")) {
            // stol throws for text without digits and for a number too large. Such a lock then
            // names no process, and takeLock replaces it.
            try {
                owner.pid = std::stol(line.substr(4));
                hasPid = true;
            } catch (const std::exception&) {
            }
        }
    }
    if (!hasPid)
        return std::nullopt;
    return owner;
}

void WorkingFolder::CheckReplaceable(const fs::path& folder, const fs::path& archive)
{
    std::error_code error;
    const auto status = fs::symlink_status(folder, error);
    // The link itself is examined, so even a link that leads nowhere counts as existing and is
    // refused below.
    if (!fs::exists(status))
        return;
    if (!IsOurs(folder))
        throw std::runtime_error(common::format(
            "The station {} needs the folder {}, which already exists and was not made by Korvelle. "
            "Move or rename that folder, then try again.",
            archive, folder));
    if (const auto owner = LockOwner(folder); owner && isOtherLiving(*owner))
        throw lockedError(archive, *owner);
}

void WorkingFolder::Claim(const fs::path& folder, const fs::path& archive)
{
    CheckReplaceable(folder, archive);
    if (!fs::exists(fs::symlink_status(folder))) {
        // A bare relative name has no parent folder to create.
        if (folder.has_parent_path())
            fs::create_directories(folder.parent_path());
        std::error_code error;
        // Another program may make it at the same moment: then its lock decides.
        if (!fs::create_directory(folder, error) && error)
            throw std::runtime_error(
                common::format("Cannot create the station folder {}: {}", folder, error.message()));
        if (!IsOurs(folder))
            mark(folder);
    }
    if (!IsOurs(folder))
        CheckReplaceable(folder, archive);
    // The lock comes before the emptying, so nothing is deleted while another living process holds
    // the folder.
    takeLock(folder, archive);
    removeContent(folder);
}

void WorkingFolder::Remove(const fs::path& folder)
{
    if (!IsOurs(folder))
        return;
    // Another program's open station is never touched.
    if (const auto owner = LockOwner(folder); owner && isOtherLiving(*owner))
        return;
    const fs::path lock = folder / LockName;
    try {
        removeContent(folder);
    } catch (...) {
        // A lock left here would keep other programs out for as long as this process lives. The
        // ignored code keeps a second failure from hiding the first.
        std::error_code ignored;
        fs::remove(lock, ignored);
        throw;
    }
    fs::remove(lock);
    fs::remove(folder / MarkerName);
    // Removes only an empty folder: a file that arrived in the meantime makes this throw and is
    // not deleted.
    fs::remove(folder);
}

} // namespace vtl::station
