#pragma once

#include <QColor>
#include <QList>
#include <QHash>
#include <QObject>
#include <QVariantList>
#include <QVector2D>

namespace vtl::gui {

class LineSeries;

// One axis of a line chart: its range and the distance between ticks.
class Axis : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double upper READ getUpper WRITE setUpper NOTIFY upperChanged)
    Q_PROPERTY(double lower READ getLower WRITE setLower NOTIFY lowerChanged)
    Q_PROPERTY(double step READ getStep WRITE setStep NOTIFY tickStepChanged)
    Q_PROPERTY(unsigned int fractionDigits READ getFractionDigits NOTIFY fractionDigitsChanged)
public:
    explicit Axis(QObject* parent = nullptr);

    double getUpper() const { return upper; }
    double getLower() const { return lower; }
    double getStep() const { return step; }
    // Writes from QML (the user's zoom): a value that is not finite is
    // ignored, so the ranges made from the axis stay finite.
    void setUpper(double value);
    void setLower(double value);
    void setStep(double value);

    // Stores the three values without announcing them. Throws
    // std::logic_error for a range that is empty or not finite, or a step of
    // 1e-6 or less, and then stores nothing.
    void setRange(double lower, double upper, double step);
    // Decimals for the tick labels: one more than needed for steps between 1
    // and 10 other than 1 itself; 0 for a step of 0.
    unsigned int getFractionDigits() const;

signals:
    void upperChanged();
    void lowerChanged();
    void tickStepChanged();
    void fractionDigitsChanged();

private:
    double upper = 10.0;
    double lower = 0.0;
    double step = 1.0;
};

// The data of a line chart drawn in QML: two axes that grow to tidy ranges
// with the data, and line series by numeric id.
class LineChartModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(vtl::gui::Axis* axisX MEMBER axisX NOTIFY axisXChanged)
    Q_PROPERTY(vtl::gui::Axis* axisY MEMBER axisY NOTIFY axisYChanged)
    Q_PROPERTY(QVariantList lineSeriesList READ getLineSeriesList NOTIFY lineSeriesListChanged)
public:
    explicit LineChartModel(QObject* parent = nullptr);
    ~LineChartModel() override;

    // Calls with an id that names no series are ignored.
    Q_INVOKABLE void setLineSeriesVisible(uint id, bool visible);
    // The series drawn at `width`; every other series goes back to 1.
    Q_INVOKABLE void setLineSeriesWidth(uint id, double width);
    Q_INVOKABLE void setLineSeriesColor(uint id, QColor color);
    Q_INVOKABLE void setShowLiveData(bool _showLiveData);

    // Announces nothing: the owner announces new series itself. An id
    // already there gets the new series.
    void addLineSeries(unsigned int id, const QList<QVector2D>& points, const QColor& color);
    void setLineSeriesPoints(unsigned int id, const QList<QVector2D>& points);
    void clearLineSeries();
    bool containsSeries(unsigned int id) const;
    // One map {"id", "lineseries"} per series, by ascending id.
    QVariantList getLineSeriesList() const;

    void setAxisX(double lower, double upper, double step);
    void setAxisY(double lower, double upper, double step);
    // Moves the X axis's upper end out to x; never shrinks the axis.
    void updateAxisX(double x);
    // Widens the Y axis to hold [min, max] on a tidy step; true when the
    // axis changed (the chart must then redraw every series).
    bool updateAxisY(double min, double max);

    Axis* axisX;
    Axis* axisY;
    QHash<unsigned int, LineSeries*> lineSeries;
    bool showLiveData = true;

signals:
    void axisXChanged();
    void axisYChanged();
    void lineSeriesListChanged(bool needRepaintLineSeries);
    void timeLinePosChanged(double pos);

private:
    static double getStep(double x);
    // Stores one drawing attribute of a series and asks for a full redraw.
    template <typename T>
    void restyle(unsigned int id, T LineSeries::*field, const T& value);
};

} // namespace vtl::gui
