// The login scene in the game-step controller on the real event manager:
// a log-in typed as the player types it switches to the role selection,
// which is entered first and then handed the account block.
#include <gtest/gtest.h>

#include <cstring>

#include "client/shell/LoginAccountBlock.h"
#include "client/shell/clGameLoginRender.h"
#include "platform/window/WinMessage.h"
#include "tests/client/shell/GameStepFixture.h"
#include "tools/testserver/TestGameServer.h"

namespace {

// The role selection as far as the hand-over goes: it notes being entered
// and copies the block of (7, 200), as the real scene does.
class RoleRecorder final : public IGameScene, public IVideoTask, public IEventHandle {
public:
    IVideoTask* GetRenderSink() override { return this; }
    IEventHandle* GetEventHandle() override { return this; }
    int Init(ITaskMgr*, const SceneContext&) override { return 1; }
    void Enter(int) override { notes.push_back("Enter"); }
    void Leave(int) override {}
    void ReleaseScene() override {}
    int AddRef() override { return ++refs; }
    int Release() override { return --refs; }
    int GetRefCount() override { return refs; }
    int GetVersion() override { return 1; }
    IEngineObject* QueryInterface(int, int) override { return nullptr; }
    void Render(ekPixelBuffer*, int, int) override {}
    int OnEvent(uint32_t, uint32_t, intptr_t, int) override { return 0; }
    int OnSubscribedEvent(const ekEvent* e) override {
        if (e->eventClass == kEventRoleSel && e->code == 200) {
            std::memcpy(&block, reinterpret_cast<const LoginAccountBlock*>(e->param), sizeof block);
            notes.push_back(std::string("block ") + block.account);
        }
        return 0;
    }

    std::vector<std::string> notes;
    LoginAccountBlock block{};
    int refs = 1;
};

class LoginHandOverTest : public gstest::GameStepFixture {
protected:
    LoginHandOverTest() { EXPECT_TRUE(server.Start()); }
    std::string ExtraConfig() const override {
        return "[NET]\r\nserverip = 127.0.0.1\r\nserverport = " + std::to_string(server.Port()) + "\r\n";
    }
    void ChooseParts(GameStepParts& parts) override {
        parts.login = std::make_unique<clGameLoginRender>();
        auto recorder = std::make_unique<RoleRecorder>();
        role = recorder.get();
        parts.roleSel = std::move(recorder);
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
    RoleRecorder* role = nullptr;
};

TEST_F(LoginHandOverTest, TypedLogInSwitchesToTheRoleSelectionWithTheBlock) {
    StartAtLogin();
    Key(kInputKeyDown | 0x1C);  // past the logo
    Type("hero\rpw12\r");       // the account, Enter, the password, Enter
    logic->Update(0);           // the log-in event, then the switch and the hand-over
    EXPECT_EQ(GameStep::kStepRoleSel, step->GetCurrentStep());
    EXPECT_EQ((std::vector<std::string>{"Enter", "block hero"}), role->notes);
    EXPECT_STREQ("pw12", role->block.password);
    ASSERT_TRUE(server.WaitForRecords(1, 5000));
    EXPECT_EQ(std::string("\0\x05\x05hero\0pw12\0", 13), server.Received()[0].bytes);
    EXPECT_FALSE(step->m_UIMgr.FindWindow("LoginDlg")->IsVisible()) << "the login scene was left";
}

}  // namespace
