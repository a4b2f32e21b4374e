#pragma once

// The Qt Quick item in which one Ulvar module file is read and edited. It
// owns the text engine's binding, paints the engine's view with the painter
// Qt Quick hands to paint(), loads, reloads and saves its file, and reports
// unsaved changes and compile requests.

#include <QList>
#include <QPoint>
#include <QQuickPaintedItem>
#include <QString>

#include <cstddef>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "ScintillaTypes.h"
#include "ScintillaMessages.h"
#include "ScintillaStructures.h"

class UlvarDocWatcher;

namespace Scintilla::Internal {
class ScintillaQtQuick;
}

namespace vtl::editor {

class ScintillaItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QString path READ getPathString WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(bool isClean READ isClean NOTIFY isCleanChanged)
    Q_PROPERTY(QPoint cursorPos READ getCursorPos NOTIFY cursorPosChanged)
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
    Q_INVOKABLE void contextMenuClicked(vtl::editor::ScintillaItem::ContextMenuCmd cmd);
    Q_INVOKABLE void commentBlock();
    Q_INVOKABLE void indentBlock();
    Q_INVOKABLE void unindentBlock();
    Q_INVOKABLE void updateContent();
    Q_INVOKABLE void onDestroyed();

    void paint(QPainter* painter) override;

signals:
    void pathChanged(QString p);
    void isCleanChanged(bool c);
    void cursorPosChanged(QPoint p);
    void controllerIdChanged(uint id);
    void taskIdChanged(uint id);

public slots:
    void onWindowChanged(QQuickWindow* window);
    void onNotifyParent(Scintilla::NotificationData notify);
    void onCaretUpdated();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Scintilla::sptr_t send(Scintilla::Message message, Scintilla::uptr_t wParam = 0, Scintilla::sptr_t lParam = 0) const;
    bool loadFile();
    void initEditor();
    std::pair<std::ptrdiff_t, std::ptrdiff_t> selectedLines() const;
    void selectBlock(std::ptrdiff_t first, std::ptrdiff_t last);

    QPainter* painter = nullptr;
    Scintilla::Internal::ScintillaQtQuick* sci = nullptr;
    UlvarDocWatcher* docWatcher = nullptr;
    QString pathString;
    std::filesystem::path path;
    unsigned controllerId = 0;
    unsigned taskId = 0;
    bool clean = true;
    std::ptrdiff_t lastCaretPosition = -1;
    double vScrollSize = 1.0;
    double hScrollSize = 1.0;

    static std::set<ScintillaItem*> editors;
    static bool lineNumbers;
    static bool useTabs;
    static int tabWidth;
    static int indentWidth;
};

} // namespace vtl::editor
