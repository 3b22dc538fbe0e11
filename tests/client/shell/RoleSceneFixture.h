// The role-selection scene on a headless desktop, logged in to the test
// server's role script as the login scene leaves it: the game client
// connected and the log-in record sent, the scene entered and handed the
// account block ("hero", "pw12"). The server's answers arrive while frames
// are drawn (Frame, PumpUntil); records can also be fed to the client as if
// they had arrived (Feed). Input reaches the scene as the event manager
// hands it over (Event, ClickOn); Deliver passes on what the scene posted
// for its own events. The string table holds the role texts, the counts
// and the formats in forms a test can read back.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/ekRegistry.h"
#include "client/shell/core/IGameResources.h"
#include "client/shell/core/MessengerAccess.h"
#include "tests/support/client/RecordingMessenger.h"
#include "client/login/LoginRecord.h"
#include "client/shell/net/CKelGameClient.h"
#include "client/role/RoleSlotCtrl.h"
#include "client/role/UIRoleSelectDlg.h"
#include "client/role/clGameRoleSelRender.h"
#include "client/shell/net/PacketTypes.h"
#include "engine/image/ekCursor.h"
#include "tests/client/shell/FakeTasks.h"
#include "tests/client/shell/LoginSceneFixture.h"
#include "tests/client/shell/ShellUiFixture.h"
#include "tools/testserver/RoleScript.h"
#include "tools/testserver/ServerFrames.h"
#include "ui/controls/wsButton.h"

namespace roletest {

// The role scene's texts beyond the login's: keys read as themselves, the
// formats as short English.
inline std::string RoleStringTable() {
    std::string table;
    for (const char* key : shelltest::kKeys)
        table += std::string(key) + "=" + key + "\r\n";
    // Keys read as themselves; the formats and professions come after and
    // take their place.
    for (const char* key : shelltest::kRoleKeys)
        table += std::string(key) + "=" + key + "\r\n";
    table += "STR_ROLE_DELINFO1=%d d %d h\r\nSTR_ROLE_DELINFO2=%d h\r\nSTR_ROLE_DELINFO3=%d min\r\n";
    table += "STR_FORMAT_ID=ID %I64d\r\nSTR_FORMAT_LEVEL=Lv %d\r\n";
    for (int i = 1; i <= 20; ++i)
        table += "STR_PRO_ID" + std::to_string(i) + "=Pro" + std::to_string(i) + "\r\n";
    return table;
}

class RoleSceneFixture : public shelltest::ShellUiFixture {
protected:
    // The server's roles and answers; tests change them by overriding.
    virtual testserver::RoleSettings Settings() const {
        testserver::RoleSettings s;
        s.roles = testserver::SampleRoles(2);
        return s;
    }
    virtual std::string Config() const {
        return "[NET]\r\nserverip = 127.0.0.1\r\nserverport = " + std::to_string(server->Port()) + "\r\n";
    }

    void SetUp() override {
        ShellUiFixture::SetUp();
        dir().write("ResLib/gamestring.txt", RoleStringTable());
        roles = std::make_unique<testserver::RoleScript>(Settings());
        roles->Install(&script);
        server = std::make_unique<testserver::TestGameServer>(script, 10000);
        ASSERT_TRUE(server->Start());
        ASSERT_NO_FATAL_FAILURE(PublishConfig(Config()));
        ekGetRegistry()->RegisterObject(&audio, "IAudio");
        GetRecordingMessenger().Clear();
        PutImage("UIGame/UILogin/登录界面bg800", 800, 600, kBackground);
        PutImage("UIGame/UIRoleSelectDlg/选择角色(normal)", 219, 143, kSlotColour);
        PutImage("UIGame/UIRoleSelectDlg/选择角色(distable)", 219, 143, kFreeSlotColour);
        PutImage("UIGame/UIRestoreRole/被删除遮罩", 199, 123, kDeletedColour);
        PutImage("UIGame/UILockAccount/解锁(normal)", 70, 33, kUnlockColour);
        PutImage("UIGame/UILockAccount/Quit(normal)", 70, 33, kQuitColour);
        scene = std::make_unique<clGameRoleSelRender>();
        ASSERT_EQ(1, scene->Init(&tasks, SceneContext{&mgr(), &resources, &client}));
        select = scene->GetRoleSelect().GetSelectDlg();
        ASSERT_NE(nullptr, select);
        LogIn();
    }
    void TearDown() override {
        scene.reset();
        client.Close();
        if (server)
            server->Stop();
        ShellUiFixture::TearDown();
    }

    // As the login scene leaves it: connected, the log-in sent, the step
    // switched and the account handed over; then the answer is waited for.
    void LogIn() {
        ASSERT_EQ(1, client.Connect("127.0.0.1", server->Port()));
        LoginAccountBlock block{};
        SetBlockText(block.account, "hero");
        SetBlockText(block.password, "pw12");
        unsigned char record[kLoginRecordMax];
        const int length = BuildLoginRecord(block, record, sizeof record);
        ASSERT_EQ(1, client.SendPacket(record, PacketType::KELGP_C_TYPE_LOGIN, length));
        scene->Enter(1);
        const ekEvent handOver{kEventRoleSel, 200, reinterpret_cast<intptr_t>(&block), 0, nullptr};
        scene->OnSubscribedEvent(&handOver);
        WipeBlockPassword(block);
        ASSERT_TRUE(PumpUntil([&] { return scene->GetPacketsTaken() == 1; })) << "the server's answer";
    }

    // One frame of the scene, which also takes the packets waiting.
    void Frame(int delta = 16) { scene->Render(frame(), 0, delta); }
    // Frames until done, within five seconds.
    bool PumpUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            Frame(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Frames until the scene has taken count more packets.
    bool Answered(unsigned count = 1) {
        const unsigned until = scene->GetPacketsTaken() + count;
        return PumpUntil([&] { return scene->GetPacketsTaken() >= until; });
    }
    // A server record as if it had just arrived, then a frame.
    void Feed(uint16_t type, const std::string& record) {
        const std::string frameBytes = testserver::EncodeFrame(type, record);
        ASSERT_EQ(1, client.OnReceive(reinterpret_cast<const unsigned char*>(frameBytes.data()),
                                      int(frameBytes.size())));
        Frame();
    }
    static std::string U32(uint32_t v) {
        std::string s;
        for (int i = 0; i < 4; ++i)
            s.push_back(char(uint8_t(v >> (8 * i))));
        return s;
    }

    // An input event as the event manager gives it to the scene.
    void Event(uint32_t eventClass, uint32_t code, intptr_t param, int flags = 0) {
        if (scene->OnEvent(eventClass, code, param, flags) == 1)
            return;
        const ekEvent e{eventClass, code, param, flags, nullptr};
        scene->OnSubscribedEvent(&e);
    }
    void SceneKey(uint32_t code) { Event(kEventKeyboard, code, intptr_t(code)); }
    void ClickOn(wsControl* c, uint32_t down = kLButtonDown, uint32_t up = kLButtonUp) {
        ASSERT_NE(nullptr, c);
        const ekRect& r = c->m_tWndRect;
        const intptr_t at = intptr_t(wsPackPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        Event(kEventMouse, kMouseMoved, at);
        Event(kEventMouse, down, at);
        if (up)
            Event(kEventMouse, up, at);
    }
    // Passes on what the scene posted for its own events (class 7).
    void Deliver() {
        for (; m_nDelivered < tasks.logic.posted.size(); ++m_nDelivered) {
            const ekEvent e = tasks.logic.posted[m_nDelivered];
            if (e.eventClass == kEventRoleSel)
                scene->OnSubscribedEvent(&e);
        }
    }
    // (class, code, param) of what was posted since the last call.
    std::vector<std::vector<intptr_t>> TakePosted() {
        std::vector<std::vector<intptr_t>> out;
        for (; m_nTaken < tasks.logic.posted.size(); ++m_nTaken) {
            const ekEvent& e = tasks.logic.posted[m_nTaken];
            out.push_back({intptr_t(e.eventClass), intptr_t(e.code), e.param});
        }
        return out;
    }

    RoleSlotCtrl* Slot(int k) const { return select->GetSlot(k); }
    std::vector<int> EnabledSlots() const {
        std::vector<int> out;
        for (int k = 0; k < UIRoleSelectDlg::kSlots; ++k)
            out.push_back(Slot(k)->m_bEnabled);
        return out;
    }
    // "Create", "Delete", "ok" enabled.
    std::vector<int> Buttons() const {
        return {select->m_pCreate->m_bEnabled, select->m_pDelete->m_bEnabled, select->m_pOk->m_bEnabled};
    }
    UIRoleSelect& Set() { return scene->GetRoleSelect(); }

    static constexpr uint16_t kBackground = 0x1082;
    static constexpr uint16_t kSlotColour = 0x2945;
    static constexpr uint16_t kFreeSlotColour = 0x4208;
    static constexpr uint16_t kDeletedColour = 0x4000;
    static constexpr uint16_t kUnlockColour = 0x05E0;
    static constexpr uint16_t kQuitColour = 0x780F;

    testserver::Script script;
    std::unique_ptr<testserver::RoleScript> roles;
    std::unique_ptr<testserver::TestGameServer> server;
    CKelGameClient client{64, 5, 4096, 4096};
    shelltest::RecordingAudio audio;
    shelltest::SceneResources resources;
    shelltest::FakeTaskMgr tasks;
    std::unique_ptr<clGameRoleSelRender> scene;
    UIRoleSelectDlg* select = nullptr;

private:
    size_t m_nDelivered = 0;
    size_t m_nTaken = 0;
};

}  // namespace roletest
