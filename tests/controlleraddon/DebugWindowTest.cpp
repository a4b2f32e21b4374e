// A robot program debugged and searched in the real main window: a faulty
// line is marked after the compile, a breakpoint clicked into the margin
// halts the running task with the program pointer on its line, stepping and
// running to the cursor move the pointer, and Ctrl+F and Ctrl+H open their
// panes.
#include "ProgramWindow.h"

#include "support/Files.h"
#include "support/QuickItems.h"
#include "plugins/controller/model/ControllerModel.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <string>

// Its own namespace: batched with the other window tests, its helpers keep their names.
namespace debug_window_test {

namespace {

using korvelle::test::ClickItem;
using korvelle::test::ClickText;
using korvelle::test::FindByObjectName;
using korvelle::test::FindShown;
using korvelle::test::readFile;
using korvelle::test::Screenshot;
using korvelle::test::markerLine;
using korvelle::test::sendTo;
using plugin::controller::ControllerModel;
using Scintilla::Message;
using vtl::editor::ScintillaItem;
namespace fs = std::filesystem;

std::string textOf(ScintillaItem* item)
{
    const auto n = size_t(sendTo(item, Message::GetTextLength));
    std::string text(n + 1, '\0');
    sendTo(item, Message::GetText, n + 1, reinterpret_cast<Scintilla::sptr_t>(text.data()));
    text.resize(n);
    return text;
}

bool hasMarker(ScintillaItem* item, int line, int marker)
{
    return (sendTo(item, Message::MarkerGet, Scintilla::uptr_t(line - 1)) & (1 << marker)) != 0;
}

const char* const Program = "NUM n;\n"                 // 1
                            "VOID main()\n"            // 2
                            "    n := 1;\n"            // 3
                            "    n := n + 1;\n"        // 4
                            "    Print(\"step\");\n"   // 5
                            "    n := n + 2;\n"        // 6
                            "    Print(\"end\");\n"      // 7
                            "END\n";                   // 8

class DebugWindowTest : public korvelle::test::ProgramWindowTest {
protected:
    // A point of the editor in window coordinates: x from the editor's left,
    // the middle of the 1-based line.
    QPoint at(ScintillaItem* editor, int x, int line)
    {
        const int height = int(sendTo(editor, Message::TextHeight, 0));
        const int first = int(sendTo(editor, Message::GetFirstVisibleLine));
        return editor->mapToScene(QPointF(x, (line - 1 - first) * height + height / 2)).toPoint();
    }
    int textLeft(ScintillaItem* editor)
    {
        int x = 0;
        for (int margin = 0; margin <= ScintillaItem::FoldingMargin; ++margin)
            x += int(sendTo(editor, Message::GetMarginWidthN, Scintilla::uptr_t(margin)));
        return x;
    }
    void clickBreakpointMargin(ScintillaItem* editor, int line)
    {
        const int x = int(sendTo(editor, Message::GetMarginWidthN, ScintillaItem::DiagnosticMargin) +
                          sendTo(editor, Message::GetMarginWidthN, ScintillaItem::LineNumberMargin) +
                          sendTo(editor, Message::GetMarginWidthN, ScintillaItem::BreakpointMargin) / 2);
        QTest::mouseClick(window, Qt::LeftButton, {}, at(editor, x, line));
    }
    bool clickButton(const char* name)
    {
        QQuickItem* button = FindByObjectName(QString::fromLatin1(name));
        if (!button || !QTest::qWaitFor([&] { return button->isVisible() && button->isEnabled(); }, 5000))
            return false;
        return ClickItem(button);
    }
    // The plug-in's own model, as QML sees it: this test links a copy of the
    // plug-in's code, whose singletons are not the plug-in's.
    static QObject* model()
    {
        return qvariant_cast<QObject*>(
            qmlEngine(window->contentItem())->rootContext()->contextProperty(QStringLiteral("controllerModel")));
    }
    static bool statusIs(ControllerModel::DebugStatus status)
    {
        return QTest::qWaitFor([&] { return model()->property("debugStatus").toInt() == int(status); }, 10000);
    }
    static QVariantList breakpointLines(ScintillaItem* editor)
    {
        QVariantList lines;
        QMetaObject::invokeMethod(model(), "breakpointLines", Q_RETURN_ARG(QVariantList, lines),
                                  Q_ARG(uint, editor->getTaskId()), Q_ARG(QString, editor->getPathString()));
        return lines;
    }
    // The program pointer reached the line (after the status said halted).
    static bool pointerOn(ScintillaItem* editor, int line)
    {
        return statusIs(ControllerModel::BreakHit) &&
               QTest::qWaitFor([&] { return markerLine(editor, ScintillaItem::ProgramPointerMarker) == line; }, 5000);
    }
    void typeText(const std::string& text)
    {
        for (char c : text)
            QTest::keyClick(window, c);
    }

};

} // namespace

TEST_F(DebugWindowTest, CompileMarksBreakpointsHaltStepsMoveAndThePanesFindAndReplace)
{
    ScintillaItem* editor = openProgram();
    ASSERT_NE(editor, nullptr);
    sendTo(editor, Message::SetText, 0, reinterpret_cast<Scintilla::sptr_t>(Program));

    // A faulty line, saved with Ctrl+S (which compiles): marked, underlined and explained.
    const int faulty = 7;
    sendTo(editor, Message::GotoPos, Scintilla::uptr_t(sendTo(editor, Message::GetLineEndPosition, faulty - 2)));
    QTest::keyClick(window, Qt::Key_Return);
    typeText("n := := 3;");
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasMarker(editor, faulty, ScintillaItem::DiagnosticErrorMarker); }, 10000))
        << textOf(editor);
    const auto lineStart = sendTo(editor, Message::PositionFromLine, faulty - 1);
    const auto lineEnd = sendTo(editor, Message::GetLineEndPosition, faulty - 1);
    bool underlined = false;
    for (auto pos = lineStart; pos < lineEnd; ++pos)
        underlined = underlined || sendTo(editor, Message::IndicatorValueAt, ScintillaItem::ErrorIndicator,
                                          Scintilla::sptr_t(pos)) != 0;
    EXPECT_TRUE(underlined);
    EXPECT_GT(sendTo(editor, Message::EOLAnnotationGetText, faulty - 1), 0) << "the compiler's message at the line end";
    korvelle::test::Settle();
    Screenshot(QStringLiteral("debug_compile_error"));
    QQuickItem* start = FindByObjectName(QStringLiteral("debugStartButton"));
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(start->isEnabled()) << "a task that does not compile is not debugged";
    ASSERT_NE(model(), nullptr);
    QSignalSpy refused(model(), SIGNAL(debugFailed(QString)));
    QMetaObject::invokeMethod(model(), "debugRun");
    ASSERT_EQ(refused.count(), 1) << "nor by a call past the disabled button";
    EXPECT_TRUE(refused.front().front().toString().contains(QStringLiteral("compile")))
        << refused.front().front().toString().toStdString();
    EXPECT_TRUE(statusIs(ControllerModel::Stopped));
    // The user is told in a message box.
    QPointer<QQuickWindow> box = korvelle::test::WaitForMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->property("text").toString(), refused.front().front().toString());
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("messageBoxButton_Ok"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box || !box->isVisible(); }, 5000)) << "the box closes when read";
    window->requestActivate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->isActive(); }, 3000)) << "the window takes the focus";
    editor->forceActiveFocus();

    // Mended and saved again: the mark goes.
    sendTo(editor, Message::GotoLine, Scintilla::uptr_t(faulty - 1));
    sendTo(editor, Message::LineDelete);
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !hasMarker(editor, faulty, ScintillaItem::DiagnosticErrorMarker); }, 10000));
    ASSERT_EQ(textOf(editor), Program);
    ASSERT_TRUE(QTest::qWaitFor([&] { return start->isEnabled(); }, 5000));

    // A click into the breakpoint margin sets a breakpoint the debugger keeps.
    clickBreakpointMargin(editor, 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasMarker(editor, 4, ScintillaItem::BreakpointMarker); }, 3000));
    EXPECT_EQ(breakpointLines(editor), QVariantList{4});

    // Start: the task runs and halts there.
    ASSERT_TRUE(clickButton("debugStartButton"));
    ASSERT_TRUE(pointerOn(editor, 4));
    korvelle::test::Settle();
    Screenshot(QStringLiteral("debug_breakpoint_hit"));
    EXPECT_EQ(FindByObjectName(QStringLiteral("debugStartButton"))->property("text").toString(),
              QStringLiteral("Continue Debugging"));

    // Step over: the next line.
    ASSERT_TRUE(clickButton("debugStepOverButton"));
    ASSERT_TRUE(pointerOn(editor, 5));

    // Run to the line the caret is on.
    QTest::mouseClick(window, Qt::LeftButton, {}, at(editor, textLeft(editor) + 30, 7));
    ASSERT_EQ(editor->getCursorPos().x(), 7);
    ASSERT_TRUE(clickButton("debugRunToCursorButton"));
    ASSERT_TRUE(pointerOn(editor, 7));
    EXPECT_EQ(breakpointLines(editor), QVariantList{4})
        << "the stop at the cursor was for that run only";
    korvelle::test::Settle();
    Screenshot(QStringLiteral("debug_run_to_cursor"));

    // The editor's menu moves the program pointer back to the caret's line.
    QTest::mouseClick(window, Qt::RightButton, {}, at(editor, textLeft(editor) + 30, 6));
    ASSERT_TRUE(ClickText(QStringLiteral("Set PP to Cursor")));
    ASSERT_TRUE(pointerOn(editor, 6));

    // Continue: the task ends and the pointer goes.
    ASSERT_TRUE(clickButton("debugStartButton"));
    ASSERT_TRUE(statusIs(ControllerModel::Stopped));
    EXPECT_TRUE(QTest::qWaitFor([&] { return markerLine(editor, ScintillaItem::ProgramPointerMarker) == 0; }, 5000));

    // A second click in the margin takes the breakpoint away again.
    clickBreakpointMargin(editor, 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !hasMarker(editor, 4, ScintillaItem::BreakpointMarker); }, 3000));
    EXPECT_TRUE(breakpointLines(editor).isEmpty());

    // Ctrl+F: the find pane; each "Find Next" highlights the next match
    // after the caret.
    editor->forceActiveFocus();
    sendTo(editor, Message::GotoPos, 0);
    QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
    QQuickItem* findPane = FindByObjectName(QStringLiteral("findReplacePane"));
    ASSERT_NE(findPane, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return findPane->isVisible(); }, 3000));
    EXPECT_FALSE(findPane->property("replacing").toBool()) << "Ctrl+F finds only";
    typeText("n :=");
    ASSERT_TRUE(clickButton("findNextButton"));
    ASSERT_EQ(editor->findResults().size(), 1u);
    const auto first = editor->findResults().front().first;
    EXPECT_EQ(first, sendTo(editor, Message::PositionFromLine, 2) + 4);
    ASSERT_TRUE(clickButton("findNextButton"));
    ASSERT_EQ(editor->findResults().size(), 1u);
    EXPECT_GT(editor->findResults().front().first, first) << "the second click goes on to the next match";
    EXPECT_NE(sendTo(editor, Message::IndicatorValueAt, ScintillaItem::SearchResultIndicator,
                     Scintilla::sptr_t(editor->findResults().front().first)),
              0);
    korvelle::test::Settle();
    Screenshot(QStringLiteral("debug_find_pane"));

    // Ctrl+H: the replace row too; "Replace All" rewrites every match.
    editor->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_H, Qt::ControlModifier);
    QQuickItem* replaceField = FindByObjectName(QStringLiteral("replaceField"));
    ASSERT_NE(replaceField, nullptr) << "Ctrl+H shows the replace row";
    ASSERT_TRUE(ClickItem(replaceField));
    typeText("m :=");
    ASSERT_TRUE(clickButton("replaceAllButton"));
    const std::string replaced = textOf(editor);
    EXPECT_EQ(replaced.find("n :="), std::string::npos) << replaced;
    EXPECT_NE(replaced.find("    m := n + 2;"), std::string::npos) << replaced;
    korvelle::test::Settle();
    Screenshot(QStringLiteral("debug_replace_pane"));
    ASSERT_TRUE(clickButton("findCloseButton"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !findPane->isVisible(); }, 3000));

    // Ctrl+L is only the editor's signal: nothing opens, the keys stay with
    // the editor and what is typed next goes in at the caret.
    editor->forceActiveFocus();
    sendTo(editor, Message::GotoPos, 0);
    QSignalSpy gotoLine(editor, &ScintillaItem::gotoLineClicked);
    QTest::keyClick(window, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(gotoLine.count(), 1);
    typeText("6");
    korvelle::test::Settle();
    EXPECT_EQ(textOf(editor), "6" + replaced);
    sendTo(editor, Message::Undo);

    // The replaced text is left unsaved: the window's close must not ask.
    sendTo(editor, Message::Undo);
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(readFile(program), textOf(editor));
}

} // namespace debug_window_test

namespace debug_window_test {

// The debugger bar's tips say what a click does now: "Continue Debugging"
// once the start has halted at a breakpoint, and, with edits not saved, that
// a start saves them first, which it does, debugging the text shown.
TEST_F(DebugWindowTest, TheBarsTipsFollowTheButtonsAndAStartSavesTheEditsFirst)
{
    // A wait before the breakpoint's line: the task runs a while first.
    const std::string waiting = "NUM n;\n"               // 1
                                "VOID main()\n"          // 2
                                "    WaitTime(0.3);\n"   // 3
                                "    n := n + 1;\n"      // 4
                                "    Print(\"step\");\n" // 5
                                "END\n";
    ScintillaItem* editor = openProgram();
    ASSERT_NE(editor, nullptr);
    sendTo(editor, Message::SetText, 0, reinterpret_cast<Scintilla::sptr_t>(waiting.c_str()));
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return readFile(program) == waiting; }, 5000));
    QQuickItem* start = FindByObjectName(QStringLiteral("debugStartButton"));
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return start->isEnabled(); }, 5000));
    clickBreakpointMargin(editor, 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasMarker(editor, 4, ScintillaItem::BreakpointMarker); }, 3000));

    // An edit typed and not saved: the tip says what a start does about it.
    editor->forceActiveFocus();
    sendTo(editor, Message::GotoPos, Scintilla::uptr_t(sendTo(editor, Message::GetLineEndPosition, 4)));
    typeText(" // printed");
    const std::string edited = textOf(editor);
    ASSERT_NE(readFile(program), edited);
    QTest::mouseMove(window, korvelle::test::Centre(start));
    EXPECT_TRUE(QTest::qWaitFor([&] { return testsupport::ShownTip(window->contentItem()) ==
                                             QStringLiteral("Start Debugging: saves the unsaved edits first"); },
                                3000))
        << testsupport::ShownTip(window->contentItem()).toStdString();
    korvelle::test::Settle();
    Screenshot(QStringLiteral("debug_tip_unsaved"));

    // The click saves, and the run halts after its wait. The pointer, taken
    // off and back while the task runs, asks for the tip again: it shows
    // after its delay, by which time the halted task's button reads
    // "Continue Debugging", and so does the tip.
    QTest::mouseClick(window, Qt::LeftButton, {}, korvelle::test::Centre(start));
    QTest::mouseMove(window, QPoint(window->width() / 2, window->height() - 20));
    QTest::qWait(50);
    QTest::mouseMove(window, korvelle::test::Centre(start));
    ASSERT_TRUE(pointerOn(editor, 4));
    EXPECT_EQ(readFile(program), edited) << "the text debugged is the text shown";
    EXPECT_TRUE(editor->isClean());
    EXPECT_EQ(start->property("text").toString(), QStringLiteral("Continue Debugging"));
    QTest::qWait(700);
    EXPECT_EQ(testsupport::ShownTip(window->contentItem()).toStdString(), "Continue Debugging");
    korvelle::test::Settle();
    Screenshot(QStringLiteral("debug_tip_continue"));

    ASSERT_TRUE(clickButton("debugStopButton"));
    ASSERT_TRUE(statusIs(ControllerModel::Stopped));
    clickBreakpointMargin(editor, 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !hasMarker(editor, 4, ScintillaItem::BreakpointMarker); }, 3000));
    QTest::mouseMove(window, QPoint(window->width() / 2, window->height() - 20));
}

} // namespace debug_window_test
