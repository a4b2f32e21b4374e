#include "ulvar/lib/frontend/Compiler.h"

#include "ulvar/lib/AST/private/Decl.h"
#include "ulvar/lib/AST/private/Expr.h"
#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Function.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/basic/Type.h"
#include "ulvar/lib/basic/Var.h"
#include "ulvar/lib/basic/private/Field.h"
#include "ulvar/lib/basic/private/FunctionPrivate.h"
#include "ulvar/lib/basic/private/ModulePrivate.h"
#include "ulvar/lib/basic/private/TaskPrivate.h"
#include "ulvar/lib/basic/private/TypePrivate.h"
#include "ulvar/lib/basic/private/VarPrivate.h"
#include "ulvar/lib/common/Arena.h"
#include "ulvar/lib/common/AsmFileWriter.h"
#include "ulvar/lib/common/BinaryFileWriter.h"
#include "ulvar/lib/common/Diagnostic.h"
#include "ulvar/lib/common/FileWriterInterface.h"
#include "ulvar/lib/frontend/private/CompilerPrivate.h"
#include "ulvar/lib/frontend/private/ParseContext.h"
#include "ulvar/lib/frontend/ulvar/UlvarParser.h"

#include <memory_resource>
#include <string>
#include <string_view>
#include <system_error>

namespace ulvar {

namespace {

constexpr std::string_view kCompilerSource = "src/ulvar/lib/frontend/private/Compiler";
constexpr std::string_view IdentifierCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_0123456789";

bool endsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool isRoot(std::string_view text)
{
    if (text == "/")
        return true;
    return text.size() == 3 && text[1] == ':' && text[2] == '\\';
}

struct Counts {
    std::size_t vars;
    std::size_t functions;
};

Counts countsOf(Module* module)
{
    return {module->vars().size(), module->functions().size()};
}

void expectSameCounts(Module* module, const Counts& before)
{
    const Counts after = countsOf(module);
    if (after.vars != before.vars || after.functions != before.functions)
        ThrowUnexpected(kCompilerSource, __LINE__);
}

} // namespace

OutputWriter MakeOutputWriter(const std::filesystem::path& output)
{
    OutputWriter result;
    if (endsWith(output.string(), ".asm")) {
        auto writer = std::make_unique<AsmFileWriter>(output);
        AsmFileWriter* listing = writer.get();
        result.finish = [listing] { return listing->close(); };
        result.writer = std::move(writer);
        return result;
    }
    auto writer = std::make_unique<BinaryFileWriter>(output);
    BinaryFileWriter* binary = writer.get();
    result.finish = [binary] { return binary->close(); };
    result.writer = std::move(writer);
    return result;
}

// --- CompilerPrivate -------------------------------------------------------------------

CompilerPrivate::CompilerPrivate(const std::vector<std::string>& libDirs)
    : writerFactory(MakeOutputWriter), libDirs(libDirs)
{
}

CompilerPrivate::~CompilerPrivate()
{
    destroyTask();
    parsers.clear();
}

void CompilerPrivate::destroyTask()
{
    if (!task)
        return;
    // the Task's memory belongs to the process-wide arena
    std::destroy_at(task);
    task = nullptr;
}

int CompilerPrivate::execute()
{
    // One compilation at a time in the process: the session waits for the
    // diagnostic engine and starts its error count at 0, whether or not a
    // client is installed.
    DiagnosticSession session;
    // A broken invariant (BaseError) or a file-system failure is not a
    // diagnostic of the sources: it goes to the caller, which says what
    // stopped the compilation.
    return compile();
}

int CompilerPrivate::compile()
{
    if (inputs.empty())
        return 1;

    int flags = ImportBuiltin | ImportVendorBuiltin;
    const std::string outputName = output.filename().string();
    if (outputName == "builtin.ubin")
        flags = 0;
    else if (outputName == "vendor_builtin.ubin")
        flags = ImportBuiltin;

    std::vector<std::filesystem::path> dirs(libDirs.begin(), libDirs.end());
    // A second run makes a new task; the first one stays with whoever took it.
    task = std::pmr::polymorphic_allocator<>(DefaultArena())
               .new_object<Task>(DefaultArena(), dirs, flags);
    task->d()->version = FormatVersion;
    m_arenas.push_back(std::make_unique<Arena>());
    parsers.clear();
    order.clear();

    for (const std::string& library : imports) {
        if (!task->importLib(library))
            ReportDiagnostic(Location(), 7, library);
    }

    for (CompilerInput& input : inputs) {
        if (!parseInput(input))
            return 1;
    }
    if (parseOnly)
        return 0;

    for (Module* module : order) {
        for (AliasDecl* alias : module->decl()->stillPendingAliases())
            alias->targetLocation.report(93, alias->target);
    }

    task->d()->setSourceRoot();
    const bool linked = task->d()->resolveSymbols(true);

    for (Module* module : order)
        sizeRecordFields(module);
    runPasses();
    if (!linked || HasErrors())
        return 1;

    for (Module* module : order)
        module->decl()->generateFunctions();
    // code generation reports what the instruction words cannot hold
    if (HasErrors())
        return 1;
    return write();
}

bool CompilerPrivate::parseInput(CompilerInput& input)
{
    const std::filesystem::path folder = std::filesystem::path(input.path).lexically_normal();
    std::string folderText = folder.string();
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error) || isRoot(folderText))
        return false;
    if (!folderText.empty() && (folderText.back() == '/' || folderText.back() == '\\'))
        folderText.pop_back();

    // a trailing separator leaves an empty final component: name the folder
    const std::filesystem::path named(folderText);
    const std::string name = named.filename().string();
    if (name.empty() || name.find_first_not_of(IdentifierCharacters) != std::string::npos) {
        ReportDiagnostic(Location(), 3, input.path);
        return false;
    }
    Module* module = task->addModule(name, folderText);
    if (!module) {
        ReportDiagnostic(Location(), 6, name);
        return false;
    }

    input.path = folderText;
    auto parser = std::make_unique<UlvarParser>(task, module, input);
    auto context = std::make_unique<ParseContext>(parser.get(), module);
    context->arenaPtr = m_arenas.back().get();
    module->d()->installParseContext(std::move(context));
    if (!parser->parseDirectory(folder))
        return false;
    order.push_back(module);
    parsers.emplace(module, std::move(parser));
    return true;
}

void CompilerPrivate::sizeRecordFields(Module* module)
{
    const Counts before = countsOf(module);
    const std::vector<Type*> types = module->types();
    for (Type* type : types) {
        Type* real = type ? type->realType() : nullptr;
        if (!real || !real->isRecord() || real->module() != module)
            continue;
        for (Field* field : static_cast<RecordType*>(real->d())->fields) {
            if (!field->dims)
                continue;
            if (field->dims->kind != ExprListKind)
                ThrowUnexpected(kCompilerSource, __LINE__);
            ExprList* dims = field->dims;
            if (!field->type || field->type->realType()->isUndefined())
                continue;
            if (dims->items.empty() || dims->items.size() > 3) {
                dims->location.report(61);
                continue;
            }
            Type* built = field->type;
            bool complete = true;
            for (auto it = dims->items.rbegin(); it != dims->items.rend(); ++it) {
                int size = 0;
                if (!(*it)->constInt(size)) {
                    (*it)->location.report(43);
                    complete = false;
                    break;
                }
                built = module->d()->getArrayType(built, size);
            }
            if (!complete)
                continue;
            field->type = built;
            field->dims = nullptr;
        }
    }
    expectSameCounts(module, before);
}

void CompilerPrivate::runPasses()
{
    for (int pass = 1; pass <= 4; ++pass) {
        for (Module* module : order) {
            const Counts before = countsOf(module);
            // a pass may add declarations (generated functions) behind the end
            const std::vector<Decl*> decls = module->decl()->decls;
            for (Decl* decl : decls) {
                if (decl->kind == VarDeclKind) {
                    auto* vd = static_cast<VarDecl*>(decl);
                    if (pass == 1)
                        vd->resolve();
                    else if (pass == 2)
                        vd->checkInitializer();
                    else if (pass == 4)
                        vd->checkType();
                } else if (decl->kind == FuncDeclKind) {
                    auto* fd = static_cast<FuncDecl*>(decl);
                    if (pass == 1)
                        fd->resolveVars();
                    else if (pass == 2)
                        fd->checkVarInitializers();
                    else if (pass == 3)
                        fd->resolve();
                    else
                        fd->check();
                }
            }
            if (pass == 1 || pass == 4)
                expectSameCounts(module, before);
        }
    }
}

int CompilerPrivate::write()
{
    if (output.empty())
        return 0;
    const std::filesystem::path folder = output.parent_path();
    if (!folder.empty() && !std::filesystem::exists(folder))
        std::filesystem::create_directories(folder);

    OutputWriter out = writerFactory ? writerFactory(output) : OutputWriter();
    if (!out.writer) {
        ReportDiagnostic(Location(), 3, output.string());
        return 1;
    }
    bool written = out.writer->writeManifest(task, FormatVersion, dllName);
    for (Module* module : order)
        written = out.writer->writeModule(module, debugInfo) && written;
    if (out.finish)
        written = out.finish() && written;
    if (!written) {
        ReportDiagnostic(Location(), 0, "cannot write " + output.string());
        return 1;
    }
    return 0;
}

Task* CompilerPrivate::transferTask()
{
    if (!task)
        return nullptr;
    // The syntax tree stays with the compiler: nothing the caller keeps may
    // point into it.
    for (Module* module : task->modules()) {
        module->d()->clearParseContext();
        for (Var* var : module->vars())
            var->d()->decl = nullptr;
        for (Function* function : module->functions()) {
            function->d()->decl = nullptr;
            for (Var* var : function->vars())
                var->d()->decl = nullptr;
        }
        for (Type* type : module->types()) {
            if (type && type->kind() == RecordKind && type->module() == module) {
                auto* record = static_cast<RecordType*>(type->d());
                record->decl = nullptr;
                for (Field* field : record->fields) {
                    field->dims = nullptr;
                    field->decl = nullptr;
                }
            }
        }
        for (PendingAlias& alias : module->d()->pendingAliases)
            alias.declaration = nullptr;
    }
    Task* result = task;
    task = nullptr;
    return result;
}

// --- Compiler ----------------------------------------------------------------------

Compiler::Compiler(const std::vector<std::string>& libDirs)
    : m_d(std::make_unique<CompilerPrivate>(libDirs))
{
}

Compiler::~Compiler() = default;

void Compiler::setParseOnly(bool parseOnly) { m_d->parseOnly = parseOnly; }

void Compiler::setDiagnosticClient(DiagnosticClient* client) { SetDiagnosticClient(client); }

void Compiler::setOutput(const std::filesystem::path& output)
{
    m_d->output = output.empty() ? std::filesystem::path() : std::filesystem::absolute(output);
}

void Compiler::addInput(const std::filesystem::path& path, bool inputFlag, bool forbidMixedFile,
                        bool singleFunctionFile)
{
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    if (!exists || !std::filesystem::is_directory(path, error)) {
        // not while another compilation counts its errors
        DiagnosticSession session;
        if (exists)
            ReportDiagnostic(Location(), 3, path.string());
        else
            ReportDiagnostic(Location(), 1, path.string());
        return;
    }
    CompilerInput input;
    input.path = std::filesystem::absolute(path).string();
    input.inputFlag = inputFlag;
    input.forbidMixedFile = forbidMixedFile;
    input.singleFunctionFile = singleFunctionFile;
    m_d->inputs.push_back(std::move(input));
}

void Compiler::addLibDir(const std::filesystem::path& dir) { m_d->libDirs.push_back(dir.string()); }

void Compiler::addImport(std::string_view library) { m_d->imports.emplace_back(library); }

void Compiler::setDllName(std::string_view name) { m_d->dllName = name; }

int Compiler::execute() { return m_d->execute(); }

Task* Compiler::transferTask() { return m_d->transferTask(); }

} // namespace ulvar
