#pragma once

// Clicks in the 3D view where a user would: on a pixel that shows the face
// of a body, found by picking the view as the mouse handler does.
#include "support/HandlePick.h"
#include "support/MainWindowDriver.h"

#include "qmlgui/ViewPick.h"

#include <QPointF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>
#include <vector>

namespace korvelle::test {

// The 3D view's mouse area: clicks there reach the mouse handler.
inline QQuickItem* StationViewArea()
{
    return FindByObjectName(QStringLiteral("ogreitemMouseArea"));
}

// The middle one of the view pixels (item coordinates, every third) whose
// pick satisfies `wanted`; (-1, -1) when none does.
inline QPointF ViewPixel(QQuickItem* view, const std::function<bool(const vtl::gui::ViewPick&)>& wanted)
{
    if (!view || !WaitForPicking())
        return {-1, -1};
    auto& picking = vtl::gui::ViewPicking::Get();
    std::vector<QPointF> hits;
    for (int y = 2; y < int(view->height()); y += 3)
        for (int x = 2; x < int(view->width()); x += 3)
            if (wanted(picking.pick(float(x), float(y))))
                hits.emplace_back(x, y);
    return hits.empty() ? QPointF(-1, -1) : hits[hits.size() / 2];
}

// A view pixel on face `faceIndex` of the body (any face when 0).
inline QPointF FacePixel(QQuickItem* view, unsigned bodyId, unsigned faceIndex = 0)
{
    return ViewPixel(view, [&](const vtl::gui::ViewPick& pick) {
        return pick.hit() && pick.id() == bodyId && pick.faceIndex != 0 &&
               (faceIndex == 0 || pick.faceIndex == faceIndex);
    });
}

// A left click of the mouse at that view pixel, after the pointer moved
// onto it as a hand moves it: the hover there snaps first.
inline bool ClickInView(QQuickItem* view, QPointF at, Qt::KeyboardModifiers modifiers = {})
{
    if (!view || at.x() < 0)
        return false;
    QQuickWindow* window = view->window();
    const QPoint pixel = view->mapToScene(at).toPoint();
    // The view takes its first move as the pointer's arrival: a second one hovers.
    QTest::mouseMove(window, pixel + QPoint(1, 1));
    Settle(2);
    QTest::mouseMove(window, pixel);
    Settle(2);
    QTest::mouseClick(window, Qt::LeftButton, modifiers, pixel);
    Settle(4);
    return true;
}

} // namespace korvelle::test
