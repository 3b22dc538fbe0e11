// A TCP client with its own receive thread: connects directly or through a
// SOCKS5 or HTTP CONNECT proxy, hands every piece of the byte stream to
// OnReceive on that thread, and tells OnClose when the connection has
// ended. Connect, Close and the sends belong to one owning thread.
#pragma once
#include <sys/uio.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/Event.h"
#include "platform/Lock.h"
#include "platform/Thread.h"

enum ProxyType : uint32_t {
    kProxyNone = 0,  // any value but the two below connects directly
    kProxySocks5 = 1,
    kProxyHttp = 3,
};

// Why the last Connect failed; any other value is the errno of a failed
// proxy step.
enum ConnectError : int32_t {
    kConnectErrorSocket = 1,       // no socket or stop event
    kConnectErrorAtOnce = 2,       // refused at once, or the address cannot be resolved
    kConnectErrorWait = 3,         // waiting for the connection failed
    kConnectErrorTimeout = 4,      // time-out, or the connection reported an error
    kConnectErrorThread = 5,       // the receive thread did not start, or there is no receive buffer
};

// A derived class that overrides the receive hooks calls Close in its own
// destructor, so the receive thread has ended before its members go.
class CSocketClient {
public:
    CSocketClient(uint32_t recvBufSize, int connectTimeoutSeconds);
    virtual ~CSocketClient();
    CSocketClient(const CSocketClient&) = delete;
    CSocketClient& operator=(const CSocketClient&) = delete;

    // Runs on the thread that calls Close.
    virtual void OnDisconnect() {}
    // Runs on the receive thread for every piece received, in order;
    // 0 drops the connection.
    virtual int OnReceive(const unsigned char* bytes, int count);
    // Runs on the receive thread once the connection has ended.
    virtual void OnClose() {}

    void SetProxy(uint32_t type, const char* address, uint16_t port);
    // 1 when connected and receiving; 0 with m_nLastError set.
    int Connect(const char* host, uint16_t port);
    // Ends the connection and waits for the receive thread; safe when not
    // connected.
    void Close();

    int AddRef();
    // Destroys the object when the count reaches 0.
    int Release();

    int SendRaw(const void* bytes, int count);
    bool IsConnected() const { return m_hSocket.load() != -1; }

    int32_t m_nLastError = 0;

protected:
    // Sends the pieces whole, one gathered send under the send lock. A send
    // that fails part-way leaves the stream unusable, so the connection is
    // ended: the receive thread then reports it closed. 0 or the errno.
    int SendPieces(const iovec* pieces, int count);
    // The socket the sends go to, -1 once the connection has ended.
    int LiveSocket() const { return m_hSocket.load(); }

    // Connects the socket: 0, or kConnectErrorAtOnce, kConnectErrorWait or
    // kConnectErrorTimeout. Tests override this and StartReceiveThread to
    // force failures a real system gives only under exhaustion.
    virtual int ConnectSocket(int socket, uint32_t address, uint16_t port);
    virtual bool StartReceiveThread();

    // Guards the reference count and what derived classes share with the
    // receive thread.
    platform::RecursiveLock m_lock;

    // Longest a send may wait for room in the socket.
    static constexpr uint32_t kSendTimeoutMs = 10000;

private:
    // Only the owning thread ever closes the descriptor; see m_hSocket.
    void ReceiveLoop(int socket, int stopFd);
    // The reading part of ReceiveLoop: false when the connection is over.
    bool ReceivePending(int socket);
    // 0 when the tunnel stands; an errno, or -1 for a refusal that leaves
    // m_nLastError as it was.
    int Socks5Handshake(const char* host, uint16_t port);
    int HttpHandshake(const char* host, uint16_t port);
    int SendRawError(const void* bytes, int count);
    // Reads within what is left of the handshake's one deadline, so a proxy
    // that trickles its reply cannot hold Connect longer than the time-out.
    int ReceiveReply(void* buffer, size_t size);
    int FailConnect(int32_t error);
    uint32_t TimeoutMs() const;

    int32_t m_nRefCount = 1;
    // The live socket; the receive thread sets it to -1 when the connection
    // ends. The descriptor itself (m_nSocketFd) is closed only by Close, on
    // the owning thread, so a send can never reach a reused descriptor.
    std::atomic<int> m_hSocket{-1};
    int m_nSocketFd = -1;
    std::unique_ptr<platform::Event> m_hStopEvent;
    std::unique_ptr<platform::Thread> m_hRecvThread;
    std::mutex m_sendLock;
    int32_t m_nConnectTimeout;
    uint32_t m_nRecvBufSize;
    std::unique_ptr<unsigned char[]> m_pRecvBuf;
    uint32_t m_nProxyType = kProxyNone;
    std::string m_strProxyAddr;
    uint16_t m_wProxyPort = 0;
    std::chrono::steady_clock::time_point m_handshakeEnd;
};
