// Line commands (comment, indent, auto-indent, beautify), the caret history,
// line jumps, the selection text and the debugging marks of the editor item.

#include "editor/ScintillaItem.h"

#include "editor/ItemSupport.h"
#include "editor/ScintillaQtQuick.h"
#include "editor/UlvarFormatter.h"

#include "Scintilla.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vtl::editor {

using detail::guarded;

namespace {

bool isBlankText(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

} // namespace

std::pair<std::ptrdiff_t, std::ptrdiff_t> ScintillaItem::selectedLines() const
{
    const auto first = send(Message::LineFromPosition, uptr_t(send(Message::GetSelectionStart)));
    const auto last = send(Message::LineFromPosition, uptr_t(send(Message::GetSelectionEnd)));
    return {first, last};
}

void ScintillaItem::selectBlock(std::ptrdiff_t first, std::ptrdiff_t last)
{
    send(Message::SetSelection, uptr_t(send(Message::GetLineEndPosition, uptr_t(last))),
         send(Message::PositionFromLine, uptr_t(first)));
}

std::string ScintillaItem::lineText(std::ptrdiff_t line) const
{
    const auto n = size_t(send(Message::LineLength, uptr_t(line)));
    std::string text(n + 1, '\0');
    send(Message::GetLine, uptr_t(line), reinterpret_cast<sptr_t>(text.data()));
    text.resize(n);
    return text;
}

bool ScintillaItem::isEmptyLine(std::ptrdiff_t line) const
{
    return isBlankText(lineText(line));
}

void ScintillaItem::commentBlock()
{
    const auto [first, last] = selectedLines();
    bool allCommented = true;
    for (auto line = first; line <= last && allCommented; ++line) {
        const std::string text = lineText(line);
        const auto at = text.find_first_not_of(" \t\r\n");
        if (at != std::string::npos)
            allCommented = text[at] == '!';
    }
    send(Message::BeginUndoAction);
    for (auto line = first; line <= last; ++line) {
        const auto start = send(Message::PositionFromLine, uptr_t(line));
        if (!allCommented) {
            send(Message::InsertText, uptr_t(start), reinterpret_cast<sptr_t>("!"));
            continue;
        }
        const auto bang = lineText(line).find('!');
        if (bang != std::string::npos)
            send(Message::DeleteRange, uptr_t(start + sptr_t(bang)), 1);
    }
    send(Message::EndUndoAction);
    selectBlock(first, last);
}

void ScintillaItem::indentBlock()
{
    const auto [first, last] = selectedLines();
    send(Message::BeginUndoAction);
    for (auto line = first; line <= last; ++line)
        send(Message::SetLineIndentation, uptr_t(line), send(Message::GetLineIndentation, uptr_t(line)) + indentWidth);
    send(Message::EndUndoAction);
    selectBlock(first, last);
}

void ScintillaItem::unindentBlock()
{
    const auto [first, last] = selectedLines();
    send(Message::BeginUndoAction);
    for (auto line = first; line <= last; ++line)
        send(Message::SetLineIndentation, uptr_t(line),
             std::max<sptr_t>(0, send(Message::GetLineIndentation, uptr_t(line)) - indentWidth));
    send(Message::EndUndoAction);
    selectBlock(first, last);
}

void ScintillaItem::autoIndentLines(std::ptrdiff_t first, std::ptrdiff_t last)
{
    UlvarFormatter formatter;
    int indent = 0;
    int carry = 0;
    auto line = first;
    if (first > 0) {
        for (auto above = first - 1; above >= 0; --above) {
            if (isEmptyLine(above))
                continue;
            indent = int(send(Message::GetLineIndentation, uptr_t(above)));
            carry = FollowingIndent(formatter.indentDelta(lineText(above)));
            break;
        }
    } else {
        send(Message::SetLineIndentation, 0, 0);
        line = 1;
    }
    for (; line <= last; ++line) {
        if (isEmptyLine(line))
            continue;
        const IndentDelta d = formatter.indentDelta(lineText(line));
        indent = indent + (carry + OwnIndent(d)) * indentWidth;
        if (indent < 1)
            indent = 0;
        carry = FollowingIndent(d);
        send(Message::SetLineIndentation, uptr_t(line), indent);
    }
}

void ScintillaItem::autoFormatLines(std::ptrdiff_t& first, std::ptrdiff_t& last)
{
    UlvarFormatter formatter;
    std::vector<std::string> out;
    for (auto l = first; l <= last; ++l) {
        const auto len = send(Message::LineLength, uptr_t(l));
        if (len == 0)
            continue;
        const std::string text = lineText(l);
        const auto start = send(Message::PositionFromLine, uptr_t(l));
        send(Message::DeleteRange, uptr_t(start), len);
        if (isBlankText(text)) {
            send(Message::InsertText, uptr_t(start), reinterpret_cast<sptr_t>(formatter.eol.c_str()));
            continue;
        }
        out.clear();
        const int k = formatter.formatLine(text, &out);
        for (size_t i = 0; i < out.size(); ++i)
            send(Message::InsertText, uptr_t(send(Message::PositionFromLine, uptr_t(l + sptr_t(i)))),
                 reinterpret_cast<sptr_t>(out[i].c_str()));
        l += k;
        last += k;
    }
}

void ScintillaItem::autoIndentSelection()
{
    guarded("auto-indent", [this] {
        const auto [first, last] = selectedLines();
        send(Message::BeginUndoAction);
        autoIndentLines(first, last);
        send(Message::EndUndoAction);
    });
}

void ScintillaItem::beautifySelection()
{
    guarded("beautify", [this] {
        auto [first, last] = selectedLines();
        send(Message::BeginUndoAction);
        autoFormatLines(first, last);
        autoIndentLines(first, last);
        send(Message::EndUndoAction);
    });
}

void ScintillaItem::beautifyDoc()
{
    guarded("beautify", [this] {
        std::ptrdiff_t first = 0;
        std::ptrdiff_t last = send(Message::GetLineCount) - 1;
        send(Message::BeginUndoAction);
        send(Message::SetLineIndentation, 0, 0);
        autoFormatLines(first, last);
        autoIndentLines(0, last);
        send(Message::EndUndoAction);
    });
}

void ScintillaItem::gotoLine(int line)
{
    if (line >= 1 && line <= send(Message::GetLineCount))
        send(Message::GotoLine, uptr_t(line - 1));
}

QString ScintillaItem::getSelection() const
{
    const auto n = size_t(send(Message::GetSelText));
    if (n == 0)
        return {};
    std::string text(n + 1, '\0');
    send(Message::GetSelText, 0, reinterpret_cast<sptr_t>(text.data()));
    return sci->QStringFromDocument(text.c_str());
}

void ScintillaItem::toggleFolding()
{
    send(Message::FoldAll, SC_FOLDACTION_TOGGLE);
}

void ScintillaItem::insertSnippet(bool, QString) {}

// ---- caret history

bool ScintillaItem::getCanCaretNaviToLast() const
{
    return !caretPositions.isEmpty() && caretNavi > 0;
}

bool ScintillaItem::getCanCaretNaviToNext() const
{
    return !caretPositions.isEmpty() && caretNavi < caretPositions.size() - 1;
}

void ScintillaItem::onCaretUpdated()
{
    const auto pos = send(Message::GetCurrentPos);
    if (pos == lastCaretPosition)
        return;
    lastCaretPosition = pos;
    const QPoint here = getCursorPos();
    emit cursorPosChanged(here);
    if (navigating) {
        navigating = false;
        return;
    }
    caretPositions.append(here);
    if (caretPositions.size() > CaretHistoryLimit)
        caretPositions.remove(0, caretPositions.size() - CaretHistoryLimit);
    caretNavi = int(caretPositions.size()) - 1;
    emit canCaretNaviToLastChanged(getCanCaretNaviToLast());
    emit canCaretNaviToNextChanged(false);
}

void ScintillaItem::gotoCaretEntry()
{
    const QPoint entry = caretPositions.at(caretNavi);
    send(Message::GotoPos, uptr_t(send(Message::FindColumn, uptr_t(entry.x() - 1), entry.y() - 1)));
}

void ScintillaItem::caretNaviToLast()
{
    if (!getCanCaretNaviToLast())
        return;
    navigating = true;
    --caretNavi;
    gotoCaretEntry();
    emit canCaretNaviToLastChanged(getCanCaretNaviToLast());
    emit canCaretNaviToNextChanged(true);
}

void ScintillaItem::caretNaviToNext()
{
    if (!getCanCaretNaviToNext())
        return;
    navigating = true;
    ++caretNavi;
    gotoCaretEntry();
    emit canCaretNaviToLastChanged(true);
    emit canCaretNaviToNextChanged(getCanCaretNaviToNext());
}

// ---- debugging marks

void ScintillaItem::setProgramPointer(std::ptrdiff_t line)
{
    send(Message::MarkerDeleteAll, ProgramPointerMarker);
    send(Message::MarkerAdd, uptr_t(line - 1), ProgramPointerMarker);
}

void ScintillaItem::setMotionPointer(std::ptrdiff_t line)
{
    send(Message::MarkerDeleteAll, MotionPointerMarker);
    send(Message::MarkerAdd, uptr_t(line - 1), MotionPointerMarker);
}

void ScintillaItem::clearProgramErrors()
{
    send(Message::SetIndicatorCurrent, ErrorIndicator);
    send(Message::IndicatorClearRange, 0, send(Message::GetLength));
    send(Message::EOLAnnotationClearAll);
    send(Message::MarkerDeleteAll, DiagnosticWarningMarker);
    send(Message::MarkerDeleteAll, DiagnosticErrorMarker);
}

void ScintillaItem::addProgramError(ulvar::DiagnosticLevel level, unsigned line, unsigned column,
                                    std::string_view message)
{
    const bool error = int(level) >= 2; // error or fatal
    const auto engineLine = uptr_t(line) - 1;
    send(Message::MarkerAdd, engineLine, error ? DiagnosticErrorMarker : DiagnosticWarningMarker);
    const auto start = send(Message::PositionFromLine, engineLine) + sptr_t(column) - 1;
    const auto end = send(Message::WordEndPosition, uptr_t(start), 1);
    send(Message::IndicatorFillRange, uptr_t(start), end - start > 0 ? end - start : 1);
    if (send(Message::EOLAnnotationGetText, engineLine) == 0) {
        const std::string text(message);
        send(Message::EOLAnnotationSetStyle, engineLine, 0);
        send(Message::EOLAnnotationSetText, engineLine, reinterpret_cast<sptr_t>(text.c_str()));
    }
}

ScintillaItem::BreakpointStatus ScintillaItem::getBreakpointStatus(std::ptrdiff_t line) const
{
    return BreakpointStatus(send(Message::MarkerGet, uptr_t(line)) & 3);
}

void ScintillaItem::insertLine(unsigned)
{
    onBreakpointsChanged(controllerId);
}

void ScintillaItem::insertLines(unsigned, unsigned)
{
    onBreakpointsChanged(controllerId);
}

void ScintillaItem::removeLine(unsigned)
{
    onBreakpointsChanged(controllerId);
}

// The markers move with the text; whoever keeps the breakpoints follows them.
void ScintillaItem::onBreakpointsChanged(unsigned)
{
    if (send(Message::MarkerNext, 0, 1 << BreakpointMarker) >= 0)
        emit breakpointsChanged();
}

void ScintillaItem::toggleBreakpoint(int line)
{
    if (line < 1 || line > send(Message::GetLineCount))
        return;
    const auto engineLine = uptr_t(line - 1);
    if (getBreakpointStatus(line - 1) & EnabledBreakpoint)
        send(Message::MarkerDelete, engineLine, BreakpointMarker);
    else
        send(Message::MarkerAdd, engineLine, BreakpointMarker);
    emit breakpointsChanged();
}

void ScintillaItem::setBreakpointLines(const QVariantList& lines)
{
    send(Message::MarkerDeleteAll, BreakpointMarker);
    for (const QVariant& line : lines)
        if (line.toInt() >= 1)
            send(Message::MarkerAdd, uptr_t(line.toInt() - 1), BreakpointMarker);
}

QVariantList ScintillaItem::breakpointLines() const
{
    QVariantList lines;
    for (auto line = send(Message::MarkerNext, 0, 1 << BreakpointMarker); line >= 0;
         line = send(Message::MarkerNext, uptr_t(line + 1), 1 << BreakpointMarker))
        lines.append(int(line) + 1);
    return lines;
}

} // namespace vtl::editor
