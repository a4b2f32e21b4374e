#pragma once

#include "cadcam/TPGenericAttributes.h"
#include "camcore/CIntersectionPoint.h"
#include "camcore/ToolPathSection.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace camcore {

// A tool-path contour: shared tool-path points in travel order with
// attributes, two values, a reference and a closed state. Contours are
// shared, never copied.
class CContour : public ToolPathSection, public cadcam::TPGenericAttributes<cadcam::TPAttributeDeclarations>
{
public:
    using Attributes = cadcam::TPGenericAttributes<cadcam::TPAttributeDeclarations>;
    using PointPtr = std::shared_ptr<CIntersectionPoint>;
    using Point = cadcam::TPoint3d<double>;

    CContour() = default;
    CContour(double firstValue_, double secondValue_, const Attributes::AttributeMap& attributes_);
    // Throws std::runtime_error "todo: make a deep copy of points".
    CContour(const CContour& other);
    CContour& operator=(const CContour&) = delete;
    CContour(CContour&&) = default;
    CContour& operator=(CContour&&) = default;

    void Finish() override {}

    void AddPoint(const PointPtr& point) { points.push_back(point); }
    bool IsEmpty() const { return points.empty(); }
    std::size_t GetPointCount() const { return points.size(); }
    const std::vector<PointPtr>& GetPoints() const { return points; }
    // Throws std::logic_error "ERR_NO_POINT_AVAIL_IN_CONTOUR" when empty.
    const PointPtr& GetFirstPoint() const;

    // At least 3 points whose first and last offset points lie closer than
    // the tolerance.
    bool IsClosed(double tolerance) const;

    double GetFirstValue() const { return firstValue; }
    double GetSecondValue() const { return secondValue; }
    std::uint64_t GetReference() const { return reference; }
    void SetReference(std::uint64_t value) { reference = value; }
    bool GetClosed() const { return closed != 0; }
    void SetClosed(bool value) { closed = value ? 1 : 0; }

    // Gives every point the unit side perpendicular to the reference axis
    // and the travel direction; where the path stalls or runs along the
    // axis the last valid direction carries over.
    void ComputeSides(bool reverse, const Point& referenceAxis);

    // The unit direction from the surface point at the position to the next
    // one that lies apart from it; zero when there is none.
    Point GetSurfaceTangent(std::size_t position) const;

private:
    std::vector<PointPtr> points;
    double firstValue = 0;
    double secondValue = 0;
    std::uint64_t reference = 0;
    std::int32_t closed = 0;
};

} // namespace camcore
