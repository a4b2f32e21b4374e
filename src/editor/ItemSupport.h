#pragma once

// Helpers shared by the editor item's source files.

#include "common/AppLogger.h"
#include "editor/ScintillaItem.h"

#include <exception>
#include <string>

namespace vtl::editor::detail {

// Runs work called from Qt's event loop; an exception is logged, never passed on.
template <typename F>
void guarded(const char* what, F&& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        vtl::AppLogger::inst().error(std::string("Editor: ") + what + " failed: " + e.what());
    } catch (...) {
        vtl::AppLogger::inst().error(std::string("Editor: ") + what + " failed");
    }
}

} // namespace vtl::editor::detail

// Reports line insertions and removals to the item, for breakpoint bookkeeping.
// The stock engine document has no slot for it, so the item feeds it from its
// modification notifications.
class DebugPerLine {
public:
    explicit DebugPerLine(vtl::editor::ScintillaItem* owner) : item(owner) {}
    virtual ~DebugPerLine() = default;
    virtual void Init() {}
    virtual void InsertLine(std::ptrdiff_t line) { item->insertLine(unsigned(line)); }
    virtual void InsertLines(std::ptrdiff_t line, std::ptrdiff_t lines) { item->insertLines(unsigned(line), unsigned(lines)); }
    virtual void RemoveLine(std::ptrdiff_t line) { item->removeLine(unsigned(line)); }

private:
    vtl::editor::ScintillaItem* item;
};

namespace vtl::editor::detail {
// The input-method composition indicators.
constexpr int ImeInput = 32;     // text being typed
constexpr int ImeTarget = 33;    // the clause being converted
constexpr int ImeConverted = 34; // converted text
constexpr int ImeUnknown = 35;   // anything else
} // namespace vtl::editor::detail
