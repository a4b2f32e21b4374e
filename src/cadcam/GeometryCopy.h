/*
 * Clones a planar element whose kind is known only at run time: Copy sends a visitor through
 * Accept, the matching overload allocates the duplicate, and the visitor's smart pointer is
 * returned.
 */
#pragma once

#include "cadcam/G2dContour.h"
#include "cadcam/G2dLine.h"
#include "cadcam/G2dPoint.h"
#include "cadcam/G2dPolyLine.h"

#include <memory>

namespace cadcam::GeometryCopy {

// Copies any planar element into a new object of the same kind.
template <typename T, template <typename> class SmartPtr = std::shared_ptr>
class G2dGeometryCopyVisitor : public G2dGeometryConstVisitor<T>
{
public:
    using Result = SmartPtr<G2dGeometry<T>>;

    void Visit(const G2dPoint<T>& point) override { result = Result(new G2dPoint<T>(point)); }
    void Visit(const G2dContour<T>& contour) override
    {
        result = Result(new G2dContour<T>(G2dContour<T>::CopyOf(contour)));
    }
    void Visit(const G2dPolyLine<T>& polyline) override { result = Result(new G2dPolyLine<T>(polyline)); }
    void Visit(const G2dLine<T>& line) override { result = Result(new G2dLine<T>(line)); }

    const Result& GetResult() const { return result; }

private:
    // Stays default-constructed until the first visit, and each later visit replaces it.
    Result result;
};

template <typename T, template <typename> class SmartPtr>
SmartPtr<G2dGeometry<T>> Copy(const G2dGeometry<T>& geometry)
{
    G2dGeometryCopyVisitor<T, SmartPtr> visitor;
    geometry.Accept(visitor);
    // The pointer is copied out before the visitor is destroyed, so SmartPtr must be copyable;
    // std::unique_ptr would not compile here.
    return visitor.GetResult();
}

} // namespace cadcam::GeometryCopy
