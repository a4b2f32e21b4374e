#pragma once

// The text engine bound to a Qt Quick item: one object that is both a QObject
// and the engine's editor. It runs the engine's timers and idle work on Qt
// timers, reports scrolling to the editor item and notifications as signals,
// and exchanges text with the clipboard and drag and drop.

#include "editor/ScintillaEngine.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QAction;
class QMimeData;
class QQuickItem;
class QRect;

namespace vtl::editor {
class ScintillaItem;
}

namespace Scintilla::Internal {

class ScintillaQtQuick : public QObject, public ScintillaBase {
    Q_OBJECT

public:
    // Only the editor item makes bindings; it is the parent and the engine's main window.
    explicit ScintillaQtQuick(vtl::editor::ScintillaItem* parent);
    ~ScintillaQtQuick() override;

    // Paints the given area of the item through the engine; called from the item's paint.
    void PaintRect(const QRect& rect);

    static sptr_t DirectMessage(sptr_t ptr, unsigned int iMessage, uptr_t wParam, sptr_t lParam);
    static sptr_t DirectMessageWithStatus(sptr_t ptr, unsigned int iMessage, uptr_t wParam, sptr_t lParam,
                                          int* pStatus);

    sptr_t WndProc(Message iMessage, uptr_t wParam, sptr_t lParam) override;

    // Drag and drop into the item and conversion between document bytes and Qt text.
    void DragEnterAt(Point point);
    void DragMoveTo(Point point);
    void DragExit();
    void DropMime(Point point, const QMimeData* data, bool move);
    QString QStringFromDocument(const char* bytes) const;
    QByteArray DocumentBytesFromQString(const QString& text) const;

    int verticalScrollMax() const noexcept { return vScrollMax; }
    int horizontalScrollMax() const noexcept { return hScrollMax; }
    Document* document() const noexcept { return pdoc; }
    vtl::editor::ScintillaItem* editorItem() const noexcept { return item; }
    Status status() const noexcept { return errorStatus; }
    bool idleRunning() const noexcept { return idler.state; }
    const void* idleTimer() const noexcept { return idler.idlerID; }

    // The engine's input and sizing operations, for the item's event handlers.
    using Editor::ButtonDownWithModifiers;
    using Editor::ButtonMoveWithModifiers;
    using Editor::ButtonUpWithModifiers;
    using Editor::ChangeSize;
    using Editor::KeyDownWithModifiers;
    // Whether the engine's key map binds the engine key with these modifiers.
    bool bindsKey(int key, Scintilla::KeyMod modifiers) const
    {
        return kmap.Find(static_cast<Scintilla::Keys>(key), modifiers) != Scintilla::Message{};
    }
    using Editor::SetFocusState;
    using ScintillaBase::InsertCharacter;
    using Editor::CaseMapping;
    using Editor::TickReason;
    using Editor::ScrollTo;
    using Editor::HorizontalScrollTo;
    using Editor::PointInSelection;
    using Editor::PointInSelMargin;
    using Editor::PositionFromLocation;
    using Editor::LocationFromPosition;
    using Editor::SetEmptySelection;
    using Editor::DisplayCursor;
    using Editor::EnsureCaretVisible;
    using Editor::ShowCaretAtCurrentPosition;
    using Editor::ClearBeforeTentativeStart;
    // Styles changed since the last paint count too.
    bool selectionProtected()
    {
        RefreshStyleData();
        return SelectionContainsProtected();
    }
    using ScintillaBase::ShouldDisplayPopup;
    using ScintillaBase::ContextMenu;
    using ScintillaBase::RightButtonDownWithModifiers;

    Sci::Line topLineNow() const noexcept { return topLine; }
    int xOffsetNow() const noexcept { return xOffset; }
    Selection& selection() noexcept { return sel; }
    Sci::Position currentPosition() const { return sel.MainCaret(); }
    void setImeBlockCaret(bool on) noexcept { view.imeCaretBlockOverride = on; }
    bool imeBlockCaret() const noexcept { return view.imeCaretBlockOverride; }

    // Overrides of the engine's platform hooks; public so the item and tests reach them.
    void Finalise() override;
    void UpdateSystemCaret() override;
    void SetVerticalScrollPos() override;
    void SetHorizontalScrollPos() override;
    bool ModifyScrollBars(Sci::Line nMax, Sci::Line nPage) override;
    void Copy() override;
    void Paste() override;
    void ClaimSelection() override;
    void NotifyChange() override;
    void NotifyFocus(bool focus) override;
    void NotifyParent(NotificationData scn) override;
    std::string CaseMapString(const std::string& s, CaseMapping caseMapping) override;
    std::unique_ptr<CaseFolder> CaseFolderForEncoding() override;
    void CopyToClipboard(const SelectionText& selectedText) override;
    bool DragThreshold(Point ptStart, Point ptNow) override;
    void StartDrag() override;
    bool FineTickerRunning(TickReason reason) override;
    void FineTickerStart(TickReason reason, int millis, int tolerance) override;
    void FineTickerCancel(TickReason reason) override;
    bool SetIdle(bool on) override;
    void SetMouseCapture(bool on) override;
    bool HaveMouseCapture() override;
    bool ValidCodePage(int codePage) const override;
    std::string UTF8FromEncoded(std::string_view encoded) const override;
    std::string EncodedFromUTF8(std::string_view utf8) const override;
    sptr_t DefWndProc(Message iMessage, uptr_t wParam, sptr_t lParam) override;
    void CreateCallTipWindow(PRectangle rc) override;
    void AddToPopUp(const char* label, int cmd, bool enabled) override;

signals:
    void notifyParent(Scintilla::NotificationData scn);
    void notifyChange();
    void caretUpdated();
    void aboutToCopy(QMimeData* data);
    void command(Scintilla::uptr_t wParam, Scintilla::sptr_t lParam);

protected:
    void timerEvent(QTimerEvent* event) override;

private slots:
    void onIdle();
    void execCommand(QAction* action);
    void SelectionChanged();

private:
    enum class ClipboardMode { Clipboard, Selection };
    void putOnClipboard(const SelectionText& selectedText, ClipboardMode mode);
    void pasteFrom(ClipboardMode mode);
    uptr_t commandWParam(int code);

    int tickTimers[4] = {0, 0, 0, 0};
    vtl::editor::ScintillaItem* item;
    int vScrollMax = 0;
    int hScrollMax = 0;
    int vScrollPage = 0;
    int hScrollPage = 0;
    bool mouseCaptured = false;
};

// The clipboard formats that mark rectangular and whole-line copies.
extern const QString sMSDEVColumnSelect;
extern const QString sWrappedMSDEVColumnSelect;
extern const QString sVSEditorLineCutCopy;
extern const QString sWrappedVSEditorLineCutCopy;

bool IsRectangularInMime(const QMimeData* data);
bool IsLineCopyInMime(const QMimeData* data);

} // namespace Scintilla::Internal
