/*
 * Drives the Scintilla engine behind a ScintillaItem directly and reads the results back as text,
 * selection, styles, status or clipboard content. The fixture tests share one pattern: fill the
 * item, send messages or call an engine method, then compare. Positions are byte offsets into the
 * text, so the numbers passed in depend on the exact strings set just before. The clipboard and
 * the style hints belong to the whole process, so a test that depends on them sets them itself
 * first.
 */
#include "Helpers.h"

#include "editor/UlvarLexer.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStyleHints>

#include <new>
#include <stdexcept>

using namespace Scintilla::Internal;
using korvelle::test::sendTo;
using korvelle::test::setText;
using korvelle::test::textOf;
using Scintilla::Message;

namespace {

// A lexer that fails while styling, to make the engine's message handling throw.
class FailingLexer : public vtl::editor::UlvarLexer {
public:
    // The kind of failure is fixed here because the engine, not the test, calls Lex and passes it
    // nothing to choose by.
    explicit FailingLexer(bool outOfMemory) : UlvarLexer("failing"), outOfMemory(outOfMemory) {}
    // Both paths throw, so styling never completes. The two exception types are what lets the test
    // tell status 2 from status 1.
    void SCI_METHOD Lex(Sci_PositionU, Sci_Position, int, Scintilla::IDocument*) override
    {
        if (outOfMemory)
            throw std::bad_alloc();
        throw std::runtime_error("lexer failed");
    }

private:
    bool outOfMemory;
};

// The item must stay declared before the reference, since members are initialised in declaration
// order and the reference is taken from the item's engine.
class Binding : public ::testing::Test {
protected:
    vtl::editor::ScintillaItem item;
    ScintillaQtQuick& sci = *item.engine();
};

} // namespace

TEST_F(Binding, CtrlSlashCommentsWhileItsShiftedFormReachesTheEngine)
{
    setText(item, "a\n  b\n");
    // The caret goes in the first argument and the anchor in the second. Offset 3 lies between the
    // two spaces of the second line, so the selection touches both lines and both get a "!".
    sendTo(item, Message::SetSelection, 3, 0);
    EXPECT_EQ(sci.WndProc(static_cast<Message>(2390), 0, 0), 0);
    EXPECT_EQ(textOf(item), "!a\n!  b\n");

    // Through the direct function with the binding's own address: uncomments.
    const auto direct = reinterpret_cast<decltype(&ScintillaQtQuick::DirectMessage)>(
        sci.WndProc(Message::GetDirectFunction, 0, 0));
    // The direct function is a plain function pointer and knows no engine, so the engine's address
    // has to travel as its first argument.
    const auto self = sci.WndProc(Message::GetDirectPointer, 0, 0);
    EXPECT_EQ(self, reinterpret_cast<Scintilla::sptr_t>(&sci));
    direct(self, 2390, 0, 0);
    EXPECT_EQ(textOf(item), "a\n  b\n");

    // Offset 5 is the end of the second line, just behind "b". A selection extended to the left
    // must therefore start below 5, while unchanged text shows that no comment toggle ran.
    sendTo(item, Message::GotoPos, 5);
    sci.WndProc(static_cast<Message>(2391), 0, 0); // word part left, extending the selection
    EXPECT_EQ(textOf(item), "a\n  b\n");
    EXPECT_LT(sendTo(item, Message::GetSelectionStart), 5);
}

TEST(BindingStatus, ExceptionsBecomeTheErrorStatus)
{
    // A runtime_error has to arrive as the general failure status 1 and a bad_alloc as the
    // separate status 2.
    for (auto [outOfMemory, status] : {std::pair{false, 1}, std::pair{true, 2}}) {
        // A fresh engine each time: a failed styling pass leaves its document unstyled for good.
        vtl::editor::ScintillaItem item;
        ScintillaQtQuick& sci = *item.engine();
        setText(item, "MODULE m\n");
        sendTo(item, Message::SetILexer, 0, reinterpret_cast<Scintilla::sptr_t>(new FailingLexer(outOfMemory)));
        // Starts at a value that neither case expects, so a call that leaves it untouched fails
        // the test.
        int reported = -1;
        const auto withStatus = reinterpret_cast<decltype(&ScintillaQtQuick::DirectMessageWithStatus)>(
            sci.WndProc(Message::GetDirectStatusFunction, 0, 0));
        // Colourising from 0 to -1 means up to the document end and calls the lexer at once
        // instead of waiting for a paint. The exception must not leave the call, which returns 0
        // and reports through the last argument.
        EXPECT_EQ(withStatus(reinterpret_cast<Scintilla::sptr_t>(&sci), unsigned(Message::Colourise), 0, -1,
                             &reported),
                  0);
        EXPECT_EQ(reported, status);
        // The status is also kept in the engine, not just handed to this one caller.
        EXPECT_EQ(int(sci.status()), status);
    }
}

TEST_F(Binding, IdleTimerIsMadeOnce)
{
    EXPECT_TRUE(sci.SetIdle(false));
    EXPECT_EQ(sci.idleTimer(), nullptr);
    EXPECT_TRUE(sci.SetIdle(true));
    // Kept only as an address to compare: a second SetIdle(true) must find the running timer and
    // not replace it.
    const void* timer = sci.idleTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(sci.SetIdle(true));
    EXPECT_EQ(sci.idleTimer(), timer);
    EXPECT_TRUE(sci.SetIdle(false));
    EXPECT_EQ(sci.idleTimer(), nullptr);
    EXPECT_FALSE(sci.idleRunning());
}

TEST_F(Binding, TickersStartRestartAndCancel)
{
    using Reason = ScintillaQtQuick::TickReason;
    EXPECT_FALSE(sci.FineTickerRunning(Reason::scroll));
    // Cancelling a ticker that was never started must be accepted, as must starting one that
    // already runs.
    sci.FineTickerCancel(Reason::scroll);
    sci.FineTickerStart(Reason::scroll, 50, 5);
    EXPECT_TRUE(sci.FineTickerRunning(Reason::scroll));
    sci.FineTickerStart(Reason::scroll, 50, 5);
    EXPECT_TRUE(sci.FineTickerRunning(Reason::scroll));
    sci.FineTickerCancel(Reason::scroll);
    EXPECT_FALSE(sci.FineTickerRunning(Reason::scroll));
}

TEST_F(Binding, ScrollBarSizesAreReportedOnlyWhenTheyChange)
{
    // A page of 25 lines out of 100 gives the scroll bar a size of 0.25. The return value says
    // whether anything changed, hence false for the same pair again.
    EXPECT_TRUE(sci.ModifyScrollBars(100, 25));
    EXPECT_DOUBLE_EQ(item.verticalScrollSize(), 0.25);
    EXPECT_FALSE(sci.ModifyScrollBars(100, 25));
    // With a maximum of 0 there is no ratio to form, and the bar is expected to fill its whole
    // track.
    EXPECT_TRUE(sci.ModifyScrollBars(0, 25));
    EXPECT_DOUBLE_EQ(item.verticalScrollSize(), 1.0);
}

TEST_F(Binding, DragThresholdTruncatesTheDistance)
{
    QGuiApplication::styleHints()->setStartDragDistance(10);
    // 10.9 is cut to 10, which does not exceed the threshold of 10. The second move has a length
    // of 11 and does, whatever its direction.
    EXPECT_FALSE(sci.DragThreshold(Point(0, 0), Point(10.9, 0)));
    EXPECT_TRUE(sci.DragThreshold(Point(0, 0), Point(0, -11)));
}

TEST_F(Binding, ValidCodePages)
{
    for (int page : {0, 932, 936, 949, 950, 1361, 65001})
        EXPECT_TRUE(sci.ValidCodePage(page)) << page;
    for (int page : {1252, 437, 1})
        EXPECT_FALSE(sci.ValidCodePage(page)) << page;
}

TEST_F(Binding, CaseMapping)
{
    EXPECT_EQ(sci.CaseMapString("", ScintillaQtQuick::CaseMapping::upper), "");
    EXPECT_EQ(sci.CaseMapString("MiXed", ScintillaQtQuick::CaseMapping::same), "MiXed");
    // The literal is split because a hex escape takes every hex digit after it, and the "e" would
    // become part of it. The one letter sharp s turns into two, so the result has more characters
    // than the input.
    EXPECT_EQ(sci.CaseMapString("stra\xC3\x9F" "e", ScintillaQtQuick::CaseMapping::upper), "STRASSE");
    EXPECT_EQ(sci.CaseMapString("\xC3\x84" "B", ScintillaQtQuick::CaseMapping::lower), "\xC3\xA4" "b");
}

TEST_F(Binding, FocusCommandCarriesTheCodeAndTheItem)
{
    Scintilla::uptr_t wParam = 0;
    Scintilla::sptr_t lParam = 0;
    QObject::connect(&sci, &ScintillaQtQuick::command, [&](Scintilla::uptr_t w, Scintilla::sptr_t l) {
        wParam = w;
        lParam = l;
    });
    // Command events are switched on before the focus change, as the change is what has to emit
    // the signal.
    sendTo(item, Message::SetCommandEvents, 1);
    sci.NotifyFocus(true);
    // The notification code sits above the low 16 bits, which stay 0 here.
    EXPECT_EQ(wParam, Scintilla::uptr_t(512) << 16);
    EXPECT_EQ(lParam, reinterpret_cast<Scintilla::sptr_t>(static_cast<QQuickItem*>(&item)));
}

TEST_F(Binding, CancelAndAutoCompletionRequestsDoNotCrash)
{
    setText(item, "MODULE m\n");
    sendTo(item, Message::Cancel);
    sendTo(item, Message::AutoCShow, 0, reinterpret_cast<Scintilla::sptr_t>("alpha beta"));
    sendTo(item, Message::Cancel);
    EXPECT_EQ(textOf(item), "MODULE m\n");
}

TEST_F(Binding, RectangularCopyPastesBackAsARectangle)
{
    setText(item, "abc\nabc\n"); // equal lines: a rectangle pastes by x position
    // The rectangle spans column 0 to 1 on both lines, so it holds one "a" per line.
    sendTo(item, Message::SetRectangularSelectionAnchor, 0);
    sendTo(item, Message::SetRectangularSelectionCaret, 5); // line 1, column 1
    sendTo(item, Message::Copy);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasFormat(sMSDEVColumnSelect));
    // The format carries no bytes: its mere presence marks the copy as rectangular, and the
    // content travels as text.
    EXPECT_TRUE(data->data(sMSDEVColumnSelect).isEmpty());

    sendTo(item, Message::GotoPos, 3); // end of the first line
    // Each row of the rectangle goes to its own line at the caret's x position, so both lines gain
    // an "a" at their end.
    sendTo(item, Message::Paste);
    EXPECT_EQ(textOf(item), "abca\nabca\n");
}

TEST_F(Binding, WrappedWindowsFormatNamesAlsoMarkTheCopy)
{
    for (const QString& format : {sWrappedMSDEVColumnSelect, sMSDEVColumnSelect}) {
        QMimeData data;
        data.setData(format, QByteArray());
        EXPECT_TRUE(IsRectangularInMime(&data));
        EXPECT_FALSE(IsLineCopyInMime(&data));
    }
    setText(item, "abc\ndef\n");
    auto* data = new QMimeData;
    data->setText("X\nY");
    data->setData(sWrappedMSDEVColumnSelect, QByteArray());
    // The clipboard takes ownership of the data, which is why it is allocated with new and not
    // deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    sendTo(item, Message::GotoPos, 1);
    sendTo(item, Message::Paste);
    EXPECT_EQ(textOf(item), "aXbc\ndYef\n");
}

TEST_F(Binding, LineCopyPastesWholeLinesOnlyWithoutASelection)
{
    const auto putLine = [] {
        auto* data = new QMimeData;
        data->setText("X\n");
        data->setData(sVSEditorLineCutCopy, QByteArray());
        QGuiApplication::clipboard()->setMimeData(data);
    };
    setText(item, "a\nbc\n");
    putLine();
    sendTo(item, Message::GotoPos, 3); // inside "bc"
    // The caret is in the middle of "bc", yet the copied line is placed above the whole line
    // instead of splitting it.
    sendTo(item, Message::Paste);
    EXPECT_EQ(textOf(item), "a\nX\nbc\n");

    setText(item, "a\nbc\n");
    putLine();
    // With a selection the marker no longer matters: "b" is replaced in place by "X" and its line
    // end, leaving "c" on the next line.
    sendTo(item, Message::SetSelection, 3, 2); // "b" selected
    sendTo(item, Message::Paste);
    EXPECT_EQ(textOf(item), "a\nX\nc\n");
}

TEST_F(Binding, PasteWithAnEmptyClipboardStillDeletesTheSelectionAsOneStep)
{
    setText(item, "abc");
    // Forgets the step that setText recorded, so the single Undo below can only take back the
    // paste.
    sendTo(item, Message::EmptyUndoBuffer);
    QGuiApplication::clipboard()->clear();
    sendTo(item, Message::SetSelection, 2, 1);
    sendTo(item, Message::Paste);
    EXPECT_EQ(textOf(item), "ac");
    sendTo(item, Message::Undo);
    EXPECT_EQ(textOf(item), "abc");
}

TEST(Lexer, RestylesTheWholeDocumentWithStyleZeroWhateverRangeIsAsked)
{
    vtl::editor::ScintillaItem item;
    setText(item, "MODULE m\n");
    sendTo(item, Message::StartStyling, 0);
    // Fills all nine bytes with style 7 first, so zeros found later must have been written by the
    // lexer.
    sendTo(item, Message::SetStyling, 9, 7);
    vtl::editor::UlvarLexer lexer("m.mod");
    // Asks for only three bytes from offset 2, while the checks expect all nine restyled and the
    // end of styling at 9.
    lexer.Lex(2, 3, 0, item.engine()->document());
    std::string styles;
    for (int pos = 0; pos < 9; ++pos)
        styles += char('0' + sendTo(item, Message::GetStyleAt, pos));
    EXPECT_EQ(styles, "000000000");
    EXPECT_EQ(sendTo(item, Message::GetEndStyled), 9);

    // A return of -1 tells the engine that the setting calls for no restyling.
    EXPECT_EQ(lexer.PropertySet("fold", "1"), -1);
    EXPECT_EQ(lexer.WordListSet(0, "MODULE"), -1);
    EXPECT_STREQ(lexer.GetName(), "ulvar");
    EXPECT_EQ(lexer.GetIdentifier(), 999);
}

TEST(Lexer, AnEmptyDocumentGetsNoStyleBytes)
{
    vtl::editor::ScintillaItem item;
    vtl::editor::UlvarLexer lexer("m.mod");
    lexer.Lex(0, 0, 0, item.engine()->document());
    EXPECT_EQ(sendTo(item, Message::GetEndStyled), 0);
}
