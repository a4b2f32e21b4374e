#pragma once

#include "assist/PatternHandlers.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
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
// a step still runs a minute after it began.
class TestReplayer : public QObject {
    Q_OBJECT
public:
    TestReplayer(const QString& path, QObject* parent);
    ~TestReplayer() override;

    void addPattern(const QString& name, const vtl::assist::PatternHandler& handler);
    // The first step follows 500 ms later.
    void start();
    void setReplayScript(const QString& path);

private:
    void doWork();
    void simulateEvent(const RecordedEvent& event);
    void appendEvent(const QJsonObject& entry);
    void onTimeout();

    QList<RecordedEvent> events;
    QTimer stepTimer;
    QTimer timeoutTimer;
    // Milliseconds waited before each event; 0 stands for 50.
    qint32 waitTime = 0;
    QHash<QString, vtl::assist::PatternHandler> handlers;
};

}  // namespace plugin::gammatest
