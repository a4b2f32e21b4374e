#pragma once

#include <QObject>

#include <deque>

namespace plugin::graphics {

// The mean render time of the last ten frames, in milliseconds.
class FrameTimeModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(double averageFrameTime READ averageFrameTime NOTIFY averageFrameTimeChanged)

public:
    explicit FrameTimeModel(QObject* parent = nullptr);

    double averageFrameTime() const { return m_average; }

signals:
    void averageFrameTimeChanged();

private slots:
    void onFrameTicked(double frameTime);

private:
    std::deque<double> m_history;
    double m_average = 0;
};

} // namespace plugin::graphics
