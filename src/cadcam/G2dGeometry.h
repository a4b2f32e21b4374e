#pragma once

#include "cadcam/G2dBoundingBox.h"
#include "cadcam/TPoint2d.h"

#include <functional>
#include <utility>

namespace cadcam {

template <typename T>
class G2dPoint;
template <typename T>
class G2dLine;
template <typename T>
class G2dPolyLine;
template <typename T>
class G2dContour;
// The arc kind is only named: no arc element exists and no visitor entry
// takes one, so kind tests for it always answer no.
template <typename T>
class G2dArc;

// Visits the planar element kinds; each element calls exactly one entry.
template <typename T>
class G2dGeometryConstVisitor
{
public:
    virtual void Visit(const G2dPoint<T>& point) = 0;
    virtual void Visit(const G2dContour<T>& contour) = 0;
    virtual void Visit(const G2dPolyLine<T>& polyline) = 0;
    virtual void Visit(const G2dLine<T>& line) = 0;
    virtual ~G2dGeometryConstVisitor() = default;
};

// A visitor whose unhandled kinds all end in one default handler. A
// subclass overrides only the entries it supports.
template <typename T>
class G2dGeometryConstVisitorParam : public G2dGeometryConstVisitor<T>
{
public:
    using DefaultHandler = std::function<void()>;

    explicit G2dGeometryConstVisitorParam(DefaultHandler handler) : defaultHandler(std::move(handler)) {}

    void Visit(const G2dPoint<T>&) override { HandleDefault(); }
    void Visit(const G2dContour<T>&) override { HandleDefault(); }
    void Visit(const G2dPolyLine<T>&) override { HandleDefault(); }
    void Visit(const G2dLine<T>&) override { HandleDefault(); }

    virtual void HandleDefault()
    {
        if (defaultHandler)
            defaultHandler();
    }

private:
    DefaultHandler defaultHandler;
};

// A planar element: a point, a segment, a polyline or a chain of elements.
template <typename T>
class G2dGeometry
{
public:
    G2dGeometry() = default;
    G2dGeometry(const G2dGeometry&) = default;
    G2dGeometry& operator=(const G2dGeometry&) = default;

    virtual const TPoint2d<T>& GetStartPoint() const = 0;
    virtual const TPoint2d<T>& GetEndPoint() const = 0;
    virtual bool IsConnected(T tolerance) const = 0;
    virtual const G2dBoundingBox<T>& GetBoundingBox() const = 0;
    virtual T GetLength() const = 0;
    virtual void Accept(G2dGeometryConstVisitor<T>& visitor) const = 0;
    virtual ~G2dGeometry() = default;
};

// Two points coincide within t when their squared distance is at most t*t;
// t = 0 asks for exact equality.
template <typename T>
bool PointsCoincide(const TPoint2d<T>& a, const TPoint2d<T>& b, T tolerance)
{
    return tolerance == 0 ? a == b : IsEqual(a, b, tolerance);
}

} // namespace cadcam
