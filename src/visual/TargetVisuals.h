#pragma once

#include "visual/DynamicLines.h"
#include "visual/PathGeometry.h"
#include "visual/Visual.h"

#include "rob/Pos.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Ogre {
class InstancedEntity;
}

namespace vtl::task {
class JointTargetDataItem;
class MoveInst;
} // namespace vtl::task

namespace vtl::visual {

// A polyline of preview points, optionally with the orange direction arrow
// on its first point.
class PolylineVisual : public Visual
{
public:
    PolylineVisual(unsigned id, const std::string& name, Visual* parent);
    ~PolylineVisual() override;
    void update() override;
    DynamicLines& getLines() { return lines; }

private:
    DynamicLines lines{RenderOpType::LineStrip};
};

Visual* CreatePolylineVisual(Visual* parent, std::vector<rob::PosTemplate<float>> points, bool withArrow);

// The small cone in the middle of a path leg: one instance of the shared
// "path_arrow_head" mesh.
class PathArrowVisual : public Visual
{
public:
    explicit PathArrowVisual(Visual* parent);
    ~PathArrowVisual() override;

    void setVisible(bool visible, bool recursive) override;
    void setScale(double x, double y, double z) override;
    Ogre::InstancedEntity* getEntity() const { return arrowEntity; }

private:
    Ogre::InstancedEntity* arrowEntity = nullptr;
};

// A target marker: one instance of the shared frame mesh, with a highlight
// and a selected instance made on first use and swapped in by visibility.
class InstanceFrameVisual : public Visual
{
public:
    InstanceFrameVisual(Visual* parent, unsigned id, const std::string& name, VisualType kind,
                        const std::string& materialName);
    ~InstanceFrameVisual() override;

    void setVisible(bool visible, bool recursive) override;
    void resetAppearance() override;
    void setSelected() override;
    void setHighlighted() override;
    void clearHighlightOrSelect() override;
    virtual void updateEntity(bool zAxisOnly);

    void setFrameSize(std::uint32_t size);
    float getFrameSize() const;

    Ogre::InstancedEntity* getEntity() const { return instancedEntity; }
    Ogre::InstancedEntity* getHighlightEntity() const { return highlightEntity; }
    Ogre::InstancedEntity* getSelectedEntity() const { return selectedEntity; }

private:
    Ogre::InstancedEntity* makeEntity(const std::string& manager, const std::string& material);
    void applyScale(Ogre::InstancedEntity* entity, float size) const;
    void show(Ogre::InstancedEntity* shown);

    std::string materialName;
    Ogre::InstancedEntity* instancedEntity = nullptr;
    Ogre::InstancedEntity* highlightEntity = nullptr;
    Ogre::InstancedEntity* selectedEntity = nullptr;
};

class RobtargetVisual : public InstanceFrameVisual
{
public:
    RobtargetVisual(Visual* parent, unsigned targetId);
    ~RobtargetVisual() override = default;

    // The marker of a registered target, registered under its id and posed.
    static RobtargetVisual* Build(Visual* parent, unsigned targetId);

    void preview() { resetAppearance(); }
    void cancelPreview() { resetAppearance(); }
};

class JointTargetVisual : public InstanceFrameVisual
{
public:
    JointTargetVisual(Visual* parent, unsigned targetId);
    ~JointTargetVisual() override = default;
};

Visual* CreateJointTargetVisual(Visual* parent, task::JointTargetDataItem* item);

// What a move's markers and leg arrow show, taken from the model on the
// thread that changes it: the render thread applies it later, when the move
// may be gone.
struct MoveMarkerState
{
    std::uint32_t moveId = 0;
    // The poses of the target and of the circle point, by their items' ids.
    std::vector<std::pair<std::uint32_t, rob::PoseTemplate<float>>> targetPoses;
    // The arrow of the leg from the previous move; none without such a leg.
    std::optional<ArrowPlacement> arrow;
};

MoveMarkerState TakeMoveMarkerState(task::MoveInst& move);

// What a move's visual is made of, taken on the thread that changes the
// model, as the path's lines are: the render thread builds from it alone
// and never reads the move.
struct MoveVisualData
{
    std::uint32_t moveId = 0;
    std::uint32_t targetId = 0;
    std::uint32_t circleId = 0; // 0: no circle point
    bool jointTarget = false;
    // The arrow of the leg from the given previous move.
    std::optional<ArrowPlacement> arrow;
};

MoveVisualData TakeMoveVisualData(const task::MoveInst& move, const task::MoveInst* previous);

// One move instruction: its target marker, its circle point's marker and
// the arrow mid-way from the previous target.
class MoveInstructionVisual : public Visual
{
public:
    MoveInstructionVisual(Visual* parent, const MoveVisualData& data);
    ~MoveInstructionVisual() override;

    void setVisible(bool visible, bool recursive) override;
    void resetAppearance() override;
    void setSelected() override;
    void setHighlighted() override;
    void clearHighlightOrSelect() override;

    void updateTargetMarkers();
    // On the thread that changes the model only.
    void updateFromInstruction(task::MoveInst* instruction);
    // Render thread: markers and arrow from the state alone.
    void updateFromState(const MoveMarkerState& state);

    InstanceFrameVisual* getTargetVisual() const { return targetVisual; }
    InstanceFrameVisual* getCircleVisual() const { return circleVisual; }
    PathArrowVisual* getArrowVisual() const { return arrowVisual; }

private:
    void deleteArrow();
    void deleteMarkers();
    void showArrow(const std::optional<ArrowPlacement>& placement);

    std::uint32_t targetId = 0;
    std::uint32_t circleId = 0;
    bool jointTarget = false;
    InstanceFrameVisual* targetVisual = nullptr;
    InstanceFrameVisual* circleVisual = nullptr;
    PathArrowVisual* arrowVisual = nullptr;
};

// Whether the leg from previous to instruction gets an arrow: both move to
// robot targets in the same work object.
bool SharesLeg(const task::MoveInst& previous, const task::MoveInst& instruction);

MoveInstructionVisual* CreateMoveInstructionVisual(Visual* parent, const MoveVisualData& data);

} // namespace vtl::visual
