/*
 * Runs a scripted peer for each connection. Serve feeds what it reads to a FrameReader and hands
 * complete frames to Dispatch, which records them if asked and picks the answer. Answers only
 * queue bytes in the Peer; Serve flushes them after working through one read. The received records
 * and the count of broken streams are shared by all connections and the test's own thread, so
 * m_lock guards them, and m_changed wakes WaitForRecords.
 */
#include "tools/testserver/TestGameServer.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "client/shell/net/SKelGPHeader.h"
#include "platform/Socket.h"

namespace testserver {

namespace {
constexpr uint32_t kSendTimeoutMs = 10000;
constexpr size_t kReadSize = 65536;
}  // namespace

void Peer::Send(uint16_t type, const std::string& record) {
    // Records sent after the connection has ended are dropped silently, so a script need not check
    // first.
    if (m_bOpen)
        m_out += EncodeFrame(type, record);
}

bool Peer::Flush() {
    if (!m_bOpen || m_out.empty())
        return m_bOpen;
    const int error = platform::sendAll(m_socket, m_out.data(), m_out.size(), kSendTimeoutMs);
    // The queue is emptied even when sending failed; a partly sent frame must not be sent a second
    // time.
    m_out.clear();
    if (error)
        m_bOpen = false;
    return m_bOpen;
}

bool Peer::SendRaw(const std::string& bytes, const std::vector<size_t>& cuts, uint32_t pauseMs) {
    // Queued records go first, so the raw bytes keep their place in the stream.
    if (!Flush())
        return false;
    size_t from = 0;
    std::vector<size_t> ends(cuts);
    ends.push_back(bytes.size());
    for (size_t end : ends) {
        // Cuts past the end are clipped and those that do not advance are skipped. Ten bytes with
        // cuts {4, 4, 20} go out as 0 to 4 and 4 to 10; the second 4 and the final 10 add nothing.
        end = std::min(end, bytes.size());
        if (end <= from)
            continue;
        if (from > 0)
            Pause(pauseMs);
        if (platform::sendAll(m_socket, bytes.data() + from, end - from, kSendTimeoutMs)) {
            m_bOpen = false;
            return false;
        }
        from = end;
    }
    return true;
}

void Peer::Pause(uint32_t ms) {
    Flush();
    // Only the stop descriptor is polled, so incoming data does not shorten the wait. The result
    // is not needed: timeout and stop both just end the pause.
    pollfd p = {m_stopFd, POLLIN, 0};
    poll(&p, 1, static_cast<int>(ms));
}

void Peer::Close() {
    Flush();
    platform::shutdownBoth(m_socket);
    m_bOpen = false;
}

void Peer::Reset() {
    // Unlike Close, this discards what is still queued.
    m_out.clear();
    // The reset goes out when the service closes the socket, as soon as
    // the script returns.
    platform::setResetOnClose(m_socket);
    m_bOpen = false;
}

Answer ReplyWith(std::vector<Record> records) {
    return [records = std::move(records)](Peer& peer, const Record&) {
        for (const Record& r : records)
            peer.Send(r.type, r.bytes);
    };
}

Answer Echo() {
    return [](Peer& peer, const Record& r) { peer.Send(r.type, r.bytes); };
}

TestGameServer::TestGameServer(Script script, uint32_t idleMs) : LoopbackService(idleMs), m_script(std::move(script)) {}

// Stopping must happen here, not in the base class's destructor, because by then the script, lock
// and records that Serve uses are already destroyed.
TestGameServer::~TestGameServer() { Stop(); }

std::vector<Record> TestGameServer::Received() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_received;
}

bool TestGameServer::WaitForRecords(size_t count, uint32_t timeoutMs) const {
    std::unique_lock<std::mutex> guard(m_lock);
    // The condition is checked before waiting too, so records that came before the call count. The
    // result is false if the time runs out first.
    return m_changed.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_received.size() >= count; });
}

int TestGameServer::BrokenStreams() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_nBroken;
}

void TestGameServer::Dispatch(Peer& peer, std::string_view frame) {
    const uint16_t type = SKelGPHeader::Read(reinterpret_cast<const unsigned char*>(frame.data())).wType;
    const auto answer = m_script.answers.find(type);
    const bool answered = answer != m_script.answers.end() || m_script.fallback;
    // The short path needs no plain record: nobody answers this type and nothing is kept. With
    // keepRecords set, the echo at the end is used instead.
    if (m_script.echo && !answered && !m_script.keepRecords) {
        AppendEcho(frame, peer.Output());
        return;
    }
    Record record;
    FrameReader one;
    // The frame is known to be complete, so a fresh reader yields exactly this one record.
    one.Feed(frame.data(), frame.size());
    one.Next(&record);
    if (m_script.keepRecords) {
        {
            // The lock is released before the answer runs, so an answer may call Received()
            // itself. A waiting test can therefore wake before the answer has been queued.
            std::lock_guard<std::mutex> guard(m_lock);
            m_received.push_back(record);
        }
        m_changed.notify_all();
    }
    if (answer != m_script.answers.end())
        answer->second(peer, record);
    else if (m_script.fallback)
        m_script.fallback(peer, record);
    else if (m_script.echo)
        AppendEcho(frame, peer.Output());
}

void TestGameServer::Serve(int socket, int index) {
    Peer peer(socket, index, StopFd());
    if (m_script.onAccept)
        m_script.onAccept(peer);
    peer.Flush();
    if (!m_script.read) {
        // Short pauses let the loop notice a stop or the end of the idle time; each one also
        // flushes.
        while (peer.IsOpen() && !Stopping() && IdleLeftMs() > 0)
            peer.Pause(50);
        return;
    }
    FrameReader reader;
    std::string buffer(kReadSize, '\0');
    // Stays as it is when the loop ends because the peer is no longer open, be it by the script, a
    // failed send or a broken stream.
    const char* how = "closed by the server";
    while (peer.IsOpen()) {
        const unsigned seen = platform::waitReadable(socket, StopFd(), IdleLeftMs(), nullptr);
        if (seen != platform::kSocketReadable) {
            how = "the server stopped";
            break;
        }
        const long n = platform::receiveSome(socket, &buffer[0], buffer.size());
        // A wakeup without data is no disconnect; go back to waiting.
        if (n < 0 && errno == EAGAIN)
            continue;
        if (n <= 0) {
            // The client ended its side: end ours.
            peer.Close();
            how = "the client disconnected";
            break;
        }
        Touch();
        reader.Feed(buffer.data(), static_cast<size_t>(n));
        std::string_view frame;
        // One read may hold several frames or just part of one. Openness is checked again for
        // each, so frames behind one whose answer closed the peer are not dispatched.
        while (peer.IsOpen() && reader.NextFrame(&frame))
            Dispatch(peer, frame);
        peer.Flush();
        // Complete frames ahead of the bad header have been answered and flushed by now.
        if (reader.Broken()) {
            {
                std::lock_guard<std::mutex> guard(m_lock);
                ++m_nBroken;
            }
            peer.Close();
        }
    }
    if (m_script.onEnd)
        m_script.onEnd(peer, how);
}

}  // namespace testserver
