/*
 * Defines the interface for point-to-mesh distance queries, a partial base for calculators that
 * work in squared distances, and a proxy that shares ownership of another calculator. The base
 * derives the distance from the square, while the proxy derives the square from the distance.
 */
#pragma once

#include "cadcam/TPoint3d.h"

#include <cmath>
#include <memory>
#include <stdexcept>

namespace distcalc {

// Distance from a point to a triangle mesh, with the nearest point on the
// mesh and the (not normalised) normal of the nearest face.
template <typename T>
class G3dIDistCalcMesh
{
public:
    using Point = cadcam::TPoint3d<T>;

    // Lets a calculator be destroyed through a pointer to the interface.
    virtual ~G3dIDistCalcMesh() = default;

    // Kept free for later operations; every implementation throws "todo...".
    virtual void ReservedOperation1(const Point&, Point&, Point&) const = 0;
    virtual void ReservedOperation2(const Point&, Point&, Point&) const = 0;

    virtual T CalcDistance(const Point& point, Point& nearest, Point& normal) const = 0;
    virtual T CalcDistance(const Point& point, Point& nearest) const = 0;
    virtual T CalcDistance(const Point& point) const = 0;
    virtual T CalcSquaredDistance(const Point& point) const = 0;
};

template <typename T>
class G3dDistCalcMeshBase : public G3dIDistCalcMesh<T>
{
public:
    using typename G3dIDistCalcMesh<T>::Point;
    // A derived class must compute CalcSquaredDistance without calling this overload, or the two
    // would call each other without end. A square of 9 gives the distance 3.
    T CalcDistance(const Point& point) const override { return std::sqrt(CalcSquaredDistance(point)); }
    using G3dIDistCalcMesh<T>::CalcDistance;
    using G3dIDistCalcMesh<T>::CalcSquaredDistance;
};

// Forwards to another calculator and keeps it alive.
template <typename T>
class G3dDistCalcMeshProxy : public G3dIDistCalcMesh<T>
{
public:
    using typename G3dIDistCalcMesh<T>::Point;

    // The target must not be null, since the distance calls use it without a check. The flag is
    // only stored for GetFlag and changes no result.
    G3dDistCalcMeshProxy(std::shared_ptr<G3dIDistCalcMesh<T>> target_, bool flag_)
        : target(std::move(target_)), flag(flag_)
    {
    }

    void ReservedOperation1(const Point&, Point&, Point&) const override { throw std::runtime_error("todo..."); }
    void ReservedOperation2(const Point&, Point&, Point&) const override { throw std::runtime_error("todo..."); }

    T CalcDistance(const Point& point, Point& nearest, Point& normal) const override
    {
        return target->CalcDistance(point, nearest, normal);
    }
    T CalcDistance(const Point& point, Point& nearest) const override { return target->CalcDistance(point, nearest); }
    // Uses the target's overload with a nearest point and drops that point, so the target's own
    // one-argument overload is not called.
    T CalcDistance(const Point& point) const override
    {
        Point scratch;
        return CalcDistance(point, scratch);
    }
    T CalcSquaredDistance(const Point& point) const override
    {
        const T d = CalcDistance(point);
        return d * d;
    }

    // The reference is to the proxy's own member; copy the pointer to keep the target beyond the
    // proxy's life.
    const std::shared_ptr<G3dIDistCalcMesh<T>>& GetTarget() const { return target; }
    bool GetFlag() const { return flag; }

private:
    std::shared_ptr<G3dIDistCalcMesh<T>> target;
    bool flag;
};

} // namespace distcalc
