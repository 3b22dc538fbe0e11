// Chat lines of any bytes posted on any channel, with tab filters the input
// sets, then replayed through every tab. Every input is records of {channel
// byte, length byte, text}; a channel byte above 0xF0 sets a filter flag
// instead (tab and channel from the next byte, the flag from the one after).
// The history keeps its limits, every line kept is one the chat formatted
// (a colour code and its channel's name first), fits its buffer and never
// ends in half a double-byte character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/ekRegistry.h"
#include "client/dialogs/social/CChatDlg.h"
#include "client/dialogs/social/CUIChat.h"
#include "client/dialogs/social/ChatLines.h"
#include "client/shell/net/CKelGameClient.h"
#include "engine/raster/ekSpriteBuilder.h"
#include "tests/client/shell/FakeTasks.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tests/support/ui/RecordingFont.h"
#include "tools/mgff/MgffWriter.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/core/wsWndMgr.h"

namespace {

void Check(bool ok) {
    if (!ok)
        __builtin_trap();
}

struct Chat {
    ektest::RecordingFont font;
    shelltest::FakeTaskMgr tasks;
    wsWndMgr windows;
    CKelGameClient client{64, 5, 4096, 4096};
    CUIChat chat;

    Chat() {
        ekSpriteBuilder b(4, 4);
        const uint16_t row[4] = {1, 2, 3, 4};
        for (int y = 0; y < 4; ++y) {
            b.Pixels(row, 4);
            b.EndRow();
        }
        const ekSpritePtr sprite = b.Finish();
        mgff::Frame frame;
        frame.sprite = sprite.get();
        std::string image;
        Check(mgff::BuildMgff({frame}, mgff::Options(), &image));
        for (const char* part : {"", "downbt", "downbtdown", "upbt", "upbtdown"})
            Check(fuzz::WriteFile(std::string("UIGame/UIQQ/scrollbar") + part + ".mgff",
                                  reinterpret_cast<const uint8_t*>(image.data()), image.size()));
        CChatDlg::s_strFilterFile = fuzz::Folder() + "/channel.dat";
        ekCreateRegistry();
        ekGetRegistry()->RegisterObject(&font, "IWinFont");
        ekGetRegistry()->RegisterObject(&tasks, "ITaskMgr");
        const ekSize desktop{800, 600};
        const ekRect clip{0, 0, 800, 568};
        Check(windows.Init(nullptr, 1u << 22, 256, &desktop, &clip) == 1);
        Check(chat.Init(&client, &windows, nullptr, 800, 600) == 1);
    }
};

void CheckKept(CChatDlg& dlg) {
    const auto& lines = dlg.m_History.Lines();
    Check(lines.size() <= ChatHistory::kTotalLimit);
    for (int c = 0; c < kChatChannels; ++c) Check(dlg.m_History.CountOf(c) <= ChatHistory::kChannelLimit);
    for (const ChatHistory::Line& l : lines) {
        Check(l.channel >= 0 && l.channel < kChatChannels && l.channel != kChatUnusedChannel);
        Check(l.text.size() < kChatLineBuffer && l.text.size() > 9 && l.text[0] == '#');
        Check(GbkFitLength(l.text.data(), l.text.size(), l.text.size()) == l.text.size());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16))
        return 0;
    static Chat* world = new Chat();
    CUIChat& chat = world->chat;
    CChatDlg& dlg = *chat.ChatDlg();
    for (ChatTabFilter& t : dlg.m_Tabs) t.flags.assign(kChatChannels, ChatTabFilter::kUnset);
    dlg.m_History.Clear();
    for (size_t at = 0; at + 1 < size;) {
        const uint8_t head = data[at], n = data[at + 1];
        if (head > 0xF0) {
            if (at + 2 < size)
                dlg.m_Tabs[(n >> 4) % kChatTabs].flags[size_t(n & 0xF) % kChatChannels] = int(data[at + 2] % 3) - 1;
            at += 3;
            continue;
        }
        at += 2;
        const size_t length = n < size - at ? n : size - at;
        // A long text now and then: the cut of the line buffer.
        std::string text(reinterpret_cast<const char*>(data + at), length);
        if (head & 0x80)
            text = std::string(5140 - length % 16, char(0xB0)) + text;
        at += length;
        chat.AddChannelMessage(text.c_str(), int(head % 13) - 1);
    }
    CheckKept(dlg);
    for (int t = 0; t < kChatTabs; ++t) {
        dlg.m_pTab->SelectTab(t);
        chat.RefreshOutput();
    }
    dlg.m_pTab->SelectTab(0);
    return 0;
}
