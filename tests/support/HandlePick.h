#pragma once

// Where the 3D view shows a part of the drag handle, found by picking.
#include "selection/VisualSelection.h"
#include "support/SimulationJobs.h"
#include "visual/DragHandle.h"

#include <gtest/gtest.h>

#include <QPointF>
#include <QQuickItem>

#include <vector>

namespace korvelle::test {

// Waits until the picking trees show the frames drawn so far: they follow
// each frame on the simulation thread, so a job queued after them runs once
// they are done.
inline bool WaitForPicking() { return WaitForSimulationJobs(); }

// A view position (item coordinates) on that part of the drag handle, or
// (-1, -1) when none is in view.
inline QPointF HandlePart(QQuickItem* view, vtl::visual::DragHandle::HandleType type)
{
    if (!WaitForPicking())
        ADD_FAILURE() << "the picking trees were not rebuilt";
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
