#include "plugins/assist/AssistServer.h"

#include "plugins/assist/AssistHttp.h"

#include "assist/SceneManager.h"
#include "common/AppLogger.h"
#include "common/Format.h"
#include "common/ModuleBeside.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMetaObject>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <list>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace plugin::assist {

namespace {

constexpr quint32 kDefaultPort = 8076;
constexpr std::size_t kMaxBody = 1024 * 1024;
const char* const kTokenHeader = "X-Korvelle-Token";

vtl::AppLogger& logger()
{
    return vtl::AppLogger::inst();
}

// Every byte of the expected secret is looked at, whatever was given, so
// the time taken tells nothing about how much of it matched.
bool sameSecret(const std::string& given, const std::string& expected)
{
    unsigned char difference = given.size() == expected.size() ? 0 : 1;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const char byte = i < given.size() ? given[i] : '\0';
        difference |= static_cast<unsigned char>(byte ^ expected[i]);
    }
    return difference == 0;
}

bool isWildcard(const std::string& address)
{
    return address == "0.0.0.0" || address == "::" || address.empty();
}

bool isLoopbackAddress(const std::string& address)
{
    return address == "127.0.0.1" || address == "::1" || address == "localhost";
}

// The host of a Host header, without its port.
std::string hostName(const std::string& host)
{
    if (!host.empty() && host.front() == '[') {
        const auto close = host.find(']');
        return close == std::string::npos ? host : host.substr(1, close - 1);
    }
    const auto colon = host.find(':');
    return colon == std::string::npos ? host : host.substr(0, colon);
}

} // namespace

const HttpEngineModule& GetHttpEngineModule()
{
    // The module sits beside the assistant library, which the plug-in and
    // the tests alike load from the program's folder.
    return vtl::common::ModuleTableBeside<HttpEngineModule>(
        reinterpret_cast<const void*>(&vtl::assist::SceneManager::inst), "libassistaddon_http.so",
        "assistaddon_http_functions", "The assistant's HTTP server cannot be loaded");
}

quint32 PortFromOption(const QString& text)
{
    bool ok = false;
    const uint value = text.toUInt(&ok, 10);
    return ok ? value : 0;
}

quint32 EffectivePort(quint32 port)
{
    return port <= 1000 ? kDefaultPort : port;
}

// One pattern request between its worker and the GUI thread. Both hold it,
// so neither writes into the other's stack: the worker copies the outcome
// into its response once the state is done, whoever made it done.
struct Handoff {
    enum class State { Waiting, Running, Done };

    const vtl::assist::PatternHandler* handler = nullptr;
    std::string body;

    std::mutex mutex;
    std::condition_variable changed;
    State state = State::Waiting;
    int status = 0;
    std::string reply;

    bool begin()
    {
        std::lock_guard lock(mutex);
        if (state != State::Waiting)
            return false;
        state = State::Running;
        return true;
    }

    // A request already failed (at quit) keeps its failure.
    void finish(int finalStatus, std::string finalReply = {})
    {
        {
            std::lock_guard lock(mutex);
            if (state == State::Done)
                return;
            state = State::Done;
            status = finalStatus;
            reply = std::move(finalReply);
        }
        changed.notify_all();
    }

    void wait()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return state == State::Done; });
    }
};

struct AssistServer::Impl {
    // Made when the server first listens; until then its routes wait here.
    std::unique_ptr<HttpEngine> engine;
    std::vector<std::pair<std::string, HttpEngine::Route>> routes;
    std::thread listener;
    int port = static_cast<int>(kDefaultPort);
    std::string address = "127.0.0.1";
    bool explicitAddress = false;
    std::string token;

    // Each route's own copy of its handler; the list keeps their addresses.
    std::list<vtl::assist::PatternHandler> handlers;

    // Requests handed to the GUI thread and not done yet.
    std::mutex requestsMutex;
    std::list<std::shared_ptr<Handoff>> inFlight;
    bool stopping = false;
    bool listening = false;

    std::mutex listenerMutex;
    std::condition_variable listenerEnded;
    bool listenerDone = true;

    bool hostAllowed(const HttpRequest& request) const
    {
        if (explicitAddress && isWildcard(address))
            return true;
        if (!request.hasHeader("Host"))
            return false;
        const std::string host = hostName(request.header("Host"));
        return isLoopbackAddress(host) || (explicitAddress && host == address);
    }

    // Why a request is refused before it is routed; empty when it is not.
    std::string refusal(const HttpRequest& request) const
    {
        if (request.hasHeader("Origin"))
            return "it comes from a web page (" + request.header("Origin") + ")";
        // Which of several hosts counts differs from one reader to the next.
        if (request.headerCount("Host") > 1)
            return "it names more than one host";
        // The HTTP layer holds only a body of given length to the cap, so a
        // body sent in chunks is refused before it is read.
        if (request.hasHeader("Transfer-Encoding"))
            return "its body is sent in chunks (" + request.header("Transfer-Encoding") + ")";
        if (!hostAllowed(request))
            return "it names the host '" + request.header("Host") + "'";
        if (!token.empty() && !sameSecret(request.header(kTokenHeader), token))
            return request.hasHeader(kTokenHeader) ? "its token is wrong" : "it has no token";
        return {};
    }

    void post(const std::string& path, HttpEngine::Route route)
    {
        if (engine)
            engine->post(path, std::move(route));
        else
            routes.emplace_back(path, std::move(route));
    }

    // Loads the HTTP server and gives it the filter and the routes; throws
    // std::runtime_error when the module cannot be loaded.
    void makeEngine()
    {
        engine.reset(GetHttpEngineModule().create(kMaxBody));
        engine->setFilter([this](const HttpRequest& request, HttpReply& reply) {
            const std::string why = refusal(request);
            if (why.empty())
                return false;
            logger().warn(vtl::common::format("Automation request {} {} refused: {}", request.method(),
                                              request.path(), why));
            reply.status = 405;
            return true;
        });
        for (auto& [path, route] : routes)
            engine->post(path, std::move(route));
        routes.clear();
    }

    void run(const std::shared_ptr<Handoff>& handoff)
    {
        // Text after a NUL byte is not part of the request.
        const std::string& body = handoff->body;
        const QByteArray text(body.data(), static_cast<qsizetype>(std::min(body.find('\0'), body.size())));
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(text, &error);
        if (error.error != QJsonParseError::NoError) {
            handoff->finish(400);
            return;
        }
        QJsonObject reply;
        int status = 500;
        try {
            switch ((*handoff->handler)(document.object(), reply)) {
            case vtl::assist::StatusCode::OK:
                status = 200;
                break;
            case vtl::assist::StatusCode::Failed:
                status = 400;
                break;
            default:
                status = 500;
                break;
            }
        } catch (const std::exception& exception) {
            logger().error(vtl::common::format("An automation request failed: {}", exception.what()));
        } catch (...) {
            logger().error("An automation request failed");
        }
        handoff->finish(status, reply.isEmpty() ? std::string()
                                                : QJsonDocument(reply).toJson(QJsonDocument::Compact).toStdString());
    }
};

AssistServer* AssistServer::inst()
{
    static AssistServer server;
    return &server;
}

AssistServer::AssistServer() : QObject(nullptr), d(std::make_unique<Impl>())
{
    logger().info("Assist server created.");
    d->token = qEnvironmentVariable("KORVELLE_ASSIST_TOKEN").toStdString();
    d->post("/alive", [](const HttpRequest&, HttpReply& reply) {
        logger().trace("pattern '/alive' received.");
        reply.status = 200;
    });
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &AssistServer::stop);
}

AssistServer::~AssistServer()
{
    stop();
}

void AssistServer::start(quint32 port)
{
    AssistServer* server = inst();
    server->d->port = static_cast<int>(std::min<quint32>(EffectivePort(port), 0x7fffffff));
    qRegisterMetaType<Qt::ApplicationState>("Qt::ApplicationState");
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::applicationStateChanged, server,
                &AssistServer::onApplicationStateChanged, Qt::QueuedConnection);
}

void AssistServer::setBindAddress(const QString& address)
{
    d->address = address.trimmed().toStdString();
    d->explicitAddress = true;
    if (!isLoopbackAddress(d->address))
        logger().warn(vtl::common::format(
            "The assistant server will listen at {}: other computers can drive this program", d->address));
}

void AssistServer::addPattern(const std::string& name, vtl::assist::PatternHandler pattern)
{
    const vtl::assist::PatternHandler* handler = &d->handlers.emplace_back(std::move(pattern));
    d->post("/" + name, [this, handler](const HttpRequest& request, HttpReply& reply) {
        auto handoff = std::make_shared<Handoff>();
        handoff->handler = handler;
        handoff->body = request.body();
        {
            std::lock_guard lock(d->requestsMutex);
            if (d->stopping) {
                reply.status = 405;
                return;
            }
            d->inFlight.push_back(handoff);
        }
        // Runs when the GUI thread next processes events: also inside the
        // clicks and waits of a request already running there.
        QMetaObject::invokeMethod(
            this,
            [this, handoff] {
                if (handoff->begin())
                    d->run(handoff);
            },
            Qt::QueuedConnection);
        handoff->wait();
        {
            std::lock_guard lock(d->requestsMutex);
            d->inFlight.remove(handoff);
        }
        std::lock_guard lock(handoff->mutex);
        reply.content = handoff->reply;
        reply.status = handoff->status;
    });
}

void AssistServer::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive)
        return;
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        disconnect(application, &QGuiApplication::applicationStateChanged, this,
                   &AssistServer::onApplicationStateChanged);
    {
        std::lock_guard lock(d->requestsMutex);
        if (d->listening || d->stopping)
            return;
    }
    QTest::qWait(500);
    vtl::assist::SceneManager::inst()->start();
    logger().info("Assist server start listening.");
    listenNow();
}

void AssistServer::listenNow()
{
    if (d->port <= 0 || d->port > 65535) {
        logger().error(vtl::common::format("The assistant server cannot listen at port {}: no such port", d->port));
        return;
    }
    if (!d->engine) {
        try {
            d->makeEngine();
        } catch (const std::exception& exception) {
            logger().error(vtl::common::format("The assistant server cannot listen: {}", exception.what()));
            return;
        }
    }
    if (!d->engine->bind(d->address, d->port)) {
        logger().error(vtl::common::format("The assistant server cannot listen at {}:{}: port {} is in use or not allowed",
                                           d->address, d->port, d->port));
        return;
    }
    {
        std::lock_guard lock(d->requestsMutex);
        d->listening = true;
    }
    {
        std::lock_guard lock(d->listenerMutex);
        d->listenerDone = false;
    }
    d->listener = std::thread([this] {
        try {
            d->engine->listenAfterBind();
        } catch (const std::exception& exception) {
            logger().error(vtl::common::format("The assistant server stopped: {}", exception.what()));
        } catch (...) {
            logger().error("The assistant server stopped");
        }
        {
            std::lock_guard lock(d->listenerMutex);
            d->listenerDone = true;
        }
        d->listenerEnded.notify_all();
    });
}

void AssistServer::stop()
{
    {
        std::lock_guard lock(d->requestsMutex);
        d->stopping = true;
        for (const std::shared_ptr<Handoff>& handoff : d->inFlight)
            handoff->finish(405);
    }
    if (!d->listener.joinable())
        return;
    // A stop before the server's loop has begun is lost, and a second one
    // while it ends is not allowed: stop once, when it runs.
    std::unique_lock lock(d->listenerMutex);
    bool stopped = false;
    while (!d->listenerDone) {
        if (!stopped && d->engine->isRunning()) {
            d->engine->stop();
            stopped = true;
        }
        d->listenerEnded.wait_for(lock, std::chrono::milliseconds(20));
    }
    lock.unlock();
    d->listener.join();
}

} // namespace plugin::assist

#include "moc_AssistServer.cpp"
