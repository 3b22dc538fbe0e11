// The layers may include only what lies below them: platform below base
// below engine below ui below client; plug-ins stand on include/, base/
// and platform/ only, each on its own. tools/, bench/ and tests/ stand on
// the product, and nothing of the product includes them. Inside engine/,
// ui/ and client/ the folders keep the order of cmake/EkLayers.cmake; the
// client reaches the window layer of platform/ only through ui/.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/layering/LayerCheck.h"
#include "tests/support/TempDir.h"

namespace {

using layering::Rules;

// Builds one rule set from fixed layer lists and the folder order handed in by the build, then
// runs the include checker with it on two kinds of tree. The real source tree must yield no
// violation at all. Small scratch trees, each written for a known outcome, show that the checker
// reports what it should and stays silent otherwise. Every test calls TreeRules itself, so a
// change to the rules reaches the real tree and the planted cases alike.
Rules TreeRules() {
    const std::set<std::string> product = {"platform", "include", "base", "engine", "ui", "client", "plugins"};
    Rules rules;
    rules.allowed = {
        {"platform", {"platform"}},
        {"include", {"include"}},
        {"base", {"base", "include", "platform"}},
        {"engine", {"engine", "base", "include", "platform"}},
        {"ui", {"ui", "engine", "base", "include", "platform"}},
        {"client", {"client", "ui", "engine", "base", "include", "platform"}},
        {"plugins", {"plugins", "base", "include", "platform"}},
    };
    // Each set is copied from the one before and then gains its own name, so the order of these
    // lines matters: tools ends with 8 layers, bench with 9, tests with 10. Since product holds
    // none of the three, tools cannot include bench or tests, while tests can include all.
    rules.allowed["tools"] = product;
    rules.allowed["tools"].insert("tools");
    rules.allowed["bench"] = rules.allowed["tools"];
    rules.allowed["bench"].insert("bench");
    rules.allowed["tests"] = rules.allowed["bench"];
    rules.allowed["tests"].insert("tests");
    // CheckTree skips plain folders before it looks a layer up; without this entry cmake would be
    // reported as an unknown top folder.
    rules.plain = {"cmake"};
    // A folder's place in the list becomes its rank: "ui=a,b|c" gives a rank 0 and both b and c
    // rank 1.
    rules.order = layering::ParseOrder(EK_LAYER_ORDER);
    rules.standAlone = {"plugins"};
    // Held keys, Caps Lock, message ids and the main window come through ui/.
    rules.barred["client"] = {"platform/window/"};
    return rules;
}

TEST(Layering, EveryIncludeOfTheTreeKeepsTheLayers) {
    // One failure per violation, without stopping, so a single run lists them all.
    for (const std::string& violation : layering::CheckTree(EK_SOURCE_DIR, TreeRules()))
        ADD_FAILURE() << violation;
}

TEST(Layering, TheClientOrderComesFromTheBuildLists) {
    const Rules rules = TreeRules();
    // With no order for client, FolderOf would answer rank -1 for every path below, so the test
    // stops here.
    ASSERT_TRUE(rules.order.count("client"));
    EXPECT_EQ(0, rules.FolderOf("client", "client/shell/text/GameString.h").rank);
    // FolderOf compares path text only; the x.h files need not exist.
    EXPECT_LT(rules.FolderOf("client", "client/world/x.h").rank,
              rules.FolderOf("client", "client/dialogs/common/x.h").rank);
    EXPECT_EQ(rules.FolderOf("client", "client/dialogs/social/x.h").rank,
              rules.FolderOf("client", "client/dialogs/maps/x.h").rank);
    EXPECT_LT(rules.FolderOf("client", "client/dialogs/trade/x.h").rank,
              rules.FolderOf("client", "client/login/x.h").rank);
    EXPECT_LT(rules.FolderOf("client", "client/messenger/x.h").rank, rules.FolderOf("client", "client/app/x.h").rank);
}

// Each case is one file planted in an otherwise clean scratch tree; an
// empty expectation means the include is allowed.
struct Plant {
    // Path below the scratch root; its folders decide the layer and the rank.
    const char* file;
    const char* text;
    // A part of the one message expected, not the whole of it.
    const char* refusal;
};

// A refused row must break exactly one rule, because the test demands a single message. Rows for
// unknown folders need no include: the folder alone is reported, and the file's includes are then
// not read. The .txt row passes because its extension is not a source one, and the gtest row
// because gtest is not a layer.
const Plant kPlants[] = {
    // Layers, both include forms and every source extension.
    {"engine/core/a.h", "#include \"ui/core/b.h\"", "does not stand on ui/"},
    {"engine/core/a.hpp", "#include <ui/core/b.h>", "does not stand on ui/"},
    {"base/a.cc", "  #  include \"engine/core/b.h\"", "does not stand on engine/"},
    {"ui/core/a.inl", "#include <client/app/b.h>", "does not stand on client/"},
    {"client/world/a.cpp", "#include \"tools/mgff/MgffWriter.h\"", "does not stand on tools/"},
    {"ui/text/a.h", "#include \"tests/support/TempDir.h\"", "does not stand on tests/"},
    {"client/app/a.cpp", "#include \"bench/b.h\"", "does not stand on bench/"},
    {"plugins/one/a.cpp", "#include \"engine/core/b.h\"", "does not stand on engine/"},
    {"plugins/one/a.cpp", "#include \"plugins/two/b.h\"", "stands alone"},
    {"tools/x/a.cpp", "#include \"tests/support/b.h\"", "does not stand on tests/"},
    {"bench/a.cpp", "#include \"tools/x/b.h\"", ""},
    {"tests/x/a.cpp", "#include <bench/b.h>", ""},
    {"plugins/one/a.cpp", "#include \"plugins/one/b.h\"", ""},
    {"client/world/a.cpp", "#include <gtest/gtest.h>", ""},
    {"client/world/a.txt", "#include \"tests/b.h\"", ""},
    // Unknown folders.
    {"extras/a.cpp", "", "a top folder the layers do not know"},
    {"client/shell/a.cpp", "", "in a folder the order of client/ does not know"},
    {"client/dialogs/a.h", "", "in a folder the order of client/ does not know"},
    {"ui/a.h", "", "in a folder the order of ui/ does not know"},
    {"client/world/a.cpp", "#include \"client/nowhere/b.h\"", "a folder the order of client/ does not know"},
    // The order inside a layer, two-level names, longest prefix.
    {"engine/raster/a.cpp", "#include \"engine/map/b.h\"", "map comes after raster"},
    {"client/shell/net/a.cpp", "#include \"client/shell/core/b.h\"", "shell/core comes after shell/net"},
    {"client/data/a.h", "#include \"client/world/b.h\"", "world comes after data"},
    {"client/world/a.h", "#include \"client/dialogs/common/b.h\"", "dialogs/common comes after world"},
    {"client/dialogs/common/a.h", "#include \"client/dialogs/social/b.h\"",
     "dialogs/social comes after dialogs/common"},
    {"client/role/a.cpp", "#include \"client/mainscene/b.h\"", "mainscene comes after role"},
    {"client/mainscene/packets/a.cpp", "#include \"client/battle/b.h\"", "battle comes after mainscene"},
    {"client/battle/fighters/a.cpp", "#include \"client/mainscene/ui/b.h\"", ""},
    {"client/mainscene/ui/a.cpp", "#include \"client/mainscene/packets/b.h\"", ""},
    {"client/login/a.cpp", "#include \"client/dialogs/maps/b.h\"", ""},
    {"client/app/a.cpp", "#include \"client/shell/text/b.h\"", ""},
    // Siblings meet only through what lies before them.
    {"client/dialogs/social/a.cpp", "#include \"client/dialogs/trade/b.h\"",
     "dialogs/social and dialogs/trade are siblings"},
    {"client/dialogs/maps/x/a.h", "#include <client/dialogs/character/b.h>",
     "dialogs/maps and dialogs/character are siblings"},
    {"client/dialogs/trade/a.cpp", "#include \"client/dialogs/common/b.h\"", ""},
};

TEST(Layering, EachKindOfViolationIsRefused) {
    const Rules rules = TreeRules();
    for (const Plant& plant : kPlants) {
        SCOPED_TRACE(std::string(plant.file) + ": " + plant.text);
        // A new root for each row keeps earlier plants out of the count.
        ektest::TempDir root;
        root.write(plant.file, std::string("// planted\n") + plant.text + "\n");
        // This and the next two files stand in folders CheckTree must pass over: a plain one, a
        // build one and a hidden one. If any were visited, its unknown top folder would add a
        // message and upset the count.
        root.write("cmake/Rules.cmake", "");
        root.write("build-x/client/shell/a.cpp", "#include \"tests/b.h\"\n");
        root.write(".hidden/a.cpp", "");
        const std::vector<std::string> found = layering::CheckTree(root.path(), rules);
        if (!*plant.refusal) {
            // The streamed front() is evaluated only when the expectation fails, which is when
            // found has an element.
            EXPECT_TRUE(found.empty()) << found.front();
            continue;
        }
        // Guards found[0] below; a failure here ends the whole test, leaving later rows untried.
        ASSERT_EQ(1u, found.size());
        EXPECT_NE(std::string::npos, found[0].find(plant.refusal)) << found[0];
    }
}

TEST(Layering, ABarredPrefixIsRefusedThoughItsLayerIsAllowed) {
    const Rules rules = TreeRules();
    ektest::TempDir root;
    // Both includes pass the layer check, as client stands on platform; only the first begins with
    // the barred prefix.
    root.write("client/world/a.cpp", "#include \"platform/window/Window.h\"\n#include \"platform/File.h\"\n");
    // The same include from ui must pass, since the prefix is barred for client alone.
    root.write("ui/core/a.cpp", "#include \"platform/window/Window.h\"\n");
    const std::vector<std::string> found = layering::CheckTree(root.path(), rules);
    ASSERT_EQ(1u, found.size());
    EXPECT_NE(std::string::npos, found[0].find("client/world/a.cpp includes platform/window/Window.h")) << found[0];
}

}  // namespace
