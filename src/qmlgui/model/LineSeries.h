#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QVector2D>

namespace vtl::gui {

// One line of a chart: its points in drawing order and how it is drawn.
class LineSeries : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<QVector2D> points MEMBER points NOTIFY pointsChanged)
    Q_PROPERTY(QColor color MEMBER color NOTIFY colorChanged)
    Q_PROPERTY(bool visible MEMBER visible NOTIFY visibleChanged)
    Q_PROPERTY(double width MEMBER width NOTIFY widthChanged)
public:
    explicit LineSeries(QObject* parent = nullptr);
    ~LineSeries() override;

    // The owner feeds points at every update: these announce nothing, the
    // owner tells the chart once per update.
    void addPoint(const QVector2D& point);
    void clearPoints();
    void setColor(const QColor& value);

    QList<QVector2D> points;
    QColor color;
    bool visible = true;
    double width = 1.0;

signals:
    void pointsChanged();
    void colorChanged();
    void visibleChanged();
    void widthChanged();
};

} // namespace vtl::gui
