#include "qmlgui/model/LineChartModel.h"

#include "qmlgui/model/LineSeries.h"

#include "qmlgui/model/SlotGuard.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace vtl::gui {

namespace {

constexpr const char* kWho = "Line chart";

template <typename Signal>
void store(Axis* axis, double& field, double value, Signal changed)
{
    if (!std::isfinite(value) || field == value)
        return;
    field = value;
    emit(axis->*changed)();
}

} // namespace

Axis::Axis(QObject* parent)
    : QObject(parent)
{
}

void Axis::setUpper(double value)
{
    store(this, upper, value, &Axis::upperChanged);
}

void Axis::setLower(double value)
{
    store(this, lower, value, &Axis::lowerChanged);
}

void Axis::setStep(double value)
{
    store(this, step, value, &Axis::tickStepChanged);
}

void Axis::setRange(double l, double u, double s)
{
    // The values come from the data and from the user's zoom, so a bad range
    // is refused in every build, with a text that says what was wrong.
    if (!std::isfinite(l) || !std::isfinite(u) || !std::isfinite(s) || !(u > l) || !(s > 1e-6))
        throw std::logic_error("axis range " + std::to_string(l) + " to " + std::to_string(u) + " step "
                               + std::to_string(s) + ": u > l && step > 1e-6");
    lower = l;
    upper = u;
    step = s;
}

unsigned int Axis::getFractionDigits() const
{
    // A zoom may turn the step over: its size still sets the decimals.
    if (step == 0 || !std::isfinite(step))
        return 0;
    const double x = std::log10(std::abs(step));
    return x < 1 ? static_cast<unsigned int>(std::ceil(std::abs(x))) : 0u;
}

LineChartModel::LineChartModel(QObject* parent)
    : QObject(parent),
      axisX(new Axis(this)),
      axisY(new Axis(this))
{
    axisX->setRange(0, 10, 1);
    axisY->setRange(0, 10, 2);
}

LineChartModel::~LineChartModel() = default;

template <typename T>
void LineChartModel::restyle(unsigned int id, T LineSeries::*field, const T& value)
{
    LineSeries* series = lineSeries.value(id);
    if (!series)
        return;
    series->*field = value;
    emit lineSeriesListChanged(true);
}

void LineChartModel::setLineSeriesVisible(uint id, bool visible)
{
    restyle(id, &LineSeries::visible, visible);
}

void LineChartModel::setLineSeriesWidth(uint id, double width)
{
    if (!lineSeries.contains(id))
        return;
    for (auto it = lineSeries.begin(); it != lineSeries.end(); ++it)
        it.value()->width = it.key() == id ? width : 1.0;
    emit lineSeriesListChanged(true);
}

void LineChartModel::setLineSeriesColor(uint id, QColor color)
{
    restyle(id, &LineSeries::color, color);
}

void LineChartModel::setShowLiveData(bool _showLiveData)
{
    showLiveData = _showLiveData;
}

void LineChartModel::addLineSeries(unsigned int id, const QList<QVector2D>& points, const QColor& color)
{
    auto* series = new LineSeries(this);
    series->points = points;
    series->setColor(color);
    // A series replaced here stays a child of the model: a chart may still hold it.
    lineSeries.insert(id, series);
}

void LineChartModel::setLineSeriesPoints(unsigned int id, const QList<QVector2D>& points)
{
    if (LineSeries* series = lineSeries.value(id))
        series->points = points;
}

void LineChartModel::clearLineSeries()
{
    qDeleteAll(lineSeries);
    lineSeries.clear();
    emit lineSeriesListChanged(true);
    emit timeLinePosChanged(0.0);
}

bool LineChartModel::containsSeries(unsigned int id) const
{
    return lineSeries.contains(id);
}

QVariantList LineChartModel::getLineSeriesList() const
{
    // By ascending id: the table's own order changes as series come and go,
    // and the chart must not reorder its legend on every update.
    QList<unsigned int> ids = lineSeries.keys();
    std::sort(ids.begin(), ids.end());
    QVariantList list;
    list.reserve(ids.size());
    for (unsigned int id : ids)
        list.append(QVariantMap{{QStringLiteral("id"), id},
                                {QStringLiteral("lineseries"), QVariant::fromValue<QObject*>(lineSeries.value(id))}});
    return list;
}

void LineChartModel::setAxisX(double lower, double upper, double step)
{
    if (Guarded(kWho, "setting the X axis", false, [&] { return axisX->setRange(lower, upper, step), true; }))
        emit axisXChanged();
}

void LineChartModel::setAxisY(double lower, double upper, double step)
{
    if (Guarded(kWho, "setting the Y axis", false, [&] { return axisY->setRange(lower, upper, step), true; }))
        emit axisYChanged();
}

void LineChartModel::updateAxisX(double x)
{
    if (!std::isfinite(x) || !(x > axisX->getUpper()))
        return;
    if (Guarded(kWho, "widening the X axis", false,
                [&] { return axisX->setRange(axisX->getLower(), x, axisX->getStep()), true; }))
        emit axisXChanged();
}

bool LineChartModel::updateAxisY(double min, double max)
{
    // A signal value that is not finite would make the range infinite.
    if (!std::isfinite(min) || !std::isfinite(max))
        return false;
    double l = axisY->getLower();
    double u = axisY->getUpper();
    bool widened = false;
    if (l > min) {
        l = min;
        widened = true;
    }
    if (max > u) {
        u = max;
        widened = true;
    }
    if (!widened)
        return false;
    const double r = u - l;
    double s = 0;
    if (r >= 1 && r <= 10) {
        s = getStep(r);
    } else {
        const double f = std::pow(10.0, std::floor(std::log10(r)));
        s = getStep(r / f) * f;
    }
    u = std::ceil(u / s) * s;
    l = std::floor(l / s) * s;
    // A user's zoom can leave a span with no usable tick step: the axis stays.
    if (!Guarded(kWho, "widening the Y axis", false, [&] { return axisY->setRange(l, u, s), true; }))
        return false;
    emit axisYChanged();
    return true;
}

double LineChartModel::getStep(double x)
{
    if (x <= 1)
        return 0.1;
    if (x <= 2)
        return 0.2;
    if (x <= 5)
        return 0.5;
    return 1;
}

} // namespace vtl::gui

#include "moc_LineChartModel.cpp"
