#pragma once

#include "cadcam/TMesh.h"

#include <memory>

namespace camcore {

class OffsetBasedParams;

// Static helpers that make a triangle mesh fit for geodesic offsetting.
class GeodesicMeshUtils
{
public:
    GeodesicMeshUtils() = default;
    GeodesicMeshUtils(const GeodesicMeshUtils&) = default;
    GeodesicMeshUtils& operator=(const GeodesicMeshUtils&) { return *this; }
    GeodesicMeshUtils& operator=(GeodesicMeshUtils&&) { return *this; }

    using Mesh = cadcam::TMesh<double>;

    static bool IsLength2Zero(double length2);

    // Gives every triangle with a zero stored normal a proper one, or
    // removes it through the OpenMesh repair; throws
    // "INPUT_MESH_CONTAINS_DEFORMED_TRIANGLES_WITH_AREA_ZERO" when three
    // rounds of repair leave one behind.
    static void DeleteDegenerateTriangles(Mesh& mesh);

    // Accepts every mesh as it is.
    static void UnconnectedSubmeshesCheck(double value, std::shared_ptr<Mesh>& mesh);

    // The working precision of offsetting by offset on this mesh: the
    // smaller of a share of the mesh size and half the offset (the fallback
    // when the offset is zero).
    static double CalculateOffsetPrecision(const OffsetBasedParams& params, const Mesh& mesh, double offset,
                                           double fallback);

    // Makes output share input when no edge is longer than maxLength, else
    // gives output a subdivided copy (an unmerged triangle soup). A length
    // that is not positive and finite throws std::invalid_argument.
    static void RemeshByEdgeLength(double maxLength, std::shared_ptr<Mesh>& input, std::shared_ptr<Mesh>& output);
};

} // namespace camcore

namespace cadcam {

// Subdivides every triangle of input so that no edge exceeds maxLength and
// assigns the result to output (a new mesh when output is empty or is
// input). A length that is not positive and finite throws
// std::invalid_argument.
void RemeshTMeshByEdgeLength(double maxLength, const TMesh<double>& input, std::shared_ptr<TMesh<double>>& output);

} // namespace cadcam
