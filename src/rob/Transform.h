#pragma once

#include "rob/Orient.h"
#include "rob/Pos.h"
#include "rob/Rotation.h"
#include "rob/ScrewAxis.h"
#include "rob/Twist.h"
#include "rob/Vec3.h"
#include "rob/Vector6.h"
#include "rob/Wrench.h"

namespace vtl::rob {

// A rigid transform: a point x of the child frame is R·x + p in the parent.
class Transform {
public:
    RotationTemplate<double> rotation;
    Vec3Template<double> translation;

    Transform() = default;
    Transform(double x, double y, double z) : translation(x, y, z) {}
    Transform(const RotationTemplate<double>& r, double x, double y, double z) : rotation(r), translation(x, y, z) {}
    Transform(const RotationTemplate<double>& r, const Vec3Template<double>& t) : rotation(r), translation(t) {}
    Transform(const OrientTemplate<double>& o, const Vec3Template<double>& t);

    void setTranslation(const Vec3Template<double>& t) { translation = t; }
    void setTranslation(double x, double y, double z) { translation = {x, y, z}; }

    Transform inverse() const;
    Transform operator*(const Transform& other) const;
    Transform& operator*=(const Transform& other);
    // (w·θ, v·θ), angular part first.
    Vector6 log() const;

    // A point: rotated and moved.
    PosTemplate<double> transform(const PosTemplate<double>& x) const;
    // A free vector: rotated only.
    Vec3Template<double> transform(const Vec3Template<double>& x) const;

    ScrewAxis adjoint(const ScrewAxis& S) const;
    Twist adjoint(const Twist& V) const;
    // Carries a wrench of the parent frame into the child frame.
    Wrench adjointT(const Wrench& F) const;
};

} // namespace vtl::rob
