// Slices to layers: the layer slicer, the slab outlines and CreateLayers
// (walls, parallel infill, links) on PrusaSlicer's M3x10 screw and torus and
// on the screw Loop-subdivided to 248k triangles; layers of 0.2, two walls
// of 0.4, rectilinear infill at a spacing of 0.4, contour connection off and
// on. The distance-field offset and decimation before it are timed apart
// (Offset/*), on the parts as they are. Files: /usr/share/PrusaSlicer/shapes
// (or $KORVELLE_PRUSA_DATA/shapes); a missing file skips its cases.
// bench/vtlcam-layers-vs-slicers.sh runs these beside CuraEngine and
// PrusaSlicer on the same parts and settings.
#include "OpenMeshUtils/MeshDecimator.h"
#include "OpenMeshUtils/OpenMeshUtils.h"
#include "additive/PlaneLayers.h"
#include "additive/SdfOffsetter.h"
#include "additive/SlabOutlines.h"
#include "cadcam/OpenMeshConversion.h"
#include "cadcam/TMeshBuilder.h"

#include <OpenMesh/Core/IO/MeshIO.hh>
#include <OpenMesh/Tools/Subdivider/Uniform/LoopT.hh>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>
#include <map>
#include <numbers>
#include <string>

namespace {

struct Part
{
    std::string missing;
    cadcam::TMesh<double> mesh;
};

std::string ShapePath(const std::string& file)
{
    const char* folder = std::getenv("KORVELLE_PRUSA_DATA");
    return std::string(folder && *folder ? folder : "/usr/share/PrusaSlicer") + "/shapes/" + file;
}

// A binary STL read straight into the mesh, as the peers read it: the
// general reader builds a half-edge mesh first, which would make the
// whole-process figures measure the reading rather than the slicing.
// False for a file that is not binary STL.
bool ReadBinaryStl(const std::string& path, cadcam::TMesh<double>& mesh)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() < 84)
        return false;
    std::uint32_t count = 0;
    std::memcpy(&count, bytes.data() + 80, 4);
    if (bytes.size() != 84 + std::size_t(count) * 50)
        return false;
    cadcam::TMeshBuilder<double> builder;
    builder.ReservePoints(count + 2);
    for (std::uint32_t t = 0; t < count; ++t) {
        float v[9];
        std::memcpy(v, bytes.data() + 84 + std::size_t(t) * 50 + 12, sizeof v);
        builder.AddTriangle(cadcam::TPoint3d<double>(v[0], v[1], v[2]), cadcam::TPoint3d<double>(v[3], v[4], v[5]),
                            cadcam::TPoint3d<double>(v[6], v[7], v[8]));
    }
    mesh.AssignFromBuilder(builder);
    return true;
}

// "screw", "torus" or "screw248k".
const Part& GetPart(const std::string& name)
{
    static std::map<std::string, Part> parts;
    if (auto found = parts.find(name); found != parts.end())
        return found->second;
    Part& part = parts[name];
    // With $KORVELLE_LAYERS_STL_DIR the subdivided screw is read from (or
    // written to) screw248k.stl there, so that the peers slice the same
    // triangles and no run pays for the subdivision twice.
    const char* stlDir = std::getenv("KORVELLE_LAYERS_STL_DIR");
    const std::string subdivided = stlDir && *stlDir ? std::string(stlDir) + "/screw248k.stl" : std::string();
    OpenMeshUtils::TriMesh read;
    if (name == "screw248k" && !subdivided.empty() && std::ifstream(subdivided)) {
        if (ReadBinaryStl(subdivided, part.mesh))
            return part;
        if (OpenMesh::IO::read_mesh(read, subdivided)) {
            cadcam::ConvertOpenMeshToTMesh(read, part.mesh);
            return part;
        }
    }
    const std::string path = ShapePath(name == "torus" ? "torus.stl" : "M3x10_screw.stl");
    if (name != "screw248k" && ReadBinaryStl(path, part.mesh))
        return part;
    if (!std::ifstream(path) || !OpenMesh::IO::read_mesh(read, path)) {
        part.missing = path;
        return part;
    }
    if (name == "screw248k") {
        OpenMesh::Subdivider::Uniform::LoopT<OpenMeshUtils::TriMesh> loop;
        loop.attach(read);
        while (read.n_faces() < 248000)
            loop(1);
        loop.detach();
        if (!subdivided.empty()) {
            read.request_face_normals();
            read.update_face_normals();
            OpenMesh::IO::write_mesh(read, subdivided, OpenMesh::IO::Options::Binary);
        }
    }
    cadcam::ConvertOpenMeshToTMesh(read, part.mesh);
    return part;
}

additive::PlaneLayerParams Settings(bool connect)
{
    additive::PlaneLayerParams params;
    params.slicingParams.layerThickness = params.slicingParams.firstLayerThickness = 0.2;
    params.overhangParams.angle = std::numbers::pi / 6;
    params.wallParams.wallCount = 2;
    params.wallParams.outerWallWidth = params.wallParams.wallWidth = 0.4;
    params.infillParams.spacing = 0.4;
    params.infillParams.connectLinesAlongContour = connect;
    return params;
}

void BM_Layers(benchmark::State& state, const std::string& name, bool connect)
{
    const Part& part = GetPart(name);
    if (!part.missing.empty()) {
        state.SkipWithError(("missing " + part.missing).c_str());
        return;
    }
    std::size_t layerCount = 0, paths = 0;
    for (auto _ : state) {
        const additive::PlaneLayerParams params = Settings(connect);
        const auto slices = params.slicingParams.SliceIntoLayers(part.mesh);
        LayerPolylines outlines;
        additive::ComputeLayerSlabOutlines(part.mesh, std::numbers::pi / 6,
                                           params.slicingParams.LayerThicknesses(slices.size()), outlines);
        additive::LayerGenerator generator(params);
        std::vector<additive::Layer> layers;
        additive::CreateLayers(generator, layers, slices, outlines, {0, 0});
        layerCount = layers.size();
        paths = 0;
        for (const auto& layer : layers)
            paths += layer.Paths().size();
        benchmark::DoNotOptimize(paths);
    }
    state.counters["triangles"] = double(part.mesh.GetTriangleCount());
    state.counters["layers"] = double(layerCount);
    state.counters["paths"] = double(paths);
}

void BM_Offset(benchmark::State& state, const std::string& name)
{
    const Part& part = GetPart(name);
    if (!part.missing.empty()) {
        state.SkipWithError(("missing " + part.missing).c_str());
        return;
    }
    std::size_t triangles = 0;
    for (auto _ : state) {
        cadcam::TMesh<double> offset;
        OffsetMesh(0.5, part.mesh, offset);
        OpenMeshUtils::MeshDecimator::DecimateMesh(offset, 0.05, false);
        triangles = offset.GetTriangleCount();
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["decimated"] = double(triangles);
}

const bool registered = [] {
    for (const char* name : {"screw", "torus", "screw248k"}) {
        for (bool connect : {false, true})
            benchmark::RegisterBenchmark(
                (std::string("Layers/") + name + (connect ? "/connect" : "/separate")).c_str(),
                [name, connect](benchmark::State& s) { BM_Layers(s, name, connect); })
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("Offset/") + name).c_str(),
                                     [name](benchmark::State& s) { BM_Offset(s, name); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    return true;
}();

} // namespace
