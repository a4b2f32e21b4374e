// The code editor on a 100 000-line module: opening it and painting the first
// screen, one keystroke and the repaint after it, and saving a CR LF file.
// Each is measured for the editor item and, beside it, for the bare engine
// doing the same by messages (no lexer, no file handling). The keystroke
// figure should stay below 16 ms (one frame at 60 Hz).
#include "editor/ScintillaItem.h"
#include "editor/ScintillaQtQuick.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using Scintilla::Message;
using vtl::editor::ScintillaItem;

// The count of MoveL lines only: module() puts two lines before and two after them. The keystroke
// benchmarks also derive their caret line from it.
constexpr int kLines = 100000;

// The application object is a function-local static, so the first benchmark to call this builds it
// and later calls do nothing. Each benchmark calls it first, since Qt needs a QGuiApplication
// before fonts and painting work.
void ensureApp()
{
    // QGuiApplication keeps a reference to argc and uses argv for its whole life, so these are
    // static as well.
    static int argc = 1;
    static char name[] = "vtleditor_bench";
    static char* argv[] = {name, nullptr};
    // The platform plugin is picked while QGuiApplication is constructed, so the variable has to
    // be set before that line. A platform chosen by the caller is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && qgetenv("DISPLAY").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
}

// The offset cycles through 0 to 499, so neighbouring lines differ: i = 501 gives "Offs(p10, 1, 0,
// 0)". The line end is a parameter so that both files carry the same code.
std::string module(const char* lineEnd)
{
    std::string text = std::string("MODULE Bench") + lineEnd + "  PROC main()" + lineEnd;
    for (int i = 0; i < kLines; ++i)
        text += "    MoveL Offs(p10, " + std::to_string(i % 500) + ", 0, 0), v1000, z50, tool0;" + lineEnd;
    text += std::string("  ENDPROC") + lineEnd + "ENDMODULE" + lineEnd;
    return text;
}

// The folder and both modules live as long as this object; QTemporaryDir deletes them when it is
// destroyed.
struct Files {
    QTemporaryDir dir;
    std::filesystem::path lf, crlf;
    Files()
    {
        lf = std::filesystem::path(dir.path().toStdString()) / "Bench.mod";
        crlf = std::filesystem::path(dir.path().toStdString()) / "BenchCrlf.mod";
        // Binary mode writes the line ends as given. Each temporary stream is closed at the end of
        // its statement, so the files are complete when the constructor returns.
        std::ofstream(lf, std::ios::binary) << module("\n");
        std::ofstream(crlf, std::ios::binary) << module("\r\n");
    }
};

Files& files()
{
    static Files f;
    return f;
}

// Calls the engine's message handler directly and synchronously, past the item's own event
// handling. Pointers travel as integers in l, so the text they point to must stay alive until the
// call returns.
Scintilla::sptr_t send(ScintillaItem& item, Message m, Scintilla::uptr_t w = 0, Scintilla::sptr_t l = 0)
{
    return item.engine()->WndProc(m, w, l);
}

// Gives both sides the same size and font, so their paints are comparable. The size matches the
// 1280 x 800 images the callers paint on, and callers run onDestroyed() before the item is
// released.
std::unique_ptr<ScintillaItem> makeItem()
{
    auto item = std::make_unique<ScintillaItem>();
    item->setSize(QSizeF(1280, 800));
    // Style 32 is Scintilla's default style. StyleClearAll copies it to all the other styles, so
    // the font must be set first.
    send(*item, Message::StyleSetFont, 32, reinterpret_cast<Scintilla::sptr_t>("DejaVu Sans Mono"));
    send(*item, Message::StyleClearAll);
    return item;
}

// Both sides paint the first screen through the binding with a painter on an
// image; the bare side's document has no lexer and was filled by messages.
void paintItem(ScintillaItem& item, QImage& image)
{
    QPainter painter(&image);
    item.paint(&painter);
}

// Each iteration builds a new item, so the time covers creation, loading, the first paint and the
// teardown.
void BM_ItemOpenToPaint(benchmark::State& state)
{
    ensureApp();
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    const QString path = QString::fromStdString(files().lf.string());
    for (auto _ : state) {
        auto item = makeItem();
        item->setPath(path);
        paintItem(*item, image);
        item->onDestroyed();
    }
}

void BM_BareOpenToPaint(benchmark::State& state)
{
    ensureApp();
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto item = makeItem();
        std::ifstream in(files().lf, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // AddText takes an explicit length, so the bytes need no terminating NUL.
        send(*item, Message::AddText, bytes.size(), reinterpret_cast<Scintilla::sptr_t>(bytes.data()));
        // Drops the insertion from the undo history and marks the text as unmodified, the state a
        // newly opened document has.
        send(*item, Message::EmptyUndoBuffer);
        send(*item, Message::SetSavePoint);
        paintItem(*item, image);
        item->onDestroyed();
    }
}

// Loading and the first paint happen before the loop; what is timed is one key event and the
// repaint after it. The same item serves every iteration, so the typed line grows by one character
// each time.
void BM_ItemKeystrokeToPaint(benchmark::State& state)
{
    ensureApp();
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    auto item = makeItem();
    item->setPath(QString::fromStdString(files().lf.string()));
    send(*item, Message::GotoLine, kLines / 2);
    paintItem(*item, image);
    const auto before = send(*item, Message::GetTextLength);
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QCoreApplication::sendEvent(item.get(), &press);
        paintItem(*item, image);
    }
    // Each key press must add one byte, so 1000 iterations must lengthen the text by 1000. Without
    // this check, ignored keys would show up as a very fast result.
    if (send(*item, Message::GetTextLength) != before + Scintilla::sptr_t(state.iterations()))
        state.SkipWithError("keystrokes did not reach the document");
    item->onDestroyed();
}

// ReplaceSel with nothing selected inserts at the caret, which stands in for the key event.
// AddText leaves the caret at the end of the text, hence the GotoLine before the loop.
void BM_BareKeystrokeToPaint(benchmark::State& state)
{
    ensureApp();
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    auto item = makeItem();
    std::ifstream in(files().lf, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    send(*item, Message::AddText, bytes.size(), reinterpret_cast<Scintilla::sptr_t>(bytes.data()));
    send(*item, Message::GotoLine, kLines / 2);
    paintItem(*item, image);
    for (auto _ : state) {
        send(*item, Message::ReplaceSel, 0, reinterpret_cast<Scintilla::sptr_t>("x"));
        paintItem(*item, image);
    }
    item->onDestroyed();
}

// The module is loaded once, outside the timing; the loop measures save() alone.
void BM_ItemSaveCrlf(benchmark::State& state)
{
    ensureApp();
    auto item = makeItem();
    item->setPath(QString::fromStdString(files().crlf.string()));
    for (auto _ : state) {
        // The document keeps its CR LF text; only the file is written with LF.
        if (!item->save())
            state.SkipWithError("save failed");
    }
    item->onDestroyed();
}

void BM_BareSaveCrlf(benchmark::State& state)
{
    ensureApp();
    auto item = makeItem();
    std::ifstream in(files().crlf, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    send(*item, Message::AddText, bytes.size(), reinterpret_cast<Scintilla::sptr_t>(bytes.data()));
    // A file of its own, so that the module read above is not overwritten.
    const auto out = files().crlf.parent_path() / "BareOut.mod";
    for (auto _ : state) {
        const auto n = size_t(send(*item, Message::GetTextLength));
        // GetText also writes a terminating NUL, so the buffer has one byte more than the text;
        // resize drops it again.
        std::string text(n + 1, '\0');
        send(*item, Message::GetText, n + 1, reinterpret_cast<Scintilla::sptr_t>(text.data()));
        text.resize(n);
        std::string lf;
        lf.reserve(n);
        // Drops a CR only where an LF follows: "a\r\nb\rc" becomes "a\nb\rc". The bound on i + 1
        // keeps a CR that is the last byte.
        for (size_t i = 0; i < n; ++i)
            if (!(text[i] == '\r' && i + 1 < n && text[i + 1] == '\n'))
                lf.push_back(text[i]);
        std::ofstream(out, std::ios::binary | std::ios::trunc) << lf;
    }
    item->onDestroyed();
}

// Beautifying 5 000 one-line loops (each becomes three indented lines) beside
// the bare engine making the same number of line deletions and insertions
// by messages, with no formatter: the ratio is the formatter's own cost.
constexpr int kLoops = 5000;

// Each loop has its own variable, as in "while n7 > 0 do n7 = n7 - 1; end", and ends with a line
// feed.
std::string loops()
{
    std::string text;
    for (int i = 0; i < kLoops; ++i)
        text += "while n" + std::to_string(i) + " > 0 do n" + std::to_string(i) + " = n" + std::to_string(i) +
                " - 1; end\n";
    return text;
}

void BM_ItemBeautifyDoc(benchmark::State& state)
{
    ensureApp();
    // The indent width is static, shared by all items, so it is set back to 0 after the loop.
    ScintillaItem::SetIndentWidth(4);
    auto item = makeItem();
    const std::string text = loops();
    for (auto _ : state) {
        // Restores the one-line loops, as otherwise later iterations would beautify text that is
        // already broken up. BM_BareRewriteLines pays for the same SetText.
        send(*item, Message::SetText, 0, reinterpret_cast<Scintilla::sptr_t>(text.c_str()));
        item->beautifyDoc();
    }
    // 5000 loops of three lines make 15000, and the final line feed leaves one empty line after
    // them: 15001.
    if (send(*item, Message::GetLineCount) != 3 * kLoops + 1)
        state.SkipWithError("the loops were not broken into three lines each");
    ScintillaItem::SetIndentWidth(0);
    item->onDestroyed();
}

void BM_BareRewriteLines(benchmark::State& state)
{
    ensureApp();
    auto item = makeItem();
    const std::string text = loops();
    for (auto _ : state) {
        send(*item, Message::SetText, 0, reinterpret_cast<Scintilla::sptr_t>(text.c_str()));
        // Groups all the edits into a single undo step.
        send(*item, Message::BeginUndoAction);
        // Every line is replaced by its own text, so the line count stays the same and the index
        // remains valid throughout.
        for (int line = 0; line < kLoops; ++line) {
            const auto start = send(*item, Message::PositionFromLine, Scintilla::uptr_t(line));
            // The length includes the line end, so the line feed is deleted and inserted again
            // with the text.
            const auto len = send(*item, Message::LineLength, Scintilla::uptr_t(line));
            // GetLine adds no NUL, while InsertText expects a terminated string; the std::string
            // supplies the terminator through c_str().
            std::string old(size_t(len) + 1, '\0');
            send(*item, Message::GetLine, Scintilla::uptr_t(line), reinterpret_cast<Scintilla::sptr_t>(old.data()));
            old.resize(size_t(len));
            send(*item, Message::DeleteRange, Scintilla::uptr_t(start), len);
            send(*item, Message::InsertText, Scintilla::uptr_t(start), reinterpret_cast<Scintilla::sptr_t>(old.c_str()));
        }
        send(*item, Message::EndUndoAction);
    }
    item->onDestroyed();
}

} // namespace

// Benchmarks run in the order of registration, which puts each item figure next to its bare peer.
BENCHMARK(BM_ItemBeautifyDoc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRewriteLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemOpenToPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareOpenToPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemKeystrokeToPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareKeystrokeToPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemSaveCrlf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSaveCrlf)->Unit(benchmark::kMillisecond);
