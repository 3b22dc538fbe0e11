// The window-system fixture with what the login and role dialogs need
// besides: a string table whose texts are their own keys, the shared
// message and notice boxes, and a word filter with one masked word, "bad".
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "base/ekRegistry.h"
#include "client/shell/text/CWordFilter.h"
#include "engine/core/ekSysConfig.h"
#include "platform/window/WinMessage.h"
#include "tests/support/ui/UiFixture.h"
#include "ui/dialogs/wsMessageBoxDlg.h"

namespace shelltest {

// Every key the login and role dialogs show; the table is read once per
// program, so every test writes the same one.
inline const char* const kKeys[] = {
    "STR_LOGIN_TIP",        "STR_LOGIN_PASSWD_TIP", "STR_CAPS_TIP",      "STR_LOGIN_PASSWD_ERR_TIP",
    "STR_CAPS_TIP1",        "STR_CAPS_TIP2",        "STR_READ_CONF_FAILED", "STR_CONN_FAILED",
    "STR_LOGIN_FAILED",     "STR_NAME_NULL",        "STR_NAME_SHORT",    "STR_NAME_NULL2",
    "STR_NAME_INVALID2",    "STR_NAME_EXISTS",      "STR_NAME_INVALID",
};

// The keys the role selection shows besides, formats included.
inline const char* const kRoleKeys[] = {
    "STR_LOGIN_ERR",     "STR_LOGIN_ERR2",    "STR_LOGIN_ERR3",    "STR_LOGIN_ERR4",    "STR_LOGIN_ERR5",
    "STR_LOGIN_ERR6",    "STR_LOGIN_ERR7",    "STR_LOGIN_ERR8",    "STR_LOGIN_ERR9",    "STR_LOGIN_ERR10",
    "STR_LOGIN_ERR11",   "STR_LOGIN_ERR12",   "STR_LOGIN_ERR13",   "STR_LOGIN_ERR14",   "STR_LOGIN_ERR15",
    "STR_LOGIN_ERR17",   "STR_LOGIN_CONN_FAILED", "STR_ROLE_ERR1", "STR_ROLE_ERR2",     "STR_ROLE_ERR3",
    "STR_ROLE_ERR4",     "STR_ROLE_ERR5",     "STR_ROLE_ERR6",     "STR_ROLE_ERR7",     "STR_ROLE_ERR8",
    "STR_ROLE_ERR9",     "STR_ROLE_OTHERERR", "STR_ROLE_DELINFO0", "STR_ROLE_DELINFO1", "STR_ROLE_DELINFO2",
    "STR_ROLE_DELINFO3", "STR_ROLE_DELINFO4", "STR_FORMAT_ID",     "STR_FORMAT_LEVEL",
};

class ShellUiFixture : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        std::string table;
        for (const char* key : kKeys)
            table += std::string(key) + "=" + key + "\r\n";
        dir().write("ResLib/gamestring.txt", table);
        for (int i = 0; i < 3; ++i) {
            PutImage("UIGame/UIMessageBox/selectcell" + std::to_string(i), 242, 16, 0x3186);
            PutImage("UIGame/UIMessageBox/noselectcell" + std::to_string(i), 242, 16, 0x3186);
        }
        for (const char* name : {"oknormal", "okdown", "cancelnormal", "canceldown"})
            PutImage(std::string("UIGame/UIMessageBox/") + name, 42, 18, 0x0410);
        ASSERT_EQ(1, wsMessageBoxDlg::Init(&mgr()));
        static const char* const mask[] = {"bad", ""};
        static const char* const none[] = {""};
        GetWordFilter().Load({mask, none, none, none, none, none});
    }
    void TearDown() override {
        static const char* const none[] = {""};
        GetWordFilter().Load({none, none, none, none, none, none});
        UiFixture::TearDown();
    }

    // An image of one colour at a path under the folder ("/"-separated,
    // without ".mgff").
    void PutImage(const std::string& path, int w, int h, uint16_t colour) {
        const std::string name = "put" + std::to_string(m_nPut++);
        Image(name, w, h, colour);
        dir().write(path + ".mgff", dir().read("UIGame/test/" + name + ".mgff"));
    }

    // Writes "config.ini" and publishes it as "ISysConfig"; the registry
    // keeps it.
    void PublishConfig(const std::string& text) {
        dir().write("config.ini", text);
        config = new ekSysConfig;
        ASSERT_EQ(1, config->Open("config.ini", 1));
        ASSERT_EQ(1, config->Load());
        ekGetRegistry()->RegisterObject(config, "ISysConfig");
        config->Release();
    }

    // A left click in the middle of a control.
    void ClickControl(wsControl* c) {
        ASSERT_NE(nullptr, c);
        const ekRect& r = c->m_tWndRect;
        Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Character messages, as typing gives them to the active window.
    void Type(const char* text) {
        for (const char* p = text; *p; ++p)
            Message(platform::kWmChar, uint8_t(*p), 1);
    }

    // The notices queued in the notice box: text and user value.
    std::vector<std::pair<std::string, int>> Notices() const {
        std::vector<std::pair<std::string, int>> out;
        if (wsMessageBoxDlg* box = wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kNoticeBox))
            for (const auto& n : box->GetNotices())
                out.push_back({n.text, n.userValue});
        return out;
    }
    void ClearNotices() {
        if (wsMessageBoxDlg* box = wsMessageBoxDlg::GetBox(wsMessageBoxDlg::kNoticeBox))
            box->Show(0);
    }

    ekSysConfig* config = nullptr;

private:
    int m_nPut = 0;
};

}  // namespace shelltest
