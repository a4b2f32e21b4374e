/*
 * Draws the temporary markers for picking points, directions and frames, plus the preview of a
 * joint axis. All the helper's markers are made hidden in fixed slots, and later calls only move,
 * show, hide or recolour them. Each public operation copies its arguments into a task that post
 * queues, and the matching do method then runs on the render thread. A marker's visibility doubles
 * as the record that its point has been picked: the do methods read it to decide which lines to
 * draw.
 */
#include "visual/PreviewVisualsHelper.h"

#include "visual/Scene.h"

#include "broker/SignalBroker.h"

#include <Ogre.h>

#include <atomic>
#include <utility>

namespace vtl::visual {

namespace {

// Made and dropped on the render thread, read by the callers' threads.
std::atomic<PreviewVisualsHelper*> instance{nullptr};

void useLineMaterial(DynamicLines* line, const std::string& material)
{
    line->setMaterial(Ogre::MaterialManager::getSingleton().getByName(material, Ogre::RGN_AUTODETECT));
}

// One segment from a to b in the material, as its own line list.
DynamicLines* addHelperSegment(LineVisual& visual, const rob::Posf& a, const rob::Posf& b, const std::string& material)
{
    DynamicLines* line = visual.createDynamicLine(RenderOpType::LineList);
    line->addPoint(a.x, a.y, a.z);
    line->addPoint(b.x, b.y, b.z);
    useLineMaterial(line, material);
    return line;
}

} // namespace

// ---------------------------------------------------------------- markers

SelectPointVisual::SelectPointVisual(Visual* parent) : LineVisual(parent)
{
    type = VisualType::Gui;
    addHelperSegment(*this, {-15, 0, 0}, {15, 0, 0}, "WhiteFrameLine");
    addHelperSegment(*this, {0, -15, 0}, {0, 15, 0}, "WhiteFrameLine");
    addHelperSegment(*this, {0, 0, -25}, {0, 0, 25}, "WhiteFrameLine");
    update();
}

FromToLineVisual::FromToLineVisual(Visual* parent, std::string material) : LineVisual(parent)
{
    type = VisualType::Gui;
    // The two zero points are placeholders: setEnds overwrites points 0 and 1 and so needs them to
    // exist.
    line = addHelperSegment(*this, {0, 0, 0}, {0, 0, 0}, material);
}

void FromToLineVisual::setEnds(const rob::Posf& from, const rob::Posf& to)
{
    line->setPoint(0, from);
    line->setPoint(1, to);
    line->update();
}

PreviewFrameVisual::PreviewFrameVisual(Visual* parent) : LineVisual(parent)
{
    type = VisualType::Gui;
    addHelperSegment(*this, {0, 0, 0}, {30, 0, 0}, "WhiteFrameLine");
    addHelperSegment(*this, {0, 0, 0}, {0, 30, 0}, "WhiteFrameLine");
    addHelperSegment(*this, {0, 0, 0}, {0, 0, 30}, "WhiteFrameLine");
    update();
}

PreviewedJointVisual::PreviewedJointVisual(Visual* parent) : Visual("previewed_joint", parent)
{
    axis = new DynamicLines(RenderOpType::LineStrip);
    axis->addPoint(-1000, 0, 0);
    axis->addPoint(1000, 0, 0);
    useLineMaterial(axis, "JointAxis");
    axis->update();
    attachObject(axis);
    arrow = new MeshVisual("joint_arrow", this);
    arrow->attachMesh("joint_arrow_head")->setRenderQueueGroup(80);
    arrow->setMaterial("Axis", "", "");
    arrow->setColor("#FFA725");
}

PreviewedJointVisual::~PreviewedJointVisual()
{
    // Detached first, so that the scene isn't left holding a deleted object.
    detachObject(axis);
    delete axis;
}

// The arrow head is turned from +Z onto the axis and set at its end. The line is updated before
// the direction is formed, so when coinciding points make that throw, the line has already moved
// and the arrow has not.
void PreviewedJointVisual::setAxis(const rob::PosTemplate<double>& start, const rob::PosTemplate<double>& end)
{
    const rob::Posf from(start), to(end);
    axis->setPoint(0, from);
    axis->setPoint(1, to);
    axis->update();
    const rob::DirTemplate<float> direction(to - from);
    arrow->setRotation(rob::RotationTemplate<float>::From2Dirs(rob::DirTemplate<float>(0, 0, 1), direction));
    arrow->setPosition(to);
}

// ---------------------------------------------------------------- helper

PreviewVisualsHelper* PreviewVisualsHelper::Get() { return instance; }

// Testing and setting are two separate steps, which is enough because only the render thread makes
// or drops the instance.
void PreviewVisualsHelper::Create()
{
    if (!instance)
        instance = new PreviewVisualsHelper();
}

// The pointer is cleared before the deletion, so Get() no longer hands the helper out and tasks
// still queued fail the comparison in post.
void PreviewVisualsHelper::Release() { delete instance.exchange(nullptr); }

PreviewVisualsHelper::PreviewVisualsHelper()
{
    Visual* world = Scene::Get()->GetWorldVisual();
    // Slots are filled by kind: crosses in 0 to 5, lines in 6 to 8, frames in 9 and 10. join and
    // doAddFrom cast a line slot to FromToLineVisual without a check, so this layout must hold.
    for (std::size_t slot = Point1; slot <= AxisYEnd; ++slot)
        markers[slot] = new SelectPointVisual(world);
    markers[PrimaryLine] = new FromToLineVisual(world, "RedFrameLine");
    markers[AxisXLine] = new FromToLineVisual(world, "GreenFrameLine");
    markers[AxisYLine] = new FromToLineVisual(world, "BlueFrameLine");
    markers[UserFrame] = new PreviewFrameVisual(world);
    markers[ObjectFrame] = new PreviewFrameVisual(world);
    for (Visual* marker : markers)
        marker->setVisible(false, true);
}

PreviewVisualsHelper::~PreviewVisualsHelper()
{
    for (Visual* marker : markers)
        delete marker;
}

// Tasks skip a helper that was released after they were queued.
void PreviewVisualsHelper::post(std::function<void()> work)
{
    Scene::Get()->addRenderTask([this, work = std::move(work)] {
        // Release runs on the render thread too, so the helper can't vanish between this
        // comparison and the work.
        if (instance == this)
            work();
    });
}

// In all these calls the argument is captured by value: p refers to the caller's object, which may
// be gone when the task runs.
void PreviewVisualsHelper::addPrimaryFrom(const rob::Posf& p) { post([this, p] { doAddPrimaryFrom(p); }); }
void PreviewVisualsHelper::addPrimaryTo(const rob::Posf& p) { post([this, p] { doAddPrimaryTo(p); }); }
void PreviewVisualsHelper::addAxisXFrom(const rob::Posf& p) { post([this, p] { doAddAxisXFrom(p); }); }
void PreviewVisualsHelper::addAxisXTo(const rob::Posf& p) { post([this, p] { doAddAxisXTo(p); }); }
void PreviewVisualsHelper::addAxisYFrom(const rob::Posf& p) { post([this, p] { doAddAxisYFrom(p); }); }
void PreviewVisualsHelper::addAxisYTo(const rob::Posf& p) { post([this, p] { doAddAxisYTo(p); }); }

void PreviewVisualsHelper::setPrimaryLineSelected(bool s) { post([this, s] { doSetPrimaryLineSelected(s); }); }
void PreviewVisualsHelper::setAxisXLineSelected(bool s) { post([this, s] { doSetAxisXLineSelected(s); }); }
void PreviewVisualsHelper::setAxisYLineSelected(bool s) { post([this, s] { doSetAxisYLineSelected(s); }); }

void PreviewVisualsHelper::addSelectFramePoint1(const rob::Posf& p) { post([this, p] { doAddSelectFramePoint1(p); }); }
void PreviewVisualsHelper::addSelectFramePoint2(const rob::Posf& p) { post([this, p] { doAddSelectFramePoint2(p); }); }
void PreviewVisualsHelper::addSelectFramePoint3(const rob::Posf& p) { post([this, p] { doAddSelectFramePoint3(p); }); }
void PreviewVisualsHelper::addSelectPoint1(const rob::Posf& p) { post([this, p] { doAddSelectPoint1(p); }); }
void PreviewVisualsHelper::addSelectPoint2(const rob::Posf& p) { post([this, p] { doAddSelectPoint2(p); }); }
void PreviewVisualsHelper::addSelectPoint3(const rob::Posf& p) { post([this, p] { doAddSelectPoint3(p); }); }

void PreviewVisualsHelper::addPreviewUserFrame(const rob::PoseTemplate<float>& pose)
{
    post([this, pose] { doAddPreviewUserFrame(pose); });
}

void PreviewVisualsHelper::addPreviewObjectFrame(const rob::PoseTemplate<float>& pose)
{
    post([this, pose] { doAddPreviewObjectFrame(pose); });
}

void PreviewVisualsHelper::removeAllVisuals()
{
    post([this] { doRemoveAllVisuals(); });
}

void PreviewVisualsHelper::place(Slot point, const rob::Posf& p)
{
    markers[point]->setWorldPosition(p);
    markers[point]->setVisible(true, true);
}

void PreviewVisualsHelper::join(Slot line, const rob::Posf& from, const rob::Posf& to)
{
    static_cast<FromToLineVisual*>(markers[line])->setEnds(from, to);
    markers[line]->setVisible(true, true);
}

// A start point moves the start of a line already drawn but never shows it.
void PreviewVisualsHelper::doAddFrom(Slot from, Slot to, Slot line, const rob::Posf& p)
{
    place(from, p);
    if (shown(to))
        static_cast<FromToLineVisual*>(markers[line])->setEnds(p, at(to));
    broker::SignalBroker::updateScene();
}

// An end point draws the line from wherever the start marker is.
void PreviewVisualsHelper::doAddTo(Slot from, Slot to, Slot line, const rob::Posf& p)
{
    place(to, p);
    // The start marker needn't be shown. After doRemoveAllVisuals it stands at the origin, so an
    // end point p given first draws the line from (0, 0, 0) to p.
    join(line, at(from), p);
    broker::SignalBroker::updateScene();
}

void PreviewVisualsHelper::doSetLineSelected(Slot line, const std::string& material, bool selected)
{
    // The materials go in pairs: "RedFrameLine" becomes "RedFrameLineSelected" and back, so each
    // line colour needs a material with that suffix.
    markers[line]->setMaterial(selected ? material + "Selected" : material, "", "");
}

// For a three-point frame, point 1 is the corner, with the red line to point 2 and the green one
// to point 3. The points may come in any order, since each call joins only to markers already
// shown.
void PreviewVisualsHelper::doAddSelectFramePoint1(const rob::Posf& p)
{
    place(Point1, p);
    if (shown(Point2))
        join(PrimaryLine, p, at(Point2));
    if (shown(Point3))
        join(AxisXLine, p, at(Point3));
}

void PreviewVisualsHelper::doAddSelectFramePoint2(const rob::Posf& p)
{
    place(Point2, p);
    if (shown(Point1))
        join(PrimaryLine, at(Point1), p);
}

void PreviewVisualsHelper::doAddSelectFramePoint3(const rob::Posf& p)
{
    place(Point3, p);
    if (shown(Point1))
        join(AxisXLine, p, at(Point1));
}

// For a triangle, red joins points 1 and 2, green 2 and 3, blue 3 and 1. The first point picked
// draws no line, the second draws one and the third closes the shape with two. The other picking
// operations use the same slots, so markers still shown from them would be joined as well.
void PreviewVisualsHelper::doAddSelectPoint1(const rob::Posf& p)
{
    place(Point1, p);
    if (shown(Point2))
        join(PrimaryLine, p, at(Point2));
    if (shown(Point3))
        join(AxisYLine, at(Point3), p);
    broker::SignalBroker::updateScene();
}

void PreviewVisualsHelper::doAddSelectPoint2(const rob::Posf& p)
{
    place(Point2, p);
    if (shown(Point1))
        join(PrimaryLine, at(Point1), p);
    if (shown(Point3))
        join(AxisXLine, p, at(Point3));
    broker::SignalBroker::updateScene();
}

void PreviewVisualsHelper::doAddSelectPoint3(const rob::Posf& p)
{
    place(Point3, p);
    if (shown(Point2))
        join(AxisXLine, at(Point2), p);
    if (shown(Point1))
        join(AxisYLine, p, at(Point1));
    broker::SignalBroker::updateScene();
}

// There is one marker for each kind of frame, so a second preview moves the frame rather than
// adding another.
void PreviewVisualsHelper::doAddPreviewFrame(Slot frame, const rob::PoseTemplate<float>& pose)
{
    markers[frame]->setWorldPose(pose);
    markers[frame]->setVisible(true, true);
}

void PreviewVisualsHelper::doRemoveAllVisuals()
{
    for (std::size_t slot = Point1; slot <= AxisYEnd; ++slot) {
        // The crosses also go back to the origin, because doAddTo reads the start marker's
        // position even while it is hidden; otherwise a new line could begin at an old point.
        markers[slot]->setWorldPosition({0, 0, 0});
        markers[slot]->setVisible(false, true);
    }
    // Lines and frames keep their old ends and poses while hidden; join and doAddPreviewFrame set
    // new ones before showing them again.
    for (std::size_t slot = PrimaryLine; slot < SlotCount; ++slot)
        markers[slot]->setVisible(false, true);
    broker::SignalBroker::updateScene();
}

} // namespace vtl::visual
