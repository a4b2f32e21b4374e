#include "WebLibraryServer.h"

#include <httplib.h>

#include <thread>

namespace hometest {

struct WebLibraryServer::Private {
    httplib::Server server;
    std::thread thread;
    int port = 0;
};

WebLibraryServer::WebLibraryServer(std::string knownFile, std::string body) : d(std::make_unique<Private>())
{
    d->server.Get(R"(/download/library/robots/(.+))", [knownFile, body](const httplib::Request& request,
                                                                        httplib::Response& response) {
        if (request.matches[1] != knownFile) {
            response.status = 404;
            return;
        }
        response.set_content(body, "application/octet-stream");
    });
    d->port = d->server.bind_to_any_port("127.0.0.1");
    d->thread = std::thread([this] { d->server.listen_after_bind(); });
    while (!d->server.is_running())
        std::this_thread::yield();
}

WebLibraryServer::~WebLibraryServer()
{
    d->server.stop();
    d->thread.join();
}

int WebLibraryServer::port() const
{
    return d->port;
}

std::string WebLibraryServer::address() const
{
    return "http://127.0.0.1:" + std::to_string(d->port);
}

} // namespace hometest
