/*
 * Tests the socket routines of the language by running small programs over loopback TCP and UDP.
 * The other end is a second task or a plain listener owned by the test, and results come back as
 * printed text, caught error numbers included. Where the order matters, a program prints a word
 * and the test waits for it before the next step. Ports come from the system, so the sources that
 * need one are put together at run time.
 */
#include "NativeSupport.h"

#include "ulvar/lib/SocketRoutines.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <stdexcept>

namespace ulvar::test {
namespace {

// A loopback listener of the test's own, on a port the system picks.
class Listener {
public:
    Listener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // sin_port stays 0, which asks bind for a free port; getsockname then tells which one it
        // was.
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof at;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
            ::listen(m_fd, 4) != 0 || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&at), &length) != 0)
            throw std::runtime_error("no loopback listener");
        port = ntohs(at.sin_port);
    }
    ~Listener()
    {
        if (m_peer >= 0)
            ::close(m_peer);
        ::close(m_fd);
    }
    // The object owns its descriptors, and a copy would close them a second time.
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // the accepted connection, waiting at most 10 s
    int peer()
    {
        // Accepts on the first call and returns the same descriptor afterwards. The kernel
        // completes connections in the listen queue, so a program can connect and send before this
        // is called. After a timeout the result is -1, and the next call tries again.
        if (m_peer < 0) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 10000) == 1)
                m_peer = ::accept(m_fd, nullptr, nullptr);
        }
        return m_peer;
    }

    // bytes until the peer closes or n arrived, waiting at most 10 s each
    std::string read(std::size_t n)
    {
        std::string bytes;
        char buffer[256];
        while (bytes.size() < n) {
            // poll ignores a negative descriptor, so without a connection it runs into its limit
            // and the loop stops.
            pollfd p{peer(), POLLIN, 0};
            if (::poll(&p, 1, 10000) != 1)
                break;
            // Asks for no more than is still wanted, so further bytes stay for the next read.
            const ssize_t r = ::recv(p.fd, buffer, std::min(sizeof buffer, n - bytes.size()), 0);
            if (r <= 0)
                break;
            bytes.append(buffer, static_cast<std::size_t>(r));
        }
        return bytes;
    }

    int port = 0;

private:
    int m_fd = -1;
    int m_peer = -1;
};

// a port that was free a moment ago
int freePort(int type)
{
    // The socket is closed again so that a program can bind the port. The type matters because TCP
    // and UDP ports are numbered independently.
    const int fd = ::socket(AF_INET, type, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof at;
    ::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &length);
    ::close(fd);
    return ntohs(at.sin_port);
}

// Collects output and lets the test wait for a text to appear.
class WaitingClient : public OutputClient {
public:
    void print(std::string_view text) override
    {
        // The text is added before the mutex is taken. A waiter that has just found no match holds
        // the mutex until it sleeps, so the notification cannot slip in between and be lost.
        OutputClient::print(text);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_condition.notify_all();
    }
    bool waitFor(const std::string& text)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The condition is tested before the first sleep, so a text printed earlier counts too;
        // false means that it did not come within 20 s.
        return m_condition.wait_for(lock, std::chrono::seconds(20),
                                    [&] { return output().find(text) != std::string::npos; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
};

using Sockets = ProgramTest;

// The body may begin with declarations of its own, since it follows that of s.
std::string program(const std::string& body) { return "VOID main() sockdev s; " + body + " END\n"; }

TEST_F(Sockets, TwoTasksExchangeTcpAndUdp)
{
    const int tcp = freePort(SOCK_STREAM);
    const int udp = freePort(SOCK_DGRAM);
    // Completes the declaration that both sources leave open: ports 5000 and 6000 would give NUM
    // tp := 5000; NUM up := 6000;.
    const std::string ports = std::to_string(tcp) + "; NUM up := " + std::to_string(udp) + ";\n";
    WaitingClient serverOut, clientOut;
    Task* server = start("server",
        "VOID main() sockdev l; sockdev c; sockdev u; STRING t; STRING from; NUM port; NUM tp := " + ports +
        "SOCKET(l, false); BIND(l, \"127.0.0.1\", tp); LISTEN(l); SOCKET(u, true); BIND(u, \"127.0.0.1\", up);\n"
        "Print(\"ready \"); ACCEPT(l, c, clientAddress := from, timeout := 10);\n"
        "RECV(c, text := t, count := 5, timeout := 10); SEND(c, \"pong\"); Print(\"{} from {} \", t, from);\n"
        "RECVFROM(u, from, port, text := t, timeout := 10); SENDTO(u, from, port, \"back\");\n"
        "Print(\"udp {} {}\", t, GETSOCKSTATUS(u)); CLOSE(c); CLOSE(l); CLOSE(u); END\n",
        serverOut);
    // The server prints this after LISTEN and the UDP BIND, so the client finds both ports in
    // place.
    ASSERT_TRUE(serverOut.waitFor("ready"));
    Task* client = start("client",
        "VOID main() sockdev k; sockdev v; STRING t; STRING from; NUM port; NUM n; NUM tp := " + ports +
        "SOCKET(k, false); CONNECT(k, \"127.0.0.1\", tp, 5); SEND(k, \"ping\");\n"
        "RECV(k, text := t, received := n, timeout := 10); Print(\"{} {} {} \", t, n, GETSOCKSTATUS(k));\n"
        "SOCKET(v, true); SENDTO(v, \"127.0.0.1\", up, \"hi\");\n"
        "RECVFROM(v, from, port, text := t, timeout := 10); Print(\"{} {}\", t, port == up); END\n",
        clientOut);
    Executor::inst()->waitTasks();
    EXPECT_EQ(Executor::inst()->getTaskStatus(server), Finished) << serverOut.errors();
    EXPECT_EQ(Executor::inst()->getTaskStatus(client), Finished) << clientOut.errors();
    EXPECT_EQ(serverOut.output(), "ready ping from 127.0.0.1 udp hi sockstatus::SOCK_BOUND");
    // pong counts as 5 because a text is sent with a closing zero byte, which the received string
    // does not show.
    EXPECT_EQ(clientOut.output(), "pong 5 sockstatus::SOCK_CONNECTED back true");
}

TEST_F(Sockets, SendPayloads)
{
    Listener peer;
    const std::string connect = "SOCKET(s, false); CONNECT(s, \"127.0.0.1\", " + std::to_string(peer.port) + ", 5); ";
    // abc goes out as 4 bytes with its closing zero, and count := 2 cuts it to ab. Each number of
    // d becomes one byte modulo 256: 300 gives 44, the comma, and -1 gives 255. That makes 4 + 2 +
    // 4 = 10 bytes, while count := 5 exceeds the 4 available and raises the error.
    Run r = run("VOID main() sockdev s; NUM d[4] := {65, 66, 300, -1};\n" + connect +
                "SEND(s, \"abc\"); SEND(s, \"abc\", count := 2); SEND(s, \"\", data := d);\n"
                "SEND(s, \"abc\", count := 5); CATCH Print(\"{}\", errno); ENDCATCH END\n");
    EXPECT_EQ(r.output, "114") << r.errors; // err_lib_syscall for a count past the payload
    // The length is given because the text has a zero byte inside. The bytes wait in the kernel's
    // buffers although the task has ended.
    EXPECT_EQ(peer.read(10), std::string("abc\0ab" "AB,\xff", 10));
}

TEST_F(Sockets, RoutineErrors)
{
    Listener peer;
    const std::string port = std::to_string(peer.port);
    const struct {
        std::string body;
        // The number that CATCH has to print. The 1 comes from Raise and so shows that the
        // statements before it passed.
        int errnum;
    } cases[] = {
        // a silent peer: the wait ends after its limit
        {"SOCKET(s, false); CONNECT(s, \"127.0.0.1\", " + port + ", 5); RECV(s, text := t, timeout := 2);", 117},
        {"SOCKET(s, false); SOCKET(s, true);", 118},                           // err_sock_addr_inuse
        {"SOCKET(s, false); CLOSE(s); SOCKET(s, false); Raise(n := 1);", 1},         // a closed one is replaced
        {"SOCKET(s, false); BIND(s, \"127.0.0.1\", 0); CONNECT(s, \"127.0.0.1\", " + port + ", 0);", 119},
        {"SEND(s, \"x\");", 119},                                              // no record at all
        {"SOCKET(s, false); CLOSE(s); LISTEN(s);", 119},
        {"SOCKET(s, false); BIND(s, \"localhost\", 0);", 112},                 // only dotted IPv4 text
        {"SOCKET(s, false); CONNECT(s, \"127.1.1\", " + port + ", 0);", 112},
        {"SOCKET(s, false); RECV(s, count := 2000);", 114},
        // nothing listens: the non-blocking connect fails, and is not taken as connected
        {"SOCKET(s, false); CONNECT(s, \"127.0.0.1\", " + std::to_string(freePort(SOCK_STREAM)) +
             ", 5); Print(\"{} \", GETSOCKSTATUS(s));", 114},
        {"SOCKET(s, false); CLOSE(s); CLOSE(s);", 114},
    };
    for (const auto& c : cases) {
        Run r = run("VOID main() sockdev s; STRING t; " + c.body + " CATCH Print(\"{}\", errno); ENDCATCH END\n");
        // The whole output is compared, so a body that raises nothing fails, and so does one that
        // prints a status before its error.
        EXPECT_EQ(r.output, std::to_string(c.errnum)) << c.body << r.errors;
    }
}

TEST_F(Sockets, StatusAndOptions)
{
    // The option calls return 0 here and deliver their values through f and v. The system chooses
    // the buffer size, so it is only compared with 0.
    Run r = run(program(
        "BOOL f; NUM v; SOCKET(s, false); Print(\"{} \", GETSOCKSTATUS(s)); BIND(s, \"127.0.0.1\", 0);\n"
        "Print(\"{} \", GETSOCKSTATUS(s)); LISTEN(s); Print(\"{} \", GETSOCKSTATUS(s));\n"
        "Print(\"{} \", SETSOCKOPT(s, sockoptlevel::SOL_SOCKET, sockoptname::SO_KEEPALIVE, true, 0)); Print(\"{} \", GETSOCKOPT(s, sockoptlevel::SOL_SOCKET, sockoptname::SO_KEEPALIVE, f, v));\n"
        "Print(\"{} \", f); Print(\"{} \", GETSOCKOPT(s, sockoptlevel::SOL_SOCKET, sockoptname::SO_RCVBUF, f, v)); Print(\"{} \", v > 0);\n"
        "CLOSE(s); Print(\"{}\", GETSOCKSTATUS(s));"));
    EXPECT_EQ(r.status, Finished) << r.errors;
    EXPECT_EQ(r.output, "sockstatus::SOCK_CREATED sockstatus::SOCK_BOUND sockstatus::SOCK_LISTENING 0 0 true 0 true "
              "sockstatus::SOCK_CLOSED");
}

TEST_F(Sockets, StoppingTheTaskClosesItsSockets)
{
    Listener peer;
    WaitingClient out;
    // The test sends nothing, so RECV keeps the task blocked until it is stopped.
    Task* task = start("holder", program("SOCKET(s, false); CONNECT(s, \"127.0.0.1\", " +
                                         std::to_string(peer.port) + ", 5); SEND(s, \"x\");\n"
                                         "Print(\"waiting\"); RECV(s, count := 4);"),
                       out);
    ASSERT_TRUE(out.waitFor("waiting"));
    // Takes the 2 bytes sent for x off the connection, so they cannot be mistaken for data in the
    // read after stopTask.
    EXPECT_EQ(peer.read(2), std::string("x\0", 2));
    EXPECT_EQ(openSocketCount(contextOf(task)), 1);
    Executor::inst()->stopTask(task);
    // the peer sees the connection end, and the blocked receive returns
    EXPECT_EQ(peer.read(1), "");
    Executor::inst()->waitTasks();
    EXPECT_EQ(Executor::inst()->getTaskStatus(task), Stopped);
    Executor::inst()->removeTask(task);
}

} // namespace
} // namespace ulvar::test
