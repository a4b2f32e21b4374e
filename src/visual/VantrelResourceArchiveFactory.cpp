#include "visual/VantrelResourceArchiveFactory.h"

#include "common/AppLogger.h"
#include "common/Paths.h"
#include "common/ZipManager.h"

#include <OgreDataStream.h>
#include <OgreString.h>

#include <unzip.h>

#include <cassert>
#include <cstring>
#include <stdexcept>

namespace vtl::visual {

namespace {
constexpr std::string_view scheme = "resource://";
const Ogre::String& archiveTypeName()
{
    static const Ogre::String name = "VantrelResource";
    return name;
}
} // namespace

VantrelResourceArchive::VantrelResourceArchive(const Ogre::String& name, const Ogre::String& type)
    : Ogre::Archive(name, type)
{
    // resolve and the code that cuts off the scheme rely on this prefix.
    if (!name.starts_with(scheme))
        throw std::logic_error("not a resource uri: " + name);
}

VantrelResourceArchive::~VantrelResourceArchive() = default;

// Call with packageMutex held, because the first successful call stores the reader. A missing
// package gives null and is not remembered, so a package that appears later is still found.
common::ZipReader* VantrelResourceArchive::package() const
{
    if (!openPackage) {
        const auto path = common::GetResourcePath();
        if (!std::filesystem::exists(path))
            return nullptr;
        openPackage = std::make_unique<common::ZipReader>(path);
    }
    return openPackage.get();
}

std::string VantrelResourceArchive::resolve(const std::string& filename) const
{
    if (filename.starts_with(scheme))
        return filename;
    return mName + "/" + filename;
}

void VantrelResourceArchive::forEachResourceEntry(const std::string& uri, const EntryCallback& callback)
{
    forEachResourceEntry(common::GetResourcePath(), uri, callback);
}

void VantrelResourceArchive::forEachResourceEntry(const std::filesystem::path& package, const std::string& uri,
                                                  const EntryCallback& callback)
{
    if (!uri.starts_with(scheme))
        throw std::logic_error("not a resource uri: " + uri);
    const std::string folder = uri.substr(scheme.size());
    // The slash keeps the folder fonts from also matching fonts2/a.ttf. An empty folder name
    // selects the whole package.
    const std::string prefix = folder.empty() ? std::string() : folder + "/";
    // A package that is missing or cannot be opened counts as empty: the callback is not called
    // and nothing is thrown.
    if (!std::filesystem::exists(package))
        return;
    unzFile zip = unzOpen64(package.c_str());
    if (!zip)
        return;
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        char name[1024];
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
            // The handle is a plain C one that no destructor closes, so it is closed before
            // throwing.
            unzClose(zip);
            throw std::runtime_error("Get current file info failed");
        }
        const std::string path(name);
        if (prefix.empty() || path.starts_with(prefix))
            callback(path, info.compressed_size, info.uncompressed_size);
    }
    unzClose(zip);
}

Ogre::DataStreamPtr VantrelResourceArchive::open(const Ogre::String& filename, bool) const
{
    const std::string uri = resolve(filename);
    const std::string entry = uri.substr(scheme.size());
    // Held until the entry has been read, since the reader is shared between calls.
    std::lock_guard lock(packageMutex);
    common::ZipReader* reader = package();
    if (!reader)
        throw std::runtime_error("cannot read " + uri + ": no resource package at " +
                                 common::GetResourcePath().string());
    const common::ZipBuffer buffer = reader->read(entry);
    // The stream allocates its own memory and frees it on close, so it can outlive the buffer it
    // is copied from.
    auto stream = std::make_shared<Ogre::MemoryDataStream>(uri, buffer.size(), true, true);
    // An empty entry gives an empty stream; memcpy is skipped because its pointers may be null
    // then.
    if (buffer.size() > 0)
        std::memcpy(stream->getPtr(), buffer.data(), buffer.size());
    return stream;
}

// OGRE asks these only of archives that list their content; ours are found
// through find, so the calls are logged and answered with nothing.
Ogre::StringVectorPtr VantrelResourceArchive::list(bool, bool) const
{
    AppLogger::inst().warn("resource archive: list is not implemented");
    return std::make_shared<Ogre::StringVector>();
}

Ogre::FileInfoListPtr VantrelResourceArchive::listFileInfo(bool, bool) const
{
    AppLogger::inst().warn("resource archive: listFileInfo is not implemented");
    return std::make_shared<Ogre::FileInfoList>();
}

time_t VantrelResourceArchive::getModifiedTime(const Ogre::String&) const
{
    AppLogger::inst().warn("resource archive: getModifiedTime is not implemented");
    return 0;
}

Ogre::StringVectorPtr VantrelResourceArchive::find(const Ogre::String& pattern, bool, bool) const
{
    auto result = std::make_shared<Ogre::StringVector>();
    forEachResourceEntry(mName, [&](const std::string& path, std::uint64_t, std::uint64_t) {
        const std::string uri = std::string(scheme) + path;
        if (Ogre::StringUtil::match(uri, pattern, true))
            result->push_back(uri);
    });
    return result;
}

Ogre::FileInfoListPtr VantrelResourceArchive::findFileInfo(const Ogre::String& pattern, bool, bool) const
{
    auto result = std::make_shared<Ogre::FileInfoList>();
    forEachResourceEntry(mName, [&](const std::string& path, std::uint64_t compressed, std::uint64_t size) {
        const std::string uri = std::string(scheme) + path;
        if (!Ogre::StringUtil::match(uri, pattern, true))
            return;
        Ogre::FileInfo info;
        info.archive = this;
        info.filename = uri;
        info.path = mName;
        // Both names carry the full URI, so either can be handed back to open.
        info.basename = uri;
        info.compressedSize = compressed;
        info.uncompressedSize = size;
        result->push_back(info);
    });
    return result;
}

// Answers false for a missing package, where open would throw.
bool VantrelResourceArchive::exists(const Ogre::String& filename) const
{
    const std::string uri = resolve(filename);
    std::lock_guard lock(packageMutex);
    try {
        const common::ZipReader* reader = package();
        return reader && reader->contains(uri.substr(scheme.size()));
    } catch (const std::runtime_error& error) {
        // An unreadable package holds nothing, as for a missing one.
        AppLogger::inst().warn(std::string("resource archive: ") + error.what());
        return false;
    }
}

const Ogre::String& VantrelResourceArchiveFactory::getType() const { return archiveTypeName(); }

Ogre::Archive* VantrelResourceArchiveFactory::createInstance(const Ogre::String& name, bool readOnly)
{
    // The archive can only be read, so a request for a writable one gets null.
    if (!readOnly)
        return nullptr;
    return new VantrelResourceArchive(name, archiveTypeName());
}

} // namespace vtl::visual
