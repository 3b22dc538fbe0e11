/*
 * Turns the PROXY section of the configuration into the type, address and port that
 * CSocketClient::SetProxy takes, and reads the server's port from the NET section.
 * ReadProxySettings fills a local copy and hands it over only when complete, so after a false
 * result the caller's settings, and the client's, are unchanged.
 */
#include "client/shell/net/ProxySettings.h"

#include <cstdlib>

#include "client/shell/net/CSocketClient.h"
#include "include/ISysConfig.h"

namespace {

// ASCII only: the key's values are English words.
bool EqualsNoCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const char x = (*a >= 'A' && *a <= 'Z') ? char(*a - 'A' + 'a') : *a;
        const char y = (*b >= 'A' && *b <= 'Z') ? char(*b - 'A' + 'a') : *b;
        // The end byte is compared too, so "http" does not match "https".
        if (x != y)
            return false;
        if (!x)
            return true;
    }
}

}  // namespace

bool ReadProxySettings(ISysConfig* config, ProxySettings* out) {
    if (!config || !out)
        return false;
    // The buffer sizes are those of the settings dialog's fields.
    char type[10] = {};
    char address[32] = {};
    char port[6] = {};
    if (!config->GetString("PROXY", "proxytype", type, sizeof(type)))
        return false;
    ProxySettings found;
    if (EqualsNoCase(type, "socks5")) {
        found.type = kProxySocks5;
        found.port = 1080;
    } else if (EqualsNoCase(type, "http")) {
        found.type = kProxyHttp;
        found.port = 80;
    } else {
        return false;
    }
    if (!config->GetString("PROXY", "proxyaddr", address, sizeof(address)))
        return false;
    found.address = address;
    // The port is optional: a missing, non-numeric or out-of-range value keeps the default of the
    // type, so "0" or "70000" leaves 1080 for SOCKS5.
    if (config->GetString("PROXY", "proxyport", port, sizeof(port))) {
        char* end = nullptr;
        const long value = std::strtol(port, &end, 10);
        if (end != port && value > 0 && value <= 0xFFFF)
            found.port = static_cast<uint16_t>(value);
    }
    *out = found;
    return true;
}

bool ApplyProxySettings(ISysConfig* config, CSocketClient* client) {
    ProxySettings proxy;
    if (!client || !ReadProxySettings(config, &proxy))
        return false;
    client->SetProxy(proxy.type, proxy.address.c_str(), proxy.port);
    return true;
}

uint16_t ReadServerPort(ISysConfig* config) {
    char text[32] = {};
    if (!config || !config->GetString("NET", "serverport", text, sizeof text))
        return 8484;
    return uint16_t(std::atoi(text));
}
