/*
 * Sends about eight megabytes over a loopback connection in one gathered call and compares what
 * arrives, then sends to a peer that has closed. Both ends live in the test: the main thread sends
 * while a second one reads, as the data is too large to sit in the socket buffers until somebody
 * reads it.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>

#include <string>
#include <thread>

#include "platform/Socket.h"

namespace {

// Steps of 31 repeat every 256 bytes, and i / 4099 shifts the values by one more every 4099 bytes,
// so lost or swapped stretches show up. From 'a' (97) the bytes run 97, 128, 159, kept modulo 256.
std::string Pattern(size_t size, char seed) {
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>(seed + i * 31 + i / 4099);
    return s;
}

}  // namespace

TEST(Socket, GatheredSendFinishesEveryPartialWrite) {
    uint16_t port = 0;
    // Port 0 lets the system pick a free one, which comes back in port for the client to use.
    const int listener = platform::listenLoopback(0, 1, &port);
    ASSERT_GE(listener, 0);
    const int client = platform::createTcpSocket();
    // The kernel completes the connection in the listener's queue, so one thread can connect first
    // and accept afterwards.
    ASSERT_EQ(platform::connectTcp(client, htonl(INADDR_LOOPBACK), port, 5000, nullptr),
              platform::ConnectResult::Connected);
    const int server = platform::acceptConnection(listener, -1, 5000);
    ASSERT_GE(server, 0);

    // Far more than the socket buffers hold, in pieces of odd sizes, so
    // that writes stop part-way through a piece and between pieces.
    const std::string a = Pattern(3u << 20, 'a'), b = Pattern(1, 'b'), c = Pattern((5u << 20) + 7, 'c');
    std::string received;
    std::thread reader([&] {
        std::string buffer(100000, '\0');
        while (received.size() < a.size() + b.size() + c.size()) {
            if (platform::waitReadable(server, -1, 5000, nullptr) != platform::kSocketReadable)
                return;
            const long n = platform::receiveSome(server, &buffer[0], buffer.size());
            // EAGAIN only means nothing is there yet, so the loop goes back to waiting; other
            // errors end the reader, and the comparison then fails.
            if (n <= 0 && errno != EAGAIN)
                return;
            if (n > 0)
                received.append(buffer, 0, static_cast<size_t>(n));
        }
    });
    const iovec pieces[3] = {{const_cast<char*>(a.data()), a.size()},
                             {const_cast<char*>(b.data()), b.size()},
                             {const_cast<char*>(c.data()), c.size()}};
    EXPECT_EQ(platform::sendAll(client, pieces, 3, 10000), 0);
    // The reader owns "received" until it ends, so the join has to come before the comparison.
    reader.join();
    EXPECT_TRUE(received == a + b + c);

    // Once the peer has gone, a send fails instead of raising SIGPIPE.
    platform::setResetOnClose(server);
    platform::closeSocket(server);
    int error = 0;
    // The first sends may still be accepted before the reset takes effect, so it tries until one
    // reports an error.
    for (int i = 0; i < 100 && !error; ++i)
        error = platform::sendAll(client, a.data(), 1000, 1000);
    EXPECT_NE(error, 0);
    platform::closeSocket(client);
    platform::closeSocket(listener);
}
