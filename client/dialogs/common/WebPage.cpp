/*
 * Picks a page address, the configured one or the caller's, and hands it to the launcher once it
 * passes the web address check.
 */
#include "client/dialogs/common/WebPage.h"

#include <cstring>

#include "include/ISysConfig.h"
#include "platform/Launcher.h"

WebPageResult OpenConfiguredPage(ISysConfig* config, platform::Launcher* launcher, const char* key,
                                 const std::string& homePage, const std::string& helpPage) {
    char page[1025] = {};
    std::string address;
    if (config && config->GetString("URL", key, page, sizeof page) && page[0])
        address = page;
    else
        address = std::strcmp(key, "main") == 0 ? homePage : helpPage;
    // Tested after the choice, so the caller's own addresses are checked too.
    if (!launcher || !platform::isWebAddress(address))
        return WebPageResult::kRefused;
    return launcher->openAddress(address) ? WebPageResult::kOpened : WebPageResult::kFailed;
}
