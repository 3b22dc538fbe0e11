// Opening the home and help pages from the settings dialog, in the map
// scene and in a battle alike.
#pragma once
#include <string>

class ISysConfig;
namespace platform {
class Launcher;
}

enum class WebPageResult { kOpened, kFailed, kRefused };

// Opens the address set under "URL" `key` in the configuration, else
// `homePage` for "main" and `helpPage` for any other key. Only a web
// address of printable ASCII goes out, as an argument of its own: the
// configuration cannot make the opener run anything else. kRefused when
// there is no launcher or the address is no web address.
WebPageResult OpenConfiguredPage(ISysConfig* config, platform::Launcher* launcher, const char* key,
                                 const std::string& homePage, const std::string& helpPage);
