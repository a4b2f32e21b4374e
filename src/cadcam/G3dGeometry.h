#pragma once

#include "cadcam/G3dObject.h"
#include "cadcam/TPoint3d.h"

#include <functional>

namespace cadcam {

template <typename T>
class G3dLine;
template <typename T>
class G3dPolyLine;

// Visits the spatial curve kinds; each curve calls exactly one entry.
template <typename T>
class G3dGeometryConstVisitor
{
public:
    virtual ~G3dGeometryConstVisitor() = default;
    virtual void Visit(const G3dPolyLine<T>& polyline) = 0;
    virtual void Visit(const G3dLine<T>& line) = 0;
    // Reserved for a further curve kind; no spatial curve dispatches here.
    virtual void VisitOther(const G3dGeometry<T>& geometry) = 0;
};

// A visitor whose unhandled kinds all end in one default handler. A
// subclass overrides only the entries it supports.
template <typename T>
class G3dGeometryConstVisitorParam : public G3dGeometryConstVisitor<T>
{
public:
    using DefaultHandler = std::function<void()>;

    explicit G3dGeometryConstVisitorParam(DefaultHandler handler) : defaultHandler(std::move(handler)) {}

    void Visit(const G3dPolyLine<T>&) override { HandleDefault(); }
    void Visit(const G3dLine<T>&) override { HandleDefault(); }
    void VisitOther(const G3dGeometry<T>&) override { HandleDefault(); }

    virtual void HandleDefault()
    {
        if (defaultHandler)
            defaultHandler();
    }

private:
    DefaultHandler defaultHandler;
};

// A spatial curve.
template <typename T>
class G3dGeometry : public G3dObject<T>
{
public:
    void Accept(G3dObjectVisitor<T>& visitor) override { visitor.Visit(*this); }
    void Accept(G3dObjectVisitor<T>& visitor) const override { visitor.Visit(*this); }

    virtual T GetLength() const = 0;
    virtual const TPoint3d<T>& GetStartPoint() const = 0;
    virtual const TPoint3d<T>& GetEndPoint() const = 0;
    virtual void Accept(G3dGeometryConstVisitor<T>& visitor) const = 0;
    virtual void Accept(G3dGeometryConstVisitorParam<T>& visitor) const = 0;
};

} // namespace cadcam
