// The assistant server's cost per request: a no-op pattern through the hop
// to the GUI thread against a bare HTTP server answering the same POST (the
// peer), "/alive" on its own and while a 2 s pattern runs, and 16 clients
// sending 10 000 requests each. Latencies are counters in milliseconds.
#include "plugins/assist/AssistServer.h"

#include <benchmark/benchmark.h>

#include <httplib.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTcpServer>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using plugin::assist::AssistServer;
using vtl::assist::StatusCode;

// Listening on port 0 lets the system choose an unused port; the probe closes on return, which
// leaves the number for the server to bind.
int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Both servers under test, set up together and kept running across the benchmarks, so start-up is
// in none of the latencies.
struct Rig {
    httplib::Server peer;
    std::thread peerThread;
    int port = 0;
    int peerPort = 0;

    Rig()
    {
        port = freePort();
        AssistServer::start(port);
        AssistServer* server = AssistServer::inst();
        server->addPattern("noop", [](const QJsonObject&, QJsonObject&) { return StatusCode::OK; });
        server->addPattern("wait2s", [](const QJsonObject&, QJsonObject&) {
            // qWait keeps handling events while it waits, so the GUI thread is occupied by this
            // pattern for 2 s without its event loop standing still.
            QTest::qWait(2000);
            return StatusCode::OK;
        });
        server->onApplicationStateChanged(Qt::ApplicationActive);

        peer.set_tcp_nodelay(true);
        peer.Post("/noop", [](const httplib::Request&, httplib::Response& response) { response.status = 200; });
        // Binding comes before the thread starts, so the port is known here; listen_after_bind
        // then blocks until stop(), hence a thread of its own.
        peerPort = peer.bind_to_any_port("127.0.0.1");
        peerThread = std::thread([this] { peer.listen_after_bind(); });
        // Without this wait the first request could reach the peer before it accepts connections.
        while (!peer.is_running())
            std::this_thread::yield();
    }
    ~Rig()
    {
        // stop() makes the listening call return; joining first would wait forever, and destroying
        // the thread unjoined would terminate the process.
        peer.stop();
        peerThread.join();
    }
};

// The order of the statics matters: the platform variable is set before the application reads it,
// and the application exists before the servers and outlives them, as statics are destroyed in
// reverse. argc and argv are static because QGuiApplication keeps referring to them. The first
// caller's thread becomes the GUI thread.
Rig& rig()
{
    static int argc = 1;
    static char name[] = "assistaddon_bench";
    static char* argv[] = {name, nullptr};
    static const bool platform = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return true;
    }();
    (void)platform;
    static QGuiApplication application(argc, argv);
    static Rig instance;
    return instance;
}

// Runs `work` on a client thread while this thread serves as the GUI thread.
template <class Work>
auto whileServing(Work work)
{
    QEventLoop loop;
    auto result = std::async(std::launch::async, [&] {
        auto value = work();
        // Queued, so that the quit runs in the loop's own thread and is still delivered if `work`
        // ends before exec() begins. `work` has to return normally, since only then is the quit
        // posted.
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
        return value;
    });
    loop.exec();
    return result.get();
}

struct Latencies {
    std::vector<double> ms;
    int failures = 0;

    // Sorts the samples in place, so their request order is lost. With 5000 samples, 0.5 picks
    // index 2500 and 0.99 index 4950; 1.0 would give 5000 and is clamped to 4999, the maximum.
    double at(double quantile)
    {
        if (ms.empty())
            return 0;
        std::sort(ms.begin(), ms.end());
        return ms[std::min(ms.size() - 1, static_cast<std::size_t>(quantile * ms.size()))];
    }
};

// Sends one request at a time over a kept-alive connection, so connecting weighs on few samples. A
// failed request still adds its time, so read the quantiles together with the failure count.
Latencies timeRequests(int port, const char* path, int count)
{
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    Latencies latencies;
    latencies.ms.reserve(count);
    for (int i = 0; i < count; ++i) {
        const auto start = Clock::now();
        const auto result = client.Post(path, "{}", "application/json");
        latencies.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!result || result->status != 200)
            ++latencies.failures;
    }
    return latencies;
}

void report(benchmark::State& state, Latencies& latencies)
{
    state.counters["p50_ms"] = latencies.at(0.5);
    state.counters["p99_ms"] = latencies.at(0.99);
    state.counters["max_ms"] = latencies.at(1.0);
    state.counters["failures"] = latencies.failures;
}

constexpr int kRequests = 5000;

void BM_PatternThroughGuiHop(benchmark::State& state)
{
    Rig& setup = rig();
    Latencies latencies;
    // The requests run on another thread because the pattern needs this one's event loop. Each
    // iteration overwrites the latencies, so one iteration reports all its samples; real time is
    // used because the work happens off this thread.
    for (auto _ : state)
        latencies = whileServing([&] { return timeRequests(setup.port, "/noop", kRequests); });
    report(state, latencies);
}
BENCHMARK(BM_PatternThroughGuiHop)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_PeerBareServer(benchmark::State& state)
{
    Rig& setup = rig();
    Latencies latencies;
    for (auto _ : state)
        latencies = timeRequests(setup.peerPort, "/noop", kRequests);
    report(state, latencies);
}
BENCHMARK(BM_PeerBareServer)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_Alive(benchmark::State& state)
{
    Rig& setup = rig();
    Latencies latencies;
    // This thread is the client and runs no event loop meanwhile, so a reply that depended on the
    // GUI thread would show up as a failure.
    for (auto _ : state)
        latencies = timeRequests(setup.port, "/alive", kRequests);
    report(state, latencies);
}
BENCHMARK(BM_Alive)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_AliveDuringTwoSecondPattern(benchmark::State& state)
{
    Rig& setup = rig();
    Latencies latencies;
    for (auto _ : state) {
        latencies = whileServing([&] {
            std::atomic<bool> done = false;
            auto pattern = std::async(std::launch::async, [&] {
                httplib::Client client("127.0.0.1", setup.port);
                // Well above the pattern's 2 s, so the client does not give up while the pattern
                // is running.
                client.set_read_timeout(30, 0);
                client.Post("/wait2s", "{}", "application/json");
                // Set whether or not the request succeeded, so the measuring loop below ends
                // either way.
                done = true;
            });
            // Let the pattern begin before measuring.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            httplib::Client client("127.0.0.1", setup.port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            Latencies during;
            while (!done) {
                const auto start = Clock::now();
                const auto result = client.Post("/alive", "", "text/plain");
                during.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                if (!result || result->status != 200)
                    ++during.failures;
            }
            pattern.get();
            return during;
        });
    }
    // The number of samples depends on how many replies fit into the pattern's run, so it is
    // reported too.
    state.counters["requests"] = static_cast<double>(latencies.ms.size());
    report(state, latencies);
}
BENCHMARK(BM_AliveDuringTwoSecondPattern)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_SixteenClientsTenThousandEach(benchmark::State& state)
{
    Rig& setup = rig();
    constexpr int kClients = 16;
    constexpr int kEach = 10000;
    Latencies all;
    for (auto _ : state) {
        all = whileServing([&] {
            std::vector<std::future<Latencies>> clients;
            for (int c = 0; c < kClients; ++c)
                clients.push_back(std::async(std::launch::async, [&] { return timeRequests(setup.port, "/noop", kEach); }));
            // Quantiles are taken over the merged samples, not averaged per client: of 160 000,
            // p99 is the one at index 158 400.
            Latencies merged;
            for (auto& client : clients) {
                Latencies one = client.get();
                merged.failures += one.failures;
                merged.ms.insert(merged.ms.end(), one.ms.begin(), one.ms.end());
            }
            return merged;
        });
    }
    state.counters["requests"] = static_cast<double>(all.ms.size());
    report(state, all);
}
BENCHMARK(BM_SixteenClientsTenThousandEach)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
