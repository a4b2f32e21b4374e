// The offset-based creator's create() on a generated wavy patch of about
// 100,000 triangles (one guide row, the border as containment, stepover 4),
// timed stage by stage: merge (with the degenerate-triangle check), normal
// repair, refinement, curve initialiser and geodesic paths.
//
// No outside program makes geodesic offset machining paths, so the peer is
// the same stage calls made directly one after another, in the same run
// (two rounds in turn, the faster of each side kept):
// peer_*_s for its stages and create_over_peer (goal: at most 1.1) for the
// whole.
#include "AnswerCheck.h"
#include "DistTool/DistToolMeshPoint.h"
#include "OpenMeshUtils/MeshDecimator.h"
#include "cadcam/MeshOrientationFixer.h"
#include "cadcam/OpenMeshConversion.h"
#include "cadcam/ToolPath.h"
#include "camcore/CreatorGeometryUtils.h"
#include "camcore/GeoSet.h"
#include "camcore/GeodesicCurveCreator.h"
#include "camcore/GeodesicCurveInitializer.h"
#include "camcore/GeodesicMeshUtils.h"
#include "camcore/GeodesicPaths.h"
#include "camcore/GeodesicPathsParamInitializer.h"
#include "camcore/GeodesicSmartProjection.h"
#include "camcore/MeshDistCalcHolder.h"
#include "camcore/TPCreatorFactory.h"
#include "camcore/TPCreatorOffsetBased.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace camcore;
using P3 = cadcam::TPoint3d<double>;
using Line = cadcam::G3dPolyLine<double>;
using Clock = std::chrono::steady_clock;

// Cells along each side of the square grid. Each cell gives two triangles, so 2 * 224 * 224 =
// 100,352, and each side has 225 points.
constexpr int kCells = 224; // 100,352 triangles
constexpr double kSize = 100;
// Params() hands this to the creator, while Peer() passes it directly to the remeshing, projection
// and path stages. Change the stepover here rather than in the setter call, or the two sides would
// work with different values.
constexpr double kStepover = 4;

// Maps a grid index to a point of the wavy surface. The mesh, the guide and the border all take
// their points from here, so the curves' points coincide exactly with mesh vertices. Index 0 gives
// coordinate 0 and index 224 gives 224 * 100 / 224 = 100.
P3 At(int i, int j)
{
    const double x = i * kSize / kCells, y = j * kSize / kCells;
    return P3(x, y, 2 * std::sin(x / 15) * std::cos(y / 20));
}

std::shared_ptr<Mesh> Patch()
{
    // The index i runs fastest, so point (i, j) lies at j * 225 + i; the triangle loop below
    // relies on this order. For example, (3, 2) is point 453.
    std::vector<P3> points;
    for (int j = 0; j <= kCells; ++j)
        for (int i = 0; i <= kCells; ++i)
            points.push_back(At(i, j));
    std::vector<cadcam::TTriangle<double>> triangles;
    const auto w = static_cast<std::uint32_t>(kCells + 1);
    for (int j = 0; j < kCells; ++j)
        for (int i = 0; i < kCells; ++i) {
            // Lower left corner of the cell; a + w is the point above it in the next row. Cell (0,
            // 0) gives triangles 0, 1, 226 and 0, 226, 225, which share the diagonal 0-226 and
            // both run counter-clockwise seen from +z.
            const auto a = static_cast<std::uint32_t>(j * (kCells + 1) + i);
            triangles.emplace_back(a, a + 1, a + w + 1, P3(0, 0, 1));
            triangles.emplace_back(a, a + w + 1, a + w, P3(0, 0, 1));
        }
    auto mesh = std::make_shared<Mesh>(points, triangles);
    mesh->ComputeFaceNormals();
    return mesh;
}

// Builds a new mesh and new curves on each call, so that every timed run starts from input no
// earlier run has touched.
std::shared_ptr<GeoSet> Geometry()
{
    auto geoSet = std::make_shared<GeoSet>();
    geoSet->machiningMeshes = {Patch()};
    auto guide = std::make_shared<Line>();
    // The guide follows one grid row: 224 / 10 is 22 in integer division, which puts it at y = 22
    // * 100 / 224, about 9.82.
    for (int i = 0; i <= kCells; ++i)
        guide->AddPoint(At(i, kCells / 10));
    geoSet->guideCurves = {guide};
    auto border = std::make_shared<Line>();
    // The four loops go round the patch counter-clockwise. The first three each stop one point
    // short of their corner, which the next loop adds, so no corner is doubled on the way.
    for (int i = 0; i < kCells; ++i)
        border->AddPoint(At(i, 0));
    for (int j = 0; j < kCells; ++j)
        border->AddPoint(At(kCells, j));
    for (int i = kCells; i > 0; --i)
        border->AddPoint(At(i, kCells));
    // This loop runs down to 0 inclusive and so repeats the starting point At(0, 0), which closes
    // the border.
    for (int j = kCells; j >= 0; --j)
        border->AddPoint(At(0, j));
    geoSet->containmentCurves = {border};
    return geoSet;
}

OffsetBasedParams Params()
{
    OffsetBasedParams params;
    params.setMaxStepoverDistance(kStepover);
    params.setGeodesicStepover(0);
    params.setOutputPatternFlg(true);
    params.setGeodesicDriveInputType(3);
    params.setGeodesicContainmentType(1);
    params.setStartMargin(0.5);
    return params;
}

// Returns the seconds since the given time and moves that time to now. Successive laps therefore
// leave no gap: work done between two calls counts towards the stage whose lap is taken next.
double Lap(Clock::time_point& from)
{
    const auto now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - from).count();
    from = now;
    return seconds;
}

// The stages of create() called directly, one after another.
TPCreatorOffsetBased::StageSeconds Peer(const OffsetBasedParams& params, const std::shared_ptr<GeoSet>& geoSet,
                                        std::size_t& pathCount)
{
    TPCreatorOffsetBased::StageSeconds s;
    auto lap = Clock::now();
    // The input is merged into a separate mesh, so deleting degenerate triangles works on that one
    // and not on the mesh the geometry set holds.
    auto input = std::make_shared<Mesh>();
    for (const auto& mesh : geoSet->machiningMeshes)
        MergeMesh(*input, *mesh);
    GeodesicMeshUtils::DeleteDegenerateTriangles(*input);
    s.merge = Lap(lap);

    MeshDistCalcHolder holder;
    holder.SetSecondMesh(input);
    holder.SetMesh(input);
    bool turned = false;
    MeshList parts;
    // The split yields a list of parts, which are merged into one mesh again because the stages
    // after this take a single mesh. The last argument is one degree in radians.
    cadcam::SplitIntoOrientedComponents(turned, parts, *input, false, 1, false, M_PI / 180);
    auto repaired = std::make_shared<Mesh>();
    for (const auto& part : parts)
        MergeMesh(*repaired, *part);
    holder.SetMesh(repaired);
    s.repair = Lap(lap);

    std::shared_ptr<Mesh> refined;
    GeodesicMeshUtils::RemeshByEdgeLength(kStepover, holder.mesh, refined);
    // The repaired mesh has to become the second mesh before SetMesh replaces it with the refined
    // one; in the other order both would be the refined mesh.
    holder.SetSecondMesh(holder.mesh);
    holder.SetMesh(refined);
    cadcam::ConvertTMeshToOpenMesh(holder.workingMesh, *refined);
    s.remesh = Lap(lap);

    GeodesicCurveCreator::CurveList containment, guides;
    bool valid = false, fromContainment = false;
    GeodesicCurveCreator(&params, geoSet, P3(0, 0, 1), true, false, 0)
        .GatherInputCurves(holder, valid, fromContainment, containment, guides);
    GeodesicPathsParams settings;
    GeodesicPathsParamInitializer(params).Initialize(holder.mesh, 0, true, false, true, false, P3(0, 0, 0),
                                                     P3(0, 0, 1), 0, 0, settings);
    // The projection gets the address of this list and the initialiser below that of the local
    // set, so both locals are declared before the objects that take them and outlive them.
    GeodesicCurveCreator::CurveList empty;
    GeodesicSmartProjection projection(holder, 0, params.getCutTolerance(), kStepover, P3(0, 0, 1), &empty);
    std::shared_ptr<GeoSet> set = geoSet;
    GeodesicCurveInitializer gci(params, &set, &projection, true, 0, true, false, false, true, false, 0, false,
                                 false);
    gci.PutNearestGuideCurveFirst(settings, guides);
    // Copied after the nearest guide has been put first and before Run receives the originals, so
    // the copies have the same order as the curves Run works on.
    const auto guideCopies = GeodesicCurveCreator::CopyCurves(guides);
    GeodesicCurveInitializer::Paths containmentPaths, guidePaths;
    gci.Run(containment, guides, settings, holder, containmentPaths, guidePaths);
    s.initializer = Lap(lap);

    const GeodesicPaths geodesicPaths(settings, guidePaths, containmentPaths, holder.workingMesh, guideCopies, true,
                                      true, kStepover);
    // Decimation changes the holder's mesh in place. It therefore comes after the initialiser has
    // used that mesh and before the distance calculator is built on it. The calculator takes a raw
    // pointer, so the holder must keep the mesh until Compute has returned.
    OpenMeshUtils::MeshDecimator::DecimateMesh<double>(*holder.mesh, 0.1 * params.getCutTolerance(), true);
    const auto calculator = disttool::MakeDistCalcMesh(holder.mesh.get(), false, 100, 100, true);
    std::vector<std::shared_ptr<geodesic::ExtendedPolyLine>> paths;
    geodesicPaths.Compute(P3(0, 0, 1), calculator, paths);
    s.paths = Lap(lap);
    pathCount = paths.size();
    return s;
}

// Sums the same five stages that AddStages reports; a stage added to one has to be added to the
// other, and to Peer(), or the ratio of the totals no longer covers it.
double Total(const TPCreatorOffsetBased::StageSeconds& s)
{
    return s.merge + s.repair + s.remesh + s.initializer + s.paths;
}

// The prefix keeps the two sides' counters apart: an empty one gives merge_s, "peer_" gives
// peer_merge_s.
void AddStages(benchmark::State& state, const std::string& prefix, const TPCreatorOffsetBased::StageSeconds& s)
{
    const std::pair<const char*, double> stages[] = {
        {"merge_s", s.merge}, {"repair_s", s.repair}, {"remesh_s", s.remesh},
        {"initializer_s", s.initializer}, {"paths_s", s.paths}};
    for (const auto& [name, seconds] : stages)
        state.counters[prefix + name] = seconds;
}

// Runs the peer and create() in turn and reports the faster create() as the iteration's manual
// time. With two rounds, a single iteration makes four full runs.
void OffsetBasedCreate(benchmark::State& state)
{
    const OffsetBasedParams params = Params();
    TPCreatorOffsetBased::StageSeconds created, peer;
    double createSeconds = 0, peerSeconds = 0;
    std::size_t pathCount = 0, peerPaths = 0;
    for (auto _ : state) {
        // Two rounds in turn, each side's faster one kept, as the machine is shared.
        createSeconds = peerSeconds = 1e308;
        for (int round = 0; round < 2; ++round) {
            std::size_t paths = 0;
            const auto p0 = Clock::now();
            const auto peerStages = Peer(params, Geometry(), paths);
            const double peerRound = std::chrono::duration<double>(Clock::now() - p0).count();
            // The start value of 1e308 lets the first round always win. Stage times and path count
            // are taken together with the total, so that all of them describe the same run.
            if (peerRound < peerSeconds) {
                peerSeconds = peerRound;
                peer = peerStages;
                peerPaths = paths;
            }

            const auto geoSet = Geometry();
            // A new tool path for each round, so that the paths counted below come from this round
            // alone.
            auto toolPath = std::make_shared<cadcam::ToolPath>();
            const auto creator = TPCreatorFactory::CreateOffsetBased(params, geoSet, toolPath);
            const auto t0 = Clock::now();
            creator->create();
            const double createRound = std::chrono::duration<double>(Clock::now() - t0).count();
            if (createRound < createSeconds) {
                createSeconds = createRound;
                // The cast to a reference throws if the factory returns another type, and at(0)
                // below throws if create() left no slice.
                created = dynamic_cast<TPCreatorOffsetBased&>(*creator).GetStageSeconds();
                pathCount = toolPath->GetSlices().at(0)->GetPaths().size();
            }
        }
        state.SetIterationTime(createSeconds);
    }
    state.counters["triangles"] = 2.0 * kCells * kCells;
    state.counters["paths"] = double(pathCount);
    state.counters["peer_paths"] = double(peerPaths);
    // The same stages on the same input make as many paths, or the two
    // times are for other work.
    benchcheck::WithinTolerance(state, "paths_vs_peer", double(pathCount) - double(peerPaths), 0, "the paths");
    AddStages(state, "", created);
    AddStages(state, "peer_", peer);
    state.counters["create_s"] = createSeconds;
    state.counters["peer_s"] = peerSeconds;
    // Compares the five stages only; time create() spends outside them shows up in
    // create_over_peer but not here.
    state.counters["stages_over_peer_stages"] = Total(created) / Total(peer);
    state.counters["create_over_peer"] = createSeconds / peerSeconds;
}

} // namespace

// Manual time makes the benchmark report what SetIterationTime was given, not the whole loop body
// with its peer runs.
BENCHMARK(OffsetBasedCreate)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
