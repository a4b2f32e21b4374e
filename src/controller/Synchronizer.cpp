/*
 * Replaces or adds single declarations in a program source file and leaves the rest of its text
 * alone. The first request parses the file and records the byte ranges of its data and routine
 * declarations; requests are then queued against those ranges. Writing reads the file afresh,
 * applies the whole queue, replaces the file and announces it, at most once per object, from the
 * destructor if not before. The ranges come from the parse, so the file must not change between
 * the first request and the write.
 */
#include "controller/Synchronizer.h"

// The language's parse tree first: Qt's keyword macros must not reach it.
#include "ulvar/lib/AST/private/Decl.h"
#include "ulvar/lib/BaseError.h"
#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/common/Diagnostic.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/frontend/Compiler.h"
#include "ulvar/lib/frontend/private/CompilerPrivate.h"
#include "ulvar/lib/frontend/private/ParseContext.h"

#include "broker/SignalBroker.h"
#include "common/AppLogger.h"
#include "common/AtomicFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vtl::controller {

Synchronizer::Synchronizer(std::filesystem::path sourceFile) : file(std::move(sourceFile)) {}

const Synchronizer::Layout* Synchronizer::layout()
{
    // The file is parsed once per object. A failed parse is remembered as well: ok is set only at
    // the very end, so later calls return null without trying again.
    if (parsed)
        return parsed->ok ? parsed.get() : nullptr;
    parsed = std::make_shared<Layout>();
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return nullptr;
    // Both sides of the later comparison are made canonical, so that different spellings of one
    // path still match.
    const std::filesystem::path self = std::filesystem::weakly_canonical(file, error);
    ulvar::Compiler compiler(std::vector<std::string>{});
    compiler.setParseOnly(true);
    // The whole folder is the input, so the module can also hold declarations from neighbouring
    // files; the test in the loop below sorts those out.
    compiler.addInput(file.parent_path(), false, false, false);
    // parse-only goes on past syntax errors: they count too
    try {
        if (compiler.execute() != 0 || ulvar::HasErrors())
            return nullptr;
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error("cannot read " + file.string() + ": the compiler stopped: "
                                     + ulvar::DescribeError(error));
        return nullptr;
    }
    ulvar::Task* task = compiler.d()->task;
    if (!task)
        return nullptr;
    ulvar::ParseContext* module = nullptr;
    for (ulvar::Module* candidate : task->modules()) {
        if (candidate->decl()) {
            module = candidate->decl();
            break;
        }
    }
    if (!module)
        return nullptr;
    // Every declaration of one file carries the same name text.
    const std::string* lastFile = nullptr;
    bool lastOurs = false;
    auto ours = [&](const ulvar::Decl* decl) {
        const std::string* name = decl->location.file;
        if (!name)
            return false;
        // Comparing addresses first saves a file system lookup per declaration: the path is
        // resolved only when the name pointer differs from the previous one.
        if (name != lastFile) {
            std::error_code ignored;
            lastFile = name;
            lastOurs = std::filesystem::weakly_canonical(*name, ignored) == self;
        }
        return lastOurs;
    };
    for (const ulvar::Decl* decl : module->decls) {
        if (!ours(decl))
            continue;
        const bool routine = decl->kind == ulvar::FuncDeclKind;
        // try_emplace keeps the first declaration of a name. Routines and data have separate maps,
        // so one of each may share a name.
        if (decl->kind == ulvar::VarDeclKind || routine)
            (routine ? parsed->routines : parsed->data)
                .try_emplace(std::string(decl->name), static_cast<std::size_t>(decl->sourceFirst),
                             static_cast<std::size_t>(decl->sourceLast));
        // New declarations are inserted in front of this routine. It stays npos when the file has
        // none.
        if (routine && parsed->firstFunction == std::string::npos)
            parsed->firstFunction = static_cast<std::size_t>(decl->sourceFirst);
    }
    parsed->ok = true;
    return parsed.get();
}

bool Synchronizer::syncCode(const std::string& name, std::string text)
{
    return sync(name, std::move(text), false);
}

bool Synchronizer::syncRoutine(const std::string& name, std::string text)
{
    return sync(name, std::move(text), true);
}

// Only queues the edit; the file is untouched until write(). A known name becomes a replacement
// and an unknown one an insertion. When the file cannot be parsed, nothing is queued and the
// result is false.
bool Synchronizer::sync(const std::string& name, std::string text, bool routine)
{
    const Layout* places = layout();
    if (!places)
        return false;
    Edit edit;
    edit.name = name;
    edit.routine = routine;
    edit.text = std::move(text);
    const Places& ofKind = routine ? places->routines : places->data;
    const auto found = ofKind.find(name);
    if (found != ofKind.end()) {
        edit.first = found->second.first;
        edit.last = found->second.second;
        // The old text's surrounding line breaks stay: a rerun must not add
        // blank lines.
        const std::size_t begin = edit.text.find_first_not_of('\n');
        const std::size_t end = edit.text.find_last_not_of('\n');
        // Only line breaks are trimmed, so indentation survives. A text of nothing but line breaks
        // becomes empty, which deletes the declaration.
        edit.text = begin == std::string::npos ? std::string() : edit.text.substr(begin, end - begin + 1);
    } else {
        // without functions: at the end of the module's text
        edit.insert = true;
        edit.first = places->firstFunction;
    }
    // a second edit of one name replaces the first: edits never overlap
    edits.erase(std::remove_if(edits.begin(), edits.end(),
                               [&](const Edit& e) { return e.name == name && e.routine == routine; }),
                edits.end());
    edits.push_back(std::move(edit));
    return true;
}

std::string Synchronizer::apply(std::string text) const
{
    std::vector<Edit> sorted = edits;
    // npos (the end) sorts last
    std::stable_sort(sorted.begin(), sorted.end(), [](const Edit& a, const Edit& b) {
        if (a.first != b.first)
            return a.first < b.first;
        // At equal offsets the insertion sorts first and is therefore applied last. With a new
        // declaration and a replaced routine both at 100, the routine is replaced while it still
        // starts at 100, and the new text then goes in front of it.
        return a.insert && !b.insert;
    });
    // Runs from the back, because the offsets refer to the unedited text and a change further on
    // does not shift the ones before it.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        if (it->insert) {
            // The clamp turns npos into the end of the text.
            text.insert(std::min(it->first, text.size()), it->text);
        } else if (it->last < text.size()) {
            // the parsed range ends before the declaration's ";"
            std::size_t last = it->last;
            // For a range from 10 to 19 with a ";" at 20, last becomes 20 and 11 characters are
            // replaced. The new text therefore has to bring its own ";".
            if (last + 1 < text.size() && text[last + 1] == ';')
                ++last;
            text.replace(it->first, last - it->first + 1, it->text);
        }
    }
    return text;
}

void Synchronizer::write()
{
    // Also without an edit (none handed over, or a file that does not
    // parse) the pass ends with the file written back and announced.
    if (written)
        return;
    // Set before the work, so that after a failure in an explicit call the destructor does not try
    // again.
    written = true;
    // Binary, because the ranges count bytes and translated line ends would shift them.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    // Tests the input stream only: an empty file sets the fail state on the output side, and that
    // is no read error.
    if (!in || in.bad())
        throw std::runtime_error("cannot read " + file.string() + ": the file is left as it was");
    vtl::common::writeFileAtomically(file, apply(read.str()));
    vtl::broker::SignalBroker::ulvarSourceFileChanged(file);
}

Synchronizer::~Synchronizer()
{
    // An exception must not leave a destructor, as that would end the program, so a failure here
    // is only logged. Callers who need to know of it call write() themselves.
    try {
        write();
    } catch (const std::exception& error) {
        vtl::AppLogger::inst().error("cannot write " + file.string() + ": " + error.what());
    }
}

} // namespace vtl::controller
