// Clipboard, primary selection, drag and drop, text conversion and case
// mapping of the engine binding. Documents are UTF-8; text in any other code
// page the engine might be given is still converted as UTF-8.

#include "editor/ScintillaQtQuick.h"

#include "editor/ScintillaItem.h"

#include <QClipboard>
#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStyleHints>

#include <cmath>

namespace Scintilla::Internal {

// Each marker has a plain name and the wrapped form in which Qt on Windows reports a native format
// it has no converter for. Reading accepts both; mimeOf writes only the plain name.
const QString sMSDEVColumnSelect = QStringLiteral("MSDEVColumnSelect");
const QString sWrappedMSDEVColumnSelect =
    QStringLiteral("application/x-qt-windows-mime;value=\"MSDEVColumnSelect\"");
const QString sVSEditorLineCutCopy = QStringLiteral("VisualStudioEditorOperationsLineCutCopyClipboardTag");
const QString sWrappedVSEditorLineCutCopy =
    QStringLiteral("application/x-qt-windows-mime;value=\"VisualStudioEditorOperationsLineCutCopyClipboardTag\"");

namespace {

// A null data object counts as having no marker, so callers may pass the clipboard's result
// unchecked.
bool hasFormat(const QMimeData* data, const QString& plain, const QString& wrapped)
{
    if (!data)
        return false;
    const QStringList formats = data->formats();
    return formats.contains(plain) || formats.contains(wrapped);
}

bool isUtf8(int codePage)
{
    return codePage == SC_CP_UTF8;
}

QString textOf(const SelectionText& selected)
{
    // The explicit length keeps NUL bytes inside the selection from cutting the text short.
    if (isUtf8(selected.codePage))
        return QString::fromUtf8(selected.Data(), qsizetype(selected.Length()));
    QStringDecoder decoder(QStringDecoder::Utf8);
    return decoder(QByteArrayView(selected.Data(), qsizetype(selected.Length())));
}

QMimeData* mimeOf(const SelectionText& selected, bool withLineCopy)
{
    // The object has no parent; ownership passes to the clipboard or the QDrag that the caller
    // hands it to.
    auto* data = new QMimeData;
    data->setText(textOf(selected));
    // The payload stays empty because the presence of the format name alone carries the flag.
    if (selected.rectangular)
        data->setData(sMSDEVColumnSelect, QByteArray());
    if (withLineCopy && selected.lineCopy)
        data->setData(sVSEditorLineCutCopy, QByteArray());
    return data;
}

} // namespace

bool IsRectangularInMime(const QMimeData* data)
{
    return hasFormat(data, sMSDEVColumnSelect, sWrappedMSDEVColumnSelect);
}

bool IsLineCopyInMime(const QMimeData* data)
{
    return hasFormat(data, sVSEditorLineCutCopy, sWrappedVSEditorLineCutCopy);
}

void ScintillaQtQuick::putOnClipboard(const SelectionText& selectedText, ClipboardMode mode)
{
    QMimeData* data = mimeOf(selectedText, true);
    // Emitted before the hand-over, so directly connected receivers can still add formats; from
    // setMimeData on, the clipboard owns the data.
    emit aboutToCopy(data);
    QGuiApplication::clipboard()->setMimeData(
        data, mode == ClipboardMode::Clipboard ? QClipboard::Clipboard : QClipboard::Selection);
}

void ScintillaQtQuick::Copy()
{
    // Nothing selected leaves the present clipboard content untouched.
    if (sel.Empty())
        return;
    SelectionText selectedText;
    CopySelectionRange(&selectedText);
    CopyToClipboard(selectedText);
}

void ScintillaQtQuick::CopyToClipboard(const SelectionText& selectedText)
{
    putOnClipboard(selectedText, ClipboardMode::Clipboard);
}

// Inserts the clipboard text in one of three shapes. The shape comes from the marker formats, the
// text is first turned into document bytes.
void ScintillaQtQuick::pasteFrom(ClipboardMode mode)
{
    const auto qmode = mode == ClipboardMode::Clipboard ? QClipboard::Clipboard : QClipboard::Selection;
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard->mimeData(qmode);
    const bool rectangular = IsRectangularInMime(data);
    // Must be worked out before ClearSelection below, after which the selection is empty in any
    // case. A whole-line paste applies only when there is no selected text to replace.
    const bool line = sel.Empty() && IsLineCopyInMime(data);
    const QByteArray bytes = DocumentBytesFromQString(clipboard->text(qmode));

    SelectionText selectedText;
    // The last argument, the line-copy flag, stays false because the paste shape below already
    // carries that fact.
    selectedText.Copy(std::string(bytes.constData(), size_t(bytes.size())), pdoc->dbcsCodePage,
                      vs.styles[StyleDefault].characterSet, rectangular, false);
    {
        // Groups the deletion and the insertion, so one undo step restores the replaced text.
        UndoGroup group(pdoc);
        // With MultiPaste::Each the multiple selections are kept, so that each of them can receive
        // the text.
        ClearSelection(multiPasteMode == MultiPaste::Each);
        // The rectangular marker wins when both markers are present.
        InsertPasteShape(selectedText.Data(), Sci::Position(selectedText.Length()),
                         rectangular ? PasteShape::rectangular
                         : line      ? PasteShape::line
                                     : PasteShape::stream);
    }
    EnsureCaretVisible();
}

void ScintillaQtQuick::Paste()
{
    pasteFrom(ClipboardMode::Clipboard);
}

// Publishes the selected text as the primary selection, on platforms that have one. An empty
// selection only drops the flag and leaves the published text as it is.
void ScintillaQtQuick::ClaimSelection()
{
    if (!QGuiApplication::clipboard()->supportsSelection())
        return;
    if (sel.Empty()) {
        primarySelection = false;
        return;
    }
    // Set before the text is published, so that a SelectionChanged call following the put finds
    // flag and ownership equal and skips the redraw.
    primarySelection = true;
    SelectionText selectedText;
    CopySelectionRange(&selectedText);
    putOnClipboard(selectedText, ClipboardMode::Selection);
}

// Brings the flag in line with the real ownership, for instance after another program has taken
// the primary selection, and redraws only when it changed.
void ScintillaQtQuick::SelectionChanged()
{
    const bool owns = QGuiApplication::clipboard()->ownsSelection();
    if (owns != primarySelection) {
        primarySelection = owns;
        Redraw();
    }
}

std::string ScintillaQtQuick::CaseMapString(const std::string& s, CaseMapping caseMapping)
{
    if (s.empty() || caseMapping == CaseMapping::same)
        return s;
    if (isUtf8(pdoc->dbcsCodePage)) {
        // Case mapping can lengthen UTF-8 text: the two-byte "ΐ" becomes three characters of two
        // bytes each in upper case, 6 bytes for 2. The buffer allows for that factor of three and
        // is then cut to the length really written.
        std::string converted(s.size() * 3, '\0');
        const size_t length =
            CaseConvertString(converted.data(), converted.size(), s.data(), s.size(),
                              caseMapping == CaseMapping::upper ? CaseConversion::upper : CaseConversion::lower);
        converted.resize(length);
        return converted;
    }
    const QString text = QStringFromDocument(s.c_str());
    const QByteArray mapped =
        DocumentBytesFromQString(caseMapping == CaseMapping::upper ? text.toUpper() : text.toLower());
    return std::string(mapped.constData(), size_t(mapped.size()));
}

std::unique_ptr<CaseFolder> ScintillaQtQuick::CaseFolderForEncoding()
{
    if (isUtf8(pdoc->dbcsCodePage))
        return std::make_unique<CaseFolderUnicode>();
    // Other code pages never occur here: fold ASCII only.
    auto folder = std::make_unique<CaseFolderTable>();
    folder->StandardASCII();
    return folder;
}

// Compares each axis on its own and drops fractions first. With a start distance of 10, a move of
// 10.9 on both axes gives 10 and 10 and is no drag yet; 11 on either axis is.
bool ScintillaQtQuick::DragThreshold(Point ptStart, Point ptNow)
{
    const int dx = int(std::fabs(ptStart.x - ptNow.x));
    const int dy = int(std::fabs(ptStart.y - ptNow.y));
    const int distance = QGuiApplication::styleHints()->startDragDistance();
    return dx > distance || dy > distance;
}

void ScintillaQtQuick::StartDrag()
{
    inDragDrop = DragDrop::dragging;
    // Assumes a foreign target until the engine's DropAt, reached through DropMime while exec
    // runs, clears the flag for a drop into this same editor.
    dropWentOutside = true;
    if (drag.Length() > 0) {
        auto* data = mimeOf(drag, false);
        auto* qdrag = new QDrag(item);
        qdrag->setMimeData(data);
        // Blocks in a nested event loop until the drag ends, so drag events for this editor arrive
        // before the call returns.
        const Qt::DropAction action = qdrag->exec(Qt::CopyAction | Qt::MoveAction);
        // A move to another target leaves removing the source text to this side. For a move within
        // this editor DropAt has already done it, and clearing here would delete the text at its
        // new place.
        if (action == Qt::MoveAction && dropWentOutside)
            ClearSelection();
    }
    inDragDrop = DragDrop::none;
    // The invalid position takes the drop caret off the screen.
    SetDragPosition(SelectionPosition(Sci::invalidPosition));
}

bool ScintillaQtQuick::ValidCodePage(int codePage) const
{
    switch (codePage) {
    case 0:
    case 932:
    case 936:
    case 949:
    case 950:
    case 1361:
    case SC_CP_UTF8: return true;
    default: return false;
    }
}

std::string ScintillaQtQuick::UTF8FromEncoded(std::string_view encoded) const
{
    if (isUtf8(pdoc->dbcsCodePage))
        return std::string(encoded);
    // The round trip through QString replaces malformed sequences with U+FFFD, whereas the branch
    // above returns the bytes unchanged.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QByteArray bytes = QString(decoder(QByteArrayView(encoded.data(), qsizetype(encoded.size())))).toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

std::string ScintillaQtQuick::EncodedFromUTF8(std::string_view utf8) const
{
    // Both directions share one conversion, since the encoded side is treated as UTF-8 too.
    return UTF8FromEncoded(utf8);
}

void ScintillaQtQuick::DragEnterAt(Point point)
{
    // The first false asks for the nearest text position instead of an invalid one when the point
    // lies outside the text.
    SetDragPosition(SPositionFromLocation(point, false, false, UserVirtualSpace()));
}

void ScintillaQtQuick::DragMoveTo(Point point)
{
    DragEnterAt(point);
}

void ScintillaQtQuick::DragExit()
{
    SetDragPosition(SelectionPosition(Sci::invalidPosition));
}

void ScintillaQtQuick::DropMime(Point point, const QMimeData* data, bool move)
{
    if (!data)
        return;
    const QByteArray bytes = DocumentBytesFromQString(data->text());
    const SelectionPosition position = SPositionFromLocation(point, false, false, UserVirtualSpace());
    // The byte count goes along, so the dropped text need not end at its first NUL.
    DropAt(position, bytes.constData(), size_t(bytes.size()), move, IsRectangularInMime(data));
}

// Takes a NUL-terminated string: both branches find the length by looking for the terminator.
QString ScintillaQtQuick::QStringFromDocument(const char* bytes) const
{
    if (isUtf8(pdoc->dbcsCodePage))
        return QString::fromUtf8(bytes);
    QStringDecoder decoder(QStringDecoder::Utf8);
    return decoder(QByteArrayView(bytes, qsizetype(std::strlen(bytes))));
}

QByteArray ScintillaQtQuick::DocumentBytesFromQString(const QString& text) const
{
    if (isUtf8(pdoc->dbcsCodePage))
        return text.toUtf8();
    QStringEncoder encoder(QStringEncoder::Utf8);
    return encoder(text);
}

} // namespace Scintilla::Internal
