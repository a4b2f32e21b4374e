/*
 * Edits one chart line's stored points and colour directly; points append at the end, so call
 * order is drawing order.
 */
#include "qmlgui/model/LineSeries.h"

namespace vtl::gui {

LineSeries::LineSeries(QObject* parent)
    : QObject(parent)
{
}

LineSeries::~LineSeries() = default;

void LineSeries::addPoint(const QVector2D& point)
{
    points.append(point);
}

void LineSeries::clearPoints()
{
    points.clear();
}

void LineSeries::setColor(const QColor& value)
{
    color = value;
}

} // namespace vtl::gui

#include "moc_LineSeries.cpp"
