#pragma once

#include "assist/PatternHandlers.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace plugin::gammatest {

struct RecordedEvent {
    QString action;
    qint32 index = 0;
    QJsonObject request;
};

// Plays a replay script (a JSON array of automation events) against the
// running interface, one event per step, and asks the application to exit
// with 1 at the first event that fails, at a script it cannot use, and when
// a step runs longer than the step time-out.
class TestReplayer : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultStepTimeout = 60000;
    static constexpr int DefaultWait = 50;

    TestReplayer(const QString& path, QObject* parent, int stepTimeout = DefaultStepTimeout);
    ~TestReplayer() override;

    void addPattern(const QString& name, const vtl::assist::PatternHandler& handler);
    // The first step follows 500 ms later.
    void start();
    void setReplayScript(const QString& path);

    // Milliseconds waited before each event.
    int waitTime() const { return waitTime_ ? waitTime_ : DefaultWait; }
    QStringList patternNames() const { return handlers.keys(); }
    int pendingEvents() const { return int(events.size()); }
    bool isStarted() const { return started; }

private:
    void doWork();
    void simulateEvent(const RecordedEvent& event);
    void appendEvent(const QJsonObject& entry);
    void onTimeout();

    QList<RecordedEvent> events;
    QTimer stepTimer;
    QTimer timeoutTimer;
    qint32 waitTime_ = 0;
    QHash<QString, vtl::assist::PatternHandler> handlers;
    int stepTimeout;
    bool started = false;
};

// GAMMARAY_WAIT_TIME as a number of milliseconds; 0 when unset, empty or not a number.
qint32 WaitTimeFromEnvironment();

}  // namespace plugin::gammatest
