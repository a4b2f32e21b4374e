// A robot program module edited in the real main window: the editor shows
// line numbers on its dark look, Ctrl+S, "Save File"
// and the tab's menu write the module (not the station), and closing a tab,
// the station or the window asks before an edit is lost.
#include "ProgramWindow.h"

#include "support/Files.h"
#include "station/Manager.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QImage>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

// Its own namespace: batched with the other window tests, its helpers keep their names.
namespace docs_window_test {

namespace {

using korvelle::test::ClickItem;
using korvelle::test::ClickText;
using korvelle::test::FindByObjectName;
using korvelle::test::FindShown;
using korvelle::test::readFile;
using korvelle::test::Screenshot;
using korvelle::test::sendTo;
using Scintilla::Message;
using vtl::editor::ScintillaItem;
namespace fs = std::filesystem;

std::string lineOf(ScintillaItem* item, int line)
{
    const auto n = size_t(sendTo(item, Message::LineLength, Scintilla::uptr_t(line)));
    std::string text(n + 1, '\0');
    sendTo(item, Message::GetLine, Scintilla::uptr_t(line), reinterpret_cast<Scintilla::sptr_t>(text.data()));
    text.resize(n);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

class DocsWindowTest : public korvelle::test::ProgramWindowTest {
protected:
    // Types at the end of the first line.
    void typeAtFirstLineEnd(ScintillaItem* editor, char c)
    {
        sendTo(editor, Message::GotoPos, Scintilla::uptr_t(sendTo(editor, Message::GetLineEndPosition, 0)));
        QTest::keyClick(window, c);
    }
    QQuickItem* tab() { return FindByObjectName(QStringLiteral("ulvarDocTab_program.u")); }
    bool tabShows(const QString& text)
    {
        return QTest::qWaitFor([&] { QQuickItem* t = tab(); return t && t->property("text").toString() == text; }, 5000);
    }
    // Clicks a button of the question once it shows and waits for it to go.
    bool answer(const char* button)
    {
        // The question goes with the pane when the last tab closes.
        QPointer<QQuickItem> item = FindByObjectName(QString::fromLatin1(button));
        if (!item || !QTest::qWaitFor([&] { return item && item->isVisible(); }, 5000))
            return false;
        korvelle::test::Settle();
        Screenshot(QStringLiteral("controller_doc_question"));
        if (!ClickItem(item) || !QTest::qWaitFor([&] { return !item || !item->isVisible(); }, 5000))
            return false;
        // The question's modal shade fades out after it: clicks meanwhile land on it.
        korvelle::test::Settle(8);
        return true;
    }
    // Clicks the tab's close button; a tab with edits then asks `button`.
    bool closeTabAnswering(const char* button)
    {
        QQuickItem* close = FindByObjectName(QStringLiteral("ulvarDocClose_program.u"));
        // The question's buttons sit in the window's overlay, outside the
        // pane's objects: it is asked once they show in the window.
        const auto asked = [&] { return korvelle::test::FindByObjectNameNow(QString::fromLatin1(button)) != nullptr; };
        // A click that lands on a shade still fading out asks nothing: again.
        for (int tries = 0; tries < 3 && close && !asked(); ++tries) {
            ClickItem(close);
            static_cast<void>(QTest::qWaitFor(asked, 2000)); // the loop asks again
        }
        return answer(button);
    }
    static bool editorOpen() { return korvelle::test::MainWindow()->findChild<QQuickItem*>(QStringLiteral("ulvarDocsPane")); }
};

} // namespace

// Ctrl+B beautifies the selected line: statements and keywords stand on
// lines of their own, also a keyword written right after a colon; Ctrl+Z
// takes the whole beautifying back. The tab then closes without a question.
TEST_F(DocsWindowTest, CtrlBBreaksTheSelectedLineAtItsKeywordsInOneUndoStep)
{
    ScintillaItem* editor = openProgram();
    ASSERT_NE(editor, nullptr);
    const auto lines = [&] { return int(sendTo(editor, Message::GetLineCount)); };
    const int last = lines() - 1;
    ASSERT_EQ(lineOf(editor, last), "");
    sendTo(editor, Message::DocumentEnd);
    for (char c : std::string("case 1:end x"))
        QTest::keyClick(window, c);
    QTest::keyClick(window, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(window, Qt::Key_B, Qt::ControlModifier);
    ASSERT_GE(lines(), last + 3);
    EXPECT_EQ(lineOf(editor, last), "case 1:");
    EXPECT_EQ(lineOf(editor, last + 1), "end");
    EXPECT_EQ(lineOf(editor, last + 2), "x");
    korvelle::test::Settle();
    Screenshot(QStringLiteral("controller_program_beautified"));

    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(lineOf(editor, last), "case 1:end x");
    EXPECT_EQ(lines(), last + 1);

    // Back to the file as it was: the next steps start from it.
    ASSERT_TRUE(closeTabAnswering("ulvarDocDiscardButton"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !editorOpen(); }, 5000));
}

// One station, one session: each step starts from the one before.
TEST_F(DocsWindowTest, TheModuleIsShownSavedAndNeverDroppedWithoutAQuestion)
{
    ScintillaItem* editor = openProgram();
    ASSERT_NE(editor, nullptr);

    // The look: dark text area with light text; the editor's own settings
    // number no lines.
    const auto numberWidth = sendTo(editor, Message::GetMarginWidthN, ScintillaItem::LineNumberMargin);
    EXPECT_EQ(numberWidth, 0) << "no line-number margin";
    korvelle::test::Settle();
    const QString shot = Screenshot(QStringLiteral("controller_program_editor"));
    const QImage image(shot);
    ASSERT_FALSE(image.isNull());
    const QPoint origin = editor->mapToScene(QPointF(0, 0)).toPoint();
    const int lineHeight = int(sendTo(editor, Message::TextHeight, 0));
    const int marginLeft = int(sendTo(editor, Message::GetMarginWidthN, ScintillaItem::DiagnosticMargin));
    auto count = [&](int x0, int x1, int y0, int y1, auto test) {
        int n = 0;
        for (int y = origin.y() + y0; y < origin.y() + y1; ++y)
            for (int x = origin.x() + x0; x < origin.x() + x1; ++x)
                n += test(image.pixelColor(x, y));
        return n;
    };
    const int textLeft = marginLeft + int(numberWidth) + 32;
    EXPECT_EQ(image.pixelColor(origin + QPoint(textLeft + 300, lineHeight / 2)), QColor(40, 40, 40)) << "text background";
    EXPECT_GT(count(textLeft, textLeft + 200, lineHeight, 2 * lineHeight,
                    [](QColor c) { return c.red() > 150 && c.green() > 150 && c.blue() > 150; }),
              10)
        << "light text on line 2";

    // A line typed into the body.
    const int body = 2; // "    Print("hello");"
    ASSERT_EQ(lineOf(editor, body).rfind("    Print", 0), 0u) << lineOf(editor, body);
    sendTo(editor, Message::GotoPos, Scintilla::uptr_t(sendTo(editor, Message::GetLineEndPosition, body)));
    QTest::keyClick(window, Qt::Key_Return);
    for (char c : std::string("    Print(\"x\");"))
        QTest::keyClick(window, c);
    EXPECT_EQ(lineOf(editor, body + 1), "    Print(\"x\");");
    ASSERT_TRUE(tabShows(QStringLiteral("program.u*")));

    // Ctrl+S writes the module, not the station.
    const auto stationTime = fs::last_write_time(station);
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(tabShows(QStringLiteral("program.u")));
    EXPECT_NE(readFile(program).find("\n    Print(\"x\");\n"), std::string::npos) << readFile(program);
    EXPECT_EQ(fs::last_write_time(station), stationTime) << "the station file was not saved";
    // So does Ctrl+Shift+S, which the window otherwise takes for the station's Save As.
    typeAtFirstLineEnd(editor, ' ');
    ASSERT_TRUE(tabShows(QStringLiteral("program.u*")));
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(tabShows(QStringLiteral("program.u")));
    EXPECT_EQ(readFile(program).substr(0, readFile(program).find('\n')), lineOf(editor, 0));
    EXPECT_EQ(fs::last_write_time(station), stationTime);

    // A save compiles the task: a faulty line gets the error mark, and the
    // mark goes once the fault does.
    const int faulty = body + 2;
    sendTo(editor, Message::GotoPos, Scintilla::uptr_t(sendTo(editor, Message::GetLineEndPosition, body + 1)));
    QTest::keyClick(window, Qt::Key_Return);
    for (char c : std::string("x = = ;"))
        QTest::keyClick(window, c);
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    const auto errorMark = [&](int line) {
        return (sendTo(editor, Message::MarkerGet, Scintilla::uptr_t(line)) & (1 << ScintillaItem::DiagnosticErrorMarker)) != 0;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return errorMark(faulty); }, 5000)) << lineOf(editor, faulty);
    korvelle::test::Settle();
    Screenshot(QStringLiteral("controller_program_error"));
    sendTo(editor, Message::GotoLine, Scintilla::uptr_t(faulty));
    sendTo(editor, Message::LineDelete);
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !errorMark(faulty); }, 5000));

    // The controller tool group's "Save File".
    QQuickItem* group = nullptr;
    for (QQuickItem* item : FindByObjectName(QStringLiteral("toolGroupBar"))->childItems())
        if (item->property("text").toString() == QStringLiteral("Controller"))
            group = item;
    ASSERT_TRUE(ClickItem(group));
    ASSERT_NE(FindByObjectName(QStringLiteral("toolGroupBar_Controller")), nullptr);
    QQuickItem* saveFile = FindByObjectName(QStringLiteral("saveFile"));
    ASSERT_NE(saveFile, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saveFile->isVisible(); }, 3000));
    editor->forceActiveFocus();
    typeAtFirstLineEnd(editor, 'a');
    ASSERT_TRUE(tabShows(QStringLiteral("program.u*")));
    Screenshot(QStringLiteral("controller_save_file_tool"));
    ASSERT_TRUE(ClickItem(saveFile));
    EXPECT_TRUE(tabShows(QStringLiteral("program.u")));
    EXPECT_EQ(readFile(program).substr(0, readFile(program).find('\n')), lineOf(editor, 0));

    // The tab has its close button and no menu; the editor's menu holds the
    // editing and debugging entries, saving is the tool group's.
    EXPECT_EQ(FindByObjectName(QStringLiteral("ulvarDocClose_program.u"))->property("source").toString(),
              QStringLiteral("qrc:/images/hide.svg"));
    ASSERT_TRUE(ClickItem(tab(), Qt::RightButton));
    korvelle::test::Settle();
    EXPECT_EQ(tab()->findChild<QObject*>(QStringLiteral("ulvarDocTabMenu")), nullptr);
    QTest::mouseClick(window, Qt::RightButton, {}, editor->mapToScene(QPointF(editor->width() / 2, 10)).toPoint());
    QObject* menu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (menu = editor->findChild<QObject*>(QStringLiteral("ulvarEditorMenu"))) != nullptr; }, 3000));
    QStringList entries;
    for (int i = 0; i < menu->property("count").toInt(); ++i) {
        QQuickItem* entry = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, entry), Q_ARG(int, i));
        const QVariant text = entry ? entry->property("text") : QVariant();
        entries << (text.isValid() ? text.toString() : QStringLiteral("-"));
    }
    EXPECT_EQ(entries, (QStringList{"Undo", "Redo", "-", "Cut", "Copy", "Paste", "Delete", "-", "Select All", "-",
                                    "Toggle Breakpoint", "Run to Cursor", "Set PP to Cursor", "Add Watchpoint"}))
        << entries.join('|').toStdString();
    QTest::keyClick(window, Qt::Key_Escape);
    korvelle::test::Settle();
    const std::string saved = readFile(program);

    // Closing a modified tab asks: Cancel keeps it, Don't save drops the edit.
    editor->forceActiveFocus();
    typeAtFirstLineEnd(editor, 'c');
    ASSERT_TRUE(tabShows(QStringLiteral("program.u*")));
    ASSERT_TRUE(closeTabAnswering("ulvarDocCancelButton"));
    EXPECT_TRUE(tabShows(QStringLiteral("program.u*"))) << "Cancel keeps the tab and its edit";
    ASSERT_TRUE(closeTabAnswering("ulvarDocDiscardButton"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !editorOpen(); }, 5000)) << "the last tab closed the editor";
    EXPECT_EQ(readFile(program), saved) << "Don't save leaves the file as it was";

    // Save writes the edit, then the tab closes.
    editor = openProgram();
    ASSERT_NE(editor, nullptr);
    typeAtFirstLineEnd(editor, 'd');
    ASSERT_TRUE(tabShows(QStringLiteral("program.u*")));
    const std::string edited = lineOf(editor, 0);
    ASSERT_TRUE(closeTabAnswering("ulvarDocSaveButton"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !editorOpen(); }, 5000));
    EXPECT_EQ(readFile(program).substr(0, readFile(program).find('\n')), edited);

    // Closing the window asks about the module first; Cancel keeps all open.
    editor = openProgram();
    ASSERT_NE(editor, nullptr);
    typeAtFirstLineEnd(editor, 'e');
    ASSERT_TRUE(tabShows(QStringLiteral("program.u*")));
    const std::string beforeClose = readFile(program);
    QMetaObject::invokeMethod(window, "close", Qt::QueuedConnection);
    ASSERT_TRUE(answer("ulvarDocCancelButton"));
    korvelle::test::Settle();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(tabShows(QStringLiteral("program.u*")));
    EXPECT_EQ(readFile(program), beforeClose);

    // Closing the station asks too: Cancel keeps the station; Save writes the
    // module and the station closes with its files.
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("fileMenuButton"))));
    ASSERT_TRUE(ClickText(QStringLiteral("Close station")));
    ASSERT_TRUE(answer("ulvarDocCancelButton"));
    EXPECT_TRUE(vtl::station::IsOpen());
    EXPECT_TRUE(tabShows(QStringLiteral("program.u*")));
    const std::string last = lineOf(editor, 0);
    ASSERT_TRUE(ClickItem(FindByObjectName(QStringLiteral("fileMenuButton"))));
    ASSERT_TRUE(ClickText(QStringLiteral("Close station")));
    ASSERT_TRUE(answer("ulvarDocSaveButton"));
    EXPECT_EQ(readFile(program).substr(0, readFile(program).find('\n')), last);
    // The station holds the module file: it asks about itself next.
    QQuickItem* discard = FindByObjectName(QStringLiteral("closeStationDiscardButton"));
    if (discard && QTest::qWaitFor([&] { return discard->isVisible(); }, 2000))
        ASSERT_TRUE(ClickItem(discard));
    EXPECT_TRUE(QTest::qWaitFor([] { return !vtl::station::IsOpen(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !editorOpen(); }, 5000)) << "the station's files closed with it";
    Screenshot(QStringLiteral("controller_station_closed"));
}

// The program ending with a module open: the open documents go with the
// controller plug-in, and their pane ends without an error.
TEST_F(DocsWindowTest, EndingWithAModuleOpenFreesTheDocumentsWithThePlugin)
{
    ASSERT_NE(openProgram(), nullptr);
    QPointer<QAbstractItemModel> docs = qobject_cast<QAbstractItemModel*>(qvariant_cast<QObject*>(
        qmlEngine(window->contentItem())->rootContext()->contextProperty(QStringLiteral("openedDocsModel"))));
    ASSERT_NE(docs, nullptr);
    EXPECT_EQ(docs->rowCount(), 1);
    korvelle::test::TakeQmlWarnings();

    korvelle::test::CloseMainWindow();
    window = nullptr;
    EXPECT_TRUE(docs.isNull()) << "the documents outlived the controller plug-in";
    EXPECT_EQ(korvelle::test::TakeQmlWarnings().join(QLatin1Char('\n')).toStdString(), "");
}

} // namespace docs_window_test
