/*
 * Implements the platform layer that Scintilla draws and measures through, using Qt Quick items
 * and QPainter. Init binds a surface to the editor item's painter or to a paint device, while a
 * pixmap surface brings its own device. Drawing then goes through GetPainter, which finds or makes
 * the painter at first use, and is skipped when there is none. The painter may be shared and keeps
 * its state, so drawing code sets the pen, brush or background it depends on. Windows are
 * QQuickItem pointers kept in an untyped handle.
 */
#include "editor/PlatQtQuick.h"

#include "editor/ScintillaItem.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QScreen>
#include <QStringDecoder>
#include <QStyleHints>
#include <QTextLayout>

#include <cstdarg>
#include <cstdio>

namespace Scintilla::Internal {

namespace {

QPen strokePen(Stroke stroke)
{
    QPen pen(QColorFromColourRGBA(stroke.colour));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setWidthF(stroke.width);
    return pen;
}

QBrush fillBrush(Fill fill)
{
    return QBrush(QColorFromColourRGBA(fill.colour), Qt::SolidPattern);
}

// Null means no font or one of another class. The QFont stays owned by the Font object, so the
// result must not outlive it.
const QFont* qfontOf(const Font* font)
{
    const auto* f = dynamic_cast<const FontAndCharacterSet*>(font);
    return f && f->font ? f->font.get() : nullptr;
}

QFont qfontOrDefault(const Font* font)
{
    const QFont* f = qfontOf(font);
    return f ? *f : QFont();
}

QString decodeUtf8(std::string_view text)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    return decoder(QByteArrayView(text.data(), qsizetype(text.size())));
}

// The handle is untyped and QQuickItem has more than one base class, so a WindowID must have been
// made from a QQuickItem pointer. One made from a pointer to another base could come back with a
// wrong address.
QQuickItem* itemOf(WindowID wid)
{
    return static_cast<QQuickItem*>(wid);
}

} // namespace

QColor QColorFromColourRGBA(ColourRGBA colour)
{
    return QColor(colour.GetRed(), colour.GetGreen(), colour.GetBlue(), colour.GetAlpha());
}

QRectF QRectFFromPRect(PRectangle rc)
{
    return QRectF(rc.left, rc.top, rc.Width(), rc.Height());
}

QRect QRectFromPRect(PRectangle rc)
{
    return QRect(int(rc.left), int(rc.top), int(rc.Width()), int(rc.Height()));
}

// Adds the width itself because QRect::right() is one less than the edge PRectangle means: x 10
// and width 5 give a right of 15, where QRect::right() says 14.
PRectangle PRectFromQRect(const QRect& rc)
{
    return PRectangle(rc.x(), rc.y(), rc.x() + rc.width(), rc.y() + rc.height());
}

// The code page decides first, so the character set is ignored for UTF-8. Unlisted sets share the
// default name, and the names are literals the caller must not free.
const char* CharacterSetName(CharacterSet characterSet, int codePage)
{
    if (codePage == SC_CP_UTF8)
        return "UTF-8";
    switch (characterSet) {
    case CharacterSet::Mac: return "Apple Roman";
    case CharacterSet::ShiftJis: return "Shift-JIS";
    case CharacterSet::Hangul: return "CP949";
    case CharacterSet::GB2312: return "GB18030-0";
    case CharacterSet::ChineseBig5: return "Big5";
    case CharacterSet::Greek: return "ISO 8859-7";
    case CharacterSet::Turkish: return "ISO 8859-9";
    case CharacterSet::Vietnamese: return "Windows-1258";
    case CharacterSet::Hebrew: return "ISO 8859-8";
    case CharacterSet::Arabic: return "ISO 8859-6";
    case CharacterSet::Baltic: return "ISO 8859-13";
    case CharacterSet::Russian: return "KOI8-R";
    case CharacterSet::Thai: return "TIS-620";
    case CharacterSet::EastEurope: return "ISO 8859-2";
    case CharacterSet::Iso8859_15: return "ISO 8859-15";
    case CharacterSet::Cyrillic: return "Windows-1251";
    default: return "ISO 8859-1";
    }
}

// ---- fonts

FontAndCharacterSet::FontAndCharacterSet(const FontParameters& fp)
    : characterSet(fp.characterSet), font(std::make_unique<QFont>())
{
    switch (fp.extraFontFlag) {
    case FontQuality::QualityNonAntialiased: font->setStyleStrategy(QFont::NoAntialias); break;
    case FontQuality::QualityAntialiased:
    case FontQuality::QualityLcdOptimized: font->setStyleStrategy(QFont::PreferAntialias); break;
    default: font->setStyleStrategy(QFont::PreferDefault); break;
    }
    font->setFamily(QString::fromUtf8(fp.faceName ? fp.faceName : ""));
    font->setPointSizeF(fp.size);
    // Weights shrink to two steps: 500 stays normal, 600 becomes bold.
    font->setBold(static_cast<int>(fp.weight) > 500);
    font->setItalic(fp.italic);
}

std::shared_ptr<Font> Font::Allocate(const FontParameters& fp)
{
    return std::make_shared<FontAndCharacterSet>(fp);
}

// ---- surfaces

std::unique_ptr<Surface> Surface::Allocate(Technology)
{
    return std::make_unique<SurfaceImpl>();
}

// A pixmap with a zero side is null in Qt and cannot be painted on, so each side is at least 1.
// The surface owns this pixmap until Release deletes it.
SurfaceImpl::SurfaceImpl(int width, int height, SurfaceMode mode_)
    : device(new QPixmap(width > 0 ? width : 1, height > 0 ? height : 1)), ownsDevice(true), mode(mode_)
{
}

SurfaceImpl::~SurfaceImpl() noexcept
{
    Release();
}

void SurfaceImpl::Init(WindowID wid)
{
    Release();
    // The painter is borrowed from the item, so ownsPainter stays false. Without an editor or an
    // active painter the device stays null, Initialised is false and GetPainter gives null.
    auto* editor = qobject_cast<vtl::editor::ScintillaItem*>(itemOf(wid));
    painter = editor ? editor->getPainter() : nullptr;
    if (painter && painter->isActive())
        device = painter->device();
}

void SurfaceImpl::Init(SurfaceID sid, WindowID)
{
    Release();
    device = static_cast<QPaintDevice*>(sid);
}

std::unique_ptr<Surface> SurfaceImpl::AllocatePixMap(int width, int height)
{
    return std::make_unique<SurfaceImpl>(width, height, mode);
}

void SurfaceImpl::SetMode(SurfaceMode mode_)
{
    mode = mode_;
}

void SurfaceImpl::Release() noexcept
{
    // The painter goes first, since Qt requires it to end before its device is destroyed. Clearing
    // the flags and pointers afterwards means that a later Init or the destructor finds nothing to
    // delete twice.
    if (ownsPainter)
        delete painter;
    if (ownsDevice)
        delete device;
    painter = nullptr;
    device = nullptr;
    ownsPainter = false;
    ownsDevice = false;
}

int SurfaceImpl::SupportsFeature(Supports feature) noexcept
{
    switch (feature) {
    case Supports::LineDrawsFinal:
    case Supports::FractionalStrokeWidth:
    case Supports::TranslucentStroke:
    case Supports::PixelModification: return 1;
    default: return 0;
    }
}

bool SurfaceImpl::Initialised()
{
    return device != nullptr;
}

QPainter* SurfaceImpl::GetPainter()
{
    PLATFORM_ASSERT(device);
    if (!device)
        return nullptr;
    if (painter)
        return painter;
    // Qt allows one active painter at a time on a device, so one already at work is borrowed
    // instead of starting a second. Only the painter created below is owned.
    if (device->paintingActive()) {
        painter = device->paintEngine()->painter();
    } else {
        painter = new QPainter(device);
        ownsPainter = true;
    }
    // Reached only when the painter was just found or made; one taken from the editor item was
    // returned above with its own hints.
    painter->setRenderHints(QPainter::TextAntialiasing | QPainter::Antialiasing);
    return painter;
}

int SurfaceImpl::LogPixelsY()
{
    return device ? device->logicalDpiY() : 96;
}

int SurfaceImpl::PixelDivisions()
{
    return 1;
}

// Unchanged because the font constructor sets point sizes and Qt converts them for the device.
int SurfaceImpl::DeviceHeightFont(int points)
{
    return points;
}

void SurfaceImpl::LineDraw(Point start, Point end, Stroke stroke)
{
    QPainter* p = GetPainter();
    if (!p)
        return;
    p->setPen(strokePen(stroke));
    p->drawLine(QLineF(start.x, start.y, end.x, end.y));
}

void SurfaceImpl::PolyLine(const Point* pts, size_t npts, Stroke stroke)
{
    QPainter* p = GetPainter();
    if (!p)
        return;
    p->setPen(strokePen(stroke));
    QList<QPointF> points;
    points.reserve(qsizetype(npts));
    for (size_t i = 0; i < npts; ++i)
        points.append(QPointF(pts[i].x, pts[i].y));
    p->drawPolyline(points.data(), int(points.size()));
}

void SurfaceImpl::Polygon(const Point* pts, size_t npts, FillStroke fillStroke)
{
    QPainter* p = GetPainter();
    if (!p)
        return;
    p->setPen(strokePen(fillStroke.stroke));
    p->setBrush(fillBrush(fillStroke.fill));
    QList<QPointF> points;
    points.reserve(qsizetype(npts));
    for (size_t i = 0; i < npts; ++i)
        points.append(QPointF(pts[i].x, pts[i].y));
    p->drawPolygon(points.data(), int(points.size()), Qt::OddEvenFill);
}

void SurfaceImpl::RectangleDraw(PRectangle rc, FillStroke fillStroke)
{
    QPainter* p = GetPainter();
    if (!p)
        return;
    p->setPen(strokePen(fillStroke.stroke));
    p->setBrush(fillBrush(fillStroke.fill));
    // A pen is centred on the outline, so the rectangle shrinks by half the stroke: 0 to 10 with
    // width 2 is drawn along 1 to 9 and covers exactly 0 to 10. RectangleFrame and Ellipse do the
    // same.
    p->drawRect(QRectFFromPRect(rc.Inset(fillStroke.stroke.width / 2)));
}

void SurfaceImpl::RectangleFrame(PRectangle rc, Stroke stroke)
{
    QPainter* p = GetPainter();
    if (!p)
        return;
    p->setPen(strokePen(stroke));
    p->setBrush(QBrush());
    p->drawRect(QRectFFromPRect(rc.Inset(stroke.width / 2)));
}

void SurfaceImpl::FillRectangle(PRectangle rc, Fill fill)
{
    QPainter* p = GetPainter();
    if (!p)
        return;
    p->fillRect(QRectFFromPRect(rc), QColorFromColourRGBA(fill.colour));
}

void SurfaceImpl::FillRectangleAligned(PRectangle rc, Fill fill)
{
    FillRectangle(PixelAlign(rc, 1), fill);
}

void SurfaceImpl::FillRectangle(PRectangle rc, Surface& surfacePattern)
{
    auto* pattern = dynamic_cast<SurfaceImpl*>(&surfacePattern);
    auto* pixmap = pattern ? dynamic_cast<QPixmap*>(pattern->GetPaintDevice()) : nullptr;
    QPainter* p = GetPainter();
    // Only a pixmap surface can act as a pattern; another kind is ignored. The tiling starts at
    // the top left of rc.
    if (!p || !pixmap)
        return;
    p->drawTiledPixmap(QRectFromPRect(rc), *pixmap, QPoint(0, 0));
}

void SurfaceImpl::RoundedRectangle(PRectangle rc, FillStroke fillStroke)
{
    QPainter* p = GetPainter();
    if (!p)
        return;
    p->setPen(strokePen(fillStroke.stroke));
    p->setBrush(fillBrush(fillStroke.fill));
    p->drawRoundedRect(QRectFFromPRect(rc), 3, 3, Qt::AbsoluteSize);
}

void SurfaceImpl::AlphaRectangle(PRectangle rc, XYPOSITION cornerSize, FillStroke fillStroke)
{
    QPainter* p = GetPainter();
    if (!p)
        return;
    const QBrush brush = fillBrush(fillStroke.fill);
    p->setBrush(brush);
    // With equal colours, alpha included, the shape is filled once without a pen. A translucent
    // stroke drawn over the fill would cover the inner half of its width twice and show as a
    // stronger border.
    if (fillStroke.fill.colour == fillStroke.stroke.colour) {
        p->setPen(Qt::NoPen);
        if (cornerSize > 0)
            p->drawRoundedRect(QRectFFromPRect(rc), cornerSize + 1, cornerSize + 1, Qt::AbsoluteSize);
        else
            p->fillRect(QRectFFromPRect(rc), brush);
        return;
    }
    QPen pen(QColorFromColourRGBA(fillStroke.stroke.colour));
    pen.setWidthF(fillStroke.stroke.width);
    p->setPen(pen);
    const QRectF r = QRectFFromPRect(rc.Inset(fillStroke.stroke.width / 2));
    if (cornerSize > 0)
        p->drawRoundedRect(r, cornerSize + 1, cornerSize + 1, Qt::AbsoluteSize);
    else
        p->drawRect(r);
}

void SurfaceImpl::GradientRectangle(PRectangle rc, const std::vector<ColourStop>& stops, GradientOptions options)
{
    QPainter* p = GetPainter();
    if (!p)
        return;
    QLinearGradient gradient = options == GradientOptions::leftToRight
                                   ? QLinearGradient(rc.left, rc.top, rc.right, rc.top)
                                   : QLinearGradient(rc.left, rc.top, rc.left, rc.bottom);
    gradient.setSpread(QGradient::RepeatSpread);
    for (const ColourStop& stop : stops)
        gradient.setColorAt(stop.position, QColorFromColourRGBA(stop.colour));
    p->fillRect(QRectFFromPRect(rc), QBrush(gradient));
}

void SurfaceImpl::DrawRGBAImage(PRectangle rc, int width, int height, const unsigned char* pixelsImage)
{
    QPainter* p = GetPainter();
    if (!p || width <= 0 || height <= 0)
        return;
    // Works on a copy, since red and blue are swapped in place: 10, 20, 30, 255 becomes 30, 20,
    // 10, 255. The source must hold width times height times 4 bytes; widening to size_t first
    // keeps the product from overflowing int.
    std::vector<unsigned char> pixels(pixelsImage, pixelsImage + size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4)
        std::swap(pixels[i], pixels[i + 2]);
    // Format_ARGB32 is 0xAARRGGBB in native order: bytes B, G, R, A here.
    const QImage image(pixels.data(), width, height, QImage::Format_ARGB32);
    // QImage uses the vector's memory without copying, so pixels must live until this call is
    // over. Only the corner of rc counts; the image is drawn at its own size.
    p->drawImage(QPoint(int(rc.left), int(rc.top)), image);
}

void SurfaceImpl::Ellipse(PRectangle rc, FillStroke fillStroke)
{
    QPainter* p = GetPainter();
    if (!p)
        return;
    p->setPen(strokePen(fillStroke.stroke));
    p->setBrush(fillBrush(fillStroke.fill));
    p->drawEllipse(QRectFFromPRect(rc.Inset(fillStroke.stroke.width / 2)));
}

void SurfaceImpl::Stadium(PRectangle rc, FillStroke fillStroke, Ends ends)
{
    QPainter* p = GetPainter();
    if (!p)
        return;
    // For rc 0, 0, 100, 20 and a stroke of 2, half is 1, radius 9, innerLeft 9, innerRight 91, arc
    // 18 (a diameter, not a radius) and centreY 10. The round ends are then centred at innerLeft +
    // half, 10, and innerRight - half, 90.
    const double half = fillStroke.stroke.width / 2;
    const double radius = (rc.bottom - rc.top) / 2 - half;
    const double innerLeft = rc.left + radius;
    const double innerRight = rc.right - radius;
    const double arc = (rc.bottom - rc.top) - fillStroke.stroke.width;
    const double centreY = (rc.top + rc.bottom) / 2;
    p->setPen(strokePen(fillStroke.stroke));
    p->setBrush(fillBrush(fillStroke.fill));
    QPainterPath path;
    const int e = static_cast<int>(ends);
    // The low four bits choose the left end: 1 is flat, 2 is pointed, the rest are round. Each
    // case starts at the top and must finish at the bottom, where the right end takes over.
    switch (e & 0xF) {
    case 1:
        path.moveTo(rc.left + half, rc.top + half);
        path.lineTo(rc.left + half, rc.bottom - half);
        break;
    case 2:
        path.moveTo(innerLeft + half, rc.top + half);
        path.lineTo(rc.left + half, centreY);
        path.lineTo(innerLeft + half, rc.bottom - half);
        break;
    default:
        path.moveTo(innerLeft + half, rc.top + half);
        // Angles are in degrees, counter-clockwise from three o'clock, so this runs from the top
        // through the left side to the bottom: from 10, 1 to 10, 19 with the numbers above.
        path.arcTo(QRectF(rc.left + half, rc.top + half, arc, arc), 90, 180);
        break;
    }
    // The next four bits choose the right end in the same way. Its first line draws the bottom
    // edge, the path then climbs to the top, and closing it adds the top edge.
    switch (e & 0xF0) {
    case 0x10:
        path.lineTo(rc.right - half, rc.bottom - half);
        path.lineTo(rc.right - half, rc.top + half);
        break;
    case 0x20:
        path.lineTo(innerRight - half, rc.bottom - half);
        path.lineTo(rc.right - half, centreY);
        path.lineTo(innerRight - half, rc.top + half);
        break;
    default:
        path.lineTo(innerRight - half, rc.bottom - half);
        path.arcTo(QRectF(rc.right - arc - half, rc.top + half, arc, arc), 270, 180);
        break;
    }
    path.closeSubpath();
    p->drawPath(path);
}

void SurfaceImpl::Copy(PRectangle rc, Point from, Surface& surfaceSource)
{
    auto* source = dynamic_cast<SurfaceImpl*>(&surfaceSource);
    auto* pixmap = source ? dynamic_cast<QPixmap*>(source->GetPaintDevice()) : nullptr;
    QPainter* p = GetPainter();
    if (!p || !pixmap)
        return;
    // The sizes of -1 take everything from the given point to the far corner of the pixmap, so the
    // extent of rc does not limit the copy.
    p->drawPixmap(int(rc.left), int(rc.top), *pixmap, int(from.x), int(from.y), -1, -1);
}

std::unique_ptr<IScreenLineLayout> SurfaceImpl::Layout(const IScreenLine*)
{
    return {};
}

void SurfaceImpl::drawText(PRectangle rc, const Font* font, XYPOSITION ybase, const QString& text, ColourRGBA fore,
                           const ColourRGBA* back)
{
    QPainter* p = GetPainter();
    if (!p)
        return;
    if (const QFont* f = qfontOf(font))
        p->setFont(*f);
    QPen pen(QColorFromColourRGBA(fore));
    pen.setCapStyle(Qt::FlatCap);
    p->setPen(pen);
    // Set on both branches because the painter keeps its background mode between calls. Opaque
    // mode colours only the area behind the characters, not the rest of rc.
    if (back) {
        p->setBackground(QBrush(QColorFromColourRGBA(*back), Qt::SolidPattern));
        p->setBackgroundMode(Qt::OpaqueMode);
    } else {
        p->setBackgroundMode(Qt::TransparentMode);
    }
    // This overload takes the baseline, which is what ybase is; of rc only the left edge is used.
    p->drawText(QPointF(rc.left, ybase), text);
}

void SurfaceImpl::DrawTextNoClip(PRectangle rc, const Font* font, XYPOSITION ybase, std::string_view text,
                                 ColourRGBA fore, ColourRGBA back)
{
    drawText(rc, font, ybase, decodeUtf8(text), fore, &back);
}

void SurfaceImpl::DrawTextClipped(PRectangle rc, const Font* font, XYPOSITION ybase, std::string_view text,
                                  ColourRGBA fore, ColourRGBA back)
{
    SetClip(rc);
    DrawTextNoClip(rc, font, ybase, text, fore, back);
    PopClip();
}

void SurfaceImpl::DrawTextTransparent(PRectangle rc, const Font* font, XYPOSITION ybase, std::string_view text,
                                      ColourRGBA fore)
{
    drawText(rc, font, ybase, decodeUtf8(text), fore, nullptr);
}

void SurfaceImpl::DrawTextNoClipUTF8(PRectangle rc, const Font* font, XYPOSITION ybase, std::string_view text,
                                     ColourRGBA fore, ColourRGBA back)
{
    drawText(rc, font, ybase, QString::fromUtf8(text.data(), qsizetype(text.size())), fore, &back);
}

void SurfaceImpl::DrawTextClippedUTF8(PRectangle rc, const Font* font, XYPOSITION ybase, std::string_view text,
                                      ColourRGBA fore, ColourRGBA back)
{
    SetClip(rc);
    DrawTextNoClip(rc, font, ybase, text, fore, back);
    PopClip();
}

void SurfaceImpl::DrawTextTransparentUTF8(PRectangle rc, const Font* font, XYPOSITION ybase, std::string_view text,
                                          ColourRGBA fore)
{
    drawText(rc, font, ybase, QString::fromUtf8(text.data(), qsizetype(text.size())), fore, nullptr);
}

// Fills positions with one value per byte: the right edge of the character that the byte belongs
// to, measured from the start of the text. Without a Qt font it writes nothing.
void SurfaceImpl::measure(const Font* font, const QString& s, std::string_view bytes, bool utf8,
                          XYPOSITION* positions)
{
    const QFont* qfont = qfontOf(font);
    if (!qfont)
        return;
    QTextLayout layout(s, *qfont, device);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    const size_t n = bytes.size();
    size_t i = 0;
    if (utf8) {
        int u = 0;
        while (u < s.size() && i < n) {
            // UTF-8 bytes and UTF-16 units advance separately. For an "a" followed by a two-byte
            // letter, the three bytes get x1, x2, x2. A character of four bytes is a surrogate
            // pair in the QString, so the cursor moves by two units.
            const int len = UTF8BytesOfLead[static_cast<unsigned char>(bytes[i])];
            const int units = len == 4 ? 2 : 1;
            const XYPOSITION x = line.cursorToX(u + units);
            for (int k = 0; k < len && i < n; ++k)
                positions[i++] = x;
            u += units;
        }
    } else {
        // Single-byte text: one character per byte.
        for (; i < n && qsizetype(i) < s.size(); ++i)
            positions[i] = line.cursorToX(int(i) + 1);
    }
    // Bytes left after the string ran out repeat the last edge, or 0 when nothing was measured, so
    // no entry stays unset.
    const XYPOSITION last = i > 0 ? positions[i - 1] : 0;
    for (; i < n; ++i)
        positions[i] = last;
}

void SurfaceImpl::MeasureWidths(const Font* font, std::string_view text, XYPOSITION* positions)
{
    measure(font, decodeUtf8(text), text, mode.codePage == SC_CP_UTF8, positions);
}

XYPOSITION SurfaceImpl::WidthText(const Font* font, std::string_view text)
{
    return QFontMetricsF(qfontOrDefault(font), device).horizontalAdvance(decodeUtf8(text));
}

void SurfaceImpl::MeasureWidthsUTF8(const Font* font, std::string_view text, XYPOSITION* positions)
{
    measure(font, QString::fromUtf8(text.data(), qsizetype(text.size())), text, true, positions);
}

XYPOSITION SurfaceImpl::WidthTextUTF8(const Font* font, std::string_view text)
{
    return QFontMetricsF(qfontOrDefault(font), device)
        .horizontalAdvance(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

XYPOSITION SurfaceImpl::Ascent(const Font* font)
{
    return QFontMetricsF(qfontOrDefault(font), device).ascent();
}

XYPOSITION SurfaceImpl::Descent(const Font* font)
{
    // One more than Qt reports, so Ascent plus Descent is one more than Height.
    return QFontMetricsF(qfontOrDefault(font), device).descent() + 1;
}

XYPOSITION SurfaceImpl::InternalLeading(const Font*)
{
    return 0;
}

XYPOSITION SurfaceImpl::Height(const Font* font)
{
    return QFontMetricsF(qfontOrDefault(font), device).height();
}

XYPOSITION SurfaceImpl::AverageCharWidth(const Font* font)
{
    return QFontMetricsF(qfontOrDefault(font), device).averageCharWidth();
}

void SurfaceImpl::SetClip(PRectangle rc)
{
    QPainter* p = GetPainter();
    if (!p)
        return;
    // This stores the whole painter state, so PopClip undoes the clip and also pens, fonts and
    // backgrounds set in between; the two calls must be paired. ReplaceClip ignores the clip
    // already set, so a nested one can reach outside it.
    p->save();
    p->setClipRect(QRectFFromPRect(rc), Qt::ReplaceClip);
}

void SurfaceImpl::PopClip()
{
    QPainter* p = GetPainter();
    if (p)
        p->restore();
}

void SurfaceImpl::FlushCachedState()
{
    if (device && device->paintingActive()) {
        QPainter* p = GetPainter();
        p->setPen(QPen());
        p->setBrush(QBrush());
    }
}

void SurfaceImpl::FlushDrawing() {}

// ---- windows

Window::~Window() noexcept = default;

// Deletes the item, which the destructor of Window leaves alone. Clearing wid makes a second call
// do nothing.
void Window::Destroy() noexcept
{
    if (wid) {
        delete itemOf(wid);
        wid = nullptr;
    }
}

// Given in the item's own coordinates, so the origin is 0, 0 wherever the item stands. Without an
// item a fixed area of 1000 by 1000 is reported.
PRectangle Window::GetPosition() const
{
    if (!wid)
        return PRectangle(0, 0, 1000, 1000);
    const QQuickItem* item = itemOf(wid);
    return PRectangle(0, 0, item->width(), item->height());
}

void Window::SetPosition(PRectangle) {}

void Window::SetPositionRelative(PRectangle rc, const Window* relativeTo)
{
    const QQuickItem* relative = relativeTo ? itemOf(relativeTo->GetID()) : nullptr;
    const QPoint origin = relative ? relative->mapToGlobal(QPointF(0, 0)).toPoint() : QPoint();
    int x = int(origin.x() + rc.left);
    int y = int(origin.y() + rc.top);
    QScreen* screen = QGuiApplication::screenAt(QPoint(x, y));
    const QRect desk = screen ? screen->availableGeometry() : QRect(x, y, int(rc.Width()), int(rc.Height()));
    const int width = int(rc.Width());
    const int height = int(rc.Height());
    if (x < desk.left())
        x = desk.left();
    // A window wider than the screen starts at its left edge; otherwise one that sticks out on the
    // right moves left. On a screen 1920 wide from 0, right() is 1919, so x 1800 with width 300
    // becomes 1619.
    if (width > desk.width())
        x = desk.left();
    else if (x + width > desk.right())
        x = desk.right() - width;
    if (y + height > desk.bottom())
        y = desk.bottom() - height;
    PLATFORM_ASSERT(wid);
    if (!wid)
        return;
    QQuickItem* item = itemOf(wid);
    item->setPosition(QPointF(x, y));
    item->setSize(QSizeF(width, height));
}

PRectangle Window::GetClientPosition() const
{
    return GetPosition();
}

void Window::Show(bool show)
{
    if (wid)
        itemOf(wid)->setVisible(show);
}

void Window::InvalidateAll()
{
    if (!wid)
        return;
    if (auto* painted = qobject_cast<QQuickPaintedItem*>(itemOf(wid)))
        painted->update(QRect());
    else
        itemOf(wid)->update();
}

void Window::InvalidateRectangle(PRectangle rc)
{
    if (!wid)
        return;
    // A plain QQuickItem has no partial update, so it is repainted whole.
    if (auto* painted = qobject_cast<QQuickPaintedItem*>(itemOf(wid)))
        painted->update(QRectFromPRect(rc));
    else
        itemOf(wid)->update();
}

namespace {
Qt::CursorShape cursorShape(Window::Cursor cursor)
{
    switch (cursor) {
    case Window::Cursor::text: return Qt::IBeamCursor;
    case Window::Cursor::up: return Qt::UpArrowCursor;
    case Window::Cursor::wait: return Qt::WaitCursor;
    case Window::Cursor::horizontal: return Qt::SizeHorCursor;
    case Window::Cursor::vertical: return Qt::SizeVerCursor;
    case Window::Cursor::hand: return Qt::PointingHandCursor;
    default: return Qt::ArrowCursor;
    }
}
} // namespace

void Window::SetCursor(Cursor curs)
{
    if (!wid || curs == cursorLast)
        return;
    itemOf(wid)->setCursor(QCursor(cursorShape(curs)));
    cursorLast = curs;
}

PRectangle Window::GetMonitorRect(Point pt)
{
    const QQuickItem* item = wid ? itemOf(wid) : nullptr;
    if (!item)
        return PRectangle();
    // pt and the result are in the item's coordinates, while screens are found in global ones.
    // With the item at 300, 200 and an available area of 1920 by 1080 at 0, 0, the result is -300,
    // -200, 1620, 880.
    const QPoint p = item->mapToGlobal(QPointF(int(pt.x), int(pt.y))).toPoint();
    const QPoint o = item->mapToGlobal(QPointF(0, 0)).toPoint();
    QScreen* screen = QGuiApplication::screenAt(p);
    if (!screen)
        return PRectangle();
    const QRect r = screen->availableGeometry().translated(-o.x(), -o.y());
    return PRectangle(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
}

// ---- list box and menu

ListBox::ListBox() noexcept = default;
ListBox::~ListBox() noexcept = default;

std::unique_ptr<ListBox> ListBox::Allocate()
{
    return std::make_unique<ListBoxImpl>();
}

// Menus have no platform counterpart here: the handle starts as null and the other methods do
// nothing.
Menu::Menu() noexcept : mid(nullptr) {}
void Menu::CreatePopUp() {}
void Menu::Destroy() noexcept {}
void Menu::Show(Point, const Window&) {}

// ---- platform services

ColourRGBA Platform::Chrome()
{
    const QColor c(Qt::gray);
    return ColourRGBA(c.red(), c.green(), c.blue(), 255);
}

ColourRGBA Platform::ChromeHighlight()
{
    const QColor c(Qt::lightGray);
    return ColourRGBA(c.red(), c.green(), c.blue(), 255);
}

const char* Platform::DefaultFont()
{
    // Static, so that the returned pointer stays valid after the call. The name is the one found
    // by the first call, even if the application font changes later.
    static const std::string name = QGuiApplication::font().family().toStdString();
    return name.c_str();
}

int Platform::DefaultFontSize()
{
    // pointSize gives -1 for a font sized in pixels, hence the fallback to 9.
    const int size = QGuiApplication::font().pointSize();
    return size > 0 ? size : 9;
}

unsigned int Platform::DoubleClickTime()
{
    return unsigned(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

void Platform::DebugDisplay(const char* s) noexcept
{
    QMessageLogger(__FILE__, __LINE__, Q_FUNC_INFO).warning("Scintilla: %s", s);
}

void Platform::DebugPrintf(const char* format, ...) noexcept
{
    char buffer[2000];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    DebugDisplay(buffer);
}

bool Platform::ShowAssertionPopUps(bool) noexcept
{
    return false;
}

// Only logs and returns, so execution goes on after a failed assertion; that is why GetPainter and
// SetPositionRelative test the pointer again after PLATFORM_ASSERT.
void Platform::Assert(const char* c, const char* file, int line) noexcept
{
    char buffer[2000];
    std::snprintf(buffer, sizeof buffer, "Assertion [%s] failed at %s %d\n", c, file, line);
    DebugDisplay(buffer);
}

} // namespace Scintilla::Internal
