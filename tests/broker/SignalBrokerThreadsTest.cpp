#include "EventCatalogue.h"
#include "EventSamples.h"
#include "broker/SignalBroker.h"
#include "broker/SignalBrokerPrivate.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <variant>

namespace vtl::broker::test {

extern SignalBrokerPrivate *firstUse[2];

namespace {

// Runs one announcement on a worker thread that has ended when this returns.
template <typename Work>
void onWorker(Work work)
{
    std::thread worker(work);
    worker.join();
}

void deliverQueued()
{
    QCoreApplication::sendPostedEvents();
}

QThread *mainThread()
{
    return QCoreApplication::instance()->thread();
}

// Announces one event on a worker thread: a listener on the main thread with
// an automatic connection gets copies of the arguments there, once its queue
// is processed. The announcement comes as a plain function, so the events
// that share a parameter list share one check.
template <typename... A>
void checkQueued(const char *name, void (SignalBrokerPrivate::*signal)(A...),
                 std::type_identity_t<void (*)(A...)> announce)
{
    SCOPED_TRACE(name);
    const Samples<A...> samples;
    QObject listener;
    int calls = 0;
    QThread *ranOn = nullptr;
    std::optional<typename Samples<A...>::Copies> got;
    QObject::connect(SignalBrokerPrivate::inst(), signal, &listener, [&](const std::remove_cvref_t<A> &...args) {
        ++calls;
        ranOn = QThread::currentThread();
        got.emplace(args...);
    });

    onWorker([&] { std::apply(announce, samples.args()); });
    EXPECT_EQ(calls, 0);
    deliverQueued();

    ASSERT_EQ(calls, 1);
    EXPECT_EQ(ranOn, mainThread());
    EXPECT_TRUE(samples.equals(*got));
}

// Each parameter is taken as the signal declares it (a reference stays one).
#define ANNOUNCE_STATIC(name) [](auto... a) { SignalBroker::name(std::forward<decltype(a)>(a)...); }
#define ANNOUNCE_SIGNAL_ONLY(name) \
    [](auto... a) { emit SignalBrokerPrivate::inst()->name(std::forward<decltype(a)>(a)...); }
#define CHECK_QUEUED_STATIC(name) checkQueued(#name, &SignalBrokerPrivate::name, ANNOUNCE_STATIC(name));
#define CHECK_QUEUED_SIGNAL_ONLY(name) checkQueued(#name, &SignalBrokerPrivate::name, ANNOUNCE_SIGNAL_ONLY(name));
#define CHECK_QUEUED_STATIC_DIRECT(name)

TEST(SignalBrokerThreads, EventFromWorkerReachesQueuedListenerOnMainThread)
{
#define X(index, name, kind, declaration) CHECK_QUEUED_##kind(name)
    BROKER_EVENTS(X)
#undef X
}

TEST(SignalBrokerThreads, FirstUseOnWorkersGivesOneObjectLivingOnTheMainThread)
{
    SignalBrokerPrivate *broker = SignalBrokerPrivate::inst();
    EXPECT_EQ(firstUse[0], broker);
    EXPECT_EQ(firstUse[1], broker);
    EXPECT_EQ(broker->thread(), mainThread());
    EXPECT_EQ(broker->parent(), nullptr);
}

// The broker was first used on a worker that has ended (see main): the
// chained event must still be emitted, on the main thread.
TEST(SignalBrokerThreads, ChainFromWorkerIsEmittedOnMainThreadAfterDirectListeners)
{
    QObject listener;
    QThread *sourceRanOn = nullptr;
    QThread *chainedRanOn = nullptr;
    bool chainedBeforeSource = false;
    std::vector<std::pair<uint, uint>> chained;
    QObject::connect(
        SignalBrokerPrivate::inst(), &SignalBrokerPrivate::smartComponentAdded, &listener,
        [&](uint, uint) {
            sourceRanOn = QThread::currentThread();
            chainedBeforeSource = !chained.empty();
        },
        Qt::DirectConnection);
    QObject::connect(
        SignalBrokerPrivate::inst(), &SignalBrokerPrivate::layoutObjectAdded, &listener,
        [&](uint id, uint parent) {
            chainedRanOn = QThread::currentThread();
            chained.emplace_back(id, parent);
        },
        Qt::DirectConnection);

    QThread *worker = nullptr;
    onWorker([&] {
        worker = QThread::currentThread();
        SignalBroker::smartComponentAdded(7, 3);
    });
    EXPECT_EQ(sourceRanOn, worker);
    EXPECT_FALSE(chainedBeforeSource);
    EXPECT_TRUE(chained.empty());

    deliverQueued();
    EXPECT_EQ(chained, (std::vector<std::pair<uint, uint>>{{7, 3}}));
    EXPECT_EQ(chainedRanOn, mainThread());
}

// Events carrying a type the broker only declares go to direct listeners on
// the emitting thread, before the static returns.
TEST(SignalBrokerThreads, DeclaredOnlyTypesReachDirectListenersOnTheWorker)
{
    QObject listener;
    const vtl::rob::Pose pose(vtl::rob::Pos(1.0, 2.0, 3.0));
    QThread *ranOn = nullptr;
    const vtl::rob::Pose *gotPose = nullptr;
    uint gotId = 0;
    bool returned = false;
    bool ranBeforeReturn = false;
    QObject::connect(
        SignalBrokerPrivate::inst(), &SignalBrokerPrivate::setVisualPose, &listener,
        [&](uint id, const vtl::rob::Pose &p) {
            ranOn = QThread::currentThread();
            gotId = id;
            gotPose = &p;
            ranBeforeReturn = !returned;
        },
        Qt::DirectConnection);

    QThread *worker = nullptr;
    onWorker([&] {
        worker = QThread::currentThread();
        SignalBroker::setVisualPose(4, pose);
        returned = true;
    });

    EXPECT_EQ(ranOn, worker);
    EXPECT_EQ(gotId, 4u);
    EXPECT_EQ(gotPose, &pose);
    EXPECT_TRUE(ranBeforeReturn);
}

// Queued listeners own their copies: the emitter's texts may be gone, and a
// signal value keeps the alternative the emitter chose.
TEST(SignalBrokerThreads, QueuedArgumentsAreTheListenersOwnCopies)
{
    QObject listener;
    std::vector<vtl::signal_value_t> values;
    std::string variable;
    std::vector<std::pair<std::vector<uint>, std::vector<uint>>> highlights;
    QObject::connect(SignalBrokerPrivate::inst(), &SignalBrokerPrivate::propagateSignal, &listener,
                     [&](uint, uint, const vtl::signal_value_t &v, bool) { values.push_back(v); });
    QObject::connect(SignalBrokerPrivate::inst(), &SignalBrokerPrivate::reportWatchpointInvalid, &listener,
                     [&](uint, const std::filesystem::path &, uint, const std::string &var) { variable = var; });
    QObject::connect(SignalBrokerPrivate::inst(), &SignalBrokerPrivate::collisionHighlightChanged, &listener,
                     [&](const std::vector<uint> &added, const std::vector<uint> &removed) {
                         highlights.emplace_back(added, removed);
                     });

    onWorker([] {
        SignalBroker::propagateSignal(1, 2, vtl::signal_value_t(std::in_place_index<0>, 1), true);
        SignalBroker::propagateSignal(1, 2, vtl::signal_value_t(std::in_place_index<1>, 1.0), false);
        std::string var(64, 'w');
        SignalBroker::reportWatchpointInvalid(1, "MainModule.mod", 12, var);
        var.assign(64, 'x');
        SignalBroker::collisionHighlightChanged({}, {});
    });
    deliverQueued();

    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].index(), 0u);
    EXPECT_EQ(std::get<0>(values[0]), 1);
    EXPECT_EQ(values[1].index(), 1u);
    EXPECT_EQ(std::get<1>(values[1]), 1.0);
    EXPECT_EQ(variable, std::string(64, 'w'));
    EXPECT_EQ(highlights, (std::vector<std::pair<std::vector<uint>, std::vector<uint>>>{{{}, {}}}));
}

} // namespace
} // namespace vtl::broker::test
