/*
 * Each frame tick adds its time to a short history and publishes the new mean to QML.
 */
#include "plugins/graphics/model/FrameTimeModel.h"

#include "broker/SignalBrokerPrivate.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>

#include <numeric>

namespace plugin::graphics {

FrameTimeModel::FrameTimeModel(QObject* parent) : QObject(parent)
{
    if (auto* engine = qobject_cast<QQmlEngine*>(qvariant_cast<QObject*>(qApp->property("qmlengine"))))
        engine->rootContext()->setContextProperty(QStringLiteral("frameTimeModel"), this);
    connect(vtl::broker::SignalBrokerPrivate::inst(), &vtl::broker::SignalBrokerPrivate::frameTicked, this,
            &FrameTimeModel::onFrameTicked);
}

void FrameTimeModel::onFrameTicked(double frameTime)
{
    m_history.push_back(frameTime);
    // The eleventh time pushes out the oldest, so ten remain. Times of 10 and 20 alone average 15:
    // a short history is divided by its own size, which is at least 1 after the push.
    if (m_history.size() > 10)
        m_history.pop_front();
    m_average = std::accumulate(m_history.begin(), m_history.end(), 0.0) / static_cast<double>(m_history.size());
    emit averageFrameTimeChanged();
}

} // namespace plugin::graphics

#include "moc_FrameTimeModel.cpp"
