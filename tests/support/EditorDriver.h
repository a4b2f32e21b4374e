#pragma once

// The program editor as window tests drive it: messages to its engine, the
// line a marker stands on, and a click into the breakpoint margin.
#include "editor/ScintillaItem.h"
#include "editor/ScintillaQtQuick.h"

#include <QPointF>
#include <QQuickWindow>
#include <QTest>

namespace korvelle::test {

inline Scintilla::sptr_t sendTo(vtl::editor::ScintillaItem* item, Scintilla::Message m, Scintilla::uptr_t w = 0,
                                Scintilla::sptr_t l = 0)
{
    return item->engine()->WndProc(m, w, l);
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

} // namespace korvelle::test
