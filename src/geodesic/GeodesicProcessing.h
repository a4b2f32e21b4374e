#pragma once

// Geodesic distances with edge refinement: propagates, then splits long
// edges where the field bends inside them, re-propagates around the new
// edges and finally computes the vertex distances.

#include "geodesic/GeodesicT.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace geodesic {

using GeodesicMesh = db::GeodesicMesh;
using Geodesic = db::GeodesicT<GeodesicMesh>;
using SourcePolylines = std::vector<std::vector<OpenMesh::VertexHandle>>;

// Decides for one distance field whether an edge needs a split; knows the
// corners of the source curves.
struct EdgeSplitCheck
{
    explicit EdgeSplitCheck(Geodesic* geodesic);
    bool ShouldSplit(OpenMesh::EdgeHandle e, double threshold) const;

    Geodesic* geodesic;
    std::set<OpenMesh::VertexHandle> corners;
};

struct SplitCandidate
{
    OpenMesh::EdgeHandle edge;
    GeodesicMesh::Point point;
    double halfLength = 0;
};

class GeodesicProcessing
{
public:
    using Fields = std::pair<Geodesic*, Geodesic*>;

    // With several fields set the run does nothing.
    GeodesicProcessing(bool severalFields, double mergeTolerance, Geodesic& geodesic,
                       const SourcePolylines* sources = nullptr);

    // Refuses a target edge length that is not a positive finite number.
    void Run();
    void RefineEdges(const Fields& fields);
    std::vector<SplitCandidate> CollectSplitEdges(const Fields& fields,
                                                  const std::vector<std::shared_ptr<EdgeSplitCheck>>& checks,
                                                  double threshold) const;
    // Split passes made by the last run.
    int Passes() const { return passes_; }

private:
    Geodesic* geodesic_;
    GeodesicMesh* mesh_;
    const SourcePolylines* sources_;
    double mergeTolerance_;
    bool severalFields_;
    int passes_ = 0;
};

} // namespace geodesic
