/*
 * Binds one Qt Quick item to one engine instance and one file. Setting the path reads the file
 * into the document and installs a lexer; save() carries the text back to disk and then announces
 * that the task needs compiling. A successful load or save ends in a save point, which the
 * document watcher hands to setClean(), so the clean flag follows the engine's own undo state.
 * Editing and queries go through send(), which needs a live engine. A static registry lists the
 * items from construction until destruction or onDestroyed().
 */
#include "editor/ScintillaItem.h"

#include "editor/PlatQtQuick.h"
#include "editor/ScintillaQtQuick.h"
#include "editor/UlvarLexer.h"
#include "editor/ItemSupport.h"

#include "broker/SignalBroker.h"
#include "broker/SignalBrokerPrivate.h"
#include "common/AppLogger.h"
#include "common/AtomicFile.h"
#include "esys/PathText.h"

#include "Scintilla.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QQuickWindow>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

// Reports the document's save point to the item registered as its user data.
class UlvarDocWatcher : public Scintilla::Internal::DocWatcher {
public:
    ~UlvarDocWatcher() override = default;
    void NotifyModifyAttempt(Scintilla::Internal::Document*, void*) override {}
    void NotifySavePoint(Scintilla::Internal::Document*, void* userData, bool atSavePoint) override
    {
        // The void pointer must have been registered as a ScintillaItem*, not as a pointer to one
        // of its bases, or this cast would yield a wrong address.
        static_cast<vtl::editor::ScintillaItem*>(userData)->setClean(atSavePoint);
    }
    void NotifyModified(Scintilla::Internal::Document*, Scintilla::Internal::DocModification, void*) override {}
    void NotifyDeleted(Scintilla::Internal::Document*, void*) noexcept override {}
    void NotifyStyleNeeded(Scintilla::Internal::Document*, void*, Sci::Position) override {}
    void NotifyErrorOccurred(Scintilla::Internal::Document*, void*, Scintilla::Status) override {}
};

namespace vtl::editor {

using detail::guarded;

std::set<ScintillaItem*> ScintillaItem::editors;
// These settings are shared by all editors. Their static setters only store the value and do not
// touch items that are already open.
bool ScintillaItem::lineNumbers = false;
bool ScintillaItem::useTabs = false;
int ScintillaItem::tabWidth = 0;
int ScintillaItem::indentWidth = 0;

namespace {

// Drops the CR of every CR LF pair in one pass; a lone CR stays.
std::string withLfLineEnds(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        // The bounds test keeps a CR that is the last byte. Only the CR directly before an LF
        // goes, so "a\r\r\nb" becomes "a\r\nb".
        if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n')
            continue;
        out.push_back(text[i]);
    }
    return out;
}

} // namespace

ScintillaItem::ScintillaItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    // Comes first because send() and the connections below use the engine.
    sci = new Scintilla::Internal::ScintillaQtQuick(this);

    setFocus(true);
    // A QQuickItem accepts no mouse buttons by default, so without this no press would reach the
    // item; touch, hover, drops and input-method events likewise have to be asked for.
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptTouchEvents(true);
    setAcceptHoverEvents(true);
    setFlag(ItemAcceptsDrops);
    setFlag(ItemAcceptsInputMethod);

    perLine = new DebugPerLine(this);

    // The input-method indicators: typed, target clause, converted, other.
    const int imeStyles[] = {INDIC_DOTS, INDIC_STRAIGHTBOX, INDIC_COMPOSITIONTHICK, INDIC_HIDDEN};
    // Style i goes to indicator ImeInput + i, so the order of the array decides which composition
    // state gets which look: index 2 gives indicator 34 the thick line.
    for (int i = 0; i < 4; ++i) {
        const auto indicator = Scintilla::uptr_t(detail::ImeInput + i);
        send(Message::IndicSetStyle, indicator, imeStyles[i]);
        // The engine's colours are ordered blue, green, red, so this is pure blue.
        send(Message::IndicSetFore, indicator, 0xFF0000);
        // Alpha runs from 0 to 255, so the fill is about 12 percent opaque and the outline about
        // 20 percent.
        send(Message::IndicSetAlpha, indicator, 30);
        send(Message::IndicSetOutlineAlpha, indicator, 50);
        send(Message::IndicSetUnder, indicator, 0);
    }

    docWatcher = new UlvarDocWatcher;
    sci->document()->AddWatcher(docWatcher, this);

    connect(this, &QQuickItem::windowChanged, this, &ScintillaItem::onWindowChanged);
    // Made with a parent already in a window: that window change came before the connection.
    if (window())
        onWindowChanged(window());
    connect(this, &QQuickItem::widthChanged, this, [this] { sci->ChangeSize(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { sci->ChangeSize(); });
    connect(sci, &Scintilla::Internal::ScintillaQtQuick::notifyParent, this, &ScintillaItem::onNotifyParent);
    connect(sci, &Scintilla::Internal::ScintillaQtQuick::caretUpdated, this, &ScintillaItem::onCaretUpdated);

    // Added after the engine is made and erased before it is deleted, so an item found in the
    // registry has a live engine.
    editors.insert(this);

    auto* broker = vtl::broker::SignalBrokerPrivate::inst();
    // The result of save() is dropped here; a failed write is reported by the log and saveFailed.
    connect(broker, &vtl::broker::SignalBrokerPrivate::saveStation, this, [this] { guarded("save", [this] { save(); }); });
    connect(broker, &vtl::broker::SignalBrokerPrivate::ulvarSourceFileChanged, this,
            [this](const std::filesystem::path& p) {
                if (p == path)
                    guarded("reload", [this] { updateContent(); });
            });
}

ScintillaItem::~ScintillaItem()
{
    // Cuts the item's own signals first, so nothing it emits during teardown reaches a slot or
    // QML. Connections from the engine or the broker to this item are not covered by this call.
    disconnect(this, nullptr, nullptr, nullptr);
    // The diagnostics walk the registry: a destroyed item must never stay in it.
    editors.erase(this);
    delete vScroll;
    delete hScroll;
    delete sci;
    sci = nullptr;
    // The watcher is deleted after the engine because a document notifies its registered watchers
    // when it is destroyed.
    delete docWatcher;
    delete perLine;
}

// Runs synchronously, so a buffer passed in lParam need only live until the call returns. The
// const covers the item alone: the message may still change the document.
Scintilla::sptr_t ScintillaItem::send(Message message, Scintilla::uptr_t wParam, Scintilla::sptr_t lParam) const
{
    return sci->WndProc(message, wParam, lParam);
}

// The whole file is read before the document is touched, so a false result leaves the present text
// and undo history as they were.
bool ScintillaItem::loadFile()
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return false;
    send(Message::ClearAll);
    // The length is passed explicitly, so zero bytes in the file do not cut the text short.
    send(Message::AddText, bytes.size(), reinterpret_cast<Scintilla::sptr_t>(bytes.data()));
    // Without this, Undo could take back the load itself.
    send(Message::EmptyUndoBuffer);
    send(Message::SetSavePoint);
    return true;
}

void ScintillaItem::setPath(const QString& p)
{
    // Setting the same path again does not reread the file; updateContent() does that.
    if (p == pathString)
        return;
    pathString = p;
    path = vtl::ToPath(p);
    if (loadFile())
        emit pathChanged(p);
    // The document owns the lexer from here on.
    auto* lexer = new UlvarLexer(p.toStdString());
    send(Message::SetILexer, UlvarLexer::Identifier, reinterpret_cast<Scintilla::sptr_t>(lexer));
    // An end of -1 means the end of the document, so the loaded text is styled in full with the
    // new lexer.
    send(Message::Colourise, 0, -1);
}

void ScintillaItem::updateContent()
{
    // A successful reload replaces unsaved edits and clears the undo history; a failed one keeps
    // the text.
    loadFile();
}

bool ScintillaItem::save()
{
    const auto n = static_cast<size_t>(send(Message::GetTextLength));
    // The extra byte takes the terminating zero that GetText writes, and the resize below removes
    // it: a 5-byte document uses a 6-byte buffer.
    std::string text(n + 1, '\0');
    send(Message::GetText, n + 1, reinterpret_cast<Scintilla::sptr_t>(text.data()));
    text.resize(n);
    try {
        // Thrown inside the try so that a missing path is logged and signalled like a failed
        // write.
        if (path.empty())
            throw std::runtime_error("the editor has no file");
        // Line ends are converted only in the copy being written; the open document keeps its own.
        vtl::common::writeFileAtomically(path, withLfLineEnds(text));
    } catch (const std::exception& e) {
        vtl::AppLogger::inst().error("Editor: cannot save \"" + path.string() + "\": " + e.what());
        emit saveFailed(QString::fromStdString(e.what()));
        return false;
    }
    // Reached only after a successful write. Undo cannot go back past a save, and the save point
    // then marks the text clean.
    send(Message::EmptyUndoBuffer);
    send(Message::SetSavePoint);
    // Sent after the write, so a listener that reads the file finds the new text.
    vtl::broker::SignalBroker::taskNeedCompile(controllerId, taskId);
    vtl::broker::SignalBroker::cleanChanged(false);
    return true;
}

void ScintillaItem::setClean(bool c)
{
    // The signal goes out on each call, even when the value is unchanged.
    clean = c;
    emit isCleanChanged(c);
}

void ScintillaItem::setControllerId(unsigned id)
{
    controllerId = id;
    emit controllerIdChanged(id);
}

void ScintillaItem::setTaskId(unsigned id)
{
    taskId = id;
    // Uses the controller id held at this moment, and setControllerId() makes no such call, so the
    // controller id should be set before the task id.
    onBreakpointsChanged(controllerId);
    emit taskIdChanged(id);
}

QPoint ScintillaItem::getCursorPos() const
{
    const auto pos = send(Message::GetCurrentPos);
    const auto line = send(Message::LineFromPosition, Scintilla::uptr_t(pos));
    const auto column = send(Message::GetColumn, Scintilla::uptr_t(pos));
    // The point holds the line in x and the column in y, both from 1. GetColumn expands tabs:
    // behind one leading tab of width 4 the column is 4, reported as 5.
    return QPoint(int(line) + 1, int(column) + 1);
}

void ScintillaItem::contextMenuClicked(ContextMenuCmd cmd)
{
    switch (cmd) {
    case ContextMenuCmd::Undo: send(Message::Undo); break;
    case ContextMenuCmd::Redo: send(Message::Redo); break;
    case ContextMenuCmd::Cut: send(Message::Cut); break;
    case ContextMenuCmd::Copy: send(Message::Copy); break;
    case ContextMenuCmd::Paste: send(Message::Paste); break;
    // Clear removes the selection, or the character after the caret when nothing is selected;
    // ClearAll would empty the document.
    case ContextMenuCmd::Delete: send(Message::Clear); break;
    case ContextMenuCmd::SelectAll: send(Message::SelectAll); break;
    // The commands with negative values, SetPPtoCursor and AddWatchpoint, end here and change
    // nothing.
    default: break;
    }
}

void ScintillaItem::removeFromEditors()
{
    // erase() returns 0 when the item has already left the registry, which makes a second removal
    // an error. The destructor erases without this check, so it may follow onDestroyed().
    if (editors.erase(this) == 0)
        throw std::logic_error("editor item not found");
}

void ScintillaItem::onDestroyed()
{
    guarded("closing", [this] { removeFromEditors(); });
}

void ScintillaItem::paint(QPainter* p)
{
    // Qt lends the painter for this call only, so getPainter() is valid just while PaintRect()
    // runs and returns null otherwise.
    painter = p;
    // The viewport is the painter's full drawing area, so the engine is asked for the whole view
    // rather than a changed part.
    sci->PaintRect(p->viewport());
    painter = nullptr;
}

} // namespace vtl::editor

#include "moc_ScintillaItem.cpp"
