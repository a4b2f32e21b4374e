/*
 * Turns source text into declarations at the outermost level and holds the token and scope helpers
 * the rest of the grammar builds on. Each parse entry calls begin(), which binds the parser once
 * to the module's declaration context, then makes a scanner and hands over to parseScanned(). That
 * loop calls parseTopLevelDecl(), which resets the context's flags, reads properties and scope
 * words and passes on to the grammar for one kind of declaration. The context's scope stack is
 * shared by all of this and must be unwound to its outer tables between declarations.
 * evaluateText() stands apart, with a scanner and evaluator of its own.
 */
#include "ulvar/lib/frontend/ulvar/UlvarParser.h"

#include "ulvar/lib/AST/private/Decl.h"
#include "ulvar/lib/AST/private/Expr.h"
#include "ulvar/lib/AST/private/Stmt.h"
#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/basic/private/ModulePrivate.h"
#include "ulvar/lib/basic/private/TaskPrivate.h"
#include "ulvar/lib/common/Arena.h"
#include "ulvar/lib/common/Diagnostic.h"
#include "ulvar/lib/common/private/SymbolTable.h"
#include "ulvar/lib/frontend/private/ParseContext.h"
#include "ulvar/lib/frontend/ulvar/ExprEvaluator.h"
#include "ulvar/lib/vmcore/private/ExecuteContext.h"

#include <algorithm>
#include <fstream>
#include <memory_resource>
#include <new>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace ulvar {

namespace {
constexpr std::string_view kUlvarParserSource = "src/ulvar/lib/frontend/ulvar/UlvarParser";
}

UlvarParser::UlvarParser(Task* owner, Module* module, const CompilerInput& input)
    : module(module), arena(DefaultArena()), forbidMixedFile(input.forbidMixedFile),
      singleFunctionFile(input.singleFunctionFile)
{
    // Assigned in the body because task is an inherited member, which an initialiser list cannot
    // name.
    task = owner;
    if (!module)
        ThrowUnexpected(kUlvarParserSource, __LINE__);
    module->d()->inputFlag = input.inputFlag;
}

UlvarParser::~UlvarParser() = default;

// Runs its work once: parseDirectory() calls it and then reaches it again through parseText() for
// each file. A second pass would push the outer tables onto the scope stack again.
void UlvarParser::begin()
{
    if (m_started)
        return;
    ctx = module->decl();
    if (!ctx)
        ThrowUnexpected(kUlvarParserSource, __LINE__);
    ctx->parser = this;
    // nodes and scopes go where the context's syntax tree lives
    arena = ctx->arena();
    // the task's table, then the module's, which becomes the innermost
    if (SymbolTable* taskTable = module->d()->taskScope())
        ctx->scopes.push_front(taskTable);
    ctx->scopes.push_front(module->d()->symbolTable());
    // The floor for closeOpenScopes(): tables at or below this depth belong to the task and the
    // module and must never be destroyed by the parser.
    m_outerScopes = ctx->scopes.size();
    m_started = true;
}

// The extension runs from the last dot and is matched by case: "a.b.u" is accepted, "a.U" is not.
// A name that is nothing but an extension, such as ".u", also counts, which path::extension()
// would not give.
bool UlvarParser::isSourceFile(const std::filesystem::path& file)
{
    const std::string name = file.filename().string();
    const auto dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    const std::string_view extension = std::string_view(name).substr(dot);
    return extension == ".upgm" || extension == ".uvar" || extension == ".u";
}

bool UlvarParser::parseDirectory(const std::filesystem::path& dir)
{
    begin();
    // Sorted, so that the order of the module's declarations (and so the
    // compiled output) does not depend on the file system.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.is_regular_file() && isSourceFile(entry.path()))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    // One buffer serves all files. The scanner reads it in place, so a file must be fully parsed
    // before the next resize.
    std::string text;
    for (const auto& path : files) {
        const std::string* fileName = module->d()->stringTable().intern(path.string());
        // the whole file at once; the scanner works in memory
        std::ifstream input(path, std::ios::binary | std::ios::ate);
        // Opening at the end makes tellg() the file's size. A failed open gives -1 and so the
        // exception below, while an oversized file is a diagnostic and a false result.
        const std::streamoff size = input ? static_cast<std::streamoff>(input.tellg()) : -1;
        if (size < 0)
            throw std::runtime_error("cannot open source file " + path.string());
        if (static_cast<std::uintmax_t>(size) > MaxSourceBytes) {
            ReportDiagnostic(Location(), 3, path.string());
            ReportDiagnostic(Location(), 0,
                             "the source file holds " + std::to_string(size) + " bytes, more than the " +
                                 std::to_string(MaxSourceBytes) + " a source file may hold");
            return false;
        }
        text.resize(static_cast<std::size_t>(size));
        input.seekg(0);
        if (!input.read(text.data(), size))
            throw std::runtime_error("cannot read source file " + path.string());
        if (!parseText(fileName, text))
            return false;
    }
    return true;
}

bool UlvarParser::parseFile(const std::string* fileName, std::istream& input)
{
    begin();
    scanner = std::make_unique<UlvarScanner>(fileName, &input, &module->d()->stringTable());
    return parseScanned();
}

bool UlvarParser::parseText(const std::string* fileName, std::string_view text)
{
    begin();
    scanner = std::make_unique<UlvarScanner>(fileName, text, &module->d()->stringTable());
    return parseScanned();
}

// Parses the scanner's tokens to the end of the file. Syntax errors alone do not make it return
// false; only the two refusals below do.
bool UlvarParser::parseScanned()
{
    // The tables live in the arena, which never runs their destructors: a
    // declaration cut off by the end of the file (or by a refusal below)
    // must not keep its scopes open past it.
    struct ScopeCloser {
        UlvarParser* parser;
        ~ScopeCloser() { parser->closeOpenScopes(); }
    } closer{this};
    current.reset();
    next.reset();
    // The first call moves the empty look-ahead into current and scans token one; the second makes
    // token one current and scans token two. Grammar code relies on both being filled.
    advance();
    advance();

    int functions = 0;
    bool hasFunction = false;
    bool hasOther = false;
    while (!is(TK_EOF)) {
        Decl* d = parseTopLevelDecl();
        // Null means an empty statement or a declaration already given up, so neither counts
        // towards the file rules.
        if (!d)
            continue;
        if (d->kind == FuncDeclKind) {
            ++functions;
            if (singleFunctionFile && functions == 2) {
                d->location.report(14);
                return false;
            }
            hasFunction = true;
        } else {
            hasOther = true;
        }
        // Checked after each declaration, so the report lands on the first one that makes the mix:
        // for a variable followed by a function, on the function.
        if (forbidMixedFile && hasFunction && hasOther) {
            d->location.report(13);
            return false;
        }
    }
    return true;
}

bool UlvarParser::checkCall(std::string_view routineName, CallExpr* call)
{
    // only "Print" has a check of its own
    if (routineName == "Print" && call)
        return call->checkPrint();
    return true;
}

std::optional<Value> UlvarParser::evaluateText(ExecuteContext* context, Frame* frame,
                                              std::string_view text)
{
    // Names and string literals live in a scratch arena for the length of one
    // evaluation (breakpoint conditions run it on every pass), not in an arena
    // that only grows. A string literal that is itself the result gets a
    // durable copy, one per distinct text, kept by the task's context.
    std::byte initial[2048];
    std::pmr::monotonic_buffer_resource scratch(initial, sizeof initial);
    const std::string copy(text);
    std::istringstream stream(copy);
    ExprScanner scanner(context, &stream, &scratch);
    ExprEvaluator evaluator(scanner, context, frame);
    std::optional<Value> result = evaluator.evaluate();
    if (!result)
        return result;
    Type* type = result->realType();
    // An unallocated string may point into the scratch arena, so it is swapped for the context's
    // own copy. Without a context there is nowhere to keep one, and no value is returned.
    if (type && type->isString() && !result->isAllocated()) {
        if (!context)
            return std::nullopt;
        const char* literal = result->getString();
        result->set(context->internText(literal ? literal : ""));
    }
    return result;
}

// --- token primitives --------------------------------------------------------------

void UlvarParser::advance()
{
    current = std::move(next);
    next = scanner->scan();
}

std::optional<Token> UlvarParser::take()
{
    std::optional<Token> token = std::move(current);
    advance();
    return token;
}

// On a mismatch the current token is reported but not consumed, so the caller chooses where to
// pick up again.
std::optional<Token> UlvarParser::expect(TokenKind kind)
{
    if (is(kind))
        return take();
    current->location.report(5, current->toString(), tokenKindName(kind));
    return std::nullopt;
}

// Stops on the wanted token without consuming it; callers follow with advance() to step past it.
// The end of the file also stops it.
void UlvarParser::skipUntil(TokenKind kind)
{
    while (!is(kind) && !is(TK_EOF))
        advance();
}

void UlvarParser::reportUnexpected(const Token& token)
{
    token.location.report(4, token.toString());
}

void UlvarParser::discardUnexpected()
{
    reportUnexpected(*current);
    // A stray FOR is dropped together with its body up to ENDFOR, so that the loop's statements
    // are not each reported as unexpected declarations.
    if (is(TK_FOR))
        skipUntil(TK_ENDFOR);
    advance();
}

void UlvarParser::discardToSemicolon()
{
    reportUnexpected(*current);
    skipUntil(TK_Semicolon);
    advance();
}

SymbolTable* UlvarParser::pushScope()
{
    SymbolTable* table = nullptr;
    if (m_spareScopes.empty()) {
        table = std::pmr::polymorphic_allocator<>(arena).new_object<SymbolTable>(ctx->innermostScope());
    } else {
        // The new table is built in a closed table's slot, with the present innermost scope as its
        // parent. The slot leaves the spare list only after construction, so a throwing
        // constructor does not lose it.
        table = ::new (m_spareScopes.back()) SymbolTable(ctx->innermostScope());
        m_spareScopes.pop_back();
    }
    ctx->scopes.push_front(table);
    return table;
}

// Must not throw, since it also runs from the ScopeCloser destructor while an exception may be
// unwinding.
void UlvarParser::destroyScope(SymbolTable* table) noexcept
{
    std::destroy_at(table);
    try {
        m_spareScopes.push_back(table);
    } catch (const std::bad_alloc&) {
        // the slot stays unused in the arena
    }
}

void UlvarParser::closeOpenScopes() noexcept
{
    while (ctx && ctx->scopes.size() > m_outerScopes) {
        SymbolTable* table = ctx->scopes.front();
        ctx->scopes.pop_front();
        destroyScope(table);
    }
}

// Scopes close strictly in reverse order of opening; popping a table that is not innermost throws.
// With destroy false the table is unlinked but stays alive for whoever still holds it.
void UlvarParser::popScope(SymbolTable* table, bool destroy)
{
    if (ctx->scopes.empty() || ctx->scopes.front() != table)
        ThrowUnexpected(kUlvarParserSource, __LINE__);
    ctx->scopes.pop_front();
    if (destroy)
        destroyScope(table);
}

// --- module level ------------------------------------------------------------------

Decl* UlvarParser::parseTopLevelDecl()
{
    // A declaration that failed halfway may have left its record or function
    // scope open; the next one must not see its names.
    closeOpenScopes();
    ctx->currentRecordType = nullptr;
    ctx->properties.clear();
    ctx->blockState = ParseContext::ModuleLevel;
    ctx->persDecl = false;
    ctx->constDecl = false;
    ctx->opaqueDecl = false;
    // Taken before properties and scope words are read, so a declaration's source range includes
    // them.
    const Location first = current->location;

    if (is(TK_Semicolon)) {
        advance();
        return nullptr;
    }
    if (is(TK_AT) && !parseProperties())
        return nullptr;

    bool declaration = false;
    if (is(TK_SHARED)) {
        advance();
        ctx->setScope(SharedScope);
        declaration = true;
    } else {
        // Example: "LOCAL PERS num n" sets module scope, then persDecl, and goes straight to
        // parseDecl() with num as the current token. Without LOCAL the scope is the task.
        ctx->setScope(is(TK_LOCAL) ? ModuleScope : TaskScope);
        if (is(TK_LOCAL))
            advance();
        if (is(TK_PERS)) {
            ctx->persDecl = true;
            advance();
            declaration = true;
        }
    }
    if (!declaration) {
        switch (current->kind) {
        case TK_ALIAS:
            return parseAliasDecl();
        case TK_ENUM:
            return parseEnumDecl();
        case TK_RECORD:
            return parseRecordDecl();
        case TK_OPAQUE:
            // Null here usually means OPAQUE was consumed and a function without a body follows,
            // which parseDecl() reads next.
            if (Decl* d = parseOpaqueDecl())
                return d;
            break;
        case TK_ANYTYPE:
        case TK_BOOL:
        case TK_CONST:
        case TK_NUM:
        case TK_STRING:
        case TK_VOID:
        case TK_Identifier:
            break;
        default:
            discardUnexpected();
            return nullptr;
        }
    }
    ctx->currentFunc = nullptr;
    return parseDecl(first);
}

// Names stay in ctx->properties until the next top-level declaration, because finishFuncDecl()
// reads them after the whole function is parsed. A repeated name is reported and kept once, and
// the commas between names are optional.
bool UlvarParser::parseProperties()
{
    advance();
    if (!expect(TK_PROPERTY) || !expect(TK_LeftParen))
        return false;
    while (is(TK_StringLiteral)) {
        const std::string text(current->text());
        if (ctx->properties.count(text))
            current->location.report(125, text);
        else
            ctx->properties.insert(text);
        advance();
        if (is(TK_Comma))
            advance();
    }
    if (!expect(TK_RightParen))
        return false;
    ctx->opaqueDecl = ctx->properties.count("opaque") > 0;
    return true;
}

} // namespace ulvar
