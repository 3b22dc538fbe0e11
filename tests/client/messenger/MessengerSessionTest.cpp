// The session on loopback against a silent test server: the connection by
// "config.ini" (directly or through a proxy), the login and the records
// the session sends, the poll, the away status and the keys it takes.
#include <gtest/gtest.h>

#include <string>

#include "client/messenger/MessengerRecords.h"
#include "platform/window/HeldKeys.h"
#include "ui/controls/wsMultiEdit.h"
#include "tests/client/messenger/MessengerFixture.h"
#include "tools/testserver/MessengerScript.h"
#include "tools/testserver/ProxyFakes.h"

namespace {

using messengertest::MessengerFixture;
using messengertest::Name17;

class MessengerSessionTest : public MessengerFixture {};

// Pins the whole 80-byte login record: the id in the first four bytes, low byte first, the name
// from offset 4, the account from 21, the password from 38 and the value 3 at offset 72.
// HoldsPassword() is read right after LogIn, so the session must have dropped its copy by the time
// the login has gone.
TEST_F(MessengerSessionTest, TheLoginCarriesIdNameAccountAndPasswordAndThePasswordIsThenWiped) {
    ASSERT_NO_FATAL_FAILURE(StartServer());
    ektest::ReportCapture log;
    // 20 characters: the first 17 fill offsets 21 to 37, no terminator.
    LogIn("abcdefghijklmnopqrst", "pw12");
    EXPECT_EQ(1, session->IsConnected());
    EXPECT_FALSE(session->HoldsPassword());
    const testserver::Record login = Last(0xF001, 1);
    ASSERT_EQ(80u, login.bytes.size());
    // Starting from 80 zeros makes the final comparison cover the padding too, so a stray byte
    // after a short field fails the test.
    std::string expected(80, '\0');
    expected[0] = char(0xE9), expected[1] = 0x03;  // 1001
    expected.replace(4, 4, "Hero");
    // The account takes 17 of its 20 characters and ends at 37, directly before the password at
    // 38. With no zero in between, a reader must go by the field width.
    expected.replace(21, 17, "abcdefghijklmnopq");
    expected.replace(38, 4, "pw12");
    expected[72] = 3;
    EXPECT_EQ(expected, login.bytes);
    EXPECT_TRUE(log.has("连接OVA服务器:127.0.0.1,port:[" + std::to_string(server->Port()) + "]"));
    // The connection is logged, but no captured line may contain the password.
    for (const std::string& line : log.lines())
        EXPECT_EQ(std::string::npos, line.find("pw12")) << line;
}

// Silence can't be waited for, so the test sends a status afterwards. A login sent during LogIn
// would arrive ahead of it and be records[0]; finding 0xF005 there shows that none went.
TEST_F(MessengerSessionTest, WithoutAnAccountNoLoginGoes) {
    ASSERT_NO_FATAL_FAILURE(StartServer());
    LogIn("", "pw12");
    EXPECT_EQ(1, session->IsConnected());
    session->SetStatus(4);  // something that does go
    const auto records = Received(1);
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(0xF005, records[0].type);
}

// A port of 0 and a missing port both fall back to 8485, while a missing IP ends in the failure
// line even though a port is given. In all three cases the session stays enabled, so being enabled
// says nothing about being connected.
TEST_F(MessengerSessionTest, TheServerIsNamedBySectionQQ) {
    const struct {
        std::string config;
        const char* line;
    } cases[] = {
        {"[QQ]\r\nIP = 127.0.0.1\r\nPORT = 0\r\n", "port:[8485]"},
        {"[QQ]\r\nIP = 127.0.0.1\r\n", "port:[8485]"},
        {"[QQ]\r\nPORT = 9\r\n", "OVA Try ReConnect Failed!"},
    };
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(PublishConfig(c.config));
        ektest::ReportCapture log;
        // A new session for each configuration, made after the file is published and the log
        // capture has begun, keeps one case's state out of the next.
        session = std::make_unique<CMessengerSession>();
        session->Connect("Hero", 1);
        EXPECT_TRUE(log.has(c.line)) << c.config;
        EXPECT_EQ(1, session->IsEnabled());
    }
}

// The login must reach the server through exactly one tunnel, and the CONNECT request must name
// the messenger server, not the proxy's own port.
TEST_F(MessengerSessionTest, AConfiguredProxyCarriesTheMessengerAsItCarriesTheGame) {
    testserver::HttpProxyFake proxy(testserver::ProxyOptions{});
    ASSERT_TRUE(proxy.Start());
    // The proxy is started first because its port number goes into the configuration text.
    ASSERT_NO_FATAL_FAILURE(StartServer({}, "[PROXY]\r\nproxytype = HTTP\r\nproxyaddr = 127.0.0.1\r\nproxyport = " +
                                                std::to_string(proxy.Port()) + "\r\n"));
    LogIn();
    EXPECT_EQ(1, session->IsConnected());
    EXPECT_EQ(0xF001, Last(0xF001, 1).type);
    EXPECT_EQ(1, proxy.Tunnels());
    ASSERT_FALSE(proxy.Handshake().empty());
    EXPECT_EQ(0u, proxy.Handshake()[0].find("CONNECT 127.0.0.1:" + std::to_string(server->Port())));
}

// Checks how over-long input is handled: message text is cut to 1024 bytes, while a blacklist name
// of 17 bytes is refused with 0 and sends nothing.
TEST_F(MessengerSessionTest, RecordsKeepTheirFieldsWithinTheirWidths) {
    ASSERT_NO_FATAL_FAILURE(StartServer());
    LogIn();
    // A text of 1500 bytes goes as 1024 in a record of 1080.
    ASSERT_EQ(1, session->SendText(std::string(1500, 'x'), "Ann"));
    // 17 bytes: nothing; 16: the zero at 16 ends it.
    EXPECT_EQ(0, session->SendAddBlack(std::string(17, 'b')));
    EXPECT_EQ(1, session->SendAddBlack(std::string(16, 'b')));
    session->SendAddFriendAnswer("Bob", 2);
    // Four records: the login, the message, the one accepted blacklist request and the friend
    // answer. The refused name adds none, so the indexes below start at 1 for the message.
    const auto records = Received(4);
    ASSERT_EQ(4u, records.size());
    const std::string& message = records[1].bytes;
    EXPECT_EQ(0xF020, records[1].type);
    ASSERT_EQ(1080u, message.size());
    EXPECT_EQ(Name17("Ann"), message.substr(25, 17));
    EXPECT_EQ(0, message[42]);
    // The text length 1024 is 0x0400, stored low byte first as 00 04. The explicit size 2 is
    // needed because the literal begins with a zero byte.
    EXPECT_EQ(std::string("\x00\x04", 2), message.substr(50, 2));
    EXPECT_EQ(std::string(1024, 'x'), message.substr(52, 1024));
    // 52 bytes before the text, 1024 of text and these 4 zeros make up the 1080.
    EXPECT_EQ(std::string(4, '\0'), message.substr(1076));
    EXPECT_EQ(0xF031, records[2].type);
    EXPECT_EQ(std::string(16, 'b') + std::string(8, '\0'), records[2].bytes);
    const std::string& answer = records[3].bytes;
    EXPECT_EQ(0xF015, records[3].type);
    ASSERT_EQ(116u, answer.size());
    EXPECT_EQ(Name17("Hero"), answer.substr(8, 17));
    EXPECT_EQ(Name17("Bob"), answer.substr(25, 17));
    EXPECT_EQ(2, answer[42]);
    // The answer value sits at 42, after the two 17-byte names at 8 and 25; the remaining 73 bytes
    // up to 116 must be zero.
    EXPECT_EQ(std::string(73, '\0'), answer.substr(43));
}

// Both replies to the login are queued before the first Poll. That call may apply the status and
// head image but must leave the second packet, whose notice shows up after the next Poll.
TEST_F(MessengerSessionTest, PollTakesOnePacketAtMost) {
    testserver::Script script;
    script.answers[0xF001] = testserver::ReplyWith({{0xE001, std::string("\x01\x07", 2)}, {0xE015, std::string(3, '\0')}});
    ASSERT_NO_FATAL_FAILURE(StartServer(script));
    LogIn();
    // Without this wait the second packet might not have arrived yet, and the first Poll would
    // pass without proving that it stops after one.
    ASSERT_TRUE(ektest::WaitFor([&] { return session->GetClient().GetPool().GetUsedCount() >= 2; }, 3000));
    session->Poll();
    EXPECT_EQ(5, session->GetStatus());
    EXPECT_EQ(7, session->GetHeadImageIndex());
    EXPECT_TRUE(Notices().empty());
    session->Poll();
    EXPECT_EQ(std::vector<std::string>{"STR_Q_SETREMARK_FAILED"}, Notices());
}

// Online, with the input filter's clock where the test put it.
class MessengerIdleTest : public MessengerFixture {
protected:
    // Brings the session online and gives it one input at the current clock, so the tests can
    // count idle time from here.
    void SetUp() override {
        MessengerFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartServer());
        LogIn();
        Packet(0xE001, std::string("\x01\x03", 2));  // online
        Input(platform::MessageType::kMouseMove);
        // Kept as the index of the first record a test itself causes; waiting for all three stops
        // a late set-up record from being counted as the test's own.
        first = Received(3).size();  // the login, the remark query, the list request
    }
    // Returns the session's verdict: 1 when it takes the event, 0 when the event goes on to
    // others.
    int Input(platform::MessageType type, int scan = 0) {
        platform::Message m;
        m.type = type;
        m.scanCode = scan;
        return session->OnInputEvent(m);
    }
    // The statuses the session sent since the set-up, once there are n.
    std::vector<int> Statuses(size_t n) {
        std::vector<int> out;
        const auto records = Received(first + n);
        // Skips the set-up records. In a status record the 17-byte name comes first, so the status
        // is byte 17. Other record types count towards the n waited for but aren't returned.
        for (size_t i = first; i < records.size(); ++i)
            if (records[i].type == 0xF005)
                out.push_back(records[i].bytes[17]);
        return out;
    }
    size_t first = 0;
};

TEST_F(MessengerIdleTest, IdleGoesAwayOnceAndTheNextKeyOrMoveComesBack) {
    // Exactly kAwayAfterMs of idleness still counts as present; the single millisecond added below
    // tips it over.
    Advance(CMessengerSession::kAwayAfterMs);
    session->Poll();
    EXPECT_EQ(5, session->GetStatus());
    Advance(1);
    session->Poll();
    // A second Poll while already away must not send the status again, or an extra 3 would show up
    // in the list at the end.
    session->Poll();
    EXPECT_EQ(3, session->GetStatus());
    // A click is no movement.
    Input(platform::MessageType::kMouseDown);
    EXPECT_EQ(3, session->GetStatus());
    Input(platform::MessageType::kKeyDown, 0x1E);
    EXPECT_EQ(5, session->GetStatus());
    Advance(CMessengerSession::kAwayAfterMs + 1);
    session->Poll();
    Input(platform::MessageType::kMouseMove);
    // Two rounds: 3 from the idle poll and 5 from the key, then 3 again and 5 from the mouse move.
    // The click between them sent nothing.
    EXPECT_EQ((std::vector<int>{3, 5, 3, 5}), Statuses(4));
    for (const auto& r : server->Received()) {
        if (r.type == 0xF005) {
            EXPECT_EQ(Name17("Hero") + std::string(1, r.bytes[17]), r.bytes);
        }
    }
}

// Stands in for the real keyboard by reporting Ctrl, scan code 0x1D, as held, so a plain key-down
// of Z reads as Ctrl+Z.
bool CtrlHeld(uint8_t scan) { return scan == 0x1D; }

TEST_F(MessengerIdleTest, CtrlZOpensTheLatestChatAndWithoutOneTheKeyGoesOn) {
    const platform::HeldKeyHook before = platform::SetHeldKeyHook(&CtrlHeld);
    ASSERT_EQ(1, session->Init(&mgr(), nullptr));
    EXPECT_EQ(0, Input(platform::MessageType::kKeyDown, 0x2C));
    Packet(0xF020, testserver::MessengerMessageRecord("Ann", "Hero", 0, "hi").bytes);
    ASSERT_EQ("Ann", session->GetCurrentPartner());
    // Hidden first, so that finding it visible afterwards proves the key brought it up.
    mgr().ShowWindow(session->ChatDialogs()[0], 0);
    EXPECT_EQ(1, Input(platform::MessageType::kKeyDown, 0x2C));
    EXPECT_EQ(1, wsIsWindowVisible(session->ChatDialogs()[0]));
    // Disabled, the session takes no key.
    session->SetInGame(0);
    EXPECT_EQ(0, Input(platform::MessageType::kKeyDown, 0x2C));
    // The hook is shared by the whole program; left in place, it would make later tests see Ctrl
    // as held.
    platform::SetHeldKeyHook(before);
}

// The limit is 16 bytes: 17 returns 0 and creates no dialog, 16 returns 1 and creates a visible
// one with the focus in its input.
TEST_F(MessengerIdleTest, ChatsOpenOnlyForNamesOfSixteenBytes) {
    ASSERT_EQ(1, session->Init(&mgr(), nullptr));
    EXPECT_EQ(0, session->OpenChat(std::string(17, 'n').c_str()));
    EXPECT_TRUE(session->ChatDialogs().empty());
    EXPECT_EQ(1, session->OpenChat(std::string(16, 'n').c_str()));
    ASSERT_EQ(1u, session->ChatDialogs().size());
    UIQChatDialog* chat = session->ChatDialogs()[0];
    EXPECT_TRUE(wsIsWindowVisible(chat));
    ASSERT_NE(nullptr, chat->m_pInput);
    EXPECT_EQ(1, chat->m_pInput->m_bFocus) << "its input takes the keys";
    // A name that is no contact becomes a temporary one, and its details
    // are asked for.
    ASSERT_EQ(1u, session->Strangers().size());
    EXPECT_EQ(153, session->Strangers()[0]->relation);
    const testserver::Record asked = Last(0xF060, first + 1);
    EXPECT_EQ(std::string(16, 'n') + std::string(8, '\0'), asked.bytes);
}

// Follows the password through the ways it can end without a login: ResetAll, which clears the
// account too, and Logout after a connection that never came about.
TEST_F(MessengerSessionTest, ThePasswordIsHeldOnlyUntilTheLoginOrAReset) {
    session->SetLoginInfo("acct", "pw12", 0);
    EXPECT_TRUE(session->HoldsPassword());
    session->ResetAll();
    EXPECT_FALSE(session->HoldsPassword());
    EXPECT_EQ("", session->GetAccount());
    // Without a server the login never goes; the password is kept for it.
    session->SetLoginInfo("acct", "pw12", 0);
    session->Connect("Hero", 1);
    EXPECT_TRUE(session->HoldsPassword());
    session->Logout();
    EXPECT_FALSE(session->HoldsPassword());
}

// Logout resets status, account and head image, but still sends one last status record.
TEST_F(MessengerIdleTest, LogoutSendsOfflineWithoutANameAndDisables) {
    session->Logout();
    EXPECT_EQ(0, session->GetStatus());
    EXPECT_EQ(0, session->IsEnabled());
    EXPECT_EQ(0, session->IsConnected());
    EXPECT_EQ("", session->GetAccount());
    EXPECT_EQ(0xFFFF, session->GetHeadImageIndex());
    const testserver::Record status = Last(0xF005, first + 1);
    // 17 zero bytes where the name would be, then status 0. Other status records carry "Hero"
    // here, so the name is expected to be empty in this one.
    EXPECT_EQ(std::string(18, '\0'), status.bytes);
    // Already offline when the connection closes: no notice.
    EXPECT_TRUE(Notices().empty());
    EXPECT_EQ(0, Input(platform::MessageType::kKeyDown, 0x2C));
}

}  // namespace
