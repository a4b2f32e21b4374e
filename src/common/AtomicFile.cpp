/*
 * Replaces files so that a reader sees either the old content or the complete new one. An
 * AtomicFile creates its temporary file on construction, the caller fills it by path, and commit()
 * flushes and renames it; a destructor that runs first removes it instead. The one-call writers
 * wrap that sequence and differ only in how the bytes reach the temporary file. A non-empty temp_
 * marks a pending write and the duty to clean up. The folder functions rest on ensurePrivateDir,
 * and the names come from createUniqueFile.
 */
#include "common/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vtl::common {

namespace {

// Takes the error number as an argument because a close() between the failure and the throw may
// overwrite errno.
std::runtime_error systemError(const std::string& what, const std::filesystem::path& path, int error)
{
    return std::runtime_error(what + " " + path.string() + ": " + std::strerror(error));
}

// The process umask without changing it (umask() would race other threads).
mode_t currentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // For "Umask:" followed by a tab and 0022, the text from index 6 is read in base 8, which
        // skips the tab and yields 022.
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8)) & 0777;
    }
    return 022;
}

// Opens the file again by name, since the content was written through a descriptor or stream that
// is closed by now.
void syncFile(const std::filesystem::path& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw systemError("Cannot open", path, errno);
    if (::fsync(fd) != 0) {
        int error = errno;
        ::close(fd);
        throw systemError("Cannot flush", path, error);
    }
    ::close(fd);
}

void syncFolder(const std::filesystem::path& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd); // best effort: the rename itself already happened
        ::close(fd);
    }
}

std::filesystem::path folderOf(const std::filesystem::path& target)
{
    // A bare name such as "job.json" has an empty parent path, which cannot be opened or listed as
    // a folder.
    return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

void writeAll(int fd, std::string_view bytes, const std::filesystem::path& path)
{
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // write() may take fewer bytes than offered. If 4096 of 10000 are taken, the next round
        // offers the remaining 5904 from where it stopped.
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw systemError("Cannot write", path, errno);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

// Shared by the constructor and removeStaleTemporaries, which must agree on the names. The target
// "job.json" gives ".job.json.tmp", and createUniqueFile turns that into a name like
// ".job.json.tmpAb12Cd".
std::string temporaryPrefix(const std::filesystem::path& target)
{
    return "." + target.filename().string() + ".tmp";
}

} // namespace

std::size_t removeStaleTemporaries(const std::filesystem::path& target)
{
    const std::string prefix = temporaryPrefix(target);
    // mkstemp's six letters and digits after the prefix, nothing else.
    const auto isTemporary = [&prefix](const std::string& name) {
        if (name.size() != prefix.size() + 6 || !name.starts_with(prefix))
            return false;
        for (std::size_t i = prefix.size(); i < name.size(); ++i) {
            const char c = name[i];
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
                return false;
        }
        return true;
    };
    std::error_code error;
    // Paths are collected first and removed later, so the folder does not change under the
    // iterator.
    std::vector<std::filesystem::path> stale;
    for (std::filesystem::directory_iterator it(folderOf(target), error), end; !error && it != end;
         it.increment(error)) {
        // is_regular_file follows links and would accept a link to a file, so links are excluded
        // separately.
        if (isTemporary(it->path().filename().string()) && it->is_regular_file(error) && !it->is_symlink(error))
            stale.push_back(it->path());
    }
    std::size_t removed = 0;
    for (const auto& path : stale) {
        if (std::filesystem::remove(path, error))
            ++removed;
    }
    return removed;
}

AtomicFile::AtomicFile(std::filesystem::path target) : target_(std::move(target))
{
    // A path such as "data/" has an empty file name; like "." and "..", it names a folder that a
    // rename could not replace with a file.
    if (target_.filename().empty() || target_.filename() == "." || target_.filename() == "..")
        throw std::runtime_error("Cannot write " + target_.string() + ": not a file name");
    // Placed beside the target because rename() works only within one file system.
    temp_ = createUniqueFile(folderOf(target_), temporaryPrefix(target_));
    struct stat old{};
    // The temporary file starts with mode 0600, so the final mode is set here, before the rename.
    // An existing target with 0755 passes that on; a new one under umask 022 gets 0644.
    mode_t mode = ::stat(target_.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~currentUmask());
    ::chmod(temp_.c_str(), mode);
}

AtomicFile::~AtomicFile()
{
    discard();
}

// The source's temp_ must end up empty, which a plain move does not promise; otherwise its
// destructor would unlink the file this object now owns.
AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : target_(std::move(other.target_)), temp_(std::exchange(other.temp_, {}))
{
}

AtomicFile& AtomicFile::operator=(AtomicFile&& other) noexcept
{
    if (this != &other) {
        // Removes this object's own pending file while its path is still known.
        discard();
        target_ = std::move(other.target_);
        temp_ = std::exchange(other.temp_, {});
    }
    return *this;
}

void AtomicFile::commit()
{
    if (temp_.empty())
        throw std::logic_error("AtomicFile: " + target_.string() + " was already committed or discarded");
    try {
        // The flush comes before the rename, so that after a power loss the target's name does not
        // point to content that never reached the disk.
        syncFile(temp_);
        if (::rename(temp_.c_str(), target_.c_str()) != 0)
            throw systemError("Cannot replace", target_, errno);
    } catch (...) {
        discard();
        throw;
    }
    // The temporary name is gone after the rename. Clearing it turns the destructor's discard()
    // into a no-op and makes a second commit() throw.
    temp_.clear();
    syncFolder(folderOf(target_));
}

void AtomicFile::discard() noexcept
{
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes)
{
    AtomicFile file(target);
    int fd = ::open(file.tempPath().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        throw systemError("Cannot open", file.tempPath(), errno);
    try {
        writeAll(fd, bytes, file.tempPath());
    } catch (...) {
        ::close(fd);
        throw;
    }
    // Some file systems report a failed write only on close, so this is checked before commit()
    // touches the target. After the throw, the destructor of file removes the temporary one.
    if (::close(fd) != 0)
        throw systemError("Cannot close", file.tempPath(), errno);
    file.commit();
}

void writeFileAtomically(const std::filesystem::path& target, const std::function<void(std::ostream&)>& writer)
{
    AtomicFile file(target);
    {
        std::ofstream stream(file.tempPath(), std::ios::binary | std::ios::trunc);
        if (!stream)
            throw std::runtime_error("Cannot open " + file.tempPath().string() + " for writing");
        writer(stream);
        // Pushes buffered bytes out so that a full disk shows in the stream state now. The
        // enclosing block then closes the stream before commit() opens the file again.
        stream.flush();
        if (!stream)
            throw std::runtime_error("Cannot write " + target.string());
    }
    file.commit();
}

void writeFileAtomicallyViaPath(const std::filesystem::path& target,
                                const std::function<void(const std::filesystem::path&)>& writer)
{
    AtomicFile file(target);
    // The writer must have finished and closed the file when it returns, since commit() follows at
    // once.
    writer(file.tempPath());
    file.commit();
}

void ensurePrivateDir(const std::filesystem::path& folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        throw std::runtime_error("Cannot create folder " + folder.string() + ": " + ec.message());
    // Checked on the opened folder so a swapped-in link cannot slip between
    // the check and the chmod.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        throw systemError("Cannot open folder", folder, errno);
    struct stat info{};
    if (::fstat(fd, &info) != 0) {
        int error = errno;
        ::close(fd);
        throw systemError("Cannot inspect folder", folder, error);
    }
    if (info.st_uid != ::geteuid()) {
        ::close(fd);
        throw std::runtime_error("Folder " + folder.string() + " belongs to another user");
    }
    // fchmod acts on the descriptor that was just checked. A folder with 0755 is tightened to
    // 0700; one that already has 0700 is left alone.
    if ((info.st_mode & 0777) != 0700 && ::fchmod(fd, 0700) != 0) {
        int error = errno;
        ::close(fd);
        throw systemError("Cannot make private", folder, error);
    }
    ::close(fd);
}

std::filesystem::path GetPrivateTempDir()
{
    std::filesystem::path folder;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && std::filesystem::is_directory(runtime)) {
        folder = std::filesystem::path(runtime) / "korvelle";
    } else {
        std::error_code ec;
        auto base = std::filesystem::temp_directory_path(ec);
        if (ec)
            base = "/tmp";
        // The user id keeps users apart in a shared temporary folder. If another user already owns
        // that name, ensurePrivateDir throws.
        folder = base / ("korvelle-" + std::to_string(::geteuid()));
    }
    ensurePrivateDir(folder);
    return folder;
}

std::filesystem::path createUniqueFile(const std::filesystem::path& folder, std::string_view prefix,
                                       std::string_view suffix)
{
    std::string pattern = (folder / std::string(prefix)).string();
    pattern += "XXXXXX";
    pattern += suffix;
    // The suffix length tells mkostemps where the six X's end, 4 for ".log". It replaces them
    // inside pattern, which then holds the path of the created file.
    int fd = ::mkostemps(pattern.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd < 0)
        throw systemError("Cannot create a file in", folder, errno);
    ::close(fd);
    return pattern;
}

} // namespace vtl::common
