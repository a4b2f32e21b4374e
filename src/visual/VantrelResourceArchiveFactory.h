#pragma once

#include <OgreArchive.h>
#include <OgreArchiveFactory.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace vtl::common {
class ZipReader;
}

namespace vtl::visual {

// A read-only OGRE archive over one folder of the resource package, named by
// a "resource://" URI ("resource://material" is the package's folder "material").
class VantrelResourceArchive : public Ogre::Archive
{
public:
    VantrelResourceArchive(const Ogre::String& name, const Ogre::String& type);
    ~VantrelResourceArchive() override;

    bool isCaseSensitive() const override { return true; }
    void load() override {}
    void unload() override {}
    bool isReadOnly() const override { return true; }
    Ogre::DataStreamPtr open(const Ogre::String& filename, bool readOnly = true) const override;
    Ogre::DataStreamPtr create(const Ogre::String&) override { return {}; }
    void remove(const Ogre::String&) override {}
    Ogre::StringVectorPtr list(bool recursive = true, bool dirs = false) const override;
    Ogre::FileInfoListPtr listFileInfo(bool recursive = true, bool dirs = false) const override;
    Ogre::StringVectorPtr find(const Ogre::String& pattern, bool recursive = true, bool dirs = false) const override;
    bool exists(const Ogre::String& filename) const override;
    time_t getModifiedTime(const Ogre::String& filename) const override;
    Ogre::FileInfoListPtr findFileInfo(const Ogre::String& pattern, bool recursive = true,
                                       bool dirs = false) const override;

    // The URI a file name stands for in this archive.
    std::string resolve(const std::string& filename) const;

    using EntryCallback = std::function<void(const std::string& path, std::uint64_t compressed, std::uint64_t size)>;
    // Walks the package's entries below the URI's folder, in the package's
    // order. No package: no entries. std::runtime_error "Get current file info
    // failed" for a damaged entry table.
    static void forEachResourceEntry(const std::string& uri, const EntryCallback& callback);
    static void forEachResourceEntry(const std::filesystem::path& package, const std::string& uri,
                                     const EntryCallback& callback);

private:
    // The package, opened on first use and kept: OGRE asks for each of its
    // resources in turn, and opening the package for each one made reading
    // them all grow with the square of their count. Null without a package.
    common::ZipReader* package() const;

    mutable std::mutex packageMutex;
    mutable std::unique_ptr<common::ZipReader> openPackage;
};

class VantrelResourceArchiveFactory : public Ogre::ArchiveFactory
{
public:
    const Ogre::String& getType() const override;
    Ogre::Archive* createInstance(const Ogre::String& name, bool readOnly) override;
    using Ogre::ArchiveFactory::createInstance;
    void destroyInstance(Ogre::Archive* archive) override { delete archive; }
};

} // namespace vtl::visual
