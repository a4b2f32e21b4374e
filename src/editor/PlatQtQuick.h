/*
 * Implements the text engine's platform interfaces with Qt types: the engine holds fonts, surfaces
 * and list boxes through their base classes and reaches this code by virtual calls. A surface
 * pairs a paint device with a painter and records separately whether it owns each one. It needs a
 * device, from an Init overload or the pixmap constructor, before anything is drawn through
 * GetPainter(). The free functions at the end translate colours, rectangles and character sets
 * between the two sides.
 */
#pragma once

// The text engine's platform layer on Qt Quick: drawing surfaces and fonts on
// QPainter and QFont, windows over Qt Quick items, an inert list box, and the
// platform services.

#include "editor/ScintillaEngine.h"

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QRect>
#include <QRectF>

// Only pointers to these two appear below, so declarations are enough; code that draws through
// them needs the full Qt headers.
class QPaintDevice;
class QPainter;

namespace Scintilla::Internal {

// The engine passes text calls a font and raw bytes, so the character set travels with the font to
// tell how those bytes are to be decoded. The QFont is owned here and goes away with this object.
class FontAndCharacterSet : public Font {
public:
    explicit FontAndCharacterSet(const FontParameters& fp);

    Scintilla::CharacterSet characterSet;
    std::unique_ptr<QFont> font;
};

class SurfaceImpl : public Surface {
public:
    // Starts with no device and no painter, so an Init overload has to run before the first
    // drawing call.
    SurfaceImpl() noexcept = default;
    // A pixmap surface; a dimension of 0 or less becomes 1.
    SurfaceImpl(int width, int height, SurfaceMode mode);
    ~SurfaceImpl() noexcept override;

    // The engine uses this overload when it needs a surface for measuring and has no drawing
    // target at hand; the next one also receives the target to draw on.
    void Init(WindowID wid) override;
    void Init(SurfaceID sid, WindowID wid) override;
    // The caller owns the returned surface. The engine draws into such pixmaps off screen and then
    // transfers them with Copy().
    std::unique_ptr<Surface> AllocatePixMap(int width, int height) override;
    void SetMode(SurfaceMode mode) override;
    void Release() noexcept override;
    int SupportsFeature(Scintilla::Supports feature) noexcept override;
    bool Initialised() override;
    int LogPixelsY() override;
    int PixelDivisions() override;
    int DeviceHeightFont(int points) override;
    void LineDraw(Point start, Point end, Stroke stroke) override;
    void PolyLine(const Point* pts, size_t npts, Stroke stroke) override;
    void Polygon(const Point* pts, size_t npts, FillStroke fillStroke) override;
    void RectangleDraw(PRectangle rc, FillStroke fillStroke) override;
    void RectangleFrame(PRectangle rc, Stroke stroke) override;
    void FillRectangle(PRectangle rc, Fill fill) override;
    void FillRectangleAligned(PRectangle rc, Fill fill) override;
    void FillRectangle(PRectangle rc, Surface& surfacePattern) override;
    void RoundedRectangle(PRectangle rc, FillStroke fillStroke) override;
    void AlphaRectangle(PRectangle rc, XYPOSITION cornerSize, FillStroke fillStroke) override;
    void GradientRectangle(PRectangle rc, const std::vector<ColourStop>& stops, GradientOptions options) override;
    void DrawRGBAImage(PRectangle rc, int width, int height, const unsigned char* pixelsImage) override;
    void Ellipse(PRectangle rc, FillStroke fillStroke) override;
    void Stadium(PRectangle rc, FillStroke fillStroke, Ends ends) override;
    void Copy(PRectangle rc, Point from, Surface& surfaceSource) override;
    std::unique_ptr<IScreenLineLayout> Layout(const IScreenLine* screenLine) override;
    // ybase is the y of the text's baseline, not the top of rc; rc is the area the background
    // covers.
    void DrawTextNoClip(PRectangle rc, const Font* font, XYPOSITION ybase, std::string_view text, ColourRGBA fore,
                        ColourRGBA back) override;
    void DrawTextClipped(PRectangle rc, const Font* font, XYPOSITION ybase, std::string_view text, ColourRGBA fore,
                         ColourRGBA back) override;
    void DrawTextTransparent(PRectangle rc, const Font* font, XYPOSITION ybase, std::string_view text,
                             ColourRGBA fore) override;
    // The caller supplies one entry in positions per byte of text, not per character. Each entry
    // is the right edge of the character that byte belongs to: for UTF-8 "aé" with widths 7 and 8
    // the three entries are 7, 15 and 15.
    void MeasureWidths(const Font* font, std::string_view text, XYPOSITION* positions) override;
    XYPOSITION WidthText(const Font* font, std::string_view text) override;
    // The UTF8 variants take UTF-8 bytes whatever character set the font carries.
    void DrawTextNoClipUTF8(PRectangle rc, const Font* font, XYPOSITION ybase, std::string_view text, ColourRGBA fore,
                            ColourRGBA back) override;
    void DrawTextClippedUTF8(PRectangle rc, const Font* font, XYPOSITION ybase, std::string_view text, ColourRGBA fore,
                             ColourRGBA back) override;
    void DrawTextTransparentUTF8(PRectangle rc, const Font* font, XYPOSITION ybase, std::string_view text,
                                 ColourRGBA fore) override;
    void MeasureWidthsUTF8(const Font* font, std::string_view text, XYPOSITION* positions) override;
    XYPOSITION WidthTextUTF8(const Font* font, std::string_view text) override;
    XYPOSITION Ascent(const Font* font) override;
    XYPOSITION Descent(const Font* font) override;
    XYPOSITION InternalLeading(const Font* font) override;
    XYPOSITION Height(const Font* font) override;
    XYPOSITION AverageCharWidth(const Font* font) override;
    // Calls nest and must be paired with PopClip(); a missing pop leaves later drawing confined to
    // rc.
    void SetClip(PRectangle rc) override;
    void PopClip() override;
    void FlushCachedState() override;
    void FlushDrawing() override;

    QPaintDevice* GetPaintDevice() const noexcept { return device; }
    // The painter to draw with, made or borrowed on first use; needs a device.
    QPainter* GetPainter();

private:
    // back is a pointer because the transparent variants have no background colour to pass.
    void drawText(PRectangle rc, const Font* font, XYPOSITION ybase, const QString& text, ColourRGBA fore,
                  const ColourRGBA* back);
    // Needs both forms of the text: Qt measures UTF-16 units, while the engine wants a position
    // for each byte. The counts differ: a character of four UTF-8 bytes is two units in the
    // QString.
    void measure(const Font* font, const QString& text, std::string_view bytes, bool utf8, XYPOSITION* positions);

    QPaintDevice* device = nullptr;
    QPainter* painter = nullptr;
    // Tells a device the surface must delete from one that belongs to somebody else and must be
    // left alone.
    bool ownsDevice = false;
    // An owned painter has to go before an owned device, because Qt requires painting to end
    // before its device is destroyed.
    bool ownsPainter = false;
    SurfaceMode mode;
};

// The inert list box: the engine's auto-completion asks for a list box and
// calls into it on every button-down and Escape; this one holds no window and
// shows nothing.
class ListBoxImpl : public ListBox {
public:
    void SetFont(const Font*) override {}
    void Create(Window&, int, Point, int, bool, Scintilla::Technology) override {}
    void SetAverageCharWidth(int) override {}
    // The row count is stored so that the getter returns what the engine last set, although no
    // rows are shown.
    void SetVisibleRows(int rows) override { visibleRows = rows; }
    int GetVisibleRows() const override { return visibleRows; }
    PRectangle GetDesiredRect() override { return PRectangle(); }
    int CaretFromEdge() override { return 0; }
    void Clear() noexcept override {}
    void Append(char*, int) override {}
    // Zero items here and -1 from GetSelection() and Find() agree with each other: the engine sees
    // an empty list with nothing selected.
    int Length() override { return 0; }
    void Select(int) override {}
    int GetSelection() override { return -1; }
    int Find(const char*) override { return -1; }
    std::string GetValue(int) override { return {}; }
    void RegisterImage(int, const char*) override {}
    void RegisterRGBAImage(int, int, int, const unsigned char*) override {}
    void ClearRegisteredImages() override {}
    void SetDelegate(IListBoxDelegate*) override {}
    void SetList(const char*, char, char) override {}
    void SetOptions(ListOptions) override {}

private:
    int visibleRows = 5;
};

// Qt's name of the engine's character set (documents here are always UTF-8,
// for which the name is "UTF-8").
const char* CharacterSetName(Scintilla::CharacterSet characterSet, int codePage);

QColor QColorFromColourRGBA(ColourRGBA colour);
// PRectangle stores right and bottom edges, QRectF a width and height: edges 10 and 25 correspond
// to x 10 and width 15.
QRectF QRectFFromPRect(PRectangle rc);
QRect QRectFromPRect(PRectangle rc);
// QRect::right() is left + width - 1, whereas the engine's right edge is exclusive: x 10 with
// width 15 has right() 24 but an engine edge of 25.
PRectangle PRectFromQRect(const QRect& rc);

} // namespace Scintilla::Internal
