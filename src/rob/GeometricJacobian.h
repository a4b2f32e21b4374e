#pragma once

#include "rob/Matrix6.h"
#include "rob/ScrewAxis.h"
#include "rob/Twist.h"
#include "rob/Vector6.h"

namespace vtl::rob {

// Column j holds the screw of joint j+1, w over v.
struct GeometricJacobian : Matrix6 {
    GeometricJacobian() = default;

    // Column j (0..5) becomes (S.w, S.v); another index throws std::out_of_range.
    void setCol(int j, const ScrewAxis& S);
    // J·qdot: elements 0..2 become the twist's w, 3..5 its v.
    Twist operator*(const Vector6& qdot) const;
};

} // namespace vtl::rob
