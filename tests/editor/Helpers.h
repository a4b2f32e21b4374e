/*
 * Small helpers for the editor tests that send messages straight to an item's engine and set or
 * read its whole text as UTF-8 bytes.
 */
#pragma once

#include "editor/ScintillaItem.h"
#include "editor/ScintillaQtQuick.h"

#include <string>

namespace korvelle::test {

inline Scintilla::sptr_t sendTo(vtl::editor::ScintillaItem& item, Scintilla::Message m, Scintilla::uptr_t w = 0,
                                Scintilla::sptr_t l = 0)
{
    return item.engine()->WndProc(m, w, l);
}

inline void setText(vtl::editor::ScintillaItem& item, const std::string& text)
{
    sendTo(item, Scintilla::Message::SetText, 0, reinterpret_cast<Scintilla::sptr_t>(text.c_str()));
}

inline std::string textOf(vtl::editor::ScintillaItem& item)
{
    const auto n = size_t(sendTo(item, Scintilla::Message::GetTextLength));
    // GetText also writes a closing zero byte, so the buffer is one byte longer than the text and
    // is cut back afterwards.
    std::string text(n + 1, '\0');
    sendTo(item, Scintilla::Message::GetText, n + 1, reinterpret_cast<Scintilla::sptr_t>(text.data()));
    text.resize(n);
    return text;
}

} // namespace korvelle::test
