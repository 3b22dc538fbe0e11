// The login scene in the game-step controller on the real event manager:
// a log-in typed as the player types it switches to the role selection,
// which is entered first and then handed the account block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "client/login/LoginAccountBlock.h"
#include "client/login/clGameLoginRender.h"
#include "platform/window/WinMessage.h"
#include "tests/client/app/GameStepFixture.h"
#include "tools/testserver/TestGameServer.h"

namespace {

class LoginHandOverTest : public gstest::GameStepFixture {
protected:
    LoginHandOverTest() { EXPECT_TRUE(server.Start()); }
    std::string ExtraConfig() const override {
        return "[NET]\r\nserverip = 127.0.0.1\r\nserverport = " + std::to_string(server.Port()) + "\r\n";
    }
    void ChooseParts(GameStepParts& parts) override {
        parts.login = std::make_unique<clGameLoginRender>();
        // The role selection copies the block while (7, 200) is handled.
        roleSel->onSubscribed = [this](const ekEvent& e) {
            if (e.eventClass != kEventRoleSel || e.code != 200)
                return;
            std::memcpy(&block, reinterpret_cast<const LoginAccountBlock*>(e.param), sizeof block);
            gstest::Trace().push_back(std::string("block ") + block.account);
        };
    }
    void Type(const char* text) {
        for (const char* p = text; *p; ++p)
            step->m_UIMgr.DispatchWinMessage(nullptr, platform::kWmChar, uint8_t(*p), 1);
    }
    void Key(uint32_t code) {
        logic->PostEvent(kEventKeyboard, code, intptr_t(code), 0, nullptr);
        logic->Update(0);
    }

    testserver::TestGameServer server{testserver::Script{}, 10000};
    LoginAccountBlock block{};
};

TEST_F(LoginHandOverTest, TypedLogInSwitchesToTheRoleSelectionWithTheBlock) {
    StartAtLogin();
    Key(kInputKeyDown | 0x1C);  // past the logo
    Type("hero\rpw12\r");       // the account, Enter, the password, Enter
    logic->Update(0);           // the log-in event, then the switch and the hand-over
    EXPECT_EQ(kStepRoleSel, step->GetCurrentStep());
    const std::vector<std::string>& trace = gstest::Trace();
    const auto entered = std::find(trace.begin(), trace.end(), "RoleSel.Enter 0");
    ASSERT_NE(trace.end(), entered);
    EXPECT_NE(trace.end(), std::find(entered, trace.end(), "block hero")) << "entered first, then handed the block";
    EXPECT_STREQ("pw12", block.password);
    ASSERT_TRUE(server.WaitForRecords(1, 5000));
    EXPECT_EQ(std::string("\0\x05\x05hero\0pw12\0", 13), server.Received()[0].bytes);
    EXPECT_FALSE(step->m_UIMgr.FindWindow("LoginDlg")->IsVisible()) << "the login scene was left";
}

}  // namespace
