#pragma once

#include "geometry/MfgVector.h"

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vtl::geometry {

// The manufacturing vectors of one edge, ascending by parameter (of the edge's
// 3-D curve, whatever its orientation), and the edge itself.
class MfgVectors
{
    TopoDS_Edge edge;
    mutable std::optional<double> edgeLength;

public:
    MfgVectors() = default;
    MfgVectors(const TopoDS_Edge& edge, const TopoDS_Face& face, int n);
    MfgVectors(const TopoDS_Edge& edge, const std::vector<TopoDS_Face>& faces);

    void setEdge(const TopoDS_Edge& edge);
    void reverseEdge();
    bool isEdgeReversed() const;
    const TopoDS_Edge& getEdge() const { return edge; }
    bool empty() const { return vectors.empty(); }
    // Cached; not safe to call from two threads at once.
    double getEdgeLength() const;

    // Each sets the edge and adds vectors in parameter order among the ones
    // already there. n <= 0 adds nothing.
    // n samples of the face's normal, the ends moved inwards a little.
    void generate(const TopoDS_Edge& edge, const TopoDS_Face& face, int n);
    // 5 samples, each taking the normal of the nearest face; std::runtime_error
    // "Projection failed" when no face gives one.
    void generate(const TopoDS_Edge& edge, const std::vector<TopoDS_Face>& faces);
    // n samples of dir made perpendicular to the edge.
    void generate(const TopoDS_Edge& edge, vtl::rob::DirTemplate<double> dir, int n);

    // Appends without ordering.
    void add(double param, vtl::rob::DirTemplate<double> dir);
    // The end vector outside the covered range, else the blend of the two
    // neighbours by arc length, with param u. std::runtime_error on an empty set.
    MfgVector getVectorAtParam(double u) const;
    MfgVector& addVectorAtParam(double u);
    // The effective direction at u; std::runtime_error on an empty set.
    vtl::rob::DirTemplate<double> findMfgVector(double u) const;

    std::vector<MfgVector> vectors;

private:
    MfgVector& addInOrder(MfgVector v);
    std::uint64_t findInsertPos(double u) const;
    vtl::rob::DirTemplate<double> findOriginDir(double u) const;
    double lengthFromStart(double u) const;
    // Fraction of the arc length at u between vectors i - 1 and i.
    double fraction(std::size_t i, double u) const;
    // Behind vectors with the same parameter, so repeated generation keeps its order.
    void addGenerated(double param, const vtl::rob::DirTemplate<double>& dir);
};

} // namespace vtl::geometry
