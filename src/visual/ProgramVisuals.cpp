/*
 * Builds and updates the scene visuals of a robot program: path lines, tool centre point frames,
 * the trace a tool centre point leaves, and work object frames. A path's lines hang under object
 * frames rather than under the path, so PathVisual keeps only their ids and resolves them through
 * PathLineVisual::Find each time it deletes, finishes or recolours them. Instruction visuals are
 * likewise looked up in the scene by id. The Create functions allocate a visual, register it with
 * the scene and then fill or pose it.
 */
#include "visual/ProgramVisuals.h"

#include "visual/FloatPose.h"
#include "visual/PathGeometry.h"
#include "visual/Scene.h"

#include "sdformat/SdfManager.h"
#include "sdformat/SdfNode.h"
#include "selection/VisualSelection.h"
#include "task/MoveInst.h"
#include "task/Path.h"
#include "task/WObjDataItem.h"

#include <Ogre.h>

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace vtl::visual {

namespace {

// Path lines hang under object frames and may go with them; the path keeps
// their ids and asks here whether they still exist. Render thread only.
std::unordered_map<unsigned, PathLineVisual*>& livePathLines()
{
    static std::unordered_map<unsigned, PathLineVisual*> lines;
    return lines;
}

} // namespace

// ---------------------------------------------------------------- path lines

PathLineVisual::PathLineVisual(Visual* parent, int joint) : LineVisual("PathLine_", parent), jointMove(joint)
{
    // The base constructor has set id by now. The destructor erases by the same id, so it must not
    // change while the line lives, or a dangling pointer would stay in the map.
    livePathLines()[id] = this;
}

PathLineVisual::~PathLineVisual() { livePathLines().erase(id); }

PathLineVisual* PathLineVisual::Find(unsigned lineId)
{
    auto it = livePathLines().find(lineId);
    return it == livePathLines().end() ? nullptr : it->second;
}

DynamicLines* PathLineVisual::ensureLine()
{
    // The operation is fixed when the first point arrives: a list draws points 0-1, 2-3 and so on
    // as separate dashes, a strip joins them all. A visual that never gets a point keeps a null
    // line.
    if (!line)
        line = createDynamicLine(jointMove ? RenderOpType::LineList : RenderOpType::LineStrip);
    return line;
}

void PathLineVisual::addPoints(const std::vector<rob::PosTemplate<float>>& points)
{
    // Leaving before ensureLine() means an empty run creates no line object.
    if (points.empty())
        return;
    DynamicLines* target = ensureLine();
    for (const auto& p : points)
        target->addPoint(p.x, p.y, p.z);
}

void PathLineVisual::addSegment(task::MoveInst* previous, task::MoveInst* current)
{
    // A strip goes on from the last point it holds: a stand-in for that point
    // tells the segment so, and only what follows it is added.
    std::vector<rob::PosTemplate<float>> points;
    if (line && line->getNumPoints() > 0)
        points.push_back({0, 0, 0});
    const std::size_t before = points.size();
    AppendPathSegment(points, jointMove != 0, *previous, *current);
    addPoints({points.begin() + std::ptrdiff_t(before), points.end()});
}

void FinishPathLineVisual(Visual* visual)
{
    // The cast is unchecked, so callers must pass a PathLineVisual. Its line may still be null
    // when its run had no points; the materials are set either way.
    auto* lineVisual = static_cast<PathLineVisual*>(visual);
    if (DynamicLines* line = lineVisual->getLine())
        line->update();
    lineVisual->setMaterial("PathLine", "PathLineSelected", "PathLineHighlighted");
}

// ---------------------------------------------------------------- path

PathVisual::PathVisual(Visual* parent, task::Path* shown)
    : Visual(shown->getId(), "Path_" + std::to_string(shown->getId()), parent), path(shown)
{
    type = VisualType::Path;
}

PathVisual::~PathVisual() { deleteLines(); }

void PathVisual::deleteLines()
{
    // The loop walks the ids and not the map, so a line erasing its own map entry on destruction
    // does not disturb it. Ids of lines that already went with their object frame resolve to null
    // and are skipped.
    for (unsigned lineId : lineIds)
        if (PathLineVisual* line = PathLineVisual::Find(lineId))
            Scene::Get()->deleteVisual(line);
    lineIds.clear();
}

std::vector<PathLineVisual*> PathVisual::getLineVisuals() const
{
    std::vector<PathLineVisual*> lines;
    for (unsigned lineId : lineIds)
        if (PathLineVisual* line = PathLineVisual::Find(lineId))
            lines.push_back(line);
    return lines;
}

void PathVisual::buildPathLines()
{
    buildPathLines(BuildPathLineRuns(path->getMoveInstructions()));
}

void PathVisual::buildPathLines(const std::vector<PathLineRun>& runs)
{
    // The old lines go before the setting is looked at, so a rebuild with drawSegVisual off leaves
    // the path without lines, and a repeated build does not stack a second set.
    deleteLines();
    if (!Scene::Get()->getSettings().drawSegVisual)
        return;
    Scene* scene = Scene::Get();
    for (const PathLineRun& run : runs) {
        // A work object without its visual has nowhere to hang the line.
        if (!scene->HasVisual(run.oframeId))
            continue;
        auto* line = new PathLineVisual(scene->GetVisual(run.oframeId), run.jointMove ? 1 : 0);
        lineIds.push_back(line->getId());
        line->addPoints(run.points);
    }
    // Finishing is a second pass over the lines just made, once each holds all its points.
    for (PathLineVisual* line : getLineVisuals())
        FinishPathLineVisual(line);
}

// Calls f on the visuals of chosen children, then on the lines that still exist. With skipActions
// every child but action instructions is taken; without it only move instructions are. A child
// that is neither therefore follows visibility but not selection or highlighting. Children without
// a visual are passed over.
template <typename F>
void PathVisual::forInstructionsAndLines(bool skipActions, F&& f)
{
    Scene* scene = Scene::Get();
    for (sdf::SdfObject* child : path->getChildren()) {
        const bool wanted = skipActions ? !child->isType(sdf::ObjectType::ActionInst)
                                        : child->asType(sdf::ObjectType::MoveInst);
        if (wanted && scene->HasVisual(child->getId()))
            f(scene->GetVisual(child->getId()));
    }
    for (PathLineVisual* line : getLineVisuals())
        f(line);
}

// The recursive argument is ignored: the path passes false on and reaches its instructions and
// lines one by one, since its lines are not its child nodes.
void PathVisual::setVisible(bool show, bool)
{
    Visual::setVisible(show, false);
    forInstructionsAndLines(true, [show](Visual* v) { v->setVisible(show, false); });
}

void PathVisual::resetAppearance()
{
    forInstructionsAndLines(false, [](Visual* v) { v->resetAppearance(); });
}

void PathVisual::setSelected()
{
    forInstructionsAndLines(false, [](Visual* v) { v->setSelected(); });
}

void PathVisual::setHighlighted()
{
    forInstructionsAndLines(false, [](Visual* v) { v->setHighlighted(); });
}

void PathVisual::clearHighlightOrSelect()
{
    forInstructionsAndLines(false, [](Visual* v) { v->clearHighlightOrSelect(); });
}

// Reads the path's move instructions during the call, so the path must not change meanwhile. The
// other overload works from runs collected earlier.
void CreatePathVisual(task::Path* path)
{
    CreatePathVisual(path, BuildPathLineRuns(path->getMoveInstructions()));
}

void CreatePathVisual(task::Path* path, const std::vector<PathLineRun>& runs)
{
    Scene* scene = Scene::Get();
    auto* visual = new PathVisual(scene->GetWorldVisual(), path);
    scene->registerVisual(visual);
    visual->buildPathLines(runs);
}

// ---------------------------------------------------------------- TCP

TcpVisual::TcpVisual(Visual* parent, sdf::SdfNode* toolData)
    : FrameVisual(parent, toolData->getId(), "TCP_" + std::to_string(toolData->getId()), VisualType::Tcp)
{
}

TcpVisual* CreateTcpVisual(Visual* parent, sdf::SdfNode* toolData)
{
    auto* visual = new TcpVisual(parent, toolData);
    Scene::Get()->registerVisual(visual);
    visual->setPose(toFloatPose(toolData->getPose()));
    selection::VisualSelection::Get()->addLineVisual(visual);
    return visual;
}

// ---------------------------------------------------------------- TCP trace

namespace {

// Points per section of the trace; a later section starts again at the last
// point of the one before so the strip stays whole.
constexpr std::size_t TraceSectionPoints = 256;

} // namespace

TcpTraceVisual::TcpTraceVisual(Visual* parent) : Visual(parent)
{
    // OGRE refuses a second manual object of the same name in one scene manager, so the previous
    // trace must be destroyed before another is made.
    manual = Scene::Get()->GetSceneManager()->createManualObject("TcpTraceVisual");
    // Sections are rewritten as points arrive, so the buffers are asked for as dynamic before the
    // first section is begun.
    manual->setDynamic(true);
    manual->estimateVertexCount(TraceSectionPoints);
    manual->setRenderQueueGroup(70);
    attachObject(manual);
}

TcpTraceVisual::~TcpTraceVisual()
{
    // The scene manager made the object and must destroy it; it is taken off its node first so
    // that the node keeps no pointer to it.
    if (manual) {
        if (manual->getParentSceneNode())
            manual->getParentSceneNode()->detachObject(manual);
        Scene::Get()->GetSceneManager()->destroyManualObject(manual);
    }
}

void TcpTraceVisual::addColorPoint(const rob::PosTemplate<double>& position, const rob::ColorTemplate<float>& color)
{
    points.emplace_back(position, color);
    update();
}

// A trace grows by a point per joint step over long runs: only its last
// section is written again, so an append costs at most a section's points
// however long the trace already is.
void TcpTraceVisual::update()
{
    if (points.empty())
        return;
    const std::size_t step = TraceSectionPoints - 1;
    // Neighbouring sections share one point, so each begins 255 points after the one before. With
    // 256 points, 254 / 255 gives section 0, exactly full; with 257, 255 / 255 gives section 1,
    // holding points 255 and 256. The test for fewer than two points keeps the unsigned
    // subtraction from wrapping.
    const std::size_t last = points.size() < 2 ? 0 : (points.size() - 2) / step;
    // Sections the object lacks (it was cleared) are written whole.
    const std::size_t made = manual->getSections().size();
    // Usually the object has last + 1 sections and only the last is rewritten. When a point opens
    // a new section, made equals last and the loop begins just that one. After a clear made is 0
    // and everything is rebuilt.
    for (std::size_t section = std::min(made, last); section <= last; ++section) {
        if (section < made)
            manual->beginUpdate(section);
        else
            manual->begin("TcpTrace", Ogre::RenderOperation::OT_LINE_STRIP, Ogre::RGN_DEFAULT);
        const std::size_t end = std::min(points.size(), section * step + TraceSectionPoints);
        for (std::size_t i = section * step; i < end; ++i) {
            const auto& [p, c] = points[i];
            manual->position(float(p.x), float(p.y), float(p.z));
            manual->colour(c[0], c[1], c[2], 1.0f);
        }
        manual->end();
    }
}

void TcpTraceVisual::clear()
{
    // Both must be emptied together: update() compares the object's section count with the stored
    // points to decide where to start writing.
    manual->clear();
    points.clear();
}

// ---------------------------------------------------------------- work object

WObjVisual::WObjVisual(Visual* parent, sdf::SdfNode* wobj)
    : Visual("__WOBJ_" + std::to_string(wobj->getId()), parent), wobjNode(wobj)
{
    // The type is checked once here, before anything is registered; update() relies on it for its
    // static_cast.
    auto* item = dynamic_cast<task::WObjDataItem*>(wobj);
    if (!item)
        throw std::logic_error("wobj");
    // The work object's id replaces the one set by the base constructor before the visual is
    // registered and before the user frame's name is built from it.
    id = wobj->getId();
    type = VisualType::WObj;
    setAnchored(true);
    Scene::Get()->registerVisual(this);
    uframeVisual = new FrameVisual(this, sdf::SdfManager::GenerateTransientId(), "uframe" + std::to_string(id),
                                   VisualType::UFrame);
    const unsigned oframeId = item->oframe()->getId();
    oframeVisual =
        new FrameVisual(uframeVisual, oframeId, "oframe" + std::to_string(oframeId), VisualType::OFrame);
    Scene::Get()->registerVisual(oframeVisual);
    // The pose goes on this visual and the nested user frame inherits it. A user frame that is not
    // fixed keeps its initial pose here, while update() sets the pose in both cases.
    if (item->hasFixedUFrame())
        setPose(toFloatPose(item->getPose()));
    oframeVisual->setPose(toFloatPose(item->oframe()->getPose()));
}

void WObjVisual::update()
{
    auto* item = static_cast<task::WObjDataItem*>(wobjNode);
    // Attaching again on each update lets the work object follow a changed parent. The parent's
    // visual must already be in the scene.
    Scene::Get()->GetVisual(wobjNode->getVisParentId())->attachVisual(this);
    setPose(toFloatPose(item->getPose()));
    oframeVisual->setPose(toFloatPose(item->oframe()->getPose()));
    // The object frame is nested in the user frame and moves with it, so both are marked.
    selection::VisualSelection::Get()->markDirty(uframeVisual);
    selection::VisualSelection::Get()->markDirty(oframeVisual);
}

void WObjVisual::resetAppearance()
{
    uframeVisual->resetAppearance();
    oframeVisual->resetAppearance();
}

void WObjVisual::setSelected()
{
    uframeVisual->setSelected();
    oframeVisual->setSelected();
}

void WObjVisual::setHighlighted()
{
    uframeVisual->setHighlighted();
    oframeVisual->setHighlighted();
}

WObjVisual* CreateWObjVisual(Visual* parent, sdf::SdfNode* wobj)
{
    auto* visual = new WObjVisual(parent, wobj);
    Scene::Get()->registerVisual(visual);
    selection::VisualSelection::Get()->addLineVisual(visual->getUFrameVisual());
    selection::VisualSelection::Get()->addLineVisual(visual->getOFrameVisual());
    return visual;
}

} // namespace vtl::visual
