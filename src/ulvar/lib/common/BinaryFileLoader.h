#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ulvar {

class Module;
class StringTable;
class Task;
class Value;
struct ModuleImage;

// Reads a compiled task file into a task: imports the libraries its manifest
// names, rebuilds each compiled module entry through the program model and
// runs the archive's initialisation entry. The file is outside input: every
// offset, count, index and size is checked, and a bad entry makes load()
// return false with errorText() saying why; nothing is read outside an entry.
// An empty entry, a type or variable kind outside its table, a string index
// beyond the pool and a type reference below -5 raise BaseError "unexpected"
// to the caller instead.
class BinaryFileLoader {
public:
    BinaryFileLoader();
    ~BinaryFileLoader();
    BinaryFileLoader(const BinaryFileLoader&) = delete;
    BinaryFileLoader& operator=(const BinaryFileLoader&) = delete;

    bool load(Task* task, const std::filesystem::path& path);
    const std::string& errorText() const { return m_error; }

    // Largest entry accepted; compiled modules are far smaller.
    static constexpr std::uint64_t MaxEntrySize = 256u * 1024 * 1024;

private:
    class Reader;

    bool fail(std::string text);
    bool readEntry();
    bool readManifest();
    Module* readModule();

    Task* m_task = nullptr;
    void* m_archive = nullptr;
    char m_entryName[512] = {};
    std::vector<unsigned char> m_buffer;
    std::uint64_t m_entrySize = 0;
    std::unique_ptr<ModuleImage> m_image;
    std::string m_archiveName;
    std::string m_libraryPath;
    std::string m_error;
};

} // namespace ulvar
