#include "qmlgui/model/LineChartModel.h"

#include "qmlgui/model/LineSeries.h"

#include <cmath>

namespace vtl::gui {

namespace {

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

bool Axis::setRange(double l, double u, double s)
{
    if (!std::isfinite(l) || !std::isfinite(u) || !std::isfinite(s) || !(u > l) || !(s > 1e-6))
        return false;
    lower = l;
    upper = u;
    step = s;
    return true;
}

unsigned int Axis::getFractionDigits() const
{
    if (!(step > 0) || !std::isfinite(step))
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
    QVariantList list;
    list.reserve(lineSeries.size());
    for (auto it = lineSeries.cbegin(); it != lineSeries.cend(); ++it)
        list.append(QVariantMap{{QStringLiteral("id"), it.key()},
                                {QStringLiteral("lineseries"), QVariant::fromValue<QObject*>(it.value())}});
    return list;
}

void LineChartModel::setAxisX(double lower, double upper, double step)
{
    if (axisX->setRange(lower, upper, step))
        emit axisXChanged();
}

void LineChartModel::setAxisY(double lower, double upper, double step)
{
    if (axisY->setRange(lower, upper, step))
        emit axisYChanged();
}

void LineChartModel::updateAxisX(double x)
{
    if (!std::isfinite(x) || !(x > axisX->getUpper()))
        return;
    if (axisX->setRange(axisX->getLower(), x, axisX->getStep()))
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
    if (!(r > 0) || !std::isfinite(r))
        return false;
    double s = 0;
    if (r >= 1 && r <= 10) {
        s = getStep(r);
    } else {
        const double f = std::pow(10.0, std::floor(std::log10(r)));
        s = getStep(r / f) * f;
    }
    u = std::ceil(u / s) * s;
    l = std::floor(l / s) * s;
    if (!axisY->setRange(l, u, s))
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
