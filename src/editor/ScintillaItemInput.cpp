// Keyboard, mouse, wheel, hover, drag and drop and input-method handling of
// the editor item.

#include "editor/ScintillaItem.h"

#include "editor/ItemSupport.h"
#include "editor/ScintillaQtQuick.h"

#include "Scintilla.h"

#include <QDateTime>
#include <QDebug>
#include <QFocusEvent>
#include <QFont>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextCharFormat>
#include <QWheelEvent>

#include <algorithm>
#include <vector>

namespace vtl::editor {

using detail::guarded;

namespace {

// Shared by all editors: when the wheel last turned, and which margin the mouse was last over.
qint64 lastWheelTime = 0;
int lastHoverMargin = -1;

int engineKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Escape: return SCK_ESCAPE;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return SCK_TAB;
    case Qt::Key_Backspace: return SCK_BACK;
    case Qt::Key_Return:
    case Qt::Key_Enter: return SCK_RETURN;
    case Qt::Key_Insert: return SCK_INSERT;
    case Qt::Key_Delete: return SCK_DELETE;
    case Qt::Key_Home: return SCK_HOME;
    case Qt::Key_End: return SCK_END;
    case Qt::Key_Left: return SCK_LEFT;
    case Qt::Key_Up: return SCK_UP;
    case Qt::Key_Right: return SCK_RIGHT;
    case Qt::Key_Down: return SCK_DOWN;
    case Qt::Key_PageUp: return SCK_PRIOR;
    case Qt::Key_PageDown: return SCK_NEXT;
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt: return 0;
    case Qt::Key_Plus: return SCK_ADD;
    case Qt::Key_Minus: return SCK_SUBTRACT;
    default: return qtKey;
    }
}

Scintilla::Internal::Point enginePoint(const QPointF& p)
{
    return Scintilla::Internal::Point(Scintilla::Internal::XYPOSITION(p.x()), Scintilla::Internal::XYPOSITION(p.y()));
}

unsigned nowMs()
{
    return unsigned(QDateTime::currentMSecsSinceEpoch());
}

// The composition indicator of a text format's underline.
int imeIndicatorOf(const QTextCharFormat& format)
{
    if (format.background().style() != Qt::NoBrush)
        return detail::ImeTarget;
    switch (format.underlineStyle()) {
    case QTextCharFormat::NoUnderline: return detail::ImeTarget;
    case QTextCharFormat::SingleUnderline:
    case QTextCharFormat::DashUnderline: return detail::ImeInput;
    case QTextCharFormat::DotLine:
    case QTextCharFormat::DashDotLine:
    case QTextCharFormat::WaveUnderline:
    case QTextCharFormat::SpellCheckUnderline: return detail::ImeConverted;
    default: return detail::ImeUnknown;
    }
}

} // namespace

// Modifiers come from the application's keyboard state, never from the event;
// meta never reaches the engine.
Scintilla::KeyMod ScintillaItem::ModifiersOfKeyboard(const QInputEvent*)
{
    const auto modifiers = QGuiApplication::keyboardModifiers();
    int mod = 0;
    if (modifiers & Qt::ShiftModifier)
        mod |= SCMOD_SHIFT;
    if (modifiers & Qt::ControlModifier)
        mod |= SCMOD_CTRL;
    if (modifiers & Qt::AltModifier)
        mod |= SCMOD_ALT;
    return static_cast<Scintilla::KeyMod>(mod);
}

int ImeIndicatorForFormat(const QTextCharFormat& format)
{
    return imeIndicatorOf(format);
}

void ScintillaItem::keyPressEvent(QKeyEvent* event)
{
    guarded("key", [&] {
        if (QGuiApplication::keyboardModifiers() & Qt::MetaModifier) {
            QQuickPaintedItem::keyPressEvent(event);
            return;
        }
        const int key = engineKey(event->key());
        const auto mods = ModifiersOfKeyboard(event);
        const bool ctrl = (int(mods) & SCMOD_CTRL) != 0;
        const bool alt = (int(mods) & SCMOD_ALT) != 0;
        if (ctrl) {
            switch (event->key()) {
            case Qt::Key_S: save(); event->accept(); return;
            case Qt::Key_I: autoIndentSelection(); event->accept(); return;
            case Qt::Key_B: beautifySelection(); event->accept(); return;
            case Qt::Key_L: emit gotoLineClicked(); event->accept(); return;
            default: break;
            }
        }
        bool consumed = false;
        if (sci->KeyDownWithModifiers(static_cast<Scintilla::Keys>(key), mods, &consumed) != 0)
            consumed = true;
        if (!consumed) {
            const QString text = event->text();
            if ((ctrl == alt) && !text.isEmpty() && text.at(0).isPrint()) {
                const QByteArray bytes = sci->DocumentBytesFromQString(text);
                sci->InsertCharacter(std::string_view(bytes.constData(), size_t(bytes.size())),
                                     Scintilla::CharacterSource::DirectInput);
                consumed = true;
            }
        }
        event->setAccepted(consumed);
    });
}

// While the editor has the focus, the keys it edits with are its own: the
// window's shortcuts (saving the station on Ctrl+S, undoing station
// commands on Ctrl+Z, deleting objects on Delete) must not take them.
bool ScintillaItem::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && takesShortcut(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QQuickPaintedItem::event(event);
}

bool ScintillaItem::takesShortcut(const QKeyEvent* event) const
{
    // As the key press will read them.
    const auto modifiers = QGuiApplication::keyboardModifiers();
    if (modifiers & Qt::MetaModifier)
        return false;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool alt = modifiers & Qt::AltModifier;
    // The key press reads these on Control alone, with Shift or Alt held or
    // not: Ctrl+Shift+S saves the module, not the window's Save As.
    if (ctrl) {
        switch (event->key()) {
        case Qt::Key_S:
        case Qt::Key_I:
        case Qt::Key_B:
        case Qt::Key_L:
            return true;
        default: break;
        }
    }
    const int key = engineKey(event->key());
    if (key == 0)
        return false;
    if (sci->bindsKey(key, ModifiersOfKeyboard(event)))
        return true;
    // Typing: text without a command modifier, and the engine's editing keys.
    if (ctrl || alt)
        return false;
    const QString text = event->text();
    return key != event->key() || (!text.isEmpty() && text.at(0).isPrint());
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

void ScintillaItem::placeCaretAt(qreal x, qreal y)
{
    guarded("placing the caret", [&] {
        const Scintilla::Internal::Point pt = enginePoint(QPointF(x, y));
        if (!sci->PointInSelection(pt))
            sci->SetEmptySelection(sci->PositionFromLocation(pt));
    });
}

void ScintillaItem::mousePressEvent(QMouseEvent* event)
{
    guarded("click", [&] {
        forceActiveFocus();
        const auto mods = ModifiersOfKeyboard(event);
        const Scintilla::Internal::Point pt = enginePoint(event->position());
        if (event->button() == Qt::LeftButton) {
            sci->ButtonDownWithModifiers(pt, nowMs(), mods);
        } else if (event->button() == Qt::RightButton) {
            if (!sci->PointInSelection(pt))
                sci->SetEmptySelection(sci->PositionFromLocation(pt));
            if (!sci->PointInSelMargin(pt) && sci->ShouldDisplayPopup(pt))
                sci->ContextMenu(pt);
            else
                sci->RightButtonDownWithModifiers(pt, nowMs(), mods);
        }
        event->accept();
    });
}

void ScintillaItem::mouseMoveEvent(QMouseEvent* event)
{
    guarded("mouse move", [&] {
        sci->ButtonMoveWithModifiers(enginePoint(event->position()), nowMs(), ModifiersOfKeyboard(event));
    });
}

void ScintillaItem::mouseReleaseEvent(QMouseEvent* event)
{
    guarded("click", [&] {
        if (event->button() == Qt::LeftButton)
            sci->ButtonUpWithModifiers(enginePoint(event->position()), nowMs(), ModifiersOfKeyboard(event));
    });
}

void ScintillaItem::hoverMoveEvent(QHoverEvent* event)
{
    guarded("hover", [&] {
        const Scintilla::Internal::Point pt = enginePoint(event->position());
        int margin = -1;
        if (sci->PointInSelMargin(pt)) {
            int x = 0;
            for (int i = 0; i < SC_MAX_MARGIN; ++i) {
                const int w = int(send(Message::GetMarginWidthN, uptr_t(i)));
                if (pt.x >= x && pt.x < x + w) {
                    margin = i;
                    break;
                }
                x += w;
            }
        }
        if (margin != lastHoverMargin) {
            lastHoverMargin = margin;
            sci->DisplayCursor(margin >= 0 && margin <= 3 ? Scintilla::Internal::Window::Cursor::arrow
                                                          : Scintilla::Internal::Window::Cursor::text);
        }
    });
}

void ScintillaItem::wheelEvent(QWheelEvent* event)
{
    guarded("wheel", [&] {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const int step = now - lastWheelTime >= 100 ? 1 : 3;
        lastWheelTime = now;
        const QPoint delta = event->angleDelta();
        if (event->modifiers() & Qt::ControlModifier) {
            send(delta.y() > 0 ? Message::ZoomIn : Message::ZoomOut);
        } else if (delta.x() != 0) {
            sci->HorizontalScrollTo(sci->xOffsetNow() + (delta.x() <= 0 ? step : -step));
        } else {
            sci->ScrollTo(sci->topLineNow() + (delta.y() <= 0 ? step : -step), true);
        }
        event->accept();
    });
}

void ScintillaItem::dragEnterEvent(QDragEnterEvent* event)
{
    guarded("drag", [&] {
        forceActiveFocus();
        if (event->mimeData()->hasUrls()) {
            event->acceptProposedAction();
        } else if (event->mimeData()->hasText()) {
            event->acceptProposedAction();
            sci->DragEnterAt(enginePoint(event->position()));
        } else {
            event->ignore();
        }
    });
}

void ScintillaItem::dragMoveEvent(QDragMoveEvent* event)
{
    guarded("drag", [&] {
        if (event->mimeData()->hasUrls()) {
            event->acceptProposedAction();
        } else if (event->mimeData()->hasText()) {
            event->acceptProposedAction();
            sci->DragMoveTo(enginePoint(event->position()));
        } else {
            event->ignore();
        }
    });
}

void ScintillaItem::dragLeaveEvent(QDragLeaveEvent*)
{
    guarded("drag", [&] { sci->DragExit(); });
}

void ScintillaItem::dropEvent(QDropEvent* event)
{
    guarded("drop", [&] {
        forceActiveFocus();
        if (event->mimeData()->hasUrls()) {
            event->acceptProposedAction();
            for (const QUrl& url : event->mimeData()->urls())
                qDebug().noquote() << "uri: " + url.toString();
        } else if (event->mimeData()->hasText()) {
            event->acceptProposedAction();
            const bool move = event->source() == this && event->proposedAction() == Qt::MoveAction;
            sci->DropMime(enginePoint(event->position()), event->mimeData(), move);
        } else {
            event->ignore();
        }
    });
}

bool ScintillaItem::IsHangul(QChar ch)
{
    const auto c = ch.unicode();
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xD7B0 && c <= 0xD7FF) || (c >= 0xAC00 && c <= 0xD7A3);
}

void ScintillaItem::MoveImeCarets(std::ptrdiff_t offset)
{
    auto& sel = sci->selection();
    for (size_t r = 0; r < sel.Count(); ++r) {
        const auto start = sel.Range(r).Start().Position();
        sel.Range(r).caret.SetPosition(start + offset);
        sel.Range(r).anchor.SetPosition(start + offset);
    }
}

void ScintillaItem::DrawImeIndicator(int indicator, int len)
{
    if (indicator < 8 || indicator > INDICATOR_MAX)
        return;
    auto* doc = sci->document();
    doc->DecorationSetCurrentIndicator(indicator);
    auto& sel = sci->selection();
    for (size_t r = 0; r < sel.Count(); ++r) {
        const auto start = sel.Range(r).Start().Position();
        doc->DecorationFillRange(start - len, 1, len);
    }
}

void ScintillaItem::inputMethodEvent(QInputMethodEvent* event)
{
    guarded("input method", [&] {
        auto* doc = sci->document();
        // Composed text must not land in (or replace) text the styles protect.
        if (doc->IsReadOnly() || sci->selectionProtected())
            return;
        bool initial = false;
        if (doc->TentativeActive())
            doc->TentativeUndo();
        else
            initial = true;
        sci->setImeBlockCaret(false);

        auto insertEach = [&](const QString& text, Scintilla::CharacterSource source, auto&& afterEach) {
            for (int i = 0; i < text.size();) {
                const int units = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
                const QByteArray bytes = sci->DocumentBytesFromQString(text.mid(i, units));
                sci->InsertCharacter(std::string_view(bytes.constData(), size_t(bytes.size())), source);
                afterEach(i, int(bytes.size()));
                i += units;
            }
        };

        const QString commit = event->commitString();
        const QString preedit = event->preeditString();
        if (!commit.isEmpty()) {
            insertEach(commit, Scintilla::CharacterSource::DirectInput, [](int, int) {});
        } else if (!preedit.isEmpty()) {
            if (initial)
                sci->ClearBeforeTentativeStart();
            doc->TentativeStart();
            std::vector<int> indicators(size_t(preedit.size()), detail::ImeUnknown);
            int imeCaret = 0;
            bool caretSeen = false;
            for (const auto& a : event->attributes()) {
                if (a.type == QInputMethodEvent::TextFormat) {
                    const int ind = imeIndicatorOf(a.value.value<QTextFormat>().toCharFormat());
                    for (int k = a.start; k < a.start + a.length && k < preedit.size(); ++k)
                        if (k >= 0)
                            indicators[size_t(k)] = ind;
                } else if (a.type == QInputMethodEvent::Cursor && !caretSeen) {
                    imeCaret = a.start;
                    caretSeen = true;
                }
            }
            insertEach(preedit, Scintilla::CharacterSource::TentativeInput,
                       [&](int unit, int byteCount) { DrawImeIndicator(indicators[size_t(unit)], byteCount); });
            const auto current = sci->currentPosition();
            const auto target = doc->GetRelativePositionUTF16(current, imeCaret - int(preedit.size()));
            MoveImeCarets(target - current);
            if (IsHangul(preedit.at(0)))
                sci->setImeBlockCaret(true);
            preeditPos = int(sci->currentPosition());
            sci->EnsureCaretVisible(true, true, true);
        }
        sci->ShowCaretAtCurrentPosition();
    });
}

QVariant ScintillaItem::inputMethodQuery(Qt::InputMethodQuery query) const
{
    try {
        const auto pos = send(Message::GetCurrentPos);
        switch (query) {
        case Qt::ImEnabled: return bool(flags() & ItemAcceptsInputMethod);
        case Qt::ImCursorRectangle: {
            const auto p = preeditPos >= 0 ? Scintilla::sptr_t(preeditPos) : pos;
            const Scintilla::Internal::Point pt = sci->LocationFromPosition(Sci::Position(p));
            const auto width = send(Message::GetCaretWidth);
            const auto height = send(Message::TextHeight, uptr_t(send(Message::LineFromPosition, uptr_t(pos))));
            return QRect(int(pt.x), int(pt.y), int(width), int(height));
        }
        case Qt::ImFont: {
            const auto style = uptr_t(send(Message::GetStyleAt, uptr_t(pos)));
            char family[256] = {};
            send(Message::StyleGetFont, style, reinterpret_cast<sptr_t>(family));
            QFont font(QString::fromUtf8(family), int(send(Message::StyleGetSize, style)));
            if (send(Message::StyleGetBold, style))
                font.setWeight(QFont::Bold);
            font.setItalic(send(Message::StyleGetItalic, style) != 0);
            return font;
        }
        case Qt::ImCursorPosition: return int(pos - sci->document()->ParaUp(pos));
        case Qt::ImSurroundingText: {
            const auto from = sci->document()->ParaUp(pos);
            const auto to = sci->document()->ParaDown(pos);
            std::string text(size_t(to - from) + 1, '\0');
            Sci_TextRange tr{{Sci_PositionCR(from), Sci_PositionCR(to)}, text.data()};
            send(Message::GetTextRange, 0, reinterpret_cast<sptr_t>(&tr));
            return sci->QStringFromDocument(text.c_str());
        }
        case Qt::ImCurrentSelection: return getSelection();
        default: return {};
        }
    } catch (...) {
        return {};
    }
}

} // namespace vtl::editor
