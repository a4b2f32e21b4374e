// The editor as a user drives it in a window: real key, mouse and wheel events.
#include "ulvar/lib/common/Diagnostic.h"

#include "Helpers.h"

#include "support/Files.h"

#include "Scintilla.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QQuickWindow>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <qpa/qwindowsysteminterface.h>

#include <string>

using korvelle::test::readFile;
using korvelle::test::sendTo;
using korvelle::test::TempDir;
using korvelle::test::textOf;
using korvelle::test::writeFile;
using Scintilla::Message;
using vtl::editor::ScintillaItem;

namespace {

// A shown, focused editor that fills a 640 by 480 window and has a 200-line file open. The item
// has the window's content item as its parent and is destroyed with it. Members are destroyed in
// reverse order, so the window and item go before the temporary directory that holds their file.
struct Shown {
    TempDir dir;
    std::filesystem::path file;
    QQuickWindow window;
    ScintillaItem* item = nullptr;
    Shown()
    {
        // These two settings are static and outlive the item, so the destructor sets them back for
        // the tests that follow.
        ScintillaItem::SetLineNumbers(true);
        ScintillaItem::SetIndentWidth(4);
        file = dir.path() / "Main.mod";
        std::string text;
        for (int i = 1; i <= 200; ++i)
            text += "x" + std::to_string(i) + " := " + std::to_string(i * 7) + ";\n";
        writeFile(file, text);
        window.resize(640, 480);
        item = new ScintillaItem(window.contentItem());
        item->setSize(QSizeF(640, 480));
        item->setPath(QString::fromStdString(file.string()));
        // Typed text is expected in front of "x1", which needs the caret at position 0.
        sendTo(*item, Message::GotoPos, 0);
        window.show();
        // Rendering and input need an exposed window. This is an EXPECT because the ASSERT macros
        // return from the function and cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.requestActivate();
        item->forceActiveFocus();
        // Activation is a request to the window system, so the event loop gets time to deliver it
        // before a test sends keys.
        QTest::qWait(50);
    }
    ~Shown()
    {
        // Called while the window and the item still exist; the members are destroyed after this
        // body ends.
        item->onDestroyed();
        ScintillaItem::SetLineNumbers(false);
        ScintillaItem::SetIndentWidth(0);
    }
    // Sends one wheel event through the window, at a point over the text, so it takes the normal
    // route to the item below. Angles are in eighths of a degree: 120 is one notch up and -120 one
    // notch down.
    void wheel(QPoint angle, Qt::KeyboardModifiers mods = {})
    {
        QWheelEvent e(QPointF(300, 200), window.mapToGlobal(QPointF(300, 200)), {}, angle, Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(&window, &e);
    }
    // A key with the text a keyboard layout would give it.
    bool lastAccepted = false;
    // Delivered as the window system delivers a key: the application's
    // keyboard state then carries the modifiers, which the editor reads.
    void key(Qt::Key k, Qt::KeyboardModifiers mods, const QString& text)
    {
        using System = QWindowSystemInterface;
        // Synchronous delivery means the press has been handled when the call returns, so its
        // result tells whether the key was accepted. The release's result is not kept, and its
        // empty modifiers leave no key held for the next event.
        lastAccepted = System::handleKeyEvent<System::SynchronousDelivery>(&window, QEvent::KeyPress, k, mods, text);
        System::handleKeyEvent<System::SynchronousDelivery>(&window, QEvent::KeyRelease, k, Qt::NoModifier, text);
    }
    Scintilla::sptr_t topLine() { return sendTo(*item, Message::GetFirstVisibleLine); }
};

} // namespace

TEST(Window, LooksRightAndTakesKeysWheelAndScrollBar)
{
    Shown s;
    auto& item = *s.item;
    const QImage before = s.window.grabWindow();
    EXPECT_EQ(before.pixelColor(400, 300), QColor(40, 40, 40)) << "text background";
    const int numberX = 16 + 4; // inside the line-number margin, right of the diagnostic margin
    EXPECT_EQ(before.pixelColor(numberX, 470), QColor(59, 59, 59)) << "number margin";
    const auto margin = sendTo(item, Message::GetMarginWidthN, ScintillaItem::LineNumberMargin);
    // The digits' width depends on the font, so the expected margin is measured in the line-number
    // style and 8 pixels are added, instead of being a fixed number.
    EXPECT_EQ(margin, sendTo(item, Message::TextWidth, STYLE_LINENUMBER, reinterpret_cast<Scintilla::sptr_t>("202")) + 8);

    for (char c : {'a', 'b', 'c'})
        QTest::keyClick(&s.window, c);
    EXPECT_EQ(textOf(item).substr(0, 5), "abcx1");
    QTest::keyClick(&s.window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(item.isClean());
    EXPECT_EQ(readFile(s.file).substr(0, 5), "abcx1");
    // The caret is at 3, behind "abc", yet the comment mark goes to the start of the line.
    QTest::keyClick(&s.window, Qt::Key_Slash, Qt::ControlModifier);
    EXPECT_EQ(textOf(item).substr(0, 4), "!abc");
    // The spy has to be connected before the key is sent, or the signal is missed.
    QSignalSpy gotoSpy(&item, &ScintillaItem::gotoLineClicked);
    QTest::keyClick(&s.window, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(gotoSpy.count(), 1);
    // Position 4 lies just behind "!abc", so the characters accepted below collect there.
    sendTo(item, Message::GotoPos, 4);

    // "+" reaches the key map as SCK_ADD: Ctrl++ zooms; plain "+" is typed.
    QTest::keyClick(&s.window, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(sendTo(item, Message::GetZoom), 1);
    sendTo(item, Message::SetZoom, 0);
    QTest::keyClick(&s.window, Qt::Key_Plus, Qt::NoModifier, '+');
    // AltGr (Ctrl and Alt together) inserts; Ctrl alone does not; Meta goes to the parent.
    s.key(Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, "@");
    EXPECT_TRUE(s.lastAccepted);
    s.key(Qt::Key_Q, Qt::ControlModifier, "q");
    EXPECT_FALSE(s.lastAccepted) << "Ctrl alone propagates";
    s.key(Qt::Key_W, Qt::MetaModifier, "w");
    // Only "+" and "@" arrived; the q sent with Control alone and the w sent with Meta left no
    // trace.
    EXPECT_EQ(textOf(item).substr(0, 7), "!abc+@x");

    // Taken at zoom 0, as the base for the comparison after the wheel has zoomed in.
    const auto marginBefore = sendTo(item, Message::GetMarginWidthN, ScintillaItem::LineNumberMargin);
    s.wheel(QPoint(0, 120), Qt::ControlModifier);
    EXPECT_GT(sendTo(item, Message::GetZoom), 0);
    EXPECT_GT(sendTo(item, Message::GetMarginWidthN, ScintillaItem::LineNumberMargin), marginBefore)
        << "zoom widens the number margin";
    const QImage zoomed = s.window.grabWindow();
    zoomed.save(QStringLiteral(SCREENSHOT_DIR "/vtleditor_zoomed.png"));
    sendTo(item, Message::SetZoom, 0);

    // The zooming wheel event was just sent. The pause makes the next step count as slow, so the
    // top line goes from 0 to 1; the one sent right after it adds three and gives 4.
    QTest::qWait(120);
    s.wheel(QPoint(0, -120));
    EXPECT_EQ(s.topLine(), 1) << "a slow wheel step is one line";
    s.wheel(QPoint(0, -120));
    EXPECT_EQ(s.topLine(), 4) << "a quick one is three";
    sendTo(item, Message::SetFirstVisibleLine, 0);

    // Drag the vertical bar's thumb down: the text follows.
    QQuickItem* bar = item.verticalScrollBar();
    ASSERT_NE(bar, nullptr);
    // With the text at its top the thumb starts at the top of the bar, so a point 10 pixels down
    // and halfway across hits it. Mouse events take window coordinates, hence the mapping to the
    // scene.
    const QPointF barTop = bar->mapToScene(QPointF(bar->width() / 2, 10));
    const QPoint from = barTop.toPoint();
    QTest::mousePress(&s.window, Qt::LeftButton, {}, from);
    for (int dy = 20; dy <= 200; dy += 20)
        QTest::mouseMove(&s.window, from + QPoint(0, dy));
    QTest::mouseRelease(&s.window, Qt::LeftButton, {}, from + QPoint(0, 200));
    EXPECT_GT(s.topLine(), 40) << "dragging the bar scrolls the text";

    const QImage shot = s.window.grabWindow();
    shot.save(QStringLiteral(SCREENSHOT_DIR "/vtleditor_window.png"));
    // Keyboard scrolling moves a bar that is not being dragged.
    const double pos = bar->property("position").toDouble();
    sendTo(item, Message::SetFirstVisibleLine, 0);
    EXPECT_LT(bar->property("position").toDouble(), pos);
}

TEST(Window, KoreanPreeditShowsABlockCaretAndCommitInserts)
{
    Shown s;
    auto& item = *s.item;
    sendTo(item, Message::GotoPos, 0);
    // The attribute puts the input method's cursor at 1, behind the single composed character; its
    // nonzero length makes the cursor visible.
    QInputMethodEvent preedit(QStringLiteral("한"), {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, 1, 1)});
    QGuiApplication::sendEvent(&item, &preedit);
    EXPECT_TRUE(item.engine()->imeBlockCaret());
    // The composed text is already in the document. The character takes three bytes in UTF-8,
    // which is why the prefixes are 3 bytes here and 5 with "x1" after the commit.
    EXPECT_EQ(textOf(item).substr(0, 3), "한");
    // Remembered during the composition; the commit moves the caret on, but the rectangle reported
    // afterwards must still be this one.
    const QRect rect = static_cast<QQuickItem&>(item).inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // An event with an empty preedit string ends the composition, and its commit string is what
    // stays in the text.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("한"));
    QGuiApplication::sendEvent(&item, &commit);
    EXPECT_FALSE(item.engine()->imeBlockCaret());
    EXPECT_EQ(textOf(item).substr(0, 5), "한x1");
    EXPECT_EQ(static_cast<QQuickItem&>(item).inputMethodQuery(Qt::ImCursorRectangle).toRect(), rect)
        << "the last preedit position is kept after the composition";
}

// The lexer styles all text with style 0, so protecting that style protects
// every selection; composed text then neither replaces it nor lands in it.
TEST(Window, InputMethodTextIsRefusedOnAProtectedSelection)
{
    Shown s;
    auto& item = *s.item;
    const std::string before = textOf(item);
    sendTo(item, Message::StyleSetChangeable, 0, 0);
    sendTo(item, Message::SetSel, 0, 2); // "x1"
    QInputMethodEvent preedit(QStringLiteral("한"), {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, 1, 1)});
    QGuiApplication::sendEvent(&item, &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("Z"));
    QGuiApplication::sendEvent(&item, &commit);
    // Compares the whole text, so this covers both events: neither the preedit nor the commit may
    // leave a byte behind.
    EXPECT_EQ(textOf(item), before);
    EXPECT_FALSE(item.engine()->imeBlockCaret());

    sendTo(item, Message::StyleSetChangeable, 0, 1);
    // The selection is not set again, so it must have survived the refused events. Replacing "x1"
    // in "x1 := 7;" gives "Z := 7;".
    QGuiApplication::sendEvent(&item, &commit);
    EXPECT_EQ(textOf(item).substr(0, 6), "Z := 7") << "the same commit replaces an unprotected selection";
}

TEST(Window, ShowsAProgramErrorWithMarkerSquiggleAndMessage)
{
    Shown s;
    auto& item = *s.item;
    item.clearProgramErrors();
    item.addProgramError(ulvar::DiagnosticLevel::Error, 3, 5, "msg");
    item.setProgramPointer(5);
    QTest::qWait(20);
    const QImage shot = s.window.grabWindow();
    shot.save(QStringLiteral(SCREENSHOT_DIR "/vtleditor_marks.png"));
    const int lineHeight = int(sendTo(item, Message::TextHeight, 2));
    // Counts clearly red pixels in a box whose right and bottom edges are excluded. The checks ask
    // for a minimum instead of an exact count, as smoothing changes the edge pixels. Window
    // coordinates are used as image pixels, which holds at a device pixel ratio of 1.
    auto redIn = [&](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const QColor c = shot.pixelColor(x, y);
                n += c.red() > 180 && c.green() < 90 && c.blue() < 90;
            }
        return n;
    };
    EXPECT_GT(redIn(0, 16, 2 * lineHeight, 3 * lineHeight), 10) << "the error marker in the diagnostic margin";
    EXPECT_EQ(redIn(0, 16, 3 * lineHeight, 4 * lineHeight), 0);
    // Starting at x = 60 keeps the margins, and so the marker itself, out of the count.
    EXPECT_GT(redIn(60, 300, 2 * lineHeight, 3 * lineHeight), 3) << "the squiggle under the word";
    // The call is given no buffer size, so the message must fit in 16 bytes with its terminator.
    // Zeroing the array keeps the string terminated.
    char text[16] = {};
    sendTo(item, Message::EOLAnnotationGetText, 2, reinterpret_cast<Scintilla::sptr_t>(text));
    EXPECT_STREQ(text, "msg");
}

TEST(Window, EachBarKeepsItsOwnScrollSize)
{
    Shown big;
    QQuickItem* bar = big.item->verticalScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->property("policy").toInt(), 2) << "200 lines: always on";
    // A short document in a second editor turns only its own bar off.
    auto* small = new ScintillaItem(big.window.contentItem());
    small->setSize(QSizeF(200, 200));
    korvelle::test::setText(*small, "a\nb\n");
    QTest::qWait(20);
    // A new long text makes the first editor work out its bar again after the second one turned
    // its own off; a size shared between them would show here.
    korvelle::test::setText(*big.item, std::string(300, '\n'));
    QTest::qWait(20);
    EXPECT_EQ(bar->property("policy").toInt(), 2);
    // The same order as in the fixture's destructor: the item is told first and deleted after,
    // while the window that contains it still exists.
    small->onDestroyed();
    delete small;
}

TEST(Window, RightClickKeepsTheSelectionAndDroppedFilesInsertNothing)
{
    Shown s;
    auto& item = *s.item;
    // The caret comes first and the anchor second, so this selects positions 0 to 2 with the caret
    // at the end.
    sendTo(item, Message::SetSelection, 2, 0); // "x1" on line 1
    const auto lineHeight = int(sendTo(item, Message::TextHeight, 0));
    const auto textLeft = int(sendTo(item, Message::GetMarginWidthN, 0) + sendTo(item, Message::GetMarginWidthN, 1) +
                              sendTo(item, Message::GetMarginWidthN, 2) + sendTo(item, Message::GetMarginWidthN, 3));
    QTest::mouseClick(&s.window, Qt::RightButton, {}, QPoint(textLeft + 3, lineHeight / 2));
    EXPECT_EQ(sendTo(item, Message::GetSelectionStart), 0);
    EXPECT_EQ(sendTo(item, Message::GetSelectionEnd), 2) << "a right click inside the selection keeps it";
    QTest::mouseClick(&s.window, Qt::RightButton, {}, QPoint(textLeft + 3, lineHeight * 3 + lineHeight / 2));
    EXPECT_EQ(sendTo(item, Message::LineFromPosition, Scintilla::uptr_t(sendTo(item, Message::GetCurrentPos))), 3)
        << "outside it the caret moves there";
    EXPECT_EQ(sendTo(item, Message::GetSelectionStart), sendTo(item, Message::GetSelectionEnd));

    const std::string before = textOf(item);
    QMimeData files;
    // QMimeData also offers URLs as plain text, so an editor that simply inserted the dropped text
    // would put the path into the document.
    files.setUrls({QUrl::fromLocalFile("/tmp/a.mod")});
    QDropEvent drop(QPointF(200, 100), Qt::CopyAction, &files, Qt::LeftButton, {});
    QGuiApplication::sendEvent(&item, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(textOf(item), before);
}

// The window's own shortcuts (saving the station, undoing station commands,
// deleting objects) leave the keys the editor edits with alone while it has
// the focus; the keys it does not use still reach them.
TEST(Window, TheEditorsKeysBeatTheWindowsShortcuts)
{
    Shown s;
    auto& item = *s.item;
    int saves = 0, undos = 0, deletes = 0, news = 0, savesAs = 0;
    // Qt first offers a key to the focused item as a shortcut override, and the shortcut fires
    // only if that is not accepted. The shortcuts are declared after the fixture and so are
    // destroyed before the window that is their parent.
    QShortcut save(QKeySequence::Save, &s.window);
    QShortcut saveAs(QKeySequence(QStringLiteral("Ctrl+Shift+S")), &s.window);
    QObject::connect(&saveAs, &QShortcut::activated, [&] { ++savesAs; });
    QShortcut undo(QKeySequence::Undo, &s.window);
    QShortcut del(QKeySequence(Qt::Key_Delete), &s.window);
    QShortcut fresh(QKeySequence::New, &s.window);
    QObject::connect(&save, &QShortcut::activated, [&] { ++saves; });
    QObject::connect(&undo, &QShortcut::activated, [&] { ++undos; });
    QObject::connect(&del, &QShortcut::activated, [&] { ++deletes; });
    QObject::connect(&fresh, &QShortcut::activated, [&] { ++news; });
    // Window shortcuts fire only in an active window. Without this check the zero counts below
    // would hold even if the editor claimed no key at all.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.window.isActive(); }, 3000));

    QTest::keyClick(&s.window, 'w');
    QTest::keyClick(&s.window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undos, 0);
    EXPECT_EQ(textOf(item).substr(0, 2), "x1") << "the editor undid its own typing";
    // Makes the document unsaved again, so that being clean after Ctrl+S proves the editor did
    // save.
    QTest::keyClick(&s.window, 'q');
    EXPECT_FALSE(item.isClean());
    QTest::keyClick(&s.window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 0) << "Ctrl+S saves the module, not what the window saves";
    EXPECT_TRUE(item.isClean());
    EXPECT_EQ(readFile(s.file).substr(0, 3), "qx1");
    // The shortcuts are read on Control alone: Shift may be held as well.
    QTest::keyClick(&s.window, 'p');
    QTest::keyClick(&s.window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(savesAs, 0) << "Ctrl+Shift+S saves the module too";
    EXPECT_TRUE(item.isClean());
    EXPECT_EQ(readFile(s.file).substr(0, 4), "qpx1");
    // The text starts with "qpx1", so Delete at position 0 removes the q and leaves "px1".
    sendTo(item, Message::GotoPos, 0);
    QTest::keyClick(&s.window, Qt::Key_Delete);
    EXPECT_EQ(deletes, 0);
    EXPECT_EQ(textOf(item).substr(0, 3), "px1");
    // Also shows that the shortcuts work in this window, so the zero counts above come from the
    // editor taking its keys.
    QTest::keyClick(&s.window, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(news, 1) << "a key the editor does not use is the window's";
}

// Return and Enter are the engine's keys, with the modifiers held: a new
// line starts at column 0, whatever the line above opens, and a binding of
// Shift+Return runs instead of a new line.
TEST(Window, ReturnReachesTheEngineWithItsModifiers)
{
    Shown s;
    auto& item = *s.item;
    const std::string code = "VOID main()\n    if a then";
    // The key code is in the low 16 bits and the modifiers are above them. The binding belongs to
    // this editor and stays in force for all the cases, since replacing the text does not remove
    // it.
    sendTo(item, Message::AssignCmdKey, SCK_RETURN + (SCMOD_SHIFT << 16), SCI_LINEDUPLICATE);
    // One key press at the end of the text: the whole document expected after it, and the caret's
    // line and column, both counted from 0.
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::string text;
        int line;
        int column;
    };
    const std::vector<Case> cases{
        {"Return", Qt::Key_Return, Qt::NoModifier, code + "\n", 2, 0},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, code + "\n", 2, 0},
        {"Shift+Return bound to duplicating the line", Qt::Key_Return, Qt::ShiftModifier,
         code + "\n    if a then", 1, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts over with the same text, so one case cannot see what the previous one typed.
        korvelle::test::setText(item, code);
        sendTo(item, Message::DocumentEnd);
        QTest::keyClick(&s.window, c.key, c.modifiers);
        EXPECT_EQ(textOf(item), c.text);
        const auto caret = sendTo(item, Message::GetCurrentPos);
        EXPECT_EQ(sendTo(item, Message::LineFromPosition, Scintilla::uptr_t(caret)), c.line);
        EXPECT_EQ(sendTo(item, Message::GetColumn, Scintilla::uptr_t(caret)), c.column);
    }
    // The explicit command still indents: Ctrl+I on the new line.
    korvelle::test::setText(item, code);
    sendTo(item, Message::DocumentEnd);
    QTest::keyClick(&s.window, Qt::Key_Return);
    QTest::keyClick(&s.window, 'b');
    QTest::keyClick(&s.window, Qt::Key_I, Qt::ControlModifier);
    // The b was typed at column 0. With the fixture's indent width of 4 it goes one level deeper
    // than the "if", which stands at 4, so it gets 8 spaces.
    EXPECT_EQ(textOf(item), code + "\n        b");
}
