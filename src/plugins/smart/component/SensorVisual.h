#pragma once

#include "visual/Visual.h"

namespace sdf {
class SdfNode;
}
namespace vtl::smartcomp {
class SmartComponent;
}
namespace vtl::visual {
class FrameVisual;
}

namespace plugin::smart {

// The drawing of a line or plane sensor at its origin: a cylinder, a line or
// a face in the sensor's frame, never found by sensing, and the sensor's
// local frame, shown while the sensor itself is selected. Render thread.
class SensorVisual : public vtl::visual::Visual
{
public:
    SensorVisual(vtl::visual::Visual* parent, sdf::SdfNode* node);

    // Rebuilds the children from the sensor's present property texts.
    void update() override;
    void resetAppearance() override;
    void setSelected() override;
    void setHighlighted() override;

    vtl::visual::FrameVisual* localFrame() const { return frame; }
    // The shape child: a solid or a curve visual; null without a shape.
    vtl::visual::Visual* shapeVisual() const;

    // Any thread: queues a rebuild of the sensor's visual for the render
    // thread; a sensor without a visual by then is left alone.
    static void UpdateVisual(unsigned sensorId);

private:
    void buildChildren();

    vtl::visual::FrameVisual* frame = nullptr;
    sdf::SdfNode* node = nullptr;
};

// The builder the scene calls for both sensor types.
void BuildSensorVisual(vtl::visual::Visual* parent, vtl::smartcomp::SmartComponent* component);

} // namespace plugin::smart
