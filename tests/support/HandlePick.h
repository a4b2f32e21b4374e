#pragma once

// Where the 3D view shows a part of the drag handle, found by picking.
#include "selection/VisualSelection.h"
#include "simulation/Simulation.h"
#include "visual/DragHandle.h"

#include <QPointF>
#include <QQuickItem>
#include <QTest>

#include <atomic>
#include <memory>
#include <vector>

namespace korvelle::test {

// Waits until the picking trees show the frames drawn so far: they follow
// each frame on the simulation thread, and a job queued after them runs once
// they are done. The events meanwhile are processed.
inline bool WaitForPicking()
{
    auto ran = std::make_shared<std::atomic<bool>>(false);
    vtl::simulation::Simulation::inst()->addJob([ran] { *ran = true; });
    return QTest::qWaitFor([ran] { return ran->load(); }, 10000);
}

// A view position (item coordinates) on that part of the drag handle, or
// (-1, -1) when none is in view.
inline QPointF HandlePart(QQuickItem* view, vtl::visual::DragHandle::HandleType type)
{
    WaitForPicking();
    auto* handle = vtl::visual::DragHandle::Get();
    auto* picking = vtl::selection::VisualSelection::Get();
    std::vector<QPointF> hits;
    for (int y = 2; y < int(view->height()); y += 3)
        for (int x = 2; x < int(view->width()); x += 3) {
            const auto result = picking->select(float(x), float(y));
            if (result.hit && result.visual && handle->getHandleType(result.visual) == type)
                hits.emplace_back(x, y);
        }
    if (hits.empty())
        return {-1, -1};
    return hits[hits.size() / 2];
}

} // namespace korvelle::test
