/*
 * Loads the script into a queue and plays it through handlers looked up by action name. start arms
 * the step timer, and each doWork takes one event off the queue, waits, runs it and arms the timer
 * again until the queue is empty. A second timer watches the step in progress. Handlers have to be
 * added before their events play, because an action without one counts as failed.
 */
#include "plugins/gammatest/TestReplayer.h"

#include "assist/SceneManager.h"
#include "esys/StartupExit.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QTest>

namespace plugin::gammatest {

namespace {

// GAMMARAY_WAIT_TIME as a number of milliseconds; 0 when unset, empty or not a number.
qint32 WaitTimeFromEnvironment()
{
    const QByteArray value = qgetenv("GAMMARAY_WAIT_TIME");
    if (value.isEmpty())
        return 0;
    bool ok = false;
    const int number = value.toInt(&ok, 10);
    return ok ? number : 0;
}

}  // namespace

TestReplayer::TestReplayer(const QString& path, QObject* parent)
    : QObject(parent), waitTime(WaitTimeFromEnvironment())
{
    // Single-shot because qWait in doWork keeps processing events: a repeating timer could enter
    // doWork again before the current step is done.
    stepTimer.setSingleShot(true);
    connect(&stepTimer, &QTimer::timeout, this, &TestReplayer::doWork);
    connect(&timeoutTimer, &QTimer::timeout, this, &TestReplayer::onTimeout);
    setReplayScript(path);
}

TestReplayer::~TestReplayer() = default;

void TestReplayer::addPattern(const QString& name, const vtl::assist::PatternHandler& handler)
{
    // The check exists only in builds with assertions; elsewhere insert replaces the earlier
    // handler of that name.
    Q_ASSERT_X(!handlers.contains(name), "addPattern", "!handlers.contains(p)");
    handlers.insert(name, handler);
}

void TestReplayer::start()
{
    stepTimer.start(500);
    vtl::assist::SceneManager::inst()->start();
}

void TestReplayer::setReplayScript(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning() << "[FAIL]" << QStringLiteral("Failed to open replay script: %1").arg(path);
        // The constructor reads the script, possibly before the event loop runs, when
        // QCoreApplication::exit would have no effect.
        vtl::RequestExitAtStart(1);
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        qWarning() << "[FAIL]" << QStringLiteral("Replay script has wrong content");
        vtl::RequestExitAtStart(1);
        return;
    }
    for (const QJsonValue& entry : document.array()) {
        // Entries that are not objects are dropped and take no number: an array of object, number,
        // object yields events 1 and 2.
        if (entry.isObject())
            appendEvent(entry.toObject());
    }
    qDebug() << "[DEBUG]" << QStringLiteral("Loaded %1 events from %2").arg(events.size()).arg(path);
}

void TestReplayer::appendEvent(const QJsonObject& entry)
{
    events.append(RecordedEvent{entry.value(QLatin1String("action")).toString(), qint32(events.size() + 1), entry});
}

void TestReplayer::doWork()
{
    if (events.isEmpty()) {
        stepTimer.stop();
        timeoutTimer.stop();
        qDebug() << "[DEBUG]" << "Replay finished";
        return;
    }
    const RecordedEvent event = events.takeFirst();
    // Starting a running timer restarts it, so each step gets its own 60 seconds, the wait below
    // included.
    timeoutTimer.start(60000);
    QTest::qWait(waitTime ? waitTime : 50);
    simulateEvent(event);
    stepTimer.start(1);
}

void TestReplayer::simulateEvent(const RecordedEvent& event)
{
    if (!event.action.isEmpty()) {
        const auto handler = handlers.constFind(event.action);
        QJsonObject reply;
        // The lookup is tested first, so an unknown action never reaches the call. It fails just
        // as a missing or non-string action does, which toString has turned into empty text.
        if (handler != handlers.constEnd() && (*handler)(event.request, reply) == vtl::assist::StatusCode::OK) {
            qDebug() << "[DEBUG]" << QStringLiteral("Action %1 passed").arg(event.index);
            return;
        }
    }
    qWarning() << "[ERROR]" << QStringLiteral("Action %1 faield").arg(event.index);
    QCoreApplication::exit(1);
}

void TestReplayer::onTimeout()
{
    qWarning() << "[FAIL]" << QStringLiteral("Replay timeout");
    QCoreApplication::exit(1);
}

}  // namespace plugin::gammatest

#include "moc_TestReplayer.cpp"
