// The queue of connections the assistant's server keeps while it is busy:
// a dozen clients connecting at once must all be queued, not dropped to
// retry a second later.
#include "plugins/assist/AssistHttp.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

namespace assist_listen_backlog_test {
namespace {

// The listening TCP sockets of this process, by descriptor.
std::set<int> listeningSockets()
{
    std::set<int> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        int fd = -1;
        try {
            fd = std::stoi(entry.path().filename().string());
        } catch (const std::exception&) {
            continue;
        }
        int listening = 0;
        int protocol = 0;
        socklen_t size = sizeof(listening);
        if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || !listening)
            continue;
        size = sizeof(protocol);
        if (getsockopt(fd, SOL_SOCKET, SO_PROTOCOL, &protocol, &size) == 0 && protocol == IPPROTO_TCP)
            found.insert(fd);
    }
    return found;
}

// The longest queue the kernel grants a listening socket.
unsigned kernelLimit()
{
    unsigned limit = 4096;
    std::ifstream("/proc/sys/net/core/somaxconn") >> limit;
    return limit;
}

} // namespace

TEST(AssistListenBacklog, TheBoundServerQueuesAHundredAndTwentyEightConnections)
{
    const plugin::assist::HttpEngineModule& module = plugin::assist::GetHttpEngineModule();
    std::unique_ptr<plugin::assist::HttpEngine> engine(module.create(1024));
    const std::set<int> before = listeningSockets();
    ASSERT_TRUE(engine->bind("127.0.0.1", 0));
    std::set<int> made;
    for (const int fd : listeningSockets())
        if (!before.contains(fd))
            made.insert(fd);
    ASSERT_EQ(made.size(), 1u) << "the bound socket listens";
    const int fd = *made.begin();
    // For a listening socket the kernel reports its queue's length here.
    tcp_info info{};
    socklen_t size = sizeof(info);
    ASSERT_EQ(getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &size), 0);
    EXPECT_EQ(info.tcpi_sacked, std::min(128u, kernelLimit()));
    // Never served, so the engine would not close it.
    ::close(fd);
}

} // namespace assist_listen_backlog_test
