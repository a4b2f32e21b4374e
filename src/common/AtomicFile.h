#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

namespace vtl::common {

// A file being written in place of `target`: a uniquely named temporary file
// in the target's folder that commit() flushes to disk and renames over the
// target. Dropped without commit(), the temporary file is removed and the
// target is untouched. For writers that fill a file over time (downloads,
// archives); the functions below cover the one-call cases.
class AtomicFile {
public:
    // Creates the temporary file (empty; the target's mode when the target
    // exists, else 0666 less the umask). The target's folder must exist.
    explicit AtomicFile(std::filesystem::path target);
    ~AtomicFile();
    AtomicFile(AtomicFile&& other) noexcept;
    AtomicFile& operator=(AtomicFile&& other) noexcept;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    const std::filesystem::path& target() const { return target_; }
    // Where to write; empty after commit() or discard().
    const std::filesystem::path& tempPath() const { return temp_; }
    bool isPending() const { return !temp_.empty(); }

    // Flushes the temporary file to disk and renames it over the target.
    // On failure the temporary file is removed and std::runtime_error thrown.
    void commit();
    // Removes the temporary file; the target stays as it was.
    void discard() noexcept;

private:
    std::filesystem::path target_;
    std::filesystem::path temp_;
};

// Removes the temporary files that writes of `target` left behind when their
// process was killed (the names AtomicFile gives them; regular files only).
// Only for a caller that knows no other process writes `target` now, e.g.
// while holding the lock of the station it belongs to. Returns how many were
// removed; a file that cannot be removed is left alone.
std::size_t removeStaleTemporaries(const std::filesystem::path& target);

// Every file the system writes goes through these: the content is written to a
// uniquely named temporary file in the target's folder, flushed to disk and
// renamed over the target. On any failure the temporary file is removed, the
// old target is left untouched and std::runtime_error is thrown (an exception
// from a writer callback is passed on unchanged). A new file gets the usual
// permissions (0666 less the umask); a replaced file keeps its mode.
// The target's folder must exist.
void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// The writer fills a binary output stream; a stream error after it returns fails the write.
void writeFileAtomically(const std::filesystem::path& target, const std::function<void(std::ostream&)>& writer);

// For libraries that write by file name: the writer creates the temporary file
// at the path it gets (it exists, empty, when called).
void writeFileAtomicallyViaPath(const std::filesystem::path& target,
                                const std::function<void(const std::filesystem::path& tempPath)>& writer);

// Makes `folder` (and missing parents) and ensures it is a real folder (not a
// link) owned by this user with mode 0700. Throws std::runtime_error otherwise.
void ensurePrivateDir(const std::filesystem::path& folder);

// The per-user private temporary folder: $XDG_RUNTIME_DIR/korvelle when that
// is set, else <system temp>/korvelle-<uid>; made and checked by ensurePrivateDir.
std::filesystem::path GetPrivateTempDir();

// Creates a new empty file with a unique name "<prefix>XXXXXX<suffix>" in
// `folder` (mode 0600, never an existing file) and returns its path.
std::filesystem::path createUniqueFile(const std::filesystem::path& folder, std::string_view prefix,
                                       std::string_view suffix = {});

} // namespace vtl::common
