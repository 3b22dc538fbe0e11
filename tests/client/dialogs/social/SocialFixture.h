// What the duel, relation, hall-of-fame, letter and board tests stand on:
// the model fixture's connection to the test server, the sample pictures
// of those dialogs with the common boxes' and the scroll bars', a string
// table whose texts are their keys plus the test's own lines, and a chat
// that records its lines.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IChatChannels.h"
#include "tests/client/data/ModelFixture.h"
#include "tools/samplefolder/SampleBoxes.h"
#include "tools/samplefolder/SampleSocial.h"
#include "ui/controls/wsLabel.h"

namespace socialtest {

struct Chat final : IChatChannels {
    void AddChannelMessage(const char* text, int channel) override {
        lines.push_back(std::to_string(channel) + " " + text);
    }
    std::vector<std::string> lines;
};

// Bytes of a record, written as numbers.
inline std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b) s += char(v);
    return s;
}

// The first line of a label, "" when it has none.
inline std::string Text(wsLabel* label) {
    return label && !label->m_vecLines.empty() ? label->m_vecLines[0] : "";
}

class SocialFixture : public modeltest::ModelFixture {
protected:
    // Lines "KEY=text\r\n" that replace the keys' own texts.
    void SetUpSocial(const std::string& texts) {
        dir().write("ResLib/gamestring.txt", tooltiptest::KeysAsTexts() + texts);
        std::vector<ekArchiveItem> images;
        samplefolder::AddSocialImages(&images);
        samplefolder::AddCommonBoxImages(&images);
        for (const ekArchiveItem& item : images) {
            std::string name = item.name;
            std::replace(name.begin(), name.end(), '\\', '/');
            dir().write(name, item.bytes);
        }
        for (const char* part : {"", "downbt", "downbtdown", "upbt", "upbtdown"})
            ImageAt(std::string("UIGame/UIQQ/scrollbar") + part + ".mgff", std::string("sb") + part, 15, 10,
                    uitest::kCyan);
        PutImage("UIGame/UIQQ/QQConfirmBG", 211, 95, 0x3186);
        g_pChatChannels = &chat;
        Connect();
    }
    void TearDown() override {
        g_pChatChannels = nullptr;
        ModelFixture::TearDown();
    }

    Chat chat;
};

}  // namespace socialtest
