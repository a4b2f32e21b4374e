#pragma once

#include "rob/Pose.h"

#include <QObject>

#include <cstdint>
#include <optional>
#include <vector>

namespace vtl::geometry {
class PointList;
}

namespace vtl::gui {

// Turns the broker's announcements about changed station data into work on
// the 3D scene. The handlers run on the emitting thread unless noted, and
// catch what the lookups throw: an emitter never sees the scene's errors.
class SceneProxy : public QObject
{
    Q_OBJECT
public:
    SceneProxy();

    // The render-task key of a mechanism's pose pass: a newer pass replaces
    // the one still waiting.
    static std::uint64_t MechanismPoseKey(unsigned mechanismId) { return (std::uint64_t(mechanismId) << 32) | 1; }
    // Where an object moved below `newParentId` hangs in the scene: 0 (the
    // root) below the station logic; none for a smart component without a
    // visual.
    static std::optional<unsigned> ReparentTarget(unsigned objectId, unsigned newParentId);

    void onUpdateTarget(uint targetId);
    void onUpdateMechanismPose(uint id);

private:
    void onTooldataRemoved(uint tooldataId, uint parentId);
    void onSetVisualPose(uint id, const rob::Pose& pose);
    void onCollisionHighlightChanged(const std::vector<uint>& addedIds, const std::vector<uint>& removedIds);
    void onLayoutObjectMoved(uint objectId, uint oldParentId, uint newParentId);
};

// Switches the picking service's selection line off while a simulation runs.
class SelectionProxy : public QObject
{
    Q_OBJECT
public:
    SelectionProxy();

private:
    void setSelectionLineEnabled(bool enabled);
};

} // namespace vtl::gui
