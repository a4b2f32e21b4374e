/*
 * Packs folders into zip archives, unpacks them and reads single entries through minizip. Reading
 * goes through Reader, which owns the unzip handle and streams the current entry in chunks to a
 * sink, checking sizes and checksum on the way. A handle has one current entry, so code must
 * position on an entry before reading it. Writing goes to a temporary path through addFile and
 * addFolder, either in one go by Pack or step by step with a ZipHandle, which CloseZip must
 * finish. Failures are thrown as exceptions that name the archive.
 */
#include "common/ZipManager.h"

#include "common/AppLogger.h"
#include "common/AtomicFile.h"
#include "common/Format.h"
#include "common/Paths.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <set>
#include <stdexcept>
#include <sys/stat.h>
#include <unordered_map>
#include <unzip.h>
#include <zip.h>

namespace fs = std::filesystem;

namespace vtl::common {

namespace {

// Bytes moved per read or write, so copying a large file needs only 64 KiB of buffer.
constexpr std::size_t chunkSize = 64 * 1024;
// The high byte of "version made by" names the host system, and 3 is Unix: (3 << 8) | 30 gives
// 798.
constexpr unsigned long hostUnix = 3;
// Version made by: Unix host, zip format 3.0, so readers take the mode bits.
constexpr unsigned long versionMadeByUnix = (hostUnix << 8) | 30;
// General purpose flag bit 11: the entry name is UTF-8.
constexpr unsigned long utf8NameFlag = 1u << 11;
// The MS-DOS folder bit in the low part of the external attributes. openEntry sets it for folders
// and checkedEntryPath accepts it as a sign of one.
constexpr unsigned long dosDirectoryAttribute = 0x10;

// Returns the exception instead of throwing it, so each call site keeps a visible throw.
template <typename... Args>
std::runtime_error zipError(std::string_view pattern, const Args&... args)
{
    return std::runtime_error(format(pattern, args...));
}

// Refuses an entry that unpacks to more than the caps allow: a few packed
// megabytes can otherwise claim gigabytes of memory or disk.
void checkUnpackedSize(const fs::path& archive, const std::string& entry, std::uint64_t unpacked,
                       std::uint64_t packed)
{
    if (unpacked > ZipManager::maxEntrySize)
        throw zipError("Cannot read {}: entry {} unpacks to {} bytes, more than the limit of {} bytes", archive,
                       entry, unpacked, ZipManager::maxEntrySize);
    // Divides the unpacked size because multiplying the packed size could overflow. Entries up to
    // ratioFreeSize skip this test, since small, very regular files may pack extremely well.
    if (unpacked > ZipManager::ratioFreeSize && unpacked / ZipManager::maxPackingRatio > packed)
        throw zipError("Cannot read {}: entry {} unpacks to {} bytes from {} packed bytes, more than {} times its "
                       "packed size",
                       archive, entry, unpacked, packed, ZipManager::maxPackingRatio);
}

// Why minizip could not open archive.
std::string openFailure(const fs::path& archive)
{
    std::error_code ec;
    const auto status = fs::status(archive, ec);
    if (!fs::exists(status))
        return "no such file";
    if (fs::is_directory(status))
        return "it is a folder";
    // Opening the file again is a way to get the system's own reason from errno, such as a refused
    // permission. If it opens, the content must be the problem.
    std::ifstream in(archive, std::ios::binary);
    if (!in)
        return std::strerror(errno);
    return "not a zip archive";
}

// Closes an unzip handle on every path out.
class Reader {
public:
    // When this throws, the destructor does not run, so a null handle is never passed to unzClose.
    explicit Reader(const fs::path& archive) : archive_(archive), file_(unzOpen64(archive.c_str()))
    {
        if (!file_)
            throw zipError("Cannot open archive {}: {}", archive, openFailure(archive));
    }
    ~Reader() { unzClose(file_); }
    // A copy would close the same handle a second time.
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    unzFile get() const { return file_; }
    const fs::path& archive() const { return archive_; }

    // Streams the current entry's bytes to `sink`; checks the CRC at the end.
    template <typename Sink>
    void readCurrent(const std::string& entry, const unz_file_info64& info, Sink&& sink)
    {
        // The caller must have positioned the handle on the entry that info describes. Bit 0 of
        // the flags marks an encrypted entry.
        if (info.flag & 1)
            throw zipError("Cannot read {}: entry {} is encrypted", archive_, entry);
        checkUnpackedSize(archive_, entry, info.uncompressed_size, info.compressed_size);
        if (unzOpenCurrentFile(file_) != UNZ_OK)
            throw zipError("Cannot read {}: entry {} cannot be opened", archive_, entry);
        std::vector<char> chunk(chunkSize);
        std::uint64_t total = 0;
        for (;;) {
            // Gives the number of bytes read, 0 at the end of the entry and a negative value on an
            // error.
            int count = unzReadCurrentFile(file_, chunk.data(), static_cast<unsigned>(chunk.size()));
            if (count < 0) {
                unzCloseCurrentFile(file_);
                throw zipError("Cannot read {}: entry {} is damaged", archive_, entry);
            }
            if (count == 0)
                break;
            // The sizes were checked as declared; the bytes themselves are
            // held to them too.
            total += static_cast<std::uint64_t>(count);
            // Tested before the sink gets the chunk, so the sink never receives more than the
            // declared size.
            if (total > info.uncompressed_size) {
                unzCloseCurrentFile(file_);
                throw zipError("Cannot read {}: entry {} holds more than its declared {} bytes", archive_, entry,
                               info.uncompressed_size);
            }
            sink(chunk.data(), static_cast<std::size_t>(count));
        }
        // minizip reports a checksum mismatch only on closing, when the sink already has all the
        // bytes. Callers must therefore drop what they collected if this throws: readBytes loses
        // its vector and writeEntryTo removes its file.
        if (unzCloseCurrentFile(file_) != UNZ_OK)
            throw zipError("Cannot read {}: entry {} fails its checksum", archive_, entry);
    }

    // Positions on `entry`; false when the archive has none of that name.
    bool locate(const std::string& entry, unz_file_info64& info)
    {
        // The 1 asks for a case-sensitive match. On success the entry is also the current one,
        // ready for readCurrent.
        if (unzLocateFile(file_, entry.c_str(), 1) != UNZ_OK)
            return false;
        return unzGetCurrentFileInfo64(file_, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK;
    }

private:
    fs::path archive_;
    unzFile file_;
};

// The whole current entry, read and checked.
ZipBuffer readBytes(Reader& reader, const std::string& entry, const unz_file_info64& info)
{
    std::vector<char> bytes;
    // Reserves at most 64 MiB (64 << 20 is 67108864 bytes) on the word of the declared size. A
    // larger entry makes the vector grow as its bytes really arrive.
    bytes.reserve(static_cast<std::size_t>(std::min<ZPOS64_T>(info.uncompressed_size, 64u << 20)));
    reader.readCurrent(entry, info,
                       [&](const char* data, std::size_t size) { bytes.insert(bytes.end(), data, data + size); });
    return ZipBuffer(std::move(bytes));
}

// What listEntries learns about one entry. Unpack writes by the relative path, uses the stored
// name in messages and returns to the entry through its position.
struct EntryInfo {
    std::string name;       // as stored
    fs::path relative;      // checked, normalised
    bool directory = false;
    unz64_file_pos position{};
    unz_file_info64 info{};
};

// The checked relative path of an entry, or an error naming why it may not be
// extracted. Backslashes count as separators: archivers on Windows write them.
fs::path checkedEntryPath(const fs::path& archive, const std::string& name, const unz_file_info64& info,
                          bool& directory)
{
    if (name.empty())
        throw zipError("Unsafe archive {}: an entry has an empty name", archive);
    // C functions would end the name at the zero byte and so see a different name from the one
    // checked here.
    if (name.find('\0') != std::string::npos)
        throw zipError("Unsafe archive {}: entry {} has a zero byte in its name", archive, name);
    std::string text = name;
    // Must come before the checks below: "..\x" becomes "../x", whose first part is then
    // recognised and refused.
    std::replace(text.begin(), text.end(), '\\', '/');
    if (text.front() == '/')
        throw zipError("Unsafe archive {}: entry {} has an absolute name", archive, name);
    // Catches drive letters, both "C:/x" and "c:x".
    if (text.size() >= 2 && text[1] == ':' && std::isalpha(static_cast<unsigned char>(text[0])))
        throw zipError("Unsafe archive {}: entry {} has an absolute name", archive, name);

    fs::path relative;
    std::size_t start = 0;
    // Collects the parts between slashes, leaving out empty ones and ".": "a//./b/" becomes "a/b".
    // The <= lets the empty part after a trailing slash through as well, which adds nothing.
    while (start <= text.size()) {
        std::size_t end = text.find('/', start);
        if (end == std::string::npos)
            end = text.size();
        std::string part = text.substr(start, end - start);
        // Refused wherever it stands, even in "a/../b", which would stay inside the folder.
        if (part == "..")
            throw zipError("Unsafe archive {}: entry {} leaves the target folder", archive, name);
        if (!part.empty() && part != ".")
            relative /= part;
        start = end + 1;
    }

    // A trailing slash, the Unix file type or the DOS bit can each mark a folder; one of them is
    // enough.
    directory = text.back() == '/';
    // The upper 16 bits hold a Unix mode only if a Unix host made the entry. A type of 0 means
    // that none was recorded and is accepted.
    if ((info.version >> 8) == hostUnix) {
        unsigned long type = (info.external_fa >> 16) & S_IFMT;
        if (type == S_IFLNK)
            throw zipError("Unsafe archive {}: entry {} is a symbolic link", archive, name);
        if (type == S_IFDIR)
            directory = true;
        else if (type != 0 && type != S_IFREG)
            throw zipError("Unsafe archive {}: entry {} is not a file or folder", archive, name);
    }
    if (info.external_fa & dosDirectoryAttribute)
        directory = true;
    // A folder entry such as "./" may end up empty, since it stands for the target folder itself.
    // A file needs a name.
    if (relative.empty() && !directory)
        throw zipError("Unsafe archive {}: entry {} names no file", archive, name);
    return relative;
}

// Walks the archive's directory once, checking names and declared sizes without reading any entry
// data. The first bad entry throws, so a returned list is complete. The walk moves the current
// entry, so callers must position again before reading.
std::vector<EntryInfo> listEntries(Reader& reader)
{
    std::vector<EntryInfo> entries;
    int status = unzGoToFirstFile(reader.get());
    while (status == UNZ_OK) {
        EntryInfo entry;
        if (unzGetCurrentFileInfo64(reader.get(), &entry.info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            throw zipError("Cannot read archive {}: damaged directory", reader.archive());
        // The first call gave the length of the name, and the second fills a string of just that
        // size. minizip adds no terminator when the name fills the buffer, and std::string needs
        // none.
        entry.name.resize(entry.info.size_filename);
        if (unzGetCurrentFileInfo64(reader.get(), nullptr, entry.name.data(), entry.info.size_filename, nullptr,
                                    0, nullptr, 0) != UNZ_OK)
            throw zipError("Cannot read archive {}: damaged directory", reader.archive());
        entry.relative = checkedEntryPath(reader.archive(), entry.name, entry.info, entry.directory);
        checkUnpackedSize(reader.archive(), entry.name, entry.info.uncompressed_size, entry.info.compressed_size);
        if (unzGetFilePos64(reader.get(), &entry.position) != UNZ_OK)
            throw zipError("Cannot read archive {}: damaged directory", reader.archive());
        entries.push_back(std::move(entry));
        status = unzGoToNextFile(reader.get());
    }
    // Tells the normal end of the list from a walk that broke off on an error.
    if (status != UNZ_END_OF_LIST_OF_FILE)
        throw zipError("Cannot read archive {}: damaged directory", reader.archive());
    return entries;
}

// Makes base/relative as real folders, refusing to pass through a link (a
// link in the target folder could point anywhere).
void makeFolders(const fs::path& base, const fs::path& relative, const fs::path& archive)
{
    fs::path current = base;
    // Goes one level at a time because fs::create_directories would follow links on the way. An
    // empty relative path makes nothing.
    for (const auto& part : relative) {
        current /= part;
        // Looks at the link itself; fs::status would report what it points to and hide it.
        auto status = fs::symlink_status(current);
        if (fs::is_symlink(status))
            throw zipError("Cannot unpack {}: {} is a symbolic link", archive, current);
        if (!fs::exists(status)) {
            std::error_code ec;
            fs::create_directory(current, ec);
            if (ec)
                throw std::runtime_error(format("Cannot unpack {}: cannot create folder {}: {}", archive, current,
                                                ec.message()));
        } else if (!fs::is_directory(status)) {
            throw zipError("Cannot unpack {}: {} is not a folder", archive, current);
        }
    }
}

// Written in place, not flushed: the archive stays the lasting copy, and a
// flush per entry made a station of many small files take minutes to open.
// A failed entry leaves no part of itself behind.
void writeEntryTo(Reader& reader, const std::string& entry, const unz_file_info64& info, const fs::path& target)
{
    try {
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        if (!out)
            throw std::runtime_error(format("Cannot write {}", target));
        reader.readCurrent(entry, info, [&](const char* data, std::size_t size) {
            out.write(data, static_cast<std::streamsize>(size));
            if (!out)
                throw std::runtime_error(format("Cannot write {}", target));
        });
        // Closing flushes the last buffered bytes, so a full disk may show only here. That is why
        // the stream is tested once more.
        out.close();
        if (!out)
            throw std::runtime_error(format("Cannot write {}", target));
    } catch (...) {
        // An error from the removal is dropped so that the first exception reaches the caller.
        std::error_code ignored;
        fs::remove(target, ignored);
        throw;
    }
}

tm_zip zipTime(const fs::path& file)
{
    // Seconds, minutes, hours, day, month counted from 0, and year: midnight on 1 January 1980,
    // the earliest date a zip entry can hold. It stands in when the file's time is unknown or
    // earlier.
    tm_zip result{0, 0, 0, 1, 0, 1980};
    std::error_code ec;
    auto written = fs::last_write_time(file, ec);
    if (ec)
        return result;
    std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
    std::tm local{};
    if (!localtime_r(&seconds, &local) || local.tm_year + 1900 < 1980)
        return result;
    result.tm_sec = static_cast<uInt>(local.tm_sec);
    result.tm_min = static_cast<uInt>(local.tm_min);
    result.tm_hour = static_cast<uInt>(local.tm_hour);
    result.tm_mday = static_cast<uInt>(local.tm_mday);
    result.tm_mon = static_cast<uInt>(local.tm_mon);
    // std::tm counts years from 1900 while minizip is given the full year: 124 becomes 2024.
    // Months count from 0 in both.
    result.tm_year = static_cast<uInt>(local.tm_year + 1900);
    return result;
}

// Starts an entry and leaves it open: the caller writes its data, if any, and must end it with
// zipCloseFileInZip. The size only decides on zip64.
void openEntry(zipFile zip, const fs::path& archive, const std::string& name, const fs::path& source,
               bool directory, std::uintmax_t size)
{
    zip_fileinfo info{};
    info.tmz_date = zipTime(source);
    std::error_code ec;
    auto perms = static_cast<unsigned long>(fs::status(source, ec).permissions()) & 07777;
    // If the permissions cannot be read, folders get 0755 and files 0644.
    unsigned long mode = (directory ? S_IFDIR : S_IFREG) | (ec ? (directory ? 0755 : 0644) : perms);
    // The mode goes in the upper 16 bits and the DOS bit in the lower: a folder with 0755 has mode
    // 0x41ED and gives 0x41ED0010. checkedEntryPath reads the same layout back.
    info.external_fa = (mode << 16) | (directory ? dosDirectoryAttribute : 0);
    // The 32-bit size fields end at 0xffffffff. This has to be chosen now because the entry's
    // header is written before its data.
    int zip64 = size >= 0xffffffffu ? 1 : 0;
    // Folders are stored with method 0, without compression. The negative window size makes raw
    // deflate data without a zlib header, as the zip format expects.
    if (zipOpenNewFileInZip4_64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                directory ? 0 : Z_DEFLATED, directory ? 0 : Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS,
                                DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, versionMadeByUnix, utf8NameFlag,
                                zip64) != ZIP_OK)
        throw zipError("Cannot write archive {}: cannot add entry {}", archive, name);
}

void addFile(zipFile zip, const fs::path& archive, const std::string& name, const fs::path& source)
{
    std::ifstream in(source, std::ios::binary);
    if (!in)
        throw zipError("Cannot write archive {}: cannot open {}", archive, source.string());
    std::error_code ec;
    auto size = fs::file_size(source, ec);
    openEntry(zip, archive, name, source, false, ec ? 0 : size);
    std::vector<char> chunk(chunkSize);
    bool failed = false;
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        // The last read usually hits the end and fails, yet it still delivers bytes, so the count
        // decides. A file of 100000 bytes comes as 65536 and then 34464.
        auto count = in.gcount();
        if (count > 0 && zipWriteInFileInZip(zip, chunk.data(), static_cast<unsigned>(count)) != ZIP_OK) {
            failed = true;
            break;
        }
    }
    // Tests bad() and not fail(), because merely reaching the end sets the fail bit too.
    if (in.bad())
        failed = true;
    // The entry is closed even after a failed write, since the close is evaluated first.
    if (zipCloseFileInZip(zip) != ZIP_OK || failed)
        throw zipError("Cannot write archive {}: cannot add {}", archive, source.string());
}

// An entry without data. The name must already end in a slash, which Pack appends.
void addFolder(zipFile zip, const fs::path& archive, const std::string& name, const fs::path& source)
{
    openEntry(zip, archive, name, source, true, 0);
    if (zipCloseFileInZip(zip) != ZIP_OK)
        throw zipError("Cannot write archive {}: cannot add entry {}", archive, name);
}

void makeParent(const fs::path& file)
{
    if (!file.has_parent_path())
        return;
    std::error_code ec;
    // An existing folder is no error: the call then returns false with ec clear, so only ec is
    // tested.
    fs::create_directories(file.parent_path(), ec);
    if (ec)
        throw std::runtime_error(format("Cannot create folder {}: {}", file.parent_path(), ec.message()));
}

} // namespace

// An archive being written, from CreateZip until CloseZip. The destructor body closes the zip
// handle before the members go, so file outlives the handle that writes to its temporary path.
struct ZipHandle::State {
    AtomicFile file;
    zipFile zip = nullptr;
    // Set when adding a file broke off; CloseZip then throws instead of committing.
    bool failed = false;
    // Names added so far, used to refuse a second entry of the same name.
    std::set<std::string> names;
    // Files given to MoveFileToZip, removed only after the commit.
    std::vector<fs::path> movedSources;

    explicit State(const fs::path& archive) : file(archive) {}
    ~State()
    {
        // Reached with an open zip when the handle is dropped without CloseZip; nothing is
        // committed then.
        if (zip)
            zipClose(zip, nullptr);
    }
};

// Defaulted here, after State is defined, because destroying or replacing state_ needs the
// complete type.
ZipHandle::ZipHandle() = default;
ZipHandle::~ZipHandle() = default;
ZipHandle::ZipHandle(ZipHandle&&) noexcept = default;
ZipHandle& ZipHandle::operator=(ZipHandle&&) noexcept = default;

bool ZipHandle::isOpen() const
{
    // False for a handle that is new, moved from or already closed.
    return state_ != nullptr;
}

void ZipManager::Pack(const fs::path& folder, const fs::path& archive)
{
    Pack(folder, archive, {});
}

void ZipManager::Pack(const fs::path& folder, const fs::path& archive,
                      const std::function<bool(std::string_view name)>& skip)
{
    if (!fs::is_directory(folder))
        throw zipError("Cannot pack {}: not a folder", folder);

    struct Item {
        std::string name;
        fs::path path;
        bool directory;
    };
    // The list is complete before writing starts, so files made while writing cannot slip into it.
    std::vector<Item> items;
    std::error_code ec;
    // An archive may lie inside the folder being packed; this resolved path keeps an existing one
    // from being packed into itself. The weak form also works when the archive does not exist yet.
    const auto archiveId = fs::weakly_canonical(archive, ec);
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const auto& path = it->path();
        auto status = it->symlink_status();
        std::string name = path.lexically_relative(folder).generic_string();
        // The name is relative with forward slashes, such as "sub/a.txt", and has no trailing
        // slash for a folder. Skipping a folder leaves out everything below it.
        if (skip && skip(name)) {
            it.disable_recursion_pending();
            continue;
        }
        if (fs::is_symlink(status) || !(fs::is_regular_file(status) || fs::is_directory(status))) {
            AppLogger::inst().warn(format("Packing {}: skipped {}, not a file or folder", archive, path));
            continue;
        }
        if (fs::is_directory(status)) {
            items.push_back({name + "/", path, true});
        } else if (!(archiveId == fs::weakly_canonical(path, ec))) {
            items.push_back({name, path, false});
        }
    }
    // Makes the entry order independent of the order in which the file system lists files. It also
    // puts "a/" before "a/b", so a folder comes ahead of its content.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.name < b.name; });

    makeParent(archive);
    writeFileAtomicallyViaPath(archive, [&](const fs::path& temp) {
        zipFile zip = zipOpen64(temp.c_str(), APPEND_STATUS_CREATE);
        if (!zip)
            throw zipError("Cannot write archive {}", archive);
        try {
            for (const auto& item : items) {
                if (item.directory)
                    addFolder(zip, archive, item.name, item.path);
                else
                    addFile(zip, archive, item.name, item.path);
            }
        } catch (...) {
            // Frees the handle. Its status is ignored because an earlier error is already on its
            // way out.
            zipClose(zip, nullptr);
            throw;
        }
        // Closing writes the archive's directory, without which the file cannot be read, so a
        // failure here counts as a failed pack.
        if (zipClose(zip, nullptr) != ZIP_OK)
            throw zipError("Cannot write archive {}", archive);
    });
}

void ZipManager::Unpack(const fs::path& archive, const fs::path& folder)
{
    Unpack(archive, folder, {});
}

void ZipManager::Unpack(const fs::path& archive, const fs::path& folder, const UnpackProgress& progress)
{
    Reader reader(archive);
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(reader.get(), &global) != UNZ_OK)
        throw zipError("Cannot read archive {}: damaged directory", archive);
    // Tested before listEntries builds a record for each entry.
    if (global.number_entry > maxUnpackEntries)
        throw zipError("Cannot unpack {}: it holds {} entries, more than the {} an archive may hold here", archive,
                       global.number_entry, maxUnpackEntries);
    // Every name is checked before anything is written: a bad archive leaves
    // the target as it was.
    auto entries = listEntries(reader);

    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder))
        throw std::runtime_error(format("Cannot unpack {}: cannot create folder {}", archive, folder));
    // Resolves links in the target folder's own path, so makeFolders only has to examine the parts
    // below it.
    const fs::path base = fs::canonical(folder);

    const std::size_t total = entries.size();
    std::size_t done = 0;
    // Reports once before the first entry and once after each, folders included: three entries
    // give 0, 1, 2 and 3 of 3.
    if (progress)
        progress(0, total);
    for (auto& entry : entries) {
        if (entry.directory) {
            makeFolders(base, entry.relative, archive);
        } else {
            // Archives need not hold entries for their folders, so the parents are made for each
            // file too.
            makeFolders(base, entry.relative.parent_path(), archive);
            fs::path target = base / entry.relative;
            auto status = fs::symlink_status(target);
            if (fs::is_directory(status))
                throw zipError("Cannot unpack {}: {} is a folder", archive, target);
            // The listing left another entry current. Jumping to the saved position avoids a
            // search by name and reaches the right one of two entries with the same name.
            if (unzGoToFilePos64(reader.get(), &entry.position) != UNZ_OK)
                throw zipError("Cannot read {}: entry {} cannot be found again", archive, entry.name);
            writeEntryTo(reader, entry.name, entry.info, target);
        }
        if (progress)
            progress(++done, total);
    }
}

ZipBuffer ZipManager::Read(const fs::path& archive, const std::string& entry)
{
    // Opens the archive and searches it on each call; a ZipReader keeps both the open file and an
    // index for repeated reads.
    Reader reader(archive);
    unz_file_info64 info{};
    if (!reader.locate(entry, info))
        throw zipError("Archive {} has no entry {}", archive, entry);
    return readBytes(reader, entry, info);
}

struct ZipReader::State {
    explicit State(const fs::path& archive) : reader(archive) {}
    Reader reader;
    std::unordered_map<std::string, unz64_file_pos> positions;
};

// Walks the archive's directory once and keeps each entry's position by name. Names are stored
// exactly as in the archive, so lookups must match in case and separators. If this throws, state_
// is already built and its destruction closes the archive.
ZipReader::ZipReader(const fs::path& archive) : state_(std::make_unique<State>(archive))
{
    unzFile file = state_->reader.get();
    int status = unzGoToFirstFile(file);
    for (; status == UNZ_OK; status = unzGoToNextFile(file)) {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            throw zipError("Cannot read archive {}: damaged directory", archive);
        std::string name(info.size_filename, '\0');
        unz64_file_pos position{};
        if (unzGetCurrentFileInfo64(file, nullptr, name.data(), info.size_filename, nullptr, 0, nullptr, 0) !=
                UNZ_OK ||
            unzGetFilePos64(file, &position) != UNZ_OK)
            throw zipError("Cannot read archive {}: damaged directory", archive);
        // The first of two entries of one name wins, as a scan would find it.
        state_->positions.emplace(std::move(name), position);
    }
    if (status != UNZ_END_OF_LIST_OF_FILE)
        throw zipError("Cannot read archive {}: damaged directory", archive);
}

ZipReader::~ZipReader() = default;

bool ZipReader::contains(const std::string& entry) const { return state_->positions.contains(entry); }

// Moves the current entry of the one shared handle, so two threads must not read through the same
// ZipReader at the same time.
ZipBuffer ZipReader::read(const std::string& entry)
{
    Reader& reader = state_->reader;
    const auto found = state_->positions.find(entry);
    unz_file_info64 info{};
    if (found == state_->positions.end())
        throw zipError("Archive {} has no entry {}", reader.archive(), entry);
    // unzGoToFilePos64 takes a pointer to non-const, so it gets a copy and the index stays
    // untouched.
    unz64_file_pos position = found->second;
    if (unzGoToFilePos64(reader.get(), &position) != UNZ_OK ||
        unzGetCurrentFileInfo64(reader.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        throw zipError("Cannot read {}: entry {} cannot be found again", reader.archive(), entry);
    return readBytes(reader, entry, info);
}

std::vector<std::string> ZipManager::EntryNames(const fs::path& archive)
{
    Reader reader(archive);
    std::vector<std::string> names;
    // Uses the same checks as Unpack, so one refused entry makes the whole call throw. Folders are
    // listed too, by their stored names.
    for (EntryInfo& entry : listEntries(reader))
        names.push_back(std::move(entry.name));
    return names;
}

bool ZipManager::Exists(const fs::path& archive, const std::string& entry)
{
    // Uses minizip directly because Reader throws on an archive it cannot open, while here that
    // simply means false.
    unzFile file = unzOpen64(archive.c_str());
    if (!file)
        return false;
    bool found = unzLocateFile(file, entry.c_str(), 1) == UNZ_OK;
    unzClose(file);
    return found;
}

bool ZipManager::Exists(const std::string& entry)
{
    return Exists(GetResourcePath(), entry);
}

void ZipManager::CopyToFileFromZip(const fs::path& target, const fs::path& archive, const std::string& entry)
{
    Reader reader(archive);
    unz_file_info64 info{};
    // Looked up before the parent folder is made, so a missing entry leaves nothing behind. The
    // target comes from the caller, and the entry's name does not affect where the file goes.
    if (!reader.locate(entry, info))
        throw zipError("Archive {} has no entry {}", archive, entry);
    makeParent(target);
    writeEntryTo(reader, entry, info, target);
}

ZipHandle ZipManager::CreateZip(const fs::path& archive)
{
    makeParent(archive);
    ZipHandle handle;
    handle.state_ = std::make_unique<ZipHandle::State>(archive);
    // If this fails, zip stays null and the destructor of State skips the close.
    handle.state_->zip = zipOpen64(handle.state_->file.tempPath().c_str(), APPEND_STATUS_CREATE);
    if (!handle.state_->zip)
        throw zipError("Cannot write archive {}", archive);
    return handle;
}

void ZipManager::CopyFileToZip(const fs::path& file, ZipHandle& handle)
{
    auto* state = handle.state_.get();
    if (!state)
        throw std::logic_error("CopyFileToZip: the archive is not open");
    const fs::path& archive = state->file.target();
    if (!fs::is_regular_file(file))
        throw zipError("Cannot write archive {}: {} is not a file", archive, file.string());
    // Only the last part of the path is kept, so "a/x.txt" and "b/x.txt" collide and the second
    // one throws.
    std::string name = file.filename().string();
    // Refused before anything is written, so the archive stays usable and failed is not set.
    if (!state->names.insert(name).second)
        throw zipError("Cannot write archive {}: it already holds an entry {}", archive, name);
    try {
        addFile(state->zip, archive, name, file);
    } catch (...) {
        // The archive may hold half an entry now; CloseZip refuses to keep it.
        state->failed = true;
        throw;
    }
}

void ZipManager::MoveFileToZip(const fs::path& file, ZipHandle& handle)
{
    CopyFileToZip(file, handle);
    // Reached only when the copy succeeded. The file itself stays on disk until CloseZip has
    // committed the archive.
    handle.state_->movedSources.push_back(file);
}

void ZipManager::CloseZip(ZipHandle& handle)
{
    // Taken out first, so the handle counts as closed however this ends, and a second CloseZip
    // throws std::logic_error.
    auto state = std::move(handle.state_);
    if (!state)
        throw std::logic_error("CloseZip: the archive is not open");
    const fs::path archive = state->file.target();
    int status = zipClose(state->zip, nullptr);
    // Cleared before the status is tested; otherwise the throw would make the destructor of State
    // close it again.
    state->zip = nullptr;
    if (status != ZIP_OK)
        throw zipError("Cannot write archive {}", archive);
    if (state->failed)
        throw zipError("Archive {} was not written: adding a file to it failed", archive);
    // The commit must come before the removals: if anything fails up to here, every source file
    // still exists.
    state->file.commit();
    for (const auto& source : state->movedSources) {
        std::error_code ec;
        // A source that is already gone gives false without an error and is passed over. A real
        // error only logs a warning, since the archive is already complete.
        if (!fs::remove(source, ec) && ec)
            AppLogger::inst().warn(format("Archive {} holds {}, but the file could not be removed: {}", archive,
                                          source, ec.message()));
    }
}

} // namespace vtl::common
