// The compiler's diagnostics header comes before any Qt header (it has a member named emit).
#include "editor/StudioDiagnosticClient.h"
#include "editor/EditorDiagnostics.h"

#include "Helpers.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTextCharFormat>

#include <string>
#include <thread>

#include <QCoreApplication>

using korvelle::test::sendTo;
using korvelle::test::setText;
using korvelle::test::textOf;
using Scintilla::Message;
using vtl::editor::ScintillaItem;

namespace {

// Turns the message's order, caret first, into the more natural anchor and caret. Equal values
// place the caret without a selection.
void select(ScintillaItem& item, Scintilla::sptr_t anchor, Scintilla::sptr_t caret)
{
    sendTo(item, Message::SetSelection, Scintilla::uptr_t(caret), anchor);
}

// Sets the indent width shared by all items for the length of a scope. The destructor puts back 0,
// not the earlier value, so these scopes cannot be nested. It has to be a named variable, or the
// width would be reset at the end of the statement.
struct IndentWidth {
    explicit IndentWidth(int w) { ScintillaItem::SetIndentWidth(w); }
    ~IndentWidth() { ScintillaItem::SetIndentWidth(0); }
};

// Lines count from 0 here, as in the engine, whereas gotoLine and the error and breakpoint calls
// on the item count from 1.
int indentOf(ScintillaItem& item, int line)
{
    return int(sendTo(item, Message::GetLineIndentation, Scintilla::uptr_t(line)));
}

// Only tells whether the indicator covers the byte at that position; its value is not looked at.
bool indicatorAt(ScintillaItem& item, int indicator, Scintilla::sptr_t pos)
{
    return sendTo(item, Message::IndicatorValueAt, Scintilla::uptr_t(indicator), pos) != 0;
}

} // namespace

TEST(Blocks, CommentAndUncommentWholeBlocks)
{
    ScintillaItem item;
    setText(item, "  a\n!b\n\n");
    // Offset 6 is the end of the second line, so the block is the first two lines. The first has
    // no "!", so both get one, and "!b" becomes "!!b".
    select(item, 0, 6);
    item.commentBlock();
    EXPECT_EQ(textOf(item), "!  a\n!!b\n\n") << "one line without \"!\" comments the block";
    // Now both lines start with "!", which switches the same call to removing, one mark per line.
    item.commentBlock();
    EXPECT_EQ(textOf(item), "  a\n!b\n\n") << "uncomment removes only the first \"!\"";
    // The caret is expected at the end of the block's last line, not where it stood before.
    EXPECT_EQ(sendTo(item, Message::GetCurrentPos), sendTo(item, Message::GetLineEndPosition, 1));

    setText(item, "    x\n");
    // Without a selection the caret's line alone is the block. The mark goes to column 0, ahead of
    // the indentation, and a single Undo removes it.
    item.commentBlock();
    EXPECT_EQ(textOf(item), "!    x\n");
    sendTo(item, Message::Undo);
    EXPECT_EQ(textOf(item), "    x\n");
}

TEST(Blocks, AutoIndentStartsFromTheNearestLineAbove)
{
    IndentWidth w(4);
    ScintillaItem item;
    setText(item, "if a then\n\nx = 1;\ny = 2;\nend\n");
    // lines 2..4: start from line 0 (line 1 is blank), which opens a block
    select(item, sendTo(item, Message::PositionFromLine, 2), sendTo(item, Message::PositionFromLine, 4));
    item.autoIndentSelection();
    EXPECT_EQ(textOf(item), "if a then\n\n    x = 1;\n    y = 2;\nend\n");

    setText(item, "    while a do\n  x;\nend\n");
    select(item, 0, sendTo(item, Message::GetLength));
    item.autoIndentSelection();
    EXPECT_EQ(textOf(item), "while a do\nx;\nend\n") << "line 0 forced to 0 and not evaluated";

    setText(item, "if a then\nelse\nend\n");
    select(item, 0, sendTo(item, Message::GetLength));
    item.autoIndentSelection();
    EXPECT_EQ(indentOf(item, 1), 0) << "a closer right after an opener keeps its indentation";
}

TEST(Blocks, BeautifyBreaksAndIndentsInOneUndoStep)
{
    IndentWidth w(4);
    ScintillaItem item;
    // The first line takes 3 bytes, so the caret at offset 3 stands at the start of the loop, and
    // only that line is broken up.
    setText(item, "x;\nwhile n > 0 do n = n - 1; end\n");
    select(item, 3, 3);
    item.beautifySelection();
    EXPECT_EQ(textOf(item), "x;\nwhile n > 0 do\n    n = n - 1;\nend\n");
    // Breaking the line and indenting the pieces must be grouped, or this one Undo would restore
    // only part of the old text.
    sendTo(item, Message::Undo);
    EXPECT_EQ(textOf(item), "x;\nwhile n > 0 do n = n - 1; end\n");

    setText(item, "  if a then b; end\n");
    item.beautifyDoc();
    EXPECT_EQ(textOf(item), "if a then\nb;\nend\n") << "line 0 is placed at 0 and not evaluated";

    // Mixes line ends on purpose. The untouched first line keeps its "\r\n", while the rewritten
    // lines end in "\n" and the line of spaces comes out empty.
    setText(item, "x;\r\n   \r\nif a then b; end\n");
    select(item, sendTo(item, Message::PositionFromLine, 1), sendTo(item, Message::PositionFromLine, 2));
    item.beautifySelection();
    EXPECT_EQ(textOf(item), "x;\r\n\nif a then\n    b;\nend\n");
}

TEST(Blocks, GotoLineAndSelection)
{
    ScintillaItem item;
    setText(item, "a\nb\nc\n");
    item.gotoLine(3);
    EXPECT_EQ(item.getCursorPos(), QPoint(3, 1));
    item.gotoLine(9);
    EXPECT_EQ(item.getCursorPos(), QPoint(3, 1));
    EXPECT_EQ(item.getSelection(), QString());
    setText(item, "größe x");
    // The selection is given in bytes: the two non-ASCII letters take two bytes each, so the five
    // letters of the word end at offset 7.
    select(item, 0, 7);
    EXPECT_EQ(item.getSelection(), QStringLiteral("größe"));
}

TEST(Blocks, CaretHistoryAfterAStepBackAndANewMove)
{
    ScintillaItem item;
    setText(item, "one\ntwo\nthree\nfour\n");
    // Calls the caret handler by hand after each jump, so every move is recorded at a known
    // moment.
    auto moveTo = [&](int pos) {
        sendTo(item, Message::GotoPos, Scintilla::uptr_t(pos));
        item.onCaretUpdated();
    };
    moveTo(4);
    moveTo(8);
    ASSERT_TRUE(item.getCanCaretNaviToLast());
    item.caretNaviToLast();
    // The step back moves the caret too, so its update is delivered as well. It must not be taken
    // for a new move, or the way forward would be lost.
    item.onCaretUpdated();
    EXPECT_EQ(item.getCursorPos(), QPoint(2, 1));
    EXPECT_TRUE(item.getCanCaretNaviToNext());
    moveTo(15);
    // The list keeps (3, 1), the place stepped back from, and the new move is added behind it.
    // Points hold line and column, both from 1: offset 15 is one byte into the fourth line, hence
    // (4, 2).
    EXPECT_EQ(item.caretHistory(), (QList<QPoint>{{2, 1}, {3, 1}, {4, 2}}));
    EXPECT_EQ(item.caretHistoryIndex(), 2);
    EXPECT_FALSE(item.getCanCaretNaviToNext());

    // Alternates between two offsets so that each move differs from the one before it. Five moves
    // more than the limit make the list drop entries, and the index must then still point at the
    // last one.
    for (int i = 0; i < ScintillaItem::CaretHistoryLimit + 5; ++i)
        moveTo(i % 2 ? 1 : 2);
    EXPECT_EQ(item.caretHistory().size(), ScintillaItem::CaretHistoryLimit);
    EXPECT_EQ(item.caretHistoryIndex(), ScintillaItem::CaretHistoryLimit - 1);
}

TEST(Find, NextWrapsOnlyWithSearchAgain)
{
    ScintillaItem item;
    setText(item, "ab ab ab");
    sendTo(item, Message::GotoPos, 3);
    // The matches are at 0, 3 and 6. A first argument of true starts a new search at the caret;
    // false goes on from the last result, giving 3, 6 and then 0.
    EXPECT_TRUE(item.findNext(true, "ab", 0, false, false, true));
    EXPECT_EQ(item.findResults().front().first, 3) << "a match at the caret comes first";
    EXPECT_TRUE(item.findNext(false, "ab", 0, false, false, true));
    EXPECT_EQ(item.findResults().front().first, 6);
    EXPECT_TRUE(item.findNext(false, "ab", 0, false, false, true));
    EXPECT_EQ(item.findResults().front().first, 0) << "wraps to the document start";
    EXPECT_EQ(sendTo(item, Message::GetCurrentPos), 3) << "the caret never moves";

    EXPECT_TRUE(item.findNext(true, "ab", 0, false, false, false));
    EXPECT_TRUE(item.findNext(false, "ab", 0, false, false, false));
    // With wrapping off, the search runs out after 6 and fails once. The call after that failure
    // starts over at the caret's match at 3, not at the document start.
    EXPECT_FALSE(item.findNext(false, "ab", 0, false, false, false));
    EXPECT_TRUE(item.findNext(false, "ab", 0, false, false, false));
    EXPECT_EQ(item.findResults().front().first, 3) << "restarts at the range start";

    // Looking back from the caret at 3, the match that starts there does not count, so the result
    // is the one at 0.
    EXPECT_TRUE(item.findPrevious(true, "ab", 0, false, false, false));
    EXPECT_EQ(item.findResults().front().first, 0);
}

TEST(Find, SelectionScopeAndCaseAndReplacements)
{
    ScintillaItem item;
    setText(item, "abc ABC");
    ASSERT_TRUE(item.findAll("abc", 0, false, false));
    EXPECT_EQ(item.findResults().size(), 2u);
    sendTo(item, Message::GotoPos, 0);
    // The caret alone is an empty selection, so the search is refused before it touches the
    // earlier results.
    EXPECT_FALSE(item.findNext(true, "abc", 1, false, false, true)) << "scope 1 needs a selection";
    EXPECT_EQ(item.findResults().size(), 2u) << "old highlights stay";
    // Offset 5 lies inside "ABC", the second match of the findAll above.
    EXPECT_TRUE(indicatorAt(item, ScintillaItem::SearchResultIndicator, 5));

    sendTo(item, Message::GotoPos, 2);
    // The caret at 2 is already inside "abc", so the next match is the one at 4, which differs in
    // case.
    ASSERT_TRUE(item.findNext(true, "abc", 0, false, false, false));
    EXPECT_EQ(item.findResults().front().first, 4);
    item.replaceAndFind("abc", "x", 0, false, false, false);
    EXPECT_EQ(textOf(item), "abc ABC") << "a case-differing match is found but not replaced";

    setText(item, "aaa");
    // "aa" also fits at offset 1, but that overlaps the match at 0. Replacing the first leaves a
    // single "a", hence "ba".
    EXPECT_TRUE(item.replaceAll("aa", "b", 0, true, false));
    EXPECT_EQ(textOf(item), "ba") << "non-overlapping matches, leftmost first";
    sendTo(item, Message::Undo);
    EXPECT_EQ(textOf(item), "aaa") << "one undo step";

    setText(item, "x y x");
    // The replacement takes five bytes and the match one, so the second "x" has moved by four
    // bytes when its turn comes.
    EXPECT_TRUE(item.replaceAll("x", QStringLiteral("ünï"), 0, true, false));
    EXPECT_EQ(textOf(item), "ünï y ünï");
    EXPECT_FALSE(item.replaceAll("x", "y", 2, true, false)) << "only scopes 0 and 1 are searched";
}

TEST(Marks, ErrorsPointersAndAnnotations)
{
    ScintillaItem item;
    setText(item, "a\nb\nvalue = 1;\nd\n");
    item.clearProgramErrors();
    item.addProgramError(ulvar::DiagnosticLevel::Error, 3, 1, "msg");
    item.addProgramError(ulvar::DiagnosticLevel::Warning, 3, 9, "second");
    // MarkerGet returns one bit per marker number. Both bits are expected, because a warning adds
    // its marker beside that of the error.
    const int mask = int(sendTo(item, Message::MarkerGet, 2));
    EXPECT_TRUE(mask & (1 << ScintillaItem::DiagnosticErrorMarker));
    EXPECT_TRUE(mask & (1 << ScintillaItem::DiagnosticWarningMarker));
    char text[32] = {};
    sendTo(item, Message::EOLAnnotationGetText, 2, reinterpret_cast<Scintilla::sptr_t>(text));
    EXPECT_STREQ(text, "msg") << "one annotation, the first message";
    const auto line = sendTo(item, Message::PositionFromLine, 2);
    // The error at column 1 underlines the word "value", offsets 0 to 4; offset 5 is the space
    // behind it.
    EXPECT_TRUE(indicatorAt(item, ScintillaItem::ErrorIndicator, line + 4));
    EXPECT_FALSE(indicatorAt(item, ScintillaItem::ErrorIndicator, line + 5));

    // Column 2 of "d" is already behind the last letter, where there is no word to underline.
    item.addProgramError(ulvar::DiagnosticLevel::Error, 4, 2, "at the end");
    EXPECT_TRUE(indicatorAt(item, ScintillaItem::ErrorIndicator, sendTo(item, Message::PositionFromLine, 3) + 1))
        << "a column at the line end underlines one character";

    item.clearProgramErrors();
    EXPECT_EQ(sendTo(item, Message::MarkerGet, 2), 0);
    EXPECT_FALSE(indicatorAt(item, ScintillaItem::ErrorIndicator, line));

    item.setProgramPointer(2);
    EXPECT_EQ(sendTo(item, Message::MarkerNext, 0, 1 << ScintillaItem::ProgramPointerMarker), 1);
    item.setProgramPointer(0);
    EXPECT_EQ(sendTo(item, Message::MarkerNext, 0, 1 << ScintillaItem::ProgramPointerMarker), -1);
    EXPECT_FALSE(item.checkSelForWatchpoint());
}

// Breakpoint markers toggle per line, follow the text, and every change is
// told so that whoever keeps the breakpoints can follow.
TEST(Marks, BreakpointMarkersToggleAndMoveWithTheirLines)
{
    ScintillaItem item;
    setText(item, "a\nb\nc\nd\n");
    QSignalSpy changed(&item, &ScintillaItem::breakpointsChanged);
    item.toggleBreakpoint(3);
    item.toggleBreakpoint(1);
    // The lines come back in ascending order, not in the order in which they were set.
    EXPECT_EQ(item.breakpointLines(), (QVariantList{1, 3}));
    EXPECT_EQ(item.getBreakpointStatus(2), ScintillaItem::EnabledBreakpoint);
    item.toggleBreakpoint(1);
    EXPECT_EQ(item.breakpointLines(), QVariantList{3});
    item.toggleBreakpoint(0);
    item.toggleBreakpoint(99);
    // Counted are the toggles of 3, 1 and 1 again; 0 and 99 add nothing.
    EXPECT_EQ(changed.count(), 3) << "lines outside the text change nothing";

    // The engine moves the marker with its line, so the item has to notice the shift from 3 to 4
    // and report it without any toggle.
    sendTo(item, Message::GotoPos, 0);
    sendTo(item, Message::NewLine);
    EXPECT_EQ(item.breakpointLines(), QVariantList{4}) << "a line inserted above moves it down";
    EXPECT_EQ(changed.count(), 4);

    item.setBreakpointLines({2, 5});
    EXPECT_EQ(item.breakpointLines(), (QVariantList{2, 5}));
    EXPECT_EQ(changed.count(), 4) << "marks set from outside are not reported back";
    item.setBreakpointLines({});
    sendTo(item, Message::NewLine);
    EXPECT_EQ(changed.count(), 4) << "without breakpoints new lines tell nothing";
}

TEST(Diagnostics, ReachOnlyTheEditorOfTheirPathAndNewClientsClear)
{
    ScintillaItem a;
    ScintillaItem b;
    // Neither file exists. The paths only give the diagnostics something to match, and the text is
    // set by hand afterwards.
    a.setPath("/nowhere/A.mod");
    b.setPath("/nowhere/B.mod");
    setText(a, "x\ny\n");
    setText(b, "x\ny\n");
    const std::string fileA = "/nowhere/A.mod";
    vtl::editor::StudioDiagnosticClient client;
    client.handle(ulvar::DiagnosticLevel::Warning, ulvar::Location(&fileA, 0, 2, 1, 2, 1), "careful");
    EXPECT_EQ(client.errorCount(), 0u) << "warnings mark without counting";
    client.handle(ulvar::DiagnosticLevel::Error, ulvar::Location(&fileA, 0, 1, 1, 1, 1), "bad");
    // An error without a file still counts towards the total but has no editor to mark, which is
    // why the count is 2 while only one error marker appears.
    client.handle(ulvar::DiagnosticLevel::Fatal, ulvar::Location(), "no file");
    EXPECT_EQ(client.errorCount(), 2u);
    EXPECT_EQ(sendTo(a, Message::MarkerGet, 1), 1 << ScintillaItem::DiagnosticWarningMarker);
    EXPECT_EQ(sendTo(a, Message::MarkerGet, 0), 1 << ScintillaItem::DiagnosticErrorMarker);
    EXPECT_EQ(sendTo(b, Message::MarkerGet, 0), 0);
    EXPECT_EQ(sendTo(b, Message::MarkerGet, 1), 0);

    // Nothing is reported to this client: creating it is enough to clear the marks the first one
    // left.
    vtl::editor::StudioDiagnosticClient fresh;
    EXPECT_EQ(sendTo(a, Message::MarkerGet, 0), 0);
    EXPECT_EQ(sendTo(a, Message::MarkerGet, 1), 0);
    // Takes the item out of the shared set of editors, so later diagnostics no longer reach it.
    a.onDestroyed();
    b.onDestroyed();
}

// A compile run through the editors marks the open file where it failed and
// clears what an earlier one marked.
TEST(Diagnostics, ACompileThroughTheEditorsMarksTheirFiles)
{
    ScintillaItem a;
    a.setPath("/nowhere/A.mod");
    setText(a, "x\ny\n");
    const std::string fileA = "/nowhere/A.mod";
    ulvar::DiagnosticEngine& engine = ulvar::GetDiagnosticEngine();
    // Reports through whichever client the engine holds at that moment, so a mark appears only if
    // CompileIntoEditors put its own client in place first. The result false must come back to the
    // caller unchanged.
    const auto failing = [&] {
        // What the compiler's reporters do (the engine's own call is named like Qt's emit macro).
        engine.client()->handle(ulvar::DiagnosticLevel::Error, ulvar::Location(&fileA, 0, 2, 1, 2, 1), "bad");
        return false;
    };
    EXPECT_FALSE(vtl::editor::CompileIntoEditors(failing));
    EXPECT_EQ(sendTo(a, Message::MarkerGet, 1), 1 << ScintillaItem::DiagnosticErrorMarker);
    // This run reports nothing, so the old mark can only vanish because starting a run clears it.
    EXPECT_TRUE(vtl::editor::CompileIntoEditors([] { return true; }));
    EXPECT_EQ(sendTo(a, Message::MarkerGet, 1), 0) << "a clean compile clears the mark";
    a.onDestroyed();
}

TEST(Input, ImeIndicatorTable)
{
    struct Case {
        QTextCharFormat::UnderlineStyle style;
        bool background;
        int indicator;
    };
    // The last row shows that a background outweighs the underline: a single underline alone gives
    // 32, with a background 33.
    const Case cases[] = {
        {QTextCharFormat::NoUnderline, false, 33},     {QTextCharFormat::SingleUnderline, false, 32},
        {QTextCharFormat::DashUnderline, false, 32},   {QTextCharFormat::DotLine, false, 34},
        {QTextCharFormat::DashDotLine, false, 34},     {QTextCharFormat::WaveUnderline, false, 34},
        {QTextCharFormat::SpellCheckUnderline, false, 34}, {QTextCharFormat::DashDotDotLine, false, 35},
        {QTextCharFormat::SingleUnderline, true, 33},
    };
    for (const auto& c : cases) {
        QTextCharFormat f;
        f.setUnderlineStyle(c.style);
        if (c.background)
            f.setBackground(Qt::yellow);
        EXPECT_EQ(vtl::editor::ImeIndicatorForFormat(f), c.indicator) << int(c.style);
    }
}

TEST(Diagnostics, AClientOnAnotherThreadQueuesItsMarksToTheGuiThread)
{
    ScintillaItem a;
    a.setPath("/nowhere/T.mod");
    setText(a, "x\n");
    const std::string file = "/nowhere/T.mod";
    vtl::editor::StudioDiagnosticClient client;
    std::thread compile([&] { client.handle(ulvar::DiagnosticLevel::Error, ulvar::Location(&file, 0, 1, 1, 1, 1), "bad"); });
    // Joining first means the count is read after the other thread has finished, and that the mark
    // is still waiting in the event queue.
    compile.join();
    EXPECT_EQ(client.errorCount(), 1u);
    EXPECT_EQ(sendTo(a, Message::MarkerGet, 0), 0) << "nothing touched off the GUI thread";
    // Delivers the queued call on this thread, which is the one allowed to touch the editor.
    QCoreApplication::processEvents();
    EXPECT_EQ(sendTo(a, Message::MarkerGet, 0), 1 << ScintillaItem::DiagnosticErrorMarker);
    a.onDestroyed();
}

TEST(Input, LineNumberWidthFollowsTheLineCountOnly)
{
    // The switch is shared by all items, so it is set before this item is made and turned off
    // again at the end of the test.
    ScintillaItem::SetLineNumbers(true);
    ScintillaItem item;
    std::string text(98, '\n'); // 99 lines
    setText(item, text);
    // The expected width has room for three digits, although 99 lines need two, plus 8 pixels.
    const auto expected = sendTo(item, Message::TextWidth, STYLE_LINENUMBER, reinterpret_cast<Scintilla::sptr_t>("100")) + 8;
    EXPECT_EQ(sendTo(item, Message::GetMarginWidthN, ScintillaItem::LineNumberMargin), expected);
    // A width of 1 is a marker value: it survives an insertion within a line and is replaced only
    // once a line is added.
    sendTo(item, Message::SetMarginWidthN, ScintillaItem::LineNumberMargin, 1);
    sendTo(item, Message::InsertText, 0, reinterpret_cast<Scintilla::sptr_t>("abc"));
    EXPECT_EQ(sendTo(item, Message::GetMarginWidthN, ScintillaItem::LineNumberMargin), 1) << "no line added";
    sendTo(item, Message::InsertText, 0, reinterpret_cast<Scintilla::sptr_t>("\n"));
    EXPECT_GT(sendTo(item, Message::GetMarginWidthN, ScintillaItem::LineNumberMargin), 1);
    ScintillaItem::SetLineNumbers(false);
    item.onDestroyed();
}
