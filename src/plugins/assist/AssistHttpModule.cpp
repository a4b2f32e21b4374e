#include "plugins/assist/AssistHttp.h"

#include <httplib.h>

#include <map>
#include <string>
#include <utility>

#include <sys/socket.h>

namespace {

using plugin::assist::HttpReply;

class Request final : public plugin::assist::HttpRequest {
public:
    explicit Request(const httplib::Request& request) : request(request) {}
    const std::string& method() const override { return request.method; }
    const std::string& path() const override { return request.path; }
    const std::string& body() const override { return request.body; }
    bool hasHeader(const char* name) const override { return request.has_header(name); }
    std::string header(const char* name) const override { return request.get_header_value(name); }
    std::size_t headerCount(const char* name) const override { return request.get_header_value_count(name); }

private:
    const httplib::Request& request;
};

void answer(const HttpReply& reply, httplib::Response& response)
{
    if (!reply.content.empty())
        response.set_content(reply.content, "text/plain");
    response.status = reply.status;
}

// The library (compiled with a queue of 5 pending connections) overflows
// when a dozen clients connect at once, each again after a few keep-alive
// requests: the kernel drops the surplus and the client's retry comes a
// second later. The bound socket's queue is raised to this.
constexpr int kListenBacklog = 128;

class Engine final : public plugin::assist::HttpEngine {
public:
    explicit Engine(std::size_t maxBody)
    {
        server.set_socket_options([this](socket_t socket) {
            // The library's own options add SO_REUSEPORT, with which a second
            // program binds the same port and the kernel shares the requests
            // out between the two. Only a port left in TIME_WAIT is taken again.
            int yes = 1;
            ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            boundSocket = socket;
        });
        server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
            HttpReply reply;
            if (filter && filter(Request(request), reply)) {
                answer(reply, response);
                return httplib::Server::HandlerResponse::Handled;
            }
            if (!withoutBody(request))
                return httplib::Server::HandlerResponse::Unhandled;
            // A request that gives neither a length nor chunks has no body;
            // the library would wait for the client to close before routing it.
            const auto route = routes.find(request.path);
            if (route == routes.end()) {
                response.status = 404;
                return httplib::Server::HandlerResponse::Handled;
            }
            route->second(Request(request), reply);
            answer(reply, response);
            return httplib::Server::HandlerResponse::Handled;
        });
        server.set_payload_max_length(maxBody);
        // A short keep-alive lets the server stop promptly at quit.
        server.set_keep_alive_timeout(1);
        // Replies are small: sent at once, not held back for the client's acknowledgement.
        server.set_tcp_nodelay(true);
        server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
            if (response.status >= 400)
                response.status = 405;
        });
    }

    void setFilter(Filter given) override { filter = std::move(given); }

    void post(const std::string& path, Route route) override
    {
        routes.emplace(path, route);
        server.Post(path, [route = std::move(route)](const httplib::Request& request, httplib::Response& response) {
            HttpReply reply;
            route(Request(request), reply);
            answer(reply, response);
        });
    }

    bool bind(const std::string& address, int port) override
    {
        boundSocket = INVALID_SOCKET;
        if (!server.bind_to_port(address, port))
            return false;
        // Listening again on a listening socket only sets its queue's length.
        if (boundSocket != INVALID_SOCKET)
            ::listen(boundSocket, kListenBacklog);
        return true;
    }
    void listenAfterBind() override { server.listen_after_bind(); }
    bool isRunning() const override { return server.is_running(); }
    void stop() override { server.stop(); }

private:
    static bool withoutBody(const httplib::Request& request)
    {
        return request.method == "POST" && !request.has_header("Content-Length") &&
               !request.has_header("Transfer-Encoding");
    }

    Filter filter;
    // The routes by their paths (plain names), for requests without a body.
    std::map<std::string, Route> routes;
    // The last socket the library made for binding: the bound one once bind succeeded.
    socket_t boundSocket = INVALID_SOCKET;
    httplib::Server server;
};

plugin::assist::HttpEngine* create(std::size_t maxBody)
{
    return new Engine(maxBody);
}

} // namespace

// The module's one entry point.
extern "C" __attribute__((visibility("default"))) const plugin::assist::HttpEngineModule* assistaddon_http_functions()
{
    static const plugin::assist::HttpEngineModule functions{create};
    return &functions;
}
