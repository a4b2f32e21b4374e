#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace plugin::assist {

// One request as the assistant's server sees it.
class HttpRequest {
public:
    virtual ~HttpRequest() = default;
    virtual const std::string& method() const = 0;
    virtual const std::string& path() const = 0;
    virtual const std::string& body() const = 0;
    virtual bool hasHeader(const char* name) const = 0;
    // Empty when the header is missing.
    virtual std::string header(const char* name) const = 0;
    // How many times the header is given.
    virtual std::size_t headerCount(const char* name) const = 0;
};

// What a route or the filter answers: the status and, when not empty, a
// plain-text body.
struct HttpReply {
    int status = 0;
    std::string content;
};

// The HTTP server under the assistant's server: cpp-httplib, with OpenSSL
// beneath it, in a module of its own ("libassistaddon_http.so", beside the
// assistant library) that is opened when the server first listens, so that a
// start without the assist option does not load them. Replies of 400 and
// above that no route made are sent as 405.
class HttpEngine {
public:
    using Route = std::function<void(const HttpRequest&, HttpReply&)>;
    // True when the filter answered the request itself (it is not routed).
    using Filter = std::function<bool(const HttpRequest&, HttpReply&)>;

    virtual ~HttpEngine() = default;
    // Before listening only, as the routes.
    virtual void setFilter(Filter filter) = 0;
    // Routes POST `path`, a plain path (no pattern); before listening only.
    virtual void post(const std::string& path, Route route) = 0;
    virtual bool bind(const std::string& address, int port) = 0;
    // Serves until stop(); on the calling thread.
    virtual void listenAfterBind() = 0;
    virtual bool isRunning() const = 0;
    virtual void stop() = 0;
};

// The module's table.
struct HttpEngineModule {
    // A new engine refusing bodies above `maxBody` bytes; the caller deletes it.
    HttpEngine* (*create)(std::size_t maxBody);
};

// Opens the module on the first call (again after a failed one); throws
// std::runtime_error saying why when it cannot be opened.
const HttpEngineModule& GetHttpEngineModule();

} // namespace plugin::assist
