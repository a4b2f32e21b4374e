/*
 * Checks the Qt side of the editor's platform layer against real Qt objects: surfaces that draw
 * and measure, fonts, windows wrapped around a QQuickItem, a list box and some platform calls.
 * Fonts, pixmaps and the screen need a QGuiApplication, which has to exist before these tests run.
 * Two tests change process-wide state, the message handler and the application font, and put the
 * old value back before they end. The others work on local objects, so the tests do not depend on
 * their order.
 */
#include "editor/PlatQtQuick.h"
#include "editor/ScintillaItem.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QQuickItem>
#include <QScreen>

#include <array>
#include <string>
#include <vector>

using namespace Scintilla::Internal;

namespace {

std::vector<std::string> gMessages;

// Qt takes a plain function pointer as its message handler, so the captured text has to go to a
// namespace-scope vector.
void captureMessages(QtMsgType, const QMessageLogContext&, const QString& message)
{
    gMessages.push_back(message.toStdString());
}

FontParameters monoFont(Scintilla::FontWeight weight = Scintilla::FontWeight::Normal)
{
    return FontParameters("DejaVu Sans Mono", 12, weight);
}

} // namespace

TEST(Surface, PixmapSizesAreAtLeastOnePixel)
{
    // A row holds the width and height asked for, then the size expected. The sides are raised to
    // 1 independently: 0 by 5 becomes 1 by 5, and -3 by 0 becomes 1 by 1.
    for (auto [w, h, ew, eh] : std::vector<std::array<int, 4>>{{0, 5, 1, 5}, {-3, 0, 1, 1}, {7, 4, 7, 4}}) {
        SurfaceImpl surface(w, h, SurfaceMode());
        auto* pixmap = dynamic_cast<QPixmap*>(surface.GetPaintDevice());
        ASSERT_NE(pixmap, nullptr);
        EXPECT_EQ(pixmap->size(), QSize(ew, eh)) << w << "x" << h;
        EXPECT_TRUE(surface.Initialised());
    }
    // A default-constructed surface has no paint device, yet the tests below still measure text
    // with one.
    SurfaceImpl measuring;
    EXPECT_FALSE(measuring.Initialised());
}

TEST(Surface, SupportsFeatureTable)
{
    SurfaceImpl surface;
    for (int feature : {0, 2, 3, 4})
        EXPECT_EQ(surface.SupportsFeature(static_cast<Scintilla::Supports>(feature)), 1) << feature;
    for (int feature : {1, 5, 6, 99})
        EXPECT_EQ(surface.SupportsFeature(static_cast<Scintilla::Supports>(feature)), 0) << feature;
}

TEST(Surface, FontMetricsWithoutDevice)
{
    auto font = Font::Allocate(monoFont());
    SurfaceImpl surface;
    EXPECT_EQ(surface.DeviceHeightFont(10), 10);
    EXPECT_EQ(surface.InternalLeading(font.get()), 0);
    const auto* qfont = dynamic_cast<FontAndCharacterSet*>(font.get())->font.get();
    // The surface reports one unit more than Qt's own descent for the same font.
    EXPECT_DOUBLE_EQ(surface.Descent(font.get()), QFontMetricsF(*qfont).descent() + 1);
    EXPECT_GT(surface.WidthTextUTF8(font.get(), "MODULE"), surface.WidthTextUTF8(font.get(), "M"));
}

TEST(Font, WeightAboveFiveHundredIsBold)
{
    // The limit is exclusive: 500 is still normal and 501 is the first bold weight.
    auto normal = Font::Allocate(monoFont(static_cast<Scintilla::FontWeight>(500)));
    auto bold = Font::Allocate(monoFont(static_cast<Scintilla::FontWeight>(501)));
    EXPECT_FALSE(dynamic_cast<FontAndCharacterSet*>(normal.get())->font->bold());
    EXPECT_TRUE(dynamic_cast<FontAndCharacterSet*>(bold.get())->font->bold());
}

TEST(Surface, MeasureWidthsGivesEveryByteOfACharacterOnePosition)
{
    auto font = Font::Allocate(monoFont());
    SurfaceImpl surface;
    surface.SetMode(SurfaceMode(SC_CP_UTF8, false));
    // By byte index: a is 0, the four-byte character is 1 to 4, é is 5 and 6, z is 7. Positions
    // therefore rise at 1, 5 and 7 and repeat in between.
    const std::string text = "a\xF0\x9F\x98\x80\xC3\xA9z"; // a, U+1F600, é, z
    std::vector<XYPOSITION> positions(text.size(), -1);
    surface.MeasureWidths(font.get(), text, positions.data());
    EXPECT_GT(positions[1], positions[0]);
    for (int i = 2; i <= 4; ++i)
        EXPECT_EQ(positions[i], positions[1]) << i;
    EXPECT_GT(positions[5], positions[4]);
    EXPECT_EQ(positions[6], positions[5]);
    EXPECT_GT(positions[7], positions[6]);

    // A truncated sequence at the end repeats the last position written.
    const std::string cut = "ab\xF0\x9F";
    std::vector<XYPOSITION> cutPositions(cut.size(), -1);
    surface.MeasureWidthsUTF8(font.get(), cut, cutPositions.data());
    EXPECT_EQ(cutPositions[3], cutPositions[2]);

    // Without a font nothing is written, so the -1 fillers must survive.
    std::vector<XYPOSITION> untouched(3, -1);
    surface.MeasureWidths(nullptr, "abc", untouched.data());
    EXPECT_EQ(untouched, std::vector<XYPOSITION>(3, -1));
}

TEST(Surface, DrawRGBAImageKeepsChannelsAndTruncatesTheOrigin)
{
    QImage target(3, 3, QImage::Format_ARGB32);
    // A new QImage has undefined pixels; the alpha check at (2, 2) needs a known start.
    target.fill(Qt::transparent);
    {
        // The inner block destroys the surface before the target's pixels are read.
        SurfaceImpl surface;
        surface.Init(&target, nullptr);
        const unsigned char pixel[4] = {10, 20, 30, 40};
        // The origin 1.9 is cut to 1, so the single source pixel lands on (1, 1) although the
        // rectangle is about 28 units wide.
        surface.DrawRGBAImage(PRectangle(1.9, 1.9, 30, 30), 1, 1, pixel);
    }
    EXPECT_EQ(target.pixelColor(1, 1), QColor(10, 20, 30, 40));
    EXPECT_EQ(target.pixelColor(2, 2).alpha(), 0) << "the image is not scaled to the rectangle";
}

TEST(Platform, AssertLogsAndReturns)
{
    gMessages.clear();
    const auto previous = qInstallMessageHandler(captureMessages);
    Platform::Assert("e", "f.cxx", 12);
    // Restored before the checks, because a failing ASSERT leaves the test at once and would keep
    // the capturing handler installed.
    qInstallMessageHandler(previous);
    ASSERT_EQ(gMessages.size(), 1u);
    EXPECT_EQ(gMessages[0], "Scintilla: Assertion [e] failed at f.cxx 12\n");
    EXPECT_FALSE(Platform::ShowAssertionPopUps(true));
}

TEST(Platform, DefaultFontSizeForAPixelSizedFontIsNine)
{
    const QFont saved = QGuiApplication::font();
    QFont pixelFont = saved;
    // A font sized in pixels has a point size of -1 in Qt, so there is no point size to report and
    // 9 is the fallback.
    pixelFont.setPixelSize(13);
    QGuiApplication::setFont(pixelFont);
    EXPECT_EQ(Platform::DefaultFontSize(), 9);
    QFont pointFont = saved;
    pointFont.setPointSize(11);
    QGuiApplication::setFont(pointFont);
    EXPECT_EQ(Platform::DefaultFontSize(), 11);
    QGuiApplication::setFont(saved);
}

TEST(Window, PositionWithAndWithoutAnItem)
{
    Window none;
    EXPECT_EQ(none.GetPosition(), PRectangle(0, 0, 1000, 1000));
    QQuickItem item;
    item.setPosition(QPointF(30, 40));
    item.setSize(QSizeF(640, 480));
    Window window;
    window = &item;
    // Only the item's size is reported, with the origin at 0, 0; its own position of 30, 40 does
    // not show.
    EXPECT_EQ(window.GetPosition(), PRectangle(0, 0, 640, 480));
    window.SetPosition(PRectangle(1, 2, 3, 4));
    EXPECT_EQ(item.position(), QPointF(30, 40));
}

TEST(Window, CursorShapesAndTheLastCursorIsSetOnce)
{
    const std::vector<std::pair<Window::Cursor, Qt::CursorShape>> table = {
        {Window::Cursor::text, Qt::IBeamCursor},          {Window::Cursor::up, Qt::UpArrowCursor},
        {Window::Cursor::wait, Qt::WaitCursor},           {Window::Cursor::horizontal, Qt::SizeHorCursor},
        {Window::Cursor::vertical, Qt::SizeVerCursor},    {Window::Cursor::hand, Qt::PointingHandCursor},
        {Window::Cursor::reverseArrow, Qt::ArrowCursor},  {Window::Cursor::arrow, Qt::ArrowCursor},
    };
    QQuickItem item;
    Window window;
    window = &item;
    for (auto [cursor, shape] : table) {
        // The blank shape is not in the table, so a shape left by the row before cannot pass. The
        // last two rows both expect the arrow and would otherwise hide a missed call.
        item.setCursor(QCursor(Qt::BlankCursor));
        window = &item; // forgets the last cursor
        window.SetCursor(cursor);
        EXPECT_EQ(item.cursor().shape(), shape) << int(cursor);
    }
    window.SetCursor(Window::Cursor::hand);
    // Changed behind the window's back, so a second request for the hand would show if it reached
    // the item.
    item.setCursor(QCursor(Qt::BlankCursor));
    window.SetCursor(Window::Cursor::hand);
    EXPECT_EQ(item.cursor().shape(), Qt::BlankCursor) << "the same cursor again is not set";

    QQuickItem fresh;
    fresh.setCursor(QCursor(Qt::BlankCursor));
    Window freshWindow;
    freshWindow = &fresh;
    freshWindow.SetCursor(Window::Cursor::invalid);
    EXPECT_EQ(fresh.cursor().shape(), Qt::BlankCursor);
}

TEST(Window, SetPositionRelativeKeepsTheRectangleOnScreen)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect desk = screen->availableGeometry();
    QQuickItem anchor;
    Window relative;
    relative = &anchor;
    QQuickItem popup;
    Window window;
    window = &popup;

    // The rectangle starts 100 short of the right edge and is 300 wide, so it has to move left. On
    // a desk from 0 to 1919 it would start at 1820 and ends up at 1619.
    const double left = desk.left() + desk.width() - 100;
    window.SetPositionRelative(PRectangle(left, desk.top() + 10, left + 300, desk.top() + 60), &relative);
    EXPECT_EQ(popup.x(), desk.right() - 300);
    EXPECT_EQ(popup.size(), QSizeF(300, 50));

    // Aligning the right edge would push the left one off the desk, so the left edge wins when the
    // width does not fit.
    const double wide = desk.width() + 50;
    window.SetPositionRelative(PRectangle(desk.left() + 20, desk.top(), desk.left() + 20 + wide, desk.top() + 20),
                               &relative);
    EXPECT_EQ(popup.x(), desk.left());

    window.SetPositionRelative(PRectangle(desk.left() + 5, desk.bottom() - 5, desk.left() + 55, desk.bottom() + 45),
                               &relative);
    EXPECT_EQ(popup.y(), desk.bottom() - 50);
}

TEST(ListBox, IsInert)
{
    auto listBox = ListBox::Allocate();
    ASSERT_NE(listBox, nullptr);
    EXPECT_FALSE(listBox->Created());
    listBox->Show(true);
    listBox->Clear();
    EXPECT_EQ(listBox->Length(), 0);
    EXPECT_EQ(listBox->GetSelection(), -1);
}
