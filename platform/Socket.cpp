/*
 * Runs TCP over non-blocking IPv4 sockets and puts a time limit on the calls that wait. Sends and
 * receives try the system call first and, when it would block, poll until the socket is ready or
 * the deadline has passed, then try again. One Deadline serves all rounds of a call, so partial
 * transfers and signals do not restart the clock. A client goes from createTcpSocket through
 * connectTcp to sendAll and receiveExact; a server gets its sockets from listenLoopback and
 * acceptConnection. The caller ends each of them with closeSocket.
 */
#include "platform/Socket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/Event.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// A fixed end point on the steady clock, so changes of the wall clock do not matter. Each round of
// a wait asks left() again and gets only what remains.
class Deadline {
public:
    explicit Deadline(uint32_t timeoutMs)
        : m_bForever(timeoutMs == kWaitInfinite), m_end(Clock::now() + std::chrono::milliseconds(timeoutMs)) {}
    // Milliseconds left for poll(): -1 for ever, 0 once passed.
    int left() const {
        if (m_bForever)
            return -1;
        // Rounded up, so a wait never ends before its deadline.
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(m_end - Clock::now()).count();
        // A negative number would make poll() wait for ever, so a passed deadline must give 0,
        // which checks once without waiting.
        if (ms <= 0)
            return 0;
        return ms > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(ms);
    }

private:
    bool m_bForever;
    Clock::time_point m_end;
};

// poll() on one socket until an event in mask or the deadline: 1, 0 on
// time-out, -1 with errno.
int pollOne(int socket, short mask, const Deadline& deadline) {
    for (;;) {
        pollfd p = {socket, mask, 0};
        const int n = poll(&p, 1, deadline.left());
        // An error or hang-up on the socket also counts as an event, whatever the mask; the caller
        // learns the cause from its next call on the socket.
        if (n >= 0)
            return n;
        if (errno != EINTR)
            return -1;
    }
}

// After a call on a non-blocking socket failed: 0 once the socket is ready
// for mask again before the deadline, otherwise the error to give up with.
int awaitAfterBlock(int socket, short mask, const Deadline& deadline) {
    // Reads the errno left by the failed call, so nothing that may change it can run between that
    // call and this one.
    if (errno != EAGAIN && errno != EWOULDBLOCK)
        return errno;
    const int n = pollOne(socket, mask, deadline);
    if (n < 0)
        return errno;
    return n == 0 ? ETIMEDOUT : 0;
}

// address in network byte order.
sockaddr_in ipv4Address(uint32_t address, uint16_t port) {
    sockaddr_in a;
    std::memset(&a, 0, sizeof(a));
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = address;
    return a;
}

}  // namespace

bool resolveIPv4(const char* host, uint32_t* address) {
    if (!host || !*host || !address)
        return false;
    addrinfo hints;
    std::memset(&hints, 0, sizeof(hints));
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &list) == 0) {
        for (addrinfo* a = list; a; a = a->ai_next)
            if (a->ai_family == AF_INET && a->ai_addrlen >= sizeof(sockaddr_in)) {
                *address = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr;
                freeaddrinfo(list);
                return true;
            }
        freeaddrinfo(list);
    }
    in_addr dotted;
    if (inet_pton(AF_INET, host, &dotted) == 1) {
        *address = dotted.s_addr;
        return true;
    }
    return false;
}

std::string localIPv4Text() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return std::string();
    uint32_t address = 0;
    if (!resolveIPv4(name, &address))
        return std::string();
    char text[INET_ADDRSTRLEN] = {};
    in_addr a;
    a.s_addr = address;
    return inet_ntop(AF_INET, &a, text, sizeof text) ? std::string(text) : std::string();
}

int createTcpSocket() { return socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0); }

void closeSocket(int socket) {
    if (socket >= 0)
        close(socket);
}

void shutdownSend(int socket) {
    if (socket >= 0)
        shutdown(socket, SHUT_WR);
}

void shutdownBoth(int socket) {
    if (socket >= 0)
        shutdown(socket, SHUT_RDWR);
}

ConnectResult connectTcp(int socket, uint32_t address, uint16_t port, uint32_t timeoutMs, int* error) {
    int ignored;
    int& err = error ? *error : ignored;
    err = 0;
    const sockaddr_in target = ipv4Address(address, port);
    if (connect(socket, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) == 0)
        return ConnectResult::Connected;
    // EINTR does not stop a connect: it goes on in the background just as with EINPROGRESS, so
    // both wait for the outcome.
    if (errno != EINPROGRESS && errno != EINTR) {
        err = errno;
        return ConnectResult::FailedAtOnce;
    }
    const int n = pollOne(socket, POLLOUT, Deadline(timeoutMs));
    if (n < 0) {
        err = errno;
        return ConnectResult::WaitFailed;
    }
    if (n == 0) {
        err = ETIMEDOUT;
        return ConnectResult::TimedOut;
    }
    // Writable only means the attempt has ended, well or badly; SO_ERROR tells which, 0 being
    // success.
    int soError = 0;
    socklen_t len = sizeof(soError);
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &soError, &len) != 0)
        soError = errno;
    if (soError != 0) {
        err = soError;
        return ConnectResult::Refused;
    }
    return ConnectResult::Connected;
}

int sendAll(int socket, const iovec* pieces, int count, uint32_t timeoutMs) {
    if (socket < 0)
        return EBADF;
    if (count < 0 || count > 16)
        return EINVAL;
    // A copy, because a partial write changes the base and length of a piece and the caller's
    // array is const. The limit on count above is the size of this array.
    iovec left[16];
    std::memcpy(left, pieces, sizeof(iovec) * static_cast<size_t>(count));
    iovec* next = left;
    int remaining = count;
    const Deadline deadline(timeoutMs);
    for (;;) {
        while (remaining > 0 && next->iov_len == 0) {
            ++next;
            --remaining;
        }
        if (remaining == 0)
            return 0;
        msghdr msg;
        std::memset(&msg, 0, sizeof(msg));
        msg.msg_iov = next;
        msg.msg_iovlen = static_cast<size_t>(remaining);
        const ssize_t sent = sendmsg(socket, &msg, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR)
                continue;
            if (const int error = awaitAfterBlock(socket, POLLOUT, deadline))
                return error;
            continue;
        }
        // A partial write: skip what went out and send the rest.
        size_t done = static_cast<size_t>(sent);
        // With pieces of 10 and 20 bytes and 15 sent, the first is dropped, done falls to 5, and
        // the second goes on from its byte 5 with 15 left.
        while (remaining > 0 && done >= next->iov_len) {
            done -= next->iov_len;
            ++next;
            --remaining;
        }
        if (remaining > 0) {
            next->iov_base = static_cast<char*>(next->iov_base) + done;
            next->iov_len -= done;
        }
    }
}

long receiveSome(int socket, void* buffer, size_t size) {
    for (;;) {
        const ssize_t n = recv(socket, buffer, size, 0);
        if (n >= 0 || errno != EINTR)
            return static_cast<long>(n);
    }
}

int receiveExact(int socket, void* buffer, size_t size, uint32_t timeoutMs) {
    char* at = static_cast<char*>(buffer);
    const Deadline deadline(timeoutMs);
    // On an error the bytes taken so far are gone from the stream and their number is not
    // reported, so the caller cannot resume the message.
    while (size > 0) {
        const long n = receiveSome(socket, at, size);
        if (n > 0) {
            at += n;
            size -= static_cast<size_t>(n);
            continue;
        }
        if (n == 0)
            return ECONNRESET;
        if (const int error = awaitAfterBlock(socket, POLLIN, deadline))
            return error;
    }
    return 0;
}

unsigned waitReadable(int socket, int stopFd, uint32_t timeoutMs, int* error) {
    pollfd p[2] = {{socket, POLLIN, 0}, {stopFd, POLLIN, 0}};
    const nfds_t count = stopFd >= 0 ? 2 : 1;
    const Deadline deadline(timeoutMs);
    for (;;) {
        const int n = poll(p, count, deadline.left());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (error)
                *error = errno;
            return kSocketWaitFailed;
        }
        if (n == 0)
            return kSocketTimeout;
        unsigned seen = 0;
        // poll() reports hang-ups and errors unasked. They count as readable so that the caller
        // goes on to a receive, which returns the close or the errno.
        if (p[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))
            seen |= kSocketReadable;
        if (count == 2 && (p[1].revents & POLLIN))
            seen |= kSocketStop;
        return seen;
    }
}

int listenLoopback(uint16_t port, int backlog, uint16_t* boundPort) {
    const int s = createTcpSocket();
    if (s < 0)
        return kNoSocket;
    const int on = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in a = ipv4Address(htonl(INADDR_LOOPBACK), port);
    socklen_t len = sizeof(a);
    // getsockname overwrites a with the real address, which is how port 0 turns into the number
    // the system picked.
    if (bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof(a)) != 0 || listen(s, backlog) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        close(s);
        return kNoSocket;
    }
    if (boundPort)
        *boundPort = ntohs(a.sin_port);
    return s;
}

int acceptConnection(int listener, int stopFd, uint32_t timeoutMs) {
    const unsigned seen = waitReadable(listener, stopFd, timeoutMs, nullptr);
    // A stop wins when both bits are set (1 | 2 = 3): the pending connection is then left in the
    // queue.
    if (seen != kSocketReadable)
        return kNoSocket;
    // The listener is non-blocking, so a connection that vanished since the wait gives kNoSocket
    // instead of a hang. The flags are given again because Linux does not pass them on from the
    // listener.
    const int s = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    return s >= 0 ? s : kNoSocket;
}

void setResetOnClose(int socket) {
    // Linger on with zero seconds: close drops unsent data and sends the reset.
    linger l = {1, 0};
    setsockopt(socket, SOL_SOCKET, SO_LINGER, &l, sizeof(l));
}

}  // namespace platform
