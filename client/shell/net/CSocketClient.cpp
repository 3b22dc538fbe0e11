/*
 * Opens a TCP connection, runs the proxy handshake on it if one is set, and then starts a thread
 * that reads the stream and passes it on. Connect and Close run on the owner's thread, which alone
 * opens and closes the descriptor. The receive thread marks the end by setting m_hSocket to -1, so
 * later sends fail with EBADF, while m_nSocketFd keeps the descriptor until Close has joined the
 * thread. A failed send only shuts the socket down; the receive loop then ends and calls OnClose,
 * as it does when the peer closes.
 */
#include "client/shell/net/CSocketClient.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "base/ekLock.h"
#include "base/ekReport.h"
#include "platform/Socket.h"
#include "platform/Time.h"

namespace {
// Reads per wake-up before the stop event is looked at again, so a peer
// that never pauses cannot keep Close waiting.
constexpr int kReadsPerWake = 16;
}  // namespace

CSocketClient::CSocketClient(uint32_t recvBufSize, int connectTimeoutSeconds)
    : m_nConnectTimeout(connectTimeoutSeconds), m_nRecvBufSize((recvBufSize + 3u) & ~3u) {
    // The size is rounded up to a multiple of 4 (5 becomes 8). A size of 0, or one above
    // 0xFFFFFFFC where the addition wraps, gives 0, and ReceivePending takes a read of 0 bytes for
    // the end of the connection.
    if (m_nRecvBufSize == 0)
        m_nRecvBufSize = 4;
    // A failed allocation does not throw: the object exists, but Connect refuses to run without
    // the buffer.
    m_pRecvBuf.reset(new (std::nothrow) unsigned char[m_nRecvBufSize]);
    if (m_pRecvBuf)
        std::memset(m_pRecvBuf.get(), 0, m_nRecvBufSize);
    else
        m_nLastError = kConnectErrorThread;
}

// The derived part is already gone here, so the OnDisconnect that Close calls is this class's
// empty one.
CSocketClient::~CSocketClient() { Close(); }

int CSocketClient::OnReceive(const unsigned char*, int) { return 1; }

// Only stores the values; the next Connect reads them, and a live connection stays as it is.
void CSocketClient::SetProxy(uint32_t type, const char* address, uint16_t port) {
    m_nProxyType = type;
    m_strProxyAddr = address ? address : "";
    m_wProxyPort = port;
}

uint32_t CSocketClient::TimeoutMs() const {
    return m_nConnectTimeout > 0 ? static_cast<uint32_t>(m_nConnectTimeout) * 1000u : 0u;
}

// Undoes a partly made connection and returns 0, so Connect can return its result directly. No
// receive thread is running at this point, so the descriptor can be closed without a join. A
// negative error, such as the -1 of HttpHandshake, keeps the previous m_nLastError.
int CSocketClient::FailConnect(int32_t error) {
    if (error >= 0)
        m_nLastError = error;
    m_hSocket = -1;
    platform::closeSocket(m_nSocketFd);
    m_nSocketFd = -1;
    m_hStopEvent.reset();
    return 0;
}

int CSocketClient::ConnectSocket(int socket, uint32_t address, uint16_t port) {
    switch (platform::connectTcp(socket, address, port, TimeoutMs(), nullptr)) {
        case platform::ConnectResult::Connected: return 0;
        case platform::ConnectResult::FailedAtOnce: return kConnectErrorAtOnce;
        case platform::ConnectResult::WaitFailed: return kConnectErrorWait;
        case platform::ConnectResult::TimedOut:
        case platform::ConnectResult::Refused: break;
    }
    return kConnectErrorTimeout;
}

bool CSocketClient::StartReceiveThread() {
    m_hRecvThread = std::make_unique<platform::Thread>();
    // The thread gets its own copies of both descriptors and so never reads members that the owner
    // changes.
    const int socket = m_nSocketFd;
    const int stopFd = m_hStopEvent->nativeHandle();
    if (m_hRecvThread->start([this, socket, stopFd] { ReceiveLoop(socket, stopFd); }))
        return true;
    // Without this, Close would try to join a thread that never started.
    m_hRecvThread.reset();
    return false;
}

int CSocketClient::Connect(const char* host, uint16_t port) {
    // Joins any earlier receive thread before its socket and event are replaced. OnDisconnect
    // therefore runs on every Connect, the first included.
    Close();
    if (!m_pRecvBuf)
        return FailConnect(kConnectErrorThread);
    m_nSocketFd = platform::createTcpSocket();
    m_hStopEvent = std::make_unique<platform::Event>(true);
    if (m_nSocketFd < 0 || !m_hStopEvent->valid())
        return FailConnect(kConnectErrorSocket);
    // Set before the handshake because its requests go through SendPieces, which refuses to send
    // while this is -1.
    m_hSocket = m_nSocketFd;

    const bool viaProxy = m_nProxyType == kProxySocks5 || m_nProxyType == kProxyHttp;
    const char* target = viaProxy ? m_strProxyAddr.c_str() : host;
    const uint16_t targetPort = viaProxy ? m_wProxyPort : port;
    uint32_t address = 0;
    if (!platform::resolveIPv4(target, &address))
        return FailConnect(kConnectErrorAtOnce);
    if (const int error = ConnectSocket(m_nSocketFd, address, targetPort))
        return FailConnect(error);

    if (viaProxy) {
        // The clock starts once the TCP connection stands: a time-out of 10 s gives the handshake
        // its own 10 s, however long connecting took.
        m_handshakeEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs());
        const bool socks = m_nProxyType == kProxySocks5;
        const int error = socks ? Socks5Handshake(host, port) : HttpHandshake(host, port);
        if (error == ETIMEDOUT)
            ekReport(kLevelWarning, "CSocketClient::Connect(): the %s proxy %s:%u did not answer within %u ms",
                     socks ? "SOCKS5" : "HTTP", m_strProxyAddr.c_str(), unsigned(m_wProxyPort), TimeoutMs());
        if (error)
            return FailConnect(error);
    }
    // Started last, since an earlier start would let the thread take the proxy's reply bytes from
    // the handshake.
    if (!StartReceiveThread())
        return FailConnect(kConnectErrorThread);
    return 1;
}

// Must not be called from OnReceive or OnClose: they run on the receive thread, and join would
// wait for itself.
void CSocketClient::Close() {
    if (m_hRecvThread) {
        // At -1 the loop has already finished, so only the join is left to do.
        if (m_hSocket.load() != -1) {
            // The server answers our end with its own, and the thread sees it.
            platform::shutdownSend(m_nSocketFd);
            if (!m_hRecvThread->wait(1000))
                m_hStopEvent->set();
        }
        // The thread uses the socket and the stop event: both outlive it.
        m_hRecvThread->join();
        m_hRecvThread.reset();
    }
    m_hSocket = -1;
    platform::closeSocket(m_nSocketFd);
    m_nSocketFd = -1;
    m_hStopEvent.reset();
    // Comes last, when the thread has ended and the socket is gone, and also when nothing was
    // connected.
    OnDisconnect();
}

int CSocketClient::AddRef() {
    CriticalSectionLock guard(m_lock);
    return ++m_nRefCount;
}

int CSocketClient::Release() {
    int count;
    {
        // The lock is let go before the delete because it is a member of the object being
        // destroyed; count is a local for the same reason.
        CriticalSectionLock guard(m_lock);
        count = --m_nRefCount;
    }
    if (count <= 0)
        delete this;
    return count;
}

int CSocketClient::SendPieces(const iovec* pieces, int count) {
    std::lock_guard<std::mutex> guard(m_sendLock);
    const int socket = m_hSocket.load();
    if (socket < 0)
        return EBADF;
    const int error = platform::sendAll(socket, pieces, count, kSendTimeoutMs);
    // Shut down but not closed, because the receive thread may still be using the descriptor.
    if (error)
        platform::shutdownBoth(socket);
    return error;
}

int CSocketClient::SendRawError(const void* bytes, int count) {
    if (!bytes || count < 0)
        return EINVAL;
    iovec piece = {const_cast<void*>(bytes), static_cast<size_t>(count)};
    const int error = SendPieces(&piece, 1);
    if (error)
        ekReport(10, "发送数据包失败,数据包类型 = LAW,WSAGetLastError() = %d", error);
    return error;
}

int CSocketClient::SendRaw(const void* bytes, int count) { return SendRawError(bytes, count) == 0 ? 1 : 0; }

void CSocketClient::ReceiveLoop(int socket, int stopFd) {
    for (;;) {
        int error = 0;
        const unsigned seen = platform::waitReadable(socket, stopFd, platform::kWaitInfinite, &error);
        if (seen & platform::kSocketWaitFailed) {
            // These two errors are taken as passing: the connection is kept and the wait is tried
            // again after a pause.
            if (error == ENOMEM || error == EAGAIN) {
                ekReport(100, "错误：等待网络事件错误(WSAGetLastError() = %d)", error);
                platform::sleepMs(10);
                continue;
            }
            ekReport(100, "错误：网络子系统瘫痪(WSAGetLastError() = %d)", error);
            break;
        }
        // Reading comes before the stop check, so bytes that arrive together with the stop event
        // still reach OnReceive.
        if ((seen & platform::kSocketReadable) && !ReceivePending(socket))
            break;
        if (seen & platform::kSocketStop) {
            ekReport(10, "收到关闭网络接收线程事件,连接被关闭!");
            break;
        }
    }
    // OnClose runs while m_hSocket is still set, so whoever sees -1 from this thread knows that
    // OnClose has returned.
    OnClose();
    platform::shutdownBoth(socket);
    m_hSocket = -1;
}

bool CSocketClient::ReceivePending(int socket) {
    for (int reads = 0; reads < kReadsPerWake; ++reads) {
        const long n = platform::receiveSome(socket, m_pRecvBuf.get(), m_nRecvBufSize);
        if (n > 0) {
            // The next read overwrites the buffer, so OnReceive must copy what it wants to keep. A
            // piece may hold part of a record or several.
            if (!OnReceive(m_pRecvBuf.get(), static_cast<int>(n))) {
                ekReport(100, "收取数据包时有错误发生,数据包长度不合法或系统内存不足! (nBuffSize = %d),连接断开",
                         static_cast<int>(n));
                return false;
            }
            // Bytes that came meanwhile are read before the thread waits
            // again: the next read costs less than a wake-up.
            continue;
        }
        if (n == 0) {
            ekReport(10, "收到关闭连接通知,连接断开");
            return false;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return true;
        ekReport(100, "收取数据包时有错误发生 (WSAGetLastError() = %d),连接断开", errno);
        return false;
    }
    // The limit is reached and bytes may remain; with a 4096-byte buffer one wake-up takes at most
    // 65536 bytes.
    return true;
}
