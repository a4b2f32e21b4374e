#include "editor/ScintillaItem.h"

#include "editor/PlatQtQuick.h"
#include "editor/ScintillaQtQuick.h"
#include "editor/UlvarLexer.h"

#include "broker/SignalBroker.h"
#include "broker/SignalBrokerPrivate.h"
#include "common/AppLogger.h"
#include "common/AtomicFile.h"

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

using Scintilla::Message;
using Scintilla::Internal::ScintillaQtQuick;

// Reports the document's save point to the item registered as its user data.
class UlvarDocWatcher : public Scintilla::Internal::DocWatcher {
public:
    ~UlvarDocWatcher() override = default;
    void NotifyModifyAttempt(Scintilla::Internal::Document*, void*) override {}
    void NotifySavePoint(Scintilla::Internal::Document*, void* userData, bool atSavePoint) override
    {
        static_cast<vtl::editor::ScintillaItem*>(userData)->setClean(atSavePoint);
    }
    void NotifyModified(Scintilla::Internal::Document*, Scintilla::Internal::DocModification, void*) override {}
    void NotifyDeleted(Scintilla::Internal::Document*, void*) noexcept override {}
    void NotifyStyleNeeded(Scintilla::Internal::Document*, void*, Sci::Position) override {}
    void NotifyErrorOccurred(Scintilla::Internal::Document*, void*, Scintilla::Status) override {}
};

namespace vtl::editor {

std::set<ScintillaItem*> ScintillaItem::editors;
bool ScintillaItem::lineNumbers = false;
bool ScintillaItem::useTabs = false;
int ScintillaItem::tabWidth = 0;
int ScintillaItem::indentWidth = 0;

namespace {

// Runs work called from Qt's event loop; an exception is logged, never passed on.
template <typename F>
void guarded(const char* what, F&& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        vtl::AppLogger::inst().error(std::string("Editor: ") + what + " failed: " + e.what());
    } catch (...) {
        vtl::AppLogger::inst().error(std::string("Editor: ") + what + " failed");
    }
}

// Drops the CR of every CR LF pair in one pass; a lone CR stays.
std::string withLfLineEnds(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n')
            continue;
        out.push_back(text[i]);
    }
    return out;
}

Scintilla::KeyMod keyMod(Qt::KeyboardModifiers modifiers)
{
    int mod = 0;
    if (modifiers & Qt::ShiftModifier)
        mod |= SCMOD_SHIFT;
    if (modifiers & Qt::ControlModifier)
        mod |= SCMOD_CTRL;
    if (modifiers & Qt::AltModifier)
        mod |= SCMOD_ALT;
    if (modifiers & Qt::MetaModifier)
        mod |= SCMOD_META;
    return static_cast<Scintilla::KeyMod>(mod);
}

int engineKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Down: return SCK_DOWN;
    case Qt::Key_Up: return SCK_UP;
    case Qt::Key_Left: return SCK_LEFT;
    case Qt::Key_Right: return SCK_RIGHT;
    case Qt::Key_Home: return SCK_HOME;
    case Qt::Key_End: return SCK_END;
    case Qt::Key_PageUp: return SCK_PRIOR;
    case Qt::Key_PageDown: return SCK_NEXT;
    case Qt::Key_Delete: return SCK_DELETE;
    case Qt::Key_Insert: return SCK_INSERT;
    case Qt::Key_Escape: return SCK_ESCAPE;
    case Qt::Key_Backspace: return SCK_BACK;
    case Qt::Key_Tab: return SCK_TAB;
    case Qt::Key_Backtab: return SCK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return SCK_RETURN;
    case Qt::Key_Menu: return SCK_MENU;
    default: return qtKey >= 0x20 && qtKey < 0x7f ? qtKey : 0;
    }
}

Scintilla::Internal::Point enginePoint(const QPointF& p)
{
    return Scintilla::Internal::Point(p.x(), p.y());
}

} // namespace

ScintillaItem::ScintillaItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    sci = new ScintillaQtQuick(this);

    setFocus(true);
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptTouchEvents(true);
    setAcceptHoverEvents(true);
    setFlag(ItemAcceptsDrops);
    setFlag(ItemAcceptsInputMethod);

    docWatcher = new UlvarDocWatcher;
    sci->document()->AddWatcher(docWatcher, this);

    connect(this, &QQuickItem::windowChanged, this, &ScintillaItem::onWindowChanged);
    // Made with a parent already in a window: that window change came before the connection.
    if (window())
        initEditor();
    connect(this, &QQuickItem::widthChanged, this, [this] { sci->ChangeSize(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { sci->ChangeSize(); });
    connect(sci, &ScintillaQtQuick::notifyParent, this, &ScintillaItem::onNotifyParent);
    connect(sci, &ScintillaQtQuick::caretUpdated, this, &ScintillaItem::onCaretUpdated);

    editors.insert(this);

    auto* broker = vtl::broker::SignalBrokerPrivate::inst();
    connect(broker, &vtl::broker::SignalBrokerPrivate::saveStation, this, [this] { guarded("save", [this] { save(); }); });
    connect(broker, &vtl::broker::SignalBrokerPrivate::ulvarSourceFileChanged, this,
            [this](const std::filesystem::path& p) {
                if (p == path)
                    guarded("reload", [this] { updateContent(); });
            });
}

ScintillaItem::~ScintillaItem()
{
    disconnect(this, nullptr, nullptr, nullptr);
    // The diagnostics walk the registry: a destroyed item must never stay in it.
    editors.erase(this);
    delete sci;
    sci = nullptr;
    delete docWatcher;
}

Scintilla::sptr_t ScintillaItem::send(Message message, Scintilla::uptr_t wParam, Scintilla::sptr_t lParam) const
{
    return sci->WndProc(message, wParam, lParam);
}

void ScintillaItem::onWindowChanged(QQuickWindow* window)
{
    if (window)
        initEditor();
}

void ScintillaItem::initEditor()
{
    send(Message::StyleSetFont, STYLE_DEFAULT, reinterpret_cast<Scintilla::sptr_t>("DejaVu Sans Mono"));
    send(Message::StyleSetSize, STYLE_DEFAULT, 10);
    send(Message::StyleSetFore, STYLE_DEFAULT, 0x000000);
    send(Message::StyleSetBack, STYLE_DEFAULT, 0xFFFFFF);
    send(Message::StyleClearAll);
    send(Message::SetUseTabs, useTabs);
    send(Message::SetTabWidth, Scintilla::uptr_t(tabWidth));
    send(Message::SetIndent, Scintilla::uptr_t(indentWidth));
    send(Message::SetMarginWidthN, LineNumberMargin, lineNumbers ? 40 : 0);
}

bool ScintillaItem::loadFile()
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return false;
    send(Message::ClearAll);
    send(Message::AddText, bytes.size(), reinterpret_cast<Scintilla::sptr_t>(bytes.data()));
    send(Message::EmptyUndoBuffer);
    send(Message::SetSavePoint);
    return true;
}

void ScintillaItem::setPath(const QString& p)
{
    if (p == pathString)
        return;
    pathString = p;
    path = std::filesystem::path(p.toStdWString());
    if (loadFile())
        emit pathChanged(p);
    // The document owns the lexer from here on.
    auto* lexer = new UlvarLexer(p.toStdString());
    send(Message::SetILexer, UlvarLexer::Identifier, reinterpret_cast<Scintilla::sptr_t>(lexer));
    send(Message::Colourise, 0, -1);
}

void ScintillaItem::updateContent()
{
    loadFile();
}

bool ScintillaItem::save()
{
    const auto n = static_cast<size_t>(send(Message::GetTextLength));
    std::string text(n + 1, '\0');
    send(Message::GetText, n + 1, reinterpret_cast<Scintilla::sptr_t>(text.data()));
    text.resize(n);
    try {
        if (path.empty())
            throw std::runtime_error("the editor has no file");
        vtl::common::writeFileAtomically(path, withLfLineEnds(text));
    } catch (const std::exception& e) {
        vtl::AppLogger::inst().error("Editor: cannot save \"" + path.string() + "\": " + e.what());
        return false;
    }
    send(Message::EmptyUndoBuffer);
    send(Message::SetSavePoint);
    vtl::broker::SignalBroker::taskNeedCompile(controllerId, taskId);
    vtl::broker::SignalBroker::cleanChanged(false);
    return true;
}

void ScintillaItem::setClean(bool c)
{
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
    emit taskIdChanged(id);
}

QPoint ScintillaItem::getCursorPos() const
{
    const auto pos = send(Message::GetCurrentPos);
    const auto line = send(Message::LineFromPosition, Scintilla::uptr_t(pos));
    const auto column = send(Message::GetColumn, Scintilla::uptr_t(pos));
    return QPoint(int(line) + 1, int(column) + 1);
}

void ScintillaItem::onCaretUpdated()
{
    const auto pos = send(Message::GetCurrentPos);
    if (pos == lastCaretPosition)
        return;
    lastCaretPosition = pos;
    emit cursorPosChanged(getCursorPos());
}

void ScintillaItem::onNotifyParent(Scintilla::NotificationData) {}

void ScintillaItem::setVerticalScrollSize(double size)
{
    vScrollSize = size;
}

void ScintillaItem::setVerticalScrollTopLine(std::ptrdiff_t) {}

void ScintillaItem::setHorizontalScrollSize(double size)
{
    hScrollSize = size;
}

void ScintillaItem::setHorizontalScrollX(int) {}

void ScintillaItem::contextMenuClicked(ContextMenuCmd cmd)
{
    switch (cmd) {
    case ContextMenuCmd::Undo: send(Message::Undo); break;
    case ContextMenuCmd::Redo: send(Message::Redo); break;
    case ContextMenuCmd::Cut: send(Message::Cut); break;
    case ContextMenuCmd::Copy: send(Message::Copy); break;
    case ContextMenuCmd::Paste: send(Message::Paste); break;
    case ContextMenuCmd::Delete: send(Message::Clear); break;
    case ContextMenuCmd::SelectAll: send(Message::SelectAll); break;
    default: break;
    }
}

std::pair<std::ptrdiff_t, std::ptrdiff_t> ScintillaItem::selectedLines() const
{
    const auto first = send(Message::LineFromPosition, Scintilla::uptr_t(send(Message::GetSelectionStart)));
    const auto last = send(Message::LineFromPosition, Scintilla::uptr_t(send(Message::GetSelectionEnd)));
    return {first, last};
}

void ScintillaItem::selectBlock(std::ptrdiff_t first, std::ptrdiff_t last)
{
    send(Message::SetSelection, Scintilla::uptr_t(send(Message::GetLineEndPosition, Scintilla::uptr_t(last))),
         send(Message::PositionFromLine, Scintilla::uptr_t(first)));
}

void ScintillaItem::commentBlock()
{
    const auto [first, last] = selectedLines();
    bool allCommented = true;
    for (auto line = first; line <= last && allCommented; ++line) {
        const auto start = send(Message::PositionFromLine, Scintilla::uptr_t(line));
        const auto end = send(Message::GetLineEndPosition, Scintilla::uptr_t(line));
        for (auto pos = start; pos < end; ++pos) {
            const char ch = char(send(Message::GetCharAt, Scintilla::uptr_t(pos)));
            if (ch == ' ' || ch == '\t')
                continue;
            allCommented = ch == '!';
            break;
        }
    }
    send(Message::BeginUndoAction);
    for (auto line = first; line <= last; ++line) {
        const auto start = send(Message::PositionFromLine, Scintilla::uptr_t(line));
        if (!allCommented) {
            send(Message::InsertText, Scintilla::uptr_t(start), reinterpret_cast<Scintilla::sptr_t>("!"));
            continue;
        }
        const auto end = send(Message::GetLineEndPosition, Scintilla::uptr_t(line));
        for (auto pos = start; pos < end; ++pos) {
            if (char(send(Message::GetCharAt, Scintilla::uptr_t(pos))) == '!') {
                send(Message::DeleteRange, Scintilla::uptr_t(pos), 1);
                break;
            }
        }
    }
    send(Message::EndUndoAction);
    selectBlock(first, last);
}

void ScintillaItem::indentBlock()
{
    const auto [first, last] = selectedLines();
    send(Message::BeginUndoAction);
    for (auto line = first; line <= last; ++line)
        send(Message::SetLineIndentation, Scintilla::uptr_t(line),
             send(Message::GetLineIndentation, Scintilla::uptr_t(line)) + indentWidth);
    send(Message::EndUndoAction);
    selectBlock(first, last);
}

void ScintillaItem::unindentBlock()
{
    const auto [first, last] = selectedLines();
    send(Message::BeginUndoAction);
    for (auto line = first; line <= last; ++line)
        send(Message::SetLineIndentation, Scintilla::uptr_t(line),
             send(Message::GetLineIndentation, Scintilla::uptr_t(line)) - indentWidth);
    send(Message::EndUndoAction);
    selectBlock(first, last);
}

void ScintillaItem::onDestroyed()
{
    if (editors.erase(this) == 0)
        throw std::logic_error("editor item not found");
}

void ScintillaItem::paint(QPainter* p)
{
    painter = p;
    sci->PaintRect(p->viewport());
    painter = nullptr;
}

void ScintillaItem::keyPressEvent(QKeyEvent* event)
{
    guarded("key", [&] {
        bool consumed = false;
        const int key = engineKey(event->key());
        if (key != 0)
            sci->KeyDownWithModifiers(static_cast<Scintilla::Keys>(key), keyMod(event->modifiers()), &consumed);
        const QString text = event->text();
        if (!consumed && !text.isEmpty() && text.at(0).isPrint() &&
            !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
            const QByteArray bytes = text.toUtf8();
            sci->InsertCharacter(std::string_view(bytes.constData(), size_t(bytes.size())),
                                 Scintilla::CharacterSource::DirectInput);
            consumed = true;
        }
        event->setAccepted(consumed);
    });
}

void ScintillaItem::focusInEvent(QFocusEvent* event)
{
    sci->SetFocusState(true);
    QQuickPaintedItem::focusInEvent(event);
}

void ScintillaItem::focusOutEvent(QFocusEvent* event)
{
    sci->SetFocusState(false);
    QQuickPaintedItem::focusOutEvent(event);
}

void ScintillaItem::mousePressEvent(QMouseEvent* event)
{
    guarded("click", [&] {
        forceActiveFocus();
        const auto time = unsigned(event->timestamp());
        if (event->button() == Qt::LeftButton)
            sci->ButtonDownWithModifiers(enginePoint(event->position()), time, keyMod(event->modifiers()));
        event->accept();
    });
}

void ScintillaItem::mouseMoveEvent(QMouseEvent* event)
{
    guarded("mouse move", [&] {
        sci->ButtonMoveWithModifiers(enginePoint(event->position()), unsigned(event->timestamp()),
                                     keyMod(event->modifiers()));
    });
}

void ScintillaItem::mouseReleaseEvent(QMouseEvent* event)
{
    guarded("click", [&] {
        if (event->button() == Qt::LeftButton)
            sci->ButtonUpWithModifiers(enginePoint(event->position()), unsigned(event->timestamp()),
                                       keyMod(event->modifiers()));
    });
}

} // namespace vtl::editor
