#pragma once

// The Qt Quick item in which one Ulvar module file is read and edited. It
// owns the text engine's binding, paints the engine's view with the painter
// Qt Quick hands to paint(), loads, reloads and saves its file, and reports
// unsaved changes and compile requests.

#include <QList>
#include <QPoint>
#include <QVariant>
#include <QVariantList>
#include <QQuickPaintedItem>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "ScintillaTypes.h"
#include "ScintillaMessages.h"
#include "ScintillaStructures.h"

namespace ulvar {
enum class DiagnosticLevel : int;
}

class UlvarDocWatcher;
class DebugPerLine;
class QQmlEngine;
class QTextCharFormat;

namespace Scintilla::Internal {
class ScintillaQtQuick;
}

namespace vtl::editor {

// The input-method composition indicator (32 to 35) for a preedit text format.
int ImeIndicatorForFormat(const QTextCharFormat& format);

struct SearchState;

class ScintillaItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QString path READ getPathString WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(bool isClean READ isClean NOTIFY isCleanChanged)
    Q_PROPERTY(QPoint cursorPos READ getCursorPos NOTIFY cursorPosChanged)
    Q_PROPERTY(bool canCaretNaviToLast READ getCanCaretNaviToLast NOTIFY canCaretNaviToLastChanged)
    Q_PROPERTY(bool canCaretNaviToNext READ getCanCaretNaviToNext NOTIFY canCaretNaviToNextChanged)
    Q_PROPERTY(uint controllerId READ getControllerId WRITE setControllerId NOTIFY controllerIdChanged)
    Q_PROPERTY(uint taskId READ getTaskId WRITE setTaskId NOTIFY taskIdChanged)

public:
    static constexpr int DiagnosticMargin = 0;
    static constexpr int LineNumberMargin = 1;
    static constexpr int BreakpointMargin = 2;
    static constexpr int FoldingMargin = 3;
    static constexpr int BreakpointMarker = 0;
    static constexpr int DisabledBreakpointMarker = 1;
    static constexpr int DiagnosticWarningMarker = 2;
    static constexpr int DiagnosticErrorMarker = 3;
    static constexpr int ProgramPointerMarker = 4;
    static constexpr int MotionPointerMarker = 5;
    static constexpr int SearchResultIndicator = 0;
    static constexpr int ErrorIndicator = 2;

    enum class ContextMenuCmd {
        SetPPtoCursor = -2,
        AddWatchpoint = -1,
        Undo = 10,
        Redo = 11,
        Cut = 12,
        Copy = 13,
        Paste = 14,
        Delete = 15,
        SelectAll = 16,
    };
    Q_ENUM(ContextMenuCmd)

    // The two breakpoint-marker bits of a line.
    enum BreakpointStatus { NoBreakpoint = 0, EnabledBreakpoint = 1, DisabledBreakpoint = 2, BothBreakpoints = 3 };

    // Caret positions kept for stepping back and forth; older ones are dropped.
    static constexpr int CaretHistoryLimit = 1000;

    explicit ScintillaItem(QQuickItem* parent = nullptr);
    ~ScintillaItem() override;

    const std::filesystem::path& getPath() const { return path; }
    const QString& getPathString() const { return pathString; }
    void setPath(const QString& p);
    QPainter* getPainter() const { return painter; }
    unsigned getControllerId() const { return controllerId; }
    unsigned getTaskId() const { return taskId; }
    void setControllerId(unsigned id);
    void setTaskId(unsigned id);
    bool isClean() const { return clean; }
    void setClean(bool c);
    QPoint getCursorPos() const;
    bool getCanCaretNaviToLast() const;
    bool getCanCaretNaviToNext() const;
    const QList<QPoint>& caretHistory() const { return caretPositions; }
    int caretHistoryIndex() const { return caretNavi; }
    const std::vector<std::pair<std::int64_t, std::int64_t>>& findResults() const { return findResult; }
    QQuickItem* verticalScrollBar() const { return vScroll; }
    QQuickItem* horizontalScrollBar() const { return hScroll; }

    // Debugging marks; lines and columns are 1-based.
    void setProgramPointer(std::ptrdiff_t line);
    void setMotionPointer(std::ptrdiff_t line);
    void clearProgramErrors();
    void addProgramError(ulvar::DiagnosticLevel level, unsigned line, unsigned column, std::string_view message);
    void insertLine(unsigned line);
    void insertLines(unsigned line, unsigned lines);
    void removeLine(unsigned line);
    BreakpointStatus getBreakpointStatus(std::ptrdiff_t line) const;

    // The engine binding reports scrolling here; the sizes are visible fractions.
    void setVerticalScrollSize(double size);
    void setVerticalScrollTopLine(std::ptrdiff_t topLine);
    void setHorizontalScrollSize(double size);
    void setHorizontalScrollX(int x);
    double verticalScrollSize() const { return vScrollSize; }
    double horizontalScrollSize() const { return hScrollSize; }

    Scintilla::Internal::ScintillaQtQuick* engine() const { return sci; }

    static const std::set<ScintillaItem*>& GetEditors() { return editors; }
    static int GetIndentWidth() { return indentWidth; }
    static void SetIndentWidth(int width) { indentWidth = width; }
    static bool GetLineNumbers() { return lineNumbers; }
    static void SetLineNumbers(bool on) { lineNumbers = on; }
    static int GetTabWidth() { return tabWidth; }
    static void SetTabWidth(int width) { tabWidth = width; }
    static bool GetUseTabs() { return useTabs; }
    static void SetUseTabs(bool on) { useTabs = on; }

    // Writes the document to its file (LF line ends), atomically. Returns
    // false, stays dirty and sends nothing when the file cannot be written.
    Q_INVOKABLE bool save();
    Q_INVOKABLE bool checkSelForWatchpoint() const { return false; }
    Q_INVOKABLE void contextMenuClicked(vtl::editor::ScintillaItem::ContextMenuCmd cmd);
    Q_INVOKABLE void commentBlock();
    Q_INVOKABLE void indentBlock();
    Q_INVOKABLE void unindentBlock();
    Q_INVOKABLE void autoIndentSelection();
    Q_INVOKABLE void beautifySelection();
    Q_INVOKABLE void beautifyDoc();
    Q_INVOKABLE void resetFindResult();
    Q_INVOKABLE bool findAll(QString str, int scope, bool matchCase, bool wholeWord);
    Q_INVOKABLE bool findPrevious(bool newSearch, QString str, int scope, bool matchCase, bool wholeWord,
                                  bool searchAgain);
    Q_INVOKABLE bool findNext(bool newSearch, QString str, int scope, bool matchCase, bool wholeWord,
                              bool searchAgain);
    Q_INVOKABLE bool replaceAndFind(QString str, QString rstr, int scope, bool matchCase, bool wholeWord,
                                    bool searchAgain);
    Q_INVOKABLE bool replaceAll(QString str, QString rstr, int scope, bool matchCase, bool wholeWord);
    Q_INVOKABLE void gotoLine(int line);
    Q_INVOKABLE void caretNaviToLast();
    Q_INVOKABLE void caretNaviToNext();
    Q_INVOKABLE void insertSnippet(bool inSnippet, QString name);
    Q_INVOKABLE QString getSelection() const;
    Q_INVOKABLE void toggleFolding();
    Q_INVOKABLE void updateContent();
    // Removes the item from the registry; a second call is logged, never thrown into QML.
    Q_INVOKABLE void onDestroyed();
    // The program editor's own (go-to-line pane, debugger, context menu):
    // after the item's base methods, whose order stays as QML has known it.
    Q_INVOKABLE int lineCount() const { return int(send(Scintilla::Message::GetLineCount)); }
    // Breakpoint markers, lines 1-based: a click in the breakpoint margin toggles one.
    Q_INVOKABLE void toggleBreakpoint(int line);
    Q_INVOKABLE void setBreakpointLines(const QVariantList& lines);
    Q_INVOKABLE QVariantList breakpointLines() const;
    // As a right click does before its menu: the caret moves to the point
    // (item coordinates) unless the point lies in the selection.
    Q_INVOKABLE void placeCaretAt(qreal x, qreal y);
    // The registry removal itself: throws std::logic_error when the item is not registered.
    void removeFromEditors();

    void paint(QPainter* painter) override;

signals:
    void pathChanged(QString p);
    void isCleanChanged(bool c);
    void cursorPosChanged(QPoint p);
    void gotoLineClicked();
    void canCaretNaviToLastChanged(bool c);
    void canCaretNaviToNextChanged(bool c);
    void controllerIdChanged(uint id);
    void taskIdChanged(uint id);
    // A breakpoint marker was toggled, or lines above breakpoints came or went.
    void breakpointsChanged();
    // A save that wrote nothing; `reason` says why, in words.
    void saveFailed(QString reason);

public slots:
    void onWindowChanged(QQuickWindow* window);
    void onNotifyParent(Scintilla::NotificationData notify);
    void onCaretUpdated();
    void onVerticalScrollPosChanged(double p);
    void onHorizontalScrollPosChanged(double p);

protected:
    bool event(QEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The engine's message and argument types, by the names its own sources use.
    using Message = Scintilla::Message;
    using sptr_t = Scintilla::sptr_t;
    using uptr_t = Scintilla::uptr_t;

    Scintilla::sptr_t send(Scintilla::Message message, Scintilla::uptr_t wParam = 0, Scintilla::sptr_t lParam = 0) const;
    bool loadFile();
    void initEditor();
    void setStyle(Scintilla::uptr_t style, Scintilla::uptr_t fore, Scintilla::uptr_t back, Scintilla::uptr_t size,
                  const char* font, bool bold);
    void setItemUseTabs();
    void setItemTabWidth();
    void setItemIndentWidth();
    void setMargins();
    void setImageMarker(int marker, const QString& imagePath);
    void setIndicators();
    void setEOLAnnotation();
    void setLineNumberWidth();
    void createScrolls(QQuickWindow* window);
    void setBarPolicy(QQuickItem* bar, double& last, double size);
    std::pair<std::ptrdiff_t, std::ptrdiff_t> selectedLines() const;
    void selectBlock(std::ptrdiff_t first, std::ptrdiff_t last);
    std::string lineText(std::ptrdiff_t line) const;
    bool isEmptyLine(std::ptrdiff_t line) const;
    void autoIndentLines(std::ptrdiff_t first, std::ptrdiff_t last);
    void autoFormatLines(std::ptrdiff_t& first, std::ptrdiff_t& last);
    void gotoCaretEntry();
    void highlightMatch(std::int64_t start, std::int64_t length);
    std::pair<std::int64_t, std::int64_t> findIn(const QByteArray& text, std::int64_t from, std::int64_t to,
                                                 int flags) const;
    void replaceResults(const QByteArray& rstr);
    bool showMatch(std::pair<std::int64_t, std::int64_t> match, SearchState& state);
    void onBreakpointsChanged(unsigned controllerId);
    void DrawImeIndicator(int indicator, int len);
    bool takesShortcut(const QKeyEvent* event) const;
    void MoveImeCarets(std::ptrdiff_t offset);
    static bool IsHangul(QChar ch);
    // The event is not read: see the definition.
    static Scintilla::KeyMod ModifiersOfKeyboard(const QInputEvent* event);

    QPainter* painter = nullptr;
    Scintilla::Internal::ScintillaQtQuick* sci = nullptr;
    UlvarDocWatcher* docWatcher = nullptr;
    DebugPerLine* perLine = nullptr;
    QQuickItem* vScroll = nullptr;
    QQuickItem* hScroll = nullptr;
    QQmlEngine* ownEngine = nullptr;
    int preeditPos = -1;
    QString pathString;
    std::filesystem::path path;
    std::vector<std::pair<std::int64_t, std::int64_t>> findResult;
    QList<QPoint> caretPositions;
    unsigned controllerId = 0;
    unsigned taskId = 0;
    bool clean = true;
    std::ptrdiff_t lastCaretPosition = -1;
    int caretNavi = 0;
    bool navigating = false;
    double scale = 1.0;
    // The last reported scroll sizes decide when a bar switches its policy;
    // each item keeps its own, so one editor never leaves another's bar off.
    double vScrollSize = 1.0;
    double hScrollSize = 1.0;

    static std::set<ScintillaItem*> editors;
    static bool lineNumbers;
    static bool useTabs;
    static int tabWidth;
    static int indentWidth;
};

} // namespace vtl::editor
