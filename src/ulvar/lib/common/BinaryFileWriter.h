#pragma once

#include "ulvar/lib/common/FileWriterInterface.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace ulvar {

class ModulePrivate;
class Value;
struct ModuleImage;

// Writes a compiled task file (".ubin"): a zip archive of "manifest.txt" and
// one compiled module entry per module. The archive is built in a temporary
// file beside the output and renamed over it by close() only when every write
// succeeded, so a failed write leaves an existing file intact.
class BinaryFileWriter : public FileWriterInterface {
public:
    explicit BinaryFileWriter(const std::filesystem::path& output);
    // closes the archive as close() does
    ~BinaryFileWriter() override;
    BinaryFileWriter(const BinaryFileWriter&) = delete;
    BinaryFileWriter& operator=(const BinaryFileWriter&) = delete;

    bool writeModule(Module* module, bool debugInfo) override;
    bool writeManifest(Task* task, std::uint32_t version, std::string_view dllName) override;
    // Finishes the archive and puts it in place; false (and no file change)
    // when the archive could not be made or any write failed. Later calls
    // return the first result.
    bool close();
    // what failed first; empty when nothing failed
    const std::string& errorText() const { return m_error; }

private:
    bool fail(std::string text);
    bool openEntry(const std::string& name);
    bool closeEntry();
    bool write(const void* data, std::size_t size);
    bool writeWord(std::uint32_t word);
    bool padTo(std::uint64_t offset);
    void buildImage();
    bool writeImage();
    std::uint32_t intern(std::string_view text);
    std::uint32_t flatten(const Value& value);

    std::filesystem::path m_output;
    std::filesystem::path m_temporary;
    std::string m_archiveName;
    std::string m_error;
    void* m_zip = nullptr;
    std::unique_ptr<ModuleImage> m_image;
    ModulePrivate* m_module = nullptr;
    std::uint64_t m_counter = 0;
    int m_debugInfo = 0;
    bool m_entryOpen = false;
    bool m_failed = false;
    bool m_closed = false;
    bool m_closeResult = false;
};

} // namespace ulvar
