#pragma once

// Looking at what the 3D view of the main window shows: world points to
// pixels, coloured pixels near a place, and frames until picking is current.

#include "MainWindow.h"

#include "selection/CameraSnapshot.h"
#include "selection/VisualSelection.h"

#include "rob/Pos.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRect>
#include <QTest>

#include <cmath>
#include <functional>
#include <stdexcept>

namespace visualtest {

using PixelTest = std::function<bool(const QColor&)>;

inline void saveShot(const QImage& image, const char* name)
{
    if (const QByteArray shots = qgetenv("KORVELLE_SCREENSHOT_DIR"); !shots.isEmpty())
        image.save(QString::fromLocal8Bit(shots) + QLatin1Char('/') + QLatin1String(name));
}

// The viewport pixel where a world point shows (origin top left).
inline QPointF viewportPixel(const vtl::rob::PosTemplate<float>& p)
{
    const auto snapshot = vtl::selection::CameraSnapshot::Current();
    if (!snapshot)
        throw std::runtime_error("no camera snapshot");
    const auto clip = snapshot->project(p);
    return {(clip[0] / clip[3] * 0.5 + 0.5) * snapshot->width, (0.5 - clip[1] / clip[3] * 0.5) * snapshot->height};
}

// The window pixel of a world point.
inline QPointF windowPixel(const vtl::rob::PosTemplate<float>& p)
{
    const QPointF at = viewportPixel(p) / MainWindow()->devicePixelRatio();
    return ViewItem()->mapToScene(at);
}

// The box of the pixels within `radius` of `centre` that pass the test.
inline QRect extentNear(const QImage& image, QPointF centre, int radius, const PixelTest& test)
{
    QRect box;
    const QRect area = QRect(centre.toPoint() - QPoint(radius, radius), QSize(2 * radius, 2 * radius))
                           .intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixelColor(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

inline double diagonal(const QRect& box) { return std::hypot(box.width(), box.height()); }

// Frames until the picking trees are rebuilt and the snapshot is current.
inline QImage settlePicking()
{
    Settle();
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            ViewItem()->update();
            return !vtl::selection::VisualSelection::Get()->isDirty();
        },
        10000));
    return Settle();
}

} // namespace visualtest
