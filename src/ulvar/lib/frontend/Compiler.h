#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ulvar {

class CompilerPrivate;
class DiagnosticClient;
class Task;

// Compiles Ulvar module folders into one task and writes it as a compiled
// task file (or, for an output ending ".asm", as a listing). Configure, call
// execute() once, optionally take the task with transferTask().
class Compiler {
public:
    explicit Compiler(const std::vector<std::string>& libDirs = {});
    ~Compiler();
    Compiler(const Compiler&) = delete;
    Compiler& operator=(const Compiler&) = delete;

    // stop after parsing (checking an edited module)
    void setParseOnly(bool parseOnly);
    // installed on the process-wide diagnostic engine for every later compilation
    void setDiagnosticClient(DiagnosticClient* client);
    // an empty path writes nothing; others are made absolute
    void setOutput(const std::filesystem::path& output);
    // a module folder; a missing path or one that is not a folder is reported
    void addInput(const std::filesystem::path& path, bool inputFlag = false,
                  bool forbidMixedFile = false, bool singleFunctionFile = false);
    void addLibDir(const std::filesystem::path& dir);
    void addImport(std::string_view library);
    void setDllName(std::string_view name);

    // 0 on success, 1 on failure (diagnostics went to the client)
    int execute();
    // the task of the last execute(); the caller owns it from now on. Null
    // before execute() and on every later call.
    Task* transferTask();

    CompilerPrivate* d() const { return m_d.get(); }

private:
    std::unique_ptr<CompilerPrivate> m_d;
};

} // namespace ulvar
