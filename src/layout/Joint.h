#pragma once

#include "sdformat/SdfContainer.h"

#include "rob/Dir.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace vtl::layout {

class Link;

// A revolute (degrees) or prismatic (millimetres) joint between two links.
// Values and limits are kept in the standard convention; the nominal one is
// the vendor's display convention.
class Joint : public sdf::SdfContainer
{
public:
    enum Type : std::int32_t { Revolute = 0, Prismatic = 1 };

    Joint(const Joint&) = delete;
    Joint& operator=(const Joint&) = delete;
    ~Joint() override;

    // Registers the joint and makes it the parent joint of its child link.
    // On failure nothing stays registered.
    static Joint* Create(std::shared_ptr<sdf::Element> element);

    unsigned getIndex() const { return index; }
    unsigned getChildLinkId() const { return childLinkId; }
    // std::out_of_range when the parent id names no registered link.
    Link* getParentLink() const;
    vtl::rob::PoseTemplate<double> getZeroPose() const { return pose; }

    // Also writes the element's "value".
    void setValue(double value);

    double convertToNominalValue(double standardValue) const;
    double convertToStdRobCfgValue(double nominalValue) const;
    double getNominalValue() const;
    // (lower, upper), the first the smaller bound.
    std::pair<double, double> getNominalLimits() const;
    std::pair<double, double> convertToNominalLimits(double lower, double upper) const;
    std::pair<double, double> convertToStdLimits(double lower, double upper) const;

    // Not supported: the identity, and no effect.
    vtl::rob::PoseTemplate<double> getPose() const override;
    void setPose(const vtl::rob::PoseTemplate<double>& pose) override;

    std::int32_t type = Revolute;
    unsigned index = 0;
    double value = 0;
    vtl::rob::DirTemplate<double> axis;
    double nominalZero = 0;
    double upper = 1e16;
    double lower = -1e16;
    bool reversed = false;
    bool active = true;
    unsigned childLinkId = 0;

private:
    explicit Joint(std::shared_ptr<sdf::Element> element);

    double sign() const { return reversed ? -1.0 : 1.0; }
};

} // namespace vtl::layout
