// TCP over IPv4: name resolution, connect with a time-out, gathered sends
// that finish partial writes, receives, and waits on a socket beside a stop
// event. Sockets are plain descriptors, always non-blocking; calls that wait
// do it with poll() and a deadline. Errors are errno values.
#pragma once
#include <sys/uio.h>

#include <cstddef>
#include <cstdint>

namespace platform {

constexpr int kNoSocket = -1;

// The first IPv4 address of a name lookup, else the text read as dotted
// IPv4. Addresses are in network byte order, as they go on the wire.
bool resolveIPv4(const char* host, uint32_t* address);

// A non-blocking, close-on-exec TCP socket, or kNoSocket (errno tells why).
int createTcpSocket();
void closeSocket(int socket);
void shutdownSend(int socket);
// Ends both directions: a thread waiting on the socket wakes up, the peer
// sees the close, and the descriptor stays valid until closeSocket.
void shutdownBoth(int socket);

enum class ConnectResult {
    Connected,
    FailedAtOnce,  // the connect call itself refused
    WaitFailed,    // waiting for the answer failed
    TimedOut,
    Refused,       // the answer was an error (connection refused, unreachable...)
};
ConnectResult connectTcp(int socket, uint32_t address, uint16_t port, uint32_t timeoutMs, int* error);

// Sends every byte of the pieces, waiting for room when the socket is full,
// for at most timeoutMs in all. 0 on success, else the errno (ETIMEDOUT
// when time ran out). Never raises SIGPIPE.
int sendAll(int socket, const iovec* pieces, int count, uint32_t timeoutMs);
inline int sendAll(int socket, const void* bytes, size_t size, uint32_t timeoutMs) {
    iovec piece = {const_cast<void*>(bytes), size};
    return sendAll(socket, &piece, 1, timeoutMs);
}

// One receive without waiting: the byte count, 0 when the peer has closed,
// -1 with errno set (EAGAIN when nothing is pending).
long receiveSome(int socket, void* buffer, size_t size);
// Exactly size bytes within timeoutMs: 0, else the errno (ECONNRESET when
// the peer closed first, ETIMEDOUT when time ran out).
int receiveExact(int socket, void* buffer, size_t size, uint32_t timeoutMs);

// What a wait saw; several bits may be set at once.
enum : unsigned {
    kSocketReadable = 1,  // data, the peer's close or an error: a receive tells which
    kSocketStop = 2,      // the stop descriptor is readable
    kSocketTimeout = 4,
    kSocketWaitFailed = 8,
};
// Waits until the socket can be read or stopFd (an event, or -1 for none)
// is set. timeoutMs 0xFFFFFFFF waits for ever. On kSocketWaitFailed,
// *error holds the errno; interruptions by signals are waited through.
unsigned waitReadable(int socket, int stopFd, uint32_t timeoutMs, int* error);

// A listener on 127.0.0.1 (port 0 picks a free one), or kNoSocket.
int listenLoopback(uint16_t port, int backlog, uint16_t* boundPort);
// A non-blocking connection from the listener, or kNoSocket when none came
// within timeoutMs or stopFd was set first.
int acceptConnection(int listener, int stopFd, uint32_t timeoutMs);
// Makes the next close send a reset instead of a graceful end.
void setResetOnClose(int socket);

}  // namespace platform
