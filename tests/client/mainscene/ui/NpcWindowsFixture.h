// The NPC windows as the map UI drives them from the server's records:
// the map UI with its dialogs on the model tables (shop lists 2 of 23 and
// 3 of 7 goods), the server's records fed to it and the grids' reports
// as the mouse would give them.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "client/data/CGameDataSet.h"
#include "client/data/CPlayerDataState.h"
#include "client/dialogs/trade/NpcShopDialogs.h"
#include "client/dialogs/common/ItemGridCtrl.h"
#include "client/dialogs/trade/UIRepair.h"
#include "client/dialogs/trade/UISysModalNPCDialog.h"
#include "client/mainscene/ui/clMapUIMgr.h"
#include "client/world/CursorPickState.h"
#include "client/shell/net/PacketTypes.h"
#include "engine/image/ekCursor.h"
#include "tools/tabledata/TableWriter.h"
#include "tests/client/data/ModelFixture.h"
#include "tests/client/dialogs/character/BarImages.h"
#include "tests/client/dialogs/common/BoxImages.h"
#include "tests/client/mainscene/MainSceneFixture.h"
#include "tests/support/FrameDump.h"
#include "ui/controls/NumScrollCtrl.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsChatOutput.h"
#include "ui/controls/wsScrollBar.h"
#include "ui/controls/wsEdit.h"
#include "ui/controls/wsIconSlotList.h"
#include "ui/controls/wsLabel.h"
#include "ui/controls/wsSlider.h"
#include "ui/controls/wsTabCtrl.h"
#include "ui/core/wsWndMgr.h"
#include "ui/dialogs/ItemDescDlg.h"

namespace npcwindows {

inline std::string U16(int v) { return std::string{char(v & 0xFF), char(v >> 8 & 0xFF)}; }
inline std::string U32(uint32_t v) { return U16(int(v & 0xFFFF)) + U16(int(v >> 16)); }

// A talk page: kind, then each entry {u16 length with its zero, text}
// padded so the next starts (length + 5) & ~3 bytes on.
inline std::string TalkPage(int kind, const std::vector<std::string>& entries) {
    std::string r(4, '\0');
    r += char(kind);
    r += char(entries.size());
    r += std::string(2, '\0');
    for (const std::string& e : entries) {
        const size_t start = r.size(), length = e.size() + 1;
        r += U16(int(length)) + e + '\0';
        r.resize(start + ((length + 5) & ~size_t(3)), '\0');
    }
    return r;
}

class NpcWindowsTest : public modeltest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        ImageAt("UIGame/AssembleDlgBK.mgff", "frame", 16, 16,
                std::vector<uint16_t>(ItemDescDlg::kFrameCount, uitest::kGrey));
        for (const char* part : {"", "downbt", "downbtdown", "upbt", "upbtdown"})
            ImageAt(std::string("UIGame/UIQQ/scrollbar") + part + ".mgff", std::string("sb") + part, 15, 10,
                    uitest::kCyan);
        boxtest::WriteBoxImages(dir());
        bartest::WriteBarImages(dir());
        // Shop list 2: 23 goods of item 1001 at 500 money; list 3: 7 goods.
        std::vector<tablestest::Columns> goods;
        for (int i = 0; i < 23; ++i) goods.push_back({"2", std::to_string(i), "1001", "500", "1", "0"});
        for (int i = 0; i < 7; ++i) goods.push_back({"3", std::to_string(i), "1001", "40", "1", "0"});
        WriteRows("TradeItemLib.csv", goods);
        std::vector<tablestest::Columns> props = {tabledata::SampleRow("TradeItemPropLib.csv")};
        for (int i = 0; i < 7; ++i) props.push_back({"3", std::to_string(i), "1", "10", "0", "0", "0", "0", "0"});
        WriteRows("TradeItemPropLib.csv", props);
        MoreTables();
        IICF* registry = ekGetRegistry();
        registry->RegisterObject(&sound, "I3DAudio");
        registry->RegisterObject(&tasks, "ITaskMgr");
        Connect();
        Load();
        ASSERT_EQ(1, data.Init(&player, &tables, &effects));
        init.client = &client;
        init.windows = &mgr();
        init.data = &data;
        init.player = &player;
        init.playerState = &state;
        init.pick = &pick;
        ASSERT_EQ(1, ui.Init(init));
        ASSERT_EQ(1, ui.GetSceneDialogs()->OpenNpcTalk(20001, "村长"));
        Requests();
    }
    void TearDown() override {
        ui.Release();
        ModelFixture::TearDown();
    }

    // Tables a test writes before they load.
    virtual void MoreTables() {}
    int Packet(uint16_t type, const std::string& record) {
        return ui.Dispatch(type, reinterpret_cast<const unsigned char*>(record.data()), record.size());
    }
    bool Shown(wsDialogBase* w) { return w && mgr().IsWindow(w) && w->IsVisible(); }
    // A grid's report as if the mouse were on cell c.
    void Grid(wsDialogBase* dialog, wsIconSlotList* grid, int cell, int code) {
        grid->SetCurrentCell(cell);
        dialog->OnCtrlNotify(code, grid->m_nCtrlId, grid);
    }
    void Quantity(UISysModalQuantity& box, const char* text, int id = UISysModalQuantity::kOkId) {
        box.m_pEdit->SetText(text);
        box.m_pWindow->Notify(1, id, box.m_pWindow->GetControl(id));
    }
    std::string Bytes(const std::vector<int>& values) {
        std::string s;
        for (int v : values) s += char(v);
        return s;
    }

    maintest::SilentSound sound;
    maintest::SceneTasks tasks;
    SEffectContext effects;
    CGameDataSet data;
    CPlayerDataState state;
    CursorPickState pick;
    SMapUIInit init;
    clMapUIMgr ui;
};

}  // namespace npcwindows
