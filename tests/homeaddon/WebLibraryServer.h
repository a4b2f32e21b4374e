#pragma once

#include <map>
#include <memory>
#include <string>

namespace hometest {

// A web library on 127.0.0.1 for the tests. "/download/library/robots/<file>"
// answers with the bytes given for that file and "/preview/robots/<name>/preview.png"
// with the preview given for that name; anything else is 404. A file listed
// in `failOnce` is answered 404 the first time it is asked for.
class WebLibraryServer {
public:
    using Files = std::map<std::string, std::string>;
    explicit WebLibraryServer(Files files, Files previews = {}, std::string failOnce = {});
    ~WebLibraryServer();
    WebLibraryServer(const WebLibraryServer&) = delete;
    WebLibraryServer& operator=(const WebLibraryServer&) = delete;

    // "http://127.0.0.1:<port>"
    std::string address() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace hometest
