/*
 * Joins planar elements into one path that is itself an element, so contours can nest and the
 * queries recurse through the element interface. End points come from the first and last element,
 * while length and box are gathered over the whole list. The box is cached: Add marks it stale and
 * the next GetBoundingBox rebuilds it. Copying goes through GeometryCopy::Copy, which clones each
 * element by its actual kind.
 */
#pragma once

#include "cadcam/G2dGeometry.h"

#include <list>
#include <memory>
#include <stdexcept>

namespace cadcam {

namespace GeometryCopy {
// Declared ahead of the class because CopyElementsOf names it; GeometryCopy.h is included after
// the class, once G2dContour is complete. The default for SmartPtr stands here and may not be
// repeated by a later declaration.
template <typename T, template <typename> class SmartPtr = std::shared_ptr>
SmartPtr<G2dGeometry<T>> Copy(const G2dGeometry<T>& geometry);
} // namespace GeometryCopy

// An ordered chain of shared elements, nested contours included. Copies are
// deep: a copy never shares an element with its source.
template <typename T>
class G2dContour : public G2dGeometry<T>
{
public:
    using Element = std::shared_ptr<G2dGeometry<T>>;
    using ElementList = std::list<Element>;
    using const_iterator = typename ElementList::const_iterator;

    G2dContour() = default;
    // The cached box can be taken over as it is, since the cloned elements cover the same area.
    G2dContour(const G2dContour& other) : G2dGeometry<T>(other), box(other.box), boxStale(other.boxStale)
    {
        CopyElementsOf(other);
    }
    G2dContour& operator=(const G2dContour& other)
    {
        if (this != &other) {
            // The copy is finished before this contour is touched, so an exception while cloning
            // leaves it unchanged. The old elements are released with the local copy.
            G2dContour copy(other);
            elements.swap(copy.elements);
            box = copy.box;
            boxStale = copy.boxStale;
        }
        return *this;
    }

    // A deep copy of the elements with an empty, stale box.
    static G2dContour CopyOf(const G2dContour& other)
    {
        G2dContour copy;
        copy.CopyElementsOf(other);
        return copy;
    }

    // The element must not be null, as the other methods dereference it untested. It stays shared
    // with the caller, and a later change made through the caller's pointer does not mark this box
    // stale.
    void Add(Element element)
    {
        elements.push_back(std::move(element));
        boxStale = true;
    }

    bool IsEmpty() const { return elements.empty(); }
    std::size_t GetElementCount() const { return elements.size(); }
    const_iterator begin() const { return elements.begin(); }
    const_iterator end() const { return elements.end(); }

    const TPoint2d<T>& GetStartPoint() const override
    {
        if (elements.empty())
            throw std::logic_error("empty contour");
        return elements.front()->GetStartPoint();
    }
    const TPoint2d<T>& GetEndPoint() const override
    {
        if (elements.empty())
            throw std::logic_error("empty contour");
        return elements.back()->GetEndPoint();
    }

    // Every element is connected and each starts where the previous ends.
    bool IsConnected(T tolerance) const override
    {
        if (elements.empty())
            return false;
        const G2dGeometry<T>* previous = nullptr;
        for (const Element& e : elements) {
            // This test has to come before the joint test: an empty nested contour or polyline
            // answers false here, whereas asking it for its start point would throw.
            if (!e->IsConnected(tolerance))
                return false;
            if (previous && !PointsCoincide(e->GetStartPoint(), previous->GetEndPoint(), tolerance))
                return false;
            previous = e.get();
        }
        return true;
    }

    bool IsClosed(T tolerance) const
    {
        if (elements.empty())
            throw std::logic_error("Can't define if empty contour is closed.");
        // The closing gap is measured only on a connected chain. Four lines around a square are
        // closed; with one side missing the last end is a full side away from the start, so the
        // answer is false for a small tolerance.
        return IsConnected(tolerance) && PointsCoincide(GetStartPoint(), GetEndPoint(), tolerance);
    }

    const G2dBoundingBox<T>& GetBoundingBox() const override
    {
        if (boxStale) {
            if (!elements.empty()) {
                auto e = elements.begin();
                // The first box replaces the cached one instead of being merged into it, so
                // nothing of an earlier result survives.
                box = (*e)->GetBoundingBox();
                for (++e; e != elements.end(); ++e)
                    box.Merge((*e)->GetBoundingBox());
            }
            boxStale = false;
        }
        return box;
    }

    T GetLength() const override
    {
        T length = 0;
        // Gaps between elements add nothing, and an empty contour has length 0.
        for (const Element& e : elements)
            length += e->GetLength();
        return length;
    }

    void Accept(G2dGeometryConstVisitor<T>& visitor) const override { visitor.Visit(*this); }

private:
    // Appends without clearing and leaves the box alone, so callers start from an empty list and
    // settle the box state themselves.
    void CopyElementsOf(const G2dContour& other)
    {
        for (const Element& e : other.elements)
            elements.push_back(GeometryCopy::Copy<T>(*e));
    }

    ElementList elements;
    mutable G2dBoundingBox<T> box;
    mutable bool boxStale = true;
};

} // namespace cadcam

#include "cadcam/GeometryCopy.h"
