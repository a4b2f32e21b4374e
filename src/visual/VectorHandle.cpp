/*
 * Builds two handles, one showing the tilt and twist of a vector and one marking the ends of a
 * path, each held as a single instance made on demand and deleted through the Scene. In the vector
 * handle the parts are nested, twist ring, tilt ring, arrow, so turning a ring carries along what
 * hangs below it. Setting an angle turns the ring and redraws its sector with the same value. The
 * end markers take their poses from the path's boundary vectors, and their picking is switched by
 * queued render tasks that check whether the marker still exists.
 */
#include "visual/VectorHandle.h"

#include "visual/DrawGuard.h"
#include "visual/Scene.h"

#include "selection/VisualSelection.h"
#include "task/EdgeMfgShape.h"

#include <Ogre.h>

#include <cassert>
#include <cmath>
#include <numbers>

namespace vtl::visual {

namespace {

// Radius of the sector alone; the ring's size comes from its mesh.
constexpr float RingRadius = 150;
// Used for both the stem's end and the marker's position, which keeps the ball on the tip.
constexpr float StemLength = 37.5f;

VectorHandle* gVectorHandle = nullptr;
PathEndsHandle* gPathEndsHandle = nullptr;

Ogre::SceneManager* handleSceneManager() { return Scene::Get()->GetSceneManager(); }

// An axis outside 0 to 2 gives the zero vector, which is no direction to turn about.
rob::Vec3f unitAxis(int axis) { return rob::Vec3f(axis == 0 ? 1.0f : 0.0f, axis == 1 ? 1.0f : 0.0f,
                                                  axis == 2 ? 1.0f : 0.0f); }

} // namespace

// ---------------------------------------------------------------- rings

AngleRingHandle::AngleRingHandle(const std::string& name, Visual* parent, int ringAxis, const std::string& color,
                                 const rob::ColorTemplate<float>& sectorColour)
    : HandleMeshVisual(name, parent), axis(ringAxis), ringColor(color), sectorColor(sectorColour)
{
    attachMesh(name)->setRenderQueueGroup(80);
    sector = handleSceneManager()->createManualObject();
    sector->setRenderQueueGroup(80);
    attachObject(sector);
    setMaterial("Axis", "", "HandleHighlight");
}

// A destroyed object leaves its scene node itself.
AngleRingHandle::~AngleRingHandle() { handleSceneManager()->destroyManualObject(sector); }

// Works on the entity because the sector hangs on the same visual and must keep its own material.
// An empty name, a missing entity or an unknown material leaves the present one in place.
void AngleRingHandle::putOnEntity(const std::string& name)
{
    if (name.empty() || !getEntity())
        return;
    const Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(name, Ogre::RGN_AUTODETECT);
    if (material)
        getEntity()->setMaterial(material);
}

void AngleRingHandle::resetAppearance()
{
    putOnEntity(normalMaterial);
    setColor(ringColor);
}

void AngleRingHandle::setHighlighted() { putOnEntity(highlightedMaterial); }

// The sign is dropped. 0.5 degrees gives 0; 12 degrees gives int(2.4) + 1 = 3 steps of 4 degrees.
// The added one keeps a step from exceeding 5 degrees.
int AngleRingHandle::SectorSteps(double angle)
{
    const double degrees = std::abs(angle * 180 / std::numbers::pi);
    return degrees < 1 ? 0 : int(degrees / 5) + 1;
}

// Clearing comes before the early return, so an angle falling below one degree removes the old
// sector.
void AngleRingHandle::drawSector(double angle)
{
    sector->clear();
    const int steps = SectorSteps(angle);
    if (steps == 0)
        return;
    const rob::Vec3f turnAxis = unitAxis(axis);
    const rob::Vec3f normal = turnAxis * -1.0f;
    sector->begin("TransparentHandle", Ogre::RenderOperation::OT_TRIANGLE_FAN, Ogre::RGN_AUTODETECT);
    sector->position(0, 0, 0);
    sector->normal(normal.x, normal.y, normal.z);
    for (int i = 0; i <= steps; ++i) {
        // The sector lives in the ring's frame, which is already turned by the angle, so it runs
        // backwards to reach the unturned direction. At 12 degrees the rim points lie at 0, -4, -8
        // and -12: four points around the centre, three triangles.
        const rob::RotationTemplate<float> turn(float(-angle * i / steps), rob::DirTemplate<float>(turnAxis));
        const rob::Vec3f rim = (turn * rob::Vec3f(0, 0, 1)) * RingRadius;
        sector->position(rim.x, rim.y, rim.z);
        sector->normal(normal.x, normal.y, normal.z);
    }
    sector->end();
    // The sections are new after each draw, so the colour has to be set again.
    for (auto* section : sector->getSections())
        section->setCustomParameter(0, Ogre::Vector4(sectorColor[0], sectorColor[1], sectorColor[2], 0.4f));
    sector->setRenderQueueGroup(80);
}

// Axis 1 must agree with the y axis in setTilt, or the sector would lie across a different plane
// from the turn.
TiltHandle::TiltHandle(Visual* parent)
    : AngleRingHandle("TiltHandle", parent, 1, "#F20c00", {242 / 255.0f, 12 / 255.0f, 0})
{
}

// Axis 0 must agree with the x axis in setTwist.
TwistHandle::TwistHandle(Visual* parent)
    : AngleRingHandle("TwistHandle", parent, 0, "#16A951", {26 / 255.0f, 251 / 255.0f, 121 / 255.0f})
{
}

// ---------------------------------------------------------------- vector handle

VectorHandle::VectorHandle() : FixedSizeHandle("VectorHandle", nullptr)
{
    // Each part is the parent of the next, which fixes the order of creation.
    twist = new TwistHandle(this);
    tilt = new TiltHandle(twist);
    direction = new HandleMeshVisual("VectorDirHandle", tilt);
    direction->attachMesh("VectorDirHandle")->setRenderQueueGroup(80);
    direction->setMaterial("Axis", "", "");
    direction->setColor("#418AB4");
}

VectorHandle* VectorHandle::Create()
{
    if (!gVectorHandle)
        gVectorHandle = new VectorHandle();
    return gVectorHandle;
}

// Without asserts this returns null if Create has not run or Release came last.
VectorHandle* VectorHandle::Get()
{
    assert(gVectorHandle && "gVectorHandle");
    return gVectorHandle;
}

// Resetting the pointer makes a second Release harmless and lets Create build a new instance.
void VectorHandle::Release()
{
    if (!gVectorHandle)
        return;
    Scene::Get()->deleteVisual(gVectorHandle);
    gVectorHandle = nullptr;
}

void VectorHandle::setTilt(double angle)
{
    tilt->setPose(rob::PoseTemplate<float>(
        rob::Posf(0, 0, 0), rob::OrientTemplate<float>(rob::RotationTemplate<float>(float(angle),
                                                                                    rob::DirTemplate<float>(0, 1,
                                                                                                            0)))));
    tilt->drawSector(angle);
}

// The tilt ring is a child, so its axis swings along: after a twist of 90 degrees about x, its y
// axis points along the handle's z.
void VectorHandle::setTwist(double angle)
{
    twist->setRotation(rob::RotationTemplate<float>(float(angle), rob::DirTemplate<float>(1, 0, 0)));
    twist->drawSector(angle);
}

// ---------------------------------------------------------------- path ends

PathEndHandle::PathEndHandle(const std::string& name, Visual* parent, const rob::ColorTemplate<float>& color)
    : Visual(parent)
{
    stem = new LineVisual(this);
    DynamicLines* line = stem->createDynamicLine(RenderOpType::LineList);
    line->addPoint(0, 0, 0);
    line->addPoint(0, 0, StemLength);
    stem->update();
    stem->setMaterial("PathBoundary", "", "");

    marker = new HandleMeshVisual(name, this);
    marker->attachMesh(name);
    marker->setMaterial("Axis", "", "HandleHighlight");
    marker->setColor(color, 1);
    marker->setPosition(0, 0, StemLength);

    // The task may run after this handle is gone, so it carries a weak token and touches the
    // marker pointer only while the token lives. The check holds only if deletion cannot happen
    // while the task runs.
    std::weak_ptr<int> life = alive;
    HandleMeshVisual* picked = marker;
    Scene::Get()->addRenderTask([picked, life] {
        if (!life.expired())
            selection::VisualSelection::Get()->addMeshVisual(picked, false, true);
    });
}

// The stem and the marker are child visuals: they go with the end handle
// when the scene deletes it.
PathEndHandle::~PathEndHandle() { alive.reset(); }

void PathEndHandle::queueSelectionTask(bool enable)
{
    std::weak_ptr<int> life = alive;
    HandleMeshVisual* picked = marker;
    Scene::Get()->addRenderTask([picked, life, enable] {
        if (!life.expired())
            selection::VisualSelection::Get()->setObjectEnabled(picked, enable);
    });
}

void PathEndHandle::enableSelection() { queueSelectionTask(true); }

void PathEndHandle::disableSelection() { queueSelectionTask(false); }

PathEndsHandle::PathEndsHandle() : GuiVisual("PathEnd")
{
    start = new PathEndHandle("PathStartHandle", this, {1, 0, 0});
    end = new PathEndHandle("PathEndHandle", this, {0, 1, 0});
    // Requested after both constructors have queued their registration, so the markers start out
    // unpickable.
    disableSelection();
}

PathEndsHandle* PathEndsHandle::Init()
{
    if (!gPathEndsHandle)
        gPathEndsHandle = new PathEndsHandle();
    return gPathEndsHandle;
}

PathEndsHandle* PathEndsHandle::Get() { return gPathEndsHandle; }

void PathEndsHandle::Release()
{
    if (!gPathEndsHandle)
        return;
    Scene::Get()->deleteVisual(gPathEndsHandle);
    gPathEndsHandle = nullptr;
}

// With a closed path only the start becomes pickable. The flag is atomic because this may be
// called from a thread other than the one placing the markers.
void PathEndsHandle::enableSelection()
{
    start->enableSelection();
    if (endShown.load())
        end->enableSelection();
}

void PathEndsHandle::disableSelection()
{
    start->disableSelection();
    end->disableSelection();
}

// An empty path changes nothing, neither the poses nor whether the end is shown.
void PathEndsHandle::updatePosition(const task::EdgeMfgShape& shape)
{
    if (shape.getMfgVectors().empty())
        return;
    // Each marker has its own guard, so a start that cannot be evaluated does not keep the end
    // from moving.
    const auto place = [&](PathEndHandle* handle, const task::EdgeMfgShape::PathPoint& point) {
        DrawGuarded("the move of a path end marker", [&] {
            const TopoDS_Edge& edge = shape.getMfgVectors().at(std::size_t(point.edgeIndex)).getEdge();
            handle->setPose(rob::PoseTemplate<float>(shape.getMfgVector(point).getPose(edge)));
        });
    };
    place(start, shape.getStart());
    // Set before the end marker is handled, so enableSelection follows the new path. When a closed
    // path opens, the end is shown again but becomes pickable only through enableSelection.
    endShown = !shape.isClosed();
    if (endShown.load()) {
        end->setVisible(true, true);
        place(end, shape.getEnd());
    } else {
        end->setVisible(false, true);
        end->disableSelection();
    }
}

// This is the ball's position, 37.5 local units up the stem, not the path point itself.
rob::Posf PathEndsHandle::startWorldPos() const { return start->getMarker()->getWorldPosition(); }

rob::Posf PathEndsHandle::endWorldPos() const { return end->getMarker()->getWorldPosition(); }

} // namespace vtl::visual
