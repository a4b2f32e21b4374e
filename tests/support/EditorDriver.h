#pragma once

// The program editor as window tests drive it: messages to its engine, its
// text, the line a marker stands on, a click into the breakpoint margin and
// a call typed into a routine.
#include "editor/ScintillaItem.h"
#include "editor/ScintillaQtQuick.h"

#include <QPointF>
#include <QQuickWindow>
#include <QTest>

#include <string>

namespace korvelle::test {

inline Scintilla::sptr_t sendTo(vtl::editor::ScintillaItem* item, Scintilla::Message m, Scintilla::uptr_t w = 0,
                                Scintilla::sptr_t l = 0)
{
    return item->engine()->WndProc(m, w, l);
}

inline std::string textOf(vtl::editor::ScintillaItem* editor)
{
    const auto n = std::size_t(sendTo(editor, Scintilla::Message::GetTextLength));
    std::string text(n + 1, '\0');
    sendTo(editor, Scintilla::Message::GetText, n + 1, reinterpret_cast<Scintilla::sptr_t>(text.data()));
    text.resize(n);
    return text;
}

// The 1-based line that carries the marker, 0 when none does.
inline int markerLine(vtl::editor::ScintillaItem* editor, int marker)
{
    return int(sendTo(editor, Scintilla::Message::MarkerNext, 0, 1 << marker)) + 1;
}

// A click into the breakpoint margin of the 1-based line.
inline void clickBreakpointMargin(vtl::editor::ScintillaItem* editor, int line)
{
    using Scintilla::Message;
    using vtl::editor::ScintillaItem;
    const int x = int(sendTo(editor, Message::GetMarginWidthN, ScintillaItem::DiagnosticMargin) +
                      sendTo(editor, Message::GetMarginWidthN, ScintillaItem::LineNumberMargin) +
                      sendTo(editor, Message::GetMarginWidthN, ScintillaItem::BreakpointMargin) / 2);
    const int height = int(sendTo(editor, Message::TextHeight, 0));
    const int firstShown = int(sendTo(editor, Message::GetFirstVisibleLine));
    const QPoint at = editor->mapToScene(QPointF(x, (line - 1 - firstShown) * height + height / 2)).toPoint();
    QTest::mouseClick(editor->window(), Qt::LeftButton, {}, at);
}

// A call of `routine` typed with keys as the last line of the procedure
// `into`, just above its "END", and saved with Ctrl+S, as a user has the
// entry routine run a synchronised path; false when the editor shows no
// such procedure. The editor must have the keyboard focus.
inline bool typeCallAndSave(vtl::editor::ScintillaItem* editor, const std::string& into, const std::string& routine)
{
    const std::string text = textOf(editor);
    const std::size_t header = text.find("VOID " + into + "()");
    const std::size_t end = header == std::string::npos ? header : text.find("\nEND", header);
    if (end == std::string::npos)
        return false;
    sendTo(editor, Scintilla::Message::GotoPos, Scintilla::uptr_t(end + 1));
    for (const char c : "    " + routine + "();")
        QTest::keyClick(editor->window(), c);
    QTest::keyClick(editor->window(), Qt::Key_Return);
    QTest::keyClick(editor->window(), Qt::Key_S, Qt::ControlModifier);
    return true;
}

} // namespace korvelle::test
