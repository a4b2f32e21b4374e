#pragma once

#include "sdk/Values.h"

#include <cstdint>
#include <string>

namespace vtl {

namespace sdk {
struct Access;
}

// An operation built on a feature shape, read at each call.
class VTL_SDK_EXPORT FeatureOperation {
public:
    enum class Type : std::int32_t { None = 0, Circle = 1, Rectangle = 2, RegularPolygon = 3, Slot = 4 };

    unsigned getId() const;
    const std::string& getName() const;
    Type getType();
    // In the frame of the operation's work object at the external axes'
    // present positions, the frame ModifyFeatureOperationCenter takes.
    Pose getCenter();
    Pos getStart();
    bool isCCW() const;
    // std::runtime_error when the shape has no such size.
    double getDiameter() const;
    double getRadius() const;
    double getLongEdge() const;
    double getShortEdge() const;
    double getCornerRadius() const;
    double getSideLength() const;
    double getSideNum() const;
    double getLineLength() const;

private:
    friend struct sdk::Access;
    explicit FeatureOperation(unsigned id) : ref(id) {}

    // The operation's object id, looked up at each call.
    std::uintptr_t ref = 0;
};

static_assert(sizeof(FeatureOperation::Type) == 4);

} // namespace vtl
