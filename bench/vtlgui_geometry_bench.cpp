// Growing picks on large bodies: the tangent chain of a pick along a circle
// cut into 2,000 arcs, and the tangent closure of a torus cut into 10,000
// faces. Each is measured beside the same rows added without growing (the
// stored-record and bulk paths), which do the same bookkeeping and lookups
// but no geometry search.
#include "qmlgui/GeometryPickSupport.h"

#include "qmlgui/MouseHandler.h"
#include "qmlgui/model/EdgeListModel.h"
#include "qmlgui/model/FaceSelectionModel.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace geompick;
using vtl::gui::EdgeListModel;
using vtl::gui::FaceSelectionModel;

constexpr unsigned PartId = 9900, ChainId = 9901, TorusId = 9902;

struct Bodies
{
    Bodies()
    {
        scene.showSolid(ChainId);
        scene.showSolid(TorusId);
    }
    RecordingScene scene;
    TestPart part{PartId,
                  "Bench",
                  {{ChainId, DivideClosed(BRepPrimAPI_MakeCylinder(50, 10).Shape(), 2000)},
                   {TorusId, DivideClosed(BRepPrimAPI_MakeTorus(50, 10).Shape(), 100)}}};
};

Bodies& bodies()
{
    static Bodies b;
    return b;
}

int chainFace()
{
    const TopoDS_Shape& s = sdf::SdfManager::Get<vtl::layout::Body>(ChainId)->getShape();
    return FindFace(s, [](const gp_Pnt& c) { return std::abs(c.Z() - 10) < 1e-6; });
}

void AutoExtend2000(benchmark::State& state)
{
    bodies();
    const int face = chainFace();
    const TopoDS_Face top = vtl::layout::Body::GetBodyFace(ChainId, unsigned(face));
    std::size_t rows = 0;
    for (auto _ : state) {
        EdgeListModel model;
        model.setProperty("selectionMode", QVariant::fromValue(EdgeListModel::SelectionMode::AutoExtend));
        vtl::gui::MouseHandler::Get()->setClickedEdge(EdgeOf(top, 1), 1);
        model.onFaceEdgeClicked(ChainId, unsigned(face));
        rows = model.size();
        bodies().scene.forget();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(AutoExtend2000)->Unit(benchmark::kMillisecond);

// The peer: the same 2,000 rows rebuilt from stored records.
void AddStored2000(benchmark::State& state)
{
    bodies();
    const int face = chainFace();
    const int edges = EdgeCount(vtl::layout::Body::GetBodyFace(ChainId, unsigned(face)));
    for (auto _ : state) {
        EdgeListModel model;
        for (int e = 1; e <= edges; ++e)
            model.addEdge(ChainId, unsigned(face), unsigned(e), false);
        bodies().scene.forget();
    }
    state.counters["rows"] = double(edges);
}
BENCHMARK(AddStored2000)->Unit(benchmark::kMillisecond);

void ExpandToTangent10000(benchmark::State& state)
{
    bodies();
    std::size_t rows = 0;
    for (auto _ : state) {
        FaceSelectionModel model;
        model.setProperty("selectionMode", QVariant::fromValue(FaceSelectionModel::SelectionMode::ExpandToTangent));
        model.addFace(TorusId, 1);
        rows = model.getFaceNumber();
        bodies().scene.forget();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(ExpandToTangent10000)->Unit(benchmark::kMillisecond);

// The peer: the same faces listed in one bulk insert, without any search.
void AddFaces10000(benchmark::State& state)
{
    bodies();
    const int count = FaceCount(sdf::SdfManager::Get<vtl::layout::Body>(TorusId)->getShape());
    std::vector<vtl::geometry::BodyFace> faces;
    for (int i = 1; i <= count; ++i)
        faces.emplace_back(TorusId, std::uint32_t(i));
    for (auto _ : state) {
        FaceSelectionModel model;
        model.addFaces(faces);
        bodies().scene.forget();
    }
    state.counters["rows"] = double(count);
}
BENCHMARK(AddFaces10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
