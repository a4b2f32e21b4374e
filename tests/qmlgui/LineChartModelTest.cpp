/*
 * Drives the chart model and its axes directly and watches, through signal spies, what each call
 * announces. Data widens an axis only when it is finite and lies outside the current range, and a
 * range without a span or with too fine a step is refused whole. Series are kept by id; changing
 * how one looks or clearing them asks for a redraw, while adding series or feeding points stays
 * silent. The spies count from their construction, so each test sets up its model first and builds
 * them after.
 */
#include "qmlgui/model/LineChartModel.h"
#include "qmlgui/model/LineSeries.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

using vtl::gui::Axis;
using vtl::gui::LineChartModel;
using vtl::gui::LineSeries;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Every signal of the model and of its Y axis.
struct Spies
{
    // The axis spies attach to the Axis object that model.axisY points to at this moment, so the
    // model must outlive the spies and keep that object.
    explicit Spies(LineChartModel& model)
        : axisX(&model, &LineChartModel::axisXChanged),
          axisY(&model, &LineChartModel::axisYChanged),
          list(&model, &LineChartModel::lineSeriesListChanged),
          timeLine(&model, &LineChartModel::timeLinePosChanged),
          upper(model.axisY, &Axis::upperChanged),
          lower(model.axisY, &Axis::lowerChanged),
          step(model.axisY, &Axis::tickStepChanged)
    {
    }
    // Zero proves that none of the watched signals came. The fraction digits signal and those of
    // the X axis object itself are not counted here.
    int total() const
    {
        return int(axisX.count() + axisY.count() + list.count() + timeLine.count() + upper.count() + lower.count() +
                   step.count());
    }
    QSignalSpy axisX, axisY, list, timeLine, upper, lower, step;
};

// The step gets a tighter tolerance than the ends, because steps as small as 1e-10 are compared
// here.
void expectAxis(const Axis* axis, double lower, double upper, double step)
{
    EXPECT_NEAR(axis->getLower(), lower, 1e-9);
    EXPECT_NEAR(axis->getUpper(), upper, 1e-9);
    EXPECT_NEAR(axis->getStep(), step, 1e-12);
}

TEST(LineChart, NewModelHasTheDefaultAxesAndNoSeries)
{
    LineChartModel model(nullptr);
    expectAxis(model.axisX, 0, 10, 1);
    expectAxis(model.axisY, 0, 10, 2);
    EXPECT_EQ(model.axisX->getFractionDigits(), 0u);
    EXPECT_EQ(model.axisY->getFractionDigits(), 1u);
    EXPECT_TRUE(model.getLineSeriesList().isEmpty());
    EXPECT_TRUE(model.showLiveData);
    EXPECT_EQ(model.property("axisY").value<Axis*>(), model.axisY);

    const LineSeries series(nullptr);
    EXPECT_TRUE(series.visible);
    EXPECT_EQ(series.width, 1.0);
    EXPECT_TRUE(series.points.isEmpty());
    EXPECT_FALSE(series.color.isValid());
}

TEST(LineChart, FractionDigitsFollowTheStep)
{
    // A whole step does not imply zero digits: 2 and 5 give one digit, while 1, 10 and 250 give
    // none. A step of 0 must give 0 digits as well.
    const struct { double step; unsigned digits; } cases[] = {
        {0.0002, 4}, {0.05, 2}, {0.1, 1}, {0.2, 1}, {0.5, 1}, {2, 1}, {5, 1}, {1, 0}, {10, 0}, {250, 0},
        {0, 0}, {-0.5, 1}, {-0.05, 2}, // a zoom may turn the step over: its size still counts
    };
    LineChartModel model(nullptr);
    QSignalSpy digitsSignal(model.axisY, &Axis::fractionDigitsChanged);
    for (const auto& c : cases) {
        model.axisY->setStep(c.step);
        EXPECT_EQ(model.axisY->getFractionDigits(), c.digits) << c.step;
    }
    // Computed on each read; its signal is never emitted.
    EXPECT_EQ(digitsSignal.count(), 0);
}

TEST(LineChart, UpdateAxisYWidensToTidyRanges)
{
    // In the last row the upper end is 0.05 although the data stops at 0: it is the first multiple
    // of the step 0.05 at or above the old upper end 0.001.
    const struct { double min, max, lower, upper, step; } fromReset[] = {
        {0, 1, 0, 1, 0.1},
        {0, 10, 0, 10, 1},
        {-0.3, 0, -0.3, 0.05, 0.05},
    };
    for (const auto& c : fromReset) {
        LineChartModel model(nullptr);
        // Shrinks the axis to almost nothing, so that the data decides the new range rather than
        // the default 0 to 10.
        model.setAxisY(0, 0.001, 0.0002);
        Spies spies(model);
        EXPECT_TRUE(model.updateAxisY(c.min, c.max)) << c.min << " " << c.max;
        expectAxis(model.axisY, c.lower, c.upper, c.step);
        EXPECT_EQ(spies.axisY.count(), 1);
    }
    LineChartModel model(nullptr);
    // From the default 0 to 10, the data minimum -3 goes down to -5, the next multiple of the new
    // step 5; 25 is such a multiple already and stays.
    EXPECT_TRUE(model.updateAxisY(-3, 25));
    expectAxis(model.axisY, -5, 25, 5);
    EXPECT_EQ(model.axisY->getFractionDigits(), 1u);
}

TEST(LineChart, DataInsideTheAxisChangesNothing)
{
    LineChartModel model(nullptr);
    Spies spies(model);
    EXPECT_FALSE(model.updateAxisY(2, 8));
    // Values that are not finite never reach the axis.
    EXPECT_FALSE(model.updateAxisY(-kInf, 1));
    EXPECT_FALSE(model.updateAxisY(0, kNaN));
    EXPECT_FALSE(model.updateAxisY(kNaN, kInf));
    expectAxis(model.axisY, 0, 10, 2);
    EXPECT_EQ(spies.total(), 0);
}

TEST(LineChart, EveryRangeFromTheResetAxisHasAUsableStep)
{
    std::vector<double> values{0, 1e-9, 1e-6, 1e-4, 0.00099, 0.001, 0.0011, 0.004, 0.03, 0.3, 0.999, 1, 1.5,
                               9.99, 10, 10.01, 123.4, 5e4, 3.3e7};
    // The count is taken before the loop because push_back lengthens the list while it runs.
    // Reading by index also stays valid when the vector reallocates.
    const std::size_t n = values.size();
    for (std::size_t i = 0; i < n; ++i)
        values.push_back(-values[i]);
    for (double a : values) {
        for (double b : values) {
            if (a > b)
                continue;
            // A fresh model for each pair: an axis widened by an earlier pair would already hold
            // later data and hide a bad step.
            LineChartModel model(nullptr);
            model.setAxisY(0, 0.001, 0.0002);
            model.updateAxisY(a, b);
            const Axis* y = model.axisY;
            // The bound equals the smallest step a widening may pick, well above the 1e-6 that
            // setRange demands.
            EXPECT_GE(y->getStep(), 0.0001) << a << " " << b;
            EXPECT_LT(y->getLower(), y->getUpper()) << a << " " << b;
            EXPECT_LE(y->getLower(), a + 1e-12) << a << " " << b;
            EXPECT_GE(y->getUpper(), b - 1e-12) << a << " " << b;
        }
    }
}

TEST(LineChart, AxisWritesKeepRangesFinite)
{
    LineChartModel model(nullptr);
    Spies spies(model);
    // Goes through the property system, the way a QML binding writes, rather than through the C++
    // setters.
    model.axisY->setProperty("upper", kInf);
    model.axisY->setProperty("lower", kNaN);
    model.axisY->setProperty("step", -kInf);
    model.axisY->setUpper(10); // unchanged: no signal
    EXPECT_EQ(spies.total(), 0);
    expectAxis(model.axisY, 0, 10, 2);

    // An empty span or a step too small is refused as a whole, and says so.
    for (const auto& [l, u, step] : {std::tuple{5.0, 5.0, 1.0}, {0.0, 1.0, 0.0}, {1.0, 0.0, 1.0}, {0.0, 1.0, 1e-7}}) {
        Axis axis(nullptr);
        EXPECT_THROW(axis.setRange(l, u, step), std::logic_error) << l << " " << u << " " << step;
        // The defaults are still there, so nothing was stored before the check threw.
        expectAxis(&axis, 0, 10, 1);
    }
    ::testing::internal::CaptureStderr();
    // The model's own setters do not pass the exception on: the refusal ends up in the log on
    // stderr. Googletest allows one stderr capture at a time, so each capture is fetched before
    // the next begins.
    model.setAxisY(5, 5, 1);
    model.setAxisY(0, 1, 0);
    model.setAxisX(1, 0, 1);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("u > l && step > 1e-6"), std::string::npos) << said;
    EXPECT_EQ(spies.total(), 0);
    expectAxis(model.axisY, 0, 10, 2);

    // Data beyond a user's zoom to a span too fine for a tick step: the axis
    // cannot widen, and the log says why.
    LineChartModel zoomed(nullptr);
    // The single setters take a step of 1e-10 that setRange would refuse, which is how a zoom can
    // reach a state no widening may produce.
    zoomed.axisY->setLower(0);
    zoomed.axisY->setUpper(1e-9);
    zoomed.axisY->setStep(1e-10);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(zoomed.updateAxisY(0, 2e-9));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("u > l && step > 1e-6"), std::string::npos);
    expectAxis(zoomed.axisY, 0, 1e-9, 1e-10);

    model.axisY->setProperty("upper", 4.0);
    EXPECT_EQ(spies.upper.count(), 1);
    // A user zoom that turned the axis over: a widening that leaves no span is refused.
    model.axisY->setLower(5);
    // The axis now runs from 5 down to -1. Data given as 6 and 0 leaves 5 as the lower end and 0
    // as the upper, which is no span; -2 and 0.5 lie outside both ends and make a proper range
    // again.
    model.axisY->setUpper(-1);
    // Earlier writes have already been counted, so only the difference matters from here.
    const int before = spies.total();
    EXPECT_FALSE(model.updateAxisY(6, 0));
    EXPECT_EQ(spies.total(), before);
    EXPECT_TRUE(model.updateAxisY(-2, 0.5));
    EXPECT_GE(model.axisY->getStep(), 0.0001);
}

TEST(LineChart, UpdateAxisXOnlyMovesTheUpperEndOut)
{
    LineChartModel model(nullptr);
    Spies spies(model);
    model.updateAxisX(5);
    model.updateAxisX(kInf);
    EXPECT_EQ(spies.axisX.count(), 0);
    // The upper end becomes 12.34 exactly, with no rounding to the step, and the step stays 1. The
    // 5 before it lay inside 0 to 10 and infinity is ignored.
    model.updateAxisX(12.34);
    EXPECT_EQ(spies.axisX.count(), 1);
    expectAxis(model.axisX, 0, 12.34, 1);
}

// The list keeps ascending ids however many series come and go.
TEST(LineChart, TheSeriesListRunsByAscendingIdAsSeriesComeAndGo)
{
    LineChartModel model(nullptr);
    for (unsigned id : {900u, 3u, 4711u, 17u, 65536u, 1u, 250u, 42u, 8u, 100000u})
        model.addLineSeries(id, {}, Qt::red);
    // Id 3 is there already, so this replaces its series and the list still holds ten entries.
    model.addLineSeries(3, {{0, 1}}, Qt::blue);
    QList<unsigned> ids;
    for (const QVariant& entry : model.getLineSeriesList())
        ids.append(entry.toMap().value("id").toUInt());
    EXPECT_EQ(ids, (QList<unsigned>{1, 3, 8, 17, 42, 250, 900, 4711, 65536, 100000}));
}

TEST(LineChart, SeriesChangesAskForAFullRedraw)
{
    LineChartModel model(nullptr);
    Spies spies(model);
    model.addLineSeries(7, {{0, 1}, {1, 2}}, Qt::red);
    model.addLineSeries(5, {}, Qt::blue);
    // Adding announces nothing by itself, so a caller that wants the chart drawn has to trigger
    // that separately.
    EXPECT_EQ(spies.total(), 0);
    EXPECT_TRUE(model.containsSeries(7));

    // Ascending ids, whatever the order of adding.
    const QVariantList list = model.getLineSeriesList();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].toMap().value("id").toUInt(), 5u);
    EXPECT_EQ(list[1].toMap().value("id").toUInt(), 7u);
    // Each list entry is a map whose "lineseries" value is stored as a plain QObject pointer,
    // hence the cast.
    auto* seven = qobject_cast<LineSeries*>(list[1].toMap().value("lineseries").value<QObject*>());
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->points.size(), 2);
    EXPECT_EQ(seven->color, QColor(Qt::red));

    // Written to the field directly so that the next call has something to undo: giving series 7 a
    // width puts every other series back to 1, leaving one series emphasised.
    model.lineSeries.value(5)->width = 2;
    QSignalSpy widthSpy(seven, &LineSeries::widthChanged);
    model.setLineSeriesWidth(7, 3);
    EXPECT_EQ(seven->width, 3);
    EXPECT_EQ(model.lineSeries.value(5)->width, 1);
    EXPECT_EQ(spies.list.count(), 1);
    EXPECT_TRUE(spies.list.at(0).at(0).toBool());
    // The series' own width signal stays silent; the redraw request of the list, with true as its
    // argument, is what tells the view.
    EXPECT_EQ(widthSpy.count(), 0);

    model.setLineSeriesVisible(5, false);
    model.setLineSeriesColor(5, Qt::green);
    EXPECT_FALSE(model.lineSeries.value(5)->visible);
    EXPECT_EQ(model.lineSeries.value(5)->color, QColor(Qt::green));
    EXPECT_EQ(spies.list.count(), 3);

    // Ids that name no series change nothing and announce nothing.
    model.setLineSeriesWidth(9, 3);
    model.setLineSeriesVisible(9, false);
    model.setLineSeriesColor(9, Qt::red);
    model.setLineSeriesPoints(9, {{1, 1}});
    EXPECT_EQ(spies.list.count(), 3);
    EXPECT_EQ(model.lineSeries.size(), 2);
    EXPECT_EQ(seven->width, 3);

    // New points replace the old ones without an announcement, and so does the live data switch:
    // the count stays at the 3 reached above.
    model.setLineSeriesPoints(7, {{3, 4}});
    EXPECT_EQ(seven->points, (QList<QVector2D>{{3, 4}}));
    model.setShowLiveData(false);
    EXPECT_FALSE(model.showLiveData);
    EXPECT_EQ(spies.list.count(), 3);
}

TEST(LineChart, AReplacedSeriesStaysAChildOfTheModel)
{
    LineChartModel model(nullptr);
    model.addLineSeries(4, {{0, 0}}, Qt::red);
    const QPointer<LineSeries> first = model.lineSeries.value(4);
    model.addLineSeries(4, {{1, 1}}, Qt::blue);
    // Runs any pending deleteLater, which no event loop would do here. Without it the old series
    // could be marked for deletion and the test would still see it alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->parent(), &model);
    EXPECT_NE(model.lineSeries.value(4), first.data());
    EXPECT_EQ(model.getLineSeriesList().size(), 1);
}

TEST(LineChart, ClearingAnnouncesARedrawAndTheTimeLineAtZero)
{
    LineChartModel model(nullptr);
    // The second round clears an empty model, which must announce just the same.
    for (int round = 0; round < 2; ++round) { // with series, then empty
        if (round == 0)
            model.addLineSeries(1, {{0, 0}}, Qt::red);
        Spies spies(model);
        model.clearLineSeries();
        EXPECT_TRUE(model.getLineSeriesList().isEmpty());
        ASSERT_EQ(spies.list.count(), 1);
        EXPECT_TRUE(spies.list.at(0).at(0).toBool());
        ASSERT_EQ(spies.timeLine.count(), 1);
        EXPECT_EQ(spies.timeLine.at(0).at(0).toDouble(), 0.0);
    }
    // No deferred deletions are processed here, so clearing must remove the series objects at
    // once.
    EXPECT_TRUE(model.findChildren<LineSeries*>().isEmpty());
}

TEST(LineChart, SeriesFeedingAnnouncesNothing)
{
    LineSeries series(nullptr);
    QSignalSpy points(&series, &LineSeries::pointsChanged);
    QSignalSpy color(&series, &LineSeries::colorChanged);
    series.addPoint({1, 2});
    series.setColor(Qt::red);
    EXPECT_EQ(series.points.size(), 1);
    series.clearPoints();
    EXPECT_TRUE(series.points.isEmpty());
    EXPECT_EQ(points.count() + color.count(), 0);
    series.setProperty("width", 2.0);
    series.setProperty("width", 2.0);
    EXPECT_EQ(series.width, 2.0);
}

} // namespace
