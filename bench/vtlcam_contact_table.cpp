// Shape table: every tool shape of the kernel (ball, disc, cone, cylinder,
// barrel, torus, lens, flat lens), each about the height 1 where the
// cone's inputs and the edge sections meet it, answering slots 1, 2, 3, 8
// and 12 on the same inputs in one run; the ball is the peer (goals for
// the flat lens Linse_flach(2, 6, 1, 0): slot 8 at most 1 us, slot 12 at
// most 1.5 us, slots 1 to 3 within 3x of the ball).
#include "ContactBench.h"

#include "cam/prof/Fass.h"
#include "cam/prof/Konus.h"
#include "cam/prof/Kreisscheibe.h"
#include "cam/prof/Kugel.h"
#include "cam/prof/Linse.h"
#include "cam/prof/LinseFlach.h"
#include "cam/prof/Torus.h"
#include "cam/prof/Zylinder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int tableShapes = 8;
const char* const tableNames[tableShapes] = {"ball",   "disc",  "cone", "cylinder",
                                             "barrel", "torus", "lens", "flat_lens"};

std::unique_ptr<prof::Werkzeug> TableShape(int i)
{
    switch (i) {
    case 0:
        return std::make_unique<prof::Kugel>(1, 0);
    case 1:
        return std::make_unique<prof::Kreisscheibe>(1.5, 1);
    case 2:
        return std::make_unique<prof::Konus_links_flach>(2, 1, 2, 0);
    case 3:
        return std::make_unique<prof::Zylinder_flach>(2, 1.2, 0);
    case 4:
        return std::make_unique<prof::AsyTonne_flach>(1.2, 1.2, 2, 2, 0);
    case 5:
        return std::make_unique<prof::Torus>(1, 1, 0);
    case 6:
        return std::make_unique<prof::Linse>(2, 4, 0);
    default:
        return std::make_unique<prof::Linse_flach>(2, 6, 1, 0);
    }
}
template <typename Query>
void TableQuery(benchmark::State& state, Query query, int shape)
{
    const std::unique_ptr<prof::Werkzeug> w = TableShape(shape);
    QueriesOn(state, *w, query);
}

const bool tableRegistered = [] {
    for (int i = 0; i < tableShapes; ++i) {
        const std::string name = tableNames[i];
        benchmark::RegisterBenchmark(("ShapeTable/slot1_point/" + name).c_str(),
                                     [i](benchmark::State& s) { TableQuery(s, PointQuery, i); });
        benchmark::RegisterBenchmark(("ShapeTable/slot2_line/" + name).c_str(),
                                     [i](benchmark::State& s) { TableQuery(s, LineQuery, i); });
        benchmark::RegisterBenchmark(("ShapeTable/slot3_plane_distance/" + name).c_str(),
                                     [i](benchmark::State& s) { TableQuery(s, PlaneDistanceQuery, i); });
        benchmark::RegisterBenchmark(("ShapeTable/slot8_ray/" + name).c_str(),
                                     [i](benchmark::State& s) { TableQuery(s, RayQuery, i); });
        benchmark::RegisterBenchmark(("ShapeTable/slot12_edge_section/" + name).c_str(), [i](benchmark::State& s) {
            const std::unique_ptr<prof::Werkzeug> w = TableShape(i);
            const double S[3] = {0, 0, 1};
            EdgeSectionOn(s, *w, 10, S);
        });
    }
    return true;
}();

} // namespace
