#pragma once

#include "visual/PathGeometry.h"
#include "visual/Visual.h"
#include "visual/Visuals.h"

#include "rob/Color.h"
#include "rob/Pos.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Ogre {
class ManualObject;
}

namespace vtl::task {
class MoveInst;
class Path;
} // namespace vtl::task

namespace vtl::visual {

class Scene;

// Reads the task now, on the thread that changes it: the work returned builds
// its visuals on the render thread, skipping objects gone by then.
std::function<void()> PrepareTaskVisuals(Scene& scene, std::uint32_t taskId);

// One line of a path, hung under the object frame of its work object:
// dashes for a run of joint moves, a strip otherwise. Not pickable.
class PathLineVisual : public LineVisual
{
public:
    PathLineVisual(Visual* parent, int jointMove);
    ~PathLineVisual() override;

    void addSegment(task::MoveInst* previous, task::MoveInst* current);
    void addPoints(const std::vector<rob::PosTemplate<float>>& points);
    DynamicLines* ensureLine();
    DynamicLines* getLine() const { return line; }
    bool isJointMove() const { return jointMove != 0; }

    // The line visual with this id while it exists; null once it is gone
    // (for instance deleted together with its object frame).
    static PathLineVisual* Find(unsigned id);

private:
    int jointMove = 0;
    DynamicLines* line = nullptr;
};

void FinishPathLineVisual(Visual* visual);

// A path of a task: owns its line visuals and forwards appearance and
// visibility to its move instructions' visuals and its lines.
class PathVisual : public Visual
{
public:
    PathVisual(Visual* parent, task::Path* path);
    ~PathVisual() override;

    void setVisible(bool visible, bool recursive) override;
    void resetAppearance() override;
    void setSelected() override;
    void setHighlighted() override;
    void clearHighlightOrSelect() override;

    // Render thread. Draws the runs taken from the model on the GUI thread
    // when the work was posted; the path itself is not read.
    void buildPathLines(const std::vector<PathLineRun>& runs);
    // The runs of the path as it is now; render thread only while the GUI
    // thread cannot change the path (building a task's visuals on load).
    void buildPathLines();
    // The line visuals that still exist, in run order.
    std::vector<PathLineVisual*> getLineVisuals() const;
    task::Path* getPath() const { return path; }

private:
    void deleteLines();
    template <typename F>
    void forInstructionsAndLines(bool skipActions, F&& f);

    task::Path* path = nullptr;
    std::vector<unsigned> lineIds;
};

void CreatePathVisual(task::Path* path);
void CreatePathVisual(task::Path* path, const std::vector<PathLineRun>& runs);

// The tool centre point of a tool data item as a frame.
class TcpVisual : public FrameVisual
{
public:
    TcpVisual(Visual* parent, sdf::SdfNode* toolData);
    ~TcpVisual() override = default;
};

TcpVisual* CreateTcpVisual(Visual* parent, sdf::SdfNode* toolData);

// The way a tool centre point travelled: one growing strip in the points'
// colours. One exists at a time (its manual object's name is fixed).
class TcpTraceVisual : public Visual
{
public:
    explicit TcpTraceVisual(Visual* parent);
    ~TcpTraceVisual() override;

    void addColorPoint(const rob::PosTemplate<double>& position, const rob::ColorTemplate<float>& color);
    void update() override;
    void clear();
    std::size_t pointCount() const { return points.size(); }
    Ogre::ManualObject* getManualObject() const { return manual; }

private:
    Ogre::ManualObject* manual = nullptr;
    std::vector<std::pair<rob::PosTemplate<double>, rob::ColorTemplate<float>>> points;
};

// A work object: its user frame and, nested in it, its object frame, which
// is registered under the object frame's id (move instructions hang there).
class WObjVisual : public Visual
{
public:
    WObjVisual(Visual* parent, sdf::SdfNode* wobj);

    void update() override;
    void resetAppearance() override;
    void setSelected() override;
    void setHighlighted() override;

    FrameVisual* getUFrameVisual() const { return uframeVisual; }
    FrameVisual* getOFrameVisual() const { return oframeVisual; }

private:
    sdf::SdfNode* wobjNode = nullptr;
    FrameVisual* uframeVisual = nullptr;
    FrameVisual* oframeVisual = nullptr;
};

WObjVisual* CreateWObjVisual(Visual* parent, sdf::SdfNode* wobj);

} // namespace vtl::visual
