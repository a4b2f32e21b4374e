#pragma once

#include "ulvar/lib/common/FileWriterInterface.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace ulvar {

class Function;
class ModulePrivate;
class Type;
class Value;
class Var;

// Writes a readable assembly listing of every module it is handed into one
// text file. The text goes to a temporary file beside the output, renamed
// over it by close() only when every write succeeded.
class AsmFileWriter : public FileWriterInterface {
public:
    explicit AsmFileWriter(const std::filesystem::path& output);
    ~AsmFileWriter() override;
    AsmFileWriter(const AsmFileWriter&) = delete;
    AsmFileWriter& operator=(const AsmFileWriter&) = delete;

    bool writeModule(Module* module, bool debugInfo) override;
    bool writeManifest(Task* task, std::uint32_t version, std::string_view dllName) override;
    // puts the listing in place; false (no file change) when a write failed
    bool close();

    // the quoted form of a text: printable bytes as they are, others escaped
    static std::string quote(const char* text);

private:
    void writeModulePart(Module* module);
    void writeType(Type* type);
    void writeVar(Var* var);
    void writeValue(const Value& value);
    void writeFunction(Module* module, Function* function);

    std::filesystem::path m_output;
    std::filesystem::path m_temporary;
    std::ofstream m_out;
    ModulePrivate* m_module = nullptr;
    bool m_debugInfo = false;
    bool m_closed = false;
    bool m_closeResult = false;
};

} // namespace ulvar
