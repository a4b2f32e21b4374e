// The plane-layer road on parts like real ones (a threaded screw and a torus,
// made here): offset, decimation, slicing, slab outlines and the layers,
// whose paths must stay inside their slices.
#include "OpenMeshUtils/MeshDecimator.h"
#include "OpenMeshUtils/OpenMeshUtils.h"
#include "additive/PlaneLayers.h"
#include "additive/SdfOffsetter.h"
#include "additive/SlabOutlines.h"
#include "cadcam/OpenMeshConversion.h"
#include "cadcam/SegmentProjection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace plane_layers_road_test {
namespace {

using P2 = cadcam::TPoint2d<double>;

using Point = OpenMeshUtils::TriMesh::Point;
constexpr double kPi = std::numbers::pi;

// The closed surface over an (around x along) grid of `around` by `along`
// points, outward when `at` turns counter-clockwise around the z axis as its
// first parameter grows. A surface closed along its second parameter too
// (a torus) wraps; otherwise each end is capped by a fan round its centre.
OpenMeshUtils::TriMesh GridSurface(int around, int along, bool wraps,
                                   const std::function<Point(int i, int j)>& at)
{
    OpenMeshUtils::TriMesh mesh;
    std::vector<OpenMesh::VertexHandle> v;
    const int rows = wraps ? along : along + 1;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < around; ++i)
            v.push_back(mesh.add_vertex(at(i, j)));
    const auto index = [&](int i, int j) { return v[std::size_t((j % rows) * around + (i % around))]; };
    for (int j = 0; j < along; ++j)
        for (int i = 0; i < around; ++i) {
            mesh.add_face(index(i, j), index(i + 1, j), index(i + 1, j + 1));
            mesh.add_face(index(i, j), index(i + 1, j + 1), index(i, j + 1));
        }
    if (!wraps) {
        const auto centre = [&](int j) {
            Point sum(0, 0, 0);
            for (int i = 0; i < around; ++i)
                sum += at(i, j);
            return mesh.add_vertex(sum / around);
        };
        const auto bottom = centre(0);
        const auto top = centre(along);
        for (int i = 0; i < around; ++i) {
            mesh.add_face(bottom, index(i + 1, 0), index(i, 0));
            mesh.add_face(top, index(i, along), index(i + 1, along));
        }
    }
    return mesh;
}

// A screw 10 long from z = 0.3: a core of radius 2 with a thread 0.2 deep
// of pitch 0.5, rings every 0.1 along it. Its offset by 0.5 has vertices
// within the point tolerance of some layer planes.
OpenMeshUtils::TriMesh Screw()
{
    constexpr int around = 48, along = 100;
    return GridSurface(around, along, false, [](int i, int j) {
        const double angle = 2 * kPi * i / around;
        const double z = 10.0 * j / along;
        const double radius = 2.0 + 0.2 * std::cos(2 * kPi * z / 0.5 - angle);
        return Point(radius * std::cos(angle), radius * std::sin(angle), 0.3 + z);
    });
}

// A torus of radii 15 and 5 lying on the plane z = 0.
OpenMeshUtils::TriMesh Torus()
{
    constexpr int around = 64, tube = 32;
    return GridSurface(around, tube, true, [](int i, int j) {
        const double u = 2 * kPi * i / around;
        const double v = 2 * kPi * j / tube;
        const double ring = 15 + 5 * std::cos(v);
        return Point(ring * std::cos(u), ring * std::sin(u), 5 + 5 * std::sin(v));
    });
}

// Even-odd, with points within the tolerance of an edge counted inside.
bool Inside(const Polylines& slice, const P2& p, double tolerance)
{
    bool inside = false;
    for (const auto& contour : slice) {
        const auto& pts = contour.GetPoints();
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            const P2& a = pts[i];
            const P2& b = pts[i + 1];
            double t = 0;
            P2 foot;
            if (cadcam::ProjectOnSegment(p, a, b, t, foot) <= tolerance * tolerance)
                return true;
            if ((a.GetY() > p.GetY()) != (b.GetY() > p.GetY())
                && p.GetX() < a.GetX() + (p.GetY() - a.GetY()) * (b.GetX() - a.GetX()) / (b.GetY() - a.GetY()))
                inside = !inside;
        }
    }
    return inside;
}

} // namespace

TEST(PlaneLayersRoadTest, PathsOfRealPartsStayInsideTheirSlices)
{
    // Offsets coarse enough for the decimation to stay quick.
    struct Shape {
        const char* name;
        OpenMeshUtils::TriMesh mesh;
        double distance;
        bool decimated;
    };
    for (const auto& [name, read, distance, decimated] :
         {Shape{"screw", Screw(), 0.5, false}, Shape{"torus", Torus(), 1.0, true}}) {
        SCOPED_TRACE(name);
        cadcam::TMesh<double> part, offset;
        cadcam::ConvertOpenMeshToTMesh(read, part);
        OffsetMesh(distance, part, offset);
        if (decimated)
            OpenMeshUtils::MeshDecimator::DecimateMesh(offset, 0.05, false);

        for (bool connect : {false, true}) {
            additive::PlaneLayerParams params;
            params.slicingParams.layerThickness = params.slicingParams.firstLayerThickness = 0.2;
            params.overhangParams.angle = std::numbers::pi / 6;
            params.wallParams.wallCount = 2;
            params.wallParams.outerWallWidth = params.wallParams.wallWidth = 0.4;
            params.infillParams.spacing = 0.4;
            params.infillParams.connectLinesAlongContour = connect;
            const auto slices = params.slicingParams.SliceIntoLayers(offset);
            ASSERT_GT(slices.size(), 10u);
            // A layer a whole layer inside the part's height always has a section.
            const auto box = offset.GetBoundingBox();
            for (std::size_t i = 0; i < slices.size(); ++i) {
                const double z = params.slicingParams.LayerMiddle(i);
                if (z > box.GetMinZ() + 0.2 && z < box.GetMaxZ() - 0.2)
                    EXPECT_FALSE(slices[i].empty()) << "no section at z = " << z;
            }
            LayerPolylines outlines;
            additive::ComputeLayerSlabOutlines(offset, std::numbers::pi / 6,
                                               params.slicingParams.LayerThicknesses(slices.size()), outlines);
            additive::LayerGenerator generator(params);
            std::vector<additive::Layer> layers;
            additive::CreateLayers(generator, layers, slices, outlines, {0, 0});
            ASSERT_EQ(layers.size(), slices.size());
            std::size_t infill = 0, outside = 0;
            for (std::size_t i = 0; i < layers.size(); ++i)
                for (const auto& p : layers[i].Paths()) {
                    infill += p.attributes.type == 4;
                    for (const P2& point : p.points)
                        outside += !Inside(slices[i], point, 1e-6);
                }
            EXPECT_GE(infill, layers.size());
            EXPECT_EQ(outside, 0u) << "contour connection " << connect;
        }
    }
}
} // namespace plane_layers_road_test
