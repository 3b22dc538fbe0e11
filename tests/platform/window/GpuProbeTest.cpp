#include "platform/window/GpuProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TempDir.h"

// The renderer is chosen from this before OpenGL could be loaded: a
// machine with no GPU node, or told to draw in software, never loads it.
TEST(GpuProbe, OpenGlDrawsOnProcessorWithoutAGpuNodeOrWhenAskedTo) {
    struct Case {
        const char* what;
        const char* alwaysSoftware;
        std::vector<std::string> nodes;  // files below the device folder
        bool onProcessor;
    } cases[] = {
        {"no dri folder at all", nullptr, {}, true},
        {"an empty dri folder", nullptr, {"dri/.keep"}, true},
        {"only a by-path folder", nullptr, {"dri/by-path/x"}, true},
        {"a card node", nullptr, {"dri/card0"}, false},
        {"a render node", nullptr, {"dri/renderD128"}, false},
        {"NVIDIA's own node", nullptr, {"nvidia0"}, false},
        {"asked for software over a card", "1", {"dri/card0"}, true},
        {"asked for software by a word", "true", {"dri/renderD128"}, true},
        {"\"0\" does not ask", "0", {"dri/card0"}, false},
        {"\"false\" does not ask", "false", {"dri/card0"}, false},
        {"empty does not ask", "", {"dri/card0"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ektest::TempDir dev;
        for (const std::string& node : c.nodes)
            dev.write(node, "");
        EXPECT_EQ(c.onProcessor, platform::OpenGlDrawsOnProcessor(c.alwaysSoftware, dev.path()));
    }
}
