#pragma once

#include "plugins/smart/component/SprayPaint.h"

#include "smartcomp/SmartComponent.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace plugin::smart {

// A paint nozzle: while Active is high, every simulation step colours the
// vertices of the Target's meshes that lie inside its cone and face it. The
// paint lives in the scene's paint layers, which survive runs; Reset clears
// them. Every scene change is posted to the render thread and refers to the
// spray by id, so work that outlives the spray does nothing.
class Spray : public vtl::smartcomp::SmartComponent
{
public:
    static constexpr const char* ClassName = "plugin::smart::Spray";
    static constexpr const char* Description = "Spray on the designated object";
    static constexpr const char* Context = "QObject";

    explicit Spray(std::shared_ptr<sdf::Element> element);
    ~Spray() override;

    static void Declare(vtl::smartcomp::SmartComponent* component);

    bool canAttachTo(const sdf::SdfNode* target) const override;
    bool hasVisual() const override;
    std::any getPropertyValueImpl(unsigned id) override;
    void setPropertyValue(unsigned id, const std::string& text) override;
    void handleInputSignal(unsigned id, int value, std::int64_t time) override;
    void execute(std::int64_t time) override;
    bool isActivated() const override;
    void start(std::int64_t time) override;
    bool validatePropertyValue(unsigned id, const std::string& text) const override;
    void readPropertyValues() override;
    bool checkPropertyObjectType(unsigned propertyId, sdf::SdfObject* object) const override;
    void reset() override;

    unsigned target() const { return targetId; }
    bool previewShown() const { return preview; }
    SprayCone cone() const { return {diameter / 2, width / 2, range}; }
    // The paint colour as the scene takes it, each channel in 0..1. Color
    // holds 0..255 channels ("RGB"); handed on unscaled, every channel above
    // 1 would saturate and the default brown would paint yellow.
    std::array<float, 3> paintColor() const;

    // Posts one paint pass of the spray with that id; render thread work.
    static void PostPaintPass(unsigned sprayId);
    // Posts the clearing of the paint on the spray's target.
    static void PostClear(unsigned sprayId);
    // Render thread: paints the target's layers once; the vertices painted.
    static std::size_t PaintPass(unsigned sprayId);

protected:
    void setStaticInputSignal(unsigned id, vtl::smartcomp::SignalValue value) override;

private:
    void rebuildVisual();

    unsigned targetId = 0;
    bool preview = true;
    // As stored: the property's unit is "RGB", 0..255 a channel.
    std::array<float, 3> color{100, 50, 0};
    double rate = 0.1;
    double distance = 20;
    double diameter = 10;
    double range = 50;
    double width = 50;
    double height = 50;
};

} // namespace plugin::smart
