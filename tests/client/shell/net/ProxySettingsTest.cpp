/*
 * Writes a config.ini for each case, loads it through ekSysConfig and checks what
 * ReadProxySettings makes of its PROXY section. A recognised type, in capitals or not, together
 * with an address gives a configured proxy. The cases that stay direct give false with zero or
 * empty fields. Without a usable port, SOCKS5 takes 1080 and HTTP takes 80.
 */
#include <gtest/gtest.h>

#include "client/shell/net/CSocketClient.h"
#include "client/shell/net/ProxySettings.h"
#include "engine/core/ekSysConfig.h"
#include "tests/support/TempDir.h"

TEST(ProxySettings, ReadFromTheProxySection) {
    // 99999 is above 65535; cut to 16 bits it would become 34463, so the case shows that the
    // number is rejected, not truncated.
    const struct {
        const char* name;
        const char* ini;
        bool configured;
        uint32_t type;
        const char* address;
        uint16_t port;
    } cases[] = {
        {"SOCKS5 in capitals", "[PROXY]\r\nproxytype = SOCKS5\r\nproxyaddr = 10.0.0.2\r\n", true, kProxySocks5,
         "10.0.0.2", 1080},
        {"socks5 without proxyaddr is direct", "[PROXY]\r\nproxytype = socks5\r\nproxyport = 9000\r\n", false, 0, "", 0},
        {"http takes port 80", "[PROXY]\r\nproxytype = http\r\nproxyaddr = gate\r\n", true, kProxyHttp, "gate", 80},
        {"HTTP with its port", "[PROXY]\r\nproxytype = HTTP\r\nproxyaddr = gate\r\nproxyport = 3128\r\n", true,
         kProxyHttp, "gate", 3128},
        {"a port that is no port keeps the default",
         "[PROXY]\r\nproxytype = http\r\nproxyaddr = gate\r\nproxyport = 99999\r\n", true, kProxyHttp, "gate", 80},
        {"another type is direct", "[PROXY]\r\nproxytype = socks4\r\nproxyaddr = gate\r\n", false, 0, "", 0},
        {"keys of another section do not count", "[NET]\r\nproxytype = socks5\r\nproxyaddr = gate\r\n", false, 0, "",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ektest::TempDir dir{true};  // the client folder: files open by absolute name only there
        dir.write("config.ini", c.ini);
        ekSysConfig* config = new ekSysConfig;
        ASSERT_EQ(config->Open(dir.file("config.ini").c_str(), 0), 1);
        ASSERT_EQ(config->Load(), 1);
        // A new object for each case, so values of the previous one cannot pass for results.
        ProxySettings proxy;
        EXPECT_EQ(ReadProxySettings(config, &proxy), c.configured);
        EXPECT_EQ(proxy.type, c.type);
        EXPECT_EQ(proxy.address, c.address);
        EXPECT_EQ(proxy.port, c.port);
        config->Release();
    }
}
