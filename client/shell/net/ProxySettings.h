// The proxy of section "PROXY" in "config.ini", read the same way for the
// game connection and the messenger.
#pragma once
#include <cstdint>
#include <string>

class CSocketClient;
class ISysConfig;

struct ProxySettings {
    uint32_t type = 0;  // ProxyType
    std::string address;
    uint16_t port = 0;
};

// True when a proxy is configured: "proxytype" "socks5" (port 1080 by
// default) or "http" (port 80), in any case, and "proxyaddr" present;
// "proxyport" overrides the port.
bool ReadProxySettings(ISysConfig* config, ProxySettings* out);
// Gives the client the configured proxy; without one, the client's proxy
// settings stay as they are.
bool ApplyProxySettings(ISysConfig* config, CSocketClient* client);
// "serverport" of [NET]; 8484 without one.
uint16_t ReadServerPort(ISysConfig* config);
