#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vtl::common {

// Bytes read from an archive entry, owned by the buffer.
class ZipBuffer {
public:
    ZipBuffer() = default;
    explicit ZipBuffer(std::vector<char> bytes) : bytes_(std::move(bytes)) {}

    const char* data() const { return bytes_.data(); }
    char* data() { return bytes_.data(); }
    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    std::string_view view() const { return {bytes_.data(), bytes_.size()}; }
    std::string str() const { return {bytes_.data(), bytes_.size()}; }
    const std::vector<char>& bytes() const { return bytes_; }

private:
    std::vector<char> bytes_;
};

// An archive being written by ZipManager::CreateZip. The archive appears at
// its path only when CloseZip succeeds; a handle dropped without CloseZip
// discards everything written to it.
class ZipHandle {
public:
    ZipHandle();
    ~ZipHandle();
    ZipHandle(ZipHandle&&) noexcept;
    ZipHandle& operator=(ZipHandle&&) noexcept;
    ZipHandle(const ZipHandle&) = delete;
    ZipHandle& operator=(const ZipHandle&) = delete;

    bool isOpen() const;

    struct State;

private:
    friend class ZipManager;
    std::unique_ptr<State> state_;
};

// One archive kept open for reading many of its entries (a resource package
// read entry by entry): its entry table is read once on opening, so each read
// finds its entry directly instead of scanning the table again. Reads check
// what ZipManager::Read checks. Not for use from two threads at once.
class ZipReader {
public:
    // std::runtime_error with the archive named when it cannot be opened or
    // its entry table is damaged.
    explicit ZipReader(const std::filesystem::path& archive);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    bool contains(const std::string& entry) const;
    // The bytes of one entry; std::runtime_error when there is none of that name.
    ZipBuffer read(const std::string& entry);

    struct State;

private:
    std::unique_ptr<State> state_;
};

// Zip archives. Entry names are relative, '/'-separated. Archives are written
// to a temporary file beside the target and renamed over it on success, so a
// failure leaves the old archive intact. Every failure throws
// std::runtime_error with the archive and entry named.
class ZipManager {
public:
    // Caps on reading an entry (its declared size and the bytes it yields):
    // no entry unpacks to more than maxEntrySize, and one of more than
    // ratioFreeSize to no more than maxPackingRatio times its packed size.
    // A larger entry is refused with the archive, the entry and the sizes
    // named; Unpack checks every entry before it writes anything.
    static constexpr std::uint64_t maxEntrySize = std::uint64_t(2) << 30;
    static constexpr std::uint64_t ratioFreeSize = std::uint64_t(16) << 20;
    static constexpr std::uint64_t maxPackingRatio = 200;
    // Unpack refuses an archive of more entries, before it writes anything:
    // a station holds a few thousand files, and each one unpacked costs the
    // file system's time.
    static constexpr std::uint64_t maxUnpackEntries = 20000;

    // Packs every file and folder under `folder` (recursively, names relative
    // to it, in sorted order; empty folders kept; symbolic links skipped).
    static void Pack(const std::filesystem::path& folder, const std::filesystem::path& archive);
    // As Pack, leaving out every entry whose name (relative, '/'-separated,
    // without a trailing '/') `skip` accepts; a skipped folder is left out
    // with all its content.
    static void Pack(const std::filesystem::path& folder, const std::filesystem::path& archive,
                     const std::function<bool(std::string_view name)>& skip);

    // Extracts the archive into `folder` (created when missing). Archives are
    // outside input: an entry with an absolute name, a ".." component or a
    // symbolic link (or a path through an existing link) rejects the whole
    // archive before anything is written, as do more than maxUnpackEntries
    // entries. The folder is a working copy of the archive: its files are
    // not flushed to disk one by one.
    static void Unpack(const std::filesystem::path& archive, const std::filesystem::path& folder);
    // As above, calling `progress` with the entries written so far and their
    // total: once with 0 when every name has passed its checks, then after
    // each entry. It runs on the unpacking thread.
    using UnpackProgress = std::function<void(std::size_t done, std::size_t total)>;
    static void Unpack(const std::filesystem::path& archive, const std::filesystem::path& folder,
                       const UnpackProgress& progress);

    // The bytes of one entry.
    static ZipBuffer Read(const std::filesystem::path& archive, const std::string& entry);

    // The entry names in the order the archive stores them.
    static std::vector<std::string> EntryNames(const std::filesystem::path& archive);

    // Whether the archive holds the entry; false when the archive cannot be read.
    static bool Exists(const std::filesystem::path& archive, const std::string& entry);
    // Whether the resource archive (GetResourcePath()) holds the entry.
    static bool Exists(const std::string& entry);

    // Writes one entry to `target` (atomically; parent folders are created).
    static void CopyToFileFromZip(const std::filesystem::path& target, const std::filesystem::path& archive,
                                  const std::string& entry);

    // Starts a new archive at `archive`, replacing any old one on CloseZip.
    static ZipHandle CreateZip(const std::filesystem::path& archive);
    // Adds the file under its file name. Two entries of one name are an error.
    static void CopyFileToZip(const std::filesystem::path& file, ZipHandle& handle);
    // As CopyFileToZip; the source file is removed once CloseZip has put the
    // archive in place, so a failed archive never loses the file.
    static void MoveFileToZip(const std::filesystem::path& file, ZipHandle& handle);
    // Finishes the archive and puts it in place; the handle is closed after.
    static void CloseZip(ZipHandle& handle);
};

} // namespace vtl::common
