#pragma once

#include <memory>
#include <string>

namespace hometest {

// A web library on 127.0.0.1 for the tests: serves "/download/library/robots/<file>"
// with `body` for the file names it knows, 404 for others, and answers probes.
class WebLibraryServer {
public:
    explicit WebLibraryServer(std::string knownFile, std::string body);
    ~WebLibraryServer();
    WebLibraryServer(const WebLibraryServer&) = delete;
    WebLibraryServer& operator=(const WebLibraryServer&) = delete;

    int port() const;
    // "http://127.0.0.1:<port>"
    std::string address() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace hometest
