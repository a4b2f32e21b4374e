/*
 * Implements the script language's IPv4 socket routines on POSIX sockets. A script variable holds
 * just a pointer to a record; the registry owns the records per context, and each routine checks a
 * pointer against it before use. A routine typically resolves the record, converts its arguments,
 * waits with poll, makes the system call and then writes results back or raises a named language
 * error. The registry lock also orders closing against a stop from another thread. That stop only
 * shuts sockets down; releaseContextSockets closes them and frees the records, and must come after
 * the context's last routine.
 */
#include "ulvar/lib/SocketRoutines.h"

#include "ulvar/lib/NativeInterface.h"
#include "ulvar/lib/UlvarNative.h"
#include "ulvar/lib/basic/Value.h"
#include "ulvar/lib/vmcore/private/ExecuteContext.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace ulvar {

namespace {

// Size of both buffers in a record, so it also bounds number arrays to send and what one receive
// can take.
constexpr std::size_t PayloadLimit = 1024;

enum SocketStatus : std::uint32_t {
    SockCreated = 1,
    SockConnected = 2,
    SockBound = 3,
    SockListening = 4,
    SockClosed = 5,
};

// handle and status are also read by a stop from another thread
struct SocketRecord {
    // -1 means no open descriptor, both before the socket is created and after sockClose.
    std::atomic<int> handle{-1};
    pollfd selectSet{};
    // 0 is outside SocketStatus and stands until sockSocket or sockAccept has finished setting the
    // record up.
    std::atomic<std::uint32_t> status{0};
    struct {
        std::int32_t seconds = 0;
        std::int32_t microseconds = 0;
    } timeout;
    // Long enough for dotted IPv4 text, which needs at most 16 bytes with its terminator.
    char addressText[22]{};
    unsigned char sendBuffer[PayloadLimit]{};
    unsigned char receiveBuffer[PayloadLimit]{};
};

// The records of every context; a context's records are freed only when the
// context can no longer run a routine, so a stop from another thread never
// pulls a record from under a wait.
std::mutex registryMutex;
std::map<const ExecuteContext*, std::vector<std::unique_ptr<SocketRecord>>> registry;

void raiseSocketError(ExecuteContext* ctx, const char* name) { ulvar_throw_error(ctx, name); }

// Compares addresses without dereferencing record, so a stale or foreign pointer can be tested. It
// takes registryMutex, which is not recursive, and so must not be called while that lock is held.
bool owns(const ExecuteContext* ctx, const SocketRecord* record)
{
    std::lock_guard<std::mutex> lock(registryMutex);
    auto it = registry.find(ctx);
    if (it == registry.end())
        return false;
    return std::any_of(it->second.begin(), it->second.end(),
                       [record](const auto& owned) { return owned.get() == record; });
}

SocketRecord* addRecord(const ExecuteContext* ctx)
{
    // The record lives on the heap behind a unique_ptr, so the raw pointer stored in script
    // variables stays valid when the vector grows.
    auto record = std::make_unique<SocketRecord>();
    SocketRecord* raw = record.get();
    std::lock_guard<std::mutex> lock(registryMutex);
    registry[ctx].push_back(std::move(record));
    return raw;
}

// The record of a sockdev argument; a variable without one, or a handle that
// is none of this task's records, is a closed socket.
SocketRecord* socketRecordOf(ExecuteContext* ctx, Value* sock, bool closedAllowed = false)
{
    auto* record = static_cast<SocketRecord*>(ulvar_get_opaque_value(ctx, sock, "sockdev"));
    // The argument test has already failed or found nothing and the task is no longer running, so
    // a second error is not raised.
    if (ctx->status() != Running && !record)
        return nullptr;
    // Ownership must be tested before the status, because reading the status dereferences the
    // pointer.
    if (!record || !owns(ctx, record)) {
        raiseSocketError(ctx, "err_sock_closed");
        return nullptr;
    }
    if (!closedAllowed && record->status == SockClosed) {
        raiseSocketError(ctx, "err_sock_closed");
        return nullptr;
    }
    return record;
}

void raiseSystemError(ExecuteContext* ctx, int error, bool binding = false)
{
    if (error == ENETUNREACH)
        raiseSocketError(ctx, "err_sock_net_unreach");
    else if (error == EADDRINUSE)
        raiseSocketError(ctx, "err_sock_addr_inuse");
    else if (binding && error == EINVAL)
        raiseSocketError(ctx, "err_sock_already_bound");
    else
        raiseSocketError(ctx, "err_lib_syscall");
}

// toward zero into 32 bits; out of range gives the most negative value
std::int32_t socketToInt32(double number)
{
    // The open bounds admit everything that truncates into range, such as -2147483648.5. NaN fails
    // the comparison as well and gives the minimum.
    if (!(number > -2147483649.0 && number < 2147483648.0))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(number);
}

// toward zero into an unsigned count; negative numbers exceed every limit
std::uint64_t toCount(double number)
{
    // Written as a negated test so that NaN lands here too. 3.9 becomes 3, while -1 becomes the
    // maximum and is then refused by the callers' limits.
    if (!(number >= 0.0))
        return std::numeric_limits<std::uint64_t>::max();
    // The literal rounds to 2 to the power 64 as a double, the first value that no longer fits and
    // whose conversion would be undefined.
    if (number >= 18446744073709551615.0)
        return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(number);
}

// Only dotted IPv4 text: anything else would quietly mean every interface or
// the local host.
bool makeAddress(ExecuteContext* ctx, const char* text, std::int32_t port, sockaddr_in& address)
{
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    if (!text || ::inet_pton(AF_INET, text, &address.sin_addr) != 1) {
        raiseSocketError(ctx, "err_argvalerr");
        return false;
    }
    // The port keeps its low 16 bits, so 65537 becomes 1, and is stored in network byte order.
    address.sin_port = htons(static_cast<std::uint16_t>(port & 0xFFFF));
    return true;
}

// true when ready; a passed limit raises "err_sock_timeout"
bool waitReady(ExecuteContext* ctx, SocketRecord* record, short events, int seconds, bool limited)
{
    if (limited && seconds < 0) {
        raiseSocketError(ctx, "err_lib_syscall");
        return false;
    }
    // poll takes milliseconds in an int: 5 seconds become 5000, and anything above 2000000 seconds
    // is held at 2000000000 because the product could overflow. -1 waits without limit.
    const int ms = limited && seconds > 0 ? (seconds > 2000000 ? 2000000000 : seconds * 1000) : -1;
    for (;;) {
        // Rebuilt on each pass, as poll writes its findings into the set.
        record->selectSet = pollfd{record->handle, events, 0};
        const int result = ::poll(&record->selectSet, 1, ms);
        // Errors and hang-ups count as ready too; the caller's next system call brings out what
        // happened.
        if (result > 0)
            return true;
        if (result == 0) {
            raiseSocketError(ctx, "err_sock_timeout");
            return false;
        }
        // A signal is not a failure: the loop polls again, with the full limit starting over.
        if (errno != EINTR) {
            raiseSocketError(ctx, "err_lib_syscall");
            return false;
        }
    }
}

// the limit of a routine's timeout argument: 0 is none
int timeoutOf(ExecuteContext* ctx, Value* timeout, SocketRecord* record, bool& limited)
{
    // Whole seconds: 2.9 gives 2, and 0.5 gives 0, which means no limit. Negative values stay
    // limited and are refused in waitReady.
    const std::int32_t t = socketToInt32(ulvar_get_num_value(ctx, timeout));
    limited = t != 0;
    if (record && limited) {
        record->timeout.seconds = t;
        record->timeout.microseconds = 0;
    }
    return t;
}

// A view without ownership: the bytes belong to the script's string or to the record's send
// buffer, and must outlive the send.
struct Payload {
    const unsigned char* bytes = nullptr;
    std::size_t length = 0;
};

// one-dimensional, non-empty number array: its element count, or 0 after raising
std::size_t arrayLength(ExecuteContext* ctx, Value* data)
{
    const int dims = ulvar_get_array_dimension(ctx, data);
    const int size = ulvar_get_array_size(ctx, data, 1);
    // A failed type test leaves both numbers at 0; when the task is not running, no second error
    // is raised for that.
    if (ctx->status() != Running)
        return 0;
    if (dims != 1 || size < 1) {
        raiseSocketError(ctx, "err_lib_syscall");
        return 0;
    }
    return static_cast<std::size_t>(size);
}

bool buildPayload(ExecuteContext* ctx, SocketRecord* record, Value* text, Value* data, Value* count,
                  Payload& payload)
{
    const char* chars = ulvar_get_string_value(ctx, text);
    if (chars && *chars) {
        // The terminating zero is part of the message, so "abc" gives 4 bytes. The bytes are used
        // in place, so PayloadLimit does not apply to text.
        payload = {reinterpret_cast<const unsigned char*>(chars), std::strlen(chars) + 1};
    } else if (!isOmitted(data)) {
        const std::size_t n = arrayLength(ctx, data);
        if (n == 0)
            return false;
        if (n > PayloadLimit) {
            raiseSocketError(ctx, "err_lib_syscall");
            return false;
        }
        auto* elements = static_cast<const double*>(ulvar_get_anytype_ref(ctx, data));
        if (!elements)
            return false;
        std::memset(record->sendBuffer, 0, sizeof record->sendBuffer);
        // Each number is truncated and reduced to its low eight bits: 65 stays 65, 300 becomes 44
        // and -1 becomes 255.
        for (std::size_t i = 0; i < n; ++i)
            record->sendBuffer[i] = static_cast<unsigned char>(socketToInt32(elements[i]) & 0xFF);
        payload = {record->sendBuffer, n};
    } else {
        // Neither text nor array: an empty message, for which any count but 0 is too large.
        payload = {reinterpret_cast<const unsigned char*>(""), 0};
    }
    const std::uint64_t n = toCount(ulvar_get_num_value(ctx, count));
    // The count can shorten the message but not extend it past its bytes. For "abc", 3 leaves out
    // the terminating zero, 5 is refused, and 0 means the whole message.
    if (n > payload.length) {
        raiseSocketError(ctx, "err_lib_syscall");
        return false;
    }
    if (n != 0)
        payload.length = static_cast<std::size_t>(n);
    return true;
}

// sends every byte; partial sends continue where they stopped
void sendAll(ExecuteContext* ctx, SocketRecord* record, const Payload& payload,
             const sockaddr_in* to)
{
    std::size_t sent = 0;
    // The test stands at the end so that an empty payload still makes one call, which on a
    // datagram socket sends an empty datagram.
    do {
        if (!waitReady(ctx, record, POLLOUT, 0, false))
            return;
        // MSG_NOSIGNAL turns a connection the peer has closed into an EPIPE error; without it
        // SIGPIPE would by default end the process.
        const ssize_t n =
            to ? ::sendto(record->handle, payload.bytes + sent, payload.length - sent, MSG_NOSIGNAL,
                          reinterpret_cast<const sockaddr*>(to), sizeof *to)
               : ::send(record->handle, payload.bytes + sent, payload.length - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            raiseSystemError(ctx, errno);
            return;
        }
        sent += static_cast<std::size_t>(n);
    } while (sent < payload.length);
}

// the received bytes into the text or the number array
void deliver(ExecuteContext* ctx, SocketRecord* record, Value* text, Value* data, std::size_t n)
{
    // Text takes precedence: when both targets are given, the number array is left untouched.
    if (!isOmitted(text)) {
        char copy[PayloadLimit + 1];
        std::memcpy(copy, record->receiveBuffer, PayloadLimit);
        // A message can fill the whole buffer and leave no zero in it, so the copy has one byte
        // more. Shorter messages end at the zeros the callers wrote before receiving, and a zero
        // byte inside the message ends the text early.
        copy[PayloadLimit] = '\0';
        ulvar_set_string_ref(ctx, text, copy);
        return;
    }
    if (!isOmitted(data)) {
        const std::size_t size = arrayLength(ctx, data);
        if (size == 0)
            return;
        // Tested before anything is written, so an array that is too small stays unchanged. In a
        // larger one, elements from n onward keep their old values.
        if (size < n) {
            raiseSocketError(ctx, "err_outofbnd");
            return;
        }
        auto* elements = static_cast<double*>(ulvar_get_anytype_ref(ctx, data));
        if (!elements)
            return;
        for (std::size_t i = 0; i < n; ++i)
            elements[i] = record->receiveBuffer[i];
        ulvar_notify_value_changed(ctx, data);
        return;
    }
    raiseSocketError(ctx, "err_lib_syscall");
}

bool peerText(ExecuteContext* ctx, SocketRecord* record, const sockaddr_in& peer)
{
    if (!::inet_ntop(AF_INET, &peer.sin_addr, record->addressText, sizeof record->addressText)) {
        raiseSocketError(ctx, "err_lib_syscall");
        return false;
    }
    return true;
}

void setBlocking(int handle, bool blocking)
{
    // Reads the flags first so that changing O_NONBLOCK preserves the others; if reading fails,
    // nothing is changed.
    const int flags = ::fcntl(handle, F_GETFL, 0);
    if (flags >= 0)
        ::fcntl(handle, F_SETFL, blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK));
}

// Puts a socket back into blocking mode however the routine leaves.
class BlockingGuard {
public:
    // Non-blocking mode lets connect return at once, so that waitReady can apply the limit.
    explicit BlockingGuard(int handle) : m_handle(handle) { setBlocking(handle, false); }
    // Raising an error throws while the task runs, so restoring here covers that way out as well
    // as the plain returns.
    ~BlockingGuard() { setBlocking(m_handle, true); }
    // A copy would restore the mode a second time, possibly after the number had been given to
    // another socket.
    BlockingGuard(const BlockingGuard&) = delete;
    BlockingGuard& operator=(const BlockingGuard&) = delete;

private:
    int m_handle;
};

// kind decides which script argument is used and which C type the system call gets: an int for
// Flag and Size, a timeval for Time.
struct OptionInfo {
    int name;
    enum { Flag, Size, Time } kind;
};

bool optionOf(ExecuteContext* ctx, Value* level, Value* name, OptionInfo& info)
{
    // The position in this table is the script's enumeration number, 5 being SO_RCVBUF and 7
    // SO_RCVTIMEO, so entries must not be reordered without changing that enumeration.
    static constexpr OptionInfo Options[] = {
        {SO_BROADCAST, OptionInfo::Flag}, {SO_DEBUG, OptionInfo::Flag},
        {SO_DONTROUTE, OptionInfo::Flag}, {SO_KEEPALIVE, OptionInfo::Flag},
        {SO_OOBINLINE, OptionInfo::Flag}, {SO_RCVBUF, OptionInfo::Size},
        {SO_REUSEADDR, OptionInfo::Flag}, {SO_RCVTIMEO, OptionInfo::Time},
        {SO_SNDBUF, OptionInfo::Size},    {SO_SNDTIMEO, OptionInfo::Time},
    };
    const int levelNumber = ulvar_get_enum_value(ctx, level, "sockoptlevel");
    const int nameNumber = ulvar_get_enum_value(ctx, name, "sockoptname");
    if (ctx->status() != Running)
        return false;
    // enumeration values can be forged through numbers: refuse what the tables lack
    if (levelNumber != 0 || nameNumber < 0 || nameNumber >= int(std::size(Options))) {
        raiseSocketError(ctx, "err_argvalerr");
        return false;
    }
    info = Options[nameNumber];
    return true;
}

} // namespace

void sockSocket(ExecuteContext* ctx, Value* sock, Value* udp)
{
    void** slot = ulvar_get_opaque_ref(ctx, sock, "sockdev");
    // An omitted argument comes back as null without an error, so it is raised here.
    if (!slot) {
        if (ctx->status() == Running)
            raiseSocketError(ctx, "err_argnotptr");
        return;
    }
    const bool datagram = ulvar_get_bool_value(ctx, udp);
    auto* previous = static_cast<SocketRecord*>(*slot);
    // The variable may hold anything, so ownership is settled before the status is read. A
    // variable whose socket is not closed is refused, as overwriting it would lose the script's
    // way to close that socket.
    if (previous && owns(ctx, previous) && previous->status != SockClosed) {
        raiseSocketError(ctx, "err_sock_addr_inuse");
        return;
    }
    // A closed record is not reused: the variable gets a fresh one, and the old one stays in the
    // registry until the context is released.
    SocketRecord* record = addRecord(ctx);
    *slot = record;
    ulvar_notify_value_changed(ctx, sock);
    // SOCK_CLOEXEC keeps the descriptor from being inherited by programs the process starts.
    record->handle = ::socket(AF_INET, (datagram ? SOCK_DGRAM : SOCK_STREAM) | SOCK_CLOEXEC, 0);
    if (record->handle < 0) {
        raiseSocketError(ctx, "err_lib_syscall");
        return;
    }
    const int on = 1;
    if (::setsockopt(record->handle, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) {
        raiseSocketError(ctx, "err_lib_syscall");
        return;
    }
    // Set last, so sockConnect accepts the record only after the whole setup has succeeded.
    record->status = SockCreated;
}

void sockConnect(ExecuteContext* ctx, Value* sock, Value* address, Value* port, Value* timeout)
{
    SocketRecord* record = socketRecordOf(ctx, sock, true);
    if (!record)
        return;
    // Only a freshly created socket may connect; one that is bound, listening, connected or closed
    // gets the same error.
    if (record->status != SockCreated) {
        raiseSocketError(ctx, "err_sock_closed");
        return;
    }
    bool limited = false;
    // The null record means the limit applies to this call alone and is not noted in the record.
    const int seconds = timeoutOf(ctx, timeout, nullptr, limited);
    sockaddr_in to{};
    if (!makeAddress(ctx, ulvar_get_string_value(ctx, address),
                     socketToInt32(ulvar_get_num_value(ctx, port)), to))
        return;
    std::unique_ptr<BlockingGuard> guard;
    // Without a limit the socket stays in blocking mode and connect itself does the waiting.
    if (limited)
        guard = std::make_unique<BlockingGuard>(record->handle);
    if (::connect(record->handle, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        int error = errno;
        if (limited && error == EINPROGRESS) {
            if (!waitReady(ctx, record, POLLOUT, seconds, true))
                return;
            // readiness does not tell success from failure: the socket's error does
            socklen_t length = sizeof error;
            if (::getsockopt(record->handle, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                error = errno;
        } else if (error == EINTR) {
            // a blocking connect interrupted by a signal goes on in the background
            if (!waitReady(ctx, record, POLLOUT, 0, false))
                return;
            socklen_t length = sizeof error;
            if (::getsockopt(record->handle, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                error = errno;
        }
        // error now holds either connect's own failure or the socket's pending error; 0 means the
        // connection was completed after the wait.
        if (error != 0) {
            if (error == ENETUNREACH)
                raiseSocketError(ctx, "err_sock_net_unreach");
            else
                raiseSocketError(ctx, "err_lib_syscall");
            return;
        }
    }
    // Reached on success only, so a failed connect leaves the status at SockCreated.
    record->status = SockConnected;
}

void sockBind(ExecuteContext* ctx, Value* sock, Value* address, Value* port)
{
    SocketRecord* record = socketRecordOf(ctx, sock);
    if (!record)
        return;
    sockaddr_in at{};
    if (!makeAddress(ctx, ulvar_get_string_value(ctx, address),
                     socketToInt32(ulvar_get_num_value(ctx, port)), at))
        return;
    const int on = 1;
    ::setsockopt(record->handle, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(record->handle, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
        // The flag makes EINVAL come out as "err_sock_already_bound".
        raiseSystemError(ctx, errno, true);
        return;
    }
    record->status = SockBound;
}

void sockListen(ExecuteContext* ctx, Value* sock)
{
    SocketRecord* record = socketRecordOf(ctx, sock);
    if (!record)
        return;
    if (::listen(record->handle, SOMAXCONN) != 0) {
        raiseSocketError(ctx, "err_lib_syscall");
        return;
    }
    // SockListening is recorded but not demanded later: sockAccept leaves it to the system call to
    // refuse a socket that does not listen.
    record->status = SockListening;
}

void sockAccept(ExecuteContext* ctx, Value* sock, Value* client, Value* clientAddress, Value* timeout)
{
    SocketRecord* record = socketRecordOf(ctx, sock);
    if (!record)
        return;
    bool limited = false;
    const int seconds = timeoutOf(ctx, timeout, record, limited);
    // accept4 has no limit of its own, so the limit is spent here, waiting for a pending
    // connection to make the socket readable.
    if (!waitReady(ctx, record, POLLIN, seconds, limited))
        return;
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    int handle;
    do {
        handle = ::accept4(record->handle, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
    } while (handle < 0 && errno == EINTR);
    if (handle < 0) {
        raiseSocketError(ctx, "err_lib_syscall");
        return;
    }
    // Registered before the script variable is touched: if storing the handle raises an error, the
    // registry still owns the descriptor and releaseContextSockets closes it.
    SocketRecord* accepted = addRecord(ctx);
    accepted->handle = handle;
    accepted->status = SockConnected;
    ulvar_set_opaque_ref(ctx, client, "sockdev", accepted);
    ulvar_notify_value_changed(ctx, client);
    if (!isOmitted(clientAddress)) {
        // The text is built in the listening socket's record and then copied into the script
        // variable.
        if (!peerText(ctx, record, peer))
            return;
        ulvar_set_string_ref(ctx, clientAddress, record->addressText);
    }
}

void sockSend(ExecuteContext* ctx, Value* sock, Value* text, Value* data, Value* count)
{
    SocketRecord* record = socketRecordOf(ctx, sock);
    Payload payload;
    // The order matters: buildPayload writes into the record's send buffer, so the record has to
    // be known first.
    if (!record || !buildPayload(ctx, record, text, data, count, payload))
        return;
    sendAll(ctx, record, payload, nullptr);
}

void sockSendTo(ExecuteContext* ctx, Value* sock, Value* address, Value* port, Value* text,
                Value* data, Value* count)
{
    SocketRecord* record = socketRecordOf(ctx, sock);
    if (!record)
        return;
    sockaddr_in to{};
    if (!makeAddress(ctx, ulvar_get_string_value(ctx, address),
                     socketToInt32(ulvar_get_num_value(ctx, port)), to))
        return;
    Payload payload;
    if (!buildPayload(ctx, record, text, data, count, payload))
        return;
    // The destination goes along with each call, so the socket need not be connected.
    sendAll(ctx, record, payload, &to);
}

void sockRecv(ExecuteContext* ctx, Value* sock, Value* text, Value* data, Value* count,
              Value* received, Value* timeout)
{
    SocketRecord* record = socketRecordOf(ctx, sock);
    if (!record)
        return;
    bool limited = false;
    const int seconds = timeoutOf(ctx, timeout, record, limited);
    std::uint64_t n = toCount(ulvar_get_num_value(ctx, count));
    // Cleared because deliver copies the whole buffer as text; leftovers of an earlier, longer
    // message would otherwise follow the new one.
    std::memset(record->receiveBuffer, 0, sizeof record->receiveBuffer);
    if (n > PayloadLimit) {
        raiseSocketError(ctx, "err_lib_syscall");
        return;
    }
    if (n > 0) {
        std::size_t got = 0;
        // Collects until the count is reached: for 10 bytes arriving as 4 and 6, the second call
        // asks for 6 at offset 4. The limit applies to each wait, not to the whole message.
        while (got < n) {
            if (!waitReady(ctx, record, POLLIN, seconds, limited))
                return;
            const ssize_t r = ::recv(record->handle, record->receiveBuffer + got, n - got, 0);
            if (r < 0) {
                if (errno == EINTR)
                    continue;
                raiseSocketError(ctx, "err_lib_syscall");
                return;
            }
            if (r == 0)
                break; // the peer closed: what arrived is the message
            got += static_cast<std::size_t>(r);
        }
        // May be smaller than requested, down to 0, when the peer closed early; that is delivered
        // without an error.
        n = got;
    } else {
        ssize_t r;
        do {
            if (!waitReady(ctx, record, POLLIN, seconds, limited))
                return;
            // With a count of 0, one successful receive is the message, whatever its size up to
            // PayloadLimit.
            r = ::recv(record->handle, record->receiveBuffer, PayloadLimit, 0);
        } while (r < 0 && errno == EINTR);
        // Here a closed connection is an error, since no byte arrived to form a message.
        if (r <= 0) {
            raiseSocketError(ctx, "err_lib_syscall");
            return;
        }
        n = static_cast<std::uint64_t>(r);
    }
    // Written before deliver, so the script can learn the length even if its array then proves too
    // small.
    if (!isOmitted(received))
        ulvar_set_num_ref(ctx, received, static_cast<double>(n));
    deliver(ctx, record, text, data, static_cast<std::size_t>(n));
}

void sockRecvFrom(ExecuteContext* ctx, Value* sock, Value* address, Value* port, Value* text,
                  Value* data, Value* received, Value* timeout)
{
    SocketRecord* record = socketRecordOf(ctx, sock);
    if (!record)
        return;
    bool limited = false;
    const int seconds = timeoutOf(ctx, timeout, record, limited);
    std::memset(record->receiveBuffer, 0, sizeof record->receiveBuffer);
    sockaddr_in from{};
    ssize_t r;
    do {
        if (!waitReady(ctx, record, POLLIN, seconds, limited))
            return;
        // Reset on each pass, because recvfrom replaces it with the length of the address it
        // stored.
        socklen_t length = sizeof from;
        // A datagram longer than the buffer is cut to PayloadLimit, and the system discards the
        // rest.
        r = ::recvfrom(record->handle, record->receiveBuffer, PayloadLimit, 0,
                       reinterpret_cast<sockaddr*>(&from), &length);
    } while (r < 0 && errno == EINTR);
    // An empty datagram also yields 0 and is treated as a failure.
    if (r <= 0) {
        raiseSocketError(ctx, "err_lib_syscall");
        return;
    }
    if (!peerText(ctx, record, from))
        return;
    ulvar_set_string_ref(ctx, address, record->addressText);
    // The sender's port arrives in network byte order and is converted for the script.
    ulvar_set_num_ref(ctx, port, ntohs(from.sin_port));
    if (!isOmitted(received))
        ulvar_set_num_ref(ctx, received, static_cast<double>(r));
    deliver(ctx, record, text, data, static_cast<std::size_t>(r));
}

void sockPeek(ExecuteContext* ctx, Value* sock)
{
    SocketRecord* record = socketRecordOf(ctx, sock);
    if (!record)
        return;
    std::memset(record->receiveBuffer, 0, sizeof record->receiveBuffer);
    ssize_t r;
    do {
        if (!waitReady(ctx, record, POLLIN, 0, false))
            return;
        // MSG_PEEK leaves the bytes queued, so a following receive gets them again. Only the count
        // is returned, at most PayloadLimit, and 0 once the peer has closed the stream.
        r = ::recv(record->handle, record->receiveBuffer, PayloadLimit, MSG_PEEK);
    } while (r < 0 && errno == EINTR);
    if (r < 0) {
        raiseSocketError(ctx, "err_lib_syscall");
        return;
    }
    ulvar_push_num_ret_value(ctx, static_cast<double>(r));
}

void sockClose(ExecuteContext* ctx, Value* sock)
{
    auto* record = static_cast<SocketRecord*>(ulvar_get_opaque_value(ctx, sock, "sockdev"));
    // A variable that does not hold a socket is closed without complaint.
    if (!record)
        return;
    if (!owns(ctx, record) || record->status == SockClosed || record->handle < 0) {
        raiseSocketError(ctx, "err_lib_syscall");
        return;
    }
    int result = 0;
    int error = 0;
    {
        // a stop shutting the task's sockets down never meets a reused number
        std::lock_guard<std::mutex> lock(registryMutex);
        // shutdownContextSockets holds the same lock, so it sees the descriptor either still open
        // or already replaced by -1. The record itself stays registered, so other copies of the
        // handle find SockClosed and not freed memory.
        const int handle = record->handle.exchange(-1);
        record->status = SockClosed;
        result = ::close(handle);
        // Saved at once, since releasing the lock or a later call may change errno.
        error = errno;
    }
    // Linux has already given up the descriptor when close reports EINTR; trying again could close
    // a number reused meanwhile.
    if (result != 0 && error != EINTR)
        raiseSocketError(ctx, "err_lib_syscall");
}

void sockGetStatus(ExecuteContext* ctx, Value* sock)
{
    // Closed sockets are admitted, because SockClosed is one of the answers.
    if (SocketRecord* record = socketRecordOf(ctx, sock, true))
        ulvar_push_enum_ret_value(ctx, "sockstatus", static_cast<int>(record->status));
}

void sockSetOpt(ExecuteContext* ctx, Value* sock, Value* level, Value* name, Value* flag, Value* value)
{
    SocketRecord* record = socketRecordOf(ctx, sock);
    OptionInfo info{};
    if (!record || !optionOf(ctx, level, name, info))
        return;
    int result = -1;
    // The kind selects the argument: flag for Flag, value for the other two. The unused one is not
    // read or type-tested.
    switch (info.kind) {
    case OptionInfo::Flag: {
        const int on = ulvar_get_bool_value(ctx, flag) ? 1 : 0;
        result = ::setsockopt(record->handle, SOL_SOCKET, info.name, &on, sizeof on);
        break;
    }
    case OptionInfo::Size: {
        const int size = socketToInt32(ulvar_get_num_value(ctx, value));
        result = ::setsockopt(record->handle, SOL_SOCKET, info.name, &size, sizeof size);
        break;
    }
    case OptionInfo::Time: {
        // Whole seconds only, so 2.7 sets 2; for these options 0 means no timeout.
        const timeval limit{socketToInt32(ulvar_get_num_value(ctx, value)), 0};
        result = ::setsockopt(record->handle, SOL_SOCKET, info.name, &limit, sizeof limit);
        break;
    }
    }
    // A refused option does not raise an error: the script gets the system call's result, 0 or -1.
    ulvar_push_num_ret_value(ctx, result);
}

void sockGetOpt(ExecuteContext* ctx, Value* sock, Value* level, Value* name, Value* flag, Value* value)
{
    SocketRecord* record = socketRecordOf(ctx, sock);
    OptionInfo info{};
    if (!record || !optionOf(ctx, level, name, info))
        return;
    int result = -1;
    if (info.kind == OptionInfo::Flag) {
        // The reference the answer goes to depends on the option's kind, and a missing one is an
        // error before the system is asked.
        if (isOmitted(flag)) {
            raiseSocketError(ctx, "err_lib_syscall");
            return;
        }
        int on = 0;
        socklen_t length = sizeof on;
        result = ::getsockopt(record->handle, SOL_SOCKET, info.name, &on, &length);
        // The script's variable is written on success only; after -1 it keeps its old value.
        if (result == 0)
            ulvar_set_bool_ref(ctx, flag, on != 0);
    } else {
        if (isOmitted(value)) {
            raiseSocketError(ctx, "err_lib_syscall");
            return;
        }
        if (info.kind == OptionInfo::Size) {
            int size = 0;
            socklen_t length = sizeof size;
            // The system may report another size than was set: Linux doubles it, so 4096 reads
            // back as 8192.
            result = ::getsockopt(record->handle, SOL_SOCKET, info.name, &size, &length);
            if (result == 0)
                ulvar_set_num_ref(ctx, value, size);
        } else {
            timeval limit{};
            socklen_t length = sizeof limit;
            result = ::getsockopt(record->handle, SOL_SOCKET, info.name, &limit, &length);
            if (result == 0)
                ulvar_set_num_ref(ctx, value, static_cast<double>(limit.tv_sec));
        }
    }
    ulvar_push_num_ret_value(ctx, result);
}

void shutdownContextSockets(const ExecuteContext* ctx)
{
    // Held during the whole loop so that sockClose cannot close a descriptor between the test and
    // the shutdown.
    std::lock_guard<std::mutex> lock(registryMutex);
    auto it = registry.find(ctx);
    if (it == registry.end())
        return;
    for (const auto& record : it->second) {
        // Shutting a connected stream down makes it ready, which ends a wait in poll on another
        // thread. The descriptor stays open and the status unchanged, so the number cannot be
        // reused while that routine still holds it.
        if (record->status != SockClosed && record->handle >= 0)
            ::shutdown(record->handle, SHUT_RDWR);
    }
}

void releaseContextSockets(const ExecuteContext* ctx)
{
    std::vector<std::unique_ptr<SocketRecord>> records;
    {
        std::lock_guard<std::mutex> lock(registryMutex);
        auto it = registry.find(ctx);
        if (it == registry.end())
            return;
        // The records are moved out so that closing happens without the lock and other contexts
        // are not held up. Once the entry is erased, owns refuses the old handles, and a second
        // call finds nothing to do.
        records = std::move(it->second);
        registry.erase(it);
    }
    for (const auto& record : records) {
        // Sockets that sockClose already closed are skipped. The records themselves are freed when
        // the local vector goes out of scope.
        if (record->status != SockClosed && record->handle >= 0) {
            ::shutdown(record->handle, SHUT_RDWR);
            ::close(record->handle);
        }
    }
}

int openSocketCount(const ExecuteContext* ctx)
{
    std::lock_guard<std::mutex> lock(registryMutex);
    auto it = registry.find(ctx);
    if (it == registry.end())
        return 0;
    return static_cast<int>(std::count_if(it->second.begin(), it->second.end(), [](const auto& r) {
        // Tests status and handle alike, so neither closed records nor ones whose socket could not
        // be created are counted; accepted connections are.
        return r->status != SockClosed && r->handle >= 0;
    }));
}

} // namespace ulvar
