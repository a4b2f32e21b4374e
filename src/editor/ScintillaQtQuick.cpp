/*
 * Runs the Scintilla engine inside a Qt Quick item. Messages enter through WndProc, which answers
 * a few itself and hands the rest to ScintillaBase, while PaintRect draws on request. In the other
 * direction the engine calls the overrides here, which move the item's scroll bars, emit signals
 * or start Qt timers. Timer ids in tickTimers and the idle timer in idler are shared between the
 * start, cancel and event methods, and the destructor releases whatever is still running.
 */
#include "editor/ScintillaQtQuick.h"

#include "editor/PlatQtQuick.h"
#include "editor/ScintillaItem.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <QTimerEvent>

#include <new>

namespace Scintilla::Internal {

ScintillaQtQuick::ScintillaQtQuick(vtl::editor::ScintillaItem* parent) : QObject(parent), item(parent)
{
    // The window handle is an untyped pointer, so the cast to QQuickItem comes first: code that
    // turns the handle back must use exactly this type.
    wMain = static_cast<QQuickItem*>(parent);
    // Window surfaces draw straight into the item's painter.
    view.bufferedDraw = false;
    connect(QGuiApplication::clipboard(), &QClipboard::selectionChanged, this, &ScintillaQtQuick::SelectionChanged);
}

ScintillaQtQuick::~ScintillaQtQuick()
{
    for (int& id : tickTimers) {
        if (id != 0)
            killTimer(id);
        id = 0;
    }
    // The idle timer has no QObject parent, so it would leak if it were not deleted here.
    SetIdle(false);
}

void ScintillaQtQuick::PaintRect(const QRect& rect)
{
    rcPaint = PRectFromQRect(rect);
    paintState = PaintState::painting;
    const PRectangle client = GetClientRectangle();
    // Tells the engine whether the paint covers the whole client area. For a strip of a larger
    // item it is false, and a style change outside the strip can then abandon the paint.
    paintingAllText = rcPaint.Contains(client);
    {
        std::unique_ptr<Surface> surface = CreateMeasurementSurface();
        Paint(surface.get(), rcPaint);
        surface->Release();
    }
    if (paintState == PaintState::abandoned) {
        // The engine restyled or rescrolled during the paint: paint again now
        // and ask for a full repaint.
        paintState = PaintState::painting;
        // With this set the engine does not abandon a paint, so a single retry is enough.
        paintingAllText = true;
        std::unique_ptr<Surface> surface = CreateMeasurementSurface();
        Paint(surface.get(), rcPaint);
        surface->Release();
        wMain.InvalidateAll();
    }
    paintState = PaintState::notPainting;
}

// ptr must be the value returned for GetDirectPointer, which is a ScintillaQtQuick pointer; the
// cast checks nothing.
sptr_t ScintillaQtQuick::DirectMessage(sptr_t ptr, unsigned int iMessage, uptr_t wParam, sptr_t lParam)
{
    return reinterpret_cast<ScintillaQtQuick*>(ptr)->WndProc(static_cast<Message>(iMessage), wParam, lParam);
}

sptr_t ScintillaQtQuick::DirectMessageWithStatus(sptr_t ptr, unsigned int iMessage, uptr_t wParam, sptr_t lParam,
                                                 int* pStatus)
{
    auto* self = reinterpret_cast<ScintillaQtQuick*>(ptr);
    // The call comes first because WndProc records failures in errorStatus, which is read
    // afterwards. pStatus must not be null.
    const sptr_t result = self->WndProc(static_cast<Message>(iMessage), wParam, lParam);
    *pStatus = static_cast<int>(self->errorStatus);
    return result;
}

// No exception leaves this method: a failure is recorded in errorStatus and the result is 0, so a
// caller has to look at the status to tell a failure from a real 0.
sptr_t ScintillaQtQuick::WndProc(Message iMessage, uptr_t wParam, sptr_t lParam)
{
    try {
        switch (iMessage) {
        case Message::GetDirectFunction: return reinterpret_cast<sptr_t>(&DirectMessage);
        case Message::GetDirectPointer: return reinterpret_cast<sptr_t>(this);
        case Message::GetDirectStatusFunction: return reinterpret_cast<sptr_t>(&DirectMessageWithStatus);
        // The default key map sends these for Ctrl+/, Ctrl+] and Ctrl+[: they
        // comment, indent and unindent the block instead.
        case Message::WordPartLeft: item->commentBlock(); return 0;
        // This applies to every sender, not just the keys: code that sends ParaDown indents the
        // block too.
        case Message::ParaDown: item->indentBlock(); return 0;
        case Message::ParaUp: item->unindentBlock(); return 0;
        case Message::GrabFocus: item->setFocus(true, Qt::OtherFocusReason); return 0;
        case Message::SetIMEInteraction: return 0;
        default: return ScintillaBase::WndProc(iMessage, wParam, lParam);
        }
    } catch (const std::bad_alloc&) {
        errorStatus = Status::BadAlloc;
    } catch (...) {
        errorStatus = Status::Failure;
    }
    return 0;
}

void ScintillaQtQuick::Finalise()
{
    // The four reasons match the four slots of tickTimers. They are stopped first so that no tick
    // is left running once the base class has shut down.
    for (int reason = 0; reason < 4; ++reason)
        FineTickerCancel(static_cast<TickReason>(reason));
    ScintillaBase::Finalise();
}

void ScintillaQtQuick::UpdateSystemCaret()
{
    emit caretUpdated();
}

void ScintillaQtQuick::SetVerticalScrollPos()
{
    item->setVerticalScrollTopLine(topLine);
}

void ScintillaQtQuick::SetHorizontalScrollPos()
{
    item->setHorizontalScrollX(xOffset);
}

// Stores the new ranges and passes the item the visible share of each: a page of 40 in a maximum
// of 200 gives 0.2. A maximum of 0 gives 1.0, which the item treats as "everything fits". Returns
// true if either direction changed.
bool ScintillaQtQuick::ModifyScrollBars(Sci::Line nMax, Sci::Line nPage)
{
    bool modified = false;
    if (nMax != Sci::Line(vScrollMax) || nPage != Sci::Line(vScrollPage)) {
        vScrollMax = int(nMax);
        vScrollPage = int(nPage);
        modified = true;
        item->setVerticalScrollSize(vScrollMax > 0 ? double(vScrollPage) / double(vScrollMax) : 1.0);
    }
    // The arguments describe only the vertical range; the horizontal one is worked out here from
    // the text area and scrollWidth.
    const int pageWidth = int(GetTextRectangle().Width());
    const int maxWidth = scrollWidth;
    if (maxWidth == hScrollMax && pageWidth == hScrollPage)
        return modified;
    hScrollMax = maxWidth;
    hScrollPage = pageWidth;
    item->setHorizontalScrollSize(hScrollMax > 0 ? double(hScrollPage) / double(hScrollMax) : 1.0);
    return true;
}

// Packs the control id into the low 16 bits and the code above them, as in a Windows WM_COMMAND:
// id 5 with code 512 gives 0x02000005.
uptr_t ScintillaQtQuick::commandWParam(int code)
{
    const auto low = static_cast<uptr_t>(static_cast<sptr_t>(static_cast<int16_t>(GetCtrlID())));
    return low | (static_cast<uptr_t>(code) << 16);
}

void ScintillaQtQuick::NotifyChange()
{
    emit notifyChange();
    emit command(commandWParam(768), reinterpret_cast<sptr_t>(wMain.GetID()));
}

void ScintillaQtQuick::NotifyFocus(bool focus)
{
    // commandEvents silences only the signal; the base class is told of the focus change either
    // way.
    if (commandEvents)
        emit command(commandWParam(focus ? 512 : 256), reinterpret_cast<sptr_t>(wMain.GetID()));
    ScintillaBase::NotifyFocus(focus);
}

void ScintillaQtQuick::NotifyParent(NotificationData scn)
{
    // scn is a copy, so stamping the sender into it does not touch the caller's data.
    scn.nmhdr.hwndFrom = wMain.GetID();
    scn.nmhdr.idFrom = GetCtrlID();
    emit notifyParent(scn);
}

bool ScintillaQtQuick::FineTickerRunning(TickReason reason)
{
    return tickTimers[static_cast<size_t>(reason)] != 0;
}

void ScintillaQtQuick::FineTickerStart(TickReason reason, int millis, int)
{
    // Stops a timer already running for this reason; otherwise its id would be overwritten and it
    // could no longer be killed.
    FineTickerCancel(reason);
    tickTimers[static_cast<size_t>(reason)] = startTimer(millis, Qt::CoarseTimer);
}

void ScintillaQtQuick::FineTickerCancel(TickReason reason)
{
    int& id = tickTimers[static_cast<size_t>(reason)];
    if (id != 0) {
        killTimer(id);
        id = 0;
    }
}

void ScintillaQtQuick::timerEvent(QTimerEvent* event)
{
    for (int reason = 0; reason < 4; ++reason) {
        // Qt timer ids are never 0, so empty slots cannot match.
        if (tickTimers[reason] == event->timerId())
            TickFor(static_cast<TickReason>(reason));
    }
}

// Turning idle work on or off twice has no further effect, as idler.state guards both branches.
// The result is true in every case.
bool ScintillaQtQuick::SetIdle(bool on)
{
    if (on && !idler.state) {
        idler.state = true;
        auto* timer = new QTimer;
        connect(timer, &QTimer::timeout, this, &ScintillaQtQuick::onIdle);
        // An interval of 0 fires whenever the event loop has no other events waiting, so idle work
        // gives way to input.
        timer->start(0);
        idler.idlerID = timer;
    } else if (!on && idler.state) {
        idler.state = false;
        auto* timer = static_cast<QTimer*>(idler.idlerID);
        timer->stop();
        disconnect(timer, &QTimer::timeout, nullptr, nullptr);
        delete timer;
        idler.idlerID = nullptr;
    }
    return true;
}

void ScintillaQtQuick::onIdle()
{
    // Idle() returns false once no work is left; the timer would otherwise keep firing and use the
    // processor for nothing.
    if (!Idle())
        SetIdle(false);
}

void ScintillaQtQuick::execCommand(QAction* action)
{
    // The action's data holds the engine command number to run.
    Command(action->data().toInt());
}

void ScintillaQtQuick::SetMouseCapture(bool on)
{
    // Only a flag is kept here, with no grab from Qt. While mouseDownCaptures is off, the flag
    // stays as it is.
    if (mouseDownCaptures)
        mouseCaptured = on;
}

bool ScintillaQtQuick::HaveMouseCapture()
{
    return mouseCaptured;
}

// Messages the engine does not know end up here and get 0.
sptr_t ScintillaQtQuick::DefWndProc(Message, uptr_t, sptr_t)
{
    return 0;
}

// The base class declares this and AddToPopUp pure virtual, so both need a body even though they
// do nothing.
void ScintillaQtQuick::CreateCallTipWindow(PRectangle) {}

void ScintillaQtQuick::AddToPopUp(const char*, int, bool) {}

} // namespace Scintilla::Internal

#include "moc_ScintillaQtQuick.cpp"
