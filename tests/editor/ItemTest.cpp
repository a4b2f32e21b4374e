/*
 * Tests ScintillaItem as the program uses it: loading and saving a file by path, the signals it
 * exchanges with the broker, its place in the set of open editors, and drawing and typing in a
 * window. Most tests write a file into a temporary folder, give its path to an item, then edit and
 * compare both text and file. The broker is one shared object, so its signals reach every live
 * item and logs must disconnect from it.
 */
#include "Helpers.h"

#include "broker/SignalBroker.h"
#include "broker/SignalBrokerPrivate.h"
#include "support/Files.h"

#include "common/ZipManager.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using korvelle::test::readFile;
using korvelle::test::sendTo;
using korvelle::test::TempDir;
using korvelle::test::textOf;
using korvelle::test::writeFile;
using Scintilla::Message;
using vtl::editor::ScintillaItem;

namespace {

QString qpath(const std::filesystem::path& p)
{
    return QString::fromStdString(p.string());
}

// Records the broker events an item sends, in order.
struct BrokerLog {
    std::vector<std::string> events;
    // Kept for the destructor: the broker outlives this log, and both handlers hold its address.
    QMetaObject::Connection a, b;
    BrokerLog()
    {
        auto* broker = vtl::broker::SignalBrokerPrivate::inst();
        a = QObject::connect(broker, &vtl::broker::SignalBrokerPrivate::taskNeedCompile,
                             [this](uint c, uint t) {
                                 events.push_back("compile " + std::to_string(c) + " " + std::to_string(t));
                             });
        b = QObject::connect(broker, &vtl::broker::SignalBrokerPrivate::cleanChanged,
                             [this](bool c) { events.push_back(c ? "clean" : "dirty"); });
    }
    ~BrokerLog()
    {
        QObject::disconnect(a);
        QObject::disconnect(b);
    }
};

// An item showing a module file "Main.mod" of the given content in a fresh folder.
struct OpenModule {
    // The order of the members matters: the file's path is built from the folder, and the item is
    // destroyed before the folder.
    TempDir dir;
    std::filesystem::path file;
    ScintillaItem item;
    explicit OpenModule(std::string_view content) : file(dir.path() / "Main.mod")
    {
        // The file must exist before the path is set, because setting the path is what loads it.
        writeFile(file, content);
        item.setPath(qpath(file));
    }
    void append(const char* text)
    {
        // AppendText takes the length separately and does not look for a closing zero.
        sendTo(item, Message::AppendText, std::strlen(text), reinterpret_cast<Scintilla::sptr_t>(text));
    }
};

bool allStyleZero(ScintillaItem& item)
{
    const auto n = sendTo(item, Message::GetTextLength);
    // Styling normally happens on demand, so the whole text is styled now; otherwise the bytes
    // read below could be ones no lexer has visited yet.
    sendTo(item, Message::Colourise, 0, -1);
    for (Scintilla::sptr_t pos = 0; pos < n; ++pos)
        if (sendTo(item, Message::GetStyleAt, Scintilla::uptr_t(pos)) != 0)
            return false;
    return true;
}

} // namespace

// QML and the program's panes know the item's signals and invokables by their
// places: the base ones come first, in their own order.
TEST(Item, SignalsAndInvokablesKeepTheirOrder)
{
    const QMetaObject& meta = ScintillaItem::staticMetaObject;
    QStringList signalNames, invokableNames;
    // Starting at the offset leaves out methods inherited from base classes, so the places are
    // counted within this class alone.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        if (method.methodType() == QMetaMethod::Signal)
            signalNames << QString::fromLatin1(method.name());
        else if (method.methodType() == QMetaMethod::Method)
            invokableNames << QString::fromLatin1(method.name());
    }
    const QStringList baseSignals{"pathChanged",           "isCleanChanged",           "cursorPosChanged",
                                  "gotoLineClicked",       "canCaretNaviToLastChanged", "canCaretNaviToNextChanged",
                                  "controllerIdChanged",   "taskIdChanged"};
    const QStringList baseInvokables{
        "save",           "checkSelForWatchpoint", "contextMenuClicked", "commentBlock",    "indentBlock",
        "unindentBlock",  "autoIndentSelection",   "beautifySelection",  "beautifyDoc",     "resetFindResult",
        "findAll",        "findPrevious",          "findNext",           "replaceAndFind",  "replaceAll",
        "gotoLine",       "caretNaviToLast",       "caretNaviToNext",    "insertSnippet",   "getSelection",
        "toggleFolding",  "updateContent",         "onDestroyed"};
    // Only the front of each list is compared, so new signals and invokables may be added behind
    // these but not between them.
    EXPECT_EQ(signalNames.mid(0, baseSignals.size()).join(' ').toStdString(), baseSignals.join(' ').toStdString());
    EXPECT_EQ(invokableNames.mid(0, baseInvokables.size()).join(' ').toStdString(),
              baseInvokables.join(' ').toStdString());
}

// Placed in a window, the item registers the three editor fonts that the
// resource archive carries (here a packaged monospace font's bytes under the
// three names).
TEST(Item, AWindowRegistersTheEditorFontsOfTheResourceArchive)
{
    const std::filesystem::path font = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    if (!std::filesystem::exists(font))
        GTEST_SKIP() << "no packaged monospace font";
    TempDir dir;
    const std::string bytes = readFile(font);
    for (const char* name : {"SourceCodePro_Regular.ttf", "SourceCodePro_It.ttf", "SourceCodePro_Bold.ttf"})
        writeFile(dir.path() / "content" / "fonts" / name, bytes);
    const auto archive = dir.path() / "resource.zip";
    vtl::common::ZipManager::Pack(dir.path() / "content", archive, [](std::string_view) { return false; });
    const QByteArray saved = qgetenv("KORVELLE_RESOURCES");
    qputenv("KORVELLE_RESOURCES", QByteArray::fromStdString(archive.string()));

    // Font ids are small numbers, and an unknown id yields an empty list, so probing a fixed range
    // counts the registrations of this family.
    const auto registered = [] {
        int count = 0;
        for (int id = 0; id < 4096; ++id)
            count += int(QFontDatabase::applicationFontFamilies(id).contains(QStringLiteral("DejaVu Sans Mono")));
        return count;
    };
    // Taken before the window exists, since fonts registered earlier in the process would be
    // counted as well.
    const int before = registered();
    {
        QQuickWindow window;
        // The window's content item is the parent, so the item is destroyed together with the
        // window at the end of the block.
        new ScintillaItem(window.contentItem());
        EXPECT_EQ(registered(), before + 3);
    }
    qputenv("KORVELLE_RESOURCES", saved);
}

TEST(Item, LoadsItsFileAndIgnoresTheSamePath)
{
    TempDir dir;
    const auto file = dir.path() / "Main.mod";
    writeFile(file, "MODULE Main\r\nENDMODULE\r\n");
    ScintillaItem item;
    QSignalSpy pathSpy(&item, &ScintillaItem::pathChanged);
    item.setPath(qpath(file));
    EXPECT_EQ(textOf(item), "MODULE Main\r\nENDMODULE\r\n");
    EXPECT_EQ(pathSpy.count(), 1);
    EXPECT_TRUE(item.isClean());
    EXPECT_EQ(sendTo(item, Message::GetLexer), 999);

    // Changes the file on disk so that a reload would show up in the text. Neither the text nor
    // the signal count may move.
    writeFile(file, "changed");
    item.setPath(qpath(file));
    EXPECT_EQ(textOf(item), "MODULE Main\r\nENDMODULE\r\n") << "the same path does not reload";
    EXPECT_EQ(pathSpy.count(), 1);
}

// Folders and module files named with letters outside ASCII load and save.
TEST(Item, ANonAsciiPathLoadsAndSaves)
{
    TempDir dir;
    const auto folder = dir.path() / u8"Zelle-é";
    std::filesystem::create_directories(folder);
    const auto file = folder / u8"Maß.mod";
    writeFile(file, "MODULE Main\nENDMODULE\n");
    ScintillaItem item;
    QSignalSpy pathSpy(&item, &ScintillaItem::pathChanged);
    // Goes through UTF-8 explicitly, so the non-ASCII letters reach the item intact whatever the
    // platform's narrow encoding is.
    item.setPath(QString::fromUtf8(reinterpret_cast<const char*>(file.u8string().c_str())));
    EXPECT_EQ(pathSpy.count(), 1);
    EXPECT_EQ(textOf(item), "MODULE Main\nENDMODULE\n");
    sendTo(item, Message::InsertText, 0, reinterpret_cast<Scintilla::sptr_t>("! "));
    EXPECT_TRUE(item.save());
    EXPECT_EQ(readFile(file), "! MODULE Main\nENDMODULE\n");
}

TEST(Item, AMissingFileKeepsTheTextAndStillGetsALexer)
{
    OpenModule m("MODULE Main\n");
    auto& item = m.item;
    const auto missing = m.dir.path() / "Missing.mod";
    // Takes the lexer away first. The first load already set one, so without this the last check
    // would pass even if the failed load did nothing.
    sendTo(item, Message::SetILexer, 0, 0);
    QSignalSpy pathSpy(&item, &ScintillaItem::pathChanged);
    item.setPath(qpath(missing));
    EXPECT_EQ(textOf(item), "MODULE Main\n");
    EXPECT_EQ(pathSpy.count(), 0);
    // The item takes over the new path although nothing was loaded and pathChanged was not sent.
    EXPECT_EQ(item.getPathString(), qpath(missing));
    EXPECT_EQ(sendTo(item, Message::GetLexer), 999);
}

// The editor's shortcuts read the keyboard's own state: a key event that
// only says Control, while no Control key is down, saves nothing.
TEST(Item, ShortcutsReadTheKeyboardNotTheEvent)
{
    // The test means nothing while a real Control key is held, so that is ruled out first.
    ASSERT_EQ(QGuiApplication::keyboardModifiers(), Qt::NoModifier);
    OpenModule m("a\r\nb");
    // Makes a save detectable: it would write the added letter and turn "\r\n" into "\n".
    m.append("c");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::sendEvent(&m.item, &press);
    EXPECT_EQ(readFile(m.file), "a\r\nb");
    EXPECT_FALSE(m.item.isClean());
}

TEST(Item, SaveWritesLfOnlyAndReportsInOrder)
{
    TempDir dir;
    const auto file = dir.path() / "Main.mod";
    // The text mixes the hard cases. "\r\r\n" loses only the "\r" directly before the newline, and
    // the lone "\r" within a line stays as it is.
    writeFile(file, "MODULE Main\r\n  x := 1;\r\r\n  y\rz\r\nENDMODULE\r\n");
    ScintillaItem item;
    item.setControllerId(3);
    item.setTaskId(7);
    item.setPath(qpath(file));
    sendTo(item, Message::InsertText, 0, reinterpret_cast<Scintilla::sptr_t>("! edited\r\n"));
    EXPECT_FALSE(item.isClean());

    // Created after loading and editing, so it records only what the save sends.
    BrokerLog log;
    QSignalSpy cleanSpy(&item, &ScintillaItem::isCleanChanged);
    EXPECT_TRUE(item.save());
    EXPECT_EQ(readFile(file), "! edited\nMODULE Main\n  x := 1;\r\n  y\rz\nENDMODULE\n");
    EXPECT_TRUE(item.isClean());
    ASSERT_EQ(cleanSpy.count(), 1);
    // The compile request carries the controller and task ids set above and comes before the
    // cleanChanged signal, whose value is false even though the item itself is clean now.
    EXPECT_EQ(log.events, (std::vector<std::string>{"compile 3 7", "dirty"}));
    // Saving also drops the undo history, so an edit cannot be undone past a save.
    EXPECT_EQ(sendTo(item, Message::CanUndo), 0);
}

TEST(Item, AFailedSaveStaysDirtyAndSendsNothing)
{
    OpenModule m("MODULE Main\n");
    auto& item = m.item;
    const auto& file = m.file;
    m.append("! x");
    std::filesystem::remove(file);
    std::filesystem::create_directory(file); // a folder in the file's place cannot be replaced
    BrokerLog log;
    EXPECT_FALSE(item.save());
    EXPECT_FALSE(item.isClean());
    EXPECT_TRUE(log.events.empty());
    EXPECT_TRUE(std::filesystem::is_directory(file));

    // An item without a path has nowhere to write: the save fails in the same quiet way and its
    // text stays unsaved.
    ScintillaItem unnamed;
    korvelle::test::setText(unnamed, "MODULE m\n");
    EXPECT_FALSE(unnamed.save());
    EXPECT_FALSE(unnamed.isClean());
    EXPECT_TRUE(log.events.empty());
}

TEST(Item, SaveStationRewritesEveryOpenItem)
{
    OpenModule m("MODULE Main\r\n");
    auto& item = m.item;
    const auto& file = m.file;
    // The item was never edited, yet its file is rewritten, as the missing "\r" shows. The signal
    // saves clean items too.
    emit vtl::broker::SignalBrokerPrivate::inst()->saveStation();
    EXPECT_EQ(readFile(file), "MODULE Main\n");
}

TEST(Item, SourceFileChangeReloadsOnlyItsOwnFile)
{
    OpenModule m("MODULE Main\n");
    auto& item = m.item;
    const auto& file = m.file;
    m.append("! x");
    writeFile(file, "MODULE Other\n");

    // A different file in the same folder must not cause a reload, which would throw away the
    // unsaved "! x".
    emit vtl::broker::SignalBrokerPrivate::inst()->ulvarSourceFileChanged(file.parent_path() / "Else.mod");
    EXPECT_EQ(textOf(item), "MODULE Main\n! x");
    EXPECT_FALSE(item.isClean());

    // For its own file the content on disk wins: the unsaved edit is discarded, and with it the
    // undo history, so the old text cannot be brought back.
    emit vtl::broker::SignalBrokerPrivate::inst()->ulvarSourceFileChanged(file);
    EXPECT_EQ(textOf(item), "MODULE Other\n");
    EXPECT_TRUE(item.isClean());
    EXPECT_EQ(sendTo(item, Message::CanUndo), 0);
}

TEST(Item, AllTextHasStyleZeroAfterEdits)
{
    OpenModule m("MODULE Main\n  PROC main()\n  ENDPROC\nENDMODULE\n");
    auto& item = m.item;
    const auto& file = m.file;
    EXPECT_TRUE(allStyleZero(item));
    // Offset 14 is behind the first line's 12 bytes and two spaces, right before PROC. A string
    // and a comment are inserted because other lexers would colour them.
    sendTo(item, Message::InsertText, 14, reinterpret_cast<Scintilla::sptr_t>("\"text\" ! comment\n"));
    EXPECT_TRUE(allStyleZero(item));
    // The second line sits inside the module yet stays at the base fold level, so the lexer sets
    // no nesting.
    EXPECT_EQ(sendTo(item, Message::GetFoldLevel, 1), SC_FOLDLEVELBASE);
}

TEST(Item, ContextMenuCommands)
{
    ScintillaItem item;
    korvelle::test::setText(item, "abc");
    item.contextMenuClicked(ScintillaItem::ContextMenuCmd::SelectAll);
    item.contextMenuClicked(ScintillaItem::ContextMenuCmd::Delete);
    EXPECT_EQ(textOf(item), "");
    item.contextMenuClicked(ScintillaItem::ContextMenuCmd::Undo);
    EXPECT_EQ(textOf(item), "abc");
    // With nothing else set up, these two commands must simply leave the text alone.
    item.contextMenuClicked(ScintillaItem::ContextMenuCmd::SetPPtoCursor);
    item.contextMenuClicked(ScintillaItem::ContextMenuCmd::AddWatchpoint);
    EXPECT_EQ(textOf(item), "abc");
}

TEST(Item, TheRegistryHoldsLiveItemsOnly)
{
    auto item = std::make_unique<ScintillaItem>();
    ScintillaItem* raw = item.get();
    EXPECT_TRUE(ScintillaItem::GetEditors().count(raw));
    raw->onDestroyed();
    EXPECT_FALSE(ScintillaItem::GetEditors().count(raw));
    // The item is already out of the set here. The call made from QML swallows the error, while
    // removeFromEditors below lets the same error through.
    raw->onDestroyed(); // from QML: logged, never thrown into Qt
    try {
        raw->removeFromEditors();
        FAIL() << "a second onDestroyed must throw";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "editor item not found");
    }

    auto other = std::make_unique<ScintillaItem>();
    ScintillaItem* otherRaw = other.get();
    // The destructor has to remove the item as well, or the set would keep an address that no
    // longer points to one. The raw pointer serves only as a key from here on.
    other.reset(); // destroyed without onDestroyed
    EXPECT_FALSE(ScintillaItem::GetEditors().count(otherRaw));
}

// Shown in a real window: the file's first line is drawn, typing and clicks
// go to the engine, and Escape cancels without a list box behind it.
TEST(Item, ShowsTheFileInAWindowAndTypingMakesItDirty)
{
    TempDir dir;
    const auto file = dir.path() / "Main.mod";
    writeFile(file, "MODULE Main\n  PROC main()\n    TPWrite \"hello\";\n  ENDPROC\nENDMODULE\n");
    QQuickWindow window;
    window.resize(640, 400);
    window.setColor(Qt::white);
    auto* item = new ScintillaItem(window.contentItem());
    item->setSize(QSizeF(640, 400));
    item->setPath(qpath(file));
    window.show();
    // Drawing and key delivery need a window that is really shown, so the test stops here if it
    // never appears.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.requestActivate();
    item->forceActiveFocus();
    QTest::qWait(50);

    const QImage shot = window.grabWindow();
    shot.save(QStringLiteral(SCREENSHOT_DIR "/vtleditor_item.png"));
    // Despite its name this counts bright pixels, those with a gray value above 128, in the top
    // 200 by 20 area.
    int dark = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 200; ++x)
            dark += qGray(shot.pixel(x, y)) > 128;
    EXPECT_GT(dark, 30) << "the first line is drawn at the top in light text";
    int below = 0;
    // The same count further down must be exactly 0, which also shows that the white window colour
    // is covered by the item.
    for (int y = 120; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            below += qGray(shot.pixel(x, y)) > 128;
    EXPECT_EQ(below, 0) << "five short lines leave the lower part empty";

    EXPECT_TRUE(item->isClean());
    // Places the caret in the text before typing. Escape comes first because it has to be harmless
    // with no list open.
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(30, 5));
    QTest::keyClick(&window, Qt::Key_Escape);
    QTest::keyClick(&window, Qt::Key_X);
    EXPECT_FALSE(item->isClean());
    EXPECT_NE(textOf(*item).find('x'), std::string::npos);
    // Undoing the one typed letter returns to the state that was loaded, and the item must then
    // count as clean again.
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(item->isClean()) << "undo back to the save point";
    item->onDestroyed();
}
