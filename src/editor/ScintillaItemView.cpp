// The editor's look: fonts, styles, margins, markers, indicators, annotations
// and the two scroll bars made from QML text.

#include "editor/ScintillaItem.h"

#include "editor/ItemSupport.h"
#include "editor/ScintillaQtQuick.h"

#include "station/Uri.h"

#include "Scintilla.h"

#include <QByteArray>
#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QSvgRenderer>

#include <exception>
#include <string>

namespace vtl::editor {

using detail::guarded;

namespace {

// Scintilla packs colours as 0xBBGGRR, with blue in the high byte. This grey has three equal
// bytes, so it reads the same in either order.
constexpr uptr_t Background = 0x282828;

// The position changes both when the user drags the bar and when setVerticalScrollTopLine writes
// it, so the handler in the item has to tell the two apart. Here parent is the ScintillaItem.
const char* const verticalBarQml = "import QtQuick\n"
                                   "import QtQuick.Controls\n"
                                   "ScrollBar {\n"
                                   "orientation: Qt.Vertical\n"
                                   "anchors.top: parent.top\n"
                                   "anchors.right: parent.right\n"
                                   "anchors.bottom: parent.bottom\n"
                                   "onPositionChanged: parent.onVerticalScrollPosChanged(position)\n"
                                   "}\n";

const char* const horizontalBarQml = "import QtQuick\n"
                                     "import QtQuick.Controls\n"
                                     "ScrollBar {\n"
                                     "orientation: Qt.Horizontal\n"
                                     "anchors.left: parent.left\n"
                                     "anchors.right: parent.right\n"
                                     "anchors.bottom: parent.bottom\n"
                                     "onPositionChanged: parent.onHorizontalScrollPosChanged(position)\n"
                                     "}\n";

// A null bar gives an invalid QVariant, whose toBool() is false, so callers that ask for "pressed"
// see a bar that does not exist yet as not pressed.
QVariant barProperty(QQuickItem* bar, const char* name)
{
    return bar ? QQmlProperty(bar, QString::fromLatin1(name), qmlContext(bar)).read() : QVariant();
}

// Writing to a null bar does nothing, because the engine can report sizes before createScrolls has
// made the bars.
void setBarProperty(QQuickItem* bar, const char* name, const QVariant& value)
{
    if (bar)
        QQmlProperty(bar, QString::fromLatin1(name), qmlContext(bar)).write(value);
}

} // namespace

void ScintillaItem::onWindowChanged(QQuickWindow* window)
{
    // Qt passes null when the item leaves its window; there is nothing to attach to then.
    if (!window)
        return;
    // Both calls share one block, so an exception out of initEditor, such as a missing marker
    // image, also skips createScrolls. The block runs again for each new window: the styles are
    // simply sent again, and existing bars are kept.
    guarded("view set-up", [&] {
        initEditor();
        createScrolls(window);
    });
}

void ScintillaItem::initEditor()
{
    // The editor's fonts, from the resource archive when it carries them.
    for (const char* uri : {"resource://fonts/SourceCodePro_Regular.ttf", "resource://fonts/SourceCodePro_It.ttf",
                            "resource://fonts/SourceCodePro_Bold.ttf"}) {
        try {
            if (const auto bytes = ReadFileFromURI(uri); bytes && !bytes->empty())
                QFontDatabase::addApplicationFontFromData(QByteArray(bytes->data(), qsizetype(bytes->size())));
        } catch (const std::exception&) {
            // A font the archive lacks is left out: the name below stands in.
        }
    }
    // No packaged font of that family ships with the program: its name maps
    // to a packaged monospace family.
    QFont::insertSubstitution(QStringLiteral("Source Code Pro"), QStringLiteral("DejaVu Sans Mono"));
    // This overwrites every style with STYLE_DEFAULT, so it has to come before style 0 and the
    // line number style get their own colours; sent later it would wipe them out.
    send(Message::StyleClearAll);
    send(Message::StyleSetBack, STYLE_DEFAULT, Background);
    // The cast to an integer drops any fraction of the point size: a scale of 2 gives 22, and a
    // scale of 1.5 would give 16.
    setStyle(0, 0xDDDDDD, Background, uptr_t(11 * scale), "Source Code Pro", false);
    setItemUseTabs();
    setItemTabWidth();
    setItemIndentWidth();
    setMargins();
    setIndicators();
    setEOLAnnotation();
    send(Message::SetCaretFore, 0xFFFFFF);
}

// A size of 0, a null font or a false bold leaves that attribute as it is. Passing false therefore
// does not turn off bold that was set earlier.
void ScintillaItem::setStyle(uptr_t style, uptr_t fore, uptr_t back, uptr_t size, const char* font, bool bold)
{
    send(Message::StyleSetFore, style, sptr_t(fore));
    send(Message::StyleSetBack, style, sptr_t(back));
    if (size != 0)
        send(Message::StyleSetSize, style, sptr_t(size));
    if (font)
        send(Message::StyleSetFont, style, reinterpret_cast<sptr_t>(font));
    if (bold)
        send(Message::StyleSetBold, style, 1);
}

void ScintillaItem::setItemUseTabs()
{
    send(Message::SetUseTabs, useTabs);
}

void ScintillaItem::setItemTabWidth()
{
    send(Message::SetTabWidth, uptr_t(tabWidth));
}

void ScintillaItem::setItemIndentWidth()
{
    send(Message::SetIndent, uptr_t(indentWidth));
}

// Sets type, marker mask, click sensitivity and width for each margin in turn. The line number
// margin gets no width here, because its width depends on the text and is left to
// setLineNumberWidth.
void ScintillaItem::setMargins()
{
    const sptr_t symbolWidth = sptr_t(16 * scale);
    send(Message::StyleSetBack, STYLE_LINENUMBER, 0x3B3B3B);
    // The 1 switches the custom fold colour on; with 0 the engine would ignore the colour and use
    // its default.
    send(Message::SetFoldMarginColour, 1, 0x3B3B3B);
    send(Message::SetFoldMarginHiColour, 1, 0x3B3B3B);
    send(Message::StyleSetFore, STYLE_LINENUMBER, 0x676767);

    // Above a scale of 1 the larger drawings are used: "code_error" becomes
    // ":/images/code_error_high.svg".
    const QString suffix = scale > 1 ? QStringLiteral("_high") : QString();
    auto image = [&](const char* name) { return QStringLiteral(":/images/%1%2.svg").arg(QLatin1String(name), suffix); };

    send(Message::SetMarginTypeN, DiagnosticMargin, SC_MARGIN_SYMBOL);
    // A margin shows a marker only if the bit of the marker's number is set in the mask. 60 is
    // binary 111100, which admits markers 2 to 5.
    send(Message::SetMarginMaskN, DiagnosticMargin, 60);
    send(Message::SetMarginSensitiveN, DiagnosticMargin, 1);
    send(Message::SetMarginWidthN, DiagnosticMargin, symbolWidth);
    setImageMarker(ProgramPointerMarker, image("program_pointer"));
    setImageMarker(MotionPointerMarker, image("motion_pointer"));
    setImageMarker(DiagnosticWarningMarker, image("code_warning"));
    setImageMarker(DiagnosticErrorMarker, image("code_error"));

    send(Message::SetMarginTypeN, LineNumberMargin, SC_MARGIN_NUMBER);
    // An empty mask keeps marker symbols out of the number column.
    send(Message::SetMarginMaskN, LineNumberMargin, 0);
    send(Message::SetMarginSensitiveN, LineNumberMargin, 1);

    send(Message::SetMarginTypeN, BreakpointMargin, SC_MARGIN_SYMBOL);
    // 3 is binary 11, so this margin shows markers 0 and 1 only.
    send(Message::SetMarginMaskN, BreakpointMargin, 3);
    send(Message::SetMarginSensitiveN, BreakpointMargin, 1);
    send(Message::SetMarginWidthN, BreakpointMargin, symbolWidth);
    setImageMarker(BreakpointMarker, image("enabled_breakpoint"));
    setImageMarker(DisabledBreakpointMarker, image("disabled_breakpoint"));

    send(Message::SetMarginTypeN, FoldingMargin, SC_MARGIN_SYMBOL);
    // SC_MASK_FOLDERS covers markers 25 to 31, the seven fold markers defined in the table below.
    send(Message::SetMarginMaskN, FoldingMargin, sptr_t(SC_MASK_FOLDERS));
    send(Message::SetMarginSensitiveN, FoldingMargin, 1);
    send(Message::SetMarginWidthN, FoldingMargin, symbolWidth);

    send(Message::SetFoldFlags, SC_FOLDFLAG_LINEAFTER_CONTRACTED);
    // The engine picks the marker number from a line's place in the fold tree; the table only
    // decides how each one looks. The "connected" boxes belong to nested folds, where the vertical
    // line runs on through the box.
    const std::pair<int, int> folds[] = {
        {SC_MARKNUM_FOLDEROPEN, SC_MARK_BOXMINUS},
        {SC_MARKNUM_FOLDER, SC_MARK_BOXPLUS},
        {SC_MARKNUM_FOLDERSUB, SC_MARK_VLINE},
        {SC_MARKNUM_FOLDERTAIL, SC_MARK_LCORNER},
        {SC_MARKNUM_FOLDERMIDTAIL, SC_MARK_TCORNER},
        {SC_MARKNUM_FOLDEROPENMID, SC_MARK_BOXMINUSCONNECTED},
        {SC_MARKNUM_FOLDEREND, SC_MARK_BOXPLUSCONNECTED},
    };
    for (const auto& [marker, symbol] : folds) {
        send(Message::MarkerDefine, uptr_t(marker), symbol);
        // Fold symbols draw their lines in the back colour and fill their boxes with the fore
        // colour, which has the same value as Background.
        send(Message::MarkerSetBack, uptr_t(marker), 0x666666);
        send(Message::MarkerSetFore, uptr_t(marker), 0x282828);
    }
}

// Renders the SVG into a pixel buffer and registers it as the picture of one marker number. It
// throws if the image cannot be loaded, which ends the set-up at that point.
void ScintillaItem::setImageMarker(int marker, const QString& imagePath)
{
    // Our marker images are SVG, drawn at their natural size.
    QSvgRenderer svg(imagePath);
    if (!svg.isValid())
        throw std::runtime_error("marker image missing: " + imagePath.toStdString());
    QImage image(svg.defaultSize(), QImage::Format_RGBA8888);
    // A new QImage holds uninitialised pixels, so without this the parts the SVG leaves uncovered
    // would show garbage.
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is converted and its pixels are read.
        QPainter p(&image);
        svg.render(&p);
    }
    image = image.convertToFormat(QImage::Format_RGBA8888);
    // Height and width must be sent before the image itself: the define message carries only a
    // pixel pointer and takes its dimensions from these two.
    send(Message::RGBAImageSetHeight, uptr_t(image.height()));
    send(Message::RGBAImageSetWidth, uptr_t(image.width()));
    // At four bytes a pixel QImage adds no padding between rows, so the bits are one unbroken
    // block: 16 by 16 pixels make 1024 bytes.
    send(Message::MarkerDefineRGBAImage, uptr_t(marker), reinterpret_cast<sptr_t>(image.constBits()));
}

void ScintillaItem::setIndicators()
{
    send(Message::IndicSetStyle, SearchResultIndicator, INDIC_FULLBOX);
    // In 0xBBGGRR order this is red 48, green 140, blue 198, a mid blue. The alpha of 180 out of
    // 255 lets the text background show through.
    send(Message::IndicSetFore, SearchResultIndicator, 0xC68C30);
    send(Message::IndicSetAlpha, SearchResultIndicator, 180);
    send(Message::IndicSetStyle, ErrorIndicator, INDIC_SQUIGGLE);
    // Pure red, since the low byte is the red one.
    send(Message::IndicSetFore, ErrorIndicator, 0x0000FF);
}

void ScintillaItem::setEOLAnnotation()
{
    send(Message::EOLAnnotationSetVisible, EOLANNOTATION_ANGLE_FLAT);
}

// Measures the widest number in the line number style and sizes the margin to it. It has to run
// again whenever the line count or the zoom changes, which onNotifyParent sees to. With line
// numbers off, a width of 0 hides the margin.
void ScintillaItem::setLineNumberWidth()
{
    if (!lineNumbers) {
        send(Message::SetMarginWidthN, LineNumberMargin, 0);
        return;
    }
    const auto n = send(Message::GetLineCount);
    const std::string digits = std::to_string(n + 1);
    const auto w = send(Message::TextWidth, STYLE_LINENUMBER, reinterpret_cast<sptr_t>(digits.c_str()));
    // The 8 is padding and is scaled with the text: a width of 24 at scale 2 gives (24 + 8) * 2 =
    // 64.
    send(Message::SetMarginWidthN, LineNumberMargin, sptr_t(double(w + 8) * scale));
}

void ScintillaItem::onNotifyParent(Scintilla::NotificationData notify)
{
    guarded("notification", [&] {
        if (notify.nmhdr.code == Scintilla::Notification::Modified) {
            // Edits within a line leave the line count alone, so neither the per-line data nor the
            // margin needs work.
            if (notify.linesAdded != 0) {
                const auto line = send(Message::LineFromPosition, uptr_t(notify.position));
                // Keeps the per-line data in step with the document. For linesAdded of -3 the loop
                // counts -3, -2, -1 and removes three times at the same line number, because each
                // removal brings the next line to that place.
                if (notify.linesAdded == 1)
                    perLine->InsertLine(line);
                else if (notify.linesAdded > 1)
                    perLine->InsertLines(line, notify.linesAdded);
                else
                    for (auto i = notify.linesAdded; i < 0; ++i)
                        perLine->RemoveLine(line);
                setLineNumberWidth();
            }
        } else if (notify.nmhdr.code == Scintilla::Notification::Zoom) {
            // Zooming changes the width of the digits without changing the line count.
            setLineNumberWidth();
        } else if (notify.nmhdr.code == Scintilla::Notification::MarginClick && notify.margin == BreakpointMargin) {
            toggleBreakpoint(int(send(Message::LineFromPosition, uptr_t(notify.position))) + 1);
        }
    });
}

// Looks for a QML engine on the item, then on the window's content item, and last makes one of its
// own. Each bar is created only once, so a later window change keeps the existing bars.
void ScintillaItem::createScrolls(QQuickWindow* window)
{
    QQmlEngine* engine = qmlEngine(this);
    if (!engine)
        engine = qmlEngine(window->contentItem());
    if (!engine) {
        // Shown without QML (a plain window): the bars need an engine of their own.
        if (!ownEngine)
            ownEngine = new QQmlEngine(this);
        engine = ownEngine;
    }
    auto make = [&](const char* text) -> QQuickItem* {
        QQmlComponent component(engine);
        component.setData(QByteArray(text), QUrl());
        // The parent is set before the bindings run: the anchors refer to it.
        QObject* object = component.beginCreate(engine->rootContext());
        auto* bar = qobject_cast<QQuickItem*>(object);
        // Covers both a component that failed to compile, where object is null, and a root object
        // that is not a QQuickItem, which has to be deleted here.
        if (!bar) {
            delete object;
            throw std::runtime_error("scroll bar: " + component.errorString().toStdString());
        }
        // setParent gives the item ownership of the bar; setParentItem sets the visual parent,
        // which is what "parent" means in the QML text. Both are needed.
        bar->setParent(this);
        bar->setParentItem(this);
        component.completeCreate();
        return bar;
    };
    // Sizes the engine reported before the bars existed still decide their policy.
    auto start = [this](QQuickItem* bar, double size) {
        // Policy 2 is AlwaysOn. A size of 1 or more means everything fits, and the bar keeps its
        // default policy.
        if (size < 1) {
            setBarProperty(bar, "policy", 2);
            setBarProperty(bar, "size", size);
        }
    };
    if (!vScroll) {
        vScroll = make(verticalBarQml);
        start(vScroll, vScrollSize);
    }
    if (!hScroll) {
        hScroll = make(horizontalBarQml);
        start(hScroll, hScrollSize);
    }
}

// Changes the policy only when the size crosses 1: from 1.0 to 0.2 the bar is switched to AlwaysOn
// (2), from 0.2 to 0.5 only its size changes, and back at 1.0 it becomes AlwaysOff (1).
void ScintillaItem::setBarPolicy(QQuickItem* bar, double& last, double size)
{
    if (last < 1 && size >= 1)
        setBarProperty(bar, "policy", 1);
    else if (last >= 1 && size < 1)
        setBarProperty(bar, "policy", 2);
    // Stored even while bar is null, so that createScrolls can apply the last reported size.
    last = size;
    setBarProperty(bar, "size", size);
}

void ScintillaItem::setVerticalScrollSize(double size)
{
    setBarPolicy(vScroll, vScrollSize, size);
}

void ScintillaItem::setHorizontalScrollSize(double size)
{
    setBarPolicy(hScroll, hScrollSize, size);
}

void ScintillaItem::setVerticalScrollTopLine(std::ptrdiff_t topLine)
{
    // While the user holds the bar, its position leads and the engine's must not be written over
    // it. The test for 0 prevents a division by zero in the line below.
    if (!vScroll || barProperty(vScroll, "pressed").toBool() || sci->verticalScrollMax() == 0)
        return;
    setBarProperty(vScroll, "position", double(topLine) / double(sci->verticalScrollMax()));
}

void ScintillaItem::setHorizontalScrollX(int x)
{
    // Same rules as for the vertical bar, with x and the maximum in pixels instead of lines.
    if (!hScroll || barProperty(hScroll, "pressed").toBool() || sci->horizontalScrollMax() == 0)
        return;
    setBarProperty(hScroll, "position", double(x) / double(sci->horizontalScrollMax()));
}

void ScintillaItem::onVerticalScrollPosChanged(double p)
{
    guarded("scrolling", [&] {
        // Acts only on a drag. Without this test a position written by setVerticalScrollTopLine
        // would come back as a scroll request, and rounding down to a whole line could move the
        // view.
        if (barProperty(vScroll, "pressed").toBool())
            sci->ScrollTo(Sci::Line(p * sci->verticalScrollMax()), true);
    });
}

void ScintillaItem::onHorizontalScrollPosChanged(double p)
{
    guarded("scrolling", [&] {
        // Only a drag scrolls the text here too: 0.5 of a maximum of 2000 scrolls to pixel 1000.
        if (barProperty(hScroll, "pressed").toBool())
            sci->HorizontalScrollTo(int(p * sci->horizontalScrollMax()));
    });
}

} // namespace vtl::editor
