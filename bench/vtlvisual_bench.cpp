// Frame times of the 3D view drawing a station of about one million
// triangles (a robot and 100 STL parts), the camera orbiting one step a
// frame. Run under Xvfb (xvfb-run -a -s "-screen 0 1280x800x24"); reports the
// median and 95th percentile of the time from one finished frame to the next,
// and what was drawn: the triangles and world box of the STL meshes placed,
// and the most triangles one frame of the orbit drew, for comparing another
// viewer's answer on the same files.
//
// Also a spray's paint update: the colours of the vertices one pass painted
// written to the GPU mesh of a paint layer, beside the same update on the
// former layout (paint interleaved with the geometry in one shadowed buffer,
// which the update sends whole).
//
// Also the collision-mesh simplification on closed tori of 100 000 and
// 1 000 000 triangles (no display needed: --benchmark_filter=Simplify),
// beside CGAL's edge collapse to the same triangle count when CGAL is there.
#include "ViewBench.h"

#include "visual/Camera.h"
#include "visual/Mesh.h"
#include "visual/MeshManager.h"
#include "visual/Scene.h"

#ifdef KORVELLE_WITH_CGAL
#include "AnswerCheck.h"
#include "vtlvisual_simplify_cgal.h"
#endif

#include "support/StationXml.h"

#include "esys/PluginManager.h"
#include "station/Manager.h"
#include "station/StationData.h"

#include <OgreCamera.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>
#include <OgreEntity.h>
#include <OgreHardwareBufferManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubMesh.h>
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// A station with a robot carrying a sphere on each link and 100 spheres of
// 9 800 triangles each on a 10 × 10 grid. With KORVELLE_BENCH_EXPORT set to
// a folder, the STL files and a list of where each one is placed ("file x y
// z" per line) are written there too, for measuring another viewer on the
// same triangles.
void writeStation(const std::filesystem::path& file)
{
    using korvelle::test::PoseXml;
    vtl::station::Create(file);
    const auto data = vtl::GetDataDir();
    std::filesystem::create_directories(data);
    viewbench::WriteSphere(data / "part.stl", 120, 50, 100);
    viewbench::WriteSphere(data / "link.stl", 80, 20, 40);
    std::string placements;
    std::string xml = "<manipulator id=\"100\"><name>Robot</name>";
    for (unsigned i = 0; i <= 6; ++i)
        xml += "<link id=\"" + std::to_string(101 + i) + "\"><name>L" + std::to_string(i) + "</name>" +
               PoseXml(0, 0, 150.0 * i) + "<child>" + std::to_string(201 + i) + "</child></link>";
    for (unsigned i = 1; i <= 6; ++i)
        xml += "<joint id=\"" + std::to_string(110 + i) + "\"><name>J" + std::to_string(i) + "</name><index>" +
               std::to_string(i) + "</index><parent>" + std::to_string(100 + i) + "</parent><child>" +
               std::to_string(101 + i) + "</child></joint>";
    xml += "<wrist id=\"120\"><name>Wrist</name><parent>107</parent>" + PoseXml(0, 0, 1000) + "</wrist></manipulator>";
    auto part = [&](unsigned id, unsigned parent, double x, double y, double z, const std::string& stl) {
        xml += "<part id=\"" + std::to_string(id) + "\"><name>P" + std::to_string(id) + "</name><parent>" +
               std::to_string(parent) + "</parent>" + PoseXml(x, y, z) + "<body id=\"" + std::to_string(id + 1000) +
               "\"><name>B</name><geometry><file_type>stl</file_type><uri>station://data/" + stl +
               "</uri></geometry></body></part>";
    };
    for (unsigned i = 0; i <= 6; ++i) {
        part(201 + i, 101 + i, 0, 0, 0, "link.stl");
        placements += "link.stl 0 0 " + std::to_string(150.0 * i) + "\n";
    }
    for (unsigned i = 0; i < 100; ++i) {
        const double x = -2250.0 + 500.0 * (i % 10), y = -2250.0 + 500.0 * (i / 10);
        part(3000 + i, 0, x, y, 120, "part.stl");
        placements += "part.stl " + std::to_string(x) + " " + std::to_string(y) + " 120\n";
    }
    korvelle::test::AppendToStation(xml);
    if (const char* folder = std::getenv("KORVELLE_BENCH_EXPORT")) {
        const std::filesystem::path out(folder);
        std::filesystem::create_directories(out);
        for (const char* stl : {"part.stl", "link.stl"})
            std::filesystem::copy_file(data / stl, out / stl, std::filesystem::copy_options::overwrite_existing);
        std::ofstream(out / "placements.txt") << placements;
    }
}

// The triangles of the visible STL meshes in the scene and the box they
// fill in the world, as the scene graph holds them (render thread).
struct DrawnModel
{
    double triangles = 0;
    Ogre::AxisAlignedBox box;
};

DrawnModel drawnStlMeshes()
{
    DrawnModel model;
    std::function<void(Ogre::SceneNode*)> walk = [&](Ogre::SceneNode* node) {
        for (auto* object : node->getAttachedObjects()) {
            auto* entity = dynamic_cast<Ogre::Entity*>(object);
            if (!entity || !entity->isVisible() || !entity->getMesh()->getName().ends_with(".stl"))
                continue;
            for (unsigned i = 0; i < entity->getMesh()->getNumSubMeshes(); ++i)
                model.triangles += double(entity->getMesh()->getSubMesh(i)->indexData->indexCount / 3);
            model.box.merge(entity->getWorldBoundingBox(true));
        }
        for (auto* child : node->getChildren())
            walk(static_cast<Ogre::SceneNode*>(child));
    };
    walk(vtl::visual::Scene::Get()->GetSceneManager()->getRootSceneNode());
    return model;
}

void BM_OrbitFrames(benchmark::State& state)
{
    if (!viewbench::StartApp(state))
        return;
    QQuickView view;
    QQuickItem* item = viewbench::ShowView(state, view);
    if (!item)
        return;
    QTemporaryDir dir;
    writeStation(std::filesystem::path(dir.path().toStdString()) / "Bench.msln");
    QMetaObject::invokeMethod(item, "loadStation");
    QTest::qWait(3000);  // the station's meshes upload
    DrawnModel model;
    double verticalFov = 0;
    viewbench::OnRenderThread(item, [&] {
        model = drawnStlMeshes();
        verticalFov = vtl::visual::Camera::Get()->getVFOV();
    });
    // Each frame's camera and the triangles it drew, taken on the render
    // thread once it has drawn; owned by the slot too, as a frame may still
    // end after the disconnect.
    struct Frame
    {
        double ms;
        Ogre::Vector3 eye;
        Ogre::Quaternion orientation;
        unsigned faces;
    };
    struct Frames
    {
        std::mutex mutex;
        QElapsedTimer clock;
        std::vector<Frame> frames;
    };
    auto log = std::make_shared<Frames>();
    log->clock.start();
    const auto counting = QObject::connect(&view, &QQuickWindow::afterRendering, &view, [log] {
        const Ogre::Camera* camera = vtl::visual::Camera::Get()->ogreCamera();
        const Frame frame{double(log->clock.nsecsElapsed()) / 1e6, camera->getDerivedPosition(),
                          camera->getDerivedOrientation(), camera->_getNumRenderedFaces()};
        std::lock_guard lock(log->mutex);
        log->frames.push_back(frame);
    }, Qt::DirectConnection);
    viewbench::FrameTimes times;
    for (auto _ : state)
        times = viewbench::OrbitFrames(view, item);
    QObject::disconnect(counting);
    std::vector<Frame> frames;
    {
        std::lock_guard lock(log->mutex);
        frames = log->frames;
    }
    unsigned mostFaces = 0;
    for (const auto& frame : frames)
        mostFaces = std::max(mostFaces, frame.faces);
    state.counters["median_ms"] = times.median;
    state.counters["p95_ms"] = times.p95;
    state.counters["cost_median_ms"] = times.costMedian;
    state.counters["vertical_fov_deg"] = verticalFov * 180 / M_PI;
    state.counters["stl_triangles"] = model.triangles;
    state.counters["first_triangles_drawn"] = frames.empty() ? 0 : double(frames.front().faces);
    state.counters["most_triangles_drawn"] = double(mostFaces);
    // The camera of every frame (seconds from the first, eye, orientation as
    // x y z w, the triangles drawn), for another viewer to take the same path.
    if (const char* folder = std::getenv("KORVELLE_BENCH_EXPORT")) {
        std::ofstream out(std::filesystem::path(folder) / "frames.txt");
        out.precision(9);
        for (const auto& f : frames)
            out << (f.ms - frames.front().ms) / 1e3 << ' ' << f.eye.x << ' ' << f.eye.y << ' ' << f.eye.z << ' '
                << f.orientation.x << ' ' << f.orientation.y << ' ' << f.orientation.z << ' ' << f.orientation.w << ' '
                << f.faces << '\n';
    }
    if (model.box.isFinite()) {
        const auto& lo = model.box.getMinimum();
        const auto& hi = model.box.getMaximum();
        const char* names[] = {"box_min_x", "box_min_y", "box_min_z", "box_max_x", "box_max_y", "box_max_z"};
        const double values[] = {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
        for (int i = 0; i < 6; ++i)
            state.counters[names[i]] = values[i];
    }
}
BENCHMARK(BM_OrbitFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// A paint layer of 256 x 256 vertices on a plate: 130 050 triangles.
std::unique_ptr<vtl::visual::PaintMesh> paintPlate(const std::string& name)
{
    constexpr unsigned side = 256;
    auto mesh = std::make_unique<vtl::visual::PaintMesh>(name);
    for (unsigned y = 0; y < side; ++y)
        for (unsigned x = 0; x < side; ++x) {
            mesh->addVertex(float(x), float(y), 0);
            mesh->addNormal(0, 0, 1);
            mesh->addColor(0, 0, 1);
        }
    for (unsigned y = 0; y + 1 < side; ++y)
        for (unsigned x = 0; x + 1 < side; ++x) {
            const unsigned a = y * side + x;
            for (unsigned i : {a, a + 1, a + side + 1, a, a + side + 1, a + side})
                mesh->addIndex(i);
        }
    return mesh;
}

// The former upload: position, normal and paint in one dynamic buffer with a
// shadow copy.
void uploadInterleaved(const vtl::visual::PaintMesh& mesh)
{
    Ogre::MeshPtr ogreMesh = Ogre::MeshManager::getSingleton().createManual(mesh.getName(), Ogre::RGN_DEFAULT);
    Ogre::SubMesh* sub = ogreMesh->createSubMesh();
    sub->useSharedVertices = false;
    sub->vertexData = new Ogre::VertexData();
    Ogre::VertexDeclaration* declaration = sub->vertexData->vertexDeclaration;
    declaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    declaration->addElement(0, 12, Ogre::VET_FLOAT3, Ogre::VES_NORMAL);
    declaration->addElement(0, 24, Ogre::VET_FLOAT4, Ogre::VES_DIFFUSE);
    sub->vertexData->vertexCount = mesh.getVertexCount();
    auto buffer = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
        declaration->getVertexSize(0), mesh.getVertexCount(), Ogre::HardwareBuffer::HBU_DYNAMIC, true);
    sub->vertexData->vertexBufferBinding->setBinding(0, buffer);
    auto* out = static_cast<float*>(buffer->lock(Ogre::HardwareBuffer::HBL_DISCARD));
    for (unsigned i = 0; i < mesh.getVertexCount(); ++i) {
        const auto& v = mesh.vertices[i];
        for (float c : {v.x, v.y, v.z, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f})
            *out++ = c;
    }
    buffer->unlock();
    ogreMesh->_setBounds(Ogre::AxisAlignedBox(0, 0, 0, 256, 256, 0), false);
    ogreMesh->load();
}

// Arg 0: the layer as the mesh manager uploads it; arg 1: the former layout.
// Each pass paints `painted` vertices spread over the plate.
void BM_PaintUpdate(benchmark::State& state)
{
    if (!viewbench::StartApp(state))
        return;
    static QQuickView view;
    static QQuickItem* item = viewbench::ShowView(state, view);
    if (!item)
        return;
    const bool former = state.range(0) == 1;
    const auto painted = unsigned(state.range(1));
    const std::string name = former ? "bench_paint_former" : "bench_paint";
    auto mesh = paintPlate(name + std::to_string(painted));
    vtl::visual::PaintMesh* layer = mesh.get();
    viewbench::OnRenderThread(item, [&] {
        if (former)
            uploadInterleaved(*layer);
        else
            vtl::visual::MeshManager::Get()->addPaintMesh(mesh.release());
    });
    std::vector<double> micros;
    viewbench::OnRenderThread(item, [&] {
        QElapsedTimer clock;
        unsigned pass = 0;
        for (auto _ : state) {
            const vtl::visual::Color colour(1, 0, 0, float(pass % 2) * 255);
            for (unsigned i = 0; i < painted; ++i)
                layer->setColor((pass * 7919 + i * 1451) % unsigned(layer->getVertexCount()), colour);
            clock.start();
            vtl::visual::MeshManager::updatePaintMeshColor(*layer);
            QOpenGLContext::currentContext()->functions()->glFinish();
            micros.push_back(double(clock.nsecsElapsed()) / 1e3);
            ++pass;
        }
        if (former)
            Ogre::MeshManager::getSingleton().remove(layer->getName(), Ogre::RGN_DEFAULT);
        else
            vtl::visual::MeshManager::Get()->deleteMesh(layer);
    });
    if (former)
        mesh.reset();
    std::sort(micros.begin(), micros.end());
    state.counters["update_median_us"] = micros.empty() ? 0 : micros[micros.size() / 2];
    state.counters["vertices"] = 256.0 * 256.0;
    state.counters["painted_per_pass"] = painted;
}
BENCHMARK(BM_PaintUpdate)
    ->Args({0, 45})
    ->Args({1, 45})
    ->Args({0, 2000})
    ->Args({1, 2000})
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

// A closed torus (major radius 100, minor 40) of major × minor × 2 triangles
// on shared vertices.
struct Torus
{
    std::vector<std::array<double, 3>> points;
    std::vector<std::array<std::uint32_t, 3>> triangles;
};

Torus makeTorus(std::int64_t triangleCount)
{
    // major : minor = 2 : 1 keeps the triangles near square on this torus.
    const auto minor = std::uint32_t(std::lround(std::sqrt(double(triangleCount) / 4)));
    const auto major = std::uint32_t(triangleCount / (2 * std::int64_t(minor)));
    Torus torus;
    torus.points.reserve(std::size_t(major) * minor);
    for (std::uint32_t i = 0; i < major; ++i) {
        const double u = 2 * M_PI * i / major;
        for (std::uint32_t j = 0; j < minor; ++j) {
            const double v = 2 * M_PI * j / minor;
            const double ring = 100 + 40 * std::cos(v);
            torus.points.push_back({ring * std::cos(u), ring * std::sin(u), 40 * std::sin(v)});
        }
    }
    auto at = [&](std::uint32_t i, std::uint32_t j) { return (i % major) * minor + j % minor; };
    for (std::uint32_t i = 0; i < major; ++i)
        for (std::uint32_t j = 0; j < minor; ++j) {
            torus.triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            torus.triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    return torus;
}

const Torus& torusOf(std::int64_t triangleCount)
{
    static std::map<std::int64_t, Torus> made;
    auto it = made.find(triangleCount);
    if (it == made.end())
        it = made.emplace(triangleCount, makeTorus(triangleCount)).first;
    return it->second;
}

// What simplifyMesh kept on each torus: the peer simplifies to the same count.
std::map<std::int64_t, std::size_t>& keptBySimplify()
{
    static std::map<std::int64_t, std::size_t> kept;
    return kept;
}

void BM_SimplifyMesh(benchmark::State& state)
{
    const Torus& torus = torusOf(state.range(0));
    vtl::visual::Mesh mesh("torus");
    for (const auto& p : torus.points)
        mesh.addVertex(float(p[0]), float(p[1]), float(p[2]));
    for (const auto& t : torus.triangles)
        for (std::uint32_t i : t)
            mesh.addIndex(i);
    std::vector<vtl::rob::PosTemplate<float>> points;
    std::vector<std::uint32_t> indices;
    for (auto _ : state) {
        if (!vtl::visual::MeshManager::simplifyMesh(mesh, points, indices)) {
            state.SkipWithError("simplifyMesh kept every triangle");
            return;
        }
    }
    keptBySimplify()[state.range(0)] = indices.size() / 3;
    state.counters["triangles_in"] = double(mesh.getTriangleCount());
    state.counters["triangles_kept"] = double(indices.size() / 3);
}
BENCHMARK(BM_SimplifyMesh)->Arg(100'000)->Arg(1'000'000)->Iterations(3)->Unit(benchmark::kMillisecond);

#ifdef KORVELLE_WITH_CGAL
void BM_SimplifyMesh_CgalEdgeCollapse(benchmark::State& state)
{
    const auto kept = keptBySimplify().find(state.range(0));
    if (kept == keptBySimplify().end()) {
        state.SkipWithError("run BM_SimplifyMesh on the same size first");
        return;
    }
    const Torus& torus = torusOf(state.range(0));
    CgalEdgeCollapse peer(torus.points, torus.triangles);
    std::size_t faces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        peer.PrepareCopy();
        state.ResumeTiming();
        faces = peer.SimplifyTo(kept->second);
    }
    state.counters["triangles_in"] = double(torus.triangles.size());
    state.counters["triangles_kept"] = double(faces);
    // Simplified to our count (a collapse or two short where one would fold
    // the surface), or the time is for other work.
    benchcheck::WithinTolerance(state, "kept_vs_ours", double(faces) - double(kept->second),
                                std::max(2.0, 1e-3 * double(kept->second)), "the triangle counts kept");
}
BENCHMARK(BM_SimplifyMesh_CgalEdgeCollapse)->Arg(100'000)->Arg(1'000'000)->Iterations(3)->Unit(benchmark::kMillisecond);
#endif

} // namespace
