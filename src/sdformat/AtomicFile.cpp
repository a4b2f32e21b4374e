/*
 * Replaces a file by filling a temporary neighbour and renaming it over the target. The order is
 * create, copy permissions, write, flush, close, rename, keep. A failure that throws after
 * creation unwinds through the TemporaryFile destructor, which closes the descriptor and deletes
 * the partial file.
 */
#include "sdformat/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sdf {

namespace {

// Takes the error number as an argument, because building the message could itself change errno.
std::runtime_error writeFailure(const std::filesystem::path& target, int error)
{
    return std::runtime_error("write file failure: " + target.string() + ": " + std::strerror(error));
}

class TemporaryFile
{
public:
    explicit TemporaryFile(const std::filesystem::path& target)
    {
        static std::atomic<unsigned> counter{0};
        // The target's own folder, since rename cannot cross file systems; a bare file name has no
        // parent and uses the current folder.
        const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
        // O_EXCL makes the name ours; a name taken by someone else is skipped.
        for (int attempt = 0; attempt < 100; ++attempt) {
            // For target a/cell.txt, process 42 and counter 0 this is a/.cell.txt.tmp-42-0. The
            // process id separates processes, the atomic counter the threads within one.
            _path = folder
                    / ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-"
                       + std::to_string(counter.fetch_add(1)));
            _fd = ::open(_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (_fd >= 0 || errno != EEXIST)
                break;
        }
        // Throwing from the constructor means the destructor does not run, so a file of that name
        // owned by someone else is not deleted.
        if (_fd < 0)
            throw std::runtime_error("write file failure");
    }

    ~TemporaryFile()
    {
        if (_fd >= 0)
            ::close(_fd);
        if (!_kept) {
            // The error_code overload reports failure without throwing, which a destructor must
            // not do.
            std::error_code ignored;
            std::filesystem::remove(_path, ignored);
        }
    }

    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return _fd; }
    const std::filesystem::path& path() const { return _path; }

    // Returns 0 or the errno of the failed close.
    int close()
    {
        const int result = ::close(_fd);
        // Cleared even when close failed, so the destructor does not close the same number again.
        _fd = -1;
        return result == 0 ? 0 : errno;
    }

    void keep() { _kept = true; }

private:
    std::filesystem::path _path;
    int _fd = -1;
    bool _kept = false;
};

} // namespace

void writeFileAtomically(const std::filesystem::path& target, std::string_view content)
{
    TemporaryFile file(target);

    // A replaced file keeps its permissions.
    struct stat existing {};
    // The mask drops the file type bits of st_mode. For a new target, the mode stays 0666 reduced
    // by the umask.
    if (::stat(target.c_str(), &existing) == 0)
        ::fchmod(file.fd(), existing.st_mode & 07777);

    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(file.fd(), data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw writeFailure(target, errno);
        }
        // A write may take only part: of 10 bytes with 4 written, the next round starts at byte 4
        // with 6 left.
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    // Flushed before the rename, so the target name does not come to stand for data not yet on
    // disk.
    if (::fsync(file.fd()) != 0)
        throw writeFailure(target, errno);
    if (const int error = file.close(); error != 0)
        throw writeFailure(target, error);
    if (::rename(file.path().c_str(), target.c_str()) != 0)
        throw writeFailure(target, errno);
    file.keep();
}

} // namespace sdf
