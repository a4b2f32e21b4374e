#pragma once

#include "visual/Visuals.h"

#include "rob/Pos.h"
#include "rob/Pose.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>

namespace vtl::visual {

// A small white cross at a picked point.
class SelectPointVisual : public LineVisual
{
public:
    explicit SelectPointVisual(Visual* parent);
};

// One line between two points, drawn in the material it is made with.
class FromToLineVisual : public LineVisual
{
public:
    FromToLineVisual(Visual* parent, std::string material);
    void setEnds(const rob::PosTemplate<float>& from, const rob::PosTemplate<float>& to);

private:
    DynamicLines* line = nullptr;
};

// A white three-axis frame that previews a user or object frame.
class PreviewFrameVisual : public LineVisual
{
public:
    explicit PreviewFrameVisual(Visual* parent);
};

// The preview of a joint axis: a long line with an arrow head at its end.
class PreviewedJointVisual : public Visual
{
public:
    explicit PreviewedJointVisual(Visual* parent);
    ~PreviewedJointVisual() override;
    PreviewedJointVisual(const PreviewedJointVisual&) = delete;
    PreviewedJointVisual& operator=(const PreviewedJointVisual&) = delete;

    // Throws std::overflow_error when the two points coincide.
    void setAxis(const rob::PosTemplate<double>& start, const rob::PosTemplate<double>& end);
    DynamicLines* getAxisLine() const { return axis; }
    MeshVisual* getArrow() const { return arrow; }

private:
    DynamicLines* axis = nullptr;
    MeshVisual* arrow = nullptr;
};

// The temporary markers shown while the user picks the points of a frame or
// a direction: crosses at the points, red, green and blue lines between
// them, and preview frames. They are made hidden once, at scene start, and
// afterwards only moved, recoloured, shown and hidden. Every public
// operation may be called on any thread: it queues its work (in order) on
// the scene's render tasks.
class PreviewVisualsHelper
{
public:
    enum Slot : std::size_t {
        Point1 = 0,  // three-point frame or triangle; start of the primary direction
        Point2 = 1,  // end of the primary direction
        Point3 = 2,  // start of the X axis
        AxisXEnd = 3,
        AxisYStart = 4,
        AxisYEnd = 5,
        PrimaryLine = 6,  // red
        AxisXLine = 7,    // green
        AxisYLine = 8,    // blue
        UserFrame = 9,
        ObjectFrame = 10,
        SlotCount = 11
    };

    // Render thread, after the scene exists.
    PreviewVisualsHelper();
    ~PreviewVisualsHelper();
    PreviewVisualsHelper(const PreviewVisualsHelper&) = delete;
    PreviewVisualsHelper& operator=(const PreviewVisualsHelper&) = delete;

    // The instance the scene start made; null before it.
    static PreviewVisualsHelper* Get();
    // Render thread: makes the instance (once) and deletes it.
    static void Create();
    static void Release();

    void addPrimaryFrom(const rob::PosTemplate<float>& p);
    void addPrimaryTo(const rob::PosTemplate<float>& p);
    void addAxisXFrom(const rob::PosTemplate<float>& p);
    void addAxisXTo(const rob::PosTemplate<float>& p);
    void addAxisYFrom(const rob::PosTemplate<float>& p);
    void addAxisYTo(const rob::PosTemplate<float>& p);
    void setPrimaryLineSelected(bool selected);
    void setAxisXLineSelected(bool selected);
    void setAxisYLineSelected(bool selected);
    void addSelectFramePoint1(const rob::PosTemplate<float>& p);
    void addSelectFramePoint2(const rob::PosTemplate<float>& p);
    void addSelectFramePoint3(const rob::PosTemplate<float>& p);
    void addSelectPoint1(const rob::PosTemplate<float>& p);
    void addSelectPoint2(const rob::PosTemplate<float>& p);
    void addSelectPoint3(const rob::PosTemplate<float>& p);
    void addPreviewUserFrame(const rob::PoseTemplate<float>& pose);
    void addPreviewObjectFrame(const rob::PoseTemplate<float>& pose);
    void removeAllVisuals();

    // Render thread: the marker in a slot.
    Visual* getVisual(Slot slot) const { return markers[slot]; }

private:
    using Pos = rob::PosTemplate<float>;

    void post(std::function<void()> work);
    void doAddPrimaryFrom(const Pos& p) { doAddFrom(Point1, Point2, PrimaryLine, p); }
    void doAddPrimaryTo(const Pos& p) { doAddTo(Point1, Point2, PrimaryLine, p); }
    void doAddAxisXFrom(const Pos& p) { doAddFrom(Point3, AxisXEnd, AxisXLine, p); }
    void doAddAxisXTo(const Pos& p) { doAddTo(Point3, AxisXEnd, AxisXLine, p); }
    void doAddAxisYFrom(const Pos& p) { doAddFrom(AxisYStart, AxisYEnd, AxisYLine, p); }
    void doAddAxisYTo(const Pos& p) { doAddTo(AxisYStart, AxisYEnd, AxisYLine, p); }
    void doAddFrom(Slot from, Slot to, Slot line, const Pos& p);
    void doAddTo(Slot from, Slot to, Slot line, const Pos& p);
    void doSetPrimaryLineSelected(bool s) { doSetLineSelected(PrimaryLine, "RedFrameLine", s); }
    void doSetAxisXLineSelected(bool s) { doSetLineSelected(AxisXLine, "GreenFrameLine", s); }
    void doSetAxisYLineSelected(bool s) { doSetLineSelected(AxisYLine, "BlueFrameLine", s); }
    void doSetLineSelected(Slot line, const std::string& material, bool selected);
    void doAddSelectFramePoint1(const Pos& p);
    void doAddSelectFramePoint2(const Pos& p);
    void doAddSelectFramePoint3(const Pos& p);
    void doAddSelectPoint1(const Pos& p);
    void doAddSelectPoint2(const Pos& p);
    void doAddSelectPoint3(const Pos& p);
    void doAddPreviewUserFrame(const rob::PoseTemplate<float>& pose) { doAddPreviewFrame(UserFrame, pose); }
    void doAddPreviewObjectFrame(const rob::PoseTemplate<float>& pose) { doAddPreviewFrame(ObjectFrame, pose); }
    void doAddPreviewFrame(Slot frame, const rob::PoseTemplate<float>& pose);
    void doRemoveAllVisuals();

    // Moves the marker of a point slot to p and shows it.
    void place(Slot point, const Pos& p);
    // Sets a line's ends and shows it.
    void join(Slot line, const Pos& from, const Pos& to);
    bool shown(Slot slot) const { return markers[slot]->isVisible(); }
    Pos at(Slot slot) const { return markers[slot]->getWorldPosition(); }

    std::array<Visual*, SlotCount> markers{};
};

} // namespace vtl::visual
