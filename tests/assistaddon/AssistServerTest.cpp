#include "plugins/assist/AssistServer.h"

#include "common/AppLogger.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <QFile>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

using plugin::assist::AssistServer;
using vtl::assist::StatusCode;

int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QString logText()
{
    QFile file(QString::fromStdString(vtl::AppLogger::inst().file().string()));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

struct Answer {
    int status = -1;
    std::string body;
    std::string contentType;
};

// Each test runs in a process of its own, with the process's one server.
class AssistServerTest : public ::testing::Test {
protected:
    void SetUp() override { port = freePort(); }

    // The server at a free port with `echo` (replies with what it got) and the given patterns, listening.
    void listening(std::vector<std::pair<std::string, vtl::assist::PatternHandler>> patterns = {})
    {
        AssistServer::start(port);
        AssistServer* server = AssistServer::inst();
        server->addPattern("echo", [this](const QJsonObject& request, QJsonObject& reply) {
            ++echoCalls;
            reply = request;
            return request.contains("fail") ? StatusCode::Failed : StatusCode::OK;
        });
        for (auto& [name, pattern] : patterns)
            server->addPattern(name, std::move(pattern));
        server->onApplicationStateChanged(Qt::ApplicationActive);
    }

    // Posts from another thread while this one runs the event loop, as the GUI thread does.
    Answer post(const std::string& path, const std::string& body, httplib::Headers headers = {},
                const std::string& method = "POST")
    {
        auto answer = std::async(std::launch::async, [=, this] { return send(path, body, headers, method); });
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20000));
        return answer.get();
    }

    Answer send(const std::string& path, const std::string& body, const httplib::Headers& headers,
                const std::string& method = "POST") const
    {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(20, 0);
        httplib::Result result = method == "GET" ? client.Get(path.c_str(), headers)
                                                 : client.Post(path.c_str(), headers, body, "application/json");
        if (!result)
            return {};
        return {result->status, result->body, result->get_header_value("Content-Type")};
    }

    int port = 0;
    std::atomic<int> echoCalls = 0;
};

TEST(PortRuleTest, SmallOrUnreadablePortsGiveTheDefault)
{
    const struct {
        const char* option;
        quint32 port;
    } cases[] = {{"abc", 8076}, {"0", 8076}, {"1", 8076}, {"1000", 8076}, {"1001", 1001}, {"-5", 8076},
                 {"99999999999", 8076}, {"70000", 70000}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.option);
        EXPECT_EQ(plugin::assist::EffectivePort(plugin::assist::PortFromOption(row.option)), row.port);
    }
}

TEST_F(AssistServerTest, APortAbove65535IsLoggedAndNothingListens)
{
    AssistServer::start(70000);
    AssistServer::inst()->onApplicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(logText().contains("cannot listen at port 70000"));
}

TEST_F(AssistServerTest, APortInUseIsLoggedAndNothingListens)
{
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    AssistServer::start(taken.serverPort());
    AssistServer::inst()->onApplicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(logText().contains(QStringLiteral("cannot listen at 127.0.0.1:%1").arg(taken.serverPort())));
}

TEST_F(AssistServerTest, NothingListensBeforeTheFirstActivation)
{
    AssistServer::start(port);
    AssistServer* server = AssistServer::inst();
    server->addPattern("echo", [](const QJsonObject&, QJsonObject&) { return StatusCode::OK; });
    server->onApplicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(send("/alive", "", {}).status, -1) << "connection refused";
    server->onApplicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(send("/alive", "", {}).status, 200);
}

TEST_F(AssistServerTest, RepliesWith200AndTheReplyOr405)
{
    listening({{"nowindow", [](const QJsonObject&, QJsonObject&) { return StatusCode::NoWindow; }},
                             {"throws", [](const QJsonObject&, QJsonObject&) -> StatusCode {
                                  throw std::runtime_error("broken");
                              }}});
    Answer ok = post("/echo", R"({"a": 1})");
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, R"({"a":1})") << "compact JSON";
    EXPECT_EQ(ok.contentType, "text/plain");

    const std::string nul("{\"a\":2}\0{{{", 10);
    EXPECT_EQ(post("/echo", nul).body, R"({"a":2})") << "text after a NUL byte is not parsed";
    EXPECT_EQ(post("/echo", "[1,2]").body, "") << "an array reads as an empty object";

    const int callsBefore = echoCalls;
    for (const auto& [path, body, method] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"/echo", R"({"fail":true})", "POST"},
             {"/nowindow", "{}", "POST"},
             {"/throws", "{}", "POST"},
             {"/echo", "not json", "POST"},
             {"/echo", "", "POST"},
             {"/echo", "{}", "GET"},
             {"/alive", "", "GET"},
             {"/nothing", "{}", "POST"}}) {
        SCOPED_TRACE(path + " " + body + " " + method);
        const Answer refused = post(path, body, {}, method);
        EXPECT_EQ(refused.status, 405);
        if (path != "/echo" || body != R"({"fail":true})")
            EXPECT_EQ(refused.body, "");
    }
    EXPECT_EQ(echoCalls, callsBefore + 1) << "only the failing request reached the handler";
}

TEST_F(AssistServerTest, RefusesWebPagesForeignHostsAndOversizedBodies)
{
    listening();
    const std::string megabyte(1024 * 1024 - 2, ' ');
    const struct {
        const char* what;
        httplib::Headers headers;
        std::string body;
        int status;
    } cases[] = {
        {"plain", {}, "{}", 200},
        {"a web page", {{"Origin", "http://example.com"}}, "{}", 405},
        {"a foreign host", {{"Host", "example.com"}}, "{}", 405},
        {"a rebound name", {{"Host", "attacker.example:" + std::to_string(port)}}, "{}", 405},
        {"localhost", {{"Host", "localhost:" + std::to_string(port)}}, "{}", 200},
        {"1 MiB", {}, "{" + megabyte + "}", 200},
        {"1 MiB and 1", {}, "{" + megabyte + " }", 405},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        const int before = echoCalls;
        EXPECT_EQ(post("/echo", row.body, row.headers).status, row.status);
        EXPECT_EQ(echoCalls - before, row.status == 200 ? 1 : 0);
    }
    EXPECT_TRUE(logText().contains("refused: it comes from a web page (http://example.com)"));
}

// The status line's code of what the server answers to a request written
// as it stands; -1 when it answers nothing. The request may be refused
// before all of it was written.
int rawStatus(int port, const std::string& request)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socket < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval wait{20, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    int status = -1;
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        for (std::size_t sent = 0; sent < request.size();) {
            const ssize_t n = ::send(socket, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += std::size_t(n);
        }
        std::string answer;
        char buffer[512];
        ssize_t n = 0;
        while (answer.find("\r\n") == std::string::npos && (n = ::recv(socket, buffer, sizeof buffer, 0)) > 0)
            answer.append(buffer, std::size_t(n));
        if (answer.rfind("HTTP/1.1 ", 0) == 0)
            status = std::atoi(answer.c_str() + 9);
    }
    ::close(socket);
    return status;
}

std::string chunked(std::size_t size)
{
    std::string body = "{\"name\":\"" + std::string(size, 'x') + "\"}";
    std::string text;
    for (std::size_t at = 0; at < body.size(); at += 65536) {
        const std::string piece = body.substr(at, 65536);
        char length[32];
        std::snprintf(length, sizeof length, "%zx\r\n", piece.size());
        text += length + piece + "\r\n";
    }
    return text + "0\r\n\r\n";
}

// A body sent in chunks is refused before it is read, whatever its size (the
// HTTP layer would read it whole, past the cap), and so is a request that
// names its host twice.
TEST_F(AssistServerTest, RefusesChunkedBodiesAndRequestsWithTwoHosts)
{
    listening();
    const std::string host = "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
    const std::string head = "POST /echo HTTP/1.1\r\n" + host + "Content-Type: application/json\r\n";
    const struct {
        const char* what;
        std::string request;
        int status;
    } cases[] = {
        {"plain", head + "Content-Length: 2\r\n\r\n{}", 200},
        {"small, in chunks", head + "Transfer-Encoding: chunked\r\n\r\n" + chunked(10), 405},
        {"2 MiB, in chunks", head + "Transfer-Encoding: chunked\r\n\r\n" + chunked(2 * 1024 * 1024), 405},
        {"two hosts", head + "Host: example.com\r\nContent-Length: 2\r\n\r\n{}", 405},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        const int before = echoCalls;
        auto answer = std::async(std::launch::async, [&] { return rawStatus(port, row.request); });
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20000));
        EXPECT_EQ(answer.get(), row.status);
        EXPECT_EQ(echoCalls - before, row.status == 200 ? 1 : 0);
    }
    EXPECT_TRUE(logText().contains("refused: its body is sent in chunks (chunked)"));
    EXPECT_TRUE(logText().contains("refused: it names more than one host"));
}

// A client may post "/alive" with no body at all (no length, no chunks),
// with an empty one or with any text: each is answered at once.
TEST_F(AssistServerTest, AliveAnswersWithOrWithoutABody)
{
    listening();
    const std::string head = "POST /alive HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n";
    const struct {
        const char* what;
        std::string request;
    } cases[] = {
        {"no body", head + "\r\n"},
        {"no body, closing", head + "Connection: close\r\n\r\n"},
        {"an empty body", head + "Content-Length: 0\r\n\r\n"},
        {"text", head + "Content-Length: 8\r\n\r\nnot json"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        auto answer = std::async(std::launch::async, [&] { return rawStatus(port, row.request); });
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20000));
        EXPECT_EQ(answer.get(), 200);
    }
    // Without a body a pattern has no JSON to run with, and a path no route.
    for (const std::string path : {"/echo", "/nothing"}) {
        SCOPED_TRACE(path);
        const std::string request = "POST " + path + head.substr(head.find(" HTTP/1.1")) + "\r\n";
        auto answer = std::async(std::launch::async, [&] { return rawStatus(port, request); });
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20000));
        EXPECT_EQ(answer.get(), 405);
    }
    EXPECT_EQ(echoCalls, 0);
}

// A second program asked for the port of the first is refused it, in words
// naming the port, even where the first lets others share it: the first
// keeps every request.
TEST_F(AssistServerTest, ASecondServerOnAPortInUseIsRefused)
{
    const int first = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(first, 0);
    const int yes = 1;
    ::setsockopt(first, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    ::setsockopt(first, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(first, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(first, 16), 0);

    listening();
    EXPECT_TRUE(logText().contains(
        QStringLiteral("The assistant server cannot listen at 127.0.0.1:%1: port %1 is in use").arg(port)));
    ::close(first);
}

TEST_F(AssistServerTest, RequiresTheTokenWhenOneIsSet)
{
    qputenv("KORVELLE_ASSIST_TOKEN", "s3cret");
    listening();
    qunsetenv("KORVELLE_ASSIST_TOKEN");
    EXPECT_EQ(post("/echo", "{}").status, 405);
    EXPECT_EQ(post("/alive", "").status, 405);
    EXPECT_EQ(post("/echo", "{}", {{"X-Korvelle-Token", "s3cre"}}).status, 405);
    EXPECT_EQ(post("/echo", "{}", {{"X-Korvelle-Token", "s3cret!"}}).status, 405);
    EXPECT_EQ(echoCalls, 0);
    EXPECT_EQ(post("/echo", "{}", {{"X-Korvelle-Token", "s3cret"}}).status, 200);
    EXPECT_EQ(post("/alive", "", {{"X-Korvelle-Token", "s3cret"}}).status, 200);
}

TEST_F(AssistServerTest, AliveAnswersWhileTheGuiThreadIsBusy)
{
    int aliveStatus = -1;
    listening({{"block", [&](const QJsonObject&, QJsonObject&) {
                                  // The GUI thread waits here, with no event loop, for the answer.
                                  aliveStatus = send("/alive", "", {}).status;
                                  return StatusCode::OK;
                              }}});
    EXPECT_EQ(post("/block", "{}").status, 200);
    EXPECT_EQ(aliveStatus, 200);
}

// A pattern's waits run the event loop: a request that comes meanwhile runs
// and is answered inside it, not after it.
TEST_F(AssistServerTest, ARequestThatComesWhileAnotherWaitsRunsInsideIt)
{
    std::vector<std::string> order;
    std::future<Answer> second;
    listening({{"slow", [&](const QJsonObject&, QJsonObject&) {
                                  order.push_back("slow begins");
                                  second = std::async(std::launch::async, [this] { return send("/quick", "{}", {}); });
                                  // This one waits, running the event loop, until the second has run.
                                  const bool quickRan =
                                      QTest::qWaitFor([&] { return order.back() == "quick"; }, 10000);
                                  order.push_back("slow ends");
                                  return quickRan ? StatusCode::OK : StatusCode::Failed;
                              }},
                             {"quick", [&](const QJsonObject&, QJsonObject&) {
                                  order.push_back("quick");
                                  return StatusCode::OK;
                              }}});
    EXPECT_EQ(post("/slow", "{}").status, 200);
    ASSERT_TRUE(second.valid());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return second.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 10000));
    EXPECT_EQ(second.get().status, 200);
    EXPECT_EQ(order, (std::vector<std::string>{"slow begins", "quick", "slow ends"}));
}

TEST_F(AssistServerTest, ARequestPendingAtQuitGets405)
{
    listening();
    // The GUI thread does not run its loop, so the request waits for it.
    auto pending = std::async(std::launch::async, [this] { return send("/echo", "{}", {}); });
    EXPECT_EQ(pending.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    // As the application's loop does when it ends.
    ASSERT_TRUE(QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection));
    ASSERT_EQ(pending.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(pending.get().status, 405);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(echoCalls, 0) << "the handler never runs for it";
    EXPECT_EQ(send("/alive", "", {}).status, -1) << "nothing listens any more";
}

} // namespace
