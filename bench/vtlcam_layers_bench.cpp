// Slices to layers: the layer slicer, the slab outlines and CreateLayers
// (walls, parallel infill, links) on PrusaSlicer's M3x10 screw and torus and
// on the screw Loop-subdivided to 248k triangles; layers of 0.2, two walls
// of 0.4, rectilinear infill at a spacing of 0.4, contour connection off and
// on. The distance-field offset and decimation before it are timed apart
// (Offset/*), on the parts as they are. Files: /usr/share/PrusaSlicer/shapes
// (or $KORVELLE_PRUSA_DATA/shapes); a missing file skips its cases.
// bench/vtlcam-layers-vs-slicers.sh runs these beside CuraEngine and
// PrusaSlicer on the same parts and settings.
//
// PlaneLayer/sphere20 runs the plane-layer creator's create() end to end on
// a generated sphere of 20 mm (20480 triangles, lowest point at 0): offset
// by 0.5, layers of 0.2, a wall of 0.4, lines at 0.4. Its offset and
// decimation are timed apart by the creator's own timers, read back from
// the application log: "offset_ms" per run, and "slicing_ms", the rest of
// the run. It reports the processors it may run on: the script runs it
// under taskset on 2 and on 8. Decimate/sphere20 times that decimation
// alone, on the sphere offset once.
//
// Each case's label is its digest in hex (a counter shows six digits): the
// bits of every path point, or of every decimated corner, so that a change
// made for speed that changes a result shows.
#include "Icosahedron.h"

#include "OpenMeshUtils/MeshDecimator.h"
#include "OpenMeshUtils/OpenMeshUtils.h"
#include "additive/PlaneLayers.h"
#include "additive/SdfOffsetter.h"
#include "additive/SlabOutlines.h"
#include "cadcam/OpenMeshConversion.h"
#include "cadcam/TMeshBuilder.h"
#include "cadcam/ToolPath.h"
#include "camcore/GeoSet.h"
#include "camcore/TPCreator.h"
#include "camcore/TPCreatorFactory.h"
#include "common/AppLogger.h"

#include <OpenMesh/Core/IO/MeshIO.hh>
#include <OpenMesh/Tools/Subdivider/Uniform/LoopT.hh>
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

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
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    std::vector<char> bytes(std::size_t(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    if (!in.read(bytes.data(), std::streamsize(bytes.size())))
        return false;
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

// The icosahedron split four ways five times onto the sphere of diameter
// 20 standing on z = 0.
void MakeSphere20(OpenMeshUtils::TriMesh& mesh)
{
    using V = OpenMesh::Vec3d;
    std::vector<V> points;
    for (const V& p : IcosahedronCorners<V>())
        points.push_back(p.normalized());
    std::vector<std::array<int, 3>> faces;
    for (const auto& f : icosahedronFaces)
        faces.push_back({f[0], f[1], f[2]});
    for (int round = 0; round < 5; ++round) {
        std::map<std::pair<int, int>, int> middles;
        const auto middle = [&](int a, int b) {
            const auto key = std::minmax(a, b);
            if (auto found = middles.find(key); found != middles.end())
                return found->second;
            points.push_back((points[std::size_t(a)] + points[std::size_t(b)]).normalized());
            return middles[key] = int(points.size()) - 1;
        };
        std::vector<std::array<int, 3>> split;
        for (const auto& f : faces) {
            const int ab = middle(f[0], f[1]), bc = middle(f[1], f[2]), ca = middle(f[2], f[0]);
            split.push_back({f[0], ab, ca});
            split.push_back({f[1], bc, ab});
            split.push_back({f[2], ca, bc});
            split.push_back({ab, bc, ca});
        }
        faces = std::move(split);
    }
    std::vector<OpenMesh::VertexHandle> handles;
    for (const V& p : points)
        handles.push_back(mesh.add_vertex(p * 10 + V(0, 0, 10)));
    for (const auto& f : faces)
        mesh.add_face(handles[std::size_t(f[0])], handles[std::size_t(f[1])], handles[std::size_t(f[2])]);
}

// "screw", "torus", "screw248k" or "sphere20".
const Part& GetPart(const std::string& name)
{
    static std::map<std::string, Part> parts;
    if (auto found = parts.find(name); found != parts.end())
        return found->second;
    Part& part = parts[name];
    if (name == "sphere20") {
        // Written beside the subdivided screw for the peers.
        OpenMeshUtils::TriMesh sphere;
        MakeSphere20(sphere);
        if (const char* dir = std::getenv("KORVELLE_LAYERS_STL_DIR"); dir && *dir) {
            sphere.request_face_normals();
            sphere.update_face_normals();
            OpenMesh::IO::write_mesh(sphere, std::string(dir) + "/sphere20.stl", OpenMesh::IO::Options::Binary);
        }
        cadcam::ConvertOpenMeshToTMesh(sphere, part.mesh);
        return part;
    }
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

// A counter prints six digits; the label carries all of a digest's bits.
std::string HexDigest(std::uint32_t digest)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08x", unsigned(digest));
    return text;
}

// FNV-1a over every path point's bits and every path's type, folded to 32
// bits so that a counter holds it exactly: a change of speed that changes
// the result shows here.
std::uint32_t Digest(const std::vector<additive::Layer>& layers)
{
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](const void* data, std::size_t size) {
        for (std::size_t k = 0; k < size; ++k)
            hash = (hash ^ static_cast<const unsigned char*>(data)[k]) * 1099511628211ull;
    };
    for (const auto& layer : layers)
        for (const auto& path : layer.Paths()) {
            mix(&path.attributes.type, sizeof path.attributes.type);
            for (const auto& p : path.points) {
                const double xy[2] = {p.GetX(), p.GetY()};
                mix(xy, sizeof xy);
            }
        }
    return std::uint32_t(hash ^ (hash >> 32));
}

void BM_Layers(benchmark::State& state, const std::string& name, bool connect)
{
    const Part& part = GetPart(name);
    if (!part.missing.empty()) {
        state.SkipWithError(("missing " + part.missing).c_str());
        return;
    }
    std::size_t layerCount = 0, paths = 0;
    std::uint32_t digest = 0;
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
        digest = Digest(layers);
        benchmark::DoNotOptimize(paths);
    }
    state.counters["triangles"] = double(part.mesh.GetTriangleCount());
    state.counters["layers"] = double(layerCount);
    state.counters["paths"] = double(paths);
    state.counters["digest"] = double(digest);
    state.SetLabel(HexDigest(digest));
}

// The corners' bits of every triangle in order.
std::uint32_t MeshDigest(const cadcam::TMesh<double>& mesh)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t t = 0; t < mesh.GetTriangleCount(); ++t)
        for (int c = 0; c < 3; ++c) {
            const auto& p = mesh.GetTrianglePointRef(t, c);
            const double xyz[3] = {p.GetX(), p.GetY(), p.GetZ()};
            for (std::size_t k = 0; k < sizeof xyz; ++k)
                hash = (hash ^ reinterpret_cast<const unsigned char*>(xyz)[k]) * 1099511628211ull;
        }
    return std::uint32_t(hash ^ (hash >> 32));
}

void BM_Offset(benchmark::State& state, const std::string& name)
{
    const Part& part = GetPart(name);
    if (!part.missing.empty()) {
        state.SkipWithError(("missing " + part.missing).c_str());
        return;
    }
    std::size_t triangles = 0;
    std::uint32_t digest = 0;
    for (auto _ : state) {
        cadcam::TMesh<double> offset;
        OffsetMesh(0.5, part.mesh, offset);
        OpenMeshUtils::MeshDecimator::DecimateMesh(offset, 0.05, false);
        triangles = offset.GetTriangleCount();
        benchmark::DoNotOptimize(triangles);
        // A faster decimator must keep the same vertices and faces.
        digest = MeshDigest(offset);
    }
    state.counters["decimated"] = double(triangles);
    state.SetLabel(HexDigest(digest));
}

// The plane-layer creator's decimation alone, as it runs in create(): the
// sphere offset by 0.5 once, then decimated within 0.001 with accumulated
// errors, conversions in and out included.
void BM_DecimateSphere(benchmark::State& state)
{
    const Part& part = GetPart("sphere20");
    cadcam::TMesh<double> offset;
    OffsetMesh(0.5, part.mesh, offset);
    std::size_t triangles = 0;
    std::uint32_t digest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        cadcam::TMesh<double> mesh(offset);
        state.ResumeTiming();
        OpenMeshUtils::MeshDecimator::DecimateMesh(mesh, 0.001, true);
        triangles = mesh.GetTriangleCount();
        state.PauseTiming();
        digest = MeshDigest(mesh);
        state.ResumeTiming();
    }
    state.counters["input"] = double(offset.GetTriangleCount());
    state.counters["decimated"] = double(triangles);
    state.SetLabel(HexDigest(digest));
}

// The plane-layer creator's settings for the comparison with the slicers.
LayeredAdditiveParams PlaneLayerSettings()
{
    LayeredAdditiveParams params;
    params.containmentOffset = 0.5;
    params.layerThickness = 0.2;
    params.wallWidth = 0.4;
    params.infill = LayeredAdditiveParams::Infill{0, 0.4, false};
    return params;
}

int AllowedProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 0;
}

// The milliseconds that the creator's offset and decimation timers wrote to
// the log past the given position.
double OffsetMsLoggedSince(const std::filesystem::path& log, std::uintmax_t from)
{
    std::ifstream in(log);
    in.seekg(std::streamoff(from));
    double total = 0;
    for (std::string line; std::getline(in, line);)
        for (const char* label : {"[additive] offsetMesh: ", "[additive] msehDecimator : "})
            if (const auto at = line.find(label); at != std::string::npos)
                total += std::strtod(line.c_str() + at + std::strlen(label), nullptr);
    return total;
}

void BM_PlaneLayer(benchmark::State& state)
{
    const Part& part = GetPart("sphere20");
    const auto body = std::make_shared<cadcam::TMesh<double>>(part.mesh);
    auto& logger = vtl::AppLogger::inst();
    logger.setLevel(vtl::LogLevel::trace);
    const std::filesystem::path log = logger.file();
    std::size_t slices = 0, points = 0;
    // Of every path point's bits, as Digest of the layers: a change of
    // speed that changes the tool path shows here.
    std::uint32_t digest = 0;
    double offsetMs = 0, totalMs = 0;
    for (auto _ : state) {
        std::error_code error;
        const std::uintmax_t logSize = log.empty() ? 0 : std::filesystem::file_size(log, error);
        const auto start = std::chrono::steady_clock::now();
        auto geoSet = std::make_shared<camcore::GeoSet>();
        geoSet->containmentMeshes.push_back(body);
        auto toolPath = std::make_shared<cadcam::ToolPath>();
        camcore::TPCreatorFactory::CreatePlaneLayer(PlaneLayerSettings(), geoSet, toolPath)->create();
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        slices = toolPath->GetSlices().size();
        points = 0;
        std::uint64_t hash = 14695981039346656037ull;
        for (const auto& slice : toolPath->GetSlices())
            for (const auto& path : slice->GetPaths()) {
                points += path->GetPoints().size();
                for (const auto& p : path->GetPoints()) {
                    const double xyz[3] = {p.position.GetX(), p.position.GetY(), p.position.GetZ()};
                    for (std::size_t k = 0; k < sizeof xyz; ++k)
                        hash = (hash ^ reinterpret_cast<const unsigned char*>(xyz)[k]) * 1099511628211ull;
                }
            }
        digest = std::uint32_t(hash ^ (hash >> 32));
        benchmark::DoNotOptimize(points);
        if (!log.empty() && !error)
            offsetMs += OffsetMsLoggedSince(log, logSize);
    }
    if (log.empty())
        state.SkipWithError("the application log has no file: the offset cannot be timed apart");
    state.counters["processors"] = AllowedProcessors();
    state.counters["slices"] = double(slices);
    state.counters["points"] = double(points);
    state.counters["digest"] = double(digest);
    state.SetLabel(HexDigest(digest));
    state.counters["offset_ms"] = benchmark::Counter(offsetMs, benchmark::Counter::kAvgIterations);
    state.counters["slicing_ms"] = benchmark::Counter(totalMs - offsetMs, benchmark::Counter::kAvgIterations);
}

const bool registered = [] {
    benchmark::RegisterBenchmark("PlaneLayer/sphere20", BM_PlaneLayer)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Decimate/sphere20", BM_DecimateSphere)->Unit(benchmark::kMillisecond);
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
