// A messenger session over a headless window manager, with the string
// table's messenger texts (each its own key; the formats show their
// arguments after the key), a chat that keeps the lines posted to it and,
// when a test asks, a messenger server of the test server's on loopback
// named by "config.ini".
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/messenger/CMessengerSession.h"
#include "client/messenger/MessengerWindows.h"
#include "client/shell/core/GamePointers.h"
#include "client/shell/core/IChatChannels.h"
#include "client/shell/text/GameStringSlots.h"
#include "tests/client/shell/ShellUiFixture.h"
#include "tests/support/ReportCapture.h"
#include "tests/support/WaitFor.h"
#include "tools/testserver/TestGameServer.h"

namespace messengertest {

struct ChatLines : IChatChannels {
    void AddChannelMessage(const char* text, int channel) override { lines.emplace_back(channel, text); }
    std::vector<std::pair<int, std::string>> lines;
};

inline std::string TableText() {
    std::string table;
    for (const char* key : shelltest::kKeys)
        table += std::string(key) + "=" + key + "\r\n";
    for (const GameStringSlotEntry& e : kGameStringSlots) {
        const std::string key = e.key;
        if (key.rfind("STR_Q_", 0) != 0 && key.rfind("FMT_Q_", 0) != 0 && key != "STR_FIND_GM_TIP")
            continue;
        std::string text = key;
        if (key == "STR_Q_STAT" || key == "FMT_Q_FRIEND_MSG_SS" || key == "FMT_Q_FRIEND_SMSMSG_SS" ||
            key == "STR_Q_BOARDINFO")
            text += " %s|%s";
        else if (key == "STR_Q_SERVERINFO" || key == "STR_Q_SERVERINFO2" || key == "STR_Q_ADD_TIP" ||
                 key == "STR_Q_DENY_TIP" || key == "STR_Q_REQ_ADD" || key.find("_ERR") != std::string::npos || key.find("SEND_") != std::string::npos)
            text += " %s";
        table += key + "=" + text + "\r\n";
    }
    return table;
}

class MessengerFixture : public shelltest::ShellUiFixture {
protected:
    void SetUp() override {
        ShellUiFixture::SetUp();
        // The table loads at the program's first lookup, in the first test.
        dir().write("ResLib/gamestring.txt", TableText());
        // The friend list's and the chat list's scroll bars need theirs.
        for (const char* part : {"", "downbt", "downbtdown", "upbt", "upbtdown"})
            ImageAt(std::string("UIGame/UIQQ/scrollbar") + part + ".mgff", std::string("sb") + part, 15, 10,
                    uitest::kCyan);
        g_pChatChannels = &chat;
        session = std::make_unique<CMessengerSession>();
    }
    void TearDown() override {
        session.reset();
        if (g_pChatChannels == &chat)
            g_pChatChannels = nullptr;
        if (server)
            server->Stop();
        ShellUiFixture::TearDown();
    }

    // Starts the server and names it in "config.ini" with the extra lines.
    void StartServer(testserver::Script script = {}, const std::string& extra = "") {
        server = std::make_unique<testserver::TestGameServer>(std::move(script), 20000);
        ASSERT_TRUE(server->Start());
        ASSERT_NO_FATAL_FAILURE(
            PublishConfig("[QQ]\r\nIP = 127.0.0.1\r\nPORT = " + std::to_string(server->Port()) + "\r\n" + extra));
    }
    // Logs in as "Hero" (id 1001) with the account; the server has the login.
    void LogIn(const char* account = "acct", const char* password = "pw12") {
        session->SetLoginInfo(account, password, 0);
        session->Connect("Hero", 1001);
    }
    // The records the server received once there are count of them.
    std::vector<testserver::Record> Received(size_t count) {
        EXPECT_TRUE(server->WaitForRecords(count, 3000)) << "have " << server->Received().size();
        return server->Received();
    }
    // The latest record of the type the server received, after waiting for count records.
    testserver::Record Last(uint16_t type, size_t count) {
        testserver::Record found;
        for (const auto& r : Received(count))
            if (r.type == type)
                found = r;
        return found;
    }
    // A packet as the server sends it.
    void Packet(uint16_t type, const std::string& bytes) {
        session->OnPacket(type, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    }
    std::vector<std::string> Notices() {
        std::vector<std::string> texts;
        if (wsMessageBoxDlg* box = wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kNoticeBox))
            for (const auto& n : box->GetNotices())
                texts.push_back(n.text);
        return texts;
    }

    ChatLines chat;
    std::unique_ptr<testserver::TestGameServer> server;
    std::unique_ptr<CMessengerSession> session;
};

// A name field of 17 bytes as the records carry it.
inline std::string Name17(const std::string& name) {
    std::string b(17, '\0');
    b.replace(0, std::min<size_t>(name.size(), 17), name.substr(0, 17));
    return b;
}

}  // namespace messengertest
