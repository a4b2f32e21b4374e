// The signal analyser's chart data: 20 series fed one point each per update
// (50 updates a second) and read as the chart reads them, once per update
// (the newest point of every series) and for a full redraw (every point),
// with 10,000, 50,000 and 100,000 points per series. Beside it the charts
// library's line series fed by append and read through points(). Compare the
// LineChartModel and QLineSeries times of one size and kind.
#include "qmlgui/model/LineChartModel.h"
#include "qmlgui/model/LineSeries.h"

#include <QGuiApplication>
#include <QLineSeries>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using vtl::gui::LineChartModel;
using vtl::gui::LineSeries;

constexpr int kSeries = 20;
constexpr double kPeriod = 1.0 / 50.0;
constexpr int kUpdates = 2000; // 40 s of simulation per measurement

float value(int series, double t)
{
    return static_cast<float>(std::sin(t + series) * (series + 1));
}

std::unique_ptr<LineChartModel> filledModel(int points)
{
    auto model = std::make_unique<LineChartModel>(nullptr);
    QList<QVector2D> start;
    for (int s = 0; s < kSeries; ++s) {
        start.clear();
        start.reserve(points);
        for (int i = 0; i < points; ++i)
            start.append({static_cast<float>(i * kPeriod), value(s, i * kPeriod)});
        model->addLineSeries(static_cast<unsigned>(s + 1), start, Qt::red);
    }
    return model;
}

std::vector<std::unique_ptr<QLineSeries>> filledPeer(int points)
{
    std::vector<std::unique_ptr<QLineSeries>> series;
    for (int s = 0; s < kSeries; ++s) {
        series.push_back(std::make_unique<QLineSeries>());
        for (int i = 0; i < points; ++i)
            series.back()->append(i * kPeriod, value(s, i * kPeriod));
    }
    return series;
}

// The chart reads the series list and each series' points property, as QML does.
template <typename Read>
void readModel(const LineChartModel& model, Read read)
{
    for (const QVariant& entry : model.getLineSeriesList()) {
        const QObject* series = entry.toMap().value(QStringLiteral("lineseries")).value<QObject*>();
        read(series->property("points").value<QList<QVector2D>>());
    }
}

void ModelUpdate(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    auto model = filledModel(points);
    double t = points * kPeriod;
    double sum = 0;
    for (auto _ : state) {
        float low = 0;
        float high = 0;
        for (auto it = model->lineSeries.cbegin(); it != model->lineSeries.cend(); ++it) {
            const float y = value(static_cast<int>(it.key()), t);
            it.value()->addPoint({static_cast<float>(t), y});
            low = std::min(low, y);
            high = std::max(high, y);
        }
        model->updateAxisX(t);
        model->updateAxisY(low, high);
        readModel(*model, [&](const QList<QVector2D>& p) { sum += p.constLast().y(); });
        t += kPeriod;
    }
    benchmark::DoNotOptimize(sum);
}

void PeerUpdate(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    auto series = filledPeer(points);
    double t = points * kPeriod;
    double sum = 0;
    for (auto _ : state) {
        for (int s = 0; s < kSeries; ++s)
            series[static_cast<std::size_t>(s)]->append(t, value(s, t));
        for (const auto& line : series)
            sum += line->points().constLast().y();
        t += kPeriod;
    }
    benchmark::DoNotOptimize(sum);
}

void ModelRedraw(benchmark::State& state)
{
    auto model = filledModel(static_cast<int>(state.range(0)));
    double sum = 0;
    for (auto _ : state)
        readModel(*model, [&](const QList<QVector2D>& p) {
            for (const QVector2D& point : p)
                sum += point.x() + point.y();
        });
    benchmark::DoNotOptimize(sum);
}

void PeerRedraw(benchmark::State& state)
{
    auto series = filledPeer(static_cast<int>(state.range(0)));
    double sum = 0;
    for (auto _ : state)
        for (const auto& line : series) {
            const QList<QPointF> p = line->points();
            for (const QPointF& point : p)
                sum += point.x() + point.y();
        }
    benchmark::DoNotOptimize(sum);
}

BENCHMARK(ModelUpdate)->Arg(10000)->Arg(50000)->Arg(100000)->Iterations(kUpdates)->Unit(benchmark::kMicrosecond);
BENCHMARK(PeerUpdate)->Arg(10000)->Arg(50000)->Arg(100000)->Iterations(kUpdates)->Unit(benchmark::kMicrosecond);
BENCHMARK(ModelRedraw)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(PeerRedraw)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
