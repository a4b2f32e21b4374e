// The plane-layer road on real parts: offset, decimation, slicing, slab
// outlines and the layers, whose paths must stay inside their slices.
#include "OpenMeshUtils/MeshDecimator.h"
#include "OpenMeshUtils/OpenMeshUtils.h"
#include "additive/PlaneLayers.h"
#include "additive/SdfOffsetter.h"
#include "additive/SlabOutlines.h"
#include "cadcam/OpenMeshConversion.h"
#include "cadcam/SegmentProjection.h"

#include <OpenMesh/Core/IO/MeshIO.hh>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <numbers>
#include <string>
#include <utility>

namespace plane_layers_road_test {
namespace {

using P2 = cadcam::TPoint2d<double>;

std::string ShapePath(const std::string& name)
{
    const char* folder = std::getenv("KORVELLE_PRUSA_DATA");
    return std::string(folder && *folder ? folder : "/usr/share/PrusaSlicer") + "/shapes/" + name;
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
    for (const auto& [name, distance] : {std::pair<std::string, double>{"M3x10_screw.stl", 0.5}, {"torus.stl", 1.0}}) {
        SCOPED_TRACE(name);
        const std::string path = ShapePath(name);
        OpenMeshUtils::TriMesh read;
        if (!std::ifstream(path))
            GTEST_SKIP() << path << " is missing";
        ASSERT_TRUE(OpenMesh::IO::read_mesh(read, path)) << path;
        cadcam::TMesh<double> part, offset;
        cadcam::ConvertOpenMeshToTMesh(read, part);
        OffsetMesh(distance, part, offset);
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
