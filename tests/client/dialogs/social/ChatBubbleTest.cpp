// Speech bubbles over the players: one per speaker, a limit that drops the
// newest, four seconds shown, gone with the speaker, a tiled frame sized to
// the text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/dialogs/social/ChatBubbleSet.h"
#include "client/shell/text/CWordFilter.h"
#include "client/world/GamePlayer.h"
#include "engine/actors/ekPlayerObj.h"
#include "tests/ui/text/ChatFaceFixture.h"

namespace {

// The nine frame tiles: centre, corners and sides, each its own colour.
const std::vector<uint16_t> kTiles = {0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777, 0x8888, 0x9999};

class ChatBubbleTest : public uitest::ChatFaceFixture {
protected:
    void SetUp() override {
        ChatFaceFixture::SetUp();
        ImageAt("UIGame/AssembleDlgBK.mgff", "frame", 16, 16, kTiles);
        Face(1, 40, 20, {uitest::kRed});
        ASSERT_EQ(1, ChatFaceCache::Create(&mgr()));
        ASSERT_EQ(1, bubbles.LoadFaces());
    }
    void TearDown() override {
        bubbles.Reset();
        GetWordFilter().RemoveWords("bad");
        ChatFaceFixture::TearDown();
    }
    void Speaker(uint32_t id, int x, int y) {
        auto* actor = new ekPlayerObj();
        actor->SetPosition(float(x), float(y));
        players.AddPlayer(("p" + std::to_string(id)).c_str(), id, 0, actor);
    }
    std::vector<int64_t> Ids() const {
        std::vector<int64_t> ids;
        for (const auto& b : bubbles.GetBubbles()) ids.push_back(b.id);
        return ids;
    }

    GamePlayer players;
    ChatBubbleSet bubbles;
};

TEST_F(ChatBubbleTest, OnePerSpeakerAndTheLimitDropsTheNewest) {
    GetWordFilter().AddWord("bad");
    bubbles.Add("first", 0, 0, 7);
    bubbles.Add("a bad second", 0, 0, 7);
    ASSERT_EQ(1u, bubbles.GetBubbles().size());
    EXPECT_EQ("a *** second", bubbles.GetBubbles()[0].text);

    bubbles.Reset();
    for (int id = 1; id <= 50; ++id) bubbles.Add("hi", 0, 0, id);
    bubbles.Add("hi", 0, 0, 51);
    std::vector<int64_t> expected;
    for (int id = 1; id <= 49; ++id) expected.push_back(id);
    expected.push_back(51);
    EXPECT_EQ(expected, Ids());
}

TEST_F(ChatBubbleTest, SizedFramedAndPlacedOverTheSpeaker) {
    Speaker(5, 300, 400);
    bubbles.Add("$1", 300, 320, 5);
    ASSERT_EQ(1u, bubbles.GetBubbles().size());
    const auto& b = bubbles.GetBubbles()[0];
    EXPECT_EQ(48, b.width);                // 40 rounded up to whole tiles
    EXPECT_EQ(16 + 20 + 16, b.height);     // the face and both margins
    EXPECT_EQ(320 - b.height, b.y);
    EXPECT_EQ(ChatBubbleSet::kStatePlaced, b.state);

    Render();
    bubbles.DrawAll(frame(), 100, 50, &players);
    DumpFrame();
    // A frame of 80 pixels (five tiles) centred on the speaker.
    const int x0 = 300 - 40 - 100, y0 = 400 - 52 - 50 - 90;
    EXPECT_EQ(kTiles[1], Pixel(x0 + 1, y0 + 1));
    EXPECT_EQ(kTiles[2], Pixel(x0 + 17, y0 + 1));
    EXPECT_EQ(kTiles[3], Pixel(x0 + 65, y0 + 1));
    EXPECT_EQ(uitest::kBlack, Pixel(x0 + 81, y0 + 1));
    // Two middle rows for 52 pixels of height, then the bottom row.
    EXPECT_EQ(kTiles[4], Pixel(x0 + 1, y0 + 33));
    EXPECT_EQ(kTiles[5], Pixel(x0 + 65, y0 + 33));
    EXPECT_EQ(kTiles[8], Pixel(x0 + 65, y0 + 49));
    EXPECT_EQ(uitest::kBlack, Pixel(x0 + 1, y0 + 65));
    // The face from the line start, its bottom on the text's first line.
    EXPECT_EQ(uitest::kRed, Pixel(x0 + 16 + 1, y0 + 16 + 1));
}

TEST_F(ChatBubbleTest, FourSecondsAndGoneWithTheSpeaker) {
    Speaker(5, 300, 400);
    Speaker(6, 500, 400);
    bubbles.Add("five", 0, 0, 5);
    bubbles.Add("six", 0, 0, 6);
    bubbles.Update(3999);
    EXPECT_EQ(2u, bubbles.GetBubbles().size());
    bubbles.Add("again", 0, 0, 6);
    bubbles.Update(1);
    EXPECT_EQ(std::vector<int64_t>{6}, Ids());

    players.RemoveAt(players.FindIndex(6));
    bubbles.DrawAll(frame(), 0, 0, &players);
    EXPECT_TRUE(bubbles.GetBubbles().empty());
}

}  // namespace
