#pragma once

#include "visual/GuiVisual.h"
#include "visual/Visuals.h"

#include "rob/Color.h"

#include <atomic>
#include <memory>
#include <string>

namespace Ogre {
class ManualObject;
}

namespace vtl::task {
class EdgeMfgShape;
}

namespace vtl::visual {

// A mesh part of a handle: selecting it only swaps its material; it never
// changes render-queue groups as body visuals may.
class HandleMeshVisual : public MeshVisual
{
public:
    HandleMeshVisual(const std::string& name, Visual* parent) : MeshVisual(name, parent) {}
    void setSelected() override { Visual::setSelected(); }
    void clearHighlightOrSelect() override { resetAppearance(); }
};

// A ring of the vector handle with a translucent sector that shows its
// current angle. The ring's materials go on its mesh only, never on the
// sector.
class AngleRingHandle : public HandleMeshVisual
{
public:
    ~AngleRingHandle() override;
    AngleRingHandle(const AngleRingHandle&) = delete;
    AngleRingHandle& operator=(const AngleRingHandle&) = delete;

    void resetAppearance() override;
    void setHighlighted() override;
    // The sector from the ring's turned direction back to the unturned one,
    // `angle` in radians; none below one degree, steps of at most 5 degrees.
    void drawSector(double angle);
    Ogre::ManualObject* getSector() const { return sector; }

    // Sector steps for an angle: 0 when none is drawn.
    static int SectorSteps(double angle);

protected:
    // The ring turns about `axis` (0 x, 1 y); its sector lies across that
    // axis, facing against it.
    AngleRingHandle(const std::string& name, Visual* parent, int axis, const std::string& ringColor,
                    const rob::ColorTemplate<float>& sectorColor);

private:
    void putOnEntity(const std::string& material);

    Ogre::ManualObject* sector = nullptr;
    int axis;
    std::string ringColor;
    rob::ColorTemplate<float> sectorColor;
};

// The tilt ring: turns about the handle's y axis.
class TiltHandle : public AngleRingHandle
{
public:
    explicit TiltHandle(Visual* parent);
};

// The twist ring: turns about the handle's x axis (the edge tangent).
class TwistHandle : public AngleRingHandle
{
public:
    explicit TwistHandle(Visual* parent);
};

// Shows and edits the tilt and twist of one manufacturing vector: the twist
// ring, below it the tilt ring, below that the vector's direction arrow. The
// one instance is made at scene start and lives until the process ends.
// Render thread only.
class VectorHandle : public FixedSizeHandle
{
public:
    VectorHandle();

    // Makes the one instance once; later calls return it.
    static VectorHandle* Create();
    // The instance; it must have been made.
    static VectorHandle* Get();
    // Deletes the instance through the scene (tests and shut-down).
    static void Release();

    // Angles in radians.
    void setTilt(double angle);
    void setTwist(double angle);
    void selectTilt() {}
    void selectTwist() {}

    TiltHandle* getTiltHandle() const { return tilt; }
    TwistHandle* getTwistHandle() const { return twist; }
    HandleMeshVisual* getDirHandle() const { return direction; }

private:
    TwistHandle* twist = nullptr;
    TiltHandle* tilt = nullptr;
    HandleMeshVisual* direction = nullptr;
};

// One end marker of a path: a stem along +z with a pickable ball at its tip.
class PathEndHandle : public Visual
{
public:
    PathEndHandle(const std::string& name, Visual* parent, const rob::ColorTemplate<float>& color);
    ~PathEndHandle() override;
    PathEndHandle(const PathEndHandle&) = delete;
    PathEndHandle& operator=(const PathEndHandle&) = delete;

    // Any thread: queued as render tasks.
    void enableSelection();
    void disableSelection();

    HandleMeshVisual* getMarker() const { return marker; }
    LineVisual* getStem() const { return stem; }

private:
    void queueSelectionTask(bool enable);

    LineVisual* stem = nullptr;
    HandleMeshVisual* marker = nullptr;
    // Queued tasks hold a weak copy and skip a handle that is gone.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

// The start (red) and end (green) markers of an edge path. A closed path
// shows no end, and its end marker stays unpickable. The one instance is
// made at scene start; it hangs nowhere until attached to the path's anchor.
class PathEndsHandle : public GuiVisual
{
public:
    // Render thread: makes the one instance once; later calls return it.
    static PathEndsHandle* Init();
    // Null before Init.
    static PathEndsHandle* Get();
    // Deletes the instance through the scene (tests and shut-down).
    static void Release();

    void enableSelection();
    void disableSelection();
    // Render thread: the markers go to the path's start and end. A path
    // whose boundary vectors cannot be evaluated leaves them where they were.
    void updatePosition(const task::EdgeMfgShape& shape);
    rob::PosTemplate<float> startWorldPos() const;
    rob::PosTemplate<float> endWorldPos() const;

    PathEndHandle* getStartHandle() const { return start; }
    PathEndHandle* getEndHandle() const { return end; }
    bool isEndShown() const { return endShown.load(); }

protected:
    PathEndsHandle();

private:
    PathEndHandle* start = nullptr;
    PathEndHandle* end = nullptr;
    std::atomic<bool> endShown{true};
};

} // namespace vtl::visual
