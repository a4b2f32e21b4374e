// The collision message list while a run reports: 10 000 collision checks,
// each reporting one of 100 colliding pairs in turn, delivered through the
// broker as the collision service delivers them, so every check also brings
// the highlight up to date. Beside it, the peer: a bare QStandardItemModel
// that appends the same rows (two name items each) and does nothing else.
// The goal: not slower than the peer.
#include "plugins/graphics/model/CollisionMessageModel.h"

#include "broker/SignalBroker.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QStandardItemModel>

#include <vector>

namespace {

constexpr int kChecks = 10000;
constexpr int kPairs = 100;

// The ids of pair p; unregistered, so both sides name them by number.
uint firstOf(int p)
{
    return static_cast<uint>(1000 + p);
}
uint secondOf(int p)
{
    return static_cast<uint>(2000 + p);
}

void MessageModel(benchmark::State& state)
{
    for (auto _ : state) {
        plugin::graphics::CollisionMessageModel model;
        for (int check = 1; check <= kChecks; ++check) {
            const int p = check % kPairs;
            vtl::broker::SignalBroker::detectCollision(check, true, firstOf(p), secondOf(p));
        }
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * kChecks);
}
BENCHMARK(MessageModel)->Unit(benchmark::kMillisecond);

void StandardItemModelPeer(benchmark::State& state)
{
    for (auto _ : state) {
        QStandardItemModel model;
        for (int check = 1; check <= kChecks; ++check) {
            const int p = check % kPairs;
            model.appendRow({new QStandardItem(QString::number(firstOf(p))),
                             new QStandardItem(QString::number(secondOf(p)))});
        }
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * kChecks);
}
BENCHMARK(StandardItemModelPeer)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
