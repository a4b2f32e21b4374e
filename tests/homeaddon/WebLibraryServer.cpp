/*
 * Runs an HTTP server on a thread of its own. The constructor registers one route for files and
 * one for previews, binds a free port and returns once the server is running; the destructor stops
 * the server and joins the thread. Handlers run off the test's thread, so the one field they
 * change, failOnce, is guarded by the mutex.
 */
#include "WebLibraryServer.h"

#include <httplib.h>

#include <mutex>
#include <thread>

namespace hometest {

struct WebLibraryServer::Private {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::string failOnce;
};

WebLibraryServer::WebLibraryServer(Files files, Files previews, std::string failOnce) : d(std::make_unique<Private>())
{
    d->failOnce = std::move(failOnce);
    auto serve = [this](const Files& known) {
        // The map is captured by copy, because the constructor's arguments are gone when a request
        // arrives.
        return [this, known](const httplib::Request& request, httplib::Response& response) {
            const std::string name = request.matches[1];
            {
                const std::lock_guard lock(d->mutex);
                if (name == d->failOnce) {
                    d->failOnce.clear();
                    response.status = 404;
                    return;
                }
            }
            const auto found = known.find(name);
            if (found == known.end()) {
                response.status = 404;
                return;
            }
            response.set_content(found->second, "application/octet-stream");
        };
    };
    d->server.Get(R"(/download/library/robots/([^/]+))", serve(files));
    d->server.Get(R"(/preview/robots/([^/]+)/preview\.png)", serve(previews));
    // Bound before the thread starts, so the port address() reports is already fixed.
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

std::string WebLibraryServer::address() const
{
    return "http://127.0.0.1:" + std::to_string(d->port);
}

} // namespace hometest
